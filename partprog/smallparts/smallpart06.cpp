// smallpart06: keyway for a round-ended feather key, in the shaft with
// tapped holes for the key's screws and in the hub.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"
#include "partprog/smallparts/spt_recipes.h"

static double dm;  // core diameter of the tapped holes

// One tapped hole in section below the keyway bottom, its axis at x.
static void tapped_hole_section(double x)
{
    double M = part_dim(6), P = part_dim(7), T = part_dim(8), t1 = part_dim(4);
    double y0 = -t1, yb = -t1 - T, tip = yb - (dm / 2) * 0.577350269;
    set_pen(7, 1, 1);
    fst_poly({x - dm / 2, y0, x - dm / 2, yb, x, tip});
    fst_poly({x + dm / 2, y0, x + dm / 2, yb, x, tip});
    fst_poly({x - dm / 2, yb, x + dm / 2, yb});
    fst_poly({x - M / 2, yb + 5 * P, x + M / 2, yb + 5 * P});
    set_pen(1, 1, 1);
    fst_poly({x - M / 2, yb + 5 * P, x - M / 2, y0});
    fst_poly({x + M / 2, yb + 5 * P, x + M / 2, y0});
}

// One tapped hole seen from above, centred at (x, 0).
static void tapped_hole_plan(double x)
{
    double M = part_dim(6);
    set_pen(7, 1, 1);
    fst_arc(x, 0, dm / 2, 0, 360);
    set_pen(1, 1, 1);
    fst_arc(x, 0, M / 2, -5, 275);
    set_pen(1, 1, 7);
    fst_poly({x - 1.2 * dm, 0, x + 1.2 * dm, 0});
    fst_poly({x, -1.2 * dm, x, 1.2 * dm});
}

int smallpart06_body()
{
    double b = part_dim(0), L = part_dim(3), t1 = part_dim(4), t2 = part_dim(5);
    if (part_mode == 1) {
        set_solid_class(1);
        int plan = spt_key_plan_contour(b, L);
        int hub = fst_extrude(plan, t2);
        int shaft = fst_extrude(plan, t1 + 0.1);
        solid_place(hub, 0, 0, -FST_HALF_PI, 0, 0, 0);
        solid_place(shaft, 0, 0, -FST_HALF_PI, 0, 0.1 - t1, 0);
        solid_combine(1, hub, shaft);
        return 0;
    }
    set_pen(7, 1, 1);
    dm = part_dim(6) - 1.082 * part_dim(7);
    // Holes by the second code; one the main program did not write reads '0'.
    double xs[SPT_MAX_HOLES];
    int n = 0;
    char holes = part_sel_char(1);
    if (holes == '1') {
        n = spt_hole_positions(b, L, xs);
    } else if (holes == '2') {
        xs[0] = L / 2;
        n = 1;
    }
    switch (part_sel_char(0)) {
    case '0':
        fst_poly({0, 0, 0, -t1, L, -t1, L, 0});
        for (int i = 0; i < n; i++) tapped_hole_section(xs[i]);
        break;
    case '1':
        spt_key_plan_outline(b, L);
        for (int i = 0; i < n; i++) tapped_hole_plan(xs[i]);
        out_point(L, 0);
        break;
    case '2':
        fst_poly({-b / 2, 0, -b / 2, -t1, b / 2, -t1, b / 2, 0});
        if (holes == '1' || holes == '2') tapped_hole_section(0);
        break;
    case '3':
        fst_poly({-b / 2, 0, -b / 2, t2, b / 2, t2, b / 2, 0});
        break;
    default:
        break;
    }
    return 0;
}

PART_PROGRAM(smallpart06_body)
