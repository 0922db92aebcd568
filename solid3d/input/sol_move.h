// The move engine: a working list of MoveEntry records, one per moving
// solid.  While a move runs, a solid keeps its mesh where it was and
// carries the motion so far as its own placement (the display projects it
// through that transform); the entry keeps the absolute placement, the
// frames and the state before the last step, so each step can be taken
// back.  Commit writes the motion into the solids with 3D undo; cancel
// puts every solid back exactly.
//
// Promises: no mesh is transformed before the commit; cancel leaves
// drw_modified as it was and every placement as it was at the start; a
// shift below geo_tol_len in every component changes nothing.
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_xform.h"

struct SolidRecord;

struct MoveEntry {
    Transform3D start, current, step;
    Point3D motion[4], frame[4], step_motion[4], step_frame[4];
    Transform3D step_own;
    SolidRecord* solid;
    SolidRecord* source;
    int32_t link_index;
    Point3D link_start, link_current, link_step;
    uint8_t temp_a, temp_b, is_root, was_held;
};

// Step kinds.
enum {
    MOVE_NONE = 0, MOVE_TO_POINT = 1, MOVE_SHIFT = 2, MOVE_ROTATE = 3, MOVE_ALIGN = 4, MOVE_SHIFT_DRAG = 5,
    MOVE_ROTATE_DRAG = 6, MOVE_ROTATE_BY = 7, MOVE_ALIGN_NORMAL = 8, MOVE_ALIGN_FACE = 9, MOVE_ALIGN_FRAME = 16,
    MOVE_UNDO = -1,
};

// A position kept for the selected solids: with kind 1, step kind 1 moves
// the reference's frame origin to offset, step kind 4 turns its axis of
// letters[0] along axis (reversed with reverse); an opposite direction
// turns half round its axis of letters[1], else the next axis after
// letters[0].  Emptied at start-up; nothing in the program adds nodes yet.
struct StoredPosition {
    int32_t kind, step_kind;
    Point3D offset;
    Point3D axis[2];
    uint8_t reverse;
    char letters[2];
    StoredPosition* next;
};
extern StoredPosition* sol_stored_positions;
// The stored positions applied to the selected solids and committed
// without copies and without display.
void sol_apply_stored_positions();

extern int v3d_move_zset;
extern double v3d_move_zmin, v3d_move_zmax;

// -1 no reference solid, 1 parts of a combination were left out, else 0.
int sol_move_collect(MoveEntry** list, int* count, SolidRecord** reference, int choose_new, int quiet);
void sol_move_begin_step(MoveEntry* list, int count);
// target: the point (kind 1) or the distance in its first component (kind
// 2); axis: two points; returns 1, or -1 for opposite directions of a quiet
// alignment.
int sol_move_apply(int kind, MoveEntry* list, int count, SolidRecord* reference, const Point3D* target, double angle,
                   const Point3D* axis, const Point3D* face_normal, SolidRecord* axis_solid, int axis_letter, int quiet);
// A drag along (drag 1) or about (drag 2) the axis, angles its
// sol_dir_angles.  Kinds 5 and 6 begin the step the drag makes; the drag's
// steps add to it.  Drag 1, kind 1 or 7: the solids follow target along the
// axis.  Drag 2: kind 7 turns by the angle held in the target's first
// component, any other kind by the turn that carries point round to target;
// point and its marker turn with the solids.
void sol_move_apply_drag(int drag, int kind, MoveEntry* list, int count, const Point3D* target, const Point3D* axis,
                         SolidRecord* reference, int marker, Point3D* point, const double* angles);
void sol_move_entry_shift(MoveEntry* entry, double dx, double dy, double dz);
void sol_move_entry_rotate(MoveEntry* entry, const Transform3D* rotation);
void sol_move_refresh(SolidRecord* solid);
void sol_work_box(MoveEntry* list, int count);
// copy_mode 0 move, 1 copy, 2 copy joining the copy group; 1 when copies
// were recorded under an open undo step.
int sol_move_commit(int copy_mode, MoveEntry* list, int count, int combine, SolidRecord* target, int show);
int sol_move_finish(MoveEntry* list, int count, int redraw_mode, int delete_all);
void sol_move_link_restore(MoveEntry* entry, SolidRecord* solid, int current);
// Moves the reference's frame origin to the point as it is seen now: its
// placement offset and frame points 4..7 take the point's coordinates in
// the reference's placement frame (from its working entry when it has one).
void sol_move_set_origin(SolidRecord* reference, const Point3D* point, MoveEntry* list, int count);
// The frame origin (frame point 4) of a solid where it is shown now.
Point3D sol_move_origin(const SolidRecord* solid);
