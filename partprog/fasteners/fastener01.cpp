// fastener01: split pin in the cross hole of a bolt, seen along the bolt:
// the shank through the bolt, the eye on one side and the two legs bent back
// round the bolt on the other, the one leg a shorter than the other.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

static const double k_pi = 3.14159265358979;

struct PinSizes {
    double d, a, l, D;
    double t, h, ro, ri;     // leg thickness, bolt radius, eye radii
    double phi_d, xe, xf;    // eye: half angle at the shank, centre, joining arcs' centre x
    double b, bc, psi_d;     // bends round the bolt's edge
    double Rl, Ro;           // legs round the bolt
    double thL, thS, thK;    // leg ends in degrees
    double alL, alS, alK;    // and in radians
    int legs;                // the pin is long enough to be bent
};

// Each element goes to the drawing, or into the open contour.
static void arc_to(int contour, double cx, double cy, double r, double a1, double a2)
{
    if (contour)
        fst_carc(cx, cy, r, a1, a2);
    else
        fst_arc(cx, cy, r, a1, a2);
}

static void line_to(int contour, std::initializer_list<double> xy)
{
    if (contour)
        fst_cpoly(xy);
    else
        fst_poly(xy);
}

static void polar_to_xy(double angle, double radius, double* x, double* y)
{
    *x = radius * cos(angle);
    *y = radius * sin(angle);
}

// The end face of a leg at the angle al, from the outer to the inner radius.
static void leg_end(int contour, const PinSizes& z, double al)
{
    double x1, y1, x2, y2;
    polar_to_xy(al, z.Ro, &x1, &y1);
    polar_to_xy(al, z.Rl, &x2, &y2);
    line_to(contour, {x1, y1, x2, y2});
}

static void eye_group(int contour, const PinSizes& z)
{
    double yc = z.t + z.ri;
    arc_to(contour, z.xe, 0, z.ro, z.phi_d + 180, 540 - z.phi_d);
    arc_to(contour, z.xe, 0, z.ri, z.phi_d + 180, 540 - z.phi_d);
    arc_to(contour, z.xf, yc, z.ro, 270, 360 - z.phi_d);
    arc_to(contour, z.xf, yc, z.ri, 270, 360 - z.phi_d);
    arc_to(contour, z.xf, -yc, z.ri, z.phi_d, 90);
    arc_to(contour, z.xf, -yc, z.ro, z.phi_d, 90);
}

static void legs_group(int contour, const PinSizes& z)
{
    double h = z.h;
    arc_to(contour, -h, z.bc, z.bc, 180 - z.psi_d, 270);
    arc_to(contour, -h, z.bc, z.b, 180 - z.psi_d, 270);
    arc_to(contour, -h, -z.bc, z.bc, 90, z.psi_d + 180);
    arc_to(contour, -h, -z.bc, z.b, 90, z.psi_d + 180);
    arc_to(contour, 0, 0, z.Rl, z.psi_d + 180, z.thL);
    arc_to(contour, 0, 0, z.Ro, z.psi_d + 180, z.thL);
    arc_to(contour, 0, 0, z.Ro, z.thS, 180 - z.psi_d);
    arc_to(contour, 0, 0, z.Rl, z.thS, 180 - z.psi_d);
    leg_end(contour, z, z.alL);
    leg_end(contour, z, z.alS);
}

static void place_upright(int solid)
{
    solid_place(solid, 0, 4.712388980384691, 0, 0, 0, 0);
    solid_swap_axes(solid, 'x', 'z');
}

static void solids(const PinSizes& z)
{
    double d = z.d, t = z.t, h = z.h, xf = z.xf;
    // A pin too short to be bent has no legs: no legs contour or solid, and
    // no class 4, whose profiles are the bent legs.
    set_solid_class(1);
    int cs = fst_contour_poly({-h, 0, -h, t, h, t, h, 0});
    int cl = 0;
    if (z.legs) {
        cl = contour_begin();
        legs_group(1, z);
        fst_cpoly({-h, t, -h + 0.1, t, -h + 0.1, -t, -h, -t});
        contour_end();
    }
    int ce = contour_begin();
    eye_group(1, z);
    fst_cpoly({xf, t, xf - 0.1, t, xf - 0.1, -t, xf, -t});
    contour_end();
    int shank = fst_revolve(cs);
    int legs = z.legs ? fst_extrude(cl, d) : 0;
    int eye = fst_extrude(ce, d);
    solid_place(shank, 0, 4.712388980384691, 0, 0, 0, 0);
    if (z.legs) solid_place(legs, 0, -FST_HALF_PI, 0, t, 0, 0);
    solid_place(eye, 0, -FST_HALF_PI, 0, t, 0, 0);
    solid_swap_axes(shank, 'x', 'z');
    if (z.legs) solid_combine(1, shank, legs);
    solid_combine(1, shank, eye);

    if (z.legs) {
        // The round wire: the flat outline of the bent pin, trimmed by the
        // revolved profile of its upper half.
        set_solid_class(4);
        int co = contour_begin();
        eye_group(1, z);
        legs_group(1, z);
        fst_cpoly({xf, t, -h, t});
        fst_cpoly({xf, -t, -h, -t});
        contour_end();
        int cc = contour_begin();
        fst_carc(z.xe, 0, z.ro, 360, 540 - z.phi_d);
        fst_carc(xf, t + z.ri, z.ri, 270, 360 - z.phi_d);
        fst_carc(-h, z.bc, z.bc, 180 - z.psi_d, 270);
        fst_carc(-h, z.bc, z.b, 180 - z.psi_d, 270);
        fst_carc(0, 0, z.Ro, z.thK, 180 - z.psi_d);
        fst_carc(0, 0, z.Rl, z.thK, 180 - z.psi_d);
        leg_end(1, z, z.alK);
        fst_cpoly({xf, t, -h, t});
        fst_cpoly({-h, 0, -1.5 * h, 0, -1.5 * h, 1.5 * h});
        fst_cpoly({-1.5 * h, 1.5 * h, 2 * xf, 1.5 * h, z.xe + z.ro, 0});
        contour_end();
        int ck = fst_contour_poly({-z.D / 4, 0, -z.D / 4, d / 4, z.D / 4, d / 4, z.D / 4, 0});
        int core = fst_revolve(ck);
        int outline = fst_extrude(co, d);
        int cutter = fst_revolve(cc);
        solid_place(core, 0, 0, 0, 0, 0, 0);
        solid_place(outline, 0, -FST_HALF_PI, 0, t, 0, 0);
        solid_place(cutter, 0, -FST_HALF_PI, 0, 0, 0, 0.05);
        solid_combine(1, core, outline);
        solid_combine(0, outline, cutter);
    }

    set_solid_class(8);
    int env = fst_revolve(fst_contour_poly({-h - d, 0, -h - d, t, h + d, t, h + d, 0}));
    place_upright(env);
}

int fastener01_body()
{
    PinSizes z = {};
    z.d = part_dim(0);
    z.a = part_dim(1);
    double c = part_dim(2);
    z.l = part_dim(3);
    z.D = part_dim(4);
    z.t = z.d / 2;
    z.h = z.D / 2;
    z.ro = c / 2;
    z.ri = c / 2 - z.d / 2;
    double phi = asin((z.ri + z.t) / (z.ri + z.ro));
    z.phi_d = phi * 180 / k_pi;
    z.xe = z.h + (z.ri + z.ro) * cos(phi);
    z.xf = z.xe - (z.ri + z.ro) * cos(phi);
    z.b = 0.015 * z.D;
    z.bc = z.b + z.t;
    double psi = atan(2 * z.bc / z.D);
    z.psi_d = psi * 180 / k_pi;
    z.Rl = z.b + z.bc / sin(psi);
    z.Ro = z.Rl + z.t;
    // Degrees along the bolt's circumference per unit of leg length.
    double k = 360 / (k_pi * z.D), lD = z.l - z.D;
    z.thL = 180 + k * lD;
    z.thS = 180 - k * (lD - z.a);
    z.thK = 180 - k * lD;
    z.alL = k * lD * k_pi / 180 + k_pi;
    z.alS = k_pi - k * (lD - z.a) * k_pi / 180;
    z.alK = k_pi - k * lD * k_pi / 180;
    z.legs = z.l - z.a > 1.1 * z.D;
    if (part_mode == 1) {
        solids(z);
        return 0;
    }
    set_pen(7, 1, 1);
    char code = part_sel_char(0);
    if (code == '0') {
        double t = z.t;
        fst_arc(0, 0, t, 90, 270);
        fst_poly({0, t, 0, -t});
        fst_arc(0, 0, t, 270, 450);
        // The two half-round legs hatched against each other, the spacing
        // the same for every size and unit.
        set_pen(1, 1, 1);
        hatch_begin(45, 0.3);
        fst_arc(0, 0, t, 90, 270);
        fst_poly({0, t, 0, -t});
        hatch_end();
        hatch_begin(-45, 0.3);
        fst_poly({0, t, 0, -t});
        fst_arc(0, 0, t, 270, 450);
        hatch_end();
    } else if (code == '1') {
        eye_group(0, z);
        if (z.legs) legs_group(0, z);
    }
    return 0;
}

PART_PROGRAM(fastener01_body)
