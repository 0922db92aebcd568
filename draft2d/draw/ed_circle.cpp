/*
 * Runs the interactive circle and arc commands. Each gathers a centre, radius or points through
 * the ed_input helpers, brings the angles into order and hands the figure to ed_store_arc, which
 * also records it as the source of the next defaults. After an input call that leaves sys_go_on
 * zero, the code repeats an earlier step or leaves. Temporary markers are removed before a command
 * leaves or stores.
 */
#include "draft2d/draw/ed_circle.h"

#include <cmath>
#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "draft2d/draw/ed_input.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

double inp_last_radius = 10.0;
double ed_last_arc_start = 0.0, ed_last_arc_end = 360.0;
uint8_t ed_cmd_standalone = 1;

using namespace ed_input;

namespace {

const double kDeg = 180.0 / 3.14159265358979323846;

// Direction from the centre to a point in degrees, from -180 to 180 as atan2 gives it, so callers
// must raise negative results themselves. A point on the centre has no direction and counts as 0.
double dir_deg(double cx, double cy, double x, double y)
{
    if (x == cx && y == cy) return 0.0;
    return std::atan2(y - cy, x - cx) * kDeg;
}

}  // namespace

void ed_arc_normalise(double* a0, double* a1, double tol)
{
    // At most one turn is added, so the angles are expected within a turn of each other. For 350
    // and 10 the end becomes 370; equal angles such as 30 and 30 give a sweep of 360 and so the
    // circle 0, 360.
    if (*a1 <= *a0) *a1 += 360.0;
    if (std::fabs(*a1 - *a0 - 360.0) <= tol) {
        *a0 = 0.0;
        *a1 = 360.0;
    }
    // Raising both keeps the sweep: -90 and 45 become 270 and 405.
    if (*a0 < 0.0) {
        *a0 += 360.0;
        *a1 += 360.0;
    }
}

int ed_centre_2pts(double r, double x1, double y1, double x2, double y2, double qx, double qy,
                   double* cx, double* cy)
{
    double dx = x2 - x1, dy = y2 - y1;
    double d = std::hypot(dx, dy);
    // Written as !(r > 0.0) so that a NaN radius is refused too; a zero d must not reach the
    // divisions below.
    if (!(r > 0.0) || d == 0.0 || d > 2.0 * r || !std::isfinite(d)) return 0;
    // The two centres lie on the perpendicular through the chord's midpoint, at height h from it.
    // With r 5 and points (0,0) and (6,0), h2 is 25 - 9 = 16, so the candidates are (3,4) and
    // (3,-4).
    double h2 = r * r - d * d / 4.0;
    // Rounding can push h2 just below zero when the chord is nearly a diameter; the centre is then
    // the midpoint.
    double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    double ux = -dy / d, uy = dx / d;
    double ax = mx + h * ux, ay = my + h * uy;
    double bx = mx - h * ux, by = my - h * uy;
    double da = (ax - qx) * (ax - qx) + (ay - qy) * (ay - qy);
    double db = (bx - qx) * (bx - qx) + (by - qy) * (by - qy);
    // On a tie the first candidate wins, the one to the left of the direction from p1 to p2 with y
    // upwards.
    if (db < da) {
        *cx = bx;
        *cy = by;
    } else {
        *cx = ax;
        *cy = ay;
    }
    return 1;
}

int ed_store_arc(double cx, double cy, double r, double a0, double a1)
{
    const double reals[5] = {cx, cy, r, a0, a1};
    // A refused record leaves the last-circle values as they were.
    if (ed_input::store(ENT_ARC, reals, 5) != 0) return -1;
    inp_last_radius = r;
    ed_last_arc_start = a0;
    ed_last_arc_end = a1;
    return 0;
}

// Asks for the centre, then for the numbers; the switch replaces typed values by measured ones. In
// arc mode the first switch leads to separate prompts for the radius and the angles, each with a
// switch of its own.
void ed_circle_centre(int full)
{
    double cx = 0, cy = 0;
    double vals[3] = {10.0, 0.0, 360.0};
    int first = 1;
    for (;;) {
        get_point(MSG(672), 1, &cx, &cy);
        if (!sys_go_on) {
            if (stepped_back()) continue;
            return;
        }
        inp_last_point[0] = cx;
        inp_last_point[1] = cy;
        scr_mark_box(32005, cx, cy);
        scr_prompt_clear();
        inp_switch_allowed = 1;
        double r, a0 = 0.0, a1 = 360.0;
        if (full) {
            r = inp_last_radius;
            read_reals(MSG(673), 1, &r);
            if (took_switch()) {
                inp_switch_allowed = 0;
                inp_get_distance(msg_text(MSG(674)), &r, 0);
            }
        } else {
            if (!first) {
                vals[0] = inp_last_radius;
                vals[1] = ed_last_arc_start;
                vals[2] = ed_last_arc_end;
            }
            read_reals(MSG(675), 3, vals);
            r = vals[0];
            a0 = vals[1];
            a1 = vals[2];
            if (took_switch()) {
                inp_switch2_allowed = 1;
                read_reals(MSG(676), 1, &r);
                if (inp_switch2_hit) {
                    inp_switch2_hit = 0;
                    sys_go_on = 1;
                    inp_switch_allowed = inp_switch2_allowed = 0;
                    inp_get_distance(msg_text(MSG(677)), &r, 0);
                }
                inp_switch2_allowed = 0;
                if (sys_go_on && r > 0.0) {
                    double ang[2] = {a0, a1};
                    inp_switch_allowed = 1;
                    read_reals(MSG(678), 2, ang);
                    if (took_switch()) {
                        inp_switch_allowed = 0;
                        inp_get_angle(&ang[0]);
                        if (sys_go_on) inp_get_angle(&ang[1]);
                    }
                    a0 = ang[0];
                    a1 = ang[1];
                }
            }
        }
        inp_switch_allowed = inp_switch2_allowed = 0;
        scr_mark_delete(32005);
        if (!sys_go_on) {
            if (stepped_back()) continue;
            return;
        }
        if (!(r > 0.0) || !std::isfinite(r)) {
            // The size of a negative entry is kept as the next default: -5 comes back as 5.
            if (std::isfinite(r)) inp_last_radius = std::fabs(r);
            if (!refuse(MSG(679))) return;
            vals[0] = inp_last_radius;
            continue;
        }
        if (full) {
            a0 = 0.0;
            a1 = 360.0;
        } else {
            ed_arc_normalise(&a0, &a1, 0.0);
        }
        ++ent_undo_step;
        ed_store_arc(cx, cy, r, a0, a1);
        vals[0] = r;
        vals[1] = a0;
        vals[2] = a1;
        first = 0;
    }
}

// The previews of an arc by its centre: the circle once its radius is
// known, the radius line to the start once its direction is.
enum { MARK_CIRCLE = 32006, MARK_RADIUS = 32007 };

// Stage 2 fixes the radius, 5 the start and 6 the end; 7 means complete, 1 asks for a new centre
// and 0 gives up. A full circle jumps from 2 to 7. The stage loop is left only by break or its
// condition, since the clean-up below it has to run in each case.
void ed_arc_center(int full)
{
    for (;;) {
        double kx = 0, ky = 0, px = 0, py = 0;
        get_point(MSG(682), 1, &kx, &ky);
        if (!sys_go_on) {
            if (ed_cmd_standalone && stepped_back()) continue;
            return;
        }
        inp_last_point[0] = kx;
        inp_last_point[1] = ky;
        scr_mark_box(32005, kx, ky);
        int kept_mode = inp_cursor_mode;
        // A positive cursor mode is held negated while the figure is being shaped and restored
        // after the loop.
        if (inp_cursor_mode > 0) inp_cursor_mode = -inp_cursor_mode;
        double r = 0, a0 = 0, a1 = 360;
        int stage = 2;
        while (stage >= 2 && stage < 7) {
            if (stage == 2) {
                inp_set_rubber_centre(kx, ky);
                inp_rubber_circle(1);
                inp_switch_allowed = full ? 0 : 1;
                get_point(full ? MSG(684) : MSG(683), 1, &px, &py);
                inp_rubber_circle(0);
                inp_switch_allowed = 0;
                if (took_switch()) {
                    double rr = inp_last_radius;
                    for (;;) {
                        read_reals(MSG(685), 1, &rr);
                        if (!sys_go_on || rr > 0.0) break;
                        if (std::isfinite(rr)) rr = std::fabs(rr);
                        if (!refuse(MSG(686))) break;
                    }
                    if (!sys_go_on) break;
                    // A typed radius is turned into a rim point right of the centre, so both kinds
                    // of input share the code below: centre (10,20) and radius 4 give (14,20).
                    px = kx + rr;
                    py = ky;
                } else if (!sys_go_on) {
                    break;
                }
                if (px == kx && py == ky) {
                    stage = refuse(MSG(687)) ? 1 : 0;
                    break;
                }
                r = std::hypot(px - kx, py - ky);
                mark_arc(MARK_CIRCLE, kx, ky, r, 0.0, 360.0, scr_temp_colour);
                stage = full ? 7 : 5;
            } else if (stage == 5) {
                double sx = kx, sy = ky;
                scr_set_ref_point(kx, ky);
                inp_rubber_line(1);
                inp_switch_allowed = 1;
                get_point(MSG(688), 1, &sx, &sy);
                inp_rubber_line(0);
                inp_switch_allowed = 0;
                if (took_switch()) {
                    double a = ed_last_arc_start;
                    read_reals(MSG(690), 1, &a);
                    if (!sys_go_on) break;
                    // The typed angle becomes a point and comes back through dir_deg, so 270 turns
                    // into -90 here; ed_arc_normalise raises it again later.
                    sx = kx + r * std::cos(a / kDeg);
                    sy = ky + r * std::sin(a / kDeg);
                } else if (!sys_go_on) {
                    if (stepped_back()) {
                        scr_mark_delete(MARK_CIRCLE);
                        stage = 2;
                        continue;
                    }
                    break;
                }
                a0 = dir_deg(kx, ky, sx, sy);
                mark_segment(MARK_RADIUS, kx + r * std::cos(a0 / kDeg), ky + r * std::sin(a0 / kDeg), kx, ky,
                             scr_temp_colour);
                stage = 6;
            } else if (stage == 6) {
                double ex = kx, ey = ky;
                scr_set_ref_point(kx, ky);
                inp_rubber_line(1);
                inp_switch_allowed = 1;
                get_point(MSG(691), 1, &ex, &ey);
                inp_rubber_line(0);
                inp_switch_allowed = 0;
                if (took_switch()) {
                    double a = 0;
                    read_reals(MSG(693), 1, &a);
                    if (!sys_go_on) break;
                    // The typed value is a sweep from the start, not a direction: start 30 and 90
                    // give the end 120. A sweep of 0 comes out of the normalising as a full
                    // circle.
                    a1 = a0 + a;
                } else if (!sys_go_on) {
                    if (stepped_back()) {
                        scr_mark_delete(MARK_RADIUS);
                        stage = 5;
                        continue;
                    }
                    break;
                } else {
                    a1 = dir_deg(kx, ky, ex, ey);
                }
                stage = 7;
            }
        }
        inp_cursor_mode = kept_mode;
        scr_mark_delete(MARK_RADIUS);
        scr_mark_delete(MARK_CIRCLE);
        scr_mark_delete(32005);
        if (stage == 1) continue;
        if (stage != 7) {
            if (ed_cmd_standalone && stepped_back()) continue;
            return;
        }
        if (full) {
            a0 = 0.0;
            a1 = 360.0;
        } else {
            // Picked directions seldom meet exactly, hence the tolerance: 90 and 89.9995 give a
            // sweep of 359.9995, which within 0.001 counts as the full circle.
            ed_arc_normalise(&a0, &a1, geo_tol_a360 > 0 ? geo_tol_a360 : 0.001);
        }
        if (ed_cmd_standalone) ++ent_undo_step;
        ed_store_arc(kx, ky, r, a0, a1);
        if (!ed_cmd_standalone || !sys_go_on) return;
    }
}

// The radius comes first, then two points on the figure and a third that only chooses between the
// two possible centres. Stages 2 to 4 take the points and 5 means all are there.
void ed_circle_2pts_radius(int full)
{
    for (;;) {
        double r = inp_last_radius;
        inp_switch_allowed = 1;
        read_reals(MSG(696), 1, &r);
        if (took_switch()) {
            inp_switch_allowed = 0;
            inp_get_distance(msg_text(MSG(697)), &r, 0);
        }
        inp_switch_allowed = 0;
        if (!sys_go_on) return;
        if (!(r > 0.0) || !std::isfinite(r)) {
            if (std::isfinite(r)) inp_last_radius = std::fabs(r);
            if (!refuse(MSG(698))) return;
            continue;
        }
        inp_last_radius = r;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, qx = 0, qy = 0;
        int stage = 2;
        while (stage >= 2 && stage <= 4) {
            if (stage == 2) {
                get_point(MSG(699), 1, &x1, &y1);
                if (!sys_go_on) break;
                inp_last_point[0] = x1;
                inp_last_point[1] = y1;
                scr_mark_plus(32005, x1, y1);
                stage = 3;
            } else if (stage == 3) {
                get_point(MSG(700), 1, &x2, &y2);
                if (!sys_go_on) {
                    if (stepped_back()) {
                        scr_mark_delete(32005);
                        stage = 2;
                        continue;
                    }
                    break;
                }
                inp_last_point[0] = x2;
                inp_last_point[1] = y2;
                scr_mark_plus(32006, x2, y2);
                stage = 4;
            } else {
                get_point(MSG(701), 1, &qx, &qy);
                scr_mark_delete(32006);
                if (!sys_go_on) {
                    if (stepped_back()) {
                        stage = 3;
                        continue;
                    }
                    break;
                }
                stage = 5;
            }
        }
        scr_mark_delete(32005);
        if (stage != 5) {
            scr_mark_delete(32006);
            return;
        }
        double cx, cy;
        if (!ed_centre_2pts(r, x1, y1, x2, y2, qx, qy, &cx, &cy)) {
            if (!refuse(MSG(702))) return;
            continue;
        }
        double a0 = 0.0, a1 = 360.0;
        if (!full) {
            // The arc runs with growing angle from the first point to the second, so their order
            // matters. With centre (0,0), the points (0,-5) and (5,0) give -90 and 0, raised to
            // 270 and 360; swapped they give 0 and 270.
            a0 = dir_deg(cx, cy, x1, y1);
            a1 = dir_deg(cx, cy, x2, y2);
            if (a1 < a0) a1 += 360.0;
            if (a0 < 0.0) {
                a0 += 360.0;
                a1 += 360.0;
            }
        }
        ++ent_undo_step;
        ed_store_arc(cx, cy, r, a0, a1);
    }
}
