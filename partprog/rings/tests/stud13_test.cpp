// The double-end stud (stud13), run as the main program runs it.
#include "partprog/smallparts/tests/spt_test_runs.h"

static FstProgram prog()
{
    return FstProgram{"rings", "stud13"};
}

// d, L, b1, b2, bm, d3, -, P, de.
static std::vector<double> stud(double d, double L, double P, double b1 = 12, double b2 = 25)
{
    return {d, L, b1, b2, 1.25 * d, d - 1.22687 * P, 0, P, d + 2};
}

// The nut-end thread length: L minus the x of the third side-view point.
static double thread_length(const std::vector<double>& row)
{
    PphOutput2D o = fst_view(prog(), row, {0});
    std::vector<const PphRecord*> points;
    for (const PphRecord& r : o.records)
        if (r.type == 1) points.push_back(&r);
    EXPECT_EQ(points.size(), 4u);
    if (points.size() < 3) return -1;
    return row[1] - points[2]->reals[0];
}

TEST(DoubleEndStud, ThreadLengthRules)
{
    struct Case {
        double d, L, P, b;
    } cases[] = {
        {3, 14, 0.5, 10.75},   // 14 - (1.25 + 2)
        {3, 15, 0.5, 12},      // beyond the row: b1
        {18, 40, 2.5, 12},     // no row for 18
        {19, 45, 2.5, 35.75},  // the "> 18" row, k 3
        {20, 45, 2.5, 35.75},
        {19, 46, 2.5, 12},
        {21, 50, 2.5, 40.75},  // the "> 20" row
        {22, 50, 2.5, 40.75},  // k 3 before 22's own row
        {22, 52, 2.5, 41.75},  // 22's row, k 4
        {30, 60, 3.5, 60 - 12.75},  // "> 20" is not met at 60, 30's row (k 4)
        {7, 150, 1, 12},       // no row: b1 up to 150
        {7, 150.5, 1, 25},     // and b2 above
    };
    for (const Case& c : cases)
        EXPECT_NEAR(thread_length(stud(c.d, c.L, c.P)), c.b, 1e-9) << "d " << c.d << " L " << c.L;
}

TEST(DoubleEndStud, SideAndEndViews)
{
    PphOutput2D o = fst_view(prog(), stud(10, 50, 1.5), {0});
    ASSERT_EQ(o.records.size(), 16u);
    std::vector<int> types = pph_count_types(o);
    EXPECT_EQ(types[2], 12);
    EXPECT_EQ(types[1], 4);
    std::vector<std::string> v = fst_lines(fst_run(prog(), 2, stud(10, 50, 1.5), {0}));
    // Thread depth t = 0.920153, the chamfers and root lines by it.
    EXPECT_EQ(v[0], "line c7 t1 l1 (-12.5, 4.079847) (-11.579847, 5) (49.079847, 5) (50, 4.079847)");
    EXPECT_EQ(v[8], "line c1 t1 l1 (-12.5, 4.079847) (-3.75, 4.079847) (0, 5)");
    EXPECT_EQ(v[15], "point c1 t1 l1 (50, 0)");
    std::vector<std::string> end = fst_view_lines(prog(), stud(10, 50, 1.5), {1});
    EXPECT_EQ(end, (std::vector<std::string>{"arc c7 t1 l1 centre (0, 0) r 5 0..360",
                                             "arc c1 t1 l1 centre (0, 0) r 4.079847 85..365"}));
    EXPECT_TRUE(fst_view_lines(prog(), stud(10, 50, 1.5), {2}).empty());
    // No hatch: inches change nothing.
    EXPECT_EQ(spt_run(prog(), 2, stud(10, 50, 1.5), {0}, 0), fst_run(prog(), 2, stud(10, 50, 1.5), {0}));
}

TEST(DoubleEndStud, ThreeSolids)
{
    PphOutput3D o = fst_model(prog(), stud(3, 14, 0.5));
    EXPECT_EQ(o.flags, 11);
    EXPECT_EQ(spt_node_types(o)[3], 3);
    std::vector<std::string> m = fst_model_lines(prog(), stud(3, 14, 0.5));
    EXPECT_TRUE(fst_has(m, "class 1 contour 1 line (-3.75, 0) (-3.75, 1.5) (-1.25, 1.5) (3.25, 1.5) (14, 1.5) "
                           "(14, 0)"));
    EXPECT_TRUE(fst_has(m, "class 8 contour 3 line (-3.75, 0) (-3.75, 2.5) (14, 2.5) (14, 0)"));
    EXPECT_TRUE(fst_has(m, "class 2 solid 2 kind 1 contour 2 colour 7 value 0"));
}

TEST(DoubleEndStud, GoldenDumps)
{
    fst_expect_golden("rings", fst_run(prog(), 3, stud(22, 52, 2.5)), "stud13_3d.txt");
}
