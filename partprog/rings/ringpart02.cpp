// ringpart02: radial shaft seal.  A seal ring of rectangular envelope (bore
// d, outside diameter D, width B) with an open cavity at its face x = 0, a
// sealing lip whose edge lies on the shaft diameter at x = B - a, a garter
// spring in a groove on the back of the lip and, with value 5 exactly 2, a
// dust lip at the face x = B.
//
// x runs along the axis from x = 0 to x = B, y is the radius.  Every size of
// the section is a proportion of its height h, the radial height (D - d)/2
// or the width B where that is smaller.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>
#include <initializer_list>

namespace {

struct Pt {
    double x, y;
};

// The crossing of the line through p1 with slope angle a1 and the line
// through p2 with slope angle a2 (radians).
Pt intersect_at_angles(Pt p1, double a1, Pt p2, double a2)
{
    const double t1 = sin(a1) / cos(a1), t2 = sin(a2) / cos(a2);
    Pt q;
    q.x = (p2.x * t2 - p1.x * t1 + p1.y - p2.y) / (t2 - t1);
    q.y = (q.x - p2.x) * t2 + p2.y;
    return q;
}

// The slope angle of the line from p1 to p2, radians; two points at the
// same place (the dust lip's underside with the lip edge 0.3 h from the
// face) have the slope 0, which the underside has for every other size.
double slope_angle(Pt p1, Pt p2)
{
    if (p1.x == p2.x && p1.y == p2.y) return 0;
    return atan((p2.y - p1.y) / (p2.x - p1.x));
}

// The points as x, y pairs in v (room for 8); returns their number.
int coordinates(std::initializer_list<Pt> pts, double* v)
{
    int n = 0;
    for (Pt p : pts) {
        v[2 * n] = p.x;
        v[2 * n + 1] = p.y;
        n++;
    }
    return n;
}

struct Seal {
    double d, D, B, a, h, s, yS, xS;
    bool dust;
    Pt P0, P1, P2, P3, P4, L0, L1, L2, E, K0, K1, K2, G0, G1, G2, M1, M2, M3;
    // the dust lip
    Pt T1, T2, T3, X2, Q1, Q2, Q3, F, R1, R2;
};

bool seal(Seal* z)
{
    z->d = part_dim(0);
    z->D = part_dim(1);
    z->B = part_dim(2);
    z->a = part_dim(3);
    z->dust = part_dim(5) == 2.0;
    const double d = z->d, D = z->D, B = z->B, a = z->a;
    z->h = (D - d) / 2;
    if ((D - d) / 2 > B) z->h = B;
    const double h = z->h;
    hatch_spacing_for_size(B, &z->s);
    z->yS = d / 2 + 0.36666666666666664 * h;
    z->xS = 0.3 * h;
    const double yS = z->yS;
    z->P0 = {0, d / 2};
    z->P1 = {0, D / 2};
    z->P2 = {B, D / 2};
    z->P3 = {B, d / 2};
    z->P4 = {B, d / 2 + 0.2 * h};
    z->L0 = {B - a + 0.3 * h, d / 2};
    z->L1 = {B - a + 0.3 * h, d / 2 + 0.2 * h};
    z->L2 = {B - a + 0.3 * h, d / 2 + 0.13333333333333333 * h};
    z->E = {B - a, d / 2};
    z->K0 = {0.06666666666666667 * h, d / 2};
    z->K1 = {0.06666666666666667 * h, d / 2 + 0.13333333333333333 * h};
    z->K2 = {0.06666666666666667 * h, yS};
    z->G1 = {0.2 * h, yS};
    z->G0 = {0.3 * h, yS - 0.1 * h};
    z->G2 = {0.4 * h, yS};
    z->M1 = {B - 0.25666666666666665 * h, d / 2 + 0.4 * h};
    z->M2 = {B - 0.25666666666666665 * h, D / 2 - 0.2 * h};
    z->M3 = {0, D / 2 - 0.2 * h};
    const double all[] = {d, D, B, a, h, yS};
    if (!brg_all_finite(all, 6)) return false;
    if (!z->dust) return true;

    const double h30 = h / 30;
    z->T1 = {B, d / 2 + 0.3 * h};
    z->T2 = {B - 0.1 * h * cos(0.261799), d / 2 + 0.2 * h - 0.1 * h * sin(0.261799)};
    z->T3 = {B - 0.1 * h * cos(0.523598), d / 2 + 0.2 * h - 0.1 * h * sin(0.523598)};
    const Pt X1 = intersect_at_angles(z->T3, 2.094393, {0, d / 2}, 0);
    z->X2 = intersect_at_angles({X1.x, d / 2}, 2.617991, {0, d / 2 + h30}, 0);
    z->Q1 = {z->X2.x + h30 * cos(0.523598), d / 2 + h30 + h30 * sin(0.523598)};
    z->Q2 = {z->X2.x, d / 2};
    z->Q3 = {z->X2.x - h30 * sin(0.785398), d / 2 + h30 - h30 * cos(0.785398)};
    const double beta = slope_angle(z->L1, z->P4);
    const Pt X3 = intersect_at_angles({B - a + h / 3, 0}, 1.570795, z->L1, beta);
    z->F = {B - a + h / 3, X3.y};
    const Pt X4 = intersect_at_angles(z->Q3, 2.356192, z->L1, beta);
    const double gamma = (2.356192 + beta) / 2;
    const Pt X5 = intersect_at_angles(X4, gamma, z->F, 1.570795 + beta);
    const double rho = pow(pow(X3.y - X5.y, 2) + pow(X5.x - z->F.x, 2), 0.5);
    z->R1 = {X5.x + rho * cos(0.7853969999999999), X5.y + rho * sin(0.7853969999999999)};
    z->R2 = {X5.x + rho * cos(gamma), X5.y + rho * sin(gamma)};
    const double lip[] = {z->T2.x, z->T3.x, z->T3.y, z->X2.x, z->F.y, z->R1.x, z->R1.y, z->R2.x, z->R2.y};
    return brg_all_finite(lip, sizeof lip / sizeof lip[0]);
}

// ---------------------------------------------------------------- 3D

void model(const Seal* z)
{
    set_solid_class(8);
    int env = contour_begin();
    const double e[8] = {0, 0, 0, z->D / 2, z->B, z->D / 2, z->B, 0};
    contour_polyline(4, e);
    contour_end();
    brg_revolve(env);

    // The seal body without dust lip or spring; the groove follows the upper
    // half of the spring circle.
    set_solid_class(1);
    int body = contour_begin();
    auto cpoly = [](std::initializer_list<Pt> pts) {
        double v[16];
        contour_polyline(coordinates(pts, v), v);
    };
    cpoly({z->P1, z->P2});
    cpoly({z->P2, z->P4, z->L1});
    cpoly({z->L1, z->L2, z->E, z->K1});
    cpoly({z->K1, z->K2, z->G1});
    brg_carc(z->xS, z->yS, 0.1 * z->h, 0, 180);
    cpoly({z->G2, z->M1, z->M2});
    cpoly({z->M2, z->M3, z->P1});
    contour_end();
    brg_revolve(body);
}

// ---------------------------------------------------------------- 2D

// The points, and at once their mirror image below the axis.
void poly_m(std::initializer_list<Pt> pts)
{
    double v[16];
    brg_poly_m(coordinates(pts, v), v);
}

void arc3p_m(Pt p1, Pt p2, Pt p3)
{
    brg_arc3p_m(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
}

// The body's boundary, each element with its mirror image; the spring
// groove along the lower half of the spring circle.
void boundary(const Seal* z)
{
    poly_m({z->P1, z->P2});
    if (z->dust) {
        poly_m({z->P2, z->T1});
        arc3p_m(z->T1, z->T2, z->T3);
        poly_m({z->T3, z->Q1});
        arc3p_m(z->Q1, z->Q2, z->Q3);
        poly_m({z->Q3, z->R1});
        arc3p_m(z->R1, z->R2, z->F);
    } else {
        poly_m({z->P2, z->P4, z->L1});
    }
    poly_m({z->L1, z->L2, z->E, z->K1});
    poly_m({z->K1, z->K2, z->G1});
    arc3p_m(z->G1, z->G0, z->G2);
    poly_m({z->G2, z->M1, z->M2});
    poly_m({z->M2, z->M3, z->P1});
}

void view(const Seal* z)
{
    const double d = z->d, D = z->D, B = z->B, h = z->h, xS = z->xS, yS = z->yS;
    set_pen(7, 1, 1);
    poly_m({z->P0, z->P1, z->P2, z->P3});
    out_point(B, 0);
    out_point(0, D / 2);
    out_point(0, -D / 2);
    out_point(B, D / 2);
    out_point(B, -D / 2);
    brg_arc(xS, yS, 0.1 * h, 0, 360);
    brg_arc(xS, -yS, 0.1 * h, 0, 360);
    brg_arc(xS, yS, h / 15, 0, 360);
    brg_arc(xS, -yS, h / 15, 0, 360);
    poly_m({z->M3, z->M2, z->M1, z->G2});
    poly_m({z->G1, z->K2, z->K0});
    poly_m({z->L0, z->L1});
    if (z->dust) {
        poly_m({z->L1, z->F});
        arc3p_m(z->T1, z->T2, z->T3);
        arc3p_m(z->Q1, z->Q2, z->Q3);
        poly_m({z->T3, z->Q1});
        poly_m({z->R1, z->Q3});
        arc3p_m(z->R1, z->R2, z->F);
    } else {
        poly_m({z->L1, z->P4});
    }
    poly_m({z->K1, z->E, z->L2});
    if (part_sel_char(0) == '0') {
        for (double x : {0.0, h / 15, B - z->a, B - z->a + 0.3 * h, B}) brg_line(x, d / 2, x, -d / 2);
        if (z->dust) {
            const double x = z->X2.x + h / 30, y = d / 2 + h / 30;
            brg_line(x, y, x, -y);
        }
    }
    // Cross-hatched.
    set_pen(1, 1, 1);
    for (double angle : {45.0, -45.0}) {
        hatch_begin(angle, z->s);
        boundary(z);
        hatch_end();
    }
    set_pen(1, 7, 1);
    brg_line_m(xS - 0.1 * h - 2, yS, xS + 0.1 * h + 2, yS);
    brg_line_m(xS, yS - 0.1 * h - 2, xS, yS + 0.1 * h + 2);
}

}  // namespace

int ringpart02_body()
{
    Seal z = {};
    const bool drawable = seal(&z);
    // The model has no dust lip: only the seal's own sizes decide it.
    const double own[] = {z.d, z.D, z.B, z.a, z.h, z.yS};
    if (part_mode) {
        if (brg_all_finite(own, 6)) model(&z);
    } else if (drawable) {
        view(&z);
    }
    return 0;
}

PART_PROGRAM(ringpart02_body)
