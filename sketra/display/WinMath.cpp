/*
 * Supplies the rounding, angle, rotation and intersection arithmetic for drawing and picking, and
 * holds no changeable state. Angles are in degrees, from 0 along positive x and growing towards
 * positive y. Directions that are multiples of 45 degrees and rotations by quarter turns are
 * handled as exact cases, so horizontal, vertical and diagonal geometry stays free of
 * trigonometric error. For results beyond 32 bits there are two policies: RoundEvenI32 holds them
 * to the range, while RealToInt32 refuses them.
 */
#include "sketra/display/WinMath.h"

#include <cmath>

// The program's own radians-to-degrees factor: directions are compared and
// stored with it, so it must not be replaced by 180/pi.
static const double kDegPerRad = 57.29577951;
static const double kPi = 3.14159265358979323846;
static const double kInt32Max = 2147483647.0;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double RoundEven(double x) { return std::nearbyint(x); }

int32_t RoundEvenI32(double x) {
  double r = std::nearbyint(x);
  // Written as a negated comparison so that NaN lands here as well and gives INT32_MIN; casting
  // NaN to an integer is undefined.
  if (!(r >= -2147483648.0)) return INT32_MIN;
  if (r > kInt32Max) return INT32_MAX;
  return (int32_t)r;
}

double MidValue(double a, double b) { return (a + b) / 2; }
double AbsDiff(double a, double b) { return a >= b ? a - b : b - a; }
double Distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}
double ManhattanDistance(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) + std::fabs(y1 - y2);
}
void SwapInts(int32_t* a, int32_t* b) {
  int32_t t = *a;
  *a = *b;
  *b = t;
}
// Afterwards the first corner has the smaller x and the larger y: (5,1) and (2,9) become (2,9) and
// (5,1).
void SortBoxCorners(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  if (*x1 > *x2) SwapInts(x1, x2);
  if (*y1 < *y2) SwapInts(y1, y2);
}
void MidpointTowards(double* x, double* y, double x2, double y2) {
  *x = *x + std::fabs(*x - x2) / 2;
  *y = *y + std::fabs(*y - y2) / 2;
}
void MidpointTowardsInt(int32_t* x, int32_t* y, int32_t x2, int32_t y2) {
  *x = *x + RoundEvenI32(std::fabs((double)*x - x2) / 2);
  *y = *y + RoundEvenI32(std::fabs((double)*y - y2) / 2);
}
bool RealToInt32(int32_t* n, double x) {
  // The range is symmetric, so INT32_MIN is refused and an accepted value can be negated without
  // overflow. On failure n keeps its old value.
  if (!(x >= -kInt32Max && x <= kInt32Max)) return false;  // NaN fails too
  *n = (int32_t)std::nearbyint(x);
  return true;
}

// Returns the direction from the first point to the second, and 0 when they are equal.
double DirectionAngle(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) return 0;
  // Diagonals are answered directly, because atan times the shortened factor falls slightly short
  // of 45 and equality tests on directions would fail.
  if (std::fabs(dx) == std::fabs(dy)) {
    if (dx > 0) return dy > 0 ? 45 : 315;
    return dy > 0 ? 135 : 225;
  }
  if (dy == 0) return dx > 0 ? 0 : 180;
  if (dx == 0) return dy > 0 ? 90 : 270;
  // The angle to the x axis is found first and then placed in its quadrant: for dx -3 and dy 4 it
  // is about 53.13, which gives 126.87.
  double a = std::fabs(std::atan(dy / dx) * kDegPerRad);
  if (dx < 0 && dy > 0) return 180 - a;
  if (dx < 0 && dy < 0) return 180 + a;
  if (dx > 0 && dy < 0) return 360 - a;
  return a;
}

void AddAngle(double* a, double d) {
  // Adding ten full turns keeps the sum positive for moderately negative input, so fmod gives a
  // result from 0 up to 360: 0 and -30 give 3570, which reduces to 330.
  double s = *a + d + 3600;
  double whole = std::trunc(s);
  *a = std::fmod(whole, 360.0) + (s - whole);
}
double AddAngles(double a, double b) {
  AddAngle(&a, b);
  return a;
}
double NegateAngle(double a) { return std::fabs(a - 360); }
// Mirrors a direction left to right: 30 becomes 330, then 510, which reduces to 150.
double MirrorAngle(double a) { return AddAngles(std::fabs(a - 360), 180); }

// Handles arcs that cross 0: for 350 to 10 the end becomes 370, and 5 is tested as 365. Equal
// start and end mean a full turn.
bool AngleInArc(double start, double end, double a) {
  double e = start >= end ? end + 360 : end;
  if (a + 360 <= e) a += 360;
  return start <= a && a <= e;
}

// Equal angles give a length of 0 here, unlike the full turn they mean in AngleInArc.
double ArcLength(double radius, double start, double end) {
  double sweep = start > end ? end + 360 - start : end - start;
  return 2 * radius * kPi / 360 * sweep;
}

// Length of a line at this angle that rises by a: at 45 degrees, 1000 gives about 1414. A
// horizontal direction has no such length, and a itself is returned.
double SlantLength(double angle, double a) {
  double x = 0, y = a;
  RotatePoint(&x, &y, angle, 0, 0);
  double X = std::fabs(x), Y = std::fabs(y);
  if (X != 0) return std::sqrt(a * a + (Y / X * a) * (Y / X * a));
  return a;
}

// Quarter turns only swap and negate offsets and keep fractions; other angles round the result to
// whole units.
void RotatePoint(double* x, double* y, double angle, double cx, double cy) {
  double dx = *x - cx, dy = *y - cy;
  if (angle == 0 || angle == 360) return;
  if (angle == 90) {
    *x = cx - dy;
    *y = cy + dx;
  } else if (angle == 180) {
    *x = 2 * cx - *x;
    *y = 2 * cy - *y;
  } else if (angle == 270) {
    *x = cx + dy;
    *y = cy - dx;
  } else {
    double phi = angle * kPi / 180;
    double c = std::cos(phi), s = std::sin(phi);
    *x = RoundEven(cx + dx * c - dy * s);
    *y = RoundEven(cy + dx * s + dy * c);
  }
}

void MoveAlongAngle(double* x, double* y, double distance, double angle) {
  // The start is saved because the point is first moved along x and then turned about where it
  // began.
  double ox = *x, oy = *y;
  *x = RoundEven(*x + distance);
  RotatePoint(x, y, angle, ox, oy);
}

// Turns about (0,0), so callers subtract their centre first. Results beyond the range are held to
// it.
void RotatePointsInt(IntPoint* pts, int count, double angle) {
  if (count <= 0) return;
  double phi = angle * kPi / 180;
  double c = std::cos(phi), s = std::sin(phi);
  for (int i = 0; i < count; i++) {
    double x = pts[i].x, y = pts[i].y;
    if (angle == 90) {
      pts[i].x = RoundEvenI32(-y);
      pts[i].y = RoundEvenI32(x);
    } else if (angle == 180) {
      pts[i].x = RoundEvenI32(-x);
      pts[i].y = RoundEvenI32(-y);
    } else if (angle == 270) {
      pts[i].x = RoundEvenI32(y);
      pts[i].y = RoundEvenI32(-x);
    } else {
      pts[i].x = RoundEvenI32(x * c - y * s);
      pts[i].y = RoundEvenI32(x * s + y * c);
    }
  }
}

double InverseSlope(double x1, double y1, double x2, double y2) {
  // A horizontal line has no finite inverse slope; 0 avoids the division.
  if (y1 == y2) return 0;
  return (x2 - x1) / (y2 - y1);
}

// Turns the setup so that the line is level; vy is then its distance from the centre. With radius
// 5 and vy 3, the crossings lie 4 to either side. The line counts as endless, so they may fall
// beyond its two points, and a tangent gives the same point twice.
bool LineCircleIntersections(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, double cx,
                             double cy, double r, double lx1, double ly1, double lx2, double ly2) {
  double vx = lx1 - cx, vy = ly1 - cy;
  double theta = DirectionAngle(lx1, ly1, lx2, ly2);
  RotatePoint(&vx, &vy, AddAngles(0, -theta), 0, 0);
  if (std::fabs(vy) > r) return false;
  double d = std::sqrt(std::fabs(r * r - vy * vy));
  double ax = d, ay = vy, bx = -d, by = vy;
  RotatePoint(&ax, &ay, theta, 0, 0);
  RotatePoint(&bx, &by, theta, 0, 0);
  *x1 = RoundEvenI32(ax + cx);
  *y1 = RoundEvenI32(ay + cy);
  *x2 = RoundEvenI32(bx + cx);
  *y2 = RoundEvenI32(by + cy);
  return true;
}

static double HalfTurnReduced(double a) { return a > 180 ? a - 180 : a; }

// Intersects endless lines, not segments. A shared end point is returned at once, even when the
// lines are parallel.
bool LineIntersection(int32_t* x, int32_t* y, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
  if ((x1 == x3 && y1 == y3) || (x1 == x4 && y1 == y4)) {
    *x = x1;
    *y = y1;
    return true;
  }
  if ((x2 == x3 && y2 == y3) || (x2 == x4 && y2 == y4)) {
    *x = x2;
    *y = y2;
    return true;
  }
  // Opposite directions describe the same line, so 225 is compared as 45. The pair 0 and 180 stays
  // unequal here and is caught by the zero determinant.
  double a = HalfTurnReduced(DirectionAngle(x1, y1, x2, y2));
  double b = HalfTurnReduced(DirectionAngle(x3, y3, x4, y4));
  if (a == b) return false;
  double ax = (double)x2 - x1, ay = (double)y2 - y1;
  double bx = (double)x4 - x3, by = (double)y4 - y3;
  double det = ax * by - ay * bx;
  if (det == 0) return false;  // a degenerate line (two equal points)
  // t measures along the first line and may leave 0..1: (0,0)-(10,0) and (20,-5)-(20,5) give t = 2
  // and the point (20,0).
  double t = (((double)x3 - x1) * by - ((double)y3 - y1) * bx) / det;
  double px = x1 + t * ax, py = y1 + t * ay;
  int32_t ix = 0, iy = 0;
  if (!RealToInt32(&ix, px) || !RealToInt32(&iy, py)) return false;
  *x = ix;
  *y = iy;
  return true;
}

// Works with the first chord level and its midpoint as origin, so the centre lies on x = 0 and the
// second chord's bisector fixes its height. Points (0,0), (10,0), (10,10) give centre (5,5) and
// radius about 7.07.
bool ThreePointArc(int32_t* cx, int32_t* cy, double* start, double* end, double* radius,
                   double x1, double y1, double x2, double y2, double x3, double y3) {
  double theta = DirectionAngle(x1, y1, x2, y2);
  // Points in a straight line have no circle through them.
  if (DirectionAngle(x2, y2, x3, y3) == theta) return false;
  double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  double nx = (x2 + x3) / 2 - mx, ny = (y2 + y3) / 2 - my;
  double px = x2 - mx, py = y2 - my;
  double back = AddAngles(0, -theta);
  RotatePoint(&px, &py, back, 0, 0);
  RotatePoint(&nx, &ny, back, 0, 0);
  double k = InverseSlope(nx, ny, px, py);
  double ox = 0, oy = k * nx + ny;
  *radius = Distance(ox, oy, px, py);
  RotatePoint(&ox, &oy, theta, 0, 0);
  int32_t icx = 0, icy = 0;
  // The radius is already written by now; on failure only the centre and the angles keep their old
  // values.
  if (!RealToInt32(&icx, ox + mx) || !RealToInt32(&icy, oy + my)) return false;
  *cx = icx;
  *cy = icy;
  // The angles are ordered so that the arc runs counterclockwise through the second point. In the
  // example above, the third point lies to the left, so it runs from 225 to 45.
  if (ny > 0) {
    *start = DirectionAngle(icx, icy, x1, y1);
    *end = DirectionAngle(icx, icy, x3, y3);
  } else {
    *start = DirectionAngle(icx, icy, x3, y3);
    *end = DirectionAngle(icx, icy, x1, y1);
  }
  return true;
}

int32_t AddHeld(int32_t a, int32_t b) {
  // The sum is formed in 64 bits, where it can't overflow, and then held to the 32-bit range.
  int64_t s = (int64_t)a + b;
  return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : (int32_t)s;
}
