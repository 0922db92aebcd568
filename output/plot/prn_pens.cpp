// The printer pens: a line width and a palette colour for each drawing
// colour, kept in "wpen.con"; command 369 and the pen dialogs.
#include <cstdio>
#include <string>

#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "model2d/geo_kernel.h"
#include "output/plot/plot.h"
#include "output/plot/prn_print.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

// Keeps a line width and a palette colour for each of the drawing colours 1 to 9 and lets the user
// change them. The settings live in plot_pen_widths, with widths in millimetres whatever unit the
// drawing uses. The two dialogs work on a copy, and OK copies it back and writes "wpen.con", so
// leaving by Back or Cancel changes nothing. prn_pen_dots turns a width into device dots, which
// prn_print_pages stores in prn_pen_device before it draws.
int32_t prn_pen_device[10];

// Uses the mean of the two resolutions and rounds to the nearest dot: 0.5 mm at 600 by 300 dpi is
// 450 * 0.5 / 25.4 = 8.86, so 9 dots.
int32_t prn_pen_dots(double mm, int dpi_x, int dpi_y)
{
    // A width below 0.001 mm, or one that is not a number, gives 0 dots. Wider pens can still
    // round to 0, such as 0.01 mm at 300 dpi.
    if (!(mm >= 0.001)) return 0;
    return (int32_t)(0.5 + (dpi_x + dpi_y) / 2.0 * mm / 25.4);
}

int prn_write_pens()
{
    // The file has three heading lines from the message catalogue, a blank line, then one
    // "colour;width" line for each of the nine pens, such as "2;0.35", and a closing blank line.
    // The order of the nine lines is the pen number, which is not written.
    std::string s;
    for (int n = MSG(5365); n <= MSG(5367); n++) s += std::string(msg_text(n)) + "\r\n";
    s += "\r\n";
    char line[64];
    for (int k = 1; k <= 9; k++) {
        snprintf(line, sizeof line, "%d;%g\r\n", plot_pen_widths[k].pen, plot_pen_widths[k].width);
        s += line;
    }
    s += "\r\n";
    return plot_write_config("wpen.con", s);
}

static double unit() { return drw_is_inch() ? 25.4 : 1; }

void prn_pen_width_text(double mm, int inch, char* out, int size)
{
    // A width within the tolerance of zero is shown as a message text instead of a number.
    if (mm < geo_tol_coarse) snprintf(out, (size_t)size, "%s", msg_text(MSG(5363)));
    else snprintf(out, (size_t)size, "%g", inch ? mm / 25.4 : mm);
}

static void width_text(double mm, char* out, int size) { prn_pen_width_text(mm, drw_is_inch(), out, size); }

// Takes and returns the width in the drawing's unit, not in millimetres; the caller converts both
// ways. The value is written back on OK alone, so after a 0 result the caller's width is as it
// was.
int prn_pen_width_entry(double* width, int pen)
{
    char shown[64], title[200];
    snprintf(shown, sizeof shown, "%g", *width);
    msg_format(title, sizeof title, drw_is_inch() ? MSG(6424) : MSG(5368), "d", pen);
    DialogForm* f = dlg_new(msg_text(MSG(2841)));
    dlg_add_sample(&f, 1, pen, -1);
    dlg_add_text(&f, title, 50, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(5388)), 50, -1);
    dlg_add_row_break(&f);
    // The width is typed at once: the field holds the focus, Enter in it
    // gives the focus to OK.
    int f_width = dlg_add_field(&f, msg_text(MSG(5370)), shown, 12, 0, 0, 0, DLG_F_FOCUS, -1);
    int b_zero = dlg_add_button(&f, 3, msg_text(MSG(5369)), "", 0, 0, 0, 0, 0, -1);
    CfgButtons b = cfg_add_buttons(&f);
    // The upper limit is 100 mm, which is about 3.94 in an inch drawing.
    double top = 100 / unit(), value = *width;
    int taken = 0;
    char text[DLG_TEXT_SIZE];
    cfg_run(f, b.back, [&](int item, int, const char* t, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == b_zero) {
            // The button only puts "0" into the field; the user still confirms it with OK.
            dlg_add_field(&f, msg_text(MSG(5370)), "0", 12, 0, 0, 0, 0, f_width);
        } else if (item == f_width || item == b.ok) {
            snprintf(text, sizeof text, "%s", t);
            // A value that fails the check keeps the dialog open, because neither the focus nor
            // the mode is changed after it.
            if (!dlg_check_real_field(f, item, f_width, msg_text(MSG(5370)), &value, msg_text(MSG(5371)), text, 0,
                                      top, 3, 0, 1))
                return;
            if (item == f_width) {
                dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
                return;
            }
            taken = 1;
            *mode = 0;
        }
    });
    // A width within the point tolerance is stored as exactly 0.
    if (taken) *width = value <= geo_tol_point ? 0 : value;
    return taken;
}

int prn_pen_width_dialog()
{
    PenWidth pens[10];
    // The dialog edits this copy, and the shared table stays untouched until OK.
    for (int k = 0; k < 10; k++) pens[k] = plot_pen_widths[k];
    DialogForm* f = dlg_new(msg_text(MSG(2841)));
    dlg_add_text(&f, msg_text(MSG(5364)), 50, -1);
    int button[10], label[10];
    char text[64];
    for (int k = 1; k <= 9; k++) {
        dlg_add_row_break(&f);
        snprintf(text, sizeof text, "%d.", k);
        button[k] = dlg_add_button(&f, 3, text, "", 0, 0, 1, 1, 0, -1);
        dlg_add_sample(&f, 1, k, -1);
        width_text(pens[k].width, text, sizeof text);
        label[k] = dlg_add_label(&f, text, 12, -1);
    }
    CfgButtons b = cfg_add_buttons(&f);
    int done = 0;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == b.ok) {
            for (int k = 1; k <= 9; k++) plot_pen_widths[k] = pens[k];
            prn_write_pens();
            done = 1;
            *mode = 0;
            return;
        }
        for (int k = 1; k <= 9; k++) {
            if (item != button[k]) continue;
            // Millimetres are turned into the drawing's unit for the entry dialog and back
            // afterwards: 0.508 mm is offered as 0.02 in an inch drawing.
            double w = pens[k].width / unit();
            if (prn_pen_width_entry(&w, k)) {
                pens[k].width = w * unit();
                width_text(pens[k].width, text, sizeof text);
                // Passing the old label's number replaces that label in place, so the row shows
                // the new width at once.
                dlg_add_label(&f, text, 12, label[k]);
            } else if (inp_break) {
                *mode = 0;
                return;
            }
            // The inner dialog may have left its Back in these flags; without the reset this
            // dialog would take it as its own.
            sys_go_on = 1, inp_back = 0;
        }
    });
    return done;
}

int prn_pen_colour_dialog()
{
    PenWidth pens[10];
    for (int k = 0; k < 10; k++) pens[k] = plot_pen_widths[k];
    DialogForm* f = dlg_new(msg_text(MSG(2841)));
    dlg_add_text(&f, msg_text(MSG(5372)), 50, -1);
    int button[10], sample[10];
    char text[16];
    for (int k = 1; k <= 9; k++) {
        dlg_add_row_break(&f);
        snprintf(text, sizeof text, "%d.", k);
        button[k] = dlg_add_button(&f, 3, text, "", 0, 0, 1, 1, 0, -1);
        dlg_add_sample(&f, 1, k, -1);
        dlg_add_label(&f, msg_text(MSG(3447)), 12, -1);
        sample[k] = dlg_add_sample(&f, 1, pens[k].pen, -1);
    }
    CfgButtons b = cfg_add_buttons(&f);
    int done = 0;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == b.ok) {
            // Only the colour is copied back here, so the widths in the shared table are not
            // touched by this dialog.
            for (int k = 1; k <= 9; k++) plot_pen_widths[k].pen = pens[k].pen;
            prn_write_pens();
            done = 1;
            *mode = 0;
            return;
        }
        for (int k = 1; k <= 9; k++) {
            if (item != button[k]) continue;
            int c = lev_choose_colour();
            // A colour outside 1 to 9 is ignored, which keeps the stored number a valid index for
            // the palette slots used in printing.
            if (sys_go_on && c >= 1 && c <= 9) {
                pens[k].pen = c;
                dlg_add_sample(&f, 1, c, sample[k]);
            } else if (inp_break) {
                *mode = 0;
                return;
            }
            sys_go_on = 1, inp_back = 0;
        }
    });
    return done;
}

void prn_pen_widths_cmd()
{
    scr_prompt_clear();
    static const int items[] = {MSG(5373), MSG(5374)};
    sys_go_on = 1;
    while (sys_go_on) {
        // The menu answers with a digit character, so '1' becomes 1; an answer other than 1 or 2
        // leaves the loop.
        int choice = ngmenu1(2, 0, items) - '0';
        if (!sys_go_on) break;
        if (choice == 1) prn_pen_width_dialog();
        else if (choice == 2) prn_pen_colour_dialog();
        else break;
        // Back in a dialog returns to this menu, while Cancel leaves sys_go_on cleared and ends
        // the command. After OK the menu comes up again.
        if (inp_back && !inp_break) {
            inp_back = 0;
            sys_go_on = 1;
            continue;
        }
        if (!sys_go_on) break;
    }
}
