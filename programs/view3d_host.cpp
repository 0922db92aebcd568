/*
 * Connects the 2D program to the solid model by filling the hook tables of the start-up, slot,
 * entity, view and command code with 3D functions. Those callers then reach 3D work through the
 * tables, and small adapters here supply fixed arguments or cast record pointers. Separately, a
 * drawing just started gets its 3D state set up through direct calls.
 */
#include "programs/view3d_host.h"

#include <cstdlib>

#include "command/cmd_loop.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_cmds.h"
#include "solid3d/view/v3d_gl.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"

namespace {

// The cast is unchecked, so the record must be a SolidModelContext, the type whose size
// context_3d_size reports.
void free_context(void* record) { sol_context_free((SolidModelContext*)record); }
void swap_context(void* record, int direction) { sol_context_swap((SolidModelContext*)record, direction); }
void reset_model(int fresh_journal) { sol_model_reset(1, fresh_journal); }
void leave_3d() { v3d_switch_view(2, 2, 0); }
// A slot switch calls it only when the new drawing's view kind differs.
void follow_drawing(int) { v3d_switch_view(4, 1, 0); }
void switch_view(int target, int mode, int menu) { v3d_switch_view(target, mode, menu); }

// The window of a dynamic pan or zoom: set, drawn fully (bit 1), kept in
// the history (bit 2).
void dynamic_window(const double* rect, int finish)
{
    // rect holds four values, passed on in order. With finish 0 only the window changes; 3
    // redraws, shows the buffer and then pushes the history.
    v3d_set_window(rect[0], rect[1], rect[2], rect[3]);
    if (finish & 1) {
        v3d_drop_image_cache(0);
        v3d_redraw(1, 1);
        v3d_show_buffer(1);
    }
    if (finish & 2) v3d_history_push(1);
}

}  // namespace

void sol_drawing_started()
{
    sol_state_init();
    sol_undo_record(3, 0, nullptr);
    v3d_switch_view(-1, 0, 0);
}

// Holds assignments only, so a second call sets the same hooks again.
void connect_3d_view()
{
    sys_start_steps.init_3d = dwb_init_3d_sizes;
    drw_slot_host.context_3d_size = [] { return (int)sizeof(SolidModelContext); };
    drw_slot_host.context_3d = swap_context;
    drw_slot_host.context_3d_free = free_context;
    drw_slot_host.model_3d_reset = reset_model;
    drw_slot_host.leave_3d = leave_3d;
    drw_slot_host.switch_view = follow_drawing;
    ent_host.undo_3d = sol_undo_redo;
    ent_host.clear_3d = sol_model_clear;
    view_host.history_3d = v3d_cmd_history;
    view_host.redraw_3d = v3d_cmd_redraw;
    view_host.window_3d = v3d_cmd_window;
    view_host.extents_3d = v3d_projected_extents;
    view_host.gl_3d = [] {
        // OpenGL draws the shaded modes, and the wireframe too when it is
        // set to or the view turns shaded.
        if (!(v3d_gl_flags & 1) || !((v3d_gl_flags & 2) || (v3d_rot_shaded & 1))) return 0;
        // Returning 0 above means nothing was drawn here. With v3d_gl_flags 1 and v3d_rot_shaded 0
        // that happens in every display mode; with flags 3, mode 2 returns the result of
        // v3d_gl_draw_all, while mode 0 draws the wireframe and returns 1.
        if (v3d_display_mode >= 1 && v3d_display_mode <= 4) return v3d_gl_draw_all(0, 1);
        v3d_gl_draw_wire();
        return 1;
    };
    view_host.wire_3d = v3d_draw_all_wire;
    view_host.window_3d_set = dynamic_window;
    view_host.dynamic_3d = [](int kind) { v3d_cmd_dynamic(kind); };
    view_host.memory_3d = [](int n, int store) {
        if (store) v3d_store_slot(n);
        else v3d_recall_slot(n);
    };
    v3d_hooks.show_buffer = v3d_show_buffer;
    v3d_hooks.set_colours = v3d_set_colours;
    v3d_hooks.drop_image_cache = [](int redraw) { v3d_drop_image_cache(redraw); };
    // Passes the current window through v3d_set_window again before redrawing, so the bounds
    // requested are those already held.
    v3d_hooks.refit_redraw = [] {
        v3d_set_window(v3d_window[0], v3d_window[1], v3d_window[2], v3d_window[3]);
        v3d_redraw(2, 1);
        v3d_show_buffer(2);
    };
    v3d_hooks.rotate_step = v3d_rotate_step;
    v3d_hooks.rotate_dynamic = v3d_rotate_dynamic;
    v3d_hooks.rotate_dynamic2 = v3d_rotate_dynamic2;
    // Commands choose target, mode and menu themselves, unlike the slot hook, which ignores its
    // argument.
    cmd_host.switch_view = switch_view;
}
