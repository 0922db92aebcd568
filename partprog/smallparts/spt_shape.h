// Outline element lists of the prismatic small parts (steel sections, bar
// stock, hollow sections, keys): one list serves the 2D outline, the hatch
// boundary and the 3D contour, and the views that draw them.
#pragma once

#include <initializer_list>

constexpr int SPT_SHAPE_MAX_ELEMENTS = 32;
constexpr int SPT_SHAPE_MAX_POINTS = 16;  // of one polyline

struct SptElement {
    int is_arc;   // 1: v = centre x, centre y, radius, start, end
    int n;        // points of a polyline
    double v[2 * SPT_SHAPE_MAX_POINTS];
};

struct SptShape {
    int n = 0;
    SptElement e[SPT_SHAPE_MAX_ELEMENTS];

    // A polyline through the listed x, y pairs (cut at 16 points).
    SptShape& poly(std::initializer_list<double> xy);
    SptShape& poly_n(int n, const double* xy);
    SptShape& arc(double cx, double cy, double r, double a1, double a2);
};

// The elements as 2D records (or hatch boundary elements inside a hatch).
void spt_shape_draw(const SptShape& s);
// The elements into the open contour.
void spt_shape_contour(const SptShape& s);

// A steel section's view: pen (7, 1, 1); for code '0' and '1' the outline
// and the points, and for '1' a hatch at 45 with pen (1, 1, 1), its
// spacing for hatch_size, over boundary.  Other codes: nothing after the pen.
void spt_section_view(const SptShape& outline, std::initializer_list<double> points,
                      const SptShape& boundary, double hatch_size);
// A bar's view: pen (7, 1, 1), the points, the outline; for every code but
// '0' then a hatch at 45 with pen (1, 0, 1), its spacing for hatch_size,
// over the outline.
void spt_stock_view(const SptShape& outline, std::initializer_list<double> points,
                    double hatch_size);
// The prism: with set_class, class 1 first; one contour of the shape,
// extruded along z by length in colour 7.  Returns the solid id.
int spt_prism(const SptShape& contour, double length, int set_class);
