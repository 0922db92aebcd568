// The single-row ball bearing generator: sizes, 2D section view, 3D build.
#include "partprog/ballbearings1/bb_generator.h"

#include "partprog/runtime/part_runtime.h"

#include <cmath>

// Builds a bearing from catalogue dimensions, either as a 2D section drawing or as three 3D models
// of rising detail. bb_generate fills one BearingSizes, which the later stages only read, and
// part_mode picks the branch. Both views put x along the axis from face 0 to face B and y as the
// radius, so diameters are halved wherever they become coordinates. The 2D helpers draw the upper
// half and its mirror image, while the 3D ones collect a half section into a contour that is then
// revolved. Pen, hatch spacing and the current contour are runtime state, so the order of those
// calls matters.
static const double k_pi = 3.14159265358979;
static const double k_two_pi = 6.28318530717958;
static const double k_deg = 57.2957795130824;
// Thin sections reach this cap: d 100, D 120 gives balls of 6 on a pitch diameter of 110, room for
// 46, and 25 are used.
static const int k_max_balls = 25;

// The first seventeen values are read from the part's dimensions and are 0 where the variant has
// none; some are then adjusted by derive_sizes. The rest are calculated. Capital and small D or d
// values are diameters, except Dw and Dpw as noted, and all are stored undivided.
struct BearingSizes {
    double d, D, B, r, da, Da, d1, D2, re, D3, D4, b3, b4, a3, d2, d2min, d2max;
    double Dw;    // ball diameter
    double Dpw;   // pitch diameter
    int z;        // number of balls
    double step;  // angular pitch (radians)
    double c;     // shoulder chamfer of the 3D rings
};

// A negative index marks a dimension the variant does not have, and it reads as 0.
static double input(int index)
{
    return index >= 0 ? part_dim(index) : 0.0;
}

static void derive_sizes(const BallBearingSwitches* sw, const BallBearingInputs* in,
                         BearingSizes* s)
{
    s->d = input(in->d);
    s->D = input(in->D);
    s->B = input(in->B);
    s->r = input(in->r);
    s->da = input(in->da);
    s->Da = input(in->Da);
    s->d1 = input(in->d1);
    s->D2 = input(in->D2);
    s->re = input(in->re);
    s->D3 = input(in->D3);
    s->D4 = input(in->D4);
    s->b3 = input(in->b3);
    s->b4 = input(in->b4);
    s->a3 = input(in->a3);
    s->d2 = input(in->d2);
    s->d2min = input(in->d2min);
    s->d2max = input(in->d2max);

    // The ball takes 60% of the radial space between bore and outside: d 20, D 47 leaves 13.5 and
    // gives a ball of 8.1.
    s->Dw = (s->D - s->d) * 0.3;
    s->Dpw = (s->D + s->d) / 2;
    double circumference = s->Dpw * k_pi;
    // Each ball is allotted 1.25 ball diameters of the pitch circle, and the count is rounded
    // down. With d 20, D 47 the circumference is 105.24, divided by 10.125 is 10.39, so z is 10
    // and the step 36 degrees. For D greater than a positive d the quotient stays above 4, so z
    // cannot be 0 in the division below.
    s->z = trunc_to_int(circumference / ((5 * s->Dw) / 4));
    if (s->z > k_max_balls) s->z = k_max_balls;
    s->step = k_two_pi / s->z;
    // Taken before r may be reduced below, so the chamfer follows the radius as read.
    s->c = 0.75 * s->r;

    if (sw->has_snap_ring_groove) {
        // Only the envelope uses re, so this cap leaves the corners of the detailed rings alone.
        if (s->re > 0.5) s->re = 0.5;
        // A groove closer to the face than the corner radius leaves no room
        // for the corner: the rings get the small radius (the chamfer c keeps
        // the catalogue radius).
        if (s->a3 < s->r) s->r = 0.5;
    }
    if (sw->has_inner_recess) {
        // d2 is brought into the range d2min to d2max; being applied last, the upper limit wins if
        // the two conflict.
        if (s->d2 < s->d2min) s->d2 = s->d2min;
        if (s->d2 > s->d2max) s->d2 = s->d2max;
        // Any d1 read above is replaced by a shoulder 0.3 Dw below the ball centre. With Dpw 33.5
        // and Dw 8.1 this is 33.5 - 4.86 = 28.64.
        s->d1 = s->Dpw - 0.6 * s->Dw;
    }
}

// ---------------------------------------------------------------- 2D

// The element, then its mirror image below the axis.
static void line_m(double x1, double y1, double x2, double y2)
{
    double p[4] = {x1, y1, x2, y2};
    out_polyline(2, p);
    mirror_y(2, p);
    out_polyline(2, p);
}

// Mirrors p in place and leaves it as the lower image, so a caller that needs the upper points
// again must rebuild them.
static void poly_m(int n, double* p)
{
    out_polyline(n, p);
    mirror_y(n, p);
    out_polyline(n, p);
}

// Angles are in degrees. Unlike the helpers ending in _m this draws no mirror image, so callers
// list the arcs of both halves themselves.
static void arc(double cx, double cy, double r, double a1, double a2)
{
    const double a[5] = {cx, cy, r, a1, a2};
    out_arc(a);
}

static void arc3p_m(double x1, double y1, double x2, double y2, double x3, double y3)
{
    double p[6] = {x1, y1, x2, y2, x3, y3};
    out_arc3p(p);
    mirror_y(3, p);
    out_arc3p(p);
}

// Six points along the outside from the left corner arc to the right one, dipping to D3/2 between
// a3 and a3 + b3. p must hold 12 values; the 2D and 3D views share this shape.
static void grooved_outline(const BearingSizes* s, double* p)
{
    const double pts[12] = {s->r,         s->D / 2,  s->a3,        s->D / 2,
                            s->a3,        s->D3 / 2, s->a3 + s->b3, s->D3 / 2,
                            s->a3 + s->b3, s->D / 2, s->B - s->r,  s->D / 2};
    for (int i = 0; i < 12; i++) p[i] = pts[i];
}

// A closed rectangle of width b4 from the groove bottom D3/2 out to D4/2, with its first point
// repeated as the fifth. p must hold 10 values.
static void snap_ring_outline(const BearingSizes* s, double* p)
{
    const double pts[10] = {s->a3,         s->D3 / 2, s->a3 + s->b4, s->D3 / 2, s->a3 + s->b4,
                            s->D4 / 2,     s->a3,     s->D4 / 2,     s->a3,     s->D3 / 2};
    for (int i = 0; i < 10; i++) p[i] = pts[i];
}

// The 2D view's own quantities.
struct SectionView {
    double yc;        // ball centre radius
    double xa, xb;    // B/2 + xs and B/2 - xs (both 0 when d1/2 misses the ball)
    double yo;        // outer ring land radius
    double seal_base; // y(0) of the seal heights
};

// Linear between the seal base at f = 0 and the recess radius D2/2 at f = 1: from base 14 to 20, f
// = 0.72 gives 18.32.
static double seal_y(const BearingSizes* s, const SectionView* v, double f)
{
    return v->seal_base + (s->D2 / 2 - v->seal_base) * f;
}

static void outside_outline_2d(const BallBearingSwitches* sw, const BearingSizes* s)
{
    if (sw->has_snap_ring_groove) {
        double p[12];
        grooved_outline(s, p);
        poly_m(6, p);
    } else {
        line_m(s->r, s->D / 2, s->B - s->r, s->D / 2);
    }
}

// The arcs start and end exactly where the outside line and the face lines stop, at distance r
// from each corner.
static void outer_corner_arcs(const BearingSizes* s)
{
    arc(s->r, s->D / 2 - s->r, s->r, 90, 180);
    arc(s->B - s->r, s->D / 2 - s->r, s->r, 0, 90);
    arc(s->r, -s->D / 2 + s->r, s->r, 180, 270);
    arc(s->B - s->r, -s->D / 2 + s->r, s->r, 270, 360);
}

static void bore_corner_arcs(const BearingSizes* s)
{
    arc(s->r, s->d / 2 + s->r, s->r, 180, 270);
    arc(s->B - s->r, s->d / 2 + s->r, s->r, 270, 360);
    arc(s->r, -s->d / 2 - s->r, s->r, 90, 180);
    arc(s->B - s->r, -s->d / 2 - s->r, s->r, 0, 90);
}

// Runs from each face to the points xb and xa where the shoulder meets the ball. Used once for the
// visible lines and again as part of the hatch boundary, so both stay in step.
static void inner_shoulders(const BallBearingSwitches* sw, const BearingSizes* s,
                            const SectionView* v)
{
    double B = s->B, y1 = s->d1 / 2;
    if (sw->has_inner_recess) {
        double y2 = s->d2 / 2;
        double left[8] = {0, y2, B / 10, y2, B / 10, y1, v->xb, y1};
        poly_m(4, left);
        double right[8] = {B, y2, B - B / 10, y2, B - B / 10, y1, v->xa, y1};
        poly_m(4, right);
    } else {
        line_m(0, y1, v->xb, y1);
        line_m(B, y1, v->xa, y1);
    }
}

// The outer ring at its faces: the seal recesses, or the plain shoulders.
static void outer_ring_faces(const BallBearingSwitches* sw, const BearingSizes* s,
                             const SectionView* v)
{
    double B = s->B, h = s->D2 / 2, yo = v->yo;
    if (sw->has_seal_recesses) {
        // The recess mouth is B/10 wide and its arc rises B/40 above D2/2 at mid-width. For B = 14
        // it spans 1.4 and peaks 0.35 higher at x = 0.7.
        arc3p_m(0, h, B / 20, h + B / 40, B / 10, h);
        line_m(B / 10, h, B / 10, yo);
        line_m(B / 10, yo, v->xb, yo);
        arc3p_m(B, h, B - B / 20, h + B / 40, B - B / 10, h);
        line_m(B - B / 10, h, B - B / 10, yo);
        line_m(B - B / 10, yo, v->xa, yo);
    } else {
        line_m(0, yo, v->xb, yo);
        line_m(B, yo, v->xa, yo);
    }
}

// The left seal as a closed outline of 13 points, the first repeated at the end; the right seal is
// obtained from it through reflect_mid. p must hold 26 values.
static void seal_profile(const BearingSizes* s, const SectionView* v, double* p)
{
    double B = s->B;
    auto y = [&](double f) { return seal_y(s, v, f); };
    const double pts[26] = {0,      s->D2 / 2, B / 10, s->D2 / 2, B / 10, y(0.72), B / 14,
                            y(0.66), B / 14,   y(0.16), B / 10,   y(0.1), B / 10,  y(0),
                            B / 40, y(0.1),    B / 40, y(0.7),    B / 20, y(0.78), B / 20,
                            y(0.92), 0,        y(0.92), 0,        s->D2 / 2};
    for (int i = 0; i < 26; i++) p[i] = pts[i];
}

// Reflection in the mid-plane x = B/2.
static void reflect_mid(const BearingSizes* s, int n, double* p)
{
    set_origin(s->B, 0);
    mirror_x_about_origin(n, p);
}

// Lines at xl and xr from yl_top / yr_top down to y_bottom, in the order
// upper left, lower left, lower right, upper right.
static void side_lines(double xl, double yl_top, double xr, double yr_top, double y_bottom)
{
    line_m(xl, yl_top, xl, y_bottom);
    double p[4] = {xr, yr_top, xr, y_bottom};
    // Mirroring before the first output puts the lower line first; the second mirroring restores
    // the upper one.
    mirror_y(2, p);
    out_polyline(2, p);
    mirror_y(2, p);
    out_polyline(2, p);
}

static void seals_2d(const BallBearingSwitches* sw, const BearingSizes* s, const SectionView* v)
{
    bool left = sw->has_seal_left, right = sw->has_seal_right;
    double B = s->B;
    double p[26];

    set_pen(7, 0, 1);
    seal_profile(s, v, p);
    if (left) poly_m(13, p);
    if (right) {
        // If the left seal was drawn, p is now its lower image, so the right seal comes out lower
        // half first; without a left seal the upper half comes first.
        reflect_mid(s, 13, p);
        poly_m(13, p);
    }

    if (left || right) {
        set_hatch_spacing(B / 40);
        set_pen(1, 0, 1);
        if (left) {
            hatch_begin(45, hatch_spacing);
            // poly_m changed p above, so the profile is rebuilt before it serves as the hatch
            // boundary.
            seal_profile(s, v, p);
            poly_m(13, p);
            hatch_end();
        }
        if (right) {
            set_pen(1, 0, 1);
            hatch_begin(135, hatch_spacing);
            seal_profile(s, v, p);
            reflect_mid(s, 13, p);
            poly_m(13, p);
            hatch_end();
        }
    }

    set_pen(7, 0, 1);
    // A seal's own outline already covers x = B/10 above the 0.72 height, so the line starts
    // there; on a side without a seal it starts at the full recess height D2/2.
    side_lines(B / 10, seal_y(s, v, left ? 0.72 : 1.0), B - B / 10,
               seal_y(s, v, right ? 0.72 : 1.0), seal_y(s, v, 0.1));
    // With a seal the lower edge moves out to B/40, where the profile has its lip; otherwise it
    // stays in line with the recess edge at B/10.
    double lip_l = left ? B / 40 : B / 10;
    double lip_r = right ? B - B / 40 : B - B / 10;
    side_lines(lip_l, seal_y(s, v, 0.1), lip_r, seal_y(s, v, 0.1), seal_y(s, v, 0));
}

static void snap_ring_2d(const BearingSizes* s)
{
    double p[10];
    set_pen(7, 0, 1);
    snap_ring_outline(s, p);
    poly_m(5, p);
    set_hatch_spacing(s->b4);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    set_pen(7, 0, 1);
    // Rebuilt because the first poly_m left the points below the axis.
    snap_ring_outline(s, p);
    poly_m(5, p);
    hatch_end();
}

static void section_view(const BallBearingSwitches* sw, const BearingSizes* s)
{
    const double B = s->B, d = s->d, D = s->D, r = s->r, Dw = s->Dw;
    SectionView v = {};
    v.yc = (D + d) * 0.25;
    const double ball[3] = {B / 2, v.yc, Dw / 2};
    // Finds where the shoulder radius cuts the ball circle. With B 14, d 20, D 47 and d1 28.6 the
    // ball has radius 4.05 at height 16.75; the shoulder lies 2.45 lower, so the half-width is
    // 3.22 and the crossings are near 10.22 and 3.78.
    circle_cross_horizontal(ball, s->d1 / 2, &v.xa, &v.xb);
    // Gives the outer ring the same thickness as the inner one. This also places its land as far
    // above the ball centre as d1/2 lies below it, which is why xa and xb serve both rings: 23.5 -
    // 4.3 = 19.2, and 16.75 + 2.45 is the same.
    v.yo = D / 2 - (s->d1 - d) / 2;
    v.seal_base = sw->has_inner_recess ? s->d2 / 2 : s->d1 / 2;
    const double y1 = s->d1 / 2, yc = v.yc;

    set_pen(7, 0, 1);
    outside_outline_2d(sw, s);
    outer_corner_arcs(s);
    if (sw->has_snap_ring) snap_ring_2d(s);
    set_pen(7, 0, 1);
    line_m(r, d / 2, B - r, d / 2);
    bore_corner_arcs(s);
    set_pen(7, 0, 1);
    line_m(0, D / 2 - r, 0, d / 2 + r);
    set_pen(7, 0, 1);
    line_m(B, D / 2 - r, B, d / 2 + r);
    set_pen(7, 0, 1);
    arc(B / 2, yc, Dw / 2, 0, 360);
    arc(B / 2, -yc, Dw / 2, 0, 360);
    set_pen(1, 1, 7);
    // The centre lines reach 0.1 Dw beyond the ball on each side.
    line_m(B / 2, yc + 0.6 * Dw, B / 2, yc - 0.6 * Dw);
    line_m(B / 2 + 0.6 * Dw, yc, B / 2 - 0.6 * Dw, yc);
    set_pen(7, 0, 1);
    inner_shoulders(sw, s, &v);
    outer_ring_faces(sw, s, &v);

    // Inner ring section.
    double inner_top = sw->has_inner_recess ? s->d2 / 2 : y1;
    set_hatch_spacing((s->d1 - d) / 1.2);
    set_pen(1, 0, 1);
    // The pieces up to hatch_end together bound the inner ring's section: shoulders, ball groove,
    // bore, corners and faces. If one of them changes its end points, its neighbours must follow
    // or the boundary opens.
    hatch_begin(45, hatch_spacing);
    inner_shoulders(sw, s, &v);
    // The groove passes through the lowest point of the ball, joining the two shoulder ends.
    arc3p_m(v.xb, y1, B / 2, yc - Dw / 2, v.xa, y1);
    line_m(r, d / 2, B - r, d / 2);
    bore_corner_arcs(s);
    line_m(0, d / 2 + r, 0, inner_top);
    line_m(B, d / 2 + r, B, inner_top);
    hatch_end();

    // Outer ring section.
    double outer_low = sw->has_seal_recesses ? s->D2 / 2 : v.yo;
    set_hatch_spacing((s->d1 - d) / 1.2);
    set_pen(1, 0, 1);
    hatch_begin(135, hatch_spacing);
    set_pen(7, 0, 1);
    outside_outline_2d(sw, s);
    outer_corner_arcs(s);
    line_m(0, D / 2 - r, 0, outer_low);
    line_m(B, D / 2 - r, B, outer_low);
    outer_ring_faces(sw, s, &v);
    // The groove over the top of the ball, drawn from right to left to close the boundary between
    // the two lands.
    arc3p_m(v.xa, v.yo, B / 2, yc + Dw / 2, v.xb, v.yo);
    hatch_end();

    if (sw->has_seal_recesses) seals_2d(sw, s, &v);

    // The faces closed down to the axis or to the bore, by the chosen view.
    char view = part_sel_char(0);
    if (view == '0') {
        line_m(0, d / 2 + r, 0, 0);
        line_m(B, d / 2 + r, B, 0);
    } else if (view == '1') {
        // Here the line only bridges the corner radius down to the bore, whereas view '0'
        // continues to the axis; for other characters nothing is added.
        line_m(0, d / 2, 0, d / 2 + r);
        line_m(B, d / 2, B, d / 2 + r);
    }

    // Reference points: the axis at face B, then the da and Da heights on both faces, above and
    // below the axis.
    const double refs[18] = {B, 0,                                                //
                             0, s->da / 2, 0, -s->da / 2, B, s->da / 2, B, -s->da / 2,  //
                             0, s->Da / 2, 0, -s->Da / 2, B, s->Da / 2, B, -s->Da / 2};
    for (int i = 0; i < 9; i++) out_point(refs[2 * i], refs[2 * i + 1]);
}

// ---------------------------------------------------------------- 3D

static void cline(double x1, double y1, double x2, double y2)
{
    const double p[4] = {x1, y1, x2, y2};
    contour_polyline(2, p);
}

static void carc(double cx, double cy, double r, double a1, double a2)
{
    const double a[5] = {cx, cy, r, a1, a2};
    contour_arc(a);
}

// Turns a finished contour through the full 360 degrees and returns the id of the new solid; the
// contour can be used again, as detailed_model does for the balls.
static int solid(int contour)
{
    return solid_from_contour(1, contour, 360.0, 7);
}

static void outside_outline_3d(const BallBearingSwitches* sw, const BearingSizes* s)
{
    if (sw->has_snap_ring_groove) {
        double p[12];
        grooved_outline(s, p);
        contour_polyline(6, p);
    } else {
        cline(s->r, s->D / 2, s->B - s->r, s->D / 2);
    }
}

// Opens and closes a contour of its own, so it is called only after the previous contour has
// ended.
static int snap_ring_contour(const BearingSizes* s)
{
    double p[10];
    int id = contour_begin();
    snap_ring_outline(s, p);
    contour_polyline(5, p);
    contour_end();
    return id;
}

static void envelope(const BallBearingSwitches* sw, const BearingSizes* s)
{
    const double B = s->B, D = s->D, re = s->re;
    // A recessed inner ring divides the faces at the middle of its recess
    // range and at the seal seat.
    double fa = sw->has_inner_recess ? ((s->d2min + s->d2max) / 2) / 2 : s->da / 2;
    double fA = sw->has_inner_recess ? s->D2 / 2 : s->Da / 2;
    set_solid_class(8);
    int c = contour_begin();
    // The envelope is rounded with re, not with the ring radius r.
    carc(re, D / 2 - re, re, 90, 180);
    carc(B - re, D / 2 - re, re, 0, 90);
    // Each face is split into three segments at fa and fA and runs down to the axis, so the
    // envelope is a full body without a bore.
    cline(0, fA, 0, D / 2 - re);
    cline(0, fA, 0, fa);
    cline(0, 0, 0, fa);
    cline(B, fA, B, D / 2 - re);
    cline(B, fA, B, fa);
    cline(B, 0, B, fa);
    cline(re, D / 2, B - re, D / 2);
    contour_end();
    solid(c);
}

// Models both rings as one solid: notches from each face stop at the ball's sides, leaving a web
// of width Dw in place of the separate balls. For B 14 and Dw 8.1 the web runs from 2.95 to 11.05.
static void ring_body(const BallBearingSwitches* sw, const BearingSizes* s)
{
    const double B = s->B, d = s->d, D = s->D, r = s->r, Dw = s->Dw;
    const double y1 = s->d1 / 2, h = s->D2 / 2;
    set_solid_class(1);
    int c = contour_begin();
    carc(r, d / 2 + r, r, 180, 270);
    carc(r, D / 2 - r, r, 90, 180);
    carc(B - r, D / 2 - r, r, 0, 90);
    carc(B - r, d / 2 + r, r, 270, 360);
    if (sw->has_inner_recess) {
        // With a recessed inner ring the notch rises to the outer land yl, 0.3 Dw above the ball
        // centre, and widens to D2/2 only within B/10 of the face.
        double yl = (s->Dpw + 0.6 * Dw) / 2, y2 = s->d2 / 2;
        const double left[20] = {0,          d / 2 + r, 0,      y2,     B / 10, y2,         B / 10,
                                 y1,         B / 2 - Dw / 2, y1, B / 2 - Dw / 2, yl, B / 10, yl,
                                 B / 10,     h,         0,      h,      0,      D / 2 - r};
        contour_polyline(10, left);
        const double right[20] = {B,          d / 2 + r, B,          y2,  B - B / 10,     y2,
                                  B - B / 10, y1,        B / 2 + Dw / 2, y1, B / 2 + Dw / 2, yl,
                                  B - B / 10, yl,        B - B / 10, h,   B,              h,
                                  B,          D / 2 - r};
        contour_polyline(10, right);
    } else {
        const double left[12] = {0, d / 2 + r, 0, y1, B / 2 - Dw / 2, y1,
                                 B / 2 - Dw / 2, h, 0, h, 0, D / 2 - r};
        contour_polyline(6, left);
        const double right[12] = {B, d / 2 + r, B, y1, B / 2 + Dw / 2, y1,
                                  B / 2 + Dw / 2, h, B, h, B, D / 2 - r};
        contour_polyline(6, right);
    }
    outside_outline_3d(sw, s);
    cline(r, d / 2, B - r, d / 2);
    contour_end();
    int ring = sw->has_snap_ring ? snap_ring_contour(s) : 0;
    solid(c);
    if (sw->has_snap_ring) solid(ring);
}

static void detailed_model(const BallBearingSwitches* sw, const BearingSizes* s)
{
    const double B = s->B, d = s->d, D = s->D, r = s->r, Dw = s->Dw, Dpw = s->Dpw, c = s->c;
    const double y1 = s->d1 / 2, h = s->D2 / 2;
    const double yl = (Dpw + 0.6 * Dw) / 2;
    // The ring shoulders meet the ball circle; inputs where they miss it get
    // the touching point rather than the root of a negative number.
    double dyo = sw->has_seal_recesses ? yl - Dpw / 2 : h - Dpw / 2;
    double xo = sqrt_clamped(pow(Dw / 2, 2) - pow(dyo, 2));
    double ao = atan2(dyo, xo) * k_deg;
    double dyi = Dpw / 2 - y1;
    double xi = sqrt_clamped(pow(Dw / 2, 2) - pow(dyi, 2));
    double ai = atan2(dyi, xi) * k_deg;

    set_solid_class(4);
    int outer = contour_begin();
    carc(B - r, D / 2 - r, r, 0, 90);
    carc(r, D / 2 - r, r, 90, 180);
    // The groove spans the top of the ball between the two land ends, from 36.87 to 143.13 degrees
    // in that case. Its ends must coincide with the points at B/2 + xo and B/2 - xo below.
    carc(B / 2, Dpw / 2, Dw / 2, ao, 180 - ao);
    outside_outline_3d(sw, s);
    if (sw->has_seal_recesses) {
        const double left[10] = {0, D / 2 - r, 0, h, B / 10, h, B / 10, yl, B / 2 - xo, yl};
        contour_polyline(5, left);
        const double right[10] = {B,          D / 2 - r, B,  h, B - B / 10,
                                  h,          B - B / 10, yl, B / 2 + xo, yl};
        contour_polyline(5, right);
    } else {
        // Without recesses the land is chamfered by c at the face, going from (0, h + c) to (c,
        // h).
        const double left[8] = {0, D / 2 - r, 0, h + c, c, h, B / 2 - xo, h};
        contour_polyline(4, left);
        const double right[8] = {B, D / 2 - r, B, h + c, B - c, h, B / 2 + xo, h};
        contour_polyline(4, right);
    }
    contour_end();

    int ring = sw->has_snap_ring ? snap_ring_contour(s) : 0;

    int inner = contour_begin();
    carc(r, d / 2 + r, r, 180, 270);
    carc(B - r, d / 2 + r, r, 270, 360);
    // The inner groove is the lower part of the ball circle, ending at the shoulder points B/2 -
    // xi and B/2 + xi.
    carc(B / 2, Dpw / 2, Dw / 2, 180 + ai, 360 - ai);
    cline(r, d / 2, B - r, d / 2);
    if (sw->has_inner_recess) {
        double y2 = s->d2 / 2;
        const double left[10] = {0, d / 2 + r, 0, y2, B / 10, y2, B / 10, y1, B / 2 - xi, y1};
        contour_polyline(5, left);
        const double right[10] = {B,          d / 2 + r, B,  y2, B - B / 10,
                                  y2,         B - B / 10, y1, B / 2 + xi, y1};
        contour_polyline(5, right);
    } else {
        // The inner shoulder is chamfered the opposite way to the outer one, dropping by c towards
        // the face, so the gap between the rings widens there.
        const double left[8] = {0, d / 2 + r, 0, y1 - c, c, y1, B / 2 - xi, y1};
        contour_polyline(4, left);
        const double right[8] = {B, d / 2 + r, B, y1 - c, B - c, y1, B / 2 + xi, y1};
        contour_polyline(4, right);
    }
    contour_end();

    int ball = contour_begin();
    // A half circle about the origin; turned about the axis it gives a sphere that solid_place can
    // move by its centre.
    carc(0, 0, Dw / 2, 0, 180);
    contour_end();

    solid(outer);
    solid(inner);
    if (sw->has_snap_ring) solid(ring);
    // Every ball is a new solid from the same contour, set on the pitch radius (D + d)/4 in the
    // mid-plane. Counting from 1 puts the last ball at a full turn: with z = 10 the first is at 36
    // degrees and the tenth at 360.
    for (int i = 1; i <= s->z; i++) {
        int id = solid(ball);
        solid_place(id, 0, 0, 0, B / 2, (D + d) / 4 * cos(i * s->step),
                    (D + d) / 4 * sin(i * s->step));
    }
}

// Sizes are derived before the branch, so drawing and models use the same adjusted values. A
// non-zero part_mode creates all three 3D models in one call; zero draws only the section. The
// result is 0 in both cases.
int bb_generate(const BallBearingSwitches* sw, const BallBearingInputs* in)
{
    BearingSizes s = {};
    derive_sizes(sw, in, &s);
    if (part_mode != 0) {
        envelope(sw, &s);
        ring_body(sw, &s);
        detailed_model(sw, &s);
        return 0;
    }
    section_view(sw, &s);
    return 0;
}
