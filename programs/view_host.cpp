#include "programs/view_host.h"

#include <algorithm>
#include <cstring>

#include "command/cmd_loop.h"
#include "command/help_viewer.h"
#include "command/inp_grid.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "files/dwb/dwb_preview.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/pal_cells.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/v3d_values.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "output/plot/plot.h"
#include "output/plot/prn_print.h"
#include "programs/view_settings.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/pal_colours.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

#include <windows.h>

namespace {

// Saved prompts of nested view commands (a transparent zoom inside another).
PromptSave saved[4];
int saved_depth;

void prompt_save(int restore)
{
    if (!restore) {
        if (saved_depth < 4) prompt_save_restore(&saved[saved_depth], 0);
        saved_depth++;
    } else if (saved_depth > 0) {
        saved_depth--;
        if (saved_depth < 4) prompt_save_restore(&saved[saved_depth], 1);
    }
}

void print(const char* text)
{
    scr_prompt_clear();
    prompt_print(text);
}

void replace_line(const char* text)
{
    prompt_clear_line();
    prompt_print(text);
}

int get_rectangle(double* world)
{
    int pixels[4];
    inp_get_rectangle(world, pixels, 1, 0, 0, 0, 0);
    return sys_go_on;
}

int get_point(const char* prompt, double* x, double* y)
{
    uint8_t flag = 1;
    inp_point_state = 0;
    inp_get_point(prompt, 0, &flag, x, y);
    return sys_go_on;
}

// The input's switch action, allowed for one input: whether it ended it.
int switched()
{
    inp_switch_allowed = 0;
    if (!inp_switch_hit) return 0;
    inp_switch_hit = 0;
    sys_go_on = 1;
    return 1;
}

int get_point_switch(const char* prompt, int enter_ends, double* x, double* y)
{
    uint8_t flag = 1;
    inp_point_state = 0;
    inp_switch_hit = 0;
    inp_switch_allowed = 1;
    inp_drag_state = enter_ends ? 1 : 0;
    inp_get_point(prompt, 0, &flag, x, y);
    int entered = inp_drag_state == 2;
    inp_drag_state = 0;
    if (switched()) return VIEW_IN_SWITCH;
    if (entered) {
        sys_go_on = 1;
        return VIEW_IN_ENTER;
    }
    return sys_go_on ? VIEW_IN_TAKEN : VIEW_IN_ENDED;
}

int read_real_switch(const char* prompt, double* value)
{
    print(prompt);
    inp_switch_hit = 0;
    inp_switch_allowed = 1;
    prompt_read_real(1, 1, value);
    if (switched()) return VIEW_IN_SWITCH;
    return sys_go_on ? VIEW_IN_TAKEN : VIEW_IN_ENDED;
}

int read_key(const char* prompt)
{
    print(prompt);
    uint8_t key = 0;
    prompt_read_key(0, &key);
    return sys_go_on ? key : 0;
}

int read_reals(const char* prompt, int n, double* values)
{
    print(prompt);
    prompt_read_real(1, n, values);
    return sys_go_on;
}

int read_text(const char* prompt, char* text)
{
    print(prompt);
    text[0] = 0;
    prompt_read_text(64, text);
    return sys_go_on && text[0];
}

int take_back()
{
    if (!inp_back) return 0;
    inp_back = 0;
    return 1;
}

int in_3d() { return v3d_active; }

void end_input()
{
    sys_go_on = 0;
    inp_break = 1;
}

void clear_area() { win_clear_drawing(); }

// More expose rectangles than this repaint the whole area.
enum { PAINT_RECTS_MAX = 16 };

int painted_slot = -1;   // the drawing area's slot while an expose repaints it

int confine_exposed(int on)
{
    if (painted_slot < 0) return 0;
    WindowRecord& r = win_registry[painted_slot];
    if (!on) {
        NTConfineDrawable(r.window, nullptr, -1);
        return 0;
    }
    // Beyond this many the whole area is repainted.
    if (r.expose_count <= 0 || r.expose_count > PAINT_RECTS_MAX) return 0;
    XRectangleRec rects[PAINT_RECTS_MAX];
    for (int i = 0; i < r.expose_count; i++)
        rects[i] = {r.expose_rects[i][0], r.expose_rects[i][1], (uint16_t)r.expose_rects[i][2],
                    (uint16_t)r.expose_rects[i][3]};
    NTConfineDrawable(r.window, rects, r.expose_count);
    return 1;
}

// An expose of the drawing area repaints the entities that meet the union
// of its rectangles.
void paint_drawing(int slot)
{
    WindowRecord& r = win_registry[slot];
    if (r.expose_count <= 0) {
        view_redraw();
        return;
    }
    int x0 = 0, y0 = 0, x1 = view_px_w, y1 = view_px_h;
    if (r.expose_count <= PAINT_RECTS_MAX) {
        x0 = y0 = 1 << 30, x1 = y1 = -(1 << 30);
        for (int i = 0; i < r.expose_count; i++) {   // x, y, width, height
            x0 = std::min<int>(x0, r.expose_rects[i][0]);
            y0 = std::min<int>(y0, r.expose_rects[i][1]);
            x1 = std::max<int>(x1, r.expose_rects[i][0] + (uint16_t)r.expose_rects[i][2]);
            y1 = std::max<int>(y1, r.expose_rects[i][1] + (uint16_t)r.expose_rects[i][3]);
        }
        // A pixel more on each side inside the area: an entity whose world
        // place lies a fraction of a pixel outside is still drawn into the
        // rectangle's border pixels.
        if (x0 > 0) x0--;
        if (y0 > 0) y0--;
        if (x1 < view_px_w) x1++;
        if (y1 < view_px_h) y1++;
    }
    // Rows are counted from the top; the world rectangle from the bottom.
    view_px_to_world(x0, view_px_h - y1, &view_expose_rect[0], &view_expose_rect[1]);
    view_px_to_world(x1, view_px_h - y0, &view_expose_rect[2], &view_expose_rect[3]);
    painted_slot = slot;
    view_redraw_region();
    painted_slot = -1;
}

int read_line(const char* prompt, char* text)
{
    print(prompt);
    text[0] = 0;
    prompt_read_text(8 | 1, text);
    return sys_go_on && text[0];
}

// The drag mode of the input routine; a poll that found nothing rests a
// moment, so that waiting for the first drag costs no processor.
int dyn_event(int* x, int* y, int* key)
{
    int r = evt_get_input(5, x, y, key, nullptr);
    if (r == 0 && *key == 0) Sleep(2);
    return r;
}

// What a dynamic view changes of the inputs, saved for nested runs.
struct DynSaved {
    uint8_t pick_preview, snap_preview, centres, point_active, point_state, drag;
    int pointer;
};
DynSaved dyn_saved[4];
int dyn_depth;

void dyn_state(int on)
{
    if (on) {
        DynSaved& d = dyn_saved[dyn_depth < 4 ? dyn_depth : 3];
        d = {inp_pick_preview, inp_snap_preview, scr_pick_centres, inp_point_active, inp_point_state,
             inp_drag_input, win_pointer_shape};
        dyn_depth++;
        inp_pick_preview = inp_snap_preview = 0;
        scr_pick_centres = 0;
        inp_point_active = 1;   // clicks arrive as 105
        inp_point_state = 0;
        inp_drag_input = 1;   // its drags follow one another without waiting for a release
        win_set_pointer_shape(0);
        win_set_drawable(drawing_area_window);
        return;
    }
    if (dyn_depth <= 0) return;
    dyn_depth--;
    const DynSaved& d = dyn_saved[dyn_depth < 4 ? dyn_depth : 3];
    inp_pick_preview = d.pick_preview;
    inp_snap_preview = d.snap_preview;
    scr_pick_centres = d.centres;
    inp_point_active = d.point_active;
    inp_point_state = d.point_state;
    inp_drag_input = d.drag;
    win_set_pointer_shape(d.pointer);
}

void key_ends(int key) { evt_key_interrupts(key); }

void help(int key) { help_context(key == 187 ? 0 : 1); }

void drop_choice() { cmd_pending_text[0] = 0; }

// The rubber line and circle of a running input, as the input wants them.
void rubber(int on)
{
    if (inp_rubber_line_req) inp_rubber_line(on);
    if (inp_rubber_circle_req) inp_rubber_circle(on);
}

// Kind 21 of the macros: the switch value and the final rectangle.
int mac_zoom(int record, double* rect, int* switched)
{
    if (!record) {
        if (!mac_playing || !dlg_macro_host.next_event) return 0;
        int32_t ints[4] = {0, 0, 0, 0};
        double reals[4];
        if (dlg_macro_host.next_event(21, nullptr, nullptr, ints, reals) <= 0) return 0;
        for (int i = 0; i < 4; i++) rect[i] = reals[i];
        *switched = ints[0];
        return rect[2] > rect[0] && rect[3] > rect[1];
    }
    if (mac_recording && dlg_macro_host.record_event) {
        int32_t value = *switched;
        dlg_macro_host.record_event(21, 1, nullptr, nullptr, &value, rect);
    }
    return 1;
}

void set_context(int number) { inp_context = number; }

void menu_bar() { menu_draw_bar(1); }

void* backbuffer_make(int on, void* buffer)
{
    if (!on) {
        if (buffer) XFreePixmap(x_display, (XDrawableRec*)buffer);
        return nullptr;
    }
    return NTCreateRasterPixmap(x_display, drawing_area_window, view_px_w, view_px_h);
}

XDrawableRec* kept_target;

// The frame of a whole view: a raster pixmap of the drawing area's size,
// kept from one view to the next.
XDrawableRec* frame_pixmap;
int frame_w, frame_h;

void* frame_begin()
{
    if (!drawing_area_window || cur_drawable != drawing_area_window || scr_clear_suppressed) return nullptr;
    // Pixels run from 0 to view_px_w and view_px_h inclusive: the frame
    // holds the last column and row too, or what lies there is lost.
    int w = view_px_w + 1, h = view_px_h + 1;
    if (!frame_pixmap || frame_w != w || frame_h != h) {
        if (frame_pixmap) XFreePixmap(x_display, frame_pixmap);
        frame_pixmap = NTCreateRasterPixmap(x_display, drawing_area_window, w, h);
        frame_w = w;
        frame_h = h;
    }
    if (!frame_pixmap->bits) return nullptr;   // an indexed display: straight to the window
    win_set_drawable(frame_pixmap);
    XFillRectangle(x_display, frame_pixmap, win_gc_cell[pal_cell_of_colour[0]], 0, 0, w, h);
    drawing_backing_valid = 0;
    NTRasterBegin(frame_pixmap);
    return frame_pixmap;
}

void frame_end()
{
    NTRasterEnd(frame_pixmap);
    // A dialog that took the drawing area back meanwhile drew there itself.
    if (cur_drawable != frame_pixmap) return;
    win_set_drawable(drawing_area_window);
    XCopyArea(x_display, frame_pixmap, drawing_area_window, scr_gc, 0, 0, frame_w, frame_h, 0, 0);
    win_flush();
}

void* backbuffer_begin()
{
    XDrawableRec* b = (XDrawableRec*)view_backbuffer;
    if (!b) return nullptr;
    kept_target = cur_drawable;
    win_set_drawable(b);
    XFillRectangle(x_display, b, win_gc_cell[pal_cell_of_colour[0]], 0, 0, view_px_w, view_px_h);
    NTRasterBegin(b);
    return b;
}

void backbuffer_end()
{
    XDrawableRec* b = (XDrawableRec*)view_backbuffer;
    NTRasterEnd(b);
    win_set_drawable(kept_target ? kept_target : drawing_area_window);
    if (b) XCopyArea(x_display, b, drawing_area_window, scr_gc, 0, 0, view_px_w, view_px_h, 0, 0);
    win_flush();
}

}  // namespace

void connect_view_commands()
{
    view_host.beep = scr_beep;
    view_host.prompt_save = prompt_save;
    view_host.prompt_print = print;
    view_host.prompt_replace = replace_line;
    view_host.message = [](const char* text, int mode) { dlg_message(text, mode); };
    view_host.get_rectangle = get_rectangle;
    view_host.get_point = get_point;
    view_host.read_reals = read_reals;
    view_host.get_point_switch = get_point_switch;
    view_host.read_real_switch = read_real_switch;
    view_host.read_key = read_key;
    view_host.read_text = read_text;
    view_host.menu = ngmenu1;
    view_host.take_back = take_back;
    view_host.view_3d = in_3d;
    view_host.clear_area = clear_area;
    view_host.frame_begin = frame_begin;
    view_host.frame_end = frame_end;
    view_host.tracking_label = inp_label_after_redraw;
    view_host.draw_grid = inp_draw_grid;
    view_host.draw_grid_area = inp_draw_grid_area;
    view_host.confine_exposed = confine_exposed;
    view_host.clear_prompt_area = scr_prompt_clear;
    view_host.prompt_cursor_off = scr_prompt_cursor_off;
    view_host.end_input = end_input;
    view_host.status_level = win_show_layer;
    view_host.read_line = read_line;
    view_host.dyn_event = dyn_event;
    view_host.dyn_state = dyn_state;
    view_host.key_ends = key_ends;
    view_host.help = help;
    view_host.drop_choice = drop_choice;
    view_host.figures = inp_toggle_rubber;
    inp_figures_toggle = inp_toggle_rubber;
    inp_marks_off = inp_track_marks_off;
    view_host.rubber = rubber;
    view_host.mac_zoom = mac_zoom;
    view_host.dyn_choice = view_dynamic_choice;
    view_host.overview = view_overview_dialog;
    view_host.dash_preview = plot_dash_preview;
    view_host.page_layout = prn_preview_layout;
    view_host.menu_bar = menu_bar;
    preview_display.zoom_extents = view_zoom_extents;
    view_host.context = set_context;
    view_host.backbuffer_make = backbuffer_make;
    view_host.backbuffer_begin = backbuffer_begin;
    view_host.backbuffer_end = backbuffer_end;
    evt_kind_painter[WIN_KIND_DRAWING] = paint_drawing;
    // A view change that replaces the canvas redraws everything: the prompt
    // says so meanwhile.
    view_canvas_notice_hook = [] {
        print(msg_text(MSG(21)));
        scr_prompt_cursor_off();
    };
}
