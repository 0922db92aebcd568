// Starting another program and, where the caller asks, waiting for its end.
#pragma once

// Starts the program of the image file with its command line (the line is
// the program's to read and may be changed in place), with the creation
// flags of CreateProcess and, where hide is 1, its window hidden.  1 and
// the process handle in *process (for the caller to close) on success; 0
// with the system's error kept (GetLastError) where it did not start.
//
// Under Wine a new process now and then dies in its start-up, before any
// code of the program has run: the fixed address of its shared user data
// is already taken in the randomly laid out address space ("failed to map
// the shared user data", about one start in a thousand).  CreateProcess
// then fails with ERROR_INTERNAL_ERROR and nothing of the program has run,
// so the start is tried again, at most SYS_START_ATTEMPTS times in all.
// Any other failure (a missing program) is final.
enum { SYS_START_ATTEMPTS = 4 };
// folder, when given, is the program's working directory (else this one's).
int sys_start_process(const char* image, char* line, unsigned long flags, int hide, void** process,
                      const char* folder = nullptr);

// Tests: the next starts that many fail as a lost start does.
extern int sys_test_lost_starts;
