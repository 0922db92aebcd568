// ringpart08: pair of split rings side by side, the joints at mirrored angles.
#include "partprog/rings/rng_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

int ringpart08_body()
{
    double D0 = part_dim(0), t = part_dim(2), d = part_dim(3), B = part_dim(5);
    double q = (B / 2) * 0.2, ro = d / 2 + t, rm = d / 2 + t / 2;
    if (part_mode == 1) {
        // Both classes hold the plain ring of width B; the pair is not split.
        set_solid_class(8);
        fst_revolve(fst_contour_poly({0, d / 2, 0, ro, B, ro, B, d / 2, 0, d / 2}));
        rng_ring_body(B, d / 2, ro);
        return 0;
    }
    out_point(0, 0);
    switch (part_sel_char(0)) {
    case '0':
        // The joint steps from the outside to mid-wall; its arc starts in the bore.
        rng_joint_end_view(d / 2, ro, ro, d / 2, rm);
        break;
    case '1':
        rng_split_section(0, B / 2, B, ro, d / 2, q, t);
        break;
    case '2':
    case '3':
        rng_outline_view(B, D0 / 2, d / 2, part_sel_char(0) == '2', d / 2);
        break;
    default:
        break;
    }
    return 0;
}

PART_PROGRAM(ringpart08_body)
