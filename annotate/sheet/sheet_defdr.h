// The default drawing "defdr.con" that every new drawing starts from, in its
// millimetre and its inch variant, written when the file in the user's
// configuration directory cannot be read.
#pragma once

// The lines of the variant for a unit flag (non-zero millimetres, 0 inches),
// without line ends; returns their number.
int sheet_defdr_lines(int millimetres, const char* const** lines);

// Writes lines in place of the file path (1 written); filled by the drawing
// files, which replace a file only when it was written whole.
extern int (*sheet_defdr_write_hook)(const char* path, const char* const* lines, int count);

// Writes "defdr.con" into the user's configuration directory in the variant
// of the current drawing's unit flag (header word 4).  A file that cannot be
// written is silently not written.
void sheet_defdr_default();
