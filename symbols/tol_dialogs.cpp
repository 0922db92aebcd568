/*
 * Runs the form that edits a tolerance symbol's layout on a private copy of the caller's record. A
 * table of ten options ties each button to the arrowhead or pen inside that copy which it edits,
 * so the event loop only has to match the fired item against the table. After an event that keeps
 * the form open, and while sys_go_on is set, the sample symbol is rebuilt from the copy through
 * tol_build_symbol. The copy replaces the record in one assignment once OK has accepted both
 * margins.
 */
#include "symbols/tol_dialogs.h"

#include <cstdio>
#include <cstdlib>

#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/lev_table.h"
#include "symbols/tol_geometry.h"
#include "symbols/weld_dialogs.h"
#include "ui/dlg.h"
#include "ui/win_screen.h"

namespace {

const char* m(int n) { return msg_text(n); }

// The chosen level's colour, line type and index into the pen.
void level_into(WeldPen* pen)
{
    // The pen changes only when the choice left sys_go_on set and gave an index inside the table;
    // otherwise all three old values stay.
    int k = lev_choose(3);
    if (sys_go_on && lev_table && k >= 0 && k < lev_count()) {
        pen->colour = lev_table[k].colour;
        pen->line_type = lev_table[k].line_type;
        pen->level = k;
    }
}

}  // namespace

void tol_arrow_dialog(TolArrowStyle* s) { weld_arrow_style_dialog(s, WELD_ARROW_OR_TRIANGLE); }
void tol_triangle_dialog(TolArrowStyle* s) { weld_arrow_style_dialog(s, WELD_ARROW_TRIANGLE); }

void tol_layout_dialog(TolFrameState* state)
{
    // The option table below keeps addresses inside this local, so changes have to be made in
    // place for the buttons to reach them.
    TolFrameState copy = *state;
    const double cw = 1.2 * 25 * char_width, ch = 1.2 * 7 * char_height;
    DialogForm* f = dlg_new(m(MSG(6152)));
    auto in = [&](int item, int column) {
        if (column) dlg_set_item_column(f, item, column);
        return item;
    };
    dlg_add_text(&f, m(MSG(6198)), 40, -1);
    dlg_add_row_break(&f);
    const int canvas = dlg_add_canvas(&f, (int)cw, (int)ch, 1, 0, 1, -1);
    dlg_add_row_break(&f);

    // The ten options: what each does to the copy.
    struct Option {
        int item;
        int msg, column;
        TolArrowStyle* arrow;   // the arrowhead dialog on it
        bool triangle;
        WeldPen* pen;           // a level choice into it
    } options[10] = {
        {-1, MSG(6316), 1, &copy.frame_arrow, false, nullptr},
        {-1, MSG(6317), 1, nullptr, false, &copy.frame_leader_pen},
        {-1, MSG(6318), 1, nullptr, false, &copy.frame_box_pen},
        {-1, MSG(6319), 1, nullptr, false, &copy.frame_symbol_pen},
        {-1, MSG(6321), 0, &copy.datum_term, true, nullptr},
        {-1, MSG(6317), 0, nullptr, false, &copy.datum_line_pen},
        {-1, MSG(6318), 0, nullptr, false, &copy.datum_box_pen},
        {-1, MSG(6316), 1, &copy.target_arrow, false, nullptr},
        {-1, MSG(6317), 1, nullptr, false, &copy.target_line_pen},
        {-1, MSG(6323), 1, nullptr, false, &copy.target_circle_pen},
    };
    // Adds a heading and count buttons starting at options[first], and stores each new item number
    // in the table, where it was -1 until then. align names the item whose row the heading is
    // lined up with, -1 for none. The heading is returned so that a later group can line up with
    // it, as the target group does with the datum group.
    auto group = [&](int heading, int column, int first, int count, int align) {
        const int h = in(dlg_add_text(&f, m(heading), 40, -1), column);
        if (align >= 0) dlg_align_item_row(f, h, align);
        in(dlg_add_row_break(&f), column);
        for (int i = first; i < first + count; ++i) {
            options[i].item = in(dlg_add_button(&f, 2, "", m(options[i].msg), 0, 0, 1, 1, 0, -1), column);
            in(dlg_add_row_break(&f), column);
        }
        return h;
    };
    group(MSG(6315), 1, 0, 4, canvas);
    const int datum = group(MSG(6320), 0, 4, 3, -1);
    group(MSG(6322), 1, 7, 3, datum);
    dlg_add_row_break(&f);
    dlg_add_text(&f, m(MSG(6312)), 40, -1);
    dlg_add_row_break(&f);
    char shown[64];
    snprintf(shown, sizeof shown, "%.2f", copy.margin_v);
    const int field_v = dlg_add_field(&f, m(MSG(6313)), shown, 15, 0, 2, 1, DLG_F_FOCUS, -1);
    snprintf(shown, sizeof shown, "%.2f", copy.margin_h);
    const int field_h = dlg_add_field(&f, m(MSG(6314)), shown, 15, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, m(MSG(6256)), 40, -1);
    dlg_add_row_break(&f);
    const int ok = dlg_add_button(&f, 3, m(MSG(6160)), "", 0, 0, 3, 1, 0, -1);
    const int back = dlg_add_button(&f, 3, m(MSG(6200)), "", 0, 0, 3, 2, 0, -1);
    const int cancel = dlg_add_button(&f, 3, m(MSG(6161)), "", 0, 0, 3, 3, 0, -1);
    const int defaults = in(dlg_add_button(&f, 3, m(MSG(6219)), "", 0, 0, 1, 1, 0, -1), 1);
    dlg_align_item_row(f, defaults, ok);

    // A margin field accepted: its value taken.
    auto margin = [&](int field, int fired, const char* fired_text, double* out) {
        char text[DLG_TEXT_SIZE];
        weld_field_text(f, field, fired, fired_text, text);
        // A refused text leaves *out alone, so the copy keeps its last accepted margin.
        if (!dlg_check_text_field(f, fired, field, m(MSG(6201)), text, 0)) return false;
        *out = strtod(text, nullptr);
        return true;
    };

    int run = 2, item = -1, value = 0;
    char text[DLG_TEXT_SIZE] = {};
    sys_go_on = 1;
    while (dlg_run(&run, f, &item, &value, text)) {
        for (const Option& o : options) dlg_set_button(f, 2, o.item);
        // An item below 0 changes nothing but still reaches the preview below, so the sample can
        // be drawn before any button has fired.
        if (item < 0) {
        } else if (item == back) {
            run = 0;
        } else if (item == cancel) {
            sys_go_on = 0;
            run = 0;
        } else if (item == ok) {
            // The vertical margin may already be in the copy when the horizontal one is refused;
            // the form then stays open and the caller's record is still untouched.
            if (margin(field_v, item, text, &copy.margin_v) && margin(field_h, item, text, &copy.margin_h)) {
                *state = copy;
                run = 0;
            }
        } else if (item == field_v || item == field_h) {
            margin(item, item, text, item == field_v ? &copy.margin_v : &copy.margin_h);
        } else if (item == defaults) {
            tol_state_reset(&copy, TOL_RESET_LAYOUT);
        } else {
            for (const Option& o : options) {
                if (item != o.item) continue;
                if (o.arrow) o.triangle ? tol_triangle_dialog(o.arrow) : tol_arrow_dialog(o.arrow);
                else level_into(o.pen);
            }
        }
        if (run && sys_go_on) {
            // The sample area is 100 units wide and its height follows the canvas proportions:
            // with char_height twice char_width, ch / cw is 16.8 / 30 and the height is 56.
            weld_canvas_begin(f, canvas, 100, 100 * ch / cw);
            // Mode 0 has to be set before the build, or the sample could be stored as real
            // entities.
            weld_add_mode = 0;
            tol_build_symbol(&copy);
            dlg_canvas_select(f, 0, canvas);
        }
        dlg_check_cancel(&run, item, cancel, 1);
    }
}
