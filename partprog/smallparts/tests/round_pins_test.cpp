// The rounded and domed pins and the ball (pin05, pin06, pin07), run as the
// main program runs them.
#include "partprog/smallparts/tests/spt_test_runs.h"
#include "partprog/suite/pps_checks.h"

static FstProgram prog(const char* name)
{
    return FstProgram{"smallparts", name};
}

// d 10, L 40: edge radii 1 and 1.5 (pin05), domes 2 high (pin06); the ball d 10.
static std::vector<double> row_for(const std::string& p)
{
    if (p == "pin05") return {10, 40, 1, 1.5};
    if (p == "pin06") return {10, 40, 0, 2};
    return {10};
}

static const char* const k_pins[] = {"pin05", "pin06", "pin07"};

TEST(RoundPins, EndViewWithCentreLinesAndMarks)
{
    for (const char* p : k_pins) {
        std::vector<std::string> v = fst_view_lines(prog(p), row_for(p), {0});
        std::vector<std::string> marks(v.end() - 7, v.end());
        EXPECT_EQ(marks, (std::vector<std::string>{
                             "line c1 t7 l1 (-6, 0) (6, 0)", "line c1 t7 l1 (0, 6) (0, -6)",
                             "point c1 t7 l1 (0, 0)", "point c1 t7 l1 (0, 10)", "point c1 t7 l1 (0, -10)",
                             "point c1 t7 l1 (10, 0)", "point c1 t7 l1 (-10, 0)"}))
            << p;
        EXPECT_TRUE(fst_has(v, "arc c7 t1 l0 centre (0, 0) r 5 0..360")) << p;
    }
    // The ball's section: the hatch first, at the spacing for d.
    std::vector<std::string> ball = fst_view_lines(prog("pin07"), row_for("pin07"), {0});
    ASSERT_EQ(ball.size(), 10u);
    EXPECT_EQ(ball[0], "hatch c1 t1 l0 angle 45 spacing 1");
    EXPECT_EQ(ball[1], "  arc centre (0, 0) r 5 0..360");
    EXPECT_EQ(fst_view(prog("pin07"), row_for("pin07"), {1}).records.size(), 8u);
}

TEST(RoundPins, OtherCodes)
{
    // pin05 and pin06: nothing; pin07: the centre lines and the marks.
    for (const char* p : {"pin05", "pin06"}) EXPECT_EQ(fst_run(prog(p), 2, row_for(p), {2}).size(), 32u) << p;
    PphOutput2D ball = fst_view(prog("pin07"), row_for("pin07"), {2});
    std::vector<int> t = pph_count_types(ball);
    EXPECT_EQ(ball.records.size(), 7u);
    EXPECT_EQ(t[2], 2);
    EXPECT_EQ(t[1], 5);
}

TEST(RoundPins, SideViews)
{
    // pin05 draws the mean of its two edge radii (1.25).
    std::vector<std::string> p5 = fst_view_lines(prog("pin05"), row_for("pin05"), {1});
    ASSERT_EQ(p5.size(), 9u);
    EXPECT_EQ(p5[0], "line c7 t1 l0 (1.25, 5) (38.75, 5)");
    EXPECT_EQ(p5[1], "line c7 t1 l0 (1.25, -5) (38.75, -5)");
    EXPECT_EQ(p5[5], "arc c7 t1 l0 centre (1.25, -3.75) r 1.25 180..270");
    EXPECT_EQ(p5[8], "line c1 t7 l1 (-4, 0) (44, 0)");
    std::vector<std::string> p6 = fst_view_lines(prog("pin06"), row_for("pin06"), {1});
    ASSERT_EQ(p6.size(), 7u);
    EXPECT_EQ(p6[0], "line c7 t1 l0 (2, -5) (38, -5)");
    EXPECT_EQ(p6[1], "line c7 t1 l0 (2, 5) (38, 5)");
    // The domes through the tips: radius Rs = q + k = 7.25.
    EXPECT_EQ(p6[4], "arc c7 t1 l0 centre (7.25, 0) r 7.25 136.397181..223.602819");
}

TEST(RoundPins, TwoEqualSolidsOfOneContour)
{
    for (const char* p : k_pins) {
        std::vector<uint8_t> b = fst_run(prog(p), 3, row_for(p), {0});
        std::vector<std::string> faults;
        PpsSolidCounts solids;
        pps_check_3d(b, &faults, &solids);
        EXPECT_TRUE(faults.empty()) << p << ": " << (faults.empty() ? "" : faults[0]);
        PphOutput3D o;
        ASSERT_TRUE(pph_decode_3d(b, &o));
        EXPECT_EQ(o.flags, 9) << p;
        ASSERT_GE(o.nodes.size(), 3u);
        EXPECT_EQ(o.nodes[0].cls, 1);
        EXPECT_EQ(o.nodes[1].cls, 8);
        EXPECT_EQ(o.nodes[0].ints, (std::vector<int32_t>{2, 1, 1, 7})) << p;
        EXPECT_EQ(o.nodes[1].ints, (std::vector<int32_t>{1, 1, 1, 7})) << p;
        EXPECT_EQ(spt_node_types(o)[1] + spt_node_types(o)[2] + 2, (int)o.nodes.size()) << p;
    }
    std::vector<std::string> m = fst_model_lines(prog("pin06"), row_for("pin06"));
    EXPECT_TRUE(fst_has(m, "class 8 contour 1 arc centre (7.25, 0) r 7.25 136.397181..180"));
    EXPECT_TRUE(fst_has(m, "class 8 contour 1 arc centre (32.75, 0) r 7.25 0..43.602819"));
    EXPECT_EQ(fst_model_lines(prog("pin07"), row_for("pin07")).back(), "class 8 contour 1 arc centre (0, 0) r 5 0..180");
}

TEST(RoundPins, DomeHeights)
{
    // k = r: hemispherical ends, Rs = r.
    std::vector<std::string> half = fst_model_lines(prog("pin06"), {10, 40, 0, 5});
    EXPECT_TRUE(fst_has(half, "class 8 contour 1 arc centre (5, 0) r 5 90..180"));
    // k = 0: no sphere; the model is left out, the views stay finite.
    std::vector<double> flat = {10, 40, 0, 0};
    EXPECT_EQ(fst_run(prog("pin06"), 3, flat, {0}).size(), 20u);
    for (int code : {0, 1}) EXPECT_TRUE(fst_all_finite(fst_run(prog("pin06"), 2, flat, {code})));
    EXPECT_EQ(fst_view(prog("pin06"), flat, {1}).records.size(), 5u);  // three points on a line draw no dome
}
