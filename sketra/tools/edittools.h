// edittools: the tools that change the selection (move, copy, rotate, polar
// and rectangular arrays, scale, mirror), insert another drawing, and make
// an offset outline of one picked entity.
#pragma once
#include <string>

#include "sketra/app/tools.h"

// Move (copy false) or copy the selection by the vector of two points.
struct MoveCopyTool : TwoPointTool {
  MoveCopyTool(const char* prompt0, const char* prompt1, uint8_t release, bool copy);
  void Dismiss(TCanvas* canvas) override;
  void DrawShape(TCanvas* canvas) override;
  void Apply(TCanvas* canvas) override;

 private:
  bool copy_;
};
struct MoveTool : MoveCopyTool {
  MoveTool(const char* p0, const char* p1, uint8_t release) : MoveCopyTool(p0, p1, release, false) {}
};
struct CopyTool : MoveCopyTool {
  CopyTool(const char* p0, const char* p1, uint8_t release) : MoveCopyTool(p0, p1, release, true) {}
};

// Rotate (copies 0) or make a polar array about point 0.
struct TurnTool : AnglePointTool {
  int32_t Copies = 0;
  TurnTool(const char* prompt0, const char* prompt1, uint8_t release, int32_t copies);
  void DrawShape(TCanvas* canvas) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
  void Apply(TCanvas* canvas) override;

 private:
  bool applied_ = false;
};
struct RotateTool : TurnTool {
  RotateTool(const char* p0, const char* p1, uint8_t release) : TurnTool(p0, p1, release, 0) {}
};
struct PolarArrayTool : TurnTool {
  PolarArrayTool(const char* p0, const char* p1, uint8_t release, int32_t copies)
      : TurnTool(p0, p1, release, copies) {}
};

struct RectArrayTool : TwoPointTool {
  int32_t Columns = 1, Rows = 1;
  RectArrayTool(const char* prompt0, const char* prompt1, uint8_t release, int32_t columns,
                int32_t rows);
  void Dismiss(TCanvas* canvas) override;
  void DrawShape(TCanvas* canvas) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
  void Apply(TCanvas* canvas) override;

 private:
  bool applied_ = false;
};

// Scale (axis -1) or mirror (axis 0 about x, 1 about y) at each click.
struct PointEditTool : ToolObject {
  double ScaleFactor = 1;
  int32_t MirrorAxis = -1;
  PointEditTool(const char* prompt, uint8_t release, double factor, int32_t axis);
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};
struct ScaleTool : PointEditTool {
  ScaleTool(const char* p, uint8_t release, double factor) : PointEditTool(p, release, factor, -1) {}
};
struct MirrorTool : PointEditTool {
  MirrorTool(const char* p, uint8_t release, int32_t axis) : PointEditTool(p, release, 1, axis) {}
};

struct IncludeTool : TwoPointTool {
  char FileName[256] = {};
  IncludeTool(const char* prompt0, const char* prompt1, const std::string& file);
  void Dismiss(TCanvas* canvas) override;
  void DrawShape(TCanvas* canvas) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
  void Apply(TCanvas* canvas) override;

 private:
  bool applied_ = false;
};

struct OffsetTool : TwoPointTool {
  int32_t OffsetDistance = 0;
  int32_t PickedIndex = 0;
  OffsetTool(const char* prompt0, const char* prompt1, int32_t distance);
  void Dismiss(TCanvas*) override {}
  void DrawShape(TCanvas* canvas) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};
