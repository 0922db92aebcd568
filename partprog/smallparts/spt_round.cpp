// Rounded and domed pins and the ball: end views, centre marks, solids.
#include "partprog/smallparts/spt_recipes.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

void spt_centre_marks(double d)
{
    set_pen(1, 1, 7);
    fst_poly({-0.6 * d, 0, 0.6 * d, 0});
    fst_poly({0, 0.6 * d, 0, -0.6 * d});
    fst_points({0, 0, 0, d, 0, -d, d, 0, -d, 0});
}

void spt_pin_axis(double L)
{
    set_pen(1, 1, 7);
    fst_poly({-0.1 * L, 0, 1.1 * L, 0});
}

void spt_round_end_view(double d)
{
    set_pen(7, 0, 1);
    fst_circle(d / 2);
    spt_centre_marks(d);
}

void spt_revolved_twice(void (*contour)())
{
    set_solid_class(8);
    int c = contour_begin();
    contour();
    contour_end();
    fst_revolve(c);
    set_solid_class(1);
    fst_revolve(c);
}
