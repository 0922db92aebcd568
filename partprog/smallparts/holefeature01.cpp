// holefeature01: undercut at the bottom of a tapped blind hole, in section.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

// Draws in 2D only: the code picks one of two length pairs, the sloping flank and its fillets are
// worked out from that pair, and the profile is written with its mirror in pen 7 before the thread
// line in pen 1.
int holefeature01_body()
{
    if (part_mode == 1) return 0;
    set_pen(7, 1, 1);
    double D = part_dim(0), P = part_dim(1), T = part_dim(2), a, b;
    char code = part_sel_char(0);
    if (code == '0') {
        a = part_dim(3);
        b = part_dim(4);
    } else if (code == '1') {
        a = part_dim(5);
        b = part_dim(6);
    } else {
        return 0;  // no groove lengths for other codes
    }
    double dm = D - SPT_CORE_INTERNAL * P, h = (D - dm) / 2;
    double Dg = D + part_dim(7), rf = 0.5 * P;
    double theta = atan((Dg / 2 - dm / 2) / (b - a));
    // t is the tangent length of a fillet of radius rf turning through theta: the distance from
    // the corner at T - a to where arc and line meet.
    double t = tan(theta / 2) * rf, theta_deg = theta * 180 / 3.14159265358979;
    double x_major = T - b + h / tan(theta);
    // Dg equal to dm makes theta 0 and x_major infinite or NaN; the view is then left empty.
    if (!spt_all_finite({theta, t, x_major})) return 0;
    double yc = Dg / 2 - rf;
    fst_arc(T - rf, yc, rf, 0, 90);
    fst_arc(T - rf, -yc, rf, 270, 360);
    fst_arc(T - a + t, yc, rf, 90, 90 + theta_deg);
    fst_arc(T - a + t, -yc, rf, 270 - theta_deg, 270);
    fst_poly_m({T - a - cos(theta) * t, Dg / 2 - sin(theta) * t, T - b, dm / 2});
    fst_poly_m({0, D / 2, h, dm / 2, T - b, dm / 2});
    fst_poly_m({T - a + t, Dg / 2, T - rf, Dg / 2});
    spt_across(T - b, dm / 2);
    spt_across(h, dm / 2);
    spt_across(T, yc);
    fst_poly_m({T, dm / 2, T + (dm / 2) * 0.57735, 0});
    set_pen(1, 1, 1);
    fst_poly_m({x_major, D / 2, 0, D / 2});
    spt_across(T - a, Dg / 2 - 0.1 * Dg);
    spt_axis_points({h, T - b, T});
    return 0;
}

PART_PROGRAM(holefeature01_body)
