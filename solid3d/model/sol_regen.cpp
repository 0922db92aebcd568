/*
 * Rebuilds the derived data of solids from their stored data, and saves, restores or drops the
 * state a part holds while a combination is edited. sol_regen does the work for one record;
 * sol_regen_all and the timed command call it down the solid list, then run the host's rebuild
 * hook. backtree picks the parts and the action, and hands over to save_links,
 * sol_backtree_save_geom and restore_any. A part holds one state at a time, told apart by
 * backtree_state (0 none, 1 links, 2 geometry), so saving drops an earlier one first.
 */
#include "solid3d/model/sol_regen.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/scr_output.h"
#include "solid3d/input/sol_move_xf.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/mesh/mesh_sweep.h"
#include "solid3d/mesh/sol_create.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/v3d_gl.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

int sol_regen_override;

namespace {

template <typename T> T* copy_of(const T* src, int n)
{
    // Null stands for both an empty source and a failed allocation, so the pointer has to be
    // tested before a count is relied on.
    if (!src || n <= 0) return nullptr;
    T* d = (T*)malloc((size_t)n * sizeof(T));
    if (d) memcpy(d, src, (size_t)n * sizeof(T));
    return d;
}

bool placement_set(const Transform3D& xf)
{
    // An all-zero matrix marks a record that was never placed; even the identity has ones in it
    // and counts as placed.
    for (double v : xf.m)
        if (v != 0) return true;
    return false;
}

[[noreturn]] void fatal(const char* text)
{
    scr_beep();
    sys_fatal_exit(text, 0);
}

void restore_links(SolidRecord* p)
{
    BacktreeState* b = p->backtree_data;
    free(p->links);
    p->links = nullptr;
    p->link_count = 0;
    if (b) {
        if (b->link_count > 0) {
            p->links = copy_of(b->links, b->link_count);
            // The count follows the copy: if the copy fails, the part ends with no links rather
            // than a count over a null pointer.
            p->link_count = p->links ? b->link_count : 0;
        }
        free(b->links);
        free(b);
    }
    p->backtree_data = nullptr;
    p->backtree_state = 0;
}

void save_links(SolidRecord* p)
{
    if (p->backtree_state) sol_backtree_drop(p, 0);
    BacktreeState* b = (BacktreeState*)calloc(1, sizeof(BacktreeState));
    if (!b) return;
    b->kind = 1;
    b->link_count = (uint16_t)p->link_count;
    b->links = copy_of(p->links, p->link_count);
    b->combo = p->combo;
    b->root_id = p->root_id;
    p->backtree_data = b;
    p->backtree_state = 1;
}

// Restores whichever state the part holds (kind 3 of types 1 and 2).
void restore_any(SolidRecord* p)
{
    if (p->backtree_state == 2) sol_backtree_save_geom(p, 3);
    else if (p->backtree_state == 1) restore_links(p);
    p->backtree_state = 0;
}

void tree_bits(SolidRecord* p, int kind, int flags)
{
    if (flags & 2) {
        // Kinds 1 and 2 take a state and set the mark; 0 and 3 give it up and clear it.
        if (kind == 1 || kind == 2) p->tree_flags |= SOL_TREE_STATE_TAKEN;
        else p->tree_flags &= ~SOL_TREE_STATE_TAKEN;
    }
    if (flags & 1) p->selected = 0;
}

}  // namespace

int sol_regen(SolidRecord* s)
{
    // The order matters: the old derived data goes first, the mesh is made from the local profile,
    // then placed, then mirrored, and projected last from the final points. Parts with links are
    // not projected here.
    sol_free_geometry(s, 2);
    if (sol_is_kind(s, SOL_NO_PROFILE)) return 1;
    if (s->contours && s->contour_len > 0) sol_profile_to_local(s, s->contours, s->contour_len);
    sol_mesh_generate(s, s->kind);
    // A record that was never placed keeps the profile's own coordinates.
    if (placement_set(s->placement)) sol_apply_transform(s);
    if (s->solid_flags & SOL_FL_MIRRORED) sol_frame_mirror(s, 1);
    if (s->link_count == 0) sol_project(s);
    return 1;
}

int sol_regen_all(int only_selected)
{
    if (!sol_regen_override) {
        // The whole list is checked before the first solid is touched, so a refusal leaves the
        // model as it was. Past this check no solid is selected, so only_selected finds work only
        // under the override.
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if ((s->edit_flags & SOL_ED_HELD) || (s->tree_flags & SOL_TREE_STATE_TAKEN) || s->selected) {
                sol_message(MSG(4917), 0);
                return 0;
            }
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (only_selected) {
            if (s->selected) sol_regen(s);
        } else {
            sol_regen(s);
            if (s->link_count == 0) sol_update_display(s);
        }
    }
    if (sol_host.rebuild_all) sol_host.rebuild_all(only_selected);
    if (!only_selected) v3d_redraw(1, 0);
    return 0;
}

void sol_backtree_save_geom(SolidRecord* p, int type)
{
    if (type == 2) {
        if (p->backtree_state) sol_backtree_drop(p, 0);
        // An earlier state is dropped even when the part is not held and nothing new is saved.
        if (!(p->edit_flags & SOL_ED_HELD)) return;
        BacktreeState* b = (BacktreeState*)calloc(1, sizeof(BacktreeState));
        if (!b) return;
        b->kind = 2;
        b->vertex_count = p->vertex_count;
        b->vertices = copy_of(p->vertices, p->vertex_count);
        b->frame_count = p->frame_point_count;
        b->frames = copy_of(p->frame_points, p->frame_point_count);
        b->point_count = p->link_count;
        if (p->link_count > 0 && p->links) {
            b->link_points = (Point3D*)malloc((size_t)p->link_count * sizeof(Point3D));
            if (b->link_points)
                for (int i = 0; i < p->link_count; i++) b->link_points[i] = p->links[i].point;
        }
        int nodes = 0;
        for (MeshFace* f = p->faces; f; f = f->next) nodes++;
        b->normal_count = nodes;
        if (nodes > 0) {
            b->normals = (Point3D*)malloc((size_t)nodes * sizeof(Point3D));
            int k = 0;
            if (b->normals)
                for (MeshFace* f = p->faces; f; f = f->next) b->normals[k++] = f->normal;
        }
        p->backtree_data = b;
        p->backtree_state = 2;
        // The snapshot is complete before the part is moved by its own placement. xf is a copy, so
        // sol_transform_by does not read its matrix out of the record it is working on.
        Transform3D xf = p->placement;
        sol_transform_by(p, &xf);
        return;
    }
    if (type != 3) return;
    BacktreeState* b = p->backtree_data;
    if ((p->edit_flags & SOL_ED_HELD) && p->backtree_state == 2 && b) {
        // Points go back into the arrays the part has now, up to the smaller count: with 8 saved
        // and 6 present, 6 are copied.
        if (b->vertices && p->vertices)
            memcpy(p->vertices, b->vertices, (size_t)(b->vertex_count < p->vertex_count ? b->vertex_count : p->vertex_count) * sizeof(Point3D));
        if (b->frames && p->frame_points)
            memcpy(p->frame_points, b->frames,
                   (size_t)(b->frame_count < p->frame_point_count ? b->frame_count : p->frame_point_count) * sizeof(Point3D));
        for (int i = 0; b->link_points && p->links && i < b->point_count && i < p->link_count; i++)
            p->links[i].point = b->link_points[i];
        int k = 0;
        for (MeshFace* f = p->faces; f && b->normals && k < b->normal_count; f = f->next) f->normal = b->normals[k++];
    }
    // Any state is dropped here, also one of links or one of a part no longer held, for which
    // nothing was written back.
    if (p->backtree_state) sol_backtree_drop(p, 0);
}

void backtree(SolidRecord* s, int type, int kind, int flags)
{
    if (type == 0) {
        // For a single part kind 1 is not accepted and ends the program. Kind 3 leaves selected
        // and tree_flags alone unless a geometry state is held.
        switch (kind) {
        case 0:
            if (s->backtree_state) sol_backtree_drop(s, 0);
            if (flags & 1) s->selected = 0;
            if (flags & 2) s->tree_flags &= ~SOL_TREE_STATE_TAKEN;
            break;
        case 2:
            sol_backtree_save_geom(s, 2);
            if (flags & 2) s->tree_flags |= SOL_TREE_STATE_TAKEN;
            break;
        case 3:
            if (s->backtree_state != 2) break;
            sol_backtree_save_geom(s, 3);
            if (flags & 1) s->selected = 0;
            if (flags & 2) s->tree_flags &= ~SOL_TREE_STATE_TAKEN;
            break;
        default: fatal("backtree 1 ?");
        }
        return;
    }
    if (type == 1) {
        if (kind < 0 || kind > 3) fatal("backtree 2 ?");
        for (SolidRecord* p = s->root ? s->root : s; p; p = p->next_part) {
            if (kind == 0) {
                if (p->backtree_state) sol_backtree_drop(p, 0);
            } else if (kind == 1) {
                save_links(p);
            } else if (kind == 2) {
                sol_backtree_save_geom(p, 2);
            } else {
                restore_any(p);
            }
            tree_bits(p, kind, flags);
        }
        return;
    }
    if (type == 2) {
        if (kind != 0 && kind != 3) fatal("backtree 3 ?");
        for (SolidRecord* p = sol_list_head; p; p = p->next) {
            if (kind == 0) {
                // Only here do the flags reach sol_backtree_drop, where bit 2 records undo; the
                // other types pass 0.
                if (p->backtree_state) sol_backtree_drop(p, flags);
            } else if (p->backtree_state) {
                restore_any(p);
            }
            // Runs for every solid in the list, with or without a state.
            tree_bits(p, kind, flags);
        }
        return;
    }
    fatal("backtree 4 ?");
}

void sol_cmd_regen_timed()
{
    scr_prompt_clear();
    scr_prompt_cursor_off();
    uint32_t start, now;
    evt_elapsed_ms(&start, &now, 0);
    // Unlike sol_regen_all(0), this loop does not look for held or selected solids first.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        sol_regen(s);
        if (s->link_count == 0) sol_update_display(s);
    }
    int a = evt_elapsed_ms(&start, &now, 2);
    if (sol_host.rebuild_all) sol_host.rebuild_all(0);
    int b = evt_elapsed_ms(&start, &now, 2);
    v3d_redraw(1, 0);
    int c = evt_elapsed_ms(&start, &now, 2);
    win_clear_drawing();
    win_flush();
    // The pause comes before the clock is started again, so it is not part of d.
    Sleep(1000);
    // One shaded drawing: through OpenGL, else rendered and shown in software.
    evt_elapsed_ms(&start, &now, 0);
    if (!(v3d_gl_flags & 1) || !v3d_gl_draw_all(1, 1)) {
        v3d_sw_render();
        v3d_sw_show(1);
    }
    int d = evt_elapsed_ms(&start, &now, 1);
    char la[96], lb[96], lc[96], ld[96];
    msg_format(la, sizeof la, MSG(6697), "d", a);
    msg_format(lb, sizeof lb, MSG(6698), "d", b);
    const char* lines[7] = {msg_text(MSG(6696)), "", la, lb};
    // Four lines are set already; OpenGL adds two and the closing blank one, 4 + 2 + 1 = 7, which
    // fills the array. Without OpenGL the total is 6.
    int n = 4;
    if (v3d_gl_flags & 1) {
        msg_format(lc, sizeof lc, MSG(6699), "d", c);
        msg_format(ld, sizeof ld, MSG(6700), "d", d);
        lines[n++] = lc;
        lines[n++] = ld;
    } else {
        msg_format(lc, sizeof lc, MSG(6701), "d", c);
        lines[n++] = lc;
    }
    lines[n++] = "";
    dlg_message_lines(n, lines);
}

void sol_cmd_msg_only()
{
    scr_prompt_clear();
    scr_prompt_cursor_off();
    sol_message(MSG(6702), 0);
}
