/*
 * Computes where two picked lines or arcs meet, trims or extends each to that point or to a fillet
 * or chamfer, and stores the outcome as new pieces. A CornerRequest carries everything:
 * ed_corner_sides finds the crossing and sets the end flags from the picks, ed_corner_fillet or
 * ed_corner_chamfer then moves the ends and fills the ext results, and ed_corner_store reads those
 * to build the pieces. The steps must run in that order, because each one uses fields the step
 * before it wrote. When one side is a line and the other an arc, the line has to be in s[0].
 * ed_corner_pair runs the whole chain for a plain corner without asking for picks.
 */
#include "draft2d/edit/ed_corner.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

double ed_fillet_sizes[2], ed_chamfer_sizes[2];

namespace {

// DEG is degrees per radian. Line directions here are in radians while arc angles are kept in
// degrees, so a value from ed_deg_of is divided by DEG before it goes to std::cos, std::sin or
// toward.
const double PI = 3.14159265358979323846, DEG = 180.0 / PI;

struct P {
    double x, y;
};

double dsq(P a, P b) { return geo_dist_sq(a.x, a.y, b.x, b.y); }
P seg_a(const Seg2& s) { return {s.x1, s.y1}; }
P seg_b(const Seg2& s) { return {s.x2, s.y2}; }
P toward(P from, double ang, double d) { return {from.x + d * std::cos(ang), from.y + d * std::sin(ang)}; }
double dir(P from, P to) { return std::atan2(to.y - from.y, to.x - from.x); }

// The remaining end of a line: B when the new point replaces A.
P remaining_end(const CornerSide& s) { return s.end_flag ? seg_b(s.seg) : seg_a(s.seg); }

// The return value is the success of ed_reported, not that of the geo call inside the lambda. The
// point is meant for use only when the result is nonzero, and the callers test it first.
int lines_cross(const Seg2& a, const Seg2& b, P* x)
{
    return ed_reported([&] { geo_isect_lines(&a, &b, &x->x, &x->y); });
}

// Crossings of a line and a circle, or of two circles: the count (0 or 2; a
// touch gives two equal points).
int line_circle(const Seg2& l, const ArcGeom& c, P* p)
{
    return ed_reported([&] { geo_isect_line_circle(&l, &c, &p[0].x, &p[0].y, &p[1].x, &p[1].y); }) ? 2 : 0;
}

int circles(const ArcGeom& a, const ArcGeom& b, P* p)
{
    return ed_reported([&] { geo_isect_circles(&a, &b, &p[0].x, &p[0].y, &p[1].x, &p[1].y); }) ? 2 : 0;
}

P foot_on(const Seg2& l, P p)
{
    // Starting from p means that p itself comes back if the call writes no foot point.
    P f = p;
    geo_foot_point(p.x, p.y, &l, &f.x, &f.y);
    return f;
}

P circle_toward(const ArcGeom& c, P p)
{
    P o;
    geo_circle_toward(p.x, p.y, &c, &o.x, &o.y);
    return o;
}

Seg2 offset_line(const Seg2& l, P toward_pt, double d)
{
    Seg2 o;
    ed_offset_curve(&l, toward_pt.x, toward_pt.y, d, 0, &o);
    return o;
}

ArcGeom offset_circle(const ArcGeom& c, P toward_pt, double d)
{
    ArcGeom o;
    ed_offset_curve(&c, toward_pt.x, toward_pt.y, d, 1, &o);
    return o;
}

// Enlarges by d without a side test, unlike offset_circle, so it serves where the fillet is known
// to lie outside the circle.
ArcGeom grown(const ArcGeom& c, double d)
{
    ArcGeom o = c;
    o.r = c.r + d;
    return o;
}

// The angle readings of the end-flag tests: a value at 0 counts as 360 when
// the other exceeds 180, one at 360 as 0 when the other does not.
void read_pair(double* a, double* b)
{
    auto fix = [](double* v, double other) {
        if (std::fabs(*v) < geo_tol_angle && other > 180.0) *v = 360.0;
        else if (std::fabs(*v - 360.0) < geo_tol_angle && other <= 180.0) *v = 0.0;
    };
    // Both corrections judge by the values as they came in, so the first cannot influence the
    // second. With a = 0 and b = 270, a becomes 360 and a > b then holds, as it should for a point
    // just past 270.
    double a0 = *a, b0 = *b;
    fix(a, b0);
    fix(b, a0);
}

// The picked part is the one that stays. With A = (0,0), B = (10,0), the crossing at x = 4 and the
// pick at x = 7, 49 > 16 gives 1, so the crossing replaces A and the stretch from 4 to 10 remains.
int line_end_flag(const Seg2& s, P pick, P x) { return dsq(seg_a(s), pick) > dsq(seg_a(s), x) ? 1 : 0; }

int arc_end_flag(const ArcGeom& a, P pick, P x)
{
    double pa = ed_arc_angle_of(&a, pick.x, pick.y, 1);
    double raw = ed_arc_angle_of(&a, x.x, x.y, 0);
    double xa = ed_arc_angle_of(&a, x.x, x.y, 1);
    // A crossing off the arc calls for an extension, so the end nearer to the pick is the one to
    // move. On the arc the picked part stays: for 0..90 with the crossing at 30 and the pick at 60
    // the result is 1, and the arc will start at 30.
    bool outside = raw < a.a0 - geo_tol_a360 || raw > a.a1 + geo_tol_a360;
    if (outside) return std::fabs(pa - a.a0) < std::fabs(pa - a.a1) ? 1 : 0;
    return pa > xa ? 1 : 0;
}

P nearer(const P* two, P to, int* which)
{
    // On equal distances the first point wins, so a touch, which gives two equal points, yields
    // index 0.
    int w = dsq(two[1], to) < dsq(two[0], to) ? 1 : 0;
    if (which) *which = w;
    return two[w];
}

// Offset circles of two arcs for a fillet of radius r.
void offset_pair(const ArcGeom& a, const ArcGeom& b, double r, ArcGeom* oa, ArcGeom* ob)
{
    *oa = a, *ob = b;
    // The radii become the distances from each centre to the fillet's centre. Circles lying apart
    // are both touched from outside, so both grow. Otherwise the fillet lies outside the smaller
    // and inside the larger circle: radii 3 and 10 with r = 2 give 5 and 8.
    if (geo_dist(a.cx, a.cy, b.cx, b.cy) > a.r + b.r) {
        oa->r += r, ob->r += r;
    } else if (a.r <= b.r) {
        oa->r += r, ob->r -= r;
    } else {
        oa->r -= r, ob->r += r;
    }
}

// The arc's points facing the other centre.
P facing(const ArcGeom& a, const ArcGeom& other) { return circle_toward(a, {other.cx, other.cy}); }

void fillet_arc(CornerRequest* rq, P m, double r, P t1, P t2)
{
    double g1 = ed_deg_of(m.x, m.y, t1.x, t1.y), g2 = ed_deg_of(m.x, m.y, t2.x, t2.y);
    // Tiny values are set to 0 first, since -0.0001 would otherwise turn into almost 360 and spoil
    // the ordering below.
    for (double* g : {&g1, &g2}) {
        if (std::fabs(*g) < 0.001) *g = 0.0;
        if (*g < 0.0) *g += 360.0;
    }
    if (g2 < g1) geo_swap_d(&g1, &g2);
    // A fillet takes the shorter way between its tangent points. Angles 10 and 300 span 290, so
    // they become 300 and 370, a sweep of 70; the end angle may therefore exceed 360.
    if (g2 - g1 > 179.9999) {
        geo_swap_d(&g1, &g2);
        g2 += 360.0;
    }
    rq->fillet = {m.x, m.y, r, g1, g2};
}

// Arcs are worked on with a positive radius and a0 <= a1; a failed
// construction gives them back as they came.
struct ArcsKept {
    CornerRequest* rq;
    ArcGeom kept[2];
    // Copies are taken of both sides before anything is normalised, and fail() puts them back.
    // Line segments and end flags are not saved, so a construction must call fail() before it
    // changes any of them. On success the normalised arcs stay in the request.
    explicit ArcsKept(CornerRequest* r) : rq(r)
    {
        for (int i = 0; i < 2; ++i) {
            kept[i] = r->s[i].arc;
            if (!r->s[i].is_arc) continue;
            ArcGeom& a = r->s[i].arc;
            if (a.r < 0) a.r = -a.r;
            if (a.a1 < a.a0) geo_swap_d(&a.a0, &a.a1);
        }
    }
    int fail()
    {
        for (int i = 0; i < 2; ++i) rq->s[i].arc = kept[i];
        return 0;
    }
};

}  // namespace

double ed_arc_angle_of(const ArcGeom* arc, double x, double y, int clamp)
{
    double q = ed_deg_of(arc->cx, arc->cy, x, y);
    if (q < 0.0) q += 360.0;
    // Brings the angle into the turn of an arc that runs past 360: for 300..400 a point at 20
    // reads as 380, because 400 - 20 is more than 360.
    if (arc->a1 - q > 360.0) q += 360.0;
    if (!clamp || (q >= arc->a0 && q <= arc->a1)) return q;
    // Both gaps are measured round the circle, and adding 720 keeps fmod's argument positive. For
    // the arc 0..90 and q = 200 the gap past the end is 110 and the gap before the start 160, so
    // 90 is returned; a tie also goes to the end angle.
    double past_end = std::fmod(q - arc->a1 + 720.0, 360.0);
    double before_start = std::fmod(arc->a0 - q + 720.0, 360.0);
    return past_end <= before_start ? arc->a1 : arc->a0;
}

void ed_offset_curve(const void* geom, double x, double y, double d, int kind, void* out)
{
    if (kind == 0) {
        const Seg2& l = *static_cast<const Seg2*>(geom);
        P f = foot_on(l, {x, y});
        // A point on the line itself gives no direction from its foot, so the normal 90 degrees
        // ahead of the line's direction is used instead. Both ends move by the same vector, which
        // keeps length and direction.
        double g = (std::fabs(f.x - x) < 1e-12 && std::fabs(f.y - y) < 1e-12) ? geo_seg_angle(&l) + PI / 2
                                                                             : dir(f, {x, y});
        double dx = d * std::cos(g), dy = d * std::sin(g);
        *static_cast<Seg2*>(out) = {l.x1 + dx, l.y1 + dy, l.x2 + dx, l.y2 + dy};
        return;
    }
    ArcGeom c = *static_cast<const ArcGeom*>(geom);
    c.r = std::fabs(c.r);
    // A point exactly on the circle counts as inside, so the radius is reduced.
    c.r += geo_dist(x, y, c.cx, c.cy) > c.r ? d : -d;
    *static_cast<ArcGeom*>(out) = c;
}

int ed_corner_line_end(Seg2* s, double x, double y, int keep, int end_flag)
{
    // A squared length, compared with squared distances. The point lies beyond A when it is
    // further from B than the segment is long, and then A moves whatever keep and end_flag say:
    // for (0,0)-(10,0) and the point (-3,0), 169 > 100 and the result is 1.
    double l = geo_seg_len_sq(s) + geo_tol_point;
    double da = geo_dist_sq(s->x1, s->y1, x, y), db = geo_dist_sq(s->x2, s->y2, x, y);
    if (db > l && db > da) {
        s->x1 = x, s->y1 = y;
        return 1;
    }
    if (da > l && da > db) {
        s->x2 = x, s->y2 = y;
        return 2;
    }
    // The point falls within the segment, so moving an end here shortens the line. With keep set
    // nothing changes; the result is 0 either way, and the storing code tells the two cases apart
    // by keep.
    if (!keep) {
        if (end_flag) s->x1 = x, s->y1 = y;
        else s->x2 = x, s->y2 = y;
    }
    return 0;
}

int ed_corner_arc_end(ArcGeom* a, double x, double y, int keep, int end_flag)
{
    double q = ed_arc_angle_of(a, x, y, 0);
    bool inside = q >= a->a0 - geo_tol_a360 && q <= a->a1 + geo_tol_a360;
    if (!inside) {
        // Unlike for a line, end_flag alone decides which end of an arc is extended. For 30..90
        // and a point at 350 with the flag set, q becomes -10 and both angles are then raised,
        // giving 350..450. With the flag clear and a point at 20, the arc becomes 30..380.
        if (end_flag) {
            if (q > a->a0) q -= 360.0;
            a->a0 = q;
            if (a->a0 < 0.0) a->a0 += 360.0, a->a1 += 360.0;
            return 1;
        }
        if (q < a->a1) q += 360.0;
        a->a1 = q;
        return 2;
    }
    if (!keep) {
        if (end_flag) a->a0 = q;
        else a->a1 = q;
    }
    return 0;
}

// Picks the crossing nearest to the first pick and derives each side's end flag from it. The mixed
// case is tested only as line first, arc second; an arc in s[0] is taken to mean that both sides
// are arcs.
int ed_corner_sides(CornerRequest* rq, double radius)
{
    CornerSide& s1 = rq->s[0];
    CornerSide& s2 = rq->s[1];
    P p1 = {s1.px, s1.py}, p2 = {s2.px, s2.py}, x;
    rq->choice = 0;
    if (!s1.is_arc && !s2.is_arc) {
        if (!lines_cross(s1.seg, s2.seg, &x)) return 0;
    } else if (!s1.is_arc) {
        P c[2];
        ArcGeom a = s2.arc;
        a.r = std::fabs(a.r);
        if (line_circle(s1.seg, a, c)) {
            x = nearer(c, p1, nullptr);
        } else {
            // Line and circle do not meet, so the centre of a fillet touching both stands in for
            // the corner. It lies at the radius from the line and at the circle's radius plus the
            // fillet's from the circle's centre. With radius 0 the pair is refused.
            if (!(radius > 0.0)) return 0;
            Seg2 o = offset_line(s1.seg, {a.cx, a.cy}, radius);
            if (!line_circle(o, grown(a, radius), c)) return 0;
            x = nearer(c, p1, nullptr);
        }
    } else {
        P c[2];
        ArcGeom a = s1.arc, b = s2.arc;
        a.r = std::fabs(a.r), b.r = std::fabs(b.r);
        if (circles(a, b, c)) {
            x = nearer(c, p1, &rq->choice);
        } else {
            if (!(radius > 0.0)) return 0;
            ArcGeom oa, ob;
            offset_pair(a, b, radius, &oa, &ob);
            if (!circles(oa, ob, c)) return 0;
            x = nearer(c, p1, &rq->choice);
        }
    }
    rq->cx = x.x, rq->cy = x.y;
    for (int i = 0; i < 2; ++i) {
        CornerSide& s = rq->s[i];
        P pick = i == 0 ? p1 : p2;
        if (s.is_arc) {
            // The flag is worked out on a normalised copy, leaving the request's arc as it was
            // given.
            ArcGeom a = s.arc;
            if (a.r < 0) a.r = -a.r;
            if (a.a1 < a.a0) geo_swap_d(&a.a0, &a.a1);
            s.end_flag = arc_end_flag(a, pick, x);
        } else {
            s.end_flag = line_end_flag(s.seg, pick, x);
        }
    }
    return 1;
}

int ed_corner_fillet(CornerRequest* rq, int mode)
{
    // Built first so that every failed exit below can restore the arcs. It also guarantees
    // positive radii and ordered angles, on which the end routines rely.
    ArcsKept guard(rq);
    CornerSide& s1 = rq->s[0];
    CornerSide& s2 = rq->s[1];
    const double r = rq->sizes[0];
    if (!s1.is_arc && !s2.is_arc) {
        P x;
        if (!lines_cross(s1.seg, s2.seg, &x)) return guard.fail();
        if (mode == 3) {
            s1.ext = ed_corner_line_end(&s1.seg, x.x, x.y, s1.keep, s1.end_flag);
            s2.ext = ed_corner_line_end(&s2.seg, x.x, x.y, s2.keep, s2.end_flag);
            return 1;
        }
        // Nearly parallel lines may still report a crossing, so a fillet is refused by angle as
        // well. The plain corner has already returned and does without this test.
        double g1 = geo_seg_angle(&s1.seg), g2 = geo_seg_angle(&s2.seg);
        if (geo_angle_eq_001(g1, g2) || geo_angle_eq_001(g1, g2 + PI)) return guard.fail();
        // Each line is shifted toward the part of the other that remains, which puts the centre
        // inside the kept corner. For a corner at (0,0) with remaining ends (10,0) and (0,10) and
        // r = 2, the centre is (2,2), the tangent points are (2,0) and (0,2), and the arc runs
        // 180..270.
        Seg2 o1 = offset_line(s1.seg, remaining_end(s2), r), o2 = offset_line(s2.seg, remaining_end(s1), r);
        P m;
        if (!lines_cross(o1, o2, &m)) return guard.fail();
        P t1 = foot_on(s1.seg, m), t2 = foot_on(s2.seg, m);
        s1.ext = ed_corner_line_end(&s1.seg, t1.x, t1.y, s1.keep, s1.end_flag);
        s2.ext = ed_corner_line_end(&s2.seg, t2.x, t2.y, s2.keep, s2.end_flag);
        fillet_arc(rq, m, r, t1, t2);
        return 1;
    }
    if (!s1.is_arc) {
        ArcGeom& a = s2.arc;
        P c[2], x;
        P line_a = seg_a(s1.seg);
        if (line_circle(s1.seg, a, c)) {
            // The crossings are ranked by distance from the line's first end; choice 0 takes the
            // nearer one and any other value the further.
            int first = dsq(c[0], line_a) <= dsq(c[1], line_a) ? 0 : 1;
            x = c[rq->choice ? 1 - first : first];
            // The circle's tangent direction at the crossing. A line running along it only touches
            // the circle and forms no corner, so plain corner and fillet both fail.
            double tang = ed_deg_of(a.cx, a.cy, x.x, x.y) / DEG + PI / 2;
            double g = geo_seg_angle(&s1.seg);
            if (geo_angle_eq(g, tang) || geo_angle_eq(g, tang + PI)) return guard.fail();
            if (mode == 3) {
                s1.ext = ed_corner_line_end(&s1.seg, x.x, x.y, s1.keep, s1.end_flag);
                s2.ext = ed_corner_arc_end(&a, x.x, x.y, s2.keep, s2.end_flag);
                return 1;
            }
            double q = ed_deg_of(a.cx, a.cy, x.x, x.y) / DEG;
            // Two probe points a short step from the corner tell the sides for the offsets. The
            // one along the remaining line decides whether the circle grows or shrinks; the one
            // along the remaining arc decides to which side the line shifts. An arc that loses its
            // start remains toward growing angles, hence +90 degrees.
            P test_arc = toward(x, dir(x, remaining_end(s1)), 0.1 * a.r);
            P test_line = toward(x, q + (s2.end_flag ? PI / 2 : -PI / 2), 0.1 * a.r);
            ArcGeom oc = offset_circle(a, test_arc, r);
            Seg2 ol = offset_line(s1.seg, test_line, r);
            P mm[2];
            if (!line_circle(ol, oc, mm)) return guard.fail();
            P m = nearer(mm, x, nullptr);
            P t1 = foot_on(s1.seg, m), t2 = circle_toward(a, m);
            s1.ext = ed_corner_line_end(&s1.seg, t1.x, t1.y, s1.keep, s1.end_flag);
            s2.ext = ed_corner_arc_end(&a, t2.x, t2.y, s2.keep, s2.end_flag);
            fillet_arc(rq, m, r, t1, t2);
            return 1;
        }
        // From here line and circle stay apart. A plain corner has nothing to meet at, but a
        // fillet can bridge the gap: for the line y = 0, a circle of radius 5 about (0,10) and r =
        // 4, the centre lies at y = 4 and 9 from (0,10), so x is about 6.7 on either side.
        if (mode == 3) return guard.fail();
        Seg2 ol = offset_line(s1.seg, {a.cx, a.cy}, r);
        if (!line_circle(ol, grown(a, r), c)) return guard.fail();
        P m = nearer(c, {s1.px, s1.py}, nullptr);
        P fc = foot_on(s1.seg, {a.cx, a.cy});
        P t1 = foot_on(s1.seg, m), t2 = circle_toward(a, m);
        // The end flags are set anew here, by comparing the tangent points with the foot of the
        // circle's centre on the line. Both sides keep the part leading away from that foot. In
        // the example above the centre reads about 318 and the foot 270, so the arc loses its
        // start.
        double am = ed_arc_angle_of(&a, m.x, m.y, 0), af = ed_arc_angle_of(&a, fc.x, fc.y, 0);
        read_pair(&am, &af);
        s2.end_flag = am > af ? 1 : 0;
        s1.end_flag = dsq(fc, line_a) <= dsq(t1, line_a) ? 1 : 0;
        s1.ext = ed_corner_line_end(&s1.seg, t1.x, t1.y, s1.keep, s1.end_flag);
        s2.ext = ed_corner_arc_end(&a, t2.x, t2.y, s2.keep, s2.end_flag);
        fillet_arc(rq, m, r, t1, t2);
        return 1;
    }
    // Two arcs.
    ArcGeom& a = s1.arc;
    ArcGeom& b = s2.arc;
    P c[2];
    int enclosing = rq->variant == 1;
    if (circles(a, b, c)) {
        double d0 = std::fabs(ed_arc_angle_of(&a, c[0].x, c[0].y, 0) - a.a0);
        double d1 = std::fabs(ed_arc_angle_of(&a, c[1].x, c[1].y, 0) - a.a0);
        int first = d0 <= d1 ? 0 : 1;
        int pick = rq->choice;
        if (enclosing) pick = 1 - pick;
        P x = c[pick ? 1 - first : first];
        if (mode == 3) {
            s1.ext = ed_corner_arc_end(&a, x.x, x.y, s1.keep, s1.end_flag);
            s2.ext = ed_corner_arc_end(&b, x.x, x.y, s2.keep, s2.end_flag);
            return 1;
        }
        P m, t1, t2;
        if (enclosing) {
            // An enclosing fillet touches both circles from around them, and a radius below twice
            // either circle's is refused. Its centre lies at r minus the circle's radius from each
            // centre.
            if (r < 2 * a.r || r < 2 * b.r) return guard.fail();
            ArcGeom oa = a, ob = b;
            oa.r = r - a.r, ob.r = r - b.r;
            P mm[2];
            if (!circles(oa, ob, mm)) return guard.fail();
            m = nearer(mm, x, nullptr);
            t1 = circle_toward(a, m), t2 = circle_toward(b, m);
            // The tangent point is on the far side of each circle, so the point facing the
            // fillet's centre is mirrored through the circle's centre. With r = 10 and a radius of
            // 3 the centres are 7 apart, and the mirrored point lies 7 + 3 = 10 from the fillet's
            // centre.
            t1 = {2 * a.cx - t1.x, 2 * a.cy - t1.y};
            t2 = {2 * b.cx - t2.x, 2 * b.cy - t2.y};
        } else {
            double qa = ed_deg_of(a.cx, a.cy, x.x, x.y) / DEG, qb = ed_deg_of(b.cx, b.cy, x.x, x.y) / DEG;
            // The probes are crossed: a step along the remaining part of b tells whether a's
            // circle grows or shrinks, and the other way round.
            P test_a = toward(x, qb + (s2.end_flag ? PI / 2 : -PI / 2), 0.1 * a.r);
            P test_b = toward(x, qa + (s1.end_flag ? PI / 2 : -PI / 2), 0.1 * b.r);
            ArcGeom oa = offset_circle(a, test_a, r), ob = offset_circle(b, test_b, r);
            P mm[2];
            if (!circles(oa, ob, mm)) return guard.fail();
            m = nearer(mm, x, nullptr);
            t1 = circle_toward(a, m), t2 = circle_toward(b, m);
        }
        s1.ext = ed_corner_arc_end(&a, t1.x, t1.y, s1.keep, s1.end_flag);
        s2.ext = ed_corner_arc_end(&b, t2.x, t2.y, s2.keep, s2.end_flag);
        fillet_arc(rq, m, r, t1, t2);
        return 1;
    }
    if (mode == 3) return guard.fail();
    ArcGeom oa, ob;
    offset_pair(a, b, r, &oa, &ob);
    P mm[2];
    if (!circles(oa, ob, mm)) return guard.fail();
    P m = nearer(mm, {s1.px, s1.py}, nullptr);
    // Without a crossing the flags are taken from the points where the circles face each other, so
    // each arc keeps the part leading away from the gap. The enclosing variant keeps the flags
    // already in the request.
    if (!enclosing) {
        P fa = facing(a, b), fb = facing(b, a);
        double xa = ed_arc_angle_of(&a, m.x, m.y, 1), pa = ed_arc_angle_of(&a, fa.x, fa.y, 1);
        double xb = ed_arc_angle_of(&b, m.x, m.y, 1), pb = ed_arc_angle_of(&b, fb.x, fb.y, 1);
        read_pair(&xa, &pa);
        read_pair(&xb, &pb);
        s1.end_flag = xa > pa ? 1 : 0;
        s2.end_flag = xb > pb ? 1 : 0;
    }
    P t1 = circle_toward(a, m), t2 = circle_toward(b, m);
    if (oa.r < a.r) t1 = {2 * a.cx - t1.x, 2 * a.cy - t1.y};
    if (ob.r < b.r) t2 = {2 * b.cx - t2.x, 2 * b.cy - t2.y};
    s1.ext = ed_corner_arc_end(&a, t1.x, t1.y, s1.keep, s1.end_flag);
    s2.ext = ed_corner_arc_end(&b, t2.x, t2.y, s2.keep, s2.end_flag);
    fillet_arc(rq, m, r, t1, t2);
    return 1;
}

// Uses the segments only, so both sides must be lines with their end flags set. No segment is
// altered until both chamfer points are known, so a failure leaves the request's lines as they
// were.
int ed_corner_chamfer(CornerRequest* rq)
{
    CornerSide& s1 = rq->s[0];
    CornerSide& s2 = rq->s[1];
    P x;
    if (!lines_cross(s1.seg, s2.seg, &x)) return 0;
    double th1 = dir(x, remaining_end(s1)), th2 = dir(x, remaining_end(s2));
    P q1, q2;
    if (rq->variant == 0) {
        q1 = toward(x, th1, rq->sizes[0]);
        q2 = toward(x, th2, rq->sizes[1]);
    } else {
        q1 = toward(x, th1, rq->sizes[0]);
        double alpha = rq->sizes[1] / DEG;
        double l2 = geo_seg_len_sq(&s2.seg) + geo_tol_point;
        bool found = false;
        for (double g : {alpha - th1, -th1 - alpha}) {
            P e = toward(q1, g, 20.0);
            Seg2 ch = {q1.x, q1.y, e.x, e.y};
            if (!lines_cross(ch, s2.seg, &q2)) continue;
            found = true;
            // A crossing no further from either end than the segment is long ends the search. If
            // neither direction gives one, the last crossing found is used.
            if (dsq(q2, seg_a(s2.seg)) <= l2 && dsq(q2, seg_b(s2.seg)) <= l2) break;
        }
        if (!found) return 0;
    }
    s1.ext = ed_corner_line_end(&s1.seg, q1.x, q1.y, s1.keep, s1.end_flag);
    s2.ext = ed_corner_line_end(&s2.seg, q2.x, q2.y, s2.keep, s2.end_flag);
    rq->chamfer = {q1.x, q1.y, q2.x, q2.y};
    return 1;
}

// ------------------------------------------------------------------ storing

namespace {

enum { TEMP_PIECE = 0x200 };

// Collects the new records and owns them until it goes out of scope, so store_all has to run
// before that. Building is kept apart from storing because the pieces copy from the old entities,
// which must still exist at that time.
struct Store {
    int code;
    std::vector<EntityRecord*> pieces;
    ~Store()
    {
        for (EntityRecord* e : pieces) delete e;
    }
    EntityRecord* head_of(const EntityNode* src)
    {
        EntityRecord* e = new EntityRecord;
        std::memset(e, 0, sizeof *e);
        ed_piece_head(e, src, 0);
        if (code == 4) e->flags = (int16_t)(e->flags | TEMP_PIECE);
        pieces.push_back(e);
        return e;
    }
    void line(const EntityNode* src, const std::vector<P>& pts)
    {
        // Fewer than two points make no line and are passed over. replaced_line relies on this
        // when the picked segment is the first or last of its polyline.
        if (pts.size() < 2) return;
        int n = (int)pts.size() > ENT_MAX_REALS / 2 - 1 ? ENT_MAX_REALS / 2 - 1 : (int)pts.size();
        EntityRecord* e = head_of(src);
        for (int i = 0; i < n; ++i) e->reals[2 * i] = pts[i].x, e->reals[2 * i + 1] = pts[i].y;
        ed_piece_line(e, e->reals, n, ent_int(src, 1));
    }
    void arc(const EntityNode* src, const ArcGeom& a)
    {
        EntityRecord* e = head_of(src);
        ed_piece_arc(e, a.cx, a.cy, a.r, a.a0, a.a1);
    }
    void store_all()
    {
        for (EntityRecord* e : pieces) ed_store_piece(e);
    }
};

std::vector<P> points_of(const EntityNode* node)
{
    int n = ent_int(node, 0);
    // The stored count is limited to the coordinates the node really holds, so the read stays
    // within its data.
    if (2 * n > node->n_reals) n = node->n_reals / 2;
    std::vector<double> xy(2 * (size_t)(n > 0 ? n : 0));
    if (n > 0) ent_get_reals(node, xy.data(), 2 * n);
    std::vector<P> pts;
    for (int i = 0; i < n; ++i) pts.push_back({xy[2 * i], xy[2 * i + 1]});
    return pts;
}

void remove_old(int code, EntityNode* node)
{
    // The pair routine keeps its sources, and an entity outside the main list is left alone. The
    // display cache is dropped while the node still exists.
    if (code == 4 || !node || node->list != ENT_LIST_MAIN) return;
    scr_cache_drop(node);
    ent_delete(node, 1, 0);
}

// Whether the new point went to the first end of the side's segment.
bool first_end_changed(const CornerSide& s) { return s.ext == 1 || (s.ext == 0 && s.end_flag == 1); }

// The line of one side split at its picked segment, the changed end put in.
void replaced_line(Store& st, const CornerSide& s)
{
    std::vector<P> pts = points_of(s.node);
    int n = (int)pts.size(), k = s.seg_no;
    if (k < 1 || k > n - 1) return;
    bool first_end = first_end_changed(s);
    // The polyline opens at segment k. With points p0..p3, k = 2 and the first end changed, the
    // pieces are p0-p1 and new A-p2-p3; with the second end changed they are p0-p1-new B and
    // p2-p3.
    std::vector<P> a(pts.begin(), pts.begin() + k), b(pts.begin() + k, pts.end());
    if (first_end) b.insert(b.begin(), seg_a(s.seg));
    else a.push_back(seg_b(s.seg));
    st.line(s.node, a);
    st.line(s.node, b);
}

}  // namespace

void ed_corner_store(int code, CornerRequest* rq)
{
    Store st{code, {}};
    CornerSide* s1 = &rq->s[0];
    CornerSide* s2 = &rq->s[1];
    if (code != 4) ++ent_undo_step;
    bool fillet = code == 1, chamfer = code == 2;
    // Adds the connecting piece, with the first side's entity as the source of its head, so it has
    // to run before that entity is removed. The chamfer segment is left out when the caller has
    // already made it part of a polyline.
    auto extras = [&](bool chamfer_too) {
        if (chamfer && chamfer_too) {
            std::vector<P> seg = {seg_a(rq->chamfer), seg_b(rq->chamfer)};
            st.line(rq->s[0].node, seg);
        }
        if (fillet) {
            EntityRecord* e = st.head_of(rq->s[0].node);
            ed_piece_arc(e, rq->fillet.cx, rq->fillet.cy, rq->fillet.r, rq->fillet.a0, rq->fillet.a1);
        }
    };
    bool same_line = s1->node == s2->node && !s1->is_arc && !s2->is_arc && s1->seg_no != s2->seg_no;
    if (same_line) {
        // Two segments of one polyline with either side marked keep: only the chamfer or fillet is
        // added and the polyline stays whole.
        if (s1->keep || s2->keep) {
            extras(true);
        } else {
            // The branches below assume ascending segment numbers. Only the pointers are
            // exchanged, not the sides in the request.
            if (s1->seg_no > s2->seg_no) std::swap(s1, s2);
            std::vector<P> pts = points_of(s1->node);
            int n = (int)pts.size(), k1 = s1->seg_no, k2 = s2->seg_no;
            P a1 = seg_a(s1->seg), b1 = seg_b(s1->seg), a2 = seg_a(s2->seg), b2 = seg_b(s2->seg);
            // Neighbouring segments. For a chamfer, joining b1 to a2 makes the cut a segment of
            // one polyline. Otherwise the line is stored in two parts: four points with k1 = 1 and
            // k2 = 2 give a1-b1 and a2-b2-p3.
            if (k2 == k1 + 1) {
                std::vector<P> first(pts.begin(), pts.begin() + (k1 - 1));
                first.push_back(a1);
                first.push_back(b1);
                std::vector<P> rest = {a2, b2};
                rest.insert(rest.end(), pts.begin() + (k2 + 1), pts.end());
                if (chamfer) {
                    first.insert(first.end(), rest.begin(), rest.end());
                    st.line(s1->node, first);
                } else {
                    st.line(s1->node, first);
                    st.line(s1->node, rest);
                }
                extras(false);
            } else if (k1 == 1 && k2 == n - 1 && first_end_changed(*s1) && !first_end_changed(*s2)) {
                std::vector<P> one = {a1, b1};
                one.insert(one.end(), pts.begin() + (k1 + 1), pts.begin() + (k2 - 1));
                one.push_back(a2);
                one.push_back(b2);
                if (chamfer) one.push_back(a1);
                st.line(s1->node, one);
                extras(false);
            } else {
                // Any other two segments: the polyline is broken into single segments, with the
                // two changed ones put in their places.
                for (int i = 1; i < n; ++i) {
                    std::vector<P> seg = {pts[i - 1], pts[i]};
                    if (i == k1) seg = {a1, b1};
                    if (i == k2) seg = {a2, b2};
                    st.line(s1->node, seg);
                }
                extras(true);
            }
            remove_old(code, s1->node);
        }
        st.store_all();
        return;
    }
    if (s1->keep && s2->keep) {
        extras(true);
        st.store_all();
        return;
    }
    std::vector<EntityNode*> old;
    for (CornerSide* s : {s1, s2}) {
        // A kept side that needed no extension is neither copied nor deleted.
        if (s->ext == 0 && s->keep) continue;
        if (s->is_arc) st.arc(s->node, s->arc);
        else replaced_line(st, *s);
        old.push_back(s->node);
    }
    extras(true);
    // Both sides may name the same entity, which must then be deleted only once.
    if (!(old.size() == 2 && old[0] == old[1])) {
        for (EntityNode* n : old) remove_old(code, n);
    } else {
        remove_old(code, old[0]);
    }
    st.store_all();
}

int ed_corner_pair(double p1x, double p1y, double p2x, double p2y, EntityNode* e1, EntityNode* e2, const Seg2* seg1,
                   const Seg2* seg2, int k1, int k2)
{
    // Refused before the global colour setting is touched. Past this point the function has a
    // single exit, so that setting is put back on success and on failure.
    if (!e1 || !e2 || e1 == e2) return 0;
    uint8_t kept_colour = ent_true_colour;
    ent_true_colour = 1;
    CornerRequest rq;
    // Zeroing leaves keep, choice and variant at 0, so both sides may be cut back at the corner.
    std::memset(&rq, 0, sizeof rq);
    EntityNode* nodes[2] = {e1, e2};
    const Seg2* segs[2] = {seg1, seg2};
    const double pick[2][2] = {{p1x, p1y}, {p2x, p2y}};
    const int ks[2] = {k1, k2};
    for (int i = 0; i < 2; ++i) {
        CornerSide& s = rq.s[i];
        s.node = nodes[i];
        s.is_arc = (nodes[i]->type & ENT_TYPE_MASK) == ENT_ARC;
        s.px = pick[i][0], s.py = pick[i][1];
        s.seg_no = s.is_arc ? 1 : ks[i];
        if (s.is_arc) {
            double r[5];
            ent_get_reals(nodes[i], r, 5);
            s.arc = {r[0], r[1], r[2], r[3], r[4]};
        } else if (segs[i]) {
            s.seg = *segs[i];
        }
    }
    // Puts the line first, as the construction requires. The picks and segment numbers move along
    // with their sides.
    if (rq.s[0].is_arc && !rq.s[1].is_arc) std::swap(rq.s[0], rq.s[1]);
    // Radius 0 rules out the search on offset curves, so only a real crossing counts. If either
    // step fails, nothing is stored and a message is shown.
    int ok = ed_corner_sides(&rq, 0.0) && ed_corner_fillet(&rq, 3);
    if (ok) ed_corner_store(4, &rq);
    else dlg_message(msg_text(MSG(2813)), 1);
    ent_true_colour = kept_colour;
    return ok;
}
