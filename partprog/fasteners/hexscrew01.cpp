// hexscrew01: hexagon head screw on a round flange with a radiused rim.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/shared/hex_across_corners.h"

#include <cmath>

static void solids(double d, double L, double b, double k, double s, double dc, double c, double d3, double de)
{
    if (b > L - 0.1) b = L - 0.1;
    double ch = (d - d3) / 2;

    // The envelope runs from -k/10 to the tip, whatever the head.
    set_solid_class(8);
    fst_revolve(fst_contour_poly({-k / 10, 0, -k / 10, de / 2, L, de / 2, L, 0}));

    // The prism, 0.9 k long, laid along the axis from -k to -k/10.
    auto place_head = [&](int solid) { solid_place(solid, 0, 4.712388980384691, 0, -0.1 * k, 0, 0); };

    set_solid_class(1);
    int sc = fst_contour_poly({-0.1 * k, 0, -0.1 * k, d / 2, L - b, d / 2, L, d / 2, L, 0});
    int h = contour_begin();
    fst_cpoly_hexagon_points(s);
    contour_end();
    int f = fst_contour_poly({-c, 0, -c, dc / 2, 0, dc / 2, 0, 0});
    int shank = fst_revolve(sc);
    int head = fst_extrude(h, 0.9 * k);
    int flange = fst_revolve(f);
    place_head(head);
    solid_combine(1, shank, head);
    solid_combine(1, shank, flange);

    set_solid_class(2);
    double t25 = tan(FST_RAD25);
    sc = fst_contour_poly({-k / 10, 0, -k / 10, d / 2, L - b, d / 2, L - ch, d / 2, L, d / 2 - ch, L, 0});
    h = contour_begin();
    fst_cpoly_hexagon_points(s);
    contour_end();
    int cc = fst_contour_poly({0, 0, t25 * s, s, -2.1 * s, s, -2.1 * s, 0, 0, 0});
    // The flange's rim rounded c/2 from the bearing face round to 150°, and
    // its conical top down to the axis.
    f = contour_begin();
    fst_cpoly({0, 0, 0, dc / 2 - c / 2});
    fst_carc(-c / 2, dc / 2 - c / 2, c / 2, 0, 150);
    fst_cpoly({-c / 2 - cos(FST_RAD30) * c / 2, dc / 2 - c / 2 + sin(FST_RAD30) * c / 2, -sin(FST_RAD30) * dc / 2,
               0});
    contour_end();
    shank = fst_revolve(sc);
    head = fst_extrude(h, 0.9 * k);
    int cutter = fst_revolve(cc);
    flange = fst_revolve(f);
    place_head(head);
    // The cone meets the top face at radius s/2 and cuts the corners at 25°.
    solid_place(cutter, 0, 0, 0, -k - t25 * s / 2, 0, 0);
    solid_combine(1, shank, head);
    solid_combine(0, shank, cutter);
    solid_combine(1, shank, flange);
}

int hexscrew01_body()
{
    double d = part_dim(0), L = part_dim(1), b = part_dim(2), k = part_dim(3), s = part_dim(4);
    double dc = part_dim(5), c = part_dim(7), d3 = part_dim(10), de = part_dim(13);
    if (part_mode == 1) {
        solids(d, L, b, k, s, dc, c, d3, de);
        return 0;
    }
    double ch = (d - d3) / 2, E, h;
    fst_hex_corner_sizes(s, &E, &h);
    char code = part_sel_char(0);
    if (code == '0') {
        // The thread shown: longer for long screws of the usual sizes; a
        // thread longer than the screw ends 0.2 d from the bearing face.
        double X = b;
        if (L >= 150 && d < 60) X = b + 6;
        if (b > L) X = L - 0.2 * d;
        fst_bolt_shank_view(d, L, k, ch, X, d3 / 2);
    }
    if (code == '0' || code == '1') {
        set_pen(7, 0, 1);
        fst_points({0, 0, -k, 0});
        fst_hex_across_corners(-k, -k + h, -c - h, -c - 2 * h, E);
        fst_hex_flange(-1, c, dc, -c - h, E);
    } else if (code == '2') {
        // Written before any pen is set: the runtime's starting pen.
        out_point(0, 0);
        set_pen(7, 0, 1);
        fst_poly_hexagon_points(s);
        fst_circle(s / 2);
        fst_circle(dc / 2);
    }
    return 0;
}

PART_PROGRAM(hexscrew01_body)
