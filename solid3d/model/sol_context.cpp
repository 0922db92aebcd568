/*
 * Handles the state of the 3D model, which lives in globals, as one block: resets it, saves it to
 * a SolidModelContext and loads it back, empties it, and converts its lengths between units.
 * Saving copies pointers and not solids, so afterwards the globals and the context name the same
 * records until the globals are reset or reloaded. It also lends the 2D entity store to the 3D
 * side by parking its list heads. Optional sol_host hooks take over the group state; where they
 * are missing, the plain group list is used.
 */
#include "solid3d/model/sol_context.h"

#include <cstdlib>
#include <cstring>

#include "core/sys_settings.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/profile/prof_elems.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"

ViewWindow v3d_saved_2d_view;
uint8_t v3d_view_built[8];
V3dStoredView v3d_stored_views[8];
int32_t dwb_3d_head[32];
double dwb_3d_viewblock[32];
int32_t link_mode;
int32_t sol_last_place_valid;
Transform3D sol_last_placement;
double sol_last_offset[3];

namespace {

// The group list a context keeps while the 3D operations keep none of their own.
struct GroupListState {
    SolidGroup *head, *tail;
    int32_t last_number;
};

void identity_view()
{
    ViewAngles zero = {};
    sol_xf_from_angles(&zero, &v3d_view_xf);
}

// Drops the pointers and restarts the numbering without freeing anything. Records that are still
// needed must already be held by a context, or they can no longer be reached.
void empty_lists()
{
    sol_profiles_converted = 0;
    sol_list_head = sol_list_tail = nullptr;
    sol_deleted_head = sol_deleted_tail = nullptr;
    sol_profile_ents_head = sol_profile_ents_tail = nullptr;
    sol_next_id = sol_next_combo = 1;
}

// The parked 2D lists of dwb_stash_2d_lists and dwb_swap_profile_ents.
struct Parked2d {
    EntityNode *list_head, *list_tail, *undo_head, *undo_tail;
    int32_t undo_step;
    ViewWindow zoom_req, zoom_rect;
};
// Each pair of calls has its own slot with room for one state, so a slot has to be emptied by its
// restoring call before it is filled again.
Parked2d parked_2d, parked_profile;

}  // namespace

void dwb_init_3d_sizes()
{
    // The records are plain C++ structures: their sizes are those of the
    // types, and the file forms are written field by field.
    mesh_circle_segs = 32;
    v3d_shade_contrast = 0.66;
    v3d_display_mode = 3;
    v3d_shades32 = 0;
    v3d_edge_kind = 0;
    link_options = 7;
    empty_lists();
    link_mode = 0;
    sol_last_place_valid = 0;
    sol_model_extent = 150000.0;
    v3d_history = nullptr;
    sol_undo_list = nullptr;
    sol_undo_step = sol_undo_open = 0;
    sol_selected_count = 0;
    v3d_markers = nullptr;
    prof_pick_ref_point = 1;
    prof_pick_dir_point = 0;
    v3d_clear_first = 1;
    v3d_partial = 0;
    identity_view();
}

void sol_state_init()
{
    memset(dwb_3d_head, 0, 16 * sizeof(int32_t));
    memset(dwb_3d_viewblock, 0, sizeof dwb_3d_viewblock);
    empty_lists();
    v3d_active = 0;
    identity_view();
    memset(v3d_view_built, 0, sizeof v3d_view_built);
    sol_last_place_valid = 0;
    link_mode = 0;
    sol_model_extent = 150000.0;
    // The two scales differ by the same 25.4 as the units: 10000 * 25.4 = 254000. The drawing
    // header must be filled in before this runs.
    sol_int_scale = drw_header[DRW_HDR_UNITS] == 1 ? 10000 : 254000;
}

void sol_model_reset(int mode, int fresh_journal)
{
    if (mode == 1) {
        empty_lists();
        // The groups go with the solids: they belong to the drawing left.
        if (sol_host.ops_forget) sol_host.ops_forget();
        grp_head = grp_tail = nullptr, grp_last_number = 0;
        v3d_history = nullptr;
        // The pictures of the drawing left: another drawing shown shaded
        // must not show them.
        v3d_zbuf_free();
        v3d_drop_image_cache(0);
        if (fresh_journal) {
            sol_undo_list = (UndoStep3D*)calloc(1, sizeof(UndoStep3D));
            sol_undo_open = sol_undo_step = 0;
        }
    } else if (mode == 2) {
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            sol_regen(s);
            if (s->link_count == 0) sol_update_display(s);
        }
        if (sol_host.rebuild_all) sol_host.rebuild_all(0);
    }
}

// A non-zero restore loads the globals from the context, zero saves them into it. Both halves must
// cover the same fields: a new field of SolidModelContext needs a line in each, or one drawing's
// value would carry over into the next.
void sol_context_swap(SolidModelContext* c, int restore)
{
    if (!c) return;
    if (restore) {
        sol_profiles_converted = c->profiles_converted;
        sol_list_head = c->list_head;
        sol_list_tail = c->list_tail;
        sol_deleted_head = c->deleted_head;
        sol_deleted_tail = c->deleted_tail;
        sol_next_id = c->next_id;
        sol_next_combo = c->next_combo;
        // The layout of the block behind ops depends on who made it, so saving, restoring and
        // freeing must run with the same hooks installed. With neither a hook nor a block, the
        // group globals keep their values.
        if (sol_host.ops_context) sol_host.ops_context(c->ops, 1);
        else if (c->ops) {
            const GroupListState* g = (const GroupListState*)c->ops;
            grp_head = g->head;
            grp_tail = g->tail;
            grp_last_number = g->last_number;
        }
        v3d_active = c->view_shown;
        memcpy(v3d_stored_views, c->stored_views, sizeof v3d_stored_views);
        v3d_view_xf = c->view_xf;
        v3d_saved_2d_view = c->saved_2d_view;
        memcpy(v3d_view_built, c->view_built, sizeof v3d_view_built);
        memcpy(dwb_3d_head, c->head, sizeof dwb_3d_head);
        memcpy(dwb_3d_viewblock, c->viewblock, sizeof dwb_3d_viewblock);
        memcpy(v3d_fit_window, c->fit_window, sizeof v3d_fit_window);
        memcpy(v3d_window, c->window, sizeof v3d_window);
        v3d_history = c->history;
        v3d_scale_x = c->scale_x;
        v3d_scale_y = c->scale_y;
        sol_undo_list = c->undo_list;
        sol_undo_step = c->undo_step;
        sol_undo_open = c->undo_open;
        sol_last_place_valid = c->last_place_valid;
        sol_last_placement = c->last_placement;
        memcpy(sol_last_offset, c->last_offset, sizeof sol_last_offset);
        link_mode = c->link_mode;
        sol_int_scale = c->int_scale;
        sol_model_extent = c->model_extent;
        return;
    }
    // Cleared before the array is copied further down, so that a restored drawing counts its
    // solids as not yet regenerated.
    v3d_view_built[2] = 0;
    c->profiles_converted = sol_profiles_converted;
    c->list_head = sol_list_head;
    c->list_tail = sol_list_tail;
    c->deleted_head = sol_deleted_head;
    c->deleted_tail = sol_deleted_tail;
    c->next_id = sol_next_id;
    c->next_combo = sol_next_combo;
    if (sol_host.ops_context) {
        // A context may be saved into more than once; the earlier block goes first because its
        // pointer is overwritten on the next line.
        if (c->ops && sol_host.ops_context_free) sol_host.ops_context_free(c->ops);
        c->ops = sol_host.ops_context(nullptr, 0);
    } else {
        // Without the hook the block is reused on a later save. If the allocation fails, ops stays
        // null and the groups are not kept.
        if (!c->ops) c->ops = calloc(1, sizeof(GroupListState));
        if (c->ops) *(GroupListState*)c->ops = {grp_head, grp_tail, grp_last_number};
    }
    c->view_shown = v3d_active;
    memcpy(c->stored_views, v3d_stored_views, sizeof v3d_stored_views);
    c->view_xf = v3d_view_xf;
    c->saved_2d_view = v3d_saved_2d_view;
    memcpy(c->view_built, v3d_view_built, sizeof v3d_view_built);
    memcpy(c->head, dwb_3d_head, sizeof dwb_3d_head);
    memcpy(c->viewblock, dwb_3d_viewblock, sizeof dwb_3d_viewblock);
    memcpy(c->fit_window, v3d_fit_window, sizeof v3d_fit_window);
    memcpy(c->window, v3d_window, sizeof v3d_window);
    c->history = v3d_history;
    c->scale_x = v3d_scale_x;
    c->scale_y = v3d_scale_y;
    c->undo_list = sol_undo_list;
    c->undo_step = sol_undo_step;
    c->undo_open = sol_undo_open;
    c->last_place_valid = sol_last_place_valid;
    c->last_placement = sol_last_placement;
    memcpy(c->last_offset, sol_last_offset, sizeof c->last_offset);
    c->link_mode = link_mode;
    c->int_scale = sol_int_scale;
    c->model_extent = sol_model_extent;
}

// Frees the context and its group block only. The solids, the undo list and the view history it
// points to are left alone, because after a restore the globals hold the same pointers.
void sol_context_free(SolidModelContext* c)
{
    if (!c) return;
    if (c->ops && sol_host.ops_context_free) sol_host.ops_context_free(c->ops);
    else if (!sol_host.ops_context) free(c->ops);
    free(c);
}

void sol_model_clear()
{
    while (sol_list_head) {
        SolidRecord* s = sol_list_head;
        sol_list_head = s->next;
        if (sol_list_head) sol_list_head->prev = nullptr;
        s->next = s->prev = nullptr;
        s->solid_flags &= ~SOL_AUXILIARY;   // a merged group's result goes with the rest
        sol_remove(s, 3);
    }
    // The loop advances only the head; a tail left behind would point at a removed record.
    sol_list_tail = nullptr;
    sol_undo_record(3, 0, nullptr);   // frees the deleted solids as well
    v3d_history_push(3);
    if (sol_host.ops_forget) sol_host.ops_forget();
    else grp_free_all();
    sol_selected_count = 0;
}

void dwb_stash_2d_lists(int mode)
{
    Parked2d& p = parked_2d;
    if (mode == 1) {
        p = {ent_list_head, ent_list_tail, ent_undo_head, ent_undo_tail, ent_undo_step, view_zoom_req, view_zoom_rect};
        ent_list_head = ent_list_tail = ent_undo_head = ent_undo_tail = nullptr;
        ent_undo_step = 1;
        ent_undo_journal_reset();
        return;
    }
    // Has to come before the heads are put back, so that the clearing meets the borrowed entities
    // and not the drawing's own.
    drw_clear_model(8);
    ent_list_head = p.list_head;
    ent_list_tail = p.list_tail;
    ent_undo_head = p.undo_head;
    ent_undo_tail = p.undo_tail;
    ent_undo_step = p.undo_step;
    ent_undo_journal_reset();
    view_zoom_req = p.zoom_req;
    view_zoom_rect = p.zoom_rect;
    v3d_view_built[0] = 0;
}

// Mode 1 makes the profile entities the current list; any other mode stores the current heads as
// the profile list and returns the drawing's own. The heads are written back because adding or
// deleting entities in between can change both ends of the list.
void dwb_swap_profile_ents(int mode)
{
    Parked2d& p = parked_profile;
    if (mode == 1) {
        p.list_head = ent_list_head;
        p.list_tail = ent_list_tail;
        p.undo_step = ent_undo_step;
        ent_list_head = sol_profile_ents_head;
        ent_list_tail = sol_profile_ents_tail;
        ent_undo_journal_reset();
        return;
    }
    sol_profile_ents_head = ent_list_head;
    sol_profile_ents_tail = ent_list_tail;
    ent_list_head = p.list_head;
    ent_list_tail = p.list_tail;
    ent_undo_step = p.undo_step;
    ent_undo_journal_reset();
}

// Scales the definition of one solid: the offset of its placement, its profile, parameters and
// link points. The mesh is not touched, so the vertices keep their old size until the solid is
// regenerated.
void dwb_scale_solid(double f, SolidRecord* s)
{
    s->placement.t.x *= f;
    s->placement.t.y *= f;
    s->placement.t.z *= f;
    ProfileSolidParams& p = s->profile_params;
    p.ref_point.x *= f;
    p.ref_point.y *= f;
    p.dir_point.x *= f;
    p.dir_point.y *= f;
    if (s->kind == 2 || s->kind == 4 || s->kind == 5 || s->kind == 6) p.extent *= f;
    for (double& v : p.offset) v *= f;
    if (s->kind == 6) p.kind6_length *= f;
    int n = s->params ? s->param_count : 0;
    for (int i = 0; i < n; i++) {
        bool scaled;
        // Which parameters take the factor depends on the primitive. With primitive 18 and four
        // parameters, 0 to 2 are scaled and 3 stays; with 14, only 0 and 2 change.
        switch (s->primitive) {
        case 3: scaled = i > 0; break;
        case 14:
        case 16: scaled = i == 0 || i == 2; break;
        case 15:
        case 17: scaled = i == 0 || i == 1; break;
        case 18:
        case 19: scaled = i < n - 1; break;
        default: scaled = true;
        }
        if (scaled) s->params[i] *= f;
    }
    for (int i = 0; s->links && i < s->link_count; i++)
        if (s->links[i].flags & 1) {
            s->links[i].point.x *= f;
            s->links[i].point.y *= f;
            s->links[i].point.z *= f;
        }
    for (ProfileElement* e = s->profile_elems; e; e = e->next) prof_elem_scale(e, 0, 0, f);
}

void v3d_scale_units(int to_inch)
{
    // Going to inches 50.8 becomes 2, and going back 2 becomes 50.8. Of a transform only the
    // offset takes the factor, since the rotation has no unit.
    const double f = to_inch ? 1.0 / 25.4 : 25.4;
    v3d_view_xf.t.x *= f;
    v3d_view_xf.t.y *= f;
    v3d_view_xf.t.z *= f;
    for (int k = 0; k < 4; k++) {
        v3d_window[k] *= f;
        v3d_fit_window[k] *= f;
    }
    for (double& v : sol_last_offset) v *= f;
    sol_last_placement.t.x *= f;
    sol_last_placement.t.y *= f;
    sol_last_placement.t.z *= f;
    for (V3dStoredView& v : v3d_stored_views) {
        v.xf.t.x *= f;
        v.xf.t.y *= f;
        v.xf.t.z *= f;
    }
    v3d_set_window(v3d_window[0], v3d_window[1], v3d_window[2], v3d_window[3]);
    v3d_history_push(2);
    // The loop below starts from the live list only. This call drops the deleted solids, as in
    // sol_model_clear, which would otherwise keep measures in the old unit.
    sol_undo_record(3, 0, nullptr);
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        dwb_scale_solid(f, s);
        if (!s->variants) continue;
        // Alternatives are chained through their own variants record, and each may consist of
        // several parts. All need the same factor as the solid itself, or switching to one would
        // mix units.
        for (int c = 0; c < 2; c++)
            for (SolidRecord* alt = s->variants->chain[c]; alt; alt = alt->variants ? alt->variants->next : nullptr)
                for (SolidRecord* part = alt; part; part = part->next_part) dwb_scale_solid(f, part);
    }
}
