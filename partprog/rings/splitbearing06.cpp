// splitbearing06: single-row ball bearing whose inner ring is split at its
// mid-plane into two halves: an outer ring, one row of balls and the two
// inner ring halves, with shoulders at the diameters D1 and d1.
//
// x runs along the axis from the face x = 0 to x = B, y is the radius.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"
#include "partprog/shared/brg_ends.h"

#include <cmath>

namespace {

struct Sizes {
    double d, D, B, r, da, Da, d1, D1, re;
    double dm, Dw, alpha, beta, xo1, xo2, xi1, xi2;
};

Sizes inputs()
{
    // The bearing reads 16 values whatever the row holds.
    Sizes z = {};
    z.d = part_dim(0);
    z.D = part_dim(1);
    z.B = part_dim(2);
    z.r = part_dim(3);
    z.da = part_dim(4);
    z.Da = part_dim(5);
    z.d1 = part_dim(12);
    z.D1 = part_dim(13);
    z.re = part_dim(15);
    return z;
}

// ---------------------------------------------------------------- 3D

void model(const Sizes& z)
{
    const double d = z.d, D = z.D, B = z.B, r = z.r;
    set_solid_class(8);
    brg_envelope_split(B, D, z.re, z.da, z.Da);

    // Rings and balls one body, a recess 0.1 B deep between the shoulders.
    set_solid_class(1);
    int body = contour_begin();
    brg_cline(r, D / 2, B - r, D / 2);
    brg_cline(r, d / 2, B - r, d / 2);
    brg_recessed_faces(B, D, r, d / 2 + r, d / 2 + r, z.d1 / 2, z.D1 / 2);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    contour_end();
    brg_revolve(body);
}

// ---------------------------------------------------------------- 2D

// The section's sizes; false when a shoulder lies outside the ball circle
// (it then meets no ball).
bool view_sizes(Sizes* z)
{
    z->dm = (z->D + z->d) / 2;
    z->Dw = (z->D - z->d) * 0.3;
    z->alpha = acos(((z->D1 - z->dm) / 2) / (z->Dw / 2)) * BRG_DEG;
    z->beta = acos(((z->dm - z->d1) / 2) / (z->Dw / 2)) * BRG_DEG;
    const double ball[3] = {z->B / 2, z->dm / 2, z->Dw / 2};
    circle_cross_horizontal(ball, z->D1 / 2, &z->xo1, &z->xo2);
    circle_cross_horizontal(ball, z->d1 / 2, &z->xi1, &z->xi2);
    const double all[] = {z->d, z->D, z->B, z->r, z->da, z->Da, z->d1, z->D1, z->alpha, z->beta};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// The shoulder outlines OL, OR (outer ring) and IL, IR (inner ring), each
// with its mirror image.
void shoulders(const Sizes& z, bool outer)
{
    const double B = z.B, r = z.r;
    const double yc = outer ? z.D / 2 - r : z.d / 2 + r, ys = outer ? z.D1 / 2 : z.d1 / 2;
    double left[6] = {0, yc, 0, ys, outer ? z.xo2 : z.xi2, ys};
    double right[6] = {B, yc, B, ys, outer ? z.xo1 : z.xi1, ys};
    brg_poly_m(3, left);
    brg_poly_m(3, right);
}

void outer_corners(const Sizes& z)
{
    const double D = z.D, B = z.B, r = z.r;
    brg_arc(r, D / 2 - r, r, 90, 180);
    brg_arc(B - r, D / 2 - r, r, 0, 90);
    brg_arc(r, -(D / 2 - r), r, 180, 270);
    brg_arc(B - r, -(D / 2 - r), r, 270, 360);
}

// One inner ring half's area: IL or IR, its corner arcs, its bore up to the
// split, the split line, the raceway arcs a1..a2 above and b1..b2 below.
void half_area(const Sizes& z, bool right, double angle, double a1, double a2, double b1, double b2)
{
    const double d = z.d, B = z.B, r = z.r, dm = z.dm, Dw = z.Dw;
    const double x0 = right ? B : 0, s = right ? -1 : 1;
    set_pen(1, 0, 1);
    hatch_begin(angle, hatch_spacing);
    double edge[6] = {x0, d / 2 + r, x0, z.d1 / 2, right ? z.xi1 : z.xi2, z.d1 / 2};
    brg_poly_m(3, edge);
    brg_arc(x0 + s * r, d / 2 + r, r, right ? 270 : 180, right ? 360 : 270);
    brg_arc(x0 + s * r, -(d / 2 + r), r, right ? 0 : 90, right ? 90 : 180);
    brg_line_m(x0 + s * r, d / 2, B / 2, d / 2);
    brg_line_m(B / 2, dm / 2 - Dw / 2, B / 2, d / 2);
    brg_arc(B / 2, dm / 2, Dw / 2, a1, a2);
    brg_arc(B / 2, -dm / 2, Dw / 2, b1, b2);
    hatch_end();
}

void view(const Sizes& z)
{
    const double d = z.d, D = z.D, B = z.B, r = z.r, dm = z.dm, Dw = z.Dw, alpha = z.alpha, beta = z.beta;
    set_pen(7, 0, 1);
    brg_arc(B / 2, dm / 2, Dw / 2, 0, 360);
    brg_arc(B / 2, -dm / 2, Dw / 2, 0, 360);
    shoulders(z, true);
    brg_line_m(r, D / 2, B - r, D / 2);
    outer_corners(z);
    set_hatch_spacing(Dw);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    shoulders(z, true);
    brg_arc(B / 2, dm / 2, Dw / 2, 90 - alpha, 90 + alpha);
    brg_arc(B / 2, -dm / 2, Dw / 2, 270 - alpha, 270 + alpha);
    brg_line_m(r, D / 2, B - r, D / 2);
    outer_corners(z);
    hatch_end();

    set_pen(7, 0, 1);
    shoulders(z, false);
    brg_arc(r, d / 2 + r, r, 180, 270);
    brg_arc(B - r, d / 2 + r, r, 270, 360);
    brg_arc(r, -(d / 2 + r), r, 90, 180);
    brg_arc(B - r, -(d / 2 + r), r, 0, 90);
    brg_line_m(r, d / 2, B - r, d / 2);
    brg_line_m(B / 2, dm / 2 - Dw / 2, B / 2, d / 2);
    // The halves hatched opposite ways; the ball is not hatched.
    half_area(z, false, 45, 270 - beta, 270, 90, 90 + beta);
    half_area(z, true, 135, 270, 270 + beta, 90 - beta, 90);

    set_pen(7, 0, 1);
    brg_line_m(0, z.D1 / 2, 0, z.d1 / 2);
    brg_line_m(B, z.D1 / 2, B, z.d1 / 2);
    set_pen(1, 1, 7);
    brg_line_m(B / 2 - 0.6 * Dw, dm / 2, B / 2 + 0.6 * Dw, dm / 2);
    brg_line_m(B / 2, dm / 2 - 0.6 * Dw, B / 2, dm / 2 + 0.6 * Dw);
    set_pen(7, 0, 1);
    brg_bore_lines(part_sel_char(0), B, d, r);
    brg_axis_face_marks(B, {z.Da, z.da});
}

}  // namespace

int splitbearing06_body()
{
    Sizes z = inputs();
    if (part_mode)
        model(z);
    else if (view_sizes(&z))
        view(z);
    return 0;
}

PART_PROGRAM(splitbearing06_body)
