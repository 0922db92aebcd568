/*
 * Starts a program with CreateProcessA and repeats the call only after ERROR_INTERNAL_ERROR; the
 * test counter sets that same error without making the call, so simulated failures take the same
 * path.
 */
#include "core/sys_process.h"

#include <windows.h>

#include <cstdio>

int sys_test_lost_starts = 0;

int sys_start_process(const char* image, char* line, unsigned long flags, int hide, void** process,
                      const char* folder)
{
    // What this program has written so far comes before the other's.
    fflush(nullptr);
    for (int attempt = 1;; attempt++) {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (hide) {
            si.dwFlags = STARTF_USESHOWWINDOW;
            si.wShowWindow = SW_HIDE;
        }
        PROCESS_INFORMATION pi = {};
        BOOL started;
        if (sys_test_lost_starts > 0) {
            sys_test_lost_starts--;
            SetLastError(ERROR_INTERNAL_ERROR);
            started = FALSE;
        } else {
            started = CreateProcessA(image, line, nullptr, nullptr, FALSE, flags, nullptr, folder, &si, &pi);
        }
        if (started) {
            CloseHandle(pi.hThread);
            *process = pi.hProcess;
            return 1;
        }
        // With four attempts the waits are 50, 100 and 150 ms; the last failure returns before
        // Sleep, so its error is still there for GetLastError.
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == SYS_START_ATTEMPTS) return 0;
        Sleep(50 * attempt);
    }
}
