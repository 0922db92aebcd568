// The parameter-group table in drawing and block files: the rows that the
// written entities name, after the end chunk (binary) or the end line
// (text).  Reading stores the rows into the drawing's table
// (model2d/asoc_groups.h) or only reads over them.
#pragma once
#include <cstdint>

struct DwbReader;
struct DwaText;

// Binary form through the reader: 1 read up to the terminator; 0 at damage
// or when the input was broken off.  add_offset adds the id offset (low 16
// bits of header word 5); store 0 only reads over the rows.
int dwb_groups_read_bin(DwbReader* r, int add_offset, int store);
// Text form: as the binary form.
int dwb_groups_read_text(DwaText* t, int add_offset, int store);
