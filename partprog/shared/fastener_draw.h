// Drawing and modelling steps that the screw, nut, washer, pin and ring
// programs repeat: polylines given as coordinate lists (with their mirror
// image), arcs, contours and solids in the colour every part is built in,
// and the guards that keep degenerate catalogue rows finite.
//
// 2D helpers write through the runtime's drawing calls (nothing in 3D mode);
// contour helpers add to the open contour (nothing without one).
#pragma once

#include <initializer_list>

constexpr double FST_PI = 3.141592653589793;
constexpr double FST_HALF_PI = 1.570796326794897;   // as the placements write it
constexpr double FST_DEG = 57.2957795130824;        // degrees per radian
constexpr double FST_DEG_2D = 57.29577951308238;    // the same, as some 2D views write it
constexpr double FST_RAD = 0.0174532925199433;      // radians per degree
constexpr double FST_RAD30 = 0.5235987755982989;
constexpr double FST_RAD60 = 1.0471975511965979;
constexpr double FST_RAD25 = 0.4363323129985825;
constexpr int FST_COLOUR = 7;                        // colour of every solid

// ---------------------------------------------------------------- 2D

// One polyline through the listed x, y pairs.
void fst_poly(std::initializer_list<double> xy);
// The polyline, then at once the same points with y negated.
void fst_poly_m(std::initializer_list<double> xy);
// The polyline, then at once the same points with x negated.
void fst_poly_mx(std::initializer_list<double> xy);
void fst_arc(double cx, double cy, double r, double a1, double a2);
// Full circle of radius r about the origin.
void fst_circle(double r);
// The arc from P1 through P2 to P3 (nothing when they give no circle).
void fst_arc3p(double x1, double y1, double x2, double y2, double x3, double y3);
// Points (x, y) for each listed pair, in order.
void fst_points(std::initializer_list<double> xy);
// The closed 7-point hexagon of the runtime's hexagon_points(s) as one
// polyline.
void fst_poly_hexagon_points(double s);

// ---------------------------------------------------------------- 3D

void fst_cpoly(std::initializer_list<double> xy);
void fst_carc(double cx, double cy, double r, double a1, double a2);
// A whole contour of one polyline; returns its id.
int fst_contour_poly(std::initializer_list<double> xy);
// Full revolution about the x axis; returns the solid id.
int fst_revolve(int contour);
// Extrusion along +z by length; returns the solid id.
int fst_extrude(int contour, double length);
// Hexagon of width across flats s as the 3D heads and nuts have it
// (corners at x = +-s / cos 30 / 2, flats at y = +-s/2), a polyline of the
// open contour.
void fst_cpoly_hexagon(double s);
// The runtime's hexagon_points(s) (corners at x = +-1.154 s / 2), a polyline
// of the open contour.
void fst_cpoly_hexagon_points(double s);
// Revolved cutter that chamfers the corners of a nut or head face at 30°:
// the contour of the cone whose slanted edge meets the face plane at radius
// 1.01 s / 2.  upper = 0 cuts the face at x = 0 from below, 1 the mirror
// image in x (placed onto the far face by the caller).  Returns the contour.
int fst_contour_corner_cutter(double s, int upper);

// ---------------------------------------------------------------- guards

// atan(num / den) in radians, with den = 0 taken as the limit (+-pi/2, or 0
// when num is 0 too) instead of a quotient that is not a number.
double fst_atan_ratio(double num, double den);
// num / den, or fallback when den is 0 or the quotient is not finite.
double fst_div_or(double num, double den, double fallback);
// v when finite, else fallback.
double fst_finite_or(double v, double fallback);
