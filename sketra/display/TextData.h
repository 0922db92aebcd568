// TextData: text entities, the stroke font, and the drawing settings that
// turn paper lengths into world lengths (ApplyDrawingSettings).
//
// Owns the stroke font table (its zero glyph's pair count follows the
// slashed-zero setting), the sheet extents and the text drawing state.
#pragma once
#include <cstdint>
#include <string>

#include "sketra/display/windraw.h"

extern const int16_t StrokeFontIndex[256];
extern uint8_t StrokeFontData[][2];
extern const int32_t StrokeFontPairs;

extern int32_t SheetWidth, SheetHeight;
extern int32_t ArrowOutside, TextGap, ExtensionGap, ExtensionBeyond;

struct TextDrawState {
  uint8_t type;
  uint8_t thick;
  uint8_t slant;
  int32_t x, y;
  double angle;
  int32_t advance;
  int32_t offset;
};
extern TextDrawState TextState;

// <windows.h> makes DrawText a macro for its own text call; this module's
// DrawText is the stroke-font one, so a file that needs both includes
// <windows.h> first and calls the system's DrawTextA by name.
#ifdef DrawText
#undef DrawText
#endif

int32_t TextHeight(int type);  // letter height of text type 1..5
int32_t TextWidth(const char* text, int type);
void DrawText(TCanvas* canvas, const char* text, int32_t x, int32_t y, uint8_t highlight,
              uint8_t type, double angle);
// The lower-left origin of a text placed by its centre (the halves of its
// size in whole units); false when it lies outside the int32 range.
bool CentredOrigin(const char* text, int32_t cx, int32_t cy, double angle, uint8_t type,
                   int32_t* ox, int32_t* oy);
void ScreenText(TCanvas* canvas, const char* text, int32_t cx, int32_t cy, double angle,
                uint8_t type, uint8_t highlight);
bool AppendText(const char* text, int32_t x, int32_t y, double angle, uint8_t type, bool centred);
struct TextEntity {
  int32_t x, y;
  std::string text;
  double angle;
  uint8_t type;
};
TextEntity GetTextEntity();
bool PickText(int32_t* x, int32_t* y, int32_t a, int32_t b);
void ChangeTextTypeOfSelected(uint8_t type);
void SetZeroSlash(bool on);

void ApplyDrawingSettings();
