// The 3D undo journal: every change of the 3D model a user can take back is
// one or more entries of a doubly linked journal, the entries of one user
// action sharing a step number.  An entry holds the previous values of the
// few fields its change touched; applying it swaps them with the solid's
// current values, so one entry serves undo and redo.
//
// Owns sol_undo_list, sol_undo_step and sol_undo_open.  Promises: a journal
// always has its bottom entry (a zeroed entry of kind 0): recording into no
// journal makes one first, so the first step undone can be redone; entries
// own what their data pointers hold; after an undo or redo no solid is
// selected.
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_xform.h"

struct SolidRecord;

union UndoWord {
    int32_t i;
    void* p;
    double d;
};

struct UndoStep3D {
    int32_t step;
    int32_t kind;
    UndoWord data[8];
    double profile_head[5];   // kind 7: reference point, direction point, extent
    double profile_tail[2];   // kind 7: the kind-6 angle and length
    SolidRecord* solid;
    int32_t solid_id;
    int32_t combo;
    UndoStep3D* newer;
    UndoStep3D* older;
};

enum {
    UNDO_LINKS = 1, UNDO_PLACEMENT = 2, UNDO_PART_PLACEMENT = 3, UNDO_CREATED = 4, UNDO_DELETED = 5,
    UNDO_BACKTREE_LINKS = 6, UNDO_PROFILE = 7, UNDO_COLOUR = 8, UNDO_HIDDEN = 9, UNDO_PART_CHAIN = 10,
    UNDO_COPY_GROUP = 11, UNDO_VARIANT = 12, UNDO_LINK_GROUP = 13, UNDO_ATTRIBUTES = 14, UNDO_ROUNDING = 15,
};

extern UndoStep3D* sol_undo_list;   // the current position: the newest applied entry
extern int32_t sol_undo_step;
extern int32_t sol_undo_open;

// Types: 1 record (extra: the previous placement for kinds 2 and 3, the
// alternative for kind 12), 3 reset, 4 drop entries of the open step (kind
// gives their number, 0 all of the current step).
int sol_undo_record(int type, int kind, SolidRecord* solid, const void* extra = nullptr);
void sol_undo_redo(int redo);

// One applied entry: the solid's id, the combination given back and the kind.
struct UndoTouched {
    int32_t solid_id, combo, kind;
};
void sol_undo_apply(UndoStep3D* entry, UndoTouched* touched);
void sol_undo_rebuild_touched(const UndoTouched* touched, int count);
void sol_undo_free_step(UndoStep3D* entry);
void sol_undo_free_deleted();
