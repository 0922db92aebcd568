// cuttools: cutting entities at a boundary (Trim and Intercept) and opening
// a gap between two points of a line, arc or circle.  Each cut deletes the
// picked entity and appends what remains of it in its own line type; the
// selection is cleared before every pick, so nothing selected before is
// touched.
#pragma once
#include "sketra/app/tools.h"
#include "sketra/store/cadselect.h"

struct IntersectTool : TwoPointTool {
  EntitySnapshot Boundary = {}, Modified = {};
  uint8_t CutMode = 0;  // 0 Intercept, 1 Trim
  int32_t FoundIndex = -1;
  uint8_t FoundKind = 0;
  int32_t Cut1X = 0, Cut1Y = 0, Cut2X = 0, Cut2Y = 0;
  int32_t ResultLine[4] = {};
  uint8_t ResultKind = 7, ResultReady = 0;
  IntersectTool(const char* prompt0, const char* prompt1, uint8_t cut_mode);
  void Dismiss(TCanvas* canvas) override;
  void DrawShape(TCanvas* canvas) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
  int RightClick(TCanvas*, int32_t, int32_t) override { return 3; }

 private:
  void SetResult(double x1, double y1, double x2, double y2, uint8_t kind);
  void LineAgainstLine(int32_t px, int32_t py);
  void LineAgainstCircle(int32_t px, int32_t py);
  void ModifyArc(int32_t px, int32_t py);
  void ModifyCircleByLine(int32_t px, int32_t py);
  void ModifyCircleByCircle(int32_t px, int32_t py);
};

struct GapTool : TwoPointTool {
  EntitySnapshot Target = {};
  uint8_t TargetKind = 0;
  GapTool(const char* prompt0, const char* prompt1);
  void Dismiss(TCanvas* canvas) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};
