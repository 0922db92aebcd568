// Hexagon head screw threaded to three pitches from the head, with or
// without a hole across the head.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

static void shank_view(double d, double L, double k, double d3, double P)
{
    double ch = (d - d3) / 2, x = 3 * P;
    set_pen(7, 1, 1);
    fst_poly({0, d / 2, L - ch, d / 2, L, d / 2 - ch, L, -d / 2 + ch, L - ch, -d / 2, 0, -d / 2});
    fst_poly({L - ch, d / 2, L - ch, -d / 2});
    fst_points({0, 0, L, 0, -k, 0});
    // Drawn from 3P whatever the length.
    fst_poly({x, d / 2, x, -d / 2});
    set_pen(1, 1, 1);
    fst_poly_m({x, d3 / 2, L, d3 / 2});
}

int fst_hexscrew(int cross_hole)
{
    double d = part_dim(0), L = part_dim(1), k = part_dim(2), s = part_dim(3), d3 = part_dim(4);
    double P = part_dim(6);
    double dh = cross_hole ? part_dim(7) : 0, de = part_dim(cross_hole ? 8 : 7);
    double e = s * 1.1547;
    if (part_mode == 1) {
        fst_bolt_solids(FST_HEAD_HEX, {d, L, L - 3 * P, k, s, (d - d3) / 2, de, cross_hole, dh});
        return 0;
    }
    char code = part_sel_char(0);
    if (code == '0' || code == '1') {
        if (code == '0')
            shank_view(d, L, k, d3, P);
        else
            // Written before any pen is set: the runtime's starting pen.
            fst_points({-k, 0, 0, d / 2, 0, -d / 2});
        set_pen(7, 1, 1);
        fst_hex_head_side(k, e);
        if (cross_hole) fst_arc(-k / 2, 0, dh / 2, 0, 360);
    } else if (code == '2') {
        set_pen(7, 1, 1);
        fst_hex_head_top(s, e);
        if (cross_hole) {
            set_pen(1, 1, 4);
            fst_poly({dh / 2, s / 2, dh / 2, -s / 2});
            fst_poly({-dh / 2, s / 2, -dh / 2, -s / 2});
        }
    }
    return 0;
}
