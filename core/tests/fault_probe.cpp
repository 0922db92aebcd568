// Tests that fault: the watchdog must end their program with a failure that
// names the test (the ctest entries test_watchdog_fault_* check both), a
// fault in a window procedure too.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Fault, AWriteThroughANullPointer)
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    SUCCEED();
}

static LRESULT CALLBACK faulting_procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_USER) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    return DefWindowProcA(window, message, w, l);
}

TEST(Fault, InAWindowProcedure)
{
    WNDCLASSA c = {};
    c.lpfnWndProc = faulting_procedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "fault_probe";
    RegisterClassA(&c);
    HWND window = CreateWindowA("fault_probe", "", 0, 0, 0, 10, 10, nullptr, nullptr, c.hInstance, nullptr);
    SendMessageA(window, WM_USER, 0, 0);
    SUCCEED();
}
