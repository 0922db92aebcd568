// bearing11: radial roller and cage assembly without rings: a cage ring of
// rectangular section and rollers with hemispherical ends between the
// diameters d (inside) and D (outside), over the cage width B.
//
// x runs along the axis from the face x = 0 to x = B, y is the radius.  The
// view shows the two rollers in the drawing plane, the cage lines between
// them, their axes and the face lines of option string 0; nothing is
// hatched.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>
#include <initializer_list>

namespace {

struct Sizes {
    double d, D, B;
    double h, rho, xl, xr, yi, yo, e;  // roller diameter and radius, end-sphere centres, cage radii
    int32_t n;
    double step;
};

void model(const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, h = z->h, xl = z->xl, xr = z->xr, yi = z->yi, yo = z->yo;
    set_solid_class(8);
    int env = contour_begin();
    const double e[8] = {0, 0, 0, D / 2, B, D / 2, B, 0};
    contour_polyline(4, e);
    contour_end();
    brg_revolve(env);

    // The cage with the band the rollers' cylinders sweep.
    set_solid_class(1);
    int body = contour_begin();
    const double b[26] = {0,  yi, 0,  yo,    xl, yo,    xl, D / 2, xr, D / 2, xr, yo, B, yo,
                          B,  yi, xr, yi,    xr, d / 2, xl, d / 2, xl, yi,    0,  yi};
    contour_polyline(13, b);
    contour_end();
    brg_revolve(body);

    set_solid_class(4);
    int cage = contour_begin();
    const double c[10] = {0, yi, 0, yo, B, yo, B, yi, 0, yi};
    contour_polyline(5, c);
    contour_end();
    int roller = contour_begin();
    brg_cline(xl, h / 2, xr, h / 2);
    brg_carc(xl, 0, h / 2, 90, 180);
    brg_carc(xr, 0, h / 2, 0, 90);
    contour_end();
    int cage_id = brg_revolve(cage);
    const int first = cage_id + 1;
    for (int i = 1; i <= z->n; i++)
        solid_place(brg_revolve(roller), 0, 0, 0, 0, (D + d) / 4 * cos(i * z->step), (D + d) / 4 * sin(i * z->step));
    // Every roller joined to the cage: the class ends as one solid.
    for (int i = 0; i < z->n; i++) solid_combine(1, cage_id, first + i);
}

void view(const Sizes* z)
{
    // The view works with the radii and leaves them in values 0 and 1.
    part_set_dim(0, z->d / 2);
    part_set_dim(1, z->D / 2);
    const double ri = part_dim(0), ro = part_dim(1), B = z->B, rho = z->rho;
    const double xl = z->xl, xr = z->xr, e = z->e;
    const double yi = ro - 3 * rho / 2, yo = ro - rho / 2;
    set_pen(7, 1, 1);
    brg_line(xl, ro, xr, ro);
    brg_line(xl, ri, xr, ri);
    brg_line(xl, -ri, xr, -ri);
    brg_line(xl, -ro, xr, -ro);
    brg_arc(xl, ro - rho, rho, 90, 270);
    brg_arc(xl, -(ro - rho), rho, 90, 270);
    brg_arc(xr, -(ro - rho), rho, 270, 450);
    brg_arc(xr, ro - rho, rho, 270, 450);
    brg_line(0, yo, 0, yi);
    brg_line(B, yo, B, yi);
    brg_line(B, -yo, B, -yi);
    brg_line(0, -yo, 0, -yi);
    brg_line(0, yi, xl - e, yi);
    brg_line(0, -yi, xl - e, -yi);
    brg_line(0, yo, xl - e, yo);
    brg_line(0, -yo, xl - e, -yo);
    brg_line(xr + e, -yo, B, -yo);
    brg_line(xr + e, yo, B, yo);
    brg_line(xr + e, yi, B, yi);
    brg_line(xr + e, -yi, B, -yi);
    out_point(B, 0);
    for (double y : {ri, ro}) {
        out_point(0, y);
        out_point(0, -y);
        out_point(B, y);
        out_point(B, -y);
    }
    const BrgFaceLines f = brg_face_lines(part_sel_char(0));
    if (f.left_full) brg_line(0, yi, 0, -yi);
    if (f.left_stubs) {
        brg_line(0, ri, 0, yi);
        brg_line(0, -ri, 0, -yi);
    }
    if (f.right_full) brg_line(B, yi, B, -yi);
    if (f.right_stubs) {
        brg_line(B, ri, B, yi);
        brg_line(B, -ri, B, -yi);
    }
    set_pen(1, 1, 7);
    brg_line_m(xl - 1.3 * rho, ro - rho, xr + 1.3 * rho, ro - rho);
}

}  // namespace

int bearing11_body()
{
    Sizes z = {};
    z.d = part_dim(0);
    z.D = part_dim(1);
    z.B = part_dim(2);
    z.h = (z.D - z.d) / 2;
    z.rho = z.h / 2;
    const double Dpw = (z.D + z.d) / 2;
    brg_element_count(Dpw, z.h, 25, &z.n, &z.step);
    z.xl = z.B / 7;
    z.xr = z.B - z.B / 7;
    z.yi = z.d / 2 + z.h / 4;
    z.yo = z.D / 2 - z.h / 4;
    z.e = sqrt_clamped(3 * z.rho * z.rho) / 2;
    const double all[] = {z.d, z.D, z.B, z.h};
    if (!brg_all_finite(all, 4)) return 0;
    if (part_mode)
        model(&z);
    else
        view(&z);
    return 0;
}

PART_PROGRAM(bearing11_body)
