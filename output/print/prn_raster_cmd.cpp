// Commands 166 and 179 (printing on a dot-matrix or laser printer) with
// their job dialog, commands 153 and 177 (the printer setups) with the
// settings and pen dialogs, and the files they read and write: the model
// lists "printers.con" and "lprinters.con", the spool commands "print.con"
// and "lprn.con", the pen tables "lwprn.con" and "llprn.con".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>

#include "command/mac.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "model2d/drw_slots.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "output/plot/plot.h"
#include "output/print/prn_raster.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

// Runs a print job or a printer setup from dialogs and hands the result to the printing code.
// prn_raster_print_cmd loads the pen widths, lets prn_raster_job_dialog change the job kept in
// this array, works out the area and calls prn_escp_print or prn_pcl_print. The setups read a
// model list and the spool command and lead on to the settings and pen dialogs. The dialogs share
// one pattern: cfg_run calls a handler with the item used, the handler clears *mode to close, and
// stay keeps the dialog open after a refused entry or a nested dialog.
RasterJob prn_raster_jobs[2];

namespace {

std::string format_s(int n, const char* s)
{
    char text[600];
    msg_format(text, sizeof text, n, "s*", s);
    return text;
}

void say(int n) { dlg_message(msg_text(n), 0); }

// The dialog stays open after a refused value.
void stay() { sys_go_on = 1, inp_back = inp_break = 0; }

// An output name on confirming: 1 accepted (completed in place).
int check_name(char* name, int laser)
{
    if (!name[0]) {
        say(MSG(3242));
        return 0;
    }
    // A port has no file behind it, so its name skips the checks below.
    if (prn_is_port_name(name)) return 1;
    // The check can complete the name in place, so it has to come before _access looks for the
    // file.
    if (!(laser ? fio_check_las_name(name) : fio_check_prn_name(name))) {
        say(laser ? MSG(1969) : MSG(1970));
        return 0;
    }
    // Mode 0 asks whether the file exists and mode 2 whether it can be written: a read-only file
    // is refused, and a writable one needs a yes before it is replaced.
    if (_access(name, 0) == 0) {
        if (_access(name, 2) != 0) {
            dlg_message(format_s(MSG(3243), name).c_str(), 0);
            return 0;
        }
        // Starts as no, so a question left without an answer keeps the file.
        uint8_t yes = 0;
        dlg_ask_yes_no(0, &yes, format_s(MSG(369), name).c_str());
        if (!yes) return 0;
    }
    return 1;
}

// A number of a field within its limits (a whole number for an int32_t):
// 1 taken.
template <class T> int field_value(const char* text, T lo, T hi, int empty, int range, T* out)
{
    // empty and range are the messages for a blank field and for a value outside the limits. *out
    // keeps its old value on each refusal.
    if (!text[0]) {
        say(empty);
        return 0;
    }
    T v;
    int bad;
    // The size of T picks the parser: four bytes mean a whole number, the eight of a double a real
    // one.
    if constexpr (sizeof(T) == sizeof(int32_t)) bad = dlg_parse_int(text, &v, "");
    else bad = dlg_parse_real(text, &v, "");
    if (bad) return 0;
    // Being a negated range test, it refuses a NaN as well, which fails both comparisons.
    if (!(v >= lo && v <= hi)) {
        say(range);
        return 0;
    }
    *out = v;
    return 1;
}

int field_int(const char* text, int32_t lo, int32_t hi, int empty, int range, int32_t* out)
{
    return field_value<int32_t>(text, lo, hi, empty, range, out);
}

int field_real(const char* text, double lo, double hi, int empty, int range, double* out)
{
    return field_value<double>(text, lo, hi, empty, range, out);
}

// Reads the field as it stands in the form; the OK branches use it to test the fields again
// without waiting for each to be confirmed.
std::string field_text(DialogForm* f, int item)
{
    char text[DLG_TEXT_SIZE];
    int32_t v;
    dlg_get_value(f, &v, text, DLG_WHAT_TEXT, item);
    return text;
}

}   // namespace

// ---- the print commands ----------------------------------------------------------

void prn_raster_propose(char* out, int laser)
{
    plot_propose_name(out, laser ? sys_las_dir : sys_prn_dir, laser ? ".las" : ".prn");
}

// Edits a job through its pointers and returns 1 on OK. Switches and radios are kept in locals and
// written back after cfg_run however the dialog ended, while name changes only on OK with printing
// to a file. name needs room for DLG_TEXT_SIZE characters.
int prn_raster_job_dialog(char* name, int* area, int* rotate, int* to_file, int* copies, int* strips, int driver)
{
    int laser = driver == 1;
    char copies_text[16];
    snprintf(copies_text, sizeof copies_text, "%d", *copies);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(laser ? MSG(3244) : MSG(3250)), 60, -1);
    int f_name = dlg_add_field(&f, msg_text(MSG(3232)), name, 40, 0, 0, 0, 0, -1);
    // An item that this printer does not have keeps the index -1.
    int f_copies = laser ? dlg_add_field(&f, msg_text(MSG(3245)), copies_text, 6, 0, 0, 0, 0, -1) : -1;
    dlg_add_row_break(&f);
    int b_file = cfg_add_switch(&f, msg_text(MSG(3235)), *to_file != 0);
    int b_rot = laser ? cfg_add_switch(&f, msg_text(MSG(3236)), *rotate != 0) : -1;
    const char* areas[2] = {msg_text(MSG(3246)), msg_text(MSG(3247))};
    CfgRadios g_area = cfg_add_radios(&f, areas, 2, 2, *area ? 1 : 0);
    CfgRadios g_strip;
    if (!laser) {
        const char* st[2] = {msg_text(MSG(3251)), msg_text(MSG(3252))};
        g_strip = cfg_add_radios(&f, st, 2, 2, *strips ? 1 : 0);
    }
    CfgButtons b;
    dlg_add_row_break(&f);
    b.first = dlg_add_button(&f, 3, msg_text(laser ? MSG(3340) : MSG(3260)), "", 0, 0, 4, 1, 0, -1);
    b.ok = dlg_add_button(&f, 3, msg_text(MSG(3301)), "", 0, 0, 4, 2, DLG_F_FOCUS, -1);
    b.back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
    b.cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
    int cur_area = g_area.item[*area ? 1 : 0];
    int cur_strip = !laser ? g_strip.item[*strips ? 1 : 0] : -1;
    auto strips_enabled = [&]() {
        if (laser) return;
        // A window print offers no choice of strips, so both buttons are disabled. The flags are
        // set as a whole, which is why the checked one gets its mark again.
        int flags = g_area.place(cur_area) == 1 ? DLG_F_DISABLED : 0;
        for (int k = 0; k < 2; k++) dlg_set_item_flags(f, g_strip.item[k], flags | (g_strip.item[k] == cur_strip ? DLG_F_CHECKED : 0));
    };
    strips_enabled();
    int file_on = *to_file, rot_on = *rotate, ok = 0;
    cfg_run(f, b.back, [&](int item, int value, const char* t, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        char text[DLG_TEXT_SIZE];
        if (item == b_file) {
            file_on = value ? 1 : 0;
            dlg_set_button(f, file_on ? DLG_F_CHECKED : 0, b_file);
        } else if (item == b_rot) {
            rot_on = value ? 1 : 0;
            dlg_set_button(f, rot_on ? DLG_F_CHECKED : 0, b_rot);
        } else if (g_area.place(item) >= 0) {
            dlg_switch_radio(f, item, &cur_area);
            strips_enabled();
        } else if (!laser && g_strip.place(item) >= 0) {
            dlg_switch_radio(f, item, &cur_strip);
        } else if (item == f_name) {
            snprintf(text, sizeof text, "%s", t);
            // Passing the field's own index instead of -1 replaces its text, so the user sees the
            // name as check_name completed it.
            if (check_name(text, laser)) dlg_add_field(&f, msg_text(MSG(3232)), text, 40, 0, 0, 0, 0, f_name);
            stay();
        } else if (item == f_copies) {
            int32_t c;
            // Taken as soon as it is valid, so a later cancel does not bring the old count back.
            if (field_int(t, 1, 1000, MSG(3242), MSG(3249), &c)) *copies = c;
            stay();
        } else if (item == b.first) {
            // The argument 1 tells the setup that it runs inside a job, where it must not call
            // drw_switch_pending. stay then clears the flags a cancelled inner dialog can leave,
            // so that they do not end this one.
            if (laser) prn_laser_setup(1);
            else prn_matrix_setup(1);
            stay();
        } else if (item == b.ok) {
            if (laser) {
                std::string c = field_text(f, f_copies);
                int32_t n;
                if (c.empty()) {
                    say(MSG(3242));
                    stay();
                    return;
                }
                if (field_int(c.c_str(), 1, 1000, MSG(3242), MSG(3249), &n)) *copies = n;
                stay();
            }
            if (file_on) {
                // Checked in a copy, since check_name can rewrite the text and a refused name must
                // not reach the caller.
                snprintf(text, sizeof text, "%s", field_text(f, f_name).c_str());
                if (!check_name(text, laser)) {
                    stay();
                    return;
                }
                snprintf(name, DLG_TEXT_SIZE, "%s", text);
            }
            ok = 1;
            *mode = 0;
        }
    });
    *area = g_area.place(cur_area) == 1;
    *to_file = file_on;
    *rotate = rot_on;
    if (!laser) *strips = g_strip.place(cur_strip) == 1;
    // prn_raster_print_cmd goes by this flag and ignores the return value.
    if (ok) sys_go_on = 1;
    return ok;
}

// Pen k + 1 sits at index k in both tables.
void prn_use_pen_table(int laser)
{
    const PenValue* t = laser ? prn_laser_pen_table : prn_matrix_pen_table;
    for (int k = 0; k < 9; k++) scr_pen_widths[k] = {t[k].value, t[k].real};
}

// Runs one print from dialog to output. The result is 1 in each case, also after a cancel, so it
// says nothing about whether something was printed.
int prn_raster_print_cmd(int driver)
{
    static int started;
    if (!started) {
        // First use: whole sheet, not turned, to the printer, one copy, strips on. Later calls
        // start from the last choices.
        prn_raster_jobs[0] = prn_raster_jobs[1] = RasterJob{0, 0, 0, 1, 1};
        started = 1;
    }
    int laser = driver == 1;
    ScrPenWidth kept[9];
    // The dot-matrix widths are loaded and saved first even for a laser job, since they are what
    // the end of the function puts back.
    prn_use_pen_table(0);
    memcpy(kept, scr_pen_widths, sizeof kept);
    if (laser) {
        prn_use_pen_table(1);
        // Set for the laser alone and cleared at the end, also after a cancel; an early return
        // added in between would leave it on.
        plot_fine_fill = 1;
    }
    RasterJob& j = prn_raster_jobs[laser];
    char name[DLG_TEXT_SIZE];
    prn_raster_propose(name, laser);
    prn_raster_job_dialog(name, &j.area, &j.rotate, &j.to_file, &j.copies, &j.strips, driver);
    if (sys_go_on) {
        // Without a file the proposed name gives way to this fixed one, and the dialog's name is
        // not used.
        if (!j.to_file) snprintf(name, sizeof name, "_PRN");
        double a[4];
        int window = j.area == 1;
        // A window print takes the current zoom rectangle; otherwise the area begins at the
        // origin.
        if (window) {
            a[0] = view_zoom_rect.x0, a[1] = view_zoom_rect.y0, a[2] = view_zoom_rect.x1, a[3] = view_zoom_rect.y1;
        } else {
            double w = drw_values[DRW_VAL_SHEET_W], h = drw_values[DRW_VAL_SHEET_H], s = drw_values[DRW_VAL_SCALE];
            if (laser && !(h > w) && s > 0) w /= s, h /= s;
            a[0] = 0, a[1] = 0, a[2] = w, a[3] = h;
        }
        plot_notice(MSG(743));
        win_flush();
        plot_notice(MSG(132));
        win_flush();
        if (laser) prn_pcl_print(a[0], a[1], a[2], a[3], j.rotate, j.copies, name, window);
        else prn_escp_print(a[0], a[1], a[2], a[3], window, j.strips, name);
    }
    if (laser) {
        // The pen dialog, reached through the setup, can change scr_pen_widths during the job, so
        // the copy made before the dialog is restored.
        memcpy(scr_pen_widths, kept, sizeof kept);
        plot_fine_fill = 0;
    }
    return 1;
}

// ---- files ----------------------------------------------------------------------------

namespace {

// Reads a model list: n lines after the count line, each scanned by scan;
// none and *bad_line on a line that is not complete.
template <class Model, class Scan>
std::vector<Model> read_models(const char* path, int* bad_line, Scan scan)
{
    *bad_line = 0;
    // The first line of the file holds the count of models. A list that cannot be opened comes
    // back empty with *bad_line 0, so setup reports no error for it.
    std::vector<Model> list;
    int fd = con_list_open(path, 16384);
    if (fd < 0) return list;
    char line[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    // atoi gives 0 for a line that starts with no number, which ends as an empty list without an
    // error; a failed read counts as a faulty line.
    int n = con_error ? 0 : atoi(line);
    bool bad = con_error != 0;
    for (int k = 0; k < n && !bad; k++) {
        con_read_line(1, fd, line);
        if (con_error) {
            bad = true;
            break;
        }
        Model m{};
        int pos = 0;
        char text[CON_LINE_SIZE];
        // The name is read first and leaves pos behind it, so scan starts at the first number.
        con_field_text(line, &pos, ';', text);
        snprintf(m.name, sizeof m.name, "%s", text);
        // A line without a name is faulty even if its numbers are complete.
        if (!scan(line, &pos, &m) || con_error || !text[0]) {
            bad = true;
            break;
        }
        list.push_back(m);
    }
    // Closing returns the line reached, which is the faulty one because the loop stops there.
    int line_no = con_list_close(fd);
    if (bad) {
        *bad_line = line_no;
        // One faulty line empties the list, so a caller never works with part of a file.
        list.clear();
    }
    return list;
}

// The fields of a line in order; false when one holds no number.
bool ints(const char* line, int* pos, std::initializer_list<int32_t*> v)
{
    // Each target first gets a marker value; if it is still there after con_field_int, no number
    // was read. A line that holds this very value is refused too.
    for (int32_t* p : v) {
        const int32_t none = INT32_MIN;
        *p = none;
        con_field_int(line, pos, ';', p);
        if (*p == none) return false;
    }
    return true;
}

bool reals(const char* line, int* pos, std::initializer_list<double*> v)
{
    // The same test as in ints, with 1e300 as the marker.
    for (double* p : v) {
        *p = 1e300;
        con_field_real(line, pos, ';', p);
        if (*p == 1e300) return false;
    }
    return true;
}

}   // namespace

// A model's values within what the settings dialogs take (a line factor
// above 0); a line with one outside them is not a model.
std::vector<MatrixPrinterModel> prn_read_matrix_models(const char* path, int* bad_line)
{
    return read_models<MatrixPrinterModel>(path, bad_line, [](const char* line, int* pos, MatrixPrinterModel* m) {
        // The && chain runs from left to right and pos moves along with it, so the reads must stay
        // in the order of the file. The limits are tested last, when all fields are filled.
        return ints(line, pos, {&m->dots}) && reals(line, pos, {&m->paper, &m->density}) &&
               ints(line, pos, {&m->mode, &m->lf_command, &m->lf_param, &m->pins24, &m->endless}) &&
               m->dots >= 100 && m->dots <= 10000 && con_real_within(m->paper, 0.001, 10000) &&
               con_real_within(m->density, 0.001, 10000) && m->mode >= 0 && m->mode <= 80 && m->lf_command >= 0 &&
               m->lf_command <= 255 && m->lf_param >= 0 && m->lf_param <= 255;
    });
}

std::vector<LaserPrinterModel> prn_read_laser_models(const char* path, int* bad_line)
{
    return read_models<LaserPrinterModel>(path, bad_line, [](const char* line, int* pos, LaserPrinterModel* m) {
        // mode is 0 or 1 in the list, one less than the option that prn_take_laser_model stores.
        return ints(line, pos, {&m->dpi}) && reals(line, pos, {&m->width, &m->height, &m->third}) &&
               ints(line, pos, {&m->mode}) && m->dpi >= 100 && m->dpi <= 2000 &&
               con_real_within(m->width, 10, 10000) && con_real_within(m->height, 10, 10000) &&
               con_real_within(m->third, 1e-9, 1e9) && (m->mode == 0 || m->mode == 1);
    });
}

// Packs a model into the stored settings in the same form as the OK branch of
// prn_matrix_settings_dialog. A line-feed command of 27 with parameter 50 gives 27 * 256 + 50 =
// 6962, and mode 33 with 24 pins gives 0x8000 + 33. index is the model's place in the list, which
// the setup uses to show its name again.
void prn_take_matrix_model(const MatrixPrinterModel& m, int index)
{
    prn_matrix_int = m.dots;
    prn_matrix_codes = (m.lf_command & 0xff) * 256 + (m.lf_param & 0xff);
    prn_matrix_mode = m.mode + (m.pins24 ? 0x8000 : 0);
    prn_matrix_flag = m.endless;
    prn_matrix_real_a = m.paper;
    prn_matrix_real_b = m.density;
    prn_matrix_sel_index = index;
}

// Takes the values as they are; their limits were tested when the list was read. A list mode of 0
// becomes option 1 (raster) and 1 becomes option 2 (HP-GL/2).
void prn_take_laser_model(const LaserPrinterModel& m, int index)
{
    prn_laser_width = m.width;
    prn_laser_height = m.height;
    prn_laser_factor = m.third;
    prn_laser_dpi = m.dpi;
    prn_laser_option = (uint8_t)(m.mode + 1);
    prn_laser_sel_index = index;
}

// Replaces the first % and the character after it: "copy %s lpt1" is shown as "copy * lpt1". A
// later % stays as it is.
std::string prn_command_shown(const std::string& stored)
{
    size_t at = stored.find('%');
    if (at == std::string::npos) return stored;
    // A % at the very end has no character after it; substr would throw on a start beyond the end,
    // so the rest is then empty.
    return stored.substr(0, at) + "*" + (at + 2 <= stored.size() ? stored.substr(at + 2) : "");
}

// Only the first star becomes %s; a second one is stored as it stands.
std::string prn_command_stored(const std::string& shown)
{
    size_t at = shown.find('*');
    if (at == std::string::npos) return shown;
    return shown.substr(0, at) + "%s" + shown.substr(at + 1);
}

int prn_write_command(int laser, const std::string& shown)
{
    static const int matrix[2] = {MSG(3261), MSG(3262)};
    static const int las[2] = {MSG(3343), MSG(3262)};
    return spool_write_command(laser ? "lprn.con" : "print.con", laser ? las : matrix, 2,
                               prn_command_stored(shown).c_str());
}

// Writes three message lines, a blank line, and one line for each pen as number;dots;value,
// counted from 1. A third pen of 5 dots and 0.35 becomes "3;5;0.35". %g keeps six significant
// digits of the value.
int prn_write_pen_file(int laser)
{
    const PenValue* t = laser ? prn_laser_pen_table : prn_matrix_pen_table;
    std::string s;
    const int first = laser ? MSG(3283) : MSG(3286);
    for (int n : {first, MSG(3284), MSG(3285)}) s += std::string(msg_text(n)) + "\r\n";
    s += "\r\n";
    char line[64];
    for (int k = 0; k < 9; k++) {
        snprintf(line, sizeof line, "%d;%d;%g\r\n", k + 1, t[k].value, t[k].real);
        s += line;
    }
    s += "\r\n";
    return plot_write_config(laser ? "llprn.con" : "lwprn.con", s);
}

// ---- the setups ---------------------------------------------------------------------

namespace {

// The shared body of both setups. It returns 0 however the dialog ends, so the result does not
// tell OK from cancel. Outside a job it finishes with drw_switch_pending on each way out.
int setup(int laser, int from_job)
{
    std::string command;
    spool_read_command(laser ? "lprn.con" : "print.con", &command);
    command = prn_command_shown(command);
    size_t semi = command.find(';');
    // The dialog shows the command up to the first semicolon, and on OK that shortened text is
    // what gets stored.
    if (semi != std::string::npos) command.resize(semi);
    char path[SYS_DIR_SIZE];
    con_locate_file(laser ? "lprinters.con" : "printers.con", path, 1);
    int bad = 0;
    std::vector<MatrixPrinterModel> mm;
    std::vector<LaserPrinterModel> lm;
    if (laser) lm = prn_read_laser_models(path, &bad);
    else mm = prn_read_matrix_models(path, &bad);
    if (bad) {
        char text[600];
        msg_format(text, sizeof text, MSG(3299), "sd", path, bad);
        dlg_message(text, 0);
        // Breaking off at the message ends the setup. Otherwise the flags are cleared and the
        // dialog opens without a model list, leaving the command, the settings and the pens to
        // edit.
        if (!sys_go_on && inp_break) {
            if (!from_job) drw_switch_pending();
            return 0;
        }
        stay();
    }
    int n = laser ? (int)lm.size() : (int)mm.size();
    auto name_of = [&](int k) { return laser ? lm[(size_t)k].name : mm[(size_t)k].name; };
    // A reference, so correcting or picking an index changes the stored selection itself.
    int& index = laser ? prn_laser_sel_index : prn_matrix_sel_index;
    char* names = nullptr;
    // The list is as wide as its longest name, but at least 10.
    int width = 10;
    for (int k = 0; k < n; k++) {
        dlg_strlist_add(&names, k, name_of(k));
        int len = (int)strlen(name_of(k));
        if (len > width) width = len;
    }
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int l_list = -1, t_chosen = -1;
    if (n > 0) {
        l_list = dlg_add_choice_list(&f, names, msg_text(laser ? MSG(3341) : MSG(3253)), width, 8, 0, n, 0, 0, 0, -1);
        int known = index >= 0 && index < n;
        // A selection that does not fit the list goes back to 0. The text below still uses the
        // earlier test and stays blank until a model is picked.
        if (!known) index = 0;
        t_chosen = dlg_add_text(&f, known ? format_s(MSG(3300), name_of(index)).c_str() : " ", 60, -1);
        dlg_add_row_break(&f);
    }
    dlg_add_text(&f, msg_text(laser ? MSG(3342) : MSG(3254)), 60, -1);
    dlg_add_text(&f, msg_text(MSG(3255)), 60, -1);
    int f_cmd = dlg_add_field(&f, msg_text(MSG(3256)), command.c_str(), 28, 0, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    int b_settings = dlg_add_button(&f, 3, msg_text(MSG(3257)), "", 0, 0, 2, 1, 0, -1);
    int b_pens = dlg_add_button(&f, 3, msg_text(MSG(3258)), "", 0, 0, 2, 2, 0, -1);
    CfgButtons b = cfg_add_buttons(&f);
    cfg_run(f, b.back, [&](int item, int value, const char* t, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        // A picked model goes into the settings at once, without waiting for OK. value is tested
        // against n because it indexes the list.
        if (item == l_list && value >= 0 && value < n) {
            if (laser) prn_take_laser_model(lm[(size_t)value], value);
            else prn_take_matrix_model(mm[(size_t)value], value);
            dlg_add_text(&f, format_s(MSG(3300), name_of(value)).c_str(), 60, t_chosen);
            dlg_show_modeless(f);
        } else if (item == f_cmd) {
            // Confirming the field only reports a missing star; OK is where it blocks.
            if (t[0] && !strchr(t, '*')) say(MSG(3259));
            stay();
        } else if (item == b_settings) {
            // These dialogs store their own values on their OK, so cancelling the setup afterwards
            // does not undo them. stay keeps the setup open whichever way they ended.
            if (laser) prn_laser_settings_dialog();
            else prn_matrix_settings_dialog();
            stay();
        } else if (item == b_pens) {
            prn_pen_table_dialog(laser);
            stay();
        } else if (item == b.ok) {
            std::string c = field_text(f, f_cmd);
            // An empty command passes: the settings are still written, and the command file is
            // left as it is.
            if (!c.empty() && c.find('*') == std::string::npos) {
                say(MSG(3259));
                stay();
                return;
            }
            con_write_system();
            if (!c.empty()) prn_write_command(laser, c);
            *mode = 0;
        }
    });
    // The name list built by dlg_strlist_add serves the dialog, so it is freed only after cfg_run
    // has returned.
    free(names);
    if (!from_job) drw_switch_pending();
    return 0;
}

}   // namespace

int prn_matrix_setup(int from_job) { return setup(0, from_job); }
int prn_laser_setup(int from_job) { return setup(1, from_job); }

// Starts from the stored values, not from prn_matrix_settings, so one that is out of range appears
// as it is and has to be corrected before OK. Returns 1 only when the values were taken.
int prn_matrix_settings_dialog()
{
    MatrixSettings s = prn_matrix_stored();
    char values[6][32];
    snprintf(values[0], 32, "%d", s.dots);
    snprintf(values[1], 32, "%g", s.paper);
    snprintf(values[2], 32, "%g", s.density);
    snprintf(values[3], 32, "%d", s.mode);
    snprintf(values[4], 32, "%d", s.lf_command);
    snprintf(values[5], 32, "%d", s.lf_param);
    static const int labels[6] = {MSG(3263), MSG(3264), MSG(3265), MSG(3266), MSG(3267), MSG(3268)};
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int fields[6];
    // The first field holds the focus; each field confirmed valid passes
    // it on to the next.
    for (int k = 0; k < 6; k++)
        fields[k] = dlg_add_field(&f, msg_text(labels[k]), values[k], 12, 0, 0, 0, k == 0 ? DLG_F_FOCUS : 0, -1);
    dlg_add_row_break(&f);
    int b_24 = cfg_add_switch(&f, msg_text(MSG(3269)), s.pins24 != 0);
    int b_endless = cfg_add_switch(&f, msg_text(MSG(3270)), s.endless != 0);
    CfgButtons b = cfg_add_buttons(&f);
    // iv and rv are both indexed by field: places 1 and 2 count in rv and the others in iv. The
    // zeros are fillers that are not read.
    int32_t iv[6] = {s.dots, 0, 0, s.mode, s.lf_command, s.lf_param};
    double rv[6] = {0, s.paper, s.density, 0, 0, 0};
    auto check = [&](int k, const char* text) {
        static const int empty[6] = {MSG(3271), MSG(3273), MSG(3275), MSG(3277), MSG(3279), MSG(3281)};
        static const int range[6] = {MSG(3272), MSG(3274), MSG(3276), MSG(3278), MSG(3280), MSG(3282)};
        if (k == 1 || k == 2) return field_real(text, 0.001, 10000, empty[k], range[k], &rv[k]);
        // The line-feed command and its parameter go to the printer as one
        // byte each, so the output keeps them to 0-255.
        static const int hi[6] = {10000, 0, 0, 80, 255, 255};
        // Field 0 has the lower limit 100 and the others 0. A refused value leaves iv as it was.
        return field_int(text, k == 0 ? 100 : 0, hi[k], empty[k], range[k], &iv[k]);
    };
    int pins = s.pins24, endless = s.endless, taken = 0;
    cfg_run(f, b.back, [&](int item, int value, const char* t, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        for (int k = 0; k < 6; k++)
            if (item == fields[k]) {
                // The focus moves on only after a valid entry, so the user stays at the field that
                // needs correcting.
                if (check(k, t)) dlg_focus_next_field(f, 0);
                stay();
                return;
            }
        if (item == b_24) {
            pins = value ? 1 : 0;
            dlg_set_button(f, pins ? DLG_F_CHECKED : 0, b_24);
        } else if (item == b_endless) {
            endless = value ? 1 : 0;
            dlg_set_button(f, endless ? DLG_F_CHECKED : 0, b_endless);
        } else if (item == b.ok) {
            // The six fields are read again, as one may hold text that was not confirmed. The
            // first bad one ends the attempt before a stored setting is touched.
            for (int k = 0; k < 6; k++)
                if (!check(k, field_text(f, fields[k]).c_str())) {
                    stay();
                    return;
                }
            prn_matrix_int = iv[0];
            prn_matrix_real_a = rv[1];
            prn_matrix_real_b = rv[2];
            // Modes end at 80, so the bit 0x8000 for 24 pins cannot collide with them.
            prn_matrix_mode = iv[3] + (pins ? 0x8000 : 0);
            prn_matrix_codes = iv[4] * 256 + iv[5] % 256;
            prn_matrix_flag = endless;
            con_write_system();
            taken = 1;
            *mode = 0;
        }
    });
    return taken;
}

// Edits the resolution, the page size and the output mode. prn_laser_factor, which a model also
// sets, is not offered here and keeps its value.
int prn_laser_settings_dialog()
{
    char values[3][32];
    snprintf(values[0], 32, "%d", prn_laser_dpi);
    snprintf(values[1], 32, "%g", prn_laser_width);
    snprintf(values[2], 32, "%g", prn_laser_height);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    static const int labels[3] = {MSG(3344), MSG(3345), MSG(3346)};
    int fields[3];
    for (int k = 0; k < 3; k++) fields[k] = dlg_add_field(&f, msg_text(labels[k]), values[k], 12, 0, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    const char* texts[2] = {msg_text(MSG(3347)), msg_text(MSG(3348))};
    // Option 2 selects the second button; another stored value falls back to the first.
    int m = prn_laser_option == 2 ? 1 : 0;
    CfgRadios g = cfg_add_radios(&f, texts, 2, 2, m);
    int current = g.item[m];
    CfgButtons b = cfg_add_buttons(&f);
    int32_t dpi = prn_laser_dpi;
    // Place 0 is a filler, so that size can be indexed by the field number.
    double size[3] = {0, prn_laser_width, prn_laser_height};
    // The limits the output keeps to: 100-2000 dots an inch, 10-10000 mm.
    auto check = [&](int k, const char* text) {
        if (k == 0) return field_int(text, 100, 2000, MSG(3271), MSG(3272), &dpi);
        return field_real(text, 10, 10000, k == 1 ? MSG(3349) : MSG(3351), k == 1 ? MSG(3350) : MSG(3352), &size[k]);
    };
    int taken = 0;
    cfg_run(f, b.back, [&](int item, int, const char* t, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        for (int k = 0; k < 3; k++)
            if (item == fields[k]) {
                // Valid entries go into dpi and size, but the stored settings wait for OK.
                check(k, t);
                stay();
                return;
            }
        if (g.place(item) >= 0) {
            dlg_switch_radio(f, item, &current);
        } else if (item == b.ok) {
            for (int k = 0; k < 3; k++)
                if (!check(k, field_text(f, fields[k]).c_str())) {
                    stay();
                    return;
                }
            prn_laser_dpi = dpi;
            // The casts cut off a fraction: 210.7 is stored as 210. The limits were checked
            // before, so the result still lies within 10 to 10000.
            prn_laser_width = (double)(int)size[1];
            prn_laser_height = (double)(int)size[2];
            // Place 0 or 1 becomes option 1 or 2, the reverse of how m was chosen.
            prn_laser_option = (uint8_t)(g.place(current) + 1);
            con_write_system();
            taken = 1;
            *mode = 0;
        }
    });
    return taken;
}

// Changes *dots and *value together, on OK only, and then returns 1. pen serves the title alone.
// With 0 dots the value is stored as 0 whatever was typed, though the typed one must still lie
// within its limits.
int prn_pen_entry_dialog(int* dots, double* value, int pen)
{
    char title[80], dv[32], vv[32];
    msg_format(title, sizeof title, MSG(3290), "d", pen);
    snprintf(dv, sizeof dv, "%d", *dots);
    snprintf(vv, sizeof vv, "%g", *value);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, title, 60, -1);
    dlg_add_text(&f, msg_text(MSG(3291)), 60, -1);
    int f_dots = dlg_add_field(&f, msg_text(MSG(3292)), dv, 8, 0, 0, 0, 0, -1);
    dlg_add_text(&f, msg_text(MSG(3293)), 60, -1);
    int f_value = dlg_add_field(&f, msg_text(MSG(3294)), vv, 8, 0, 0, 0, 0, -1);
    CfgButtons b = cfg_add_buttons(&f);
    int32_t d = *dots;
    double v = *value;
    int taken = 0;
    cfg_run(f, b.back, [&](int item, int, const char* t, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == f_dots) {
            field_int(t, 0, 128, MSG(3295), MSG(3296), &d);
            stay();
        } else if (item == f_value) {
            field_real(t, 0, 10, MSG(3297), MSG(3298), &v);
            stay();
        } else if (item == b.ok) {
            // The || stops at the first refusal, so the second field is not tested until the first
            // is right.
            if (!field_int(field_text(f, f_dots).c_str(), 0, 128, MSG(3295), MSG(3296), &d) ||
                !field_real(field_text(f, f_value).c_str(), 0, 10, MSG(3297), MSG(3298), &v)) {
                stay();
                return;
            }
            *dots = d;
            *value = d == 0 ? 0 : v;
            taken = 1;
            *mode = 0;
        }
    });
    return taken;
}

// Works on a copy of the nine pens, so a cancel drops the edits of the whole table, including
// those confirmed in prn_pen_entry_dialog.
int prn_pen_table_dialog(int laser)
{
    PenValue pens[9];
    memcpy(pens, laser ? prn_laser_pen_table : prn_matrix_pen_table, sizeof pens);
    // A pen of 0 dots shows a message text instead of its numbers.
    auto label = [&](int k) {
        char text[80];
        if (pens[k].value == 0) snprintf(text, sizeof text, "%s", msg_text(MSG(3289)));
        else snprintf(text, sizeof text, "%d, %g", pens[k].value, pens[k].real);
        return std::string(text);
    };
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3287)), 60, -1);
    dlg_add_text(&f, msg_text(MSG(3288)), 60, -1);
    int buttons[9], labels[9];
    for (int k = 0; k < 9; k++) buttons[k] = plot_pen_row(&f, k + 1, label(k).c_str(), 24, &labels[k]);
    CfgButtons b = cfg_add_buttons(&f);
    int taken = 0;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        for (int k = 0; k < 9; k++)
            if (item == buttons[k]) {
                int d = pens[k].value;
                double v = pens[k].real;
                // The entry dialog takes an int while the table holds a 16-bit value; its limit of
                // 128 makes the cast back fit.
                if (prn_pen_entry_dialog(&d, &v, k + 1)) {
                    pens[k].value = (int16_t)d;
                    pens[k].real = v;
                    // The stored label index replaces the text of this pen's row instead of adding
                    // a new one.
                    dlg_add_label(&f, label(k).c_str(), 24, labels[k]);
                    dlg_show_modeless(f);
                }
                stay();
                return;
            }
        if (item == b.ok) {
            memcpy(laser ? prn_laser_pen_table : prn_matrix_pen_table, pens, sizeof pens);
            prn_write_pen_file(laser);
            // The widths in use follow at once, so a job whose setup opened this dialog prints
            // with them.
            for (int k = 0; k < 9; k++) scr_pen_widths[k] = {pens[k].value, pens[k].real};
            taken = 1;
            *mode = 0;
        }
    });
    return taken;
}
