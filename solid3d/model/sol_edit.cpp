/*
 * Lets the user change the definition of a picked solid and carries the change into the model. The
 * command records the solid for undo, edits it through its primitive's values or through its
 * profile, then either updates what depends on it or, for a combined solid, re-evaluates the whole
 * from its root. In the combined case the definition is copied beforehand, so that a failed
 * evaluation can put it back. sys_go_on is the shared signal: once it drops to 0, the command
 * skips the rebuild and redraw and only cleans up.
 */
#include "solid3d/model/sol_edit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "command/cmd_loop.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/profile/prim_cmds.h"
#include "solid3d/profile/prof_elems.h"
#include "solid3d/profile/prof_solid.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/win_screen.h"

// Moves the solid's origin along one of its own axes and books the distance in the profile offset
// with the opposite sign. With no rotation, axis 3 and distance 5, t.z falls by 5 and offset[2]
// rises by 5. An axis outside 1 to 3 does nothing, so 0 can stand for no shift.
void sol_edit_shift(SolidRecord* solid, int axis, double distance)
{
    if (axis < 1 || axis > 3) return;
    const double L = drw_is_inch() ? 2.0 : 50.0;
    Point3D p[2] = {{0, 0, 0}, {axis == 1 ? L : 0, axis == 2 ? L : 0, axis == 3 ? L : 0}};
    // Sending two points through the placement and subtracting them cancels t and leaves the axis
    // direction in model space. The length L divides out again below.
    sol_xf_apply(p, &solid->placement, 2);
    double dx = p[1].x - p[0].x, dy = p[1].y - p[0].y, dz = p[1].z - p[0].z;
    double len = sol_vec_length(dx, dy, dz);
    // A zero or NaN length stops here, before the divisions.
    if (!(len > 0)) return;
    solid->placement.t.x -= distance * dx / len;
    solid->placement.t.y -= distance * dy / len;
    solid->placement.t.z -= distance * dz / len;
    solid->profile_params.offset[axis - 1] += distance;
}

// ------------------------------------------------------------ command 285

namespace {

enum { PENDING_ELEMENT = 0x100, MARK_REF = 1024, MARK_DIR = 1025, TREE_EDITED = 0x1000 };

// The reference and direction of the profile shown as two arrows: one
// pointing at the reference point, one from it along the direction.
void show_profile_axes(const SolidRecord* s)
{
    const ProfileSolidParams& p = s->profile_params;
    if (geo_dist(p.ref_point.x, p.ref_point.y, p.dir_point.x, p.dir_point.y) <= geo_tol_point) return;
    const bool inch = drw_is_inch() != 0;
    const double size = inch ? 0.2 : 5.0, along = inch ? 2.0 : 50.0;
    const double x = p.ref_point.x, y = p.ref_point.y;
    const double lines[2][4] = {{x - 2 * size, y - 2 * size, x, y}, {x, y, x + along, y}};
    for (int k = 0; k < 2; k++) {
        EntityRecord e = {};
        e.type = ENT_ARROW;
        e.colour = 1;
        e.line_type = 1;
        e.n_ints = 2;
        e.ints[0] = 2;
        e.ints[1] = 3;   // a head at the end
        e.n_reals = 6;
        memcpy(e.reals, lines[k], sizeof lines[k]);
        e.reals[4] = size;
        e.reals[5] = size / 3;
        scr_mark_begin(k == 0 ? MARK_REF : MARK_DIR, 0);
        ent_draw_record(&e);
        scr_mark_end();
    }
}

// The profile edit's icon panel beside the drawing area (created, no
// caption, its closing means Esc, beside the area with the 3D tools'
// offsets); the window, or null.
XDrawableRec* open_profile_panel()
{
    for (int p = 0; p < icon_panel_count; p++) {
        if (strcmp(icon_panels[p].name, "profile") != 0) continue;
        // The panel call hands back no window here, so a longer registry is the sign that one was
        // opened, and the newest entry is taken to be it.
        int before = win_registry_count;
        menu_icon_panel(2 | 8 | 32 | 64 | 128, p, 0, 0, 0);
        return win_registry_count > before ? win_registry[win_registry_count - 1].window : nullptr;
    }
    return nullptr;
}

// The element of a profile with the id.
const ProfileElement* element_of(const ProfileElement* list, int32_t id)
{
    for (const ProfileElement* e = list; e; e = e->next)
        if (e->id == id) return e;
    return nullptr;
}

}  // namespace

// Edits the profile as ordinary 2D entities: parks the drawing's store, fills in the elements,
// runs a nested command loop and builds the profile anew from what the user leaves. Success,
// cancelling and failure all pass through the clean-up at the end, which brings back the entity
// lists, the window and the modified flag. attach_kind and attach_value return a shift that the
// caller still has to make.
void sol_edit_profile(SolidRecord* s, int* failed, double* attach_value, int* attach_kind)
{
    *failed = 0;
    const uint8_t kept_modified = drw_modified;
    const bool sweep = s->kind == SOL_KIND_TWIST && !(s->kind_bits & 2);
    const double kept_sweep = s->profile_params.kind6_length;
    dwb_stash_2d_lists(1);
    v3d_switch_view(2, 1, 1);
    // The profile as entities marked for the re-selection.
    const int32_t* c = s->contours;
    // c[0] is the number of contours. Each has three leading words, the second being the element
    // count n and the third the first element id, followed by n more words. With n = 4 the contour
    // at 1 covers the ids first to first + 3, and the next one begins at 1 + 3 + 4 = 8.
    int at = 1;
    for (int k = 0; c && k < c[0]; k++) {
        int n = c[at + 1], first = c[at + 2];
        for (int j = 0; j < n; j++) {
            const ProfileElement* el = element_of(s->profile_elems, first + j);
            if (!el) continue;
            EntityRecord e = {};
            prof_elem_to_entity(&e, el);
            e.flags = (int16_t)(e.flags | PENDING_ELEMENT);
            ent_add(1, 1, &e);
        }
        at += 3 + n;
    }
    // The profile is shown whole; the drawing's own view comes back after.
    const ViewWindow kept_view = view_zoom_rect;
    view_zoom_extents(-1);
    show_profile_axes(s);
    XDrawableRec* panel = win_tool_beside ? open_profile_panel() : nullptr;
    int ended = 0;
    for (;;) {
        // Answering no to the question below starts the nested loop again on the entities as they
        // stand, so the work done so far is kept.
        ended = cmd_nested_loop(1);
        if (!sys_go_on) break;
        uint8_t yes = 0;
        dlg_ask_yes_no(1, &yes, msg_text(MSG(4107)));
        if (!sys_go_on || yes) break;
    }
    // The panel may have been closed during the loop; win_slot_of tells whether the window is
    // still registered.
    if (panel && win_slot_of(panel) >= 0) win_close_window(panel);
    int32_t* contours = nullptr;
    if (ended == 1 && sys_go_on) {
        ProfileSolidParams pp = s->profile_params;
        ProfileElement* elements = nullptr;
        int32_t words = 0, kind6 = s->kind_bits;
        prof_build_solid(0, s->kind, &elements, &contours, &words, &pp, &kind6, 1);
        if (contours) {
            prof_elems_free(s->profile_elems);
            s->profile_elems = elements;
            // Only a real change of the length is reported, as a shift along axis 1: going from 40
            // to 45 gives 5.
            if (sweep && std::fabs(pp.kind6_length - kept_sweep) > sol_tol_dist) {
                *attach_kind = 1;
                *attach_value = pp.kind6_length - kept_sweep;
            }
            // A solid without links is finished here. The shift goes into the placement before
            // sol_apply_transform moves the mesh by it, and the outputs are zeroed so that the
            // caller does not shift a second time. For a linked solid they are left for the
            // caller.
            bool alone = s->link_count == 0;
            sol_reprofile(s, contours, words, &pp, alone ? 1 : 0);
            if (alone) {
                if (*attach_kind) sol_edit_shift(s, *attach_kind, *attach_value);
                *attach_kind = 0;
                *attach_value = 0;
                sol_apply_transform(s);
            }
        } else {
            prof_elems_free(elements);
        }
        if (!sys_go_on) s->state_flags &= ~SOL_ST_SELECTED;
    } else {
        *failed = 1;
        sys_go_on = 0;
        s->state_flags &= ~SOL_ST_SELECTED;
    }
    while (ent_list_head) ent_delete(ent_list_head, 1, 1);
    scr_mark_delete(MARK_REF);
    scr_mark_delete(MARK_DIR);
    dwb_stash_2d_lists(0);
    ViewWindow view = kept_view;
    view_set_window(&view);
    free(contours);
    v3d_switch_view(3, 2, 1);
    if (!sys_go_on) v3d_redraw(1, 1);
    else if (s->link_count == 0) sol_project(s);
    // Filling and emptying the borrowed store may have set the flag, so it returns to its value at
    // entry.
    drw_modified = kept_modified;
}

// Takes deep copies, since the edit frees or replaces the originals. A failed allocation leaves a
// null pointer, which sol_edit_reevaluate tests for before it uses the copy. The copies are
// released by sol_edit_kept_free.
void sol_edit_keep(SolEditKept* k, const SolidRecord* s)
{
    *k = SolEditKept{};
    k->kept = true;
    k->profile = s->profile_params;
    k->contour_len = s->contour_len;
    if (s->contours && s->contour_len > 0) {
        k->contours = (int32_t*)malloc((size_t)s->contour_len * sizeof(int32_t));
        if (k->contours) memcpy(k->contours, s->contours, (size_t)s->contour_len * sizeof(int32_t));
    }
    ProfileElement* reversed = nullptr;   // a copy runs backwards: turn it round
    prof_elems_copy(&reversed, s->profile_elems);
    prof_elems_copy(&k->elements, reversed);
    prof_elems_free(reversed);
    k->param_count = s->param_count;
    if (s->params && s->param_count > 0) {
        k->params = (double*)malloc((size_t)s->param_count * sizeof(double));
        if (k->params) memcpy(k->params, s->params, (size_t)s->param_count * sizeof(double));
    }
    k->primitive = s->primitive;
    k->param_flag = s->param_flags & 1;
}

void sol_edit_kept_free(SolEditKept* k)
{
    free(k->contours);
    free(k->params);
    prof_elems_free(k->elements);
    *k = SolEditKept{};
}

// Returns 1 only if the evaluation gave -1 and the kept definition was put back; success, a
// missing hook or nothing kept gives 0.
int sol_edit_reevaluate(SolidRecord* s, SolEditKept* k, int attach_kind, double attach_value, uint8_t modified)
{
    SolidRecord* root = sol_root_of(s);
    if (!sol_host.reevaluate || sol_host.reevaluate(root) != -1 || !k->kept) return 0;
    if (sol_host.fillet_invalidate_refs) sol_host.fillet_invalidate_refs(0, 0, s);
    // The edit has already moved the placement, and the negated distance moves it back: a t.z that
    // went from 10 to 5 returns to 10.
    if (attach_kind) sol_edit_shift(s, attach_kind, -attach_value);
    sol_message(MSG(4906), 0);
    // The kept definition without a mesh: the evaluation makes it.
    prof_elems_free(s->profile_elems);
    s->profile_elems = k->elements;
    // The solid owns the list now; without this, sol_edit_kept_free would free it while the solid
    // still uses it.
    k->elements = nullptr;
    if (k->contours) sol_reprofile(s, k->contours, k->contour_len, &k->profile, 0);
    s->primitive = k->primitive;
    s->param_count = k->param_count;
    s->param_flags = (s->param_flags & ~1) | k->param_flag;
    free(s->params);
    s->params = nullptr;
    if (k->params && k->param_count > 0) {
        s->params = (double*)malloc((size_t)k->param_count * sizeof(double));
        if (s->params) memcpy(s->params, k->params, (size_t)k->param_count * sizeof(double));
    }
    // Evaluates once more with the old definition. The modified flag goes back only if this does
    // not fail, since the edit has then left no change behind.
    if (sol_host.reevaluate(root) != -1) drw_modified = modified;
    return 1;
}

void sol_cmd_edit()
{
    for (;;) {
        SolidRecord* s = nullptr;
        sol_pick(msg_text(MSG(3676)), &s, 0, 0);
        if (!sys_go_on || !s) return;
        // The step is open only while the solid is recorded, and the recording has to come before
        // the edit changes anything.
        sol_undo_step++;
        sol_undo_open = sol_undo_step;
        sol_undo_record(1, UNDO_PROFILE, s);
        // The roundings of the part's edges are made anew from its new shape.
        if (s->combo && !sol_is_kind(s, SOL_ROUNDING_TOOL) && sol_host.fillet_invalidate_refs)
            sol_host.fillet_invalidate_refs(1, 0, s);
        sol_undo_open = 0;
        SolidRecord* root = s->root ? s->root : s;
        const bool combined = s->combo != 0;
        const int32_t step = sol_undo_step;
        const uint8_t kept_modified = drw_modified;
        SolEditKept kept = {};
        if (combined) sol_edit_keep(&kept, s);
        bool edit_failed = false;
        // Automatic backups wait for the edit.
        int32_t kept_backup = sol_host.backup_suspend ? *sol_host.backup_suspend : 0;
        if (sol_host.backup_suspend) *sol_host.backup_suspend = 1;
        double change = 0;
        int action = 0, cancel = 0, failed = 0;
        bool through_profile = false;
        if (sol_is_kind(s, SOL_ROUNDING_TOOL)) {
            if (sol_host.fillet_edit) sol_host.fillet_edit(s);
            else sol_beep();
        } else if (s->primitive > 0) {
            int r = prim_edit(s, (s->param_flags & 1) ? 2 : 1, &change, &action, &cancel);
            if (r == 1) {
                through_profile = true;
                sol_edit_profile(s, &failed, &change, &action);
            }
        } else {
            through_profile = true;
            sol_edit_profile(s, &failed, &change, &action);
        }
        // Puts back the earlier value rather than 0, in case backups were already suspended.
        if (sol_host.backup_suspend) *sol_host.backup_suspend = kept_backup;
        if (sys_go_on && action) sol_edit_shift(s, action, change);
        if (sys_go_on) {
            if (root->group_flags & SOL_GRP_MEMBER) root->group_flags |= SOL_GRP_CHANGED;
            // Its values no longer describe a primitive whose profile was edited.
            if (through_profile && s->primitive > 0) s->param_flags |= 1;
            s->tree_flags |= TREE_EDITED;
            if (combined) {
                edit_failed = sol_edit_reevaluate(s, &kept, action, change, kept_modified) != 0;
                v3d_clear_first = 1;
            } else {
                if (sol_host.sync_copies) sol_host.sync_copies(s);
                if (sol_host.merge_rebuild) sol_host.merge_rebuild(s, 1);
            }
            sol_model_box();
            v3d_redraw(1, 1);
        }
        s->tree_flags &= ~TREE_EDITED;
        sol_edit_kept_free(&kept);
        if (edit_failed) {
            // Undo does not see the failed edit.
            sol_undo_open = step;
            sol_undo_record(4, 0, nullptr);
            sol_undo_open = 0;
        }
        if (!sys_go_on) {
            // Going back, without a break, starts over with a new pick; any other stop ends the
            // command.
            if (inp_back && !inp_break) {
                sys_go_on = 1;
                inp_back = 0;
                continue;
            }
            return;
        }
    }
}
