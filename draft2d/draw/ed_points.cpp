/*
 * Stores point entities singly, along a line, or along a circle or arc. ed_points_line and
 * ed_points_arc_count hold the arithmetic and touch no input state; the interactive commands
 * collect points and values, call them and pass the result on to the store. A prompt reports
 * through sys_go_on: when it is cleared, stepped_back() tells a return to an earlier prompt from
 * the end of the command. The temporary marks show what was entered so far and have to be deleted
 * on the way out.
 */
#include "draft2d/draw/ed_points.h"

#include <cmath>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

using namespace ed_input;

namespace {

const double kPi = 3.14159265358979323846;

// The points of one figure stored as one undo step.
void store_points(const std::vector<double>& xy)
{
    // An empty list opens no undo step. Otherwise the number is raised once, before the loop, so
    // that all points of the figure share it.
    if (xy.empty()) return;
    ++ent_undo_step;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) store(ENT_POINT, &xy[i], 2);
}

// A measured or typed value that must not be 0: its magnitude, or 0 after
// the refusal message (the caller steps back).
double nonzero(double v, int msg)
{
    // Infinity and NaN are refused like 0, so the callers need only test for > 0 before they
    // divide by the result. An entry of -5 counts as 5.
    if (v == 0.0 || !std::isfinite(v)) {
        refuse(msg);
        return 0.0;
    }
    return std::fabs(v);
}

}  // namespace

int ed_points_line(double x1, double y1, double x2, double y2, int count, double spacing, double* out,
                   int max)
{
    int n = 0;
    if (count > 0) {
        for (int i = 0; i < count && n < max; ++i, ++n) {
            // Each position is computed from i, not summed, so rounding does not build up: from x
            // = 0 to 10 a count of 3 gives f = 0, 0.5, 1 and x = 0, 5, 10. For a count of 1, where
            // the division would be by zero, f stays 0 and only the start point results.
            double f = count > 1 ? (double)i / (count - 1) : 0.0;
            out[2 * n] = x1 + f * (x2 - x1);
            out[2 * n + 1] = y1 + f * (y2 - y1);
        }
        return n;
    }
    double len = std::hypot(x2 - x1, y2 - y1);
    // The default direction stands in for a line of no length, where the division would give NaN;
    // the spacing loop then adds nothing to the first point.
    double ux = 1.0, uy = 0.0;
    if (len > 0.0) {
        ux = (x2 - x1) / len;
        uy = (y2 - y1) / len;
    }
    if (max < 1) return 0;
    out[0] = x1;
    out[1] = y1;
    n = 1;
    if (!(spacing > 0.0)) return n;
    // The allowance of 0.1 percent keeps a last point that falls just past the end. Length 10 with
    // spacing 3 gives 0, 3, 6, 9; length 9.995 with spacing 2 still gets the point at 10, since 10
    // <= 10.005.
    for (int k = 1; n < max && k * spacing <= 1.001 * len; ++k, ++n) {
        out[2 * n] = x1 + k * spacing * ux;
        out[2 * n + 1] = y1 + k * spacing * uy;
    }
    return n;
}

int ed_points_arc_count(double r, double theta, double s)
{
    // A spacing longer than the arc leaves just its two ends. The comparisons are negated so that
    // NaN takes this way out as well.
    if (!(r * theta + 0.001 >= s) || !(r > 0.0)) return 2;
    // Half the chord over the radius is the sine of half the angle it spans. A spacing above the
    // diameter would leave the domain of asin, hence the limits.
    double arg = s / (2.0 * r);
    if (arg > 1.0) arg = 1.0;
    if (arg < -1.0) arg = -1.0;
    double chord = 2.0 * std::asin(arg);
    if (!(chord > 0.0)) return 2;
    // For r = 10, a quarter circle and s = 5 the chord spans 0.505 radians, 1.571 / 0.505 = 3.1,
    // so 3 parts and 4 points. Spread evenly over the arc they end up about 5.18 apart, not
    // exactly 5.
    double n = std::trunc(theta / chord) + 1.0;
    if (n < 2.0) return 2;
    // The limit is tested while n is still a double, because converting a value too large for int
    // is undefined.
    return n > 1e6 ? 1000000 : (int)n;
}

void ed_points_cmd()
{
    for (;;) {
        double p[2] = {0, 0};
        get_point(MSG(650), 1, &p[0], &p[1]);
        if (!sys_go_on) {
            if (stepped_back()) continue;
            return;
        }
        ++ent_undo_step;
        store(ENT_POINT, p, 2);
    }
}

void ed_points_on_line(int count)
{
    static const int kMax = 100000;
    // The last accepted count and spacing are offered again for the next line, until the command
    // ends.
    int n = 3;
    double s = 10.0;
    for (;;) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        get_point(MSG(661), 1, &x1, &y1);
        if (!sys_go_on) {
            if (stepped_back()) continue;
            break;
        }
        inp_last_point[0] = x1;
        inp_last_point[1] = y1;
        scr_mark_plus(32005, x1, y1);
        int done = 0, ended = 0;
        // A step back at the second point leaves this loop with both flags 0, so the first point
        // is asked again; a step back at the value repeats the loop and asks only the second point
        // again.
        while (!done && !ended) {
            scr_set_ref_point(x1, y1);
            inp_rubber_line(1);
            get_point(MSG(662), 1, &x2, &y2);
            inp_rubber_line(0);
            if (!sys_go_on) {
                if (stepped_back()) break;
                ended = 1;
                break;
            }
            scr_mark_plus(32006, x2, y2);
            scr_prompt_clear();
            inp_switch_allowed = 1;
            double len = std::hypot(x2 - x1, y2 - y1);
            int cnt = 0;
            double sp = 0;
            if (count) {
                int v = n;
                read_ints(MSG(663), 1, &v);
                if (took_switch()) {
                    inp_switch_allowed = 0;
                    double d = 0;
                    inp_get_distance(msg_text(MSG(664)), &d, 0);
                    if (sys_go_on) {
                        d = nonzero(d, MSG(665));
                        if (d > 0.0) {
                            // Rounds to the nearest number of parts: length 100 and distance 30
                            // give trunc(3.83) + 1 = 4 points, really 33.3 apart. A distance over
                            // twice the length gives 1, which the test for v < 2 refuses.
                            double c = std::trunc(len / d + 0.5) + 1.0;
                            v = c > kMax ? kMax : (int)c;
                        } else {
                            v = 0;
                            // Turns the refusal into a step back unless a break is already
                            // pending. With sys_go_on cleared, the test for v < 2 is passed over
                            // and no second message appears.
                            if (!inp_break) inp_back = 1;
                            sys_go_on = 0;
                        }
                    }
                }
                if (sys_go_on && v < 2) {
                    refuse(MSG(666));
                    if (!inp_break) inp_back = 1;
                    sys_go_on = 0;
                }
                if (sys_go_on) n = cnt = v > kMax ? kMax : v;
            } else {
                double v = s;
                read_reals(MSG(667), 1, &v);
                if (took_switch()) {
                    inp_switch_allowed = 0;
                    inp_get_distance(msg_text(MSG(668)), &v, 0);
                }
                if (sys_go_on) {
                    v = nonzero(v, MSG(669));
                    if (v > 0.0) {
                        s = sp = v;
                    } else {
                        if (!inp_break) inp_back = 1;
                        sys_go_on = 0;
                    }
                }
            }
            inp_switch_allowed = 0;
            scr_mark_delete(32006);
            if (!sys_go_on) {
                if (stepped_back()) continue;
                ended = 1;
                break;
            }
            // Room for the first point, the steps that fit and one spare: length 10 and spacing 3
            // give 3 + 2 = 5, of which 4 are used. The limit is applied before the conversion to
            // int, so a tiny spacing stops at kMax points. In count mode sp is 0 and must not be
            // divided by.
            int room = count ? cnt : (int)std::fmin(kMax, std::floor(1.001 * len / sp) + 2);
            std::vector<double> xy(2 * (size_t)room);
            int got = ed_points_line(x1, y1, x2, y2, count ? cnt : 0, sp, xy.data(), room);
            xy.resize(2 * (size_t)got);
            store_points(xy);
            done = 1;
        }
        scr_mark_delete(32005);
        if (ended) break;
    }
}

// The previews of points on an arc: the circle through the start, then
// the arc from the start to the end.
enum { MARK_CIRCLE = 32500, MARK_ARC = 32007, PREVIEW_COLOUR = 10 };

void ed_points_on_arc()
{
    int n = 3;
    for (;;) {
        double kx = 0, ky = 0, sx = 0, sy = 0, ex = 0, ey = 0;
        get_point(MSG(652), 1, &kx, &ky);
        if (!sys_go_on) {
            if (stepped_back()) continue;
            break;
        }
        inp_last_point[0] = kx;
        inp_last_point[1] = ky;
        scr_mark_box(32005, kx, ky);
        // The other stages ask for input: 2 the start point, 4 the end point, 6 the number or
        // spacing. A step back goes from 6 to 4, from 4 to 2 and from 2 to a new centre.
        int stage = 2;   // 1 new centre, 8 store, 0 end
        double r = 0, a0 = 0, a1 = 0, t = 0;
        while (stage >= 2 && stage < 8) {
            if (stage == 2) {
                inp_set_rubber_centre(kx, ky);
                inp_rubber_circle(1);
                get_point(MSG(653), 1, &sx, &sy);
                inp_rubber_circle(0);
                if (!sys_go_on) {
                    stage = stepped_back() ? 1 : 0;
                    break;
                }
                if (sx == kx && sy == ky) {
                    stage = refuse(MSG(654)) ? 1 : 0;
                    break;
                }
                // The start point alone fixes the radius; of the end point only the direction
                // counts.
                r = std::hypot(sx - kx, sy - ky);
                a0 = std::atan2(sy - ky, sx - kx);
                mark_arc(MARK_CIRCLE, kx, ky, r, 0.0, 360.0, PREVIEW_COLOUR);
                stage = 4;
            } else if (stage == 4) {
                scr_mark_plus(32006, sx, sy);
                scr_set_ref_point(kx, ky);
                inp_rubber_line(1);
                get_point(MSG(655), 1, &ex, &ey);
                inp_rubber_line(0);
                scr_mark_delete(32006);
                if (!sys_go_on) {
                    if (stepped_back()) {
                        scr_mark_delete(MARK_CIRCLE);
                        stage = 2;
                        continue;
                    }
                    stage = 0;
                    break;
                }
                inp_last_point[0] = ex;
                inp_last_point[1] = ey;
                a1 = (ex == kx && ey == ky) ? 0.0 : std::atan2(ey - ky, ex - kx);
                // The arc runs counterclockwise: from 90 to 0 degrees the end becomes 360 and the
                // sweep 270.
                if (a1 < a0) a1 += 2.0 * kPi;
                if (geo_angle_eq_01(a0, a1)) {
                    a0 = 0.0;
                    a1 = 2.0 * kPi;
                }
                // The circle gives way to the arc the points will lie on.
                scr_mark_delete(MARK_CIRCLE);
                scr_mark_delete(32005);
                mark_arc(MARK_ARC, kx, ky, r, a0 * 180.0 / kPi, a1 * 180.0 / kPi, scr_temp_colour);
                stage = 6;
            } else {
                double theta = std::fabs(a1 - a0);
                int v = n;
                inp_switch_allowed = 1;
                read_ints(MSG(656), 1, &v);
                if (took_switch()) {
                    inp_switch_allowed = 0;
                    double s = 0;
                    inp_get_distance(msg_text(MSG(657)), &s, 0);
                    if (sys_go_on) {
                        if (s == 0.0 || !std::isfinite(s)) {
                            if (!refuse(MSG(658))) { stage = 0; break; }
                            scr_mark_delete(MARK_ARC);
                            stage = 4;
                            continue;
                        }
                        v = ed_points_arc_count(r, theta, std::fabs(s));
                    }
                } else if (sys_go_on && v < 2) {
                    // The switch is turned off here too, since the jump back to stage 4 skips the
                    // common reset below.
                    inp_switch_allowed = 0;
                    if (!refuse(MSG(659))) { stage = 0; break; }
                    scr_mark_delete(MARK_ARC);
                    stage = 4;
                    continue;
                }
                inp_switch_allowed = 0;
                if (!sys_go_on) {
                    if (stepped_back()) {
                        scr_mark_delete(MARK_ARC);
                        stage = 4;
                        continue;
                    }
                    stage = 0;
                    break;
                }
                if (v > 100000) v = 100000;
                n = v;
                // n is at least 2 here, as smaller entries were refused and ed_points_arc_count
                // returns no less. Both ends of an open arc get a point: 4 points on 90 degrees
                // lie 30 apart. On a full circle 4 points lie 90 apart, so the step is divided by
                // n instead.
                t = theta / (n - 1);
                stage = 8;
            }
        }
        scr_mark_delete(MARK_ARC);
        scr_mark_delete(MARK_CIRCLE);
        scr_mark_delete(32005);
        if (stage == 1) continue;
        if (stage != 8) break;
        // The full circle: n points, none on the start again.
        if (geo_angle_eq(a0, a1)) t = std::fabs(a1 - a0) / n;
        std::vector<double> xy;
        for (int i = 0; i < n; ++i) {
            xy.push_back(kx + r * std::cos(a0 + i * t));
            xy.push_back(ky + r * std::sin(a0 + i * t));
        }
        store_points(xy);
    }
}
