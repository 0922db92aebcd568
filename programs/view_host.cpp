#include "programs/view_host.h"

#include <algorithm>
#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "core/con_reader.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "ui/dlg.h"
#include "ui/evt_input.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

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

// An expose of the drawing area repaints the union of its rectangles.
void paint_drawing(int slot)
{
    WindowRecord& r = win_registry[slot];
    if (r.expose_count <= 0 || r.expose_count > WIN_EXPOSE_MAX) {
        view_redraw();
        return;
    }
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (int i = 0; i < r.expose_count; i++) {   // x, y, width, height
        x0 = std::min<int>(x0, r.expose_rects[i][0]);
        y0 = std::min<int>(y0, r.expose_rects[i][1]);
        x1 = std::max<int>(x1, r.expose_rects[i][0] + (uint16_t)r.expose_rects[i][2]);
        y1 = std::max<int>(y1, r.expose_rects[i][1] + (uint16_t)r.expose_rects[i][3]);
    }
    // Rows are counted from the top; the world rectangle from the bottom.
    view_px_to_world(x0, view_px_h - y1, &view_expose_rect[0], &view_expose_rect[1]);
    view_px_to_world(x1, view_px_h - y0, &view_expose_rect[2], &view_expose_rect[3]);
    view_redraw_region();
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
    view_host.read_text = read_text;
    view_host.menu = ngmenu1;
    view_host.take_back = take_back;
    view_host.view_3d = in_3d;
    view_host.clear_area = clear_area;
    view_host.clear_prompt_area = scr_prompt_clear;
    view_host.end_input = end_input;
    view_host.status_level = win_show_layer;
    evt_kind_painter[WIN_KIND_DRAWING] = paint_drawing;
}
