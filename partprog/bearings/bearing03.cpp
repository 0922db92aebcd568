// bearing03: single-direction thrust ball bearing whose housing washer has
// a spherical back face seated in a seat washer: shaft washer, one row of
// balls, housing washer and seat washer on one axis.
//
// x runs along the axis from the shaft washer's outer face (x = 0) over the
// housing washer's back at x = H to the seat washer's back face at x = H1;
// the sphere of the seat has its centre on the axis at x = -A.  Option
// string 1 '0' draws the seat washer in the 2D view; option string 0 the
// edges in the bore (and the seat washer's back-face line).
#include "partprog/bearings/gen_thrust.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>
#include <initializer_list>

namespace {

struct Sizes {
    double d, D, d1, D1, H, r, m1, m2, D3, D2, Hs, H1, R, A;
    double Dw, Dpw, a, h, phi, rf, rc, yH, xm, ym;
    int32_t n;
    double step;
};

bool sizes(Sizes* z)
{
    z->d = part_dim(0);
    z->D = part_dim(1);
    z->d1 = part_dim(2);
    z->D1 = part_dim(3);
    z->H = part_dim(4);
    z->r = part_dim(5);
    z->m1 = part_dim(6);
    z->m2 = part_dim(7);
    z->D3 = part_dim(17);
    z->D2 = part_dim(18);
    z->Hs = part_dim(19);
    z->H1 = part_dim(20);
    z->R = part_dim(21);
    z->A = part_dim(22);
    const double H = z->H;
    z->Dw = 0.36 * (z->D - z->d);
    z->Dpw = (z->D + z->d) / 2;
    z->a = H / 2 - H / 3;
    if (part_mode) {
        z->h = sqrt(pow(z->Dw / 2, 2) - pow(z->a, 2));
        z->phi = atan2(z->h, z->a) * BRG_DEG;
    } else {
        z->h = sqrt((z->Dw / 2) * (z->Dw / 2) - (H / 6) * (H / 6));
        z->phi = acos(H / (3 * z->Dw)) * BRG_DEG_2D;
    }
    const double step_r = (z->D2 - z->D) / 2;
    z->rf = 0.95 * step_r;
    if (z->rf > z->r) z->rf = z->r;
    z->rc = z->r;
    if (step_r <= z->rc) z->rc = 0.95 * step_r;
    if ((z->D3 - z->D1) / 2 <= z->rc) z->rc = 0.95 * (z->D3 - z->D1) / 2;
    if (z->H1 - H <= z->rc) z->rc = 0.95 * (z->H1 - H);
    brg_element_count(z->Dpw, z->Dw, 25, &z->n, &z->step);
    z->yH = sqrt(pow(z->R, 2) - pow(z->A + H, 2));
    z->xm = (z->H1 - z->Hs + H) / 2;
    z->ym = sqrt(pow(z->R, 2) - pow(z->A + z->xm, 2));
    // No bearing where the balls do not reach into the washers (H/6 above
    // Dw/2) or the sphere does not reach the housing washer (A + H above R).
    const double all[] = {z->d,  z->D,  z->d1, z->D1, H,     z->r,  z->m1, z->m2, z->D3, z->D2, z->Hs, z->H1,
                          z->R,  z->A,  z->Dw, z->Dpw, z->h, z->phi, z->rf, z->rc, z->yH, z->xm, z->ym};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

void model(const Sizes* z)
{
    const double d = z->d, D = z->D, d1 = z->d1, D1 = z->D1, H = z->H, r = z->r;
    const double D3 = z->D3, D2 = z->D2, Hs = z->Hs, H1 = z->H1, rf = z->rf, rc = z->rc;
    const double Dw = z->Dw, Dpw = z->Dpw, h = z->h, phi = z->phi;
    const double seat = H1 - Hs;  // the seat washer's front face

    set_solid_class(8);
    int env = contour_begin();
    brg_cline(0, 0, 0, d1 / 2 - r);
    const double front[6] = {r, d1 / 2, seat, D / 2, seat, D2 / 2 - rf};
    contour_polyline(3, front);
    brg_cline(seat + rf, D2 / 2, H1 - r, D2 / 2);
    brg_cline(H1, D2 / 2 - r, H1, 0);
    brg_carc(r, d1 / 2 - r, r, 90, 180);
    brg_carc(seat + rf, D2 / 2 - rf, rf, 90, 180);
    brg_carc(H1 - r, D2 / 2 - r, r, 0, 90);
    contour_end();
    brg_revolve(env);

    set_solid_class(1);
    int body = contour_begin();
    brg_cline(0, d / 2 + r, 0, d1 / 2 - r);
    const double upper[14] = {r,         d1 / 2, H / 3,     d1 / 2, H / 3, Dpw / 2 + Dw / 2, 2 * H / 3,
                              Dpw / 2 + Dw / 2, 2 * H / 3, D / 2, seat,  D / 2,           seat,      D2 / 2 - rf};
    contour_polyline(7, upper);
    brg_cline(seat + rf, D2 / 2, H1 - r, D2 / 2);
    brg_cline(H1, D2 / 2 - r, H1, D3 / 2 + r);
    const double back[6] = {H1 - r, D3 / 2, H, D3 / 2, H, D1 / 2 + r};
    contour_polyline(3, back);
    const double lower[12] = {r,         d / 2, H / 3,     d / 2, H / 3, Dpw / 2 - Dw / 2,
                              2 * H / 3, Dpw / 2 - Dw / 2, 2 * H / 3, D1 / 2, H - r, D1 / 2};
    contour_polyline(6, lower);
    brg_carc(r, d1 / 2 - r, r, 90, 180);
    brg_carc(seat + rf, D2 / 2 - rf, rf, 90, 180);
    brg_carc(H1 - r, D2 / 2 - r, r, 0, 90);
    brg_carc(H1 - r, D3 / 2 + r, r, 270, 360);
    brg_carc(H - r, D1 / 2 + r, r, 270, 360);
    brg_carc(r, d / 2 + r, r, 180, 270);
    contour_end();
    brg_revolve(body);

    set_solid_class(4);
    int shaft = thrust_washer_contour(H, d, d1, r, Dpw, Dw, h, phi);

    int housing = contour_begin();
    brg_cline(H1, D3 / 2 + rc, H1, D2 / 2 - rc);
    const double h_back[6] = {H1 - rc, D3 / 2, H, D3 / 2, H, D1 / 2 + rc};
    contour_polyline(3, h_back);
    const double h_bore[6] = {H - rc, D1 / 2, 2 * H / 3, D1 / 2, 2 * H / 3, Dpw / 2 - h};
    contour_polyline(3, h_bore);
    brg_carc(H / 2, Dpw / 2, Dw / 2, -phi, phi);
    const double h_out[8] = {2 * H / 3, Dpw / 2 + h, 2 * H / 3, D / 2, seat, D / 2, seat, D2 / 2 - rc};
    contour_polyline(4, h_out);
    brg_cline(seat + rc, D2 / 2, H1 - rc, D2 / 2);
    brg_carc(seat + rc, D2 / 2 - rc, rc, 90, 180);
    brg_carc(H1 - rc, D2 / 2 - rc, rc, 0, 90);
    brg_carc(H1 - rc, D3 / 2 + rc, rc, 270, 360);
    brg_carc(H - rc, D1 / 2 + rc, rc, 270, 360);
    contour_end();

    int ball = contour_begin();
    brg_carc(0, 0, Dw / 2, 0, 180);
    contour_end();

    brg_revolve(shaft);
    brg_revolve(housing);
    for (int i = 1; i <= z->n; i++) {
        int id = brg_revolve(ball);
        solid_place(id, 0, 0, 0, H / 2, cos(i * z->step) * (D + d) / 4, sin(i * z->step) * (D + d) / 4);
    }
}

// ---------------------------------------------------------------- 2D

void seat_washer(const Sizes* z, char edges)
{
    const double H = z->H, r = z->r, D = z->D, D3 = z->D3, D2 = z->D2, Hs = z->Hs, H1 = z->H1;
    const ThrustElem outline[7] = {
        thrust_line(H1, D3 / 2 + r, H1, D2 / 2 - r),
        thrust_line(H1 - r, D2 / 2, H1 - Hs + r, D2 / 2),
        thrust_line(H1 - r, D3 / 2, H, D3 / 2),
        thrust_arc(H1 - r, D2 / 2 - r, r, 0, 90),
        thrust_arc(H1 - r, D3 / 2 + r, r, 270, 360),
        thrust_arc(H1 - Hs + r, D2 / 2 - r, r, 90, 180),
        thrust_line(H1 - Hs, D2 / 2 - r, H1 - Hs, D / 2),
    };
    set_pen(7, 0, 1);
    for (int i = 0; i < 7; i++) {
        thrust_write(&outline[i], false);
        // The two corner arcs at the back face are written before their
        // lower copies.
        if (i == 3) continue;
        if (i == 4) thrust_write(&outline[3], true);
        thrust_write(&outline[i], true);
    }
    const ThrustElem seat = thrust_arc3p(H, D3 / 2, z->xm, z->ym, H1 - Hs, D / 2);
    for (bool lower : {false, true}) {
        set_hatch_spacing(0.7 * Hs);
        set_pen(1, 0, 1);
        hatch_begin(45, hatch_spacing);
        for (const ThrustElem& e : outline) thrust_write(&e, lower);
        thrust_write(&seat, lower);
        hatch_end();
    }
    set_pen(7, 0, 1);
    if (edges == '0') brg_line_m(H1, D3 / 2 + r, H1, 0);
    if (edges == '1') brg_line_m(H1, D3 / 2 + r, H1, z->d / 2);
}

void view(const Sizes* z)
{
    const double H = z->H, r = z->r, D = z->D, D1 = z->D1, Dpw = z->Dpw, h = z->h;
    ThrustView v = {H, z->d, z->d1, D, D1, Dpw, z->Dw, r, h, z->phi, z->m1, z->m2, {}};
    // The back face is the spherical seat, from the outside to the sphere's
    // crossing with the plane x = H.
    thrust_housing(&v, z->yH, z->H1 - z->Hs, thrust_arc3p(z->H1 - z->Hs, D / 2, z->xm, z->ym, H, z->yH), true);
    thrust_section(&v);
    const char edges = part_sel_char(0);
    if (part_sel_char(1) == '0') seat_washer(z, edges);
    thrust_finish(&v, edges);
}

}  // namespace

int bearing03_body()
{
    Sizes z = {};
    if (sizes(&z)) (part_mode ? model : view)(&z);
    return 0;
}

PART_PROGRAM(bearing03_body)
