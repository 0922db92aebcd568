// rollerunit01: double-row cylindrical roller unit.  The outer ring, narrower
// than the inner ring, has two grooves and a central lubrication groove with
// a radial hole in its outside diameter and a rib in its bore; two rows of
// rollers; the inner ring is split at its mid-plane into two halves; a thin
// side washer at each end between the rings.
//
// x runs along the axis from the inner ring's face x = 0 to x = B, y is the
// radius; the outer ring spans a <= x <= B - a.  The hole shows in the
// upper half of the section only.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"
#include "partprog/shared/brg_ends.h"
#include "partprog/shared/brg_groove.h"

#include <cmath>
#include <initializer_list>

namespace {

struct Sizes {
    double d, D, B, c, da, Da, C, E, dh, m, w, d1, D1, r1, e, r2;
    double dm, Dw, a, g, l, yh, yF;
    BrgGrooveHole gh;  // the central groove and the hole; gh.yh is where the walls meet it
};

// The section's sizes; false when one has no value (a hole wider than the
// groove arc, no groove width).
bool sizes(Sizes* z)
{
    // The unit reads 25 values whatever the row holds.
    z->d = part_dim(0);
    z->D = part_dim(1);
    z->B = part_dim(2);
    z->c = part_dim(3);
    z->da = part_dim(4);
    z->Da = part_dim(5);
    z->C = part_dim(9);
    z->E = part_dim(12);
    z->dh = part_dim(14);
    z->m = part_dim(15);
    z->w = part_dim(16);
    z->d1 = part_dim(17);
    z->D1 = part_dim(18);
    z->r1 = part_dim(19);
    z->e = part_dim(21);
    z->r2 = part_dim(24);
    z->dm = (z->D + z->d) / 2;
    z->Dw = z->E - z->dm;
    const bool groove = brg_groove_hole(z->B / 2, z->D / 2, z->w, z->dh, &z->gh);
    z->a = z->B / 2 - z->C / 2;
    z->g = (z->B - 2 * z->Dw) / 3;
    z->l = z->c / tan(0.5235987755982989);
    z->yh = (z->dm + z->E) / 4;
    z->yF = z->dm / 2 - z->Dw / 2;
    const double all[] = {z->d, z->D, z->B, z->c, z->da, z->Da, z->C, z->E, z->m, z->d1,
                          z->D1, z->r1, z->e, z->r2, z->Dw, z->a, z->g, z->l};
    return groove && brg_all_finite(all, sizeof all / sizeof all[0]);
}

// The outside lines of the outer ring beside the central groove, with the
// two outer grooves: OL from the left corner, OR to the right one.
void outside_left(const Sizes* z, double* p)
{
    const double a = z->a, e = z->e, m = z->m, D = z->D, D1 = z->D1;
    const double v[12] = {a + z->r1, D / 2, a + e, D / 2, a + e, D1 / 2, a + e + m, D1 / 2, a + e + m, D / 2,
                          z->B / 2 - z->w / 2, D / 2};
    for (int i = 0; i < 12; i++) p[i] = v[i];
}

void outside_right(const Sizes* z, double* p)
{
    const double a = z->a, e = z->e, m = z->m, D = z->D, D1 = z->D1, B = z->B;
    const double v[12] = {B / 2 + z->w / 2, D / 2, B - a - e - m, D / 2, B - a - e - m, D1 / 2, B - a - e, D1 / 2,
                          B - a - e, D / 2, B - a - z->r1, D / 2};
    for (int i = 0; i < 12; i++) p[i] = v[i];
}

// ---------------------------------------------------------------- 3D

void model(const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, c = z->c, a = z->a, g = z->g, E = z->E;
    const double r1 = z->r1, d1 = z->d1, l = z->l;
    set_solid_class(8);
    brg_envelope_split(B, D, z->r2, z->da, z->Da);

    set_solid_class(1);
    int body = contour_begin();
    const double p[28] = {a,     D / 2 - r1, a,     E / 2,     a + 0.4 * g, E / 2,  a + 0.4 * g, d1 / 2,
                          0,     d1 / 2,     0,     d / 2 + c, l,           d / 2,  B - l,       d / 2,
                          B,     d / 2 + c,  B,     d1 / 2,    B - a - 0.4 * g, d1 / 2, B - a - 0.4 * g, E / 2,
                          B - a, E / 2,      B - a, D / 2 - r1};
    contour_polyline(14, p);
    brg_carc(a + r1, D / 2 - r1, r1, 90, 180);
    brg_carc(B - a - r1, D / 2 - r1, r1, 0, 90);
    brg_groove_contour_arc(&z->gh);
    double o[12];
    outside_left(z, o);
    contour_polyline(6, o);
    outside_right(z, o);
    contour_polyline(6, o);
    contour_end();
    brg_revolve(body);
}

// ---------------------------------------------------------------- 2D

// The left inner ring half, closed; right: its copy at x -> B - x.
void inner_half(const Sizes* z, bool right, double* p)
{
    const double d = z->d, B = z->B, c = z->c, a = z->a, g = z->g, d1 = z->d1, l = z->l, yF = z->yF;
    const double v[34] = {0,         d1 / 2,        0,          d / 2 + c,       l,              d / 2,
                          B / 2 - g / 4, d / 2,     B / 2 - g / 8, d / 2 + c,    B / 2 - g / 8,  d / 2 + 0.5 * c,
                          B / 2,     d / 2 + 0.5 * c, B / 2,    d1 / 2,          B / 2 - g / 2 + a, d1 / 2,
                          B / 2 - g / 2 + a, yF,    g + a,      yF,              g + a,          d1 / 2,
                          g / 4 + a, d1 / 2,        g / 4 + a,  d1 / 2 - c,      g / 8 + a,      d1 / 2 - c,
                          g / 8 + a, d1 / 2,        0,          d1 / 2};
    for (int i = 0; i < 34; i++) p[i] = (right && i % 2 == 0) ? B - v[i] : v[i];
}

void washer(const Sizes* z, bool right, double* p)
{
    const double a = z->a, g = z->g, d1 = z->d1, E = z->E, c = z->c, B = z->B;
    const double v[10] = {g / 8 + a, E / 2, g / 8 + a, d1 / 2 - c, g / 4 + a, d1 / 2 - c, g / 4 + a, E / 2,
                          g / 8 + a, E / 2};
    for (int i = 0; i < 10; i++) p[i] = (right && i % 2 == 0) ? B - v[i] : v[i];
}

// A point list and its mirror image below the axis, or its lower half
// alone; the list itself is left as it is.
void poly_m(int n, const double* p)
{
    double q[34];
    for (int i = 0; i < 2 * n; i++) q[i] = p[i];
    brg_poly_m(n, q);
}

void poly_lower(int n, const double* p)
{
    double q[34];
    for (int i = 0; i < 2 * n; i++) q[i] = p[i];
    mirror_y(n, q);
    out_polyline(n, q);
}

void view(const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, c = z->c, a = z->a, g = z->g, E = z->E;
    const double r1 = z->r1, d1 = z->d1, l = z->l, dh = z->dh, yh = z->yh, dm = z->dm, Dw = z->Dw;
    const double ys = z->gh.yh;
    const double bore_l = B / 2 - g / 2 + a, bore_r = B / 2 + g / 2 - a;  // the rib's sides
    double ol[12], orr[12], il[34], ir[34], wl[10], wr[10];
    const double ob[12] = {a, E / 2, bore_l, E / 2, bore_l, yh, bore_r, yh, bore_r, E / 2, B - a, E / 2};
    outside_left(z, ol);
    outside_right(z, orr);
    inner_half(z, false, il);
    inner_half(z, true, ir);
    washer(z, false, wl);
    washer(z, true, wr);

    set_pen(7, 0, 1);
    brg_arc(a + r1, D / 2 - r1, r1, 90, 180);
    brg_arc(B - a - r1, D / 2 - r1, r1, 0, 90);
    brg_groove_arc(&z->gh);
    brg_arc(a + r1, -(D / 2 - r1), r1, 180, 270);
    brg_arc(B - a - r1, -(D / 2 - r1), r1, 270, 360);
    brg_groove_arc_lower(&z->gh);
    poly_m(6, ol);
    poly_m(6, orr);
    poly_m(6, ob);
    poly_m(17, il);
    poly_m(17, ir);
    poly_m(5, wl);
    poly_m(5, wr);

    // The outer ring: the lower half whole, the upper half cut through the
    // hole.
    set_hatch_spacing(2 * Dw);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    brg_arc(a + r1, -(D / 2 - r1), r1, 180, 270);
    brg_arc(B - a - r1, -(D / 2 - r1), r1, 270, 360);
    brg_groove_arc_lower(&z->gh);
    poly_lower(6, ol);
    poly_lower(6, orr);
    poly_lower(6, ob);
    brg_line(a, -(D / 2 - r1), a, -E / 2);
    brg_line(B - a, -(D / 2 - r1), B - a, -E / 2);
    brg_arc(a + r1, D / 2 - r1, r1, 90, 180);
    out_polyline(6, ol);
    brg_groove_arc_left(&z->gh);
    const double hl[12] = {B / 2 - dh / 2, ys, B / 2 - dh / 2, yh, bore_l, yh, bore_l, E / 2, a, E / 2, a, D / 2 - r1};
    out_polyline(6, hl);
    brg_arc(B - a - r1, D / 2 - r1, r1, 0, 90);
    double back[12];
    for (int i = 0; i < 6; i++) {
        back[2 * i] = orr[10 - 2 * i];
        back[2 * i + 1] = orr[11 - 2 * i];
    }
    out_polyline(6, back);
    brg_groove_arc_right(&z->gh);
    const double hr[12] = {B / 2 + dh / 2, ys, B / 2 + dh / 2, yh, bore_r, yh, bore_r, E / 2, B - a, E / 2,
                           B - a, D / 2 - r1};
    out_polyline(6, hr);
    hatch_end();

    // The inner ring halves, hatched opposite ways, and the washers.
    set_pen(1, 0, 1);
    hatch_begin(135, hatch_spacing);
    poly_m(17, il);
    hatch_end();
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    poly_m(17, ir);
    hatch_end();
    set_hatch_spacing(g);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    poly_m(5, wl);
    poly_m(5, wr);
    hatch_end();

    // The radial hole.
    set_pen(7, 0, 1);
    brg_line(B / 2 - dh / 2, yh, B / 2 + dh / 2, yh);
    brg_groove_arc(&z->gh);
    brg_line(B / 2 - dh / 2, ys, B / 2 - dh / 2, yh);
    brg_line(B / 2 + dh / 2, ys, B / 2 + dh / 2, yh);

    set_pen(1, 1, 7);
    brg_line(B / 2, D / 2, B / 2, E / 2 - r1);
    brg_line_m(g, dm / 2, B / 2 - g / 2 + 2 * a, dm / 2);
    brg_line_m(B - g, dm / 2, B / 2 + g / 2 - 2 * a, dm / 2);

    set_pen(7, 0, 1);
    for (double x : {g + a, g + Dw + a, B - g - a, B - (g + Dw) - a}) brg_line_m(x, dm / 2 - Dw / 2, x, dm / 2 + Dw / 2);
    brg_line_m(a, D / 2 - r1, a, d1 / 2);
    brg_line_m(B - a, D / 2 - r1, B - a, d1 / 2);

    out_point(0, 0);
    out_point(B, 0);
    for (double x : {a, B - a}) {
        out_point(x, z->Da / 2);
        out_point(x, -z->Da / 2);
    }
    for (double x : {0.0, B}) {
        out_point(x, z->da / 2);
        out_point(x, -z->da / 2);
    }

    const char code = part_sel_char(0);
    if (code == '0') {
        set_pen(7, 0, 1);
        const double across[9][2] = {{0, d / 2 + c},         {l, d / 2},         {B, d / 2 + c},
                                     {B - l, d / 2},         {B / 2, d / 2},     {B / 2 - g / 4, d / 2},
                                     {B / 2 - g / 8, d / 2 + c}, {B / 2 + g / 4, d / 2}, {B / 2 + g / 8, d / 2 + c}};
        for (const auto& v : across) brg_line(v[0], v[1], v[0], -v[1]);
    } else if (code == '1') {
        set_pen(7, 0, 1);
        for (double x : {0.0, B, B / 2 - g / 8, B / 2 + g / 8}) brg_line_m(x, d / 2 + c, x, d / 2);
    }
}

}  // namespace

int rollerunit01_body()
{
    Sizes z = {};
    // The model uses neither the hole nor the rows, and is built for every
    // row; the section needs them all.
    const bool drawable = sizes(&z);
    if (part_mode)
        model(&z);
    else if (drawable)
        view(&z);
    return 0;
}

PART_PROGRAM(rollerunit01_body)
