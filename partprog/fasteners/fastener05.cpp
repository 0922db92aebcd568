// fastener05: eye plate with a short leg bent down at 90°, set in a drilled
// hole of the base; the hole is drawn and offered as the class-8 solid.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

int fastener05_body()
{
    double dh = part_dim(0), D = part_dim(1), a = part_dim(3), h = part_dim(4);
    double t = part_dim(5), dd = part_dim(6), td = part_dim(7), c = part_dim(8);
    if (part_mode == 1) {
        // The plate leaves the eye only as the leg, as wide as the view onto
        // the plate draws it (0.8 dd): the eye's own chord is narrower than
        // the plate width b (dimension 2).
        fst_eye_plate_solids(FST_EYE_PLATE_DRILLED, {dh, D, 0.8 * dd, t, a - t, td, c, 0, a});
        // The drilled hole, its conical end dd/4 long.
        set_solid_class(8);
        int k = fst_contour_poly({0, 0, 0, dd / 2, td, dd / 2, sin(FST_RAD30) * dd / 2 + td, 0});
        int K = fst_revolve(k);
        solid_place(K, 0, 0, 0, 0, -a, 0);
        return 0;
    }
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    double xi = -a + t;  // the leg's inner face
    if (code == '0') {
        fst_poly({xi, 0, D / 2, 0, D / 2, t, xi, t});
        fst_poly({xi, 0, xi, -(h - t), -a, -(h - t), -a, 0});
        fst_arc(xi, 0, t, 90, 180);
        fst_poly({xi, 0, xi, t});
        // The drilled hole with its 120° point.
        double yp = -td - 0.577350269 * dd / 2;
        fst_poly({-a - dd / 2, 0, -a - dd / 2, -td, -a, yp});
        fst_poly({-a + dd / 2, 0, -a + dd / 2, -td, -a, yp});
        fst_poly({-a - dd / 2, -td, -a + dd / 2, -td});
        fst_points({0, t, -dh / 2, t, dh / 2, t, -dh / 2, 0, dh / 2, 0});
    } else if (code == '1') {
        // Where the leg cuts the eye and the hole's edge beside the leg; a
        // leg outside the eye or thicker than the hole leaves no view.
        double w = sqrt((D / 2) * (D / 2) - (a - t) * (a - t)), v = sqrt((dd / 2) * (dd / 2) - t * t);
        if (!std::isfinite(w) || !std::isfinite(v)) return 0;
        double yl = 0.8 * dd / 2;
        fst_arc3p(-(a - t), -w, D / 2, 0, -(a - t), w);
        fst_poly_m({-(a - t), w, -(a - t), yl, -a, yl});
        fst_poly({-a, yl, -a, -yl});
        fst_arc3p(-(a - t), v, -a - dd / 2, 0, -(a - t), -v);
    }
    return 0;
}

PART_PROGRAM(fastener05_body)
