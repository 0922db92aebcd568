/*
 * Asks for a value and a sign variant, then places signs one after another until the user leaves.
 * Each round picks a carrier into a Place, turns the position point into tip, turning and side,
 * builds the whole dimension record from those and previews it; Enter stores it. The same locate
 * and build steps serve the moving pointer and a given point, so the preview on screen is the
 * record that Enter adds. Control runs on shared input flags: a cleared sys_go_on means the input
 * was left, and inp_back without inp_break means one step back. Code that handles a step back must
 * set sys_go_on and clear inp_back before asking again.
 */
#include "annotate/dimension/dim_roughness.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "annotate/text/text_dialog.h"
#include "annotate/text/text_place.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

// Empty only until the first run puts in a default; the dialog writes a space for an empty entry,
// so a value blanked by the user is not replaced by that default.
char sym_rough_value[32];
// Both at 1 select the sign closed by a bar. With not_basic 0 the sign stays open whatever
// no_circle holds; 1 and 0 give the circle.
uint8_t sym_rough_not_basic = 1, sym_rough_no_circle = 1;

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = 180.0 / kPi;
enum { MARK_EXTENSION = 32604 };

void seg(EntityRecord* r, double x1, double y1, double x2, double y2)
{
    double s[4] = {x1, y1, x2, y2};
    dim_add_element(r, DIM_EL_SEGMENT, s, 4);
}

// Falls back to 1 when the stored scale is zero, negative or not finite, so lengths multiplied by
// it stay usable.
double drawing_scale()
{
    double s = drw_values[DRW_VAL_SCALE];
    return s > 0 && std::isfinite(s) ? s : 1.0;
}

}  // namespace

// Lays the sign out upright with its tip at (x0, y0), then turns and scales the finished record
// about that tip, which therefore stays on the carrier. The text fields and counts are set before
// the elements are added, and the kind code closes the record.
void sym_roughness_build(EntityRecord* r, double x0, double y0, double angle, int far, int free, int level)
{
    // Written as a negated range so that a NaN width factor fails it too; the repaired value goes
    // back into the shared setting.
    if (!(dim_text_width_factor >= 0.05 && dim_text_width_factor <= 20)) dim_text_width_factor = 1.0;
    const double h = dim_text_height, w = dim_text_width_factor;
    std::memset(r, 0, sizeof *r);
    r->type = ENT_DIMENSION;
    r->colour = (int16_t)drw_header[DRW_HDR_COLOUR];
    r->level = (int16_t)drw_header[DRW_HDR_LEVEL];
    r->line_type = 1;
    const char* value = sym_rough_value[0] ? sym_rough_value : " ";
    int L = (int)std::strlen(value);
    std::memcpy(r->text, value, (size_t)L + 1);
    // The count includes the terminating zero: "3.2" gives 4 here and in ints[2].
    r->n_text = (int16_t)(L + 1);
    r->ints[0] = 3, r->ints[1] = 1, r->ints[2] = (int16_t)(L + 1), r->ints[3] = (int16_t)drw_header[DIM_HDR_FONT];
    r->n_ints = 4;
    const bool circle = sym_rough_not_basic && !sym_rough_no_circle, bar = sym_rough_not_basic && sym_rough_no_circle;
    // The circle reaches 0.433 h above its centre at height h, so the text is raised by the same
    // amount to clear it.
    const double c = circle ? 0.433 * h : 0;
    double tx, ty;
    // The near text ends at x0 + h/2: with h = 3.5, w = 1 and "3.2" it starts at x0 - 8.75 and is
    // 10.5 long. The far text is written at 180 degrees and hangs down from its base line, so 2.33
    // h puts it in the same band, 1.33 h to 2.33 h above the tip.
    if (!far) tx = x0 + h / 2 - L * w * h, ty = y0 + 1.33 * h + c;
    else tx = x0 + w * h / 2, ty = y0 + 2.33 * h + c;
    // The text point is held twice, in reals 0 and 1 and again in 7 and 8; whatever moves one pair
    // must move the other, as the level branch below does.
    r->reals[0] = r->reals[7] = tx;
    r->reals[1] = r->reals[8] = ty;
    r->reals[2] = h;
    r->reals[3] = far ? 180 : 0;
    r->reals[4] = dim_text_slant;
    r->reals[5] = w;
    r->reals[6] = text_spacing;
    r->n_reals = 9;
    // The bar joins the two legs at height h, where the long leg has reached x0 + h/2.
    if (bar) seg(r, x0 + h / 2, y0 + h, x0 - h / 2, y0 + h);
    seg(r, x0 - h / 2, y0 + h, x0, y0);
    seg(r, x0, y0, x0 + h, y0 + 2 * h);
    if (circle) {
        // The centre is 0.447 h away from both legs, so a radius of 0.433 h just fits between
        // them.
        double k[5] = {x0, y0 + h, 0.433 * h, 0, 360};
        dim_add_element(r, DIM_EL_ARC, k, 5);
    }
    dim_end_record(r, DIM_ROUGHNESS);
    // A far sign gets an extra half turn, which brings its text, laid out at 180 degrees, back to
    // the reading direction.
    double turn = angle + (far ? kPi : 0);
    ed_ent_rotate(r, x0, y0, turn * kDeg);
    if (free) ed_ent_scale(r, x0, y0, 1.6);
    // Horizontal text cannot simply turn with the sign. Its anchor beside the short leg is turned
    // about the tip, then shifted by the text width or part of the height, depending on the final
    // direction, to keep the text off the strokes. For a near sign with A = 0, h = 3.5 and "3.2",
    // the text starts at x0 - 1.75 - 10.5 = x0 - 12.25.
    if (level) {
        double bx = x0 - h / 2, by = y0 + 1.75 * h;
        dim_rotate_about(&bx, &by, turn, x0, y0);
        double A = turn * kDeg, W = L * h;
        if (!far) {
            if (A > -30) bx -= W;
            if (A < -60) by -= h / 2;
        } else if (A > 90 && A < 135) {
            bx -= W;
            if (A > 120) by -= h / 2;
        } else if (A >= 135 && A < 225) {
            by -= 0.7 * h;
        } else if (A >= 225) {
            by -= 1.1 * h;
        }
        r->reals[0] = r->reals[7] = bx;
        r->reals[1] = r->reals[8] = by;
        r->reals[3] = 0;
    }
}

// Works on a local variant number and the field's text, and writes the caller's flags and value
// only on OK, so any other way out leaves them as they were.
int sym_roughness_dialog(uint8_t* not_basic, uint8_t* no_circle, char* value, EntityRecord* work)
{
    (void)work;
    static const char* const point[10] = {"25", "12.5", "6.3", "3.2", "1.6", "0.8", "0.4", "0.2", "0.1", "0.05"};
    static const char* const comma[10] = {"25", "12,5", "6,3", "3,2", "1,6", "0,8", "0,4", "0,2", "0,1", "0,05"};
    const char* const* values = drw_header[DIM_HDR_POINT] != 0 ? point : comma;
    // The ten values are packed one after another, each with its terminating zero; they take 41
    // bytes.
    char list[128];
    int at = 0;
    for (int k = 0; k < 10; ++k) {
        int n = (int)std::strlen(values[k]) + 1;
        std::memcpy(list + at, values[k], (size_t)n);
        at += n;
    }
    scr_prompt_clear();
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(6505)), 50, -1);
    dlg_add_row_break(&f);
    // 0 is the open sign, 1 the one with the bar, 2 the one with the circle; the OK branch turns
    // the number back into the two flags by the same rule.
    int variant = !*not_basic ? 0 : *no_circle ? 1 : 2;
    static const int labels[3] = {MSG(6506), MSG(6507), MSG(6508)};
    int radio[3], current = -1;
    for (int k = 0; k < 3; ++k) {
        radio[k] = dlg_add_button(&f, 2, "", msg_text(labels[k]), 0, 0, 3, k + 1, k == variant ? DLG_F_CHECKED : 0, -1);
        if (k == variant) current = radio[k];
    }
    dlg_add_row_break(&f);
    // The list and the field each have a row of their own: a row is laid out
    // at the height of its first item, which the list's rows would overrun.
    int i_list = dlg_add_choice_list(&f, list, msg_text(MSG(6513)), 8, 6, 0, 10, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int i_field = dlg_add_field(&f, msg_text(MSG(6509)), value, 12, 0, 1, 1, 0, -1);
    dlg_link_list_field(f, i_list, i_field);
    dlg_add_row_break(&f);
    int i_text = dlg_add_button(&f, 3, msg_text(MSG(6510)), "", 0, 0, 4, 1, 0, -1);
    ed_input::DialogButtons b;
    b.ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 4, 2, DLG_F_FOCUS, -1);
    b.back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
    b.cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
    int run = 2, item, v, ok = 0;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &v, text)) {
        if (run != 1) continue;
        bool fired = v != -1;
        if (ed_input::left_dialog(b, item, fired, &run)) continue;
        for (int k = 0; k < 3; ++k)
            if (fired && item == radio[k]) dlg_switch_radio(f, item, &current), variant = k;
        if (fired && item == i_list && v >= 0 && v < 10) {
            // The last argument is the index of the field made above instead of -1, so the chosen
            // value goes into that field, where it can still be edited.
            dlg_add_field(&f, msg_text(MSG(6509)), values[v], 12, 0, 1, 1, 0, i_field);
        } else if (fired && item == i_text) {
            text_params_dialog(13, nullptr, 2);
            // Stepping back from the text settings returns to this dialog; any other abort closes
            // it without OK.
            if (!sys_go_on && inp_back && !inp_break) sys_go_on = 1, inp_back = 0;
            else if (!sys_go_on) run = 0;
        } else if (fired && item == b.ok) {
            char t[DLG_TEXT_SIZE] = "";
            int32_t unused = 0;
            dlg_get_value(f, &unused, t, DLG_WHAT_TEXT, i_field);
            // The limit is the size of sym_rough_value, not of the argument, so value must have
            // room for 32 bytes. Longer entries are cut to 31 characters, and an empty one becomes
            // a space.
            std::snprintf(value, sizeof sym_rough_value, "%s", t[0] ? t : " ");
            *not_basic = variant != 0;
            *no_circle = variant != 2;
            ok = 1;
            run = 0;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
    if (ok) sys_go_on = 1;
    return ok;
}

namespace {

enum Carrier { FREE, LINE, ARC };

// What a sign stands on: s is filled for LINE, arc for ARC, and neither is read for FREE.
struct Place {
    Carrier kind = FREE;
    double s[4] = {};        // the line or extension line carrying the sign
    double arc[5] = {};
    bool extended = false;   // s is a new segment lengthening an extension line
    EntityRecord ext;        // that segment as a line entity
};

}  // namespace

// Compares the squared distances from the point to its foot on each of the two extension lines and
// copies the nearer into s; on a tie the first wins. When it returns 0, s is untouched.
int sym_roughness_carrier(EntityNode* node, double px, double py, double* s)
{
    EntityRecord e;
    ent_get(&e, node);
    // The kind code is the last integer of the record. Hidden kinds are shifted below -16 and are
    // brought back first, so one list of refused kinds serves both.
    int code = e.n_ints > 0 ? e.ints[e.n_ints - 1] : 0;
    if (code < -16) code += DIM_HIDDEN_SHIFT;
    if (code == -1 || code == -5 || code == -6 || code == -8 || code == -9) return 0;
    // The extension lines follow the text part of 7 + 2 lines reals: 9 for one line, 13 for three.
    // Both need 8 reals from there, hence the length test.
    int at = e.ints[1] == 3 ? 13 : 9;
    if (at + 8 > e.n_reals) return 0;
    double best = -1;
    for (int k = 0; k < 2; ++k) {
        const double* r = e.reals + at + 4 * k;
        Seg2 l = {r[0], r[1], r[2], r[3]};
        double fx = r[0], fy = r[1];
        geo_foot_point(px, py, &l, &fx, &fy);
        double d = geo_dist_sq(px, py, fx, fy);
        if (best < 0 || d < best) best = d, std::memcpy(s, r, sizeof(double) * 4);
    }
    return 1;
}

// Drops the point onto the line for the tip, brings the line's direction into a readable half
// turn, then decides the side from the direction in which the point lies from its foot.
void sym_roughness_on_line(const double* s, double qx, double qy, double* tx, double* ty, double* a, int* far)
{
    Seg2 l = {s[0], s[1], s[2], s[3]};
    *tx = qx, *ty = qy;
    geo_foot_point(qx, qy, &l, tx, ty);
    *a = geo_seg_angle(&l);
    // Brings the direction into a window half a turn wide, about -86 to 94 degrees, so the way the
    // line was drawn does not matter: a line drawn right to left, at 3.1416, becomes 0.
    if (*a > 1.6408) *a -= kPi;
    else if (*a < -1.5008) *a += kPi;
    double nx = -std::sin(*a), ny = std::cos(*a);
    // Signed distance of the point along the normal, which is a turned left by a quarter turn.
    double t = (qx - *tx) * nx + (qy - *ty) * ny;
    double px = *tx + t * nx, py = *ty + t * ny;
    // These limits are the window of a moved by a quarter turn (-1.5008 + 1.5708 = 0.07), so the
    // normal side counts as near; change both together. On a horizontal line a point above gives d
    // = 1.57, near; one below gives -1.57, far. A point on the line itself gives 0, which counts
    // as far.
    double d = px == *tx && py == *ty ? 0 : std::atan2(py - *ty, px - *tx);
    *far = -3.0716 < d && d < 0.07;
}

namespace {

enum Step { PLACED, TO_DIALOG, END };

// Loops until a usable carrier is picked, the free sign is chosen, or the user leaves. The first
// switch key chooses a free sign, the second asks for a dimension whose extension line is to be
// lengthened.
Step pick_carrier(Place* pl, bool preview)
{
    for (;;) {
        char prompt[240];
        std::snprintf(prompt, sizeof prompt, "%s%s%s", msg_text(MSG(1102)), msg_text(MSG(1103)),
                      preview ? msg_text(MSG(1524)) : "");
        // The selection filter is shared by other commands, so it is put back after each pick,
        // before any branch can return.
        int32_t kept = ent_sel_kinds;
        ent_sel_kinds = 0x4086;
        inp_switch_allowed = inp_switch2_allowed = 1;
        int result = 0;
        double rect[4], px = 0, py = 0;
        EntityNode* node = nullptr;
        uint8_t flag = 1;
        sys_go_on = 1;
        inp_pick_entity(prompt, 0, &flag, &result, rect, &px, &py, &node);
        inp_switch_allowed = inp_switch2_allowed = 0;
        ent_sel_kinds = kept;
        bool extension_mode = false;
        if (!sys_go_on) {
            if (inp_switch_hit) {
                inp_switch_hit = 0, sys_go_on = 1;
                pl->kind = FREE;
                return PLACED;
            }
            if (!inp_switch2_hit) return inp_back && !inp_break ? (sys_go_on = 1, inp_back = 0, TO_DIALOG) : END;
            inp_switch2_hit = 0, sys_go_on = 1;
            ent_sel_kinds = 0x80;
            inp_pick_entity(msg_text(MSG(1104)), 0, &flag, &result, rect, &px, &py, &node);
            ent_sel_kinds = kept;
            if (!sys_go_on) {
                if (inp_back && !inp_break) {
                    sys_go_on = 1, inp_back = 0;
                    continue;
                }
                return END;
            }
            extension_mode = true;
        }
        if (result != 1 || !node) continue;
        int type = node->type & ENT_TYPE_MASK;
        if (type == ENT_LINE) {
            pl->kind = LINE;
            std::memcpy(pl->s, inp_picked_segment, sizeof pl->s);
        } else if (type == ENT_ARC) {
            pl->kind = ARC;
            for (int k = 0; k < 5; ++k) pl->arc[k] = ent_real(node, k);
        } else if (type == ENT_DIMENSION) {
            if (!sym_roughness_carrier(node, px, py, pl->s)) {
                dlg_message(msg_text(MSG(1105)), 1);
                if (inp_break) return END;
                sys_go_on = 1, inp_back = 0;
                continue;
            }
            pl->kind = LINE;
        } else {
            continue;
        }
        pl->extended = false;
        // Here the sign will stand on a new segment that continues the extension line, so pl->s is
        // replaced by that segment.
        if (extension_mode && type == ENT_DIMENSION) {
            // The extension line lengthened up to the point given.
            double qx = pl->s[2], qy = pl->s[3];
            uint8_t f1 = 1;
            inp_point_state = 0;
            sys_go_on = 1;
            inp_get_point(msg_text(MSG(1106)), 1, &f1, &qx, &qy);
            if (!sys_go_on) {
                if (inp_back && !inp_break) {
                    sys_go_on = 1, inp_back = 0;
                    continue;
                }
                return END;
            }
            Seg2 l = {pl->s[0], pl->s[1], pl->s[2], pl->s[3]};
            double fx = qx, fy = qy;
            geo_foot_point(qx, qy, &l, &fx, &fy);
            // The new segment runs past the foot by the usual extension overshoot, brought to
            // drawing scale.
            double e = dim_ext_over * drawing_scale();
            double len = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
            if (len <= 0) continue;
            double ux = (l.x2 - l.x1) / len, uy = (l.y2 - l.y1) / len;
            double ds = std::hypot(fx - l.x1, fy - l.y1), de = std::hypot(fx - l.x2, fy - l.y2);
            double n[4];
            // Lengthens at the end nearer to the foot. For a line from (0,0) to (10,0), a foot at
            // (-5,0) and e = 2, de is 15 and d 17, so the new segment runs from (0,0) to (-7,0).
            if (ds < de) {
                double d = de + e;
                n[0] = l.x1, n[1] = l.y1, n[2] = l.x2 - d * ux, n[3] = l.y2 - d * uy;
            } else {
                double d = ds + e;
                n[0] = l.x2, n[1] = l.y2, n[2] = l.x1 + d * ux, n[3] = l.y1 + d * uy;
            }
            std::memcpy(pl->s, n, sizeof n);
            EntityRecord& x = pl->ext;
            std::memset(&x, 0, sizeof x);
            x.type = ENT_LINE;
            x.colour = node->colour, x.line_type = node->line_type, x.level = node->level;
            x.n_ints = 2;
            x.ints[0] = 2;
            std::memcpy(x.reals, n, sizeof n);
            x.n_reals = 4;
            pl->extended = true;
            // The mark of an earlier segment goes first, so that only the current one is shown;
            // this one stays until the position step is over.
            scr_mark_delete(MARK_EXTENSION);
            scr_set_draw_mode(0);
            scr_mark_set_origin(n[0], n[1]);
            scr_mark_begin(MARK_EXTENSION, 0);
            ent_draw_record(&x);
            scr_mark_end();
            scr_set_draw_mode(1);
            scr_restore_colour();
        }
        return PLACED;
    }
}

// The tip, the turning and the side for the position point.
void locate(const Place& pl, double qx, double qy, double* tx, double* ty, double* a, int* far)
{
    *far = 0, *a = 0, *tx = qx, *ty = qy;
    // A free sign has its tip at the point itself, unturned and on the near side.
    if (pl.kind == FREE) return;
    if (pl.kind == LINE) {
        sym_roughness_on_line(pl.s, qx, qy, tx, ty, a, far);
        return;
    }
    ArcGeom c = {pl.arc[0], pl.arc[1], pl.arc[2], pl.arc[3], pl.arc[4]};
    geo_circle_toward(qx, qy, &c, tx, ty);
    // The direction from the centre to the tip; the tangent is a quarter turn from it. A tip that
    // coincides with the centre has no direction and gets 0.
    double phi = *tx == c.cx && *ty == c.cy ? 0 : std::atan2(*ty - c.cy, *tx - c.cx);
    *a = phi >= 0 ? phi - kPi / 2 : phi + kPi / 2;
    bool inside = std::fabs(c.r) > std::hypot(qx - c.cx, qy - c.cy);
    // On the upper part of the circle the outer side is near, on the lower part it is far, so the
    // test is reversed there. At the bottom, phi = -90 degrees, a point outside gives far, and the
    // sign hangs below the arc.
    if (-3.0716 < phi && phi < 0.07) inside = !inside;
    *far = inside;
    if (*a > 1.6408) *a -= kPi;
    else if (*a < -1.5008) *a += kPi;
}

// The sign that follows the pointer while its position is asked: built
// where the pointer is and shown as the preview, which Enter then stores.
struct Follow {
    const Place* pl;
    EntityRecord* rec;
    int level;
    bool* shown;
};
// The motion hook receives only coordinates, so the placement being followed is passed through
// this pointer; null makes the hook do nothing.
Follow* following = nullptr;

// Rebuilds the caller's record in place at each movement, and sets shown and inp_enter_ends so
// that Enter can store the sign before any point has been given.
void follow_pointer(double x, double y)
{
    if (!following) return;
    double tx, ty, a;
    int far;
    locate(*following->pl, x, y, &tx, &ty, &a, &far);
    sym_roughness_build(following->rec, tx, ty, a, far, following->pl->kind == FREE, following->level);
    dim_erase_preview();
    dim_show_preview(following->rec);
    *following->shown = true;
    inp_enter_ends = 1;
}

}  // namespace

void sym_roughness()
{
    const int level = (drw_header[DIM_HDR_LEVEL_TEXTS] & 32) != 0;
    if (!sym_rough_value[0]) std::snprintf(sym_rough_value, sizeof sym_rough_value, "%s", drw_header[DIM_HDR_POINT] != 0 ? "1.6" : "1,6");
    if (!(dim_text_width_factor >= 0.05 && dim_text_width_factor <= 20)) dim_text_width_factor = 1.0;
    EntityRecord* rec = new EntityRecord;
    Place* pl = new Place;
    bool dialog = true;
    for (;;) {
        if (dialog && !sym_roughness_dialog(&sym_rough_not_basic, &sym_rough_no_circle, sym_rough_value, rec)) break;
        dialog = false;
        Step s = pick_carrier(pl, false);
        if (s == END) break;
        if (s == TO_DIALOG) {
            dialog = true;
            continue;
        }
        // The position.
        bool shown = false, stored = false, leave = false, given = false;
        // The starting point is one on the carrier: the first end of the line, or the top of the
        // arc's circle.
        double qx = 0, qy = 0;
        if (pl->kind == LINE) qx = pl->s[0], qy = pl->s[1];
        if (pl->kind == ARC) qx = pl->arc[0], qy = pl->arc[1] + pl->arc[2];
        for (;;) {
            inp_enter_ends = shown ? 1 : 0;
            uint8_t flag = 1;
            inp_point_state = 0;
            sys_go_on = 1;
            // Until a position is given the sign follows the pointer; then
            // the one shown stays, as Enter stores it, until the next one.
            Follow f{pl, rec, level, &shown};
            // The follow data is a local of this pass, so the pointer and the hook are put back as
            // soon as the input returns; left in place, they would refer to a dead object.
            Follow* kept_follow = following;
            void (*kept_hook)(double, double) = inp_motion_hook;
            if (!given) following = &f, inp_motion_hook = follow_pointer;
            inp_get_point(msg_text(pl->kind == FREE ? MSG(1107) : MSG(1108)), 1, &flag, &qx, &qy);
            following = kept_follow, inp_motion_hook = kept_hook;
            // The value 2 reports that Enter ended the input. It is tested before sys_go_on, so
            // that storing is not mistaken for leaving.
            if (inp_enter_ends == 2 && shown) {
                inp_enter_ends = 0;
                sys_go_on = 1;
                // Raised once before both additions, so that undo removes the sign and its
                // lengthened extension line together.
                ++ent_undo_step;
                dim_erase_preview();
                ent_add(1, 1, rec);
                if (pl->extended) ent_add(1, 1, &pl->ext);
                stored = true;
                break;
            }
            inp_enter_ends = 0;
            if (!sys_go_on) {
                dim_erase_preview();
                if (inp_back && !inp_break) {
                    sys_go_on = 1, inp_back = 0;
                    // A step back from a free sign reopens the dialog; from a line or an arc it
                    // returns to picking a carrier.
                    if (pl->kind == FREE) dialog = true;
                } else {
                    leave = true;
                }
                break;
            }
            double tx, ty, a;
            int far;
            locate(*pl, qx, qy, &tx, &ty, &a, &far);
            // A given point only replaces the preview and asks again, so the position can be
            // corrected until Enter stores it.
            sym_roughness_build(rec, tx, ty, a, far, pl->kind == FREE, level);
            dim_erase_preview();
            dim_show_preview(rec);
            shown = given = true;
        }
        scr_mark_delete(MARK_EXTENSION);
        (void)stored;
        if (leave) break;
    }
    scr_mark_delete(MARK_EXTENSION);
    dim_erase_preview();
    // Shared with other inputs, so it must not stay set after the command.
    inp_enter_ends = 0;
    scr_prompt_clear();
    prompt_append(" ");
    delete pl;
    delete rec;
}
