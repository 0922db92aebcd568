// Plain flat washer and split lock washer: the older "tmp0.fbw" layout's
// value positions, the ring, and the four views.
#include "partprog/smallparts/spt_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

void spt_washer_shift_layout()
{
    // The older layout carried one more value ahead of the washer's: the views
    // read d, s, D, dc at 1 to 4, so the current layout's values move up.
    if (!part_new_layout) return;
    for (int i = 4; i >= 1; i--) part_set_dim(i, part_dim(i - 1));
}

void spt_washer_solid(double d, double s, double D, int split)
{
    set_solid_class(1);
    int ring_contour = fst_contour_poly({0, d / 2, s, d / 2, s, D / 2, 0, D / 2, 0, d / 2});
    int slit_contour = 0;
    if (split)
        slit_contour = fst_contour_poly({-3 * s, 0.2 * s, 3 * s, 0.2 * s, 3 * s, -0.2 * s, -3 * s, -0.2 * s,
                                         -3 * s, 0.2 * s});
    int ring = fst_revolve(ring_contour);
    if (!split) return;
    // A bar 0.4 s wide turned 45° about z cuts the wall on the +z side.
    int slit = fst_extrude(slit_contour, D);
    solid_place(slit, 0.7853981633974485, 0, 0, 0, 0, 0);
    solid_combine(0, ring, slit);
}

static void marks(double s, double dc)
{
    fst_points({s, 0, s, dc / 2, s, -dc / 2, 0, dc / 2, 0, -dc / 2});
}

static void rectangle(double s, double D)
{
    fst_poly({0, -D / 2, 0, D / 2, s, D / 2, s, -D / 2, 0, -D / 2});
}

void spt_washer_view(int split)
{
    double d = part_dim(1), s = part_dim(2), D = part_dim(3), dc = part_dim(4);
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    switch (code) {
    case '0':
        rectangle(s, D);
        if (split) {
            fst_poly({0, 0, s, 0.88 * s});
            fst_poly({0, -0.88 * s, s, 0});
        }
        marks(s, dc);
        return;
    case '1':
        fst_circle(D / 2);
        return;
    case '2':
    case '3': {
        if (code == '2')
            rectangle(s, D);
        else  // inside the cover diameter the end faces stay open
            fst_poly_m({0, dc / 2, 0, D / 2, s, D / 2, s, dc / 2});
        fst_poly({0, d / 2, s, d / 2});
        fst_poly({0, -d / 2, s, -d / 2});
        set_pen(1, 1, 1);
        double spacing = 0;
        hatch_spacing_for_size((D - d) / 2, &spacing);
        hatch_begin(45, spacing);
        fst_poly({0, d / 2, 0, D / 2, s, D / 2, s, d / 2, 0, d / 2});
        hatch_end();
        hatch_begin(45, spacing);
        fst_poly({0, -d / 2, 0, -D / 2, s, -D / 2, s, -d / 2, 0, -d / 2});
        hatch_end();
        set_pen(7, 1, 1);
        marks(s, dc);
        return;
    }
    default:
        return;
    }
}
