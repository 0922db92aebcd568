// viewtools: the zoom window and centre tools, the paper and grid origin
// tools, and the X and Y coordinate filters, which compose one point from two
// clicks and hand it to the tool below them.
#pragma once
#include "sketra/app/tools.h"

struct ZoomWindowTool : TwoPointTool {
  ZoomWindowTool(const char* prompt0, const char* prompt1);
  void Dismiss(TCanvas*) override {}
  bool IsTransient() override { return true; }
  void DrawShape(TCanvas* canvas) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};

struct CenterViewTool : ToolObject {
  explicit CenterViewTool(const char* prompt);
  void Dismiss(TCanvas*) override {}
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};

// Sets the paper origin (paper) or the grid origin of the drawing.
struct OriginTool : ToolObject {
  OriginTool(const char* prompt, bool paper);
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;

 private:
  bool paper_;
};
struct PaperOffsetTool : OriginTool {
  explicit PaperOffsetTool(const char* prompt) : OriginTool(prompt, true) {}
};
struct GridOffsetTool : OriginTool {
  explicit GridOffsetTool(const char* prompt) : OriginTool(prompt, false) {}
};

// x_first: the X filter (the first point gives x, the second y); else Y.
struct FilterTool : TwoPointTool {
  FilterTool(const char* prompt0, const char* prompt1, bool x_first);
  void Dismiss(TCanvas* canvas) override;
  void Track(TCanvas* canvas, int32_t x, int32_t y) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
  void Apply(TCanvas* canvas) override;

 private:
  bool x_first_;
};
struct XFilterTool : FilterTool {
  XFilterTool() : FilterTool("X Location?", "Y Location?", true) {}
};
struct YFilterTool : FilterTool {
  YFilterTool() : FilterTool("Y Location?", "X Location?", false) {}
};
