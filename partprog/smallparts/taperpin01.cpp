// taperpin01: taper pin with both ends spherical of one radius.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

static double D, R, L, a, h0, h1;

static void side_view()
{
    fst_points({0, 0, L, 0, h0 - R, 0, L - h1 + R, 0});
    double p[8] = {0, 0, 0, D / 2, L, a / 2, L, 0};
    out_polyline(4, p);
    mirror_y(4, p);
    out_polyline(4, p);
    fst_arc3p(0, -D / 2, h0 - R, 0, 0, D / 2);
    fst_arc3p(L, -a / 2, L - h1 + R, 0, L, a / 2);
}

static void end_view()
{
    fst_circle(D / 2);
}

static void contour(int cls)
{
    if (cls == 8) {
        fst_cpoly({-(D / 2) / tan(FST_PI / 3), 0, 0, D / 2, L, a / 2, L + (a / 2) / tan(FST_PI / 3), 0});
    } else if (cls == 1) {
        fst_cpoly({0, 0, 0, D / 2, L, a / 2, L, 0});
    } else {
        double phi0 = atan2(D / 2, h0) * FST_DEG, phi1 = atan2(a / 2, h1) * FST_DEG;
        fst_carc(h0, 0, R, 180 - phi0, 180);
        fst_cpoly({0, D / 2, L, a / 2});
        fst_carc(L - h1, 0, R, 0, phi1);
    }
}

int taperpin01_body()
{
    D = part_dim(0);
    R = part_dim(1);
    L = part_dim(2);
    a = D - L * 0.02083;  // the catalogue's factor, not 1/48
    // An end radius smaller than the end's own radius gives no cap: the root
    // is taken as 0 and the cap becomes a half sphere of radius R.
    h0 = sqrt_clamped(pow(R, 2) - pow(D / 2, 2));
    h1 = sqrt_clamped(pow(R, 2) - pow(a / 2, 2));
    static const SptTurnedPin pin = {side_view, end_view, 0, 3, {8, 1, 2}, contour, 0, 0, 0};
    return spt_turned_pin(&pin);
}

PART_PROGRAM(taperpin01_body)
