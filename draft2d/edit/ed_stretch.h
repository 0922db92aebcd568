// Stretching: part of a drawing lengthens while the rest stays.
//
// Command 63 stretches across a cut line: the vertices of polylines on the
// moving side of the line move by the displacement, linear dimensions are
// stretched and get their new value, every other selected entity moves
// whole; each cycle replaces the entities by new ones in one undo step.
//
// Commands 211 (in a direction, across a cut line) and 376 (by a window)
// stretch by dragging: the entities change in place inside a pending edit
// while the user drags the target, with an exclusive-or preview; Enter keeps
// the result as one undo step, Esc and the step-back key put everything
// back.  What moves (whole entities, single vertices, the key points of
// linear dimensions) is decided at the first target.
#pragma once
#include <cstdint>

struct EntityRecord;
struct EntityRefList;
struct Seg2;

// The side classes of a point against the cut line, one an axis, from the
// point minus its foot on the line: 1 above geo_tol_zero, 2 within it, 0
// below.  -1 (classes untouched) when the line has no length.
int ed_side_classes(const Seg2* cut, double x, double y, uint8_t* cx, uint8_t* cy);

// The engine of command 63: every selected entity is unselected, replaced
// by its stretched copy (one undo step: the caller advanced ent_undo_step)
// and drawn.  (cx, cy): the side classes of the side point (sx, sy).
// sys_go_on is given back as it was.
void ed_stretch_apply(const Seg2* cut, double dx, double dy, double sx, double sy, uint8_t cx, uint8_t cy);

void ed_stretch();          // 63
void ed_stretch_dir();      // 211
void ed_stretch_window();   // 376

// One entry of the stretch drag's list (an EntityRefList record): field a
// holds the chosen bits (low byte) and the prepared bit, b the number of
// point flag words, data the flag words themselves.
enum { ED_STRETCH_PREPARED = 0x100 };
enum { ED_DRAG_LATER = 1, ED_DRAG_END = 4, ED_DRAG_FIRST = 8 };

// line: the cut line (x1, y1, x2, y2; form 0) or the window (x0, y0, x1,
// y1; form 1); (sx, sy) the side point (the window's centre); mode
// ED_DRAG_FIRST classifies and moves, ED_DRAG_LATER moves by the increment,
// ED_DRAG_END erases the last preview.
void ed_stretch_drag(const double* line, double dx, double dy, double sx, double sy, EntityRefList* list, int mode,
                     int form);

// The key points of a dimension (text reference point, first and second
// measured point) against one directed test line: a point on the side of
// (sx, sy) gets the bit in its flag word and in *chosen.  0 for the linear
// kinds; 1 (nothing flagged) for any other kind.
int ed_dim_stretch_classify(const double* line, const EntityRecord* e, double sx, double sy, int bit, uint8_t* chosen,
                            int32_t* flags);
