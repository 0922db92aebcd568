// The sleeve with a joint (ringpart07) and the split ring pair (ringpart08),
// run as the main program runs them.
#include "partprog/smallparts/tests/spt_test_runs.h"

static FstProgram prog(const char* name)
{
    return FstProgram{"rings", name};
}

// d0, -, s, D, -, L: a sleeve 24 x 1 x 30 whose outline views end at 21,
// not at its own bore 22.
static const std::vector<double> k_sleeve = {21, 0, 1, 24, 0, 30, 0, 0};
// D0, -, t, d, -, B: rings 3 thick on 50, the pair 10 wide.
static const std::vector<double> k_pair = {60, 0, 3, 50, 0, 10, 0, 0};

static std::vector<double> row_for(const std::string& p)
{
    return p == "ringpart07" ? k_sleeve : k_pair;
}

TEST(SplitRings, OnlyThePointForOtherCodes)
{
    for (const char* p : {"ringpart07", "ringpart08"})
        for (int code : {4, 9}) {
            std::vector<std::string> v = fst_view_lines(prog(p), row_for(p), {code});
            ASSERT_EQ(v.size(), 1u) << p;
            EXPECT_EQ(v[0], "point c1 t1 l1 (0, 0)") << p;
        }
}

TEST(SplitRings, SectionOfFourHatchedPieces)
{
    struct Case {
        const char* prog;
        const char* first_arc;   // upper left piece, first corner
        const char* lower_arc;   // lower left piece, first corner
        const char* spacing;     // of the wall, millimetres and inches
        const char* inch_spacing;
    } cases[] = {
        {"ringpart07", "arc c7 t1 l0 centre (3, 9) r 3 90..180", "arc c7 t1 l0 centre (3, -9) r 3 180..270",
         "spacing 0.5", "spacing 2.54"},
        {"ringpart08", "arc c7 t1 l0 centre (1, 27) r 1 90..180", "arc c7 t1 l0 centre (1, -27) r 1 180..270",
         "spacing 0.8", "spacing 7.62"},
    };
    for (const Case& c : cases) {
        PphOutput2D o = fst_view(prog(c.prog), row_for(c.prog), {1});
        ASSERT_EQ(o.records.size(), 37u) << c.prog;
        std::vector<int> types = pph_count_types(o);
        EXPECT_EQ(types[1], 1);
        EXPECT_EQ(types[2], 16);
        EXPECT_EQ(types[3], 16);
        EXPECT_EQ(types[10], 4);
        // Each piece: four corner arcs, four sides, then its hatch over them.
        for (int piece = 0; piece < 4; piece++) {
            const PphRecord& h = o.records[1 + 9 * piece + 8];
            ASSERT_EQ(h.type, 10) << c.prog << " piece " << piece;
            EXPECT_EQ(h.ints, (std::vector<int16_t>{0, 0, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 0}));
            for (int i = 0; i < 8; i++) {
                const PphRecord& outline = o.records[1 + 9 * piece + i];
                EXPECT_EQ(outline.colour, 7);
                EXPECT_EQ(outline.level, 0);
            }
        }
        std::vector<std::string> v = fst_lines(fst_run(prog(c.prog), 2, row_for(c.prog), {1}));
        EXPECT_EQ(v[1], c.first_arc) << c.prog;
        EXPECT_TRUE(fst_has(v, c.lower_arc)) << c.prog;
        EXPECT_EQ(spt_starting(v, "hatch c1 t1 l0 angle 45 " + std::string(c.spacing)).size(), 4u) << c.prog;
        std::vector<std::string> inch = spt_inch_lines(prog(c.prog), row_for(c.prog), {1});
        EXPECT_EQ(spt_starting(inch, "hatch c1 t1 l0 angle 45 " + std::string(c.inch_spacing)).size(), 4u)
            << c.prog;
        // Only the spacing changes with the units.
        ASSERT_EQ(inch.size(), v.size());
        for (size_t i = 0; i < v.size(); i++)
            if (v[i].rfind("hatch", 0) != 0) EXPECT_EQ(inch[i], v[i]) << c.prog;
    }
}

TEST(SplitRings, JointInTheEndView)
{
    // The sleeve steps from the bore (11) to mid-wall (11.5), its arc starts
    // on the outside (12); the pair steps from the outside (28) to 26.5, its
    // arc starts in the bore (25).
    struct Case {
        const char* prog;
        const char* circles[2];
        const char* near_step;
        const char* far_step;
    } cases[] = {
        {"ringpart07",
         {"arc c7 t1 l0 centre (0, 0) r 12 0..360", "arc c7 t1 l0 centre (0, 0) r 11 0..360"},
         "line c7 t1 l0 (9.010672, -6.309341) (9.420249, -6.596129)",
         "line c1 t4 l1 (9.010672, 6.309341) (9.420249, 6.596129)"},
        {"ringpart08",
         {"arc c7 t1 l0 centre (0, 0) r 25 0..360", "arc c7 t1 l0 centre (0, 0) r 28 0..360"},
         "line c7 t1 l0 (22.936257, -16.06014) (21.707529, -15.199776)",
         "line c1 t4 l1 (22.936257, 16.06014) (21.707529, 15.199776)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> v = fst_view_lines(prog(c.prog), row_for(c.prog), {0});
        ASSERT_EQ(v.size(), 7u) << c.prog;
        EXPECT_EQ(v[1], c.circles[0]);
        EXPECT_EQ(v[2], c.circles[1]);
        EXPECT_EQ(v[3], c.near_step);
        EXPECT_EQ(v[5], c.far_step);
        EXPECT_EQ(v[4].rfind("arc c7 t1 l0 ", 0), 0u) << v[4];
        EXPECT_EQ(v[6].rfind("arc c1 t4 l1 ", 0), 0u) << v[6];
    }
    // The joint's arc ends where its step does: at 35 degrees on the mid-wall circle.
    PphOutput2D o = fst_view(prog("ringpart07"), k_sleeve, {0});
    const std::vector<double>& a = o.records[4].reals;
    double end = a[3] * 3.14159265358979 / 180;  // counter-clockwise, it starts at the step
    double x = a[0] + a[2] * cos(end), y = a[1] + a[2] * sin(end);
    EXPECT_NEAR(x, 9.420249, 1e-5);
    EXPECT_NEAR(y, -6.596129, 1e-5);
}

TEST(SplitRings, OutlineViews)
{
    // The sleeve's outline views end at d0 = 21, not at its bore 22.
    std::vector<std::string> open = fst_view_lines(prog("ringpart07"), k_sleeve, {3});
    ASSERT_EQ(open.size(), 3u);
    EXPECT_EQ(open[1], "line c7 t1 l0 (0, 10.5) (0, 12) (30, 12) (30, 10.5)");
    EXPECT_EQ(open[2], "line c7 t1 l0 (0, -10.5) (0, -12) (30, -12) (30, -10.5)");
    std::vector<std::string> closed = fst_view_lines(prog("ringpart07"), k_sleeve, {2});
    ASSERT_EQ(closed.size(), 7u);
    EXPECT_EQ(closed[3], "line c7 t1 l0 (0, 0) (0, 10.5)");
    EXPECT_EQ(closed[6], "line c7 t1 l0 (30, 0) (30, -10.5)");
    // The pair's outline runs along its bore and ends at D0.
    std::vector<std::string> pair = fst_view_lines(prog("ringpart08"), k_pair, {2});
    ASSERT_EQ(pair.size(), 7u);
    EXPECT_EQ(pair[1], "line c7 t1 l0 (0, 30) (0, 25) (10, 25) (10, 30)");
    EXPECT_EQ(pair[3], "line c7 t1 l0 (0, 0) (0, 25)");
    EXPECT_EQ(fst_view_lines(prog("ringpart08"), k_pair, {3}).size(), 3u);
}

TEST(SplitRings, SolidsAreThePlainRing)
{
    std::vector<std::string> sleeve = fst_model_lines(prog("ringpart07"), k_sleeve);
    EXPECT_EQ(sleeve, (std::vector<std::string>{
                          "class 1 solid 2 kind 1 contour 2 colour 7 value 0",
                          "class 1 contour 2 line (0, 11) (0, 12) (15, 12) (30, 12) (30, 11) (15, 11) (0, 11)",
                          "class 8 solid 1 kind 1 contour 1 colour 7 value 0",
                          "class 8 contour 1 line (0, 0) (0, 12) (30, 12) (30, 0)",
                      }));
    std::vector<std::string> pair = fst_model_lines(prog("ringpart08"), k_pair);
    EXPECT_EQ(pair, (std::vector<std::string>{
                        "class 1 solid 2 kind 1 contour 2 colour 7 value 0",
                        "class 1 contour 2 line (0, 25) (0, 28) (5, 28) (10, 28) (10, 25) (5, 25) (0, 25)",
                        "class 8 solid 1 kind 1 contour 1 colour 7 value 0",
                        "class 8 contour 1 line (0, 25) (0, 28) (10, 28) (10, 25) (0, 25)",
                    }));
    EXPECT_EQ(fst_model(prog("ringpart07"), k_sleeve).flags, 9);
    // No option is read in 3D.
    for (const char* p : {"ringpart07", "ringpart08"})
        EXPECT_EQ(fst_run(prog(p), 3, row_for(p), {2}), fst_run(prog(p), 3, row_for(p), {0})) << p;
}

TEST(SplitRings, GoldenDumps)
{
    fst_expect_golden("rings", fst_run(prog("ringpart07"), 2, k_sleeve, {1}), "ringpart07_2d.txt");
    fst_expect_golden("rings", fst_run(prog("ringpart08"), 2, k_pair, {0}), "ringpart08_2d.txt");
}
