/*
 * Asks for two lines, finds their crossing, and rebuilds an angular dimension record for each text
 * position until one is accepted and stored. One AngularRun carries all the state: measure turns
 * the two picks into an ordered span of degrees, place asks for positions, and build makes the
 * whole record afresh on each pass. measure has to run before place, because build takes the span
 * and the reach of both lines from it. The run outlives a single dimension, so a radius chosen for
 * continuing can serve the next one. place reports whether to go on with a new first line, ask for
 * the second line again, or end the command.
 */
#include "annotate/dimension/dim_angular.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "annotate/dimension/dim_dialog.h"
#include "annotate/text/text_place.h"
#include "command/inp_measure.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = 180.0 / kPi;

// One picked line, seen from the vertex along its ray; measure fills f, g and cross, and extension
// reads them to decide what is still to be drawn.
struct Line {
    double s[4];     // as picked
    double f, g;     // forward and back distance of the ends from the vertex
    bool cross;      // the line crosses the vertex
};

// A copy of one record element: its code and n reals. Eight reals are enough, as the data element
// with both lines is the longest one kept.
struct Element {
    int code;
    double r[8];
    int n;
};

// After measure, line[0] belongs to a1 and line[1] to a2, whichever was picked first. Angles are
// in degrees.
struct AngularRun {
    bool hidden, other, supplement, level, in_line, no_inner, ext_gap;
    Line line[2];
    double p1x, p1y, p2x, p2y, vx, vy;
    // a1 is below a2, and a2 may pass 360 when the span crosses the zero direction. lo and hi
    // bound the text directions that count as this side of the vertex.
    double a1, a2, lo, hi, value;
    // mode 0 takes the radius from the text point, 1 and 3 use ref_radius, 2 and 4 lie one
    // dim_step further out. leader_start holds for the single pass that makes the arc; leader
    // stays on for the passes that move the text.
    uint8_t mode, leader, leader_start;
    double ref_radius, last_radius;
    // The middle of the arc, where the leader line begins.
    double mid_x, mid_y;
    std::vector<Element> kept;   // the arc elements of the leader's start pass
    EntityRecord rec;
    char prompt[200];
};

double clamp1(double v) { return v < -1 ? -1 : v > 1 ? 1 : v; }

// Runs at the start and again after the placement menu, so that settings changed there affect the
// next pass.
void read_options(AngularRun* w)
{
    w->level = (drw_header[DIM_HDR_LEVEL_TEXTS] & 16) != 0;
    // Level text does not follow the arc, so it is treated as standing in the arc line, with the
    // arc broken around it.
    w->in_line = drw_header[DIM_HDR_IN_LINE] != 0 || w->level;
    w->no_inner = (drw_header[DIM_HDR_NO_INNER] & 16) != 0;
    w->ext_gap = dim_ext_gap > 0.01;
}

// Picks a line: 1 taken, 0 ended (sys_go_on 0), -1 a switch action.
int pick_line(int prompt, bool switches, double* seg, double* fx, double* fy, int* which, EntityNode** picked)
{
    // Repeats until a line is taken or the input ends; a pick of anything else just asks again.
    for (;;) {
        // The selection filter and the switch flags are global, so they are narrowed for this one
        // pick and put back before the result is looked at, whichever way it ends.
        int32_t kept = ent_sel_kinds;
        ent_sel_kinds = 0x4002;
        inp_switch_allowed = inp_switch2_allowed = switches ? 1 : 0;
        int result = 0;
        double rect[4], px = 0, py = 0;
        EntityNode* node = nullptr;
        uint8_t flag = 1;
        sys_go_on = 1;
        inp_pick_entity(msg_text(prompt), 0, &flag, &result, rect, &px, &py, &node);
        ent_sel_kinds = kept;
        inp_switch_allowed = inp_switch2_allowed = 0;
        if (!sys_go_on) {
            // A switch action also clears sys_go_on, so it must be told apart from a real end
            // here; its flags are cleared so that the next pick does not see them again.
            if (inp_switch_hit || inp_switch2_hit) {
                *which = inp_switch_hit ? 1 : 2;
                inp_switch_hit = inp_switch2_hit = 0;
                sys_go_on = 1;
                return -1;
            }
            return 0;
        }
        if (result != 1 || !node || (node->type & ENT_TYPE_MASK) != ENT_LINE) continue;
        // Of a polyline only the segment that was hit is used, not the whole entity.
        std::memcpy(seg, inp_picked_segment, sizeof(double) * 4);
        Seg2 s = {seg[0], seg[1], seg[2], seg[3]};
        *fx = px, *fy = py;
        // The pick is replaced by its foot on the segment, since the direction from the vertex to
        // that point decides which of the line's two rays is meant.
        if (geo_foot_point(px, py, &s, fx, fy) != 0) continue;
        *picked = node;
        return 1;
    }
}

// Direction from the vertex in degrees, -180 to 180; a point on the vertex itself has no direction
// and gives 0.
double dir_deg(double x, double y, double vx, double vy)
{
    if (std::fabs(x - vx) < 1e-12 && std::fabs(y - vy) < 1e-12) return 0;
    return std::atan2(y - vy, x - vx) * kDeg;
}

// For the normal angle this is the half plane about the bisector: a span of 30 to 90 gives -30 to
// 150. For the reflex angle only hi is set, halfway through the remaining gap: 90 to 390 gives
// 420. lo is not read in that case.
void bounds(AngularRun* w)
{
    if (!w->other) {
        w->lo = (w->a1 + w->a2) / 2 - 90;
        w->hi = w->lo + 180;
    } else {
        w->hi = w->a2 + (360 - (w->a2 - w->a1)) / 2;
    }
}

// The value, the span of the arc and the ends of the lines on their rays.
void measure(AngularRun* w)
{
    w->a1 = dir_deg(w->p1x, w->p1y, w->vx, w->vy);
    w->a2 = dir_deg(w->p2x, w->p2y, w->vx, w->vy);
    double v = std::fabs(w->a2 - w->a1);
    // The two directions can differ by more than 180 merely because of where the degrees wrap, so
    // the difference is folded to the side that was asked for.
    if (!w->other && v > 180) v = 360 - v;
    if (w->other && v < 180) v = 360 - v;
    if (w->supplement) v = 180 - v;
    w->value = v;
    // The supplement lies between the second ray and the first one extended backwards: rays at 0
    // and 60 become 180 and 60, which are then ordered to the span 60 to 180.
    if (w->supplement) w->a1 += 180;
    if (w->a1 < 0) w->a1 += 360;
    if (w->a2 < 0) w->a2 += 360;
    // Angles and lines change places together, or an extension line would be drawn from the wrong
    // line's ends.
    auto swap = [&] {
        std::swap(w->a1, w->a2);
        std::swap(w->line[0], w->line[1]);
    };
    if (w->a2 < w->a1) swap();
    double d = w->a2 - w->a1;
    // Chooses the way round. Rays at 10 and 350 are 340 apart, so the normal angle of 20 runs from
    // 350 to 370, while the reflex angle keeps 10 to 350.
    if ((d > 180 && !w->other) || (d <= 180 && w->other)) {
        swap();
        w->a2 += 360;
    }
    bounds(w);
    const double a[2] = {w->a1, w->a2};
    for (int i = 0; i < 2; ++i) {
        Line& L = w->line[i];
        double ux = std::cos(a[i] / kDeg), uy = std::sin(a[i] / kDeg);
        bool on[2];
        double e[2];
        // An end lies on the ray if the point at the same distance along the ray is nearer to it
        // than the vertex is. Ends on the ray count as forward, the others as back.
        for (int k = 0; k < 2; ++k) {
            double ex = L.s[2 * k], ey = L.s[2 * k + 1];
            e[k] = std::hypot(ex - w->vx, ey - w->vy);
            double rx = w->vx + e[k] * ux, ry = w->vy + e[k] * uy;
            on[k] = geo_dist_sq(ex, ey, rx, ry) <= geo_dist_sq(ex, ey, w->vx, w->vy);
        }
        L.cross = !(on[0] && on[1]);
        L.f = on[0] ? e[0] : e[1];
        L.g = on[0] ? e[1] : e[0];
    }
}

void add(EntityRecord* r, int code, const double* v, int n) { dim_add_element(r, code, v, n); }

// Draws the piece of ray that joins the line to the arc. from and to are signed distances from the
// vertex, negative on the opposite ray, so the angle passed in must be the measured one even when
// the text is across the vertex.
void extension(AngularRun* w, int i, double a, double R, bool inside)
{
    const Line& L = w->line[i];
    const double m = dim_ext_over, ux = std::cos(a / kDeg), uy = std::sin(a / kDeg);
    double from, to;
    double mn = std::fmin(L.f, L.g), mx = std::fmax(L.f, L.g);
    if (inside) {
        // With the line reaching from 20 to 50 and an overhang of 2, an arc at 60 gets a piece
        // from 50 to 62, one at 30 crosses the line and gets a tick from 28 to 32, and one at 10
        // gets 20 to 8.
        if (!L.cross) {
            if (mn > R) from = mn, to = R - m;
            else if (mx >= R) from = R - m, to = R + m;
            else from = mx, to = R + m;
        } else if (L.f < R) {
            from = L.f, to = R + m;
        } else {
            from = R - m, to = R + m;
        }
    } else if (!L.cross) {
        // The whole line is on the near side, so the piece starts at its nearer end and runs
        // through the vertex to the arc beyond.
        from = mn, to = -(R + m);
    } else if (L.g <= R) {
        from = -L.g, to = -(R + m);
    } else {
        from = -(R - m), to = -(R + m);
    }
    double s[4] = {w->vx + from * ux, w->vy + from * uy, w->vx + to * ux, w->vy + to * uy};
    if (w->ext_gap) geo_shorten_segment(1, 0, s, dim_ext_gap, 0);
    add(&w->rec, DIM_EL_SEGMENT, s, 4);
}

// Brings a span lying wholly above 360 back by one turn, 380 to 400 becoming 20 to 40. A span such
// as 350 to 370 stays, since lowering one end alone would reverse it.
void arc(AngularRun* w, int code, double R, double s, double e)
{
    if (s > 360 && e > 360) s -= 360, e -= 360;
    double v[5] = {w->vx, w->vy, R, s, e};
    add(&w->rec, code, v, 5);
}

// Characters of the text block: the value line and the tolerance lines.
void text_widths(const EntityRecord& r, double* N, double* W)
{
    // The stored length is held to the size of the text array before the lines, which are
    // separated by zero bytes, are walked.
    int bytes = r.n_text < 0 ? 0 : r.n_text > ENT_MAX_TEXT ? (int)ENT_MAX_TEXT : r.n_text;
    int lines = r.ints[1] == 3 ? 3 : 1, at = 0;
    double first = 0, tol = 0;
    for (int k = 0; k < lines && at < bytes; ++k) {
        double n = (double)strnlen(r.text + at, (size_t)(bytes - at));
        if (k == 0) first = n;
        else if (n > tol) tol = n;
        at += (int)n + 1;
    }
    *N = first;
    *W = first + (lines == 3 ? tol * dim_tol_size + dim_tol_gap : 0);
}

// The text lines about the reference point (rx, ry) at the angle T.
void set_text(EntityRecord* r, double rx, double ry, double T, double N, double W, bool level)
{
    // Fills the fixed reals: 0 and 1 the reference point, 3 the angle, and from 7 on one start
    // point for each text line.
    const double h = dim_text_height;
    r->reals[0] = rx, r->reals[1] = ry;
    r->reals[3] = T;
    bool three = r->ints[1] == 3;
    if (level) {
        r->reals[7] = rx - 0.5 * W * h, r->reals[8] = ry;
        if (three) {
            r->reals[9] = r->reals[11] = r->reals[7] + (N + dim_tol_gap) * h;
            r->reals[10] = r->reals[8] + dim_tol_lift2 * h;
            r->reals[12] = r->reals[8] + dim_tol_lift3 * h;
        }
        return;
    }
    // Turned text is centred on the value line alone, and the tolerances follow after it. Their
    // starts are found by turning from the text direction: with N 4, gap 0.5 and lift 0.6, a is
    // 2.5 and the turn is atan(0.24), about 13.5 degrees.
    double t = T / kDeg;
    r->reals[7] = rx - 0.5 * N * h * std::cos(t), r->reals[8] = ry - 0.5 * N * h * std::sin(t);
    if (three) {
        double a = 0.5 * N + dim_tol_gap;
        double d2 = t + std::atan(dim_tol_lift2 / a), d3 = t + std::atan(dim_tol_lift3 / a);
        r->reals[9] = rx + a * h * std::cos(d2), r->reals[10] = ry + a * h * std::sin(d2);
        r->reals[11] = rx + a * h * std::cos(d3), r->reals[12] = ry + a * h * std::sin(d3);
    }
}

// atan2 gives at most 180 while the span can go beyond 360, so the text direction is moved by a
// turn where that makes it comparable. For 350 to 370 hi is 450, and a text at 5 becomes 365.
void normalise_phi(const AngularRun* w, double* pd)
{
    if (w->hi > 360 && *pd + 360 < w->hi) *pd += 360;
    else if (!w->other && w->lo > 0 && *pd < 0) *pd += 360;
}

// The dimension for the text point P (one placement pass).
void build(AngularRun* w, double px, double py)
{
    EntityRecord& r = w->rec;
    const double h = dim_text_height, g = dim_text_gap;
    int lines = r.ints[1] == 3 ? 3 : 1;
    // Resetting the counts drops the elements of the previous pass; the fixed part is four ints,
    // seven reals and a point for each text line.
    r.n_ints = 4;
    r.n_reals = (int16_t)(7 + 2 * lines);
    r.ints[0] = 6;
    double N, W;
    text_widths(r, &N, &W);
    double line_reals[8];
    std::memcpy(line_reals, w->line[0].s, sizeof(double) * 4);
    std::memcpy(line_reals + 4, w->line[1].s, sizeof(double) * 4);

    if (w->leader && !w->leader_start) {
        // Later passes of the leader: the arc stays, the text moves.
        set_text(&r, px, py, 0, N, W, w->level);
        for (const Element& e : w->kept) add(&r, e.code, e.r, e.n);
        // The leader ends in a line under the text, g longer at both sides and g lower. It goes
        // first to the end nearer to the arc's middle, so that it does not cross under the text
        // and back.
        double ax = r.reals[7] - g, y = r.reals[8] - g, bx = r.reals[7] - g + W * h + 2 * g;
        bool left_first = geo_dist_sq(w->mid_x, w->mid_y, ax, y) <= geo_dist_sq(w->mid_x, w->mid_y, bx, y);
        double l[6] = {w->mid_x, w->mid_y, left_first ? ax : bx, y, left_first ? bx : ax, y};
        add(&r, DIM_EL_POLY3, l, 6);
        dim_end_record(&r, w->hidden ? DIM_ANGULAR - DIM_HIDDEN_SHIFT : DIM_ANGULAR);
        r.reals[3] = 0;
        return;
    }

    double phi = std::atan2(py - w->vy, px - w->vx), Rd = std::hypot(px - w->vx, py - w->vy);
    // The text stands square to the radius but never upside down: a direction of 60 gives -30, and
    // -60 gives 30. Leader text is horizontal.
    double T = w->leader ? 0 : phi >= 0 ? phi * kDeg - 90 : phi * kDeg + 90;
    if (w->leader_start) W = 0;
    set_text(&r, px, py, T, N, W, false);
    double f[8];
    dim_text_frame(&r, f, 0);
    // How much further from the vertex this point of the text frame is than the text point; below
    // the vertex the arc must clear that too.
    double k = std::hypot(w->vx - f[2], w->vy - f[3]) - Rd;
    bool upper = phi >= 0 && phi <= kPi;
    double R;
    // The radius follows the text: the arc passes under it as read, or through the middle of its
    // height when the text is in line.
    if (w->mode == 0) {
        if (!w->in_line) R = upper ? Rd - g : Rd + k + g;
        else R = upper ? Rd + 0.5 * h : Rd - 0.5 * h;
    } else if (w->mode == 1 || w->mode == 3) {
        R = w->ref_radius;
    } else {
        R = w->ref_radius + dim_step;
    }
    // This limit also keeps ta at 30 degrees or less.
    if (R < 3 * h) R = 3 * h;
    w->last_radius = R;
    // With a given radius, k is the rise of the arc over a chord as wide as the text: radius 50
    // and width 28 give 50 - 48 = 2. Text wider than the arc would make the root negative, so it
    // is held at zero.
    if (w->mode) {
        double q = R * R - 0.25 * W * W * h * h;
        k = R - std::sqrt(q > 0 ? q : 0);
    }
    // Reverses the offsets used for the radius, so in mode 0 the text stays at the chosen point
    // unless the radius was raised to its minimum.
    double rho = !w->in_line ? (upper ? R + g : R - g - k) : (upper ? R - 0.5 * h : R + 0.5 * h);
    set_text(&r, w->vx + rho * std::cos(phi), w->vy + rho * std::sin(phi), T, N, W, w->level);
    // ta is the least arc left for an arrowhead, tt half the arc covered by the text.
    double ta = std::asin(clamp1(1.5 * h / R)) * kDeg;
    double tt;
    // Level text beside the vertex crosses the arc with its height, not its width, so the height
    // sets the gap there; nearer the top or bottom the width does.
    if (w->level && std::fabs(std::cos(phi)) >= 0.3) tt = std::fabs(std::atan(1.25 * h / (R * std::cos(phi)))) * kDeg;
    else tt = std::atan(0.5 * W * h / R) * kDeg;
    if (w->in_line) tt += std::atan(h / (3 * R)) * kDeg;

    // The side of the vertex.
    double pd = phi * kDeg;
    normalise_phi(w, &pd);
    double a1 = w->a1, a2 = w->a2, lo = w->lo, hi = w->hi;
    // The reflex arc is never moved to the opposite side.
    bool inside = w->other || (pd >= w->lo && pd <= w->hi);
    add(&r, DIM_EL_DATA, line_reals, 8);
    extension(w, 0, w->a1, R, inside);
    extension(w, 1, w->a2, R, inside);
    if (!inside) {
        // The opposite angle, for this pass.
        w->a1 += 180, w->a2 += 180;
        if (w->a1 > 360) w->a1 -= 360, w->a2 -= 360;
        bounds(w);
        pd = phi * kDeg;
        normalise_phi(w, &pd);
    }
    double beta = (w->a1 + w->a2) / 2;
    w->mid_x = w->vx + R * std::cos(beta / kDeg), w->mid_y = w->vy + R * std::sin(beta / kDeg);
    int first_arc = r.n_ints;
    int first_real = r.n_reals;
    // The text fits between the rays. With a span of 0 to 90, text at 45 and tt 11, in-line text
    // splits the arc into 0 to 34 and 56 to 90; otherwise the two halves meet at the middle.
    if (pd - tt > w->a1 && pd + tt < w->a2 && !w->leader_start) {
        arc(w, DIM_EL_ARC_END, R, w->in_line ? std::fmin(pd + tt, w->a2 - ta) : beta, w->a2);
        arc(w, DIM_EL_ARC_START, R, w->a1, w->in_line ? std::fmax(pd - tt, w->a1 + ta) : beta);
    } else {
        if (!w->no_inner) arc(w, DIM_EL_ARC, R, w->a1, w->a2);
        if (w->leader_start) {
            arc(w, DIM_EL_ARC_END, R, w->a1 - ta, w->a1);
            arc(w, DIM_EL_ARC_START, R, w->a2, w->a2 + ta);
        } else if (std::fabs(pd - w->a2) < std::fabs(pd - w->a1)) {
            arc(w, DIM_EL_ARC_END, R, w->a1 - ta, w->a1);
            arc(w, DIM_EL_ARC_START, R, w->a2, w->in_line ? std::fmax(pd - tt, w->a2 + ta) : pd + tt);
        } else {
            arc(w, DIM_EL_ARC_START, R, w->a2, w->a2 + ta);
            arc(w, DIM_EL_ARC_END, R, w->in_line ? std::fmin(pd + tt, w->a1 - ta) : pd - tt, w->a1);
        }
    }
    if (w->leader_start) {
        // The arc and its lines stay for the leader's later passes.
        w->kept.clear();
        // The element codes start at int 4 and their reals after the text points, in the same
        // order. They are copied before dim_end_record, which each later pass calls for itself.
        int rp = 7 + 2 * lines;
        for (int i = 4; i < r.n_ints; ++i) {
            Element e = {r.ints[i], {}, ed_dim_element_reals(r.ints[i], 0)};
            std::memcpy(e.r, r.reals + rp, sizeof(double) * (size_t)e.n);
            rp += e.n;
            w->kept.push_back(e);
        }
    }
    (void)first_arc, (void)first_real;
    // The turn to the opposite angle holds for one pass only; the next position is judged against
    // the measured span again.
    w->a1 = a1, w->a2 = a2, w->lo = lo, w->hi = hi;
    dim_end_record(&r, w->hidden ? DIM_ANGULAR - DIM_HIDDEN_SHIFT : DIM_ANGULAR);
    if (w->level) r.reals[3] = 0;
}

void build_prompt(AngularRun* w)
{
    char* t = w->prompt;
    size_t room = sizeof w->prompt;
    t[0] = 0;
    auto put = [&](const char* s) { dim_prompt_add(t, room, s); };
    if (w->leader) put(msg_text(MSG(1096)));
    else if (sys_settings[19] & 1) put(msg_text(MSG(1813)));
    else if (w->mode) put(msg_text(MSG(1094))), put(msg_text(MSG(1095)));
    else put(msg_text(MSG(1093)));
    put(msg_text(MSG(1097)));
    put(" ");
    char value[DIM_VALUE_MAX + 1];
    std::snprintf(value, sizeof value, "%s", w->rec.text);
    put(value);
}

enum Outcome { STORED, BACK, LEAVE };

Outcome place(AngularRun* w)
{
    EntityRecord& r = w->rec;
    // have_last tells whether a pass has been built; until then accepting or switching has no
    // position to work with and asks again.
    double px = w->vx + 10 * dim_text_height, py = w->vy, last_x = px, last_y = py;
    bool have_last = false, accepted = false;
    w->leader = w->leader_start = 0;
    for (;;) {
        bool centre = (sys_settings[19] & 1) != 0;
        build_prompt(w);
        int got;
        // With the text centred and the radius given by the mode, no position is left to choose,
        // so only the Enter key is waited for.
        if (centre && w->mode && dim_preview_on) {
            scr_prompt_clear();
            prompt_append(msg_text(MSG(1812)));
            got = DIM_POS_ESC;
            for (;;) {
                uint8_t ch = 0;
                prompt_read_key(0, &ch);
                if (!sys_go_on) break;
                if (ch == 13) {
                    got = DIM_POS_ACCEPT;
                    break;
                }
            }
        } else {
            got = dim_ask_position(w->prompt, !w->leader, &px, &py);
        }
        if (got == DIM_POS_ACCEPT) {
            if (!have_last) continue;
            px = last_x, py = last_y;
            accepted = true;
        } else if (got == DIM_POS_SWITCH) {
            dim_preview_on = 8;
            if (!dim_switch_edits_text(&r)) return LEAVE;
            if (!have_last) continue;
            px = last_x, py = last_y;
        } else if (got == DIM_POS_SWITCH2) {
            uint8_t variant = dim_preview_on ? 1 : 0, origin = 4;
            // ref_radius goes to the menu in ry and is taken back only if a continuing mode was
            // chosen.
            double rx = 0, ry = w->ref_radius, x1 = w->p1x, y1 = w->p1y, x2 = w->p2x, y2 = w->p2y;
            dim_place_menu(DIM_ANGULAR, 0, &w->mode, &rx, &ry, &variant, &origin, &x1, &y1, &x2, &y2);
            if (inp_break) return LEAVE;
            sys_go_on = 1;
            if (w->mode) w->ref_radius = ry;
            if (variant == 2) w->leader = w->leader_start = 1;
            dim_erase_preview();
            read_options(w);
            if (!dim_settings_taken(&r, 1, w->value)) return LEAVE;
            if (!have_last) continue;
            px = last_x, py = last_y;
        } else if (got == DIM_POS_POINT) {
            last_x = px, last_y = py;
        } else {
            dim_erase_preview();
            dim_preview_on = 0;
            if (got == DIM_POS_BACK) {
                // The first step back gives up only the leader; the next one returns to the second
                // line.
                if (w->leader) {
                    w->leader = w->leader_start = 0;
                    continue;
                }
                return BACK;
            }
            return LEAVE;
        }
        if (centre && !w->leader) {
            // Centred text is moved onto the bisector. In mode 0 the pointer still sets the
            // distance.
            double rr = w->mode == 0 ? std::hypot(px - w->vx, py - w->vy) : w->last_radius;
            double b = (w->a1 + w->a2) / 2 / kDeg;
            px = w->vx + rr * std::cos(b), py = w->vy + rr * std::sin(b);
        }
        dim_erase_preview();
        build(w, px, py);
        w->leader_start = 0;
        have_last = true;
        if (dim_pass_accepted(&r, accepted)) break;
    }
    sys_go_on = 1;
    inp_enter_ends = 0;
    ent_true_colour = 1;
    r.colour = (int16_t)drw_header[DRW_HDR_COLOUR];
    r.level = (int16_t)drw_header[DRW_HDR_LEVEL];
    r.line_type = 1;
    r.n_links = 0;
    ++ent_undo_step;
    ent_add(1, 1, &r);
    // Modes 3 and 4 stay for the next dimension, and 4 moves outwards each time: from 40 with a
    // step of 10 the arcs lie at 50, 60 and 70. Modes 1 and 2 serve once.
    if (w->mode == 4) w->ref_radius += dim_step;
    else if (w->mode < 3) w->mode = 0;
    w->leader = 0;
    return STORED;
}

}  // namespace

void dim_angular(int options, DimRegenParams*)
{
    // The empty parentheses zero the run, so it starts in mode 0 without a leader.
    std::unique_ptr<AngularRun> hold(new AngularRun());
    AngularRun* w = hold.get();
    w->hidden = (options & 16) != 0;
    read_options(w);
    scr_set_pen(drw_header[DRW_HDR_COLOUR], 1);
    for (bool going = true; going;) {
        int which = 0;
        Line first = {};
        double fx, fy;
        EntityNode* first_node = nullptr;
        if (pick_line(MSG(1090), false, first.s, &fx, &fy, &which, &first_node) != 1) break;
        // The picked lines stay marked while the angle between them is made.
        ent_repaint_cached(first_node, 0);
        w->other = w->supplement = false;
        for (;;) {
            int prompt = w->supplement ? (w->other ? MSG(3432) : MSG(3433)) : (w->other ? MSG(3434) : MSG(3435));
            Line second = {};
            double sx, sy;
            EntityNode* second_node = nullptr;
            int got = pick_line(prompt, true, second.s, &sx, &sy, &which, &second_node);
            // Two sides of one polyline are the same entity; marking it twice, and then unmarking
            // it as the second, would take the mark off the first line too.
            if (got > 0 && second_node != first_node) ent_repaint_cached(second_node, 0);
            auto unmark_second = [&] {
                if (second_node && second_node != first_node) ent_repaint_cached(second_node, 1);
            };
            if (got < 0) {
                if (which == 1) w->other = !w->other;
                else w->supplement = !w->supplement;
                continue;
            }
            if (got == 0) {
                if (inp_back && !inp_break) {
                    sys_go_on = 1, inp_back = 0;
                    break;   // the first line again
                }
                going = false;
                break;
            }
            Seg2 a = {first.s[0], first.s[1], first.s[2], first.s[3]};
            Seg2 b = {second.s[0], second.s[1], second.s[2], second.s[3]};
            double vx, vy;
            // Without a crossing, as with parallel lines, there is no vertex; the first line is
            // kept and another second one is asked for.
            if (geo_isect_lines2(&a, &b, &vx, &vy) != 0) {
                unmark_second();
                scr_beep();
                continue;
            }
            sys_go_on = 1;
            w->line[0] = first, w->line[1] = second;
            w->p1x = fx, w->p1y = fy, w->p2x = sx, w->p2y = sy, w->vx = vx, w->vy = vy;
            measure(w);
            dim_start_record(&w->rec, nullptr);
            w->rec.ints[0] = 6;
            dim_format_value(1, &w->rec, w->value);
            // The number of text lines: 3 means a value with two tolerance lines, other numbers
            // are treated as one line.
            w->rec.ints[1] = 1;
            text_place_lines(&w->rec);
            dim_preview_on = 0;
            Outcome out = place(w);
            unmark_second();
            if (out == LEAVE) {
                going = false;
                break;
            }
            if (out == BACK) {
                w->other = false;
                continue;   // the second line again
            }
            break;   // stored: the next first line
        }
        ent_repaint_cached(first_node, 1);
    }
    // Every way out of the loops leads here, so the preview and the global drawing state are put
    // back after an end of input as well.
    dim_erase_preview();
    dim_preview_on = 0;
    scr_restore_colour();
    scr_set_draw_mode(1);
    ent_true_colour = 1;
    inp_enter_ends = 0;
}
