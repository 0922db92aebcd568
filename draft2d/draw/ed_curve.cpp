/*
 * Builds smooth curves through or near picked points, as a Bezier chain or a uniform cubic
 * B-spline, and lets the user create and reshape them. A curve is stored as two records: the
 * sampled polyline and, after it, a block head marked "#S" that keeps the control points, flags
 * and step count. The create command collects points, asks for the steps and stores; the edit
 * command reads the head back, moves points under an XOR preview, then deletes the old curve and
 * stores a new one.
 */
#include "draft2d/draw/ed_curve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "command/inp_point.h"
#include "command/weld_ent.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

using namespace ed_input;

namespace {

// Markers are numbered MARK_BASE + 1 upwards, one for each control point. Counts up to STEPS_MAX
// are accepted and stored, but the sampling uses at most MAX_USED_STEPS.
enum { MARK_BASE = 32000, MAX_USED_STEPS = 200, STEPS_MIN = 16, STEPS_MAX = 220, PREVIEW_COLOUR = 13 };

// The point at distance len from p in the direction from a to b.
void along(const double* p, const double* a, const double* b, double len, double* x, double* y)
{
    double dx = b[0] - a[0], dy = b[1] - a[1], d = std::hypot(dx, dy);
    *x = p[0], *y = p[1];
    if (d > 0.0) *x += len * dx / d, *y += len * dy / d;
}

// Mirrors the handle across the perpendicular bisector of the chord from
// near to far.
void mirror(const double* near, const double* far, double* x, double* y)
{
    double a = std::atan2(far[1] - near[1], far[0] - near[0]);
    double half = std::hypot(far[0] - near[0], far[1] - near[1]) / 2.0;
    // The chord is turned onto the horizontal, x is reflected about its middle, and the turn is
    // undone. For near (0,0) and far (6,0) the handle (2,1) becomes (4,1).
    dim_rotate_about(x, y, -a, near[0], near[1]);
    *x = 2.0 * (near[0] + half) - *x;
    dim_rotate_about(x, y, a, near[0], near[1]);
}

void copy_point(double* to, const double* from) { to[0] = from[0], to[1] = from[1]; }

}  // namespace

// Gives a Bezier handle, a third of the chord long, for the segment from pk to the next point.
// Type 0 leaves the first point parallel to the line between its neighbours and reads pk - 2; type
// 1 does the same at the second point and reads pk + 4. Types 2 and 3 serve open ends, where one
// neighbour is lacking, by mirroring the handle of the other end. With a previous point (0,0) and
// a segment (6,2) to (6,8), type 0 gives (7.2,3.6).
void ed_curve_handle(const double* pk, double* x, double* y, int type)
{
    const double* p0 = pk;
    const double* p1 = pk + 2;
    double third = std::hypot(p1[0] - p0[0], p1[1] - p0[1]) / 3.0;
    switch (type) {
    case 0: along(p0, pk - 2, pk + 2, third, x, y); break;
    case 1: along(p1, pk + 4, pk, third, x, y); break;
    case 2:
        ed_curve_handle(pk, x, y, 1);
        mirror(p0, p1, x, y);
        break;
    default:
        ed_curve_handle(pk, x, y, 0);
        mirror(p0, p1, x, y);
        break;
    }
}

void ed_bezier_eval(const double* s, double* out, int m)
{
    if (m < 1) m = 1;
    for (int i = 0; i <= m; ++i) {
        double t = std::min(1.0, (double)i / m), u = 1.0 - t;
        double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        out[2 * i] = b0 * s[0] + b1 * s[2] + b2 * s[4] + b3 * s[6];
        out[2 * i + 1] = b0 * s[1] + b1 * s[3] + b2 * s[5] + b3 * s[7];
    }
}

// Writes m + 1 points, both ends included. The weights add up to 6, hence the division; at t = 0
// they are 1, 4, 1, 0, so x values 0, 6, 0 start the span at 4 and the curve passes near the
// points, not through them. At t = 1 they are 0, 1, 4, 1, which is where the next span starts.
void ed_bspline_eval(const double* q, double* out, int m)
{
    if (m < 1) m = 1;
    for (int i = 0; i <= m; ++i) {
        double t = std::min(1.0, (double)i / m), u = 1.0 - t;
        double b0 = u * u * u, b1 = 3 * t * t * t - 6 * t * t + 4, b2 = -3 * t * t * t + 3 * t * t + 3 * t + 1,
               b3 = t * t * t;
        out[2 * i] = (b0 * q[0] + b1 * q[2] + b2 * q[4] + b3 * q[6]) / 6.0;
        out[2 * i + 1] = (b0 * q[1] + b1 * q[3] + b2 * q[5] + b3 * q[7]) / 6.0;
    }
}

// steps goes in as the count wanted for the whole curve and comes out as the number of samples
// less one; a point count out of range returns -1 and leaves it untouched.
int ed_curve_bezier(const double* pts, double* out, int n, int* steps, int closed)
{
    if (n < ED_CURVE_MIN_POINTS || n > ED_CURVE_MAX_POINTS) return -1;
    int s = std::min(*steps, (int)MAX_USED_STEPS);
    // The work array: one point before the first and two after the last,
    // so that every handle finds its neighbours.
    double w[2 * (ED_CURVE_MAX_POINTS + 4)];
    double* p = w + 2;
    std::memcpy(p, pts, sizeof(double) * 2 * (size_t)n);
    int count = n;
    // Closing repeats the first points after the last and puts the last before the first, so the
    // extra segment back to the start has true neighbours.
    if (closed) {
        copy_point(w, pts + 2 * (n - 1));
        copy_point(p + 2 * n, pts);
        copy_point(p + 2 * (n + 1), pts + 2);
        count = n + 1;
    } else {
        copy_point(w, pts);
        copy_point(p + 2 * n, pts + 2 * (n - 1));
        copy_point(p + 2 * (n + 1), pts + 2 * (n - 1));
    }
    int segs = count - 1;
    // Every segment gets at least one step, however few are asked.
    int m = std::max(1, (s * 1024 / segs) >> 10);
    // Each segment writes both its ends, so inner joints appear twice. With 32 steps and 5
    // segments m is 6: 7 samples each, 35 in all, and steps comes back as 34.
    int written = 0;
    for (int k = 0; k < segs; ++k) {
        double seg[8];
        copy_point(seg, p + 2 * k);
        copy_point(seg + 6, p + 2 * (k + 1));
        ed_curve_handle(p + 2 * k, &seg[2], &seg[3], (!closed && k == 0) ? 2 : 0);
        ed_curve_handle(p + 2 * k, &seg[4], &seg[5], (!closed && k == segs - 1) ? 3 : 1);
        if ((written + m + 1) > ED_CURVE_MAX_SAMPLES) break;
        ed_bezier_eval(seg, out + 2 * written, m);
        written += m + 1;
    }
    *steps = written - 1;
    return 1;
}

int ed_curve_bspline(const double* pts, double* out, int n, int* steps)
{
    if (n < ED_CURVE_MIN_POINTS || n > ED_CURVE_MAX_POINTS) return -1;
    int s = std::min(*steps, (int)MAX_USED_STEPS);
    double q[2 * (ED_CURVE_MAX_POINTS + 2)];
    std::memcpy(q + 2, pts, sizeof(double) * 2 * (size_t)n);
    // An extra control point is put beyond each end, as far out as its neighbour lies inside:
    // (0,0) and (3,4) give (-3,-4). The weights 1, 4, 1 then land on the end point itself.
    along(pts, pts + 2, pts, std::hypot(pts[2] - pts[0], pts[3] - pts[1]), &q[0], &q[1]);
    const double* last = pts + 2 * (n - 1);
    const double* before = pts + 2 * (n - 2);
    along(last, before, last, std::hypot(last[0] - before[0], last[1] - before[1]), &q[2 * (n + 1)],
          &q[2 * (n + 1) + 1]);
    // Roughly three quarters of s / (n + 1), rounded in integers: 40 steps and 5 points give 6826,
    // then 19, then 20 / 4 = 5.
    int m = std::max(1, ((((s * 1024 / (n + 1)) * 3) >> 10) + 1) / 4);
    int written = 0;
    for (int j = 0; j + 1 < n; ++j) {
        if ((written + m + 1) > ED_CURVE_MAX_SAMPLES) break;
        ed_bspline_eval(q + 2 * j, out + 2 * written, m);
        written += m + 1;
    }
    // The spline starts and ends on the end points themselves.
    copy_point(out, pts);
    copy_point(out + 2 * (written - 1), last);
    *steps = written - 1;
    return 1;
}

// The factor falls as points are added: 7 points give 56 steps, 8 give 48, and from 55 on the cap
// of 220 holds.
int ed_curve_default_steps(int n)
{
    int s = n < 8 ? 8 * n : n < 12 ? 6 * n : 4 * n;
    return std::min(s, (int)STEPS_MAX);
}

int ed_curve_store(const double* pts, int n, int flags, int steps, int same_step)
{
    static EntityRecord line, head;
    static double samples[2 * ED_CURVE_MAX_SAMPLES];
    int got = steps;
    int r = (flags & ED_CURVE_KIND2) ? ed_curve_bspline(pts, samples, n, &got)
                                     : ed_curve_bezier(pts, samples, n, &got, flags & ED_CURVE_CLOSED);
    if (r != 1) return 0;
    std::memset(&line, 0, sizeof line);
    line.type = ENT_LINE;
    ent_head_set_attr(&line);
    line.flags = 0;
    line.n_ints = 2;
    line.ints[0] = (int16_t)(got + 1);
    line.ints[1] = 1;
    line.n_reals = (int16_t)(2 * (got + 1));
    std::memcpy(line.reals, samples, sizeof(double) * (size_t)line.n_reals);
    std::memset(&head, 0, sizeof head);
    ent_copy_head(&head, &line);
    head.type = ENT_BLOCK;
    head.flags = 0;
    head.n_ints = 8;
    // The head keeps the step count asked for, not the one sampled, and ed_curve_edit_cmd reads
    // flags and steps back from ints[4] and ints[5].
    int16_t ints[8] = {(int16_t)(n + 1), 1, 0, 2, (int16_t)flags, (int16_t)steps, 0, 0};
    std::memcpy(head.ints, ints, sizeof ints);
    head.n_text = 4;
    std::memcpy(head.text, "#S\0\0", 4);
    head.n_reals = (int16_t)(2 * n + 4);
    // The first point is stored twice, then two closing values follow: 5 points take 14 reals, and
    // the edit command recovers (14 - 4) / 2 = 5.
    copy_point(head.reals, pts);
    std::memcpy(head.reals + 2, pts, sizeof(double) * 2 * (size_t)n);
    head.reals[2 * n + 2] = 0.0;
    head.reals[2 * n + 3] = 1.0;
    if (!same_step) ++ent_undo_step;
    // The line must go in before the head: the edit command gets from a picked line to its head
    // through node->newer.
    if (ent_add(0, 1, &line) != 0) return 0;
    if (ent_add(0, 1, &head) != 0) return 0;
    ent_draw_visible(ent_list_head);
    return 1;
}

namespace {

void drop_markers(int n)
{
    for (int k = 1; k <= n; ++k) scr_mark_delete(MARK_BASE + k);
}

// A step count between 16 and 220 under the prompt; 0 when the input ended.
// closed (not null) lets the switch action toggle it (the prompt follows).
int ask_steps(int* steps, int* closed, int kind2)
{
    for (;;) {
        int v = *steps;
        int msg = kind2 ? MSG(2750) : closed ? (*closed ? MSG(2746) : MSG(2743)) : MSG(2758);
        // With closed null the switch stays off, and the toggle below depends on that.
        inp_switch_allowed = closed && !kind2 ? 1 : 0;
        read_ints(msg, 1, &v);
        inp_switch_allowed = 0;
        if (took_switch()) {
            *closed = !*closed;
            continue;
        }
        if (!sys_go_on) return 0;
        if (v < STEPS_MIN || v > STEPS_MAX) {
            if (!refuse(MSG(2745))) return 0;
            continue;
        }
        *steps = v;
        return 1;
    }
}

// Draws with the pen and mode in force, so in XOR mode a second call with the same arguments
// erases the first.
void preview(const double* pts, int n, int flags, int steps)
{
    static double samples[2 * ED_CURVE_MAX_SAMPLES];
    int got = steps;
    int r = (flags & ED_CURVE_KIND2) ? ed_curve_bspline(pts, samples, n, &got)
                                     : ed_curve_bezier(pts, samples, n, &got, flags & ED_CURVE_CLOSED);
    if (r == 1) scr_polyline(got + 1, samples);
}

}  // namespace

void ed_curve_cmd()
{
    static double pts[2 * ED_CURVE_MAX_POINTS];
    for (;;) {
        static const int items[3] = {MSG(2747), MSG(2748), MSG(2749)};
        sys_go_on = 1;
        int kind = ngmenu1(2, 1, items) - '0';
        if (!sys_go_on || (kind != 1 && kind != 2)) return;
        int n = 0;
        bool by_enter = false;
        for (;;) {
            if (n == ED_CURVE_MAX_POINTS) {
                // No further point: Enter builds the curve, Esc drops the points.
                scr_prompt_clear();
                prompt_append(msg_text(MSG(2742)));
                int key = inp_wait_key();
                if (key == 13) {
                    by_enter = true;
                    break;
                }
                if (key == 27) break;
                continue;
            }
            // Enter may end the entry only from three points on; a value of 2 afterwards tells
            // that it did.
            inp_enter_ends = n >= 3 ? 1 : 0;
            double x = n ? pts[2 * n - 2] : 0.0, y = n ? pts[2 * n - 1] : 0.0;
            get_point(MSG(2741), 1, &x, &y);
            if (sys_go_on) {
                pts[2 * n] = x, pts[2 * n + 1] = y;
                ++n;
                scr_mark_plus(MARK_BASE + n, x, y);
                continue;
            }
            if (inp_enter_ends == 2) {
                by_enter = true;
                break;
            }
            if (inp_back && !inp_break) {
                inp_back = 0;
                sys_go_on = 1;
                if (n == 0) break;
                scr_mark_delete(MARK_BASE + n);
                --n;
                continue;
            }
            break;
        }
        inp_enter_ends = 0;
        if (!by_enter) {
            drop_markers(n);
            if (inp_break) return;
            sys_go_on = 1;
            continue;   // back to the kind menu
        }
        sys_go_on = 1;
        int steps = ed_curve_default_steps(n), closed = 0;
        int ok = ask_steps(&steps, kind == 2 ? nullptr : &closed, kind == 2);
        drop_markers(n);
        if (!ok) return;
        ed_curve_store(pts, n, (closed ? ED_CURVE_CLOSED : 0) | (kind == 2 ? ED_CURVE_KIND2 : 0), steps);
    }
}

void ed_curve_edit_cmd()
{
    static double pts[2 * ED_CURVE_MAX_POINTS];
    for (;;) {
        EntityNode* node = nullptr;
        double px = 0, py = 0, seg[4];
        if (!weld_ent_pick(msg_text(MSG(2752)), &px, &py, &node, seg, 0x4800, 0x4802, 0)) return;
        if ((node->type & ENT_TYPE_MASK) == ENT_LINE && (node->type & ENT_BLOCK_MEMBER) && node->newer &&
            ent_is_head(node->newer))
            node = node->newer;
        static EntityRecord e;
        ent_get(&e, node);
        if (e.type != ENT_BLOCK || e.n_text < 2 || std::memcmp(e.text, "#S", 2) != 0 || e.n_ints < 6) {
            if (!refuse(MSG(2753))) return;
            continue;
        }
        int flags = e.ints[4] & (ED_CURVE_CLOSED | ED_CURVE_KIND2);
        // The clamp keeps the copy below within pts whatever the record holds.
        int n = std::clamp((e.n_reals - 4) / 2, 0, (int)ED_CURVE_MAX_POINTS);
        if (!refuse(flags & ED_CURVE_KIND2 ? MSG(2755) : MSG(2754))) return;
        int steps = e.ints[5];
        if (!ask_steps(&steps, nullptr, 0)) return;
        std::memcpy(pts, e.reals + 2, sizeof(double) * 2 * (size_t)n);
        // The curve is edited in XOR over the erased image.
        scr_cache_drop(node);
        scr_set_draw_mode(0);
        scr_set_pen(PREVIEW_COLOUR, 1);
        ent_true_colour = 0;
        for (int k = 0; k < n; ++k) scr_mark_plus(MARK_BASE + 1 + k, pts[2 * k], pts[2 * k + 1]);
        scr_set_pen(PREVIEW_COLOUR, 1);
        preview(pts, n, flags, steps);
        bool commit = false;
        // The outer loop picks a control point, the inner one moves it until its input ends. Enter
        // in the inner loop goes back to choosing; inp_break there leaves both without a commit,
        // and Enter in the outer one commits.
        for (;;) {
            inp_enter_ends = 1;
            double x = 0, y = 0;
            get_point(MSG(2757), 1, &x, &y);
            if (!sys_go_on) {
                commit = inp_enter_ends == 2;
                break;
            }
            int best = 0;
            for (int k = 1; k < n; ++k)
                if (geo_dist_sq(x, y, pts[2 * k], pts[2 * k + 1]) < geo_dist_sq(x, y, pts[2 * best], pts[2 * best + 1]))
                    best = k;
            bool esc = false;
            for (;;) {
                inp_enter_ends = 1;
                double mx = pts[2 * best], my = pts[2 * best + 1];
                get_point(MSG(2756), 1, &mx, &my);
                if (!sys_go_on) {
                    esc = inp_break;
                    break;
                }
                if (mx == pts[2 * best] && my == pts[2 * best + 1]) continue;
                scr_set_pen(PREVIEW_COLOUR, 1);
                preview(pts, n, flags, steps);   // XOR: erases it
                // pts may change only between the two previews, since the first has to trace
                // exactly the old curve to erase it.
                pts[2 * best] = mx, pts[2 * best + 1] = my;
                scr_mark_move_to(MARK_BASE + 1 + best, mx, my);
                scr_set_pen(PREVIEW_COLOUR, 1);
                preview(pts, n, flags, steps);
            }
            if (esc) break;
        }
        inp_enter_ends = 0;
        scr_set_pen(PREVIEW_COLOUR, 1);
        // Erases the last preview, so it must come before the draw mode is set back.
        preview(pts, n, flags, steps);
        drop_markers(n);
        scr_set_draw_mode(1);
        ent_true_colour = 1;
        scr_restore_colour();
        if (!commit) {
            ent_draw_visible(node);
            if (inp_break) return;
            sys_go_on = 1;
            return;
        }
        // The old curve goes at the step of the new one, so that one undo
        // brings it back and one redo takes it away again.
        ++ent_undo_step;
        ent_delete(node, 0, 0);
        ed_curve_store(pts, n, flags, steps, 1);
        sys_go_on = 1;
    }
}
