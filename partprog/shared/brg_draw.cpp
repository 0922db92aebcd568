// Drawing and modelling steps shared by the bearing generators.
#include "partprog/shared/brg_draw.h"

#include "partprog/runtime/part_runtime.h"

#include <cmath>
#include <initializer_list>

// Turns coordinates in the bearing's profile plane into drawing elements, contour pieces and
// revolved solids. The plain helpers pack their arguments into the flat arrays the runtime takes;
// those ending in _m write the upper element, negate y in place and write it again below the axis.
// The contour helpers add to whatever contour is open, so they belong between contour_begin and
// contour_end, while the envelope functions open, close and revolve a contour of their own. Pen,
// hatch and open contour are state of the runtime, so the order of calls matters.
void brg_line(double x1, double y1, double x2, double y2)
{
    const double p[4] = {x1, y1, x2, y2};
    out_polyline(2, p);
}

void brg_line_m(double x1, double y1, double x2, double y2)
{
    double p[4] = {x1, y1, x2, y2};
    out_polyline(2, p);
    mirror_y(2, p);
    out_polyline(2, p);
}

void brg_poly_m(int n, double* p)
{
    // p holds 2 n doubles, x and y alternating. A caller that needs the upper points again must
    // keep its own copy.
    out_polyline(n, p);
    mirror_y(n, p);
    out_polyline(n, p);
}

void brg_arc(double cx, double cy, double r, double a1, double a2)
{
    const double a[5] = {cx, cy, r, a1, a2};
    out_arc(a);
}

void brg_arc3p(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double p[6] = {x1, y1, x2, y2, x3, y3};
    out_arc3p(p);
}

void brg_arc3p_m(double x1, double y1, double x2, double y2, double x3, double y3)
{
    double p[6] = {x1, y1, x2, y2, x3, y3};
    out_arc3p(p);
    mirror_y(3, p);
    out_arc3p(p);
}

void brg_cline(double x1, double y1, double x2, double y2)
{
    const double p[4] = {x1, y1, x2, y2};
    contour_polyline(2, p);
}

void brg_carc(double cx, double cy, double r, double a1, double a2)
{
    const double a[5] = {cx, cy, r, a1, a2};
    contour_arc(a);
}

int brg_revolve(int contour)
{
    return solid_from_contour(1, contour, 360.0, 7);
}

void brg_envelope_split(double B, double D, double re, double m1, double m2)
{
    // The profile stays open along the axis: both faces run down to y = 0 and no piece joins (0,
    // 0) to (B, 0).
    int c = contour_begin();
    brg_carc(re, D / 2 - re, re, 90, 180);
    brg_carc(B - re, D / 2 - re, re, 0, 90);
    brg_cline(0, m2 / 2, 0, D / 2 - re);
    // The face pieces meet without overlap only for m1 <= m2 <= D - 2 re. With D = 80, re = 1, m1
    // = 40 and m2 = 60 they cover y = 30 to 39, 20 to 30 and 0 to 20.
    brg_cline(0, m2 / 2, 0, m1 / 2);
    brg_cline(0, 0, 0, m1 / 2);
    brg_cline(B, m2 / 2, B, D / 2 - re);
    brg_cline(B, m2 / 2, B, m1 / 2);
    brg_cline(B, 0, B, m1 / 2);
    brg_cline(re, D / 2, B - re, D / 2);
    contour_end();
    brg_revolve(c);
}

void brg_envelope_plain_arcs_first(double B, double D, double r)
{
    int c = contour_begin();
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    brg_cline(0, 0, 0, D / 2 - r);
    brg_cline(B, 0, B, D / 2 - r);
    brg_cline(r, D / 2, B - r, D / 2);
    contour_end();
    brg_revolve(c);
}

void brg_envelope_plain_lines_first(double B, double D, double r)
{
    int c = contour_begin();
    brg_cline(0, 0, 0, D / 2 - r);
    brg_cline(B, 0, B, D / 2 - r);
    brg_cline(r, D / 2, B - r, D / 2);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    contour_end();
    brg_revolve(c);
}

// Each ball is allotted 1.25 Dw of the pitch circle, which leaves about a quarter of its diameter
// free to the next one. Dpw = 65 and Dw = 9 give 204.2 / 11.25 = 18.15, so 18 balls at 0.349 rad.
// The step comes from the count after capping, so a capped row still spreads over the full circle.
void brg_element_count(double Dpw, double Dw, int cap, int32_t* count, double* step)
{
    // trunc_to_int gives 0 for an infinite or undefined quotient; a negative
    // one (D below d) counts as no balls too.
    int z = trunc_to_int((Dpw * BRG_PI) / ((5 * Dw) / 4));
    if (z < 0) z = 0;
    if (z > cap) z = cap;
    *count = z;
    *step = z > 0 ? BRG_TWO_PI / z : 0.0;
}

BrgFaceLines brg_face_lines(char code)
{
    // Starting from zero makes a code without a case draw nothing. No case sets both full and
    // stubs for the same face.
    BrgFaceLines f = {};
    switch (code) {
    case '0': f.left_full = f.right_full = 1; break;
    case '1': f.left_stubs = f.right_stubs = 1; break;
    case '3': f.left_full = f.right_stubs = 1; break;
    case '4': f.left_full = 1; break;
    case '5': f.left_stubs = f.right_full = 1; break;
    case '6': f.right_full = 1; break;
    case '7': f.left_stubs = 1; break;
    case '8': f.right_stubs = 1; break;
    default: break;
    }
    return f;
}

bool brg_all_finite(const double* v, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i])) return false;
    return true;
}

void brg_spherical_outer_sections(double B, double D, double r, double Rs, double gamma,
                                  double hs, double spacing)
{
    set_pen(1, 1, 1);
    hatch_begin(45, spacing);
    brg_line(r, D / 2, B - r, D / 2);
    brg_line(0, D / 2 - r, 0, hs);
    brg_line(B, D / 2 - r, B, hs);
    // The raceway's ends meet the face lines only if Rs cos(gamma) = B/2 and Rs sin(gamma) = hs;
    // the caller must supply matching values. B = 30, hs = 36 and Rs = 39 go with gamma = 67.38
    // degrees.
    brg_arc(B / 2, 0, Rs, gamma, 180 - gamma);
    brg_arc(r, D / 2 - r, r, 90, 180);
    brg_arc(B - r, D / 2 - r, r, 0, 90);
    hatch_end();
    set_pen(1, 1, 1);
    hatch_begin(45, spacing);
    brg_line(r, -D / 2, B - r, -D / 2);
    brg_line(0, -(D / 2 - r), 0, -hs);
    brg_line(B, -(D / 2 - r), B, -hs);
    // Below the axis an arc from a1 to a2 becomes 360 - a2 to 360 - a1, which keeps the smaller
    // angle first: 67.38 to 112.62 turns into 247.38 to 292.62.
    brg_arc(B / 2, 0, Rs, 180 + gamma, 360 - gamma);
    brg_arc(r, -(D / 2 - r), r, 180, 270);
    brg_arc(B - r, -(D / 2 - r), r, 270, 360);
    hatch_end();
}

void brg_face_marks(double B, double M1, double M2)
{
    out_point(B, 0);
    for (double m : {M1, M2}) {
        out_point(0, m / 2);
        out_point(0, -m / 2);
        out_point(B, m / 2);
        out_point(B, -m / 2);
    }
}

void brg_recessed_faces(double B, double D, double r, double y_left, double y_right, double y1,
                        double y2)
{
    // For B = 20 the recess floors lie at x = 2 and x = 18. These two polylines leave the bore and
    // outside open; brg_body_outline supplies those pieces, so y_left has to equal its d/2 + r + k
    // and y_right its d/2 + r.
    const double left[12] = {0, y_left, 0, y1, 0.1 * B, y1, 0.1 * B, y2, 0, y2, 0, D / 2 - r};
    contour_polyline(6, left);
    const double right[12] = {B, y_right, B, y1, 0.9 * B, y1, 0.9 * B, y2, B, y2, B, D / 2 - r};
    contour_polyline(6, right);
}

void brg_ball_pairs(int contour, double x1, double x2, double radius, int count, double step)
{
    // A new solid is revolved for each ball, because each one is placed once; the contour is
    // reused throughout. Counting from 1 puts the last pair at the full turn when step is 2 pi /
    // count.
    for (int i = 1; i <= count; i++) {
        double y = radius * cos(i * step), z = radius * sin(i * step);
        solid_place(brg_revolve(contour), 0, 0, 0, x1, y, z);
        solid_place(brg_revolve(contour), 0, 0, 0, x2, y, z);
    }
}

void brg_face_closing(char choice, double B, double d, double r)
{
    if (choice == '0') {
        brg_line_m(0, d / 2 + r, 0, 0);
        brg_line_m(B, d / 2 + r, B, 0);
    } else if (choice == '1') {
        brg_line_m(0, d / 2, 0, d / 2 + r);
        brg_line_m(B, d / 2, B, d / 2 + r);
    }
}

void brg_body_outline(double B, double D, double d, double r, double k)
{
    brg_cline(r, D / 2, B - r, D / 2);
    // The taper offset k is applied at x = r and has run out at B - r. The left bore arc's centre
    // is raised by the same k so that the arc still meets the line's end at (r, d/2 + k); changing
    // only one of them would open the contour.
    brg_cline(r, d / 2 + k, B - r, d / 2);
    brg_carc(r, d / 2 + r + k, r, 180, 270);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    brg_carc(B - r, d / 2 + r, r, 270, 360);
}
