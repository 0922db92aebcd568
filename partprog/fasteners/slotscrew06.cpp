// slotscrew06: slotted set screw with both ends chamfered (flat point).
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// Hands fst_setscrew two callbacks: contour gives the solids' half profile, plain for class 1 and
// chamfered otherwise, and side draws the view.
static void contour(int cls, const FstSetScrew& z)
{
    double d = z.d, L = z.L, d3 = z.d3;
    if (cls == 1)
        fst_cpoly({0, 0, 0, d / 2, L, d / 2, L, 0});
    else
        fst_cpoly({0, 0, 0, d3 / 2, (d - d3) / 2, d / 2, L - (d - d3) / 2, d / 2, L, d3 / 2, L, 0});
}

static void side(const FstSetScrew& z)
{
    double d = z.d, L = z.L, c = z.c;
    // The view chamfers by c, the solids by (d - d3) / 2: 0.5 against 0.55 for d 6, d3 4.9.
    const double mid[8] = {L - c, d / 2, L, d / 2 - c, L, -d / 2 + c, L - c, -d / 2};
    fst_setscrew_outline(z, 4, mid);
    fst_poly({L - c, d / 2, L - c, -d / 2});
    fst_poly_m({c, z.n / 2, c, d / 2});
    set_pen(1, 1, 1);
    fst_poly_m({c / 2, z.d3 / 2, L - c / 2, z.d3 / 2});
}

int slotscrew06_body()
{
    return fst_setscrew(contour, side);
}

PART_PROGRAM(slotscrew06_body)
