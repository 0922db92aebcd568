// The single-row ball bearing generator: sizes, 2D section view, 3D build.
#include "partprog/shared/bb_generator.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>

// Generates a ball bearing from the part's input dimensions, either as a 2D section or as 3D
// solids. bb_generate has derive_sizes fill one BearingSizes, which the drawing steps then only
// read. In both views x runs along the axis from face 0 to face B and y is the radius, so
// diameters are halved where they are used. The outline helpers fill point arrays owned by the
// caller, which lets one shape serve as visible line, hatch boundary and 3D contour. Pen, hatch
// spacing, origin and solid class are runtime state, so the steps set them before the calls that
// depend on them.
static const int k_max_balls = 25;

struct BearingSizes {
    double d, D, B, r, da, Da, d1, D2, re, D3, D4, b3, b4, a3, d2, d2min, d2max;
    double Dw;    // ball diameter
    double Dpw;   // pitch diameter
    int32_t z;    // number of balls
    double step;  // angular pitch (radians)
    double c;     // shoulder chamfer of the 3D rings
};

// A negative index marks a dimension the part does not have; it reads as 0 instead of reaching
// part_dim.
static double input(int index)
{
    return index >= 0 ? part_dim(index) : 0.0;
}

// Copies the inputs, then derives the rest in an order that matters, since later lines use earlier
// results. For d = 20, D = 47, r = 1 it gets Dw = 8.1, Dpw = 33.5 and c = 0.75, and without d1 and
// D2 inputs d1 = 28.64 and D2 = 38.36.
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

    s->Dw = (s->D - s->d) * 0.3;
    s->Dpw = (s->D + s->d) / 2;
    // The count must not exceed k_max_balls, because detailed_model keeps the ball ids in an array
    // indexed 1 to z.
    brg_element_count(s->Dpw, s->Dw, k_max_balls, &s->z, &s->step);
    // Has to come before the snap ring branch, which may lower r.
    s->c = 0.75 * s->r;
    // The test is on the index, not the value, so a supplied d1 of 0 is kept.
    if (in->d1 < 0) s->d1 = s->Dpw - 0.6 * s->Dw;
    if (in->D2 < 0) s->D2 = s->Dpw + 0.6 * s->Dw;

    if (sw->has_snap_ring_groove) {
        if (s->re > 0.5) s->re = 0.5;
        // A groove closer to the face than the corner radius leaves no room
        // for the corner: the rings get the small radius (the chamfer c keeps
        // the catalogue radius).
        if (s->a3 < s->r) s->r = 0.5;
    }
    if (sw->has_inner_recess) {
        // A missing d2 reads as 0 and so is raised to d2min when that is positive. The upper limit
        // is applied last and wins if the two limits cross.
        if (s->d2 < s->d2min) s->d2 = s->d2min;
        if (s->d2 > s->d2max) s->d2 = s->d2max;
        // Replaces d1 even when an input supplied it.
        s->d1 = s->Dpw - 0.6 * s->Dw;
    }
}

// ---------------------------------------------------------------- 2D

static void grooved_outline(const BearingSizes* s, double* p)
{
    // Runs from the end of the left corner arc to the start of the right one, dipping to D3/2 over
    // the width b3. Its ends must match the corner arcs for the ring outline to close.
    const double pts[12] = {s->r,         s->D / 2,  s->a3,        s->D / 2,
                            s->a3,        s->D3 / 2, s->a3 + s->b3, s->D3 / 2,
                            s->a3 + s->b3, s->D / 2, s->B - s->r,  s->D / 2};
    for (int i = 0; i < 12; i++) p[i] = pts[i];
}

static void snap_ring_outline(const BearingSizes* s, double* p)
{
    // A closed rectangle whose fifth point repeats the first. It sits against the groove side at
    // a3 and reaches from the groove bottom D3/2 out to D4/2.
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

// Maps a fraction of the seal height to a radius: f = 0 gives seal_base and f = 1 gives D2/2. With
// radii 14.32 and 19.18, f = 0.5 gives 16.75.
static double seal_y(const BearingSizes* s, const SectionView* v, double f)
{
    return v->seal_base + (s->D2 / 2 - v->seal_base) * f;
}

static void outside_outline_2d(const BallBearingSwitches* sw, const BearingSizes* s)
{
    if (sw->has_snap_ring_groove) {
        double p[12];
        grooved_outline(s, p);
        brg_poly_m(6, p);
    } else {
        brg_line_m(s->r, s->D / 2, s->B - s->r, s->D / 2);
    }
}

// Each arc is given by centre, radius, start and end angle in degrees. The halves below the axis
// are written out because their angles change too: 90 to 180 above becomes 180 to 270 below.
static void outer_corner_arcs(const BearingSizes* s)
{
    brg_arc(s->r, s->D / 2 - s->r, s->r, 90, 180);
    brg_arc(s->B - s->r, s->D / 2 - s->r, s->r, 0, 90);
    brg_arc(s->r, -s->D / 2 + s->r, s->r, 180, 270);
    brg_arc(s->B - s->r, -s->D / 2 + s->r, s->r, 270, 360);
}

static void bore_corner_arcs(const BearingSizes* s)
{
    brg_arc(s->r, s->d / 2 + s->r, s->r, 180, 270);
    brg_arc(s->B - s->r, s->d / 2 + s->r, s->r, 270, 360);
    brg_arc(s->r, -s->d / 2 - s->r, s->r, 90, 180);
    brg_arc(s->B - s->r, -s->d / 2 - s->r, s->r, 0, 90);
}

// Draws the lands from the faces to the ball, ending at xb on the left and xa on the right. With a
// recess each starts at d2/2 and steps to d1/2 at a depth of B/10. section_view uses it for the
// outline and again as a hatch boundary.
static void inner_shoulders(const BallBearingSwitches* sw, const BearingSizes* s,
                            const SectionView* v)
{
    double B = s->B, y1 = s->d1 / 2;
    if (sw->has_inner_recess) {
        double y2 = s->d2 / 2;
        double left[8] = {0, y2, B / 10, y2, B / 10, y1, v->xb, y1};
        brg_poly_m(4, left);
        double right[8] = {B, y2, B - B / 10, y2, B - B / 10, y1, v->xa, y1};
        brg_poly_m(4, right);
    } else {
        brg_line_m(0, y1, v->xb, y1);
        brg_line_m(B, y1, v->xa, y1);
    }
}

// Only the mirror image below the axis of a line or arc whose upper half the
// filling slot removes.
static void line_lower(double x1, double y1, double x2, double y2)
{
    brg_line(x1, -y1, x2, -y2);
}

static void arc3p_lower(double x1, double y1, double x2, double y2, double x3, double y3)
{
    brg_arc3p(x1, -y1, x2, -y2, x3, -y3);
}

// The outer ring at its faces: the seal recesses, or the plain shoulders.
// cut_right leaves out the upper pieces at the face x = B (the filling slot
// of the hatched section).
static void outer_ring_faces(const BallBearingSwitches* sw, const BearingSizes* s,
                             const SectionView* v, bool cut_right)
{
    double B = s->B, h = s->D2 / 2, yo = v->yo;
    // This xa is the depth of the seal recess, 0 without one; v->xa is the right-hand point on the
    // ball circle.
    double xa = sw->has_seal_recesses ? B / 10 : 0;
    if (sw->has_seal_recesses) {
        brg_arc3p_m(0, h, B / 20, h + B / 40, B / 10, h);
        brg_line_m(B / 10, h, B / 10, yo);
    }
    brg_line_m(xa, yo, v->xb, yo);
    if (sw->has_seal_recesses) {
        if (cut_right) {
            arc3p_lower(B, h, B - B / 20, h + B / 40, B - B / 10, h);
            line_lower(B - B / 10, h, B - B / 10, yo);
        } else {
            brg_arc3p_m(B, h, B - B / 20, h + B / 40, B - B / 10, h);
            brg_line_m(B - B / 10, h, B - B / 10, yo);
        }
    }
    if (cut_right)
        line_lower(B - xa, yo, v->xa, yo);
    else
        brg_line_m(B - xa, yo, v->xa, yo);
}

// The left seal as 13 points, the last equal to the first so that the hatch boundary closes. The
// right seal is this profile passed through reflect_mid.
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
    // Maps x to B - x in place, so B/10 becomes 9B/10. The origin is set on each call and is not
    // put back here.
    set_origin(s->B, 0);
    mirror_x_about_origin(n, p);
}

// Lines at xl and xr from yl_top / yr_top down to y_bottom, in the order
// upper left, lower left, lower right, upper right.
static void side_lines(double xl, double yl_top, double xr, double yr_top, double y_bottom)
{
    brg_line_m(xl, yl_top, xl, y_bottom);
    double p[4] = {xr, yr_top, xr, y_bottom};
    // Flipped to draw the lower line first, then flipped back for the upper one, which gives the
    // order stated above.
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
    if (left) brg_poly_m(13, p);
    if (right) {
        // Overwrites p with the right-hand profile, so the left seal must be drawn before this and
        // p is filled anew for the hatches.
        reflect_mid(s, 13, p);
        brg_poly_m(13, p);
    }

    if (left || right) {
        set_hatch_spacing(B / 40);
        set_pen(1, 0, 1);
        if (left) {
            hatch_begin(45, hatch_spacing);
            seal_profile(s, v, p);
            brg_poly_m(13, p);
            hatch_end();
        }
        if (right) {
            set_pen(1, 0, 1);
            hatch_begin(135, hatch_spacing);
            seal_profile(s, v, p);
            // Starts from the lower half, so the two halves are emitted in the opposite order.
            if (left && sw->right_area_as_outline) mirror_y(13, p);
            reflect_mid(s, 13, p);
            brg_poly_m(13, p);
            hatch_end();
        }
    }

    set_pen(7, 0, 1);
    // A seal's own outline already covers the edge at B/10 from y(1) down to y(0.72), so the line
    // starts below that; without a seal it starts at y(1).
    side_lines(B / 10, seal_y(s, v, left ? 0.72 : 1.0), B - B / 10,
               seal_y(s, v, right ? 0.72 : 1.0), seal_y(s, v, 0.1));
    // With a seal the lowest piece moves out to the seal's lip at B/40; without one it continues
    // the line at B/10.
    double lip_l = left ? B / 40 : B / 10;
    double lip_r = right ? B - B / 40 : B - B / 10;
    side_lines(lip_l, seal_y(s, v, 0.1), lip_r, seal_y(s, v, 0.1), seal_y(s, v, 0));
}

static void snap_ring_2d(const BearingSizes* s)
{
    double p[10];
    set_pen(7, 0, 1);
    // Drawn once as the visible outline and once more between hatch_begin and hatch_end as the
    // area to fill.
    snap_ring_outline(s, p);
    brg_poly_m(5, p);
    set_hatch_spacing(s->b4);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    set_pen(7, 0, 1);
    snap_ring_outline(s, p);
    brg_poly_m(5, p);
    hatch_end();
}

static void section_view(const BallBearingSwitches* sw, const BearingSizes* s)
{
    const double B = s->B, d = s->d, D = s->D, r = s->r, Dw = s->Dw;
    SectionView v = {};
    v.yc = (D + d) * 0.25;
    const double ball[3] = {B / 2, v.yc, Dw / 2};
    // Finds where the inner shoulder radius meets the ball circle. With B = 14, Dw = 8.1, yc =
    // 16.75 and d1/2 = 14.32 the half chord is 3.24, so xa = 10.24 and xb = 3.76.
    circle_cross_horizontal(ball, s->d1 / 2, &v.xa, &v.xb);
    // Gives the outer ring the inner ring's radial thickness. That puts yo as far above the ball
    // centre as d1/2 is below it, so the same xa and xb also fit the outer land. In the example yo
    // = 23.5 - 4.32 = 19.18.
    v.yo = D / 2 - (s->d1 - d) / 2;
    v.seal_base = sw->has_inner_recess ? s->d2 / 2 : s->d1 / 2;
    const double y1 = s->d1 / 2, yc = v.yc;

    const bool slot = sw->has_filling_slot;
    const double half = s->Dpw / 2;
    // Where the slot meets the face x = B in the outer and in the inner ring.
    const double yso = (half + Dw / 2 + D / 2 - r) / 2;
    const double ysi = (half - Dw / 2 + d / 2 + r) / 2;
    // The half raceway beside the slot: its middle point on the ball circle.
    const double xm = (v.xb + B / 2) / 2;
    const double ym = sqrt_clamped(pow(Dw / 2, 2) - pow(B / 2 - xm, 2));

    set_pen(7, 0, 1);
    outside_outline_2d(sw, s);
    outer_corner_arcs(s);
    if (slot) {
        // The slot exists only in the upper half, so its edges are drawn without a mirror image.
        brg_line(B / 2, half + Dw / 2, B, yso);
        brg_line(B / 2, half - Dw / 2, B, ysi);
    }
    if (sw->has_snap_ring) snap_ring_2d(s);
    set_pen(7, 0, 1);
    brg_line_m(r, d / 2, B - r, d / 2);
    bore_corner_arcs(s);
    set_pen(7, 0, 1);
    brg_line_m(0, D / 2 - r, 0, d / 2 + r);
    set_pen(7, 0, 1);
    brg_line_m(B, D / 2 - r, B, d / 2 + r);
    set_pen(7, 0, 1);
    brg_arc(B / 2, yc, Dw / 2, 0, 360);
    brg_arc(B / 2, -yc, Dw / 2, 0, 360);
    set_pen(1, 1, 7);
    // The centre lines extend 0.6 Dw from the centre, which is 0.1 Dw past the ball.
    brg_line_m(B / 2, yc + 0.6 * Dw, B / 2, yc - 0.6 * Dw);
    brg_line_m(B / 2 + 0.6 * Dw, yc, B / 2 - 0.6 * Dw, yc);
    set_pen(7, 0, 1);
    inner_shoulders(sw, s, &v);
    outer_ring_faces(sw, s, &v, false);

    // Inner ring section.
    double inner_top = sw->has_inner_recess ? s->d2 / 2 : y1;
    set_hatch_spacing((s->d1 - d) / 1.2);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    // With a slot, the upper right shoulder and the full upper raceway are left out here. The slot
    // edge and the half raceway drawn further down close the upper area instead.
    if (slot) {
        brg_line_m(0, y1, v.xb, y1);
        line_lower(B, y1, v.xa, y1);
        arc3p_lower(v.xb, y1, B / 2, yc - Dw / 2, v.xa, y1);
    } else {
        inner_shoulders(sw, s, &v);
        brg_arc3p_m(v.xb, y1, B / 2, yc - Dw / 2, v.xa, y1);
    }
    brg_line_m(r, d / 2, B - r, d / 2);
    bore_corner_arcs(s);
    if (slot) {
        brg_line(B / 2, half - Dw / 2, B, ysi);
        brg_arc3p(v.xb, y1, xm, half - ym, B / 2, half - Dw / 2);
    }
    brg_line_m(0, d / 2 + r, 0, inner_top);
    // The face is split into halves because only the upper one stops at the slot.
    brg_line(B, d / 2 + r, B, slot ? ysi : inner_top);
    brg_line(B, -(d / 2 + r), B, -inner_top);
    hatch_end();

    // Outer ring section.
    double outer_low = sw->has_seal_recesses ? s->D2 / 2 : v.yo;
    set_hatch_spacing((s->d1 - d) / 1.2);
    set_pen(1, 0, 1);
    hatch_begin(135, hatch_spacing);
    set_pen(7, 0, 1);
    outside_outline_2d(sw, s);
    outer_corner_arcs(s);
    brg_line_m(0, D / 2 - r, 0, outer_low);
    brg_line(B, D / 2 - r, B, slot ? yso : outer_low);
    brg_line(B, -(D / 2 - r), B, -outer_low);
    outer_ring_faces(sw, s, &v, slot);
    if (slot) {
        brg_line(B / 2, half + Dw / 2, B, yso);
        brg_arc3p(v.xb, v.yo, xm, half + ym, B / 2, half + Dw / 2);
    } else {
        brg_arc3p(v.xa, v.yo, B / 2, yc + Dw / 2, v.xb, v.yo);
    }
    // The lower raceway is whole with or without a slot, so the branch above draws only the upper
    // one.
    arc3p_lower(v.xa, v.yo, B / 2, yc + Dw / 2, v.xb, v.yo);
    hatch_end();

    if (sw->has_seal_recesses) seals_2d(sw, s, &v);

    // The faces closed down to the axis or to the bore, by the chosen view.
    brg_face_closing(part_sel_char(0), B, d, r);

    brg_face_marks(B, s->da, s->Da);
}

// ---------------------------------------------------------------- 3D

static void outside_outline_3d(const BallBearingSwitches* sw, const BearingSizes* s)
{
    if (sw->has_snap_ring_groove) {
        double p[12];
        grooved_outline(s, p);
        contour_polyline(6, p);
    } else {
        brg_cline(s->r, s->D / 2, s->B - s->r, s->D / 2);
    }
}

// Opens and closes a contour of its own, so it is called only after the ring contour before it has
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
    set_solid_class(8);
    if (sw->plain_envelope) {
        brg_envelope_plain_arcs_first(s->B, s->D, s->r);
        return;
    }
    // A recessed inner ring divides the faces at the middle of its recess
    // range and at the seal seat.
    double m1 = sw->has_inner_recess ? (s->d2min + s->d2max) / 2 : s->da;
    double m2 = sw->has_inner_recess ? s->D2 : s->Da;
    brg_envelope_split(s->B, s->D, s->re, m1, m2);
}

// One closed outline for both rings, joined by a block of width Dw that stands in for the balls.
// For B = 14 and Dw = 8.1 the block spans x = 2.95 to 11.05. The pieces are not added in order
// round the outline, but their end points coincide.
static void ring_body(const BallBearingSwitches* sw, const BearingSizes* s)
{
    const double B = s->B, d = s->d, D = s->D, r = s->r, Dw = s->Dw;
    const double y1 = s->d1 / 2, h = s->D2 / 2;
    set_solid_class(1);
    int c = contour_begin();
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    if (sw->has_inner_recess) {
        // The outer land lies at 0.3 Dw beyond the pitch radius, while h remains the radius of the
        // seal seat.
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
    brg_cline(r, d / 2, B - r, d / 2);
    contour_end();
    int ring = sw->has_snap_ring ? snap_ring_contour(s) : 0;
    brg_revolve(c);
    if (sw->has_snap_ring) brg_revolve(ring);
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
    double ao = atan2(dyo, xo) * BRG_DEG;
    double dyi = Dpw / 2 - y1;
    double xi = sqrt_clamped(pow(Dw / 2, 2) - pow(dyi, 2));
    double ai = atan2(dyi, xi) * BRG_DEG;

    set_solid_class(4);
    int outer = contour_begin();
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B / 2, Dpw / 2, Dw / 2, ao, 180 - ao);
    outside_outline_3d(sw, s);
    if (sw->has_seal_recesses) {
        const double left[10] = {0, D / 2 - r, 0, h, B / 10, h, B / 10, yl, B / 2 - xo, yl};
        contour_polyline(5, left);
        const double right[10] = {B,          D / 2 - r, B,  h, B - B / 10,
                                  h,          B - B / 10, yl, B / 2 + xo, yl};
        contour_polyline(5, right);
    } else {
        // The shoulder chamfer runs from (0, h + c) to (c, h); the inner ring has its counterpart
        // at y1 - c.
        const double left[8] = {0, D / 2 - r, 0, h + c, c, h, B / 2 - xo, h};
        contour_polyline(4, left);
        const double right[8] = {B, D / 2 - r, B, h + c, B - c, h, B / 2 + xo, h};
        contour_polyline(4, right);
    }
    contour_end();

    int ring = sw->has_snap_ring ? snap_ring_contour(s) : 0;

    int inner = contour_begin();
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    brg_carc(B / 2, Dpw / 2, Dw / 2, 180 + ai, 360 - ai);
    brg_cline(r, d / 2, B - r, d / 2);
    if (sw->has_inner_recess) {
        double y2 = s->d2 / 2;
        const double left[10] = {0, d / 2 + r, 0, y2, B / 10, y2, B / 10, y1, B / 2 - xi, y1};
        contour_polyline(5, left);
        const double right[10] = {B,          d / 2 + r, B,  y2, B - B / 10,
                                  y2,         B - B / 10, y1, B / 2 + xi, y1};
        contour_polyline(5, right);
    } else {
        const double left[8] = {0, d / 2 + r, 0, y1 - c, c, y1, B / 2 - xi, y1};
        contour_polyline(4, left);
        const double right[8] = {B, d / 2 + r, B, y1 - c, B - c, y1, B / 2 + xi, y1};
        contour_polyline(4, right);
    }
    contour_end();

    // The filling slot's cutter: a half ball, then a slightly widening
    // cylinder running out past the face x = B.
    int cutter = 0;
    if (sw->has_filling_slot) {
        cutter = contour_begin();
        // A quarter arc revolved about the axis gives the half ball. With Dw = 8.1 the cylinder
        // then widens from radius 4.05 at B/2 to about 5.06 at 1.2 B. It is built on the axis and
        // moved into place later.
        brg_carc(B / 2, 0, Dw / 2, 90, 180);
        const double run_out[6] = {B / 2, Dw / 2, 1.2 * B, 1.25 * Dw / 2, 1.2 * B, 0};
        contour_polyline(3, run_out);
        contour_end();
    }

    int ball = contour_begin();
    brg_carc(0, 0, Dw / 2, 0, 180);
    contour_end();

    int outer_id = brg_revolve(outer);
    int inner_id = brg_revolve(inner);
    int ring_id = sw->has_snap_ring ? brg_revolve(ring) : 0;
    int cutter_id = 0;
    if (sw->has_filling_slot) {
        cutter_id = brg_revolve(cutter);
        // Ball i stands at the angle i * step, so 1.5 * step puts the cutter midway between balls
        // 1 and 2, on the pitch radius (D + d) / 4.
        solid_place(cutter_id, 0, 0, 0, 0.1 * B, cos(1.5 * s->step) * (D + d) / 4,
                    sin(1.5 * s->step) * (D + d) / 4);
    }
    // Index 0 stays unused so that the index equals the ball number, hence the extra element.
    int ball_ids[k_max_balls + 1] = {};
    for (int i = 1; i <= s->z; i++) {
        // The contour is revolved anew for each ball, as each solid gets its own placement.
        ball_ids[i] = brg_revolve(ball);
        solid_place(ball_ids[i], 0, 0, 0, B / 2, (D + d) / 4 * cos(i * s->step),
                    (D + d) / 4 * sin(i * s->step));
    }
    // Without a slot the rings, balls and snap ring stay separate solids.
    if (!sw->has_filling_slot) return;

    // The slot is cut through both rings and every ball but the two beside
    // it, which are joined afterwards.
    for (int k = 3; k <= s->z; k++) solid_combine(1, outer_id, ball_ids[k]);
    solid_combine(1, outer_id, inner_id);
    solid_combine(0, outer_id, cutter_id);
    // The second condition keeps unset ids out when there are fewer than two balls.
    for (int k = 1; k <= 2 && k <= s->z; k++) solid_combine(1, outer_id, ball_ids[k]);
    // Joined after the cut, so the slot does not go through the snap ring.
    if (sw->has_snap_ring) solid_combine(1, outer_id, ring_id);
}

int bb_generate(const BallBearingSwitches* sw, const BallBearingInputs* in)
{
    BearingSizes s = {};
    derive_sizes(sw, in, &s);
    // Any mode but 0 builds all three representations in one run: the envelope in class 8, the
    // joined ring body in class 1 and the detailed model in class 4.
    if (part_mode != 0) {
        envelope(sw, &s);
        ring_body(sw, &s);
        detailed_model(sw, &s);
        return 0;
    }
    section_view(sw, &s);
    return 0;
}
