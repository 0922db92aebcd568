// The main program: the Win32 entry hands the command text to the start-up.
#include "core/sys_start.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev_instance, LPSTR cmd_text, int show)
{
    win_entry(instance, prev_instance, cmd_text, show);
}
