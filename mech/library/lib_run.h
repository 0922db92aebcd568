// Command 124: a standard part from a part library.  The library is read,
// the part dialog asks for its size, values and options, "tmp0.fbw" is
// written, the part program runs in the current directory, and its result
// "tmp1.fbw" is placed in the drawing.
//
// Owns the launcher's time limit.  Promises: no "tmp0.fbw" is left after a
// pass; a "tmp1.fbw" of an earlier run is removed before the program starts;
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

// Starts program (argument vector: its path alone) in the current directory
// and waits for it: 0 it ran, -1 it could not be started, -2 it was ended
// after the time limit.  A start that dies before the program runs is
// tried again up to three times.
int lib_start_program(const char* program);

struct AttributeForm;
struct PartLibrary;

// One confirmed request: "tmp0.fbw" written from the block, the library's
// program run and its result inserted; "tmp0.fbw" deleted again.
void lib_run_request(const PartLibrary* lib, const uint8_t* tmp0, int size, AttributeForm* form);

// The command; path null: the panel's preset name or the file dialog.
void lib_run_part(const char* path);
