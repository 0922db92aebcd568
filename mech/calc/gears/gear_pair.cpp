// Gear pair and bevel pair geometry.
#include "mech/calc/gears/gear_pair.h"

#include <cmath>

#include "core/msg_catalog.h"

namespace {

const double DEG = 0.017453292519943295;
const double RAD = 57.29577951308232;
const double PI = 3.141592653589793;

// A null sink drops the notice. The notice lives only for the length of the call, so a sink that
// keeps it must copy it.
void notify(GearNoticeSink sink, void* context, int msg, int kind = GEAR_NOTICE_PLAIN, double v1 = 0,
            double v2 = 0, int msg2 = 0)
{
    if (!sink)
        return;
    GearNotice n;
    n.msg = msg;
    n.msg2 = msg2;
    n.kind = kind;
    n.v1 = v1;
    n.v2 = v2;
    sink(context, n);
}

// Halves go up for either sign: 2.5 gives 3, -2.5 gives -2.
int round_half_up(double v) { return (int)floor(v + 0.5); }

int same_sign(double a, double b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

// The arc cosine as atan2(sqrt(1 - c^2), c).
double arc_cos(double c) { return atan2(sqrt(1 - c * c), c); }

} // namespace

double calc_involute(double t) { return tan(t) - t; }

// Halves an interval in degrees on the residual v - inv(t), which falls as t grows: equal signs at
// low and mid put the root above mid. For v = 0.0149 the residual is negative at 45, so high
// becomes 45 and the next mid is 22.55. The 1e-9 tolerance applies to the involute, not to the
// angle.
double calc_inv_involute(double v, int* ok)
{
    double low = 0.1, high = 89.9, mid = 45;
    auto r = [v](double t) { return v - calc_involute(t * DEG); };
    int halvings = 0;
    while (fabs(r(mid)) > 1e-9) {
        if (halvings++ >= CALC_GEAR_MAX_HALVINGS) {
            if (ok)
                *ok = 0;
            return 0;
        }
        if (same_sign(r(low), r(mid)))
            low = mid;
        else
            high = mid;
        mid = (low + high) / 2;
    }
    if (ok)
        *ok = 1;
    return mid * DEG;
}

// Lengths are in modules: u + L + 1 is the tip radius of gear 1 with shift u, M - u that of gear 2
// with shift -u. A coarse scan brackets the usable shifts, then halving looks for the root of g
// between them.
double calc_gear_zero_sum_shift(int z1, int z2, double alpha, double beta, int* ok)
{
    if (ok)
        *ok = 1;
    // Equal gears balance at zero by symmetry, so no search is needed.
    if (z1 == z2)
        return 0;
    double cb = cos(beta * DEG);
    double L = z1 / (2 * cb);
    double M = z2 / (2 * cb) + 1;
    double t = tan(alpha * DEG);
    double F = cb * cb + t * t;
    // Each term is the squared ratio of tip radius to base radius, less 1. Below zero the tip lies
    // inside the base circle and the square roots in g have no real value.
    auto term1 = [&](double u) { return 4 * F * ((u + L + 1) / z1) * ((u + L + 1) / z1) - 1; };
    auto term2 = [&](double u) { return 4 * F * ((M - u) / z2) * ((M - u) / z2) - 1; };
    auto valid = [&](double u) { return term1(u) >= 0 && term2(u) >= 0; };

    // Far from zero the squares can make both terms positive again, so the scan must first meet an
    // invalid u, then takes the first valid one as lo and the last valid one as hi. Teeth 20 and
    // 40 at 20 degrees without helix give -1.6 and 2.2. A window still open when the scan ends
    // counts as not found.
    int phase = 0;
    double lo = 0, hi = 0, before = 0;
    for (int step = 0; step < 20000 && phase < 3; step++) {
        double u = -1000 + step * 0.1;
        int v = valid(u);
        if (phase == 0 && !v)
            phase = 1;
        else if (phase == 1 && v) {
            lo = u;
            phase = 2;
        } else if (phase == 2 && !v) {
            hi = before;
            phase = 3;
        }
        before = u;
    }
    if (phase < 3) {
        if (ok)
            *ok = 0;
        return 0;
    }
    double q = (double)z2 / z1;
    double G0 = (q - 1) * cb / t;
    // For positive tooth numbers g falls across the window, as 1 / sqrt(term1) shrinks and q /
    // sqrt(term2) grows with u, so halving can meet at most one root.
    auto g = [&](double u) { return G0 + 1 / sqrt(term1(u)) - q / sqrt(term2(u)); };
    double u = (lo + hi) / 2;
    for (int halvings = 0; halvings <= CALC_GEAR_MAX_HALVINGS; halvings++) {
        double gu = g(u);
        if (fabs(gu) <= 1e-9)
            return u;
        if (same_sign(g(lo), gu))
            lo = u;
        else
            hi = u;
        u = (lo + hi) / 2;
    }
    if (ok)
        *ok = 0;
    return 0;
}

// Halves between the reference circle d and the tip circle *da, relying on the tooth getting
// thinner outward: too thick moves the inner end out, too thin brings the outer end in. Since *da
// is overwritten, the caller must derive the addendum from it again.
double calc_gear_tip_thickness_fit(double s, double d, double db, double m, double alpha_t, double* da)
{
    double psi = s / d + calc_involute(alpha_t);
    double target = 0.4 * m;
    double outer = *da, inner = d;
    double dm = (outer + inner) / 2;
    auto thickness = [&](double x) { return x * (psi - calc_involute(arc_cos(db / x))); };
    double sx = thickness(dm);
    for (int halvings = 0; fabs(sx - target) > 1e-9 && halvings < CALC_GEAR_MAX_HALVINGS; halvings++) {
        if (sx > target)
            inner = dm;
        else
            outer = dm;
        dm = (outer + inner) / 2;
        sx = thickness(dm);
    }
    *da = dm;
    return sx;
}

int calc_gear_tooth_limit(double alpha, double beta, int theoretical)
{
    double s = sin(alpha * DEG);
    double S = s * s;
    double c = cos(beta * DEG);
    double C3 = c * c * c;
    return theoretical ? round_half_up(2 * C3 / S) : round_half_up(10 * C3 / (6 * S));
}

// The bounds are exclusive: 20 degrees gives 8, exactly 19.5 gives 9.
int calc_gear_internal_limit(double alpha)
{
    if (alpha > 19.5)
        return 8;
    if (alpha > 18.5)
        return 9;
    if (alpha > 17.5)
        return 10;
    if (alpha > 16.5)
        return 11;
    if (alpha > 15.5)
        return 12;
    return 13;
}

// Counting goes on past max, so a result above max tells the caller that pairs were left out.
// Ratio 2.5 with limit 12 gives 8/20 and 10/25.
int calc_gear_ratio_pairs(double ratio, int limit, int* z1, int* z2, int max)
{
    int n = 0;
    for (int k = 7; k < limit; k++) {
        double v = k * ratio;
        double whole = floor(v + 0.5);
        if (fabs(v - whole) > 1e-10)
            continue;
        if (n < max) {
            z1[n] = k;
            z2[n] = (int)whole;
        }
        n++;
    }
    return n;
}

GearPairResult calc_gear_pair_geometry(const GearPairInput& in, GearNoticeSink sink, void* context)
{
    GearPairResult r = {};
    double a = in.alpha * DEG, b = in.beta * DEG;
    double m = in.m;
    int z1 = in.z1, z2 = in.z2;
    int az2 = z2 < 0 ? -z2 : z2;

    int z_pr = calc_gear_tooth_limit(in.alpha, in.beta, 0);
    int z_th = calc_gear_tooth_limit(in.alpha, in.beta, 1);
    int z_lim = in.limit_kind ? z_th : z_pr;
    // Least shifts against undercut, always divided by the theoretical limit: 12 teeth at the
    // practical limit 14 need (14 - 12) / 17 = 0.118. A gear above the limit gets a negative
    // minimum.
    double x1min = (double)(z_lim - z1) / z_th;
    double x2min = (double)(z_lim - z2) / z_th;
    if (in.internal)
        x2min = -x2min;

    double mt = m / cos(b);
    double pt = PI * mt;
    double alpha_t = atan2(tan(a), cos(b));
    // Internal gearing is carried by signs: module 2 with teeth 20 and -40 gives d2 = -80 and a0 =
    // -20. The formulas below rely on this, and the signs are dropped only when the result is
    // filled.
    double d1 = mt * z1, d2 = mt * z2;
    double db1 = d1 * cos(alpha_t), db2 = d2 * cos(alpha_t);
    double pbt = pt * cos(alpha_t);
    double a0 = (d1 + d2) / 2;
    double inv_t = calc_involute(alpha_t);

    double x1 = 0, x2 = 0;
    auto shift_notices = [&]() {
        if (x1 < x1min)
            notify(sink, context, MSG(5016), GEAR_NOTICE_SHIFT, x1, x1min);
        if (x2 < x2min)
            notify(sink, context, MSG(5017), GEAR_NOTICE_SHIFT, x2, x2min);
    };
    auto zero_fallback = [&]() {
        x1 = x2 = 0;
        notify(sink, context, MSG(5968), GEAR_NOTICE_LINES, 0, 0, MSG(5969));
    };
    switch (in.shift_mode) {
    case 1:
        x1 = in.x1;
        x2 = in.x2;
        shift_notices();
        break;
    case 2:
        if (z1 >= z_lim && az2 >= z_lim) {
            x1 = x2 = 0;
        } else if (z1 < z_lim && az2 >= z_lim) {
            x1 = x1min;
            // Gear 2 gives up what gear 1 gains only if the pair has teeth enough: at limit 14, 12
            // + 20 reaches 28 and takes -x1min, 12 + 15 does not and takes 0.
            x2 = z1 + az2 >= 2 * z_lim ? -x1min : 0;
        } else if (z1 < z_lim && az2 < z_lim) {
            x1 = x1min;
            x2 = x2min;
        }
        break;
    case 3: {
        int ok = 1;
        double x = calc_gear_zero_sum_shift(z1, z2, in.alpha, in.beta, &ok);
        if (!ok) {
            zero_fallback();
            break;
        }
        x1 = x;
        x2 = -x;
        shift_notices();
        break;
    }
    case 4: {
        double c = a0 / in.a_req * cos(alpha_t);
        // Written as a negation so that a NaN is turned away too, along with distances too short
        // for any operating angle.
        if (!(fabs(c) <= 1)) {
            x1 = x2 = 0;
            notify(sink, context, MSG(5018));
            break;
        }
        double aw = acos(c);
        // Shift sum of the operating angle: transverse involutes over the
        // normal pressure angle, so that the pair meets a_req for any helix.
        double X = (calc_involute(aw) - inv_t) * (z1 + z2) / (2 * tan(a));
        double ai = fabs(in.ratio);
        // The smaller gear gets the larger share: a sum of 0.53 at ratio 2 splits into 0.353 and
        // 0.177.
        x1 = X * ai / (ai + 1);
        x2 = X / (ai + 1);
        // No split can meet both minimums here, so the proportional one stays and the notices tell
        // of it. Otherwise the gear below its minimum is raised and the other takes the rest,
        // which keeps the sum and with it a_req.
        if (X < x1min + x2min) {
            shift_notices();
            break;
        }
        if (x1 < x1min && x2 >= x2min) {
            x1 = x1min;
            x2 = X - x1min;
        }
        if (x1 >= x1min && x2 < x2min) {
            x2 = x2min;
            x1 = X - x2min;
        }
        break;
    }
    default:
        shift_notices();
        break;
    }

    double alpha_w = alpha_t;
    if (x1 != 0 || x2 != 0) {
        // Involute of the operating angle. ok starts at 0, so a w of zero or less takes the same
        // fallback as a failed search; the shifts are then cleared before any dimension uses them.
        double w = 2 * (x1 + x2) * tan(a) / (z1 + z2) + inv_t;
        int ok = 0;
        if (w > 0)
            alpha_w = calc_inv_involute(w, &ok);
        if (!ok) {
            alpha_w = alpha_t;
            zero_fallback();
        }
    }
    double aw_dist = a0 * cos(alpha_t) / cos(alpha_w);

    if (x1 > 0.9 || x1 < -0.5)
        notify(sink, context, MSG(5019));
    if (x2 > 0.9 || x2 < -0.5)
        notify(sink, context, MSG(5020));

    double av = a0 + (x1 + x2) * m;
    // Shifted gears sit closer than the shifts alone suggest. With a0 = 60, module 2 and sum 0.53,
    // av is 61.06 and the true distance 61, so both tips lose 0.06, which keeps the 0.25 m root
    // clearance.
    double k = av - aw_dist;
    double ha1 = m * (1 + x1) - k, ha2 = m * (1 + x2) - k;
    double hf1 = m * (1.25 - x1), hf2 = m * (1.25 - x2);
    double da1 = d1 + 2 * ha1, da2 = d2 + 2 * ha2;

    if (in.internal) {
        // t runs along the line of action and forms a right triangle with the base radius of gear
        // 2; the hypotenuse is the smallest tip radius allowed for the internal gear.
        double t = fabs(aw_dist) * sin(alpha_w) + m * (z1 * sin(alpha_t) / 2 - (1 - x1) / sin(alpha_t));
        double D = 2 * sqrt(t * t + (db2 / 2) * (db2 / 2));
        if (fabs(D) > fabs(da2)) {
            da2 = -D;
            ha2 = (da2 - d2) / 2;
            notify(sink, context, MSG(5021));
        }
    }

    double df1 = d1 - 2 * hf1, df2 = d2 - 2 * hf2;
    double dw1 = d1 * cos(alpha_t) / cos(alpha_w), dw2 = d2 * cos(alpha_t) / cos(alpha_w);
    double s1 = pt / 2 + 2 * x1 * m * tan(alpha_t), s2 = pt / 2 + 2 * x2 * m * tan(alpha_t);
    // With psi known, the thickness at any diameter D is D * (psi - inv of the pressure angle at
    // D), used for both tip and operating circles.
    double psi1 = s1 / d1 + inv_t, psi2 = s2 / d2 + inv_t;
    double sa1 = da1 * (psi1 - calc_involute(arc_cos(db1 / da1)));
    double sa2 = da2 * (psi2 - calc_involute(arc_cos(db2 / da2)));
    double inv_w = calc_involute(alpha_w);
    double sw1 = dw1 * (psi1 - inv_w), sw2 = dw2 * (psi2 - inv_w);
    double mw = dw1 / z1;

    // Must follow the internal tip correction, since it starts from the final da2.
    if (0.4 * m > sa1) {
        notify(sink, context, MSG(5022));
        sa1 = calc_gear_tip_thickness_fit(s1, d1, db1, m, alpha_t, &da1);
        ha1 = (da1 - d1) / 2;
    }
    if (0.4 * m > sa2) {
        notify(sink, context, MSG(5023));
        sa2 = calc_gear_tip_thickness_fit(s2, d2, db2, m, alpha_t, &da2);
        ha2 = (da2 - d2) / 2;
    }

    r.m = m;
    r.alpha = in.alpha;
    r.beta = in.beta;
    r.z1 = z1;
    r.z2 = az2;
    r.d1 = d1;
    r.d2 = fabs(d2);
    r.db1 = db1;
    r.db2 = fabs(db2);
    r.da1 = da1;
    r.da2 = fabs(da2);
    r.df1 = df1;
    r.df2 = fabs(df2);
    r.ha1 = ha1;
    r.ha2 = ha2;
    r.hf1 = hf1;
    r.hf2 = hf2;
    r.s1 = s1;
    r.s2 = s2;
    r.sa1 = sa1;
    r.sa2 = sa2;
    r.ratio = in.ratio;
    r.pt = pt;
    r.pbt = pbt;
    r.a0 = fabs(a0);
    r.x1 = x1;
    r.x2 = x2;
    r.xm1 = x1 * mt;
    r.xm2 = x2 * mt;
    r.av = fabs(av);
    r.a = fabs(aw_dist);
    r.mw = mw;
    r.pw = PI * mw;
    r.dw1 = dw1;
    r.dw2 = fabs(dw2);
    r.sw1 = sw1;
    r.sw2 = sw2;
    r.alpha_w = alpha_w;
    r.k = k;
    return r;
}

BevelPairResult calc_bevel_pair_geometry(const BevelPairInput& in, GearNoticeSink sink, void* context)
{
    BevelPairResult r = {};
    double m = in.m;
    int z1 = in.z1, z2 = in.z2;
    int z_pr = calc_gear_tooth_limit(in.alpha, 0, 0);
    int z_th = calc_gear_tooth_limit(in.alpha, 0, 1);
    int z_lim = in.limit_kind ? z_th : z_pr;

    double p = PI * m, d1 = m * z1, d2 = m * z2;
    double delta1 = atan2((double)z1, (double)z2) * RAD;
    double delta2 = 90 - delta1;
    // Tooth numbers of the equivalent spur gears, which are what the limit is compared with: teeth
    // 20 and 40 have cone angles 26.57 and 63.43 and count as 22.4 and 89.4.
    double zv1 = z1 / cos(delta1 * DEG), zv2 = z2 / cos(delta2 * DEG);

    double x1 = 0, x2 = 0, c1 = 0, c2 = 0;
    if (in.shift_mode == 0) {
        if (zv1 < z_lim)
            notify(sink, context, MSG(5184), GEAR_NOTICE_LIMIT, z_lim, 0, MSG(5185));
        if (zv2 < z_lim)
            notify(sink, context, MSG(5186), GEAR_NOTICE_LIMIT, z_lim, 0, MSG(5185));
    } else if (zv1 >= z_lim && zv2 >= z_lim) {
        // no shift needed
    } else if (zv1 < z_lim && z_lim <= zv2 && zv1 + zv2 >= 2 * z_lim) {
        x1 = in.limit_kind ? (double)(z_th - z1) / z_th : (double)(z_pr - z1) / z_th;
        x2 = -x1;
        c1 = 0.02 * (17 - zv1);
        c2 = 0.02 * (17 - zv2);
    } else {
        // No shift balances this pair: it goes on unshifted.
        notify(sink, context, MSG(5187));
    }

    double ha1 = m * (1 + x1 - c1), ha2 = m * (1 + x2 - c2);
    double hf1 = m * (1.2 - x1), hf2 = m * (1.2 - x2);
    // Cone distance, the same from either gear: 20 and 40 teeth of module 2 give 44.72.
    double re = d1 / (2 * sin(delta1 * DEG));
    r.m = m;
    r.alpha = in.alpha;
    r.z1 = z1;
    r.z2 = z2;
    r.d1 = d1;
    r.d2 = d2;
    r.delta1 = delta1;
    r.delta2 = delta2;
    // The addendum stands square to the pitch cone, so only its cosine part adds to the radius.
    r.da1 = d1 + 2 * ha1 * cos(delta1 * DEG);
    r.da2 = d2 + 2 * ha2 * cos(delta2 * DEG);
    r.ha1 = ha1;
    r.ha2 = ha2;
    r.hf1 = hf1;
    r.hf2 = hf2;
    r.h1 = ha1 + hf1;
    r.h2 = ha2 + hf2;
    r.ratio = in.ratio;
    r.p = p;
    r.re = re;
    r.theta_a1 = atan2(ha1, re) * RAD;
    r.theta_a2 = atan2(ha2, re) * RAD;
    r.theta_f1 = atan2(hf1, re) * RAD;
    r.theta_f2 = atan2(hf2, re) * RAD;
    r.theta_s1 = r.theta_a1 + r.theta_f1;
    r.theta_s2 = r.theta_a2 + r.theta_f2;
    r.delta_a1 = delta1 + r.theta_a1;
    r.delta_a2 = delta2 + r.theta_a2;
    r.delta_f1 = delta1 - r.theta_f1;
    r.delta_f2 = delta2 - r.theta_f2;
    r.delta_c1 = 90 - delta1;
    r.delta_c2 = 90 - delta2;
    r.b = re / 3;
    r.x1 = x1;
    r.x2 = x2;
    r.xm1 = x1 * m;
    r.xm2 = x2 * m;
    return r;
}
