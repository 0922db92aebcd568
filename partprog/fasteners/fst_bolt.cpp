// Bolt with a plain shank, a partial or full thread and a chamfered thread
// end, under a square or a hexagon head.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

struct BoltSizes {
    double d, L, b, k, s, d1, dh;
    double t;   // thread depth, also the length of the 45° end chamfer
    double kc;  // chamfer depth at the corners of the square head
    double e;   // width across corners of the hexagon in 2D
};

static void head_side_view(FstBoltHead head, const BoltSizes& z)
{
    double k = z.k, s = z.s;
    set_pen(7, 1, 1);
    if (head == FST_HEAD_SQUARE) {
        double c = 0.71 * s, kc = z.kc;
        fst_poly({0, c, 0, -c});
        fst_poly({-k, 0.5 * c, -k, -0.5 * c});
        for (double y : {0.0, c, -c}) fst_poly({0, y, -k + kc, y});
        fst_arc3p(-k + kc, c, -k, 0.5 * c, -k + kc, 0);
        fst_arc3p(-k + kc, -c, -k, -0.5 * c, -k + kc, 0);
        return;
    }
    fst_hex_head_side(k, z.e);
}

void fst_hex_head_side(double k, double e)
{
    double xa = -k + e / 16;
    fst_poly({xa, e / 2, 0, e / 2, 0, -e / 2, xa, -e / 2});
    fst_poly({xa, e / 4, 0, e / 4});
    fst_poly({xa, -e / 4, 0, -e / 4});
    fst_poly({-k, e / 2 - e / 8, -k, -(e / 2 - e / 8)});
    fst_arc3p(xa, e / 2, -k, e / 4 + e / 8, xa, e / 4);
    fst_arc3p(xa, e / 4, -k, 0, xa, -e / 4);
    fst_arc3p(xa, -e / 4, -k, -e / 4 - e / 8, xa, -e / 2);
}

void fst_bolt_shank_view(double d, double L, double k, double t, double X, double yr)
{
    set_pen(7, 1, 1);
    fst_poly({0, d / 2, L - t, d / 2, L, d / 2 - t, L, -(d / 2 - t), L - t, -d / 2, 0, -d / 2});
    fst_points({0, 0, L, 0, -k, 0});
    if (L > X) {
        fst_poly({L - X, d / 2, L - X, -d / 2});
        set_pen(1, 1, 1);
        fst_poly_m({L - X, yr, L, yr});
    } else {
        set_pen(1, 1, 1);
        fst_poly_m({0, yr, L, yr});
    }
    set_pen(7, 1, 1);
    fst_poly({L - t, d / 2, L - t, -d / 2});
}

static void whole_side_view(FstBoltHead head, const BoltSizes& z)
{
    // Long bolts of the usual sizes carry a longer thread than the row gives.
    double b2 = (z.L >= 150 && z.d < 60) ? z.b + 6 : z.b;
    fst_bolt_shank_view(z.d, z.L, z.k, z.t, b2, z.d / 2 - z.t);
    head_side_view(head, z);
}

static void head_top_view(FstBoltHead head, const BoltSizes& z)
{
    double s = z.s, e = z.e;
    set_pen(7, 1, 1);
    if (head == FST_HEAD_SQUARE) {
        double c = 0.71 * s;
        fst_poly({-c, 0, 0, c, c, 0, 0, -c, -c, 0});
        fst_circle(s / 2);
    } else {
        fst_hex_head_top(s, e);
    }
}

void fst_hex_head_top(double s, double e)
{
    double h = 0.866 * e / 2;
    fst_poly({-e / 2, 0, -e / 4, h, e / 4, h, e / 2, 0, e / 4, -h, -e / 4, -h, -e / 2, 0});
    fst_circle(s / 2);
}

static int head_contour(FstBoltHead head, double s)
{
    int c = contour_begin();
    if (head == FST_HEAD_SQUARE)
        fst_cpoly({s / 2, s / 2, s / 2, -s / 2, -s / 2, -s / 2, -s / 2, s / 2, s / 2, s / 2});
    else
        fst_cpoly_hexagon(s);
    contour_end();
    return c;
}

static void place_head(FstBoltHead head, int solid)
{
    solid_place(solid, 0, head == FST_HEAD_SQUARE ? 4.712388980384691 : -FST_HALF_PI, 0, 0, 0, 0);
}

static void clearance_hole(const FstBoltSolids& z)
{
    set_solid_class(8);
    fst_revolve(fst_contour_poly({-z.k / 10, 0, -z.k / 10, z.dh / 2, z.L, z.dh / 2, z.L, 0}));
}

// The hole across a hexagon head: a cylinder 1.2 s long, turned across the
// axis at mid-height of the head.
static int cross_hole_contour(const FstBoltSolids& z)
{
    double w = z.s * 0.6;
    return fst_contour_poly({-w, 0, -w, z.dx / 2, w, z.dx / 2, w, 0});
}

static void place_cross_hole(const FstBoltSolids& z, int solid)
{
    solid_place(solid, 0, FST_HALF_PI, FST_RAD30, -z.k / 2, 0, 0);
}

void fst_bolt_solids(FstBoltHead head, const FstBoltSolids& z)
{
    double d = z.d, L = z.L, k = z.k, s = z.s, t = z.t;
    double b3 = L - 0.1 < z.b ? L - 0.1 : z.b;  // a thread longer than the shank ends 0.1 short
    int cross = head == FST_HEAD_HEX && z.cross;
    if (head == FST_HEAD_SQUARE) clearance_hole(z);

    set_solid_class(1);
    int c = fst_contour_poly({-k / 10, 0, -k / 10, d / 2, L - b3, d / 2, L, d / 2, L, 0});
    int hc = head_contour(head, s);
    int xc = cross ? cross_hole_contour(z) : 0;
    int shank = fst_revolve(c);
    int hs = fst_extrude(hc, k);
    int hole = cross ? fst_revolve(xc) : 0;
    place_head(head, hs);
    if (cross) place_cross_hole(z, hole);
    solid_combine(1, shank, hs);
    // Cut from the head after the head joined the shank.
    if (cross) solid_combine(0, hs, hole);

    set_solid_class(2);
    double x0 = head == FST_HEAD_SQUARE ? k / 20 : k / 10;
    c = fst_contour_poly({-x0, 0, -x0, d / 2, L - b3, d / 2, L - t, d / 2, L, d / 2 - t, L, 0});
    hc = head_contour(head, s);
    int cc;
    if (head == FST_HEAD_SQUARE) {
        double t25 = tan(FST_RAD25);
        cc = fst_contour_poly({0, 0, t25 * s, s, -2.1 * s, s, -2.1 * s, 0, 0, 0});
    } else {
        cc = fst_contour_corner_cutter(s, 0);
    }
    xc = cross ? cross_hole_contour(z) : 0;
    shank = fst_revolve(c);
    hs = fst_extrude(hc, k);
    int cutter = fst_revolve(cc);
    hole = cross ? fst_revolve(xc) : 0;
    place_head(head, hs);
    if (head == FST_HEAD_SQUARE) {
        solid_place(cutter, 0, 0, 0, -k - tan(FST_RAD25) * s / 2, 0, 0);
        solid_combine(1, shank, hs);
        solid_combine(0, shank, cutter);
    } else {
        // The cutter is taken from the head after the head joined the shank.
        solid_place(cutter, 0, 0, 0, -k, 0, 0);
        if (cross) place_cross_hole(z, hole);
        solid_combine(1, shank, hs);
        solid_combine(0, hs, cutter);
        if (cross) solid_combine(0, hs, hole);
        clearance_hole(z);
    }
}

int fst_bolt(FstBoltHead head)
{
    BoltSizes z = {};
    z.d = part_dim(0);
    z.L = part_dim(1);
    z.b = part_dim(2);
    z.k = part_dim(3);
    z.s = part_dim(4);
    z.d1 = part_dim(5);
    z.dh = part_dim(8);
    z.t = (z.d - z.d1) / 2;
    z.kc = tan(FST_RAD25) * (1.414 * z.s - z.s) / 2;
    z.e = 1.1547 * z.s;
    if (part_mode == 1) {
        fst_bolt_solids(head, {z.d, z.L, z.b, z.k, z.s, z.t, z.dh, 0, 0});
        return 0;
    }
    switch (part_sel_char(0)) {
    case '0':
        whole_side_view(head, z);
        break;
    case '1':
        // Written before any pen is set: the runtime's starting pen.
        fst_points({-z.k, 0, 0, z.d / 2, 0, -z.d / 2});
        head_side_view(head, z);
        break;
    case '2':
        head_top_view(head, z);
        break;
    default:
        break;
    }
    return 0;
}
