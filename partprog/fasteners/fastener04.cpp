// fastener04: flat eye bar, its arm running from the eye to a 90° bend and
// its leg to the overall length; drawn straight when the leg would be too
// short.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

int fastener04_body()
{
    double dh = part_dim(0), D = part_dim(1), b = part_dim(2), L = part_dim(3), t = part_dim(4);
    double l = part_dim(5), c = part_dim(6);
    if (part_mode == 1) {
        // The solid always has the bend at the row's l.
        fst_eye_plate_solids(FST_EYE_BAR, {dh, D, b, t, l, L - l, c, L, 0});
        return 0;
    }
    set_pen(7, 1, 1);
    // The fillets of radius dh/2 between the eye and the arm's edges.
    double rr = dh / 2 + D / 2, alpha = asin((b / 2 + dh / 2) / rr), ad = alpha * FST_DEG_2D;
    double xf = -cos(alpha) * rr;
    // Straight when the leg would be shorter than 2t or the fillets lie
    // beyond the bend: then the arm ends at L.
    int straight = L - 3 * t < l || rr * cos(alpha) > l;
    if (straight) l = L - t;
    char code = part_sel_char(0);
    if (code == '0') {
        if (straight) {
            fst_poly({-L, 0, D / 2, 0, D / 2, t, -L, t});
            fst_poly({-L, 0, -L, t});
        } else {
            fst_poly({-l, 0, D / 2, 0, D / 2, t, -l, t});
            fst_poly({-l, 0, -l, -(L - l), -(l + t), -(L - l), -(l + t), 0});
            fst_arc(-l, 0, t, 90, 180);
        }
        fst_points({0, t, dh / 2, t, -dh / 2, t, dh / 2, 0, -dh / 2, 0});
    } else if (code == '1') {
        double yf = b / 2 + dh / 2;
        fst_arc(0, 0, D / 2, 180 + ad, 540 - ad);
        fst_arc(xf, -yf, dh / 2, ad, 90);
        fst_arc(xf, yf, dh / 2, 270, 360 - ad);
        fst_poly({xf, -b / 2, -(l + t), -b / 2, -(l + t), b / 2, xf, b / 2});
        if (!straight) {
            set_pen(1, 1, 2);
            fst_poly({-l, -b / 2, -l, b / 2});
        }
    }
    return 0;
}

PART_PROGRAM(fastener04_body)
