// fastener03: slotted round nut, a threaded ring with four slots in its
// outer surface for a hook wrench and the outer edge of one face chamfered
// at 30°.  The plain face lies at x = 0, the chamfered one at x = -m.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

struct RoundNut {
    double dc, D, m, w, t, d, d1;
    double hc, hb;  // the chamfer's x distance from the plain face at D/2 and at D/2 - t
};

// The section through two opposite slots, hatched to the slot bottom.
static void section(const RoundNut& z, int threaded)
{
    double D = z.D, m = z.m, t = z.t, d = z.d, ri = threaded ? z.d1 / 2 : z.d / 2, yb = D / 2 - t;
    double P[12] = {0, ri, 0, yb, -z.hb, yb, -m, z.dc / 2, -m, ri, 0, ri};
    double Pm[12];
    for (int i = 0; i < 12; i++) Pm[i] = P[i];
    mirror_y(6, Pm);
    set_pen(7, 0, 1);
    out_polyline(6, P);
    set_pen(7, 0, 1);
    out_polyline(6, Pm);
    for (double* area : {Pm, P}) {
        set_pen(1, 0, 1);
        hatch_begin(45, hatch_spacing);
        out_polyline(6, area);
        hatch_end();
    }
    // The ring beyond the slot, seen in the background.
    set_pen(7, 0, 1);
    fst_poly_m({0, yb, 0, D / 2, -z.hc, D / 2, -z.hb, yb});
    set_pen(1, 0, 1);
    fst_poly_m({0, d / 2, -m, d / 2});
    if (threaded) {
        set_pen(7, 0, 1);
        fst_poly({0, 0, 0, z.d1 / 2});
        fst_poly({0, 0, 0, -z.d1 / 2});
        fst_poly({-m, z.d1 / 2, -m, 0});
        fst_poly({-m, -z.d1 / 2, -m, 0});
    }
    fst_points({0, 0, -m, 0});
}

static void face_view(const RoundNut& z)
{
    double D = z.D, w = z.w, yb = D / 2 - z.t;
    double R = sqrt((D / 2) * (D / 2) - (w / 2) * (w / 2)), R2 = sqrt((D / 2) * (D / 2) - (D / 4) * (D / 4));
    set_pen(7, 0, 1);
    fst_circle(z.d1 / 2);
    fst_circle(z.dc / 2);
    // One quarter between two slots, then its mirror images: y negated, x
    // negated, both negated.
    for (int q = 0; q < 4; q++) {
        double sx = q >= 2 ? -1 : 1, sy = q % 2 ? -1 : 1;
        double arc[6] = {R, w / 2, R2, D / 4, w / 2, R};
        double slot_x[6] = {yb, 0, yb, w / 2, R, w / 2};
        double slot_y[6] = {w / 2, R, w / 2, yb, 0, yb};
        for (double* p : {arc, slot_x, slot_y}) {
            if (sy < 0) mirror_y(3, p);
            if (sx < 0) mirror_x(3, p);
        }
        out_arc3p(arc);
        out_polyline(3, slot_x);
        out_polyline(3, slot_y);
    }
    set_pen(1, 0, 1);
    fst_arc(0, 0, z.d / 2, -5, 275);
    out_point(0, 0);
}

static void solids(const RoundNut& z)
{
    double D = z.D, m = z.m, w = z.w, t = z.t, d = z.d, yb = D / 2 - t;
    set_solid_class(1);
    int ring = fst_contour_poly({-m, d / 2, -m, z.dc / 2, -z.hc, D / 2, 0, D / 2, 0, d / 2, -m, d / 2});
    // A rectangle reaching 1 beyond the plain face, 0.1 m beyond the
    // chamfered one and 0.1 t beyond the outer diameter.
    int slot = fst_contour_poly({1, 0, 1, 1.1 * t, -1.1 * m, 1.1 * t, -1.1 * m, 0, 1, 0});
    int N = fst_revolve(ring);
    int K[4];
    for (int& k : K) k = fst_extrude(slot, w);
    solid_place(K[0], 0, 0, 0, 0, yb, -w / 2);
    solid_place(K[1], 0, 0, 3.141592653589794, 0, -yb, w / 2);
    solid_place(K[2], 0, 0, FST_HALF_PI, 0, w / 2, yb);
    solid_place(K[3], 0, 0, 4.712388980384691, 0, -w / 2, -yb);
    for (int k : K) solid_combine(0, N, k);
}

int fastener03_body()
{
    RoundNut z = {};
    z.dc = part_dim(0);
    z.D = part_dim(1);
    z.m = part_dim(2);
    z.w = part_dim(3);
    z.t = part_dim(4);
    z.d = part_dim(6);
    z.d1 = part_dim(7);
    z.hc = z.m - ((z.D - z.dc) / 2) * 0.5773502;
    z.hb = z.m - ((z.D - z.dc) / 2 - z.t) * 0.5773502;
    if (part_mode == 1) {
        solids(z);
        return 0;
    }
    set_hatch_spacing(z.m);
    char code = part_sel_char(0);
    if (code == '0' || code == '1')
        section(z, code == '0');
    else if (code == '2')
        face_view(z);
    return 0;
}

PART_PROGRAM(fastener03_body)
