// The 3D model of a drawing as a whole: its start values at program start
// and for a new or loaded drawing, the record that keeps it while another
// open drawing is current, forgetting or regenerating it, the parking of
// the 2D entity lists while the 3D side borrows the entity store, and its
// conversion between millimetres and inches.
//
// Owns v3d_saved_2d_view, v3d_view_built, v3d_stored_views, dwb_3d_head,
// dwb_3d_viewblock, link_mode and the last placement of a new solid.
// Promises: a switch between drawings moves solid records between the
// globals and a context and never copies one; a context owns its copy of
// the 3D operations' state and nothing of the live one.
#pragma once
#include <cstdint>

#include "model2d/view_map.h"
#include "solid3d/mesh/sol_xform.h"

struct SolidRecord;
struct UndoStep3D;
struct ViewHistoryEntry;

struct V3dStoredView {
    Transform3D xf;
    double window[4];
};

extern ViewWindow v3d_saved_2d_view;
extern uint8_t v3d_view_built[8];      // [0] 2D drawn, [2] every solid regenerated
extern V3dStoredView v3d_stored_views[8];
extern int32_t dwb_3d_head[32];
extern double dwb_3d_viewblock[32];
extern int32_t link_mode;              // assembly state: 0 none, 1 I, 2 E
extern int32_t sol_last_place_valid;
extern Transform3D sol_last_placement;
extern double sol_last_offset[3];

struct SolidModelContext {
    int32_t profiles_converted;
    SolidRecord *list_head, *list_tail;
    SolidRecord *deleted_head, *deleted_tail;
    int32_t next_id, next_combo;
    void* ops;   // the 3D operations' groups and interference state
    int32_t view_shown;
    V3dStoredView stored_views[8];
    Transform3D view_xf;
    ViewWindow saved_2d_view;
    uint8_t view_built[8];
    int32_t head[32];
    double viewblock[32];
    double fit_window[4];
    double window[4];
    ViewHistoryEntry* history;
    double scale_x, scale_y;
    UndoStep3D* undo_list;
    int32_t undo_step, undo_open;
    int32_t last_place_valid;
    Transform3D last_placement;
    double last_offset[3];
    int32_t link_mode;
    int32_t int_scale;
    double model_extent;
};

void dwb_init_3d_sizes();
void sol_state_init();
// mode 1 forgets the model (a fresh journal when fresh_journal), 2 regenerates it.
void sol_model_reset(int mode, int fresh_journal);
void sol_context_swap(SolidModelContext* context, int restore);
void sol_context_free(SolidModelContext* context);
// Empties the 3D model of the current drawing, freeing it.
void sol_model_clear();
void dwb_stash_2d_lists(int mode);
void dwb_swap_profile_ents(int mode);
void v3d_scale_units(int to_inch);
void dwb_scale_solid(double factor, SolidRecord* solid);
