/*
 * Places texts and linear dimensions from collected points, and changes the string of a picked
 * text. The two placing tools preview through DrawShape; their Apply puts the view image back,
 * draws the final shape, appends the record and then keeps the new image, in that order. Changing
 * a text has no preview: one click picks it, the edit dialog runs, and a new text takes the old
 * one's place.
 */
#include "sketra/tools/annotools.h"

#include <cstdio>

#include "sketra/dialogs/etextdlg.h"
#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"

// ---- text placement -----------------------------------------------------------

TextPlaceTool::TextPlaceTool(const char* prompt0, const char* prompt1, const std::string& text) {
  Init2(prompt0, prompt1);
  EntryMode = 3;
  // Cuts a string longer than 255 characters, leaving room for the closing zero.
  std::snprintf(Text, sizeof Text, "%s", text.c_str());
}

void TextPlaceTool::DrawShape(TCanvas* canvas) {
  // While both points coincide there is no direction to show, so nothing is drawn.
  if (PointCount > 0 && (PointX[1] != PointX[0] || PointY[1] != PointY[0]))
    DrawText(canvas, Text, PointX[0], PointY[0], 0, Header.text_size, TypedAngle[1]);
}

void TextPlaceTool::Apply(TCanvas* canvas) {
  if (PointCount == 0) return;
  RestoreViewImage(canvas);
  SetPenMode(canvas, DrawPenMode);
  DrawText(canvas, Text, PointX[0], PointY[0], 0, Header.text_size, TypedAngle[1]);
  AppendText(Text, PointX[0], PointY[0], TypedAngle[1], Header.text_size, false);
  KeepViewImage(canvas);
}

// ---- change text ----------------------------------------------------------------

ChangeTextTool::ChangeTextTool(const char* prompt) {
  Init(prompt);
  EntryMode = 3;
}

int ChangeTextTool::Click(TCanvas* canvas, int32_t x, int32_t y) {
  SetPenMode(canvas, DrawPenMode);
  // Only the picked text is replaced: what was selected before is let go.
  SetAllSelection(0);
  if (!SelectEntities(1u << REC_TEXTEND, x, y, true, 1, PickTolerance, PickTolerance)) return 0;
  TextEntity old = GetTextEntity();
  TextX = old.x, TextY = old.y;
  TypedAngle[1] = old.angle;
  std::string text = old.text;
  if (!EditTextModal(&text)) text = old.text;  // Cancel keeps the text
  if (text != old.text) {
    // The new text is stored before the selected old one is deleted. An emptied string replaces
    // nothing, yet the click still returns 1; a cancelled or unchanged edit returns 0.
    if (SelectedCount > 0 && !text.empty()) {
      AppendText(text.c_str(), TextX, TextY, TypedAngle[1], old.type, false);
      DeleteSelected(canvas);
    }
    SetAllSelection(0);
    return 1;
  }
  SetAllSelection(0);
  return 0;
}

// ---- dimensions ----------------------------------------------------------------------

DimensionTool::DimensionTool(const char* prompt0, const char* prompt1, const char* prompt2,
                             int32_t kind) {
  Init3(prompt0, prompt1, prompt2);
  EntryMode = 3;
  DimensionKind = kind;
}

void DimensionTool::Dismiss(TCanvas* canvas) {
  if (PointCount > 0) EraseShape(this, canvas);
}

void DimensionTool::DrawShape(TCanvas* canvas) {
  // With one point set, a plain line follows the pointer; from the second on, the dimension itself
  // is shown, unless the third point still lies on the second.
  if (PointCount == 1) {
    DrawLineWithType(canvas, PointX[0], PointY[0], PointX[1], PointY[1], 4, 0);
  } else if (PointCount >= 2 && (PointX[1] != PointX[2] || PointY[1] != PointY[2])) {
    DrawDimension(canvas, {PointX[0], PointY[0]}, {PointX[1], PointY[1]}, {PointX[2], PointY[2]},
                  (uint8_t)DimensionKind);
  }
}

void DimensionTool::Apply(TCanvas* canvas) {
  if (PointCount < 3) return;
  RestoreViewImage(canvas);
  DrawShapeCopy(this, canvas);
  AppendDimension(PointX[0], PointY[0], PointX[1], PointY[1], PointX[2], PointY[2],
                  (uint8_t)DimensionKind);
  KeepViewImage(canvas);
}
