// The 3D section of the binary drawing file as far as this program keeps
// solids: the section of a drawing without solids, written and read whole.
// A file whose section holds solids, groups, an older version or an
// assembly tail is refused before anything is read (dwb_file_check), so no
// byte of such a file is ever lost by a save.
//
// Owns the section's head values kept from the last section read (the model
// header words 10 to 31, the 3D view block and the 8 view slots); without
// one the view transform is the identity and the rest is 0.
#pragma once
#include <cstdint>

struct DwbReader;

extern int32_t dwb_3d_header[32];
extern double dwb_3d_view[32];
extern double dwb_3d_slots[128];

// Back to the values of a new model.
void dwb_3d_reset();

// Writes the section at the current place of the block buffer's file (1546
// bytes).  Returns 0.
int dwb_write_3d(int fd, int selected_only, int backup, int link_part);

// Reads the section at r's place (the form dwb_file_check accepted) and
// keeps its values.  merge 1 (inserting a drawing) keeps nothing.  0 read;
// -1 when the section is not that form.
int dwb_read_3d(const char* name, DwbReader* r, int merge, int link_read);
