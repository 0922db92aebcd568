/*
 * Turns clicks and windows into changes of the selection, then redraws so that the marks agree
 * with it. A pick is handed on as a small box of PickTolerance around the click, and a window as a
 * centre with half sizes, so both go through SelectEntities.
 */
#include "sketra/tools/selecttools.h"

#include "sketra/display/LineData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadselect.h"

EntityPickTool::EntityPickTool(const char* prompt, int32_t mode) {
  Init(prompt);
  CursorId = PickSize;
  ReleaseSelection = 0;
  EntryMode = 3;
  SelectMode = mode;
}

int EntityPickTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  SelectEntities(kAllKinds, x, y, true, SelectMode, PickTolerance, PickTolerance);
  // The first flag is false only for mode 1, the one mode that cannot take an entity out of the
  // selection.
  RedrawAll(canvas, SelectMode != 1, true, DrawPenMode);
  return 0;
}

// Mode 2 inverts, so picking an entity a second time takes it out again before the waiting edit
// runs.
SelectionTool::SelectionTool(const char* prompt, int32_t code) : EntityPickTool(prompt, 2) {
  CursorId = PickSize;
  PendingCommand = code;
}

int SelectionTool::RightClick(TCanvas* canvas, int32_t x, int32_t y) {
  ToolObject::RightClick(canvas, x, y);
  // An empty selection gives 1 in place of the waiting command, so that the edit does not start
  // with nothing to work on.
  return SelectedCount > 0 ? PendingCommand : 1;
}

VertexPickTool::VertexPickTool(const char* prompt, int32_t mode) {
  Init(prompt);
  CursorId = PickSize;
  EntryMode = 3;
  VertexMode = mode;
}

int VertexPickTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  ToggleNearestVertex(x, y);
  RedrawAll(canvas, VertexMode == 2, true, DrawPenMode);
  return 0;
}

WindowSelectTool::WindowSelectTool(const char* prompt0, const char* prompt1, int32_t mode,
                                   bool entities)
    : entities_(entities) {
  Init2(prompt0, prompt1);
  EntryMode = 3;
  WindowMode = mode;
}

void WindowSelectTool::DrawShape(TCanvas* canvas) {
  if (PointCount > 0) DrawBox(canvas, PointX[0], PointY[0], PointX[1], PointY[1], 2);
}

void WindowSelectTool::Apply(TCanvas* canvas) {
  if (PointCount < 2) return;
  SetPenMode(canvas, DrawPenMode);
  if (entities_) {
    int32_t x0 = PointX[0], y0 = PointY[0], x1 = PointX[1], y1 = PointY[1];
    SortBoxCorners(&x0, &y0, &x1, &y1);  // x0 the smaller x, y0 the larger y
    int32_t cx = RoundEvenI32(((double)x0 + x1) / 2), cy = RoundEvenI32(((double)y0 + y1) / 2);
    int32_t hh = RoundEvenI32(((double)y0 - y1) / 2), hw = RoundEvenI32(((double)x1 - x0) / 2);
    // The half height comes before the half width. Corners (10, 20) and (50, 40) sort to x 10 to
    // 50 and y 40 to 20, giving centre (30, 30), hh 10 and hw 20.
    SelectEntities(kAllKinds, cx, cy, false, WindowMode, hh, hw);
  } else {
    SelectVerticesInWindow(canvas, PointX[0], PointY[0], PointX[1], PointY[1], WindowMode);
  }
  RedrawAll(canvas, WindowMode != 1, true, DrawPenMode);
}
