// ringpart12: plain ring, square or chamfered at the outer edge of its right
// face.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// Draws the ring in one of four views or, with part_mode 1, revolves its section into a solid. The
// first selection character picks the view and the second the variant, '0' square or '1'
// chamfered. These values are shared with the helpers: the views need them loaded by the body
// first, while the solid loads its own. A variant other than these two gets no ring outline and no
// solid, though the points, the bore lines of view '2' and the outer circle of view '1' still
// appear.
static double d, w, D, Dp, c;
static char variant;

static void points()
{
    fst_points({w, 0, w, Dp / 2, w, -Dp / 2, 0, Dp / 2, 0, -Dp / 2});
}

// The hatched section of the variant, or nothing for a variant without an
// outline: the hatch is opened only when its boundary follows.
static void section_hatch()
{
    if (variant != '0' && variant != '1') return;
    double spacing = 0;
    hatch_spacing_for_size((D - d) / 2, &spacing);
    hatch_begin(45, spacing);
    if (variant == '0') {
        fst_poly_m({0, d / 2, 0, D / 2, w, D / 2, w, d / 2, 0, d / 2});
    } else {
        // This outline is left open along the bore; the line after it closes the boundary for the
        // hatch. The lower half repeats both with the sign of y changed.
        fst_poly({0, d / 2, 0, D / 2, w - c, D / 2, w, D / 2 - c, w, d / 2});
        fst_poly({0, d / 2, w, d / 2});
        fst_poly({0, -d / 2, 0, -D / 2, w - c, -D / 2, w, -(D / 2 - c), w, -d / 2});
        fst_poly({0, -d / 2, w, -d / 2});
    }
    hatch_end();
}

// Loads d, w, D and c itself, because the body branches to it before filling them for the views.
static void solid()
{
    set_solid_class(1);
    d = part_dim(0);
    w = part_dim(1);
    D = part_dim(2);
    // The chamfer takes a quarter of the width both axially and radially: w = 8 and D = 40 give c
    // = 2, so it runs from (6, 20) to (8, 18).
    c = 0.25 * w;
    if (variant == '0')
        fst_revolve(fst_contour_poly({0, d / 2, w, d / 2, w, D / 2, 0, D / 2, 0, d / 2}));
    else if (variant == '1')
        fst_revolve(
            fst_contour_poly({0, d / 2, w, d / 2, w, D / 2 - c, w - c, D / 2, 0, D / 2, 0, d / 2}));
}

int ringpart12_body()
{
    variant = part_sel_char(1);
    if (part_mode == 1) {
        solid();
        return 0;
    }
    set_pen(7, 1, 1);
    // Millimetre rows carry their four values one place lower than inch rows.
    if (part_units_mm == 1)
        for (int i = 4; i >= 1; i--) part_set_dim(i, part_dim(i - 1));
    // The shift above goes from place 4 down to 1, so each value is read before its place is
    // overwritten; counting upwards would copy the first value into all of them.
    d = part_dim(1);
    w = part_dim(2);
    D = part_dim(3);
    Dp = part_dim(4);
    c = 0.25 * w;
    switch (part_sel_char(0)) {
    case '0':
        if (variant == '0') {
            fst_poly({0, -D / 2, 0, D / 2, w, D / 2, w, -D / 2, 0, -D / 2});
        } else if (variant == '1') {
            fst_poly({0, -D / 2, 0, D / 2, w - c, D / 2, w - c, -D / 2, 0, -D / 2});
            // The chamfer seen from the side, a trapezium whose left edge is the line already
            // drawn at w - c.
            fst_poly({w - c, D / 2, w, D / 2 - c, w, -(D / 2 - c), w - c, -D / 2});
        }
        points();
        break;
    case '1':
        fst_circle(D / 2);
        // Seen from the end, the chamfer's inner edge is a second circle, c smaller in radius.
        if (variant == '1') fst_circle(D / 2 - c);
        break;
    case '2':
        if (variant == '0') {
            fst_poly({0, -D / 2, 0, D / 2, w, D / 2, w, -D / 2, 0, -D / 2});
        } else if (variant == '1') {
            fst_poly({w - c, -D / 2, 0, -D / 2, 0, D / 2, w - c, D / 2});
            fst_poly({w - c, D / 2, w, D / 2 - c, w, -(D / 2 - c), w - c, -D / 2});
        }
        fst_poly({0, d / 2, w, d / 2});
        fst_poly({0, -d / 2, w, -d / 2});
        set_pen(1, 1, 1);
        section_hatch();
        set_pen(7, 1, 1);
        points();
        break;
    case '3':
        if (variant == '0') {
            fst_poly_m({0, Dp / 2, 0, D / 2, w, D / 2, w, Dp / 2});
            fst_poly({0, d / 2, w, d / 2});
            fst_poly({0, -d / 2, w, -d / 2});
        } else if (variant == '1') {
            fst_poly({0, d / 2, 0, D / 2, w - c, D / 2, w, D / 2 - c, w, d / 2});
            fst_poly({0, d / 2, w, d / 2});
            fst_poly({0, -d / 2, 0, -D / 2, w - c, -D / 2, w, -(D / 2 - c), w, -d / 2});
            fst_poly({0, -d / 2, w, -d / 2});
            // The face lines carry on from the bore to Dp / 2, separate from the section outline
            // so that they stay out of the hatch boundary.
            fst_poly({0, d / 2, 0, Dp / 2});
            fst_poly({w, d / 2, w, Dp / 2});
            fst_poly({0, -d / 2, 0, -Dp / 2});
            fst_poly({w, -d / 2, w, -Dp / 2});
        }
        set_pen(1, 1, 1);
        section_hatch();
        points();
        break;
    default:
        break;
    }
    return 0;
}

PART_PROGRAM(ringpart12_body)
