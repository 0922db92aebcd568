/*
 * Changes the view, the origins, or the coordinates sent to another tool. The zoom and centre
 * tools write straight into view 0, where y is kept with its sign reversed. The filter tool stores
 * nothing itself: it joins the x of one click to the y of another and passes the result to the
 * tool below it on the stack.
 */
#include "sketra/tools/viewtools.h"

#include <cmath>
#include <cstdlib>

#include "sketra/display/WinMath.h"
#include "sketra/store/cadmain.h"

// ---- zoom window ---------------------------------------------------------------

ZoomWindowTool::ZoomWindowTool(const char* prompt0, const char* prompt1) {
  Init2(prompt0, prompt1);
  EntryMode = 3;
  PointCount = 0;
}

void ZoomWindowTool::DrawShape(TCanvas* canvas) {
  if (PointCount < 1) return;
  double x0 = PointX[0], y0 = PointY[0], x1 = PointX[1], y1 = PointY[1];
  OutputTable.LineSlot(canvas, 0, x0, y0, x1, y0);
  OutputTable.LineSlot(canvas, 0, x1, y0, x1, y1);
  OutputTable.LineSlot(canvas, 0, x1, y1, x0, y1);
  OutputTable.LineSlot(canvas, 0, x0, y1, x0, y0);
}

int ZoomWindowTool::Click(TCanvas*, int32_t x, int32_t y) {
  PointCount++;
  if (PointCount == 1) {
    // A typed first corner has had no pointer movement to place it.
    PointX[0] = PointX[1] = x;
    PointY[0] = PointY[1] = y;
    SetPrompt(1);
    return 0;
  }
  PointX[1] = x, PointY[1] = y;
  int32_t x0 = PointX[0], y0 = PointY[0], x1 = PointX[1], y1 = PointY[1];
  // The y arguments are crossed, so y0 ends as the smaller y and y1 as the larger.
  SortBoxCorners(&x0, &y1, &x1, &y0);
  double w = std::fabs((double)x1 - x0);
  // A window 1000 units wide or less leaves the view alone, though the tool still finishes. Only
  // the width sets the zoom: (0, 0) to (4000, 2000) gives zoom 4000 and centre (2000, 1000),
  // stored with cy -1000.
  if (w > 1000) {
    int32_t cx = x0, cy = y0;
    MidpointTowardsInt(&cx, &cy, x1, y1);
    ViewZoom() = w;
    Header.views[0].cx = cx;
    Header.views[0].cy = -cy;
  }
  PointCount = 0;
  PointX[0] = x, PointY[0] = y;
  SetPrompt(0);
  return 1;
}

// ---- centre --------------------------------------------------------------------------

CenterViewTool::CenterViewTool(const char* prompt) {
  Init(prompt);
  EntryMode = 3;
}

int CenterViewTool::Click(TCanvas*, int32_t x, int32_t y) {
  Header.views[0].cx = x;
  Header.views[0].cy = -y;
  return 1;
}

// ---- origins ----------------------------------------------------------------------------

OriginTool::OriginTool(const char* prompt, bool paper) : paper_(paper) {
  Init(prompt);
  EntryMode = 3;
}

int OriginTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  if (paper_) {
    SetPenMode(canvas, DrawPenMode);
    Header.paper_x = x, Header.paper_y = y;
  } else {
    Header.grid_off_x = x, Header.grid_off_y = y;
  }
  return 1;
}

// ---- coordinate filters ----------------------------------------------------------------

FilterTool::FilterTool(const char* prompt0, const char* prompt1, bool x_first)
    : x_first_(x_first) {
  Init2(prompt0, prompt1);
  if (x_first) EntryMode = 4;
}

// The stack counts from 1, with the running tool at ToolCount, so two tools are needed before
// there is one below; otherwise the result is null and callers must test it.
static ToolObject* ToolBelow() { return ToolCount >= 2 ? ToolStack[ToolCount - 1] : nullptr; }

void FilterTool::Dismiss(TCanvas* canvas) {
  if (PointCount > 0) EraseShape(this, canvas);
  UndoEnabled = 0;
}

void FilterTool::Track(TCanvas* canvas, int32_t x, int32_t y) {
  ToolObject* below = ToolBelow();
  // Until the first click there is no fixed coordinate to combine, so the tool below does not
  // follow the pointer.
  if (PointCount != 1 || !below) return;
  if (x_first_) below->Track(canvas, PointX[0], y);
  else below->Track(canvas, x, PointY[0]);
}

int FilterTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  // The box of the coordinate that the next point gives.
  bool second = PointCount == 1;
  // Worked out before TwoPointClick changes the count. With x first, the first click sets 5 to ask
  // for y, and the second sets 4 again for the next x.
  EntryMode = (second == x_first_) ? 4 : 5;
  int r = TwoPointClick(this, canvas, x, y);
  // A count back at 0 means that the pair is complete, and 2 reports it.
  return PointCount > 0 ? r : 2;
}

void FilterTool::Apply(TCanvas* canvas) {
  ToolObject* below = ToolBelow();
  if (!below) return;
  // Clicks at (10, 20) and (70, 80) become (10, 80) with x first and (70, 20) with y first.
  if (x_first_) below->Click(canvas, PointX[0], PointY[1]);
  else below->Click(canvas, PointX[1], PointY[0]);
  // Set before drawing so that a chain tool below shows all its segments, not just the last.
  below->DrawAllSegments = 1;
  below->DrawShape(canvas);
}
