// bearing05: single-direction thrust ball bearing: a shaft washer (bore d,
// outside diameter d1), a housing washer (bore D1, outside diameter D) and
// one row of balls running in a groove of each washer.
//
// x runs along the axis over the height H, y is the radius; each washer is
// H/3 thick and the balls' centres lie at x = H/2.  The model has the
// housing washer at x = 0 and the shaft washer at x = H, the section view
// the other way round.
#include "partprog/bearings/gen_thrust.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>

namespace {

struct Sizes {
    double d, D, d1, D1, H, r, q6, q7;
    double Dw, Dpw, w, theta;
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
    z->q6 = part_dim(6);
    z->q7 = part_dim(7);
    const double H = z->H;
    z->Dw = (z->D - z->d) * 0.36;
    z->Dpw = (z->D + z->d) / 2;
    brg_element_count(z->Dpw, z->Dw, 25, &z->n, &z->step);
    if (part_mode) {
        const double u = H / 2 - H / 3;
        z->w = sqrt(pow(z->Dw / 2, 2) - pow(u, 2));
        z->theta = atan2(z->w, u) * BRG_DEG;
    } else {
        z->w = sqrt(z->Dw / 2 * z->Dw / 2 - H / 6 * H / 6);
        z->theta = acos(H / (3 * z->Dw)) * BRG_DEG_2D;
    }
    // A bearing higher than three balls has no groove in its washers.
    const double all[] = {z->d, z->D, z->d1, z->D1, H, z->r, z->q6, z->q7, z->Dw, z->Dpw, z->w, z->theta};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

void model(const Sizes* z)
{
    const double d = z->d, D = z->D, d1 = z->d1, D1 = z->D1, H = z->H, r = z->r;
    const double Dw = z->Dw, Dpw = z->Dpw, w = z->w, theta = z->theta;

    set_solid_class(8);
    brg_envelope_plain_arcs_first(H, D, r);

    set_solid_class(1);
    int body = contour_begin();
    brg_cline(0, D1 / 2 + r, 0, D / 2 - r);
    brg_cline(H, d1 / 2 - r, H, d / 2 + r);
    const double inner[12] = {r, D1 / 2, H / 3, D1 / 2, H / 3, (Dpw - Dw) / 2, 2 * H / 3, (Dpw - Dw) / 2,
                              2 * H / 3, d / 2, H - r, d / 2};
    contour_polyline(6, inner);
    const double outer[12] = {r, D / 2, H / 3, D / 2, H / 3, (Dpw + Dw) / 2, 2 * H / 3, (Dpw + Dw) / 2,
                              2 * H / 3, d1 / 2, H - r, d1 / 2};
    contour_polyline(6, outer);
    brg_carc(r, D1 / 2 + r, r, 180, 270);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(H - r, d1 / 2 - r, r, 0, 90);
    brg_carc(H - r, d / 2 + r, r, 270, 360);
    contour_end();
    brg_revolve(body);

    set_solid_class(4);
    int housing = thrust_washer_contour(H, D1, D, r, Dpw, Dw, w, theta);

    int shaft = contour_begin();
    brg_cline(H, d / 2 + r, H, d1 / 2 - r);
    const double s_bore[6] = {H - r, d / 2, H - H / 3, d / 2, H - H / 3, Dpw / 2 - w};
    contour_polyline(3, s_bore);
    const double s_out[6] = {H - r, d1 / 2, H - H / 3, d1 / 2, H - H / 3, Dpw / 2 + w};
    contour_polyline(3, s_out);
    brg_carc(H / 2, Dpw / 2, Dw / 2, -theta, theta);
    brg_carc(H - r, d1 / 2 - r, r, 0, 90);
    brg_carc(H - r, d / 2 + r, r, 270, 360);
    contour_end();

    int ball = contour_begin();
    brg_carc(0, 0, Dw / 2, 0, 180);
    contour_end();

    brg_revolve(housing);
    brg_revolve(shaft);
    for (int i = 1; i <= z->n; i++) {
        int id = brg_revolve(ball);
        solid_place(id, 0, 0, 0, H / 2, cos(i * z->step) * (D + d) / 4, sin(i * z->step) * (D + d) / 4);
    }
}

void view(const Sizes* z)
{
    const double H = z->H, r = z->r, D = z->D, D1 = z->D1, Dpw = z->Dpw, w = z->w;
    ThrustView v = {H, z->d, z->d1, D, D1, Dpw, z->Dw, r, w, z->theta, z->q6, z->q7, {}};
    thrust_housing(&v, D / 2 - r, H - r, thrust_arc(H - r, D / 2 - r, r, 0, 90), false);
    thrust_section(&v);
    thrust_finish(&v, part_sel_char(0));
}

}  // namespace

int bearing05_body()
{
    Sizes z = {};
    if (sizes(&z)) (part_mode ? model : view)(&z);
    return 0;
}

PART_PROGRAM(bearing05_body)
