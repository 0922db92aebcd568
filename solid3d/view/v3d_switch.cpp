// The switch between the 2D drawing and the 3D model in the drawing area,
// and the menu bar that goes with each.
#include <cstring>

#include "command/inp_point.h"
#include "command/mac.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

// Flips the drawing area between the 2D drawing and the 3D model. v3d_switch_view swaps
// view_zoom_rect between the two views' windows, sets v3d_active and draws the incoming view; on
// request it then has v3d_menu_switch change the bar to match. The v3d_view_built entries record
// that a view has been built once, so later switches take a cheaper redraw. A switch to the view
// already showing does nothing to the picture unless the mode is 0.
int v3d_menu_switch(int kind)
{
    char* area;
    int32_t size;
    if (kind == 2) area = menu_area_2d, size = menu_area_2d_size;
    else if (kind == 3) area = menu_area_3d, size = menu_area_3d_size;
    else return kind;
    // A menu with no content leaves the present bar standing, and the 0 becomes v3d_switch_view's
    // result when it asked for the menu.
    if (!area || size == 0) return 0;
    if (menu_area == area) return kind;
    if (menu_bar_window && x_display) {
        XClearWindow(x_display, menu_bar_window);
        XDrawableRec* root = nullptr;
        int x = 0, y = 0, w = 0, h = 0, border = 0, depth = 0;
        XGetGeometry(x_display, menu_bar_window, &root, &x, &y, &w, &h, &border, &depth);
        XDrawableRec* kept = cur_drawable;
        win_set_drawable(menu_bar_window);
        win_draw_bevel(0, 0, w, h, 1, 0);
        win_set_drawable(kept);
    }
    menu_area = area;
    menu_area_size = size;
    inp_update_option_items(0);
    menu_draw_bar(2);
    return kind;
}

static void redraw_2d_from_scratch()
{
    scr_set_draw_mode(1);
    view_reset_caches(1);
    if (ent_host.draw_grid) ent_host.draw_grid();
    scr_conslines_redraw();
    v3d_view_built[0] = 1;
    // Walks from the tail along the newer links, so later entities draw over earlier ones; each
    // cache entry is freed first.
    for (EntityNode* e = ent_list_tail; e; e = e->newer) {
        scr_cache_free(e);
        ent_draw_visible(e);
    }
}

static void reset_3d_view()
{
    dwb_3d_head[6] |= 1;
    memset(v3d_stored_views, 0, sizeof v3d_stored_views);
    ViewAngles zero = {};
    sol_xf_from_angles(&zero, &v3d_view_xf);
    // Only the size of the requested window counts, not its place: x 10 to 110 and y 0 to 60 give
    // -50, -30, 50, 30, centred on the origin.
    double w = view_zoom_req.x1 - view_zoom_req.x0, h = view_zoom_req.y1 - view_zoom_req.y0;
    v3d_set_window(-w / 2, -h / 2, w / 2, h / 2);
    v3d_history_push(2);
    sol_undo_record(3, 0, nullptr);
}

// Targets 2 and 3 pick a view, 4 refreshes the display state of the current one and -1 resets the
// 3D view; the last two leave v3d_active alone. Mode 2 changes window and flag without drawing, 3
// acts as 1 but quietly, and -1 acts as 0 without v3d_show_buffer(2) on entering 3D. Returns
// v3d_active, or the menu kind if update_menu is set.
int v3d_switch_view(int target, int mode, int update_menu)
{
    bool shown = v3d_active != 0;
    if ((target == 3 || (target == 4 && shown)) && mac_recording) {
        // The input flags are kept across the message so that answering it cannot change them for
        // the caller. Recording is off meanwhile, and on again before mac_record_ctl runs.
        uint8_t back = inp_back, brk = inp_break, go = sys_go_on;
        mac_recording = 0;
        dlg_message(msg_text(MSG(5150)), 0);
        inp_back = back;
        inp_break = brk;
        sys_go_on = go;
        mac_recording = 1;
        mac_record_ctl(0, nullptr);
    }
    bool no_indicator = false, quiet = false;
    if (mode == -1) mode = 0, no_indicator = true;
    if (mode == 3) mode = 1, quiet = true;
    if (target == 3 && scr_linetype > 1) scr_set_linetype(1);

    if (target == 2) {
        if (shown || mode == 0) {
            view_zoom_rect = v3d_saved_2d_view;
            // Mode 1 gets past the outer test only when 3D is showing, so the redraw happens only
            // on a real change of view.
            if (mode != 2 && (mode == 1 || shown)) {
                v3d_active = 0;
                if (!quiet) {
                    scr_line_flush(0, 0, 0);
                    win_flush();
                    if (!v3d_view_built[0]) redraw_2d_from_scratch();
                    else view_redraw();
                    scr_line_flush(0, 0, 0);
                    win_flush();
                }
            }
            if (!quiet && mode != 2) {
                v3d_show_buffer(0);
                win_show_layer();
                win_show_coords(1);
            }
            v3d_active = 0;
        }
    } else if (target == 3) {
        if (!shown || mode == 0) {
            v3d_saved_2d_view = view_zoom_rect;
            view_zoom_rect = ViewWindow{v3d_fit_window[0], v3d_fit_window[1], v3d_fit_window[2], v3d_fit_window[3]};
            if (mode != 2 && (mode == 1 || !shown)) {
                if (!shown) {
                    scr_line_flush(0, 0, 0);
                    win_flush();
                }
                v3d_active = 1;
                if (!quiet) {
                    // The first entry regenerates every solid; later ones only project them again.
                    if (!v3d_view_built[2]) {
                        v3d_view_built[2] = 1;
                        for (SolidRecord* s = sol_list_head; s; s = s->next) sol_regen(s);
                        if (sol_host.rebuild_all) sol_host.rebuild_all(0);
                    } else {
                        for (SolidRecord* s = sol_list_head; s; s = s->next) sol_project(s);
                    }
                    v3d_redraw(1, 1);
                }
            }
            if (!no_indicator && !quiet && mode != 2) v3d_show_buffer(2);
            v3d_active = 1;
        }
    } else if (target == -1) {
        reset_3d_view();
    } else if (target == 4) {
        if (shown) {
            view_zoom_rect = ViewWindow{v3d_fit_window[0], v3d_fit_window[1], v3d_fit_window[2], v3d_fit_window[3]};
            v3d_show_buffer(2);
            if (mode) v3d_menu_switch(3);
        } else {
            v3d_saved_2d_view = view_zoom_rect;
            if (mode == 1) {
                v3d_show_buffer(0);
                v3d_menu_switch(2);
            }
            win_show_layer();
            win_show_coords(1);
        }
    }
    int result = v3d_active;
    if (update_menu) result = v3d_menu_switch(v3d_active ? 3 : 2);
    // Runs for every target, even when the view stayed the same.
    drawing_backing_valid = 0;
    return result;
}
