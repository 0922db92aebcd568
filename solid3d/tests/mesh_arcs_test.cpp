/*
 * Checks how arcs are divided into segments: the count for a radius and sweep, the points and
 * marks written along the arc, and the chord error that results. The tests set the globals
 * mesh_circle_segs and mesh_small_arcs first, since the functions read their setting from there.
 */
#include <cmath>
#include <vector>

#include "solid3d/mesh/mesh_arcs.h"
#include "solid_fixture.h"

using namespace solid_test;

struct MeshArcs : Solids {};

TEST_F(MeshArcs, SmallArcsGetFewerSegments)
{
    mesh_small_arcs = 1;
    struct Case {
        int segs;
        double r;
        int full;
    } cases[] = {{32, 10, 16}, {32, 14, 24}, {32, 20, 32}, {32, 30, 32}, {64, 10, 32}, {64, 20, 64}};
    // With 32 set, radius 10 gets half the segments and radius 14 three quarters; from 20 on the
    // full count is kept.
    for (const Case& c : cases) {
        mesh_circle_segs = c.segs;
        ArcGeom a = {0, 0, c.r, 0, 360};
        int full = 0, n = 0;
        mesh_arc_segments(&a, &full, &n, mesh_small_arc_ref());
        EXPECT_EQ(full, c.full) << c.segs << " " << c.r;
        EXPECT_EQ(n, c.full);
    }
    set_inch();   // 21 mm in inches
    mesh_circle_segs = 32;
    // 10 / 25.4 inch is 10 mm, so the expected 16 is that of the first case: the limits follow the
    // drawing unit.
    ArcGeom a = {0, 0, 10 / 25.4, 0, 360};
    int full = 0, n = 0;
    mesh_arc_segments(&a, &full, &n, mesh_small_arc_ref());
    EXPECT_EQ(full, 16);
}

TEST_F(MeshArcs, CountsWithoutTheSmallArcSetting)
{
    mesh_circle_segs = 64;
    // A quarter of 64 segments is 16, which takes 17 points. Radius 3 is not reduced here.
    ArcGeom quarter = {0, 0, 3, 0, 90};
    std::vector<double> pts(2 * 66);
    int count = 0;
    mesh_arc_points(0, &count, pts.data(), &quarter, nullptr, mesh_small_arc_ref(), 0);
    EXPECT_EQ(count, 17);
    // One degree is less than a step of 360 / 64 = 5.625 degrees, yet one segment remains.
    ArcGeom degree = {0, 0, 100, 10, 11};
    int full, n;
    EXPECT_EQ(mesh_arc_segments(&degree, &full, &n, 0), 1);
    int out = 0;
    EXPECT_EQ(*mesh_circle_segments(&out, 21, 30), 64);
    // End angles no turn can reach (a damaged drawing): the most segments.
    const struct {
        double a1;
        int n;
    } wild[] = {{2.1e155, 64}, {-2.1e155, 1}, {std::nan(""), 64}};
    for (const auto& w : wild) {
        ArcGeom a = {0, 0, 100, 0, w.a1};
        EXPECT_EQ(mesh_arc_segments(&a, &full, &n, 0), w.n) << w.a1;
    }
}

TEST_F(MeshArcs, FullCircleMarksAndReversedPoints)
{
    ArcGeom c = {5, 5, 10, 0, 360};
    std::vector<double> pts(2 * 34);
    std::vector<uint8_t> marks(34);
    int count = 0;
    mesh_arc_points(0, &count, pts.data(), &c, marks.data(), 0, 1);
    // 32 segments give 33 points, the last repeating the first: pts[64] and pts[65] are point 32.
    ASSERT_EQ(count, 33);
    EXPECT_NEAR(pts[0], pts[64], 1e-9);
    EXPECT_NEAR(pts[1], pts[65], 1e-9);
    for (int k = 0; k < 33; k++) {
        // Bit 1 marks each quarter, 32 / 4 = 8 points apart, and bit 2 every second point.
        EXPECT_EQ((marks[k] & 1) != 0, k % 8 == 0) << k;
        EXPECT_EQ((marks[k] & 2) != 0, k % 2 == 0) << k;
    }
    ArcGeom arc = {0, 0, 10, 30, 120};
    std::vector<double> fwd(2 * 34), back(2 * 34);
    std::vector<uint8_t> mf(34), mb(34);
    int nf = 0, nb = 0;
    mesh_arc_points(0, &nf, fwd.data(), &arc, mf.data(), 0, 1);
    mesh_arc_points(2, &nb, back.data(), &arc, mb.data(), 0, 1);
    ASSERT_EQ(nf, nb);
    for (int k = 0; k < nf; k++) {
        EXPECT_EQ(fwd[2 * k], back[2 * (nf - 1 - k)]);
        EXPECT_EQ(mf[k], mb[nf - 1 - k]);
    }
    EXPECT_NEAR(fwd[0], 10 * std::cos(30 * 3.14159265358979323846 / 180), 1e-12);   // marks from the start
    // Both bits stand at 30 degrees, so the quarters are counted from the arc's start and not from
    // angle 0.
    EXPECT_EQ(mf[0], 3);
}

TEST_F(MeshArcs, MarkStepsOutsideTheTable)
{
    int q = -1, s = -1;
    mesh_quarter_marks(40, &q, &s);
    EXPECT_EQ(q, -1);
    EXPECT_EQ(s, -1);
    // The first step is a quarter of the count in whole numbers: 40 gives 10, 6 gives 1 and 72
    // gives 18.
    mesh_mark_steps(40, &q, &s);
    EXPECT_EQ(q, 10);
    EXPECT_EQ(s, 2);
    mesh_mark_steps(6, &q, &s);
    EXPECT_EQ(q, 1);
    EXPECT_EQ(s, 1);
    mesh_mark_steps(72, &q, &s);
    EXPECT_EQ(q, 18);
    EXPECT_EQ(s, 6);
}

TEST_F(MeshArcs, ChordDeviation)
{
    // A radius this small would give a deviation near zero; the coarse tolerance is the lower
    // limit.
    EXPECT_EQ(mesh_chord_deviation(0.001, 0), geo_tol_coarse);
    mesh_circle_segs = 64;
    // The height of the arc over one chord, r * (1 - cos(pi / n)): about 0.12 for radius 100 and
    // 64 segments. Radius 10 below is expected at 16.
    EXPECT_NEAR(mesh_chord_deviation(100, 0), 100 * (1 - std::cos(3.14159265358979323846 / 64)), 1e-12);
    EXPECT_NEAR(mesh_chord_deviation(10, 0), 10 * (1 - std::cos(3.14159265358979323846 / 16)), 1e-12);
    EXPECT_NEAR(mesh_chord_deviation(20, 1), 20 * (1 - std::cos(3.14159265358979323846 / 64)), 1e-12);
}
