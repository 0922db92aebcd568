// pin01: cylindrical pin with a rounded edge at each end.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

// Draws a pin of radius r from x = 0 to x = L, with edge radius r1 at the start and r2 at the far
// end. The body loads the four sizes into these statics before it hands the three callbacks to
// spt_turned_pin, since the callbacks are given no sizes of their own.
static double r, r1, r2, L;

static void side_view()
{
    fst_points({L, 0, r2, 0, L - r1, 0});
    fst_arc(r1, r - r1, r1, 90, 180);
    fst_arc(r1, -r + r1, r1, 180, 270);
    fst_poly({0, r - r1, 0, -r + r1});
    fst_poly({r1, r, r1, -r});
    fst_arc(L - r2, r - r2, r2, 0, 90);
    fst_arc(L - r2, -r + r2, r2, 270, 360);
    fst_poly({L, r - r2, L, -r + r2});
    fst_poly({L - r2, r, L - r2, -r});
    fst_poly({r1, r, L - r2, r});
    fst_poly({r1, -r, L - r2, -r});
}

static void end_view()
{
    fst_circle(r);
    fst_circle(r - r1);
}

// Only the upper half of the profile, its end faces running down to the axis.
static void contour(int)
{
    fst_carc(L - r2, r - r2, r2, 0, 90);
    fst_carc(r1, r - r1, r1, 90, 180);
    fst_cpoly({L, r - r2, L, 0});
    fst_cpoly({0, r - r1, 0, 0});
    fst_cpoly({r1, r, L - r2, r});
}

int pin01_body()
{
    r = part_dim(0) / 2;
    r1 = part_dim(1);
    r2 = part_dim(2);
    L = part_dim(3);
    const SptTurnedPin pin = {side_view, end_view, 1, 3, {8, 1, 2}, contour, 1, r, L};
    return spt_turned_pin(&pin);
}

PART_PROGRAM(pin01_body)
