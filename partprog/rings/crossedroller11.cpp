// crossedroller11: crossed roller bearing: a one-piece inner ring and an
// outer ring split axially in two halves, with 90° V raceways and
// cylindrical rollers whose axes cross at right angles, drawn as a square
// set on its corner with both axes.
//
// x runs along the axis from the face x = 0 to x = B, y is the radius.  The
// rollers' square has its centre at (B/2, dm/2) and its corners B/4 from it.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"
#include "partprog/shared/brg_ends.h"

#include <cmath>

namespace {

struct Sizes {
    double d, D, B, r, da, Da, d1, re, D1, dm;
};

void model(const Sizes& z)
{
    const double d = z.d, D = z.D, B = z.B, r = z.r, d1 = z.d1, D1 = z.D1, k = 0.75 * r;
    set_solid_class(8);
    brg_envelope_stepped(B, D, z.re, {z.da, z.Da});

    // The section with the gap between the rings cut in from both faces.
    set_solid_class(1);
    int body = contour_begin();
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    brg_cline(r, D / 2, B / 2, D / 2);
    brg_cline(B - r, D / 2, B / 2, D / 2);
    brg_cline(r, d / 2, B - r, d / 2);
    double side[16] = {0,     D / 2 - r, 0,     D1 / 2 + k, k, D1 / 2,     B / 4, D1 / 2,
                       B / 4, d1 / 2,    k,     d1 / 2,     0, d1 / 2 - k, 0,     d / 2 + r};
    contour_polyline(8, side);
    for (int i = 0; i < 8; i++) side[2 * i] = B - side[2 * i];
    contour_polyline(8, side);
    contour_end();
    brg_revolve(body);
}

// Each group's outline, written for the view and again as its hatch
// boundary.
void inner_ring(const Sizes& z)
{
    const double d = z.d, B = z.B, r = z.r, d1 = z.d1, dm = z.dm;
    brg_arc(r, d / 2 + r, r, 180, 270);
    brg_arc(r, -d / 2 - r, r, 90, 180);
    brg_arc(B - r, d / 2 + r, r, 270, 360);
    brg_arc(B - r, -d / 2 - r, r, 0, 90);
    brg_line_m(r, d / 2, B - r, d / 2);
    double p[14] = {0,         d / 2 + r, 0, d1 / 2, B / 4 + (dm - d1) / 2, d1 / 2, B / 2, dm / 2 - B / 4,
                    3 * B / 4 - (dm - d1) / 2, d1 / 2, B, d1 / 2, B, d / 2 + r};
    brg_poly_m(7, p);
}

// An outer ring half: at x = 0 (right false) or at x = B.
void outer_half(const Sizes& z, bool right)
{
    const double D = z.D, B = z.B, r = z.r, D1 = z.D1, dm = z.dm;
    const double x0 = right ? B : 0, s = right ? -1 : 1;
    if (right) {
        brg_arc(B - r, D / 2 - r, r, 0, 90);
        brg_arc(B - r, -D / 2 + r, r, 270, 360);
    } else {
        brg_arc(r, D / 2 - r, r, 90, 180);
        brg_arc(r, -D / 2 + r, r, 180, 270);
    }
    const double xf = B / 4 + (D1 - dm) / 2;
    double p[12] = {x0 + s * r, D / 2, B / 2, D / 2, B / 2, dm / 2 + B / 4, right ? B - xf : xf, D1 / 2,
                    x0, D1 / 2, x0, D / 2 - r};
    brg_poly_m(6, p);
}

void view(const Sizes& z)
{
    const double B = z.B, dm = z.dm;
    set_pen(7, 0, 1);
    inner_ring(z);
    set_hatch_spacing(B);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    inner_ring(z);
    hatch_end();
    for (int side = 0; side < 2; side++) {
        set_pen(7, 0, 1);
        outer_half(z, side == 1);
        set_pen(1, 0, 1);
        hatch_begin(side == 0 ? 135 : 45, hatch_spacing);
        outer_half(z, side == 1);
        hatch_end();
    }
    set_pen(7, 0, 1);
    double roller[10] = {B / 4, dm / 2, B / 2, dm / 2 + B / 4, 3 * B / 4, dm / 2, B / 2, dm / 2 - B / 4, B / 4, dm / 2};
    brg_poly_m(5, roller);
    set_pen(1, 1, 7);
    brg_line_m(B / 4, dm / 2 + B / 4, 3 * B / 4, dm / 2 - B / 4);
    brg_line_m(B / 4, dm / 2 - B / 4, 3 * B / 4, dm / 2 + B / 4);
    brg_axis_face_marks(B, {z.Da, z.da});
    brg_bore_lines(part_sel_char(0), B, z.d, z.r);
}

}  // namespace

int crossedroller11_body()
{
    Sizes z = {};
    z.d = part_dim(0);
    z.D = part_dim(1);
    z.B = part_dim(2);
    z.r = part_dim(3);
    z.da = part_dim(4);
    z.Da = part_dim(5);
    z.d1 = part_dim(12);
    z.re = part_dim(13);
    z.D1 = part_dim(14);
    z.dm = (z.D + z.d) / 2;
    const double all[] = {z.d, z.D, z.B, z.r, z.da, z.Da, z.d1, z.re, z.D1};
    if (!brg_all_finite(all, sizeof all / sizeof all[0])) return 0;
    if (part_mode)
        model(z);
    else
        view(z);
    return 0;
}

PART_PROGRAM(crossedroller11_body)
