// The binary drawing file (".dwb"): dwb_write writes the whole drawing and
// dwb_read reads it back into the current drawing; dwb_file_check checks a
// file whole before a caller empties the drawing to read it.  The reading
// side of the layout is the one reader in files/dwb (dwb_layout.h).
//
// Owns the load options and notices below, the view values the model keeps
// nowhere else (drw_spare_values, view_state_block) and the message seam.
// Promises:
//  - no writer truncates the previous file: a failed write leaves it
//    byte-identical, removes the temporary and returns 0 (message 1450);
//  - a damaged file never ends the program and never stores garbage: damage
//    in the header, values, construction lines, levels, view settings,
//    parameter-group table or 3D section refuses the file whole (message
//    1720; 4901 for a 3D section of a version or head this program does not
//    know) with the drawing untouched; a bad entity chunk keeps the
//    entities before it, tells the user and leaves the drawing modified
//    under the name "NONAME", so no save overwrites the damaged file unasked.
#pragma once
#include <cstdint>

#include "core/util_entity.h"

extern double drw_spare_values[8];     // kept with the drawing, used by nothing else
extern double view_state_block[32];    // written from memory; not taken on reading
extern uint8_t dwb_read_incomplete;    // the last dwb_read or dwa_read stopped at damage
// The last whole-file check (dwb_file_check, dwa_file_check) passed a file
// damaged among its entities: only those before the damage can be read.
extern uint8_t dwb_check_partial;

// Messages of the readers and writers and the current drawing's name, filled
// by the program; null members: messages go to a message box, the name is
// not changed.
struct FileFormatsHost {
    void (*message)(const char* text);        // one message to the user
    void (*rename_drawing)(const char* name); // the current drawing's name
};
extern FileFormatsHost file_formats_host;
// Shows message n formatted with name (for the messages that take it), or
// a text as it stands.
void file_msg(int n, const char* name);
void file_msg_text(const char* text);

// Flags of dwb_write.
enum {
    DWB_WRITE_WHOLE = 0,
    DWB_WRITE_SELECTION = 1,
    DWB_WRITE_3D_ONLY = 2,
    DWB_WRITE_BACKUP = 0x40,
    DWB_WRITE_LINK_PART = 0x80,
};

// Writes the drawing to name: 1 written, 0 not (message 2617 when the file
// cannot be created, 1450 when a write failed; the previous file is kept
// either way).  Flags DWB_WRITE_WHOLE, or DWB_WRITE_3D_ONLY (header and an
// empty entity part before the 3D section), with the two bits; or
// DWB_WRITE_SELECTION: the selected entities moved by (base_x, base_y),
// with no 3D section.
int dwb_write(int flags, const char* name, double base_x, double base_y);

// Checks name whole: 1 it may be read (entity damage is found again by the
// reader), 0 refused (message 1720 or 4901 naming the file, unless quiet),
// -1 not a drawing of this format (no message: the caller converts it).
// swap as in dwb_read.
int dwb_file_check(const char* name, int swap, int quiet);
// The same; with keep 1 what it found is kept for a dwb_read of the file
// that follows it at once (the open command's check before it empties the
// drawing), so that the file is not checked twice.
int dwb_file_check_for_read(const char* name, int swap, int quiet, int keep);

// Reads name into the current, emptied drawing.  Mode 0 opens and draws,
// 1 reads quietly (nothing drawn, no message), 2 as 0 for a drawing area
// the caller has reset.  swap -1 finds the byte order; 0 or 1 is given.
// no_3d skips the 3D section.  1 read; 0 not a drawing, refused, stopped at
// damage or interrupted; -1 when the 3D section said so.
int dwb_read(const char* name, int mode, int swap, int no_3d);

// 1 when the record is written: clears the open-block marks of a free
// entity; 0 for a block head, group head or point of the open block.
int file_entity_filter(EntityRecord* rec);

// Parameter-group table (binary through the block buffer, or text through
// the text writer).  Writes the marked rows and the terminator; block adds
// the empty line of block files after the text terminator.
void dwb_groups_write(int fd, int text, int block);
// Marks the rows named by the record's kind-1 link tuples; 1 when it has any.
int dwb_groups_mark_links(const EntityRecord* rec);
