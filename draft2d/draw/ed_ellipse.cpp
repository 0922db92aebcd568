/*
 * Draws ellipses one after another from user input and stores each as a single polyline.
 * ed_ellipse walks through numbered stages that gather the centre, the first axis, the second
 * semi-axis and the two limiting directions; Delete goes back a stage and Esc leaves. A circle or
 * arc picked at the first stage supplies the length and the limits itself and is deleted once its
 * replacement is stored. ed_ellipse_points samples both the preview and the final curve into the
 * same static buffer. Temporary marks show what has been entered so far and are dropped after each
 * ellipse and on leaving.
 */
#include "draft2d/draw/ed_ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"

using namespace ed_input;

namespace {

const double kPi = 3.14159265358979323846;

enum { MARK_CENTRE = 32001, MARK_AXIS = 32002, MARK_PREVIEW = 32003, MARK_RADIUS = 32004, MARK_END = 32005 };

void drop_marks()
{
    for (int id : {MARK_CENTRE, MARK_AXIS, MARK_PREVIEW, MARK_RADIUS, MARK_END}) scr_mark_delete(id);
}

// The room asked for the mark grows with the curve, two values a point plus 12. Draw mode and
// colour are put back at the end, so that later drawing is not affected.
void mark_polyline(int id, const double* pts, int n)
{
    scr_set_draw_mode(0);
    scr_set_pen(scr_temp_colour, 1);
    scr_mark_set_origin(pts[0], pts[1]);
    scr_mark_begin(id, 2 * n + 12);
    scr_polyline(n, pts);
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

void mark_radius(int id, double cx, double cy, double x, double y, int line_type)
{
    mark_segment(id, cx, cy, x, y, scr_temp_colour, line_type);
}

// A point with the rubber line from the centre.
void point_from(int msg, double cx, double cy, double* x, double* y)
{
    scr_set_ref_point(cx, cy);
    inp_rubber_line(1);
    get_point(msg, 1, x, y);
    inp_rubber_line(0);
}

}  // namespace

// Each point is found in polar form: at the angle u from the first axis the radius is 1 /
// sqrt(sin^2 u / b^2 + cos^2 u / A^2), with b = A sin s. A and sin s must not be zero, as both
// squares are divisors. With A = 10 and s = 30 degrees b is 5, so the radius is 10 at u = 0 and 5
// at u = 90 degrees.
void ed_ellipse_points(double* pts, double a, double a0, double a1, double s, double cx, double cy, double A,
                       int* count)
{
    double b2 = std::pow(A * std::sin(s), 2), a2 = A * A;
    // Both limits move by the same turn, which keeps their difference: -90 and 0 degrees become
    // 270 and 360. An end still below the start gets one more turn, so the curve runs
    // counterclockwise from a0 to a1.
    if (a0 < 0.0 || a1 < 0.0) a0 += 2.0 * kPi, a1 += 2.0 * kPi;
    if (a1 < a0) a1 += 2.0 * kPi;
    if (a1 - a0 > 2.0 * kPi || a0 == a1) a0 = 0.0, a1 = 2.0 * kPi;
    int n = 0;
    auto put = [&](double t) {
        if (n >= ED_ELLIPSE_MAX_POINTS) return;
        double u = t - a;
        double r = 1.0 / std::sqrt(std::sin(u) * std::sin(u) / b2 + std::cos(u) * std::cos(u) / a2);
        pts[2 * n] = cx + r * std::cos(t);
        pts[2 * n + 1] = cy + r * std::sin(t);
        ++n;
    };
    double t = a0;
    put(t);
    for (bool first = true;; first = false) {
        // The step is 0.017 at the ends of the first axis and grows to 0.157 at the second,
        // because the curve bends most at the ends of its longer axis.
        t += 0.14 * std::fabs(std::sin(t - a)) + 0.017;
        if (t > a1 && !first) break;
        put(t);
        if (t > a1) break;
    }
    // The steps seldom land on a1, so the end is put explicitly; for a whole ellipse this closes
    // the polyline at its first point.
    put(a1);
    *count = n;
}

// Stage 1 asks the centre, 3 the axis direction, 4 its length, 6 the second semi-axis, 8 the start
// and 9 the end direction; 10 means complete and 0 leave. A continue that keeps the stage asks the
// same question again.
int ed_ellipse()
{
    static double pts[2 * ED_ELLIPSE_MAX_POINTS];
    for (;;) {
        double cx = 0, cy = 0, a = 0, A = 0, B = 0, s = kPi / 2.0, a0 = 0, a1 = 0;
        double ex = 0, ey = 0;   // the end of the first semi-axis
        EntityNode* circle = nullptr;
        double circ[5] = {0, 0, 0, 0, 0};
        bool early = false;
        int stage = 1;
        while (stage >= 1 && stage <= 9) {
            if (stage == 1) {
                circle = nullptr;
                inp_switch_allowed = 1;
                get_point(MSG(718), 1, &cx, &cy);
                inp_switch_allowed = 0;
                // The switch turns this input into the pick of a circle or arc. It is tested
                // before sys_go_on, which took_switch sets again.
                if (took_switch()) {
                    double px, py;
                    if (!ed_pick_one(MSG(719), ED_KIND_ARCS, &circle, &px, &py)) {
                        stage = stepped_back() ? 1 : 0;
                        continue;
                    }
                    // The reals are centre x and y, radius, and the start and end angles in
                    // degrees.
                    ent_get_reals(circle, circ, 5);
                    cx = circ[0], cy = circ[1];
                } else if (!sys_go_on) {
                    stage = stepped_back() ? 1 : 0;
                    continue;
                }
                scr_mark_box(MARK_CENTRE, cx, cy);
                stage = 3;
            } else if (stage == 3) {
                scr_mark_delete(MARK_AXIS);
                inp_last_point[0] = cx, inp_last_point[1] = cy;
                double x = cx, y = cy;
                point_from(MSG(720), cx, cy, &x, &y);
                if (!sys_go_on) {
                    // inp_back has to be read before stepped_back, which clears it.
                    if (inp_back) scr_mark_delete(MARK_CENTRE);
                    stage = stepped_back() ? 1 : 0;
                    continue;
                }
                // A point on the centre gives no direction, so 0 is taken.
                a = (x == cx && y == cy) ? 0.0 : std::atan2(y - cy, x - cx);
                mark_radius(MARK_AXIS, cx, cy, x, y, 1);
                stage = 4;
            } else if (stage == 4) {
                scr_mark_delete(MARK_END);
                // A picked circle asks nothing at this stage, which is why stage 6 steps back to 3
                // for it and not to 4.
                if (circle) {
                    A = std::fabs(circ[2]);
                } else {
                    double x = cx, y = cy;
                    inp_switch_allowed = 1;
                    get_point(MSG(721), 1, &x, &y);
                    inp_switch_allowed = 0;
                    // The first switch leads from pointing to typing the length, a second one from
                    // typing to measuring it.
                    if (took_switch()) {
                        A = 0;
                        inp_switch_allowed = 1;
                        read_reals(MSG(722), 1, &A);
                        inp_switch_allowed = 0;
                        if (took_switch()) inp_get_distance(msg_text(MSG(723)), &A, 0);
                    } else if (sys_go_on) {
                        A = std::hypot(x - cx, y - cy);
                    }
                    if (!sys_go_on) {
                        stage = stepped_back() ? 3 : 0;
                        continue;
                    }
                    // Zero, negative and non-finite lengths beep and leave the stage at 4, so the
                    // question comes again; a point on the centre gives 0.
                    if (!(A > 0.0) || !std::isfinite(A)) {
                        scr_beep();
                        continue;
                    }
                }
                // This catches a positive length under the tolerance, or a picked radius that
                // small.
                if (A < geo_tol_zero) {
                    early = true;
                    break;
                }
                ex = cx + A * std::cos(a), ey = cy + A * std::sin(a);
                scr_mark_plus(MARK_END, ex, ey);
                stage = 6;
            } else if (stage == 6) {
                double x = cx, y = cy;
                bool by_angle = false;
                inp_switch_allowed = inp_switch2_allowed = 1;
                get_point(MSG(724), 1, &x, &y);
                inp_switch_allowed = inp_switch2_allowed = 0;
                if (took_switch2()) {
                    double t = 30.0;
                    for (;;) {
                        inp_switch_allowed = 1;
                        read_reals(MSG(727), 1, &t);
                        inp_switch_allowed = 0;
                        if (took_switch()) inp_get_angle(&t);
                        if (!sys_go_on) break;
                        // Only the size of the sine shapes the ellipse, so 30 and 150 degrees give
                        // the same one. Under 0.001 it would be almost a line, over 0.999 almost a
                        // circle.
                        double st = std::fabs(std::sin(t * kPi / 180.0));
                        if (std::isfinite(t) && st >= 0.001 && st <= 0.999) break;
                        if (!refuse(MSG(2275))) break;
                    }
                    by_angle = true;
                    s = t * kPi / 180.0;
                } else if (took_switch()) {
                    B = 0;
                    inp_switch_allowed = 1;
                    read_reals(MSG(725), 1, &B);
                    inp_switch_allowed = 0;
                    if (took_switch()) inp_get_distance(msg_text(MSG(726)), &B, 0);
                } else if (sys_go_on) {
                    if (std::fabs(x - cx) < geo_tol_zero && std::fabs(y - cy) < geo_tol_zero) {
                        early = true;
                        break;
                    }
                    B = std::hypot(x - cx, y - cy);
                }
                if (!sys_go_on) {
                    stage = stepped_back() ? (circle ? 3 : 4) : 0;
                    continue;
                }
                if (!by_angle) {
                    if (!std::isfinite(B) || B < geo_tol_zero) {
                        early = true;
                        break;
                    }
                    // The second semi-axis may not exceed the first, since the shape is kept as an
                    // arcsine: A = 10 and B = 5 give asin(0.5), the same as a typed 30 degrees.
                    if (B > A) {
                        if (!refuse(MSG(728))) {
                            stage = 0;
                            break;
                        }
                        continue;
                    }
                    s = std::asin(std::clamp(B / A, -1.0, 1.0));
                }
                // With a picked circle the last two stages ask nothing, so there is no input
                // during which a preview would be seen.
                if (!circle) {
                    int n = 0;
                    ed_ellipse_points(pts, a, 0.0, 2.0 * kPi, s, cx, cy, A, &n);
                    scr_mark_delete(MARK_PREVIEW);
                    mark_polyline(MARK_PREVIEW, pts, n);
                }
                stage = 8;
            } else if (stage == 8) {
                scr_mark_delete(MARK_RADIUS);
                if (circle) {
                    a0 = circ[3] * kPi / 180.0;
                    stage = 9;
                    continue;
                }
                double x = cx, y = cy;
                point_from(MSG(729), cx, cy, &x, &y);
                if (!sys_go_on) {
                    if (inp_back) scr_mark_delete(MARK_PREVIEW);
                    stage = stepped_back() ? 6 : 0;
                    continue;
                }
                a0 = (x == cx && y == cy) ? 0.0 : std::atan2(y - cy, x - cx);
                mark_radius(MARK_RADIUS, cx, cy, x, y, 2);
                stage = 9;
            } else {
                if (circle) {
                    a1 = circ[4] * kPi / 180.0;
                    stage = 10;
                    continue;
                }
                double x = cx, y = cy;
                point_from(MSG(730), cx, cy, &x, &y);
                if (!sys_go_on) {
                    stage = stepped_back() ? 8 : 0;
                    continue;
                }
                a1 = (x == cx && y == cy) ? 0.0 : std::atan2(y - cy, x - cx);
                stage = 10;
            }
        }
        // An early end breaks out with the stage still at 4 or 6, so it has to be tested before
        // the stage is.
        if (early) {
            drop_marks();
            sys_go_on = 0;
            drw_switch_pending();
            return 0;
        }
        if (stage != 10) {
            drop_marks();
            return 1;
        }
        // A picked full circle becomes the whole ellipse.
        if (circle && std::fabs(circ[4] - circ[3] - 360.0) < geo_tol_a360) a0 = a1 = 0.0;
        int n = 0;
        ed_ellipse_points(pts, a, a0, a1, s, cx, cy, A, &n);
        static EntityRecord e;
        std::memset(&e, 0, sizeof e);
        if (circle) ed_piece_head(&e, circle, 0);
        else ent_head_set_attr(&e);
        e.type = ENT_LINE;
        ed_piece_line(&e, pts, n, 1);
        scr_mark_delete(MARK_PREVIEW);
        // Raised once, so that the new polyline and the deletion of the circle belong to one undo
        // step. The circle goes only after the polyline was stored; a refused store leaves it in
        // place.
        ++ent_undo_step;
        int stored = ent_add(1, 1, &e) == 0;
        if (stored && circle) {
            scr_cache_drop(circle);
            ent_delete(circle, 1, 0);
        }
        drop_marks();
    }
}
