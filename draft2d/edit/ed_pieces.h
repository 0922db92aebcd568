// What the editing commands that cut and reshape lines and arcs share: the
// pick of one line or arc, the records of the pieces they store, and the
// rule that drops degenerate pieces.
#pragma once
#include <cstdint>

#include "core/con_reader.h"

struct EntityNode;
struct EntityRecord;

// Runs a geometry kernel that reports through sys_go_on and gives its
// report (1 found), keeping the caller's sys_go_on.
template <class F> int ed_reported(F kernel)
{
    uint8_t kept = sys_go_on;
    sys_go_on = 1;
    kernel();
    int ok = sys_go_on;
    sys_go_on = kept;
    return ok;
}

enum { ED_KIND_LINES = 0x2, ED_KIND_ARCS = 0x4, ED_KIND_MEMBERS = 0x4000 };

// One entity of the kinds given (ED_KIND_*), picked after the catalogue
// prompt msg; for a line also its picked segment.  1 picked; 0 the input
// ended (sys_go_on 0, inp_back or inp_break say how).
int ed_pick_one(int msg, int32_t kinds, EntityNode** node, double* px, double* py);

// The angle of (x, y) about (cx, cy) in degrees, -180..180; 0 on the centre.
double ed_deg_of(double cx, double cy, double x, double y);

// A piece record: the head of the node (type, colour, line type, level,
// flags) and its link tuples when links is set; no ints, text or reals.
void ed_piece_head(EntityRecord* e, const EntityNode* node, int links);
// A line piece of n points (x, y pairs) with the polyline flag.
void ed_piece_line(EntityRecord* e, const double* xy, int n, int poly_flag);
void ed_piece_arc(EntityRecord* e, double cx, double cy, double r, double a0, double a1);

// Stores the record (drawn, its extent computed) unless it is a two-point
// line of coinciding points, a line of fewer than two points, or an arc
// whose angles differ by less than geo_tol_a360.  1 stored.
int ed_store_piece(EntityRecord* e);

// The arc pieces of a gap: without full, or for a piece touching neither 0
// nor 360, the piece is stored at once.  With full a piece starting at 0
// gives its end and start, one ending at 360 its start and end, to the held
// angles (at most four: two pieces); the piece is not stored.
void ed_store_arc_piece(int full, EntityRecord* arc, int* held_count, double* held);
// The holding rule of ed_store_arc_piece: 1 when the piece a0..a1 is held
// (or dropped, two being held already), 0 when it is to be stored.
int ed_arc_piece_hold(int full, double a0, double a1, int* held_count, double* held);
// The held pieces joined into one arc (a0, a1); 0 when none are held.
int ed_arc_pieces_join(int held_count, const double* held, double* a0, double* a1);

// A temporary mark of one segment (x0, y0, x1, y1) or one arc in the colour
// given, line type 1, drawn in XOR.
void ed_mark_segment(int id, const double* seg, int colour);
void ed_mark_arc(int id, const double* arc, int colour);
// A picked segment (arc: 1, an arc's five reals) marked in the colour of
// temporary drawing, drawn over the entity rather than mixed with it; the
// caller draws the entity again when the mark is deleted.
void ed_mark_picked(int id, const double* v, int arc);
