/*
 * Builds radius and diameter dimensions for a circle or arc. dim_radius_build is the geometry
 * alone: it finds the leader direction from the text point, turns everything into a frame with the
 * leader along x, lays out arrows and text there and turns the record back. The interactive side,
 * run, takes a circle, makes its value text and lets place ask for positions, rebuilding on each
 * pass until the record is accepted. State passes between them in a RadiusRun, while sys_go_on,
 * inp_back and inp_break carry the outcome of inputs.
 */
#include "annotate/dimension/dim_radius.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "annotate/dimension/dim_dialog.h"
#include "annotate/dimension/dim_linear.h"
#include "annotate/text/text_place.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"
#include "ui/menus.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = 180.0 / kPi;

// Layout switches for dim_radius_build. F_LEVEL implies text in the line there, and F_CENTRE has
// no effect with either.
enum { F_DIAMETER = 1, F_IN_LINE = 2, F_LEVEL = 4, F_CENTRE = 8, F_NO_CONNECT = 16, F_HIDDEN = 32 };

// Keeps asin within its domain when the text point is nearer to the centre than half a text
// height: h = 3 and D = 1 would ask for asin(1.5).
double clamp1(double v) { return v < -1 ? -1 : v > 1 ? 1 : v; }

void add_seg(EntityRecord* r, int code, double x1, double y1, double x2, double y2)
{
    double s[4] = {x1, y1, x2, y2};
    dim_add_element(r, code, s, 4);
}

// Moves the text block along the leader (frame x) by dx.
void shift_text(EntityRecord* r, double dx) { dim_move_text(r, r->reals[0] + dx, r->reals[1]); }

}  // namespace

void dim_radius_build(EntityRecord* r, const double* circle, double px, double py, int flags, double* angle_out)
{
    const bool diameter = flags & F_DIAMETER, level = flags & F_LEVEL, in_line = (flags & (F_IN_LINE | F_LEVEL)) != 0;
    const double g = dim_text_gap, h = dim_text_height;
    const double ox = circle[0], oy = circle[1], rad = std::fabs(circle[2]);
    int lines = r->ints[1] == 3 ? 3 : 1;
    // Cuts the record back to its text part, so it can be built again on each pass without keeping
    // old elements.
    r->n_ints = 4;
    r->n_reals = (int16_t)(7 + 2 * lines);
    r->ints[0] = (int16_t)(level ? 5 : 3);

    // The leader direction A: the text point lies the gap above the line
    // through the centre (text above), half a text height below it (text in
    // the line) or on it (horizontal text).
    double D = std::hypot(px - ox, py - oy), A, b = 0;
    // This close to the centre a direction would be meaningless and asin unreliable, so the leader
    // is laid level and the text put just above the centre.
    if (g * 1.1 >= D) {
        A = 0;
        px = ox, py = oy + g;
    } else {
        if (level) b = 0;
        else if (in_line) b = -std::asin(clamp1(0.5 * h / D));
        else b = std::asin(clamp1(g / D));
        A = (px == ox && py == oy) ? -b : std::atan2(py - oy, px - ox) - b;
        if (A < -1.3) A += 2 * kPi;
        if (A > 1.83) {
            // The text would stand on its head, so the leader is reversed, and b must then count
            // the other way to keep the text above it. A point at 180 degrees with b = 5.7 gives
            // 174.3, which becomes 5.7.
            A = A + 2 * b - kPi;
            if (A > 1.83) {
                A -= kPi;
                // In the narrow zone where the reversed direction is still too steep, it is turned
                // once more. That puts the text point on the wrong side of the leader, so the
                // point itself moves by 2b about the centre.
                dim_rotate_about(&px, &py, 2 * b, ox, oy);
            }
        }
    }
    *angle_out = A;

    // The points on the circle.
    double cA = std::cos(A), sA = std::sin(A);
    Seg2 line = {ox, oy, ox + cA, oy + sA};
    ArcGeom arc = {ox, oy, rad, circle[3], circle[4]};
    // The intersection reports failure through sys_go_on, which must not look like a user's stop
    // to the caller, so the flag is put back afterwards.
    uint8_t kept_go_on = sys_go_on;
    // The two ends on the full circle. A diameter uses both as they are; for a radius they remain
    // the answer when the intersection fails.
    double q1x = ox + rad * cA, q1y = oy + rad * sA, q2x = ox - rad * cA, q2y = oy - rad * sA;
    if (!diameter) {
        uint8_t f1 = 0, f2 = 0;
        double ax = q1x, ay = q1y, bx = q2x, by = q2y;
        geo_isect_line_arc(&line, &arc, &ax, &ay, &bx, &by, &f1, &f2);
        if (sys_go_on) q1x = ax, q1y = ay, q2x = bx, q2y = by;
        bool take_second;
        // One flagged point alone is taken. If both or neither are flagged, the one nearer to the
        // text wins. q1 is the measured point from here on.
        if (f1 != f2) take_second = f2 != 0;
        else take_second = geo_dist_sq(q2x, q2y, px, py) < geo_dist_sq(q1x, q1y, px, py);
        if (take_second) std::swap(q1x, q2x), std::swap(q1y, q2y);
    }
    sys_go_on = kept_go_on;

    // The circle element first, in world coordinates.
    double c[3] = {ox, oy, circle[2]};
    dim_add_element(r, DIM_EL_CIRCLE, c, 3);

    // The leader frame: the leader along x.
    r->reals[3] = level ? 0.0 : A * kDeg;
    double fox = ox, foy = oy;
    dim_rotate_cw(&q1x, &q1y, A);
    dim_rotate_cw(&q2x, &q2y, A);
    dim_rotate_cw(&px, &py, A);
    dim_rotate_cw(&fox, &foy, A);
    int16_t kept_code = r->ints[4];
    // n_ints was 4 before the circle was added, so ints[4] belongs to that first element. Its
    // value is replaced only for this turn and must be back before the record is finished.
    r->ints[4] = -1;
    dim_rotate_record(r, A);
    r->ints[4] = kept_code;
    // Height of the leader in the turned frame; both forms name the same line through the centre,
    // one from the circle point and one from the text above it.
    double X = in_line ? q1y : py - g;
    double p1x = q1x, p2x = q2x;
    if (p1x > p2x) std::swap(p1x, p2x);

    dim_move_text(r, px, py);
    if (lines == 3) {
        // Width is estimated as characters times text height, 5 characters at h = 3 giving 15. The
        // second and third lines share the x after it and differ in their lift.
        double W = (double)strnlen(r->text, (size_t)(r->n_text > 0 ? r->n_text : 0)) * h;
        r->reals[9] = r->reals[7] + W + dim_tol_gap * h;
        r->reals[11] = r->reals[9];
        r->reals[10] = r->reals[8] + dim_tol_lift2 * h;
        r->reals[12] = r->reals[8] + dim_tol_lift3 * h;
    }
    double t0, t1;
    if (level) {
        dim_level_text_extent(r, A, &t0, &t1);
    } else {
        double f[8];
        dim_text_frame(r, f, 0);
        t0 = std::fmin(f[0], f[6]), t1 = std::fmax(f[2], f[4]);
    }

    if (!diameter) {
        const double m = dim_ext_over, qx = q1x;
        const bool centre = (flags & F_CENTRE) && !in_line;
        // Cases 1 and 2 have the circle point to the right of the centre, 3 and 4 to the left. In
        // 1 and 3 the text starts to the right of that point, in 2 and 4 it does not, so the arrow
        // comes from the text's side.
        int cs = qx > fox ? (t0 >= qx ? 1 : 2) : (t0 > qx ? 3 : 4);
        if ((cs == 2 || cs == 4) && t1 > qx) {
            // Text lying across the circle point is pushed back to end there. A point at 50 and
            // text from 45 to 60 give a shift of -10, so the text runs from 35 to 50.
            double dx = qx - t1;
            shift_text(r, dx);
            t0 += dx, t1 += dx;
        }
        double x0;
        // Text above is underlined to its far edge; text in the line is met at its near edge, with
        // a shaft of at least 1.5 text heights.
        if (cs == 1 || cs == 3) x0 = in_line ? (t0 - qx >= 1.5 * h ? t0 : qx + 1.5 * h) : t1;
        else x0 = in_line ? (qx - t1 >= 1.5 * h ? t1 : qx - 1.5 * h) : t0;
        add_seg(r, DIM_EL_ARROW, x0, X, qx, X);
        if (centre) {
            // Extends the leader to the centre and dim_ext_over past it, where the short cross
            // stroke is drawn. With the text on the centre's side, the piece is added only if the
            // underline does not already reach that far.
            if (cs == 1) add_seg(r, DIM_EL_SEGMENT, qx, X, fox - m, X);
            if (cs == 4) add_seg(r, DIM_EL_SEGMENT, qx, X, fox + m, X);
            add_seg(r, DIM_EL_SEGMENT, fox, foy - m, fox, foy + m);
            if (cs == 2 && t0 > fox - m) add_seg(r, DIM_EL_SEGMENT, t0, X, fox - m, X);
            if (cs == 3 && t1 < fox + m) add_seg(r, DIM_EL_SEGMENT, t1, X, fox + m, X);
        }
    } else if (t0 > p1x && t1 < p2x) {
        if (!in_line) {
            add_seg(r, DIM_EL_ARROWS, p1x, X, p2x, X);
        } else {
            // Same rule as for linear dimensions: arrows start at the text, or 1.5 text heights
            // inside the circle when the text is too close.
            add_seg(r, DIM_EL_ARROW, t0 - 1.5 * h > p1x ? t0 : p1x + 1.5 * h, X, p1x, X);
            add_seg(r, DIM_EL_ARROW, t1 + 1.5 * h < p2x ? t1 : p2x - 1.5 * h, X, p2x, X);
        }
    } else {
        if (!(flags & F_NO_CONNECT)) add_seg(r, DIM_EL_SEGMENT, p1x, X, p2x, X);
        // Text above is underlined by the arrow on its side, so that arrow reaches the far edge;
        // text in the line is met at the near edge. A text that is not on that side leaves the
        // shortest shaft.
        double a = in_line ? t1 : t0, z = in_line ? t0 : t1;
        add_seg(r, DIM_EL_ARROW, p1x - a >= 1.5 * h ? a : p1x - 1.5 * h, X, p1x, X);
        add_seg(r, DIM_EL_ARROW, z - p2x >= 1.5 * h ? z : p2x + 1.5 * h, X, p2x, X);
    }

    // The text's height at the leader.
    double ty = level ? X : in_line ? X - 0.5 * h : X + g;
    dim_move_text(r, r->reals[0], ty);
    int kind = diameter ? DIM_DIAMETER : DIM_RADIUS;
    dim_end_record(r, (flags & F_HIDDEN) ? kind - DIM_HIDDEN_SHIFT : kind);
    dim_rotate_record(r, -A);
    // Turning the record back must not leave a level text with the leader's angle.
    if (level) r->reals[3] = 0;
}

namespace {

struct RadiusRun {
    bool diameter, edit_run, regenerate, thread, hidden, binding;
    bool in_line, level, no_connect, centre;
    double circle[5];
    double value;
    EntityNode* marked;   // the picked circle, shown marked while it is dimensioned
    EntityRecord rec;
    char prompt[160];
};

void read_options(RadiusRun* w)
{
    int bits = (int)drw_header[DIM_HDR_LEVEL_TEXTS];
    w->level = (bits & (w->diameter ? 4 : 8)) != 0;
    // Level text forces the in-line layout, and that in turn rules out the centre line, so centre
    // is cleared last.
    w->in_line = drw_header[DIM_HDR_IN_LINE] != 0 || w->level;
    w->no_connect = w->diameter && (drw_header[DIM_HDR_NO_INNER] & 8) != 0;
    if (w->in_line) w->centre = false;
}

int value_kind(const RadiusRun* w) { return w->diameter ? (w->thread ? 4 : 2) : 3; }

void build_prompt(RadiusRun* w)
{
    char* t = w->prompt;
    size_t room = sizeof w->prompt;
    t[0] = 0;
    auto add = [&](const char* s) { dim_prompt_add(t, room, s); };
    if (dim_factor_active) add(msg_text(MSG(2593)));
    if (w->diameter) {
        add(msg_text(MSG(1118)));
        add(msg_text(MSG(1119)));
    } else {
        add(msg_text(w->centre ? MSG(1123) : MSG(1122)));
        add(msg_text(MSG(1124)));
    }
    add(" ");
    char value[DIM_VALUE_MAX + 1];
    std::snprintf(value, sizeof value, "%s", w->rec.text);
    add(value);
    // Cut to 79 characters although the buffer is larger.
    if (std::strlen(t) > 79) t[79] = 0;
}

// Takes the circle of the next dimension; 0 when the command ends.
int take_circle(RadiusRun* w, DimRegenParams* p)
{
    int assoc = w->diameter ? 5 : 4;
    if (w->binding) {
        double x = 0, y = 0;
        EntityRecord picked;
        // Zeroed first, so values the hook does not fill are read as 0 below.
        std::memset(&picked, 0, sizeof picked);
        if (!dim_pick_point_hook(assoc, 1, 1, &x, &y, &picked) || !sys_go_on) return 0;
        for (int k = 0; k < 5; ++k) w->circle[k] = picked.reals[k];
        return 1;
    }
    if (w->edit_run || w->regenerate) {
        std::memcpy(w->circle, p->geom, sizeof w->circle);
        return 1;
    }
    for (;;) {
        int32_t kept = ent_sel_kinds;
        ent_sel_kinds = 0x4004;
        int result = 0;
        double rect[4], px = 0, py = 0;
        EntityNode* node = nullptr;
        uint8_t flag = 1;
        sys_go_on = 1;
        inp_pick_entity(msg_text(w->diameter ? MSG(1117) : MSG(1121)), 0, &flag, &result, rect, &px, &py, &node);
        // Restored before the result is looked at, so no way out of the loop leaves the changed
        // selection behind.
        ent_sel_kinds = kept;
        if (!sys_go_on) return 0;
        if (result != 1 || !node || (node->type & ENT_TYPE_MASK) != ENT_ARC) continue;
        for (int k = 0; k < 5; ++k) w->circle[k] = ent_real(node, k);
        w->marked = node;
        // Paired with the repaint in run after place returns; the node is kept in marked for that.
        ent_repaint_cached(node, 0);
        return 1;
    }
}

void value_text(RadiusRun* w, DimRegenParams* p)
{
    EntityRecord& r = w->rec;
    w->value = w->diameter ? 2 * std::fabs(w->circle[2]) : std::fabs(w->circle[2]);
    if (w->edit_run) {
        dim_text_from_params(&r, p);
    } else {
        dim_format_value(value_kind(w), &r, w->value);
        r.ints[1] = 1;
        if (w->regenerate) {
            // The text may be changed here, so its length is counted again. The count includes the
            // closing zero: a text of 4 characters gives 5.
            asoc_formula_name(r.text);
            int n = (int)strnlen(r.text, DIM_TEXT_MAX - 1) + 1;
            r.n_text = (int16_t)n;
            r.ints[2] = (int16_t)n;
        }
    }
    text_place_lines(&r);
    dim_preview_on = 0;
}

int flags_of(const RadiusRun* w)
{
    return (w->diameter ? F_DIAMETER : 0) | (w->in_line ? F_IN_LINE : 0) | (w->level ? F_LEVEL : 0) |
           (w->centre ? F_CENTRE : 0) | (w->no_connect ? F_NO_CONNECT : 0) | (w->hidden ? F_HIDDEN : 0);
}

enum Outcome { STORED, BACK, LEAVE };

Outcome place(RadiusRun* w, DimRegenParams* p)
{
    EntityRecord& r = w->rec;
    // The first input starts from the rightmost point of the circle.
    double px = w->circle[0] + std::fabs(w->circle[2]), py = w->circle[1], last_x = px, last_y = py;
    bool have_last = false, accepted = false;
    for (;;) {
        if (w->regenerate && !w->edit_run) {
            // Here the offset is the text position itself, not relative to a point as in the
            // linear dimensions.
            px = p->offset[0], py = p->offset[1];
            accepted = true;
            dim_regen_text(p, &r);
            if (r.ints[1] > 1) text_place_lines(&r);
        } else {
            build_prompt(w);
            int got = dim_ask_position(w->prompt, 1, &px, &py);
            if (got == DIM_POS_ACCEPT) {
                // Enter means the shown dimension, so without one the position is asked again.
                if (!have_last) continue;
                px = last_x, py = last_y;
                accepted = true;
            } else if (got == DIM_POS_SWITCH) {
                if (!dim_switch_edits_text(&r)) return LEAVE;
                if (!have_last) continue;
                px = last_x, py = last_y;
            } else if (got == DIM_POS_SWITCH2) {
                bool settings = w->diameter;
                if (!w->diameter) {
                    static const int items[2] = {MSG(2208), MSG(2198)};
                    int c = ngmenu1(2, 0, items);
                    if (!sys_go_on) {
                        if (inp_break) return LEAVE;
                        sys_go_on = 1, inp_back = 0;
                        // ngmenu1 answers with a digit character. A menu left without a break
                        // gives 0, which becomes -48 below and matches neither item, so nothing
                        // changes.
                        c = 0;
                    }
                    c -= '0';
                    // The centre line can be switched off at will but on only while the text
                    // stands above the leader.
                    if (c == 1) w->centre = !w->centre && !w->in_line;
                    settings = c == 2;
                }
                if (settings) {
                    cfgdlg_dimension();
                    if (inp_break) return LEAVE;
                    sys_go_on = 1, inp_back = 0;
                    // The old preview goes before the options change, and the text is then brought
                    // up to date with the new settings.
                    dim_erase_preview();
                    read_options(w);
                    if (!dim_settings_taken(&r, value_kind(w), w->value)) return LEAVE;
                }
                if (!have_last) continue;
                px = last_x, py = last_y;
            } else if (got == DIM_POS_POINT) {
                last_x = px, last_y = py;
            } else {
                dim_erase_preview();
                dim_preview_on = 0;
                if (got == DIM_POS_BACK) {
                    if (w->edit_run) dim_edit_back = 1;
                    return BACK;
                }
                return LEAVE;
            }
        }
        if (w->binding) {
            // The binding gets a copy, so whatever the hook writes there does not move the text.
            double bx = px, by = py;
            dim_pick_point_hook(w->diameter ? 5 : 4, 1, 3, &bx, &by, nullptr);
        }
        dim_erase_preview();
        double A;
        dim_radius_build(&r, w->circle, px, py, flags_of(w), &A);
        have_last = true;
        if (dim_pass_accepted(&r, accepted)) break;
    }
    sys_go_on = 1;
    // Only new dimensions take the current colour and level; edited and regenerated ones are not
    // given them here.
    if (!w->edit_run && !w->regenerate) {
        r.colour = (int16_t)drw_header[DRW_HDR_COLOUR];
        r.level = (int16_t)drw_header[DRW_HDR_LEVEL];
    }
    r.line_type = 1;
    r.n_links = 0;
    // Tells the binding's store that Enter ended the run; cleared straight afterwards.
    if (w->binding) inp_enter_ends = 2;
    dim_store(p, &r, w->diameter ? 5 : 4, 1);
    inp_enter_ends = 0;
    return STORED;
}

void run(bool diameter, int options, DimRegenParams* p)
{
    // The parentheses zero the whole run, so marked is null until a circle is picked.
    std::unique_ptr<RadiusRun> hold(new RadiusRun());
    RadiusRun* w = hold.get();
    w->diameter = diameter;
    w->edit_run = (options & 8) != 0;
    w->regenerate = p->regenerate != 0;
    w->thread = diameter && (options & 2) != 0;
    w->hidden = (options & 16) != 0;
    w->binding = asoc_param_mode && !w->regenerate && dim_pick_point_hook;
    inp_point_state = 0;
    dim_edit_back = 0;
    read_options(w);
    for (;;) {
        dim_start_record(&w->rec, nullptr);
        // The centre line is chosen anew for each circle, while the settings are read again in
        // case the last one changed them.
        w->centre = false;
        read_options(w);
        if (!take_circle(w, p)) break;
        value_text(w, p);
        Outcome out = place(w, p);
        if (w->marked) ent_repaint_cached(w->marked, 1);
        w->marked = nullptr;
        if (out == LEAVE) break;
        // After a stored dimension and after a step back alike, the next turn asks for a new
        // circle, which needs the flags in their normal state.
        sys_go_on = 1, inp_back = 0;
        // These runs make one dimension; another turn would take the same circle from the
        // parameters again or start a second binding.
        if (w->edit_run || w->regenerate || w->binding) break;
    }
    dim_erase_preview();
    dim_preview_on = 0;
    scr_restore_colour();
    scr_set_draw_mode(1);
    inp_enter_ends = 0;
    if (!asoc_param_mode) ent_true_colour = 1;
}

}  // namespace

void dim_radius(int options, DimRegenParams* params) { run(false, options, params); }

void dim_diameter(int options, DimRegenParams* params) { run(true, options, params); }
