/*
 * Gathers a chain of vertices click by click and stores it on a right click. Vertices.count
 * includes the vertex that follows the pointer, so an empty chain has count 1 and three fixed
 * vertices give 4. DrawAllSegments tells DrawShape whether to draw the whole chain or just the
 * last segment, and must be set before each erase so that the erase covers what is meant to go.
 */
#include "sketra/tools/linetools.h"

#include "sketra/display/LineData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadmain.h"

// Vertex i (1..n) of the list is at index i - 1; n counts the moving one.
static constexpr int kMaxChain = 255;

LineTool::LineTool(const char* prompt, uint8_t poly_line) {
  UndoEnabled = 0;
  Init(prompt);
  PolyLine = poly_line;
  EntryMode = 3;
  Vertices.count = 1;
  DrawAllSegments = 1;
  reserved2 = 0;
}

void LineTool::DrawShape(TCanvas* canvas) {
  const VertexList& v = Vertices;
  int n = v.count;
  uint8_t type = Header.line_type;
  if (DrawAllSegments == 1) {
    for (int i = 1; i <= n - 1; i++) {
      if (IsArrow() && i == 1) DrawArrowHead(canvas, v.x[1], v.y[1], v.x[0], v.y[0], 2);
      DrawLineWithType(canvas, v.x[i - 1], v.y[i - 1], v.x[i], v.y[i], type, 0);
    }
  } else if (n >= 2) {
    DrawLineWithType(canvas, v.x[n - 2], v.y[n - 2], v.x[n - 1], v.y[n - 1], type, 0);
    // The arrow head belongs to the first segment, which is also the last one only while the count
    // is 2.
    if (IsArrow() && n == 2) DrawArrowHead(canvas, v.x[1], v.y[1], v.x[0], v.y[0], 2);
  }
}

// The rubber segment off, the moving vertex to the point.
void LineTool::MoveLast(TCanvas* canvas, int32_t x, int32_t y) {
  DrawAllSegments = 0;
  EraseShape(this, canvas);
  Vertices.x[Vertices.count - 1] = x;
  Vertices.y[Vertices.count - 1] = y;
}

void LineTool::Track(TCanvas* canvas, int32_t x, int32_t y) {
  MoveLast(canvas, x, y);
  // The inverting pen works both ways: this second call shows the segment at its new place, after
  // MoveLast took it off the old one.
  EraseShape(this, canvas);
  DrawAllSegments = 1;
}

int LineTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  MoveLast(canvas, x, y);
  DrawShapeCopy(this, canvas);
  // The new moving vertex starts on the clicked point: the first click raises the count from 1 to
  // 2 with both vertices there. At kMaxChain the count stays, so further clicks move the last
  // vertex and the list cannot overrun.
  if (Vertices.count < kMaxChain) Vertices.count++;
  Vertices.x[Vertices.count - 1] = x;
  Vertices.y[Vertices.count - 1] = y;
  DrawShapeCopy(this, canvas);
  UndoEnabled = 1;
  return 0;
}

void LineTool::StepBack(TCanvas* canvas) {
  DrawAllSegments = 1;
  EraseShape(this, canvas);
  // The slot of the last fixed vertex becomes the moving one: from count 3 to 2, index 1 moves and
  // index 0 is the last point. The chain is erased first, since the count decides what is drawn.
  if (Vertices.count > 1) Vertices.count--;
  UndoEnabled = Vertices.count > 1;
  DrawShapeCopy(this, canvas);
  if (Vertices.count > 1) {
    LastPointX = Vertices.x[Vertices.count - 2];
    LastPointY = Vertices.y[Vertices.count - 2];
  }
}

int LineTool::RightClick(TCanvas* canvas, int32_t, int32_t) {
  if (Vertices.count < 2) return 1;
  DrawAllSegments = 0;
  EraseShape(this, canvas);
  DrawAllSegments = 1;
  RestoreViewImage(canvas);
  // The appenders take the list with its moving vertex: they store the
  // first count - 1 vertices.
  if (IsArrow()) AppendArrowRecords(Vertices);
  else AppendVertexChain(Vertices, Header.line_type, PolyLine != 0);
  // Only after storing may the moving vertex be dropped; the chain is then painted without its
  // rubber segment.
  Vertices.count--;
  DrawShapeCopy(this, canvas);
  Vertices.count = 1;
  KeepViewImage(canvas);
  UndoEnabled = 0;
  return 0;
}

void LineTool::Dismiss(TCanvas* canvas) {
  DrawAllSegments = 1;
  EraseShape(this, canvas);
  UndoEnabled = 0;
}

bool LineTool::SnapToOwn(int32_t* x, int32_t* y) {
  const VertexList& v = Vertices;
  int n = v.count;
  if (n <= 2) return false;
  int32_t t = PickTolerance;
  // The loop stops short of the rubber segment, which ends at the pointer and would catch it. The
  // first segment within tolerance wins; snap modes other than 2 and 4 report a hit but leave the
  // point as it was.
  for (int i = 1; i <= n - 2; i++) {
    int32_t x1 = v.x[i - 1], y1 = v.y[i - 1], x2 = v.x[i], y2 = v.y[i];
    if (!PickBoxCrossesSegment(x1, y1, x2, y2, *x - t, *y + t, *x + t, *y - t)) continue;
    if (Header.SnapMode == 2) {
      bool second = Distance(*x, *y, x2, y2) < Distance(*x, *y, x1, y1);
      *x = second ? x2 : x1;
      *y = second ? y2 : y1;
    } else if (Header.SnapMode == 4) {
      *x = RoundEvenI32(((double)x1 + x2) / 2);
      *y = RoundEvenI32(((double)y1 + y2) / 2);
    }
    return true;
  }
  return false;
}
