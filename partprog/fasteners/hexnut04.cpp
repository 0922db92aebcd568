// hexnut04: hex nut on a round collar of diameter dw with a rounded rim,
// joined to the hexagon by a cone; the top face chamfered at 30°.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/shared/hex_across_corners.h"

#include <cmath>

static void solids(double m, double s, double d1, double dw, double c)
{
    double t30 = tan(FST_RAD30), s30 = sin(FST_RAD30), c30 = cos(FST_RAD30);
    auto hexagon = [&] {
        int k = contour_begin();
        fst_cpoly_hexagon_points(s);
        contour_end();
        return k;
    };
    auto bore = [&] { return fst_contour_poly({-0.1 * m, 0, -0.1 * m, d1 / 2, 1.1 * m, d1 / 2, 1.1 * m, 0}); };
    // The prism is 0.9 m long and starts at 0.1 m.
    auto stand = [&](int prism) {
        solid_swap_axes(prism, 'z', 'x');
        solid_place(prism, 0, FST_HALF_PI, 0, 0.1 * m, 0, 0);
    };

    set_solid_class(1);
    int k1 = hexagon();
    int k2 = fst_contour_poly({0, 0, 0, dw / 2, c, dw / 2, c, 0});
    int k3 = bore();
    int s1 = fst_extrude(k1, 0.9 * m);
    int s2 = fst_revolve(k2);
    int s3 = fst_revolve(k3);
    stand(s1);
    solid_combine(1, s1, s2);
    solid_combine(0, s1, s3);

    // The collar is drawn at the top end, its slanted line tangent to the
    // rim at 150°, and turned over onto the bearing face.
    set_solid_class(2);
    int k4 = hexagon();
    int k5 = contour_begin();
    fst_cpoly({m - c - t30 * dw / 2, 0, m - c / 2 - c30 * c / 2, dw / 2 - c / 2 + s30 * c / 2});
    fst_carc(m - c / 2, dw / 2 - c / 2, c / 2, 0, 150);
    fst_cpoly({m, dw / 2 - c / 2, m, 0});
    contour_end();
    int k6 = bore();
    int k7 = fst_contour_poly({0, 0, t30 * s, s, -s, s, -s, 0});
    int s4 = fst_extrude(k4, 0.9 * m);
    int s5 = fst_revolve(k5);
    int s6 = fst_revolve(k6);
    int s7 = fst_revolve(k7);
    stand(s4);
    // The cutter's cone meets the top face at radius 0.499 s, just inside
    // the flats, its apex on the axis above the face.
    solid_place(s7, 0, 3.141592653589794, 0, t30 * (0.499 * s) + m, 0, 0);
    solid_place(s5, 0, 3.141592653589794, 0, m, 0, 0);
    solid_combine(1, s4, s5);
    solid_combine(0, s4, s7);
    solid_combine(0, s4, s6);
}

int hexnut04_body()
{
    double d = part_dim(0), m = part_dim(1), s = part_dim(2), d1 = part_dim(3), dw = part_dim(5), c = part_dim(7);
    double E, k;
    fst_hex_corner_sizes(s, &E, &k);
    if (part_mode == 1) {
        solids(m, s, d1, dw, c);
        return 0;
    }
    char code = part_sel_char(0);
    if (code == '0') {
        set_pen(7, 0, 1);
        fst_points({0, 0, m, 0});
        // The top face at m; the cone of the collar meets the flats in
        // curves bulging away from the collar.
        fst_hex_across_corners(m, m - k, c + k, c + 2 * k, E);
        fst_hex_flange(1, c, dw, c + k, E);
    } else if (code == '1') {
        // Written before any pen is set: the runtime's starting pen.
        out_point(0, 0);
        set_pen(7, 0, 1);
        fst_circle(s / 2);
        fst_circle(d1 / 2);
        fst_circle(dw / 2);
        fst_poly_hexagon_points(s);
        set_pen(1, 0, 1);
        fst_arc(0, 0, d / 2, -105, 195);
    }
    return 0;
}

PART_PROGRAM(hexnut04_body)
