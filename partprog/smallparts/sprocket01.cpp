// sprocket01: face outline of a toothed wheel with straight parallel flanks,
// in one of four tooth forms; 2D only.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/fastener_draw.h"

#include <cmath>

// Draws a wheel tooth by tooth in polar coordinates about its centre. sizes() works out the angles
// and radii of one tooth lying along angle 0 and leaves them in the statics; teeth() steps round
// by the pitch angle tau, and tooth() adds the step to those angles. The body must set z before it
// calls sizes(), and may draw only when that returns true. Each form fills only the sizes it draws
// with, so the form has to be settled first and the same one passed to both.
static const double k_pi = 3.14159265358979;
static const double k_deg = 180 / 3.14159265358979;

struct Polar {
    double a, r;
};

// The point at angle a (radians) and radius r.
static void polar_point(double a, double r, double* x, double* y)
{
    *x = r * cos(a);
    *y = r * sin(a);
}

// Angle (asin(y / r)) and radius of the point (x, y).
static Polar point_polar(double x, double y)
{
    // The arc sine gives the true angle only for x >= 0, which suits a tooth along angle 0. The
    // origin itself gives 0 / 0, which all_finite() then rejects.
    double r = pow(x * x + y * y, 0.5);
    return {asin(y / r), r};
}

static void poly(std::initializer_list<Polar> pts)
{
    // Room for four points; no call may pass more.
    double xy[8];
    int n = 0;
    for (const Polar& p : pts) {
        polar_point(p.a, p.r, &xy[2 * n], &xy[2 * n + 1]);
        n++;
    }
    out_polyline(n, xy);
}

static void arc3p(Polar p1, Polar p2, Polar p3)
{
    double pts[6];
    polar_point(p1.a, p1.r, &pts[0], &pts[1]);
    polar_point(p2.a, p2.r, &pts[2], &pts[3]);
    polar_point(p3.a, p3.r, &pts[4], &pts[5]);
    out_arc3p(pts);
}

static void arc_at(Polar centre, double r, double a1, double a2)
{
    double arc[5] = {0, 0, r, a1, a2};
    polar_point(centre.a, centre.r, &arc[0], &arc[1]);
    out_arc(arc);
}

// Sizes of the wheel.
static double z, tau, ra, alpha_t, alpha_c, rho_c, rk, e, f, m1, f2, rr;
static double rm, rg, aq, hq, ag, hg;                // forms '1' and '2'
static double alpha_r, theta9, rho9, alpha_p, aw, hw; // form '3'
static double rf, c;

// asin(v), or false when v has no arcsine.
static bool arcsine(double v, double* out)
{
    // Written as a negated range test so that NaN fails it too.
    if (!(v >= -1 && v <= 1)) return false;
    *out = asin(v);
    return true;
}

static bool all_finite(std::initializer_list<double> v)
{
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// The sizes the form draws with; false when one has no value.
static bool sizes(char form)
{
    double dk = part_dim(1), da = part_dim(2), t = part_dim(3), df = part_dim(4), l = part_dim(5);
    c = part_dim(6);
    rf = part_dim(7);
    // With z = 0 this is infinite, and the all_finite() checks below turn the wheel down.
    tau = 6.28318530717958 / z;
    ra = da / 2;
    rk = dk / 2;
    rr = df / 2;
    if (form == '3') {
        // The rounding of radius rf touches both the tip circle and the flank at y = t / 2, so its
        // centre lies at radius ra - rf and height t / 2 - rf.
        if (!arcsine((t / 2 - rf) / (ra - rf), &alpha_r)) return false;
        theta9 = (t / 2) / (t / 2 - rf) * alpha_r;
        rho9 = (t / 2) / sin(theta9);
        if (!arcsine((t / 2 + c) * 2 / dk, &alpha_p)) return false;
        double xp, yp;
        polar_point(alpha_p, rk, &xp, &yp);
        Polar upper = point_polar(xp + c, t / 2);
        aw = upper.a;
        hw = upper.r;
        return all_finite({tau, alpha_r, theta9, rho9, alpha_p, aw, hw});
    }
    // The tip and its chamfers of forms '0' to '2'.
    if (!arcsine((t / 2 - c) / ra, &alpha_t)) return false;
    // The chamfer starts on the tip circle at height t / 2 - c and meets the flank a distance c
    // further in, so it takes c both ways.
    double xt = ra * cos(alpha_t);
    Polar foot = point_polar(xt - c, t / 2);
    alpha_c = foot.a;
    rho_c = foot.r;
    if (form == '0') {
        double half_land = 0;
        if (!arcsine(t / dk, &e) || !arcsine(l / dk, &half_land)) return false;
        // The land of width l is centred in the gap at tau / 2; f and f2 are its two ends, and m1
        // lies halfway between the flank and the land.
        f = tau / 2 - half_land;
        m1 = (e + f) / 2;
        f2 = tau - f;
        return all_finite({tau, alpha_t, alpha_c, rho_c, e, f, m1, f2, rr});
    }
    double xe;
    if (form == '1') {
        if (!arcsine(t / dk, &e)) return false;
        rm = rr;
        xe = rk * cos(e);
        // The fillet centre (xe, t / 2 + rg) must lie rm + rg from the wheel centre for the fillet
        // to touch the root circle; solved for rg, the squares cancel. With t = 12, df = 40 and xe
        // = 21, rg = 77 / 28 = 2.75, and the centre is 22.75 away.
        rg = ((t / 2) * (t / 2) + xe * xe - rm * rm) / (df - t);
    } else {
        // Here the fillet radius is given and the same tangency is solved for xe instead.
        double v = 0;
        rm = rk;
        rg = rf;
        if (!arcsine((t / 2 + rg) / (rg + rm), &v)) return false;
        xe = cos(v) * (rm + rg);
    }
    Polar end = point_polar(xe, t / 2), centre = point_polar(xe, t / 2 + rg);
    aq = end.a;
    hq = end.r;
    ag = centre.a;
    hg = centre.r;
    return all_finite({tau, alpha_t, alpha_c, rho_c, rm, rg, aq, hq, ag, hg});
}

// The tip and its two chamfers (forms '0' to '2').
static void tip(double s)
{
    arc3p({s + alpha_t, ra}, {s, ra}, {s - alpha_t, ra});
    poly({{s + alpha_c, rho_c}, {s + alpha_t, ra}});
    poly({{s - alpha_c, rho_c}, {s - alpha_t, ra}});
}

static void tooth(char form, double s)
{
    if (form == '0') {
        tip(s);
        arc3p({s + e, rk}, {s + m1, rr}, {s + f, rk});
        arc3p({s - e, rk}, {s - m1, rr}, {s - f, rk});
        poly({{s + e, rk}, {s + alpha_c, rho_c}});
        poly({{s - e, rk}, {s - alpha_c, rho_c}});
        arc3p({s + f, rk}, {s + tau / 2, rk}, {s + f2, rk});
    } else if (form == '1' || form == '2') {
        tip(s);
        poly({{s + alpha_c, rho_c}, {s + aq, hq}});
        poly({{s - alpha_c, rho_c}, {s - aq, hq}});
        arc3p({s + ag, rm}, {s + tau / 2, rm}, {s + tau - ag, rm});
        // The fillet runs from the point facing the wheel centre, where it meets the root circle,
        // to the one square to the flank.
        arc_at({s + ag, hg}, rg, (s + ag) * k_deg + 180, s * k_deg + 270);
        arc_at({s - ag, hg}, rg, s * k_deg + 90, (s + k_pi - ag) * k_deg);
    } else {
        arc3p({s + alpha_r, ra}, {s, ra}, {s - alpha_r, ra});
        arc_at({s + alpha_r, ra - rf}, rf, (s + alpha_r) * k_deg, (s + 1.570796326794895) * k_deg);
        arc_at({s - alpha_r, ra - rf}, rf, s * k_deg + 270, (s + (1.570796326794895 - alpha_r)) * k_deg + 270);
        poly({{s + theta9, rho9}, {s + aw, hw}, {s + alpha_p, rk}});
        poly({{s - theta9, rho9}, {s - aw, hw}, {s - alpha_p, rk}});
        arc3p({s + alpha_p, rk}, {s + tau / 2, rk}, {s + tau - alpha_p, rk});
    }
}

static void teeth(char form)
{
    double s = 0;
    for (double i = 0; i < z; i++) {
        // Stepping before drawing puts the first tooth at tau and the last at a full turn: four
        // teeth stand at 90°, 180°, 270° and 360°.
        s += tau;
        tooth(form, s);
    }
}

int sprocket01_body()
{
    if (part_mode == 1) return 0;
    set_pen(7, 1, 1);
    z = part_dim(0);
    // A wheel without lands has fillets at the gap bottom.
    char form = part_sel_char(0);
    // Must come before sizes(), which works out different sizes for the two forms.
    if (form == '0' && part_dim(5) == 0) form = '2';
    if (form < '0' || form > '3') return 0;
    // Sizes whose arc sines or quotients have no value draw no wheel.
    if (!sizes(form)) return 0;
    teeth(form);
    // Form '3' and wheels of more than ten teeth stay unhatched. For the others the same teeth are
    // drawn again as the hatch boundary.
    if (form == '3' || z > 10) return 0;
    set_pen(1, 1, 1);
    hatch_begin(45, 3);
    teeth(form);
    hatch_end();
    return 0;
}

PART_PROGRAM(sprocket01_body)
