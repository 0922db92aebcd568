// The double-row self-aligning ball bearing: sizes, solids and section view.
#include "partprog/bearings2row/gen_selfaligning.h"

#include "partprog/runtime/part_runtime.h"

#include <cmath>
#include <initializer_list>

// Turns the inputs and a series number into one SaSizes, which the solid and drawing functions
// then read without changing it. The outer raceway is a sphere centred on the axis at half width,
// sized to touch the outermost points of both ball rows, while the inner ring has one groove per
// row. A tapered bore is carried by the rise k, which is 0 for a cylindrical one, so the same
// profile code serves both. sa_sizes has to succeed before the other functions are used.
static const int k_max_balls = 13;

bool sa_sizes(int tapered, int d_index, int series_index, SaSizes* s)
{
    s->d = part_dim(d_index);
    s->D = part_dim(1);
    s->B = part_dim(2);
    s->r = part_dim(3);
    s->M1 = part_dim(4);
    s->M2 = part_dim(5);
    const double d = s->d, D = s->D, B = s->B, r = s->r;
    s->Dpw = (D + d) / 2;
    // A negative series_index means that there is no series input, and the value 1 is assumed. The
    // number is compared exactly; a value other than 1, 2, 3 or 4 makes the function fail with s
    // only partly filled.
    double series = series_index >= 0 ? part_dim(series_index) : 1.0;
    if (series == 1.0 || series == 2.0) {
        s->Dw = 0.215 * (D - d);
    } else if (series == 3.0) {
        s->Dw = (D - d) / 4;
    } else if (series == 4.0) {
        s->Dw = 0.28 * (D - d);
    } else {
        return false;
    }
    // The factor fixes the groove angle: 0.8 gives w = 0.3 * Dw and about 53.13 degrees, 0.5 in
    // series 2 gives 30 degrees. With D = 90, d = 40 and series 3, Dw = 12.5, d1 = 55 and w =
    // 3.75.
    s->d1 = s->Dpw - (series == 2.0 ? 0.5 : 0.8) * s->Dw;
    const double Dw = s->Dw, Dpw = s->Dpw;
    // Row distance in the view: the balls touch the faces if the width allows it, otherwise each
    // other. With Dw = 12.5, B = 33 gives sr = 20.5 and xb = 6.25, which is Dw / 2; B = 20 gives
    // sr = 12.5 and xb = 3.75, so the circles project past the faces.
    s->sr = B - Dw >= Dw ? B - Dw : Dw;
    s->xb = (B - s->sr) / 2;
    s->w = sqrt(pow(Dw / 2, 2) - pow((Dpw - s->d1) / 2, 2));
    s->beta_2d = atan((Dpw - s->d1) / (2 * s->w)) * BRG_DEG_2D;
    s->beta_3d = atan2((Dpw - s->d1) / 2, s->w) * BRG_DEG;
    // Distance from the bearing centre to a ball centre plus the ball radius. With Dpw = 65, sr =
    // 20.5 and Dw = 12.5 this is (68.16 + 12.5) / 2, about 40.33.
    s->Rs = (sqrt(pow(Dpw, 2) + pow(s->sr, 2)) + Dw) / 2;
    // The denominator is 2 * Rs, so Rs * cos(gamma) = B / 2 and the sphere's arc ends exactly on
    // the faces. In the example gamma is about 65.85 degrees and hs, the height of those ends,
    // about 36.8.
    s->gamma = acos(B / (Dw + sqrt(pow(Dpw, 2) + pow(s->sr, 2)))) * BRG_DEG_2D;
    s->hs = sqrt(pow(s->Rs, 2) - pow(B / 2, 2));
    // Algebraically equal to hs; the solids read hs and the view reads hs_2d.
    s->hs_2d = sqrt(pow(2 * s->Rs, 2) - pow(B, 2)) / 2;
    // A taper of 1 in 12 on the diameter is 1 in 24 on the radius, taken over the bore line's
    // length between the corners. B = 33 and r = 1.5 give 30 / 24 = 1.25.
    s->k = tapered ? (B - 2 * r) / 24 : 0.0;
    s->kr = tapered ? (B + r) / 24 : 0.0;
    brg_element_count(Dpw, Dw, k_max_balls, &s->z, &s->step);
    const double all[] = {d,  D,         B,         r,     s->M1, s->M2,    Dw,      s->d1, s->w,
                          s->beta_2d, s->beta_3d, s->Rs, s->gamma, s->hs, s->hs_2d, s->k};
    // No ball (D not above d) leaves the grooves without an angle.
    return Dw > 0 && brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

int sa_simplified_contour(const SaSizes* s)
{
    const double d = s->d, D = s->D, B = s->B, r = s->r, k = s->k;
    const double d1 = s->d1, top = (s->Dpw + s->Dw) / 2;
    int c = contour_begin();
    // Only the left face's bore height includes k, because the tapered bore is wider at x = 0. The
    // contour is returned for the caller to revolve.
    brg_recessed_faces(B, D, r, d / 2 + r + k, d / 2 + r, d1 / 2, top);
    brg_body_outline(B, D, d, r, k);
    contour_end();
    return c;
}

int sa_inner_ring_contour(const SaSizes* s)
{
    const double d = s->d, B = s->B, r = s->r, k = s->k, Dw = s->Dw, w = s->w;
    const double y1 = s->d1 / 2, beta = s->beta_3d;
    // The grooves sit at the faces whatever the 2D row distance is.
    int c = contour_begin();
    const double left[6] = {0, d / 2 + r + k, 0, y1, Dw / 2 - w, y1};
    contour_polyline(3, left);
    // Land between the grooves. With B = 33, Dw = 12.5 and w = 3.75 the left groove opens from 2.5
    // to 10 and this line runs from 10 to 23.
    brg_cline(Dw / 2 + w, y1, B - Dw / 2 - w, y1);
    brg_cline(r, d / 2 + k, B - r, d / 2);
    const double right[6] = {B, d / 2 + r, B, y1, B - Dw / 2 + w, y1};
    contour_polyline(3, right);
    // The arc dips through 270 degrees and returns to the land height y1, meeting the end of the
    // left polyline and the start of the middle land.
    brg_carc(Dw / 2, s->Dpw / 2, Dw / 2, 180 + beta, 360 - beta);
    brg_carc(B - Dw / 2, s->Dpw / 2, Dw / 2, 180 + beta, 360 - beta);
    brg_carc(r, d / 2 + r + k, r, 180, 270);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    contour_end();
    return c;
}

int sa_outer_ring_contour(const SaSizes* s)
{
    const double D = s->D, B = s->B, r = s->r;
    int c = contour_begin();
    // One arc about the axis point at half width serves both rows; its ends meet the face lines at
    // the height hs.
    brg_carc(B / 2, 0, s->Rs, s->gamma, 180 - s->gamma);
    brg_cline(0, s->hs, 0, D / 2 - r);
    brg_cline(B, s->hs, B, D / 2 - r);
    brg_cline(r, D / 2, B - r, D / 2);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    contour_end();
    return c;
}

static void sa_model(const SaMember* m, const SaSizes* s)
{
    const double B = s->B, D = s->D, d = s->d, Dw = s->Dw;
    set_solid_class(8);
    if (m->envelope == SA_ENVELOPE_SPLIT)
        brg_envelope_split(B, D, part_dim(14), s->M1, s->M2);
    else if (m->envelope == SA_ENVELOPE_LINES_FIRST)
        brg_envelope_plain_lines_first(B, D, s->r);
    else
        brg_envelope_plain_arcs_first(B, D, s->r);

    set_solid_class(1);
    brg_revolve(sa_simplified_contour(s));

    set_solid_class(4);
    int inner = sa_inner_ring_contour(s);
    int outer = sa_outer_ring_contour(s);
    int ball = contour_begin();
    brg_carc(0, 0, Dw / 2, 0, 180);
    contour_end();
    brg_revolve(inner);
    brg_revolve(outer);
    // The row positions repeat those of sa_inner_ring_contour and have to change together with
    // them. They match xb and xb + sr of the view when B is at least 2 * Dw.
    brg_ball_pairs(ball, Dw / 2, B - Dw / 2, (D + d) / 4, s->z, s->step);
}

// ---------------------------------------------------------------- 2D

void sa_bearing_view(const SaSizes* s, int tapered)
{
    const double d = s->d, D = s->D, B = s->B, r = s->r, k = s->k;
    const double Dw = s->Dw, Dpw = s->Dpw, y1 = s->d1 / 2, w = s->w;
    const double xb = s->xb, sr = s->sr, Rs = s->Rs, g = s->gamma, hs = s->hs_2d;
    const double beta = s->beta_2d;
    // The tapered bore's left corner meets the bore line short of a quarter.
    const double corner_end = tapered ? 265.24 : 270, corner_start = tapered ? 94.76 : 90;

    set_pen(7, 1, 1);
    brg_line_m(r, D / 2, B - r, D / 2);
    brg_arc(xb, Dpw / 2, Dw / 2, 0, 360);
    brg_arc(xb + sr, Dpw / 2, Dw / 2, 0, 360);
    brg_arc(xb, -Dpw / 2, Dw / 2, 0, 360);
    brg_arc(xb + sr, -Dpw / 2, Dw / 2, 0, 360);
    brg_arc(B / 2, 0, Rs, g, 180 - g);
    brg_arc(B / 2, 0, Rs, 180 + g, 360 - g);
    for (double y : {y1, -y1}) {
        brg_line(xb + w, y, xb + sr - w, y);
        brg_line(0, y, xb - w, y);
        brg_line(xb + sr + w, y, B, y);
    }
    brg_line_m(B, d / 2 + r, B, D / 2 - r);
    brg_arc(B - r, -(d / 2 + r), r, 0, 90);
    brg_arc(B - r, d / 2 + r, r, 270, 360);
    brg_arc(r, D / 2 - r, r, 90, 180);
    brg_arc(r, -(D / 2 - r), r, 180, 270);
    brg_arc(B - r, -(D / 2 - r), r, 270, 360);
    brg_arc(B - r, D / 2 - r, r, 0, 90);

    double spacing = 0;
    hatch_spacing_for_size(B / 2, &spacing);
    // The outer ring's sections are delegated with the sphere's radius, angle and end height; the
    // loop further down hatches the inner ring.
    brg_spherical_outer_sections(B, D, r, Rs, g, hs, spacing);

    set_pen(7, 1, 1);
    brg_face_marks(B, s->M1, s->M2);
    brg_line_m(0, D / 2 - r, 0, d / 2 + k + r);
    brg_line_m(r, d / 2 + k, B - r, d / 2);
    brg_arc(r, d / 2 + k + r, r, 180, corner_end);
    brg_arc(r, -(d / 2 + k + r), r, corner_start, 180);

    for (int half = 0; half < 2; half++) {
        const double f = half == 0 ? 1 : -1;  // upper, then lower section
        set_pen(1, 1, 1);
        hatch_begin(135, spacing);
        const double left[6] = {0, f * (d / 2 + k + r), 0, f * y1, xb - w, f * y1};
        out_polyline(3, left);
        brg_line(xb + w, f * y1, xb + sr - w, f * y1);
        const double right[6] = {xb + sr + w, f * y1, B, f * y1, B, f * (d / 2 + r)};
        out_polyline(3, right);
        // The bore edge slopes from d / 2 + k on the left to d / 2 on the right, and is level when
        // k is 0.
        brg_line(r, f * (d / 2 + k), B - r, f * d / 2);
        if (half == 0) {
            brg_arc(r, d / 2 + k + r, r, 180, corner_end);
            brg_arc(B - r, d / 2 + r, r, 270, 360);
            brg_arc(xb + sr, Dpw / 2, Dw / 2, 180 + beta, 360 - beta);
            brg_arc(xb, Dpw / 2, Dw / 2, 180 + beta, 360 - beta);
        } else {
            brg_arc(r, -(d / 2 + k + r), r, corner_start, 180);
            brg_arc(B - r, -(d / 2 + r), r, 0, 90);
            // The upper arc 180 + beta..360 - beta mirrored about the axis, so it passes through
            // 90 degrees, the side of the ball facing the shaft.
            brg_arc(xb + sr, -Dpw / 2, Dw / 2, beta, 180 - beta);
            brg_arc(xb, -Dpw / 2, Dw / 2, beta, 180 - beta);
        }
        hatch_end();
    }
}

void sa_face_lines(const SaSizes* s, BrgFaceLines f)
{
    const double d = s->d, B = s->B, r = s->r, k = s->k;
    set_pen(7, 1, 1);
    if (f.left_full) brg_line(0, d / 2 + k + r, 0, -(d / 2 + k + r));
    if (f.left_stubs) brg_line_m(0, d / 2 + s->kr, 0, d / 2 + k + r);
    if (f.right_full) brg_line(B, d / 2 + r, B, -(d / 2 + r));
    if (f.right_stubs) brg_line_m(B, d / 2, B, d / 2 + r);
}

void sa_centre_lines(const SaSizes* s)
{
    const double c = 1.3 * s->Dw / 2, y = s->Dpw / 2;
    set_pen(1, 1, 7);
    // Uses the row positions of the view, which differ from those of the solids when B is below 2
    // * Dw.
    for (double x : {s->xb, s->xb + s->sr}) {
        brg_line_m(x - c, y, x + c, y);
        brg_line_m(x, y - c, x, y + c);
    }
}

int sa_generate(const SaMember* m)
{
    SaSizes s = {};
    // Bore diameter from input 0 and series from input 6. A failure returns 0 without output, the
    // same value as a completed run.
    if (!sa_sizes(m->tapered, 0, 6, &s)) return 0;
    if (part_mode != 0) {
        sa_model(m, &s);
        return 0;
    }
    sa_bearing_view(&s, m->tapered);
    sa_face_lines(&s, brg_face_lines(part_sel_char(0)));
    sa_centre_lines(&s);
    return 0;
}
