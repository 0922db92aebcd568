// tools: the tool objects, the ToolStack and the pending command codes.
//
// Owns the ToolStack (entries 1..3, ToolCount) and UndoEnabled's meaning.
// Promises:
//  - entry 1 always holds the idle tool, created by StartToolStack and never
//    popped; ToolCount stays within 1..3;
//  - a tool leaves the stack only through PopTool (Dismiss runs first, then
//    the object is destroyed and the saved snap mode comes back);
//  - the operations are virtual, one table per type, in slot order.
#pragma once
#include <cstdint>

#include "sketra/display/windraw.h"
#include "sketra/display/CirData.h"
#include "sketra/store/cadfile.h"

constexpr int kMaxTools = 3;
constexpr int kPromptSize = 257;

// Command codes left in the idle tool (the command a right click repeats).
enum : int32_t { CMD_NOT_REPEATED = -99, CMD_CENTER = -40, CMD_ZOOM_WINDOW = -41 };

struct ToolObject {
  int32_t PointCount = {};
  VertexList Vertices = {};
  uint8_t reserved1 = {};
  uint8_t DrawAllSegments = {};
  uint8_t reserved2 = {};
  char PointPrompts[3][kPromptSize] = {};
  int32_t PointX[3] = {}, PointY[3] = {};
  double TypedAngle[3] = {};        // indexed 1..2
  uint8_t AngleTyped[3] = {};
  int32_t TypedDistance[3] = {};
  uint8_t DistanceTyped[3] = {};
  uint8_t ReleaseSelection = {};
  char Prompt[kPromptSize] = {};
  uint8_t EntryMode = {};
  int32_t CursorId = {};
  int32_t PendingCommand = {};

  virtual ~ToolObject() = default;
  // The 12 operations in slot order.
  virtual void Dismiss(TCanvas* canvas);
  virtual void Reserved() {}
  virtual bool IsTransient() { return false; }
  virtual void StepBack(TCanvas* canvas) { (void)canvas; }
  virtual void DrawShape(TCanvas* canvas) { (void)canvas; }
  virtual void Track(TCanvas* canvas, int32_t x, int32_t y) { (void)canvas, (void)x, (void)y; }
  virtual int Click(TCanvas* canvas, int32_t x, int32_t y) { (void)canvas, (void)x, (void)y; return 0; }
  virtual int RightClick(TCanvas* canvas, int32_t x, int32_t y);
  virtual void TypeAngle(TCanvas* canvas, double angle);
  virtual void TypeDistance(TCanvas* canvas, int32_t distance);
  virtual bool SnapToOwn(int32_t* x, int32_t* y) { (void)x, (void)y; return false; }
  virtual void Apply(TCanvas* canvas) { (void)canvas; }

  void Init(const char* prompt);
  void Init2(const char* prompt0, const char* prompt1);
  void Init3(const char* prompt0, const char* prompt1, const char* prompt2);
  void SetPrompt(int index);  // Prompt := PointPrompts[index]
};

struct IdleTool : ToolObject {
  IdleTool() { Init(""); }
};

// Tools whose points come through the two-point, three-point or angle-point
// collectors below.
struct TwoPointTool : ToolObject {
  void StepBack(TCanvas* canvas) override;
  void Track(TCanvas* canvas, int32_t x, int32_t y) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};
struct ThreePointTool : ToolObject {
  void StepBack(TCanvas* canvas) override;
  void Track(TCanvas* canvas, int32_t x, int32_t y) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};
// Point 0 is a place, point 1 only gives a direction (or a typed angle).
struct AnglePointTool : TwoPointTool {
  void Dismiss(TCanvas* canvas) override;
  void Track(TCanvas* canvas, int32_t x, int32_t y) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
  int RightClick(TCanvas* canvas, int32_t x, int32_t y) override;
  void TypeAngle(TCanvas* canvas, double angle) override;
};

// The shared point collectors, for the types whose tables name them.
void EraseShape(ToolObject* t, TCanvas* canvas);  // rubber-band pen, DrawShape
void SetPenMode(TCanvas* canvas, int32_t mode);    // a null canvas is left alone
void DrawShapeCopy(ToolObject* t, TCanvas* canvas);  // copy pen, DrawShape
// The end of every stored figure: the picture with it becomes the view
// image, and the selection marks go back over it.
void KeepViewImage(TCanvas* canvas);
int TwoPointClick(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y);
void TwoPointTrack(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y);
void TwoPointStepBack(ToolObject* t, TCanvas* canvas);
void ThreePointStepBack(ToolObject* t, TCanvas* canvas);
int ThreePointClick(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y);
void ThreePointTrack(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y);
void AnglePointTrack(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y);
int AnglePointClick(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y);
void AnglePointTypeAngle(ToolObject* t, double angle);
int AnglePointRightClick(ToolObject* t, TCanvas* canvas, int32_t x, int32_t y);
void AnglePointDismiss(ToolObject* t, TCanvas* canvas);

// The pick cursor and box size (2..9) the picking tools show; the pick-size
// dialog chooses it.
extern int32_t PickSize;

extern ToolObject* ToolStack[kMaxTools + 1];  // entries 1..3
extern int32_t ToolCount;
ToolObject* TopTool();
void StartToolStack();       // ToolCount 1, a fresh idle tool
// Over the top tool; with all three entries in use the tool is destroyed,
// so callers check ToolCount < 3 first.
void PushTool(ToolObject* t);
void PopTool(TCanvas* canvas);  // never pops the idle tool
void FreeToolStack();

// The input state of the pointer and the typed entry.
// LastPointX, LastPointY: CirData.h (the arc tools read them too).
extern uint8_t FirstPointPending, PolarReference, WantsSeen;
extern int32_t ReferenceX, ReferenceY;
extern double ReferenceAngle;
extern int32_t AngleSnapStep;
