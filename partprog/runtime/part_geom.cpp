// Plane-geometry and string helpers that the bodies use while they compute
// their outlines.
#include "partprog/runtime/part_internal.h"

#include <climits>
#include <cmath>

// Pure plane geometry on caller-supplied arrays, plus two string searches and the hatch spacing
// rule. Most functions only compute and return through pointers or in place; out_rounded_rect
// alone draws, through out_polyline and out_arc. The module's own state is hatch_spacing, while
// the origin and the unit flag are read from the runtime's globals. Divisions by zero are left to
// floating point, so a crossing that does not exist comes out as a non-finite number that the
// output checks refuse.
double hatch_spacing = 0.0;

void geom_reset()
{
    hatch_spacing = 0.0;
}

void swap_doubles(double* a, double* b)
{
    double t = *a;
    *a = *b;
    *b = t;
}

void hatch_spacing_for_size(double size, double* spacing)
{
    // Only the local copy is converted. A size of 0.2 inch becomes 5.08 and gets spacing 0.8.
    if (part_units_mm == 0) size *= 25.4;
    if (size < 3)
        *spacing = 0.5;
    else if (size < 6)
        *spacing = 0.8;
    else if (size < 10)
        *spacing = 1.0;
    else
        *spacing = size / 10;
}

void set_hatch_spacing(double size)
{
    hatch_spacing_for_size(size, &hatch_spacing);
}

const char* find_char(const char* s, int c)
{
    // Unlike strchr, a search for the terminator finds nothing.
    if (!s || c == 0) return nullptr;
    for (; *s; s++)
        if (*s == (char)c) return s;
    return nullptr;
}

const char* find_last_char(const char* s, int c)
{
    const char* last = nullptr;
    // Each hit is a character before the terminator, so p + 1 is still inside the string. In
    // "a.b.c" the hits for '.' are at 1 and 3, and 3 is kept.
    for (const char* p = find_char(s, c); p; p = find_char(p + 1, c)) last = p;
    return last;
}

void hexagon_points(double s, double out[14])
{
    // 1.154 rather than 2/sqrt(3): the outline every nut and bolt head of
    // the part library has always been drawn with.
    double k = 1.154 * s;
    // For s = 10, k is 11.54: the side corners lie at x = -5.77 and 5.77, the others at x = -2.885
    // and 2.885 with y = 5 or -5. The first point is repeated at the end to close the outline.
    const double pts[14] = {-k / 2, 0,      -k / 4, s / 2,  k / 4,  s / 2, k / 2, 0,
                            k / 4,  -s / 2, -k / 4, -s / 2, -k / 2, 0};
    memcpy(out, pts, sizeof pts);
}

void circle_cross_vertical(const double circle[3], double x, double* y_a, double* y_b)
{
    // Square of half the chord. Circle (0, 0, 5) and x = 3 give d = 16, so the results are 4 and
    // -4; a tangent gives d = 0 and the same value twice.
    double d = circle[2] * circle[2] - (x - circle[0]) * (x - circle[0]);
    if (d < 0) {
        *y_a = *y_b = 0.0;
        return;
    }
    *y_a = circle[1] + sqrt(d);
    *y_b = circle[1] - sqrt(d);
}

void circle_cross_horizontal(const double circle[3], double y, double* x_a, double* x_b)
{
    double d = circle[2] * circle[2] - (y - circle[1]) * (y - circle[1]);
    if (d < 0) {
        *x_a = *x_b = 0.0;
        return;
    }
    *x_a = circle[0] + sqrt(d);
    *x_b = circle[0] - sqrt(d);
}

void circle_cross_vertical_at_origin(const double circle[3], double x, double* y_a, double* y_b)
{
    // Circle and line shifted alike along x: only the y results move.
    double d = circle[2] * circle[2] - (x - circle[0]) * (x - circle[0]);
    if (d < 0) {
        *y_a = *y_b = 0.0;
        return;
    }
    *y_a = circle[1] + origin_y + sqrt(d);
    *y_b = circle[1] + origin_y - sqrt(d);
}

void out_rounded_rect(double x1, double x2, double y1, double y2, double r)
{
    // The corners may come in any order. After the swaps, adding r to the lower bounds and
    // subtracting it from the upper ones moves inwards.
    if (x1 > x2) swap_doubles(&x1, &x2);
    if (y1 > y2) swap_doubles(&y1, &y2);
    // For x 0 to 10, y 0 to 6 and r = 1, the left side runs from (0, 1) to (0, 5), and each arc
    // starts or ends where a side does.
    const double sides[4][4] = {{x1, y1 + r, x1, y2 - r},
                                {x2, y1 + r, x2, y2 - r},
                                {x1 + r, y2, x2 - r, y2},
                                {x1 + r, y1, x2 - r, y1}};
    for (const auto& side : sides) out_polyline(2, side);
    const double arcs[4][5] = {{x1 + r, y1 + r, r, 180, 270},
                               {x1 + r, y2 - r, r, 90, 180},
                               {x2 - r, y2 - r, r, 0, 90},
                               {x2 - r, y1 + r, r, 270, 360}};
    for (const auto& arc : arcs) out_arc(arc);
}

void line_cross(const double lines[8], double* x, double* y)
{
    const double x1 = lines[0], y1 = lines[1], x2 = lines[2], y2 = lines[3];
    const double x3 = lines[4], y3 = lines[5], x4 = lines[6], y4 = lines[7];
    double m = (y4 - y3) / (x4 - x3), b2 = y3 - m * x3;
    if (x2 == x1) {  // the normal is the horizontal through P1
        *y = y1;
        *x = (y1 - b2) / m;
        return;
    }
    // With P3P4 vertical as well, the two lines are parallel, and NAN marks that there is no
    // crossing.
    if (y2 == y1) {  // the normal is the vertical through P1
        *x = x1;
        *y = x4 == x3 ? NAN : m * x1 + b2;
        return;
    }
    // The normal has the negative reciprocal slope. P1 (0, 0), P2 (1, 1) and the line y = 2 give k
    // = -1, b1 = 0, m = 0, b2 = 2, hence x = 2 / -1 = -2 and y = 2.
    double k = -1.0 / ((y2 - y1) / (x2 - x1)), b1 = y1 - k * x1;
    if (x4 == x3) {
        *x = x3;
        *y = k * x3 + b1;
        return;
    }
    *x = (b2 - b1) / (k - m);
    *y = k * *x + b1;
}

void line_cross_alt(const double lines[8], double* x, double* y)
{
    const double x1 = lines[0], y1 = lines[1], x2 = lines[2], y2 = lines[3];
    const double x3 = lines[4], y3 = lines[5], x4 = lines[6], y4 = lines[7];
    // Slopes are taken before the vertical cases are known. A vertical line's slope is unusable,
    // so each branch below uses only the slope of the other line.
    double m1 = (y2 - y1) / (x2 - x1), b1 = y1 - m1 * x1;
    double m2 = (y4 - y3) / (x4 - x3), b2 = y3 - m2 * x3;
    if (x2 == x1) {
        *x = x1;
        *y = m2 * x1 + b2;
    } else if (x4 == x3) {
        *x = x3;
        *y = m1 * x3 + b1;
    } else {
        *x = (b2 - b1) / (m1 - m2);
        *y = m1 * *x + b1;
    }
}

void mirror_y(int n, double* xy)
{
    for (int i = 0; i < n; i++) xy[2 * i + 1] = -xy[2 * i + 1];
}

void mirror_y_about_origin(int n, double* xy)
{
    // Mirrors and shifts in one step: with origin_y = 10, y = 3 becomes 7. The result already
    // contains the origin, so a call that adds it again would shift it twice.
    for (int i = 0; i < n; i++) xy[2 * i + 1] = origin_y - xy[2 * i + 1];
}

void mirror_x(int n, double* xy)
{
    for (int i = 0; i < n; i++) xy[2 * i] = -xy[2 * i];
}

void mirror_x_about_origin(int n, double* xy)
{
    for (int i = 0; i < n; i++) xy[2 * i] = origin_x - xy[2 * i];
}

double sqrt_clamped(double v)
{
    return v > 0.0 ? sqrt(v) : 0.0;  // also 0 for NaN
}

int trunc_to_int(double v)
{
    // The open bounds admit what truncates into range: 2147483647.9 gives 2147483647. The negated
    // form also catches NaN, and the test must come first because converting an out-of-range
    // double to int is undefined.
    if (!(v > (double)INT_MIN - 1.0 && v < (double)INT_MAX + 1.0)) return 0;
    return (int)v;
}
