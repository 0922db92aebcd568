// WinMath: the drafting program's 2D geometry.  Angles are float64 degrees
// counter-clockwise from +x, y up; taking a value to a whole number rounds
// halves to the even neighbour everywhere (RoundEven).
#pragma once
#include <cstdint>

// Nearest whole number, halves to the even neighbour (as the FPU does).
double RoundEven(double x);
int32_t RoundEvenI32(double x);  // caller guarantees the range

double MidValue(double a, double b);
double AbsDiff(double a, double b);
double Distance(double x1, double y1, double x2, double y2);
double ManhattanDistance(double x1, double y1, double x2, double y2);
void SwapInts(int32_t* a, int32_t* b);
void SortBoxCorners(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
void MidpointTowards(double* x, double* y, double x2, double y2);
void MidpointTowardsInt(int32_t* x, int32_t* y, int32_t x2, int32_t y2);
bool RealToInt32(int32_t* n, double x);
// a + b, held to the int32 range.
int32_t AddHeld(int32_t a, int32_t b);

double DirectionAngle(double x1, double y1, double x2, double y2);
void AddAngle(double* a, double d);
double AddAngles(double a, double b);
double NegateAngle(double a);
double MirrorAngle(double a);
bool AngleInArc(double start, double end, double a);
double ArcLength(double radius, double start, double end);
double SlantLength(double angle, double a);

void RotatePoint(double* x, double* y, double angle, double cx, double cy);
void MoveAlongAngle(double* x, double* y, double distance, double angle);
struct IntPoint {
  int32_t x;
  int32_t y;
};
void RotatePointsInt(IntPoint* pts, int count, double angle);

double InverseSlope(double x1, double y1, double x2, double y2);
bool LineCircleIntersections(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, double cx,
                             double cy, double r, double lx1, double ly1, double lx2, double ly2);
bool LineIntersection(int32_t* x, int32_t* y, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t x3, int32_t y3, int32_t x4, int32_t y4);
bool ThreePointArc(int32_t* cx, int32_t* cy, double* start, double* end, double* radius,
                   double x1, double y1, double x2, double y2, double x3, double y3);
