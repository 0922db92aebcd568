// setscrew03: hexagon socket set screw with a conical end.  Only the side
// view shows the cone; the solids end in the 45° chamfer.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int setscrew03_body()
{
    FstSocketSetScrew z = fst_socket_setscrew_row();
    double d = z.d, L = z.L, zc = z.x8, ch = (d - z.d3) / 2;
    FstSetScrewPoint p = {
        .x_end = L - zc,
        .n_side = 4,
        .side = {L - zc, -d / 2, L, zc * 0.57735 - d / 2, L, d / 2 - zc * 0.57735, L - zc, d / 2},
        .x_root = L,
        .mark = 0,
        .mark_x = 0,
        .mark_w = 0,
        .n_tail1 = 2,
        .n_tail2 = 3,
        .tail1 = {L, d / 2, L, 0},
        .tail2 = {L - ch, d / 2, L, d / 2 - ch, L, 0},
    };
    return fst_socket_setscrew(z, p);
}

PART_PROGRAM(setscrew03_body)
