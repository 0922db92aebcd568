#include "sketra/app/tools.h"

#include <cstdio>
#include <cstring>

#include "sketra/display/CirData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"

ToolObject* ToolStack[kMaxTools + 1] = {};
int32_t ToolCount = 0;
int32_t PickSize = 5;
uint8_t FirstPointPending = 1, PolarReference = 0, WantsSeen = 0;
int32_t ReferenceX = 0, ReferenceY = 0;
double ReferenceAngle = 0;
int32_t AngleSnapStep = 15;

static void CopyPrompt(char* to, const char* from) {
  std::snprintf(to, kPromptSize, "%s", from ? from : "");
}

void ToolObject::Init(const char* prompt) {
  PendingCommand = 0;
  PointCount = 0;
  CopyPrompt(PointPrompts[0], prompt);
  CopyPrompt(Prompt, prompt);
  for (int i = 0; i < 3; i++) AngleTyped[i] = DistanceTyped[i] = 0;
  ReleaseSelection = 0;
  EntryMode = 3;
  CursorId = 1;
  SavedSnapMode = Header.SnapMode;
}

void ToolObject::Init2(const char* prompt0, const char* prompt1) {
  Init(prompt0);
  CopyPrompt(PointPrompts[1], prompt1);
  TypedAngle[1] = 0;
  TypedDistance[1] = 0;
  EntryMode = 3;
}

void ToolObject::Init3(const char* prompt0, const char* prompt1, const char* prompt2) {
  UndoEnabled = 0;
  Init(prompt0);
  CopyPrompt(PointPrompts[1], prompt1);
  CopyPrompt(PointPrompts[2], prompt2);
  for (int i = 0; i < 3; i++) {
    TypedAngle[i] = 0, TypedDistance[i] = 0;
    AngleTyped[i] = DistanceTyped[i] = 0;
  }
  EntryMode = 3;
}

void ToolObject::SetPrompt(int index) {
  if (index < 0 || index > 2) return;
  CopyPrompt(Prompt, PointPrompts[index]);
}

void ToolObject::Dismiss(TCanvas* canvas) {
  if (ReleaseSelection != 1) return;
  RedrawAll(canvas, false, true, RubberPenMode);
  RedrawAll(canvas, false, false, DrawPenMode);
  SetAllSelection(0);
}

int ToolObject::RightClick(TCanvas* canvas, int32_t, int32_t) {
  if (ReleaseSelection == 1) ToolObject::Dismiss(canvas);
  return 1;
}

// The moving point is entry PointCount; past the third point there is none.
static bool HasMovingPoint(const ToolObject* t) { return t->PointCount >= 0 && t->PointCount < 3; }

void ToolObject::TypeAngle(TCanvas* canvas, double angle) {
  EraseShape(this, canvas);
  if (PointCount > 0 && HasMovingPoint(this)) {
    TypedAngle[PointCount] = angle;
    AngleTyped[PointCount] = 1;
  }
  EraseShape(this, canvas);
}

void ToolObject::TypeDistance(TCanvas* canvas, int32_t distance) {
  EraseShape(this, canvas);
  if (PointCount > 0 && HasMovingPoint(this)) {
    PointX[PointCount] = PointX[PointCount - 1];
    PointY[PointCount] = PointY[PointCount - 1] + distance;
    TypedDistance[PointCount] = distance;
    DistanceTyped[PointCount] = 1;
  }
}

// ---- point collectors --------------------------------------------------------

void SetPenMode(TCanvas* canvas, int32_t mode) {
  if (canvas) canvas->pen_mode = mode;
}

void EraseShape(ToolObject* t, TCanvas* canvas) {
  SetPenMode(canvas, RubberPenMode);
  t->DrawShape(canvas);
}

void DrawShapeCopy(ToolObject* t, TCanvas* canvas) {
  SetPenMode(canvas, DrawPenMode);
  t->DrawShape(canvas);
}

void KeepViewImage(TCanvas* canvas) {
  SaveViewImage(canvas);
  MergeHighlightLayer(canvas);
}

static void SetMoving(ToolObject* t, int32_t x, int32_t y) {
  if (!HasMovingPoint(t)) return;
  t->PointX[t->PointCount] = x;
  t->PointY[t->PointCount] = y;
}

int TwoPointClick(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y) {
  UndoEnabled = 1;
  EraseShape(t, canvas);
  SetMoving(t, x, y);
  t->PointCount++;
  if (t->PointCount > 1) {
    UndoEnabled = 0;
    t->Apply(canvas);
    t->PointCount = 0;
    t->EntryMode = 3;
  }
  SetMoving(t, x, y);
  t->SetPrompt(t->PointCount);
  return 0;
}

void TwoPointTrack(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y) {
  EraseShape(t, canvas);
  SetMoving(t, x, y);
  if (t->PointCount == 1) {
    if (!t->AngleTyped[1])
      t->TypedAngle[1] = DirectionAngle(t->PointX[0], t->PointY[0], t->PointX[1], t->PointY[1]);
    if (!t->DistanceTyped[1])
      t->TypedDistance[1] = RoundEvenI32(Distance(t->PointX[0], t->PointY[0], t->PointX[1], t->PointY[1]));
  }
  EraseShape(t, canvas);
  t->SetPrompt(t->PointCount > 0 ? 1 : 0);
  UndoEnabled = t->PointCount > 0 ? 1 : 0;
}

static void StepBackCore(ToolObject* t, TCanvas* canvas, bool three) {
  EraseShape(t, canvas);
  if (t->PointCount > 0) {
    if (HasMovingPoint(t)) t->AngleTyped[t->PointCount] = t->DistanceTyped[t->PointCount] = 0;
    t->PointCount--;
  }
  t->SetPrompt(t->PointCount);
  if (three) UndoEnabled = t->PointCount != 0;
  EraseShape(t, canvas);
  if (t->PointCount > 0) {
    LastPointX = t->PointX[t->PointCount];
    LastPointY = t->PointY[t->PointCount];
  }
}

void TwoPointStepBack(ToolObject* t, TCanvas* canvas) { StepBackCore(t, canvas, false); }
void ThreePointStepBack(ToolObject* t, TCanvas* canvas) { StepBackCore(t, canvas, true); }

int ThreePointClick(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y) {
  EraseShape(t, canvas);
  SetMoving(t, x, y);
  t->PointCount++;
  if (t->PointCount > 2) {
    t->Apply(canvas);
    t->PointCount = 0;
  }
  SetMoving(t, x, y);
  EraseShape(t, canvas);
  t->SetPrompt(t->PointCount);
  UndoEnabled = t->PointCount != 0;
  return 0;
}

void ThreePointTrack(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y) {
  EraseShape(t, canvas);
  SetMoving(t, x, y);
  EraseShape(t, canvas);
  t->SetPrompt(t->PointCount);
}

void AnglePointTrack(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y) {
  if (t->PointCount == 1) t->EntryMode = 1;
  TwoPointTrack(t, canvas, x, y);
}

int AnglePointClick(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y) {
  if (t->PointCount == 1 && !t->AngleTyped[1])
    t->TypedAngle[1] = DirectionAngle(t->PointX[0], t->PointY[0], x, y);
  int r = TwoPointClick(t, canvas, x, y);
  if (t->PointCount > 0) {
    t->EntryMode = 1;
  } else {
    t->EntryMode = 3;
    t->AngleTyped[1] = 0;
  }
  t->SetPrompt(t->PointCount);
  UndoEnabled = t->PointCount != 0;
  return r;
}

void AnglePointTypeAngle(ToolObject* t, double angle) {
  if (t->PointCount != 1) return;
  t->TypedAngle[1] = angle;
  t->AngleTyped[1] = 1;
}

int AnglePointRightClick(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y) {
  if (t->PointCount == 1) return 1;
  t->ToolObject::RightClick(canvas, x, y);
  t->EntryMode = t->PointCount == 0 ? 3 : 1;
  return 1;
}

void AnglePointDismiss(ToolObject* t, TCanvas* canvas) {
  if (t->PointCount == 1) EraseShape(t, canvas);
}

void TwoPointTool::StepBack(TCanvas* canvas) { TwoPointStepBack(this, canvas); }
void TwoPointTool::Track(TCanvas* canvas, int32_t x, int32_t y) { TwoPointTrack(this, canvas, x, y); }
int TwoPointTool::Click(TCanvas* canvas, int32_t x, int32_t y) { return TwoPointClick(this, canvas, x, y); }
void ThreePointTool::StepBack(TCanvas* canvas) { ThreePointStepBack(this, canvas); }
void ThreePointTool::Track(TCanvas* canvas, int32_t x, int32_t y) { ThreePointTrack(this, canvas, x, y); }
int ThreePointTool::Click(TCanvas* canvas, int32_t x, int32_t y) { return ThreePointClick(this, canvas, x, y); }
void AnglePointTool::Dismiss(TCanvas* canvas) { AnglePointDismiss(this, canvas); }
void AnglePointTool::Track(TCanvas* canvas, int32_t x, int32_t y) { AnglePointTrack(this, canvas, x, y); }
int AnglePointTool::Click(TCanvas* canvas, int32_t x, int32_t y) { return AnglePointClick(this, canvas, x, y); }
int AnglePointTool::RightClick(TCanvas* canvas, int32_t x, int32_t y) {
  return AnglePointRightClick(this, canvas, x, y);
}
void AnglePointTool::TypeAngle(TCanvas*, double angle) { AnglePointTypeAngle(this, angle); }

// ---- the stack -------------------------------------------------------------------

ToolObject* TopTool() { return ToolStack[ToolCount]; }

void FreeToolStack() {
  for (int i = 1; i <= kMaxTools; i++) {
    delete ToolStack[i];
    ToolStack[i] = nullptr;
  }
  ToolCount = 0;
}

void StartToolStack() {
  FreeToolStack();
  ToolStack[1] = new IdleTool();
  ToolCount = 1;
}

void PushTool(ToolObject* t) {
  if (ToolCount >= kMaxTools) {
    delete t;
    return;
  }
  ToolStack[++ToolCount] = t;
}

void PopTool(TCanvas* canvas) {
  if (ToolCount <= 1) return;
  ToolObject* t = ToolStack[ToolCount];
  t->Dismiss(canvas);
  delete t;
  ToolStack[ToolCount--] = nullptr;
  Header.SnapMode = SavedSnapMode;  // GetTmpSnap's part; the window shows it
}
