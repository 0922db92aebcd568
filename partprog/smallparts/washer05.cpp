// washer05: E-shaped retaining washer for shafts, open at the bottom, with
// three lugs reaching in to the groove diameter.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_shape.h"

#include <cmath>

// The front outline in the ring's plane, opening at the bottom; false when
// the opening is wider than the inner circle (no end angle).
static bool front_outline(double dg, double D, double w, SptShape* sh, double* theta_out)
{
    double r = dg / 2, R = D / 2;
    double cos_theta = (w / 2) / r;
    // The negated test also turns away NaN, as when w and dg are both 0.
    if (!(cos_theta >= -1 && cos_theta <= 1)) return false;
    double theta = acos(cos_theta) * FST_DEG;
    double h = 0.2 * dg / 2;
    // h is 0.2 r, so alpha is about 11.54 degrees at every size.
    double alpha = asin(h / r) * FST_DEG;
    double q = r + (R - r) * 0.2;
    double rho = (D - dg) * 0.13;
    double p = h + rho;
    // (q, p) is the centre of a fillet of radius rho; adding rho to its distance from the origin
    // makes the arc Rb touch the fillet's far side. With dg = 10 and D = 20, q = 6, rho = 1.3, p =
    // 2.3 and Rb = 7.73.
    double Rb = pow(p * p + q * q, 0.5) + rho;
    double beta = atan2(p, q) * FST_DEG, beta2 = atan2(q, p) * FST_DEG;
    double th = theta * FST_RAD;
    // The angle at the top of the inner circle, (0, r), between the vertical and the corner of the
    // opening at (w / 2, -r sin(th)).
    double nu = atan2(w / 2, r * sin(th) + r) * FST_DEG;
    double nu_r = nu * FST_RAD, alpha_r = alpha * FST_RAD;
    const double v[] = {theta, alpha, Rb, beta, beta2, nu};
    // Tested before the first arc is added, so a false return leaves the shape and *theta_out as
    // they were passed in.
    for (double x : v)
        if (!std::isfinite(x)) return false;
    // The jaw ends are rounded about centres rho inside R, so each rounding meets the outer arc
    // without a kink.
    double ec = (R - rho) * cos(th), es = (R - rho) * sin(th);
    // For dg = 10 and w = 8 theta is 36.87: the arc goes from 216.87 to -36.87 over the top and
    // leaves the bottom open.
    sh->arc(0, 0, R, 180 + theta, -theta);
    sh->arc(0, 0, r, 180 - alpha, 180 + theta);
    sh->arc(0, 0, r, alpha, -theta);
    sh->arc(0, 0, r, 90 - alpha, 90 + alpha);
    // Since p = h + rho, this fillet ends at (-q, h), just where the straight side of the lug
    // starts.
    sh->arc(-q, p, rho, 180 - beta, 270);
    sh->arc(q, p, rho, beta, -90);
    sh->arc(-p, q, rho, 0, 90 + beta);
    sh->arc(p, q, rho, 90 - beta, 180);
    sh->arc(0, 0, Rb, 180 - beta2, 180 - beta);
    sh->arc(0, 0, Rb, beta2, beta);
    sh->poly({-q, h, -r * cos(alpha_r), h});
    sh->poly({q, h, r * cos(alpha_r), h});
    sh->poly({-h, q, -h, r * cos(alpha_r)});
    sh->poly({h, q, h, r * cos(alpha_r)});
    sh->arc(-ec, -es, rho, 180 + theta, 360 - nu);
    sh->arc(ec, -es, rho, 360 - theta, 180 + nu);
    sh->poly({-r * cos(th), -r * sin(th), -ec + rho * cos(nu_r), -es - rho * sin(nu_r)});
    sh->poly({r * cos(th), -r * sin(th), ec - rho * cos(nu_r), -es - rho * sin(nu_r)});
    *theta_out = theta;
    return true;
}

// The front outline is worked out before the mode is tested, since the solids and view '4' both
// need it; views '0' to '3' are drawn without it.
int washer05_body()
{
    double dg = part_dim(0), m = part_dim(1), e = part_dim(2), D = part_dim(3), s = part_dim(4);
    double D0 = part_dim(5), w = part_dim(6);
    double r = dg / 2, R = D / 2;
    SptShape front;
    double theta = 0;
    bool has_front = front_outline(dg, D, w, &front, &theta);
    if (part_mode == 1) {
        // Without an opening angle there is no ring to build.
        if (!has_front) return 0;
        set_solid_class(1);
        int ring = fst_contour_poly({0, r, s, r, s, R, 0, R, 0, r});
        solid_from_contour(3, ring, 360 - 2 * theta, FST_COLOUR);
        set_solid_class(2);
        int outline = contour_begin();
        spt_shape_contour(front);
        contour_end();
        solid_place(fst_extrude(outline, s), 0, -FST_HALF_PI, 0, 0, 0, 0);
        set_solid_class(8);
        // This ring takes the width m instead of the thickness s and goes the whole way round.
        fst_revolve(fst_contour_poly({0, r, m, r, m, R, 0, R, 0, r}));
        return 0;
    }
    set_pen(7, 1, 1);
    double low = -0.8 * D / 2;  // the ring is open below
    switch (part_sel_char(0)) {
    case '0':
        fst_poly({e, low, e, R, e + s, R, e + s, low, e, low});
        fst_points({e, r, e, -r, e + s, r, e + s, -r, e, 0, e + s, 0});
        break;
    case '1': {
        fst_poly({e, r, e, R, e + s, R, e + s, r, e, r});
        // The lower half ends at low instead of -R, and the hatch below covers the upper half
        // alone.
        fst_poly({e, -r, e, low, e + s, low, e + s, -r, e, -r});
        set_pen(1, 1, 1);
        double spacing = 0;
        hatch_spacing_for_size(s / 5, &spacing);
        hatch_begin(45, spacing);
        fst_poly({e, r, e, R, e + s, R, e + s, r, e, r});
        hatch_end();
        set_pen(7, 1, 1);
        fst_points({e, 0, e + s, 0, e, r, e, -r, e + s, r, e + s, -r});
        break;
    }
    case '2':
    case '3':
        fst_poly_m({e, D0 / 2, e, r, e + m, r, e + m, D0 / 2});
        if (part_sel_char(0) == '2') {
            fst_poly({e, r, e, -r});
            fst_poly({e + m, r, e + m, -r});
        }
        fst_points({e, 0, e + s, 0});  // at the ring's thickness, not the groove's width
        break;
    case '4':
        if (has_front) spt_shape_draw(front);
        break;
    default:
        break;
    }
    return 0;
}

PART_PROGRAM(washer05_body)
