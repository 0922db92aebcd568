// linetools: the line, polyline and arrow tools.  They collect vertices in
// the tool's own Vertices list (vertex n, the last, follows the pointer) and
// store the whole chain on a right click; a right click with no vertex fixed
// ends them.
#pragma once
#include "sketra/app/tools.h"

struct LineTool : ToolObject {
  uint8_t PolyLine = 0;  // 0 separate lines, 1 one polyline (the arrow: always 1)
  LineTool(const char* prompt, uint8_t poly_line);
  void Dismiss(TCanvas* canvas) override;
  void StepBack(TCanvas* canvas) override;
  void DrawShape(TCanvas* canvas) override;
  void Track(TCanvas* canvas, int32_t x, int32_t y) override;
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
  int RightClick(TCanvas* canvas, int32_t x, int32_t y) override;
  bool SnapToOwn(int32_t* x, int32_t* y) override;

 protected:
  virtual bool IsArrow() const { return false; }

 private:
  void MoveLast(TCanvas* canvas, int32_t x, int32_t y);
};

struct ArrowTool : LineTool {
  explicit ArrowTool(const char* prompt) : LineTool(prompt, 1) {}

 protected:
  bool IsArrow() const override { return true; }
};
