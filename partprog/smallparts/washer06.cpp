// washer06: snap ring of rectangular section, open over a short arc, one
// outer edge chamfered.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Builds or draws an open ring of radial width b and thickness s. Mode 1 sweeps the chamfered
// section part of the way round and adds a full disc as class 8; otherwise code '0' gives the side
// view and any other code the front view.
int washer06_body()
{
    double D = part_dim(0), b = part_dim(1), s = part_dim(2), c = part_dim(3);
    if (part_mode == 1) {
        set_solid_class(1);
        int ring = fst_contour_poly(
            {0, D / 2 - b, s, D / 2 - b, s, D / 2 - b / 2, s - c, D / 2, 0, D / 2, 0, D / 2 - b});
        solid_from_contour(3, ring, 330, FST_COLOUR);
        set_solid_class(8);
        fst_revolve(fst_contour_poly({0, 0, 0, D / 2, s, D / 2, s, 0}));
        return 0;
    }
    const double a20 = 0.34906585039886556;
    // The constant is 30 degrees in radians, so b = 4 gives L = 3.46.
    double L = 0.5 * b / tan(0.5235987755982984);
    double yo = sin(a20) * D / 2, yi = sin(a20) * (D / 2 - b), Hc = D / 2 - 0.5 * b;
    set_pen(7, 1, 1);
    if (part_sel_char(0) == '0') {
        out_point(s, 0);
        fst_poly_m({0, Hc, L, D / 2, s, D / 2});
        fst_poly_m({0, (yo + yi) / 2, L, yo, s, yo});
        fst_poly_m({0, yi, s, yi});
        // This face stops at Hc, where the slanted lines to (L, D / 2) begin.
        fst_poly({0, Hc, 0, -Hc});
        fst_poly({s, D / 2, s, -D / 2});
        // The edge starts at yo, the height of the ring's outer corner at 20 degrees, because the
        // opening lies below it.
        fst_poly({L, yo, L, D / 2});
        fst_poly({L, -yo, L, -D / 2});
        return 0;
    }
    // The front view, open between -20 and 20 degrees.
    fst_arc(0, 0, D / 2, 20, 340);
    fst_arc(0, 0, D / 2 - b, 20, 340);
    fst_arc(0, 0, D / 2 - 0.5 * b, 20, 340);
    fst_poly({cos(a20) * D / 2, sin(a20) * D / 2, cos(a20) * (D / 2 - b), sin(a20) * (D / 2 - b)});
    fst_poly({cos(a20) * D / 2, -sin(a20) * D / 2, cos(a20) * (D / 2 - b), -sin(a20) * (D / 2 - b)});
    return 0;
}

PART_PROGRAM(washer06_body)
