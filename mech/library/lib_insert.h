// 2D insertion of a part program's result "tmp1.fbw": its records become the
// part's template, shown as a marker that follows the points the user gives;
// every placement is stored as one block (ENT_BLOCK) of the part's lines,
// arcs, texts and hatches with the part's attributes, one undo step each.
//
// Owns lib_insert_scale (the user's scale of the last insertion) and the
// file limits below.  Promises: a file that is missing, whose header is not
// that of a finished 2D output, that ends before its end record or that
// holds a record the entity store cannot take inserts nothing; "tmp1.fbw"
// is deleted when the insertion ends.
#pragma once
#include <cstdint>
#include <vector>

#include "core/util_entity.h"

struct AttributeForm;

enum {
    LIB_MARKER_ID = 32001,
    LIB_TMP1_MIN = 20,
};

extern double lib_insert_scale;

// The part program's 2D output at path as normalised template records (pens
// through the part colour table, line type 0 as 1, flags and links 0, note
// records and types from 30 dropped, polylines of 256 points as two).  0, or
// the message number: 1252 the file is missing, 1253 it is not a complete
// output or holds a record the store cannot take.
int lib_read_tmp1_2d(const char* path, std::vector<EntityRecord>* out);

// How the template lands on a given point.
struct LibPlacement {
    double factor = 1;          // unit factor of library and drawing
    double angle = 0;           // degrees
    int rotate = 0;
    double scale = 1;
    int scaled = 0;
    double offset[2] = {0, 0};  // the part's point at minus this lands on the given point
};

// The unit factor between a library (units 1 inches) and the drawing.
double lib_unit_factor(int library_units);

// Template record e placed for the point p (p = given point + offset).
void lib_place_record(EntityRecord* e, const LibPlacement& pl, double px, double py);
// The offset after re-anchoring: p the point given in reference mode (with
// the old offset added), q the picked point of the part placed there.
void lib_reanchor(LibPlacement* pl, double px, double py, double qx, double qy);
// The angle of alignment to segment (x1, y1)-(x2, y2) with side key 10..13;
// turned adds 90 degrees (alignment across the segment).
double lib_align_angle(const double* seg, int side, int turned);

// Stores one placement at p as members, attributes and the block head; the
// members are drawn.  The number of members (attributes included), -1 when
// nothing could be stored.
int lib_place_block(const std::vector<EntityRecord>& templates, const LibPlacement& pl, double px, double py,
                    const AttributeForm* form);

// The attribute entity of name and value: type, pen, counts, integers, the
// text reals and the three strings; the position (reals 0, 1, 7, 8) and the
// rest are the caller's.
void lib_make_attribute(EntityRecord* e, const char* name, const char* value);

// The part program's result the insertions read: "tmp1.fbw" in the folder
// the part program ran in ("tmp1.fbw" of the current directory while no
// run has set it).
extern char lib_result_path[300];

// The insertion of lib_result_path (in the 3D view: the 3D insertion).
void lib_insert_2d(AttributeForm* form, int library_units, int placement);
