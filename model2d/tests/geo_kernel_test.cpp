#include "model2d/geo_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/con_reader.h"
#include "core/util_entity.h"

namespace {

struct MmTolerances : ::testing::Test {
    void SetUp() override
    {
        geo_tol_point = 0.001;
        geo_tol_coarse = 0.01;
        geo_tol_zero = 1e-5;
        sol_tol_dist = 1e-4;
        geo_tol_end = 0.001;
        sys_go_on = 1;
    }
};

using GeoLines = MmTolerances;
using GeoCircles = MmTolerances;
using GeoArcs = MmTolerances;

TEST_F(GeoLines, ParallelLimitIsInclusive)
{
    // D = (ay2-ay1)(bx1-bx2) - (by2-by1)(ax1-ax2): A along x of length 1, B of
    // direction (1, eps) gives |D| = eps.
    double x = 7, y = 7;
    Seg2 a = {0, 0, 1, 0};
    Seg2 b = {0, 0, 1, 1e-5};
    EXPECT_EQ(geo_isect_lines2(&a, &b, &x, &y), -1);
    EXPECT_EQ(x, 7);
    b.y2 = 1.0000001e-5;
    EXPECT_EQ(geo_isect_lines2(&a, &b, &x, &y), 0);
    EXPECT_NEAR(y, 0, 1e-9);
    EXPECT_NEAR(x, 0, 1e-9);
}

TEST_F(GeoLines, BoundedVariantsReportDifferently)
{
    Seg2 a = {0, 0, 10, 0}, par = {0, 1, 10, 1};
    double x, y;
    uint8_t flag = 5;
    // Parallel: geo_isect_segs keeps sys_go_on and clears its flag, the other
    // two clear sys_go_on and keep the flag.
    sys_go_on = 1;
    geo_isect_segs(&a, &par, &x, &y, &flag);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(flag, 0);
    flag = 5;
    geo_isect_line_seg(&a, &par, &x, &y, &flag);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(flag, 5);
    sys_go_on = 1;
    geo_isect_segs_tol(&a, &par, &x, &y, &flag);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(flag, 5);

    // Crossing inside both.
    Seg2 b = {5, -5, 5, 5};
    geo_isect_segs(&a, &b, &x, &y, &flag);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(flag, 1);
    EXPECT_NEAR(x, 5, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);

    // A point just beyond an end of B: accepted by geo_isect_segs while the
    // squared distance to the far end stays within L^2 + 10 tol_end.
    Seg2 c = {5, 0.0001, 5, 10};   // L^2 ~ 99.998
    geo_isect_segs(&a, &c, &x, &y, &flag);
    EXPECT_EQ(flag, 1);
    geo_isect_segs_tol(&a, &c, &x, &y, &flag);
    EXPECT_EQ(flag, 0);   // the strict test allows only L^2 + tol_end
}

TEST_F(GeoLines, StrictEndTestRejectsEquality)
{
    // Point P at distance^2 exactly L^2 + tol from an end is refused by the
    // strict test.  Segment B from (0,0) to (0,1) and the line y = -s with
    // s^2 = 1 + sol_tol_dist - 1 ... use numbers exact in binary.
    sol_tol_dist = 0.25;
    Seg2 line = {-1, -0.5, 1, -0.5};
    Seg2 b = {0, 0, 0, 1};   // L^2 = 1; P = (0, -0.5): d^2 to (0,1) = 2.25
    double x, y;
    uint8_t flag = 0;
    geo_isect_line_seg(&line, &b, &x, &y, &flag);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(flag, 0);   // 2.25 < 1.25 fails
    sol_tol_dist = 1.25;  // 2.25 < 2.25 still fails: strict
    geo_isect_line_seg(&line, &b, &x, &y, &flag);
    EXPECT_EQ(flag, 0);
    sol_tol_dist = 1.2500001;
    geo_isect_line_seg(&line, &b, &x, &y, &flag);
    EXPECT_EQ(flag, 1);
}

TEST_F(GeoLines, SmallKernels)
{
    Seg2 zero = {3, 4, 3, 4};
    EXPECT_EQ(geo_seg_angle(&zero), 0.0);
    double fx = 9, fy = 9;
    EXPECT_EQ(geo_foot_point(1, 1, &zero, &fx, &fy), -1);
    EXPECT_EQ(fx, 9);
    Seg2 l = {0, 0, 10, 10};
    EXPECT_EQ(geo_foot_point(0, 10, &l, &fx, &fy), 0);
    EXPECT_NEAR(fx, 5, 1e-12);
    EXPECT_NEAR(fy, 5, 1e-12);

    double a = -800;
    geo_norm_deg(&a);
    EXPECT_DOUBLE_EQ(a, -80);
    a = 400;
    geo_norm_deg(&a);
    EXPECT_DOUBLE_EQ(a, 400);

    double deg = 1;
    geo_angle_between(1, 1, 1, 1, 5, 0, &deg);
    EXPECT_EQ(deg, 0);
    geo_angle_between(1, 0, 0, 0, 0, -1, &deg);   // 0 and 270 degrees: 90
    EXPECT_NEAR(deg, 90, 1e-12);
    geo_angle_between(1, 1, 0, 0, -1, 1, &deg);
    EXPECT_NEAR(deg, 90, 1e-12);

    Seg2 base = {0, 0, 10, 0};
    EXPECT_EQ(geo_same_side(1, 1, 8, 3, &base), 1);
    EXPECT_EQ(geo_same_side(1, 1, 8, -3, &base), 0);

    Pt2 pts[2] = {{1, 0}, {0, 0}};
    geo_rotate_pts(2, 10, 20, std::acos(-1.0) / 2, pts);
    EXPECT_NEAR(pts[0].x, 10, 1e-12);
    EXPECT_NEAR(pts[0].y, 21, 1e-12);
    EXPECT_NEAR(pts[1].x, 10, 1e-12);
    EXPECT_NEAR(pts[1].y, 20, 1e-12);
    geo_rotate_pts(0, 10, 20, 1.0, pts);
    EXPECT_NEAR(pts[0].x, 10, 1e-12);

    EXPECT_EQ(geo_angle_eq_01(0.0, 0.09), 1);
    EXPECT_EQ(geo_angle_eq_01(0.0, 0.2), 0);
    EXPECT_EQ(geo_angle_eq(0.0, 2 * std::acos(-1.0)), 1);
    EXPECT_EQ(geo_angle_eq_001(0.0, 0.002), 0);
}

TEST_F(GeoLines, TextNonblankAndUnits)
{
    static EntityRecord e;
    std::memset(&e, 0, sizeof e);
    e.type = ENT_TEXT | 0x800;
    e.n_text = 4;
    std::memcpy(e.text, "  \0 ", 4);
    EXPECT_EQ(ent_text_nonblank(&e), 0);
    e.text[1] = '\t';
    EXPECT_EQ(ent_text_nonblank(&e), 1);
    e.type = ENT_LINE;
    e.text[1] = ' ';
    EXPECT_EQ(ent_text_nonblank(&e), 1);

    int32_t kept = drw_header[DRW_HDR_UNITS];
    drw_header[DRW_HDR_UNITS] = 0;
    EXPECT_EQ(drw_is_inch(), 1);
    drw_header[DRW_HDR_UNITS] = 1;
    EXPECT_EQ(drw_is_inch(), 0);
    drw_header[DRW_HDR_UNITS] = kept;
}

TEST_F(GeoCircles, TouchingCirclesGiveOnePoint)
{
    ArcGeom c1 = {0, 0, 5, 0, 360}, c2 = {10, 0, 5, 0, 360};
    double x1, y1, x2, y2;
    sys_go_on = 1;
    geo_isect_circles(&c1, &c2, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x1, 5, 1e-9);
    EXPECT_NEAR(y1, 0, 1e-9);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);

    // Just apart: still touching through the tie rule; both points are the
    // midpoint of the two computed points.
    c2.cx = 10 + 0.5e-5;
    geo_isect_circles(&c1, &c2, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    EXPECT_NEAR(x1, 5, 1e-5);
    EXPECT_EQ(geo_isect_circ_circ2(&c1, &c2, &x1, &y1, &x2, &y2), 0);

    c2.cx = 10.1;
    EXPECT_EQ(geo_isect_circ_circ2(&c1, &c2, &x1, &y1, &x2, &y2), -1);
    geo_isect_circles(&c1, &c2, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 0);
}

TEST_F(GeoCircles, CrossingAndConcentric)
{
    ArcGeom c1 = {0, 0, 5, 0, 360}, c2 = {6, 0, 5, 0, 360};
    double x1, y1, x2, y2;
    geo_isect_circles(&c1, &c2, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x1, 3, 1e-12);
    EXPECT_NEAR(std::fabs(y1), 4, 1e-12);
    EXPECT_NEAR(y1, -y2, 1e-12);

    ArcGeom near = {0.0005, 0, 3, 0, 360};
    geo_isect_circles(&c1, &near, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 0);   // closer than geo_tol_point
    uint8_t f1 = 0, f2 = 0;
    sys_go_on = 1;
    ArcGeom same = {0, 0, 3, 0, 360};
    geo_isect_arc_arc(&c1, &same, &x1, &y1, &x2, &y2, &f1, &f2);
    EXPECT_EQ(sys_go_on, 0);   // exactly equal centres
    sys_go_on = 1;
    geo_isect_arc_arc(&c1, &near, &x1, &y1, &x2, &y2, &f1, &f2);
    EXPECT_EQ(sys_go_on, 0);   // centres differ, but circles 3 and 5 do not meet
}

TEST_F(GeoCircles, LineKernels)
{
    ArcGeom c = {0, 0, 5, 0, 90};
    double x1, y1, x2, y2;
    uint8_t f1, f2;
    // Just outside by half geo_tol_zero: the foot point twice.
    Seg2 touch = {-10, 5 + 0.5e-5, 10, 5 + 0.5e-5};
    sys_go_on = 7;
    geo_isect_line_circle(&touch, &c, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 7);
    EXPECT_NEAR(x1, 0, 1e-12);
    EXPECT_EQ(y1, y2);
    geo_isect_line_arc(&touch, &c, &x1, &y1, &x2, &y2, &f1, &f2);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 0);

    // Through the centre: along the line, then opposite.
    Seg2 through = {-10, 0, 10, 0};
    geo_isect_line_circle(&through, &c, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_NEAR(x1, 5, 1e-12);
    EXPECT_NEAR(x2, -5, 1e-12);

    Seg2 miss = {-10, 6, 10, 6};
    EXPECT_EQ(geo_isect_line_circ2(&miss, &c, &x1, &y1, &x2, &y2), -1);
    geo_isect_line_circle(&miss, &c, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 0);

    // A segment crossing the circle twice: the crossing nearer its first point first.
    Seg2 seg = {10, 3, -10, 3};
    geo_isect_seg_arc(&seg, &c, &x1, &y1, &x2, &y2, &f1, &f2);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 1);
    EXPECT_NEAR(x1, 4, 1e-12);
    EXPECT_NEAR(x2, -4, 1e-12);

    // Arc 0..90: only the crossing at (4, 3) is on it.
    geo_isect_line_arc(&seg, &c, &x1, &y1, &x2, &y2, &f1, &f2);
    EXPECT_EQ(f1 + f2, 1);
    geo_isect_line_arc_h(&seg, &c, &x1, &y1, &x2, &y2, &f1, &f2);
    EXPECT_EQ(f1 + f2, 1);
}

TEST_F(GeoCircles, NegativeRadiusArcIsHandedBackUnchanged)
{
    const ArcGeom orig = {1, 2, -5, 90, 0};
    ArcGeom a = orig, other = {4, 2, 3, 0, 360};
    Seg2 l = {-10, 2, 10, 2};
    double x1, y1, x2, y2, ox, oy;
    uint8_t f1 = 0, f2 = 0;
    geo_isect_line_arc(&l, &a, &x1, &y1, &x2, &y2, &f1, &f2);
    EXPECT_EQ(f1 + f2, 1);   // the arc 0..90 contains only (6, 2)
    geo_isect_seg_arc(&l, &a, &x1, &y1, &x2, &y2, &f1, &f2);
    geo_isect_line_arc_h(&l, &a, &x1, &y1, &x2, &y2, &f1, &f2);
    geo_isect_arc_arc(&a, &other, &x1, &y1, &x2, &y2, &f1, &f2);
    geo_isect_arc_arc_h(&a, &other, &x1, &y1, &x2, &y2, &f1, &f2);
    geo_tangent_pts(&a, 20, 2, &x1, &y1, &x2, &y2);
    geo_circle_toward(9, 9, &a, &ox, &oy);
    EXPECT_EQ(std::memcmp(&a, &orig, sizeof a), 0);
}

TEST_F(GeoCircles, TangentsAndToward)
{
    ArcGeom c = {0, 0, 5, 0, 360};
    double x1, y1, x2, y2;
    sys_go_on = 1;
    geo_tangent_pts(&c, 10, 0, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 1);
    // Tangent points are on the circle with the radius perpendicular to P.
    EXPECT_NEAR(x1 * x1 + y1 * y1, 25, 1e-9);
    EXPECT_NEAR(x1 * (10 - x1) + y1 * (0 - y1), 0, 1e-9);
    EXPECT_NEAR(x2, x1, 1e-9);
    EXPECT_NEAR(y2, -y1, 1e-9);
    geo_tangent_pts(&c, 1, 0, &x1, &y1, &x2, &y2);
    EXPECT_EQ(sys_go_on, 0);

    double ox, oy;
    EXPECT_EQ(geo_circle_toward(0, 0.0005, &c, &ox, &oy), 1);
    EXPECT_DOUBLE_EQ(ox, 5);
    EXPECT_DOUBLE_EQ(oy, 0);
    EXPECT_EQ(geo_circle_toward(0, -3, &c, &ox, &oy), 0);
    EXPECT_NEAR(oy, -5, 1e-12);
}

TEST_F(GeoArcs, ThroughThreePoints)
{
    Pt2 p[3] = {{0, 0}, {1, 1}, {2, 0}};
    ArcGeom a = {};
    geo_arc_3pts(p, &a);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_NEAR(a.cx, 1, 1e-12);
    EXPECT_NEAR(a.cy, 0, 1e-12);
    EXPECT_NEAR(a.r, 1, 1e-12);
    EXPECT_NEAR(a.a0, 0, 1e-9);
    EXPECT_NEAR(a.a1, 180, 1e-9);

    Pt2 rev[3] = {{2, 0}, {1, 1}, {0, 0}};
    geo_arc_3pts(rev, &a);
    EXPECT_NEAR(a.a0, 0, 1e-9);
    EXPECT_NEAR(a.a1, 180, 1e-9);

    Pt2 lower[3] = {{1, 0}, {0, -1}, {-1, 0}};
    geo_arc_3pts(lower, &a);
    EXPECT_NEAR(a.a0, 180, 1e-9);
    EXPECT_NEAR(a.a1, 360, 1e-9);

    Pt2 wrap[3] = {{0, 1}, {1, 0}, {0, -1}};
    geo_arc_3pts(wrap, &a);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_NEAR(a.a0, 270, 1e-9);
    EXPECT_NEAR(a.a1, 450, 1e-9);

    Pt2 line[3] = {{0, 0}, {1, 0}, {2, 0}};
    geo_arc_3pts(line, &a);
    EXPECT_EQ(sys_go_on, 0);
}

TEST_F(GeoArcs, SpacingLimitsAndFit)
{
    Pt2 close[3] = {{0, 0}, {0.005, 0.0}, {1, 1}};
    double c[3];
    sys_go_on = 0;
    EXPECT_EQ(geo_circle_3pts(close, c), -1);
    EXPECT_EQ(sys_go_on, 0);   // kept as it was
    EXPECT_EQ(geo_circle_3pts2(close, c), -1);
    ArcGeom a;
    geo_arc_3pts(close, &a);
    EXPECT_EQ(sys_go_on, 1);

    Pt2 p[3] = {{0, 0}, {1, 1}, {2, 0}};
    sys_go_on = 0;
    EXPECT_EQ(geo_circle_3pts(p, c), 1);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(geo_circle_3pts2(p, c), 0);
    EXPECT_NEAR(c[2], 1, 1e-12);

    // Middle point off the chord by h: fails below 0.001 r.
    double R = 1000.0;
    auto fit = [&](double h) {
        // Chord from (-L, 0) to (L, 0), middle at (0, h) on a circle of radius R.
        double L = std::sqrt(2 * R * h - h * h);
        Pt2 q[3] = {{-L, 0}, {0, h}, {L, 0}};
        ArcGeom out;
        geo_arc_3pts_fit(q, &out);
        return (int)sys_go_on;
    };
    // With three points on a circle of radius R the distance h of the middle
    // point from the chord through points 1 and 3 equals the sagitta.
    EXPECT_EQ(fit(0.0009 * R), 0);
    EXPECT_EQ(fit(0.0011 * R), 1);
}

TEST_F(GeoArcs, SetEndAndEndPoint)
{
    ArcGeom a = {0, 0, 2, 90, 180};
    geo_arc_set_end(&a, 1, 1, 1);
    EXPECT_NEAR(a.a1, 405, 1e-9);
    ArcGeom b = {0, 0, 2, 90, 180};
    geo_arc_set_end(&b, 1, -1, 0);   // q = 315 > a1: a1 + 360
    EXPECT_NEAR(b.a0, 315, 1e-9);
    EXPECT_NEAR(b.a1, 540, 1e-9);

    ArcGeom n = {0, 0, -2, 180, 90};
    double x, y;
    geo_arc_end_pt(&n, &x, &y, 0);
    EXPECT_NEAR(x, -2, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
}

struct NormCase {
    double r, a0, a1;
    double er, e0, e1;
    int full;
};

TEST_F(GeoArcs, NormalForm)
{
    const NormCase cases[] = {
        {1, -90, 90, 1, 270, 450, 0},
        {1, 370, 380, 1, 10, 20, 0},
        {1, 10, 370, 1, 0, 360, 1},
        {1, 0, 720, 1, 0, 360, 1},
        {1, 45, 45, 1, 0, 360, 1},
        {1, 200, 100, 1, 100, 200, 0},
        {-1, 10, 370, 1, 0, 360, 1},
        {-1, 0, 0, -1, 0, 360, 1},
        {-1, 90, 0, -1, 90, 0, 0},
    };
    for (const NormCase& c : cases) {
        ArcGeom a = {0, 0, c.r, c.a0, c.a1};
        int full = geo_arc_norm(&a);
        SCOPED_TRACE(::testing::Message() << c.r << " " << c.a0 << ".." << c.a1);
        EXPECT_EQ(full, c.full);
        EXPECT_DOUBLE_EQ(a.r, c.er);
        EXPECT_NEAR(a.a0, c.e0, 1e-9);
        EXPECT_NEAR(a.a1, c.e1, 1e-9);
    }
}

}  // namespace
