// Eye plates with a bent leg: the solid both are built as, a bent profile
// extruded across and trimmed to the eye and the plate's width.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

void fst_eye_plate_solids(FstEyePlate kind, const FstEyePlateSizes& z)
{
    double dh = z.dh, D = z.D, b = z.b, t = z.t, l = z.l, c = z.c, legd = 0.9 * z.leg;
    const double P = FST_HALF_PI;
    set_solid_class(1);
    auto hole = [&] {
        int k = contour_begin();
        fst_carc(0, 0, dh / 2, 0, 360);
        contour_end();
        return k;
    };
    auto seed = [&] { return fst_contour_poly({0, 0, 0, dh / 4, dh / 4, dh / 4, dh / 4, 0}); };
    // The bent profile: a tab at the eye end, the plate, the bend with outer
    // radius t and a sharp inner corner, and the leg 0.9 of its length deep.
    auto profile = [&] {
        int k = contour_begin();
        fst_cpoly({c / 2, 0, c / 2, D / 2 - c / 2, c / 2 + t, D / 2 - c / 2, c / 2 + t, 0});
        fst_carc(c / 2, 0, t, 270, 360);
        fst_cpoly({c / 2, -t, -l, -t, -l, -legd, -l - t, -legd, -l - t, -t});
        fst_carc(-l, -t, t, 90, 180);
        fst_cpoly({-l, 0, c / 2, 0});
        contour_end();
        return k;
    };
    int H, S, Z, E = 0, R = 0, W = 0;
    H = hole();
    if (kind == FST_EYE_BAR) {
        Z = profile();
        // Trims the plate to the eye and the arm's width, with fillets of
        // 0.2 D between them.
        double rf = 0.2 * D, yf = b / 2 + rf;
        double xq = sqrt((D / 2 + rf) * (D / 2 + rf) - yf * yf), beta = atan2(yf, xq) * FST_DEG;
        double xl = -z.L - 1;
        E = contour_begin();
        fst_carc(0, 0, D / 2, -180 + beta, 180 - beta);
        fst_carc(-xq, yf, rf, -90, -beta);
        fst_carc(-xq, -yf, rf, beta, 90);
        fst_cpoly({-xq, b / 2, xl, b / 2, xl, D, D, D, D, -D, xl, -D, xl, -b / 2, -xq, -b / 2});
        contour_end();
    } else {
        S = seed();
        Z = profile();
        double a = z.a, xw = -a + t + 0.01;
        R = fst_contour_poly({-D, D / 2, -D, 3 * D, D, 3 * D, D, D / 2, -D, D / 2});
        W = fst_contour_poly({-3 * a, D, xw, D, xw, b / 2, -2 * a, b / 2, -2 * a, -b / 2, xw, -b / 2, xw, -D, -3 * a,
                              -D, -3 * a, D});
    }
    int G = contour_begin();
    fst_carc(0, 0, D / 2, 0, 360);
    contour_end();
    int X = fst_contour_poly({-0.01, 2 * D, -2 * D, 2 * D, -2 * D, -2 * D, -0.01, -2 * D, -0.01, 2 * D});
    if (kind == FST_EYE_BAR) S = seed();

    int Q = fst_revolve(S);
    int Hs = fst_extrude(H, D);
    int Zs = fst_extrude(Z, 1.2 * D);
    int Es = 0, Rs = 0, Ws = 0;
    if (kind == FST_EYE_BAR) {
        Es = fst_extrude(E, D);
    } else {
        Rs = fst_revolve(R);
        Ws = fst_extrude(W, D);
    }
    int Gs = fst_extrude(G, D);
    int Xs = fst_extrude(X, D);
    solid_place(Zs, P, 0, 0, 0, 0, -1.1 * D / 2);
    solid_place(kind == FST_EYE_BAR ? Es : Ws, P, -P, 0, D / 2, 0, 0);
    solid_place(Hs, 0, P, 0, -0.01, 0, 0);
    solid_place(Gs, 0, 0, -P, c / 2, 0, 0);
    solid_place(Xs, 0, 0, 0, 0, 0, -D / 2);
    // The operations after the first act on the profile joined to the seed;
    // the box loses the disc before it is taken from the profile.
    solid_combine(1, Q, Zs);
    if (kind == FST_EYE_BAR) {
        solid_combine(0, Zs, Es);
    } else {
        solid_combine(0, Zs, Rs);
        solid_combine(0, Zs, Ws);
    }
    solid_combine(0, Zs, Hs);
    solid_combine(0, Xs, Gs);
    solid_combine(0, Zs, Xs);
}
