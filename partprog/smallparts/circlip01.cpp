// circlip01: external retaining ring for a shaft.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

#include <cmath>

static SptRingSizes z;
static int s_large;

// The ring in its plane, opening at the bottom; classes 2 and 4 (and the 2D
// front view, cls 0) add the lug holes.
static void outline(int cls)
{
    double phi1 = atan2(0.1 * z.a, z.r) * FST_DEG;
    double phi3 = atan2(0.1 * z.a, z.r + z.a) * FST_DEG, phi4 = atan2(z.a, z.r + z.a) * FST_DEG;
    double p1 = phi1 * FST_RAD, p3 = phi3 * FST_RAD, p4 = phi4 * FST_RAD;
    spt_ring_arc(0, 0, z.r, phi1 - 90, 270 - phi1);
    if (!s_large) {
        // Eccentric outer edge, b wide at the top; the lug follows the circle
        // r + a out to phi4 and rises to meet it.
        double Rs = (z.d + z.b + z.a / 2) / 2, ys = z.r + z.b - Rs, psi = atan2(z.a, Rs);
        spt_ring_arc(0, ys, Rs, psi * FST_DEG - 90, 270 - psi * FST_DEG);
        spt_ring_poly_mx({z.r * sin(p1), -z.r * cos(p1), (z.r + z.a) * sin(p3), -(z.r + z.a) * cos(p3),
                          (z.r + z.a) * sin(p4), -(z.r + z.a) * cos(p4), Rs * sin(psi), ys - Rs * cos(psi)});
    } else {
        double RL = (z.d + z.b + z.a) / 2, yL = z.r + z.b - RL, chi = atan2(0.1 * z.a, RL) * FST_DEG;
        spt_ring_arc(0, yL, RL, chi - 90, 270 - chi);
        spt_ring_poly_mx({z.r * sin(p1), -z.r * cos(p1), (z.r + z.a) * sin(p3), -(z.r + z.a) * cos(p3)});
    }
    if (cls != 1) {
        spt_ring_arc(z.a / 2, -z.r - z.a / 2, z.dh / 2, 0, 360);
        spt_ring_arc(-z.a / 2, -z.r - z.a / 2, z.dh / 2, 0, 360);
    }
}

static void solids()
{
    s_large = z.D0 >= 165;
    for (int cls : {1, 2, 4}) spt_ring_solid(cls, outline, z.s);
    spt_ring_envelope(z.m, z.r, z.r + z.b <= z.dE / 2 ? z.dE / 2 : z.r + z.b);
}

static void groove(int cross_lines)
{
    fst_poly_m({z.e, z.R0, z.e, z.r, z.e + z.m, z.r, z.e + z.m, z.R0});
    if (cross_lines) {
        fst_poly({z.e, z.r, z.e, -z.r});
        fst_poly({z.e + z.m, z.r, z.e + z.m, -z.r});
    }
    fst_points({z.e, 0, z.e + z.m, 0});
}

static void view()
{
    double e = z.e, x2 = z.e + z.s, r = z.r, R0 = z.R0, top = z.r + z.b, lug = -(z.r + z.a);
    set_pen(7, 1, 1);
    switch (part_sel_char(0)) {
    case '0':
        fst_poly({e, lug, e, top, x2, top, x2, lug, e, lug});
        fst_points({e, r, x2, r, e, -r, x2, -r, e, 0, x2, 0, e, R0, x2, R0, e, -R0, x2, -R0});
        break;
    case '1':
        fst_poly({e, r, e, top, x2, top, x2, r, e, r});
        fst_poly({e, -r, e, lug, x2, lug, x2, -r, e, -r});
        // The section plane passes through the opening: only the upper half is cut.
        spt_ring_section_hatch(r, {e, r, e, top, x2, top, x2, r, e, r});
        fst_points({e, R0, x2, R0, e, -R0, x2, -R0, e, 0, x2, 0});
        break;
    case '2':
        // The drawing tests the halved shaft diameter against the 3D limit.
        s_large = R0 >= 165;
        outline(0);
        break;
    case '3':
        groove(1);
        break;
    case '4':
        groove(0);
        break;
    default:
        break;
    }
}

int circlip01_body()
{
    spt_ring_read(&z);
    if (part_mode == 1)
        solids();
    else
        view();
    return 0;
}

PART_PROGRAM(circlip01_body)
