// The text drawing file (".dwa"): the 2D part of a drawing as lines of
// decimal numbers, for exchange and editing by hand.  The default drawing
// "defdr.con" has the same form without the first line and without
// entities.  Reading goes through the one text reader (dwa_text.h); like the
// binary file, a damaged file is refused whole before the drawing is
// touched, except for damage among the entities, which keeps those before it.
#pragma once

// Writes the whole drawing (selection 0) to name: 1 written, 0 not (message
// 2617 or 1450; the previous file is kept either way).
int dwa_write(int selection, const char* name, double dx, double dy);

// Checks name whole: 1 it may be read, 0 refused (message 1720 unless
// quiet).  A name of exactly "defdr.con" has no first line.
int dwa_file_check(const char* name, int quiet);

// Reads name into the current, emptied drawing: 1 read, 0 refused, stopped
// at damage or interrupted.
int dwa_read(const char* name);
