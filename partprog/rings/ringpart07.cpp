// ringpart07: thin-walled sleeve with a joint through the wall.
#include "partprog/rings/rng_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

int ringpart07_body()
{
    double d0 = part_dim(0), s = part_dim(2), D = part_dim(3), L = part_dim(5);
    double yo = D / 2, yi = D / 2 - s;
    if (part_mode == 1) {
        set_solid_class(8);
        fst_revolve(fst_contour_poly({0, 0, 0, yo, L, yo, L, 0}));
        rng_ring_body(L, yi, yo);
        return 0;
    }
    out_point(0, 0);
    switch (part_sel_char(0)) {
    case '0':
        // The joint steps from the bore to mid-wall; its arc starts on the outside.
        rng_joint_end_view(yo, yi, yi, yo, D / 2 - s / 2);
        break;
    case '1':
        rng_split_section(0, L / 2, L, yo, yi, 0.2 * (L / 2), s);
        break;
    case '2':
    case '3':
        // The outline views end at the bore diameter of the row, d0.
        rng_outline_view(L, d0 / 2, yo, part_sel_char(0) == '2', d0 / 2);
        break;
    default:
        break;
    }
    return 0;
}

PART_PROGRAM(ringpart07_body)
