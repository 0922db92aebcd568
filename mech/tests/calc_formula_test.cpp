// The formulas of the calculations, called without any dialog, against the
// worked values of each calculation.
#include <cmath>
#include <cstring>
#include <string>

#include "mech/calc/calc_bearing.h"
#include "mech/calc/calc_joint.h"
#include "mech/calc/calc_spring.h"
#include "mech/calc/calc_torsion.h"
#include "mech/tests/calc_fixture.h"

namespace {

const double PI = 3.141592653589793;

// Values are compared as printed text, so a digit string such as "19.048" stands for any value
// that rounds to it. The buffer cuts the text at 63 characters, which also holds for the catalogue
// formats passed in by the spring list test.
std::string fmt(const char* format, double v)
{
    char out[64];
    snprintf(out, sizeof out, format, v);
    return out;
}

TEST(CalcRounding, UpToTheNextThousandthUnlessExact)
{
    struct Case {
        double x, want;
    } cases[] = {{12.0004, 12.001}, {12.0, 12.0}, {19.047619047619, 19.048}, {0.0001, 0.001}, {8.658008658, 8.659}};
    // The third and fifth cases are the raw key and spline lengths of the tests below, 19.0476 and
    // 8.6580. Rounding to the nearest would turn the fifth into 8.658 and leave the part slightly
    // too short for its permissible pressure.
    for (const Case& c : cases)
        EXPECT_NEAR(calc_round_up_milli(c.x), c.want, 1e-12) << c.x;
    EXPECT_EQ(fmt("%.3f", calc_round_up_milli(12.0)), "12.000");
}

TEST(CalcKey, LengthPressureAndSafety)
{
    // T 100 N*m on a 30 mm shaft with one 8 x 7 key at pa 100 MPa.
    double L = calc_key_length(100, 30, 100, 7, 1);
    // 2 * 100e3 N*mm / (30 * 3.5 * 100) = 19.0476, rounded up to the next thousandth. Half the key
    // height, 3.5 of 7, carries the pressure.
    EXPECT_EQ(fmt("%.3f", L), "19.048");
    double p = calc_key_pressure(100, 30, 7, 1, 40);
    EXPECT_NEAR(p, 2 * 100e3 / (30 * 3.5 * 40), 1e-9);
    EXPECT_EQ(fmt("%.2f", p), "47.62");
    EXPECT_EQ(fmt("%.3f", 100 / p), "2.100");
    // Two keys carry the torque with half the length.
    EXPECT_NEAR(calc_key_length(100, 30, 100, 7, 2), 9.524, 1e-9);
}

TEST(CalcKey, RowOfADiameterAndStandardLength)
{
    // A row covers d_from < d <= d_to, so 22 belongs to the first row although the second starts
    // there. The number before the string is the count of lengths in it. The gap between 30 and 32
    // is deliberate test data for a diameter that falls between rows.
    KeyRow rows[3] = {{17, 22, 6, 6, 3, "14;16;18"}, {22, 30, 8, 7, 5, "18;20;22;25;28"}, {32, 38, 10, 8, 2, "22;25"}};
    EXPECT_EQ(calc_key_row_for(rows, 3, 30), 1);       // d equal to d_to takes that row
    EXPECT_EQ(calc_key_row_for(rows, 3, 22), 0);
    EXPECT_EQ(calc_key_row_for(rows, 3, 22.0001), 1);
    EXPECT_EQ(calc_key_row_for(rows, 3, 17), -1);      // d_from itself is outside
    EXPECT_EQ(calc_key_row_for(rows, 3, 31), -1);      // in the table's range but in no row
    double out = 0, first = 0, last = 0;
    // The shortest listed length not below the wanted one is taken: 19.048 gives 20, and 20 gives
    // itself. Beyond the last length the result is 0, and first and last then carry the row's
    // range, 18 to 28, for the caller to report.
    ASSERT_EQ(calc_key_standard_length(&rows[1], 19.048, &out, &first, &last), 1);
    EXPECT_EQ(out, 20);
    ASSERT_EQ(calc_key_standard_length(&rows[1], 20, &out, &first, &last), 1);
    EXPECT_EQ(out, 20);
    EXPECT_EQ(calc_key_standard_length(&rows[1], 28.5, &out, &first, &last), 0);
    EXPECT_EQ(first, 18);
    EXPECT_EQ(last, 28);
}

TEST(CalcSpline, TypedInSize)
{
    // T 200, d 32, D 38, f 0.4, n 8, pa 100.
    EXPECT_NEAR(calc_spline_flank_height(32, 38, 0.4), 2.2, 1e-12);
    // The unrounded length is 400e3 / (35 * 2.2 * 8 * 100 * 0.75) = 8.658008658, where 35 is the
    // mean of d and D and 2.2 is the flank height (38 - 32) / 2 - 2 * 0.4.
    double L = calc_spline_length(200, 32, 38, 0.4, 8, 100);
    EXPECT_EQ(fmt("%.3f", L), "8.659");
    double p = calc_spline_pressure(200, 32, 38, 0.4, 8, L);
    EXPECT_LE(p, 100.0);
    // The length was rounded up, so the pressure comes back a little under the permissible 100, at
    // about 99.989.
    EXPECT_NEAR(p, 100 * 8.658008658 / L, 1e-6);
    double t = calc_spline_torsion(200, 32);
    EXPECT_NEAR(t, 16 * 200e3 / (PI * 32 * 32 * 32), 1e-5);
    EXPECT_EQ(fmt("%.3f", t), "31.085");
}

TEST(CalcPin, PressureAndShear)
{
    struct Case {
        double F, s, d;
        const char *p, *t;
    } cases[] = {{1000, 10, 10, "10.00", "12.73"}, {5000, 12, 8, "52.08", "99.47"}};
    // Pressure is F / (s * d), 5000 / 96 = 52.08; shear takes one cross-section of the pin, 5000 /
    // 50.27 = 99.47.
    for (const Case& c : cases) {
        EXPECT_EQ(fmt("%.2f", calc_pin_pressure(c.F, c.s, c.d)), c.p);
        EXPECT_EQ(fmt("%.2f", calc_pin_shear(c.F, c.d)), c.t);
    }
}

TEST(CalcScrew, StressAreaOfTheMetricTableAndOthers)
{
    // The last argument 1 selects the mean of the two diameters, (9.026 + 8.160) / 2 = 8.593; with
    // 0 the second one is returned unchanged.
    double ds = calc_screw_stress_diameter(9.026, 8.160, 1);
    EXPECT_EQ(fmt("%.3f", ds), "8.593");
    EXPECT_EQ(fmt("%.2f", calc_screw_stress(10000, ds)), "172.43");
    ds = calc_screw_stress_diameter(10.863, 9.853, 1);
    EXPECT_EQ(fmt("%.2f", PI / 4 * ds * ds), "84.26");
    EXPECT_EQ(fmt("%.2f", calc_screw_stress(20000, ds)), "237.35");
    // Any other thread takes the core diameter.
    EXPECT_EQ(calc_screw_stress_diameter(9.026, 8.160, 0), 8.160);
}

TEST(CalcScrew, PreloadedJointWithEqualStiffnesses)
{
    // Equal stiffnesses cannot show which argument is which; the 300 and 100 below can. There the
    // preload is 10000 * 100 / 400 + 0.5 * 10000 = 7500, and the bolt force adds the other share,
    // 7500 + 10000 * 300 / 400 = 15000.
    double fv = calc_screw_preload(10000, 500, 500, 0);
    EXPECT_DOUBLE_EQ(fv, 5000);
    EXPECT_DOUBLE_EQ(calc_screw_bolt_force(10000, 500, 500, fv, 0), 10000);
    EXPECT_DOUBLE_EQ(calc_screw_bolt_force(10000, 500, 500, fv, 1), 10000);
    // A residual clamping force of 0.5 F raises the preload by it.
    EXPECT_DOUBLE_EQ(calc_screw_preload(10000, 300, 100, 0.5), 7500);
    EXPECT_DOUBLE_EQ(calc_screw_bolt_force(10000, 300, 100, 7500, 0), 15000);
}

TEST(CalcTorsion, StressSafetyAndModuli)
{
    // The torque is in N*m and the section modulus in mm^3, so 100 * 1000 / 1000 gives 100 MPa.
    double tau = calc_torsion_stress(100, 1000);
    EXPECT_EQ(fmt("%.2f", tau), "100.00");
    // Argument order matters for three sections: the hollow circle takes the inner diameter first,
    // the ellipse squares its first axis (10 * 10 * 20), and the rectangle weights its first side
    // by 3 and its second by 1.8, giving 60 + 18.
    struct Case {
        double w;
        std::string want;
    } cases[] = {
        {calc_section_w_circle(20), "1570.796"},
        {calc_section_w_hollow_circle(20, 40), "11780.972"},
        {calc_section_w_square(10), "208.000"},
        {calc_section_w_hexagon(10), "188.000"},
        {calc_section_w_ellipse(10, 20), fmt("%.3f", 0.1963495408125 * 100 * 20)},
        {calc_section_w_rectangle(20, 10), fmt("%.3f", 400.0 * 100 / (18 + 60))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fmt("%.3f", c.w), c.want);
    EXPECT_NEAR(calc_section_w_hollow_circle(20, 40), PI * (40.0 * 40 * 40 * 40 - 20.0 * 20 * 20 * 20) / (16 * 40), 1e-3);
}

TEST(CalcBearing, EquivalentLoadOfASpectrum)
{
    double q1[2] = {1000, 2000}, q2[2] = {0, 0}, r[2] = {1e6, 1e6};
    double P = 0, L = 0;
    // A return of -1 means every step was accepted; other results are the zero-based index of a
    // refused step, or -2 when there are no steps. With a count of 1 the second step is ignored,
    // so P stays 1000.
    ASSERT_EQ(calc_bearing_equivalent(q1, q2, r, 1, 1, 0, 1, calc_bearing_p_ball, &P, &L), -1);
    EXPECT_DOUBLE_EQ(P, 1000);
    EXPECT_DOUBLE_EQ(L, 1e6);
    for (double p : {calc_bearing_p_ball, calc_bearing_p_roller})
        EXPECT_EQ(fmt("%.2f", calc_bearing_rating(P, L, p)), "1.00");
    ASSERT_EQ(calc_bearing_equivalent(q1, q2, r, 2, 1, 0, 1, 3, &P, &L), -1);
    // The loads are averaged by their cubes, weighted by revolutions: the cube root of (1000^3 +
    // 2000^3) / 2 is 1651, above the plain mean of 1500. L is the sum of the revolutions.
    EXPECT_EQ(fmt("%.0f", P), "1651");
    EXPECT_DOUBLE_EQ(L, 2e6);
}

TEST(CalcBearing, StepsWhoseLoadIsNotAboveZeroAreRefused)
{
    // Q1 + Q2 > 0 but k2 turns the second load against the first.
    double q1[2] = {1000, 100}, q2[2] = {0, 200}, r[2] = {1e6, 1e6};
    double P = -7, L = -7;
    // The second step's load is 100 - 0.5 * 200 = 0, exactly on the limit, so its index 1 is
    // returned. P and L must keep their -7: a refusal writes no partial result.
    EXPECT_EQ(calc_bearing_equivalent(q1, q2, r, 2, 1, -0.5, 1, 3, &P, &L), 1);
    EXPECT_EQ(P, -7);
    EXPECT_EQ(L, -7);
    // Negative components are fine while the step's load stays above 0.
    double a[1] = {-100}, b[1] = {300}, c[1] = {1e6};
    EXPECT_EQ(calc_bearing_equivalent(a, b, c, 1, 1, 1, 1, 3, &P, &L), -1);
    EXPECT_DOUBLE_EQ(P, 200);
    EXPECT_EQ(calc_bearing_equivalent(a, b, c, 0, 1, 1, 1, 3, &P, &L), -2);
}

TEST(CalcBearing, RatingFromTypedLoadAndLife)
{
    // The rating is in kN: 2000 * 800^(1/3) / 1000 = 18.57 for balls. Rollers use the exponent
    // 10/3 and need less, 14.86.
    EXPECT_EQ(fmt("%.2f", calc_bearing_rating(2000, 8e8, calc_bearing_p_ball)), "18.57");
    EXPECT_EQ(fmt("%.2f", calc_bearing_rating(2000, 8e8, calc_bearing_p_roller)), "14.86");
    // L10 = (C / P)^p gives the life back in millions.
    double c = calc_bearing_rating(2000, 8e8, 3) * 1000;
    EXPECT_NEAR(std::pow(c / 2000, 3), 800, 1e-9);
    // 1500 revolutions a minute * 60 * 10000 hours = 9e8.
    EXPECT_DOUBLE_EQ(calc_bearing_revolutions(1500, 10000), 9e8);
}

// The spring tests need the fixture because the result lines are built from the loaded message
// catalogue.
class CalcSpring : public CalcTest {};

TEST_F(CalcSpring, StartValues)
{
    SpringInputs in = calc_spring_start;
    SpringResult r;
    ASSERT_EQ(calc_spring_compute(&in, 0, 0, &r), 1);
    EXPECT_EQ(fmt("%.4f", r.rate), "50.0000");
    EXPECT_EQ(fmt("%.4f", r.index), "4.4192");
    // The total includes the 2 inactive coils: 80500 * 7.92^4 / (8 * 35^3 * 50) = 18.4685 working
    // coils, plus 2.
    EXPECT_EQ(fmt("%.4f", r.coils_total), "20.4685");
    EXPECT_EQ(fmt("%.4f", r.stress_factor), "1.3510");
    EXPECT_EQ(fmt("%.2f", r.tau1), "484.74");
    EXPECT_EQ(fmt("%.2f", r.tau2), "727.10");
    EXPECT_EQ(fmt("%.2f", r.outer_d), "42.92");
    EXPECT_EQ(fmt("%.2f", r.inner_d), "27.08");
    EXPECT_EQ(r.verdict, 4250);
    EXPECT_EQ(in.coil_d, 35);
}

TEST_F(CalcSpring, ComputedCoilDiameterMeetsThePermissibleStress)
{
    SpringInputs in = calc_spring_start;
    SpringResult r;
    ASSERT_EQ(calc_spring_compute(&in, 1, 0, &r), 1);
    // With the second argument 1 the coil diameter is an output: it is written back into the
    // inputs, so that the larger force F2 reaches exactly the permissible stress over the safety,
    // 800 / 1.1.
    EXPECT_EQ(fmt("%.4f", in.coil_d), "35.0122");
    EXPECT_EQ(r.coil_computed, 1);
    EXPECT_NEAR(r.tau2, 800 / 1.1, 1e-6);
}

TEST_F(CalcSpring, ForceLimitAndLengths)
{
    SpringInputs in = calc_spring_start;
    SpringResult r;
    ASSERT_EQ(calc_spring_compute(&in, 0, SPRING_FORCE_LIMIT, &r), 1);
    EXPECT_EQ(fmt("%.3f", r.tau_limit), "97.886");
    // Stress grows in proportion to force, so the limit follows from the load F2: 3000 * 97.886 /
    // 727.10 = 403.87.
    EXPECT_EQ(fmt("%.2f", r.force_limit), "403.87");
    ASSERT_EQ(calc_spring_compute(&in, 0, SPRING_LENGTHS, &r), 1);
    // The lengths build on each other: 162.111 solid + 14.627 gap = 176.738, + s2 60 = 236.738
    // free, - s1 40 = 196.738 under the first force.
    struct Case {
        double v;
        const char* want;
    } cases[] = {{r.s1, "40.000"},          {r.s2, "60.000"},       {r.solid_length, "162.111"},
                 {r.gap, "14.627"},         {r.length_n, "176.738"}, {r.length0, "236.738"},
                 {r.length1, "196.738"},    {r.travel_c, "74.627"}};
    for (const Case& c : cases)
        EXPECT_EQ(fmt("%.3f", c.v), c.want);
}

TEST_F(CalcSpring, TextbookSpring)
{
    SpringInputs in = {30, 10, 400, 1, 2, 20, 10, 80000, 0, 1};
    SpringResult r;
    ASSERT_EQ(calc_spring_compute(&in, 0, SPRING_LENGTHS, &r), 1);
    // Round inputs allow a check by hand: rate (30 - 10) / 10 = 2, coils 80000 * 2^4 / (8 * 20^3 *
    // 2) = 10 with no inactive ones, and travels 10 / 2 and 30 / 2.
    EXPECT_DOUBLE_EQ(r.rate, 2);
    EXPECT_NEAR(r.coils_total, 10, 1e-12);
    EXPECT_NEAR(r.s1, 5, 1e-12);
    EXPECT_NEAR(r.s2, 15, 1e-12);
    EXPECT_EQ(fmt("%.4f", r.stress_factor), "1.1333");
    EXPECT_EQ(fmt("%.2f", r.tau2), "216.45");
    EXPECT_NEAR(r.tau2, 8 * 30 * 20 * (10.2 / 9) / (PI * 8), 1e-9);
}

TEST_F(CalcSpring, InputsThatGiveNoSpring)
{
    struct Case {
        const char* what;
        SpringInputs in;
        int mode;
    } cases[] = {
        {"F2 0", {0, 2000, 800, 1.1, 7.92, 35, 20, 80500, 2, 1}, 0},
        {"stroke 0", {3000, 2000, 800, 1.1, 7.92, 35, 0, 80500, 2, 1}, 0},
        {"safety 0", {3000, 2000, 800, 0, 7.92, 35, 20, 80500, 2, 1}, 0},
        {"no diameter for the stress", {3000, 2000, 100, 1, 7.92, 35, 20, 80500, 2, 1}, 1},
        {"computed coil narrower than its wire", {3000, 2000, 1, 1, 7.92, 35, 20, 80500, 2, 1}, 1},
        {"equal forces", {3000, 3000, 800, 1.1, 7.92, 35, 20, 80500, 2, 1}, 0},
        {"coil not wider than its wire", {3000, 2000, 800, 1.1, 7.92, 7.92, 20, 80500, 2, 1}, 0},
        {"no wire", {3000, 2000, 800, 1.1, 0, 35, 20, 80500, 2, 1}, 0},
    };
    // Equal forces give a rate of 0 and a coil as wide as its wire an index of 1; both would end
    // in a division by zero.
    for (Case& c : cases) {
        // The copy proves that a failed call leaves the inputs alone, including the coil diameter
        // in mode 1, which a successful call overwrites.
        SpringInputs before = c.in;
        SpringResult r;
        EXPECT_EQ(calc_spring_compute(&c.in, c.mode, SPRING_LENGTHS, &r), 0) << c.what;
        EXPECT_EQ(std::memcmp(&before, &c.in, sizeof before), 0) << c.what;
        char lines[SPRING_MAX_LINES][SPRING_LINE_SIZE];
        ASSERT_EQ(calc_spring_result_lines(&r, lines), 1) << c.what;
        EXPECT_STREQ(lines[0], msg_text(4252));
    }
}

TEST_F(CalcSpring, ResultListsInTheirOrder)
{
    char lines[SPRING_MAX_LINES][SPRING_LINE_SIZE];
    SpringInputs in = calc_spring_start;
    SpringResult r;
    calc_spring_compute(&in, 1, SPRING_FORCE_LIMIT, &r);
    int n = calc_spring_result_lines(&r, lines);
    // The computed coil diameter, 4253, leads the list only when it was computed; the second list
    // below starts at 4254. The verdict is the last line in both, hence 10 values and 11 lines.
    const int first[] = {4253, 4254, 4255, 4256, 4259, 4258, 4260, 4261, 4262, 4263};
    ASSERT_EQ(n, 11);
    double values[] = {r.coil_d, r.index, r.rate, r.coils_total, r.force_limit, r.tau_limit,
                       r.tau1, r.tau2, r.outer_d, r.inner_d};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lines[i], fmt(msg_text(first[i]), values[i]));
    EXPECT_STREQ(lines[10], msg_text(4250));
    EXPECT_NE(std::string(lines[0]).find("35.0122"), std::string::npos) << lines[0];

    in = calc_spring_start;
    // The inputs were reset just before because the first call replaced coil_d with 35.0122.
    calc_spring_compute(&in, 0, SPRING_LENGTHS, &r);
    n = calc_spring_result_lines(&r, lines);
    ASSERT_EQ(n, 15);
    const int second[] = {4254, 4255, 4256, 4260, 4261, 4262, 4263, 4266, 4265, 4271, 4269, 4270, 4268, 4267};
    // Only the first eight characters are compared, the label ahead of the number, so this loop
    // checks order and not values.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(std::string(lines[i]).substr(0, 8), std::string(msg_text(second[i])).substr(0, 8)) << i;
    EXPECT_NE(std::string(lines[10]).find("236.738"), std::string::npos) << lines[10];
    EXPECT_STREQ(lines[14], msg_text(4250));
}

} // namespace
