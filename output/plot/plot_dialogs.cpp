// Command 109 and its dialogs: the plotter, the spool command, the paper,
// the pen map and the pen speeds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "output/plot/plot.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

namespace {

std::string format1(int n, const char* s)
{
    char text[400];
    msg_format(text, sizeof text, n, "s*", s);
    return text;
}

std::string format_int(int n, int v)
{
    char text[200];
    msg_format(text, sizeof text, n, "d*", v);
    return text;
}

}   // namespace

// The list choice and the three sub-dialogs act while this dialog is still open, whereas the spool
// command stays in its field until OK. The result is 0 on each way out.
int plot_setup_dialog()
{
    plot_settings_refresh();
    std::string command;
    plot_read_spool(&command);
    // The dialog takes the command up to its first ';' (what follows is a
    // note in the file) and writes back what it shows.
    command = command.substr(0, command.find(';'));
    // The place of the file name is "%s" in the stored command and "*" on the screen, so "copy %s
    // lpt1" is shown as "copy * lpt1". The first "%s" alone is exchanged; the OK branch does the
    // reverse.
    size_t at = command.find("%s");
    if (at != std::string::npos) command = command.substr(0, at) + "*" + command.substr(at + 2);
    char path[SYS_DIR_SIZE];
    con_locate_file("plotters.con", path, 1);
    PlotterEntry* list = nullptr;
    int bad = 0, n = plot_read_plotters(path, &list, &bad);
    if (bad) {
        char text[600];
        msg_format(text, sizeof text, MSG(3299), "sd", path, bad);
        dlg_message(text, 0);
        // A break given at the message ends the command before the form is built. Otherwise the
        // input state is reset, so that the answer to the message does not carry over into the
        // dialog.
        if (!sys_go_on && inp_break) return 0;
        sys_go_on = 1, inp_back = inp_break = 0;
    }
    char* names = nullptr;
    // The list is as wide as its longest name, with 10 as the least width.
    int width = 10;
    for (int k = 0; k < n; k++) {
        dlg_strlist_add(&names, k, list[k].name);
        int len = (int)strlen(list[k].name);
        if (len > width) width = len;
    }
    // The remembered index is tested against the list just read, since plotters.con may now hold
    // fewer entries. Without a match the text starts as a blank, which still makes an item that a
    // later choice can fill.
    int known = plot_sel_index >= 0 && plot_sel_index < n;
    std::string chosen = known ? format1(MSG(3305), list[plot_sel_index].name) : " ";
    if (!known) plot_sel_index = 0;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    // With no plotters there is no list item. The range test on value in the callback then fails
    // for each number, so the empty list is not indexed.
    int l_list = -1;
    if (n > 0) l_list = dlg_add_choice_list(&f, names, msg_text(MSG(3302)), width, 8, 0, n, 0, 0, 0, -1);
    int t_chosen = dlg_add_text(&f, chosen.c_str(), 60, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(3306)), 60, -1);
    dlg_add_text(&f, msg_text(MSG(3255)), 60, -1);
    int f_cmd = dlg_add_field(&f, msg_text(MSG(3256)), command.c_str(), 40, 0, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    int b_paper = dlg_add_button(&f, 3, msg_text(MSG(3307)), "", 0, 0, 3, 1, 0, -1);
    int b_pens = dlg_add_button(&f, 3, msg_text(MSG(3308)), "", 0, 0, 3, 2, 0, -1);
    int b_speed = dlg_add_button(&f, 3, msg_text(MSG(3309)), "", 0, 0, 3, 3, 0, -1);
    CfgButtons b = cfg_add_buttons(&f);
    char field[DLG_TEXT_SIZE];
    int32_t v;
    cfg_run(f, b.back, [&](int item, int value, const char* t, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == l_list && value >= 0 && value < n) {
            plot_take_entry(list[value], value);
            // Passing t_chosen where new items pass -1 rewrites the text already on the form
            // instead of adding one.
            dlg_add_text(&f, format1(MSG(3300), list[value].name).c_str(), 60, t_chosen);
            dlg_show_modeless(f);
        } else if (item == f_cmd) {
            // Leaving the field with a command that lacks "*" brings just a warning; the same test
            // under OK is the one that holds the dialog open. An empty command passes both.
            if (t[0] && !strchr(t, '*')) dlg_message(msg_text(MSG(3259)), 0);
            sys_go_on = 1, inp_back = inp_break = 0;
        } else if (item == b_paper || item == b_pens || item == b_speed) {
            if (item == b_paper) plot_paper_dialog();
            else if (item == b_pens) plot_pen_map_dialog(0);
            else plot_pen_speed_dialog();
            // The sub-dialogs share these input flags, so they are reset here; otherwise a cancel
            // in a sub-dialog could be taken as one for this dialog.
            sys_go_on = 1, inp_back = inp_break = 0;
        } else if (item == b.ok) {
            dlg_get_value(f, &v, field, DLG_WHAT_TEXT, f_cmd);
            if (field[0] && !strchr(field, '*')) {
                dlg_message(msg_text(MSG(3259)), 0);
                sys_go_on = 1, inp_back = inp_break = 0;
                return;
            }
            con_write_system();
            // An emptied field writes nothing, so the stored spool command stays as it was.
            if (field[0]) {
                std::string c = field;
                size_t star = c.find('*');
                // The first "*" becomes "%s" again: "copy * lpt1" has it at 5 and gives "copy %s
                // lpt1". Any further "*" stays in the command as typed. The test above guarantees
                // that star is a valid position.
                c = c.substr(0, star) + "%s" + c.substr(star + 1);
                plot_write_spool(c.c_str());
            }
            *mode = 0;
        }
    });
    // Both blocks are released after cfg_run because its callback still reads list when a plotter
    // is chosen.
    free(names);
    free(list);
    return 0;
}

// The globals are set once all four fields have passed, so a bad last field leaves the paper size
// and the offsets unchanged.
void plot_paper_dialog()
{
    char values[4][32];
    // "%g" drops trailing zeros, so 297 appears as "297". The largest size, 1000000, appears as
    // "1e+06", which strtod reads back as the same number.
    snprintf(values[0], 32, "%g", plot_paper_width);
    snprintf(values[1], 32, "%g", plot_paper_height);
    snprintf(values[2], 32, "%g", plot_offset_x);
    snprintf(values[3], 32, "%g", plot_offset_y);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    static const int labels[4] = {MSG(3310), MSG(3311), MSG(3312), MSG(3313)};
    int fields[4];
    for (int k = 0; k < 4; k++) fields[k] = dlg_add_field(&f, msg_text(labels[k]), values[k], 12, 0, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(3338)), 60, -1);
    const char* texts[2] = {msg_text(MSG(3314)), msg_text(MSG(3315))};
    // The second button stands for mode 3 and the first for any other mode. OK stores 3 or 5, so a
    // different old value becomes 5 if the first button stays chosen.
    CfgRadios g = cfg_add_radios(&f, texts, 2, 1, plot_centred_mode == 3 ? 1 : 0);
    int current = g.item[plot_centred_mode == 3 ? 1 : 0];
    CfgButtons b = cfg_add_buttons(&f);
    static const int empty[4] = {MSG(3316), MSG(3318), MSG(3320), MSG(3322)};
    static const int range[4] = {MSG(3317), MSG(3319), MSG(3321), MSG(3323)};
    double got[4];
    // Field k checked: 1 with its value in got[k].
    auto check = [&](int k, const char* text) {
        // An empty field has a message of its own for each k; the range message is kept for text
        // that is there but does not fit.
        if (!text[0]) {
            dlg_message(msg_text(empty[k]), 0);
            return 0;
        }
        char* end;
        double x = strtod(text, &end);
        // Width and height must be whole numbers from 100 to 1000000, the offsets any number from
        // -1000 to 1000. So "297.5" fails as a width but passes as an offset, and "297mm" fails in
        // both, as *end must be the end of the text.
        bool whole = k < 2 ? (end != text && !*end && x == (double)(long long)x && x >= 100 && x <= 1000000)
                           : (end != text && !*end && x >= -1000 && x <= 1000);
        if (!whole) {
            dlg_message(msg_text(range[k]), 0);
            return 0;
        }
        got[k] = x;
        return 1;
    };
    char field[DLG_TEXT_SIZE];
    int32_t v;
    cfg_run(f, b.back, [&](int item, int, const char* t, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        for (int k = 0; k < 4; k++)
            if (item == fields[k]) {
                // The result is not needed here: leaving a field just shows the message, and OK
                // checks each field again.
                check(k, t);
                sys_go_on = 1, inp_back = inp_break = 0;
                return;
            }
        if (g.place(item) >= 0) {
            dlg_switch_radio(f, item, &current);
        } else if (item == b.ok) {
            for (int k = 0; k < 4; k++) {
                dlg_get_value(f, &v, field, DLG_WHAT_TEXT, fields[k]);
                if (!check(k, field)) {
                    sys_go_on = 1, inp_back = inp_break = 0;
                    return;
                }
            }
            plot_paper_width = got[0];
            plot_paper_height = got[1];
            plot_offset_x = got[2];
            plot_offset_y = got[3];
            plot_centred_mode = g.place(current) == 1 ? 3 : 5;
            plot_settings_refresh();
            con_write_system();
            *mode = 0;
        }
    });
}

// The dialog edits a copy of the eight speeds. The file and plot_pen_speeds change on OK, so
// cancelling drops the edits.
void plot_pen_speed_dialog()
{
    int16_t speeds[8];
    memcpy(speeds, plot_pen_speeds, sizeof speeds);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3332)), 60, -1);
    int buttons[8], labels[8];
    auto label_text = [&](int k) {
        // Speed 0 is shown as a text of its own, not as a number.
        return speeds[k] ? format_int(MSG(3331), speeds[k]) : std::string(msg_text(MSG(3330)));
    };
    for (int k = 0; k < 8; k++) {
        dlg_add_row_break(&f);
        char cap[8];
        snprintf(cap, sizeof cap, "%d.", k + 1);
        buttons[k] = dlg_add_button(&f, 3, cap, "", 0, 0, 0, 0, 0, -1);
        labels[k] = dlg_add_label(&f, label_text(k).c_str(), 30, -1);
        dlg_attach_label(&f, labels[k], buttons[k]);
    }
    CfgButtons b = cfg_add_buttons(&f);
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        for (int k = 0; k < 8; k++)
            if (item == buttons[k]) {
                int32_t value = speeds[k];
                char text[DLG_TEXT_SIZE] = "";
                dlg_enter_value(2, 1, format_int(MSG(3333), k + 1).c_str(), text, &value, nullptr, 0, nullptr);
                if (sys_go_on) {
                    // The range is tested on the 32-bit value before it is narrowed; 65537 would
                    // otherwise turn into 1 in an int16_t. A refused value leaves the old speed in
                    // place.
                    if (value >= 0 && value <= 100) {
                        speeds[k] = (int16_t)value;
                        dlg_add_label(&f, label_text(k).c_str(), 30, labels[k]);
                        dlg_show_modeless(f);
                    } else {
                        dlg_message(msg_text(MSG(3334)), 0);
                    }
                }
                // Leaving the value entry clears sys_go_on, which is set again so that this dialog
                // goes on with the speed unchanged.
                sys_go_on = 1, inp_back = inp_break = 0;
                return;
            }
        if (item == b.ok) {
            plot_write_speeds(speeds);
            memcpy(plot_pen_speeds, speeds, sizeof speeds);
            *mode = 0;
        }
    });
}

// Builds one row of button, sample and label, and returns the button for the caller to compare
// with the item it gets. The label comes back through label_item so that its text can be rewritten
// later.
int plot_pen_row(DialogForm** f, int pen, const char* label, int width, int* label_item)
{
    dlg_add_row_break(f);
    char cap[8];
    snprintf(cap, sizeof cap, "%d.", pen);
    int button = dlg_add_button(f, 3, cap, "", 0, 0, 0, 0, 0, -1);
    int sample = dlg_add_sample(f, 1, pen, -1);
    dlg_attach_label(f, sample, button);
    *label_item = dlg_add_label(f, label, width, -1);
    dlg_attach_label(f, *label_item, sample);
    return button;
}

// A pens value of 0 or less, as the setup dialog passes, means eight pens. Nine colours are
// mapped, so with eight pens at least two of them share one.
void plot_pen_map_dialog(int pens)
{
    int m = pens > 0 ? pens : 8;
    int16_t map[9];
    // Entries outside 1 to m start as pen 1: with 6 pens, a stored 8 is shown as 1, and OK then
    // stores that 1.
    for (int k = 0; k < 9; k++) map[k] = plot_colour_pens[k] >= 1 && plot_colour_pens[k] <= m ? plot_colour_pens[k] : 1;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3324)), 60, -1);
    int buttons[9], labels[9];
    for (int k = 0; k < 9; k++) buttons[k] = plot_pen_row(&f, k + 1, format_int(MSG(3325), map[k]).c_str(), 20, &labels[k]);
    CfgButtons b = cfg_add_buttons(&f);
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        for (int k = 0; k < 9; k++)
            if (item == buttons[k]) {
                int32_t value = map[k];
                char text[DLG_TEXT_SIZE] = "";
                dlg_enter_value(2, 1, format_int(MSG(3326), k + 1).c_str(), text, &value, nullptr, 0, nullptr);
                if (sys_go_on) {
                    if (value >= 1 && value <= m) {
                        map[k] = (int16_t)value;
                        dlg_add_label(&f, format_int(MSG(3325), map[k]).c_str(), 20, labels[k]);
                        dlg_show_modeless(f);
                    } else {
                        dlg_message(msg_text(MSG(3327)), 0);
                    }
                }
                sys_go_on = 1, inp_back = inp_break = 0;
                return;
            }
        if (item == b.ok) {
            plot_write_pen_map(map);
            memcpy(plot_colour_pens, map, sizeof map);
            *mode = 0;
        }
    });
}
