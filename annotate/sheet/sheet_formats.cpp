/*
 * Edits the two lists of named paper sizes and lets the current drawing take its sheet size from
 * one of them. The list editor copies the global lists into a SheetSnapshot, which it and the
 * entry dialog change; its OK puts the copy back and writes the file, and leaving it any other way
 * drops the copy. Nested dialogs report through sys_go_on, inp_back and inp_break: the outer
 * dialog clears a Back and carries on, but closes itself on a break.
 */
#include "annotate/sheet/sheet_formats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "annotate/sheet/sheet_size.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

const char* m(int n) { return msg_text(n); }

// The rows of a list, NUL-ended end to end; an empty list shows one blank
// row unless a last row follows.
std::string rows_of(const SheetFormatList& l, const char* last = nullptr)
{
    std::string s;
    char row[120];
    for (int k = 0; k < l.count; ++k) {
        sheet_format_row(l.formats[k], row, sizeof row);
        s += row;
        // The NUL is added as a character, because appending the C string leaves its terminator
        // out. Two formats give "A4   210 x 297", NUL, "A3   297 x 420", NUL.
        s += '\0';
    }
    if (last) s += std::string(last) + '\0';
    else if (l.count == 0) s += std::string("   ") + '\0';
    return s;
}

// The range message of a field: its label, the refusal and the range.
std::string out_of_range(int label, double lo, double hi)
{
    char range[120];
    msg_format(range, sizeof range, MSG(7292), "ff", lo, hi);
    return std::string(m(label)) + ": " + m(MSG(6380)) + " " + range;
}

// A real field checked against its range; 1 with the value.
int check_real(DialogForm* f, int fired, int field, int label, double* out, const char* fired_text, double lo,
               double hi, int advance)
{
    // Text from the event belongs to the field that fired; a check of another field, or one with
    // fired = -1, passes an empty text.
    char text[DLG_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s", fired == field ? fired_text : "");
    std::string msg = out_of_range(label, lo, hi);
    int ok = dlg_check_real_field(f, fired, field, m(label), out, msg.c_str(), text, lo, hi, 3, advance, 0);
    // The input flags are reset after the check, so callers go by the returned value alone and
    // their dialog stays open after a refusal.
    sys_go_on = 1;
    inp_back = inp_break = 0;
    return ok;
}

// The answer of a message box: 1 unless it was left with Back.
int message_box(int msg)
{
    dlg_message(m(msg), 0);
    // Back answers only this box. It is consumed here, or the dialog underneath would take it as
    // its own.
    if (inp_back) {
        inp_back = 0;
        sys_go_on = 1;
        return 0;
    }
    sys_go_on = 1;
    inp_break = 0;
    return 1;
}

} // namespace

void sheet_format_row(const SheetFormat& f, char* out, int size)
{
    // A row too long for the buffer is cut off, still ending in NUL.
    std::snprintf(out, (size_t)size, "%s   %g x %g", f.name, f.width, f.height);
}

int sheet_format_name_ok(const char* name)
{
    size_t n = std::strlen(name);
    if (n == 0 || n > SHEET_NAME_MAX || name[0] == '#') return 0;
    // The cast keeps bytes above 127 from turning negative where char is signed; without it
    // accented letters would fail the control character test.
    for (size_t k = 0; k < n; ++k)
        if ((unsigned char)name[k] < 32 || name[k] == 127 || name[k] == ';') return 0;
    return 1;
}

void sheet_snapshot_take(SheetSnapshot* s)
{
    // Whole lists are copied, so later changes to the snapshot do not touch the globals.
    s->lists[0] = sheet_formats_metric;
    s->lists[1] = sheet_formats_inch;
    s->margins[0] = sheet_border_metric;
    s->margins[1] = sheet_border_inch;
    s->inner_frame = sheet_border_on;
}

void sheet_snapshot_put(const SheetSnapshot* s)
{
    sheet_formats_metric = s->lists[0];
    sheet_formats_inch = s->lists[1];
    sheet_border_metric = s->margins[0];
    sheet_border_inch = s->margins[1];
    // Reduced to exactly 0 or 1, because sheet_draw_border draws the frame only when the switch
    // equals 1.
    sheet_border_on = (uint8_t)(s->inner_frame ? 1 : 0);
}

// Works on list of the snapshot and never on the globals, so the caller decides whether a change
// is kept. Deletion is handled first and opens no dialog; the other actions share one form, and
// only OK with three valid fields changes the list.
int sheet_format_entry_dialog(SheetSnapshot* s, int list, int index, int action)
{
    SheetFormatList& l = s->lists[list];
    if (action == 3) {
        if (index < 0 || index >= l.count) return 0;
        // Later rows move up by one: deleting row 1 of 4 moves row 2 to 1 and row 3 to 2, and the
        // count becomes 3.
        for (int k = index; k + 1 < l.count; ++k) l.formats[k] = l.formats[k + 1];
        --l.count;
        return 0;
    }
    // A full list refuses new formats, but an entry in it can still be edited.
    if (action != 2 && l.count >= SHEET_LIST_MAX) return 0;
    // An index outside the list falls back to the first row.
    if (index < 0 || index >= l.count) index = 0;
    char name[SHEET_NAME_MAX + 1] = "", w_text[40] = "", h_text[40] = "";
    double w = 0, h = 0;
    // A new format also starts from the values of the selected row. Its name has to be changed
    // before OK, since name_ok refuses one already in the list.
    if (l.count > 0) {
        std::snprintf(name, sizeof name, "%s", l.formats[index].name);
        w = l.formats[index].width, h = l.formats[index].height;
        std::snprintf(w_text, sizeof w_text, "%g", w);
        std::snprintf(h_text, sizeof h_text, "%g", h);
    }
    DialogForm* f = dlg_new(m(MSG(6404)));
    int f_name = dlg_add_field(&f, m(MSG(6400)), name, 20, 0, 0, 0, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    int f_w = dlg_add_field(&f, m(MSG(6401)), w_text, 20, 0, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    int f_h = dlg_add_field(&f, m(MSG(6402)), h_text, 20, 0, 0, 0, 0, -1);
    CfgButtons b = cfg_add_buttons(&f);
    dlg_set_item_flags(f, b.ok, 0);
    // The name: not empty, storable, and no other format's.
    auto name_ok = [&](int fired, const char* fired_text) {
        char t[DLG_TEXT_SIZE];
        // While the name field itself fires, its new text comes with the event; at OK it is read
        // back from the form.
        if (fired == f_name) std::snprintf(t, sizeof t, "%s", fired_text);
        else dlg_get_value(f, nullptr, t, DLG_WHAT_TEXT, f_name);
        if (!sheet_format_name_ok(t)) {
            std::string msg = std::string(m(MSG(6400))) + ": " + m(MSG(6380));
            dlg_message(msg.c_str(), 0);
            sys_go_on = 1, inp_back = inp_break = 0;
            return false;
        }
        // When editing, the row's own name is no duplicate, so a size can be changed under the
        // same name.
        for (int k = 0; k < l.count; ++k)
            if (!(action == 2 && k == index) && std::strcmp(l.formats[k].name, t) == 0) {
                message_box(MSG(6403));
                return false;
            }
        // The accepted name fits, as sheet_format_name_ok limits it to SHEET_NAME_MAX and the
        // buffer has one character more. OK builds the record from this copy.
        std::snprintf(name, sizeof name, "%s", t);
        return true;
    };
    int changed = 0;
    cfg_run(f, b.back, [&](int item, int, const char* text, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == f_name) {
            if (name_ok(item, text)) dlg_focus_next_field(f, 0);
        } else if (item == f_w) {
            check_real(f, item, f_w, MSG(6401), &w, text, 0.0001, 100000000, 1);
        } else if (item == f_h) {
            if (check_real(f, item, f_h, MSG(6402), &h, text, 0.0001, 100000000, 0)) {
                dlg_set_item_flags(f, f_h, 0);
                dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
            }
        } else if (item == b.ok) {
            // OK can be pressed without confirming the fields one by one, so all three are checked
            // again; the first refusal keeps the dialog open and the list unchanged.
            if (!name_ok(-1, "") || !check_real(f, -1, f_w, MSG(6401), &w, "", 0.0001, 100000000, 0) ||
                !check_real(f, -1, f_h, MSG(6402), &h, "", 0.0001, 100000000, 0))
                return;
            SheetFormat nf{};
            std::snprintf(nf.name, sizeof nf.name, "%s", name);
            nf.width = w, nf.height = h;
            if (action == 2) {
                l.formats[index] = nf;
            } else {
                // Action 1 inserts behind the chosen row, action 0 in front of the list, and an
                // empty list takes its first entry at 0.
                int at = action == 1 ? index + 1 : 0;
                if (l.count == 0) at = 0;
                // Runs from the end down so that no row is overwritten before it has moved. With 3
                // rows and at = 1, row 2 goes to 3, then row 1 to 2, and slot 1 is free.
                for (int k = l.count; k > at; --k) l.formats[k] = l.formats[k - 1];
                l.formats[at] = nf;
                ++l.count;
            }
            changed = 1;
            *mode = 0;
        }
    });
    return changed;
}

int sheet_format_list_edit(int list)
{
    SheetSnapshot s;
    sheet_snapshot_take(&s);
    // Refers into the snapshot, so changes made by the entry dialog are seen here at once.
    SheetFormatList& l = s.lists[list];
    std::string rows = rows_of(l);
    DialogForm* f = dlg_new(m(MSG(6404)));
    dlg_add_label(&f, m(list ? MSG(6409) : MSG(6408)), -1, -1);
    dlg_add_row_break(&f);
    // An empty list is given a row count of 1, matching the blank row from rows_of.
    int table = dlg_add_choice_list(&f, rows.c_str(), m(MSG(6405)), 35, 6, 0, l.count ? l.count : 1, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    int status = dlg_add_label(&f, m(MSG(6393)), 40, -1);
    dlg_add_row_break(&f);
    const int captions[4] = {MSG(6397), MSG(6390), MSG(6391), MSG(6392)};
    int action_button[4];
    // The button's place in this array is the action number that sheet_format_entry_dialog
    // expects.
    for (int k = 0; k < 4; ++k) action_button[k] = dlg_add_button(&f, 3, m(captions[k]), "", 0, 0, 4, k + 1, 0, -1);
    dlg_add_row_break(&f);
    char margin_text[40];
    std::snprintf(margin_text, sizeof margin_text, "%g", s.margins[list]);
    int margin = dlg_add_field(&f, m(MSG(6407)), margin_text, 10, 0, 0, 0, s.inner_frame ? 0 : DLG_F_DISABLED, -1);
    int frame = cfg_add_switch(&f, m(MSG(6406)), s.inner_frame != 0);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, m(MSG(6389)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    int back = dlg_add_button(&f, 3, m(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, m(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    CfgButtons b;
    b.ok = ok, b.back = back, b.cancel = cancel;

    // The actions 1..3 (insert after, edit, delete) of the mode buttons.
    int mode_action = -1, clicked = -1, stored = 0;
    // Without formats there is nothing to insert after, edit or delete, so those buttons are
    // disabled, a pending action is dropped and the prompt returns to its neutral text.
    auto show_state = [&] {
        bool empty = l.count == 0;
        for (int k = 1; k < 4; ++k) dlg_set_button(f, empty ? DLG_F_DISABLED : 0, action_button[k]);
        dlg_set_button(f, empty ? DLG_F_FOCUS : 0, action_button[0]);
        if (empty) {
            mode_action = -1;
            dlg_add_label(&f, m(MSG(6393)), 40, status);
        }
    };
    auto rebuild = [&] {
        rows = rows_of(l);
        // Passing the id table where a new item gets -1 refreshes the existing list in place.
        dlg_add_choice_list(&f, rows.c_str(), m(MSG(6405)), 35, 6, 0, l.count ? l.count : 1, 0, -1, 0, table);
        show_state();
    };
    auto full = [&] {
        if (l.count < SHEET_LIST_MAX) return false;
        message_box(MSG(6399));
        return true;
    };
    // One action on one row; false when the dialog is to close.
    auto apply = [&](int action, int row) {
        // A full list only brings its message; true keeps the editor open. For action 0 the
        // button's handler makes this test before calling.
        if (action == 1 && full()) return true;
        int changed = sheet_format_entry_dialog(&s, list, row, action);
        if (action == 3 || changed) rebuild();
        // A break in the entry dialog closes the editor as well, whereas Back only returns to it
        // and is cleared below.
        if (inp_break) return false;
        sys_go_on = 1, inp_back = 0;
        return true;
    };
    show_state();
    cfg_run(f, back, [&](int item, int value, const char* text, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == table) {
            // The blank row of an empty list can be clicked but stands for no format.
            if (l.count == 0 || value < 0 || value >= l.count) {
                scr_beep();
                return;
            }
            // Row and button may come in either order. With no action chosen yet, the row is only
            // remembered for the next button.
            if (mode_action < 0) {
                clicked = value;
                return;
            }
            if (!apply(mode_action, value)) *mode = 0;
        } else if (item == action_button[0]) {
            // Inserting in front needs no row, so a pending action and a remembered row are both
            // forgotten.
            mode_action = -1, clicked = -1;
            dlg_add_label(&f, m(MSG(6393)), 40, status);
            if (full()) return;
            if (!apply(0, 0)) *mode = 0;
        } else if (item == action_button[1] || item == action_button[2] || item == action_button[3]) {
            int action = item == action_button[1] ? 1 : item == action_button[2] ? 2 : 3;
            // The action stays in force after it is applied: with delete chosen, clicking row 2
            // twice removes two formats.
            mode_action = action;
            const int prompts[4] = {0, MSG(6398), MSG(6394), MSG(6395)};
            dlg_add_label(&f, m(prompts[action]), 40, status);
            if (clicked >= 0 && clicked < l.count) {
                int row = clicked;
                // The remembered row is used up before the action runs, since inserting or
                // deleting shifts the rows and the number could then mean another format.
                clicked = -1;
                if (!apply(action, row)) *mode = 0;
            }
        } else if (item == frame) {
            s.inner_frame = value != 0;
            dlg_set_button(f, s.inner_frame ? DLG_F_CHECKED : 0, frame);
            dlg_set_item_flags(f, margin, s.inner_frame ? 0 : DLG_F_DISABLED);
        } else if (item == margin) {
            // An accepted margin goes into the snapshot, so leaving the editor without OK also
            // discards it.
            if (check_real(f, item, margin, MSG(6407), &s.margins[list], text, 0.001, 100, 0)) {
                dlg_set_item_flags(f, margin, 0);
                dlg_set_item_flags(f, ok, DLG_F_FOCUS);
            }
        } else if (item == ok) {
            // The margin is checked only with the frame on; its field is disabled otherwise.
            if (s.inner_frame && !check_real(f, -1, margin, MSG(6407), &s.margins[list], "", 0.001, 100, 0)) return;
            // Storing an empty list has to be confirmed; Back in the message returns to the
            // editor.
            if (l.count == 0 && !message_box(MSG(6396))) return;
            // con_write_dwformat takes no arguments, so the globals must hold the new lists before
            // it is called.
            sheet_snapshot_put(&s);
            con_write_dwformat();
            stored = 1;
            *mode = 0;
        }
    });
    return stored;
}

void sheet_formats_edit()
{
    DialogForm* f = dlg_new(m(MSG(6404)));
    dlg_add_label(&f, m(MSG(6383)), -1, -1);
    dlg_add_row_break(&f);
    const char* names[2] = {m(MSG(6378)), m(MSG(6379))};
    CfgRadios choice = cfg_add_radios(&f, names, 2, 2, sheet_list_choice ? 1 : 0);
    int chosen = choice.item[sheet_list_choice ? 1 : 0];
    dlg_add_row_break(&f);
    dlg_add_label(&f, m(MSG(6386)), -1, -1);
    dlg_add_row_break(&f);
    int edit_mm = dlg_add_button(&f, 3, m(MSG(6387)), "", 0, 0, 2, 1, 0, -1);
    int edit_inch = dlg_add_button(&f, 3, m(MSG(6388)), "", 0, 0, 2, 2, 0, -1);
    CfgButtons b = cfg_add_buttons(&f);
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (choice.place(item) >= 0) {
            dlg_switch_radio(f, item, &chosen);
        } else if (item == edit_mm || item == edit_inch) {
            // The list editor stores by its own OK, so lists changed there stay changed even if
            // this dialog is then left with Back.
            sheet_format_list_edit(item == edit_inch ? 1 : 0);
            if (inp_break) {
                *mode = 0;
                return;
            }
            sys_go_on = 1, inp_back = 0;
        } else if (item == b.ok) {
            // The list choice is taken over only here; until then a radio click moves just chosen.
            sheet_list_choice = (uint8_t)(choice.place(chosen) == 1 ? 1 : 0);
            con_write_dwformat();
            *mode = 0;
        }
    });
}

void sheet_choose_format()
{
    int inch = drw_is_inch();
    const SheetFormatList& l = inch ? sheet_formats_inch : sheet_formats_metric;
    // The extra last row stands for a size typed in by hand, which is why the list below has
    // l.count + 1 rows.
    std::string rows = rows_of(l, m(MSG(6381)));
    double w = drw_values[DRW_VAL_SHEET_W], h = drw_values[DRW_VAL_SHEET_H];
    // Reads w and h by reference, so each call describes the size selected at that moment.
    auto format_line = [&] {
        char name[SHEET_NAME_MAX + 2], t[200];
        file_format_name(w, h, name, inch);
        msg_format(t, sizeof t, MSG(3042), "sff", name, w, h);
        return std::string(t);
    };
    DialogForm* f = dlg_new(m(MSG(6404)));
    int list = dlg_add_choice_list(&f, rows.c_str(), m(MSG(6405)), 35, 6, 0, l.count + 1, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, m(MSG(6410)), 40, -1);
    dlg_add_row_break(&f);
    int line = dlg_add_text(&f, format_line().c_str(), 60, -1);
    CfgButtons b = cfg_add_buttons(&f);
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == list && value >= 0 && value <= l.count) {
            // With 5 formats, values 0 to 4 pick a format and value 5 opens the size dialog, which
            // starts from the size selected so far.
            if (value < l.count) {
                w = l.formats[value].width, h = l.formats[value].height;
            } else {
                double size[2] = {w, h};
                const char* labels[2] = {m(MSG(3033)), m(MSG(3034))};
                if (file_sheet_size_dialog(size, labels, m(MSG(3032)), 2, 0.000001, 100000, 3)) {
                    w = size[0], h = size[1];
                } else {
                    if (inp_break) {
                        *mode = 0;
                        return;
                    }
                    // After Back in the size dialog the previous w and h remain and this dialog
                    // goes on.
                    sys_go_on = 1, inp_back = 0;
                }
            }
            dlg_add_text(&f, format_line().c_str(), 60, line);
        } else if (item == b.ok) {
            // Only the two sheet size values change here; no border is drawn or redrawn.
            drw_values[DRW_VAL_SHEET_W] = w;
            drw_values[DRW_VAL_SHEET_H] = h;
            drw_modified = 1;
            *mode = 0;
        }
    });
}
