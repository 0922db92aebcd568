// holefeature04: runout of an external thread before a shoulder, the
// overrun and runout lengths chosen by code.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

int holefeature04_body()
{
    if (part_mode == 1) return 0;
    set_pen(7, 1, 1);
    double D = part_dim(0), P = part_dim(1), L = part_dim(2);
    double dm = D - SPT_CORE_EXTERNAL * P, h = (D - dm) / 2;
    // A second code the main program did not write reads '0': the side view.
    if (part_sel_char(1) != '0') {
        spt_thread_end_view({D / 2}, dm / 2);
        return 0;
    }
    double a, x1;
    switch (part_sel_char(0)) {
    case '0': a = 3 * P; x1 = 2.5 * P; break;
    case '1': a = 2 * P; x1 = 1.25 * P; break;
    case '2': a = 4 * P; x1 = 2.5 * P; break;  // a longer overrun, the same runout
    default: return 0;                          // no lengths: no side view
    }
    fst_poly_m({0, D / 2, L - h, D / 2, L, D / 2 - h});
    spt_across(a, D / 2);
    spt_across(L - h, D / 2);
    spt_across(L, D / 2 - h);
    set_pen(1, 1, 1);
    fst_poly_m({a - x1, D / 2, a, dm / 2, L, dm / 2});
    spt_axis_points({a, L, L - h});
    return 0;
}

PART_PROGRAM(holefeature04_body)
