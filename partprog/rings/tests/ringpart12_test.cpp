// The plain ring (ringpart12), run as the main program runs it.
#include "partprog/smallparts/tests/spt_test_runs.h"

static FstProgram prog()
{
    return FstProgram{"rings", "ringpart12"};
}

// Millimetre rows give d, w, D, Dp at 0 to 3; inch rows one place further on.
static const std::vector<double> k_row = {20, 10, 40, 30, 99};

TEST(PlainRing, UnitsMoveTheDrawingsValues)
{
    std::vector<std::string> mm = fst_view_lines(prog(), k_row, {0, 0});
    ASSERT_EQ(mm.size(), 6u);
    EXPECT_EQ(mm[0], "line c7 t1 l1 (0, -20) (0, 20) (10, 20) (10, -20) (0, -20)");
    EXPECT_EQ(mm[2], "point c7 t1 l1 (10, 15)");
    std::vector<std::string> inch = spt_inch_lines(prog(), k_row, {0, 0});
    ASSERT_EQ(inch.size(), 6u);
    EXPECT_EQ(inch[0], "line c7 t1 l1 (0, -15) (0, 15) (40, 15) (40, -15) (0, -15)");
    EXPECT_EQ(inch[2], "point c7 t1 l1 (40, 49.5)");
    // The solid reads 0 to 2 in both units.
    const char* solid = "class 1 contour 1 line (0, 10) (10, 10) (10, 20) (0, 20) (0, 10)";
    EXPECT_TRUE(fst_has(fst_lines(spt_run(prog(), 3, k_row, {0, 0}, 1)), solid));
    EXPECT_TRUE(fst_has(fst_lines(spt_run(prog(), 3, k_row, {0, 0}, 0)), solid));
}

TEST(PlainRing, ChamferedVariant)
{
    std::vector<std::string> side = fst_view_lines(prog(), k_row, {0, 1});
    ASSERT_EQ(side.size(), 7u);
    EXPECT_EQ(side[0], "line c7 t1 l1 (0, -20) (0, 20) (7.5, 20) (7.5, -20) (0, -20)");
    EXPECT_EQ(side[1], "line c7 t1 l1 (7.5, 20) (10, 17.5) (10, -17.5) (7.5, -20)");
    std::vector<std::string> end = fst_view_lines(prog(), k_row, {1, 1});
    EXPECT_EQ(end, (std::vector<std::string>{"arc c7 t1 l1 centre (0, 0) r 20 0..360",
                                             "arc c7 t1 l1 centre (0, 0) r 17.5 0..360"}));
    EXPECT_EQ(fst_model_lines(prog(), k_row),
              fst_lines(spt_run(prog(), 3, k_row, {0, 0}, 1)));  // no variant given reads '0'
    std::vector<std::string> m = fst_lines(spt_run(prog(), 3, k_row, {0, 1}, 1));
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (0, 10) (10, 10) (10, 17.5) (7.5, 20) (0, 20) (0, 10)"));
}

TEST(PlainRing, SectionsOpenAHatchOnlyWithItsBoundary)
{
    struct Case {
        int view, variant;
        size_t records;
        int hatches;
        std::vector<int16_t> hatch_ints;
    } cases[] = {
        {2, 0, 9, 1, {0, 0, 2, 5, 2, 5, 0}},
        {2, 1, 10, 1, {0, 0, 2, 5, 2, 2, 2, 5, 2, 2, 0}},
        {2, 5, 7, 0, {}},
        {3, 0, 10, 1, {0, 0, 2, 5, 2, 5, 0}},
        {3, 1, 14, 1, {0, 0, 2, 5, 2, 2, 2, 5, 2, 2, 0}},
        {3, 5, 5, 0, {}},
    };
    for (const Case& c : cases) {
        PphOutput2D o = fst_view(prog(), k_row, {c.view, c.variant});
        EXPECT_EQ(o.records.size(), c.records) << "view " << c.view << " variant " << c.variant;
        std::vector<int> types = pph_count_types(o);
        EXPECT_EQ(types[10], c.hatches) << "view " << c.view << " variant " << c.variant;
        EXPECT_EQ(types[1], 5);
        for (const PphRecord& r : o.records)
            if (r.type == 10) {
                EXPECT_EQ(r.ints, c.hatch_ints);
                EXPECT_EQ(r.reals[1], 1.0);  // (D - d) / 2 = 10
            }
    }
    // Variant '5', view '2': the bore lines and the points as ordinary records.
    std::vector<std::string> v = fst_view_lines(prog(), k_row, {2, 5});
    EXPECT_EQ(v[0], "line c7 t1 l1 (0, 10) (10, 10)");
    EXPECT_EQ(v[2], "point c7 t1 l1 (10, 0)");
    // The hatch spacing is looked up with (D - d) / 2, times 25.4 in inches.
    std::vector<std::string> inch = spt_starting(spt_inch_lines(prog(), k_row, {2, 0}), "hatch");
    ASSERT_EQ(inch.size(), 1u);
    EXPECT_EQ(inch[0], "hatch c1 t1 l1 angle 45 spacing 25.4");
}

TEST(PlainRing, OtherCodes)
{
    EXPECT_TRUE(fst_view_lines(prog(), k_row, {4, 0}).empty());
    EXPECT_EQ(fst_view_lines(prog(), k_row, {0, 2}).size(), 5u);  // the points alone
    EXPECT_EQ(fst_view_lines(prog(), k_row, {1, 2}),
              (std::vector<std::string>{"arc c7 t1 l1 centre (0, 0) r 20 0..360"}));
    // A variant without an outline builds no solid; only its class is announced.
    std::vector<uint8_t> none = spt_run(prog(), 3, k_row, {0, 2}, 1);
    PphOutput3D o;
    ASSERT_TRUE(pph_decode_3d(none, &o));
    EXPECT_EQ(o.flags, 1);
    EXPECT_TRUE(o.nodes.empty());
    EXPECT_EQ(none.size(), 20u);
}

TEST(PlainRing, GoldenDumps)
{
    fst_expect_golden("rings", fst_run(prog(), 2, k_row, {3, 1}), "ringpart12_2d.txt");
}
