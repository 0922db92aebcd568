// The double-row angular-contact ball bearing: sizes, solids, section view.
#include "partprog/bearings2row/gen_angular.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>
#include <initializer_list>

// Derives the ball, land and groove sizes from a few inputs, then builds either revolved solids or
// a section view. angular_generate runs the size step first and stops without output if it fails.
// Both builders use the same asymmetric raceways: each groove arc runs from a shoulder to the
// extreme point of the ball and ends there, where the ring continues straight. The model and the
// view hold separate copies of the profile, each with its own angle field, so a change of shape
// has to be made in both.
static const int k_max_balls = 13;

struct AngularSizes {
    double d, D, B, r, a, M1, M2;
    double Dw, Dpw, d1, D1, w, beta_2d, beta_3d, rs;
    int32_t z;
    double step;
};

static bool angular_sizes(AngularSizes* s)
{
    s->d = part_dim(0);
    s->D = part_dim(1);
    s->B = part_dim(2);
    s->r = part_dim(3);
    s->a = part_dim(4);
    s->M1 = part_dim(5);
    s->M2 = part_dim(6);
    s->Dw = 0.28 * (s->D - s->d);
    s->Dpw = (s->D + s->d) / 2;
    // Both lands lie 0.3 * Dw from the ball centre circle. With D = 90 and d = 40, Dw is 14, Dpw
    // 65, d1 56.6 and D1 73.4.
    s->d1 = s->Dpw - 0.6 * s->Dw;
    s->D1 = s->Dpw + 0.6 * s->Dw;
    // Because the land offset is a fixed share of Dw, w is 0.4 * Dw and the angle below about
    // 36.87 degrees for every size; in the example w = sqrt(7^2 - 4.2^2) = 5.6.
    s->w = sqrt(pow(s->Dw / 2, 2) - pow((s->D1 - s->Dpw) / 2, 2));
    // With D equal to d this is 0 / 0, so the angle becomes NaN and the sizes are rejected.
    s->beta_2d = atan((s->D1 - s->Dpw) / (2 * s->w)) * BRG_DEG_2D;
    double w3 = sqrt(pow(s->Dw / 2, 2) - pow((s->Dpw - s->d1) / 2, 2));
    // Taken from d1, while w and beta_2d come from D1. Both rings use the same w and angle, which
    // holds only while the two 0.6 factors above stay equal.
    s->beta_3d = atan2((s->Dpw - s->d1) / 2, w3) * BRG_DEG;
    s->rs = 0.75 * s->r;
    brg_element_count(s->Dpw, s->Dw, k_max_balls, &s->z, &s->step);
    const double all[] = {s->d, s->D, s->B, s->r, s->a, s->M1, s->M2, s->w, s->beta_2d, s->beta_3d};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

static void angular_model(const AngularMember* m, const AngularSizes* s)
{
    const double d = s->d, D = s->D, B = s->B, r = s->r, Dw = s->Dw, Dpw = s->Dpw;
    const double d1 = s->d1, D1 = s->D1, w = s->w, rs = s->rs, beta = s->beta_3d;
    const double top = (Dpw + Dw) / 2, bottom = (Dpw - Dw) / 2;

    set_solid_class(8);
    if (m->split_envelope)
        brg_envelope_split(B, D, part_dim(15), s->M1, s->M2);
    else
        brg_envelope_plain_lines_first(B, D, r);

    set_solid_class(1);
    int body = contour_begin();
    // The two equal heights and the 0 below say that the bore has no taper; the self-aligning
    // bearing passes its taper rise k in these places.
    brg_recessed_faces(B, D, r, d / 2 + r, d / 2 + r, d1 / 2, top);
    brg_body_outline(B, D, d, r, 0);
    contour_end();
    brg_revolve(body);

    set_solid_class(4);
    int inner = contour_begin();
    const double i_left[8] = {0, d / 2 + r, 0, d1 / 2 - rs, rs, d1 / 2, B / 4 - w, d1 / 2};
    contour_polyline(4, i_left);
    // Between the rows the inner ring is cut down to the balls' lowest point, so its grooves have
    // a shoulder only on the side of the faces.
    brg_cline(B / 4, bottom, 3 * B / 4, bottom);
    const double i_right[8] = {3 * B / 4 + w, d1 / 2, B - rs, d1 / 2, B, d1 / 2 - rs, B, d / 2 + r};
    contour_polyline(4, i_right);
    brg_cline(r, d / 2, B - r, d / 2);
    // The arc starts on the face-side shoulder and stops at the bottom of the ball. With B = 40
    // and the sizes above it goes from (4.4, 28.3) to (10, 25.5), the ends of i_left and of the
    // line at bottom.
    brg_carc(B / 4, Dpw / 2, Dw / 2, 180 + beta, 270);
    brg_carc(3 * B / 4, Dpw / 2, Dw / 2, 270, 360 - beta);
    brg_carc(r, d / 2 + r, r, 180, 270);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
    contour_end();

    int outer = contour_begin();
    // The outer ring is the reverse: open at the height top towards the face, with a chamfer of rs
    // at the edge, and shouldered at D1 / 2 between the rows.
    const double o_left[8] = {B / 4, top, rs, top, 0, top + rs, 0, D / 2 - r};
    contour_polyline(4, o_left);
    const double o_right[8] = {3 * B / 4, top, B - rs, top, B, top + rs, B, D / 2 - r};
    contour_polyline(4, o_right);
    brg_cline(B / 4 + w, D1 / 2, 3 * B / 4 - w, D1 / 2);
    brg_cline(r, D / 2, B - r, D / 2);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    // Goes from the middle shoulder to the top of the ball, in the example from (15.6, 36.7) to
    // (10, 39.5).
    brg_carc(B / 4, Dpw / 2, Dw / 2, beta, 90);
    brg_carc(3 * B / 4, Dpw / 2, Dw / 2, 90, 180 - beta);
    contour_end();

    int ball = contour_begin();
    brg_carc(0, 0, Dw / 2, 0, 180);
    contour_end();

    brg_revolve(inner);
    brg_revolve(outer);
    brg_ball_pairs(ball, B / 4, 3 * B / 4, (D + d) / 4, s->z, s->step);
}

static void angular_view(const AngularSizes* s)
{
    const double d = s->d, D = s->D, B = s->B, r = s->r, Dw = s->Dw, Dpw = s->Dpw;
    const double y1 = s->d1 / 2, Y1 = s->D1 / 2, w = s->w, beta = s->beta_2d;
    const double top = (Dpw + Dw) / 2, bottom = (Dpw - Dw) / 2;
    const double x1 = B / 4, x2 = 3 * B / 4;

    set_pen(7, 1, 1);
    brg_line_m(r, d / 2, B - r, d / 2);
    brg_line_m(r, D / 2, B - r, D / 2);
    brg_arc(x1, Dpw / 2, Dw / 2, 0, 360);
    brg_arc(x1, -Dpw / 2, Dw / 2, 0, 360);
    brg_arc(x2, Dpw / 2, Dw / 2, 0, 360);
    brg_arc(x2, -Dpw / 2, Dw / 2, 0, 360);
    // The straight edges mirror by sign alone; the corner arcs further down need their own angles
    // for the lower half.
    for (double f : {1.0, -1.0}) {
        brg_line(0, f * top, x1, f * top);
        brg_line(x2, f * top, B, f * top);
        brg_line(x1 + w, f * Y1, x2 - w, f * Y1);
        brg_line(x1, f * bottom, x2, f * bottom);
        brg_line(0, f * y1, x1 - w, f * y1);
        brg_line(x2 + w, f * y1, B, f * y1);
    }
    brg_line(0, d / 2 + r, 0, D / 2 - r);
    brg_line(0, -(d / 2 + r), 0, -(D / 2 - r));
    brg_line(B, -(d / 2 + r), B, -(D / 2 - r));
    brg_line(B, d / 2 + r, B, D / 2 - r);
    set_pen(7, 1, 1);
    brg_arc(r, d / 2 + r, r, 180, 270);
    brg_arc(r, -(d / 2 + r), r, 90, 180);
    brg_arc(B - r, -(d / 2 + r), r, 0, 90);
    brg_arc(B - r, d / 2 + r, r, 270, 360);
    brg_arc(r, D / 2 - r, r, 90, 180);
    brg_arc(r, -(D / 2 - r), r, 180, 270);
    brg_arc(B - r, -(D / 2 - r), r, 270, 360);
    brg_arc(B - r, D / 2 - r, r, 0, 90);

    double spacing = 0;
    hatch_spacing_for_size(B / 4, &spacing);
    // Outer ring, then inner ring, each from the upper or the lower half;
    // the raceway arcs of each half given with their own angles.
    auto outer_section = [&](double f, const double (*raceways)[2]) {
        // The sign f mirrors the boundary but not the hatch direction, so a ring keeps one
        // direction in both halves: 45 for the outer, 135 for the inner.
        hatch_begin(45, spacing);
        brg_line(r, f * D / 2, B - r, f * D / 2);
        const double left[6] = {0, f * (D / 2 - r), 0, f * top, x1, f * top};
        out_polyline(3, left);
        brg_line(x1 + w, f * Y1, x2 - w, f * Y1);
        const double right[6] = {x2, f * top, B, f * top, B, f * (D / 2 - r)};
        out_polyline(3, right);
        // Entry 0 of the raceway table belongs to the right row x2 and entry 1 to the left row x1;
        // the tables below follow this order.
        brg_arc(x2, f * Dpw / 2, Dw / 2, raceways[0][0], raceways[0][1]);
        brg_arc(x1, f * Dpw / 2, Dw / 2, raceways[1][0], raceways[1][1]);
        if (f > 0) {
            brg_arc(r, D / 2 - r, r, 90, 180);
            brg_arc(B - r, D / 2 - r, r, 0, 90);
        } else {
            brg_arc(r, -(D / 2 - r), r, 180, 270);
            brg_arc(B - r, -(D / 2 - r), r, 270, 360);
        }
        hatch_end();
    };
    auto inner_section = [&](double f, const double (*raceways)[2]) {
        hatch_begin(135, spacing);
        const double left[6] = {0, f * (d / 2 + r), 0, f * y1, x1 - w, f * y1};
        out_polyline(3, left);
        brg_line(x1, f * bottom, x2, f * bottom);
        const double right[6] = {x2 + w, f * y1, B, f * y1, B, f * (d / 2 + r)};
        out_polyline(3, right);
        brg_line(r, f * d / 2, B - r, f * d / 2);
        if (f > 0) {
            brg_arc(r, d / 2 + r, r, 180, 270);
            brg_arc(B - r, d / 2 + r, r, 270, 360);
        } else {
            brg_arc(r, -(d / 2 + r), r, 90, 180);
            brg_arc(B - r, -(d / 2 + r), r, 0, 90);
        }
        brg_arc(x2, f * Dpw / 2, Dw / 2, raceways[0][0], raceways[0][1]);
        brg_arc(x1, f * Dpw / 2, Dw / 2, raceways[1][0], raceways[1][1]);
        hatch_end();
    };
    // The lower tables are the upper ones mirrored, a1..a2 becoming 360 - a2 .. 360 - a1. So
    // 90..180 - beta turns into 180 + beta..270, and beta..90 into 270..360 - beta, written here
    // as -90..-beta.
    const double outer_upper[2][2] = {{90, 180 - beta}, {beta, 90}};
    const double inner_upper[2][2] = {{270, 360 - beta}, {180 + beta, 270}};
    const double outer_lower[2][2] = {{180 + beta, 270}, {-90, -beta}};
    const double inner_lower[2][2] = {{beta, 90}, {90, 180 - beta}};

    set_pen(1, 1, 1);
    outer_section(1, outer_upper);
    set_pen(7, 1, 1);
    brg_face_marks(B, s->M1, s->M2);
    // Two points on the axis, a apart and centred on the width: B = 40 and a = 30 give x = 35 and
    // x = 5.
    out_point(B / 2 + s->a / 2, 0);
    out_point(B / 2 - s->a / 2, 0);
    set_pen(1, 1, 1);
    inner_section(1, inner_upper);
    set_pen(7, 1, 1);
    set_pen(1, 1, 1);
    outer_section(-1, outer_lower);
    set_pen(1, 1, 1);
    inner_section(-1, inner_lower);

    BrgFaceLines f = brg_face_lines(part_sel_char(0));
    set_pen(7, 1, 1);
    // A full line crosses the bore between the two corner ends; a stub covers just the height of
    // the corner radius.
    if (f.left_full) brg_line(0, d / 2 + r, 0, -(d / 2 + r));
    if (f.left_stubs) brg_line_m(0, d / 2, 0, d / 2 + r);
    if (f.right_full) brg_line(B, d / 2 + r, B, -(d / 2 + r));
    if (f.right_stubs) brg_line_m(B, d / 2, B, d / 2 + r);

    const double c = 1.3 * Dw / 2;
    set_pen(1, 1, 7);
    for (double x : {x1, x2}) {
        brg_line_m(x - c, Dpw / 2, x + c, Dpw / 2);
        brg_line_m(x, Dpw / 2 - c, x, Dpw / 2 + c);
    }
}

int angular_generate(const AngularMember* m)
{
    AngularSizes s = {};
    if (!angular_sizes(&s)) return 0;
    // The member reaches only the model, since split_envelope changes nothing in the view.
    if (part_mode != 0)
        angular_model(m, &s);
    else
        angular_view(&s);
    return 0;
}
