// annotools: placing a text, changing a text's string, and the linear
// dimensions.
#pragma once
#include <string>

#include "sketra/app/tools.h"

struct TextPlaceTool : AnglePointTool {
  char Text[256] = {};  // the string to place
  TextPlaceTool(const char* prompt0, const char* prompt1, const std::string& text);
  void DrawShape(TCanvas* canvas) override;
  void Apply(TCanvas* canvas) override;
};

struct ChangeTextTool : ToolObject {
  int32_t TextX = 0, TextY = 0;  // the picked text's place; its angle is TypedAngle[1]
  explicit ChangeTextTool(const char* prompt);
  void Dismiss(TCanvas*) override {}
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};

struct DimensionTool : ThreePointTool {
  int32_t DimensionKind = 0;  // 0 aligned, 1 horizontal, 2 vertical
  DimensionTool(const char* prompt0, const char* prompt1, const char* prompt2, int32_t kind);
  void Dismiss(TCanvas* canvas) override;
  void DrawShape(TCanvas* canvas) override;
  void Apply(TCanvas* canvas) override;
};
