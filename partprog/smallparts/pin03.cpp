// pin03: cylindrical pin with a 45° chamfer and a 15° cone at one end and a
// spherical end at the other.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

static double r, l1, c, R, L, s;

// The 2D view has the spherical end at x = 0, the chamfered end at x = L.
static void side_view()
{
    const double t = 0.267949192;
    double y3 = r - (l1 - c) * t, y4 = y3 - c;
    fst_points({R - s, 0, L - l1, 0, L - c, 0, L, 0});
    fst_poly_m({R - s, r, L - l1, r, L - c, y3, L, y4});
    fst_poly({L, -y4, L, y4});
    fst_poly({L - c, y3, L - c, -y3});
    fst_poly({L - l1, r, L - l1, -r});
    fst_poly({R - s, r, R - s, -r});
    fst_arc3p(R - s, r, 0, 0, R - s, -r);
}

static void end_view()
{
    double y3 = r - (l1 - c) * 0.267949192;
    fst_circle(r);
    fst_circle(y3);
    fst_circle(y3 - c);
}

// The solid has the chamfered end at x = 0 and the spherical end at x = L.
static void contour(int)
{
    double t15 = tan(FST_PI / 12);
    fst_cpoly({0, 0, 0, r - tan(FST_PI / 4) * c - t15 * (l1 - c), c, r - t15 * (l1 - c), l1, r,
               s + L - R, r});
    fst_carc(L - R, 0, R, 0, atan2(r, s) * FST_DEG);
}

int pin03_body()
{
    r = part_dim(0) / 2;
    l1 = part_dim(1);
    c = part_dim(2);
    R = part_dim(3);
    L = part_dim(4);
    // A sphere narrower than the pin has no cap: the root is taken as 0.
    s = sqrt_clamped(pow(R, 2) - pow(r, 2));
    const SptTurnedPin pin = {side_view, end_view, 1, 2, {1, 2}, contour, 1, r, L};
    return spt_turned_pin(&pin);
}

PART_PROGRAM(pin03_body)
