// selecttools: choosing entities and vertices by pointing: the pick tools,
// the selection tool that gathers a selection for a waiting edit, the vertex
// toggle and the four window tools.
#pragma once
#include "sketra/app/tools.h"

// Every entity kind the pick passes know.
constexpr uint32_t kAllKinds = (1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 19);

struct EntityPickTool : ToolObject {
  int32_t SelectMode = 1;  // 0 unselect, 1 select, 2 invert
  EntityPickTool(const char* prompt, int32_t mode);
  void Dismiss(TCanvas*) override {}
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};

// Hands the waiting command (its PendingCommand) back on a right click.
struct SelectionTool : EntityPickTool {
  SelectionTool(const char* prompt, int32_t code);
  int RightClick(TCanvas* canvas, int32_t x, int32_t y) override;
};

struct VertexPickTool : ToolObject {
  int32_t VertexMode = 2;  // 1 from Unselect, 2 from Select: how the drawing is redrawn
  VertexPickTool(const char* prompt, int32_t mode);
  void Dismiss(TCanvas*) override {}
  int Click(TCanvas* canvas, int32_t x, int32_t y) override;
};

struct WindowSelectTool : TwoPointTool {
  int32_t WindowMode = 1;  // 1 select, 0 unselect
  WindowSelectTool(const char* prompt0, const char* prompt1, int32_t mode, bool entities);
  void Dismiss(TCanvas*) override {}
  void DrawShape(TCanvas* canvas) override;
  void Apply(TCanvas* canvas) override;

 private:
  bool entities_;
};
