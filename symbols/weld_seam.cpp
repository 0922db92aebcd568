/*
 * Places a seam as a series of equal circles, either around a circle or along a straight row. The
 * command alternates between ask, which fills the values in a dialog, and place, which takes two
 * points, previews the circles and stores them on Enter. weld_seam_circles computes the centres
 * for preview and result alike, so both agree. The global weld_add_mode decides whether emitted
 * arcs are stored; it is 1 only around the final build.
 */
#include "symbols/weld_seam.h"

#include <cmath>
#include <cstdio>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "symbols/weld_dialogs.h"
#include "symbols/weld_service.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

const char* m(int n) { return msg_text(n); }

enum { DRAG_MARK = 2321 };

// Lives in the command for all its rounds, so size and count reappear when the dialog is opened
// again.
struct Values {
    int pattern = 1;
    double size = 0;
    int32_t count = 0;
};

// Writes up to 64 bytes; a value of 0 is shown as an empty field.
void show(char* out, double v)
{
    if (v != 0) snprintf(out, 64, "%.2f", v);
    else out[0] = 0;
}

// The dialog; true when accepted.
bool ask(Values& v)
{
    weld_add_mode = 0;
    // The pattern starts at 1 each time, to match the radio button that is created checked.
    v.pattern = 1;
    DialogForm* f = dlg_new(m(MSG(6152)));
    dlg_add_text(&f, m(MSG(6153)), 40, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, m(MSG(6154)), 40, -1);
    int radio[2];
    radio[0] = dlg_add_button(&f, 2, "", m(MSG(6155)), 0, 0, 2, 1, DLG_F_CHECKED, -1);
    radio[1] = dlg_add_button(&f, 2, "", m(MSG(6156)), 0, 0, 2, 2, 0, -1);
    int current = radio[0];
    dlg_add_row_break(&f);
    dlg_add_text(&f, m(MSG(6157)), 35, -1);
    char shown[64];
    show(shown, v.size);
    const int size_field = dlg_add_field(&f, m(MSG(6158)), shown, 15, 0, 2, 1, DLG_F_FOCUS, -1);
    show(shown, v.count);
    const int count_field = dlg_add_field(&f, m(MSG(6159)), shown, 15, 0, 2, 2, 0, -1);
    dlg_add_row_break(&f);
    WeldButtons b = weld_add_closing_row(&f, 0);

    // Accepts sizes from 0.001 to 3000 and stores the value in v; the count below goes from 1 to
    // 500.
    auto check_size = [&](int fired, char* text) {
        return dlg_check_real_field(f, fired, size_field, m(MSG(6158)), &v.size, m(MSG(6259)), text, 0.001, 3000,
                                    3, 0, 0) != 0;
    };
    auto check_count = [&](int fired, char* text) {
        return dlg_check_int_field(f, fired, count_field, m(MSG(6159)), &v.count, m(MSG(6259)), text, 1, 500, 3,
                                   0, 0) != 0;
    };
    // A field typed into but not confirmed still counts at OK, once checked.
    auto pending = [&](int field, int fired, char* text) {
        char t[DLG_TEXT_SIZE];
        weld_field_text(f, field, fired, text, t);
        if (!t[0]) return true;
        // The -1 says that no field fired, so the check works on the text just read and not on the
        // event of the OK button.
        return field == size_field ? check_size(-1, t) : check_count(-1, t);
    };

    int run = 2, item = -1, value = 0;
    char text[DLG_TEXT_SIZE] = {};
    bool accepted = false;
    sys_go_on = 1;
    while (dlg_run(&run, f, &item, &value, text)) {
        if (item == radio[0] || item == radio[1]) {
            dlg_switch_radio(f, item, &current);
            v.pattern = item == radio[1] ? 2 : 1;
        } else if (item == size_field) {
            if (check_size(item, text)) dlg_set_item_flags(f, count_field, 6);
        } else if (item == count_field) {
            if (check_count(item, text)) dlg_set_item_flags(f, b.ok, 6);
        } else if (item == b.ok) {
            // The second field is checked only when the first has passed; after a failure the
            // dialog stays open.
            if (pending(size_field, item, text) && pending(count_field, item, text)) {
                accepted = true;
                run = 0;
            }
        } else if (item == b.back || item == b.cancel) {
            run = 0;
        }
        dlg_check_cancel(&run, item, b.back, 1);
    }
    // A command stopped meanwhile through sys_go_on does not count as accepted.
    return accepted && sys_go_on;
}

// The caller sets weld_add_mode first: 0 for the preview, 1 to store.
void build(const Values& v, Pt2 p1, Pt2 p2)
{
    for (const ArcGeom& a : weld_seam_circles(v.pattern, p1, p2, v.count, v.size)) weld_emit_arc_current(a);
}

enum Outcome { POINT = WELD_POINT, ENDED = WELD_POINT_ENDED, BACK = WELD_POINT_BACK, ENTER = WELD_POINT_ENTER };

Outcome get_point(int prompt, double* x, double* y)
{
    int o = weld_point_outcome(m(prompt), x, y);
    // Any other ending of the input ends the command like Esc.
    if (o == WELD_POINT_OTHER) o = WELD_POINT_ENDED;
    // The input flags are put back after every prompt, so that an ended input does not carry over
    // into the next prompt or the dialog.
    inp_break = 0;
    inp_enter_ends = 1;
    sys_go_on = 1;
    return (Outcome)o;
}

// The two points; true when Delete at the first point asks for the dialog.
bool place(const Values& v)
{
    const int first_prompt = v.pattern == 1 ? MSG(6162) : MSG(6163);
    const int second_prompt = v.pattern == 1 ? MSG(6163) : MSG(6165);
    bool preview = false, rubber = false;
    // Removes whichever of the rubber figure and the preview is showing. Both flags are cleared,
    // so it may be called repeatedly.
    auto tidy = [&]() {
        if (rubber) v.pattern == 1 ? weld_rubber_circle(0) : weld_rubber_line(0);
        rubber = false;
        if (preview) scr_mark_delete(DRAG_MARK);
        preview = false;
    };
    for (;;) {
        double x = 0, y = 0;
        Outcome o = get_point(first_prompt, &x, &y);
        // Enter means nothing before there is a first point, so the prompt is repeated.
        if (o == ENTER) continue;
        if (o != POINT) {
            tidy();
            return o == BACK;
        }
        const Pt2 p1 = {x, y};
        // Pattern 1 takes the first point as the centre of the circle, the other pattern as the
        // start of the row.
        if (v.pattern == 1) {
            weld_set_rubber_centre(x, y);
            weld_rubber_circle(1);
        } else {
            scr_set_ref_point(x, y);
            weld_rubber_line(1);
        }
        rubber = true;
        bool given = false;
        Pt2 p2 = p1;
        for (;;) {
            o = get_point(second_prompt, &x, &y);
            if (o == POINT) {
                // The old preview must go before the new one is drawn under the same mark. The
                // rubber figure goes with it and does not return for later second points.
                tidy();
                scr_set_draw_mode(0);
                scr_mark_begin(DRAG_MARK, 0);
                weld_add_mode = 0;
                build(v, p1, {x, y});
                scr_mark_end();
                scr_set_draw_mode(1);
                preview = true;
                p2 = {x, y};
                given = true;
                // Further points replace the second point until Enter stores the seam.
                continue;
            }
            if (o == ENTER) {
                tidy();
                // Enter without a second point uses the coordinates that get_point left in x and
                // y.
                if (!given) p2 = {x, y};
                weld_add_mode = 1;
                build(v, p1, p2);
                weld_add_mode = 0;
                return false;
            }
            tidy();
            // Back at the second point returns to the first point, not to the dialog.
            if (o == BACK) break;
            return false;
        }
    }
}

}  // namespace

std::vector<ArcGeom> weld_seam_circles(int pattern, Pt2 p1, Pt2 p2, int count, double size)
{
    std::vector<ArcGeom> out;
    const double r = size / 2;
    // The first circle lies on p2 and the rest follow counterclockwise around p1. With p1 = (0,
    // 0), p2 = (10, 0) and count 4 the centres are (10, 0), (0, 10), (-10, 0) and (0, -10).
    if (pattern == 1) {
        const double R = hypot(p2.x - p1.x, p2.y - p1.y), a0 = atan2(p2.y - p1.y, p2.x - p1.x);
        for (int k = 0; k < count; ++k) {
            const double a = a0 + k * (2 * kPi / count);
            out.push_back({p1.x + R * cos(a), p1.y + R * sin(a), r, 0, 360});
        }
    } else {
        for (int k = 0; k < count; ++k) {
            // Both ends of the row carry a circle: three from x = 0 to 10 lie at 0, 5 and 10. A
            // single circle sits on p1, which also avoids dividing by zero.
            const double t = count > 1 ? (double)k / (count - 1) : 0;
            out.push_back({p1.x + (p2.x - p1.x) * t, p1.y + (p2.y - p1.y) * t, r, 0, 360});
        }
    }
    return out;
}

void weld_seam_marks_cmd()
{
    Values v;
    bool again;
    do {
        again = false;
        // Only Back at the first point starts another round; a stored seam or a closed dialog ends
        // the command.
        if (ask(v)) again = place(v);
        view_redraw();
    } while (again);
}
