/*
 * Runs the tolerance symbol command from dialog to stored symbol. Each pass of the command loads a
 * settings record into a Run, lets the dialog edit the work record with a live sample, and then
 * has Placement drag the same record in the drawing until Enter stores it. Delete at the first
 * point ends the pass and opens the dialog again with a new Run. The steps also talk through
 * global flags: sys_go_on, inp_break, inp_enter_ends and con_error steer input and reading, while
 * weld_add_mode is 1 only when the finished symbol is built.
 */
#include "symbols/tol_cmd.h"

#include <fcntl.h>
#include <io.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/msg_format.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "symbols/tol_dialogs.h"
#include "symbols/tol_geometry.h"
#include "symbols/tol_state.h"
#include "symbols/weld_dialogs.h"
#include "symbols/weld_menus.h"
#include "symbols/weld_service.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const char* m(int n) { return msg_text(n); }

enum { DRAG_MARK = 2321, ROWS = TOL_DRAWN_ROWS };

// Text longer than the field is cut and still terminated.
void cut(char* field, size_t size, const char* text) { snprintf(field, size, "%s", text); }
// Takes no size, so the field must have room for TOL_FIELD_KEEP + 1 bytes.
void keep(char* field, const char* text) { snprintf(field, TOL_FIELD_KEEP + 1, "%s", text); }

// The records and the dialog state of one run.
struct Run {
    // loaded is the record as read, work is the one edited and later dragged, preview is a copy
    // for the sample canvas, and saved is the snapshot taken at OK for the case that the settings
    // could not be written.
    TolFrameState loaded, work, preview, saved;
    // Zero-based row shown in the five fields; the label shows row + 1.
    int row = 0;
    bool cancel = true, restart = false, written = false;
    // Menu index and its picture. A link clicked in the picture replaces both, and the names here
    // return with the next Run.
    char index[WELD_MENU_NAME] = "tol1.glm";
    char picture[WELD_MENU_NAME] = "tol1.dwb";
};

// Item numbers of the form, -1 until build() adds them, and the pixel sizes of the canvas and the
// menu picture.
struct Dialog {
    DialogForm* f = nullptr;
    int canvas = -1, kind1 = -1, kind2 = -1, kind_on = -1, row_label = -1;
    // fields[k] edits column k + 1 of the cells. Column 0 has no text field and gets its symbol
    // from the picture menu only.
    int fields[5] = {-1, -1, -1, -1, -1}, datum_a = -1, datum_b = -1;
    int next = -1, prev = -1, target = -1, style = -1, layout = -1, defaults = -1;
    int picture = -1, memory = -1, take = -1, ok = -1, back = -1, cancel = -1;
    int canvas_w = 0, canvas_h = 0;
    double picture_w = 0, picture_h = 0;
};

// Cuts the text to what the record keeps, so out must be longer than TOL_FIELD_KEEP. The callers
// pass on the item and text of the current dialog event as fired and fired_text.
void field_text(Dialog& d, int field, int fired, const char* fired_text, char* out)
{
    weld_field_text(d.f, field, fired, fired_text, out);
    out[TOL_FIELD_KEEP] = 0;
}

// The five row fields and the two datum fields into the record.
void take_fields(Dialog& d, Run& r, int fired, const char* fired_text)
{
    char t[DLG_TEXT_SIZE];
    // Writes go to the current row, so this must run before r.row changes, or the typed text lands
    // in the wrong row.
    for (int k = 0; k < 5; ++k) {
        field_text(d, d.fields[k], fired, fired_text, t);
        keep(r.work.cells[k + 1][r.row].text, t);
    }
    field_text(d, d.datum_a, fired, fired_text, t);
    keep(r.work.datum_a.text, t);
    field_text(d, d.datum_b, fired, fired_text, t);
    keep(r.work.datum_b.text, t);
}

void row_label(Dialog& d, int row)
{
    char label[64];
    snprintf(label, sizeof label, "%s%d", m(MSG(6326)), row + 1);
    dlg_add_label(&d.f, label, 20, d.row_label);
}

void refresh_row(Dialog& d, Run& r)
{
    // Giving an existing item number as the last argument, where build() passes -1, refreshes that
    // item in place. The five fields end up enabled whatever the kind is, so a caller that may not
    // show a frame has to call kind_states() afterwards.
    row_label(d, r.row);
    dlg_set_item_flags(d.f, d.prev, r.row == 0 ? DLG_F_DISABLED : 0);
    dlg_set_item_flags(d.f, d.next, r.row == ROWS - 1 ? DLG_F_DISABLED : 0);
    for (int k = 0; k < 5; ++k) {
        dlg_add_field(&d.f, nullptr, r.work.cells[k + 1][r.row].text, 0, 0, 0, 0, 0, d.fields[k]);
        dlg_set_item_flags(d.f, d.fields[k], 0);
    }
}

void kind_states(Dialog& d, Run& r)
{
    // Derives every enabled or disabled state from work.kind and the row. Datum and target share
    // the second radio button; only the check box tells them apart.
    const bool frame = r.work.kind == TOL_FRAME;
    dlg_switch_radio(d.f, frame ? d.kind1 : d.kind2, &d.kind_on);
    for (int k = 0; k < 5; ++k) dlg_set_item_flags(d.f, d.fields[k], frame ? 0 : DLG_F_DISABLED);
    dlg_set_item_flags(d.f, d.datum_a, frame ? DLG_F_DISABLED : 0);
    dlg_set_item_flags(d.f, d.datum_b, r.work.kind == TOL_TARGET ? 0 : DLG_F_DISABLED);
    dlg_set_item_flags(d.f, d.next, frame && r.row < ROWS - 1 ? 0 : DLG_F_DISABLED);
    dlg_set_item_flags(d.f, d.prev, frame && r.row > 0 ? 0 : DLG_F_DISABLED);
    dlg_set_button(d.f, r.work.kind == TOL_TARGET ? DLG_F_CHECKED : 0, d.target);
    dlg_set_item_flags(d.f, d.target, frame ? DLG_F_DISABLED : 0);
    // Comes last because the calls above set the flags of these same items.
    dlg_set_item_flags(d.f, frame ? d.fields[0] : d.datum_a, DLG_F_FOCUS);
}

// Row 0, the datum fields and the kind shown again from the record.
void show_record(Dialog& d, Run& r)
{
    r.row = 0;
    refresh_row(d, r);
    dlg_add_field(&d.f, nullptr, r.work.datum_a.text, 0, 0, 0, 0, 0, d.datum_a);
    dlg_add_field(&d.f, nullptr, r.work.datum_b.text, 0, 0, 0, 0, 0, d.datum_b);
    // Must follow refresh_row(), which enables the row fields even for the datum kinds.
    kind_states(d, r);
}

// The form; false when the picture cannot be shown (said already).
bool build(Dialog& d, Run& r)
{
    const TolFrameState& s = r.work;
    d.canvas_w = 25 * char_width;
    d.canvas_h = 7 * char_height;
    // The picture is 7 character heights high and 1.33 times as wide: a height of 16 pixels gives
    // 148.96 by 112. menu_click() divides the same two sizes into cells, so they must match what
    // is shown.
    d.picture_w = 7 * 1.33 * char_height;
    d.picture_h = 7.0 * char_height;
    DialogForm** f = &d.f;
    *f = dlg_new(m(MSG(6152)));
    // Puts an item into a column and hands its number back, so that calls can be nested. Column 0
    // leaves the item where it is.
    auto in = [&](int item, int column) {
        if (column) dlg_set_item_column(*f, item, column);
        return item;
    };
    auto brk = [&](int column) { in(dlg_add_row_break(f), column); };

    dlg_add_text(f, m(MSG(6268)), 40, -1);
    brk(0);
    d.canvas = dlg_add_canvas(f, d.canvas_w, d.canvas_h, 1, 0, 1, -1);
    brk(0);
    d.kind1 = dlg_add_button(f, 2, "", m(MSG(6276)), 0, 0, 1, 1, 0, -1);
    d.row_label = dlg_add_label(f, "", 20, -1);
    // The label was added empty; its number must be known before the text can be set.
    row_label(d, 0);
    d.kind2 = in(dlg_add_button(f, 2, "", m(MSG(6277)), 0, 0, 1, 1, 0, -1), 1);
    dlg_align_item_row(*f, d.kind2, d.kind1);
    brk(1);
    d.kind_on = d.kind1;
    brk(0);
    for (int k = 0; k < 5; ++k)
        d.fields[k] = dlg_add_field(f, m(MSG_SPAN(6269, 5) + k), s.cells[k + 1][0].text, 10, 0, 5, k + 1, 0, -1);
    brk(0);
    d.datum_a = in(dlg_add_field(f, m(MSG(6278)), s.datum_a.text, 5, 0, 2, 1, 0, -1), 1);
    dlg_align_item_row(*f, d.datum_a, d.fields[0]);
    d.datum_b = in(dlg_add_field(f, m(MSG(6279)), s.datum_b.text, 5, 0, 2, 2, 0, -1), 1);
    brk(1);
    d.next = dlg_add_button(f, 3, m(MSG(6274)), "", 0, 0, 2, 1, 0, -1);
    d.prev = dlg_add_button(f, 3, m(MSG(6275)), "", 0, 0, 2, 2, 0, -1);
    brk(0);
    d.target = in(dlg_add_button(f, 1, "", m(MSG(6280)), 0, 0, 1, 1, 0, -1), 1);
    dlg_align_item_row(*f, d.target, d.next);
    brk(1);
    d.style = in(dlg_add_button(f, 3, m(MSG(6197)), "", 0, 0, 1, 1, 0, -1), 1);
    brk(1);
    d.layout = in(dlg_add_button(f, 3, m(MSG(6198)), "", 0, 0, 1, 1, 0, -1), 1);
    brk(1);
    d.defaults = in(dlg_add_button(f, 3, m(MSG(6219)), "", 0, 0, 1, 1, 0, -1), 1);
    brk(1);
    char path[(int)SYS_DIR_SIZE + (int)WELD_MENU_NAME];
    weld_menu_path(r.picture, path, sizeof path);
    d.picture = dlg_add_picture(f, path, (int)d.picture_w, (int)d.picture_h, 1, 0, 24, -1);
    if (d.picture < 0) {
        weld_msg_path(MSG(6329), path, 3);
        return false;
    }
    in(d.picture, 1);
    dlg_align_item_row(*f, d.picture, d.canvas);
    d.memory = dlg_add_button(f, 3, m(MSG(6232)), "", 0, 0, 2, 1, 0, -1);
    d.take = dlg_add_button(f, 3, m(MSG(6376)), "", 0, 0, 2, 2, 0, -1);
    d.ok = in(dlg_add_button(f, 3, m(MSG(6160)), "", 0, 0, 3, 1, 0, -1), 1);
    dlg_align_item_row(*f, d.ok, d.memory);
    d.back = in(dlg_add_button(f, 3, m(MSG(6200)), "", 0, 0, 3, 2, 0, -1), 1);
    d.cancel = in(dlg_add_button(f, 3, m(MSG(6161)), "", 0, 0, 3, 3, 0, -1), 1);
    kind_states(d, r);
    dlg_set_item_flags(d.f, d.prev, DLG_F_DISABLED);
    r.cancel = true;
    return true;
}

// Reads the first line of an open index: picture, columns, rows.
void read_head(int fd, char* picture, int* columns, int* rows)
{
    // Takes the next line of the loaded text, so it must run before any entry line is read. The
    // fields are separated by semicolons, and the counts start at 0, which menu_click() has to
    // allow for.
    char line[CON_LINE_SIZE], field[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    int pos = 0;
    con_field_text(line, &pos, ';', field);
    cut(picture, WELD_MENU_NAME, field);
    int32_t c = 0, r = 0;
    con_field_int(line, &pos, ';', &c);
    con_field_int(line, &pos, ';', &r);
    *columns = c;
    *rows = r;
}

// The row field that holds the focus: 0 .. 4, or -1.
int focused_field(Dialog& d)
{
    const int focus = dlg_default_item(d.f);
    for (int k = 0; k < 5; ++k)
        if (d.fields[k] == focus) return k;
    return -1;
}

// A click at (x, y) pixels into the picture; false when the dialog closes.
bool menu_click(Dialog& d, Run& r, int x, int y)
{
    // Turns the pixel into a column and row, looks for the index line with that pair and carries
    // out its code: L opens another menu, N clears a symbol, S sets one. Every false return leaves
    // r.cancel true, so the command ends without placing anything.
    char path[(int)SYS_DIR_SIZE + (int)WELD_MENU_NAME];
    weld_menu_path(r.index, path, sizeof path);
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        weld_msg_path(MSG(6264), path, 3);
        return false;
    }
    con_load_text(1, fd, 16384);
    // Both flags may be left over from earlier input. con_error decides below when the search
    // ends, so it has to start at 0.
    con_error = 0;
    sys_go_on = 1;
    char picture[WELD_MENU_NAME];
    int columns = 0, rows = 0;
    read_head(fd, picture, &columns, &rows);
    const double cw = columns > 0 ? d.picture_w / columns : 0, ch = rows > 0 ? d.picture_h / rows : 0;
    // Cells count from 1. With a picture width of 148.96 and 8 columns a cell is 18.62 wide, so x
    // = 40 gives trunc(2.15) + 1 = 3. A count of 0 avoids the division and leaves 0, which the
    // next test reports.
    const double col = cw > 0 ? std::trunc(x / cw) + 1 : 0, row = ch > 0 ? std::trunc(y / ch) + 1 : 0;
    if (col < 1 || col > columns || row < 1 || row > rows) {
        char t[200];
        msg_format(t, sizeof t, MSG(7571), "ff", col, row);
        weld_msg_box(t);
    }
    bool link = false;
    TolCell* cells[TOL_COLUMNS];
    for (int c = 0; c < TOL_COLUMNS; ++c) cells[c] = &r.work.cells[c][r.row];
    for (bool acted = false, at_end = false; !acted && !at_end;) {
        char line[CON_LINE_SIZE], field[CON_LINE_SIZE];
        con_error = 0;
        con_read_line(1, fd, line);
        // The end flag is set aside and cleared so that a last line read together with the end is
        // still parsed; the loop stops after it.
        at_end = con_error;
        con_error = 0;
        int pos = 0;
        int32_t c = -1, rw = -1;
        con_field_int(line, &pos, ';', &c);
        con_field_int(line, &pos, ';', &rw);
        // A line without its column or row ends the search (so does the end).
        if (con_error) break;
        if (c != (int)col || rw != (int)row) continue;
        con_field_text(line, &pos, ';', field);
        if (!strcmp(field, "L")) {
            con_field_text(line, &pos, ';', field);
            // Only the name changes here. The new index is opened after this one is closed.
            cut(r.index, sizeof r.index, field);
            link = acted = true;
        } else if (!strcmp(field, "N")) {
            const int k = focused_field(d);
            // With the first field focused, column 1 is cleared first and column 0 only once
            // column 1 is empty. If cells[1] holds 12 and cells[0] holds 7, one N clears the 12
            // and the next clears the 7.
            if (k < 0) weld_msg_box(m(MSG(6616)));
            else if (k == 0 && cells[1]->symbol_no == 0) cells[0]->symbol_no = 0;
            else cells[k + 1]->symbol_no = 0;
        } else if (!strcmp(field, "S")) {
            char file[CON_LINE_SIZE], target[CON_LINE_SIZE] = "";
            double number = 0;
            con_field_text(line, &pos, ';', file);
            con_field_real(line, &pos, ';', &number);
            con_field_text(line, &pos, ';', target);
            TolCell* to = nullptr;
            // Z aims at column 0, T at the column of the focused field. With any other target, or
            // with no field focused, the record stays as it was, yet the search still ends.
            if (!strcmp(target, "Z")) {
                to = cells[0];
            } else if (!strcmp(target, "T")) {
                const int k = focused_field(d);
                if (k < 0) weld_msg_box(m(MSG(6617)));
                else to = cells[k + 1];
            }
            if (to) {
                cut(to->symbol_file, sizeof to->symbol_file, file);
                to->symbol_no = (int32_t)number;
            }
            acted = true;
        }
    }
    // The text is released before its file is closed. sys_go_on goes back to 1 because
    // run_dialog() skips its actions and the sample while it is 0.
    con_load_text(0, fd, 0);
    _close(fd);
    sys_go_on = 1;
    con_error = 1;
    if (!link) return true;

    // Only the head of the linked index is needed now: its picture replaces the shown one in the
    // same dialog item. Its entry lines are searched on the next click, since r.index already
    // names it.
    weld_menu_path(r.index, path, sizeof path);
    fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        weld_msg_path(MSG(6264), path, 3);
        return false;
    }
    con_load_text(1, fd, 16384);
    con_error = 0;
    read_head(fd, r.picture, &columns, &rows);
    con_load_text(0, fd, 0);
    _close(fd);
    sys_go_on = 1;
    con_error = 1;
    weld_menu_path(r.picture, path, sizeof path);
    if (dlg_add_picture(&d.f, path, (int)d.picture_w, (int)d.picture_h, 1, 0, 24, d.picture) < 0) {
        weld_msg_path(MSG(6266), path, 3);
        return false;
    }
    return true;
}

// The sample picture; false when a symbol of it failed.
bool sample(Dialog& d, Run& r)
{
    // The canvas is 100 units wide, and hs is its height in the same units. Characters of 8 by 16
    // pixels give a canvas of 200 by 112 and hs = 56.
    const double hs = 100.0 * (7.0 * char_height) / (25.0 * char_width);
    weld_canvas_begin(d.f, d.canvas, 100, hs);
    TolFrameState& w = r.work;
    // The sample geometry is written into the work record itself, not only into the preview;
    // placement later sets its own points.
    w.leader_mode = 1;
    if (w.kind == TOL_FRAME) {
        static const double lx[4] = {1, 10, 15, 15}, ly[4] = {0.4, 4, 4, 4.8};
        for (int i = 0; i < 4; ++i) w.leader_x[i] = lx[i], w.leader_y[i] = ly[i];
        // With leader_count at 20, slot 9 of leader_x carries the count 2k + 1 instead, where k is
        // the last point. Here points 0 to 3 give 2 * 3 + 1 = 7, the same form that frame_step()
        // produces.
        w.leader_x[9] = 7;
        w.frame_x = 200, w.frame_y = 16;
        w.leader_count = 20;
    } else if (w.kind == TOL_DATUM) {
        w.frame_x = 50, w.frame_y = 20;
        w.anchor_x = 50, w.anchor_y = 8;
        w.leader_count = 0;
    } else if (w.kind == TOL_TARGET) {
        w.frame_x = 50, w.frame_y = hs / 2;
        w.anchor_x = 12.5, w.anchor_y = 5;
        w.leader_count = 0;
    }
    r.preview = w;
    // Only the copy is converted, so the lengths in the work record stay in inches.
    if (drw_is_inch()) tol_state_reset(&r.preview, TOL_RESET_TO_MM);
    weld_add_mode = 0;
    const int ok = tol_build_symbol(&r.preview);
    weld_add_mode = 0;
    dlg_canvas_select(d.f, 0, d.canvas);
    return ok != 0;
}

// The dialog; true when the symbol is to be placed.
bool run_dialog(Run& r)
{
    Dialog d;
    bool shown = build(d, r);
    int run = shown ? 2 : 0, item = -1, value = 0;
    char text[DLG_TEXT_SIZE] = {};
    if (!shown) {
        // A run value of 0 tells dlg_run to finish, as after a closing event, so the partly built
        // form goes through the same end.
        dlg_run(&run, d.f, &item, &value, text);
        return false;
    }
    TolFrameState& w = r.work;
    sys_go_on = 1;
    while (dlg_run(&run, d.f, &item, &value, text)) {
        bool closing = false;
        int k;
        if (item < 0 || !sys_go_on) {
        } else if (item == d.take) {
            // Takes the typed text without closing; the sample below then shows it.
            take_fields(d, r, item, text);
        } else if (item == d.ok) {
            take_fields(d, r, item, text);
            // The fields are taken first so that the file and the snapshot hold the last typed
            // text. Both are made before the conversion at the end of this function, which is why
            // store() converts again after reading either of them back.
            r.loaded = w;
            r.written = tol_settings_write("", &w) != 0;
            r.saved = w;
            r.cancel = false;
            closing = true;
            run = 0;
        } else if (item == d.back || item == d.cancel) {
            r.cancel = true;
            sys_go_on = 0;
            inp_break = 1;
            closing = true;
            run = 0;
        } else if (item == d.next) {
            char t[DLG_TEXT_SIZE];
            bool any = false;
            // An entirely empty row cannot be left forwards: one filled field is enough, otherwise
            // the first field is checked with its empty text and the row stays.
            for (int j = 0; j < 5; ++j) {
                field_text(d, d.fields[j], item, text, t);
                any = any || t[0];
            }
            if (!any) {
                field_text(d, d.fields[0], -1, "", t);
                dlg_check_text_field(d.f, -1, d.fields[0], m(MSG(6201)), t, 0);
            } else {
                take_fields(d, r, item, text);
                // Only after take_fields(), which writes to the row that r.row names.
                if (r.row < ROWS - 1) ++r.row;
            }
            refresh_row(d, r);
        } else if (item == d.prev) {
            take_fields(d, r, item, text);
            if (r.row > 0) --r.row;
            refresh_row(d, r);
        } else if ((k = weld_item_index(d.fields, 5, item)) >= 0) {
            char t[DLG_TEXT_SIZE];
            field_text(d, item, item, text, t);
            dlg_check_text_field(d.f, item, item, m(MSG(6201)), t, 0);
            keep(w.cells[k + 1][r.row].text, t);
            // Moves on to the next field and wraps round: from the last one, (4 + 1) % 5 = 0 leads
            // back to the first.
            dlg_set_item_flags(d.f, d.fields[(k + 1) % 5], DLG_F_FOCUS);
        } else if (item == d.datum_a || item == d.datum_b) {
            char t[DLG_TEXT_SIZE];
            field_text(d, item, item, text, t);
            dlg_check_text_field(d.f, item, item, m(MSG(6201)), t, 0);
            keep(item == d.datum_a ? w.datum_a.text : w.datum_b.text, t);
        } else if (item == d.kind1) {
            w.kind = TOL_FRAME;
            kind_states(d, r);
        } else if (item == d.kind2) {
            w.kind = TOL_DATUM;
            kind_states(d, r);
        } else if (item == d.target) {
            // The check box switches between datum and target. A frame keeps its kind.
            if (w.kind == TOL_DATUM) w.kind = TOL_TARGET;
            else if (w.kind == TOL_TARGET) w.kind = TOL_DATUM;
            if (w.kind != TOL_FRAME) kind_states(d, r);
        } else if (item == d.defaults) {
            tol_state_reset(&w, TOL_RESET_DEFAULTS);
            show_record(d, r);
            // The defaults need the same conversion for an inch drawing as in tol_frame_cmd().
            if (drw_is_inch()) tol_state_reset(&w, TOL_RESET_TO_INCH);
        } else if (item == d.memory) {
            tol_memory_dialog(&w);
            // The memory dialog may change any part of the record, so the form starts again at row
            // 0.
            show_record(d, r);
        } else if (item == d.style) {
            // The style dialog works on doubles, so font, level, line type and colour are widened
            // here and cast back to integers afterwards.
            WeldStyleRecord s = {1, w.text_height, w.text_slant, w.text_width_factor, (double)w.text_font,
                                 (double)w.text_level, (double)w.text_line_type, (double)w.text_colour};
            weld_text_style_dialog(&s);
            w.text_height = s.height, w.text_slant = s.slant, w.text_width_factor = s.width_factor;
            w.text_font = (int32_t)s.font, w.text_level = (int32_t)s.level;
            w.text_line_type = (int32_t)s.line_type, w.text_colour = (int32_t)s.colour;
        } else if (item == d.layout) {
            tol_layout_dialog(&w);
        } else if (item == d.picture) {
            // The click is packed with x in the low and y in the high 16 bits: 0x00200030 gives x
            // = 48 and y = 32. The int16_t cast keeps the sign of a negative position.
            const int x = (int16_t)(value & 0xFFFF), y = (int16_t)((value >> 16) & 0xFFFF);
            if (!menu_click(d, r, x, y)) {
                run = 0;
                closing = true;
            }
        }
        // Redraws the sample after each event that leaves the dialog open. A sample that fails
        // ends the dialog with r.cancel still true, so nothing is placed.
        if (!closing && run && sys_go_on && r.cancel && !sample(d, r)) run = 0;
        dlg_check_cancel(&run, item, d.back, 1);
    }
    // Placement works on the same record and expects it in the drawing's terms.
    tol_state_reset(&w, TOL_RESET_TO_DRAWING);
    return !r.cancel;
}

// ------------------------------------------------------------ placement

enum Outcome { POINT = WELD_POINT, BACK = WELD_POINT_BACK, ENDED = WELD_POINT_ENDED, ENTER = WELD_POINT_ENTER,
               OTHER = WELD_POINT_OTHER };

// The cast holds because each Outcome has the value of its WELD_POINT constant.
Outcome get_point(int prompt, double* x, double* y) { return (Outcome)weld_point_outcome(m(prompt), x, y); }

// Drags the symbol as a temporary screen mark and stores it at the end. It edits the work record
// through a reference, so the Run must outlive it.
struct Placement {
    Run& r;
    TolFrameState& w;
    // shown means the drag image is on the screen, due asks follow() for a first draw, and rubber
    // means the rubber line is switched on.
    bool shown = false, due = false, rubber = false;
    Pt2 drawn_at = {0, 0};
    int side = 4;   // the last straight direction of a datum square: 4 right, 1 up, 2 left, 3 down

    explicit Placement(Run& run) : r(run), w(run.work) {}

    void erase()
    {
        if (shown) scr_mark_delete(DRAG_MARK);
        shown = false;
    }
    void draw()
    {
        // Does not remove an older image: callers erase first or know that none is shown. Draw
        // mode is 0 only while the mark is recorded and must return to 1. The drag reset changes
        // the work record itself, which is one reason why store() loads the record anew.
        scr_set_draw_mode(0);
        scr_mark_begin(DRAG_MARK, 0);
        weld_add_mode = 0;
        tol_state_reset(&w, TOL_RESET_DRAG);
        tol_build_symbol(&w);
        scr_mark_end();
        scr_set_draw_mode(1);
        shown = true;
        due = false;
    }
    // At the end of an input turn at point p.
    void follow(Pt2 p)
    {
        // A due draw happens even at an unchanged point. Otherwise the image is redrawn only when
        // the point has moved, so a resting cursor causes no redraw.
        if (due) {
            drawn_at = p;
            draw();
        } else if (shown && (p.x != drawn_at.x || p.y != drawn_at.y)) {
            erase();
            drawn_at = p;
            draw();
        }
    }
    void rubber_off()
    {
        if (rubber) weld_rubber_line(0);
        rubber = false;
    }

    // Reads "tol.con" again (the record saved at OK when it could not be
    // written) with the placed geometry kept; stores the symbol.
    bool store()
    {
        erase();
        inp_break = 1;
        inp_enter_ends = 0;
        sys_go_on = 1;
        weld_add_mode = 1;
        rubber_off();
        // Must be copied before the record is read back, as reading overwrites the dragged points.
        const TolFrameState placed = w;
        if (r.written) {
            // On false nothing is stored: frame() goes on asking for the frame position, while
            // datum() ends regardless of the result.
            if (!tol_settings_read("", &w)) return false;
        } else {
            w = r.saved;
        }
        w.anchor_x = placed.anchor_x, w.anchor_y = placed.anchor_y;
        w.frame_x = placed.frame_x, w.frame_y = placed.frame_y;
        // A target is placed by its anchor and frame point alone, so it keeps the leader of the
        // record just loaded.
        if (placed.kind != TOL_TARGET) {
            memcpy(w.leader_x, placed.leader_x, sizeof w.leader_x);
            memcpy(w.leader_y, placed.leader_y, sizeof w.leader_y);
            w.leader_count = placed.leader_count;
            w.leader_mode = placed.leader_mode;
        }
        if (placed.kind == TOL_FRAME) {
            w.leader_x[9] = std::trunc(w.leader_x[9]);
            w.leader_count = std::trunc(w.leader_count);
        }
        tol_state_reset(&w, TOL_RESET_TO_DRAWING);
        tol_build_symbol(&w);
        weld_add_mode = 0;
        view_redraw();
        return true;
    }

    // The datum square's frame point and leader from the anchor and the
    // dragged point.
    void datum_rules(Pt2 P)
    {
        const Pt2 A = {w.anchor_x, w.anchor_y};
        // An empty datum is measured as "x" so that the square does not shrink to its margins.
        const char* t = w.datum_a.text[0] ? w.datum_a.text : "x";
        w.text_a_width = scr_text_width(t, w.text_height, w.text_width_factor, w.text_font);
        const double h = w.text_height;
        // The square's side s is the larger of text height and text width, each with margins on
        // both sides. For h = 3.5, both margins 0.5 and a text width of 2.5, H = 7 and W = 2.5 +
        // 3.5 = 6, so s = 7.
        const double H = h * (1 + 2 * w.margin_v), W = w.text_a_width + 2 * w.margin_h * h;
        const double s = H > W ? H : W;
        const double a = atan2(P.y - A.y, P.x - A.x) * 180 / kPi;
        double &fx = w.frame_x, &fy = w.frame_y;
        double &x0 = w.leader_x[0], &y0 = w.leader_y[0], &x1 = w.leader_x[1], &y1 = w.leader_y[1];
        fx = P.x, fy = P.y;
        w.leader_count = 1;
        // Horizontal link into the left edge of the square. The old knee x0 is kept if it lies
        // between the anchor and one side length before the edge. With A.x = 0, s = 7 and P.x = 20
        // the edge is 16.5, so an old x0 of 12 becomes 9.5. A square dragged back past the anchor
        // is stopped with its edge at A.x.
        auto right_link = [&]() {
            x1 = P.x - s / 2, y1 = P.y, y0 = P.y;
            x0 = std::max(std::min(std::max(x0, A.x), x1 - s), A.x);
            if (x1 <= A.x) x1 = A.x, fx = A.x + s / 2;
            fy = P.y;
        };
        // The mirror image of right_link, with min and max exchanged.
        auto left_link = [&]() {
            x1 = P.x + s / 2, y1 = P.y, y0 = P.y;
            x0 = std::min(std::max(std::min(x0, A.x), x1 + s), A.x);
            if (x1 >= A.x) x1 = A.x, fx = A.x - s / 2;
        };
        // The same rule turned upright: the link is vertical at P.x and the knee y0 moves between
        // the anchor and the lower edge.
        auto up_link = [&]() {
            x0 = x1 = P.x;
            y1 = P.y - s / 2;
            y0 = std::max(std::min(std::max(y0, A.y), y1 - s), A.y);
            if (y1 <= A.y) y1 = A.y, fy = A.y + s / 2;
        };
        auto down_link = [&]() {
            x0 = x1 = P.x;
            y1 = P.y + s / 2;
            y0 = std::min(std::max(std::min(y0, A.y), y1 + s), A.y);
            if (y1 >= A.y) y1 = A.y, fy = A.y - s / 2;
        };
        // Within 10 degrees of an axis the square snaps to the anchor's line. With A = (0, 0), s =
        // 7 and P = (20, 1) the angle is about 2.9 degrees: the frame goes to (20, 0), x1 = 16.5
        // and x0 = 13. The 0.01 * s term keeps x0 from reaching the anchor when P is close.
        if (-10 < a && a < 10) {
            w.leader_mode = side = 4;
            fx = P.x, fy = A.y, x1 = P.x - s / 2, y1 = A.y, x0 = std::max(P.x - s, A.x + 0.01 * s), y0 = A.y;
        } else if (80 < a && a < 100) {
            w.leader_mode = side = 1;
            fx = A.x, fy = P.y, x1 = A.x, y1 = P.y - s / 2, x0 = A.x, y0 = std::max(P.y - s, A.y + 0.01 * s);
        } else if (170 < std::fabs(a)) {
            w.leader_mode = side = 2;
            fx = P.x, fy = A.y, x1 = P.x + s / 2, y1 = A.y, x0 = std::min(P.x + s, A.x - 0.01 * s), y0 = A.y;
        } else if (-100 < a && a < -80) {
            w.leader_mode = side = 3;
            fx = A.x, fy = P.y, x1 = A.x, y1 = P.y + s / 2, x0 = A.x, y0 = std::min(P.y + s, A.y - 0.01 * s);
        } else if (10 <= a && a < 80) {
            w.leader_mode = 5;
            // Between the axes the last straight direction decides: coming from the right axis the
            // link stays horizontal, otherwise it is vertical. This keeps the leader from flipping
            // while the cursor crosses the quadrant. The other three quadrants work alike.
            side == 4 ? right_link() : up_link();
        } else if (100 <= a && a < 170) {
            w.leader_mode = 6;
            side == 2 ? left_link() : up_link();
        } else if (-170 < a && a <= -100) {
            w.leader_mode = 7;
            side == 2 ? left_link() : down_link();
        } else if (-80 < a && a <= -10) {
            w.leader_mode = 8;
            side == 4 ? right_link() : down_link();
        }
    }

    // Kinds 2 and 3; true when Delete at the first point asks for the dialog.
    bool datum()
    {
        // The outer loop asks for the anchor, the inner one drags from it. Delete while dragging
        // leads back to the outer loop, Delete at the anchor leads back to the dialog.
        for (;;) {
            double x = 0, y = 0;
            Outcome o = get_point(MSG(6257), &x, &y);
            if (o == ENTER || o == OTHER) continue;
            if (o == BACK) {
                inp_enter_ends = 0;
                inp_back = 0;
                sys_go_on = 1;
                scr_prompt_clear();
                weld_add_mode = 0;
                return true;
            }
            if (o == ENDED) {
                weld_add_mode = 0;
                return false;
            }
            // The frame point starts on the anchor, so the first image appears there before the
            // cursor moves.
            w.anchor_x = w.frame_x = x;
            w.anchor_y = w.frame_y = y;
            scr_set_ref_point(x, y);
            weld_rubber_line(1);
            rubber = true;
            due = true;
            follow({x, y});
            bool first = true;
            for (;;) {
                o = get_point(MSG(6258), &x, &y);
                if (o == OTHER) continue;
                // The rubber line serves only until the first answer other than OTHER; after that
                // the dragged image shows the leader.
                if (first) rubber_off();
                first = false;
                if (o == POINT) {
                    if (w.kind == TOL_DATUM) datum_rules({x, y});
                    else w.frame_x = x, w.frame_y = y;
                    if (!shown) due = true;
                    follow({x, y});
                    continue;
                }
                if (o == ENTER) {
                    // The drag ends here even when store() returns false.
                    store();
                    return false;
                }
                if (o == ENDED) {
                    inp_break = 0;
                    inp_enter_ends = 0;
                    sys_go_on = 0;
                    erase();
                    return false;
                }
                // Only BACK is left at this point. The flags are cleared so that input can go on,
                // and the next turn asks for a new anchor.
                inp_break = 0;
                inp_enter_ends = 1;
                sys_go_on = 1;
                erase();
                break;
            }
        }
    }

    void frame_step(int k)
    {
        // k is the index of the last leader point. Its count 2k + 1 moves to slot 9 and
        // leader_count becomes 20, so k = 2 leaves 5 in slot 9. Points use indexes 0 to 4 only and
        // never reach that slot.
        w.leader_count = 2 * k + 1;
        // From the second segment on, each is made horizontal or vertical; the first may stay
        // slanted.
        if (k >= 2) tol_snap_axis(&w.leader_x[k - 1], &w.leader_y[k - 1], &w.leader_x[k], &w.leader_y[k], 45);
        w.leader_x[9] = w.leader_count;
        w.leader_count = 20;
    }

    // Kind 1; true when Delete at the first point asks for the dialog.
    bool frame()
    {
        // The input settings changed below are put back at the single exit, so every way out has
        // to set step to DONE rather than return.
        const int kept_mode = inp_cursor_mode;
        const uint8_t kept_on = inp_constraint_hold, kept_byte = constraint_input_option;
        inp_cursor_mode = 1;
        inp_constraint_hold = 0;
        constraint_input_option = 0;
        con_write_system();
        bool again = false;
        enum { FIRST, LEADER, FRAME, DONE } step = FIRST;
        int k = 0;
        double x = 0, y = 0;
        while (step != DONE) {
            // Enter or any other answer changes no step, so the prompt for the first point simply
            // comes again.
            if (step == FIRST) {
                inp_cursor_mode = 0;
                inp_constraint_hold = 0;
                Outcome o = get_point(MSG(6257), &x, &y);
                if (o == POINT) {
                    w.leader_x[0] = x, w.leader_y[0] = y;
                    scr_set_ref_point(x, y);
                    k = 0;
                    w.leader_count = 1;
                    due = true;
                    step = LEADER;
                } else if (o == BACK) {
                    inp_enter_ends = 0;
                    inp_back = 0;
                    sys_go_on = 1;
                    scr_prompt_clear();
                    weld_add_mode = 0;
                    again = true;
                    step = DONE;
                } else if (o == ENDED) {
                    weld_add_mode = 0;
                    step = DONE;
                }
                continue;
            }
            if (step == LEADER) {
                scr_set_ref_point(w.leader_x[k], w.leader_y[k]);
                weld_rubber_line(1);
                rubber = true;
                inp_cursor_mode = 1;
                inp_constraint_hold = 0;
                Outcome o = get_point(MSG(6614), &x, &y);
                rubber_off();
                if (o == POINT) {
                    ++k;
                    w.leader_x[k] = x, w.leader_y[k] = y;
                    w.leader_count = 2 * k + 1;
                    if (!shown) due = true;
                    follow({x, y});
                    // Point 4 is the last one, so the frame position is asked for without waiting
                    // for Enter.
                    if (k == 4) {
                        frame_step(k);
                        erase();
                        draw();
                        step = FRAME;
                    }
                } else if (o == ENTER) {
                    // Enter straight after the first point still needs a segment: the current
                    // position becomes point 1, made level or upright with point 0.
                    if (k == 0) {
                        w.leader_x[1] = x, w.leader_y[1] = y;
                        tol_snap_axis(&w.leader_x[0], &w.leader_y[0], &w.leader_x[1], &w.leader_y[1], 45);
                        k = 1;
                    }
                    w.frame_x = x, w.frame_y = y;
                    frame_step(k);
                    erase();
                    draw();
                    drawn_at = {x, y};
                    step = FRAME;
                } else if (o == BACK) {
                    if (k == 0) {
                        w.leader_count = 0;
                        erase();
                        step = FIRST;
                    } else {
                        // Drops the last point and moves the input system's last point back with
                        // it, so that the next input starts from the point now last.
                        --k;
                        inp_last_point[0] = w.leader_x[k], inp_last_point[1] = w.leader_y[k];
                        w.leader_count = 2 * k + 1;
                        erase();
                        if (k > 0) due = true;
                    }
                } else if (o == ENDED) {
                    inp_break = 0;
                    inp_enter_ends = 0;
                    sys_go_on = 0;
                    erase();
                    step = DONE;
                }
                continue;
            }
            // The frame position.
            Outcome o = get_point(MSG(6615), &x, &y);
            if (o == POINT) {
                w.frame_x = x, w.frame_y = y;
                frame_step(k);
                follow({x, y});
            } else if (o == ENTER) {
                // If the record cannot be read back, the step stays and the user is asked again.
                if (store()) step = DONE;
            } else if (o == BACK) {
                // Going back from the frame position also gives up the last leader point; with k =
                // 1 only the first point remains.
                --k;
                w.leader_count = 2 * k + 1;
                inp_last_point[0] = w.leader_x[k], inp_last_point[1] = w.leader_y[k];
                erase();
                if (k > 0) due = true;
                step = LEADER;
            } else if (o == ENDED) {
                inp_break = 0;
                inp_enter_ends = 0;
                sys_go_on = 0;
                erase();
                rubber_off();
                step = DONE;
            }
        }
        inp_cursor_mode = kept_mode;
        inp_constraint_hold = kept_on;
        constraint_input_option = kept_byte;
        con_write_system();
        return again;
    }
};

}  // namespace

void tol_snap_axis(double* x1, double* y1, double* x2, double* y2, double tol)
{
    // Moves the second point only. With tol = 45, (0, 0) to (10, 3) lies at 16.7 degrees, so y2
    // becomes 0. The comparisons are strict, so an exact diagonal stays as it is. tol should not
    // exceed 45, or one angle could meet both tests and pull the second point onto the first.
    const double a = atan2(*y2 - *y1, *x2 - *x1) * 180 / kPi;
    if ((-tol < a && a < tol) || std::fabs(a) > 180 - tol) *y2 = *y1;
    if ((90 - tol < a && a < 90 + tol) || (90 - tol < -a && -a < 90 + tol)) *x2 = *x1;
}

void tol_frame_cmd()
{
    bool again;
    do {
        again = false;
        // Each pass starts afresh: the record is read again, so settings written at OK reappear in
        // the dialog.
        Run* r = new Run();
        memset(&r->loaded, 0, sizeof r->loaded);
        r->work = r->preview = r->saved = r->loaded;
        weld_add_mode = 0;
        char path[SYS_DIR_SIZE];
        con_locate_file("tol.con", path, 1);
        // Any result other than 1 falls back to the defaults, converted for an inch drawing.
        if (tol_settings_read(path, &r->loaded) != 1) {
            tol_state_reset(&r->loaded, TOL_RESET_DEFAULTS);
            if (drw_is_inch()) tol_state_reset(&r->loaded, TOL_RESET_TO_INCH);
        }
        r->work = r->loaded;
        if (run_dialog(*r)) {
            // Refers to *r, so its block has to end before the delete below.
            Placement p(*r);
            // A cancelled dialog never gets here and leaves again false, which ends the command.
            again = r->work.kind == TOL_FRAME ? p.frame() : p.datum();
        }
        delete r;
    } while (again);
}
