// holefeature05: blind tapped hole with thread runout, the overrun and
// runout lengths chosen by code.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

int holefeature05_body()
{
    if (part_mode == 1) return 0;
    set_pen(7, 1, 1);
    double D = part_dim(0), P = part_dim(1), T = part_dim(2);
    double dm = D - SPT_CORE_INTERNAL * P, h = (D - dm) / 2;
    // A second code the main program did not write reads '0': the side view.
    if (part_sel_char(1) != '0') {
        spt_thread_end_view({dm / 2}, D / 2);
        return 0;
    }
    double p, q;
    switch (part_sel_char(0)) {
    case '0': p = part_dim(3); q = part_dim(4); break;
    case '1': p = part_dim(5); q = part_dim(6); break;
    case '2': p = part_dim(7); q = part_dim(8); break;
    default: return 0;  // no lengths: no side view
    }
    fst_poly_m({0, D / 2, h, dm / 2, T, dm / 2, T + (dm / 2) * 0.5773502, 0});
    spt_across(h, dm / 2);
    spt_across(T, dm / 2);
    spt_across(T - q, D / 2);
    set_pen(1, 1, 1);
    fst_poly_m({0, D / 2, T - q, D / 2, T - q + p, dm / 2});
    spt_axis_points({h, T - q, T});
    return 0;
}

PART_PROGRAM(holefeature05_body)
