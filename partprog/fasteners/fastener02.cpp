// fastener02: wing nut, a conical boss with two flat wings.  Its axis is
// the y axis of the views: the bearing face on y = 0, the boss to h1, the
// wings to h.  Small threads have straight-edged wings, large ones arched.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Sizes as read from the part's table. dt is used only in the top view, r7 and r8 only in the
// front view of form 2.
struct WingSizes {
    double d, d1, d2, e, g, h, h1, r7, r8, dt;
    int form;  // 1 small, 2 large, 0 neither
};

static const double k_b60 = 1.0471975511965967;

// Does not look at form, so each size gets the same round-topped wings, whichever outline the
// views draw.
static void solids(const WingSizes& z)
{
    double d = z.d, d1 = z.d1, d2 = z.d2, e = z.e, g = z.g, h = z.h, h1 = z.h1, w = (e - d1) / 4;
    set_solid_class(1);
    // Both wings in one plate, with the axis along y.
    int c1 = contour_begin();
    // Each half starts and ends on the axis, so the two close into one outline. The arc spans the
    // wing from d1 / 2 to e / 2: with e = 30 and d1 = 10, w is 5 and the centre 10, giving 5 to
    // 15.
    for (int side : {1, -1}) {
        fst_cpoly({0, h1, side * d1 / 2, h1, side * d1 / 2, h - w});
        fst_carc(side * (e + d1) / 4, h - w, w, 0, 180);
        fst_cpoly({side * e / 2, h - w, side * d2 / 2, 0, 0, 0.01 * h1});
    }
    contour_end();
    int c2 = fst_contour_poly({0, 0, 0, d2 / 2, 1.001 * h1, d1 / 2, 1.001 * h1, 0});
    // The bore overshoots the boss at both ends, so the cut leaves no skin on either face.
    int c3 = fst_contour_poly({-0.01, 0, -0.01, d / 2, 1.01 * h1, d / 2, 1.01 * h1, 0});
    int wings = fst_extrude(c1, g);
    int boss = fst_revolve(c2);
    int hole = fst_revolve(c3);
    solid_swap_axes(wings, 'y', 'x');
    solid_place(wings, -FST_HALF_PI, 0, 0, 0, 0, -g / 2);
    solid_combine(1, wings, boss);
    // The hole must be cut last: the plate runs through the axis and would fill a bore made in the
    // boss alone.
    solid_combine(0, wings, hole);
}

// Draws with the pen set by the caller. Form 0 gets only the two points at the end.
static void front_view(const WingSizes& z)
{
    double d1 = z.d1, d2 = z.d2, e = z.e, h = z.h, h1 = z.h1, r7 = z.r7, r8 = z.r8;
    if (z.form == 1) {
        double xw = d1 / 2 + (e - d1) / 4, yo = h - (e - d1) / 8;
        fst_poly({-d2 / 2, 0, d2 / 2, 0});
        fst_poly({-d1 / 2, h1, d1 / 2, h1});
        for (double side : {1.0, -1.0}) {
            fst_poly({side * d1 / 2, h1, side * xw, h});
            fst_poly({side * d2 / 2, 0, side * e / 2, yo});
            fst_poly({side * xw, h, side * e / 2, yo});
        }
        fst_poly({d2 / 2, 0, d1 / 2, h1});
        fst_poly({-d2 / 2, 0, -d1 / 2, h1});
    } else if (z.form == 2) {
        double xi = d1 / 2 + r8, xc = d1 / 2 + r8 + r7;
        // The outer edge leaves the arc 30° below its centre, which is the 330 and 210 in the arcs
        // below. With r7 = 4 that point lies 3.46 outside the centre and 2 below it.
        double xo = sin(k_b60) * r7 + d1 / 2 + r8 + r7, yo = h - r7 - cos(k_b60) * r7;
        fst_poly({-d2 / 2, 0, -d1 / 2, h1, d1 / 2, h1, d2 / 2, 0, -d2 / 2, 0});
        fst_arc(d1 / 2, h1 + r8, r8, 270, 360);
        fst_poly({xi, h1 + r8, xi, h - r7});
        fst_arc(xc, h - r7, r7, 330, 540);
        fst_poly({d2 / 2, 0, xo, yo});
        fst_poly({-xi, h1 + r8, -xi, h - r7});
        fst_arc(-xc, h - r7, r7, 0, 210);
        fst_poly({-d2 / 2, 0, -xo, yo});
        fst_arc(-d1 / 2, h1 + r8, r8, 180, 270);
    }
    fst_points({-z.d / 2, 0, z.d / 2, 0});
}

static void top_view(const WingSizes& z)
{
    double d1 = z.d1, d2 = z.d2, e = z.e, g = z.g;
    // Where the wings meet the boss; wings thicker than the boss leave no
    // view.
    double a2 = asin(g / d2) * FST_DEG_2D;
    double a1 = z.form == 2 ? asin(g / d1) * FST_DEG_2D : 0;
    // q1 and q2 are the x where the heights g / 2 and 2g / 3 meet the d2 circle. For d2 = 20 and g
    // = 6 they are 9.54 and 9.17.
    double q1 = sqrt((d2 / 2) * (d2 / 2) - (g / 2) * (g / 2));
    double q2 = sqrt((d2 / 2) * (d2 / 2) - (2 * g / 3) * (2 * g / 3));
    // An oversized g turns asin or sqrt into NaN. The test comes before the first element, so a
    // rejected size leaves no partial drawing, and it checks just the values its form uses.
    if (!std::isfinite(a2) || (z.form == 1 && !std::isfinite(q1)) ||
        (z.form == 2 && (!std::isfinite(a1) || !std::isfinite(q2))))
        return;
    fst_circle(z.dt / 2);
    set_pen(1, 1, 1);
    fst_arc(0, 0, z.d / 2, 160, 470);
    set_pen(7, 1, 1);
    fst_arc(0, 0, d2 / 2, a2, 180 - a2);
    fst_arc(0, 0, d2 / 2, 180 + a2, 360 - a2);
    if (z.form == 1) {
        // The wing is g / 2 thick between its rounded ends, and widens to g where it meets the d2
        // circle.
        double xw = d1 / 2 + (e - d1) / 4, r = g / 4;
        fst_circle(d1 / 2);
        fst_arc(e / 2 - r, 0, r, 270, 450);
        fst_arc(-e / 2 + r, 0, r, 90, 270);
        fst_arc(xw + r, 0, r, 90, 270);
        fst_arc(-(xw + r), 0, r, 270, 450);
        fst_poly({xw + r, r, e / 2 - r, r});
        fst_poly({xw + r, -r, e / 2 - r, -r});
        fst_poly({-(xw + r), -r, r - e / 2, -r});
        fst_poly({-(xw + r), r, r - e / 2, r});
        fst_poly({e / 2 - r, r, q1, g / 2});
        fst_poly({e / 2 - r, -r, q1, -g / 2});
        fst_poly({r - e / 2, -r, -q1, -g / 2});
        fst_poly({r - e / 2, r, -q1, g / 2});
    } else if (z.form == 2) {
        // Here the wing keeps the full thickness g out to its round end. The 30° arcs of radius r
        // flare it towards the d1 circle.
        double r = g / 2, xe = e / 2 - g / 2, xr = d1 / 2 - g / 4;
        fst_poly({xe, r, xr, r});
        fst_poly({xe, -r, xr, -r});
        fst_arc(xe, 0, r, 270, 450);
        fst_poly({-e / 2 + g / 2, r, -d1 / 2 + g / 4, r});
        fst_poly({-e / 2 + g / 2, -r, -d1 / 2 + g / 4, -r});
        fst_arc(-e / 2 + g / 2, 0, r, 90, 270);
        fst_arc(xr, g, r, 240, 270);
        fst_arc(xr, -g, r, 90, 120);
        fst_arc(g / 4 - d1 / 2, -g, r, 60, 90);
        fst_arc(g / 4 - d1 / 2, g, r, 270, 300);
        fst_arc(0, 0, d1 / 2, a1, 180 - a1);
        fst_arc(0, 0, d1 / 2, 180 + a1, 360 - a1);
        fst_poly({xe, r, q2, 2 * g / 3});
        fst_poly({g / 2 - e / 2, r, -q2, 2 * g / 3});
        fst_poly({g / 2 - e / 2, -r, -q2, -2 * g / 3});
        fst_poly({xe, -r, q2, -2 * g / 3});
    }
}

int fastener02_body()
{
    WingSizes z = {};
    z.d = part_dim(0);
    z.d1 = part_dim(1);
    z.d2 = part_dim(2);
    z.e = part_dim(3);
    z.g = part_dim(4);
    z.h = part_dim(5);
    z.h1 = part_dim(6);
    z.r7 = part_dim(7);
    z.r8 = part_dim(8);
    z.dt = part_dim(9);
    double d = z.d;
    // Exact matches only: a size such as 5 keeps form 0, and its top view shows the circles
    // without wings.
    if (d == 3 || d == 4 || d == 6 || d == 8 || d == 10)
        z.form = 1;
    else if (d == 12 || d == 16 || d == 20 || d == 24)
        z.form = 2;
    if (part_mode == 1) {
        solids(z);
        return 0;
    }
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code == '0')
        front_view(z);
    else if (code == '1')
        top_view(z);
    return 0;
}

PART_PROGRAM(fastener02_body)
