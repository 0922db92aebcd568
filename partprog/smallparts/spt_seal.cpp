// Sealing rings of rounded section and their grooves.
#include "partprog/smallparts/spt_recipes.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

static double d, D, w, rg, rho;

// The section's two cut faces: half arcs, then the lines at d/2, -d/2, D/2, -D/2.
static void section_elements()
{
    fst_arc(rho, d / 2 + rho, rho, 90, 270);
    fst_arc(rho, -(d / 2 + rho), rho, 90, 270);
    fst_arc(w - rho, d / 2 + rho, rho, 270, 450);
    fst_arc(w - rho, -(d / 2 + rho), rho, 270, 450);
    for (double y : {d / 2, -d / 2, D / 2, -D / 2}) fst_poly({rho, y, w - rho, y});
}

static void side_view()
{
    fst_poly({0, -(D / 2 - rho), 0, D / 2 - rho});
    fst_poly({w, -(D / 2 - rho), w, D / 2 - rho});
    fst_poly({rho, D / 2, w - rho, D / 2});
    fst_poly({rho, -D / 2, w - rho, -D / 2});
    fst_arc(rho, d / 2 + rho, rho, 90, 180);
    fst_arc(w - rho, d / 2 + rho, rho, 0, 90);
    fst_arc(rho, -(d / 2 + rho), rho, 180, 270);
    fst_arc(w - rho, -(d / 2 + rho), rho, 270, 360);
    fst_points({0, d / 2, 0, -d / 2, w, d / 2, w, -d / 2});
}

// The groove in a shaft (bottom at d/2, mouth at D/2), its mouth edges
// rounded by 0.2.
static void shaft_groove(int cross_lines)
{
    double ym = D / 2 - 0.2, yb = d / 2 + rg;
    fst_arc(-0.2, ym, 0.2, 0, 90);
    fst_arc(-0.2, -ym, 0.2, 270, 360);
    fst_arc(w + 0.2, ym, 0.2, 90, 180);
    fst_arc(w + 0.2, -ym, 0.2, 180, 270);
    fst_arc(rg, yb, rg, 180, 270);
    fst_arc(rg, -yb, rg, 90, 180);
    fst_arc(w - rg, yb, rg, 270, 360);
    fst_arc(w - rg, -yb, rg, 0, 90);
    fst_poly_m({0, ym, 0, yb});
    fst_poly_m({w, ym, w, yb});
    fst_poly_m({rg, d / 2, w - rg, d / 2});
    if (cross_lines) {
        fst_poly({0, yb, 0, -yb});
        fst_poly({w, yb, w, -yb});
    }
}

// The groove in a bore (bottom at D/2, mouth at d/2).
static void bore_groove(int cross_lines)
{
    double ym = d / 2 + 0.2, yb = D / 2 - rg;
    fst_arc(-0.2, ym, 0.2, 270, 360);
    fst_arc(-0.2, -ym, 0.2, 0, 90);
    fst_arc(w + 0.2, ym, 0.2, 180, 270);
    fst_arc(w + 0.2, -ym, 0.2, 90, 180);
    fst_arc(rg, yb, rg, 90, 180);
    fst_arc(rg, -yb, rg, 180, 270);
    fst_arc(w - rg, yb, rg, 0, 90);
    fst_arc(w - rg, -yb, rg, 270, 360);
    fst_poly_m({0, yb, 0, ym});
    fst_poly_m({w, yb, w, ym});
    fst_poly_m({rg, D / 2, w - rg, D / 2});
    if (cross_lines) {
        fst_poly({0, ym, 0, -ym});
        fst_poly({w, ym, w, -ym});
    }
}

int spt_sealing_ring(double bore, double outside, double width, double groove_radius)
{
    d = bore;
    D = outside;
    w = width;
    rg = groove_radius;
    rho = (D - d) / 2 / 2;
    if (part_mode == 1) {
        // No class is set: the runtime's class 1.
        int c = contour_begin();
        fst_carc(rho, d / 2 + rho, rho, 90, 270);
        fst_carc(w - rho, d / 2 + rho, rho, 270, 450);
        fst_cpoly({rho, d / 2, w - rho, d / 2});
        fst_cpoly({rho, D / 2, w - rho, D / 2});
        contour_end();
        fst_revolve(c);
        return 0;
    }
    set_pen(7, 1, 1);
    switch (part_sel_char(0)) {
    case '0':
        side_view();
        break;
    case '1':
        section_elements();
        set_pen(1, 1, 1);
        for (double angle : {45.0, -45.0}) {
            hatch_begin(angle, 0.5);  // the same spacing for every size
            section_elements();
            hatch_end();
        }
        break;
    case '2':
    case '3':
        shaft_groove(part_sel_char(0) == '2');
        break;
    case '4':
    case '5':
        bore_groove(part_sel_char(0) == '4');
        break;
    default:
        break;
    }
    out_point(w, 0);
    return 0;
}
