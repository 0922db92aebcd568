// Old-format drawing files: a file whose first word is neither the drawing
// magic nor its byte-swapped form is rewritten in place by the external
// converter "cdr" before it is read.
#pragma once
#include <string>

// Shows message 536 (before the converter runs: the prompt cleared, the
// cursor hidden) and 172 (the conversion failed) when not quiet; installed by
// the prompt area, null shows nothing.
extern void (*file_convert_notice)(int message);

// kind 1: 1 when the file needs no conversion or the converter made it a
// drawing, -1 when it still is none.  Other kinds: 1.
int file_convert_old(int quiet, int kind, const char* name);

// The program of a bare name in the directories of PATH (".exe" added),
// never in the current directory: 1 with its full path in found.
int file_search_path(const char* program, std::string* found);

// Runs program with the argument vector argv (argv[0] the program as the
// child sees it, null-terminated) and waits for it; never through the command
// interpreter, so names reach the child as the words they are.  The exit code,
// or -1 when the program could not be started or is a bare name without a
// directory (a converter is the installation's, see sys_program_path).
int file_run_program(const char* program, const char* const* argv);
// The same start; with wait 0 it returns 0 as soon as the program runs.
int file_start_program(const char* program, const char* const* argv, int wait);
