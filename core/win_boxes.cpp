/*
 * Wraps MessageBoxA in two modal calls; the fatal one ends the process once its box is dismissed.
 */
#include "core/win_boxes.h"

#include <windows.h>
#include <cstdlib>

void win_fatal_box(const char* text)
{
    MessageBoxA(nullptr, text, "", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    exit(1);
}

void win_warning_box(const char* text)
{
    MessageBoxA(nullptr, text, "", MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}
