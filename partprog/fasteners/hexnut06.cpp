// hexnut06: hex nut with a 45° chamfer on the top face down to a bearing
// circle and a small corner chamfer on the lower face.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

static void front_view(double d, double m, double dc, double E, double k, double xc)
{
    fst_poly({0, 3 * E / 4, 0, -3 * E / 4});
    fst_poly({xc, E, m, dc / 2, m, -dc / 2, xc, -E});
    for (double y : {E, E / 2, -E / 2, -E}) fst_poly({k, y, xc, y});
    fst_arc3p(k, E, 0, 3 * E / 4, k, E / 2);
    fst_arc3p(k, E / 2, 0, 0, k, -E / 2);
    fst_arc3p(k, -E / 2, 0, -3 * E / 4, k, -E);
    // The 45° chamfer meets the flats in curves bulging towards the top face.
    fst_arc3p(xc, E, xc + k, 3 * E / 4, xc, E / 2);
    fst_arc3p(xc, E / 2, xc + k, 0, xc, -E / 2);
    fst_arc3p(xc, -E / 2, xc + k, -3 * E / 4, xc, -E);
    fst_points({0, d / 2, 0, -d / 2});
}

static void top_view(double s, double dc, double E)
{
    fst_circle(dc / 2);
    fst_poly({0, -E, -s / 2, -E / 2, -s / 2, E / 2, 0, E, s / 2, E / 2, s / 2, -E / 2, 0, -E});
}

// The bored prism with its 45° top chamfer; with corner, also the lower
// corner chamfer, cut by a cone of 30° to the face that meets the face plane
// at radius 1.01 s / 2.  The cutter's -1 is a fixed coordinate, not a size of
// the nut.
static void chamfered_prism(double d, double m3, double m, double dc, double s, int corner)
{
    double e = 1.154 * s, t30 = tan(FST_RAD30);
    double hex[14];
    hexagon_points(s, hex);
    int a = contour_begin();
    contour_polyline(7, hex);
    contour_end();
    int b = contour_begin();
    fst_carc(0, 0, d / 2, 0, 360);
    contour_end();
    int u = fst_contour_poly({1.01 * m, 0, 1.01 * m, dc / 2, m - (e / 2 - dc / 2), 1.01 * e / 2,
                              2 * m, 1.01 * e / 2, 2 * m, 0});
    int dl = 0;
    if (corner)
        dl = fst_contour_poly({0, 0, t30 * 1.01 * e / 2, 1.01 * e / 2, -1, 1.01 * e / 2, -1, 0});
    int p = fst_extrude(a, m);
    int t = fst_revolve(u);
    int l = corner ? fst_revolve(dl) : 0;
    solid_swap_axes(p, 'z', 'x');
    int h = fst_extrude(b, 1.1 * m3);
    solid_place(p, 0, FST_HALF_PI, 0, 0, 0, 0);
    solid_place(h, 0, FST_HALF_PI, 0, -0.1 * m3, 0, 0);
    if (corner) solid_place(l, 0, 0, 0, -t30 * (1.01 * s / 2), 0, 0);
    solid_combine(0, p, h);
    solid_combine(0, p, t);
    if (corner) solid_combine(0, p, l);
}

static void solids(double d, double m3, double m, double dc, double s)
{
    set_solid_class(1);
    chamfered_prism(d, m3, m, dc, s, 0);
    set_solid_class(2);
    chamfered_prism(d, m3, m, dc, s, 1);
}

int hexnut06_body()
{
    double d = part_dim(0), m3 = part_dim(1), m = part_dim(2), dc = part_dim(3), s = part_dim(4);
    if (part_mode == 1) {
        solids(d, m3, m, dc, s);
        return 0;
    }
    double E = s / 1.73204;
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code == '0')
        front_view(d, m, dc, E, m / 20, m - E + dc / 2);
    else if (code == '1')
        top_view(s, dc, E);
    return 0;
}

PART_PROGRAM(hexnut06_body)
