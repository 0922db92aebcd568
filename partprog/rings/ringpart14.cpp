// ringpart14: plain bush chamfered at its right end, outside and in the bore.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// Draws the bush from the side, from the end or in section, or revolves the same profile into a
// solid when part_mode is 1. The body loads these shared sizes before either helper reads them.
// The section outline is issued twice, once as visible lines and once as the hatch boundary, so
// its four pieces must together close the wall.
static double d, l, D, c1, c2, dp;

static void face_points()
{
    fst_points({l, 0, l, dp / 2, l, -dp / 2, 0, dp / 2, 0, -dp / 2});
}

static void section_outline()
{
    fst_poly_m({0, D / 2, l - c2, D / 2, l, D / 2 - c2});
    fst_poly_m({0, d / 2, l - c1, d / 2, l, d / 2 + c1});
    fst_poly_m({0, D / 2, 0, d / 2});
    // The right face is what the two chamfers leave. With d = 20, D = 30, c1 = 1 and c2 = 2 it
    // runs from radius 11 to 13.
    fst_poly_m({l, D / 2 - c2, l, d / 2 + c1});
}

int ringpart14_body()
{
    d = part_dim(0);
    l = part_dim(1);
    D = part_dim(2);
    c1 = part_dim(3);
    c2 = part_dim(4);
    dp = part_dim(5);
    if (part_mode == 1) {
        set_solid_class(1);
        fst_revolve(fst_contour_poly({0, d / 2, l - c1, d / 2, l, d / 2 + c1, l, D / 2 - c2, l - c2,
                                      D / 2, 0, D / 2, 0, d / 2}));
        return 0;
    }
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    switch (code) {
    case '0':
        fst_poly_m({0, D / 2, l - c2, D / 2, l, D / 2 - c2});
        fst_poly({0, D / 2, 0, -D / 2});
        fst_poly({l - c2, D / 2, l - c2, -D / 2});
        fst_poly({l, D / 2 - c2, l, -(D / 2 - c2)});
        face_points();
        break;
    case '1':
        fst_circle(D / 2);
        fst_circle(D / 2 - c2);
        break;
    case '2':
    case '3': {
        section_outline();
        set_pen(1, 1, 1);
        double spacing = 0;
        hatch_spacing_for_size(l, &spacing);  // follows the length, not the wall
        hatch_begin(45, spacing);
        section_outline();
        hatch_end();
        set_pen(7, 1, 1);
        face_points();
        // Code '2' draws the bore's edges right across the opening, including the one where the
        // chamfer starts; code '3' draws lines from the same edges to dp / 2 instead.
        if (code == '2') {
            fst_poly({0, d / 2, 0, -d / 2});
            fst_poly({l - c1, d / 2, l - c1, -d / 2});
            fst_poly({l, d / 2 + c1, l, -(d / 2 + c1)});
        } else {
            fst_poly_m({0, d / 2, 0, dp / 2});
            fst_poly_m({l, d / 2 + c1, l, dp / 2});
            fst_poly_m({l - c1, d / 2, l - c1, dp / 2});
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

PART_PROGRAM(ringpart14_body)
