// bearing04: single-row tapered roller bearing: the cup (outer ring) with
// its conical raceway, the cone (inner ring) with a small and a large rib,
// and a ring of tapered rollers.  Value 13 is the series: 1 (cone angle 12°)
// or 2 (25°); a row of another series has no sizes and gives no bearing.
//
// x runs along the axis from the cup's back face (x = 0) to the cone's back
// face (x = T), y is the radius.  The cup and cone outlines below serve the
// section view (both halves) and the solids (upper half, revolved).
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>
#include <initializer_list>

namespace {

const double k_half_pi = 1.570796326794895;

struct Pt {
    double x, y;
};

struct Sizes {
    double d, D, B, Cw, T, r1, r2, r3, a, q9, q10, q11, q12;
    double alpha, Lw, Rrib, sa, ca, ta;
    double Rm, Dw, c, A, beta, Lb, h, e, rho, gamma, Lc, Ld, Ls;
    Pt P1, P2, Q1, Q2, F, R1, K, R2;
    int32_t n;
    double step;
    double t, yF;
};

bool sizes(Sizes* z)
{
    z->d = part_dim(0);
    z->D = part_dim(1);
    z->B = part_dim(2);
    z->Cw = part_dim(3);
    z->T = part_dim(4);
    z->r1 = part_dim(5);
    z->r2 = part_dim(6);
    z->r3 = part_dim(7);
    z->a = part_dim(8);
    z->q9 = part_dim(9);
    z->q10 = part_dim(10);
    z->q11 = part_dim(11);
    z->q12 = part_dim(12);
    const double S = part_dim(13);
    const double d = z->d, D = z->D, Cw = z->Cw, T = z->T;
    if (S == 1) {
        z->alpha = 0.20943951023931934;
        z->Lw = 0.8 * Cw;
        z->Rrib = ((D + d) * 0.5) / 2;
    } else if (S == 2) {
        z->alpha = 0.43633231299858194;
        z->Lw = Cw;
        z->Rrib = ((D + d) * 0.5 + 3) / 2;
    } else {
        return false;  // no cone angle, roller length or rib for this series
    }
    const double alpha = z->alpha, Lw = z->Lw;
    z->sa = sin(alpha);
    z->ca = cos(alpha);
    z->ta = tan(alpha);
    z->Rm = ((D + d) / 2) / 2;
    z->Dw = (D - d) / 4;
    z->c = 0.2 * Cw;
    const double Rm = z->Rm, Dw = z->Dw, c = z->c;
    z->A = Rm / z->sa;
    z->beta = atan(Dw / (2 * z->A));
    z->Lb = cos(z->beta) * Lw;
    const double beta = z->beta, A = z->A;
    z->h = sin(k_half_pi - beta) / (2 * sin(k_half_pi + beta - alpha)) * Dw;
    z->e = tan(alpha - beta) * (T / 2 - c);
    z->rho = sqrt((z->h - z->e) * (z->h - z->e) + (T / 2 - c) * (T / 2 - c));
    z->gamma = atan((T / 2 - c) / (z->h - z->e));
    z->Lc = 2 * z->rho * sin(k_half_pi - z->gamma + alpha);
    z->Ld = z->rho * cos(k_half_pi - z->gamma + alpha);
    z->Ls = z->Lc / ((A + z->Ld) * 2) * 2 * (A + z->Ld - Lw);
    const double h = z->h, e = z->e, Lb = z->Lb, Lc = z->Lc, Ls = z->Ls;
    z->P2 = {T - c, Rm - h + e};
    z->P1 = {T - c - cos(alpha - beta) * Lb, Rm - h - tan(alpha - beta) * (cos(alpha - beta) * Lb + c - T / 2)};
    z->Q1 = {z->P1.x - Ls * z->sa, z->P1.y + Ls * z->ca};
    z->Q2 = {z->P2.x - Lc * z->sa, z->P2.y + Lc * z->ca};
    z->F = {Cw, z->Q2.y + tan(alpha + beta) * (Cw - z->Q2.x)};
    z->R1 = {z->P1.x - z->r1 * z->sa, z->P1.y + z->r1 * z->ca};
    z->K = {T - z->B, z->r1 / 2 + z->P1.y};
    z->R2 = {z->P2.x - (z->Rrib - z->P2.y) * z->ta, z->Rrib};
    brg_element_count(2 * Rm, Dw, 25, &z->n, &z->step);
    z->t = Ls / 150 * 6 + z->sa * Lw / (Rm / 2);
    z->yF = z->Q2.y - (Cw - z->Q2.x) / z->ta;
    if (!(z->yF >= z->Rrib)) z->yF = z->Rrib;
    const double all[] = {d,     D,      z->B,   Cw,     T,     z->r1, z->r2, z->r3, z->a,  z->q9,  z->q10,
                          z->q11, z->q12, z->Rrib, A,     beta,  h,     e,     z->rho, z->gamma, Lc, z->Ld,
                          Ls,    z->P1.x, z->P1.y, z->F.y, z->t,  z->yF};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// Writes the outlines either as 2D elements, y taken times sy (1 or -1,
// an arc mirrored below the axis), or as pieces of the open contour.
struct Out {
    bool contour;
    double sy;

    void poly(std::initializer_list<Pt> pts) const
    {
        double v[16];
        int n = 0;
        for (Pt p : pts) {
            v[2 * n] = p.x;
            v[2 * n + 1] = sy * p.y;
            n++;
        }
        if (contour)
            contour_polyline(n, v);
        else
            out_polyline(n, v);
    }
    void arc(double cx, double cy, double r, double a1, double a2) const
    {
        if (contour)
            brg_carc(cx, cy, r, a1, a2);
        else if (sy > 0)
            brg_arc(cx, cy, r, a1, a2);
        else
            brg_arc(cx, -cy, r, 360 - a2, 360 - a1);
    }
};

// The cup's outer line and corner arcs.
void cup_outside(const Sizes* z, const Out& o)
{
    const double D = z->D, Cw = z->Cw, r2 = z->r2, r3 = z->r3;
    o.poly({{r2, D / 2}, {Cw - r3, D / 2}});
    o.arc(r2, D / 2 - r2, r2, 90, 180);
    o.arc(Cw - r3, D / 2 - r3, r3, 0, 90);
}

void cup(const Sizes* z, const Out& o)
{
    o.poly({{0, z->D / 2 - z->r2}, {0, z->Q1.y}, z->Q1, z->F, {z->Cw, z->D / 2 - z->r3}});
    cup_outside(z, o);
}

// The cone's bore and back face lines.
void cone_bore_back(const Sizes* z, const Out& o)
{
    const double d = z->d, T = z->T, B = z->B, r1 = z->r1, r3 = z->r3;
    o.poly({{T - B + r3, d / 2}, {T - r1, d / 2}});
    o.poly({{T, z->Rrib - r3}, {T, d / 2 + r1}});
}

void cone_arcs(const Sizes* z, const Out& o)
{
    const double d = z->d, T = z->T, B = z->B, r1 = z->r1, r3 = z->r3;
    o.arc(T - B + r3, d / 2 + r3, r3, 180, 270);
    o.arc(T - r1, d / 2 + r1, r1, 270, 360);
    o.arc(T - r3, z->Rrib - r3, r3, 0, 90);
}

void cone(const Sizes* z, const Out& o)
{
    o.poly({{z->T - z->B, z->d / 2 + z->r3}, z->K, z->R1, z->P1, z->P2, z->R2, {z->T - z->r3, z->Rrib}});
    cone_bore_back(z, o);
    cone_arcs(z, o);
}

void roller_ends(const Sizes* z, const Out& o)
{
    o.poly({z->Q1, z->R1});
    o.poly({z->Q2, z->R2});
}

// The first pieces of both one-body contours: the cup's back face up to the
// roller's small end, its front face from the large end, its outside.
void body_cup(const Sizes* z, const Out& o)
{
    o.poly({{0, z->D / 2 - z->r2}, {0, z->Q1.y}, z->Q1});
    o.poly({z->Q2, z->F, {z->Cw, z->D / 2 - z->r3}});
    cup_outside(z, o);
}

// ---------------------------------------------------------------- 3D

void model(const Sizes* z)
{
    const Out o = {true, 1};
    const double d = z->d, T = z->T, B = z->B, r3 = z->r3;

    set_solid_class(8);
    int env = contour_begin();
    body_cup(z, o);
    o.poly({{T - B, d / 2}, z->K, z->R1});
    o.poly({z->R2, {T - r3, z->Rrib}});
    o.poly({{T, z->Rrib - r3}, {T, d / 2}});
    o.poly({{T - B, d / 2}, {T - B, 0}});
    o.poly({{T, d / 2}, {T, 0}});
    o.arc(T - r3, z->Rrib - r3, r3, 0, 90);
    roller_ends(z, o);
    contour_end();
    brg_revolve(env);

    set_solid_class(1);
    int body = contour_begin();
    body_cup(z, o);
    o.poly({{T - B, d / 2 + r3}, z->K, z->R1});
    o.poly({z->R2, {T - r3, z->Rrib}});
    cone_bore_back(z, o);
    cone_arcs(z, o);
    roller_ends(z, o);
    contour_end();
    brg_revolve(body);

    set_solid_class(4);
    int c_cup = contour_begin();
    cup(z, o);
    contour_end();
    int c_cone = contour_begin();
    cone(z, o);
    contour_end();
    const double Lw = z->Lw, t = z->t, Dw = z->Dw;
    int c_roller = contour_begin();
    o.poly({{-Lw / 2 + t, 0}, {-Lw / 2 + t, Dw / 2 - t}, {Lw / 2 - t, Dw / 2}, {Lw / 2 - t, 0}});
    contour_end();
    brg_revolve(c_cup);
    brg_revolve(c_cone);
    for (int i = 1; i <= z->n; i++) {
        const double u = i * z->step;
        solid_place(brg_revolve(c_roller), cos(u) * z->alpha, -sin(u) * z->alpha, 0, T / 2 - t, cos(u) * z->Rm,
                    sin(u) * z->Rm);
    }
}

// ---------------------------------------------------------------- 2D

void view(const Sizes* z)
{
    const double d = z->d, T = z->T, B = z->B, Cw = z->Cw, r1 = z->r1, r3 = z->r3;
    set_pen(7, 1, 1);
    for (double sy : {1.0, -1.0}) {
        const Out o = {false, sy};
        cup(z, o);
        // The cup's front face below the large end, down to the rib.
        o.poly({z->F, {Cw, z->yF}});
        cone(z, o);
        roller_ends(z, o);
    }
    set_pen(1, 1, 1);
    double s = 0;
    hatch_spacing_for_size(T / 2, &s);
    for (double sy : {1.0, -1.0}) {
        const Out o = {false, sy};
        hatch_begin(45, s);
        cup(z, o);
        hatch_end();
        hatch_begin(135, s);
        cone(z, o);
        hatch_end();
    }
    set_pen(7, 1, 1);
    out_point(T, 0);
    const double marks[4][2] = {{0, z->q11}, {T, z->q10}, {T - B, z->q9}, {Cw, z->q12}};
    for (const auto& m : marks) {
        out_point(m[0], m[1] / 2);
        out_point(m[0], -m[1] / 2);
    }
    out_point(z->a, 0);

    const BrgFaceLines f = brg_face_lines(part_sel_char(0));
    const double Q1y = z->Q1.y;
    if (f.left_full) {
        brg_line(0, Q1y, 0, -Q1y);
        brg_line(T - B, d / 2 + r3, T - B, -(d / 2 + r3));
    }
    if (f.left_stubs) {
        brg_line_m(0, d / 2, 0, Q1y);
        brg_line_m(T - B, d / 2, T - B, d / 2 + r1 / 3);
    }
    if (f.right_full) brg_line(T, d / 2 + r1, T, -(d / 2 + r1));
    if (f.right_stubs) brg_line_m(T, d / 2, T, d / 2 + r1);

    set_pen(1, 1, 7);
    const double Lw = z->Lw, Rm = z->Rm, sa = z->sa, ca = z->ca;
    brg_line_m(T / 2 - ca * 0.65 * Lw, Rm - sa * 0.65 * Lw, T / 2 + ca * 0.6 * Lw, Rm + sa * 0.6 * Lw);
}

}  // namespace

int bearing04_body()
{
    Sizes z = {};
    if (sizes(&z)) (part_mode ? model : view)(&z);
    return 0;
}

PART_PROGRAM(bearing04_body)
