/*
 * Solves tangency problems with points, lines and circles, and runs the commands that gather the
 * input and store the results. The solvers take plain coordinates, return a success flag with the
 * figure and store nothing. The commands loop over picks and typed values, keep the picked figures
 * in local copies, call a solver and add its result to the drawing. Ended input shows as sys_go_on
 * being 0; stepped_back() then tells a step back from a real end. Directions are radians while
 * computing and degrees in the arcs handed back.
 */
#include "draft2d/draw/ed_tangent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/weld_ent.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_circle.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

// The default at each radius prompt of ed_circle_two_tangents; a positive finite entry replaces it
// even if it is then refused for not reaching both entities.
double ed_tangent_radius = 10.0;

using namespace ed_input;

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = 180.0 / kPi;
const double kHuge = 1.7e308;

enum { MARK_POINT = 32150 };

double dir_of(Pt2 from, Pt2 to)
{
    if (from.x == to.x && from.y == to.y) return 0.0;
    return std::atan2(to.y - from.y, to.x - from.x);
}

double d2(Pt2 a, Pt2 b) { return geo_dist_sq(a.x, a.y, b.x, b.y); }

}  // namespace

// One turn at most is added, enough for directions from atan2: -30 gives 330, but -400 gives -40.
double ed_norm360(double deg) { return deg < 0.0 ? deg + 360.0 : deg; }

// z is the centre of a circle of radius r touching c, so the contact lies r away from z. With z =
// (0, 0), c at (10, 0) of radius 4 and r = 6, the line meets c at x = 6 and 14; the differences
// are 0 and 160, so (6, 0) is taken. With r = 14, enclosing c, it is (14, 0).
void ed_circle_touch_point(Pt2 z, const double* c, double r, Pt2* out)
{
    Seg2 l = {z.x, z.y, c[0], c[1]};
    ArcGeom k = {c[0], c[1], std::fabs(c[2]), 0.0, 360.0};
    Pt2 a{c[0] + k.r, c[1]}, b = a;
    // Equal centres give no line to intersect; the point at angle 0 is used.
    if (z.x == c[0] && z.y == c[1]) {
        *out = a;
        return;
    }
    if (geo_isect_line_circ2(&l, &k, &a.x, &a.y, &b.x, &b.y) != 0) {
        *out = {c[0] + k.r * std::cos(dir_of({c[0], c[1]}, z)), c[1] + k.r * std::sin(dir_of({c[0], c[1]}, z))};
        return;
    }
    double ra = std::fabs(d2(z, a) - r * r), rb = std::fabs(d2(z, b) - r * r);
    *out = rb < ra ? b : a;
}

void ed_line_touch_point(Pt2 z, const double* seg, Pt2* out)
{
    Seg2 l = {seg[0], seg[1], seg[2], seg[3]};
    *out = {seg[0], seg[1]};
    // The status is ignored; out already holds the segment's start, a defined point even if the
    // call writes nothing.
    geo_foot_point(z.x, z.y, &l, &out->x, &out->y);
}

// The centre lies r from p and also r from the line, or r plus the radius from the arc's centre,
// so it is where a circle around p meets a parallel line or an enlarged circle. For the line y =
// 0, p = (0, 6) and r = 5 the parallel is y = 5 and the centres are about (4.9, 5) and (-4.9, 5).
int ed_point_tangent_arc(double r, Pt2 p, const double* e, int is_arc, Pt2 q, int long_arc, ArcGeom* out)
{
    ArcGeom around = {p.x, p.y, r, 0.0, 360.0};
    Pt2 c1{}, c2{};
    int ok;
    if (!is_arc) {
        Seg2 l = {e[0], e[1], e[2], e[3]};
        Pt2 f = p;
        if (geo_foot_point(p.x, p.y, &l, &f.x, &f.y) != 0) return 0;
        double d = (f.x == p.x && f.y == p.y) ? 0.0 : dir_of(f, p);
        Pt2 o{f.x + r * std::cos(d), f.y + r * std::sin(d)};
        Seg2 par = {o.x, o.y, o.x + std::cos(d + kPi / 2.0), o.y + std::sin(d + kPi / 2.0)};
        ok = ed_reported([&] { geo_isect_line_circle(&par, &around, &c1.x, &c1.y, &c2.x, &c2.y); });
    } else {
        // Centres at the sum of the radii give contact from outside; contact from inside is not
        // tried.
        ArcGeom outer = {e[0], e[1], std::fabs(e[2]) + r, 0.0, 360.0};
        ok = ed_reported([&] { geo_isect_circles(&around, &outer, &c1.x, &c1.y, &c2.x, &c2.y); });
    }
    if (!ok) return 0;
    Pt2 m = d2(c2, q) < d2(c1, q) ? c2 : c1;
    Pt2 t = m;
    if (!is_arc) {
        ed_line_touch_point(m, e, &t);
    } else {
        ArcGeom k = {e[0], e[1], std::fabs(e[2]), 0.0, 360.0};
        geo_circle_toward(m.x, m.y, &k, &t.x, &t.y);
    }
    double w = dir_of(m, p), c = dir_of(m, t);
    if (w < 0.0) w += 2.0 * kPi;
    if (c < 0.0) c += 2.0 * kPi;
    // Once sorted, the counter-clockwise arc from w to c spans c - w; the other arc starts at c
    // and ends at w plus a turn. Directions 30 and 100 give the short arc 30 to 100 and the long
    // one 100 to 390; 20 and 350 give the short arc 350 to 380.
    if (w > c) std::swap(w, c);
    bool turn = long_arc ? !(c - w > kPi) : (c - w > kPi);
    if (turn) {
        w += 2.0 * kPi;
        std::swap(w, c);
    }
    *out = {m.x, m.y, r, w * kDeg, c * kDeg};
    return 1;
}

// The larger circle is handled as the first, and a touching point is given by its angle from the
// centre line. That angle has the cosine (r1 - r2) / c for the outer tangents and (r1 + r2) / c
// for the inner ones: radii 5 and 3 at distance 10 give about 78.5 and 36.9 degrees.
int ed_tangent_line(const double* c1, Pt2 pick1, const double* c2, Pt2 pick2, Pt2* t1, Pt2* t2)
{
    Pt2 m1{c1[0], c1[1]}, m2{c2[0], c2[1]};
    double r1 = std::fabs(c1[2]), r2 = std::fabs(c2[2]);
    double c = std::sqrt(d2(m1, m2));
    // Circles touching from inside count as nested too. Equal centres also end here, so c is above
    // 0 in the divisions below.
    if (std::max(r1, r2) >= std::min(r1, r2) + c) return 0;
    Pt2 first_pick = pick1;
    bool swapped = r1 < r2;
    if (swapped) {
        std::swap(m1, m2);
        std::swap(r1, r2);
        std::swap(pick1, pick2);
    }
    bool inner = r1 + r2 < c;
    double l = dir_of(m1, m2);
    auto at = [](Pt2 m, double r, double a) { return Pt2{m.x + r * std::cos(a), m.y + r * std::sin(a)}; };
    // Both compared points mirror each other in the centre line, so this tells on which side of
    // that line the pick lies, whichever circle it was made on. That is why first_pick can be
    // tested against m1 after a swap.
    auto lower = [&](Pt2 pick, Pt2 m, double r) {
        return d2(pick, at(m, r, l - kPi / 2.0)) < d2(pick, at(m, r, l + kPi / 2.0));
    };
    double b = std::acos(std::clamp((r1 - r2) / c, -1.0, 1.0));
    double a1 = l + b, a2 = l + b;   // the upper outer tangent
    // Separate circles have four tangents and both picks choose; picks on opposite sides take an
    // inner one, whose touching angles differ by half a turn. Circles that touch or cross have
    // just the outer two here, and the first pick decides.
    if (inner) {
        double g = std::acos(std::clamp((r1 + r2) / c, -1.0, 1.0));
        bool low1 = lower(pick1, m1, r1), low2 = lower(pick2, m2, r2);
        if (low1 && low2) a1 = a2 = l - b;
        else if (!low1 && low2) a1 = l + g, a2 = l - kPi + g;
        else if (low1 && !low2) a1 = l - g, a2 = l - kPi - g;
    } else if (lower(first_pick, m1, r1)) {
        a1 = a2 = l - b;
    }
    Pt2 p1 = at(m1, r1, a1), p2 = at(m2, r2, a2);
    // The line runs from the first picked circle to the second.
    *t1 = swapped ? p2 : p1;
    *t2 = swapped ? p1 : p2;
    return 1;
}

namespace {

// Where the infinite line through seg meets the circle; 1 with both points.
int line_circle(const double* seg, const double* c, double r, Pt2* a, Pt2* b)
{
    Seg2 l = {seg[0], seg[1], seg[2], seg[3]};
    ArcGeom k = {c[0], c[1], r, 0.0, 360.0};
    return geo_isect_line_circ2(&l, &k, &a->x, &a->y, &b->x, &b->y) == 0;
}

int circle_circle(const double* c1, double r1, const double* c2, double r2, Pt2* a, Pt2* b)
{
    ArcGeom k1 = {c1[0], c1[1], r1, 0.0, 360.0}, k2 = {c2[0], c2[1], r2, 0.0, 360.0};
    return geo_isect_circ_circ2(&k1, &k2, &a->x, &a->y, &b->x, &b->y) == 0;
}

// 0 for points and lines, so the offset radii in ed_circle_touching2 need no special case.
double rad_of(const TangentEntity& e) { return e.kind == ENT_ARC ? std::fabs(e.v[2]) : 0.0; }

// The segment shifted by d to its right (d > 0) or left.
void shifted(const double* s, double d, double* out)
{
    // The right-hand normal is (dy, -dx) / length: (0, 0) to (10, 0) with d = 2 moves to y = -2. A
    // segment without length stays in place.
    double len = std::hypot(s[2] - s[0], s[3] - s[1]);
    double nx = len > 0 ? (s[3] - s[1]) / len : 0.0, ny = len > 0 ? -(s[2] - s[0]) / len : 0.0;
    out[0] = s[0] + d * nx, out[1] = s[1] + d * ny;
    out[2] = s[2] + d * nx, out[3] = s[3] + d * ny;
}

Pt2 touch(const TangentEntity& e, Pt2 z, double r)
{
    Pt2 t{};
    if (e.kind == ENT_LINE) ed_line_touch_point(z, e.v, &t);
    else ed_circle_touch_point(z, e.v, r, &t);
    return t;
}

// The direction of z from x lies strictly inside the smaller angle between
// the directions of a and b.
bool inside_angle(Pt2 x, Pt2 a, Pt2 b, Pt2 z)
{
    double da = dir_of(x, a), db = dir_of(x, b), dz = dir_of(x, z);
    auto norm = [](double v) {
        while (v <= -kPi) v += 2.0 * kPi;
        while (v > kPi) v -= 2.0 * kPi;
        return v;
    };
    // Taking differences into -pi to pi keeps the test right across the half-turn: from 170 to
    // -170 degrees the span is 20, and a direction of 180 lies 10 inside it.
    double span = norm(db - da), off = norm(dz - da);
    if (span >= 0.0) return off > 0.0 && off < span;
    return off < 0.0 && off > span;
}

}  // namespace

// Each centre lies on both entities offset by r: a line shifted to its right or left, a circle of
// radius r + R for contact outside or |r - R| for contact inside. With R = 4 and r = 10 these are
// 14 and 6. The four side pairs are intersected, and the candidate with the lowest score wins, the
// later one on a tie.
int ed_circle_touching2(const TangentEntity& a, const TangentEntity& b, double r, Pt2 choice, ArcGeom* out)
{
    double best = kHuge;
    bool have = false;
    bool both_points = a.kind == ENT_POINT && b.kind == ENT_POINT;
    bool both_lines = a.kind == ENT_LINE && b.kind == ENT_LINE;
    for (int i = 0; i < 4; ++i) {
        bool right1 = i < 2, right2 = i == 0 || i == 2;
        double s1[4] = {0, 0, 0, 0}, s2[4] = {0, 0, 0, 0};
        double r1 = right1 ? r + rad_of(a) : r - rad_of(a), r2 = right2 ? r + rad_of(b) : r - rad_of(b);
        if (a.kind == ENT_LINE) shifted(a.v, right1 ? r : -r, s1);
        if (b.kind == ENT_LINE) shifted(b.v, right2 ? r : -r, s2);
        Pt2 z[2];
        int n = 0;
        if (both_lines) {
            Seg2 l1 = {s1[0], s1[1], s1[2], s1[3]}, l2 = {s2[0], s2[1], s2[2], s2[3]};
            if (geo_isect_lines2(&l1, &l2, &z[0].x, &z[0].y) == 0) n = 1;
        } else if (a.kind == ENT_LINE) {
            n = line_circle(s1, b.v, std::fabs(r2), &z[0], &z[1]) ? 2 : 0;
        } else if (b.kind == ENT_LINE) {
            n = line_circle(s2, a.v, std::fabs(r1), &z[0], &z[1]) ? 2 : 0;
        } else {
            n = circle_circle(a.v, std::fabs(r1), b.v, std::fabs(r2), &z[0], &z[1]) ? 2 : 0;
        }
        if (n == 2 && z[0].x == z[1].x && z[0].y == z[1].y) n = 1;
        for (int j = 0; j < n; ++j) {
            Pt2 t1 = touch(a, z[j], r), t2 = touch(b, z[j], r);
            double score;
            if (both_points) {
                score = d2(z[j], choice);
            } else if (both_lines) {
                Seg2 l1 = {a.v[0], a.v[1], a.v[2], a.v[3]}, l2 = {b.v[0], b.v[1], b.v[2], b.v[3]};
                Pt2 x{};
                // Without a crossing of the two lines there is no angle to choose by, and the
                // candidate is dropped.
                if (geo_isect_lines2(&l1, &l2, &x.x, &x.y) != 0) continue;
                score = inside_angle(x, a.pick, b.pick, z[j]) ? 0.0 : 1.0;
            } else if ((a.kind == ENT_LINE) != (b.kind == ENT_LINE) && (a.kind == ENT_ARC || b.kind == ENT_ARC)) {
                const TangentEntity& line = a.kind == ENT_LINE ? a : b;
                const TangentEntity& circ = a.kind == ENT_LINE ? b : a;
                Pt2 tl = a.kind == ENT_LINE ? t1 : t2, tc = a.kind == ENT_LINE ? t2 : t1;
                Pt2 f{};
                // f is the foot of the circle's centre on the line. The touching point on the line
                // must lie on the same side of f as the pick; st and sp are unscaled projections,
                // of which just the sign counts. A candidate on the other side scores kHuge and
                // still passes the test below as long as nothing better was found.
                ed_line_touch_point({circ.v[0], circ.v[1]}, line.v, &f);
                double ux = line.v[2] - line.v[0], uy = line.v[3] - line.v[1];
                double st = (tl.x - f.x) * ux + (tl.y - f.y) * uy;
                double sp = (line.pick.x - f.x) * ux + (line.pick.y - f.y) * uy;
                bool toward = geo_dist_sq(tl.x, tl.y, f.x, f.y) < geo_tol_point * geo_tol_point;
                score = (toward || (st > 0.0) == (sp > 0.0)) ? d2(circ.pick, tc) : kHuge;
            } else {
                score = d2(a.pick, t1) + d2(b.pick, t2);
            }
            if (score <= best) {
                best = score;
                have = true;
                *out = {z[j].x, z[j].y, r, ed_norm360(dir_of(z[j], t1) * kDeg), ed_norm360(dir_of(z[j], t2) * kDeg)};
            }
        }
    }
    if (!have || !std::isfinite(out->cx) || !std::isfinite(out->cy)) return 0;
    // Keeps the end above the start: 300 to 20 becomes 300 to 380.
    if (out->a0 > out->a1) out->a1 += 360.0;
    return 1;
}

// Starts from contact points near the picks and lays a circle through them. Where that circle
// crosses a line or circle at two points, the contact moves to the middle between them; given
// points stay fixed. Once no crossing pair is wider than the tolerance, the circle is the result.
int ed_circle_touching3(const TangentEntity* e, int max_passes, double* circle)
{
    Pt2 p[3];
    for (int i = 0; i < 3; ++i) {
        const TangentEntity& t = e[i];
        if (t.kind == ENT_POINT) {
            p[i] = {t.v[0], t.v[1]};
        } else if (t.kind == ENT_LINE) {
            // Splits the segment by the pick's distances to its ends, 3 and 1 giving f = 0.75, so
            // the contact starts on the segment itself.
            double ds = std::sqrt(d2({t.v[0], t.v[1]}, t.pick)), de = std::sqrt(d2({t.v[2], t.v[3]}, t.pick));
            double f = ds + de > 0 ? ds / (ds + de) : 0.0;
            p[i] = {t.v[0] + f * (t.v[2] - t.v[0]), t.v[1] + f * (t.v[3] - t.v[1])};
        } else {
            double seg[4] = {t.pick.x, t.pick.y, t.v[0], t.v[1]};
            Pt2 a{t.v[0] + t.v[2], t.v[1]}, b = a;
            if (!(t.pick.x == t.v[0] && t.pick.y == t.v[1])) line_circle(seg, t.v, std::fabs(t.v[2]), &a, &b);
            p[i] = d2(b, t.pick) < d2(a, t.pick) ? b : a;
        }
    }
    for (int pass = 0; pass < max_passes; ++pass) {
        double k[3];
        // A pass without a circle through the contact points has nothing to
        // move them by: the iteration has failed.
        if (geo_circle_3pts2(p, k) != 0 || !std::isfinite(k[2])) return 0;
        bool moved = false;
        for (int i = 0; i < 3; ++i) {
            const TangentEntity& t = e[i];
            Pt2 a{}, b{};
            if (t.kind == ENT_LINE) {
                if (!line_circle(t.v, k, k[2], &a, &b)) continue;
                if (d2(a, b) > sol_tol_dist * sol_tol_dist) {
                    p[i] = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
                    moved = true;
                }
            } else if (t.kind == ENT_ARC) {
                if (!circle_circle(k, k[2], t.v, std::fabs(t.v[2]), &a, &b)) continue;
                double da = ed_norm360(dir_of({t.v[0], t.v[1]}, a) * kDeg);
                double db = ed_norm360(dir_of({t.v[0], t.v[1]}, b) * kDeg);
                if (std::fabs(da - db) > geo_tol_angle) {
                    double mid = (da + db) / 2.0;
                    // The mean of 350 and 10 is 180, on the far side; half a turn more brings it
                    // between the two crossings.
                    if (std::fabs(da - db) > 180.0) mid += 180.0;
                    double r = std::fabs(t.v[2]);
                    p[i] = {t.v[0] + r * std::cos(mid / kDeg), t.v[1] + r * std::sin(mid / kDeg)};
                    moved = true;
                }
            }
        }
        if (!moved) {
            circle[0] = k[0], circle[1] = k[1], circle[2] = k[2];
            return 1;
        }
    }
    return 0;
}

// ------------------------------------------------------------------ commands

void ed_circle_point_tangent()
{
    for (;;) {
        // 1: the radius.
        double r = inp_last_radius;
        for (;;) {
            inp_switch_allowed = 1;
            read_reals(MSG(704), 1, &r);
            inp_switch_allowed = 0;
            if (took_switch()) inp_get_distance(msg_text(MSG(705)), &r, 0);
            if (!sys_go_on) return;
            if (r > 0.0 && std::isfinite(r)) break;
            // A refused -5 stays in r as 5 for the next prompt.
            if (std::isfinite(r)) r = std::fabs(r);
            if (!refuse(MSG(706))) return;
        }
        Pt2 p{}, q{};
        EntityNode* node = nullptr;
        double ent[5] = {0, 0, 0, 0, 0};
        int is_arc = 0, long_arc = 0;
        int stage = 2;
        // Stage 2 asks the point, 3 the entity, 4 the choosing point, and 5 solves and stores. 0
        // ends the command; 1 and 6 leave this loop and lead back to the radius.
        while (stage >= 2 && stage <= 5) {
            if (stage == 2) {
                get_point(MSG(707), 1, &p.x, &p.y);
                if (!sys_go_on) {
                    stage = stepped_back() ? 1 : 0;
                    break;
                }
                scr_mark_plus(MARK_POINT, p.x, p.y);
                stage = 3;
            } else if (stage == 3) {
                double px, py;
                if (!ed_pick_one(MSG(708), ED_KIND_LINES | ED_KIND_ARCS | ED_KIND_MEMBERS, &node, &px, &py)) {
                    if (stepped_back()) {
                        scr_mark_delete(MARK_POINT);
                        stage = 2;
                        continue;
                    }
                    stage = 0;
                    break;
                }
                is_arc = (node->type & ENT_TYPE_MASK) == ENT_ARC;
                if (is_arc) ent_get_reals(node, ent, 5);
                else std::memcpy(ent, inp_picked_segment, 4 * sizeof(double));
                long_arc = 0;
                stage = 4;
            } else if (stage == 4) {
                inp_switch_allowed = 1;
                get_point(long_arc ? MSG(710) : MSG(709), 1, &q.x, &q.y);
                inp_switch_allowed = 0;
                if (took_switch()) {
                    long_arc = !long_arc;
                    continue;
                }
                if (!sys_go_on) {
                    stage = stepped_back() ? 3 : 0;
                    continue;
                }
                stage = 5;
            } else {
                scr_mark_delete(MARK_POINT);
                ArcGeom a;
                if (!ed_point_tangent_arc(r, p, ent, is_arc, q, long_arc, &a)) {
                    sys_go_on = 1;
                    if (!refuse(MSG(711))) {
                        stage = 0;
                        break;
                    }
                    scr_mark_plus(MARK_POINT, p.x, p.y);
                    // The radius and the point are kept; just the entity and what follows are
                    // asked again.
                    stage = 3;
                    continue;
                }
                ed_store_arc(a.cx, a.cy, a.r, a.a0, a.a1);
                stage = 6;
            }
        }
        scr_mark_delete(MARK_POINT);
        if (stage == 0) return;
    }
}

void ed_tangent_lines()
{
    for (;;) {
        EntityNode* n1 = nullptr;
        EntityNode* n2 = nullptr;
        Pt2 p1{}, p2{};
        if (!ed_pick_one(MSG(713), ED_KIND_ARCS | ED_KIND_MEMBERS, &n1, &p1.x, &p1.y)) return;
        bool again = false;
        for (;;) {
            if (ed_pick_one(MSG(714), ED_KIND_ARCS | ED_KIND_MEMBERS, &n2, &p2.x, &p2.y)) break;
            if (stepped_back()) {
                again = true;
                break;
            }
            return;
        }
        if (again) continue;
        double c1[3], c2[3];
        ent_get_reals(n1, c1, 3);
        ent_get_reals(n2, c2, 3);
        Pt2 t1, t2;
        if (!ed_tangent_line(c1, p1, c2, p2, &t1, &t2)) {
            if (!refuse(MSG(715))) return;
            continue;
        }
        ++ent_undo_step;
        double xy[4] = {t1.x, t1.y, t2.x, t2.y};
        store_polyline(xy, 2);
    }
}

namespace {

// The entity of a pick: its kind, figure and the picked point.
TangentEntity entity_of(EntityNode* node, Pt2 pick, const double* segment)
{
    // Zeroed first, so figures a record lacks read as 0. A line takes the segment handed over by
    // the pick instead of the record's own numbers.
    TangentEntity t{};
    static EntityRecord e;
    weld_ent_get(&e, node);
    t.kind = e.type & ENT_TYPE_MASK;
    t.pick = pick;
    if (t.kind == ENT_LINE) std::memcpy(t.v, segment, 4 * sizeof(double));
    else for (int i = 0; i < 3 && i < e.n_reals; ++i) t.v[i] = e.reals[i];
    return t;
}

const int32_t kPickKinds = 7;   // points, lines and arcs

}  // namespace

int ed_circle_tangent3()
{
    static const int prompts[3] = {MSG(3822), MSG(3823), MSG(4948)};
    EntityNode* nodes[3] = {nullptr, nullptr, nullptr};
    TangentEntity ents[3];
    int i = 0;
    for (;;) {
        Pt2 pick{};
        double seg[4];
        EntityNode* node = nullptr;
        if (!weld_ent_pick(msg_text(prompts[i]), &pick.x, &pick.y, &node, seg, 0, kPickKinds, 0)) {
            if (i > 0 && stepped_back()) {
                --i;
                continue;
            }
            return -1;
        }
        bool twice = false;
        for (int j = 0; j < i; ++j) twice = twice || nodes[j] == node;
        if (twice) {
            dlg_message(msg_text(MSG(3824)), 0);
            if (inp_break) return -1;
            sys_go_on = 1;
            continue;
        }
        nodes[i] = node;
        ents[i] = entity_of(node, pick, seg);
        if (++i < 3) continue;
        double k[3];
        if (ed_circle_touching3(ents, 5000, k)) {
            static EntityRecord e;
            std::memset(&e, 0, sizeof e);
            e.type = ENT_ARC;
            ent_head_set_attr(&e);
            e.n_reals = 5;
            e.reals[0] = k[0], e.reals[1] = k[1], e.reals[2] = k[2], e.reals[3] = 0.0, e.reals[4] = 360.0;
            weld_ent_add(&e);
            i = 0;
            continue;
        }
        dlg_message(msg_text(MSG(227)), 0);
        if (inp_break) return -1;
        sys_go_on = 1;
        // Keeps the first two entities and asks for the third again.
        i = 2;
    }
}

void ed_circle_two_tangents(int full)
{
    static const int prompts[2] = {MSG(3822), MSG(3823)};
    EntityNode* nodes[2] = {nullptr, nullptr};
    TangentEntity ents[2];
    int i = 0;
    for (;;) {
        while (i < 2) {
            Pt2 pick{};
            double seg[4];
            EntityNode* node = nullptr;
            if (!weld_ent_pick(msg_text(prompts[i]), &pick.x, &pick.y, &node, seg, 0, kPickKinds, 0)) {
                if (i == 1 && stepped_back()) {
                    i = 0;
                    continue;
                }
                return;
            }
            if (i == 1 && node == nodes[0]) {
                dlg_message(msg_text(MSG(3824)), 0);
                if (inp_break) return;
                sys_go_on = 1;
                continue;
            }
            nodes[i] = node;
            ents[i] = entity_of(node, pick, seg);
            ++i;
        }
        const TangentEntity &a = ents[0], &b = ents[1];
        if (a.kind == ENT_LINE && b.kind == ENT_LINE) {
            auto dir = [](const double* s) {
                double d = std::atan2(s[3] - s[1], s[2] - s[0]);
                return s[2] == s[0] ? std::fabs(d) : d;
            };
            if (dir(a.v) == dir(b.v)) {
                refuse(MSG(3825));
                return;
            }
        }
        // Leaving the radius loop after a solution or a failed one starts over with two new picks;
        // a step back sets 1 instead, so the first entity stays.
        i = 0;
        for (;;) {
            double r = ed_tangent_radius;
            read_reals(MSG(3826), 1, &r);
            if (!sys_go_on) {
                if (!stepped_back()) return;
                i = 1;   // the second entity is picked again
                break;
            }
            if (!(r > 0.0) || !std::isfinite(r)) {
                if (!refuse(MSG(3827))) return;
                continue;
            }
            ed_tangent_radius = r;
            // Whether a circle of this radius can reach both entities.
            double reach = -1.0;
            auto centre_line = [](const TangentEntity& c, const TangentEntity& l) {
                Pt2 f{};
                ed_line_touch_point({c.v[0], c.v[1]}, l.v, &f);
                return std::sqrt(d2({c.v[0], c.v[1]}, f));
            };
            if (a.kind == ENT_LINE && b.kind != ENT_LINE) reach = centre_line(b, a) - rad_of(b) - 2 * r;
            else if (b.kind == ENT_LINE && a.kind != ENT_LINE) reach = centre_line(a, b) - rad_of(a) - 2 * r;
            else if (a.kind != ENT_LINE)
                reach = std::sqrt(d2({a.v[0], a.v[1]}, {b.v[0], b.v[1]})) - rad_of(a) - rad_of(b) - 2 * r;
            if (reach > 0.0) {
                if (!refuse(MSG(3828))) return;
                continue;
            }
            Pt2 choice{};
            if (a.kind == ENT_POINT && b.kind == ENT_POINT) {
                get_point(MSG(3829), 1, &choice.x, &choice.y);
                if (!sys_go_on) {
                    if (stepped_back()) continue;
                    return;
                }
            }
            ArcGeom arc;
            sys_go_on = 1;
            if (!ed_circle_touching2(a, b, r, choice, &arc)) {
                // No side combination gives a centre: nothing is stored.
                scr_beep();
                break;
            }
            if (full) arc.a0 = 0.0, arc.a1 = 360.0;
            ++ent_undo_step;
            double v[5] = {arc.cx, arc.cy, arc.r, arc.a0, arc.a1};
            store(ENT_ARC, v, 5);
            break;
        }
    }
}
