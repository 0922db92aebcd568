// The hatch boundary builder: the user names a closed contour by picking its
// lines and arcs (single segments of polylines on request), makes corners
// where picked elements overlap and adds lines or arcs on the way; the
// result is the set of selected entities.  hatch_assemble_boundary turns
// that set into an ENT_HATCH_BOUNDARY record and hatch_contour_cleanup gives
// the drawing back as it was.
//
// Owns the marks below in the entity flags words while a contour is built.
// Promises: after hatch_contour_cleanup no entity carries any of them, every
// temporary piece is gone and every hidden source is drawn again.
#pragma once
#include <cstdint>

struct EntityRecord;

enum {
    HATCH_MARK_SEGMENT = 0x100,   // two-point copy of one picked polyline segment
    HATCH_MARK_PIECE = 0x200,     // a corner piece or an added line or arc
    HATCH_MARK_HIDDEN = 0x400,    // a source replaced by pieces
    HATCH_MARK_FIRST = 0x1000,    // first entity of a corner
    HATCH_MARK_SECOND = 0x2000,   // second entity of a corner
    HATCH_MARKS = 0x100 | 0x200 | 0x400 | 0x1000 | 0x2000,
    HATCH_MARK_START = 32009,     // screen marker of an offset contour's start
};

// Picked polylines give only the picked segment (options menu).
extern uint8_t hatch_pick_segment;
// The contour search from a point inside (hatch_contour.cpp): mode 0
// hatching, 1..4 the offset variants, 0x20 stepwise and 0x40 whole for the
// selection; tag: the selection tag of the pieces in those two modes.
// Leaves the contour's pieces selected, inp_enter_ends 2 after Enter.  1,
// or in stepwise mode 1 Enter, 2 Delete, 3 X; sys_go_on cleared by Esc.
int hatch_find_contour(int mode, int tag);

// inside: run the contour search; kind 1 hatching and section properties,
// 2..6 offset contours; again: after the first hatch of the command; cross:
// the command's cross state; values: angle and spacing (offset kinds: the
// contour's start point).  Returns 1; inp_enter_ends 2 when the contour was
// finished with Enter, sys_go_on cleared with inp_break when cancelled.
int hatch_build_boundary(int inside, int kind, int again, uint8_t* cross, double* values, EntityRecord* work,
                         EntityRecord* boundary, const uint8_t* pattern, double pattern_scale, int pattern_flag);
void hatch_contour_cleanup(int inside);
// Deletes every entity whose state carries the temporary mark 0x20.
void hatch_drop_temp();
// The selected lines and arcs (block and group members included) as the
// boundary record with the current attributes, angle and spacing; in
// section mode also the perimeter and the box.  0, or -1 when the contour
// is too complex for the record.
int hatch_assemble_boundary(EntityRecord* boundary, double angle, double spacing);
