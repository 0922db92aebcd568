/*
 * Builds, previews and stores leader labels, and runs the command and two dialogs that set their
 * look. sheet_position_label_cmd loops over numbered states that collect two points and a text;
 * the preview and the stored label both come from sheet_label_build, so they agree in shape. The
 * look travels as a LabelLook in drawing units, taken from sheet_title_block_saved at the start
 * and written back after each dialog. The inputs report through sys_go_on, inp_back, inp_break and
 * inp_switch_hit, which have to be read and cleared before the next input starts.
 */
#include "annotate/sheet/sheet_labels.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "command/inp_point.h"
#include "command/lev_dialogs.h"
#include "command/weld_ent.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

char sheet_label_text[81] = "1";

namespace {

// The fullest label takes four records (leader, shelf or circle, text, mark), so arrays of
// MAX_PARTS have two to spare. sheet_label_build is given no length to check, so a new part has to
// keep within this size.
enum { MARK_PREVIEW = 32010, PREVIEW_COLOUR = 10, MAX_PARTS = 6 };

const char* m(int n) { return msg_text(n); }

// The whole record is cleared first, so a count or value that a caller leaves unset is zero.
EntityRecord start(int type, int colour)
{
    EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = (int16_t)type;
    e.colour = (int16_t)colour;
    e.line_type = 1;
    e.level = (int16_t)drw_header[DRW_HDR_LEVEL];
    return e;
}

// ints[0] is the point count and the reals are x, y pairs, so three points give n_reals 6. The
// caller keeps 2n within reals; here n is 2 or 3.
EntityRecord polyline(int colour, int n, const double* xy)
{
    EntityRecord e = start(ENT_LINE, colour);
    e.n_ints = 2;
    e.ints[0] = (int16_t)n;
    e.n_reals = (int16_t)(2 * n);
    for (int k = 0; k < 2 * n; ++k) e.reals[k] = xy[k];
    return e;
}

EntityRecord circle(int colour, double cx, double cy, double r)
{
    EntityRecord e = start(ENT_ARC, colour);
    const double v[5] = {cx, cy, r, 0, 360};
    e.n_reals = 5;
    for (int k = 0; k < 5; ++k) e.reals[k] = v[k];
    return e;
}

// Text beyond 79 bytes is cut, and ints[2] and n_text count the closing NUL, so "12" gives 3. Of
// the two points, rx, ry is the one the text belongs to and bx, by the lower left corner worked
// out by the builder.
EntityRecord text_record(const LabelLook& l, const char* text, double rx, double ry, double bx, double by)
{
    EntityRecord e = start(ENT_TEXT, l.text_colour);
    size_t n = std::strlen(text);
    if (n > 79) n = 79;
    e.n_ints = 5;
    e.ints[0] = 3, e.ints[1] = 1, e.ints[2] = (int16_t)(n + 1), e.ints[3] = (int16_t)l.font, e.ints[4] = -1;
    std::memcpy(e.text, text, n);
    e.text[n] = 0;
    e.n_text = (int16_t)(n + 1);
    const double v[9] = {rx, ry, l.height, 0, l.slant, l.width, 1.0, bx, by};
    e.n_reals = 9;
    for (int k = 0; k < 9; ++k) e.reals[k] = v[k];
    return e;
}

double sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The unit vector from (x1, y1) towards (x2, y2); false for equal points.
bool unit(double x1, double y1, double x2, double y2, double* ux, double* uy)
{
    double len = std::hypot(x2 - x1, y2 - y1);
    // The negated test refuses a NaN length along with zero; ux and uy are then left untouched.
    if (!(len > 0)) return false;
    *ux = (x2 - x1) / len, *uy = (y2 - y1) / len;
    return true;
}

// The old mark is deleted ahead of the test for equal points, so a label without length leaves no
// earlier preview on the screen.
void draw_preview(const LabelLook& l, const double* p1, const double* p2)
{
    scr_mark_delete(MARK_PREVIEW);
    if (p1[0] == p2[0] && p1[1] == p2[1]) return;
    LabelLook grey = l;
    grey.leader_colour = grey.second_colour = grey.text_colour = PREVIEW_COLOUR;
    double w = sheet_label_text[0] ? scr_text_width(sheet_label_text, l.height, l.width, l.font) : 0;
    EntityRecord parts[MAX_PARTS];
    int n = sheet_label_build(grey, p1[0], p1[1], p2[0], p2[1], sheet_label_text, w, parts);
    // Draw mode 0 holds while the mark is recorded and has to be put back to 1, with the colour
    // restored, or later drawing would go on in the preview's state.
    scr_set_draw_mode(0);
    scr_mark_set_origin(p2[0], p2[1]);
    scr_mark_begin(MARK_PREVIEW, 0);
    for (int k = 0; k < n; ++k) ent_draw_record(&parts[k]);
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
    weld_flush();
}

// Builds from the same arguments as draw_preview, but with the look's real colours, so the stored
// label lies where the preview was.
void store_label(const LabelLook& l, const double* p1, const double* p2)
{
    scr_mark_delete(MARK_PREVIEW);
    double w = sheet_label_text[0] ? scr_text_width(sheet_label_text, l.height, l.width, l.font) : 0;
    EntityRecord parts[MAX_PARTS];
    int n = sheet_label_build(l, p1[0], p1[1], p2[0], p2[1], sheet_label_text, w, parts);
    for (int k = 0; k < n; ++k) weld_ent_add(&parts[k]);
    weld_flush();
}

// A point input (fresh, absolute or typed) under a catalogue prompt, the
// input starting at *x, *y.
void ask_point(int msg, double* x, double* y)
{
    uint8_t flag = 1;
    inp_point_state = 0;
    sys_go_on = 1;
    inp_get_point(msg_text(msg), 1, &flag, x, y);
}

// Clears the flag so that one press acts once. Callers ask this ahead of sys_go_on, because after
// a switch a zero there does not mean that the command ends.
bool took_switch()
{
    if (!inp_switch_hit) return false;
    inp_switch_hit = 0;
    sys_go_on = 1;
    return true;
}

// True for Back alone. With inp_break set the flags stay as they are, so the caller ends the
// command and the break can still be seen further up.
bool stepped_back()
{
    if (!inp_back || inp_break) return false;
    inp_back = 0;
    sys_go_on = 1;
    return true;
}

// A field read as a number; false (message shown, naming the field) when
// it is none.
bool read_field(DialogForm* f, int field, int fired, const char* fired_text, double* out)
{
    char t[DLG_TEXT_SIZE];
    if (fired == field) std::snprintf(t, sizeof t, "%s", fired_text);
    else dlg_get_value(f, nullptr, t, DLG_WHAT_TEXT, field);
    double v;
    if (dlg_parse_real(t, &v, m(MSG(3806))) != 0) {
        // A wrong number is not a Cancel: the flags are cleared so that the dialog goes on and the
        // field can be corrected. *out is left unchanged.
        sys_go_on = 1, inp_back = inp_break = 0;
        return false;
    }
    *out = v;
    return true;
}

void number_field(DialogForm** f, int label, double v, int* index, int flags)
{
    char t[40];
    std::snprintf(t, sizeof t, "%g", v);
    *index = dlg_add_field(f, m(label), t, 10, 0, 0, 0, flags, -1);
}

// Saved numbers may be out of range; the dialogs then show font 2 or colour 1.
int font_shown(int font) { return font >= 1 && font <= 9 ? font : 2; }
int colour_shown(int c) { return c >= 1 && c <= 9 ? c : 1; }
// Fonts count from 1 and the table from 0, so font 3 is scr_font_names[2]; a number outside the
// table gives an empty name.
const char* font_name(int font) { return font >= 1 && font <= SCR_FONT_COUNT ? scr_font_names[font - 1] : ""; }

// The settings dialog of the command; 1 after OK or Back, 0 after Cancel
// or Esc.  The look is written back whatever way it closes.
int settings_dialog(LabelLook& l, double units)
{
    // The mark, the form and the five lengths reach l on OK, whereas a chosen colour and the text
    // settings are in l as soon as their own dialog returns. A later Cancel does not take those
    // back.
    DialogForm* f = dlg_new(m(MSG(2852)));
    dlg_add_label(&f, m(MSG(3800)), -1, -1);
    const int marks[4] = {MSG(3794), MSG(3795), MSG(3796), MSG(3807)};
    const int forms[3] = {MSG(3797), MSG(3798), MSG(3799)};
    int mark_b[4], form_b[4];
    // Mark k + 1 shares a row with form k + 1. There are four marks but three forms, so the last
    // row gets a blank disabled button as filler.
    for (int k = 0; k < 4; ++k) {
        dlg_add_row_break(&f);
        mark_b[k] = dlg_add_button(&f, 2, "", m(marks[k]), 0, 0, 2, 1, k + 1 == l.mark ? DLG_F_CHECKED : 0, -1);
        if (k < 3)
            form_b[k] = dlg_add_button(&f, 2, "", m(forms[k]), 0, 0, 2, 2, k + 1 == l.form ? DLG_F_CHECKED : 0, -1);
        else
            form_b[k] = dlg_add_button(&f, 2, "", "", 0, 0, 2, 2, DLG_F_DISABLED, -1);
    }
    // A mark outside 1 to 4 falls back to the dot and a form outside 1 to 3 to the shelf, which
    // also keeps the array index in range.
    int mark_now = mark_b[(l.mark >= 1 && l.mark <= 4 ? l.mark : 3) - 1];
    int form_now = form_b[(l.form >= 1 && l.form <= 3 ? l.form : 1) - 1];
    int fld[5];
    // The order matters: fields 0 to 2 belong to marks 1 to 3, field 3 to the shelf form and field
    // 4 to the circle form. enable_fields and fields_read both rely on it.
    double* values[5] = {&l.arrow, &l.tick, &l.dot, &l.shelf, &l.circle};
    const int labels[5] = {MSG(3801), MSG(3802), MSG(3803), MSG(3804), MSG(3805)};
    for (int k = 0; k < 5; ++k) {
        dlg_add_row_break(&f);
        number_field(&f, labels[k], *values[k], &fld[k], 0);
    }
    // Turns the chosen button indices back into mark and form numbers and opens just the lengths
    // these use: with the tick (2) and the circle (3), fields 1 and 4 are open and the rest
    // disabled. f is captured by reference because the adding calls take the form by address and
    // may change the pointer.
    auto enable_fields = [&] {
        int mk = 0, fm = 0;
        for (int k = 0; k < 4; ++k)
            if (mark_b[k] == mark_now) mk = k + 1;
        for (int k = 0; k < 3; ++k)
            if (form_b[k] == form_now) fm = k + 1;
        for (int k = 0; k < 5; ++k) {
            bool on = (k < 3 && mk == k + 1) || (k == 3 && fm == 1) || (k == 4 && fm == 3);
            dlg_set_item_flags(f, fld[k], on ? 0 : DLG_F_DISABLED);
        }
        return std::make_pair(mk, fm);
    };
    dlg_add_row_break(&f);
    int lead_b = dlg_add_button(&f, 3, m(MSG(3816)), "", 0, 0, 1, 1, 0, -1);
    int lead_s = dlg_add_sample(&f, 1, colour_shown(l.leader_colour), -1);
    dlg_add_row_break(&f);
    int second_b = dlg_add_button(&f, 3, m(MSG(3817)), "", 0, 0, 1, 1, 0, -1);
    int second_s = dlg_add_sample(&f, 1, colour_shown(l.second_colour), -1);
    dlg_add_row_break(&f);
    int text_b = dlg_add_button(&f, 3, m(MSG(3808)), "", 0, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, m(MSG(3791)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    int back = dlg_add_button(&f, 3, m(MSG(3792)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, m(MSG(3793)), "", 0, 0, 3, 3, 0, -1);
    enable_fields();
    // Every enabled field must read as a number before a button acts.
    auto fields_read = [&](int fired, const char* text, double* got) {
        auto [mk, fm] = enable_fields();
        for (int k = 0; k < 5; ++k) {
            // A disabled field keeps its present value, so got is complete although that text is
            // not read.
            got[k] = *values[k];
            bool on = (k < 3 && mk == k + 1) || (k == 3 && fm == 1) || (k == 4 && fm == 3);
            if (on && !read_field(f, fld[k], fired, text, &got[k])) return false;
        }
        return true;
    };
    int result = 1;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        int fired = value == -1 ? -1 : item;
        double got[5];
        if (fired == -1) {
        } else if (item == cancel) {
            result = 0, mode = 0;
        } else if (item == back) {
            // Back closes with result 1, like OK, but does not take over the fields.
            mode = 0;
        } else if (item >= mark_b[0] && (item == mark_b[0] || item == mark_b[1] || item == mark_b[2] || item == mark_b[3])) {
            dlg_switch_radio(f, item, &mark_now);
            enable_fields();
        } else if (item == form_b[0] || item == form_b[1] || item == form_b[2]) {
            dlg_switch_radio(f, item, &form_now);
            enable_fields();
        } else if (item == fld[0] || item == fld[1] || item == fld[2] || item == fld[3] || item == fld[4]) {
            double v;
            if (read_field(f, item, item, text, &v)) dlg_focus_next_field(f, 0);
        } else if (!fields_read(-1, "", got)) {
        } else if (item == lead_b || item == second_b) {
            int c = lev_choose_colour();
            if (sys_go_on) {
                (item == lead_b ? l.leader_colour : l.second_colour) = c;
                dlg_add_sample(&f, 1, c, item == lead_b ? lead_s : second_s);
            }
            // A break inside the chooser ends this dialog as well; Back there returns to it, hence
            // the clearing of inp_back.
            if (inp_break) result = 0, mode = 0;
            sys_go_on = 1, inp_back = 0;
        } else if (item == text_b) {
            sheet_label_text_dialog(&l.font, &l.height, &l.slant, &l.width, &l.gap, &l.text_colour);
            if (inp_break) result = 0, mode = 0;
            sys_go_on = 1, inp_back = 0;
        } else if (item == ok) {
            auto [mk, fm] = enable_fields();
            l.mark = mk ? mk : l.mark;
            l.form = fm ? fm : l.form;
            for (int k = 0; k < 5; ++k) *values[k] = got[k];
            mode = 0;
        }
        if (mode != 0) dlg_check_cancel(&mode, fired, back, 1);
    }
    if (inp_break) result = 0;
    sheet_label_keep(l, units);
    return result;
}

} // namespace

// Drawing units times this factor give the saved millimetres. Scale 2 in an inch drawing gives
// 50.8, so a saved height of 5.08 is 0.1 in the drawing.
double sheet_label_units()
{
    double s = drw_values[DRW_VAL_SCALE];
    // The negated test also catches NaN. The result is thus a positive number, and
    // sheet_label_look can divide by it.
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    return drw_is_inch() ? s * 25.4 : s;
}

LabelLook sheet_label_look(double x)
{
    // Slant and width are not lengths and are copied without the division. The places in ints,
    // reals_a and reals_b must match those in sheet_label_keep.
    const TitleBlockSaved& t = sheet_title_block_saved;
    LabelLook l;
    l.mark = t.ints[0], l.form = t.ints[1], l.font = t.ints[2];
    l.leader_colour = t.ints[3], l.second_colour = t.ints[4], l.text_colour = t.ints[5];
    l.shelf = t.reals_a[0] / x, l.circle = t.reals_a[1] / x, l.arrow = t.reals_a[2] / x, l.tick = t.reals_a[3] / x;
    l.dot = t.reals_b[0] / x, l.height = t.reals_b[1] / x, l.slant = t.reals_b[2], l.gap = t.reals_b[3] / x;
    l.width = t.reals_b[4];
    return l;
}

// Undoes the division of sheet_label_look: with x 2 a saved arrow of 5 is 2.5 in the look and 5
// again here.
void sheet_label_keep(const LabelLook& l, double x)
{
    TitleBlockSaved& t = sheet_title_block_saved;
    const int32_t ints[6] = {l.mark, l.form, l.font, l.leader_colour, l.second_colour, l.text_colour};
    std::memcpy(t.ints, ints, sizeof ints);
    t.reals_a[0] = l.shelf * x, t.reals_a[1] = l.circle * x, t.reals_a[2] = l.arrow * x, t.reals_a[3] = l.tick * x;
    t.reals_b[0] = l.dot * x, t.reals_b[1] = l.height * x, t.reals_b[2] = l.slant, t.reals_b[3] = l.gap * x;
    t.reals_b[4] = l.width;
}

// Appends the lines of the form, then the text, then the mark to out and returns the number
// written. It touches neither screen nor drawing, which lets preview and storing share it. w has
// to be measured with the font, height and width in l, or the text stands off centre.
int sheet_label_build(const LabelLook& l, double x1, double y1, double x2, double y2, const char* text,
                      double w, EntityRecord* out)
{
    int n = 0;
    double h = l.height, g = l.gap;
    // The point the arrow lines up with: the label point, except that the shelf form moves it to
    // the shelf's end, where its leader stops.
    double far_x = x2, far_y = y2;
    bool has_text = text && text[0];
    if (l.form == LABEL_END) {
        const double leader[4] = {x1, y1, x2, y2};
        out[n++] = polyline(l.leader_colour, 2, leader);
        if (has_text) {
            double dx = x2 - x1, dy = y2 - y1, bx, by;
            // A level leader has the text beyond its end, centred on the line; to the left the
            // text is moved back by its own width. Equal points give no side, and the text starts
            // at x2.
            if (dy == 0) {
                by = y2 - h / 2;
                bx = dx > 0 ? x2 + g : (dx < 0 ? x2 - w - g : x2);
            } else if (dx == 0) {
                bx = x1 - w / 2;
                by = dy > 0 ? y2 + g : y2 - g - h;
            } else {
                // e is how far the leader's direction runs sideways over half the text height.
                // Compared with half the width it tells whether the extended leader would cross
                // the side of the text box or its top or bottom, so that the middle of the text
                // can lie on the leader's line, apart from the gap.
                double e = dx * h / (2 * dy);
                // A shallow leader: with dx 4, dy 1, h 2 and w 6, e is 4 and not below 3. The text
                // goes beside the end and its middle is lifted by 1 * 6 / 8 = 0.75 above y2.
                if (std::fabs(e) >= w / 2) {
                    bx = dx > 0 ? x2 + g : x2 - w - g;
                    by = y2 - h / 2 + dy * w / (2 * std::fabs(dx));
                } else {
                    // A steep leader: with dx 1, dy 2, h 4 and w 10, e is 1, so the text starts at
                    // x2 - 4 instead of x2 - 5, shifted the way the leader leans. sign(dy) takes
                    // out the sign that the division by dy gave e.
                    bx = x2 - w / 2 + e * sign(dy);
                    by = dy > 0 ? y2 + g : y2 - g - h;
                }
            }
            out[n++] = text_record(l, text, x2, y2, bx, by);
        }
    } else if (l.form == LABEL_CIRCLE) {
        double r = l.circle / 2, ux = 0, uy = 0;
        out[n++] = circle(l.leader_colour, x2, y2, r);
        if (unit(x1, y1, x2, y2, &ux, &uy)) {
            double len = std::hypot(x2 - x1, y2 - y1);
            // A leader that would end inside the circle is left out.
            if (len > r) {
                // The leader stops on the rim: with r 5, one from (0, 0) to (20, 0) ends at (15,
                // 0).
                const double leader[4] = {x1, y1, x2 - r * ux, y2 - r * uy};
                out[n++] = polyline(l.leader_colour, 2, leader);
            }
        }
        if (has_text) out[n++] = text_record(l, text, x2, y2, x2 - w / 2, y2 - h / 2);
    } else {
        // A form number that is neither end nor circle is drawn as a shelf, so an odd saved value
        // still gives a label.
        double half = l.shelf / 2;
        // The leader joins the shelf at the end nearer to the marked point. With a shelf of 10 and
        // the label point at (50, 30), a start at x 0 joins at 45 and one at x 80 at 55; equal x
        // takes the left end.
        double xs = x1 > x2 ? x2 + half : x2 - half;
        far_x = xs;
        const double leader[4] = {x1, y1, xs, y2};
        const double shelf[4] = {x2 - half, y2, x2 + half, y2};
        out[n++] = polyline(l.leader_colour, 2, leader);
        out[n++] = polyline(l.second_colour, 2, shelf);
        if (has_text) out[n++] = text_record(l, text, x2 - w / 2, y2 + g, x2 - w / 2, y2 + g);
    }
    double ux, uy;
    // unit fails for equal points; arrow and tick are then left out, as they have no direction.
    if (l.mark == LABEL_MARK_ARROW && unit(x1, y1, far_x, far_y, &ux, &uy)) {
        double a = l.arrow, nx = -uy, ny = ux;
        // An open head of three points with its tip on x1, y1. For an arrow of 4 on a level leader
        // to the right, the two ends lie at x1 + 5, one unit above and one below.
        const double pts[6] = {x1 + 1.25 * a * ux + 0.25 * a * nx, y1 + 1.25 * a * uy + 0.25 * a * ny, x1, y1,
                               x1 + 1.25 * a * ux - 0.25 * a * nx, y1 + 1.25 * a * uy - 0.25 * a * ny};
        out[n++] = polyline(l.leader_colour, 3, pts);
    } else if (l.mark == LABEL_MARK_TICK && unit(x1, y1, x2, y2, &ux, &uy)) {
        // l.tick is measured to each side, so the whole stroke is twice as long.
        double t = l.tick, nx = -uy, ny = ux;
        const double pts[4] = {x1 + t * nx, y1 + t * ny, x1 - t * nx, y1 - t * ny};
        out[n++] = polyline(l.second_colour, 2, pts);
    } else if (l.mark == LABEL_MARK_DOT) {
        // The dot needs no direction, so it is made for equal points too. l.dot is a diameter.
        out[n++] = circle(l.second_colour, x1, y1, l.dot / 2);
    }
    return n;
}

std::string sheet_label_next_text(const std::string& text)
{
    const char* s = text.c_str();
    char* end;
    // strtol sets errno on overflow but does not reset it, so it is cleared first. end stays at s
    // when there are no digits, which covers an empty text. INT_MAX itself is refused so that v +
    // 1 fits where long is no wider than int.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // A whole number only: digits with an optional sign, nothing after them.
    if (end == s || *end || errno || v >= INT_MAX || v < INT_MIN) return text;
    // "9" gives "10", "-1" gives "0", and "007" gives "8", as leading zeros are lost.
    return std::to_string(v + 1);
}

// OK stores the font and the four numbers together, but a chosen colour is written to *colour at
// once and stays after Cancel. The return of 0 covers both Back and Cancel; the caller tells them
// apart by inp_back and inp_break.
int sheet_label_text_dialog(int* font, double* height, double* slant, double* width, double* gap, int* colour)
{
    int f_now = font_shown(*font), c_now = colour_shown(*colour);
    DialogForm* f = dlg_new(m(MSG(2852)));
    int fld[4];
    double* values[4] = {height, slant, width, gap};
    const int labels[4] = {MSG(3810), MSG(3811), MSG(3812), MSG(3813)};
    for (int k = 0; k < 4; ++k) {
        if (k) dlg_add_row_break(&f);
        number_field(&f, labels[k], *values[k], &fld[k], k == 0 ? DLG_F_FOCUS : 0);
    }
    dlg_add_row_break(&f);
    int font_b = dlg_add_button(&f, 3, m(MSG(3809)), "", 0, 0, 1, 1, 0, -1);
    int font_l = dlg_add_label(&f, font_name(f_now), 14, -1);
    dlg_add_row_break(&f);
    int colour_b = dlg_add_button(&f, 3, m(MSG(3818)), "", 0, 0, 1, 1, 0, -1);
    int colour_s = dlg_add_sample(&f, 1, c_now, -1);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, m(MSG(3791)), "", 0, 0, 3, 1, 0, -1);
    int back = dlg_add_button(&f, 3, m(MSG(3792)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, m(MSG(3793)), "", 0, 0, 3, 3, 0, -1);
    int stored = 0;
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        int fired = value == -1 ? -1 : item;
        double got[4];
        bool all = true;
        // For anything but Back and Cancel all four fields have to read as numbers. The loop stops
        // at the first bad one, so a single message shows.
        if (fired != -1 && item != back && item != cancel)
            for (int k = 0; k < 4 && all; ++k) all = read_field(f, fld[k], fired, text, &got[k]);
        if (fired == -1) {
        } else if (item == cancel) {
            sys_go_on = 0, inp_break = 1, mode = 0;
        } else if (item == back) {
            sys_go_on = 0, inp_back = 1, mode = 0;
        } else if (!all) {
        } else if (item == fld[0] || item == fld[1] || item == fld[2] || item == fld[3]) {
            dlg_focus_next_field(f, 0);
        } else if (item == font_b) {
            // The chooser works on a copy, so leaving it without a choice keeps the font shown.
            int chosen = f_now;
            scr_choose_font(&chosen);
            if (sys_go_on) {
                f_now = chosen;
                dlg_add_label(&f, font_name(f_now), 14, font_l);
            }
            // inp_break is cleared as well, so a Cancel in the font chooser returns to this dialog
            // and does not end the command.
            sys_go_on = 1, inp_back = inp_break = 0;
        } else if (item == colour_b) {
            int c = lev_choose_colour();
            if (sys_go_on) {
                c_now = c;
                *colour = c;
                dlg_add_sample(&f, 1, c, colour_s);
            }
            sys_go_on = 1, inp_back = inp_break = 0;
        } else if (item == ok) {
            *font = f_now;
            for (int k = 0; k < 4; ++k) *values[k] = got[k];
            stored = 1;
            mode = 0;
        }
        if (mode != 0) dlg_check_cancel(&mode, fired, back, 1);
    }
    return stored;
}

// States: 1 settings, 2 marked point, 3 label point, 5 text, 6 storing, 7 counting on and back to
// 2; 30 and 31 ask for a spacing; 0 ends. Back leads from 5 to 3, 3 to 2 and 2 to 1. The switch
// opens the settings in 2, the spacing in 3 and the text settings in 5.
int sheet_position_label_cmd()
{
    double units = sheet_label_units();
    LabelLook look = sheet_label_look(units);
    // prev is the last label point and step the spacing to the next. A step of (0, 0) means that
    // no spacing is known and nothing is offered.
    double prev[2] = {0, 0}, step[2] = {0, 0}, p1[2] = {0, 0}, p2[2] = {0, 0}, first[2] = {0, 0};
    char kept[sizeof sheet_label_text];
    int state = 2;
    while (state) {
        switch (state) {
        case 1:
            scr_mark_delete(MARK_PREVIEW);
            state = settings_dialog(look, units) ? 2 : 0;
            sys_go_on = 1, inp_back = 0;
            break;
        case 2:
            scr_mark_delete(MARK_PREVIEW);
            inp_switch_allowed = 1;
            ask_point(MSG(3787), &p1[0], &p1[1]);
            inp_switch_allowed = 0;
            if (took_switch()) {
                state = 1;
            } else if (!sys_go_on) {
                state = stepped_back() ? 1 : 0;
            } else {
                // With a known spacing the next label point is offered and previewed, ready for
                // Enter in state 3. Otherwise p2 is made equal to p1, which state 3 takes as no
                // label point yet.
                if (step[0] != 0 || step[1] != 0) {
                    p2[0] = prev[0] + step[0], p2[1] = prev[1] + step[1];
                    draw_preview(look, p1, p2);
                } else {
                    p2[0] = p1[0], p2[1] = p1[1];
                }
                state = 3;
            }
            break;
        case 3: {
            // The input works on q, so that p2, the point shown, survives Enter, Back and the
            // switch.
            double q[2] = {p2[0], p2[1]};
            inp_enter_ends = 1;
            inp_switch_allowed = 1;
            ask_point(MSG(3788), &q[0], &q[1]);
            inp_switch_allowed = 0;
            // The value 2 reports that Enter ended the input. It confirms the point shown; while
            // p2 equals p1 there is none, and the same state asks again.
            if (inp_enter_ends == 2) {
                inp_enter_ends = 0;
                sys_go_on = 1;
                if (p2[0] != p1[0] || p2[1] != p1[1]) state = 5;
                break;
            }
            inp_enter_ends = 0;
            if (took_switch()) {
                state = 30;
            } else if (!sys_go_on) {
                state = stepped_back() ? 2 : 0;
            } else {
                // A given point just moves the preview. The state stays 3, so further points can
                // be tried until Enter.
                p2[0] = q[0], p2[1] = q[1];
                draw_preview(look, p1, p2);
            }
            break;
        }
        case 5: {
            std::memcpy(kept, sheet_label_text, sizeof kept);
            scr_prompt_clear();
            prompt_append(m(MSG(3789)));
            inp_switch_allowed = 1;
            // Typing goes into a copy, so the shared text takes the entry after the input was
            // confirmed.
            char edit[sizeof sheet_label_text];
            std::memcpy(edit, sheet_label_text, sizeof edit);
            prompt_read_text(8, edit);
            inp_switch_allowed = 0;
            if (took_switch()) {
                sheet_label_text_dialog(&look.font, &look.height, &look.slant, &look.width, &look.gap,
                                        &look.text_colour);
                // Kept ahead of the test for a break, because a colour chosen in the dialog is
                // already in look.
                sheet_label_keep(look, units);
                if (inp_break) {
                    state = 0;
                    break;
                }
                sys_go_on = 1, inp_back = 0;
                draw_preview(look, p1, p2);
            } else if (!sys_go_on) {
                std::memcpy(sheet_label_text, kept, sizeof kept);
                state = stepped_back() ? 3 : 0;
            } else {
                std::snprintf(sheet_label_text, sizeof sheet_label_text, "%s", edit);
                state = 6;
            }
            break;
        }
        case 6: {
            bool both = step[0] != 0 && step[1] != 0;
            // A label off the offered point in both x and y breaks a slanting series. With prev
            // (120, 60) and step (20, 10) the offer is (140, 70); a label at (200, 90) clears step
            // and prev, and the next label gets no offer.
            if (both && p2[0] != prev[0] + step[0] && p2[1] != prev[1] + step[1]) step[0] = step[1] = prev[0] = prev[1] = 0;
            // Labels at (100, 50) and (120, 50) give step (20, 0) and the next offer (140, 50).
            // The step has to be taken before prev is overwritten below.
            if (prev[0] != 0 && prev[1] != 0) step[0] = p2[0] - prev[0], step[1] = p2[1] - prev[1];
            prev[0] = p2[0], prev[1] = p2[1];
            store_label(look, p1, p2);
            state = 7;
            break;
        }
        case 7:
            // sheet_label_next_text returns a string of its own, so the source and target of this
            // copy do not overlap.
            std::snprintf(sheet_label_text, sizeof sheet_label_text, "%s",
                          sheet_label_next_text(sheet_label_text).c_str());
            state = 2;
            break;
        case 30:
            ask_point(MSG(3814), &first[0], &first[1]);
            if (!sys_go_on) {
                if (stepped_back()) {
                    draw_preview(look, p1, p2);
                    state = 3;
                } else {
                    state = 0;
                }
            } else {
                state = 31;
            }
            break;
        case 31: {
            double second[2] = {first[0], first[1]};
            ask_point(MSG(3815), &second[0], &second[1]);
            if (!sys_go_on) {
                state = stepped_back() ? 30 : 0;
            } else {
                // Two points set the spacing without storing a label: (10, 10) and (30, 10) give
                // step (20, 0), and the label point is offered at (50, 10), one step past the
                // second.
                step[0] = second[0] - first[0], step[1] = second[1] - first[1];
                prev[0] = second[0], prev[1] = second[1];
                p2[0] = second[0] + step[0], p2[1] = second[1] + step[1];
                draw_preview(look, p1, p2);
                state = 3;
            }
            break;
        }
        default:
            state = 0;
        }
    }
    // The endings meet here, so no preview, Enter setting or switch permission is left to the next
    // command.
    scr_mark_delete(MARK_PREVIEW);
    inp_enter_ends = 0;
    inp_switch_allowed = 0;
    return 0;
}
