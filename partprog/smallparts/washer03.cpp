// washer03: plain flat washer, side view and section only.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// Builds or draws a flat ring from bore d, outer diameter D and thickness s: mode 1 revolves the
// half section about the x axis, other modes draw the side view for code '0' or the hatched
// section for '1'.
int washer03_body()
{
    double d = part_dim(0), D = part_dim(1), s = part_dim(2);
    if (part_mode == 1) {
        // No class is set: the runtime's class 1.
        fst_revolve(fst_contour_poly({0, d / 2, 0, D / 2, s, D / 2, s, d / 2, 0, d / 2}));
        return 0;
    }
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code == '0') {
        fst_poly({0, -D / 2, 0, D / 2, s, D / 2, s, -D / 2, 0, -D / 2});
    } else if (code == '1') {
        fst_poly_m({0, d / 2, 0, D / 2, s, D / 2, s, d / 2, 0, d / 2});
        fst_poly({0, d / 2, 0, -d / 2});
        fst_poly({s, d / 2, s, -d / 2});
        set_pen(1, 1, 1);
        double spacing = 0;
        hatch_spacing_for_size(s / 2, &spacing);
        hatch_begin(45, spacing);
        fst_poly_m({0, d / 2, 0, D / 2, s, D / 2, s, d / 2, 0, d / 2});
        hatch_end();
    }
    // Written for other codes too, which therefore give this point alone.
    out_point(s, 0);
    return 0;
}

PART_PROGRAM(washer03_body)
