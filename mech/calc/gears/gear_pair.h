// Involute gear pairs: the geometry of an external or internal spur or
// helical pair with its profile shifts, and of a straight bevel pair at a
// shaft angle of 90 degrees; the whole-number tooth pairs of a ratio.
//
// Promises: nothing here refuses or loops without end.  Every search halves
// at most CALC_GEAR_MAX_HALVINGS times; a shift search that finds nothing
// falls back to zero shifts with the two-line notice, so every calculation
// ends with a complete result.  Notices go to the sink given (none when it
// is null), one after the other in the order of the steps.
#pragma once

enum { CALC_GEAR_MAX_HALVINGS = 200 };

// A notice of a calculation: its message and up to two values (the gear-pair
// shift notices "%s [%.2f < %.2f]"; the bevel notices "%s %d %s" carry the
// tooth limit in v1 and their second message in msg2).
struct GearNotice {
    int msg;
    int msg2;       // 0 when none
    int kind;       // GEAR_NOTICE_PLAIN, _SHIFT, _LIMIT, _LINES (msg and msg2 as two lines)
    double v1, v2;
};
enum { GEAR_NOTICE_PLAIN = 0, GEAR_NOTICE_SHIFT = 1, GEAR_NOTICE_LIMIT = 2, GEAR_NOTICE_LINES = 3 };
typedef void (*GearNoticeSink)(void* context, const GearNotice& notice);

struct GearPairInput {
    double m = 0;           // normal module (mm)
    double alpha = 20;      // normal pressure angle (degrees)
    double beta = 0;        // helix angle (degrees)
    int z1 = 0, z2 = 0;     // z2 negative for internal gearing
    double ratio = 0;       // negative for internal gearing
    int internal = 0;
    int shift_mode = 0;     // 0 none, 1 given, 2 by tooth limit, 3 zero sum, 4 from a_req
    int limit_kind = 0;     // 0 practical, 1 theoretical
    double x1 = 0, x2 = 0;  // mode 1
    double a_req = 0;       // mode 4, negative for internal gearing
};

// In the order of the listing.  Angles in degrees except alpha_w (radians).
struct GearPairResult {
    double m, alpha, beta;
    int z1, z2;
    double d1, d2, db1, db2, da1, da2, df1, df2, ha1, ha2, hf1, hf2, s1, s2, sa1, sa2;
    double ratio, pt, pbt, a0, x1, x2, xm1, xm2, av, a, mw, pw, dw1, dw2, sw1, sw2, alpha_w, k;
};

GearPairResult calc_gear_pair_geometry(const GearPairInput& in, GearNoticeSink sink = nullptr, void* context = nullptr);

// inv(t) = tan t - t, t in radians.
double calc_involute(double t);
// The angle t (radians, 0.1 to 89.9 degrees) with inv(t) = v; 0 with *ok 0
// when v lies outside that range.
double calc_inv_involute(double v, int* ok = nullptr);
// Shift coefficient of gear 1 of a zero-sum pair (gear 2 takes -x); angles in
// degrees.  0 with *ok 0 when the search finds no interval or no root.
double calc_gear_zero_sum_shift(int z1, int z2, double alpha, double beta, int* ok = nullptr);
// Lowers da until the tip thickness is 0.4 m; returns that thickness (the
// last value reached when the target lies outside d..da).
double calc_gear_tip_thickness_fit(double s, double d, double db, double m, double alpha_t, double* da);

// Tooth limit of a pressure angle and helix angle (degrees): practical
// 10 cos^3 b / (6 sin^2 a), theoretical 2 cos^3 b / sin^2 a, rounded half up.
int calc_gear_tooth_limit(double alpha, double beta, int theoretical);

// The least tooth difference |z2| - z1 an internal pair must exceed.
int calc_gear_internal_limit(double alpha);

// Whole-number tooth pairs of a ratio: every k from 7 to limit - 1 whose
// product k * ratio lies within 1e-10 of a whole number.  Writes up to max
// pairs; returns how many there are.
int calc_gear_ratio_pairs(double ratio, int limit, int* z1, int* z2, int max);

struct BevelPairInput {
    double m = 0, alpha = 20;
    int z1 = 0, z2 = 0;
    double ratio = 0;
    int shift_mode = 0;     // 0 none, 2 automatic
    int limit_kind = 0;
};
// In the order of the listing; angles in degrees.
struct BevelPairResult {
    double m, alpha;
    int z1, z2;
    double d1, d2, delta1, delta2, da1, da2, ha1, ha2, hf1, hf2, h1, h2;
    double ratio, p, re, theta_a1, theta_a2, theta_f1, theta_f2, theta_s1, theta_s2;
    double delta_a1, delta_a2, delta_f1, delta_f2, delta_c1, delta_c2, b, x1, x2, xm1, xm2;
};
BevelPairResult calc_bevel_pair_geometry(const BevelPairInput& in, GearNoticeSink sink = nullptr, void* context = nullptr);
