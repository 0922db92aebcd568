// bearing2row13: double-row deep-groove ball bearing, rows at x = B/4 and
// x = 3B/4, outer and inner ring of equal width.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>
#include <initializer_list>

// Collects the inputs in a DoubleRowSizes, checks them and hands them to one of two independent
// builders, chosen by part_mode. The model builder computes groove widths and angles from the land
// diameters and revolves ring profiles. The view builder takes another ball diameter, derived from
// the width, and finds where the circles meet the lands by intersection instead of by angles. A
// change to the ball size or the grooves therefore has to be considered in both builders.
static const int k_max_balls = 13;

struct DoubleRowSizes {
    double d, D, B, r, d1, D1, M1, M2, ra;
    // These three serve the solids; the view works with its own ball diameter Db = 0.4 * B. For D
    // = 80, d = 40 and B = 32, Dw is 12 and Db is 12.8.
    double Dw, Dpw, rs;
    int32_t z;
    double step;
};

static void double_row_model(const DoubleRowSizes* s)
{
    const double d = s->d, D = s->D, B = s->B, r = s->r, d1 = s->d1, D1 = s->D1;
    const double Dw = s->Dw, Dpw = s->Dpw, rs = s->rs;
    // eo is the height of the outer land above the ball centre and wo half the groove's width at
    // that land. With Dpw = 60, Dw = 12 and D1 = 68, eo = 4, wo = sqrt(36 - 16), about 4.47, and
    // betao is about 41.8 degrees. The groove arc then runs from 41.8 to 138.2 and both ends lie
    // at radius 34, on the land.
    const double eo = D1 / 2 - Dpw / 2, wo = sqrt_clamped(pow(Dw / 2, 2) - pow(eo, 2));
    const double betao = atan2(eo, wo) * BRG_DEG;
    const double ei = Dpw / 2 - d1 / 2, wi = sqrt_clamped(pow(Dw / 2, 2) - pow(ei, 2));
    const double betai = atan2(ei, wi) * BRG_DEG;

    set_solid_class(8);
    brg_envelope_split(B, D, s->ra, s->M1, s->M2);

    set_solid_class(1);
    int body = contour_begin();
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    // The simplified body replaces both ball rows by one web of width Dw in the middle of the
    // bearing, joining the two rings. With B = 32 and Dw = 12 it lies between x = 10 and x = 22.
    const double left[12] = {0, d / 2 + r, 0, d1 / 2, B / 2 - Dw / 2, d1 / 2, B / 2 - Dw / 2, D1 / 2, 0, D1 / 2, 0, D / 2 - r};
    contour_polyline(6, left);
    const double right[12] = {B, d / 2 + r, B, d1 / 2, B / 2 + Dw / 2, d1 / 2, B / 2 + Dw / 2, D1 / 2, B, D1 / 2, B, D / 2 - r};
    contour_polyline(6, right);
    brg_cline(r, D / 2, B - r, D / 2);
    brg_cline(r, d / 2, B - r, d / 2);
    contour_end();
    brg_revolve(body);

    set_solid_class(4);
    int outer = contour_begin();
    // The land's edge at the face is a straight 45 degree chamfer of size rs, from (0, D1 / 2 +
    // rs) to (rs, D1 / 2).
    const double o_left[8] = {0, D / 2 - r, 0, D1 / 2 + rs, rs, D1 / 2, B / 4 - wo, D1 / 2};
    contour_polyline(4, o_left);
    const double o_right[8] = {B, D / 2 - r, B, D1 / 2 + rs, B - rs, D1 / 2, 3 * B / 4 + wo, D1 / 2};
    contour_polyline(4, o_right);
    // This middle land runs from left to right as long as wo is below B / 4; the lands of the
    // inner ring depend on wi in the same way.
    brg_cline(B / 4 + wo, D1 / 2, 3 * B / 4 - wo, D1 / 2);
    brg_cline(r, D / 2, B - r, D / 2);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    brg_carc(B / 4, Dpw / 2, Dw / 2, betao, 180 - betao);
    brg_carc(3 * B / 4, Dpw / 2, Dw / 2, betao, 180 - betao);
    contour_end();

    int inner = contour_begin();
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    const double i_left[8] = {0, d / 2 + r, 0, d1 / 2 - rs, rs, d1 / 2, B / 4 - wi, d1 / 2};
    contour_polyline(4, i_left);
    const double i_right[8] = {B, d / 2 + r, B, d1 / 2 - rs, B - rs, d1 / 2, 3 * B / 4 + wi, d1 / 2};
    contour_polyline(4, i_right);
    brg_cline(B / 4 + wi, d1 / 2, 3 * B / 4 - wi, d1 / 2);
    brg_cline(r, d / 2, B - r, d / 2);
    // The inner grooves pass through 270 degrees, the lowest point of the ball, as the outer ones
    // pass through 90.
    brg_carc(B / 4, Dpw / 2, Dw / 2, 180 + betai, 360 - betai);
    brg_carc(3 * B / 4, Dpw / 2, Dw / 2, 180 + betai, 360 - betai);
    contour_end();

    int ball = contour_begin();
    brg_carc(0, 0, Dw / 2, 0, 180);
    contour_end();

    brg_revolve(outer);
    brg_revolve(inner);
    brg_ball_pairs(ball, B / 4, 3 * B / 4, (D + d) / 4, s->z, s->step);
}

// Where the two 2D ball circles cross the height y, left to right.
static void crossings(const DoubleRowSizes* s, double Db, double y, double x[4])
{
    const double yc = (s->D + s->d) / 4;
    const double first[3] = {s->B / 4, yc, Db / 2};
    const double second[3] = {s->B - s->B / 4, yc, Db / 2};
    // The later output goes to the lower index, so x ascends, which lands relies on. With D = 80,
    // d = 40, B = 32 and y = 34 the half chord is sqrt(6.4^2 - 4^2), about 5, giving roughly 3,
    // 13, 19 and 29.
    circle_cross_horizontal(first, y, &x[1], &x[0]);
    circle_cross_horizontal(second, y, &x[3], &x[2]);
}

// The three land lines at the height y between the faces and the balls.
static void lands(const double x[4], double B, double y)
{
    brg_line_m(0, y, x[0], y);
    brg_line_m(x[1], y, x[2], y);
    brg_line_m(x[3], y, B, y);
}

static void double_row_view(const DoubleRowSizes* s)
{
    const double d = s->d, D = s->D, B = s->B, r = s->r, y1 = s->d1 / 2, Y1 = s->D1 / 2;
    const double Db = 0.8 * (B / 2), yc = (D + d) / 4;
    const double x1 = B / 4, x2 = B - B / 4;
    double p[4], q[4];

    set_pen(7, 0, 1);
    brg_line_m(r, D / 2, B - r, D / 2);
    // Gives the corners of both halves, the lower ones with mirrored angles, and is used again for
    // the hatch boundary so that outline and section agree.
    auto outer_corners = [&]() {
        brg_arc(r, D / 2 - r, r, 90, 180);
        brg_arc(B - r, D / 2 - r, r, 0, 90);
        brg_arc(r, -D / 2 + r, r, 180, 270);
        brg_arc(B - r, -D / 2 + r, r, 270, 360);
    };
    auto bore_corners = [&]() {
        brg_arc(r, d / 2 + r, r, 180, 270);
        brg_arc(B - r, d / 2 + r, r, 270, 360);
        brg_arc(r, -d / 2 - r, r, 90, 180);
        brg_arc(B - r, -d / 2 - r, r, 0, 90);
    };
    outer_corners();
    set_pen(7, 0, 1);
    brg_line_m(r, d / 2, B - r, d / 2);
    bore_corners();
    set_pen(7, 0, 1);
    brg_line_m(0, D / 2 - r, 0, d / 2 + r);
    set_pen(7, 0, 1);
    brg_line_m(B, D / 2 - r, B, d / 2 + r);
    set_pen(7, 0, 1);
    brg_arc(x1, yc, Db / 2, 0, 360);
    brg_arc(x1, -yc, Db / 2, 0, 360);
    brg_arc(x2, yc, Db / 2, 0, 360);
    brg_arc(x2, -yc, Db / 2, 0, 360);
    for (double x : {x1, x2}) {
        set_pen(1, 1, 7);
        brg_line_m(x, yc + 0.6 * Db, x, yc - 0.6 * Db);
        brg_line_m(x + 0.6 * Db, yc, x - 0.6 * Db, yc);
    }
    set_pen(7, 0, 1);
    crossings(s, Db, y1, p);
    lands(p, B, y1);
    crossings(s, Db, Y1, q);
    lands(q, B, Y1);

    set_hatch_spacing(0.4 * B);
    set_pen(1, 0, 1);
    // hatch_spacing is not a local, so set_hatch_spacing comes before each hatch that reads it.
    hatch_begin(45, hatch_spacing);
    brg_line_m(r, D / 2, B - r, D / 2);
    outer_corners();
    brg_line_m(0, D / 2 - r, 0, Y1);
    brg_line_m(B, D / 2 - r, B, Y1);
    crossings(s, Db, Y1, q);
    lands(q, B, Y1);
    // The middle point, the top of the ball circle, selects the arc above the land; the inner ring
    // passes the lowest point instead.
    brg_arc3p_m(q[0], Y1, x1, yc + Db / 2, q[1], Y1);
    brg_arc3p_m(q[2], Y1, x2, yc + Db / 2, q[3], Y1);
    hatch_end();

    set_hatch_spacing(0.4 * B);
    set_pen(1, 0, 1);
    hatch_begin(135, hatch_spacing);
    brg_line_m(r, d / 2, B - r, d / 2);
    bore_corners();
    brg_line_m(0, y1, 0, d / 2 + r);
    brg_line_m(B, y1, B, d / 2 + r);
    crossings(s, Db, y1, p);
    lands(p, B, y1);
    brg_arc3p_m(p[0], y1, x1, yc - Db / 2, p[1], y1);
    brg_arc3p_m(p[2], y1, x2, yc - Db / 2, p[3], y1);
    hatch_end();

    set_pen(7, 0, 1);
    brg_face_closing(part_sel_char(0), B, d, r);
}

int bearing2row13_body()
{
    DoubleRowSizes s = {};
    s.d = part_dim(0);
    s.D = part_dim(1);
    s.B = part_dim(2);
    s.r = part_dim(3);
    s.d1 = part_dim(10);
    s.D1 = part_dim(11);
    s.M1 = part_dim(12);
    s.M2 = part_dim(13);
    s.ra = part_dim(14);
    s.Dw = 0.3 * (s.D - s.d);
    s.Dpw = s.D / 2 + s.d / 2;
    s.rs = 0.75 * s.r;
    brg_element_count(s.Dpw, s.Dw, k_max_balls, &s.z, &s.step);
    // Dw, Dpw and rs are left out because they are simple multiples and sums of d, D and r, which
    // are checked.
    const double all[] = {s.d, s.D, s.B, s.r, s.d1, s.D1, s.M1, s.M2, s.ra};
    if (!brg_all_finite(all, sizeof all / sizeof all[0])) return 0;
    if (part_mode != 0)
        double_row_model(&s);
    else
        double_row_view(&s);
    return 0;
}

PART_PROGRAM(bearing2row13_body)
