/*
 * Checks plane geometry helpers against worked values: directions and rotations in degrees, arcs,
 * rounding to int32_t and intersections. Results come back through pointers, and tests reuse the
 * same variables from call to call, so the order of statements within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sketra/display/WinMath.h"

static const double kPi = 3.14159265358979323846;

TEST(WinMathTest, DirectionAngle) {
  EXPECT_EQ(DirectionAngle(0, 0, -3, -3), 225.0);
  EXPECT_EQ(DirectionAngle(0, 0, 3, -3), 315.0);
  EXPECT_EQ(DirectionAngle(0, 0, 0, 5), 90.0);
  EXPECT_EQ(DirectionAngle(0, 0, -5, 0), 180.0);
  // Coincident points have no direction; the result is then 0.
  EXPECT_EQ(DirectionAngle(1, 1, 1, 1), 0.0);
  // The truncated degree factor, not 180/pi.
  EXPECT_DOUBLE_EQ(DirectionAngle(0, 0, 1, 0.0001), std::atan(0.0001) * 57.29577951);
  EXPECT_NEAR(DirectionAngle(0, 0, -1, 2), 180 - std::atan(2.0) * 57.29577951, 1e-12);
}

TEST(WinMathTest, RotateAndMove) {
  double x = 10, y = 0;
  // The exact turn gives 7.07 on both axes; the doubles come back holding whole numbers.
  RotatePoint(&x, &y, 45, 0, 0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 7);
  x = 10;
  y = 0;
  RotatePoint(&x, &y, 90, 0, 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 10);
  x = 3;
  y = 4;
  // About (1, 1) the offset (2, 3) turns to (3, -2), which gives (4, -1).
  RotatePoint(&x, &y, 270, 1, 1);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, -1);
  IntPoint p[2] = {{10, 0}, {0, 10}};
  RotatePointsInt(p, 2, 180);
  EXPECT_EQ(p[0].x, -10);
  EXPECT_EQ(p[1].y, -10);
  x = 0;
  y = 0;
  MoveAlongAngle(&x, &y, 1000, 90);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1000);
}

TEST(WinMathTest, AnglesAndArcs) {
  double a = 350;
  AddAngle(&a, 20);
  EXPECT_DOUBLE_EQ(a, 10);
  a = 10;
  AddAngle(&a, -20);
  EXPECT_DOUBLE_EQ(a, 350);
  EXPECT_DOUBLE_EQ(AddAngles(359.5, 0.75), 0.25);
  // The arc runs counterclockwise from 350 through 0 to 10, so 5 and 355 both lie inside.
  EXPECT_TRUE(AngleInArc(350, 10, 5));
  EXPECT_TRUE(AngleInArc(350, 10, 355));
  EXPECT_FALSE(AngleInArc(0, 90, 180));
  EXPECT_DOUBLE_EQ(NegateAngle(30), 330);
  EXPECT_DOUBLE_EQ(MirrorAngle(30), 150);
  EXPECT_NEAR(ArcLength(10, 350, 10), 2 * 10 * kPi / 360 * 20, 1e-9);
  EXPECT_DOUBLE_EQ(SlantLength(0, 5), 5);
}

TEST(WinMathTest, RealToInt32Range) {
  int32_t n = 5;
  EXPECT_TRUE(RealToInt32(&n, 2147483647.0));
  EXPECT_EQ(n, 2147483647);
  // Refused although it would round to the largest int32_t: the limit applies to the unrounded
  // value.
  EXPECT_FALSE(RealToInt32(&n, 2147483647.4));
  EXPECT_FALSE(RealToInt32(&n, -2147483647.4));
  EXPECT_FALSE(RealToInt32(&n, NAN));
  // The three refusals leave n as it was.
  EXPECT_EQ(n, 2147483647);
  // Halves go to the even neighbour: 2.5 to 2, -3.5 to -4.
  EXPECT_TRUE(RealToInt32(&n, 2.5));
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(RealToInt32(&n, -3.5));
  EXPECT_EQ(n, -4);
}

TEST(WinMathTest, Intersections) {
  int32_t x = 0, y = 0;
  // Parallel lines that share their first point still meet there.
  EXPECT_TRUE(LineIntersection(&x, &y, 5, 5, 10, 5, 5, 5, 20, 5));
  EXPECT_EQ(x, 5);
  EXPECT_FALSE(LineIntersection(&x, &y, 0, 0, 10, 0, 0, 5, 10, 5));
  EXPECT_TRUE(LineIntersection(&x, &y, 0, 0, 10, 10, 0, 10, 10, 0));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
  int32_t x1, y1, x2, y2;
  // Half the chord is sqrt(100^2 - 60^2) = 80; the point with the larger x comes first here.
  EXPECT_TRUE(LineCircleIntersections(&x1, &y1, &x2, &y2, 0, 0, 100, -500, 60, 500, 60));
  EXPECT_EQ(x1, 80);
  EXPECT_EQ(y1, 60);
  EXPECT_EQ(x2, -80);
  EXPECT_FALSE(LineCircleIntersections(&x1, &y1, &x2, &y2, 0, 0, 100, -500, 160, 500, 160));
}

TEST(WinMathTest, ThreePointArc) {
  int32_t cx = 0, cy = 0;
  double start = 0, end = 0, r = 0;
  // These points turn right, so the counterclockwise arc starts at the last point (0 degrees) and
  // ends at the first (180).
  ASSERT_TRUE(ThreePointArc(&cx, &cy, &start, &end, &r, 0, 0, 10000, 10000, 20000, 0));
  EXPECT_EQ(cx, 10000);
  EXPECT_EQ(cy, 0);
  EXPECT_NEAR(r, 9999.9, 0.15);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 180);
  // Turning left: start is the direction to P1.
  ASSERT_TRUE(ThreePointArc(&cx, &cy, &start, &end, &r, 20000, 0, 10000, 10000, 0, 0));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 180);
  // Points on one straight line determine no circle.
  EXPECT_FALSE(ThreePointArc(&cx, &cy, &start, &end, &r, 0, 0, 10, 0, 20, 0));
}
