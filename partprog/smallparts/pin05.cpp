// pin05: cylindrical pin with both end edges rounded.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

// Draws a pin with one radius rho at all its edges, so edge radii of 0.4 and 0.6 in the row both
// come out as 0.5. In mode 1 the half profile goes to spt_revolved_twice; otherwise the code picks
// the end view or the side view, and any other code draws nothing.
static double d, r, L, rho;

// Takes no arguments, so the body must set r, L and rho before passing it on.
static void contour()
{
    fst_cpoly({0, 0, 0, r - rho});
    fst_cpoly({L, 0, L, r - rho});
    fst_cpoly({rho, r, L - rho, r});
    fst_carc(rho, r - rho, rho, 90, 180);
    fst_carc(L - rho, r - rho, rho, 0, 90);
}

int pin05_body()
{
    d = part_dim(0);
    r = d / 2;
    L = part_dim(1);
    rho = (part_dim(2) + part_dim(3)) / 2;  // the mean of the two edge radii
    if (part_mode == 1) {
        spt_revolved_twice(contour);
        return 0;
    }
    char code = part_sel_char(0);
    if (code == '0') spt_round_end_view(d);
    if (code == '1') {
        set_pen(7, 0, 1);
        fst_poly_m({rho, r, L - rho, r});
        fst_poly({0, r - rho, 0, -(r - rho)});
        fst_poly({L, r - rho, L, -(r - rho)});
        fst_arc(rho, r - rho, rho, 90, 180);
        fst_arc(rho, -(r - rho), rho, 180, 270);
        fst_arc(L - rho, r - rho, rho, 0, 90);
        fst_arc(L - rho, -(r - rho), rho, 270, 360);
        spt_pin_axis(L);
    }
    return 0;
}

PART_PROGRAM(pin05_body)
