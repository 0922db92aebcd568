/*
 * Builds rectangles, circles and arcs from clicked points and typed values. DrawShape serves the
 * rubber band, and for the circle and the centre arc also the final picture. An Apply that stores
 * restores the kept view image, draws the finished shape, appends the entity and keeps the image
 * again, so that the kept picture includes the new shape. Typed radii and angles take precedence
 * over those measured from the points, and have to be cleared after a store or they would govern
 * the next shape.
 */
#include "sketra/tools/shapetools.h"

#include "sketra/display/CirData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadmain.h"

// ---- rectangle -----------------------------------------------------------------

RectangleTool::RectangleTool(const char* prompt0, const char* prompt1) {
  Init2(prompt0, prompt1);
  EntryMode = 3;
}

void RectangleTool::Dismiss(TCanvas* canvas) {
  if (PointCount > 0) EraseShape(this, canvas);
  UndoEnabled = 0;
}

void RectangleTool::DrawShape(TCanvas* canvas) {
  if (PointCount > 0) DrawBox(canvas, PointX[0], PointY[0], PointX[1], PointY[1], Header.line_type);
}

void RectangleTool::Apply(TCanvas* canvas) {
  if (PointCount < 2) return;
  int32_t x0 = PointX[0], y0 = PointY[0], x1 = PointX[1], y1 = PointY[1];
  VertexList v = {};
  // The first corner is repeated to close the outline: corners (0, 0) and (40, 30) give (0, 0),
  // (40, 0), (40, 30), (0, 30), (0, 0).
  const int32_t xs[5] = {x0, x1, x1, x0, x0}, ys[5] = {y0, y0, y1, y1, y0};
  for (int i = 0; i < 5; i++) v.x[i] = xs[i], v.y[i] = ys[i];
  // AppendVertexChain expects a moving vertex at the end and stores count - 1 vertices, so five
  // need a count of 6; with 5 the closing side would be lost.
  v.count = 6;
  RestoreViewImage(canvas);
  SetPenMode(canvas, DrawPenMode);
  DrawBox(canvas, x0, y0, x1, y1, Header.line_type);
  AppendVertexChain(v, Header.line_type, true);
  KeepViewImage(canvas);
}

// ---- circle --------------------------------------------------------------------

CircleTool::CircleTool(const char* prompt0, const char* prompt1) { Init2(prompt0, prompt1); }

void CircleTool::Dismiss(TCanvas* canvas) {
  if (PointCount == 1) EraseShape(this, canvas);
}

// The radius is read from TypedDistance[1] whether it was typed or measured, so nothing shows
// while that is zero.
void CircleTool::DrawShape(TCanvas* canvas) {
  if (PointCount > 0 && TypedDistance[1] > 0)
    DrawArcWithType(canvas, PointX[0], PointY[0], TypedDistance[1], 0, 360, Header.line_type);
}

int CircleTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  EraseShape(this, canvas);
  PointX[PointCount] = x;
  PointY[PointCount] = y;
  PointCount++;
  if (PointCount > 1) Apply(canvas);
  // The slot depends on what Apply did. After the first click this fills point 1, so the radius
  // starts at the centre; after the second, Apply has set the count to 0 and it fills point 0 for
  // the next circle.
  PointX[PointCount] = x;
  PointY[PointCount] = y;
  // Mode 2 is in force while the radius is wanted, mode 3 while the centre is.
  EntryMode = PointCount == 1 ? 2 : 3;
  SetPrompt(PointCount);
  UndoEnabled = PointCount != 0;
  return 0;
}

void CircleTool::Apply(TCanvas* canvas) {
  if (PointCount < 2) return;
  RestoreViewImage(canvas);
  // A typed radius wins over the second point. Otherwise centre (0, 0) and point (30, 40) give 50,
  // rounded to a whole number.
  if (!DistanceTyped[1])
    TypedDistance[1] = RoundEvenI32(Distance(PointX[0], PointY[0], PointX[1], PointY[1]));
  DrawShapeCopy(this, canvas);
  // A zero radius stores nothing, yet the state below is still reset, so the tool is ready for a
  // new centre.
  if (TypedDistance[1] > 0) AppendCircle(PointX[0], PointY[0], Header.line_type, TypedDistance[1]);
  PointCount = 0;
  TypedDistance[1] = 0;
  DistanceTyped[1] = 0;
  KeepViewImage(canvas);
}

// With a centre fixed this cancels the circle and returns 0, so the tool goes on; with none it
// returns 1. StepBack relies on the first case to undo the centre.
int CircleTool::RightClick(TCanvas* canvas, int32_t x, int32_t y) {
  // The erase draws from the old centre and radius, so it has to run before either is changed.
  EraseShape(this, canvas);
  PointX[0] = x;
  PointY[0] = y;
  int result = 1;
  if (PointCount > 0) {
    PointCount = 0;
    PointX[0] = PointY[0] = PointX[1] = PointY[1] = 0;
    TypedDistance[1] = 0;
    DistanceTyped[1] = 0;
    SetPrompt(0);
    EntryMode = 3;
    Track(canvas, x, y);
    result = 0;
  }
  SetPrompt(PointCount);
  return result;
}

// ---- arcs through three points ------------------------------------------------------

ThreePointArcTool::ThreePointArcTool(const char* prompt0, const char* prompt1,
                                     const char* prompt2, bool end_before_middle)
    : end_before_middle_(end_before_middle) {
  Init3(prompt0, prompt1, prompt2);
  EntryMode = 3;
}

void ThreePointArcTool::Dismiss(TCanvas* canvas) {
  if (PointCount > 0) EraseShape(this, canvas);
}

struct ArcFit {
  int32_t cx, cy;
  double start, end, radius;
};

// Point 0 is one end of the arc in both clicking orders; the caller says which of points 1 and 2
// is the middle. On false the callers use a straight line in place of the arc.
static bool FitArc(const ToolObject* t, int middle, int end, ArcFit* a) {
  return ThreePointArc(&a->cx, &a->cy, &a->start, &a->end, &a->radius, t->PointX[0], t->PointY[0],
                       t->PointX[middle], t->PointY[middle], t->PointX[end], t->PointY[end]);
}

void ThreePointArcTool::DrawShape(TCanvas* canvas) {
  ArcFit a = {};
  // While points 1 and 2 coincide they cannot fix an arc, so the line from point 0 to point 1 is
  // shown.
  if (PointCount >= 2 && (PointX[1] != PointX[2] || PointY[1] != PointY[2]) &&
      FitArc(this, Middle(), End(), &a)) {
    DrawArcWithType(canvas, a.cx, a.cy, a.radius, a.start, a.end, Header.line_type);
  } else if (PointCount > 0) {
    DrawLineWithType(canvas, PointX[0], PointY[0], PointX[1], PointY[1], Header.line_type, 0);
  }
}

void ThreePointArcTool::Apply(TCanvas* canvas) {
  if (PointCount < 3) return;
  EraseShape(this, canvas);
  RestoreViewImage(canvas);
  SetPenMode(canvas, DrawPenMode);
  ArcFit a = {};
  uint8_t type = Header.line_type;
  if (FitArc(this, Middle(), End(), &a)) {
    DrawArcWithType(canvas, a.cx, a.cy, a.radius, a.start, a.end, type);
    AppendArc(a.cx, a.cy, type, a.radius, a.start, a.end);
  } else {
    // The line runs to the end point and leaves out the middle one: (0, 0), (100, 0), (50, 0)
    // clicked with the end second gives a line to (100, 0).
    int e = End();
    DrawLineWithType(canvas, PointX[0], PointY[0], PointX[e], PointY[e], type, 0);
    AppendLine(PointX[0], PointY[0], PointX[e], PointY[e], type);
  }
  KeepViewImage(canvas);
}

// ---- arc by centre, start angle and end point ---------------------------------------------

ArcCenterTool::ArcCenterTool(const char* prompt0, const char* prompt1, const char* prompt2) {
  Init3(prompt0, prompt1, prompt2);
  EntryMode = 3;
}

void ArcCenterTool::Dismiss(TCanvas* canvas) {
  if (PointCount > 0) EraseShape(this, canvas);
}

double ArcCenterTool::StartAngle() const {
  return AngleTyped[1] ? TypedAngle[1]
                       : DirectionAngle(PointX[0], PointY[0], PointX[1], PointY[1]);
}

double ArcCenterTool::EndAngle() const {
  return AngleTyped[2] ? TypedAngle[2]
                       : DirectionAngle(PointX[0], PointY[0], PointX[2], PointY[2]);
}

// The radius is measured to point 2, the end point. Point 1 gives only a direction, and its
// distance from the centre does not matter.
double ArcCenterTool::Radius() const {
  return DistanceTyped[2] ? TypedDistance[2]
                          : Distance(PointX[0], PointY[0], PointX[2], PointY[2]);
}

// Drawing also sets up the next input: EntryMode follows which angles are typed, and from two
// points on the centre and start angle become the polar reference.
void ArcCenterTool::DrawShape(TCanvas* canvas) {
  uint8_t type = Header.line_type;
  if (PointCount == 1) {
    EntryMode = AngleTyped[1] ? 3 : 1;
    DrawLineWithType(canvas, PointX[0], PointY[0], PointX[1], PointY[1], 4, 0);
    return;
  }
  if (PointCount < 2) return;
  EntryMode = AngleTyped[2] ? 2 : 1;
  PolarReference = 1;
  ReferenceX = PointX[0], ReferenceY = PointY[0];
  double a1 = StartAngle(), a2 = EndAngle();
  // The reference takes the real start angle here, before the next line may replace a1 with 0.
  ReferenceAngle = a1;
  // Equal angles would leave no sweep to draw, so 30 and 30 are drawn as 0 to 360, a full circle.
  if (a1 == a2) a1 = 0, a2 = 360;
  DrawArcWithType(canvas, PointX[0], PointY[0], Radius(), a1, a2, type);
  // The helper line to the end point shows only while that point is open; at count 3 Apply draws
  // the arc without it.
  if (PointCount == 2) DrawLineWithType(canvas, PointX[0], PointY[0], PointX[2], PointY[2], 4, 0);
}

void ArcCenterTool::TypeAngle(TCanvas* canvas, double angle) {
  EraseShape(this, canvas);
  if (PointCount > 0 && PointCount < 3) {
    // The number of fixed points is the slot: with only the centre fixed the angle is the start
    // angle, with two points the end angle.
    TypedAngle[PointCount] = angle;
    AngleTyped[PointCount] = 1;
    if (PointCount == 2) PointCount = 1;
  }
  DrawShapeCopy(this, canvas);
}

void ArcCenterTool::TypeDistance(TCanvas* canvas, int32_t distance) {
  EraseShape(this, canvas);
  if (PointCount <= 0 || PointCount > 2) return;
  int k = PointCount;
  PointX[k] = PointX[k - 1];
  // The distance alone has no direction, so the point is placed straight along y from the one
  // before: 50 from (100, 100) gives (100, 150).
  PointY[k] = PointY[k - 1] + distance;
  TypedDistance[k] = distance;
  DistanceTyped[k] = 1;
  // With the angle typed as well nothing is left to point at, so the click is made here.
  if (AngleTyped[k]) Click(canvas, PointX[k], PointY[k]);
}

void ArcCenterTool::Apply(TCanvas* canvas) {
  if (PointCount > 2 && Distance(PointX[0], PointY[0], PointX[2], PointY[2]) > 0) {
    // In copy mode as the repaint draws it: the inverting pen would leave
    // gaps where the arc crosses the grid or other entities.
    RestoreViewImage(canvas);
    DrawShapeCopy(this, canvas);
    // The radius and angle methods still consult the typed flags, so the arc must be drawn and
    // appended before they are cleared.
    AppendArc(PointX[0], PointY[0], Header.line_type, Radius(), StartAngle(), EndAngle());
    AngleTyped[1] = AngleTyped[2] = 0;
    EntryMode = 3;
    KeepViewImage(canvas);
  } else {
    // Fewer than three points, or an end point lying on the centre, come here, and no arc is
    // stored.
    RestoreViewImage(canvas);
    MergeHighlightLayer(canvas);
  }
}
