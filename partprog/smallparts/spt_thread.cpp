// Drawing steps of the thread and hole features.
#include "partprog/smallparts/spt_recipes.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

void spt_across(double x, double y)
{
    fst_poly({x, y, x, -y});
}

void spt_axis_points(std::initializer_list<double> xs)
{
    for (double x : xs) out_point(x, 0);
}

void spt_thread_end_view(std::initializer_list<double> outline_radii, double thin_radius)
{
    set_pen(7, 1, 1);
    for (double r : outline_radii) fst_circle(r);
    set_pen(1, 1, 1);
    fst_arc(0, 0, thin_radius, -5, 275);
}

bool spt_all_finite(std::initializer_list<double> v)
{
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}
