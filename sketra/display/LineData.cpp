/*
 * Turns lines, boxes, arrow heads, the grid and the paper frame into line calls on OutputTable,
 * and writes lines and arrows as records to the work file. DrawLineWithType chooses between a
 * solid and a patterned segment from the type's entry in Header.line_types, and the solid path
 * also notes the pen class in PlotPenThick. Arrow and pen sizes live in globals that
 * ApplyDrawingSettings fills, so it has to run before arrows are drawn. The appenders build
 * vertices first and the closing record last, then hand them over in one AppendRecords call.
 */
#include "sketra/display/LineData.h"

#include <cmath>

#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadmain.h"

const char* const LineTypeNames[10] = {
    "Visible (Thick) line.",   "Thin line (dimensions etc.).", "Hidden line.",
    "Center line.",            "Cutting/viewing plane 1.",     "Cutting/viewing plane 2.",
    "Phantom line.",           "Stitch line (short dashes).",  "Stitch line (dots).",
    "Chain line."};

int32_t ArrowLength, ArrowHalfWidth, ThinPenWidth;
uint8_t PlotPenThick;

// Types count from 1 while the array counts from 0. The reference points into Header, so a later
// ApplyDrawingSettings changes what it reads.
const LineTypeEntry& LineTypeOf(int type) {
  if (type < 1 || type > kLineTypes) type = 1;
  return Header.line_types[type - 1];
}

// Holds the width to 16 bits before the cast: 40000 becomes 32767, where a bare cast would wrap to
// a negative width.
static int16_t PenWord(int32_t w) { return (int16_t)(w > 32767 ? 32767 : w < -32768 ? -32768 : w); }

void DrawSolidSegment(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t width) {
  // Taken from the requested width before the next line reduces it, so in output mode 1, where the
  // slot gets width 0, the thick or thin choice is still known.
  PlotPenThick = width != 0;
  int16_t w = (OutputMode == 1 || width <= 0) ? 0 : PenWord(width);
  OutputTable.LineSlot(canvas, w, x1, y1, x2, y2);
}

void DrawLineWithType(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      uint8_t type, int16_t width) {
  const LineTypeEntry& e = LineTypeOf(type);
  int32_t w = Header.fast_display ? 0 : e.width;
  // Type 11 brings its own width with the call. The override comes after the fast display test, so
  // that width holds in fast display too.
  if (type == 11) w = width;
  // A period of 0 marks a solid type; ApplyDrawingSettings stores it for types without dash
  // positions.
  if (e.period == 0) DrawSolidSegment(canvas, x1, y1, x2, y2, w);
  else DrawPatternedSegment(canvas, x1, y1, x2, y2, type);
}

// Lays dashes along the segment one period at a time. With period 100, positions 0 and 80 and
// length 250, it draws 0 to 80, 100 to 180, and then 200 to the end point, because that last dash
// would run to 280.
void DrawPatternedSegment(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          uint8_t type) {
  const LineTypeEntry& e = LineTypeOf(type);
  if (Header.fast_display) {
    OutputTable.LineSlot(canvas, 0, x1, y1, x2, y2);
    return;
  }
  double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
  // Only the verdict of the clip is used. The dashes are still measured from the true start point,
  // so the pattern doesn't slide along the line when the view moves.
  if (!ExportRunning && !ClipSegment(&cx1, &cy1, &cx2, &cy2)) return;
  const double P = e.period;
  // A period of 0 or less would keep the loop below from advancing. On screen, a period of two
  // pixels or less can't be made out and becomes one thin line.
  if (P <= 0 || (P <= 2.0 * UnitsPerPixel && OutputMode == 0 && !ExportRunning)) {
    OutputTable.LineSlot(canvas, 0, x1, y1, x2, y2);
    return;
  }
  const double L = Distance(x1, y1, x2, y2);
  if (PatternTooFine(P, L)) {
    DrawSolidSegment(canvas, x1, y1, x2, y2, e.width);
    return;
  }
  const double theta = DirectionAngle(x1, y1, x2, y2);
  // The count is held to 0..6 because off has six entries.
  int n = e.count < 0 ? 0 : e.count > 6 ? 6 : e.count;
  IntPoint off[6] = {};
  for (int k = 0; k < n; k++) off[k] = IntPoint{e.pos[k], 0};
  // The dash positions are turned and rounded once, so the dashes come out alike in each period.
  RotatePointsInt(off, n, theta);
  double t = 0;
  do {
    double sx = x1 + t, sy = y1;
    // The start of each period is worked out from the whole distance t, not from the previous
    // rounded start, so rounding errors don't add up along a long line.
    RotatePoint(&sx, &sy, theta, x1, y1);
    int32_t Sx = 0, Sy = 0;
    if (!RealToInt32(&Sx, sx) || !RealToInt32(&Sy, sy)) return;
    for (int k = 0; k + 1 < n; k += 2) {
      // The dash that would overrun the segment ends exactly on (x2, y2). If it would also start
      // beyond the end, the segment finishes in a gap and nothing more is drawn.
      if (e.pos[k + 1] + t > L) {
        if (e.pos[k] + t > L) return;
        DrawSolidSegment(canvas, Sx + off[k].x, Sy + off[k].y, x2, y2, e.width);
        return;
      }
      DrawSolidSegment(canvas, Sx + off[k].x, Sy + off[k].y, Sx + off[k + 1].x, Sy + off[k + 1].y,
                       e.width);
    }
    t += P;
  } while (t <= L);
}

// Opposite sides are drawn in the same direction, so their dash patterns stay in step; going round
// the corners in turn would break that.
void DrawBox(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t type) {
  DrawLineWithType(canvas, x1, y1, x2, y1, type, 0);
  DrawLineWithType(canvas, x1, y1, x1, y2, type, 0);
  DrawLineWithType(canvas, x2, y1, x2, y2, type, 0);
  DrawLineWithType(canvas, x1, y2, x2, y2, type, 0);
}

// Draws a square centred on the vertex whose half side is 1/200 of the view width, so it keeps its
// size on screen: a width of 125000 gives a half side of 625.
void DrawVertexMarker(TCanvas* canvas, int32_t x, int32_t y) {
  // The view's width comes from the drawing file: the corners are held to
  // the range of a coordinate.
  int32_t h = RoundEvenI32(ViewZoom() / 200);
  // INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX instead of being
  // negated.
  if (h < 0) h = h == INT32_MIN ? INT32_MAX : -h;
  int32_t x0 = AddHeld(x, -h), x1 = AddHeld(x, h), y0 = AddHeld(y, -h), y1 = AddHeld(y, h);
  DrawSolidSegment(canvas, x0, y0, x1, y0, 0);
  DrawSolidSegment(canvas, x1, y0, x1, y1, 0);
  DrawSolidSegment(canvas, x1, y1, x0, y1, 0);
  DrawSolidSegment(canvas, x0, y1, x0, y0, 0);
}

// Draws a closed triangle. The base centre lies ArrowLength back from the tip towards the tail,
// and the corners lie ArrowHalfWidth to either side. With tip (0,0), tail (1000,0), length 100 and
// half width 20, the corners are (100,20) and (100,-20).
void DrawArrowHead(TCanvas* canvas, int32_t tail_x, int32_t tail_y, int32_t tip_x, int32_t tip_y,
                   uint8_t type) {
  // Two equal points give no direction; DirectionAngle would answer 0 and the head would point
  // along the x axis regardless.
  if (tail_x == tip_x && tail_y == tip_y) return;
  double theta = DirectionAngle(tip_x, tip_y, tail_x, tail_y);
  double bx = tip_x, by = tip_y;
  MoveAlongAngle(&bx, &by, ArrowLength, theta);
  int32_t Bx = 0, By = 0;
  if (!RealToInt32(&Bx, bx) || !RealToInt32(&By, by)) return;
  double c1x = Bx, c1y = By, c2x = Bx, c2y = By;
  MoveAlongAngle(&c1x, &c1y, ArrowHalfWidth, AddAngles(theta, 90));
  MoveAlongAngle(&c2x, &c2y, ArrowHalfWidth, AddAngles(theta, 270));
  int32_t C1x = 0, C1y = 0, C2x = 0, C2y = 0;
  // All corners are checked before the first segment is drawn, so a head that leaves the
  // coordinate range is omitted whole.
  if (!RealToInt32(&C1x, c1x) || !RealToInt32(&C1y, c1y) || !RealToInt32(&C2x, c2x) ||
      !RealToInt32(&C2y, c2y))
    return;
  int32_t w = LineTypeOf(type).width;
  DrawSolidSegment(canvas, tip_x, tip_y, C1x, C1y, w);
  DrawSolidSegment(canvas, tip_x, tip_y, C2x, C2y, w);
  DrawSolidSegment(canvas, C2x, C2y, C1x, C1y, w);
}

void DrawRotatedRect(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx,
                     int32_t cy, double angle, int32_t width) {
  // RotatePointsInt turns about (0,0), so the corners are taken relative to (cx, cy) and the
  // centre is added back when drawing.
  IntPoint p[4] = {{x1 - cx, y1 - cy}, {x2 - cx, y1 - cy}, {x2 - cx, y2 - cy}, {x1 - cx, y2 - cy}};
  RotatePointsInt(p, 4, angle);
  for (int i = 0; i < 4; i++) {
    const IntPoint& a = p[i];
    const IntPoint& b = p[(i + 1) % 4];
    DrawSolidSegment(canvas, cx + a.x, cy + a.y, cx + b.x, cy + b.y, width);
  }
}

void DrawRotatedSegment(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t cx, int32_t cy, double angle, int32_t width) {
  IntPoint p[2] = {{x1 - cx, y1 - cy}, {x2 - cx, y2 - cy}};
  RotatePointsInt(p, 2, angle);
  DrawSolidSegment(canvas, cx + p[0].x, cy + p[0].y, cx + p[1].x, cy + p[1].y, width);
}

void DrawGridAndPaper(TCanvas* canvas) {
  if (canvas) canvas->pen_colour = GridColour;
  const TScreenWindow& sw = ScreenWindow;
  int32_t gx = Header.grid_x, gy = Header.grid_y;
  // Dots appear only while the grid step exceeds 1/200 of the window in both directions: a window
  // 100000 wide needs a step above 500. This also keeps the column count in line with the 201
  // entries of cols.
  if (Header.grid_shown && gx > sw.Width / 200.0 && gy > sw.Height / 200.0) {
    // SnapToGrid works from Header.SnapMode, so mode 3 is set for the grid and the user's mode is
    // put back after the dots. A return added in between would leave the wrong mode in Header.
    uint8_t saved = Header.SnapMode;
    Header.SnapMode = 3;
    int64_t x0 = (int64_t)sw.Left + gx, y0 = (int64_t)-sw.Bottom - gy;
    if (x0 < Header.paper_x) x0 = Header.paper_x;
    if (y0 < Header.paper_y) y0 = Header.paper_y;
    int32_t sx = (int32_t)x0, sy = (int32_t)y0;
    SnapToGrid(&sx, &sy, true);
    x0 = sx;
    y0 = sy;
    // Snapping can land just before the paper edge; one step forward brings the first dot back
    // onto the sheet.
    if (x0 < Header.paper_x) x0 += gx;
    if (y0 < Header.paper_y) y0 += gy;
    Header.grid_work[0] = (int32_t)x0;
    Header.grid_work[1] = (int32_t)y0;
    int64_t xmax = (int64_t)Header.paper_x + SheetWidth, ymax = (int64_t)Header.paper_y + SheetHeight;
    int64_t cols[201];
    int ncols = 0;
    for (int i = 0; i <= 200; i++) {
      int64_t x = x0 + (int64_t)i * gx;
      if (x > xmax) break;
      if (x < Header.paper_x || x < sw.Left || x > sw.Right) x = x0;
      cols[ncols++] = x;
    }
    for (int j = 0; j <= 200; j++) {
      int64_t y = y0 + (int64_t)j * gy;
      if (y > ymax) break;
      for (int i = 0; i < ncols; i++) DrawDot(canvas, (double)cols[i], (double)y);
    }
    Header.SnapMode = saved;
  }
  DrawBox(canvas, Header.paper_x, Header.paper_y, AddHeld(Header.paper_x, SheetWidth),
          AddHeld(Header.paper_y, SheetHeight), 5);
  // The origin cross reaches 1/20 of the sheet width to each side of (0,0). It calls the line slot
  // directly, so PlotPenThick keeps its earlier value.
  int32_t e = SheetWidth / 20;
  OutputTable.LineSlot(canvas, 10, 0, -e, 0, e);
  OutputTable.LineSlot(canvas, 10, -e, 0, e, 0);
}

// The list's count is one more than its vertices. Vertices A, B, C become A B C and one closing
// record as a polyline, or A B closing, B C closing as separate lines, with the shared vertex
// written twice.
bool AppendVertexChain(const VertexList& list, uint8_t type, bool as_polyline) {
  int n = list.count - 1;
  if (n > kMaxVertices - 1) n = kMaxVertices - 1;
  // An empty list counts as success, since there is nothing to write.
  if (n < 1) return true;
  static CadRecord recs[3 * kMaxVertices];
  int k = 0;
  for (int i = 1; i <= n; i++) {
    recs[k++] = MakeVertex(list.x[i - 1], list.y[i - 1], 0);
    if (!as_polyline && i > 1) {
      recs[k++] = MakeClosing(REC_LINE, 3, type, 0);
      if (i < n) recs[k++] = MakeVertex(list.x[i - 1], list.y[i - 1], 0);
    }
  }
  // The closing record stores the number of vertices plus itself in one byte, so 255 vertices are
  // stored as 0.
  if (as_polyline) recs[k++] = MakeClosing(REC_LINE, (uint8_t)((n + 1) % 256), type, 0);
  else if (n == 1) recs[k++] = MakeClosing(REC_LINE, 3, type, 0);
  if (!AppendRecords(WorkFileName, recs, k)) {
    ShowMessage("Can not add line to file?", "Warning");
    return false;
  }
  return true;
}

// A two-point list in the appenders' form (count = vertices + 1).
static VertexList TwoPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  VertexList l = {};
  l.x[0] = x1;
  l.y[0] = y1;
  l.x[1] = x2;
  l.y[1] = y2;
  l.count = 3;
  return l;
}

bool AppendLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t type) {
  return AppendVertexChain(TwoPoints(x1, y1, x2, y2), type, false);
}

// Takes the same list form as AppendVertexChain, but writes one chain closed by REC_ARROW with the
// fixed line type 2.
bool AppendArrowRecords(const VertexList& list) {
  int n = list.count - 1;
  if (n > kMaxVertices - 1) n = kMaxVertices - 1;
  if (n < 1) return true;
  CadRecord recs[kMaxVertices + 1];
  int k = 0;
  for (int i = 0; i < n; i++) recs[k++] = MakeVertex(list.x[i], list.y[i], 0);
  recs[k++] = MakeClosing(REC_ARROW, (uint8_t)((n + 1) % 256), 2, 0);
  if (!AppendRecords(WorkFileName, recs, k)) {
    ReportFailure(kAddRecordFailed);
    return false;
  }
  return true;
}

// The tip is stored as the first vertex and the tail as the second, the reverse of the parameter
// order.
bool AppendArrow(int32_t tail_x, int32_t tail_y, int32_t tip_x, int32_t tip_y) {
  return AppendArrowRecords(TwoPoints(tip_x, tip_y, tail_x, tail_y));
}

void LineDataStart() { ViewZoom() = 125000; }
