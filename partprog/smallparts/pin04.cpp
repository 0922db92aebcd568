// pin04: cylindrical pin with a 30° chamfer at each end.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

// Draws a pin that is the same at both ends, each chamfer taking the length c along the axis. The
// statics must be filled before spt_turned_pin gets the callbacks that read them.
static double r, c, L;

static void side_view()
{
    // The end radius is r less c times tan 30°: r = 5 and c = 1 give 4.423.
    double e = r - 0.577350269 * c;
    fst_points({c, 0, L, 0, L - c, 0});
    fst_poly_m({0, e, c, r, L - c, r, L, e});
    fst_poly({0, e, 0, -e});
    fst_poly({c, r, c, -r});
    fst_poly({L - c, r, L - c, -r});
    fst_poly({L, e, L, -e});
}

static void end_view()
{
    fst_circle(r);
    fst_circle(r - 0.577350269 * c);
}

static void contour(int)
{
    double y = r - tan(FST_PI / 6) * c;
    fst_cpoly({0, 0, 0, y, c, r, L - c, r, L, y, L, 0});
}

int pin04_body()
{
    r = part_dim(0) / 2;
    c = part_dim(1);
    L = part_dim(2);
    const SptTurnedPin pin = {side_view, end_view, 1, 2, {1, 2}, contour, 1, r, L};
    return spt_turned_pin(&pin);
}

PART_PROGRAM(pin04_body)
