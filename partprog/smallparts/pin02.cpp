// pin02: cylindrical pin with a 15° lead-in cone at the start and a rounded
// edge at the far end.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

// Draws a pin whose start at x = 0 narrows over the length c, while radius r1 rounds the edge at x
// = L. The body fills these statics first, and the callbacks passed to spt_turned_pin read them.
static double r, r1, c, L;

static void side_view()
{
    // c is measured along the axis, so the end radius is r less c times tan 15°: r = 5 and c = 2
    // give 4.464.
    double e = r - 0.267949192 * c;
    fst_points({L, 0, c, 0, L - r1, 0});
    fst_poly_m({0, e, c, r, L - r1, r});
    fst_poly({0, e, 0, -e});
    fst_poly({c, r, c, -r});
    fst_poly({L - r1, r, L - r1, -r});
    fst_arc(L - r1, r - r1, r1, 0, 90);
    fst_arc(L - r1, -r + r1, r1, 270, 360);
    fst_poly({L, r - r1, L, -r + r1});
}

static void end_view()
{
    fst_circle(r);
    fst_circle(r - 0.267949192 * c);
}

static void contour(int)
{
    fst_cpoly({0, 0, 0, r - tan(FST_PI / 12) * c, c, r, L - r1, r});
    fst_carc(L - r1, r - r1, r1, 0, 90);
    fst_cpoly({L, r - r1, L, 0});
}

int pin02_body()
{
    r = part_dim(0) / 2;
    r1 = part_dim(1);
    c = part_dim(2);
    L = part_dim(3);
    const SptTurnedPin pin = {side_view, end_view, 1, 3, {8, 1, 2}, contour, 1, r, L};
    return spt_turned_pin(&pin);
}

PART_PROGRAM(pin02_body)
