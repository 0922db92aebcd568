// Drawing and modelling steps that every bearing generator repeats: 2D
// lines with their mirror image below the axis, contour pieces, revolved
// solids, the rolling-element count, and the face lines of the section code.
//
// All in the bearing's profile plane: x along the axis, y the radius.
#pragma once

#include <cstdint>

constexpr double BRG_PI = 3.14159265358979;
constexpr double BRG_TWO_PI = 6.28318530717958;
constexpr double BRG_DEG = 57.2957795130824;     // degrees per radian
constexpr double BRG_DEG_2D = 57.29577951308238; // the same, as the 2D views write it

// ---------------------------------------------------------------- 2D

// One two-point polyline.
void brg_line(double x1, double y1, double x2, double y2);
// The line, then at once the same line with y negated.
void brg_line_m(double x1, double y1, double x2, double y2);
// The n points, then the same points with y negated (p is left negated).
void brg_poly_m(int n, double* p);
void brg_arc(double cx, double cy, double r, double a1, double a2);
// The arc through three points (nothing when they give no circle).
void brg_arc3p(double x1, double y1, double x2, double y2, double x3, double y3);
// The arc through three points, then the same with every y negated.
void brg_arc3p_m(double x1, double y1, double x2, double y2, double x3, double y3);

// ---------------------------------------------------------------- 3D

void brg_cline(double x1, double y1, double x2, double y2);
void brg_carc(double cx, double cy, double r, double a1, double a2);
// Full revolution of a contour in colour 7; returns the solid id.
int brg_revolve(int contour);

// Class-8 envelope with corner radius re and each side face divided at the
// radii m1 and m2: arcs, left face, right face, outside.
void brg_envelope_split(double B, double D, double re, double m1, double m2);
// Class-8 envelope without face divisions, arcs written first.
void brg_envelope_plain_arcs_first(double B, double D, double r);
// The same, the lines written first.
void brg_envelope_plain_lines_first(double B, double D, double r);

// Balls (rollers) in one row: trunc(pi Dpw / (5 Dw / 4)) capped at cap; 0
// when the quotient has no meaning (Dw zero or negative, NaN, infinity).
// The pitch is 2 pi / count, or 0 for no balls (it is then never used).
void brg_element_count(double Dpw, double Dw, int cap, int32_t* count, double* step);

// ---------------------------------------------------------------- choices

// Face lines across the bore chosen by a section code: for each side face
// "full" (one line across the bore) or "stubs" (the corner heights only).
struct BrgFaceLines {
    int32_t left_full, left_stubs, right_full, right_stubs;
};
// '0' both full, '1' all stubs, '3' left full + right stubs, '4' left full,
// '5' left stubs + right full, '6' right full, '7' left stubs, '8' right
// stubs; '2' and every other character none.
BrgFaceLines brg_face_lines(char code);

// True when all n values are finite numbers.  Generators check their derived
// sizes with it and write nothing for inputs their formulas have no value for.
bool brg_all_finite(const double* v, int n);

// The two hatched sections (45 degrees, upper then lower, pen (1, 1, 1)) of
// an outer ring with a spherical raceway of radius Rs centred at (B/2, 0)
// that meets the side faces at the radius hs, ending at gamma degrees.
void brg_spherical_outer_sections(double B, double D, double r, double Rs, double gamma,
                                  double hs, double spacing);

// The nine point marks of a bearing's side faces: (B, 0), then (0, +-M1/2),
// (B, +-M1/2), (0, +-M2/2), (B, +-M2/2).
void brg_face_marks(double B, double M1, double M2);

// The two side faces of a two-ring body (class 1) with the gap between the
// rings recessed 0.1 B deep: from the bore corners (y_left at x = 0,
// y_right at x = B) up to the shoulder y1, into the recess up to y2, and
// out to the outside corner D/2 - r.
void brg_recessed_faces(double B, double D, double r, double y_left, double y_right, double y1,
                        double y2);

// Two rows of balls (or any element) from one contour, placed in pairs at
// x1 and x2 on the circle of the given radius: pair i (1 to count) at the
// angle i step.
void brg_ball_pairs(int contour, double x1, double x2, double radius, int count, double step);

// The side faces closed by a face-closing choice: '0' down to the axis,
// '1' the short pieces between the bore and the corner arcs.
void brg_face_closing(char choice, double B, double d, double r);

// The rest of a two-ring body's contour: outside line, bore line (rising by
// k towards x = 0 for a tapered bore), then the corner arcs at the bore and
// the outside, left bore, left outside, right outside, right bore.
void brg_body_outline(double B, double D, double d, double r, double k);
