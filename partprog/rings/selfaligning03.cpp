// selfaligning03: double-row self-aligning ball bearing whose inner ring is
// wider than the outer ring and has a slot at its face x = 0; the outer ring
// has one spherical raceway centred on the bearing's middle.
//
// x runs along the axis from the inner ring's face x = 0 to x = B, y is the
// radius; the outer ring spans B/2 - C/2 <= x <= B/2 + C/2.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"
#include "partprog/shared/brg_ends.h"

#include <cmath>

namespace {

struct Sizes {
    double d, D, C, d2, D2, B, r, Da, r3, b, t;
};

Sizes inputs()
{
    Sizes z;
    z.d = part_dim(0);
    z.D = part_dim(1);
    z.C = part_dim(2);
    z.d2 = part_dim(8);
    z.D2 = part_dim(9);
    z.B = part_dim(10);
    z.r = part_dim(11);
    z.Da = part_dim(12);
    z.r3 = part_dim(13);
    z.b = part_dim(18);
    z.t = part_dim(19);
    return z;
}

// The slot's rounded end: the half circle about (t - b/2, 0) through (t, 0),
// written from 450 to 270 degrees (the arc from 270 to 450).
void slot_end(const Sizes& z, bool contour)
{
    const double arc[5] = {z.t - z.b / 2, 0, z.b / 2, 450, 270};
    if (contour)
        contour_arc(arc);
    else
        out_arc(arc);
}

// ---------------------------------------------------------------- 3D

void model(const Sizes& z)
{
    const double d = z.d, D = z.D, C = z.C, d2 = z.d2, D2 = z.D2, B = z.B, r = z.r, r3 = z.r3, b = z.b, t = z.t;
    const double xl = B / 2 - C / 2, xr = B / 2 + C / 2;
    set_solid_class(8);
    int env = contour_begin();
    const double left[8] = {0, 0, 0, d2 / 2, xl, d2 / 2, xl, D / 2 - r3};
    contour_polyline(4, left);
    const double right[8] = {B, 0, B, d2 / 2, xr, d2 / 2, xr, D / 2 - r3};
    contour_polyline(4, right);
    brg_cline(xl + r3, D / 2, xr - r3, D / 2);
    brg_carc(xl + r3, D / 2 - r3, r3, 90, 180);
    brg_carc(xr - r3, D / 2 - r3, r3, 0, 90);
    contour_end();
    brg_revolve(env);

    set_solid_class(1);
    int ring = contour_begin();
    brg_cline(0, d / 2 + r, 0, d2 / 2 - r);
    brg_cline(B, d / 2 + r, B, d2 / 2 - r);
    brg_cline(r, d / 2, B - r, d / 2);
    const double xi = B / 2 - 0.99 * C / 2;  // where the outer ring's face leaves the inner ring
    double side[10] = {r, d2 / 2, xi, d2 / 2, xi, D2 / 2, xl, D2 / 2, xl, D / 2 - r};
    contour_polyline(5, side);
    for (int i = 0; i < 5; i++) side[2 * i] = B - side[2 * i];  // the same at the face x = B
    contour_polyline(5, side);
    brg_cline(xl + r, D / 2, xr - r, D / 2);
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(r, d2 / 2 - r, r, 90, 180);
    brg_carc(xl + r, D / 2 - r, r, 90, 180);
    brg_carc(xr - r, D / 2 - r, r, 0, 90);
    brg_carc(B - r, d2 / 2 - r, r, 0, 90);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    contour_end();

    // The slot, b wide, from 0.1 b outside the face to its rounded end at t.
    int slot = contour_begin();
    slot_end(z, true);
    const double p[8] = {t - b / 2, b / 2, -0.1 * b, b / 2, -0.1 * b, -b / 2, t - b / 2, -b / 2};
    contour_polyline(4, p);
    contour_end();
    int ring_id = brg_revolve(ring);
    int slot_id = solid_from_contour(2, slot, d2, 7);
    solid_combine(0, ring_id, slot_id);
}

// ---------------------------------------------------------------- 2D

struct View {
    double Dw, s, dm, xL, xR, Rs, alpha, beta, h, ye;
};

// The section's sizes; false when one has no value: the balls do not reach
// the inner ring's outside diameter (dm - d2 > Dw).
bool view_sizes(const Sizes& z, View* v)
{
    v->Dw = 0.23 * (z.D - z.d);
    if (2 * v->Dw > z.C) v->Dw = z.C / 2;
    v->s = z.C - v->Dw;
    v->dm = (z.D + z.d) / 2;
    v->xL = z.B / 2 - v->s / 2;
    v->xR = z.B / 2 + v->s / 2;
    v->Rs = sqrt(pow(v->dm / 2, 2) + pow(v->s / 2, 2)) + v->Dw / 2;
    v->alpha = asin((z.C / 2) / v->Rs) * BRG_DEG;
    v->beta = acos(((v->dm - z.d2) / 2) / (v->Dw / 2)) * BRG_DEG;
    // Both circles are placed with their centres on x = 0, so that the
    // upper crossing is the half chord itself.  A line that misses gives 0
    // there, but then beta or alpha has no value.
    const double ball[3] = {0, v->dm / 2, v->Dw / 2}, raceway[3] = {0, 0, v->Rs};
    double other;
    circle_cross_horizontal(ball, z.d2 / 2, &v->h, &other);
    circle_cross_vertical(raceway, z.C / 2, &v->ye, &other);
    const double all[] = {z.d, z.D, z.C, z.d2, z.B, z.r, z.Da, z.b, z.t, v->Rs, v->alpha, v->beta, v->h, v->ye};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// The inner ring's outline: its outside diameter broken by the balls, its
// faces, bore and corners.
void inner_ring(const Sizes& z, const View& v)
{
    const double d = z.d, d2 = z.d2, B = z.B, r = z.r;
    brg_line_m(r, d2 / 2, v.xL - v.h, d2 / 2);
    brg_line_m(B - r, d2 / 2, v.xR + v.h, d2 / 2);
    brg_line_m(v.xL + v.h, d2 / 2, v.xR - v.h, d2 / 2);
    brg_line_m(0, d2 / 2 - r, 0, d / 2 + r);
    brg_line_m(B, d2 / 2 - r, B, d / 2 + r);
    brg_line_m(r, d / 2, B - r, d / 2);
    brg_arc(r, d / 2 + r, r, 180, 270);
    brg_arc(r, d2 / 2 - r, r, 90, 180);
    brg_arc(B - r, d2 / 2 - r, r, 0, 90);
    brg_arc(B - r, d / 2 + r, r, 270, 360);
    brg_arc(r, -(d / 2 + r), r, 90, 180);
    brg_arc(r, -(d2 / 2 - r), r, 180, 270);
    brg_arc(B - r, -(d2 / 2 - r), r, 270, 360);
    brg_arc(B - r, -(d / 2 + r), r, 0, 90);
}

void raceway(const Sizes& z, const View& v)
{
    brg_arc(z.B / 2, 0, v.Rs, 90 - v.alpha, 90 + v.alpha);
    brg_arc(z.B / 2, 0, v.Rs, 270 - v.alpha, 270 + v.alpha);
}

void view(const Sizes& z, const View& v)
{
    const double d = z.d, D = z.D, C = z.C, B = z.B, r = z.r, b = z.b, t = z.t;
    const double xl = B / 2 - C / 2, xr = B / 2 + C / 2, dm = v.dm, Dw = v.Dw;
    set_pen(7, 0, 1);
    for (double y : {dm / 2, -dm / 2})
        for (double x : {v.xL, v.xR}) brg_arc(x, y, Dw / 2, 0, 360);
    inner_ring(z, v);
    brg_arc(xl + r, D / 2 - r, r, 90, 180);
    brg_arc(xr - r, D / 2 - r, r, 0, 90);
    brg_arc(xl + r, -(D / 2 - r), r, 180, 270);
    brg_arc(xr - r, -(D / 2 - r), r, 270, 360);
    brg_line_m(xl + r, D / 2, xr - r, D / 2);
    brg_line_m(xl, D / 2 - r, xl, z.d2 / 2);
    brg_line_m(xr, D / 2 - r, xr, z.d2 / 2);
    raceway(z, v);

    set_hatch_spacing((D - z.d2) / 2);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    inner_ring(z, v);
    for (double x : {v.xL, v.xR}) {
        brg_arc(x, dm / 2, Dw / 2, 270 - v.beta, 270 + v.beta);
        brg_arc(x, -dm / 2, Dw / 2, 90 - v.beta, 90 + v.beta);
    }
    hatch_end();
    set_pen(1, 0, 1);
    hatch_begin(135, hatch_spacing);
    raceway(z, v);
    brg_line_m(xl + r, D / 2, xr - r, D / 2);
    brg_arc(xl + r, D / 2 - r, r, 90, 180);
    brg_arc(xl + r, -(D / 2 - r), r, 180, 270);
    brg_arc(xr - r, D / 2 - r, r, 0, 90);
    brg_arc(xr - r, -(D / 2 - r), r, 270, 360);
    brg_line_m(xl, D / 2 - r, xl, v.ye);
    brg_line_m(xr, D / 2 - r, xr, v.ye);
    hatch_end();

    set_pen(1, 1, 7);
    brg_line_m(v.xL - 0.6 * Dw, dm / 2, v.xR + 0.6 * Dw, dm / 2);
    brg_line_m(v.xL, dm / 2 + 0.6 * Dw, v.xL, dm / 2 - 0.6 * Dw);
    brg_line_m(v.xR, dm / 2 + 0.6 * Dw, v.xR, dm / 2 - 0.6 * Dw);

    const char code = part_sel_char(0);
    if (code == '0') {
        // The slot and the far face seen through the bore.
        set_pen(7, 0, 1);
        brg_line_m(0, d / 2 + r, 0, b / 2);
        slot_end(z, false);
        brg_line(t - b / 2, b / 2, 0, b / 2);
        brg_line(0, -b / 2, t - b / 2, -b / 2);
        brg_line(B, d / 2 + r, B, -(d / 2 + r));
    } else {
        brg_bore_lines(code, B, d, r);
    }
    out_point(0, 0);
    out_point(B, 0);
    for (double x : {xl, xr}) {
        out_point(x, z.Da / 2);
        out_point(x, -z.Da / 2);
    }
}

}  // namespace

int selfaligning03_body()
{
    const Sizes z = inputs();
    if (part_mode) {
        model(z);
        return 0;
    }
    View v = {};
    if (view_sizes(z, &v)) view(z, v);
    return 0;
}

PART_PROGRAM(selfaligning03_body)
