// taperpin02: taper pin of 1:50 on the diameter with both ends rounded over
// a given axial length.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

static double d, e, L;

// Radius of the solid at x: d at x = L, growing 1/50 on the diameter towards
// x = 0.  The 2D views put d at x = L - e instead (rho at x = e).
static double radius_at(double x)
{
    return (d + (L - x) / 50) / 2;
}

static void side_view()
{
    double rho = d / 2 + (L - 2 * e) / 100;
    fst_points({L, 0, e, 0, L - e, 0});
    fst_poly({e, -rho, e, rho, L - e, d / 2, L - e, -d / 2, e, -rho});
    fst_arc3p(e, rho, 0, 0, e, -rho);
    fst_arc3p(L - e, d / 2, L, 0, L - e, -d / 2);
}

static void end_view()
{
    fst_circle(d / 2 + (L - 2 * e) / 100);
}

// x of the point where the second line of lines meets the normal to the
// first through its first point: the centre of an end's sphere on the axis.
// A pin of zero radius makes the normal parallel to the axis; the tip is
// taken then.
static double cap_centre(const double lines[8], double tip_x)
{
    double x = tip_x, y = 0;
    line_cross(lines, &x, &y);
    return fst_finite_or(x, tip_x);
}

static void contour(int cls)
{
    if (cls == 1) {
        fst_cpoly({0, 0, 0, radius_at(0), L, d / 2, L, 0});
        return;
    }
    double re = radius_at(e), rl = radius_at(L - e);
    fst_cpoly({e, re, L - e, rl});
    // The perpendicular bisectors of the chords from each tip to the start of
    // its rounding, crossed with the axis.
    const double large[8] = {e / 2, re / 2, 0, 0, 10, 0, 0, 0};
    double x0 = cap_centre(large, 0);
    fst_carc(x0, 0, x0, 180 - atan2(re, x0 - e) * FST_DEG, 180);
    const double small[8] = {L - e / 2, rl / 2, L, 0, L, 0, 0, 0};
    double x1 = cap_centre(small, L);
    fst_carc(x1, 0, L - x1, 0, atan2(rl, (L - e) - x1) * FST_DEG);
}

int taperpin02_body()
{
    d = part_dim(0);
    e = part_dim(1);
    L = part_dim(2);
    static const SptTurnedPin pin = {side_view, end_view, 0, 2, {1, 2}, contour, 0, 0, 0};
    return spt_turned_pin(&pin);
}

PART_PROGRAM(taperpin02_body)
