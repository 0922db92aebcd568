/*
 * Runs one welding symbol from dialog to drawing. Each pass loads a record, lets the dialog edit a
 * working copy under a live preview, and hands over to point input when OK is pressed. OK writes
 * the record out and keeps a snapshot of it, and the placing step starts from one or the other,
 * scaled to the drawing. Stepping back from the arrow tip prompt starts a fresh pass. The routines
 * steer each other through the shared input flags such as sys_go_on, inp_back and inp_enter_ends,
 * so these are set again before each prompt.
 */
#include "symbols/weld_cmd.h"

#include <cstdio>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "model2d/drw_slots.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "symbols/sym_memory.h"
#include "symbols/weld_dialogs.h"
#include "symbols/weld_geometry.h"
#include "symbols/weld_menus.h"
#include "symbols/weld_service.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

namespace {

const char* m(int n) { return msg_text(n); }

// The dragged symbol is drawn under this mark number and deleted by it, so both sides must use the
// same one.
enum { DRAG_MARK = 2321 };

// The row is Run::side and the column is the position of the entry field. With side 1 and field 2,
// for example, the text belongs to item 10.
const int kFieldItems[2][4] = {{0, 3, 4, 5}, {6, 9, 10, 11}};

struct MainDialog {
    DialogForm* f = nullptr;
    int canvas = -1, fields[4] = {-1, -1, -1, -1};
    int tail[4], knee[4], dash[3], side[2];
    // Item number of the radio that is on in each group. dlg_switch_radio gets its address, so it
    // must match what the form shows.
    int tail_on = -1, knee_on = -1, dash_on = -1, side_on = -1;
    int memory = -1, take = -1, clear = -1, layout = -1, attr = -1;
    WeldButtons b;
    int canvas_w = 0, canvas_h = 0, picture_w = 0, picture_h = 0;
};

// The record of one run: loaded from "weld.con", edited, saved.
struct Run {
    WeldSymbolState loaded, working, saved;
    WeldMenu menus[2];
    // Row of kFieldItems that the four entry fields show at the moment, 0 or 1.
    int side = 0;
    // place becomes true at OK alone. written tells placed_record whether the file can be read
    // back or the saved snapshot has to serve.
    bool place = false, written = false;
};

void field_into(MainDialog& d, Run& r, int k, const char* fired_text, int fired)
{
    char text[DLG_TEXT_SIZE];
    weld_field_text(d.f, d.fields[k], fired, fired_text, text);
    // The size counts the terminating zero, so eight characters are kept: "123456789" is stored as
    // "12345678".
    snprintf(r.working.items[kFieldItems[r.side][k]].text, WELD_FIELD_KEEP + 1, "%s", text);
}

void store_texts(MainDialog& d, Run& r)
{
    // With -1 as the fired item no field matches, so all four texts are read from the form itself.
    for (int k = 0; k < 4; ++k) field_into(d, r, k, "", -1);
}

void show_texts(MainDialog& d, Run& r)
{
    // The last argument names an existing field, so its text is replaced and no new field is
    // added.
    for (int k = 0; k < 4; ++k)
        dlg_add_field(&d.f, nullptr, r.working.items[kFieldItems[r.side][k]].text, 0, 0, 0, 0, 0, d.fields[k]);
}

void show_choice(MainDialog& d, const int* radios, int value, int* on)
{
    dlg_switch_radio(d.f, radios[value], on);
}

void show_choices(MainDialog& d, Run& r)
{
    // Masking with 3 keeps the index inside the four radios whatever the record holds; a stored 5
    // would select radio 1.
    show_choice(d, d.tail, r.working.tail_kind & 3, &d.tail_on);
    show_choice(d, d.knee, r.working.knee_mark & 3, &d.knee_on);
    // Three radios do not fit a bit mask, so a value outside 0 to 2 falls back to the first one.
    show_choice(d, d.dash, r.working.dash_line >= 0 && r.working.dash_line <= 2 ? r.working.dash_line : 0,
                &d.dash_on);
}

// The form; false when a picture cannot be shown (said already).
bool build_dialog(MainDialog& d, Run& r)
{
    const WeldSymbolState& s = r.loaded;
    d.canvas_w = 25 * char_width;
    d.canvas_h = 7 * char_height;
    // The menu pictures keep a width to height ratio of 1.33 and are at most eight text rows high.
    // With characters of 8 by 16 the canvas is 200 wide, which gives a height of about 150; that
    // is over 128, so the picture becomes 170 by 128.
    double pw = d.canvas_w, ph = pw / 1.33;
    if (ph > 8.0 * char_height) {
        ph = 8.0 * char_height;
        pw = ph * 1.33;
    }
    d.picture_w = (int)pw;
    d.picture_h = (int)ph;

    DialogForm** f = &d.f;
    *f = dlg_new(m(MSG(6152)));
    // Column 0 is where items land anyway, so only other columns are set. The item number is
    // passed through to let calls be nested.
    auto in = [&](int item, int column) {
        if (column) dlg_set_item_column(*f, item, column);
        return item;
    };
    // A row break belongs to a column just as an item does, and has to be given the column whose
    // row it ends.
    auto brk = [&](int column) { in(dlg_add_row_break(f), column); };
    auto radio = [&](int msg, bool on, int column) {
        brk(column);
        return in(dlg_add_button(f, 2, "", m(msg), 0, 0, 1, 1, on ? DLG_F_CHECKED : 0, -1), column);
    };

    dlg_add_text(f, m(MSG(6169)), 40, -1);
    brk(0);
    d.canvas = dlg_add_canvas(f, d.canvas_w, d.canvas_h, 1, 0, 1, -1);
    brk(0);
    int explain = dlg_add_text(f, m(MSG(6170)), 40, -1);
    brk(0);
    for (int k = 0; k < 4; ++k)
        d.fields[k] = dlg_add_field(f, m(MSG_SPAN(6171, 4) + k), s.items[kFieldItems[0][k]].text, 5, 0, 4, k + 1,
                                    k == 0 ? DLG_F_FOCUS : 0, -1);
    brk(0);
    dlg_add_text(f, " ", 40, -1);
    brk(0);

    int tail_label = in(dlg_add_text(f, m(MSG(6179)), 40, -1), 1);
    // Aligning needs the number of an item that already exists, so the left column is built first
    // and the others are lined up against it.
    dlg_align_item_row(*f, tail_label, d.canvas);
    static const int tail_msgs[4] = {6180, 6181, 6182, 6183};
    for (int k = 0; k < 4; ++k) d.tail[k] = radio(tail_msgs[k], s.tail_kind == k, 1);
    brk(1);
    int knee_label = in(dlg_add_text(f, m(MSG(6184)), 40, -1), 2);
    dlg_align_item_row(*f, knee_label, tail_label);
    static const int knee_msgs[4] = {6180, 6185, 6186, 6187};
    for (int k = 0; k < 4; ++k) d.knee[k] = radio(knee_msgs[k], s.knee_mark == k, 2);
    brk(2);

    int dash_label = dlg_add_text(f, m(MSG(6188)), 40, -1);
    for (int k = 0; k < 3; ++k) d.dash[k] = radio(MSG_SPAN(6189, 3) + k, s.dash_line == k, 0);
    brk(0);
    int side_label = in(dlg_add_text(f, m(MSG(6192)), 40, -1), 1);
    dlg_align_item_row(*f, side_label, dash_label);
    // The first side starts checked because the fields above were filled from row 0 and Run::side
    // starts at 0.
    d.side[0] = radio(MSG(6193), true, 1);
    d.side[1] = radio(MSG(6194), false, 1);
    brk(1);
    // These must name the radios checked above, or the first switch in a group would start from
    // the wrong one.
    d.tail_on = d.tail[s.tail_kind & 3];
    d.knee_on = d.knee[s.knee_mark & 3];
    d.dash_on = d.dash[s.dash_line >= 0 && s.dash_line <= 2 ? s.dash_line : 0];
    d.side_on = d.side[0];

    brk(0);
    d.memory = dlg_add_button(f, 3, m(MSG(6232)), "", 0, 0, 2, 1, 0, -1);
    d.take = dlg_add_button(f, 3, m(MSG(6376)), "", 0, 0, 2, 2, 0, -1);
    d.b.ok = in(dlg_add_button(f, 3, m(MSG(6160)), "", 0, 0, 3, 1, 0, -1), 1);
    dlg_align_item_row(*f, d.b.ok, d.memory);
    d.b.back = in(dlg_add_button(f, 3, m(MSG(6200)), "", 0, 0, 3, 2, 0, -1), 1);
    d.b.cancel = in(dlg_add_button(f, 3, m(MSG(6161)), "", 0, 0, 3, 3, 0, -1), 1);
    d.clear = in(dlg_add_button(f, 3, m(MSG(6219)), "", 0, 0, 1, 1, 0, -1), 2);
    dlg_align_item_row(*f, d.clear, d.memory);
    d.layout = in(dlg_add_button(f, 3, m(MSG(6197)), "", 0, 0, 1, 1, 0, -1), 2);
    dlg_align_item_row(*f, d.layout, side_label);
    brk(2);
    d.attr = in(dlg_add_button(f, 3, m(MSG(6198)), "", 0, 0, 1, 1, 0, -1), 2);
    dlg_align_item_row(*f, d.attr, d.dash[1]);
    brk(2);

    for (int k = 0; k < 2; ++k) {
        char path[(int)SYS_DIR_SIZE + (int)WELD_MENU_NAME];
        weld_menu_path(r.menus[k].picture, path, sizeof path);
        int caption = in(dlg_add_text(f, m(k == 0 ? MSG(6195) : MSG(6196)), 40, -1), k + 1);
        dlg_align_item_row(*f, caption, explain);
        brk(k + 1);
        // The item number is kept in the menu so that run_dialog can tell which picture was
        // clicked.
        r.menus[k].item = dlg_add_picture(f, path, d.picture_w, d.picture_h, 1, 0, 24, -1);
        if (r.menus[k].item < 0) {
            weld_msg_path(k == 0 ? MSG(6266) : MSG(6267), path, 2);
            return false;
        }
        in(r.menus[k].item, k + 1);
        dlg_align_item_row(*f, r.menus[k].item, d.fields[0]);
        brk(k + 1);
    }
    return true;
}

// The dialog; true when the symbol is to be placed.
bool run_dialog(Run& r)
{
    MainDialog d;
    bool shown = build_dialog(d, r);
    int run = shown ? 2 : 0, item = -1, value = 0;
    char text[DLG_TEXT_SIZE];
    if (!shown) {
        // The form is closed without being shown.
        dlg_run(&run, d.f, &item, &value, text);
        return false;
    }
    WeldSymbolState& w = r.working;
    // Clears a stop left by earlier input; the preview below is drawn only while this flag is set.
    sys_go_on = 1;
    while (dlg_run(&run, d.f, &item, &value, text)) {
        bool closing = false;
        int k;
        // A turn without a fired item changes nothing but still reaches the preview below.
        if (item < 0) {
        } else if (item == d.take) {
            store_texts(d, r);
        } else if ((k = weld_item_index(d.fields, 4, item)) >= 0) {
            if (k == 0) {
                char t[DLG_TEXT_SIZE];
                weld_field_text(d.f, d.fields[0], item, text, t);
                // The first field has to pass the check before its text is stored and the input
                // moves on; the other three are stored as typed.
                if (dlg_check_text_field(d.f, item, d.fields[0], m(MSG(6201)), t, 0)) {
                    field_into(d, r, 0, text, item);
                    dlg_set_item_flags(d.f, d.fields[1], 6);
                }
            } else {
                field_into(d, r, k, text, item);
                // The fields form a ring: after field 3 the index (3 + 1) % 4 leads back to field
                // 0.
                dlg_set_item_flags(d.f, d.fields[(k + 1) % 4], 6);
            }
        } else if ((k = weld_item_index(d.side, 2, item)) >= 0) {
            if (k != r.side) {
                // The texts are stored before r.side changes, because field_into uses it to pick
                // the items. Stored later, they would land on the other side.
                store_texts(d, r);
                dlg_switch_radio(d.f, item, &d.side_on);
                r.side = k;
                show_texts(d, r);
                dlg_set_item_flags(d.f, d.fields[0], 6);
            }
        } else if ((k = weld_item_index(d.dash, 3, item)) >= 0) {
            dlg_switch_radio(d.f, item, &d.dash_on);
            w.dash_line = k;
        } else if ((k = weld_item_index(d.knee, 4, item)) >= 0) {
            dlg_switch_radio(d.f, item, &d.knee_on);
            w.knee_mark = k;
        } else if ((k = weld_item_index(d.tail, 4, item)) >= 0) {
            int chosen = k == 0 ? 1
                         : k == 1 ? weld_process_dialog(&w)
                         : k == 2 ? weld_tail_lines_dialog(&w)
                                  : weld_tail_ref_dialog(&w);
            if (chosen) w.tail_kind = k;
            // The radio follows the stored kind, not the click, so a sub-dialog that returns 0
            // puts the mark back on the former kind.
            dlg_switch_radio(d.f, d.tail[w.tail_kind & 3], &d.tail_on);
        } else if (item == d.layout) {
            weld_layout_dialog(&w);
        } else if (item == d.attr) {
            weld_attr_dialog(&w);
        } else if (item == r.menus[0].item || item == r.menus[1].item) {
            int menu = item == r.menus[0].item ? 0 : 1;
            // The click position comes packed, x in the low and y in the high 16 bits, both
            // signed. 0x00140005 gives x 5 and y 20.
            int x = (int16_t)(value & 0xFFFF), y = (int16_t)((value >> 16) & 0xFFFF);
            if (!weld_menu_click(&d.f, r.menus, menu, x, y, d.picture_w, d.picture_h, r.side, &w)) {
                // r.place is still false here, so a menu click that fails ends the command without
                // placing a symbol.
                run = 0;
                closing = true;
            }
        } else if (item == d.b.ok) {
            r.written = weld_settings_write("", &w) != 0;
            r.saved = w;
            r.place = true;
            inp_break = 1;
            closing = true;
            run = 0;
        } else if (item == d.b.back || item == d.b.cancel) {
            r.place = false;
            sys_go_on = 0;
            inp_break = 1;
            closing = true;
            run = 0;
        } else if (item == d.memory) {
            weld_memory_dialog(&w);
            // The memory dialog works on the whole record, so both the texts and the radios are
            // shown anew.
            show_texts(d, r);
            show_choices(d, r);
        } else if (item == d.clear) {
            weld_state_reset(&w, WELD_RESET_CLEAR);
            for (int f = 0; f < 4; ++f) dlg_add_field(&d.f, nullptr, "", 0, 0, 0, 0, 0, d.fields[f]);
            dlg_set_item_flags(d.f, d.fields[0], 6);
            show_choices(d, r);
        }
        if (!closing && run && sys_go_on) {
            // The view is 100 units wide and as high as the canvas proportions ask: a canvas of
            // 200 by 112 gives 56, with the knee at 10, 28.
            const double height = 100.0 * d.canvas_h / d.canvas_w;
            if (!weld_canvas_preview(d.f, d.canvas, &w, 100, height, {10, height / 2})) run = 0;
        }
        dlg_check_cancel(&run, item, d.b.back, 1);
    }
    return r.place;
}

// The record to store or drag: "weld.con" as saved at OK (or, when that
// could not be written, the record as it was then), at drawing size.
bool placed_record(Run& r, WeldSymbolState* s)
{
    // The points in the record are those the preview left behind, so the picked ones are carried
    // across the reload.
    Pt2 p1 = s->point1, p2 = s->point2;
    if (r.written) {
        if (!weld_settings_read("", s)) return false;
    } else {
        *s = r.saved;
    }
    s->point1 = p1;
    s->point2 = p2;
    // The scaling always meets a freshly loaded record, so calling this twice in one placement
    // does not scale twice.
    weld_state_reset(s, WELD_RESET_TO_DRAWING);
    return true;
}

void draw_marker(const WeldSymbolState& s)
{
    scr_set_draw_mode(0);
    scr_mark_begin(DRAG_MARK, 0);
    weld_add_mode = 0;
    // The drag settings go into a copy, which leaves the caller's record fit for the next marker.
    WeldSymbolState drag = s;
    weld_state_reset(&drag, WELD_RESET_DRAG);
    weld_build_symbol(drag);
    scr_mark_end();
    scr_set_draw_mode(1);
}

// Arrow tip and knee.  True when the whole command is to run again.
bool place(Run& r)
{
    WeldSymbolState& s = r.working;
    if (!placed_record(r, &s)) return false;
    for (;;) {
        inp_enter_ends = 1;
        inp_break = 1;
        inp_back = 0;
        sys_go_on = 1;
        double x = 0, y = 0;
        weld_get_point(m(MSG(6257)), &x, &y);
        if (sys_go_on) {
            // The knee starts on the tip, so both points are defined even if no knee is picked.
            s.point1 = s.point2 = {x, y};
            scr_set_ref_point(x, y);
            weld_rubber_line(1);
        } else if (inp_back) {
            inp_enter_ends = 0;
            inp_back = 0;
            sys_go_on = 1;
            scr_prompt_clear();
            weld_add_mode = 0;
            return true;
        } else if (inp_enter_ends == 2) {
            continue;
        } else {
            weld_add_mode = 0;
            return false;
        }

        bool drawn = false, rubber = true;
        // Together with drawn, this skips the redraw when the same point is reported again.
        Pt2 last = {1e38, 1e38};
        // Removes whatever is still on the screen. The two flags let it run on each way out
        // without deleting a marker or switching off a rubber line that is already gone.
        auto tidy = [&]() {
            if (drawn) scr_mark_delete(DRAG_MARK);
            drawn = false;
            if (rubber) weld_rubber_line(0);
            rubber = false;
        };
        for (;;) {
            inp_enter_ends = 1;
            sys_go_on = 1;
            weld_get_point(m(MSG(6258)), &x, &y);
            if (sys_go_on) {
                // The rubber line serves until the first knee point; from then on the marker shows
                // the symbol itself.
                if (rubber) {
                    weld_rubber_line(0);
                    rubber = false;
                }
                s.point2 = {x, y};
                if (!drawn || x != last.x || y != last.y) {
                    if (drawn) scr_mark_delete(DRAG_MARK);
                    last = {x, y};
                    draw_marker(s);
                    drawn = true;
                }
                // A picked knee only moves the marker. The prompt returns until the input is
                // ended, cancelled or stepped back.
                continue;
            }
            if (inp_enter_ends == 2) {
                inp_break = 1;
                inp_enter_ends = 0;
                sys_go_on = 1;
                tidy();
                // The preview and the marker are built with this flag at 0; it is 1 for the final
                // build alone and is cleared right after.
                weld_add_mode = 1;
                if (placed_record(r, &s)) {
                    weld_build_symbol(s);
                    view_redraw();
                }
                weld_add_mode = 0;
                return false;
            }
            if (inp_back) {
                inp_break = 0;
                inp_back = 0;
                sys_go_on = 1;
                tidy();
                // Leaves the knee loop only, so the outer loop asks for the arrow tip again.
                break;
            }
            inp_break = 0;
            inp_enter_ends = 0;
            sys_go_on = 0;
            tidy();
            return false;
        }
    }
}

}  // namespace

void weld_symbol_cmd()
{
    bool repeat;
    do {
        // Each pass gets a new record set, so nothing edited in an earlier pass survives except
        // through the settings file.
        Run* r = new Run();
        repeat = false;
        weld_add_mode = 0;
        weld_menus_start(r->menus);
        char path[SYS_DIR_SIZE];
        con_locate_file("weld.con", path, 1);
        // Anything but 1 means no usable record, and the defaults step in. The inch conversion
        // applies to these defaults only and must follow them.
        if (weld_settings_read(path, &r->loaded) != 1) {
            weld_state_reset(&r->loaded, WELD_RESET_DEFAULTS);
            if (drw_is_inch()) weld_state_reset(&r->loaded, WELD_RESET_TO_INCH);
        }
        r->working = r->loaded;
        if (run_dialog(*r)) repeat = place(*r);
        delete r;
    } while (repeat);
}
