// Geometric helpers.
#include "pp_test_util.h"

#include <cmath>

// Checks the geometric helpers by calling them directly, without running a part body. Results come
// back through pointers or in the caller's array, so the outputs often start at a value such as 9
// or 99 to show that they were written. Units, origin and hatch spacing are globals shared by the
// helpers, which is why tests put units and origin back after changing them.
TEST(PartGeom, HatchSpacingForSize)
{
    struct Case {
        int mm;
        double size, spacing;
    } cases[] = {{1, 2.99, 0.5}, {1, 3, 0.8}, {1, 6, 1.0}, {1, 10, 1.0},
                 {1, 25, 2.5},   {0, 0.2, 0.8}, {0, 1, 2.54}};
    for (const Case& c : cases) {
        part_units_mm = c.mm;
        double s = 0;
        hatch_spacing_for_size(c.size, &s);
        EXPECT_DOUBLE_EQ(s, c.spacing) << c.size << (c.mm ? " mm" : " in");
    }
    part_units_mm = 1;
    // The argument is a size, not the spacing itself: 6.667 selects a spacing of 1.0.
    set_hatch_spacing(6.667);
    EXPECT_EQ(hatch_spacing, 1.0);
    set_hatch_spacing(0.35);
    EXPECT_EQ(hatch_spacing, 0.5);
}

TEST(PartGeom, CircleCrossings)
{
    // Centre (1, 0), radius 5. At y = 3 the half chord is 4, giving 1 + 4 and 1 - 4, larger first.
    // A tangent gives the same value twice and a miss gives two zeros.
    const double c[3] = {1, 0, 5};
    struct Case {
        double y, a, b;
    } cases[] = {{3, 5, -3}, {5, 1, 1}, {6, 0, 0}, {-3, 5, -3}};
    for (const Case& k : cases) {
        double a = 9, b = 9;
        circle_cross_horizontal(c, k.y, &a, &b);
        EXPECT_DOUBLE_EQ(a, k.a) << k.y;
        EXPECT_DOUBLE_EQ(b, k.b) << k.y;
    }
    const double v[3] = {0, 1, 5};
    double a = 9, b = 9;
    circle_cross_vertical(v, 3, &a, &b);
    EXPECT_DOUBLE_EQ(a, 5);
    EXPECT_DOUBLE_EQ(b, -3);
    circle_cross_vertical(v, 6, &a, &b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    set_origin(100, 10);
    circle_cross_vertical_at_origin(v, 3, &a, &b);
    // Only the y origin is added, 5 + 10; the x passed in stays relative to the circle. A miss
    // remains a plain 0.
    EXPECT_DOUBLE_EQ(a, 15);
    EXPECT_DOUBLE_EQ(b, 7);
    circle_cross_vertical_at_origin(v, 6, &a, &b);
    EXPECT_EQ(a, 0.0);
    set_origin(0, 0);
}

TEST(PartGeom, Hexagon)
{
    double p[14];
    hexagon_points(10, p);
    // The tolerance pins the factor 0.577: the exact 10 / sqrt(3) is 5.7735 and would fail. The
    // seventh point repeats the first to close the outline.
    const double want[14] = {-5.77, 0, -2.885, 5, 2.885, 5, 5.77, 0, 2.885, -5, -2.885, -5, -5.77, 0};
    for (int i = 0; i < 14; i++) EXPECT_NEAR(p[i], want[i], 1e-12) << i;
}

TEST(PartGeom, FindChar)
{
    const char* s = "a|b";
    EXPECT_EQ(find_char(s, '|'), s + 1);
    // Unlike strchr, a search for 0 does not find the terminator.
    EXPECT_EQ(find_char(s, 0), nullptr);
    EXPECT_EQ(find_last_char(s, 0), nullptr);
    EXPECT_EQ(find_char(s, 'x'), nullptr);
    const char* t = "a|b|c";
    EXPECT_EQ(find_last_char(t, '|'), t + 3);
}

TEST(PartGeom, LineCrossings)
{
    // line_cross meets P3P4 with the perpendicular to P1P2 through P1: in the first case y = 0
    // meets y = x + 2 at (-2, 0). line_cross_alt gives the crossing of the two lines themselves.
    struct Case {
        double lines[8];
        double x, y;
        bool alt;
    } cases[] = {
        {{0, 0, 0, 1, 0, 2, 4, 6}, -2, 0, false},   // vertical P1P2
        {{0, 0, 1, 1, 4, 0, 4, 9}, 4, -4, false},   // vertical P3P4
        {{0, 0, 1, 1, 0, 2, 2, 2}, -2, 2, false},   // general
        {{0, 0, 2, 0, 0, 1, 4, 3}, 0, 1, false},    // horizontal P1P2: its normal x = 0
        {{0, 0, 2, 2, 0, 2, 2, 0}, 1, 1, true},     // diagonals of a square
        {{3, 0, 3, 5, 0, 0, 1, 1}, 3, 3, true},     // vertical P1P2
        {{0, 0, 1, 1, 2, 0, 2, 5}, 2, 2, true},     // vertical P3P4
    };
    for (const Case& c : cases) {
        double x = 99, y = 99;
        (c.alt ? line_cross_alt : line_cross)(c.lines, &x, &y);
        EXPECT_DOUBLE_EQ(x, c.x) << c.lines[0] << " " << c.lines[2] << (c.alt ? " alt" : "");
        EXPECT_DOUBLE_EQ(y, c.y) << c.lines[0] << " " << c.lines[2] << (c.alt ? " alt" : "");
    }
}

TEST(PartGeom, Mirrors)
{
    double p[4] = {1, 2, 3, 4};
    mirror_y(2, p);
    EXPECT_EQ(p[1], -2);
    mirror_x(2, p);
    EXPECT_EQ(p[2], -3);
    set_origin(10, 20);
    double q[4] = {1, 2, 3, 4};
    mirror_x_about_origin(2, q);
    mirror_y_about_origin(2, q);
    // The result is origin minus value, 10 - 1 = 9, because the points are taken as relative to
    // the origin.
    EXPECT_EQ(q[0], 9);
    EXPECT_EQ(q[1], 18);
    EXPECT_EQ(q[2], 7);
    EXPECT_EQ(q[3], 16);
    set_origin(0, 0);
    double a = 1, b = 2;
    swap_doubles(&a, &b);
    EXPECT_EQ(a, 2);
}

TEST(PartGeom, ClampedRootAndTruncation)
{
    EXPECT_EQ(sqrt_clamped(-4), 0.0);
    EXPECT_EQ(sqrt_clamped(NAN), 0.0);
    EXPECT_EQ(sqrt_clamped(9), 3.0);
    EXPECT_EQ(trunc_to_int(10.39), 10);
    EXPECT_EQ(trunc_to_int(-2.7), -2);
    EXPECT_EQ(trunc_to_int(INFINITY), 0);
    EXPECT_EQ(trunc_to_int(NAN), 0);
    // Values outside the int range give 0, as a plain cast would be undefined.
    EXPECT_EQ(trunc_to_int(1e12), 0);
}
