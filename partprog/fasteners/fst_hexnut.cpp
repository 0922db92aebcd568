// Hex nut chamfered at 30° on both faces.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Where the chamfer cone meets the three visible flats: curves from the edge
// ends at x through the middle of each flat on the face at xf.
static void chamfer_curves(double x, double xf, double E)
{
    fst_arc3p(x, E, xf, 3 * E / 4, x, E / 2);
    fst_arc3p(x, E / 2, xf, 0, x, -E / 2);
    fst_arc3p(x, -E / 2, xf, -3 * E / 4, x, -E);
}

static void front_view(double d, double m, double E, double k)
{
    fst_poly({0, 3 * E / 4, 0, -3 * E / 4});
    fst_poly({m, 3 * E / 4, m, -3 * E / 4});
    for (double y : {E, E / 2, -E / 2, -E}) fst_poly({k, y, m - k, y});
    chamfer_curves(k, 0, E);
    chamfer_curves(m - k, m, E);
    fst_points({0, -d / 2, 0, d / 2, m, d / 2, m, -d / 2, m, 0});
}

static void top_view(double d, double s, double d1, double E)
{
    fst_poly({-s / 2, -E / 2, -s / 2, E / 2, 0, E, s / 2, E / 2, s / 2, -E / 2, 0, -E, -s / 2, -E / 2});
    fst_nut_top_circles(d, s, d1);
}

void fst_nut_top_circles(double d, double s, double d1)
{
    fst_circle(d1 / 2);
    fst_circle(s / 2);
    set_pen(1, 1, 1);
    fst_arc(0, 0, d / 2, 250, 560);
}

static void solids(double d, double m, double s)
{
    set_solid_class(1);
    int c1 = contour_begin();
    fst_cpoly_hexagon(s);
    fst_carc(0, 0, d / 2, 0, 360);
    contour_end();
    int s1 = fst_extrude(c1, m);
    solid_swap_axes(s1, 'z', 'x');
    solid_place(s1, 0, FST_HALF_PI, 0, 0, 0, 0);

    // The detailed nut extrudes the same hexagon contour again.
    set_solid_class(2);
    int c2 = fst_contour_corner_cutter(s, 0);
    int c3 = fst_contour_corner_cutter(s, 1);
    int s2 = fst_extrude(c1, m);
    int s3 = fst_revolve(c2);
    int s4 = fst_revolve(c3);
    solid_swap_axes(s2, 'z', 'x');
    solid_place(s2, 0, FST_HALF_PI, 0, 0, 0, 0);
    solid_place(s4, 0, 0, 0, m, 0, 0);
    solid_combine(0, s2, s3);
    solid_combine(0, s2, s4);
}

int fst_hexnut_both_faces()
{
    double d = part_dim(0), m = part_dim(1), s = part_dim(2), d1 = part_dim(3);
    if (part_mode == 1) {
        solids(d, m, s);
        return 0;
    }
    double E = (s / 2) / 0.86602;
    set_pen(7, 1, 1);
    if (part_sel_char(0) == '0')
        front_view(d, m, E, m / 6);
    else
        top_view(d, s, d1, E);
    return 0;
}
