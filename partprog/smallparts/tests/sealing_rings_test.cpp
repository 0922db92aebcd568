// The sealing rings of rounded section (smallpart03, smallpart04), run as
// the main program runs them.
#include "partprog/smallparts/tests/spt_test_runs.h"
#include "partprog/suite/pps_checks.h"

static FstProgram prog(const char* name)
{
    return FstProgram{"smallparts", name};
}

// d, -, D, -, w, rg: a ring 20 x 2.3 of width 4 (smallpart03); the same
// ring from the series value 3 (smallpart04: d, series).
static const std::vector<double> k_ring = {20, 0, 24.6, 0, 4, 0.3};
static const std::vector<double> k_series = {20, 3};

TEST(SealingRings, SeriesTable)
{
    // 2 and 3 by exact value, every other value the largest section.
    struct Case {
        double series;
        const char* section;  // the 3D line at D / 2
    } cases[] = {{2, "(0.75, 11.5) (1.95, 11.5)"},
                 {3, "(1.15, 12.3) (2.85, 12.3)"},
                 {2.5, "(1.95, 13.9) (4.75, 13.9)"},
                 {2.0000001, "(1.95, 13.9) (4.75, 13.9)"},
                 {0, "(1.95, 13.9) (4.75, 13.9)"}};
    for (const Case& c : cases) {
        std::vector<std::string> m = fst_model_lines(prog("smallpart04"), {20, c.series});
        EXPECT_TRUE(fst_has(m, "class 1 contour 1 line " + std::string(c.section))) << c.series;
    }
    // The series value 3 is the ring of the first program with the same sizes.
    for (int mode : {2, 3})
        for (int code : {0, 1, 2, 3, 4, 5})
            EXPECT_EQ(fst_run(prog("smallpart04"), mode, k_series, {code}),
                      fst_run(prog("smallpart03"), mode, k_ring, {code}))
                << "mode " << mode << " code " << code;
}

TEST(SealingRings, RevolvedSectionInClassOne)
{
    std::vector<uint8_t> b = fst_run(prog("smallpart03"), 3, k_ring, {0});
    std::vector<std::string> faults;
    pps_check_3d(b, &faults);
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
    EXPECT_EQ(fst_lines(b), (std::vector<std::string>{
                                "class 1 solid 1 kind 1 contour 1 colour 7 value 0",
                                "class 1 contour 1 line (1.15, 12.3) (2.85, 12.3)",
                                "class 1 contour 1 line (1.15, 10) (2.85, 10)",
                                "class 1 contour 1 arc centre (2.85, 11.15) r 1.15 270..450",
                                "class 1 contour 1 arc centre (1.15, 11.15) r 1.15 90..270",
                            }));
    PphOutput3D o;
    ASSERT_TRUE(pph_decode_3d(b, &o));
    EXPECT_EQ(o.flags, 1);
}

TEST(SealingRings, Views)
{
    struct Case {
        int code;
        size_t records;
    } cases[] = {{0, 13}, {1, 11}, {2, 17}, {3, 15}, {4, 17}, {5, 15}, {6, 1}};
    for (const Case& c : cases) {
        PphOutput2D o = fst_view(prog("smallpart03"), k_ring, {c.code});
        EXPECT_EQ(o.records.size(), c.records) << c.code;
        // Every code ends with the point (w, 0).
        ASSERT_FALSE(o.records.empty());
        EXPECT_EQ(o.records.back().reals, (std::vector<double>{4, 0})) << c.code;
    }
    // The section is cross-hatched at 0.5 in every unit.
    for (int units : {1, 0}) {
        std::vector<std::string> h = spt_starting(fst_lines(spt_run(prog("smallpart03"), 2, k_ring, {1}, units)), "hatch");
        EXPECT_EQ(h, (std::vector<std::string>{"hatch c1 t1 l1 angle 45 spacing 0.5",
                                               "hatch c1 t1 l1 angle -45 spacing 0.5"}));
    }
    // Shaft groove: mouth at D/2, bottom at d/2; bore groove the other way.
    std::vector<std::string> shaft = fst_view_lines(prog("smallpart03"), k_ring, {2});
    EXPECT_EQ(shaft[0], "arc c7 t1 l1 centre (-0.2, 12.1) r 0.2 0..90");
    EXPECT_EQ(shaft[8], "line c7 t1 l1 (0, 12.1) (0, 10.3)");
    EXPECT_EQ(shaft[14], "line c7 t1 l1 (0, 10.3) (0, -10.3)");
    std::vector<std::string> bore = fst_view_lines(prog("smallpart03"), k_ring, {4});
    EXPECT_EQ(bore[0], "arc c7 t1 l1 centre (-0.2, 10.2) r 0.2 270..360");
    EXPECT_EQ(bore[8], "line c7 t1 l1 (0, 12) (0, 10.2)");
    EXPECT_EQ(bore[12], "line c7 t1 l1 (0.3, 12.3) (3.7, 12.3)");
    // Width equal to the section: a full circle, the side lines of no length.
    std::vector<std::string> round = fst_view_lines(prog("smallpart03"), {20, 0, 24.6, 0, 2.3, 0.3}, {0});
    EXPECT_EQ(round[2], "line c7 t1 l1 (1.15, 12.3) (1.15, 12.3)");
}
