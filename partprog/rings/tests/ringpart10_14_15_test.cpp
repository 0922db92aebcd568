// The layered ring set (ringpart10), the chamfered bush (ringpart14) and the
// three-layer ring (ringpart15), run as the main program runs them.
#include "partprog/smallparts/tests/spt_test_runs.h"

static FstProgram prog(const char* name)
{
    return FstProgram{"rings", name};
}

// d, D, b, -, ..., D10 (10), D11, m, t, r, dp1, dp2, -: end rings 4 wide
// beside a middle ring 12 wide, b 22 (2t + m is 20).
static const std::vector<double> k_set = {40, 60, 22, 0, 0, 0, 0, 0, 0, 0, 52, 48, 12, 4, 0.5, 44, 56, 0};
// d, l, D, c1, c2, dp.
static const std::vector<double> k_bush = {20, 25, 26, 0.5, 1, 23};
// d, D, b, d3, d4.
static const std::vector<double> k_layers = {20, 50, 10, 30, 40};

TEST(LayeredRingSet, RecordsOfEachOption)
{
    struct Case {
        int code;
        size_t records;
        int hatches;
    } cases[] = {{0, 51, 3}, {1, 39, 3}, {2, 35, 3}, {3, 10, 0}, {7, 10, 0}};
    for (const Case& c : cases) {
        PphOutput2D o = fst_view(prog("ringpart10"), k_set, {c.code});
        EXPECT_EQ(o.records.size(), c.records) << "option " << c.code;
        EXPECT_EQ(pph_count_types(o)[10], c.hatches) << "option " << c.code;
        EXPECT_EQ(pph_count_types(o)[1], 10) << "option " << c.code;
    }
    std::vector<std::string> points = fst_view_lines(prog("ringpart10"), k_set, {3});
    EXPECT_EQ(points[0], "point c1 t1 l1 (-20, 0)");
    EXPECT_EQ(points[1], "point c1 t1 l1 (-20, 28)");
    EXPECT_EQ(points[3], "point c1 t1 l1 (-20, 22)");
    // The drawing's right end is x = 0, its right points sit at b + X0 = 2.
    EXPECT_EQ(points[5], "point c1 t1 l1 (2, 0)");
    EXPECT_EQ(points[9], "point c1 t1 l1 (2, -22)");
    std::vector<std::string> v = fst_view_lines(prog("ringpart10"), k_set, {0});
    EXPECT_EQ(v[10], "line c7 t1 l0 (0, 0) (0, 20.5)");
    EXPECT_TRUE(fst_has(v, "line c7 t1 l0 (0, 25.5) (0, 20.5)"));
}

TEST(LayeredRingSet, HatchesAndSpacings)
{
    std::vector<std::string> v = fst_view_lines(prog("ringpart10"), k_set, {2});
    std::vector<std::string> h = spt_starting(v, "hatch ");
    // End rings at 45, the shells at 135; the right end ring keeps the middle
    // ring's spacing (m 12), the left one has its own (t 4).
    EXPECT_EQ(h, (std::vector<std::string>{"hatch c1 t1 l0 angle 45 spacing 0.8",
                                           "hatch c1 t1 l0 angle 135 spacing 1.2",
                                           "hatch c1 t1 l0 angle 45 spacing 1.2"}));
    std::vector<std::string> inch = spt_starting(spt_inch_lines(prog("ringpart10"), k_set, {2}), "hatch ");
    EXPECT_EQ(inch, (std::vector<std::string>{"hatch c1 t1 l0 angle 45 spacing 10.16",
                                              "hatch c1 t1 l0 angle 135 spacing 30.48",
                                              "hatch c1 t1 l0 angle 45 spacing 30.48"}));
    // The core is drawn but not hatched: the 135 hatch holds the two shells.
    PphOutput2D o = fst_view(prog("ringpart10"), k_set, {2});
    for (const PphRecord& r : o.records)
        if (r.type == 10 && r.reals[0] == 135) EXPECT_EQ(r.ints.size(), 2u + 4 * 2 + 1);
    // Arc pairs: the lower arc's angles mirrored.
    EXPECT_TRUE(fst_has(v, "arc c7 t1 l0 centre (-19.5, 24.5) r 0.5 180..270"));
    EXPECT_TRUE(fst_has(v, "arc c7 t1 l0 centre (-19.5, -24.5) r 0.5 90..180"));
}

TEST(LayeredRingSet, SolidsRunFromZeroToB)
{
    std::vector<std::string> m = fst_model_lines(prog("ringpart10"), k_set);
    EXPECT_EQ(fst_model(prog("ringpart10"), k_set).flags, 9);
    EXPECT_TRUE(fst_has(m, "class 8 contour 1 line (22, 0) (22, 29.5)"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 line (0.5, 30) (4, 30) (4, 28) (5.2, 28) (5.2, 30) (16.8, 30) "
                           "(16.8, 28) (18, 28) (18, 30) (21.5, 30)"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 line (0.5, 24) (4, 24) (4, 22) (5.2, 22) (5.2, 20) (16.8, 20) "
                           "(16.8, 22) (18, 22) (18, 20) (21.5, 20)"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 arc centre (21.5, 20.5) r 0.5 270..360"));
    EXPECT_EQ(spt_node_types(fst_model(prog("ringpart10"), k_set))[3], 2);
}

TEST(ChamferedBush, Views)
{
    struct Case {
        int code;
        size_t records;
    } cases[] = {{0, 10}, {1, 2}, {2, 17}, {3, 20}, {4, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(fst_view(prog("ringpart14"), k_bush, {c.code}).records.size(), c.records) << c.code;
    std::vector<std::string> s = fst_view_lines(prog("ringpart14"), k_bush, {2});
    EXPECT_EQ(s[0], "line c7 t1 l1 (0, 13) (24, 13) (25, 12)");
    EXPECT_EQ(s[1], "line c7 t1 l1 (0, -13) (24, -13) (25, -12)");
    EXPECT_EQ(s[2], "line c7 t1 l1 (0, 10) (24.5, 10) (25, 10.5)");
    // The hatch spacing follows the length l (25), in inches times 25.4.
    EXPECT_EQ(s[8], "hatch c1 t1 l1 angle 45 spacing 2.5");
    EXPECT_EQ(spt_inch_lines(prog("ringpart14"), k_bush, {2})[8], "hatch c1 t1 l1 angle 45 spacing 63.5");
    std::vector<std::string> face = fst_view_lines(prog("ringpart14"), k_bush, {3});
    EXPECT_EQ(face.back(), "line c7 t1 l1 (24.5, -10) (24.5, -11.5)");
    std::vector<std::string> end = fst_view_lines(prog("ringpart14"), k_bush, {1});
    EXPECT_EQ(end[1], "arc c7 t1 l1 centre (0, 0) r 12 0..360");
    EXPECT_EQ(fst_model_lines(prog("ringpart14"), k_bush),
              (std::vector<std::string>{"class 1 solid 1 kind 1 contour 1 colour 7 value 0",
                                        "class 1 contour 1 line (0, 10) (24.5, 10) (25, 10.5) (25, 12) (24, 13) "
                                        "(0, 13) (0, 10)"}));
}

TEST(ThreeLayerRing, ViewsAndSolids)
{
    std::vector<std::string> other = fst_view_lines(prog("ringpart15"), k_layers, {3});
    EXPECT_EQ(other, (std::vector<std::string>{"point c1 t1 l1 (0, 0)", "point c1 t1 l1 (10, 0)"}));
    std::vector<std::string> v0 = fst_view_lines(prog("ringpart15"), k_layers, {0});
    std::vector<std::string> v1 = fst_view_lines(prog("ringpart15"), k_layers, {1});
    ASSERT_EQ(v0.size(), v1.size() + 4);
    EXPECT_EQ(v0[0], "line c7 t1 l0 (1, 0) (1, 10)");
    // The hatch spacing follows 0.4 b; the centre line reaches 0.3 of the
    // middle layer beyond it.
    EXPECT_TRUE(fst_has(v1, "hatch c1 t1 l0 angle 45 spacing 0.8"));
    EXPECT_TRUE(fst_has(v1, "line c1 t7 l1 (5, 13.5) (5, 21.5)"));
    EXPECT_TRUE(fst_has(spt_inch_lines(prog("ringpart15"), k_layers, {1}), "hatch c1 t1 l0 angle 45 spacing 10.16"));
    EXPECT_EQ(fst_view_lines(prog("ringpart15"), k_layers, {2}), v1);
    std::vector<std::string> m = fst_model_lines(prog("ringpart15"), k_layers);
    EXPECT_TRUE(fst_has(m, "class 8 contour 1 line (0, 0) (0, 25) (10, 25) (10, 0)"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 line (1, 10) (1, 15) (0, 15) (0, 20) (1, 20) (1, 25) (9, 25) "
                           "(9, 20) (10, 20) (10, 15) (9, 15) (9, 10) (1, 10)"));
}

TEST(LayeredAndBush, GoldenDumps)
{
    fst_expect_golden("rings", fst_run(prog("ringpart10"), 2, k_set, {0}), "ringpart10_2d.txt");
    fst_expect_golden("rings", fst_run(prog("ringpart10"), 3, k_set), "ringpart10_3d.txt");
    fst_expect_golden("rings", fst_run(prog("ringpart14"), 2, k_bush, {3}), "ringpart14_2d.txt");
}
