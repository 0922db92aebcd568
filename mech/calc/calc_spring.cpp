/*
 * Calculates a helical spring and turns the result into lines of text. calc_spring_compute works
 * in a local result and copies it out once the checks have passed, so a refused spring leaves the
 * inputs unchanged and valid at 0. In mode 1 it first gets the coil diameter from
 * calc_spring_coil_for_stress. calc_spring_result_lines then reads the finished result, where
 * coil_computed and extras decide which lines appear.
 */
#include "mech/calc/calc_spring.h"

#include <cmath>
#include <cstdio>

#include "core/msg_catalog.h"
#include "core/msg_format.h"

// The values stand in the order of the SpringInputs members. They give a rate of (3000 - 2000) /
// 20 = 50 N/mm and an index of 35 / 7.92 = 4.42.
const SpringInputs calc_spring_start = {3000, 2000, 800, 1.1, 7.92, 35, 20, 80500, 2, 1};

namespace {

const double PI = 3.141592653589793;
const double EIGHT_BY_PI = 2.5464790894703255;     // 8 / pi
const double PI_880 = 2764.601535159018;           // 880 pi
const double PI_5 = 15.707963267948966;            // 5 pi

// The discriminant of the stress condition; below 0 there is no diameter.
double discriminant(double f2, double t, double d)
{
    // Putting k_w into the stress condition and multiplying by 5 (w - 1) gives 40 F2 w^2 + (8 F2 -
    // 5 pi d^2 t) w + 5 pi d^2 t = 0. This is its discriminant, with -80 pi and -800 pi joined to
    // -880 pi.
    return 64 * f2 * f2 + 25 * PI * PI * t * t * d * d * d * d - PI_880 * f2 * d * d * t;
}

// Extras that were not asked for are still zero here and so pass.
bool finite_all(const SpringResult& r)
{
    const double v[] = {r.coil_d, r.index, r.rate, r.coils_total, r.stress_factor, r.tau1, r.tau2,
                        r.outer_d, r.inner_d, r.tau_limit, r.force_limit, r.coils_active, r.s1, r.s2,
                        r.solid_length, r.gap, r.length_n, r.length0, r.length1, r.travel_c};
    for (double x : v)
        if (!std::isfinite(x))
            return false;
    return true;
}

} // namespace

double calc_spring_coil_for_stress(const SpringInputs& in)
{
    double f2 = in.force2, d = in.wire_d;
    double t = in.tau_perm / in.safety;
    double p = discriminant(f2, t, d);
    // Written as a negation so that a p that is not a number is refused as well.
    if (!(p >= 0) || f2 == 0)
        return 0;
    return d * (std::sqrt(p) + PI_5 * t * d * d - 8 * f2) / (80 * f2);
}

int calc_spring_compute(SpringInputs* in, int coil_d_mode, int extras, SpringResult* out)
{
    SpringResult r = {};
    r.extras = extras;
    r.verdict = MSG(4251);
    *out = r;
    const double f2 = in->force2, f1 = in->force1, d = in->wire_d, h = in->stroke, g = in->shear_mod;
    // F1 may be zero. A zero wire diameter is not caught here but by the checks on the index and
    // on finite values below.
    if (f2 == 0 || h == 0 || in->tau_perm == 0 || in->safety == 0 || g == 0)
        return 0;
    const double t = in->tau_perm / in->safety;
    double coil = in->coil_d;
    if (coil_d_mode == 1) {
        if (!(discriminant(f2, t, d) >= 0))
            return 0;
        coil = calc_spring_coil_for_stress(*in);
        r.coil_computed = 1;
    }
    r.coil_d = coil;
    // Equal forces give a rate of 0, which makes the coil number infinite, and finite_all then
    // refuses the spring.
    r.rate = (f2 - f1) / h;
    r.index = coil / d;
    r.coils_total = g * d * d * d * d / (8 * coil * coil * coil * r.rate) + in->extra_coils;
    r.stress_factor = (r.index + 0.2) / (r.index - 1);
    r.tau1 = EIGHT_BY_PI * coil * f1 * r.stress_factor / (d * d * d);
    r.tau2 = EIGHT_BY_PI * coil * f2 * r.stress_factor / (d * d * d);
    r.outer_d = coil + d;
    r.inner_d = coil - d;
    if (extras & SPRING_FORCE_LIMIT) {
        r.tau_limit = 30 + 300 / r.index;
        r.force_limit = PI * d * d * d * r.tau_limit / (8 * coil * r.stress_factor);
    }
    if (extras & SPRING_LENGTHS) {
        double n = r.coils_total - in->extra_coils;
        // k is the deflection per newton, the inverse of the rate. The starting values give 1 / 50
        // = 0.02, so s1 = 40 and s2 = 60, and their difference is the stroke of 20.
        double k = 8 * n * coil * coil * coil / (g * d * d * d * d);
        r.coils_active = n;
        r.s1 = k * f1;
        r.s2 = k * f2;
        r.solid_length = (r.coils_total + 1 - in->end_corr) * d;
        // The gap is 0.02 n times d and the index, where d counts as at least 1 and the index as
        // at least 5. The starting values give 0.02 * 18.47 * 7.92 * 5, about 14.6 mm.
        double gap = 0.02 * n;
        if (d > 1)
            gap *= d;
        gap *= r.index >= 5 ? r.index : 5;
        r.gap = gap;
        r.length_n = r.solid_length + gap;
        // Built up from the solid length: at F2 the gap is still open, and adding s2 gives the
        // unloaded length.
        r.length0 = r.length_n + r.s2;
        r.length1 = r.length0 - r.s1;
        r.travel_c = r.length0 - r.solid_length;
    }
    // A spring index of 1 or less is no coil at all; such inputs, like any
    // that give no finite number, are refused as a whole.
    if (!(r.index > 1) || !finite_all(r))
        return 0;
    // t already contains the safety factor. For the starting values it is 800 / 1.1 = 727.3
    // against a tau2 of about 727.1, so the stress is kept.
    r.verdict = t >= r.tau2 ? MSG(4250) : MSG(4251);
    r.valid = 1;
    if (r.coil_computed)
        in->coil_d = coil;
    *out = r;
    return 1;
}

int calc_spring_result_lines(const SpringResult* r, char (*lines)[SPRING_LINE_SIZE])
{
    int n = 0;
    auto add = [&](int message, double value) {
        msg_format(lines[n++], SPRING_LINE_SIZE, message, "f*", value);
    };
    if (!r->valid) {
        std::snprintf(lines[n++], SPRING_LINE_SIZE, "%s", msg_text(MSG(4252)));
        return n;
    }
    // A coil diameter the user gave is not repeated in the list.
    if (r->coil_computed)
        add(MSG(4253), r->coil_d);
    add(MSG(4254), r->index);
    add(MSG(4255), r->rate);
    add(MSG(4256), r->coils_total);
    if (r->extras & SPRING_FORCE_LIMIT) {
        add(MSG(4259), r->force_limit);
        add(MSG(4258), r->tau_limit);
    }
    add(MSG(4260), r->tau1);
    add(MSG(4261), r->tau2);
    add(MSG(4262), r->outer_d);
    add(MSG(4263), r->inner_d);
    if (r->extras & SPRING_LENGTHS) {
        add(MSG(4266), r->s1);
        add(MSG(4265), r->s2);
        add(MSG(4271), r->travel_c);
        add(MSG(4269), r->length0);
        add(MSG(4270), r->length1);
        add(MSG(4268), r->length_n);
        add(MSG(4267), r->solid_length);
    }
    std::snprintf(lines[n++], SPRING_LINE_SIZE, "%s", msg_text(r->verdict));
    return n;
}
