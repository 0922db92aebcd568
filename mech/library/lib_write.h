// Writing a part library back as a ".pdt" file in the format that
// lib_read_library reads.
//
// Promises: a save never changes a value (every number is written as the
// shortest text that reads back to the same double, "%g" where that
// suffices); the old file is replaced only by a completely written new one
// (the text goes to a temporary file in the same directory, which is renamed
// over the old one at the end); no line of row names or values is longer
// than LIB_WRITE_LINE_MAX characters.
#pragma once

#include "mech/library/lib_file.h"

enum { LIB_WRITE_LINE_MAX = 59 };

// The shortest text of v that reads back as v (out: at least 32 bytes).
void lib_format_number(double v, char* out);

// Writes lib to path: 0 when written, -1 when the file could not be created
// or a write failed (the old file, if any, is kept as it was).
int lib_write_file(const char* path, const PartLibrary* lib);

// The editor's save: asks for the file name (path holds the suggested name
// and receives the chosen one) until a file is written or the user cancels.
void lib_write_library(char* path, const PartLibrary* lib);
