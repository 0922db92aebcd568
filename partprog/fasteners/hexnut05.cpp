// hexnut05: cap nut, a hex nut chamfered on both faces and closed by a
// cylindrical cap of diameter s with a rounded end.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/shared/hex_across_corners.h"

#include <cmath>

// The same solid in both classes: the prism from s joined with the cap
// from 0.99 s, bored through the cap's end.
static void solids(double d, double h, double m, double s, double t)
{
    double rc = 0.99 * s / 2;
    for (int cls : {1, 2}) {
        set_solid_class(cls);
        int k1 = contour_begin();
        fst_cpoly_hexagon_points(s);
        contour_end();
        int k2 = contour_begin();
        fst_carc(h - t, rc - t, t, 0, 90);
        fst_cpoly({h, rc - t, h, 0});
        fst_cpoly({h - t, rc, m - 0.1, rc, m - 0.1, 0});
        contour_end();
        int k3 = contour_begin();
        fst_carc(0, 0, d / 2, 0, 360);
        contour_end();
        int P = fst_extrude(k1, m);
        int Q = fst_revolve(k2);
        int B = fst_extrude(k3, h + 0.1);
        solid_swap_axes(P, 'z', 'x');
        solid_place(P, 0, FST_HALF_PI, 0, 0, 0, 0);
        solid_place(Q, 0, 0, 0, -0.1, 0, 0);
        solid_place(B, 0, FST_HALF_PI, 0, -0.1, 0, 0);
        solid_combine(1, P, Q);
        solid_combine(0, P, B);
    }
}

int hexnut05_body()
{
    double d = part_dim(0), h = part_dim(1), m = part_dim(2), s = part_dim(4), e = part_dim(5), d1 = part_dim(7);
    double k = tan(FST_RAD30) * (e - s) / 2;  // depth of the corner chamfers
    double t = s / 2 - 1.1 * d / 2;           // radius of the cap's rounded end
    if (part_mode == 1) {
        solids(d, h, m, s, t);
        return 0;
    }
    char code = part_sel_char(0);
    if (code == '0') {
        double E = e / 2;
        set_pen(7, 0, 1);
        fst_poly({0, -3 * e / 8, 0, 3 * e / 8});
        fst_poly({m, -3 * e / 8, m, 3 * e / 8});
        fst_hex_corner_edges(k, m - k, E);
        fst_hex_face_outer_curve(k, 0, E);
        fst_hex_face_outer_curve(m - k, m, E);
        fst_hex_face_middle_curve(k, 0, E);
        fst_hex_face_middle_curve(m - k, m, E);
        fst_arc(h - t, s / 2 - t, t, 0, 90);
        fst_arc(h - t, -(s / 2 - t), t, 270, 360);
        fst_poly({h, s / 2 - t, h, -(s / 2 - t)});
        // The cap's cylinder ends in the middle of the top chamfer zone.
        fst_poly_m({h - t, s / 2, m - k / 2, s / 2});
    } else if (code == '1') {
        set_pen(7, 0, 1);
        fst_poly_hexagon_points(s);
        fst_circle(d1 / 2);
        fst_circle(s / 2);
        // Written as computed, also when the cap is longer than s/2.
        fst_circle(s / 2 - (h - m));
        set_pen(1, 0, 1);
        fst_arc(0, 0, d / 2, -100, 190);
    }
    return 0;
}

PART_PROGRAM(hexnut05_body)
