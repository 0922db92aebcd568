// The double-row spherical roller bearing: sizes, solids and section view.
#include "partprog/bearings2row/gen_spherical.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>
#include <initializer_list>

// Turns the input sizes of the bearing into either its solids or its section drawing. One pass of
// formulas fills SphericalSizes for both kinds of output, and nothing is written unless the tested
// sizes come out finite. The model closes its contours, revolves them and places two rows of
// rollers tilted in opposite directions. The drawing writes the outline, the hatched sections, the
// marks and face lines and last the centre lines. Helpers that take f draw one shape above the
// axis for f = 1 and its mirror image below for f = -1.
static const int k_max_rollers = 13;
static const double k_rad = 0.017453292519943278;  // radians per degree

struct SphericalSizes {
    double d, D, B, r, M1, M2;
    // The side faces cut the raceway of radius Rs at height hs. gamma is in degrees for the arc
    // calls, alpha in radians for sin and cos. sag is the crown height over the roller length Lw.
    double Dw, Dpw, d1, Lw, sr, Rs, hs, gamma, alpha, sag, Dwe, xr, k, yl;
    double y_right;        // lower end of the right face (3D)
    int32_t z;
    double step;
    // 2D only
    double ux, uy, xc, yc, xm, ym, xg, yg;
    // 3D only
    double tc, rho;
};

// Fills every field before testing, so an impossible bearing shows up as NaN in the results. With
// B = 1000000 and Rs = 39.4 the square root for hs gets a negative number, and the caller then
// writes nothing.
static bool spherical_sizes(const SphericalMember* m, SphericalSizes* s)
{
    s->d = part_dim(0);
    s->D = part_dim(1);
    s->B = part_dim(2);
    s->r = part_dim(3);
    s->M1 = part_dim(4);
    s->M2 = part_dim(5);
    const double d = s->d, D = s->D, B = s->B;
    s->Dw = 0.22 * (D - d);
    s->Dpw = (D + d) / 2;
    s->d1 = 0.45 * (D + d);
    s->Lw = 0.38 * B;
    s->sr = 0.53 * B;
    s->Rs = (s->Dpw + s->Dw) / 2;
    s->hs = sqrt(pow(s->Rs, 2) - pow(B / 2, 2));
    s->gamma = acos(B / (2 * s->Rs)) * BRG_DEG_2D;
    s->alpha = asin(s->sr / s->Dpw);
    s->sag = s->Rs - sqrt(pow(s->Rs, 2) - pow(s->Lw / 2, 2));
    s->Dwe = s->Dw - 2 * s->sag;
    // The shoulder at d1/2 ends where it meets the roller's end face, which leaves (0, hs) at
    // alpha from the vertical. For d = 50, D = 90, B = 23 that is (37.684 - 31.5) * 0.1768 =
    // 1.094.
    s->xr = (s->hs - s->d1 / 2) * tan(s->alpha);
    // A taper of 1 in 12 on the diameter is 1 in 24 on the radius: for B = 23 the bore radius
    // rises by 0.958.
    s->k = m->tapered ? B / 24 : 0.0;
    s->yl = m->tapered ? d / 2 + s->k : d / 2 + s->r;
    s->y_right = m->tapered ? d / 2 : d / 2 + s->r;
    brg_element_count(s->Dpw, s->Dw, k_max_rollers, &s->z, &s->step);

    // In the section the roller's outer side spans a chord of length Lw on the raceway circle,
    // starting at (0, hs). theta0 is that corner's angle from the vertical and half a roller takes
    // delta, so the side ends at theta0 - 2 * delta, 16.97 - 12.74 = 4.23 degrees in the same
    // example.
    const double theta0 = (90 - s->gamma) * k_rad;
    const double delta = asin(s->Lw / (2 * s->Rs));
    s->ux = s->Dwe * sin(s->alpha);
    s->uy = s->Dwe * cos(s->alpha);
    s->xc = B / 2 - s->Rs * sin(theta0 - 2 * delta);
    s->yc = s->Rs * cos(theta0 - 2 * delta);
    s->xm = B / 2 - (s->Rs - s->Dw) * sin(theta0 - delta);
    s->ym = (s->Rs - s->Dw) * cos(theta0 - delta);
    s->yg = s->yc - s->uy + s->Dw / 5;
    s->xg = s->xc + s->ux - tan(theta0 - delta) * s->Dw / 5;
    s->tc = atan2(s->Lw / 2, s->Rs - s->sag) * BRG_DEG;
    s->rho = (s->Dpw / 2 - s->sag) * cos(s->alpha);

    const double all[] = {s->d,  s->D,  s->B,  s->r,  s->M1, s->M2, s->hs, s->gamma, s->alpha, s->sag,
                          s->xr, s->ux, s->uy, s->xc, s->yc, s->xm, s->ym, s->xg,    s->yg,    s->tc};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

static void spherical_model(const SphericalMember* m, const SphericalSizes* s)
{
    const double d = s->d, D = s->D, B = s->B, r = s->r, d1 = s->d1, hs = s->hs;
    const double Dw = s->Dw, Lw = s->Lw, a = s->alpha, sag = s->sag, Rs = s->Rs;

    set_solid_class(8);
    int env = contour_begin();
    // The faces start on the axis, so the revolved envelope has no bore. Each is divided at M1/2
    // and M2/2.
    for (double x : {0.0, B}) {
        brg_cline(x, 0, x, s->M1 / 2);
        brg_cline(x, s->M1 / 2, x, s->M2 / 2);
        brg_cline(x, s->M2 / 2, x, D / 2 - r);
    }
    brg_cline(r, D / 2, B - r, D / 2);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    contour_end();
    brg_revolve(env);

    set_solid_class(1);
    int body = contour_begin();
    brg_recessed_faces(B, D, r, s->yl, s->y_right, d1 / 2, hs);
    if (m->tapered) {
        brg_cline(r, D / 2, B - r, D / 2);
        brg_cline(0, d / 2 + s->k, B, d / 2);
        brg_carc(r, D / 2 - r, r, 90, 180);
        brg_carc(B - r, D / 2 - r, r, 0, 90);
    } else {
        brg_body_outline(B, D, d, r, 0);
    }
    contour_end();
    brg_revolve(body);

    set_solid_class(4);
    // Point 4 lies Dw below (0, hs) along the tilted roller end, and point 5 lies Lw further along
    // the inner raceway. Point 6 is the same step Lw from the shoulder's end, which gives the top
    // of the middle rib.
    const double x4 = Dw * sin(a), y4 = hs - Dw * cos(a);
    const double x5 = x4 + Lw * cos(a), y5 = y4 + Lw * sin(a);
    const double x6 = s->xr + Lw * cos(a), y6 = d1 / 2 + Lw * sin(a);
    int inner = contour_begin();
    // The right half mirrors the left about x = B/2 except for the last point, since a tapered
    // bore meets the two faces at different heights. The polyline stays open at the bore, which
    // the lines below close.
    const double ring[24] = {0,      s->yl,  0,      d1 / 2, s->xr, d1 / 2, x4,     y4,
                             x5,     y5,     x6,     y6,     B - x6, y6,    B - x5, y5,
                             B - x4, y4,     B - s->xr, d1 / 2, B,  d1 / 2, B,      s->y_right};
    contour_polyline(12, ring);
    if (m->tapered) {
        brg_cline(0, d / 2 + s->k, B, d / 2);
    } else {
        brg_cline(r, d / 2, B - r, d / 2);
        brg_carc(r, d / 2 + r, r, 180, 270);
        brg_carc(B - r, d / 2 + r, r, 270, 360);
    }
    contour_end();

    int outer = contour_begin();
    // This half-angle makes the raceway end exactly at (0, hs) and (B, hs), where the face lines
    // start.
    const double half = atan2(B / 2, hs) * BRG_DEG;
    brg_carc(B / 2, 0, Rs, 90 - half, 90 + half);
    brg_cline(0, hs, 0, D / 2 - r);
    brg_cline(B, hs, B, D / 2 - r);
    brg_cline(r, D / 2, B - r, D / 2);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    contour_end();

    int roller = contour_begin();
    brg_cline(-Lw / 2, 0, -Lw / 2, Dw / 2);
    brg_cline(Lw / 2, 0, Lw / 2, Dw / 2);
    // The crown passes through the end corners at height Dw/2 and stands sag higher in the middle.
    // rho takes sag off the pitch radius again, so that along the tilt the crown reaches Dpw/2 -
    // sag + Dw/2 + sag = Rs, the raceway.
    brg_carc(0, Dw / 2 + sag - Rs, Rs, 90 - s->tc, 90 + s->tc);
    contour_end();

    brg_revolve(inner);
    brg_revolve(outer);
    for (int i = 1; i <= s->z; i++) {
        // The tilt is split by cos and sin of f so that it turns with the roller's place around
        // the axis. The last roller, at i = z, sits at the full turn.
        double f = i * s->step;
        solid_place(brg_revolve(roller), a * cos(f), -a * sin(f), 0, B / 2 - s->sr / 2,
                    s->rho * cos(f), s->rho * sin(f));
        solid_place(brg_revolve(roller), -a * cos(f), a * sin(f), 0, B / 2 + s->sr / 2,
                    s->rho * cos(f), s->rho * sin(f));
    }
}

// ---------------------------------------------------------------- 2D

// The rollers of the upper (f = 1) or lower (f = -1) half: end faces, the
// outer sides' inner ends, and the inner sides as arcs.
static void rollers(const SphericalSizes* s, double f)
{
    const double B = s->B, hs = s->hs, ux = s->ux, uy = s->uy, xc = s->xc, yc = s->yc;
    // The outer sides need no lines here because they lie on the raceway arc.
    brg_line(0, f * hs, ux, f * (hs - uy));
    brg_line(B, f * hs, B - ux, f * (hs - uy));
    brg_line(xc + ux, f * (yc - uy), xc, f * yc);
    brg_line(B - xc - ux, f * (yc - uy), B - xc, f * yc);
}

static void roller_arcs(const SphericalSizes* s, double f)
{
    const double B = s->B, hs = s->hs, ux = s->ux, uy = s->uy, xc = s->xc, yc = s->yc;
    // Each arc passes through (xm, ym), a point on the circle of radius Rs - Dw, so the roller is
    // Dw thick in its middle and thinner at the ends.
    brg_arc3p(B - xc - ux, f * (yc - uy), B - s->xm, f * s->ym, B - ux, f * (hs - uy));
    brg_arc3p(xc + ux, f * (yc - uy), s->xm, f * s->ym, ux, f * (hs - uy));
}

static void middle_rib(const SphericalSizes* s, double f)
{
    const double B = s->B, ux = s->ux, uy = s->uy, xc = s->xc, yc = s->yc;
    // The rib's open ends are the inner ends of the roller arcs, so the two join into one hatch
    // boundary.
    const double p[8] = {xc + ux, f * (yc - uy), s->xg, f * s->yg, B - s->xg, f * s->yg,
                         B - xc - ux, f * (yc - uy)};
    out_polyline(4, p);
}

static void inner_section(const SphericalMember* m, const SphericalSizes* s, double f,
                          double spacing)
{
    const double d = s->d, B = s->B, r = s->r, y1 = s->d1 / 2, xr = s->xr;
    const double hs = s->hs, ux = s->ux, uy = s->uy;
    set_pen(1, 1, 1);
    hatch_begin(135, spacing);
    if (m->tapered) {
        const double left[8] = {0, f * (d / 2 + s->k), 0, f * y1, xr, f * y1, ux, f * (hs - uy)};
        out_polyline(4, left);
        const double right[8] = {B, f * d / 2, B, f * y1, B - xr, f * y1, B - ux, f * (hs - uy)};
        out_polyline(4, right);
        roller_arcs(s, f);
        brg_line(0, f * (d / 2 + s->k), B, f * d / 2);
        middle_rib(s, f);
    } else {
        const double left[6] = {0, f * (d / 2 + r), 0, f * y1, xr, f * y1};
        out_polyline(3, left);
        middle_rib(s, f);
        const double right[6] = {B - xr, f * y1, B, f * y1, B, f * (d / 2 + r)};
        out_polyline(3, right);
        brg_line(r, f * d / 2, B - r, f * d / 2);
        // A sign can mirror points but not angles, so the lower corners have their own ranges,
        // which still run upward.
        if (f > 0) {
            brg_arc(r, d / 2 + r, r, 180, 270);
            brg_arc(B - r, d / 2 + r, r, 270, 360);
        } else {
            brg_arc(r, -(d / 2 + r), r, 90, 180);
            brg_arc(B - r, -(d / 2 + r), r, 0, 90);
        }
        brg_line(xr, f * y1, ux, f * (hs - uy));
        brg_line(B - xr, f * y1, B - ux, f * (hs - uy));
        roller_arcs(s, f);
    }
    hatch_end();
}

static void spherical_view(const SphericalMember* m, const SphericalSizes* s)
{
    const double d = s->d, D = s->D, B = s->B, r = s->r, Rs = s->Rs, g = s->gamma;
    const double y1 = s->d1 / 2, xr = s->xr, k = s->k;

    set_pen(7, 1, 1);
    brg_line_m(r, D / 2, B - r, D / 2);
    brg_arc(B / 2, 0, Rs, g, 180 - g);
    brg_arc(B / 2, 0, Rs, 180 + g, 360 - g);
    rollers(s, 1);
    roller_arcs(s, 1);
    brg_line_m(B, d / 2 + r, B, D / 2 - r);
    brg_arc(r, D / 2 - r, r, 90, 180);
    brg_arc(r, -(D / 2 - r), r, 180, 270);
    rollers(s, -1);
    roller_arcs(s, -1);
    brg_arc(B - r, D / 2 - r, r, 0, 90);
    brg_arc(B - r, -(D / 2 - r), r, 270, 360);
    brg_line(0, y1, xr, y1);
    brg_line(B - xr, y1, B, y1);
    brg_line(0, -y1, xr, -y1);
    brg_line(B - xr, -y1, B, -y1);
    brg_line_m(s->xg, s->yg, B - s->xg, s->yg);

    double spacing = 0;
    // The tapered form passes a larger size: for B = 23 it is 13.8 instead of 11.5.
    hatch_spacing_for_size(m->tapered ? 3 * B / 5 : 3 * B / 6, &spacing);
    brg_spherical_outer_sections(B, D, r, Rs, g, s->hs, spacing);

    set_pen(7, 1, 1);
    brg_face_marks(B, s->M1, s->M2);
    brg_line_m(0, D / 2 - r, 0, s->yl);
    if (m->tapered) {
        brg_line_m(0, d / 2 + k, B, d / 2);
        brg_line_m(B, d / 2 + r, B, d / 2);
    } else {
        brg_line_m(r, d / 2, B - r, d / 2);
        brg_arc(r, d / 2 + r, r, 180, 270);
        brg_arc(r, -(d / 2 + r), r, 90, 180);
        brg_arc(B - r, -(d / 2 + r), r, 0, 90);
        brg_arc(B - r, d / 2 + r, r, 270, 360);
    }
    inner_section(m, s, 1, spacing);
    inner_section(m, s, -1, spacing);

    // The tapered bore's right face reaches the bore in every case: it has
    // no stubs to draw.
    BrgFaceLines f = brg_face_lines(part_sel_char(0));
    const double left_top = m->tapered ? d / 2 + k : d / 2 + r;
    const double right_top = m->tapered ? d / 2 : d / 2 + r;
    // The sections left the thin hatching pen set, so the outline pen is chosen again.
    set_pen(7, 1, 1);
    if (f.left_full) brg_line(0, left_top, 0, -left_top);
    if (f.left_stubs) brg_line_m(0, d / 2, 0, left_top);
    if (f.right_full) brg_line(B, right_top, B, -right_top);
    if (f.right_stubs && !m->tapered) brg_line_m(B, d / 2, B, d / 2 + r);

    // The centre lines cross the roller centres, sr/2 to each side of B/2, and pass each roller
    // end by a tenth of Lw.
    const double c = s->Dpw / 2, h = 0.6 * s->Lw, a = s->alpha;
    set_pen(1, 1, 7);
    brg_line_m(B / 2 + c * sin(a) - h * cos(a), c * cos(a) + h * sin(a), B / 2 + c * sin(a) + h * cos(a),
               c * cos(a) - h * sin(a));
    brg_line_m(B / 2 - c * sin(a) + h * cos(a), c * cos(a) + h * sin(a), B / 2 - c * sin(a) - h * cos(a),
               c * cos(a) - h * sin(a));
}

int spherical_generate(const SphericalMember* m)
{
    SphericalSizes s = {};
    if (!spherical_sizes(m, &s)) return 0;
    // The sizes must be ready before either branch; a nonzero part_mode selects the solids.
    if (part_mode != 0)
        spherical_model(m, &s);
    else
        spherical_view(m, &s);
    return 0;
}
