#include "core/tests/io/io_test_files.h"

#include <windows.h>

static HHOOK io_box_hook;

// The box is the only window the test thread makes: refusing its creation
// makes the box return at once, without waiting on the display.
static LRESULT CALLBACK io_refuse_box(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == HCBT_CREATEWND)
        return 1;
    return CallNextHookEx(io_box_hook, code, wparam, lparam);
}

void io_prepare_fatal_exit()
{
    sys_error_log = stderr;
    io_box_hook = SetWindowsHookExA(WH_CBT, io_refuse_box, nullptr, GetCurrentThreadId());
}
