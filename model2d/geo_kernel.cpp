/*
 * Finds intersections of lines, segments, circles and arcs in the plane and builds circles and
 * arcs from points. Most of the intersections run through three shared cores, isect_core,
 * line_circle and circle_circle, and the public functions around them differ in tolerance, in
 * which ends they test and in how they report a miss. Some report through the global sys_go_on,
 * others by a return value or by flags, and on a miss several leave their output arguments
 * unwritten. Arc angles are stored in degrees while directions are computed in radians, and a
 * negative radius marks an arc whose two angles are stored swapped.
 */
#include "model2d/geo_kernel.h"

#include <cmath>

#include "core/con_reader.h"
#include "core/util_entity.h"

// These are plain variables read on each call, so a change acts at once on the functions below.
// The unit depends on the place of use: geo_tol_zero is compared with a determinant in isect_core
// but with a length in line_circle, and geo_tol_end is added to squared lengths in within_ends.
double geo_tol_point = 0.001;
double geo_tol_near = 0.01;
double geo_tol_coarse = 0.01;
double geo_tol_zero = 1e-5;
double sol_tol_dist = 1e-4;
double geo_tol_end = 0.001;
double geo_tol_angle = 1e-4;
double geo_tol_a360 = 0.001;
double geo_tol_deg = 0.01;
double geo_tol_len = 0.01;

int32_t drw_header[DRW_HEADER_COUNT] = {1, 0, 1, 1, 1};

static const double PI = 3.14159265358979323846;
static const double RAD = PI / 180.0;

// Comparing sines and cosines rather than the angles makes angles a full turn apart equal, such as
// 0.05 and 0.05 + 2 pi. Both are needed, since the sine alone would also match an angle with its
// mirror image about the y axis.
static int angle_eq_tol(double a, double b, double tol)
{
    return std::fabs(std::sin(a) - std::sin(b)) <= tol && std::fabs(std::cos(a) - std::cos(b)) <= tol;
}

int geo_angle_eq_01(double a, double b) { return angle_eq_tol(a, b, 0.1); }
int geo_angle_eq(double a, double b) { return angle_eq_tol(a, b, geo_tol_angle); }
int geo_angle_eq_001(double a, double b) { return angle_eq_tol(a, b, 0.001); }

// The explicit zero case matters because atan2 of a zero vector depends on the signs of the zeros
// and may give pi.
static double dir_of(double dx, double dy)
{
    return dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx);
}

int geo_same_side(double x1, double y1, double x2, double y2, const Seg2* line)
{
    // The feet start out as the points themselves, so if the line is too short for geo_foot_point
    // the direction becomes 0. For points off the line the two directions are either equal or
    // opposite, which is why the coarse 0.1 comparison is enough.
    double f1x = x1, f1y = y1, f2x = x2, f2y = y2;
    geo_foot_point(x1, y1, line, &f1x, &f1y);
    geo_foot_point(x2, y2, line, &f2x, &f2y);
    return geo_angle_eq_01(dir_of(x1 - f1x, y1 - f1y), dir_of(x2 - f2x, y2 - f2y));
}

double geo_seg_angle(const Seg2* s) { return dir_of(s->x2 - s->x1, s->y2 - s->y1); }
double geo_sqr(double v) { return v * v; }
double geo_seg_len_sq(const Seg2* s) { return geo_dist_sq(s->x1, s->y1, s->x2, s->y2); }
double geo_seg_len(const Seg2* s) { return std::sqrt(geo_seg_len_sq(s)); }
double geo_dist_sq(double x1, double y1, double x2, double y2)
{
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}
double geo_dist(double x1, double y1, double x2, double y2) { return std::sqrt(geo_dist_sq(x1, y1, x2, y2)); }

// The determinant is deliberately not divided by the lengths: short lines
// count as parallel sooner, which the snapping code relies on.
static int isect_core(const Seg2* a, const Seg2* b, double* x, double* y)
{
    // This is the cross product of the two direction vectors, so it grows with both lengths. Two
    // perpendicular pieces 0.003 long give 9e-6, which is below the initial geo_tol_zero of 1e-5,
    // and they count as parallel.
    double d = (a->y2 - a->y1) * (b->x1 - b->x2) - (b->y2 - b->y1) * (a->x1 - a->x2);
    if (std::fabs(d) <= geo_tol_zero) return 0;
    // Each line is written as dy * x - dx * y = c, and the point follows by Cramer's rule. x and y
    // are written only after the determinant test, so parallel lines leave them as they were.
    double ca = a->y2 * a->x1 - a->x2 * a->y1;
    double cb = b->y2 * b->x1 - b->x2 * b->y1;
    *x = ((b->x1 - b->x2) * ca - (a->x1 - a->x2) * cb) / d;
    *y = ((a->y2 - a->y1) * cb - (b->y2 - b->y1) * ca) / d;
    return 1;
}

void geo_isect_lines(const Seg2* a, const Seg2* b, double* x, double* y)
{
    sys_go_on = (uint8_t)isect_core(a, b, x, y);
}

// Leaves sys_go_on alone, so geo_foot_point and the kernels built on it can call this without
// disturbing the caller's flag.
int geo_isect_lines2(const Seg2* a, const Seg2* b, double* x, double* y)
{
    return isect_core(a, b, x, y) ? 0 : -1;
}

// Squared distances of (x, y) to both ends of s below (strict) or up to
// (inclusive) the squared length plus tol.
static int within_ends(const Seg2* s, double x, double y, double tol, int strict)
{
    // A point on the line lies between the ends when it is no farther from either end than the
    // segment is long; the test means nothing for a point off the line. tol is in squared units,
    // so the overrun it allows shrinks with length: with length 10 and tol 0.01, a point 10.0004
    // from one end passes (100.008) and one at 10.001 fails (100.02).
    double l2 = geo_seg_len_sq(s) + tol;
    double d1 = geo_dist_sq(x, y, s->x1, s->y1), d2 = geo_dist_sq(x, y, s->x2, s->y2);
    return strict ? (d1 < l2 && d2 < l2) : (d1 <= l2 && d2 <= l2);
}

void geo_isect_segs(const Seg2* a, const Seg2* b, double* x, double* y, uint8_t* on_both)
{
    // Parallel segments are reported by on_both alone; sys_go_on keeps its value.
    if (!isect_core(a, b, x, y)) {
        *on_both = 0;
        return;
    }
    sys_go_on = 1;
    double tol = 10.0 * geo_tol_end;
    *on_both = (uint8_t)(within_ends(a, *x, *y, tol, 0) && within_ends(b, *x, *y, tol, 0));
}

// Takes a as an endless line and tests only b for its ends. On a miss x, y and on_seg are not
// written, so check sys_go_on before reading them.
void geo_isect_line_seg(const Seg2* a, const Seg2* b, double* x, double* y, uint8_t* on_seg)
{
    if (!isect_core(a, b, x, y)) {
        sys_go_on = 0;
        return;
    }
    sys_go_on = 1;
    *on_seg = (uint8_t)within_ends(b, *x, *y, sol_tol_dist, 1);
}

void geo_isect_segs_tol(const Seg2* a, const Seg2* b, double* x, double* y, uint8_t* on_both)
{
    if (!isect_core(a, b, x, y)) {
        sys_go_on = 0;
        return;
    }
    sys_go_on = 1;
    *on_both = (uint8_t)(within_ends(b, *x, *y, geo_tol_end, 1) && within_ends(a, *x, *y, geo_tol_end, 1));
}

int geo_foot_point(double x, double y, const Seg2* line, double* fx, double* fy)
{
    double g = geo_seg_angle(line) + PI / 2;
    // The perpendicular has length 1, so the determinant in isect_core equals the length of the
    // line. A line no longer than geo_tol_zero therefore returns -1 and leaves fx and fy
    // unwritten, which callers use by presetting them.
    Seg2 perp = {x, y, x + std::cos(g), y + std::sin(g)};
    double px, py;
    if (geo_isect_lines2(&perp, line, &px, &py) != 0) return -1;
    *fx = px;
    *fy = py;
    return 0;
}

// Lifts values down to -720 into the range from 0, for example -400 to -40 to 320. Values of 360
// and more are not reduced.
void geo_norm_deg(double* deg)
{
    if (*deg < 0) *deg += 360.0;
    if (*deg < 0) *deg += 360.0;
}

static double deg_0_360(double dx, double dy)
{
    double a = dir_of(dx, dy) / RAD;
    return a < 0 ? a + 360.0 : a;
}

void geo_angle_between(double x1, double y1, double cx, double cy, double x2, double y2, double* deg)
{
    if ((x1 == cx && y1 == cy) || (x2 == cx && y2 == cy)) {
        *deg = 0;
        return;
    }
    // The difference of two directions in 0..360 may go the long way round: 350 and 10 differ by
    // 340, which becomes 20.
    double d = std::fabs(deg_0_360(x1 - cx, y1 - cy) - deg_0_360(x2 - cx, y2 - cy));
    *deg = d > 180.0 ? 360.0 - d : d;
}

// Turns the points about the origin by an angle in radians and then shifts them by (dx, dy); the
// order matters, as the shift itself is not turned.
void geo_rotate_pts(int n, double dx, double dy, double angle, Pt2* pts)
{
    for (int i = 0; i < n; i++) {
        double r = std::sqrt(pts[i].x * pts[i].x + pts[i].y * pts[i].y);
        double a = dir_of(pts[i].x, pts[i].y) + angle;
        pts[i].x = r * std::cos(a) + dx;
        pts[i].y = r * std::sin(a) + dy;
    }
}

void geo_swap_d(double* a, double* b)
{
    double t = *a;
    *a = *b;
    *b = t;
}

void geo_swap_i(int* a, int* b)
{
    int t = *a;
    *a = *b;
    *b = t;
}

int ent_text_nonblank(const EntityRecord* e)
{
    // An entity that is not a text always counts as nonblank.
    if ((e->type & ENT_TYPE_MASK) != ENT_TEXT) return 1;
    // The stored count is clamped to 0..ENT_MAX_TEXT before it bounds the scan, and a negative
    // count reads as empty text.
    int n = e->n_text < 0 ? 0 : (e->n_text > (int)ENT_MAX_TEXT ? (int)ENT_MAX_TEXT : (int)e->n_text);
    for (int i = 0; i < n; i++)
        if (e->text[i] != 0 && e->text[i] != ' ') return 1;
    return 0;
}

int drw_is_inch() { return drw_header[DRW_HDR_UNITS] == 0 ? 1 : 0; }

// ---- circles and arcs -----------------------------------------------------

ArcGeom geo_arc_positive(const ArcGeom* a)
{
    ArcGeom p = *a;
    // The angles are read from a and not from p, because p.a0 is overwritten first. For example r
    // = -5 with 90 and 0 becomes r = 5 with 0 and 90.
    if (p.r < 0) {
        p.r = -p.r;
        p.a0 = a->a1;
        p.a1 = a->a0;
    }
    return p;
}

// Rounding can push a cosine slightly past 1 or -1, where acos would return NaN.
static double clamp1(double v)
{
    if (!(v >= -1.0)) return v != v ? 1.0 : -1.0;   // NaN from a zero radius: no spread
    return v > 1.0 ? 1.0 : v;
}

// Direction test of the drafting kernels: the direction lies in the arc's
// range, possibly after adding 2 pi once or twice.  *last receives the value
// of the direction as last tested.
static int dir_in_range(double dir, double a0r, double a1r, double* last)
{
    // Arc ends may lie beyond a full turn and phi - t may lie below -pi, hence up to two added
    // turns. For an arc from 270 to 450 degrees the direction 45 fails at first and is found as
    // 405.
    for (int k = 0; k < 3; k++) {
        if (k > 0) dir += 2 * PI;
        if (dir >= a0r && dir <= a1r) {
            *last = dir;
            return 1;
        }
    }
    *last = dir;
    return 0;
}

// Gives the direction of the point in degrees, expressed in the arc's own range. On an arc from
// 270 to 360 a point at 0.0005 becomes 360, and on one from 350 to 370 a point at 5 becomes 365.
// It expects a0 below a1, so point_on_arc_h is given arcs that went through geo_arc_positive.
double hatch_arc_angle(const ArcGeom* a, double x, double y)
{
    double q = deg_0_360(x - a->cx, y - a->cy);
    if (a->a1 <= 360.0 + geo_tol_angle) {
        if (q < geo_tol_a360 && a->a1 > 360.0 - geo_tol_angle && a->a0 > geo_tol_angle) q = 360.0;
    } else if (q < a->a0 - geo_tol_angle && q + 360.0 <= a->a1 + geo_tol_angle) {
        q += 360.0;
    }
    return q;
}

static int point_on_arc_h(const ArcGeom* a, double x, double y)
{
    // A full turn takes any direction, wherever its start lies.
    if (std::fabs(a->a1 - a->a0 - 360.0) < geo_tol_a360) return 1;
    double q = hatch_arc_angle(a, x, y);
    return q >= a->a0 - geo_tol_a360 && q <= a->a1 + geo_tol_a360;
}

enum { LC_MISS = 0, LC_CROSS = 1, LC_TOUCH = 2 };
// Selects which near misses count as a tangent: only lines just outside the circle, a band of
// geo_tol_zero on both sides, or a band of geo_tol_end on both sides.
enum { TOUCH_OUTSIDE, TOUCH_ZERO, TOUCH_END };

// Line and circle, common to the five line kernels.  d1, d2 receive the two
// directions from the centre.
static int line_circle(const Seg2* line, const ArcGeom* c, int touch_kind, double* x1, double* y1,
                       double* x2, double* y2, double* d1, double* d2)
{
    double r = std::fabs(c->r);
    // The foot is preset to the start of the line, so a line too short for a perpendicular is
    // treated as that point.
    double fx = line->x1, fy = line->y1;
    geo_foot_point(c->cx, c->cy, line, &fx, &fy);
    double d = geo_dist(c->cx, c->cy, fx, fy);
    double phi = dir_of(fx - c->cx, fy - c->cy);
    int touch;
    double ctol = geo_tol_point;
    switch (touch_kind) {
    case TOUCH_OUTSIDE: touch = d > r && d - r < geo_tol_zero; break;
    case TOUCH_ZERO: touch = std::fabs(d - r) < geo_tol_zero; break;
    default:
        touch = std::fabs(d - r) < geo_tol_end;
        ctol = geo_tol_end;
        break;
    }
    // A touch is tested before the miss, since a tangent line may lie slightly outside the circle.
    // Both results are the foot on the line, not a point moved onto the circle.
    if (touch) {
        *x1 = *x2 = fx;
        *y1 = *y2 = fy;
        *d1 = *d2 = phi;
        return LC_TOUCH;
    }
    if (d > r) return LC_MISS;
    // t is half the angle the chord spans at the centre. With radius 5 and the line y = 3 past a
    // centre at the origin, phi is 90 degrees and t is acos(0.6), about 53.13, giving (-4, 3) and
    // (4, 3).
    double t = std::acos(clamp1(d / r));
    // With the foot almost on the centre phi is mostly rounding noise, so the line's own direction
    // is used and the points become the ends of a diameter.
    if (d <= 3.0 * ctol) {
        *d1 = geo_seg_angle(line);
        *d2 = *d1 - PI;
    } else {
        *d1 = phi + t;
        *d2 = phi - t;
    }
    *x1 = c->cx + r * std::cos(*d1);
    *y1 = c->cy + r * std::sin(*d1);
    *x2 = c->cx + r * std::cos(*d2);
    *y2 = c->cy + r * std::sin(*d2);
    return LC_CROSS;
}

void geo_isect_line_circle(const Seg2* line, const ArcGeom* c, double* x1, double* y1, double* x2, double* y2)
{
    double d1, d2;
    int k = line_circle(line, c, TOUCH_OUTSIDE, x1, y1, x2, y2, &d1, &d2);
    if (k == LC_MISS) sys_go_on = 0;
    else if (k == LC_CROSS) sys_go_on = 1;
}

int geo_isect_line_circ2(const Seg2* line, const ArcGeom* c, double* x1, double* y1, double* x2, double* y2)
{
    double d1, d2;
    return line_circle(line, c, TOUCH_OUTSIDE, x1, y1, x2, y2, &d1, &d2) == LC_MISS ? -1 : 0;
}

// Treats the line as endless and flags the points that lie in the arc's range. On a miss nothing
// is written but sys_go_on.
void geo_isect_line_arc(const Seg2* line, const ArcGeom* arc, double* x1, double* y1, double* x2, double* y2,
                        uint8_t* f1, uint8_t* f2)
{
    double d1, d2;
    if (line_circle(line, arc, TOUCH_ZERO, x1, y1, x2, y2, &d1, &d2) == LC_MISS) {
        sys_go_on = 0;
        return;
    }
    sys_go_on = 1;
    ArcGeom p = geo_arc_positive(arc);
    double a0r = p.a0 * RAD, a1r = p.a1 * RAD, l1, l2;
    *f1 = (uint8_t)dir_in_range(d1, a0r, a1r, &l1);
    *f2 = (uint8_t)dir_in_range(d2, a0r, a1r, &l2);
    // A tangent gives the same direction twice; dropping the second flag makes the caller see one
    // point.
    if (std::fabs(l1 - l2) < geo_tol_a360) *f2 = 0;
}

void geo_isect_seg_arc(const Seg2* seg, const ArcGeom* arc, double* x1, double* y1, double* x2, double* y2,
                       uint8_t* f1, uint8_t* f2)
{
    double d1, d2;
    if (line_circle(seg, arc, TOUCH_ZERO, x1, y1, x2, y2, &d1, &d2) == LC_MISS) {
        sys_go_on = 0;
        return;
    }
    sys_go_on = 1;
    // The flags test the segment only, not the arc's angular range. The comparison is strict and
    // has no tolerance, so a hit exactly on an end of the segment does not count.
    double l2 = geo_seg_len_sq(seg);
    *f1 = geo_dist_sq(*x1, *y1, seg->x1, seg->y1) < l2 && geo_dist_sq(*x1, *y1, seg->x2, seg->y2) < l2;
    *f2 = geo_dist_sq(*x2, *y2, seg->x1, seg->y1) < l2 && geo_dist_sq(*x2, *y2, seg->x2, seg->y2) < l2;
    // With both points on the segment, the one nearer to its start comes first.
    if (*f1 && *f2 && geo_dist_sq(*x1, *y1, seg->x1, seg->y1) > geo_dist_sq(*x2, *y2, seg->x1, seg->y1)) {
        geo_swap_d(x1, x2);
        geo_swap_d(y1, y2);
    }
}

void geo_isect_line_arc_h(const Seg2* seg, const ArcGeom* arc, double* x1, double* y1, double* x2, double* y2,
                          uint8_t* f1, uint8_t* f2)
{
    *f1 = *f2 = 0;
    double d1, d2;
    // A miss shows only as two cleared flags; sys_go_on is not touched. The points must then pass
    // both the arc's angular range and the widened ends of the segment.
    if (line_circle(seg, arc, TOUCH_END, x1, y1, x2, y2, &d1, &d2) == LC_MISS) return;
    ArcGeom p = geo_arc_positive(arc);
    *f1 = (uint8_t)point_on_arc_h(&p, *x1, *y1);
    *f2 = (uint8_t)point_on_arc_h(&p, *x2, *y2);
    double tol = 10.0 * geo_tol_end;
    if (*f1 && !within_ends(seg, *x1, *y1, tol, 0)) *f1 = 0;
    if (*f2 && !within_ends(seg, *x2, *y2, tol, 0)) *f2 = 0;
}

// Two circles, common to the four circle kernels; the centres are known not
// to coincide.  phi and t receive the angles of the points on the base.
static int circle_circle(const ArcGeom* c1, const ArcGeom* c2, int base_first, int tie_first, double* x1,
                         double* y1, double* x2, double* y2, double* phi, double* t)
{
    double r1 = std::fabs(c1->r), r2 = std::fabs(c2->r);
    double d = geo_dist(c1->cx, c1->cy, c2->cx, c2->cy);
    int touch = 0;
    // Circles that just fail to meet get a second try with the smaller radius enlarged by
    // geo_tol_zero. Radii 2 and 3 with centres 5.000005 apart miss at first, but 2.00001 + 3
    // reaches, and the result is a touch. The same step serves a small circle just inside a large
    // one; tie_first picks which radius grows when they are equal.
    if (d > r1 + r2 || d < std::fabs(r1 - r2)) {
        if (r1 < r2 || (r1 == r2 && tie_first)) r1 += geo_tol_zero;
        else r2 += geo_tol_zero;
        if (d > r1 + r2 || d < std::fabs(r1 - r2)) return LC_MISS;
        touch = 1;
    }
    // The base is the circle from whose centre phi and t are measured, so it also fixes the order
    // of the two points. geo_isect_arc_arc needs the first arc as base, because it tests phi + t
    // and phi - t against that arc's angles.
    const ArcGeom* b = base_first ? c1 : c2;
    const ArcGeom* o = base_first ? c2 : c1;
    double rb = base_first ? r1 : r2, ro = base_first ? r2 : r1;
    *phi = dir_of(o->cx - b->cx, o->cy - b->cy);
    // Law of cosines: two radii of 5 with centres 8 apart give 64 / 80 = 0.8, and the points lie 4
    // along the line of centres and 3 to either side.
    double den = 2.0 * d * rb;
    *t = den == 0.0 ? 0.0 : std::acos(clamp1((d * d + rb * rb - ro * ro) / den));
    *x1 = b->cx + rb * std::cos(*phi + *t);
    *y1 = b->cy + rb * std::sin(*phi + *t);
    *x2 = b->cx + rb * std::cos(*phi - *t);
    *y2 = b->cy + rb * std::sin(*phi - *t);
    // The enlarged radius leaves two points slightly apart; their mean lies on the line of centres
    // and serves as the single touching point.
    if (touch) {
        *x1 = *x2 = (*x1 + *x2) / 2;
        *y1 = *y2 = (*y1 + *y2) / 2;
        return LC_TOUCH;
    }
    return LC_CROSS;
}

// Clears sys_go_on on a miss and never sets it, so a caller that reads the flag must set it
// beforehand. Nearly coincident centres count as a miss, even for equal circles.
void geo_isect_circles(const ArcGeom* c1, const ArcGeom* c2, double* x1, double* y1, double* x2, double* y2)
{
    double phi, t;
    if (geo_dist(c1->cx, c1->cy, c2->cx, c2->cy) < geo_tol_point ||
        circle_circle(c1, c2, 0, 1, x1, y1, x2, y2, &phi, &t) == LC_MISS)
        sys_go_on = 0;
}

int geo_isect_circ_circ2(const ArcGeom* c1, const ArcGeom* c2, double* x1, double* y1, double* x2, double* y2)
{
    double phi, t;
    if (geo_dist(c1->cx, c1->cy, c2->cx, c2->cy) < geo_tol_point) return -1;
    return circle_circle(c1, c2, 0, 1, x1, y1, x2, y2, &phi, &t) == LC_MISS ? -1 : 0;
}

// Tests the points against the range of a1 only. A flag is not cleared when its point lies outside
// that range, so the caller must zero both before the call.
void geo_isect_arc_arc(const ArcGeom* a1, const ArcGeom* a2, double* x1, double* y1, double* x2, double* y2,
                       uint8_t* f1, uint8_t* f2)
{
    double phi, t;
    if ((a1->cx == a2->cx && a1->cy == a2->cy) ||
        circle_circle(a1, a2, 1, 0, x1, y1, x2, y2, &phi, &t) == LC_MISS) {
        sys_go_on = 0;
        return;
    }
    ArcGeom p = geo_arc_positive(a1);
    double a0r = p.a0 * RAD, a1r = p.a1 * RAD, l1, l2;
    if (dir_in_range(phi + t, a0r, a1r, &l1)) *f1 = 1;
    if (dir_in_range(phi - t, a0r, a1r, &l2)) *f2 = 1;
    if (std::fabs(l1 - l2) < geo_tol_a360) *f2 = 0;
}

void geo_isect_arc_arc_h(const ArcGeom* a1, const ArcGeom* a2, double* x1, double* y1, double* x2, double* y2,
                         uint8_t* f1, uint8_t* f2)
{
    *f1 = *f2 = 0;
    double phi, t;
    // Concentric arcs return with both flags 0, even if they overlap. Otherwise a point needs to
    // lie on both arcs to be flagged.
    if (std::fabs(a1->cx - a2->cx) < sol_tol_dist && std::fabs(a1->cy - a2->cy) < sol_tol_dist) return;
    if (circle_circle(a1, a2, 1, 0, x1, y1, x2, y2, &phi, &t) == LC_MISS) return;
    ArcGeom p1 = geo_arc_positive(a1), p2 = geo_arc_positive(a2);
    *f1 = (uint8_t)(point_on_arc_h(&p1, *x1, *y1) && point_on_arc_h(&p2, *x1, *y1));
    *f2 = (uint8_t)(point_on_arc_h(&p1, *x2, *y2) && point_on_arc_h(&p2, *x2, *y2));
}

void geo_tangent_pts(const ArcGeom* c, double x, double y, double* x1, double* y1, double* x2, double* y2)
{
    // The circle over the stretch from the point to the centre as diameter meets c where the
    // radius and the tangent form a right angle. For the point (5, 0) and radius 3 about the
    // origin that gives (1.8, 2.4) and (1.8, -2.4). A point well inside c finds no meeting, and
    // geo_isect_circles clears sys_go_on.
    double mx = (x + c->cx) / 2, my = (y + c->cy) / 2;
    ArcGeom thales = {mx, my, geo_dist(mx, my, c->cx, c->cy), 0, 360};
    geo_isect_circles(c, &thales, x1, y1, x2, y2);
}

// Projects the point onto the circle along the ray from the centre. A point on the centre has no
// direction, so it gets angle 0 and the return value 1.
int geo_circle_toward(double x, double y, const ArcGeom* c, double* ox, double* oy)
{
    int on_centre = geo_dist(x, y, c->cx, c->cy) < geo_tol_point;
    double phi = on_centre ? 0.0 : dir_of(x - c->cx, y - c->cy);
    double r = std::fabs(c->r);
    *ox = c->cx + r * std::cos(phi);
    *oy = c->cy + r * std::sin(phi);
    return on_centre;
}

// ---- through three points ---------------------------------------------------

enum { CENTRE_LINES, CENTRE_LINES2 };

// Centre and radius through three points: intersection of the perpendicular
// bisectors of length k.  1 found, 0 failed (spacing or collinear points).
static int centre_3pts(const Pt2* p, double min_spacing, double k, int kind, double* cx, double* cy, double* r)
{
    // Checks all three sides, including the one from the last point back to the first.
    for (int i = 0; i < 3; i++) {
        const Pt2& a = p[i];
        const Pt2& b = p[(i + 1) % 3];
        if (geo_dist(a.x, a.y, b.x, b.y) < min_spacing) return 0;
    }
    Seg2 s1 = {p[0].x, p[0].y, p[1].x, p[1].y}, s2 = {p[1].x, p[1].y, p[2].x, p[2].y};
    double g1 = geo_seg_angle(&s1) + PI / 2, g2 = geo_seg_angle(&s2) + PI / 2;
    double m1x = (p[0].x + p[1].x) / 2, m1y = (p[0].y + p[1].y) / 2;
    double m2x = (p[1].x + p[2].x) / 2, m2y = (p[1].y + p[2].y) / 2;
    // The determinant of the bisectors is k * k times the sine of their angle, so a larger k
    // accepts flatter triples. With geo_tol_zero at 1e-5, k = 100 fails at a sine of 1e-9 and k =
    // 1000 only at 1e-11.
    Seg2 b1 = {m1x, m1y, m1x + k * std::cos(g1), m1y + k * std::sin(g1)};
    Seg2 b2 = {m2x, m2y, m2x + k * std::cos(g2), m2y + k * std::sin(g2)};
    // The two kinds give the same centre; they differ in that this one writes sys_go_on and the
    // other leaves it alone.
    if (kind == CENTRE_LINES) {
        geo_isect_lines(&b1, &b2, cx, cy);
        if (!sys_go_on) return 0;
    } else if (geo_isect_lines2(&b1, &b2, cx, cy) != 0) {
        return 0;
    }
    *r = geo_dist(*cx, *cy, p[0].x, p[0].y);
    return 1;
}

int geo_circle_3pts(const Pt2* pts, double* out)
{
    // geo_isect_lines clears sys_go_on for collinear points. The old value is put back so that a
    // failure shows only in the return value. Success is 1 here but 0 in geo_circle_3pts2.
    uint8_t kept = sys_go_on;
    if (!centre_3pts(pts, geo_tol_coarse, 100.0, CENTRE_LINES, &out[0], &out[1], &out[2])) {
        sys_go_on = kept;
        return -1;
    }
    sys_go_on = 1;
    return 1;
}

int geo_circle_3pts2(const Pt2* pts, double* out)
{
    return centre_3pts(pts, geo_tol_coarse, 100.0, CENTRE_LINES2, &out[0], &out[1], &out[2]) ? 0 : -1;
}

// Direction in 0..360 of a point of the arc.  The centre carries rounding
// noise, so a point on the positive x axis may come out a hair below 0;
// that is 0, not 360, or the arc would start a full turn late.
static double arc_dir(const Pt2* p, const ArcGeom* c)
{
    double a = dir_of(p->x - c->cx, p->y - c->cy) / RAD;
    if (a < 0 && a > -1e-9) return 0.0;
    return a < 0 ? a + 360.0 : a;
}

// Counter-clockwise angles of the arc from the start through the middle to
// the end point.
static void arc_orient(const Pt2* p, ArcGeom* out)
{
    double s = arc_dir(&p[0], out);
    double m = arc_dir(&p[1], out);
    double e = arc_dir(&p[2], out);
    // Adding 720 keeps the argument of fmod positive for any two directions in 0..360.
    auto ccw = [](double from, double to) { return std::fmod(to - from + 720.0, 360.0); };
    // The result always runs counter-clockwise with a0 below a1. When the points run clockwise, a0
    // therefore belongs to the last point, and the caller's order is lost.
    if (s < m && m < e) {
        out->a0 = s;
        out->a1 = e;
    } else if (e < m && m < s) {
        out->a0 = e;
        out->a1 = s;
    } else if (ccw(s, m) > 0 && ccw(s, m) < ccw(s, e)) {
        out->a0 = s;
        out->a1 = e + 360.0;
    } else if (ccw(e, m) > 0 && ccw(e, m) < ccw(e, s)) {
        out->a0 = e;
        out->a1 = s + 360.0;
    } else {
        // Reached when the middle direction does not separate the two ends, as when directions
        // coincide.
        out->a0 = 0;
        out->a1 = 360.0;
    }
}

static void arc_3pts(const Pt2* pts, ArcGeom* out, double k)
{
    if (!centre_3pts(pts, sol_tol_dist, k, CENTRE_LINES, &out->cx, &out->cy, &out->r)) {
        sys_go_on = 0;
        return;
    }
    arc_orient(pts, out);
    sys_go_on = 1;
}

void geo_arc_3pts(const Pt2* pts, ArcGeom* out) { arc_3pts(pts, out, 100.0); }

void geo_arc_3pts_fit(const Pt2* pts, ArcGeom* out)
{
    arc_3pts(pts, out, 1000.0);
    if (!sys_go_on) return;
    double g12 = dir_of(pts[1].x - pts[0].x, pts[1].y - pts[0].y);
    double g13 = dir_of(pts[2].x - pts[0].x, pts[2].y - pts[0].y);
    // h is the distance of the middle point from the chord between the outer two. An arc flatter
    // than a thousandth of its radius is refused: with radius 100, a height of 0.05 is below the
    // limit of 0.1. out is already filled by then, so only sys_go_on tells.
    double h = geo_dist(pts[0].x, pts[0].y, pts[1].x, pts[1].y) * std::fabs(std::sin(g12 - g13));
    if (h < 0.001 * out->r) sys_go_on = 0;
}

void geo_arc_set_end(ArcGeom* arc, double x, double y, int which)
{
    double q = deg_0_360(x - arc->cx, y - arc->cy);
    if (which == 0) {
        // The new start lies in 0..360 and the other end is moved by a turn to stay above it.
        // Moving the start of 300 to 400 to direction 10 gives 10 to 40; moving the start of 0 to
        // 90 to 180 gives 180 to 450. For a negative radius the angles fall instead, so the roles
        // swap. Only angles change, and the centre and radius stay.
        if (arc->r >= 0) {
            if (arc->a1 > 360.0 && q + 360.0 < arc->a1) arc->a1 -= 360.0;
            else if (arc->a1 < q) arc->a1 += 360.0;
            arc->a0 = q;
        } else {
            arc->a0 = q < arc->a1 ? q + 360.0 : q;
        }
    } else {
        if (arc->r > 0) {
            arc->a1 = q < arc->a0 ? q + 360.0 : q;
        } else {
            if (arc->a0 > 360.0 && q + 360.0 < arc->a0) arc->a0 -= 360.0;
            else if (arc->a0 < q) arc->a0 += 360.0;
            arc->a1 = q;
        }
    }
}

// which selects the stored a0 or a1, so for a negative radius 0 gives the upper angle's point.
void geo_arc_end_pt(const ArcGeom* arc, double* x, double* y, int which)
{
    double a = (which == 0 ? arc->a0 : arc->a1) * RAD;
    double r = std::fabs(arc->r);
    *x = arc->cx + r * std::cos(a);
    *y = arc->cy + r * std::sin(a);
}

int geo_arc_norm(ArcGeom* arc)
{
    double s = arc->a0, e = arc->a1;
    int neg = arc->r < 0;
    int full = 0;
    if (std::fabs(e - 360.0) < geo_tol_angle) e = 360.0;
    // The lower angle, a0 or for a negative radius a1, decides whether a whole turn is removed:
    // 370 to 400 becomes 10 to 40. Both ends move together to keep the span.
    if ((s >= 360.0 - geo_tol_a360 && !neg) || (e >= 360.0 - geo_tol_a360 && neg)) {
        s -= 360.0;
        e -= 360.0;
    }
    // Restores nonnegative angles after the subtraction above or for negative input: -30 to 60
    // becomes 330 to 420.
    if (s < 0 || e < 0) {
        s += 360.0;
        e += 360.0;
    }
    if (std::fabs(s) <= geo_tol_a360 && std::fabs(e) <= geo_tol_a360) {
        s = 0;
        e = 360.0;
        if (neg) arc->r = -arc->r;
    }
    if (std::fabs(s - 360.0) < geo_tol_a360 && std::fabs(e - 360.0) < geo_tol_a360) {
        s = 0;
        e = 360.0;
    }
    // Keeps the angles rising for a positive radius and falling for a negative one.
    if ((e < s && !neg) || (s < e && neg)) geo_swap_d(&s, &e);
    if (std::fabs(e - s) > 360.0) {
        s = 0;
        e = 360.0;
        if (neg) arc->r = -arc->r;
    }
    // Catches a start just short of 360, which the two shifts above carry down and up again:
    // 359.99995 to 400 ends as 0 to 40.
    if (std::fabs(s - 360.0) < geo_tol_angle && s < e) {
        s = 0;
        e -= 360.0;
    }
    // Ends in the same direction mean a full circle, whether given as 0 to 360 or as 30 to 30.
    // Only this case returns 1.
    if (geo_angle_eq(s * RAD, e * RAD)) {
        s = 0;
        e = 360.0;
        if (neg) arc->r = -arc->r;
        full = 1;
    }
    arc->a0 = s;
    arc->a1 = e;
    return full;
}
