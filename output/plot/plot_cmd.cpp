// Command 122: the plot dialog and the plot of the current drawing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>

#include "command/mac.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "output/plot/plot.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

namespace {

// Kept from one plot to the next while the program runs.
int keep_area, keep_scale, keep_rotate, keep_to_file;

// Puts name into message n and shows it; check_file uses it to refuse a file that cannot be
// written.
void name_message(int n, const char* name)
{
    char text[600];
    msg_format(text, sizeof text, n, "s*", name);
    dlg_message(text, 0);
}

// A paper length from its field: 1 taken.
int paper_value(DialogForm* f, int field, double* v, const char* text)
{
    // Each refusal leaves *v at the last accepted length and returns 0, so a caller on the OK path
    // can stop there.
    if (!text[0]) {
        dlg_message(msg_text(MSG(2961)), 0);
        return 0;
    }
    char* end;
    double x = strtod(text, &end);
    // The number must fill the whole field: "297" passes, while "297mm" stops at the "m" and is
    // refused without a message.
    if (end == text || *end) return 0;
    // Written as a negated range so that NaN, which strtod accepts as text, fails too.
    if (!(x >= 0.01 && x <= 10000)) {
        dlg_message(msg_text(MSG(3241)), 0);
        char shown[32];
        snprintf(shown, sizeof shown, "%g", *v);
        // Passing the field's own number, where plot_dialog passes -1, puts the last accepted
        // value back into the existing field.
        dlg_add_field(&f, "", shown, 12, 0, 0, 0, 0, field);
        return 0;
    }
    *v = x;
    return 1;
}

// The file name on OK with the to-file switch: 1 accepted (name changed in place).
int check_file(char* name)
{
    if (!name[0]) {
        dlg_message(msg_text(MSG(3242)), 0);
        return 0;
    }
    // A port name is accepted before the file tests, so it gets neither the name check nor the
    // overwrite question.
    if (prn_is_port_name(name)) return 1;
    if (!fio_check_plot_name(name)) {
        dlg_message(msg_text(MSG(1968)), 0);
        return 0;
    }
    // Mode 0 asks whether the file exists and mode 2 whether it may be written. A name not yet in
    // use skips the question and is accepted.
    if (_access(name, 0) == 0) {
        if (_access(name, 2) != 0) {
            name_message(MSG(3243), name);
            return 0;
        }
        char text[600];
        msg_format(text, sizeof text, MSG(369), "s", name);
        // Starts as no, so a question left without an answer does not overwrite the file.
        uint8_t yes = 0;
        dlg_ask_yes_no(0, &yes, text);
        if (!yes) {
            // Declining to overwrite is not leaving the plot dialog: the flags are reset so that
            // the user can go on and give another name.
            sys_go_on = 1;
            inp_back = inp_break = 0;
            return 0;
        }
    }
    return 1;
}

}   // namespace

// Builds dir + drawing name without folder and extension + ext. With dir "D:\plots\" and ext
// ".plt", "C:\work\part.drw" gives "D:\plots\part.plt". No separator is added, so dir must end in
// one, and out must hold DLG_TEXT_SIZE bytes.
void plot_propose_name(char* out, const char* dir, const char* ext)
{
    out[0] = 0;
    // A drawing without a name of its own gets no proposal: out stays the empty string set above.
    if (strstr(drw_file_name, "NONAME") || !drw_file_name[0]) return;
    const char* base = drw_file_name;
    for (const char* p = drw_file_name; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    char stem[DLG_TEXT_SIZE];
    snprintf(stem, sizeof stem, "%s", base);
    // The folder is already gone, so a dot in a folder name is not met. Only the last extension
    // goes: "a.b.drw" leaves "a.b".
    char* dot = strrchr(stem, '.');
    if (dot) *dot = 0;
    snprintf(out, DLG_TEXT_SIZE, "%s%s%s", dir, stem, ext);
}

// Returns 1 on OK and 0 otherwise. The switches, choices and name are written back on OK only, but
// paper takes a valid length as soon as its field is edited, even if the dialog is then cancelled.
// name must hold DLG_TEXT_SIZE bytes.
int plot_dialog(double* paper, int* rotate, int* area, int* scale_choice, int* to_file, char* name)
{
    char w[32], h[32];
    snprintf(w, sizeof w, "%g", paper[0]);
    snprintf(h, sizeof h, "%g", paper[1]);
    int use_dash = plot_use_dash ? 1 : 0;
    // A stored 1 selects the second radio button of its pair; other values select the first.
    int a = *area == 1, s = *scale_choice == 1;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3231)), 60, -1);
    int f_name = dlg_add_field(&f, msg_text(MSG(3232)), name, 40, 0, 0, 0, 0, -1);
    int f_w = dlg_add_field(&f, msg_text(MSG(3233)), w, 12, 0, 2, 1, 0, -1);
    int f_h = dlg_add_field(&f, msg_text(MSG(3234)), h, 12, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    int b_file = dlg_add_button(&f, 1, "", msg_text(MSG(3235)), 0, 0, 2, 1, *to_file ? DLG_F_CHECKED : 0, -1);
    int b_rot = dlg_add_button(&f, 1, "", msg_text(MSG(3236)), 0, 0, 2, 2, *rotate ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int r_sheet = dlg_add_button(&f, 2, "", msg_text(MSG(3237)), 2, 1, 0, 0, a ? 0 : DLG_F_CHECKED, -1);
    int r_view = dlg_add_button(&f, 2, "", msg_text(MSG(3238)), 2, 2, 0, 0, a ? DLG_F_CHECKED : 0, -1);
    int r_scale = dlg_add_button(&f, 2, "", msg_text(MSG(3239)), 2, 1, 0, 0, s ? 0 : DLG_F_CHECKED, -1);
    int r_fit = dlg_add_button(&f, 2, "", msg_text(MSG(3240)), 2, 2, 0, 0, s ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int b_dash = dlg_add_button(&f, 1, "", msg_text(MSG(4887)), 0, 0, 1, 1, use_dash ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int b_setup = dlg_add_button(&f, 3, msg_text(MSG(3303)), "", 0, 0, 4, 1, 0, -1);
    int b_ok = dlg_add_button(&f, 3, msg_text(MSG(3304)), "", 0, 0, 4, 2, DLG_F_FOCUS, -1);
    int b_back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
    int b_cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
    int cur_area = a ? r_view : r_sheet, cur_scale = s ? r_fit : r_scale;
    int file_on = *to_file, rot_on = *rotate, ok = 0;
    char text[DLG_TEXT_SIZE], field[DLG_TEXT_SIZE];
    int32_t v;
    // Cancel, back and an accepted OK set *mode to 0; the other branches leave it alone, so a
    // refused OK keeps the dialog open.
    cfg_run(f, b_back, [&](int item, int value, const char* t, int* mode) {
        if (item == b_cancel) {
            sys_go_on = 0, inp_break = 1, *mode = 0;
        } else if (item == b_back) {
            sys_go_on = 0, inp_back = 1, *mode = 0;
        } else if (item == b_file) {
            file_on = value ? 1 : 0;
            dlg_set_button(f, file_on ? DLG_F_CHECKED : 0, b_file);
        } else if (item == b_rot) {
            rot_on = value ? 1 : 0;
            dlg_set_button(f, rot_on ? DLG_F_CHECKED : 0, b_rot);
        } else if (item == b_dash) {
            use_dash = value ? 1 : 0;
            dlg_set_button(f, use_dash ? DLG_F_CHECKED : 0, b_dash);
        } else if (item == r_sheet || item == r_view) {
            dlg_switch_radio(f, item, &cur_area);
        } else if (item == r_scale || item == r_fit) {
            dlg_switch_radio(f, item, &cur_scale);
        } else if (item == f_w) {
            snprintf(text, sizeof text, "%s", t);
            paper_value(f, f_w, &paper[0], text);
        } else if (item == f_h) {
            snprintf(text, sizeof text, "%s", t);
            paper_value(f, f_h, &paper[1], text);
        } else if (item == b_setup) {
            plot_setup_dialog();
            // Leaving the setup dialog by its own cancel or back must not count as leaving this
            // one.
            sys_go_on = 1, inp_back = inp_break = 0;
        } else if (item == b_ok) {
            // OK reads the fields again from the form instead of relying on earlier edit events,
            // so the values checked are those shown at that moment.
            dlg_get_value(f, &v, field, DLG_WHAT_TEXT, f_w);
            if (!paper_value(f, f_w, &paper[0], field)) return;
            dlg_get_value(f, &v, field, DLG_WHAT_TEXT, f_h);
            if (!paper_value(f, f_h, &paper[1], field)) return;
            dlg_get_value(f, &v, field, DLG_WHAT_TEXT, f_name);
            snprintf(text, sizeof text, "%s", field);
            // The name is checked only for a plot to a file; otherwise plot_cmd replaces it with
            // "tmp.plt".
            if (file_on && !check_file(text)) return;
            snprintf(name, DLG_TEXT_SIZE, "%s", text);
            ok = 1;
            *mode = 0;
        }
    });
    // The dash switch is a setting, not part of this plot: a change is saved on cancel and back
    // too, and nothing is written when it is unchanged.
    if (use_dash != (plot_use_dash ? 1 : 0)) {
        plot_use_dash = use_dash;
        con_write_system();
    }
    if (!ok) return 0;
    *rotate = rot_on;
    *to_file = file_on;
    *area = cur_area == r_view;
    *scale_choice = cur_scale == r_fit;
    sys_go_on = 1;
    return 1;
}

int plot_drawing_write(const char* name, const double* paper, int rotate, int scale_choice, int area_choice,
                       int to_file)
{
    // With the switch off or "dash.con" missing the table stays null. The list below is then
    // empty, and plot_walk_pieces is not pointed at it.
    if (plot_use_dash && !plot_dash_table) plot_dash_load();
    plot_notice(MSG(413));
    // The dash pieces go beside the drawing, never into it: an entity stored
    // would drop the redo steps.
    PlotPieces pieces;
    plot_dash_collect(plot_dash_scale(paper, scale_choice, area_choice), &pieces);
    if (plot_dash_table) plot_walk_pieces = &pieces;
    static const int16_t no_filter[2] = {0, 0};
    int written = plot_file_write(name, paper, rotate, scale_choice, area_choice, no_filter, to_file);
    // pieces is local, so the global pointer to it must be cleared before returning. Releasing the
    // table as well makes the next plot read "dash.con" afresh.
    plot_walk_pieces = nullptr;
    plot_dash_release();
    return written;
}

void plot_cmd()
{
    plot_settings_refresh();
    int inch = drw_is_inch();
    // The refreshed offsets are in mm, and an inch drawing needs inches: 50.8 becomes 2. The
    // refresh at the end of the command brings back the mm values.
    if (inch) plot_offset[0] /= 25.4, plot_offset[1] /= 25.4;
    double paper[2] = {drw_values[DRW_VAL_SHEET_W], drw_values[DRW_VAL_SHEET_H]};
    char name[DLG_TEXT_SIZE];
    plot_propose_name(name, sys_plot_dir, ".plt");
    if (plot_dialog(paper, &keep_rotate, &keep_area, &keep_scale, &keep_to_file, name)) {
        if (!keep_to_file) snprintf(name, sizeof name, "tmp.plt");
        plot_drawing_write(name, paper, keep_rotate, keep_scale, keep_area, keep_to_file);
    }
    plot_settings_refresh();
}
