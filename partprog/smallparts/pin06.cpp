// pin06: cylindrical pin with both ends domed, spherical caps k high.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

static double d, r, L, k, Rs, theta;

static void contour()
{
    fst_cpoly({k, r, L - k, r});
    fst_carc(Rs, 0, Rs, 180 - theta, 180);
    fst_carc(L - Rs, 0, Rs, 0, theta);
}

int pin06_body()
{
    d = part_dim(0);
    r = d / 2;
    L = part_dim(1);
    k = part_dim(3);
    double q = (pow(r, 2) - pow(k, 2)) / (2 * k);
    Rs = q + k;
    theta = atan2(r, q) * FST_DEG;
    if (part_mode == 1) {
        // Without a dome height there is no sphere to build the caps from.
        if (!std::isfinite(Rs) || !std::isfinite(theta)) return 0;
        spt_revolved_twice(contour);
        return 0;
    }
    char code = part_sel_char(0);
    if (code == '0') spt_round_end_view(d);
    if (code == '1') {
        set_pen(7, 0, 1);
        fst_poly_m({k, -r, L - k, -r});
        fst_poly({k, -r, k, r});
        fst_poly({L - k, -r, L - k, r});
        fst_arc3p(k, r, 0, 0, k, -r);
        fst_arc3p(L - k, r, L, 0, L - k, -r);
        spt_pin_axis(L);
    }
    return 0;
}

PART_PROGRAM(pin06_body)
