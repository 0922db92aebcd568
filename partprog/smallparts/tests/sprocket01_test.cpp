// The toothed wheel outline (sprocket01), run as the main program runs it.
#include "partprog/smallparts/tests/spt_test_runs.h"
#include "partprog/suite/pps_checks.h"

#include <cmath>

static FstProgram prog()
{
    return FstProgram{"smallparts", "sprocket01"};
}

// z, dk, da, t, df, l, c, rf: teeth 8 wide, flanks down to 40, seats
// through 36, lands 10 long.
static std::vector<double> wheel(double z, double l = 10)
{
    return {z, 40, 50, 8, 36, l, 0.5, 1};
}

// The angle (degrees) of the middle of each tooth tip: the centre of the
// tip arc's angles.
static std::vector<double> tip_angles(const PphOutput2D& o, size_t per_tooth)
{
    std::vector<double> a;
    for (size_t i = 0; i + per_tooth <= o.records.size(); i += per_tooth) {
        const PphRecord& tip = o.records[i];
        if (tip.type != 3) break;
        a.push_back(std::fmod((tip.reals[3] + tip.reals[4]) / 2, 360));
    }
    return a;
}

TEST(Sprocket, TeethOnePitchApartTheLastOnX)
{
    PphOutput2D o = fst_view(prog(), wheel(6), {0});
    ASSERT_EQ(o.records.size(), 49u);
    std::vector<int> t = pph_count_types(o);
    EXPECT_EQ(t[3], 24);
    EXPECT_EQ(t[2], 24);
    EXPECT_EQ(t[10], 1);
    std::vector<double> a = tip_angles(o, 8);
    ASSERT_EQ(a.size(), 6u);
    for (int i = 0; i < 6; i++) {
        double off = std::fmod(a[i] - 60.0 * (i + 1) + 720, 360);
        EXPECT_NEAR(std::min(off, 360 - off), 0, 1e-6) << "tooth " << i + 1 << " at " << a[i];
    }
    // One hatch over the same elements, at the constant spacing 3.
    const PphRecord& h = o.records.back();
    EXPECT_EQ(h.reals[0], 45);
    EXPECT_EQ(h.reals[1], 3);
    EXPECT_EQ(h.ints.size(), 3u + 12 * 6);
    EXPECT_EQ(h.reals.size(), 2u + 36 * 6);
    EXPECT_EQ(pps_hatch_loose_end(h), "");
    // In inches the spacing stays 3.
    std::vector<std::string> inch = spt_starting(spt_inch_lines(prog(), wheel(6), {0}), "hatch");
    EXPECT_EQ(inch, (std::vector<std::string>{"hatch c1 t1 l1 angle 45 spacing 3"}));
}

TEST(Sprocket, HatchUpToTenTeeth)
{
    struct Case {
        double z;
        int form;
        int hatches;
    } cases[] = {{10, 0, 1}, {11, 0, 0}, {10, 1, 1}, {10, 2, 1}, {11, 2, 0}, {6, 3, 0}, {5.5, 0, 1}};
    for (const Case& c : cases) {
        PphOutput2D o = fst_view(prog(), wheel(c.z), {c.form});
        EXPECT_EQ(pph_count_types(o)[10], c.hatches) << "z " << c.z << " form " << c.form;
        // A count that is not whole gives the next whole number of teeth.
        int teeth = (int)std::ceil(c.z);
        EXPECT_EQ(o.records.size(), (size_t)(teeth * (c.form == 3 ? 6 : 8) + c.hatches)) << c.z;
    }
    // The outline of every form closes.
    for (int form : {0, 1, 2}) {
        PphOutput2D o = fst_view(prog(), wheel(6), {form});
        EXPECT_EQ(pps_hatch_loose_end(o.records.back()), "") << form;
    }
}

TEST(Sprocket, FormZeroWithoutLandsIsFormTwo)
{
    EXPECT_EQ(fst_run(prog(), 2, wheel(6, 0), {0}), fst_run(prog(), 2, wheel(6, 0), {2}));
    EXPECT_NE(fst_run(prog(), 2, wheel(6), {0}), fst_run(prog(), 2, wheel(6), {2}));
    for (int form : {4, 9}) EXPECT_TRUE(fst_view_lines(prog(), wheel(6), {form}).empty());
    // 3D: the flags word alone.
    std::vector<uint8_t> m = fst_run(prog(), 3, wheel(6), {0});
    EXPECT_EQ(m.size(), 20u);
}

TEST(Sprocket, SizesWithoutAnArcSineDrawNothing)
{
    // A tooth wider than the flank circle (t > dk), a land longer than it.
    std::vector<std::vector<double>> bad = {{6, 6, 50, 8, 36, 10, 0.5, 1}, {6, 40, 50, 8, 36, 50, 0.5, 1}};
    for (const std::vector<double>& row : bad) {
        std::vector<uint8_t> b = fst_run(prog(), 2, row, {0});
        EXPECT_TRUE(fst_all_finite(b));
        EXPECT_TRUE(fst_lines(b).empty());
    }
    // A land too long matters only to form '0'; the narrow flank circle leaves
    // form '2' without its fillet as well.
    EXPECT_FALSE(fst_view_lines(prog(), bad[1], {1}).empty());
    EXPECT_TRUE(fst_view_lines(prog(), bad[0], {2}).empty());
}

TEST(Sprocket, GoldenDumps)
{
    fst_expect_golden("smallparts", fst_run(prog(), 2, wheel(3), {1}), "sprocket01_2d.txt");
}
