/*
 * Stores, draws, picks and explodes dimensions given by two measured points, a text point and a
 * kind. DimensionGeometry orders the measured points, turns all three so that the dimension line
 * is level, lays out lines, arrows and text there, and turns the result back. DrawDimension and
 * ExplodeDimension both take their points from it, so the exploded pieces lie where the dimension
 * was drawn. PickDimension makes the same turn but tests a simpler outline of three segments.
 * Drawing from the buffer, picking and exploding need three vertices in Ent and the kind in
 * LastClosing.
 */
#include "sketra/display/LdimData.h"

#include <cmath>

#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"

bool AppendDimension(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     uint8_t kind) {
  CadRecord recs[4] = {MakeVertex(x0, y0, 0), MakeVertex(x1, y1, 0), MakeVertex(x2, y2, 0),
                       MakeClosing(REC_DIMENSION, 2, kind, 0)};
  if (!AppendRecords(WorkFileName, recs, 4)) {
    ReportFailure(kAddRecordFailed);
    return false;
  }
  return true;
}

// A is the measured point the dimension starts from.
static void OrderMeasured(IntPoint p0, IntPoint p1, uint8_t kind, IntPoint* a, IntPoint* b) {
  // Vertical dimensions start from the lower point, the others from the left one, or from the
  // lower one when x is equal. The layout thus does not depend on which point was given first.
  bool p1_first;
  if (kind == DIM_VERTICAL) p1_first = p1.y < p0.y;
  else p1_first = p1.x < p0.x || (p1.x == p0.x && p1.y < p0.y);
  *a = p1_first ? p1 : p0;
  *b = p1_first ? p0 : p1;
}

static double FrameAngle(uint8_t kind, double theta) {
  if (kind == DIM_VERTICAL) return 270;
  if (kind == DIM_HORIZONTAL) return 0;
  return AddAngles(360, -theta);
}

// Undoes FrameAngle: 270 and 90 make a full turn, and theta cancels -theta. A change to one needs
// the matching change to the other.
static double BackAngle(uint8_t kind, double theta) {
  if (kind == DIM_VERTICAL) return 90;
  if (kind == DIM_HORIZONTAL) return 0;
  return theta;
}

static void Turn(IntPoint* p, int n, double angle) {
  if (angle != 0) RotatePointsInt(p, n, angle);
}

DimGeometry DimensionGeometry(IntPoint p0, IntPoint p1, IntPoint p2, uint8_t kind,
                              std::string* text) {
  DimGeometry g = {};
  // An empty text is filled with the measured length, and the caller gets it back through the
  // pointer. Points (0,0) and (30,40) measure 30 horizontally, 40 vertically and 50 otherwise.
  if (text->empty()) {
    double len;
    if (kind == DIM_HORIZONTAL) len = std::fabs((double)p0.x - p1.x);
    else if (kind == DIM_VERTICAL) len = std::fabs((double)p0.y - p1.y);
    else len = Distance(p0.x, p0.y, p1.x, p1.y);
    *text = FormatLength(len);
  }
  int32_t hw = TextWidth(text->c_str(), 2) / 2;
  int32_t ht = TextHeight(2);
  IntPoint A, B;
  OrderMeasured(p0, p1, kind, &A, &B);
  double theta = DirectionAngle(A.x, A.y, B.x, B.y);

  // Half of the opening left for the text in the dimension line, counted from the text point to
  // each side. Text along the line needs half its width, level text on a vertical line half its
  // height.
  int32_t G;
  if (Header.dim_aligned || kind == DIM_HORIZONTAL) {
    G = TextGap + hw;
  } else if (kind == DIM_VERTICAL) {
    G = TextGap + ht / 2;
  } else {
    // A sloping line leaves the level text box through its top or its side. With hx 30 and hy 10,
    // 45 degrees gives f = 14.1, below the half diagonal of 31.6, so G is 14; at 10 degrees f is
    // 57.6 and the side counts, giving 30. The tiny angle used for theta 0 avoids a zero sine and
    // leads to the side.
    double hx = TextGap + hw, hy = TextGap + ht / 2;
    double rad = theta == 0 ? 1e-7 : theta * 3.14159265358979323846 / 180;
    double s = std::sin(rad), c = std::cos(3.14159265358979323846 - rad);
    double f = s == 0 ? hx : std::fabs(hy / s);
    double gg = c == 0 ? 0 : std::fabs(hx / c);
    G = f >= std::sqrt(hx * hx + hy * hy) ? RoundEvenI32(gg) : RoundEvenI32(f);
  }

  IntPoint pts[3] = {A, p2, B};
  Turn(pts, 3, FrameAngle(kind, theta));
  // Until the turn back, the dimension line runs level at t.y, with a on the left and b on the
  // right.
  IntPoint a = pts[0], t = pts[1], b = pts[2];
  // The first offset belongs to the measured point and the second to the dimension line: the
  // extension line starts a gap away from the point and runs past the line. For a point already on
  // the line it becomes a short stroke to both sides.
  auto offsets = [&](IntPoint m, int32_t* e1, int32_t* e2) {
    if (m.y == t.y) {
      *e1 = ExtensionBeyond;
      *e2 = -ExtensionBeyond;
    } else if (m.y < t.y) {
      *e1 = ExtensionGap;
      *e2 = ExtensionBeyond;
    } else {
      *e1 = -ExtensionGap;
      *e2 = -ExtensionBeyond;
    }
  };
  int32_t e1, e2, f1, f2;
  offsets(a, &e1, &e2);
  offsets(b, &f1, &f2);
  IntPoint* q = g.q;
  q[0] = {a.x, a.y + e1};
  q[1] = {a.x, t.y};
  q[2] = {a.x, t.y + e2};
  q[3] = {t.x - G, t.y};
  q[6] = {t.x + G, t.y};
  q[7] = {b.x, b.y + f1};
  q[8] = {b.x, t.y};
  q[9] = {b.x, t.y + f2};
  q[10] = {t.x, t.y};
  // Too little room beside the text puts the arrows outside, pointing inwards. With a = 0, b =
  // 100, ArrowOutside = 20, G = 40 and the text at 50, the left piece would begin at 10, less than
  // 20, so the tails go to -20 and 120.
  if (q[3].x < a.x + ArrowOutside || b.x - ArrowOutside < q[6].x) {
    q[3].x = a.x - ArrowOutside;
    q[6].x = b.x + ArrowOutside;
    // Text lying farther out gets a longer tail that reaches it: in the same example, text at 200
    // moves the right tail from 120 to 160.
    if (a.x - ArrowOutside - G > t.x) q[3].x = t.x + G;
    else if (t.x > b.x + ArrowOutside + G) q[6].x = t.x - G;
    // Text that would cover an extension line or an outside arrow is pushed clear: with those
    // numbers, text at 130 moves to 160.
    if (a.x > q[10].x - G && q[10].x > a.x - G - ArrowOutside)
      q[10].x = a.x - G - ArrowOutside;
    else if (b.x < q[10].x + G && q[10].x < b.x + G + ArrowOutside)
      q[10].x = b.x + G + ArrowOutside;
  }
  // q[4] and q[5] are not set here, so the nine points in use are packed together for the turn and
  // copied back in the same order.
  IntPoint used[9] = {q[0], q[1], q[2], q[3], q[6], q[7], q[8], q[9], q[10]};
  Turn(used, 9, BackAngle(kind, theta));
  q[0] = used[0];
  q[1] = used[1];
  q[2] = used[2];
  q[3] = used[3];
  q[6] = used[4];
  q[7] = used[5];
  q[8] = used[6];
  q[9] = used[7];
  q[10] = used[8];
  if (Header.dim_aligned)
    g.text_angle = kind == DIM_VERTICAL ? 90 : kind == DIM_HORIZONTAL ? 0 : theta;
  else
    g.text_angle = 0;
  return g;
}

void DrawDimension(TCanvas* canvas, IntPoint p0, IntPoint p1, IntPoint p2, uint8_t kind) {
  // Working on a copy lets the measured length be filled in while Ent.text stays empty, so the
  // next drawing measures again.
  std::string text = Ent.text;
  DimGeometry g = DimensionGeometry(p0, p1, p2, kind, &text);
  const IntPoint* q = g.q;
  DrawSolidSegment(canvas, q[0].x, q[0].y, q[2].x, q[2].y, ThinPenWidth);
  DrawSolidSegment(canvas, q[7].x, q[7].y, q[9].x, q[9].y, ThinPenWidth);
  DrawSolidSegment(canvas, q[3].x, q[3].y, q[1].x, q[1].y, ThinPenWidth);
  DrawSolidSegment(canvas, q[6].x, q[6].y, q[8].x, q[8].y, ThinPenWidth);
  DrawArrowHead(canvas, q[3].x, q[3].y, q[1].x, q[1].y, 2);
  DrawArrowHead(canvas, q[6].x, q[6].y, q[8].x, q[8].y, 2);
  OutputTable.TextSlot(canvas, text.c_str(), q[10].x, q[10].y, g.text_angle, 2, Ent.aux);
}

static IntPoint Vertex(int i) { return IntPoint{Ent.verts.x[i], Ent.verts.y[i]}; }

void DrawBufferedDimension(TCanvas* canvas) {
  if (Ent.verts.count != 3) return;
  Ent.aux = 0;
  DrawDimension(canvas, Vertex(0), Vertex(1), Vertex(2), LastClosing.bytes[4]);
}

static bool SegmentVisible(IntPoint a, IntPoint b) {
  // Clips copies of the ends, as only the yes or no matters here.
  double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
  return ClipSegment(&x1, &y1, &x2, &y2);
}

bool PickDimension(int32_t* x, int32_t* y, int32_t a, int32_t b) {
  if (Ent.verts.count != 3) return false;
  IntPoint p0 = Vertex(0), p1 = Vertex(1), p2 = Vertex(2);
  if (!SegmentVisible(p0, p1) || !SegmentVisible(p1, p2) || !SegmentVisible(p0, p2)) return false;
  uint8_t kind = LastClosing.bytes[4];
  IntPoint A, B;
  OrderMeasured(p0, p1, kind, &A, &B);
  double theta = DirectionAngle(A.x, A.y, B.x, B.y);
  IntPoint pts[3] = {A, p2, B};
  Turn(pts, 3, FrameAngle(kind, theta));
  IntPoint la = pts[0], t = pts[1], lb = pts[2];
  // Three pairs: the dimension line, then the extension lines at la and lb. The extension lines
  // start at the measured points themselves, without the gap that is drawn.
  IntPoint seg[6] = {{lb.x, t.y}, {la.x, t.y}, la, {la.x, t.y + ExtensionBeyond},
                     {lb.x, t.y + ExtensionBeyond}, lb};
  Turn(seg, 6, BackAngle(kind, theta));
  for (int i = 0; i < 6; i += 2) {
    if (PickBoxCrossesSegment(seg[i].x, seg[i].y, seg[i + 1].x, seg[i + 1].y, *x - a, *y + b,
                              *x + a, *y - b)) {
      Ent.picked = PickedEntity{};
      Ent.picked.kind = 7;
      Ent.picked.index = 0;
      Ent.picked.v[0] = seg[i].x;
      Ent.picked.v[1] = seg[i].y;
      Ent.picked.v[2] = seg[i + 1].x;
      Ent.picked.v[3] = seg[i + 1].y;
      // End snap moves the point to the nearer end of the segment hit; at equal distances the
      // second end is taken.
      if (Header.SnapMode == 2) {
        double d1 = Distance(*x, *y, seg[i].x, seg[i].y);
        double d2 = Distance(*x, *y, seg[i + 1].x, seg[i + 1].y);
        const IntPoint& e = d1 < d2 ? seg[i] : seg[i + 1];
        *x = e.x;
        *y = e.y;
      }
      return true;
    }
  }
  return false;
}

void ExplodeDimension(TCanvas* canvas) {
  if (Ent.verts.count != 3) return;
  uint8_t keep = Header.line_type;
  // The default line type is 2 only while the pieces are appended and is put back at the end; a
  // return in between would leave it changed.
  Header.line_type = 2;
  std::string text = Ent.text;
  DimGeometry g = DimensionGeometry(Vertex(0), Vertex(1), Vertex(2), LastClosing.bytes[4], &text);
  const IntPoint* q = g.q;
  DrawSolidSegment(canvas, q[0].x, q[0].y, q[2].x, q[2].y, ThinPenWidth);
  AppendLine(q[0].x, q[0].y, q[2].x, q[2].y, 2);
  DrawSolidSegment(canvas, q[7].x, q[7].y, q[9].x, q[9].y, ThinPenWidth);
  AppendLine(q[7].x, q[7].y, q[9].x, q[9].y, 2);
  DrawArrowHead(canvas, q[3].x, q[3].y, q[1].x, q[1].y, 2);
  AppendArrow(q[3].x, q[3].y, q[1].x, q[1].y);
  DrawArrowHead(canvas, q[6].x, q[6].y, q[8].x, q[8].y, 2);
  AppendArrow(q[6].x, q[6].y, q[8].x, q[8].y);
  OutputTable.TextSlot(canvas, text.c_str(), q[10].x, q[10].y, g.text_angle, 2, Ent.aux);
  // The text is stored as drawn, so a measured length becomes an ordinary text that no longer
  // follows the points.
  AppendText(text.c_str(), q[10].x, q[10].y, g.text_angle, 2, true);
  Header.line_type = keep;
}
