// castlenut01: hexagon castle nut, its slotted end hexagonal or turned to a
// round collar.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

struct CastleSizes {
    double d, de, m, w, n, s, da;
    double rc;     // half the width across corners in the views
    double q;      // axial length of the chamfer curves
    double beta;   // pitch of the slots in the views
    int passes;    // slot pairs the end view draws away from the x axis
    char form;     // '0' without collar, '1' with collar
};

// ---------------------------------------------------------------- solids

static const double k_half_turn = 3.141592653589794;  // as the placements write it

// Six slots whatever the size: three cutters across the axis at 30°, 90°
// and 150°, their base at the slot bottom w.
static void place_slots(int first, double w)
{
    const double turn[3] = {FST_RAD30, FST_HALF_PI, 2.617993877991495};
    for (int i = 0; i < 3; i++) solid_place(first + i, turn[i], FST_HALF_PI, 0, w, 0, 0);
}

static int make_slots(int contour, double depth)
{
    int first = solid_from_contour(2, contour, depth, FST_COLOUR);
    solid_from_contour(2, contour, depth, FST_COLOUR);
    solid_from_contour(2, contour, depth, FST_COLOUR);
    return first;
}

static void cut_slots(int body, int first)
{
    for (int i = 0; i < 3; i++) solid_combine(0, body, first + i);
}

static void solids(const CastleSizes& z)
{
    if (z.form != '0' && z.form != '1') return;
    double d = z.d, de = z.de, m = z.m, w = z.w, n = z.n, s = z.s;
    double e3 = 1.154 * s, L = 1.2 * s, ls = (m - w) * 1.1;
    double t = tan(FST_RAD30), zc = t * 0.99 * s / 2;
    double Rc = 1.01 * e3 / 2, Rs = 1.01 * s / 2;
    auto hexagon = [&] {
        int c = contour_begin();
        fst_cpoly_hexagon_points(s);
        fst_carc(0, 0, d / 2, 0, 360);
        contour_end();
        return c;
    };
    auto slot = [&] {
        return fst_contour_poly({-L / 2, n / 2, L / 2, n / 2, L / 2, -n / 2, -L / 2, -n / 2, -L / 2, n / 2});
    };
    auto collar = [&] {
        return fst_contour_poly({0, de / 2, m, de / 2, m, 1.1 * e3 / 2, 0, 1.1 * e3 / 2, 0, de / 2});
    };
    auto end_chamfer = [&] { return fst_contour_poly({0, 0, t * Rc, Rc, -1, Rc, -1, 0}); };
    // The prism stood on the axis from 0 to m, and the slot cutters.
    auto place_nut = [&](int P, int S) {
        solid_place(P, 0, FST_HALF_PI, 0, 0, 0, 0);
        place_slots(S, w);
    };
    auto prism = [&](int H) {
        int P = fst_extrude(H, m);
        solid_swap_axes(P, 'z', 'x');
        return P;
    };

    if (z.form == '0') {
        set_solid_class(1);
        int H = hexagon(), B = slot();
        int P = prism(H);
        int S = make_slots(B, ls);
        place_nut(P, S);
        cut_slots(P, S);

        set_solid_class(2);
        H = hexagon();
        B = slot();
        int C = end_chamfer();
        P = prism(H);
        S = make_slots(B, ls);
        int F1 = fst_revolve(C), F2 = fst_revolve(C);
        place_nut(P, S);
        solid_place(F1, 0, 0, 0, -zc, 0, 0);
        solid_place(F2, 0, k_half_turn, 0, m + zc, 0, 0);
        cut_slots(P, S);
        solid_combine(0, P, F1);
        solid_combine(0, P, F2);
        return;
    }

    set_solid_class(1);
    int H = hexagon(), B = slot(), T = collar();
    int P = fst_extrude(H, m);
    int U = fst_revolve(T);
    solid_swap_axes(P, 'z', 'x');
    int S = make_slots(B, ls);
    place_nut(P, S);
    solid_place(U, 0, 0, 0, 0.99 * w, 0, 0);
    cut_slots(P, S);
    solid_combine(0, P, U);

    // The detailed nut is chamfered at the bearing face and at the shoulder
    // between hexagon and collar.
    set_solid_class(2);
    H = hexagon();
    B = slot();
    int C = end_chamfer();
    int E = fst_contour_poly({-1, Rs, t * Rs, Rs, t * Rc, Rc, -1, Rc, -1, Rs});
    T = collar();
    P = prism(H);
    S = make_slots(B, ls);
    int F1 = fst_revolve(C), F3 = fst_revolve(E);
    U = fst_revolve(T);
    solid_place(U, 0, 0, 0, 0.99 * w, 0, 0);
    place_nut(P, S);
    solid_place(F1, 0, 0, 0, -zc, 0, 0);
    solid_place(F3, 0, k_half_turn, 0, w + zc, 0, 0);
    cut_slots(P, S);
    solid_combine(0, P, F1);
    solid_combine(0, P, U);
    solid_combine(0, P, F3);
}

// ---------------------------------------------------------------- side view

// The radius of the arc through three points (0 when they give none).
static double radius_through(double x1, double y1, double x2, double y2, double x3, double y3, double* cx)
{
    const double pts[6] = {x1, y1, x2, y2, x3, y3};
    double arc[5] = {0, 0, 0, 0, 0};
    circle_from_3_points(pts, arc);
    if (cx) *cx = arc[0];
    return arc[2];
}

static void hexagon_edges(double x1, double x2, double rc)
{
    for (double y : {rc, rc / 2, -rc / 2, -rc}) fst_poly({x1, y, x2, y});
}

static void side_view(const CastleSizes& z)
{
    double d = z.d, de = z.de, m = z.m, w = z.w, n = z.n, rc = z.rc, q = z.q;
    // Sizes of the slotted end; a row that leaves one of them without value
    // has no side view.
    double r1 = 0, x0 = 0, c2 = 0, r2 = 0, xb = 0, xf = 0, alpha = 0, de_half = 0;
    double k = sin(z.beta / 2) * n / 2;
    if (z.form == '0') {
        r1 = radius_through(q, rc, 0, 3 * rc / 4, q, rc / 2, nullptr);
        if (!(r1 >= k)) return;
        x0 = r1 - sqrt(r1 * r1 - k * k);
    } else if (z.form == '1') {
        xb = m - w + n / 4;
        r2 = radius_through(xb + q, rc, xb, 3 * rc / 4, xb + q, rc / 2, &c2);
        double a = n + de / 2 - 3 * rc / 4, b = n + r2;
        if (!(n < de) || !(b > a)) return;
        de_half = asin(n / de);
        xf = c2 - sqrt(b * b - a * a);
        alpha = asin(a / b) * 180 / 3.14159265358979;
    }

    fst_poly({m, 3 * rc / 4, m, -3 * rc / 4});
    fst_arc3p(m - q, rc, m, 3 * rc / 4, m - q, rc / 2);
    fst_arc3p(m - q, rc / 2, m, 0, m - q, -rc / 2);
    fst_arc3p(m - q, -rc / 2, m, -3 * rc / 4, m - q, -rc);
    double xs = m - w;  // the slot bottom
    if (z.form == '0') {
        fst_poly({0, 3 * rc / 4, 0, n / 2, xs, n / 2, xs, -n / 2, 0, -n / 2, 0, -3 * rc / 4});
        fst_arc3p(q, rc, 0, 3 * rc / 4, q, rc / 2);
        fst_arc3p(q, -rc / 2, 0, -3 * rc / 4, q, -rc);
        fst_arc3p(0, n / 2, 0, 3 * n / 4, q, rc / 2);
        fst_arc3p(0, -n / 2, 0, -3 * n / 4, q, -rc / 2);
        hexagon_edges(q, m - q, rc);
        // The slot in the slanting faces, seen as wide as sin(beta/2) n.
        double y = 3 * rc / 4;
        fst_poly({x0, y + k, xs, y + k, xs, y - k, x0, y - k});
        fst_poly({x0, -(y + k), xs, -(y + k), xs, -(y - k), x0, -(y - k)});
    } else if (z.form == '1') {
        fst_poly({0, de / 2, 0, n / 2, xs, n / 2, xs, -n / 2, 0, -n / 2, 0, -de / 2});
        for (int i = 1; i <= (d >= 72 ? 2 : 1); i++) {
            double yp = de / 2 * sin(i * z.beta + de_half), ym = de / 2 * sin(i * z.beta - de_half);
            fst_poly({0, yp, xs, yp, xs, ym, 0, ym});
            fst_poly({0, -yp, xs, -yp, xs, -ym, 0, -ym});
        }
        fst_arc3p(xb + q, rc, xb, 3 * rc / 4, xb + q, rc / 2);
        fst_arc3p(xb + q, rc / 2, xb, 0, xb + q, -rc / 2);
        fst_arc3p(xb + q, -rc / 2, xb, -3 * rc / 4, xb + q, -rc);
        hexagon_edges(xb + q, m - q, rc);
        // The radius n from the collar into the hexagon's chamfer.
        fst_arc(xf, n + de / 2, n, 270, 360 - alpha);
        fst_arc(xf, -(n + de / 2), n, alpha, 90);
        fst_poly({xf, de / 2, 0, de / 2});
        fst_poly({xf, -de / 2, 0, -de / 2});
    }
    fst_points({0, d / 2, 0, -d / 2, m, d / 2, m, -d / 2, m, 0});
}

// ---------------------------------------------------------------- end view

static void end_view(const CastleSizes& z)
{
    double s = z.s, da = z.da, n = z.n, rc = z.rc;
    double R = z.form == '0' ? s / 2 : z.de / 2;
    // A slot as wide as the bore edge or the outer circle leaves no view.
    if (!(n < da) || !(n < 2 * R)) return;
    double del_a = asin(n / da), del_R = asin(n / (2 * R));
    double xa = sqrt((da / 2) * (da / 2) - (n / 2) * (n / 2)), xr = sqrt(R * R - (n / 2) * (n / 2));
    fst_poly({0, -rc, -s / 2, -rc / 2, -s / 2, rc / 2, 0, rc, s / 2, rc / 2, s / 2, -rc / 2, 0, -rc});
    fst_circle(da / 2);
    set_pen(1, 1, 1);
    fst_arc(0, 0, z.d / 2, 165, 465);
    set_pen(7, 1, 1);
    fst_circle(R);
    fst_poly({xa, n / 2, xr, n / 2});
    fst_poly({xa, -n / 2, xr, -n / 2});
    fst_poly({-xa, -n / 2, -xr, -n / 2});
    fst_poly({-xa, n / 2, -xr, n / 2});
    double theta = z.beta;
    for (int pass = 0; pass < z.passes; pass++) {
        for (int side : {-1, 1}) {
            double x1 = da / 2 * cos(theta + side * del_a), y1 = da / 2 * sin(theta + side * del_a);
            double x2 = R * cos(theta + side * del_R), y2 = R * sin(theta + side * del_R);
            fst_poly({x1, y1, x2, y2});
            fst_poly({-x1, y1, -x2, y2});
            fst_poly({-x1, -y1, -x2, -y2});
            fst_poly({x1, -y1, x2, -y2});
        }
        theta += z.beta;
    }
}

int castlenut01_body()
{
    CastleSizes z = {};
    z.d = part_dim(0);
    z.de = part_dim(1);
    z.m = part_dim(2);
    z.w = part_dim(3);
    z.n = part_dim(4);
    z.s = part_dim(5);
    z.da = part_dim(6);
    z.rc = z.s / 2 / 0.86602;
    z.q = z.m / 6;
    // Six slots below 42, eight below 72, ten above.
    if (z.d < 42) {
        z.beta = 1.0471975511965967;
        z.passes = 1;
    } else if (z.d < 72) {
        z.beta = 0.7853981633974475;
        z.passes = 2;
    } else {
        z.beta = 0.628318530717958;
        z.passes = 3;
    }
    z.form = part_sel_char(1);
    if (part_mode == 1) {
        solids(z);
        return 0;
    }
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code == '0')
        side_view(z);
    else if (code == '1')
        end_view(z);
    return 0;
}

PART_PROGRAM(castlenut01_body)
