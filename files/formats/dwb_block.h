// Block files: the entity part of a drawing file kept on its own, to be
// placed again as a block.  ".bkb" is the magic number, the entity chunks,
// the end chunk and the parameter-group table the entities name; ".bka" the
// same as lines of decimal numbers.  Neither carries a header, drawing
// values, levels, a view block or a 3D section.
//
// The merge reader adds the entities of a drawing file (".dwb", ".dwa") or
// of a block file to the current drawing, with the parameter-group rows
// they bring.  Promises: the file is read through once and checked whole
// before anything is added, so a damaged or cut file adds nothing; link and
// group ids get the drawing's id offset alike, so merged groups never take
// the ids of the drawing's own.
#pragma once
#include <cstdint>

enum { FILE_FORM_DWB = 0, FILE_FORM_DWA = 1, FILE_FORM_BKB = 2, FILE_FORM_BKA = 3 };

// Writes the selected entities moved by (dx, dy) as a block file (text 1:
// ".bka"; 0: ".bkb") through the safe replacement: 1 written; 0 not
// (message 2617 or 1450, the previous file kept).
int file_block_write(int text, const char* name, double dx, double dy);

struct FileMerge {
    // Set by the caller.
    int form;              // FILE_FORM_*
    int place;             // 1 scaled, moved and drawn; 0 stored undrawn (a template)
    int convert;           // drawing files: scaled from the file's units to the drawing's
    double base_x, base_y; // placing: the file's origin comes here
    int16_t add_flags;     // bits added to every entity's flags word
    double sheet_scale;    // placing: lengths also multiplied by it about the file's origin (0 as 1)
    // Found by the read.
    int conversion;        // 0 same units, 1 a millimetre file into inches, 2 the reverse
    int32_t added;         // entities stored
    int has_texts;         // a text, dimension or block attribute came in
};

// 1 read; 0 when the file cannot be opened or is damaged (message 1720 with
// the name; nothing added).
int file_merge_read(const char* name, FileMerge* m);
