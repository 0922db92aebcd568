// Drawing and modelling steps shared by the fastener and small-part programs.
#include "partprog/shared/fastener_draw.h"

#include "partprog/runtime/part_runtime.h"

#include <cmath>

// Polylines of these parts have a handful of points; longer lists are a
// programming error and are cut rather than overrun.
static const int k_max_points = 32;

// Copies at most 64 values into out, which must have room for them, and returns the number of
// whole pairs. An odd last value is dropped by the integer division: 5 values give 2 points.
static int copy_points(std::initializer_list<double> xy, double* out)
{
    int n = 0;
    for (double v : xy) {
        if (n == 2 * k_max_points) break;
        out[n++] = v;
    }
    return n / 2;
}

void fst_poly(std::initializer_list<double> xy)
{
    double p[2 * k_max_points];
    int n = copy_points(xy, p);
    out_polyline(n, p);
}

void fst_poly_m(std::initializer_list<double> xy)
{
    double p[2 * k_max_points];
    int n = copy_points(xy, p);
    out_polyline(n, p);
    // mirror_y changes p in place, so the points as given have to be written before this call.
    mirror_y(n, p);
    out_polyline(n, p);
}

void fst_poly_mx(std::initializer_list<double> xy)
{
    double p[2 * k_max_points];
    int n = copy_points(xy, p);
    out_polyline(n, p);
    mirror_x(n, p);
    out_polyline(n, p);
}

void fst_arc(double cx, double cy, double r, double a1, double a2)
{
    const double arc[5] = {cx, cy, r, a1, a2};
    out_arc(arc);
}

void fst_circle(double r)
{
    fst_arc(0, 0, r, 0, 360);
}

void fst_arc3p(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double pts[6] = {x1, y1, x2, y2, x3, y3};
    out_arc3p(pts);
}

void fst_points(std::initializer_list<double> xy)
{
    const double* p = xy.begin();
    // Reads the list directly, so the 32-point cut does not apply here. Testing i + 1 keeps an
    // empty list from wrapping the unsigned size and skips an unpaired last value.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) out_point(p[i], p[i + 1]);
}

void fst_poly_hexagon_points(double s)
{
    double hex[14];
    hexagon_points(s, hex);
    out_polyline(7, hex);
}

void fst_cpoly(std::initializer_list<double> xy)
{
    double p[2 * k_max_points];
    int n = copy_points(xy, p);
    contour_polyline(n, p);
}

void fst_carc(double cx, double cy, double r, double a1, double a2)
{
    const double arc[5] = {cx, cy, r, a1, a2};
    contour_arc(arc);
}

int fst_contour_poly(std::initializer_list<double> xy)
{
    int id = contour_begin();
    // fst_cpoly adds to the open contour, so it has to run between begin and end.
    fst_cpoly(xy);
    contour_end();
    return id;
}

int fst_revolve(int contour)
{
    return solid_from_contour(1, contour, 360, FST_COLOUR);
}

int fst_extrude(int contour, double length)
{
    return solid_from_contour(2, contour, length, FST_COLOUR);
}

void fst_cpoly_hexagon(double s)
{
    double e = s / cos(FST_RAD30);
    double h = cos(FST_RAD30) * e / 2;
    fst_cpoly({-e / 2, 0, -e / 4, h, e / 4, h, e / 2, 0, e / 4, -h, -e / 4, -h, -e / 2, 0});
}

void fst_cpoly_hexagon_points(double s)
{
    double hex[14];
    hexagon_points(s, hex);
    contour_polyline(7, hex);
}

int fst_contour_corner_cutter(double s, int upper)
{
    // With s = 10, q is 10.1, a about 2.92 and ya, which equals q / 4, about 2.53. The slanted
    // edge from (a / 2, ya) to (-a, q) then crosses x = 0 at y = 5.05, just outside the flats.
    double q = 1.01 * s;
    double a = (q / 2) / tan(FST_RAD60);
    double ya = tan(FST_RAD60) * a / 2;
    if (upper) return fst_contour_poly({a / 2, 0, a / 2, ya, -a, q, 2 * a, q, 2 * a, 0});
    return fst_contour_poly({-2 * a, 0, -2 * a, q, a, q, -a / 2, ya, -a / 2, 0});
}

double fst_atan_ratio(double num, double den)
{
    // atan sees only the quotient, so the quadrant is lost: (-1, -1) gives pi/4 just as (1, 1)
    // does.
    if (den != 0) return atan(num / den);
    if (num > 0) return FST_PI / 2;
    if (num < 0) return -FST_PI / 2;
    return 0.0;
}

double fst_div_or(double num, double den, double fallback)
{
    if (den == 0) return fallback;
    double q = num / den;
    // Catches a quotient that overflows, such as 1e200 / 1e-200, and a NaN operand, which passes
    // the zero test.
    return std::isfinite(q) ? q : fallback;
}

double fst_finite_or(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}
