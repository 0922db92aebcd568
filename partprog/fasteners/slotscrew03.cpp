// slotscrew03: slotted set screw with a dog point.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// z.x8 is the dog point's length z, z.x9 its diameter dp.  The 3D shoulder
// starts at L - z; the 2D view ends it there.
static void contour(int cls, const FstSetScrew& z)
{
    double d = z.d, L = z.L, len = z.x8, dp = z.x9, xs = L - len + (d - dp) / 2;
    if (cls == 1)
        fst_cpoly({0, 0, 0, d / 2, L - len, d / 2, xs, dp / 2, L, dp / 2, L, 0});
    else
        fst_cpoly({0, 0, 0, z.d3 / 2, (d - z.d3) / 2, d / 2, L - len, d / 2, xs, dp / 2, L, dp / 2, L, 0});
}

static void side(const FstSetScrew& z)
{
    double d = z.d, L = z.L, c = z.c, len = z.x8, dp = z.x9, xa = L - len - (d - dp) / 2;
    const double mid[4] = {xa, z.d / 2, xa, -z.d / 2};
    fst_setscrew_outline(z, 2, mid);
    fst_poly_m({c, z.n / 2, c, d / 2});
    fst_poly({xa, d / 2, L - len, dp / 2, L, dp / 2, L, -dp / 2, L - len, -dp / 2, xa, -d / 2});
    set_pen(1, 1, 1);
    fst_poly_m({c / 2, z.d3 / 2, L - len - (d - dp) / 4, z.d3 / 2});
    fst_poly({L - len, -dp / 4, L - len, dp / 4});
}

int slotscrew03_body()
{
    return fst_setscrew(contour, side);
}

PART_PROGRAM(slotscrew03_body)
