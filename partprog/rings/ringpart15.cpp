// ringpart15: ring of three concentric layers, the inner and outer ones set
// back from the middle layer's faces.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// Draws the three layers in section or, with part_mode 1, revolves an envelope and the stepped
// body. The body fills these shared sizes before the helper uses them, first for the outlines and
// again for the hatch boundary. The middle layer is outlined but not hatched, and a code outside
// '0' to '2' yields only the two axis points.
static double d, D, b, d3, d4;

static void inner_and_outer_rings()
{
    fst_poly_m({0.1 * b, d / 2, 0.1 * b, d3 / 2, 0.9 * b, d3 / 2, 0.9 * b, d / 2, 0.1 * b, d / 2});
    fst_poly_m({0.1 * b, d4 / 2, 0.1 * b, D / 2, 0.9 * b, D / 2, 0.9 * b, d4 / 2, 0.1 * b, d4 / 2});
}

int ringpart15_body()
{
    d = part_dim(0);
    D = part_dim(1);
    b = part_dim(2);
    d3 = part_dim(3);
    d4 = part_dim(4);
    // The set-back at each face: b = 20 gives a = 2, so the inner and outer layers run from 2 to
    // 18.
    double a = 0.1 * b;
    if (part_mode == 1) {
        set_solid_class(8);
        fst_revolve(fst_contour_poly({0, 0, 0, D / 2, b, D / 2, b, 0}));
        set_solid_class(1);
        fst_revolve(fst_contour_poly({a, d / 2, a, d3 / 2, 0, d3 / 2, 0, d4 / 2, a, d4 / 2, a, D / 2,
                                      b - a, D / 2, b - a, d4 / 2, b, d4 / 2, b, d3 / 2, b - a, d3 / 2,
                                      b - a, d / 2, a, d / 2}));
        return 0;
    }
    char code = part_sel_char(0);
    if (code == '0') {
        set_pen(7, 0, 1);
        fst_poly_m({0.1 * b, 0, 0.1 * b, d / 2});
        fst_poly_m({0.9 * b, 0, 0.9 * b, d / 2});
    }
    if (code == '0' || code == '1' || code == '2') {
        set_pen(7, 0, 1);
        fst_poly_m({0, d3 / 2, 0, d4 / 2, b, d4 / 2, b, d3 / 2, 0, d3 / 2});
        inner_and_outer_rings();
        set_hatch_spacing(0.4 * b);  // follows the width, not a ring's wall
        set_pen(1, 0, 1);
        hatch_begin(45, hatch_spacing);
        inner_and_outer_rings();
        hatch_end();
        set_pen(1, 1, 7);
        // The centre line passes the middle layer by 0.3 of its wall at both ends: d3 = 30 and d4
        // = 40 give 1.5, so it runs from radius 13.5 to 21.5.
        double over = 0.3 * (d4 / 2 - d3 / 2);
        fst_poly_m({b / 2, d3 / 2 - over, b / 2, d4 / 2 + over});
    }
    fst_points({0, 0, b, 0});
    return 0;
}

PART_PROGRAM(ringpart15_body)
