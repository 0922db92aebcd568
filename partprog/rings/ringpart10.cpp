// ringpart10: layered ring set, an end ring at each side of a middle ring
// made of two thin shells and a core.
#include "partprog/rings/rng_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

// Draws the ring set in section or, with part_mode 1, builds two revolved solids from the same
// sizes. The body loads these shared values and derives the positions from them before any helper
// runs, since the helpers take no parameters. The outline of each hatched group sits in a helper
// that runs twice, first with the outline pen and then between hatch_begin and hatch_end as the
// boundary. Code '2' gives the plain section, '1' adds face lines down to d, and '0' adds further
// lines to the axis.
static double d, D, b, D10, D11, m, t, r, X0, xA, xB, xE, k, xs1, xs2;

// Spans D11 to D. The straight pieces stop r short of both corners at X0, where the arcs join
// them; the side at xA stays square.
static void left_end_ring()
{
    fst_poly_m({X0, D11 / 2 + r, X0, D / 2 - r});
    fst_poly_m({X0 + r, D / 2, xA, D / 2, xA, D11 / 2, X0 + r, D11 / 2});
    rng_arc_pair(X0 + r, D11 / 2 + r, r, 180, 270);
    rng_arc_pair(X0 + r, D / 2 - r, r, 90, 180);
}

// Both shells are k thick and stay 0.1 m clear of each end ring, which leaves them 0.8 m wide.
static void shells()
{
    fst_poly_m({xs1, d / 2, xs1, d / 2 + k, xs2, d / 2 + k, xs2, d / 2, xs1, d / 2});
    fst_poly_m({xs1, D / 2 - k, xs1, D / 2, xs2, D / 2, xs2, D / 2 - k, xs1, D / 2 - k});
}

// Spans d to D10 and is rounded at xE only. xB + t - r is the same place as xE - r, so the lines
// end where the arcs begin.
static void right_end_ring()
{
    fst_poly_m({xB + t - r, d / 2, xB, d / 2, xB, D10 / 2, xB + t - r, D10 / 2});
    fst_poly_m({xE, D10 / 2 - r, xE, d / 2 + r});
    rng_arc_pair(xE - r, D10 / 2 - r, r, 0, 90);
    rng_arc_pair(xE - r, d / 2 + r, r, 270, 360);
}

static void solids()
{
    set_solid_class(8);
    contour_begin();
    fst_cpoly({0, 0, 0, D / 2 - r});
    fst_cpoly({b, 0, b, D / 2 - r});
    fst_cpoly({r, D / 2, b - r, D / 2});
    fst_carc(r, D / 2 - r, r, 90, 180);
    fst_carc(b - r, D / 2 - r, r, 0, 90);
    contour_end();
    fst_revolve(contour_count);

    set_solid_class(1);
    // From t to x1 and from x2 to b - t the profile steps in by k, which leaves a groove at each
    // end of the shells. With t = 3, m = 4 and b = 10 the grooves run from 3 to 3.4 and from 6.6
    // to 7.
    double x1 = t + 0.1 * m, x2 = b - t - 0.1 * m;
    contour_begin();
    fst_cpoly({0, D11 / 2 + r, 0, D / 2 - r});
    fst_cpoly({b, d / 2 + r, b, D / 2 - r});
    fst_cpoly({r, D / 2, t, D / 2, t, D / 2 - k, x1, D / 2 - k, x1, D / 2, x2, D / 2, x2, D / 2 - k,
               b - t, D / 2 - k, b - t, D / 2, b - r, D / 2});
    fst_cpoly({r, D11 / 2, t, D11 / 2, t, d / 2 + k, x1, d / 2 + k, x1, d / 2, x2, d / 2, x2,
               d / 2 + k, b - t, d / 2 + k, b - t, d / 2, b - r, d / 2});
    fst_carc(r, D / 2 - r, r, 90, 180);
    fst_carc(b - r, D / 2 - r, r, 0, 90);
    fst_carc(r, D11 / 2 + r, r, 180, 270);
    fst_carc(b - r, d / 2 + r, r, 270, 360);
    contour_end();
    fst_revolve(contour_count);
}

int ringpart10_body()
{
    d = part_dim(0);
    D = part_dim(1);
    b = part_dim(2);
    D10 = part_dim(10);
    D11 = part_dim(11);
    m = part_dim(12);
    t = part_dim(13);
    r = part_dim(14);
    double dp1 = part_dim(15), dp2 = part_dim(16);
    // The drawing ends at x = 0 on the right; the solids start at x = 0.
    X0 = -(t + t + m);
    xA = X0 + t;
    xB = X0 + t + m;
    xE = X0 + t + m + t;
    // A fifth of the radial height: d = 20 and D = 40 give k = 2. solids() reads k too, so it has
    // to be set before the branch below.
    k = 0.2 * (D / 2 - d / 2);
    xs1 = xA + 0.1 * m;
    xs2 = xA + 0.9 * m;
    if (part_mode == 1) {
        solids();
        return 0;
    }
    char code = part_sel_char(0);
    if (code == '0') {
        set_pen(7, 0, 1);
        for (double x : {X0, xA, xs1, xs2, xB}) fst_poly_m({x, 0, x, d / 2});
        // Runs on to d / 2 + r, where the corner arc of the right end ring starts.
        fst_poly_m({xE, 0, xE, d / 2 + r});
    }
    if (code == '0' || code == '1') {
        set_pen(7, 0, 1);
        fst_poly_m({X0, d / 2, X0, D11 / 2 + r});
        fst_poly_m({xA, d / 2, xA, D11 / 2});
    }
    if (code == '0' || code == '1' || code == '2') {
        set_pen(7, 0, 1);
        left_end_ring();
        set_hatch_spacing(t);
        set_pen(1, 0, 1);
        hatch_begin(45, hatch_spacing);
        left_end_ring();
        hatch_end();

        set_pen(7, 0, 1);
        shells();
        fst_poly_m({xA, d / 2 + k, xA, D / 2 - k, xB, D / 2 - k, xB, d / 2 + k, xA, d / 2 + k});
        set_hatch_spacing(m);
        set_pen(1, 0, 1);
        hatch_begin(135, hatch_spacing);
        shells();
        hatch_end();

        set_pen(7, 0, 1);
        right_end_ring();
        set_pen(1, 0, 1);
        hatch_begin(45, hatch_spacing);  // the spacing of the middle ring
        right_end_ring();
        hatch_end();
    }
    // The points follow the row's width b, the drawing the sum 2t + m.
    fst_points({X0, 0, X0, dp2 / 2, X0, -dp2 / 2, X0, dp1 / 2, X0, -dp1 / 2});
    fst_points({b + X0, 0, b + X0, dp2 / 2, b + X0, -dp2 / 2, b + X0, dp1 / 2, b + X0, -dp1 / 2});
    return 0;
}

PART_PROGRAM(ringpart10_body)
