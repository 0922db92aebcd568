// The single-row cylindrical roller bearings with a ribbed outer ring.
#include "partprog/bearings/gen_cylindrical.h"

#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/brg_draw.h"

#include <cmath>
#include <initializer_list>

namespace {

// Derives a roller bearing's full geometry from a few dimensions and turns it into either a solid
// model or a hatched section view. cylindrical_generate has sizes() fill this struct once; model()
// and view() then only read it, so both show the same proportions. The recipe decides the inner
// ring's shape at x = 0, which values hold the corner radii and how the model's envelope is
// divided. Lengths across the axis mix diameters (dm, Di, Ds, Do) with heights that are already
// radii (k, yl).
struct Sizes {
    double d, D, B, r, m1, m2, r1, re;
    double dm, Dw, Di, Ds, Do, k, x1, x2, c;
    double yl;      // the inner ring's height at the face x = 0
    int32_t n;
    double step;
};

// Returns false when a dimension is not finite, and the caller then draws nothing. Worked through
// for d 50, D 90, B 20: dm 70, Dw 10, Di 60, Ds 64, Do 76, k 2, and the roller lies between x1 = 5
// and x2 = 15.
bool sizes(const CylindricalRecipe* rc, Sizes* z)
{
    z->d = part_dim(0);
    z->D = part_dim(1);
    z->B = part_dim(2);
    z->r = part_dim(3);
    z->m1 = part_dim(4);
    z->m2 = part_dim(5);
    // A negative index in the recipe means the radius has no value of its own and falls back to r,
    // so r must be read first.
    z->r1 = rc->r1_value >= 0 ? part_dim(rc->r1_value) : z->r;
    z->re = rc->re_value >= 0 ? part_dim(rc->re_value) : z->r;
    z->dm = (z->D + z->d) / 2;
    z->Dw = (z->D - z->d) / 4;
    z->Di = z->dm - z->Dw;
    z->Ds = z->dm - 0.6 * z->Dw;
    z->Do = z->dm + 0.6 * z->Dw;
    // The rib's height above the raceway, which comes to 0.2 Dw. The slope drops by the same
    // amount below the raceway, so with Di 60 and k 2 a rib stands at 32 and a slope ends at 28.
    z->k = z->Ds / 2 - z->Di / 2;
    z->x1 = (z->B - z->Dw) / 2;
    z->x2 = z->x1 + z->Dw;
    z->c = 0.75 * z->r;
    z->yl = rc->left_rib ? z->Ds / 2 : z->Di / 2 - z->k;
    brg_element_count(z->dm, z->Dw, 25, &z->n, &z->step);
    // The fields left out of this list are computed from the ones in it.
    const double all[] = {z->d, z->D, z->B, z->r, z->m1, z->m2, z->r1, z->re, z->Dw, z->x1};
    return brg_all_finite(all, sizeof all / sizeof all[0]);
}

// ---------------------------------------------------------------- 3D

void model(const CylindricalRecipe* rc, const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, r = z->r, r1 = z->r1, Dw = z->Dw;
    const double Di = z->Di, Ds = z->Ds, Do = z->Do, k = z->k, x1 = z->x1, x2 = z->x2, c = z->c;

    set_solid_class(8);
    if (rc->split_envelope)
        brg_envelope_split(B, D, z->re, z->m1, z->m2);
    else
        brg_envelope_plain_arcs_first(B, D, z->re);

    set_solid_class(1);
    int body = contour_begin();
    // Follows the face from the bore's corner to the outside's corner, with a recess 0.1 B deep
    // between the two rings. For B 20 it steps in to x = 2 at the inner ring's height yl and comes
    // back out at Do / 2.
    const double left[12] = {0, d / 2 + r1, 0, z->yl, 0.1 * B, z->yl, 0.1 * B, Do / 2, 0, Do / 2, 0, D / 2 - r};
    contour_polyline(6, left);
    // The right face does not depend on left_rib: the inner ring has its slope there in both
    // designs.
    const double right[12] = {B, d / 2 + r1, B, Di / 2 - k, 0.9 * B, Di / 2 - k, 0.9 * B, Do / 2, B, Do / 2, B, D / 2 - r};
    contour_polyline(6, right);
    brg_cline(r1, d / 2, B - r1, d / 2);
    brg_cline(r, D / 2, B - r, D / 2);
    brg_carc(r1, d / 2 + r1, r1, 180, 270);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    brg_carc(B - r1, d / 2 + r1, r1, 270, 360);
    contour_end();
    brg_revolve(body);

    set_solid_class(4);
    int inner = contour_begin();
    double p[16];
    int n = 0;
    // p has room for eight points, and the ribbed ring uses all eight (the sloped one six).
    // Another point needs a larger array.
    auto put = [&](double x, double y) {
        p[2 * n] = x;
        p[2 * n + 1] = y;
        n++;
    };
    put(0, d / 2 + r1);
    if (rc->left_rib) {
        // The rib with a 45° chamfer at its edge.
        put(0, Ds / 2 - c), put(c, Ds / 2), put(x1, Ds / 2), put(x1, Di / 2);
    } else {
        put(0, Di / 2 - k), put(x1, Di / 2);
    }
    put(x2, Di / 2), put(B, Di / 2 - k), put(B, d / 2 + r1);
    contour_polyline(n, p);
    brg_cline(r1, d / 2, B - r1, d / 2);
    brg_carc(r1, d / 2 + r1, r1, 180, 270);
    brg_carc(B - r1, d / 2 + r1, r1, 270, 360);
    contour_end();

    int outer = contour_begin();
    brg_cline(r, D / 2, B - r, D / 2);
    brg_carc(r, D / 2 - r, r, 90, 180);
    brg_carc(B - r, D / 2 - r, r, 0, 90);
    // The raceway between x1 and x2 is cut up to (dm + Dw) / 2, the top of the rollers, while the
    // ribs beside it stay at Do / 2. Both ribs get a chamfer c at the faces: with r 1.1 the
    // outline runs from (0, 38.825) to (0.825, 38).
    const double o[20] = {0,  D / 2 - r,        0,  Do / 2 + c, c,     Do / 2, x1, Do / 2, x1, (z->dm + Dw) / 2,
                          x2, (z->dm + Dw) / 2, x2, Do / 2,     B - c, Do / 2, B,  Do / 2 + c, B, D / 2 - r};
    contour_polyline(10, o);
    contour_end();

    int roller = contour_begin();
    // Half of the roller's section, centred on its own origin with its open side on the axis.
    // Revolving it gives a cylinder of diameter and length Dw, which the loop below moves into
    // place.
    const double rp[8] = {-Dw / 2, 0, -Dw / 2, Dw / 2, Dw / 2, Dw / 2, Dw / 2, 0};
    contour_polyline(4, rp);
    contour_end();

    brg_revolve(inner);
    brg_revolve(outer);
    for (int i = 1; i <= z->n; i++)
        solid_place(brg_revolve(roller), 0, 0, 0, B / 2, cos(i * z->step) * (D + d) / 4,
                    sin(i * z->step) * (D + d) / 4);
}

// ---------------------------------------------------------------- 2D

// The boundary of a ring's hatched area in the upper half (sy 1) or the
// lower one (sy -1).
void outer_area(const Sizes* z, double sy, double spacing)
{
    const double D = z->D, B = z->B, r = z->r, Do = z->Do, x1 = z->x1, x2 = z->x2;
    // The same height as (dm + Dw) / 2 in the model: 30 + 10 = 40 for Di 60 and Dw 10. The ribs
    // have no chamfer in this view.
    const double top = z->Di / 2 + z->Dw;
    hatch_begin(45, spacing);
    brg_line(r, sy * D / 2, B - r, sy * D / 2);
    const double p[16] = {0,  sy * (D / 2 - r), 0,  sy * Do / 2, x1, sy * Do / 2, x1, sy * top,
                          x2, sy * top,         x2, sy * Do / 2, B,  sy * Do / 2, B,  sy * (D / 2 - r)};
    out_polyline(8, p);
    // Negating y reverses an arc's sense, so 90..180 becomes 180..270 in the lower half; the
    // angles are written out for each half.
    if (sy > 0) {
        brg_arc(r, D / 2 - r, r, 90, 180);
        brg_arc(B - r, D / 2 - r, r, 0, 90);
    } else {
        brg_arc(r, -(D / 2 - r), r, 180, 270);
        brg_arc(B - r, -(D / 2 - r), r, 270, 360);
    }
    hatch_end();
}

void inner_area(const CylindricalRecipe* rc, const Sizes* z, double sy, double spacing)
{
    const double d = z->d, B = z->B, r1 = z->r1, Di = z->Di, Ds = z->Ds, k = z->k, x1 = z->x1, x2 = z->x2;
    hatch_begin(135, spacing);
    double p[14];
    int n = 0;
    // Applies sy to y here, so the points below are given for the upper half only. The array holds
    // seven points, just enough for the ribbed ring.
    auto put = [&](double x, double y) {
        p[2 * n] = x;
        p[2 * n + 1] = sy * y;
        n++;
    };
    put(0, d / 2 + r1);
    if (rc->left_rib)
        put(0, Ds / 2), put(x1, Ds / 2), put(x1, Di / 2);
    else
        put(0, Di / 2 - k), put(x1, Di / 2);
    put(x2, Di / 2), put(B, Di / 2 - k), put(B, d / 2 + r1);
    out_polyline(n, p);
    brg_line(r1, sy * d / 2, B - r1, sy * d / 2);
    if (sy > 0) {
        brg_arc(r1, d / 2 + r1, r1, 180, 270);
        brg_arc(B - r1, d / 2 + r1, r1, 270, 360);
    } else {
        brg_arc(r1, -(d / 2 + r1), r1, 90, 180);
        brg_arc(B - r1, -(d / 2 + r1), r1, 0, 90);
    }
    hatch_end();
}

void view(const CylindricalRecipe* rc, const Sizes* z)
{
    const double d = z->d, D = z->D, B = z->B, r = z->r, r1 = z->r1, Dw = z->Dw;
    const double Di = z->Di, Ds = z->Ds, Do = z->Do, k = z->k, x1 = z->x1, x2 = z->x2;
    set_pen(7, 1, 1);
    brg_line_m(r1, d / 2, B - r1, d / 2);
    brg_line_m(r, D / 2, B - r, D / 2);
    for (double sy : {1.0, -1.0}) {
        const double roller[10] = {x1, sy * Di / 2, x2, sy * Di / 2, x2, sy * (Di / 2 + Dw),
                                   x1, sy * (Di / 2 + Dw), x1, sy * Di / 2};
        out_polyline(5, roller);
        brg_line(0, sy * Do / 2, x1, sy * Do / 2);
        brg_line(x2, sy * Do / 2, B, sy * Do / 2);
    }
    brg_line(0, d / 2 + r1, 0, D / 2 - r);
    brg_line(0, -(d / 2 + r1), 0, -(D / 2 - r));
    brg_line(B, -(d / 2 + r1), B, -(D / 2 - r));
    brg_line(B, d / 2 + r1, B, D / 2 - r);
    set_pen(7, 1, 1);
    brg_line_m(x2, Di / 2, B, Di / 2 - k);
    brg_arc(r1, d / 2 + r1, r1, 180, 270);
    brg_arc(r1, -(d / 2 + r1), r1, 90, 180);
    brg_arc(B - r1, -(d / 2 + r1), r1, 0, 90);
    brg_arc(B - r1, d / 2 + r1, r1, 270, 360);
    brg_arc(r, D / 2 - r, r, 90, 180);
    brg_arc(r, -(D / 2 - r), r, 180, 270);
    brg_arc(B - r, -(D / 2 - r), r, 270, 360);
    brg_arc(B - r, D / 2 - r, r, 0, 90);

    set_pen(1, 1, 1);
    double s = 0;
    // One spacing, taken from half the width, serves all four hatched areas.
    hatch_spacing_for_size(B / 2, &s);
    outer_area(z, 1, s);
    set_pen(1, 1, 1);
    outer_area(z, -1, s);
    set_pen(7, 1, 1);
    brg_face_marks(B, z->m1, z->m2);
    // The rib's outside, or the slope, at x = 0.
    brg_line_m(0, z->yl, x1, rc->left_rib ? Ds / 2 : Di / 2);
    set_pen(1, 1, 1);
    inner_area(rc, z, 1, s);
    inner_area(rc, z, -1, s);

    set_pen(7, 1, 1);
    const BrgFaceLines f = brg_face_lines(part_sel_char(0));
    // A full line crosses the bore between the two corner arcs; the stubs only close the corners,
    // from d / 2 to d / 2 + r1 in both halves.
    if (f.left_full) brg_line(0, d / 2 + r1, 0, -(d / 2 + r1));
    if (f.left_stubs) brg_line_m(0, d / 2, 0, d / 2 + r1);
    if (f.right_full) brg_line(B, d / 2 + r1, B, -(d / 2 + r1));
    if (f.right_stubs) brg_line_m(B, d / 2, B, d / 2 + r1);
    set_pen(1, 1, 7);
    // (Do + Ds) / 4 is the pitch radius, since Do and Ds lie equally far from dm: (76 + 64) / 4 =
    // 35.
    brg_line_m(0.1 * B, (Do + Ds) / 4, B - 0.1 * B, (Do + Ds) / 4);
}

}  // namespace

int cylindrical_generate(const CylindricalRecipe* recipe)
{
    Sizes z = {};
    if (!sizes(recipe, &z)) return 0;
    if (part_mode)
        model(recipe, &z);
    else
        view(recipe, &z);
    return 0;
}
