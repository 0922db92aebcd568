/*
 * Carries out edits on the selection once the shared collectors have gathered their points: Apply
 * returns at once below two points, then hands a vector, centre or angle to a store function.
 * Move, scale and mirror put the store call between two toggles of the selection, while the
 * rotation and the arrays restore the kept view image before it and keep a new one after it. Where
 * Click must report whether the edit took place, applied_ carries that out of Apply, which runs
 * inside the base class's Click. The offset tool has no Apply: its first click picks an entity and
 * its second makes the outline.
 */
#include "sketra/tools/edittools.h"

#include <cstdio>

#include "sketra/display/LineData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadedit.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadoffset.h"
#include "sketra/store/cadselect.h"

namespace {

// Drawing the selection with its marks in the inverting pen takes it off
// the screen; drawing it again shows it.
void ToggleSelection(TCanvas* canvas) { RedrawAll(canvas, false, true, RubberPenMode); }

void Segment(ToolObject* t, TCanvas* canvas) {
  if (t->PointCount > 0)
    DrawLineWithType(canvas, t->PointX[0], t->PointY[0], t->PointX[1], t->PointY[1], 2, 0);
}

// The rubber shape is on the screen only once point 0 is fixed, so there is nothing to erase
// before that. Undo goes off in either case.
void EraseWhenPointed(ToolObject* t, TCanvas* canvas) {
  if (t->PointCount > 0) EraseShape(t, canvas);
  UndoEnabled = 0;
}

}  // namespace

// ---- move and copy --------------------------------------------------------------

MoveCopyTool::MoveCopyTool(const char* prompt0, const char* prompt1, uint8_t release, bool copy)
    : copy_(copy) {
  Init2(prompt0, prompt1);
  ReleaseSelection = release;
  EntryMode = 3;
}

void MoveCopyTool::Dismiss(TCanvas* canvas) { EraseWhenPointed(this, canvas); }
void MoveCopyTool::DrawShape(TCanvas* canvas) { Segment(this, canvas); }

void MoveCopyTool::Apply(TCanvas* canvas) {
  if (PointCount < 2) return;
  // The vector is signed: from (100, 50) to (130, 40) it is (30, -10).
  int32_t dx = PointX[1] - PointX[0], dy = PointY[1] - PointY[0];
  ToggleSelection(canvas);
  if (copy_) {
    // The toggle took the originals off the screen, and a copy leaves them where they are, so they
    // are drawn back before CopySelection runs.
    RedrawAll(canvas, false, false, DrawPenMode);
    CopySelection(dx, dy);
    RedrawAll(canvas, false, true, DrawPenMode);
  } else {
    // The change must stand between the two toggles: the first has to draw over the old
    // coordinates to clear them, the second shows the new ones.
    MoveSelection(dx, dy);
    ToggleSelection(canvas);
  }
}

// ---- rotate and polar array ----------------------------------------------------------

TurnTool::TurnTool(const char* prompt0, const char* prompt1, uint8_t release, int32_t copies) {
  Init2(prompt0, prompt1);
  TypedAngle[1] = 0;
  SetPrompt(0);
  ReleaseSelection = release;
  EntryMode = 3;
  Copies = copies;
}

void TurnTool::DrawShape(TCanvas* canvas) { Segment(this, canvas); }

// applied_ is cleared first, so that it speaks for this click alone. A polar array answers 2 when
// the click completed it and 1 otherwise, a rotation 1 and 0.
int TurnTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  applied_ = false;
  AnglePointTool::Click(canvas, x, y);
  if (Copies > 0) return applied_ ? 2 : 1;
  return applied_ ? 1 : 0;
}

// Point 0 is the centre. Point 1 is not read here, because the angle is taken from TypedAngle[1];
// Copies decides between array and rotation.
void TurnTool::Apply(TCanvas* canvas) {
  if (PointCount < 2) return;
  RestoreViewImage(canvas);
  SetPenMode(canvas, DrawPenMode);
  if (Copies > 0) PolarArraySelection(PointX[0], PointY[0], Copies, TypedAngle[1]);
  else RotateSelection(PointX[0], PointY[0], TypedAngle[1]);
  KeepViewImage(canvas);
  applied_ = true;
}

// ---- rectangular array -----------------------------------------------------------------

RectArrayTool::RectArrayTool(const char* prompt0, const char* prompt1, uint8_t release,
                             int32_t columns, int32_t rows) {
  Init2(prompt0, prompt1);
  ReleaseSelection = release;
  EntryMode = 3;
  Columns = columns, Rows = rows;
}

void RectArrayTool::Dismiss(TCanvas* canvas) {
  ToolObject::Dismiss(canvas);
  // DrawShape shows a box only while a corner is fixed, and with one point the second corner is
  // still moving, so that box has to come off.
  if (PointCount == 1) EraseShape(this, canvas);
}

void RectArrayTool::DrawShape(TCanvas* canvas) {
  if (PointCount > 0) DrawBox(canvas, PointX[0], PointY[0], PointX[1], PointY[1], 2);
}

int RectArrayTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  applied_ = false;
  TwoPointTool::Click(canvas, x, y);
  return applied_ ? 2 : 1;
}

void RectArrayTool::Apply(TCanvas* canvas) {
  if (PointCount < 2) return;
  RestoreViewImage(canvas);
  SetPenMode(canvas, DrawPenMode);
  // The box gives the signed steps of the array: corners (10, 10) and (60, -20) pass 50 and -30.
  ArraySelection(PointX[1] - PointX[0], PointY[1] - PointY[0], Columns, Rows);
  KeepViewImage(canvas);
  applied_ = true;
}

// ---- scale and mirror ----------------------------------------------------------------

PointEditTool::PointEditTool(const char* prompt, uint8_t release, double factor, int32_t axis) {
  Init(prompt);
  SetPrompt(0);
  ReleaseSelection = release;
  EntryMode = 3;
  ScaleFactor = factor;
  MirrorAxis = axis;
}

// No points are collected, so each click is a complete edit about the clicked point and they add
// up: two clicks at factor 2 give four times the size.
int PointEditTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  ToggleSelection(canvas);
  if (MirrorAxis < 0) ScaleSelection(x, y, ScaleFactor);
  else MirrorSelection(MirrorAxis, x, y);
  ToggleSelection(canvas);
  return 0;
}

// ---- include --------------------------------------------------------------------------

IncludeTool::IncludeTool(const char* prompt0, const char* prompt1, const std::string& file) {
  Init2(prompt0, prompt1);
  EntryMode = 3;
  // FileName has room for 255 characters and the closing zero; snprintf cuts a longer name to fit.
  std::snprintf(FileName, sizeof FileName, "%s", file.c_str());
}

void IncludeTool::Dismiss(TCanvas* canvas) { EraseWhenPointed(this, canvas); }

void IncludeTool::DrawShape(TCanvas* canvas) {
  if (PointCount > 0 && PointX[0] != PointX[1] && PointY[0] != PointY[1])
    OutputTable.LineSlot(canvas, 0, PointX[0], PointY[0], PointX[1], PointY[1]);
}

int IncludeTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  applied_ = false;
  TwoPointTool::Click(canvas, x, y);
  return applied_ ? 1 : 0;
}

// Point 0 places the drawing, and point 1 gives only the direction to turn it: its distance from
// point 0 has no effect.
void IncludeTool::Apply(TCanvas*) {
  if (PointCount < 2) return;
  IncludeDrawing(FileName, PointX[0], PointY[0],
                 DirectionAngle(PointX[0], PointY[0], PointX[1], PointY[1]));
  applied_ = true;
}

// ---- offset ------------------------------------------------------------------------------

OffsetTool::OffsetTool(const char* prompt0, const char* prompt1, int32_t distance) {
  Init2(prompt0, prompt1);
  EntryMode = 3;
  OffsetDistance = distance;
  PickedIndex = 0;
}

void OffsetTool::DrawShape(TCanvas* canvas) { Segment(this, canvas); }

int OffsetTool::Click(TCanvas* canvas, int32_t, int32_t) {
  // The entity is found at the pointer's last tracked place, point 0.
  if (PointCount == 0) {
    uint8_t kind = 0;
    FindEntity(&PointX[0], &PointY[0], &PickedIndex, &kind, -1);
    // When nothing is found the count stays 0, so the next click tries to pick again instead of
    // making an offset.
    if (PickedIndex > 0) PointCount = 1;
    DrawShape(canvas);
  } else if (PointCount == 1) {
    if (PickedIndex > 0) OffsetEntity(PickedIndex, OffsetDistance);
    PointCount = 0;
    DrawShape(canvas);
  }
  SetPrompt(PointCount);
  return 0;
}
