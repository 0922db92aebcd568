// holefeature03: undercut at the shoulder of an external thread, the thread
// end chamfered.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

// Writes nothing in mode 1; otherwise draws the fillets, groove floor, flank and chamfered thread
// end with their mirrors, then the core line in pen 1.
int holefeature03_body()
{
    if (part_mode == 1) return 0;
    set_pen(7, 1, 1);
    double D = part_dim(0), P = part_dim(1), L = part_dim(2), depth = part_dim(3), w = part_dim(4);
    double dm = D - SPT_CORE_EXTERNAL * P, h = (D - dm) / 2;
    // 0.2679492 is tan 15, so t is the tangent length of a fillet turning 30 degrees; P = 2 gives
    // rf = 1 and t = 0.268.
    double rf = 0.5 * P, rg = (D - depth) / 2, t = rf * 0.2679492, a = 3 * P;
    fst_arc(rf, rg + rf, rf, 180, 270);
    fst_arc(rf, -(rg + rf), rf, 90, 180);
    fst_arc(w - t, rg + rf, rf, 270, 300);
    fst_arc(w - t, -(rg + rf), rf, 60, 90);
    fst_poly_m({rf, rg, w - t, rg});
    fst_poly_m({w + t * 0.8660254, rg + t * 0.5, a, D / 2, L - h, D / 2, L, D / 2 - h});
    spt_across(a, D / 2);
    spt_across(L - h, D / 2);
    spt_across(L, D / 2 - h);
    set_pen(1, 1, 1);
    fst_poly_m({a - h / 0.57735027, D / 2 - h, L, D / 2 - h});
    spt_across(w, rg - 0.1 * depth);
    spt_axis_points({a, L - h, L});
    return 0;
}

PART_PROGRAM(holefeature03_body)
