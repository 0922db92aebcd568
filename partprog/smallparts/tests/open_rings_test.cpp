// The open rings built as partial revolutions (washer05, washer06), run as
// the main program runs them.
#include "partprog/smallparts/tests/spt_test_runs.h"
#include "partprog/suite/pps_checks.h"

static FstProgram prog(const char* name)
{
    return FstProgram{"smallparts", name};
}

// dg, m, e, D, s, D0, w: a retaining washer on a groove of 10 in a 12 shaft.
static std::vector<double> e_ring(double w = 8)
{
    return {10, 1.1, 5, 20, 1.2, 12, w};
}
// D, b, s, c: a snap ring 50 across, 4 wide, 2 thick, chamfered 0.5.
static const std::vector<double> k_snap = {50, 4, 2, 0.5};

TEST(RetainingWasher, SolidsOfThreeClasses)
{
    std::vector<uint8_t> b = fst_run(prog("washer05"), 3, e_ring(), {0});
    std::vector<std::string> faults;
    PpsSolidCounts solids;
    pps_check_3d(b, &faults, &solids);
    EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
    PphOutput3D o;
    ASSERT_TRUE(pph_decode_3d(b, &o));
    EXPECT_EQ(o.flags, 11);
    EXPECT_EQ(solids.by_class[1], 1);
    EXPECT_EQ(solids.by_class[2], 1);
    EXPECT_EQ(solids.by_class[8], 1);
    std::vector<std::string> m = fst_lines(b);
    // theta = acos(0.8) = 36.869898: the class 1 ring sweeps 360 - 2 theta.
    EXPECT_TRUE(fst_has(m, "class 1 solid 1 kind 3 contour 1 colour 7 value 286.260205"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (0, 5) (1.2, 5) (1.2, 10) (0, 10) (0, 5)"));
    EXPECT_TRUE(fst_has(m, "class 2 solid 2 kind 2 contour 2 colour 7 value 1.2"));
    EXPECT_TRUE(fst_has(m, "class 2 place 2 rotate (0, -1.570796, 0) move (0, 0, 0)"));
    EXPECT_TRUE(fst_has(m, "class 8 contour 3 line (0, 5) (1.1, 5) (1.1, 10) (0, 10) (0, 5)"));
    // The same solids whatever the codes say.
    EXPECT_EQ(fst_run(prog("washer05"), 3, e_ring(), {4}), b);
}

TEST(RetainingWasher, FrontOutlineOpenOverTheOtherAngle)
{
    PphOutput2D o = fst_view(prog("washer05"), e_ring(), {4});
    ASSERT_EQ(o.records.size(), 18u);
    std::vector<std::string> v = fst_lines(fst_run(prog("washer05"), 2, e_ring(), {4}));
    // The outer edge over the top from -theta to 180 + theta, written as given:
    // the opening at the bottom spans 180 - 2 theta = 106.260205 degrees.
    EXPECT_EQ(v[0], "arc c7 t1 l1 centre (0, 0) r 10 216.869898..-36.869898");
    EXPECT_EQ(v[3], "arc c7 t1 l1 centre (0, 0) r 5 78.463041..101.536959");  // the top lug, asin 0.2
    EXPECT_EQ(v[16], "line c7 t1 l1 (-4, -3) (-5.797245, -5.801378)");
    EXPECT_NEAR(360 - (o.records[0].reals[3] - o.records[0].reals[4]), 106.260205, 1e-6);
    // The outline closes: one contour of class 2 in 3D holds the same elements.
    PphOutput3D m;
    ASSERT_TRUE(pph_decode_3d(fst_run(prog("washer05"), 3, e_ring(), {0}), &m));
    std::vector<const PphNode*> outline;
    for (const PphNode& n : m.nodes)
        if (n.cls == 2 && (n.type == 1 || n.type == 2)) outline.push_back(&n);
    ASSERT_EQ(outline.size(), 18u);
    EXPECT_EQ(pps_loose_end(outline, 0.01, false), "");
}

TEST(RetainingWasher, SideSectionAndGrooveViews)
{
    struct Case {
        int code;
        size_t records;
        const char* first;
    } cases[] = {
        {0, 7, "line c7 t1 l1 (5, -8) (5, 10) (6.2, 10) (6.2, -8) (5, -8)"},
        {1, 9, "line c7 t1 l1 (5, 5) (5, 10) (6.2, 10) (6.2, 5) (5, 5)"},
        {2, 6, "line c7 t1 l1 (5, 6) (5, 5) (6.1, 5) (6.1, 6)"},
        {3, 4, "line c7 t1 l1 (5, 6) (5, 5) (6.1, 5) (6.1, 6)"},
        {5, 0, ""},
    };
    for (const Case& c : cases) {
        PphOutput2D o = fst_view(prog("washer05"), e_ring(), {c.code});
        EXPECT_EQ(o.records.size(), c.records) << c.code;
        if (c.records) {
            EXPECT_EQ(fst_view_lines(prog("washer05"), e_ring(), {c.code})[0], c.first) << c.code;
        }
    }
    // The section hatches the upper piece only, at the spacing for s / 5.
    std::vector<std::string> s = fst_view_lines(prog("washer05"), e_ring(), {1});
    EXPECT_EQ(s[2], "hatch c1 t1 l1 angle 45 spacing 0.5");
    EXPECT_EQ(s[3], "  line (5, 5) (5, 10) (6.2, 10) (6.2, 5) (5, 5)");
    // The groove views mark the ring's thickness, not the groove's width.
    std::vector<std::string> g = fst_view_lines(prog("washer05"), e_ring(), {3});
    EXPECT_EQ(g[3], "point c7 t1 l1 (6.2, 0)");
}

TEST(RetainingWasher, OpeningWiderThanTheRingWritesNoRing)
{
    // w > dg: no end angle; the front view and the solids are left out.
    std::vector<double> wide = e_ring(12);
    EXPECT_TRUE(fst_view_lines(prog("washer05"), wide, {4}).empty());
    EXPECT_EQ(fst_run(prog("washer05"), 3, wide, {0}).size(), 20u);
    EXPECT_EQ(fst_view(prog("washer05"), wide, {0}).records.size(), 7u);  // the side view needs no angle
    for (int code : {0, 1, 2, 3, 4}) EXPECT_TRUE(fst_all_finite(fst_run(prog("washer05"), 2, wide, {code})));
}

TEST(SnapRing, ViewsAndSolids)
{
    std::vector<std::string> side = fst_view_lines(prog("washer06"), k_snap, {0});
    ASSERT_EQ(side.size(), 11u);
    EXPECT_EQ(side[0], "point c7 t1 l1 (2, 0)");
    // The chamfer runs at 30 degrees over half the width: L = 2 / tan 30.
    EXPECT_EQ(side[1], "line c7 t1 l1 (0, 23) (3.464102, 25) (2, 25)");
    EXPECT_EQ(side[5], "line c7 t1 l1 (0, 7.182423) (2, 7.182423)");
    for (int code : {1, 3}) {
        std::vector<std::string> front = fst_view_lines(prog("washer06"), k_snap, {code});
        ASSERT_EQ(front.size(), 5u);
        EXPECT_EQ(front[0], "arc c7 t1 l1 centre (0, 0) r 25 20..340");
        EXPECT_EQ(front[2], "arc c7 t1 l1 centre (0, 0) r 23 20..340");
        EXPECT_EQ(front[3], "line c7 t1 l1 (23.492316, 8.550504) (19.733545, 7.182423)");
    }
    std::vector<std::string> m = fst_model_lines(prog("washer06"), k_snap);
    EXPECT_TRUE(fst_has(m, "class 1 solid 1 kind 3 contour 1 colour 7 value 330"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (0, 21) (2, 21) (2, 23) (1.5, 25) (0, 25) (0, 21)"));
    EXPECT_TRUE(fst_has(m, "class 8 contour 2 line (0, 0) (0, 25) (2, 25) (2, 0)"));
    EXPECT_EQ(fst_model(prog("washer06"), k_snap).flags, 9);
    // Without a chamfer the section is a plain rectangle with a point on its end face.
    std::vector<std::string> plain = fst_model_lines(prog("washer06"), {50, 4, 2, 0});
    EXPECT_TRUE(fst_has(plain, "class 1 contour 1 line (0, 21) (2, 21) (2, 23) (2, 25) (0, 25) (0, 21)"));
}

TEST(OpenRings, GoldenDumps)
{
    fst_expect_golden("smallparts", fst_run(prog("washer05"), 3, e_ring(), {0}), "washer05_3d.txt");
    fst_expect_golden("smallparts", fst_run(prog("washer06"), 2, k_snap, {0}), "washer06_2d.txt");
}
