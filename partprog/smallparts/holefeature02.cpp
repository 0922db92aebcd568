// holefeature02: stepped tapped hole, an entry of up to three diameters, a
// counterbore, the thread and the drilled hole.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

// Draws in 2D only. A code other than '0' hands the four radii and the thread radius to the end
// view and returns; code '0' writes the side profile with its mirror in pen 7, then the thread
// line in pen 1.
int holefeature02_body()
{
    if (part_mode == 1) return 0;
    set_pen(7, 1, 1);
    double D = part_dim(0), d1 = part_dim(1), d2 = part_dim(2), d3 = part_dim(3);
    double x4 = part_dim(4), x5 = part_dim(5), x6 = part_dim(6), x7 = part_dim(7), x8 = part_dim(8);
    double d9 = part_dim(9);
    if (part_sel_char(0) != '0') {
        spt_thread_end_view({d3 / 2, d2 / 2, d1 / 2, d9 / 2}, D / 2);
        return 0;
    }
    fst_poly_m({0, d3 / 2, x8, d2 / 2, x7, d1 / 2, x6, d1 / 2});
    // The factor is tan 30, so the drill tip lies 2.89 beyond x4 for d9 = 10.
    fst_poly_m({x6, d9 / 2, x4, d9 / 2, x4 + (d9 / 2) * 0.577350269, 0});
    spt_across(x8, d2 / 2);
    spt_across(x7, d1 / 2);
    spt_across(x6, d1 / 2);
    spt_across(x5, D / 2);
    spt_across(x4, d9 / 2);
    set_pen(1, 1, 1);
    fst_poly_m({x6, D / 2, x5, D / 2});
    spt_axis_points({x8, x6, x4});
    return 0;
}

PART_PROGRAM(holefeature02_body)
