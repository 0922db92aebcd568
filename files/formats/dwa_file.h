// The text drawing file (".dwa"): the 2D part of a drawing as lines of
// decimal numbers, for exchange and editing by hand.  The default drawing
// "defdr.con" has the same form without the first line and without
// entities.  Reading goes through the one text reader (dwa_text.h); like the
// binary file, a damaged file is refused whole before the drawing is
// touched, except for damage among the entities, which keeps those before it.
#pragma once
#include <cstdint>

struct DwaText;
struct EntityRecord;

// Writes the whole drawing (selection 0), or the selected entities moved by
// (dx, dy) (selection 1), to name: 1 written, 0 not (message 2617 or 1450;
// the previous file is kept either way).
int dwa_write(int selection, const char* name, double dx, double dy);

// Checks name whole: 1 it may be read, 0 refused (message 1720 unless
// quiet).  A name of exactly "defdr.con" has no first line.
int dwa_file_check(const char* name, int quiet);

// Reads name into the current, emptied drawing: 1 read, 0 refused, stopped
// at damage or interrupted.
int dwa_read(const char* name);

// The part of a text drawing before its entities, as the file holds it
// (first_line 0: the default drawing, which has no magic line).  1 when it
// reads whole and its counts fit their rooms; 0 damaged.
struct DwaHead {
    int32_t header[35];
    double values[35];
    double vert[100], horz[100], ang1[30], ang2[30];
    struct {
        char name[64];
        int16_t words[3];   // colour, line type, number
    } levels[255];
    double view[76];
};
int dwa_take_head(DwaText* t, int first_line, DwaHead* head);

// One entity of the text form into rec: 1 an entity, 0 the end line (rec
// holds it), -1 a bad or cut entity.
int dwa_take_entity(DwaText* t, EntityRecord* rec);
