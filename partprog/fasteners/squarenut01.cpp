// squarenut01: square nut chamfered at 30° on one face.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Front view across corners, from the chamfered face at x = -m to the plain
// face at x = 0.
static void front_view(double d, double m, double s)
{
    double k = tan(FST_RAD25) * (1.414 * s - s) / 2;
    double c = 0.71 * s;
    set_pen(7, 1, 1);
    fst_poly({0, c, 0, -c});
    fst_poly({-m, 0.5 * c, -m, -0.5 * c});
    for (double y : {0.0, c, -c}) fst_poly({0, y, -m + k, y});
    fst_arc3p(-m + k, c, -m, 0.5 * c, -m + k, 0);
    fst_arc3p(-m + k, -c, -m, -0.5 * c, -m + k, 0);
    fst_points({-m, -d / 2, -m, d / 2, 0, d / 2, 0, -d / 2, 0, 0});
}

static void top_view(double d, double s, double d1)
{
    double c = (s / 2) * 1.4142135;
    fst_poly({c, 0, 0, -c, -c, 0, 0, c, c, 0});
    fst_nut_top_circles(d, s, d1);
}

// Only the face at the prism's start is chamfered in 3D.
static void solids(double d, double m, double s)
{
    set_solid_class(1);
    int c1 = contour_begin();
    fst_cpoly({s / 2, s / 2, s / 2, -s / 2, -s / 2, -s / 2, -s / 2, s / 2, s / 2, s / 2});
    fst_carc(0, 0, d / 2, 0, 360);
    contour_end();
    int s1 = fst_extrude(c1, m);
    solid_swap_axes(s1, 'z', 'x');
    solid_place(s1, 0, FST_HALF_PI, 0, 0, 0, 0);

    set_solid_class(2);
    int c2 = fst_contour_corner_cutter(s, 0);
    int s2 = fst_extrude(c1, m);
    int s3 = fst_revolve(c2);
    solid_swap_axes(s2, 'z', 'x');
    solid_place(s2, 0, FST_HALF_PI, 0, 0, 0, 0);
    solid_combine(0, s2, s3);
}

int squarenut01_body()
{
    double d = part_dim(0), m = part_dim(1), s = part_dim(2), d1 = part_dim(3);
    if (part_mode == 1) {
        solids(d, m, s);
        return 0;
    }
    set_pen(7, 1, 1);
    if (part_sel_char(0) == '0')
        front_view(d, m, s);
    else
        top_view(d, s, d1);
    return 0;
}

PART_PROGRAM(squarenut01_body)
