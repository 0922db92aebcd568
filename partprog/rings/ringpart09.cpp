// ringpart09: cased seal ring for a shaft d in a housing D, width b: a case
// of channel section (a U open towards the axis, wall thickness w, rounded
// outer corners), an inner body of rectangular section down to the shaft,
// and two small side inserts between the case walls and the body.
//
// x runs along the axis from the face x = 0 to x = b, y is the radius.
#include "partprog/rings/rng_needle.h"
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"
#include "partprog/shared/brg_ends.h"

#include <cmath>

namespace {

struct Sizes {
    double d, D, b, r, dm, re;
    double x2, d2, w, x1, y2, ym;
};

bool sizes(Sizes* z)
{
    z->d = part_dim(0);
    z->D = part_dim(1);
    z->b = part_dim(2);
    z->r = part_dim(3);
    z->dm = part_dim(5);
    z->re = part_dim(12);
    const double d = z->d, D = z->D;
    z->x2 = 0.15 * (0.7 * z->b);
    z->d2 = (((D - d) / 2) * 0.3 + d / 2) * 2;
    if (z->d2 > z->dm) z->d2 = z->dm;
    // The case wall in whole units of length.
    z->w = rng_whole_wall(((D - d) / 2) * 0.25);
    z->x1 = (z->x2 - z->w) * 0.2 + z->w;
    z->y2 = (D / 2 - (z->d2 / 2 - d / 2)) - z->w;
    z->ym = (z->y2 + z->d2 / 2) / 2;
    const double all[] = {d, D, z->b, z->r, z->dm, z->re, z->d2};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

void model(const Sizes& z)
{
    const double d = z.d, D = z.D, b = z.b, r = z.r, d2 = z.d2;
    set_solid_class(8);
    brg_envelope_stepped(b, D, z.re, {z.dm});
    set_solid_class(1);
    int body = contour_begin();
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(b - r, D / 2 - r, r, 0, 90);
    brg_cline(r, D / 2, b - r, D / 2);
    const double p[16] = {0,             D / 2 - r, 0,        d2 / 2, 0.15 * b, d2 / 2, 0.15 * b, d / 2,
                          b - 0.15 * b, d / 2,     b - 0.15 * b, d2 / 2, b,      d2 / 2, b,        D / 2 - r};
    contour_polyline(8, p);
    contour_end();
    brg_revolve(body);
}

void inserts(const Sizes& z)
{
    const double b = z.b, x1 = z.x1, x2 = z.x2, y2 = z.y2, d2 = z.d2;
    double left[10] = {x1, d2 / 2, x1, y2, x2, y2, x2, d2 / 2, x1, d2 / 2};
    brg_poly_m(5, left);
    double right[10] = {b - x1, d2 / 2, b - x1, y2, b - x2, y2, b - x2, d2 / 2, b - x1, d2 / 2};
    brg_poly_m(5, right);
}

void case_section(const Sizes& z)
{
    const double D = z.D, b = z.b, r = z.r, w = z.w, d2 = z.d2;
    // The inner corners keep the radius r; only their centres move in by w.
    brg_arc(r, D / 2 - r, r, 90, 180);
    brg_arc(b - r, D / 2 - r, r, 0, 90);
    brg_arc(r + w, D / 2 - r - w, r, 90, 180);
    brg_arc(b - r - w, D / 2 - r - w, r, 0, 90);
    brg_arc(r, -(D / 2 - r), r, 180, 270);
    brg_arc(b - r, -(D / 2 - r), r, 270, 360);
    brg_arc(r + w, -(D / 2 - r - w), r, 180, 270);
    brg_arc(b - r - w, -(D / 2 - r - w), r, 270, 360);
    brg_line_m(r, D / 2, b - r, D / 2);
    double left[8] = {0, D / 2 - r, 0, d2 / 2, w, d2 / 2, w, D / 2 - r - w};
    brg_poly_m(4, left);
    double right[8] = {b, D / 2 - r, b, d2 / 2, b - w, d2 / 2, b - w, D / 2 - r - w};
    brg_poly_m(4, right);
    brg_line_m(r + w, D / 2 - w, b - r - w, D / 2 - w);
}

void view(const Sizes& z)
{
    const double d = z.d, D = z.D, b = z.b, w = z.w, x1 = z.x1, x2 = z.x2, d2 = z.d2;
    set_pen(7, 0, 1);
    double body[10] = {x2, D / 2 - w, b - x2, D / 2 - w, b - x2, d / 2, x2, d / 2, x2, D / 2 - w};
    brg_poly_m(5, body);
    inserts(z);
    set_hatch_spacing((D / 2 - d / 2) * 0.5);
    set_pen(1, 0, 1);
    hatch_begin(45, hatch_spacing);
    inserts(z);
    hatch_end();
    set_pen(7, 0, 1);
    case_section(z);
    set_hatch_spacing(w);
    set_pen(1, 0, 1);
    hatch_begin(135, hatch_spacing);
    case_section(z);
    hatch_end();
    set_pen(1, 1, 7);
    brg_line_m(w, z.ym, b - w, z.ym);
    brg_axis_face_marks(b, {z.dm});
    const char code = part_sel_char(0);
    if (code != '0' && code != '1') return;
    set_pen(7, 0, 1);
    for (double x : {0.0, b, w, b - w, x1, b - x1}) {
        if (code == '0')
            brg_line(x, d2 / 2, x, -d2 / 2);
        else
            brg_line_m(x, d2 / 2, x, d / 2);
    }
}

}  // namespace

int ringpart09_body()
{
    Sizes z = {};
    if (!sizes(&z)) return 0;
    if (part_mode)
        model(z);
    else
        view(z);
    return 0;
}

PART_PROGRAM(ringpart09_body)
