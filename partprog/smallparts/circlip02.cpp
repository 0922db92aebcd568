// circlip02: internal retaining ring for a bore.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

static SptRingSizes z;
static int s_large;

// Half the opening at the outer circle, in degrees.
static const double k_gap = 15;

// The ring in its plane, opening at the bottom.  cls 1 has angular lug ends
// (small form); cls 2 and the 2D front view (cls 0) round them and add the
// holes.
static void outline(int cls)
{
    double g = k_gap * FST_RAD;
    double phi = atan2(z.d / 11 + 5, z.r) * FST_DEG;
    if (phi >= 20) phi = 20;
    double gamma = (k_gap + phi) * FST_RAD;
    spt_ring_arc(0, 0, z.r, -75, 255);
    if (s_large) {
        double rL = (z.d - z.b - z.c) / 2, yL = z.r - z.b - rL;
        spt_ring_arc(0, yL, rL, -75, 255);
        spt_ring_poly_mx({z.r * sin(g), -z.r * cos(g), rL * sin(g), yL - rL * cos(g)});
        if (cls == 2) {
            double kappa = (phi / 2 + k_gap) * FST_RAD;
            double hx = (z.r * sin(kappa) + rL * sin(g)) / 2;
            double hy = (-z.r * cos(kappa) + yL - rL * cos(g)) / 2;
            spt_ring_arc(hx, hy, z.dh / 2, 0, 360);
            spt_ring_arc(-hx, hy, z.dh / 2, 0, 360);
        }
        return;
    }
    // b wide at the top, narrowing towards the opening.
    double ri = z.r - 3 * z.b / 4, Rm = z.r - z.b / 2;
    spt_ring_arc(0, -z.b / 4, ri, -75 + phi, 255 - phi);
    if (cls == 1) {
        double rb = z.r - z.b;
        spt_ring_poly_mx({z.r * sin(g), -z.r * cos(g), rb * sin(g), -rb * cos(g), rb * sin(gamma),
                          -rb * cos(gamma), ri * sin(gamma), -z.b / 4 - ri * cos(gamma)});
        return;
    }
    spt_ring_poly_mx({Rm * sin(g), -Rm * cos(g), z.r * sin(g), -z.r * cos(g)});
    // The lug end: a half circle from the end of the inner edge (B) to the
    // middle of the opening's edge (A), bulging towards the ring's centre.
    double ax = Rm * sin(g), ay = -Rm * cos(g);
    double bx = ri * sin(gamma), by = -z.b / 4 - ri * cos(gamma);
    double qx = (ax + bx) / 2, qy = (ay + by) / 2;
    double rho = pow(pow(ax - qx, 2) + pow(ay - qy, 2), 0.5);
    double thb = -atan2(qy - by, bx - qx) * FST_DEG;
    spt_ring_arc(qx, qy, rho, thb, thb + 180);
    spt_ring_arc(-qx, qy, rho, -thb, 180 - thb);
    double hr = cls == 0 ? 0.4 * rho : z.dh / 2;
    spt_ring_arc(qx, qy, hr, 0, 360);
    spt_ring_arc(-qx, qy, hr, 0, 360);
}

static void solids()
{
    s_large = z.d > 170;
    for (int cls : {1, 2}) spt_ring_solid(cls, outline, z.s);
    spt_ring_envelope(z.m, z.r - z.b, z.r);
}

static void groove(int cross_lines)
{
    fst_poly_m({z.e, z.R0, z.e, z.r, z.e + z.m, z.r, z.e + z.m, z.R0});
    if (cross_lines) {
        fst_poly({z.e, z.R0, z.e, -z.R0});
        fst_poly({z.e + z.m, z.R0, z.e + z.m, -z.R0});
        fst_points({z.e, 0, z.e + z.m, 0, z.e, z.R0, z.e + z.m, z.R0, z.e, -z.R0, z.e + z.m, -z.R0});
    } else {
        fst_points({z.e, 0, z.e + z.m, 0});
    }
}

static void view()
{
    double e = z.e, x2 = z.e + z.s, r = z.r, R0 = z.R0, inner = z.r - z.b, lug = -(z.r - z.c);
    set_pen(7, 1, 1);
    switch (part_sel_char(0)) {
    case '0':
        fst_poly({e, r, e, inner, x2, inner, x2, r, e, r});
        fst_poly({e, -r, e, lug, x2, lug, x2, -r, e, -r});
        // The section plane passes through the opening: only the upper half is cut.
        spt_ring_section_hatch(r, {e, r, e, inner, x2, inner, x2, r, e, r});
        fst_points({e, 0, x2, 0, e, R0, x2, R0, e, -R0, x2, -R0});
        break;
    case '1':
        s_large = 0;  // the drawing always shows the small form
        outline(0);
        break;
    case '2':
        groove(1);
        break;
    case '3':
        groove(0);
        break;
    default:
        break;
    }
}

int circlip02_body()
{
    spt_ring_read(&z);
    if (part_mode == 1)
        solids();
    else
        view();
    return 0;
}

PART_PROGRAM(circlip02_body)
