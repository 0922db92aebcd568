// Program entry and start-up sequence of quorlin, and the one way any module
// ends the program on an unrecoverable error.
#pragma once
#include <cstdint>
#include <cstdio>

// Ends the program.  Kinds 0 to 3 (low byte) write the text to the error log,
// close it, show the text in an error box and end with exit code 1.
[[noreturn]] void sys_fatal_exit(const char* text, int kind);
