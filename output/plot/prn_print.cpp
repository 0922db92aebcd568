// Commands 368, 370 and 420: the drawing printed as vectors on the Windows
// printer or on a printer of "prns.def", one part of the drawing a page,
// with software dashes and the printer pens.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/plot/prn_print.h"
#include "command/mac.h"
#include "command/panel_menu.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "draft2d/edit/ed_transform.h"
#include "files/dwb/dwb_preview.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "output/plot/plot.h"
#include "output/print/prn.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/win_screen.h"

// Prints the drawing as vectors, on one page or spread over several. prn_print_cmd opens the
// printer and works out its paper size, prn_print_dialog asks for area and scale, prn_page_layout
// fills a PrnLayout from them, and prn_print_pages draws each page with view_zoom_rect set to that
// page's part. Paper sizes are in millimetres or inches as the drawing is, windows are in drawing
// units, and the drawing scale links the two. Beside the return values, Back and Cancel travel in
// the shared flags sys_go_on, inp_back and inp_break, which a dialog has to reset before it goes
// on.
int32_t prn_print_counter;
int (*prn_pages_answer)(int across, int down);

namespace {

// The catalogue text itself is the format, so the arguments must fit its placeholders in number
// and type. The result is cut at 399 characters.
std::string format(int n, ...)
{
    char text[400];
    va_list a;
    va_start(a, n);
    vsnprintf(text, sizeof text, msg_text(n), a);
    va_end(a);
    return text;
}

void say(int n) { dlg_message(msg_text(n), 0); }

// A square lies neither way, so the answer is false as soon as one of the two sizes is square: 100
// x 100 against 210 x 297 gives false.
bool same_orientation(double w, double h, double pw, double ph)
{
    return (w > h && pw > ph) || (w < h && pw < ph);
}

void swap2(double* v)
{
    double t = v[0];
    v[0] = v[1], v[1] = t;
}

// Tells whether an entity counts as visible content: hidden ones and heads are left out, both when
// looking for something to print and when measuring the preview.
bool drawn_alone(const EntityNode* n) { return !(n->type & ENT_HIDDEN) && !ent_is_head(n); }

// The sheet size is measured on paper, so dividing by the scale gives drawing units: 420 wide at
// scale 0.5 covers 840 units.
ViewWindow sheet_window(const PrnDrawing& d)
{
    return {0, 0, d.sheet[0] / d.scale, d.sheet[1] / d.scale};
}

// The turn of a page's entities about the window centre.
struct Turn {
    double cx, cy;
};

// Called back by plot_draw_dashed for a turned page; the context is the page's Turn, whose centre
// is also the centre of the turned window.
void turn_entity(EntityRecord* e, void* context)
{
    const Turn* t = (const Turn*)context;
    ed_ent_rotate(e, t->cx, t->cy, -90);
}

}   // namespace

// Makes the job name from the file name without its folder and ".dwb" ending, in either letter
// case, and the counter: "C:\work\part.dwb" with 3 gives "part_3". An empty name, or a path with
// NONAME anywhere in it, becomes plain "NONAME" without a number.
void prn_document_name(const char* file, int counter, char* out, int size)
{
    if (!file[0] || strstr(file, "NONAME")) {
        snprintf(out, (size_t)size, "NONAME");
        return;
    }
    const char* base = file;
    for (const char* p = file; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    std::string stem = base;
    if (stem.size() >= 4 && strcasecmp(stem.c_str() + stem.size() - 4, ".dwb") == 0) stem.resize(stem.size() - 4);
    snprintf(out, (size_t)size, "%s_%d", stem.c_str(), counter);
}

// Returns 1 with the chosen sheet's width and height in size; on 0 the caller's size has not been
// written.
int prn_format_choice(double* size, int inch)
{
    const SheetFormatList& list = inch ? sheet_formats_inch : sheet_formats_metric;
    if (list.count <= 0) {
        say(MSG(6422));
        return 0;
    }
    // dlg_strlist_add builds this list on the heap. It is freed after the dialog has ended, on the
    // single way out below.
    char* lines = nullptr;
    char text[120];
    for (int k = 0; k < list.count; k++) {
        snprintf(text, sizeof text, "%s   %g x %g", list.formats[k].name, list.formats[k].width, list.formats[k].height);
        dlg_strlist_add(&lines, k, text);
    }
    DialogForm* f = dlg_new(msg_text(MSG(6404)));
    dlg_add_text(&f, msg_text(inch ? MSG(6409) : MSG(6408)), 50, -1);
    dlg_add_row_break(&f);
    int l_list = dlg_add_choice_list(&f, lines, msg_text(MSG(6405)), 35, 6, 0, list.count, 0, 0, 0, -1);
    CfgButtons b = prn_add_closing_row(&f, MSG(2853), DLG_F_FOCUS);
    int chosen = -1, taken = 0;
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == l_list && value >= 0 && value < list.count) {
            chosen = value;
        } else if (item == b.ok) {
            // OK without a selection shows a message and stays open; the flags are reset so that
            // the key which answered the message does not close the dialog.
            if (chosen < 0) {
                say(MSG(6423));
                sys_go_on = 1, inp_back = inp_break = 0;
                return;
            }
            size[0] = list.formats[chosen].width;
            size[1] = list.formats[chosen].height;
            taken = 1;
            *mode = 0;
        }
    });
    free(lines);
    return taken;
}

// Asks what to do when the print is larger than the paper. The result is 1 to 4 in the order of
// the buttons, or 0 if the user leaves; prn_page_layout acts on these numbers, so the order of the
// buttons must stay in step with it.
int prn_pages_dialog(int across, int down, int preview)
{
    DialogForm* f = dlg_new(msg_text(MSG(2841)));
    dlg_add_text(&f, msg_text(MSG(5391)), 50, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, across == 1 ? msg_text(MSG(5394)) : format(MSG(5392), across).c_str(), 30, -1);
    dlg_add_text(&f, down == 1 ? msg_text(MSG(5395)) : format(MSG(5393), down).c_str(), 30, -1);
    dlg_add_row_break(&f);
    int r[4];
    for (int k = 0; k < 4; k++)
        r[k] = dlg_add_button(&f, 2, "", msg_text(MSG(5396) + k), 4, k + 1, 0, 0, k == 0 ? DLG_F_CHECKED : 0, -1);
    CfgButtons b = prn_add_closing_row(&f, preview ? MSG(6468) : MSG(5387), DLG_F_FOCUS);
    // Holds the item number of the pressed radio button, not its place, so OK compares it with all
    // four to find the result.
    int current = r[0], result = 0;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == b.ok) {
            for (int k = 0; k < 4; k++)
                if (current == r[k]) result = k + 1;
            *mode = 0;
        }
        for (int k = 0; k < 4; k++)
            if (item == r[k]) dlg_switch_radio(f, item, &current);
    });
    return result;
}

ViewPageLayout prn_preview_pages;

// Keeps the page grid and the extents the preview shows: the printed window, the visible entities
// and the current view joined, so that parts falling outside the pages can be seen too.
void prn_preview_store(const PrnLayout& L)
{
    double box[4] = {L.window.x0, L.window.y0, L.window.x1, L.window.y1};
    auto join = [&](double x0, double y0, double x1, double y1) {
        box[0] = std::fmin(box[0], x0), box[1] = std::fmin(box[1], y0);
        box[2] = std::fmax(box[2], x1), box[3] = std::fmax(box[3], y1);
    };
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        // Boxes with a coordinate beyond 1e10 are passed over, because a single one would shrink
        // the rest of the preview to a point.
        if (!drawn_alone(n) || std::fabs(n->box[0]) > 1e10 || std::fabs(n->box[1]) > 1e10 ||
            std::fabs(n->box[2]) > 1e10 || std::fabs(n->box[3]) > 1e10)
            continue;
        join(n->box[0], n->box[1], n->box[2], n->box[3]);
    }
    join(view_zoom_rect.x0, view_zoom_rect.y0, view_zoom_rect.x1, view_zoom_rect.y1);
    // A border of 2.5 percent is added on each side: extents 400 wide get 10 units left and right.
    double gx = (box[2] - box[0]) * 0.025, gy = (box[3] - box[1]) * 0.025;
    ViewPageLayout& p = prn_preview_pages;
    p.extents[0] = box[0] - gx, p.extents[1] = box[1] - gy;
    p.extents[2] = box[2] + gx, p.extents[3] = box[3] + gy;
    p.origin[0] = L.window.x0, p.origin[1] = L.window.y0;
    p.end[0] = L.window.x1, p.end[1] = L.window.y1;
    p.page[0] = L.page[0], p.page[1] = L.page[1];
    p.across = L.across, p.down = L.down;
}

int prn_preview_layout(ViewPageLayout* out)
{
    // Until a layout has been stored the page counts are 0, and the caller's structure is left
    // alone.
    if (prn_preview_pages.across < 1 || prn_preview_pages.down < 1) return 0;
    *out = prn_preview_pages;
    return 1;
}

// Returns 1 just when this call loaded the dash table, which tells the caller to release it; with
// a table already loaded it returns 0 and the table stays with its owner.
int prn_preview_dash_load()
{
    if (plot_dash_table) return 0;
    int use = plot_use_dash;
    uint8_t go_on = sys_go_on, brk = inp_break, back = inp_back;
    // The load is done with dashes switched on, and the user's setting is put back right after it.
    plot_use_dash = 1;
    plot_dash_load();
    // Whatever key answers a message of a missing "dash.con", the preview
    // opens (with the drawing's own line types).
    plot_use_dash = use;
    sys_go_on = go_on, inp_break = brk, inp_back = back;
    return plot_dash_table != nullptr;
}

// Returns 1 to print, 0 to give up, and -1 to go back to the print dialog.
int prn_print_preview(const PrnLayout& L)
{
    int dashes_here = prn_preview_dash_load();
    prn_preview_store(L);
    const double* e = prn_preview_pages.extents;
    preview_last_view = {e[0], e[1], e[2], e[3]};
    preview_window[0] = preview_window[1] = 0;
    preview_window[2] = preview_window[3] = 1;
    DialogForm* f = dlg_new(msg_text(MSG(2886)));
    dlg_add_text(&f, msg_text(L.across * L.down == 1 ? MSG(6469) : MSG(6470)), 60, -1);
    dlg_add_row_break(&f);
    // The picture takes three quarters of the drawing area, or 400 by 300 when the area's size is
    // not known yet.
    int pw = drawing_width > 0 ? drawing_width * 3 / 4 : 400, ph = drawing_height > 0 ? drawing_height * 3 / 4 : 300;
    dlg_add_picture(&f, "**", pw, ph, 1, 0, 0x80, -1);
    CfgButtons b = prn_add_closing_row(&f, MSG(5387), DLG_F_FOCUS);
    int result = -1;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) result = item == b.cancel ? 0 : -1;
        else if (item == b.ok) result = 1, *mode = 0;
    });
    if (dashes_here) plot_dash_release();
    // Cancel wins over whatever the buttons said; for Back the flags are then cleared so that the
    // print dialog carries on.
    if (inp_break) result = 0;
    if (result == -1) sys_go_on = 1, inp_back = inp_break = 0;
    return result;
}

// Settles window, turn, page grid and printed size. The result is 0 if the user gives up and 1 to
// print; with preview set, the preview's answer is passed on, where -1 means back to the dialog.
// The paper and print sizes are copied because a turn swaps them, so the dialog keeps its own
// values.
int prn_page_layout(int area, int scale_mode, double* paper_in, double* print_in, double factor, PrnLayout* L,
                    int preview, PrnDrawing* d)
{
    // A scale within 0.01 of 1 is set to exactly 1 in the caller's structure as well, so later
    // steps work with the same value.
    if (std::fabs(d->scale - 1) <= 0.01) d->scale = 1;
    double s = d->scale;
    double paper[2] = {paper_in[0], paper_in[1]}, print[2] = {print_in[0], print_in[1]};
    L->across = L->down = 1;
    L->rotate = 0;
    L->window = area == 0 ? sheet_window(*d) : view_zoom_rect;
    double dx = L->window.x1 - L->window.x0, dy = L->window.y1 - L->window.y0;
    // The print turns when the window and the paper (fitted) or the print
    // size (otherwise) lie differently.
    const double* against = scale_mode == 1 ? paper : print;
    if (!same_orientation(dx, dy, against[0], against[1])) {
        // From here on paper and print are given in the drawing's own orientation; prn_print_pages
        // turns them back for the device.
        L->rotate = 1;
        swap2(paper);
        swap2(print);
    }
    bool fitted = scale_mode == 1, fits = false;
    double f = scale_mode == 0 ? 1 : factor;
    if (!fitted) {
        double need[2] = {f * s * dx, f * s * dy};
        // The small allowance keeps rounding in the products from asking for a second page when
        // the print fits exactly.
        if (need[0] <= print[0] + 0.0001 && need[1] <= print[1] + 0.0001) {
            L->used[0] = need[0], L->used[1] = need[1];
            fits = true;
        } else {
            int count[2];
            for (int k = 0; k < 2; k++) {
                count[k] = (int)(need[k] / print[k]);
                // A rest under 0.001 does not start a page: a need of 400 on 190 takes 2 whole
                // pages and a third for the remaining 20, while 380.0005 stays at 2.
                if (need[k] - count[k] * print[k] >= 0.001) count[k]++;
                if (count[k] < 1) count[k] = 1;
            }
            // If the hook is set, its answer stands in for the dialog and uses the same numbers 0
            // to 4.
            int choice = prn_pages_answer ? prn_pages_answer(count[0], count[1]) : prn_pages_dialog(count[0], count[1], preview);
            if (choice == 0) return 0;
            double cx = (L->window.x0 + L->window.x1) / 2, cy = (L->window.y0 + L->window.y1) / 2;
            // The part of the drawing one page can show, in drawing units: 190 at factor 1 and
            // scale 0.5 is 380.
            double wx = print[0] / f / s, wy = print[1] / f / s;
            // The choices are: 1 shrinks to one page by the fitting code below, 2 prints the
            // middle part, 3 the part from the lower left corner, and the last spreads the whole
            // window over the grid.
            if (choice == 1) {
                fitted = true;
            } else if (choice == 2) {
                L->window = {cx - wx / 2, cy - wy / 2, cx + wx / 2, cy + wy / 2};
                L->used[0] = print[0], L->used[1] = print[1];
            } else if (choice == 3) {
                L->window = {L->window.x0, L->window.y0, L->window.x0 + wx, L->window.y0 + wy};
                L->used[0] = print[0], L->used[1] = print[1];
            } else {
                L->across = count[0], L->down = count[1];
                for (int k = 0; k < 2; k++) {
                    // A direction that needs less than a page uses just what it needs; otherwise a
                    // page is filled to the print size.
                    L->used[k] = std::fmin(need[k], print[k]);
                    L->page[k] = L->used[k] / f / s;
                }
            }
        }
    }
    if (fitted) {
        // Widened about its centre to the aspect of the print size.
        ViewWindow& w = L->window;
        double ww = w.x1 - w.x0, h = w.y1 - w.y0;
        // The window only grows, so nothing is cut off: 400 x 200 on a print of 200 x 200 gets 100
        // more above and below and becomes 400 x 400.
        if (ww * print[1] >= h * print[0]) {
            double g = (ww * print[1] / print[0] - h) / 2;
            w.y0 -= g, w.y1 += g;
        } else {
            double g = (h * print[0] / print[1] - ww) / 2;
            w.x0 -= g, w.x1 += g;
        }
        L->used[0] = print[0], L->used[1] = print[1];
    }
    // For a single page the page is the whole window. This must come after the fitting, which may
    // have changed the window; a grid of pages had its page size set above.
    if (L->across * L->down == 1) {
        L->page[0] = L->window.x1 - L->window.x0;
        L->page[1] = L->window.y1 - L->window.y0;
    }
    // This is the inverse of the print factor, so lengths meant for paper can be corrected: at
    // true size it is 1, and a print at factor 2 gives 0.5.
    L->multiplier = L->used[0] > 0 ? L->page[0] / L->used[0] * s : 1;
    if (fits && std::fmax(L->used[0], L->used[1]) <= std::fmin(print[0], print[1])) L->rotate = !L->rotate;
    if (preview) return prn_print_preview(*L);
    return 1;
}

int prn_print_dialog(double* paper, PrnLayout* out, double factor, int pen_flag, PrnDrawing* d)
{
    double area_size[2] = {d->sheet[0], d->sheet[1]};
    double print[2];
    // Proposes the sheet's size cut to just under the paper's. If the two lie differently the
    // sides are crossed: a sheet of 420 x 297 on paper 200 x 287 gives 199.999 x 286.999.
    auto propose = [&]() {
        double p[2] = {paper[0] - 0.001, paper[1] - 0.001};
        if (same_orientation(area_size[0], area_size[1], paper[0], paper[1])) {
            print[0] = std::fmin(area_size[0], p[0]), print[1] = std::fmin(area_size[1], p[1]);
        } else {
            print[0] = std::fmin(area_size[1], p[0]), print[1] = std::fmin(area_size[0], p[1]);
        }
    };
    propose();
    // A sheet that fits the paper neither upright nor turned makes the dialog start with fitting
    // to the page.
    bool larger = !(area_size[0] <= paper[0] && area_size[1] <= paper[1]) &&
                  !(area_size[1] <= paper[0] && area_size[0] <= paper[1]);
    int scale_mode = larger ? 1 : 0, area = 0;
    char t_factor[32], t_w[32], t_h[32];
    snprintf(t_factor, sizeof t_factor, "%g", factor);
    snprintf(t_w, sizeof t_w, "%g", print[0]);
    snprintf(t_h, sizeof t_h, "%g", print[1]);
    int fit_flags = scale_mode == 1 ? 0 : DLG_F_DISABLED;
    DialogForm* f = dlg_new(msg_text(MSG(2841)));
    dlg_add_text(&f, msg_text(MSG(5376)), 60, -1);
    dlg_add_row_break(&f);
    int r_sheet = dlg_add_button(&f, 2, "", msg_text(MSG(5377)), 2, 1, 0, 0, DLG_F_CHECKED, -1);
    int r_view = dlg_add_button(&f, 2, "", msg_text(MSG(5378)), 2, 2, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    int r_mode[3];
    for (int k = 0; k < 3; k++)
        r_mode[k] = dlg_add_button(&f, 2, "", msg_text(MSG(5379) + k), 3, k + 1, 0, 0, k == scale_mode ? DLG_F_CHECKED : 0, -1);
    int f_factor = dlg_add_field(&f, msg_text(MSG(5382)), t_factor, 10, 0, 0, 0, DLG_F_DISABLED, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, format(MSG(5375), paper[0], paper[1]).c_str(), 40, -1);
    int t_area = dlg_add_text(&f, format(MSG(5400), area_size[0], area_size[1]).c_str(), 40, -1);
    int f_w = dlg_add_field(&f, msg_text(MSG(5383)), t_w, 10, 0, 0, 0, fit_flags, -1);
    int f_h = dlg_add_field(&f, msg_text(MSG(5384)), t_h, 10, 0, 0, 0, fit_flags, -1);
    int b_paper = dlg_add_button(&f, 3, msg_text(MSG(5401)), "", 0, 0, 3, 1, fit_flags, -1);
    int b_area = dlg_add_button(&f, 3, msg_text(MSG(5389)), "", 0, 0, 3, 2, fit_flags, -1);
    int b_formats = dlg_add_button(&f, 3, msg_text(MSG(6421)), "", 0, 0, 3, 3, fit_flags, -1);
    dlg_add_row_break(&f);
    int b_pens = -1, b_widths = -1, b_colours = -1;
    // A printer that works with pen numbers gets the pen table button; others get the width and
    // colour dialogs. The buttons not added keep the number -1.
    if (pen_flag) {
        b_pens = dlg_add_button(&f, 3, msg_text(MSG(3308)), "", 0, 0, 1, 1, 0, -1);
    } else {
        b_widths = dlg_add_button(&f, 3, msg_text(MSG(5385)), "", 0, 0, 2, 1, 0, -1);
        b_colours = dlg_add_button(&f, 3, msg_text(MSG(5386)), "", 0, 0, 2, 2, 0, -1);
    }
    int b_preview = dlg_add_button(&f, 3, msg_text(MSG(6468)), "", 0, 0, 4, 1, 0, -1);
    int b_print = dlg_add_button(&f, 3, msg_text(MSG(5387)), "", 0, 0, 4, 2, DLG_F_FOCUS, -1);
    int b_back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
    int b_cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
    int cur_area = r_sheet, cur_mode = r_mode[scale_mode];
    int mode = 2, item, value, result = 0;
    char reply[DLG_TEXT_SIZE], text[DLG_TEXT_SIZE];
    auto enable_fit = [&](bool on) {
        for (int i : {f_w, f_h, b_paper, b_area, b_formats}) dlg_set_item_flags(f, i, on ? 0 : DLG_F_DISABLED);
    };
    // A size for the print size fields, turned to the paper's orientation.
    auto take_size = [&](double w, double h) {
        // A square size is left as it is, since same_orientation is false for it either way round.
        if (!same_orientation(w, h, paper[0], paper[1]) && w != h) std::swap(w, h);
        // Checked after the turn, so a format is refused when it is too large in the paper's own
        // orientation. The fields then keep their old values.
        if (w > paper[0] || h > paper[1]) {
            say(MSG(5390));
            sys_go_on = 1, inp_back = inp_break = 0;
            return;
        }
        char a[32], b[32];
        snprintf(a, sizeof a, "%g", w);
        snprintf(b, sizeof b, "%g", h);
        dlg_add_field(&f, msg_text(MSG(5383)), a, 10, 0, 0, 0, 0, f_w);
        dlg_add_field(&f, msg_text(MSG(5384)), b, 10, 0, 0, 0, 0, f_h);
    };
    while (dlg_run(&mode, f, &item, &value, reply)) {
        int fired = value == -1 ? -1 : item;
        if (fired == -1) {
        } else if (item == b_cancel) {
            sys_go_on = 0, inp_break = 1, mode = 0;
        } else if (item == b_back) {
            sys_go_on = 0, inp_back = 1, mode = 0;
        } else if (item == r_sheet || item == r_view) {
            dlg_switch_radio(f, item, &cur_area);
            area = item == r_view;
            if (area) {
                // The view's extent in drawing units times the scale gives its size on paper,
                // which is what the sheet size already is.
                area_size[0] = (view_zoom_rect.x1 - view_zoom_rect.x0) * d->scale;
                area_size[1] = (view_zoom_rect.y1 - view_zoom_rect.y0) * d->scale;
            } else {
                area_size[0] = d->sheet[0], area_size[1] = d->sheet[1];
            }
            dlg_add_text(&f, format(MSG(5400), area_size[0], area_size[1]).c_str(), 40, t_area);
        } else if (item == r_mode[0] || item == r_mode[1] || item == r_mode[2]) {
            dlg_switch_radio(f, item, &cur_mode);
            scale_mode = item == r_mode[0] ? 0 : item == r_mode[1] ? 1 : 2;
            // Choosing true scale sets the factor back to 1, in the field too, so a factor typed
            // earlier does not come back unseen.
            if (scale_mode == 0) {
                factor = 1;
                dlg_add_field(&f, msg_text(MSG(5382)), "1", 10, 0, 0, 0, 0, f_factor);
            }
            dlg_set_item_flags(f, f_factor, scale_mode == 2 ? 0 : DLG_F_DISABLED);
            enable_fit(scale_mode == 1);
        } else if (item == b_paper) {
            take_size(paper[0] - 0.001, paper[1] - 0.001);
        } else if (item == b_area) {
            take_size(area_size[0], area_size[1]);
        } else if (item == b_formats) {
            double size[2];
            if (prn_format_choice(size, drw_is_inch())) take_size(size[0], size[1]);
            if (!inp_break) sys_go_on = 1, inp_back = 0;
        } else if (item == b_pens) {
            plot_pen_map_dialog(8);
            if (!inp_break) sys_go_on = 1, inp_back = 0;
        } else if (item == b_widths || item == b_colours) {
            if (item == b_widths) prn_pen_width_dialog();
            else prn_pen_colour_dialog();
            if (!inp_break) sys_go_on = 1, inp_back = 0;
        } else if (item == b_print || item == b_preview) {
            // The three values are checked in local copies and taken over together, so a faulty
            // field leaves the earlier print size and factor in force. The size may be 1 to 100
            // percent of the paper, the factor 0.01 to 100.
            double w = print[0], h = print[1], fac = factor;
            if (!dlg_check_real_field(f, fired, f_w, msg_text(MSG(5383)), &w, msg_text(MSG(5371)), text,
                                      0.01 * paper[0], paper[0], 3, 0, 1))
                goto next;
            if (!dlg_check_real_field(f, fired, f_h, msg_text(MSG(5384)), &h, msg_text(MSG(5371)), text,
                                      0.01 * paper[1], paper[1], 3, 0, 1))
                goto next;
            if (!dlg_check_real_field(f, fired, f_factor, msg_text(MSG(5382)), &fac, msg_text(MSG(5371)), text, 0.01,
                                      100, 3, 0, 1))
                goto next;
            print[0] = w, print[1] = h, factor = fac;
            {
                int r = prn_page_layout(area, scale_mode, paper, print, factor, out, item == b_preview, d);
                // Back in the preview keeps this dialog open with all its entries.
                if (r == -1) {
                    sys_go_on = 1, inp_back = inp_break = 0;
                } else {
                    result = r;
                    mode = 0;
                    // When the layout was given up without either flag being set, it is turned
                    // into a Cancel here, so the caller sees one consistent state.
                    if (r == 0 && sys_go_on) sys_go_on = 0, inp_break = 1;
                }
            }
        }
    next:
        if (mode != 0) {
            // A stop with neither Back nor Cancel behind it is undone, so that a refused entry
            // does not end the dialog.
            if (!sys_go_on && !inp_back && !inp_break) sys_go_on = 1;
            dlg_check_cancel(&mode, fired, b_back, 1);
        }
    }
    return result;
}

// Draws the grid row by row from the bottom, left to right within a row. The document must already
// be open, and ending it is left to the caller.
void prn_print_pages(int mode, const PrnLayout& L, int dpi_x, int dpi_y, int dots_w, int dots_h, int pen_flag)
{
    double u = drw_is_inch() ? 1 : 25.4;
    int use_dash = plot_use_dash;
    // Line types are dashed by software on printers, so the setting is switched on for the print
    // and put back at the end.
    plot_use_dash = 1;
    // A dash table that was already loaded is used and kept; one loaded here is released again
    // below.
    int loaded_here = !plot_dash_table;
    if (loaded_here) plot_dash_load();
    for (int k = 1; k <= 9; k++) prn_pen_device[k] = prn_pen_dots(plot_pen_widths[k].width, dpi_x, dpi_y);
    // Entry 0 repeats pen 1, so a lookup with 0 still finds a width.
    prn_pen_device[0] = prn_pen_device[1];
    {
        // The inner block ends the scope before the dash table is released, which gives the screen
        // its own window back after the last page has replaced it.
        PlotOutputScope scope;
        plot_output_mode = mode < 2 ? 1 : pen_flag ? 3 : 2;
        for (int j = 0; j < L.down; j++) {
            for (int i = 0; i < L.across; i++) {
                ViewWindow w;
                w.x0 = L.window.x0 + i * L.page[0];
                // The last column and row end at the window's edge, so they may be narrower than
                // the others and no rounding is carried over from adding up pages.
                w.x1 = i == L.across - 1 ? L.window.x1 : w.x0 + L.page[0];
                w.y0 = L.window.y0 + j * L.page[1];
                w.y1 = j == L.down - 1 ? L.window.y1 : w.y0 + L.page[1];
                double used[2] = {L.used[0], L.used[1]};
                // A narrower last page takes paper in proportion, which keeps the scale: with 380
                // units on 190 mm, a rest of 40 units takes 20 mm.
                if (L.page[0] > 0) used[0] = std::fmin(L.used[0], L.used[0] * (w.x1 - w.x0) / L.page[0]);
                if (L.page[1] > 0) used[1] = std::fmin(L.used[1], L.used[1] * (w.y1 - w.y0) / L.page[1]);
                if (L.rotate) swap2(used);
                // Paper size becomes dots, rounded and held to what the device offers: 190 mm at
                // 300 dpi is 2244 dots.
                prn_device_w = std::min((int32_t)(dpi_x * used[0] / u + 0.5), dots_w);
                prn_device_h = std::min((int32_t)(dpi_y * used[1] / u + 0.5), dots_h);
                // The window grows by a hundred-thousandth on each side, so a line lying exactly
                // on its edge, such as a sheet frame, falls inside.
                double gx = (w.x1 - w.x0) / 100000, gy = (w.y1 - w.y0) / 100000;
                w = {w.x0 - gx, w.y0 - gy, w.x1 + gx, w.y1 + gy};
                Turn turn{(w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2};
                if (L.rotate) {
                    // The entities are turned about the centre, so the window swaps its sides
                    // about the same point: 400 x 200 becomes 200 x 400.
                    double hw = (w.y1 - w.y0) / 2, hh = (w.x1 - w.x0) / 2;
                    w = {turn.cx - hw, turn.cy - hh, turn.cx + hw, turn.cy + hh};
                }
                // plot_map_x and plot_map_y read this window, so it has to be set before anything
                // on the page is drawn.
                view_zoom_rect = view_canvas = view_zoom_req = w;
                if (mode < 2) win_print_start_page();
                else prn_start_page();
                plot_draw_dashed(L.multiplier, L.rotate ? turn_entity : nullptr, &turn);
                if (mode < 2) win_print_end_page();
                else prn_end_page();
            }
        }
        // Mode 0 must be restored, or the next plot to a file would be sent to the printer
        // functions.
        plot_output_mode = 0;
    }
    if (loaded_here) plot_dash_release();
    plot_use_dash = use_dash;
}

// Modes 0 and 1 print on the Windows printer, with mode 1 handing a different flag to
// win_print_begin_doc; mode 2 uses a printer of "prns.def".
void prn_print_cmd(int mode)
{
    PrnDrawing d{std::fabs(drw_values[DRW_VAL_SCALE]), {std::fabs(drw_values[DRW_VAL_SHEET_W]), std::fabs(drw_values[DRW_VAL_SHEET_H])}};
    // A scale of 0, or one that is not a finite number, counts as 1, because window sizes are
    // divided by it.
    if (!(d.scale > 0) || !std::isfinite(d.scale)) d.scale = 1;
    bool any = false;
    // An empty drawing is turned away here, before any printer has been opened.
    for (EntityNode* n = ent_list_head; n && !any; n = n->older) any = drawn_alone(n);
    if (!any) {
        say(MSG(5402));
        return;
    }
    char doc[PRN_TEXT_SIZE];
    prn_document_name(drw_file_name, prn_print_counter, doc, sizeof doc);
    // The number is used up as soon as the name is made, so a print that is cancelled later still
    // leaves a gap in the numbering.
    if (strcmp(doc, "NONAME") != 0) prn_print_counter++;
    int32_t dpi_x = 0, dpi_y = 0, dots_w = 0, dots_h = 0, pen_flag = 0;
    if (mode < 2) {
        if (!win_print_begin_doc(main_window, doc, mode == 1)) {
            say(MSG(5361));
            return;
        }
        win_print_device_caps(&dpi_x, &dpi_y, &dots_w, &dots_h);
    } else {
        if (!prn_loaded) prn_load_printers();
        if (!prn_select_printer(doc, 0)) {
            sys_go_on = 1, inp_back = inp_break = 0;
            say(MSG(5361));
            return;
        }
        prn_get_extents(&dpi_x, &dpi_y, &dots_w, &dots_h, &pen_flag);
    }
    // From here the job is open, and each early way out has to close it through the abort call of
    // its own kind.
    auto give_up = [&]() {
        if (mode < 2) win_print_abort_doc();
        else prn_abort_doc();
    };
    // Resolutions are divisors just below and the dot counts bound the page, so values under 1
    // stop the print here.
    if (dpi_x < 1 || dpi_y < 1 || dots_w < 1 || dots_h < 1) {
        say(MSG(5362));
        give_up();
        return;
    }
    int inch = drw_is_inch();
    double u = inch ? 1 : 25.4;
    // The printable area in the drawing's unit: 2400 dots at 300 dpi are 8 inches, or 203.2 mm.
    double paper[2] = {dots_w * u / dpi_x, dots_h * u / dpi_y};
    PrnLayout L{};
    if (!prn_print_dialog(paper, &L, 1, pen_flag, &d)) {
        give_up();
        return;
    }
    // This kind of printer is told the page size at the start, so its document begins after the
    // dialog. The size goes over in inches, and a turned print hands over its sides swapped.
    if (mode == 2) {
        double w = L.used[0] / u, h = L.used[1] / u;
        if (L.rotate) std::swap(w, h);
        if (!prn_start_doc(w, h)) {
            say(MSG(5361));
            prn_abort_doc();
            return;
        }
    }
    prn_print_pages(mode, L, dpi_x, dpi_y, dots_w, dots_h, pen_flag);
    // The result shows whether the finished job was accepted; on failure the Windows job is also
    // aborted after the message.
    int ended = mode < 2 ? win_print_end_doc() : prn_end_doc();
    if (!ended) {
        say(MSG(5361));
        if (mode < 2) win_print_abort_doc();
    }
}
