/*
 * Stores, draws and picks circles and arcs, with angles in degrees. The Append functions write an
 * entity as records that end in a closing record. DrawBufferedArc passes the arc held in Ent to
 * DrawArcWithType, which cuts it into the dashes of its line type; DrawArcCore draws each piece as
 * a canvas circle, a dot or a chain of chords. The last chord chain stays in Chords, whose key
 * CirDataStart resets before any drawing. PickArc tests the arc in Ent and on a hit may move the
 * point to a snap position.
 */
#include "sketra/display/CirData.h"

#include <cmath>

#include "sketra/display/LineData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadfile.h"

ChordCache Chords;
int32_t LastPointX, LastPointY;

static const double kPi = 3.14159265358979323846;

void CirDataStart() {
  Chords = ChordCache{};
  Chords.r = -1;  // the first arc always computes
}

bool AppendCircle(int32_t cx, int32_t cy, uint8_t type, double radius) {
  CadRecord recs[3] = {MakeVertex(cx, cy, 0), MakeReal(REC_VALUE, radius),
                       MakeClosing(REC_CIRCLE, 3, type, 0)};
  if (!AppendRecords(WorkFileName, recs, 3)) {
    ReportFailure(kAddRecordFailed);
    return false;
  }
  return true;
}

bool AppendArc(int32_t cx, int32_t cy, uint8_t type, double radius, double start, double end) {
  // Equal angles mean a full turn and are stored as a circle, without angle records. The test is
  // exact, so 0 to 360 remains an arc.
  if (start == end) return AppendCircle(cx, cy, type, radius);
  CadRecord recs[5] = {MakeVertex(cx, cy, 0), MakeReal(REC_ANGLE, start), MakeReal(REC_ANGLE, end),
                       MakeReal(REC_VALUE, radius), MakeClosing(REC_ARC, 3, type, 0)};
  if (!AppendRecords(WorkFileName, recs, 5)) {
    ReportFailure(kAddRecordFailed);
    return false;
  }
  return true;
}

// World y grows upwards here, so top is the larger value. A box that just meets the edge of the
// window counts as touching.
bool BoxTouchesView(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const TScreenWindow& w = ScreenWindow;
  // The window keeps y negated: its world y range is -Bottom .. -Top.
  return left <= w.Right && right >= w.Left && bottom <= -w.Top && top >= -w.Bottom;
}

static bool SameTenThousandth(double a, double b) {
  // Compares to four decimals: 30.00001 and 30.00004 both round to 300000 and count as equal.
  return RoundEven(a * 10000) == RoundEven(b * 10000);
}

void DrawArcWithType(TCanvas* canvas, double cx, double cy, double r, double start, double end,
                     uint8_t type) {
  const LineTypeEntry& e = LineTypeOf(type);
  double P = e.period;
  // Without a period, in fast display, or when a period covers at most two screen pixels, the arc
  // is drawn solid in one piece.
  if (Header.fast_display || P <= 0 ||
      (P <= 2.0 * UnitsPerPixel && OutputMode == 0 && !ExportRunning)) {
    DrawArcCore(canvas, cx, cy, r, start, end, e.width);
    return;
  }
  // The sweep in degrees: 350 to 10 gives -340 + 360 = 20, and equal angles give 360.
  double s = end - start;
  if (start > end) s += 360;
  if (s == 0) s = 360;
  double U = 2 * kPi * r;
  if (!(U > 0)) return;
  if (P >= U || PatternTooFine(P, U * s / 360)) {
    DrawArcCore(canvas, cx, cy, r, start, end, e.width);
    return;
  }
  // At most six positions are used, the size of a; they are read in pairs, the start and end of
  // each dash.
  int n = e.count < 0 ? 0 : e.count > 6 ? 6 : e.count;
  // Lengths along the curve become angles: a period of 10 on a circumference of 200 is 18 degrees.
  // a[0] stays 0, so a dash begins at the start angle.
  double delta = P / U * 360;
  double a[6] = {};
  for (int k = 1; k < n; k++) a[k] = e.pos[k] / U * 360;
  for (double t = 0; t < s; t += delta) {
    for (int k = 0; k + 1 < n; k += 2) {
      double d1 = AddAngles(start + t + a[k], 360);
      double d2 = AddAngles(start + t + a[k + 1], 360);
      // This dash runs past the end of the arc. With a sweep of 20, a dash from 18 to 23 is cut to
      // 18..20, while one starting beyond 20 is dropped.
      if (t + a[k + 1] > s) {
        if (t + a[k] > s) return;
        DrawArcCore(canvas, cx, cy, r, d1, AddAngles(start + s, 360), e.width);
        return;
      }
      DrawArcCore(canvas, cx, cy, r, d1, d2, e.width);
    }
  }
}

void DrawArcCore(TCanvas* canvas, double cx, double cy, double r, double start, double end,
                 int32_t w) {
  const TScreenWindow& sw = ScreenWindow;
  int32_t rr = RoundEvenI32(r);
  if (!ExportRunning && !BoxTouchesView(RoundEvenI32(cx - rr), RoundEvenI32(cy + rr),
                                        RoundEvenI32(cx + rr), RoundEvenI32(cy - rr)))
    return;
  if ((OutputMode == 0 || OutputMode == 2) && !ExportRunning && sw.Width > 0 && sw.Height > 0) {
    int32_t pw = Header.fast_display ? 0 : (int32_t)std::trunc((double)w / sw.Width * sw.PaintWidth);
    double pr = RoundEven(r / sw.Width * sw.PaintWidth);
    bool full = (start == 0 && end == 360) || start == end || SameTenThousandth(start, end);
    // Only a full turn with a radius of at least one pixel and below half the paint width goes to
    // the canvas circle; the rest goes on to the dot or the chords.
    if (pr >= 1 && pr < sw.PaintWidth / 2 && full) {
      int16_t dx = (int16_t)RoundEven((cx - sw.Left) / sw.Width * sw.PaintWidth);
      int16_t dy = (int16_t)RoundEven((-cy - sw.Top) / sw.Height * sw.PaintHeight);
      CanvasCircle(canvas, dx, dy, (int16_t)pr, (int16_t)pw);
      return;
    }
  }
  if (UnitsPerPixel > r && OutputMode == 0 && !ExportRunning) {
    DrawDot(canvas, cx, cy);
    return;
  }
  if (!(cx == Chords.cx && cy == Chords.cy && r == Chords.r && start == Chords.start &&
        end == Chords.end)) {
    if (start == end || SameTenThousandth(start, end)) {
      // A sweep of 0 would put all points in one place, so a full turn is given as almost 360
      // degrees.
      start = 0;
      end = 359.9999;
    }
    double X = r, Y = 0;
    if (start != 0) {
      // This is start in radians; the test above keeps 360 / start from dividing by zero.
      double rad = 2 * kPi / (360 / start);
      X = r * std::cos(rad);
      Y = r * std::sin(rad);
    }
    double s = start > end ? 360 - start + end : end - start;
    double m = 0;
    if (OutputMode != 0) {
      double d = 2 * r / Header.scale * 0.0001;
      if (d > 11) d = 11;
      // For a full turn, d = 0.5 gives 63 chords, while d = 0.1 gives 13, raised to the minimum of
      // 20.
      m = RoundEven(kPi / 360 * s * d / 0.025);
      m = m < 20 ? 20 : m > 90 ? 90 : m;
    } else {
      double V = ViewZoom();
      if (Header.fast_display) V /= 16;
      // Chords follow the size in the view. For a full turn with V = 1000, r = 1000 gives 128, r =
      // 100 gives 64 and r = 40 gives 32. The limit of 180 also keeps count + 1 points within the
      // 256 places of the cache.
      if (2 * r > V) m = RoundEven(2 * r / V * 64 * s / 360);
      else if (20 * r < V) m = RoundEven(32 * s / 360);
      else m = RoundEven(64 * s / 360);
      m = m < 5 ? 5 : m > 180 ? 180 : m;
    }
    int count = (int)m;
    double step = 0.0174532 * s / count;
    // One fixed rotation leads from each point to the next, so sine and cosine are computed once.
    // X and Y stay unrounded; rounding them too would add up its error along the arc.
    double c = std::cos(step), sn = std::sin(step);
    Chords.x[0] = RoundEvenI32(X);
    Chords.y[0] = RoundEvenI32(Y);
    for (int i = 1; i <= count; i++) {
      double nx = X * c - Y * sn, ny = X * sn + Y * c;
      X = nx;
      Y = ny;
      Chords.x[i] = RoundEvenI32(X);
      Chords.y[i] = RoundEvenI32(Y);
    }
    Chords.count = (int16_t)(count + 1);
    Chords.cx = cx;
    Chords.cy = cy;
    Chords.r = r;
    Chords.start = start;
    Chords.end = end;
  }
  int32_t pen = Header.fast_display ? 0 : w;
  int32_t icx = RoundEvenI32(cx), icy = RoundEvenI32(cy);
  for (int i = 0; i + 1 < Chords.count; i++)
    DrawSolidSegment(canvas, icx + Chords.x[i], icy + Chords.y[i], icx + Chords.x[i + 1],
                     icy + Chords.y[i + 1], pen);
}

static void PointAtAngle(double cx, double cy, double r, double a, int32_t* x, int32_t* y) {
  double px = cx + r, py = cy;
  RotatePoint(&px, &py, a, cx, cy);
  *x = RoundEvenI32(px);
  *y = RoundEvenI32(py);
}

bool PickArc(int32_t* x, int32_t* y) {
  if (Ent.verts.count != 1 || Ent.angle_count != 2) return false;
  double cx = Ent.verts.x[0], cy = Ent.verts.y[0], r = Ent.value;
  double start = Ent.angle1, end = Ent.angle2;
  double D = Distance(*x, *y, cx, cy);
  // The point has to lie near the curve itself, strictly within PickTolerance on either side; a
  // point near the centre of a large arc is no hit.
  if (!(r - PickTolerance < D && D < r + PickTolerance)) return false;
  double phi = DirectionAngle(cx, cy, *x, *y);
  if (!AngleInArc(start, end, phi)) return false;
  Ent.picked = PickedEntity{};
  Ent.picked.kind = 6;
  Ent.picked.index = 1;
  Ent.picked.v[0] = (int32_t)cx;
  Ent.picked.v[1] = (int32_t)cy;
  Ent.picked.v[2] = RoundEvenI32(start);
  Ent.picked.v[3] = RoundEvenI32(end);
  Ent.picked.v[4] = RoundEvenI32(r);
  switch (Header.SnapMode) {
    case 1:
      *x = (int32_t)cx;
      *y = (int32_t)cy;
      break;
    case 2: {
      // The end with the shorter sweep to the picked direction wins: on an arc from 0 to 90, a
      // pick at 30 has 30 against 60 and snaps to the start.
      double dS = AddAngles(phi - start, 0), dE = AddAngles(end - phi, 0);
      PointAtAngle(cx, cy, r, dE > dS ? start : end, x, y);
      break;
    }
    case 4: {
      // An arc through 0 needs the extra 360: 350 to 20 gives 365, the direction of 5 degrees,
      // where the plain mean of 185 lies on the opposite side.
      double mid = start > end ? (start + end + 360) / 2 : (start + end) / 2;
      PointAtAngle(cx, cy, r, AddAngles(mid, 0), x, y);
      break;
    }
    case 5: {
      double qx = LastPointX, qy = LastPointY;
      double Dq = Distance(qx, qy, cx, cy);
      double R = RoundEven(r);
      // The tangent length from the last point: distance 5 and radius 3 give 4. fabs keeps the
      // root real when the last point lies inside the circle.
      double T = std::sqrt(std::fabs(Dq * Dq - R * R));
      double beta = DirectionAngle(qx, qy, cx, cy);
      double gamma = DirectionAngle(0, 0, T, R);
      // Both tangent points start at distance T to the right of the last point and are turned by
      // beta plus or minus gamma, the angle between tangent and centre line. The one nearer the
      // pick is taken.
      double ax = qx + T, ay = qy, bx = qx + T, by = qy;
      RotatePoint(&ax, &ay, AddAngles(beta, gamma), qx, qy);
      RotatePoint(&bx, &by, AddAngles(beta, -gamma), qx, qy);
      bool first = Distance(ax, ay, *x, *y) < Distance(bx, by, *x, *y);
      *x = RoundEvenI32(first ? ax : bx);
      *y = RoundEvenI32(first ? ay : by);
      break;
    }
    default:
      // Other snap modes still report the hit but leave the point where it was.
      break;
  }
  return true;
}

void DrawBufferedArc(TCanvas* canvas) {
  if (Ent.verts.count != 1 || Ent.angle_count != 2) return;
  DrawArcWithType(canvas, Ent.verts.x[0], Ent.verts.y[0], Ent.value, Ent.angle1, Ent.angle2,
                  LastClosing.bytes[4]);
}
