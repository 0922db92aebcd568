// Command 124: a standard part from a part library.  The library is read,
// the part dialog asks for its size, values and options, "tmp0.fbw" is
// written, the part program runs, and its result "tmp1.fbw" is placed in
// the drawing.
//
// Owns the launcher's time limit.  Promises: the part program runs in a
// folder that this pass makes under the temporary folder (by exclusive
// create) and removes again, with all in it: "tmp0.fbw" and "tmp1.fbw"
// there are this pass's alone, and files of those names in the current
// directory are never read, written or removed; so no earlier run's
// "tmp1.fbw" passes for this run's result;
// a program name holding a directory, a drive or ".." starts nothing; a
// program that does not end within lib_part_timeout_ms is ended and nothing
// is inserted.
#pragma once
#include <cstdint>

extern unsigned lib_part_timeout_ms;   // 10 s; tests lower it

// The program of a library's program name: the part directory, the name
// (lower-cased, "/" as "\"), ".exe" unless it ends so.  0 when the name
// would reach outside the part directory.
int lib_program_path(const char* name, char* out, int size);

// Starts program (argument vector: its path alone) in folder (null: the
// current directory) and waits for it: 0 it ran, -1 it could not be
// started, -2 it was ended after the time limit.  A start that dies before
// the program runs is tried again up to three times.
int lib_start_program(const char* program, const char* folder = nullptr);

struct AttributeForm;
struct PartLibrary;

// One confirmed request: "tmp0.fbw" written from the block, the library's
// program run and its result inserted; "tmp0.fbw" deleted again.
void lib_run_request(const PartLibrary* lib, const uint8_t* tmp0, int size, AttributeForm* form);

// The command; path null: the panel's preset name or the file dialog.
void lib_run_part(const char* path);
