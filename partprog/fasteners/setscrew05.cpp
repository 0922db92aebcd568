// setscrew05: hexagon socket set screw with a flat point.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int setscrew05_body()
{
    FstSocketSetScrew z = fst_socket_setscrew_row();
    double d = z.d, L = z.L, df = z.x8, w = z.x9;
    double xf = L - (d - df) / 2;
    // The solids keep an end face however small the row makes it.
    double df3 = df < 0.01 ? 0.01 : df;
    FstSetScrewPoint p = {
        .x_end = xf,
        .n_side = 4,
        .side = {xf, d / 2, L, df / 2, L, -df / 2, xf, -d / 2},
        .x_root = L - (z.d3 - df) / 2,
        .mark = 1,
        .mark_x = L - df,
        .mark_w = w,
        .n_tail1 = 3,
        .n_tail2 = 3,
        .tail1 = {xf, d / 2, L, df3 / 2, L, 0},
        .tail2 = {xf, d / 2, L, df3 / 2, L, 0},
    };
    return fst_socket_setscrew(z, p);
}

PART_PROGRAM(setscrew05_body)
