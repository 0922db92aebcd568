// The Woodruff key (woodruffkey01), run as the main program runs it.
#include "partprog/smallparts/tests/spt_test_runs.h"
#include "partprog/suite/pps_checks.h"

static FstProgram prog()
{
    return FstProgram{"smallparts", "woodruffkey01"};
}

// b, D, -, -, h1, e, rc, f: a 4 x 16 key, its flat face 1.5 above the shaft.
static std::vector<double> key(double h1 = 5, double e = 2, double f = 1.5)
{
    return {4, 16, 0, 0, h1, e, 0.25, f};
}

TEST(WoodruffKey, FullAndCutSegment)
{
    std::vector<std::string> full = fst_view_lines(prog(), key(), {0, 0});
    EXPECT_EQ(full, (std::vector<std::string>{"point c1 t1 l1 (0, 0)",
                                              "arc c7 t1 l0 centre (0, 3.5) r 8 194.477512..345.522488",
                                              "line c7 t1 l0 (7.745967, 1.5) (-7.745967, 1.5)"}));
    std::vector<std::string> cut = fst_view_lines(prog(), key(), {0, 1});
    EXPECT_EQ(cut, (std::vector<std::string>{"point c1 t1 l1 (0, 0)",
                                             "line c7 t1 l0 (7.745967, 1.5) (-7.745967, 1.5)",
                                             "arc c7 t1 l0 centre (0, 3.5) r 8 194.477512..241.044976",
                                             "arc c7 t1 l0 centre (0, 3.5) r 8 298.955024..345.522488",
                                             "line c7 t1 l0 (3.872983, -3.5) (-3.872983, -3.5)"}));
    std::vector<std::string> end = fst_view_lines(prog(), key(), {3, 1});
    EXPECT_EQ(end[1], "line c7 t1 l0 (-2, 0) (-2, 1.5) (2, 1.5) (2, -3.5) (-2, -3.5) (-2, 0)");
    EXPECT_EQ(end[2], "hatch c1 t1 l0 angle 45 spacing 0.8");
    std::vector<std::string> full_end = fst_view_lines(prog(), key(), {3, 0});
    EXPECT_EQ(full_end[1], "arc c7 t1 l0 centre (-1.75, -4.25) r 0.25 180..270");
    EXPECT_EQ(full_end[3], "line c7 t1 l0 (-1.75, -4.5) (1.75, -4.5)");
    EXPECT_EQ(pph_count_types(fst_view(prog(), key(), {3, 0}))[10], 1);
}

TEST(WoodruffKey, ViewsAboveTheShaftIgnoreTheVariant)
{
    for (int view : {1, 2}) {
        std::vector<uint8_t> v0 = fst_run(prog(), 2, key(), {view, 0});
        EXPECT_EQ(fst_run(prog(), 2, key(), {view, 1}), v0) << view;
    }
    std::vector<std::string> above = fst_view_lines(prog(), key(), {1, 0});
    EXPECT_EQ(above[1], "arc c7 t1 l0 centre (0, 3.5) r 8 194.477512..205.94448");
    EXPECT_EQ(above[2], "arc c7 t1 l0 centre (0, 3.5) r 8 334.05552..345.522488");
    EXPECT_EQ(fst_view_lines(prog(), key(), {2, 0})[1], "line c7 t1 l0 (-2, 0) (-2, 1.5) (2, 1.5) (2, 0)");
    // A view code outside '0' to '3': the point alone; a variant outside '0'
    // and '1': nothing at all.
    EXPECT_EQ(fst_view_lines(prog(), key(), {6, 0}), (std::vector<std::string>{"point c1 t1 l1 (0, 0)"}));
    EXPECT_TRUE(fst_view_lines(prog(), key(), {0, 2}).empty());
}

TEST(WoodruffKey, CutThatMissesTheArcIsTheFullKey)
{
    // e + h1 = R: the cut leaves the full segment, in every view and in 3D.
    for (int view : {0, 1, 2, 3})
        EXPECT_EQ(fst_run(prog(), 2, key(6), {view, 1}), fst_run(prog(), 2, key(6), {view, 0})) << view;
    EXPECT_EQ(fst_run(prog(), 3, key(6), {0, 1}), fst_run(prog(), 3, key(6), {0, 0}));
}

TEST(WoodruffKey, CavityAndKey)
{
    for (int variant : {0, 1}) {
        std::vector<uint8_t> b = fst_run(prog(), 3, key(), {0, variant});
        std::vector<std::string> faults;
        PpsSolidCounts solids;
        pps_check_3d(b, &faults, &solids);
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults[0]);
        EXPECT_EQ(solids.by_class[8], 1);
        EXPECT_EQ(solids.by_class[1], 1);
        PphOutput3D o;
        ASSERT_TRUE(pph_decode_3d(b, &o));
        EXPECT_EQ(o.flags, 9);
    }
    std::vector<std::string> m = fst_lines(fst_run(prog(), 3, key(), {0, 1}));
    // Class 8 holds the full segment also for the cut key; extruded by b.
    EXPECT_TRUE(fst_has(m, "class 8 contour 1 arc centre (0, 3.5) r 8 194.477512..345.522488"));
    EXPECT_TRUE(fst_has(m, "class 8 solid 1 kind 2 contour 1 colour 7 value 4"));
    EXPECT_TRUE(fst_has(m, "class 1 contour 2 line (3.872983, -3.5) (-3.872983, -3.5)"));
    // Another variant: class 1 announced, the cavity alone.
    std::vector<std::string> other = fst_lines(fst_run(prog(), 3, key(), {0, 4}));
    EXPECT_EQ(other.size(), 3u);
    EXPECT_EQ(other[0], "class 8 solid 1 kind 2 contour 1 colour 7 value 4");
}

// Sizes that give no angle write nothing where the angle is needed.
TEST(WoodruffKey, NoArcWithoutAnAngle)
{
    // e + f above R: the view above the shaft has no crossing with y = 0.
    std::vector<double> high = key(5, 2, 7);
    EXPECT_TRUE(fst_view_lines(prog(), high, {1, 0}).empty());
    EXPECT_EQ(fst_view_lines(prog(), high, {0, 0}).size(), 3u);  // the side view needs no beta
    // e above R: neither side view nor a solid; the end views need no angle.
    std::vector<double> far = key(1, 9, 0.5);
    for (int variant : {0, 1}) {
        EXPECT_TRUE(fst_view_lines(prog(), far, {0, variant}).empty());
        EXPECT_TRUE(fst_view_lines(prog(), far, {1, variant}).empty());
        EXPECT_FALSE(fst_view_lines(prog(), far, {2, variant}).empty());
        EXPECT_FALSE(fst_view_lines(prog(), far, {3, variant}).empty());
        std::vector<uint8_t> m = fst_run(prog(), 3, far, {0, variant});
        EXPECT_EQ(m.size(), 20u);
    }
    for (const std::vector<double>& row : {high, far})
        for (int mode : {2, 3})
            for (int view : {0, 1, 2, 3})
                EXPECT_TRUE(fst_all_finite(fst_run(prog(), mode, row, {view, 1})));
}
