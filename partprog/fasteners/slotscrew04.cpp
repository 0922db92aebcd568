// slotscrew04: slotted set screw with a cone point.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// z.x8 is the point diameter dt.  A cone drawn to a point would leave the
// solid without an end face: 3D takes at least 0.01, the drawing dt itself.
static void contour(int cls, const FstSetScrew& z)
{
    double d = z.d, L = z.L, p = z.x8 < 0.01 ? 0.01 : z.x8;
    if (cls == 1)
        fst_cpoly({0, 0, 0, d / 2, L - (d - p) / 2, d / 2, L, p / 2, L, 0});
    else
        fst_cpoly({0, 0, 0, z.d3 / 2, (d - z.d3) / 2, d / 2, L - (d - p) / 2, d / 2, L, p / 2, L, 0});
}

static void side(const FstSetScrew& z)
{
    double d = z.d, L = z.L, c = z.c, dt = z.x8, xc = L - (d - dt) / 2;
    const double mid[4] = {xc, z.d / 2, xc, -z.d / 2};
    fst_setscrew_outline(z, 2, mid);
    fst_poly_m({c, z.n / 2, c, d / 2});
    fst_poly({xc, d / 2, L, dt / 2, L, -dt / 2, xc, -d / 2});
    set_pen(1, 1, 1);
    fst_poly_m({c / 2, z.d3 / 2, L - (z.d3 - dt) / 2, z.d3 / 2});
}

int slotscrew04_body()
{
    return fst_setscrew(contour, side);
}

PART_PROGRAM(slotscrew04_body)
