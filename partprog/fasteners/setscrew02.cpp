// setscrew02: hexagon socket set screw with a dog point.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int setscrew02_body()
{
    FstSocketSetScrew z = fst_socket_setscrew_row();
    double d = z.d, L = z.L, zp = z.x8, dp = z.x9;
    // The side view steps down to the pin at 45° ending at L - zp; the
    // solids start the step there.
    double x1 = L - zp - (d - dp) / 2, xs = L - zp + (d - dp) / 2;
    FstSetScrewPoint p = {
        .x_end = x1,
        .n_side = 6,
        .side = {x1, d / 2, L - zp, dp / 2, L, dp / 2, L, -dp / 2, L - zp, -dp / 2, x1, -d / 2},
        .x_root = L - zp - (z.d3 - dp) / 2,
        .mark = 1,
        .mark_x = L - zp,
        .mark_w = dp,
        .n_tail1 = 4,
        .n_tail2 = 4,
        .tail1 = {L - zp, d / 2, xs, dp / 2, L, dp / 2, L, 0},
        .tail2 = {L - zp, d / 2, xs, dp / 2, L, dp / 2, L, 0},
    };
    return fst_socket_setscrew(z, p);
}

PART_PROGRAM(setscrew02_body)
