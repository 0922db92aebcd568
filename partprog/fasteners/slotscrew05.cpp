// slotscrew05: slotted set screw with a cup point.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// z.x8 is the cup diameter dz.  In 3D the cup must stay inside the
// chamfered end face; the drawing keeps dz.
static void contour(int cls, const FstSetScrew& z)
{
    double d = z.d, L = z.L, d3 = z.d3;
    if (cls == 1) {
        fst_cpoly({0, 0, 0, d / 2, L, d / 2, L, 0});
        return;
    }
    double m = d / 2 - (d - d3) / 2;
    double q = m >= z.x8 ? z.x8 : 0.99 * m;
    fst_cpoly({0, 0, 0, d3 / 2, (d - d3) / 2, d / 2, L - (d - d3) / 2, d / 2, L, d3 / 2, L, q / 2,
               L - q / 2, 0});
}

static void side(const FstSetScrew& z)
{
    double d = z.d, L = z.L, c = z.c, dz = z.x8, xc = L - (d - dz) / 2;
    const double mid[8] = {xc, z.d / 2, z.L, z.x8 / 2, z.L, -z.x8 / 2, xc, -z.d / 2};
    fst_setscrew_outline(z, 4, mid);
    fst_poly({xc, d / 2, xc, -d / 2});
    fst_poly_m({c, z.n / 2, c, d / 2});
    set_pen(1, 1, 1);
    fst_poly_m({c / 2, z.d3 / 2, L - (d - dz) / 4, z.d3 / 2});
    set_pen(1, 1, 2);
    fst_poly({L, dz / 2, L - dz / 3.4641016, 0, L, -dz / 2});
}

int slotscrew05_body()
{
    return fst_setscrew(contour, side);
}

PART_PROGRAM(slotscrew05_body)
