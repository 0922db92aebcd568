// shapetools: the rectangle, circle and arc tools.  Each collects its points
// with the shared collectors, draws its rubber band, and stores its entity
// in the current line type; after a store it starts again with point 0.
#pragma once
#include "sketra/app/tools.h"

struct RectangleTool : TwoPointTool {
  RectangleTool(const char* prompt0, const char* prompt1);
  void Dismiss(TCanvas* canvas) override;
  void DrawShape(TCanvas* canvas) override;
  void Apply(TCanvas* canvas) override;
};

struct CircleTool : TwoPointTool {
  CircleTool(const char* prompt0, const char* prompt1);
  void Dismiss(TCanvas* canvas) override;
  void StepBack(TCanvas* canvas) override { RightClick(canvas, 0, 0); }
  void DrawShape(TCanvas* canvas) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
  int RightClick(TCanvas* canvas, int32_t x, int32_t y) override;
  void Apply(TCanvas* canvas) override;
};

// Through three points; the tools differ only in the order of clicking.
struct ThreePointArcTool : ThreePointTool {
  ThreePointArcTool(const char* prompt0, const char* prompt1, const char* prompt2,
                    bool end_before_middle);
  void Dismiss(TCanvas* canvas) override;
  void DrawShape(TCanvas* canvas) override;
  void Apply(TCanvas* canvas) override;

 private:
  bool end_before_middle_;
  int Middle() const { return end_before_middle_ ? 2 : 1; }
  int End() const { return end_before_middle_ ? 1 : 2; }
};

struct ArcStartMidEndTool : ThreePointArcTool {
  ArcStartMidEndTool(const char* p0, const char* p1, const char* p2)
      : ThreePointArcTool(p0, p1, p2, false) {}
};

struct ArcStartEndMidTool : ThreePointArcTool {
  ArcStartEndMidTool(const char* p0, const char* p1, const char* p2)
      : ThreePointArcTool(p0, p1, p2, true) {}
};

struct ArcCenterTool : ThreePointTool {
  ArcCenterTool(const char* prompt0, const char* prompt1, const char* prompt2);
  void Dismiss(TCanvas* canvas) override;
  void DrawShape(TCanvas* canvas) override;
  void TypeAngle(TCanvas* canvas, double angle) override;
  void TypeDistance(TCanvas* canvas, int32_t distance) override;
  void Apply(TCanvas* canvas) override;

 private:
  double StartAngle() const;
  double EndAngle() const;
  double Radius() const;
};
