// windraw: display primitives and the output table.
//
// Owns the OutputTable (LineSlot, TextSlot), the ScreenWindow that maps the
// world onto the device, the colour scheme, and the two device-sized bitmaps
// (ViewImage, HighlightLayer).  Promises:
//  - everything the program draws reaches the output through the two slots;
//    an export may swap in its own writers and must put the screen writers
//    back (SetScreenWriters);
//  - after clipping, every device coordinate lies within the paint size, so
//    the int16 device coordinates cannot overflow;
//  - a canvas without a device context draws nothing, so the model can be
//    driven through replaced slots without any window.
#pragma once
#include <cstdint>

// Raster operations and pen modes, with the values Win32 gives them, so that
// the model needs no <windows.h>.
constexpr uint32_t ROP_SRCCOPY = 0x00CC0020;
constexpr uint32_t ROP_SRCAND = 0x008800C6;
constexpr uint32_t ROP_SRCINVERT = 0x00660046;
constexpr uint32_t ROP_BLACKNESS = 0x00000042;
constexpr uint32_t ROP_WHITENESS = 0x00FF0062;
constexpr int32_t PEN_XOR = 7;      // R2_XORPEN
constexpr int32_t PEN_NOTXOR = 10;  // R2_NOTXORPEN
constexpr int32_t PEN_COPY = 13;    // R2_COPYPEN
// Colours as Win32 COLORREF values (0x00bbggrr).
constexpr uint32_t CLR_BLACK = 0x000000;
constexpr uint32_t CLR_WHITE = 0xFFFFFF;
constexpr uint32_t CLR_TEAL = 0x808000;
constexpr uint32_t CLR_YELLOW = 0x00FFFF;
constexpr uint32_t CLR_FUCHSIA = 0xFF00FF;

// A drawing surface: a device context (HDC) with the pen and copy mode that
// the drawing code sets on it.  The window, the printer and the bitmaps all
// hand one of these to the drawing code.
struct TCanvas {
  void* dc;             // HDC; null draws nothing
  uint32_t pen_colour;  // COLORREF
  int32_t pen_width;    // pixels
  int32_t pen_mode;     // PEN_COPY, PEN_XOR, PEN_NOTXOR
  uint32_t copy_mode;   // raster operation of copies
  int32_t clip_w, clip_h;  // the clip rectangle, from (0, 0)
  void* pen;            // the GDI pen made for colour and width
  uint32_t pen_made_colour;
  int32_t pen_made_width;
};
TCanvas MakeCanvas(void* dc, int32_t width, int32_t height);
void ReleaseCanvas(TCanvas* c);  // deletes the GDI pen made for it
void CanvasMoveTo(TCanvas* c, int x, int y);
void CanvasLineTo(TCanvas* c, int x, int y);

struct TScreenWindow {
  int32_t Left, Right;
  int32_t Top, Bottom;  // negated y: Top = -(largest visible y)
  int32_t Width, Height;
  uint16_t PaintWidth, PaintHeight;
  double AspectRatio;
};
extern TScreenWindow ScreenWindow;
extern int32_t UnitsPerPixel;
extern int32_t PickTolerance;
extern uint8_t RotatedPrint;
extern uint8_t OutputMode;  // 0 screen, 1 HP-GL plot file, 2 printer
// Set while an export's writers are in the slots: the drawers then send
// everything, as if the view held the whole drawing at full detail (the
// screen writer still clips what it shows).
extern uint8_t ExportRunning;

typedef void (*TLineWriter)(TCanvas* canvas, int16_t width, double x1, double y1, double x2,
                            double y2);
typedef void (*TTextWriter)(TCanvas* canvas, const char* text, int32_t cx, int32_t cy,
                            double angle, uint8_t type, uint8_t highlight);
struct TOutputTable {
  TLineWriter LineSlot;
  TTextWriter TextSlot;
};
extern TOutputTable OutputTable;
void SetScreenWriters();

extern uint32_t PenColour, BackgroundColour, GridColour, HighlightColour;
extern uint32_t EraseMode, CopyMode, LayerMergeMode;
extern int32_t RubberPenMode, DrawPenMode;
extern uint8_t ReverseVideo;
void SetColourScheme(uint32_t background);

void CanvasLine(TCanvas* c, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t w);
void CanvasCircle(TCanvas* c, int16_t cx, int16_t cy, int16_t r, int16_t w);
bool ClipSegment(double* x1, double* y1, double* x2, double* y2);
bool PickBoxCrossesSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t left,
                           int32_t top, int32_t right, int32_t bottom);
void ScreenLine(TCanvas* canvas, int16_t width, double x1, double y1, double x2, double y2);
void DrawDot(TCanvas* canvas, double x, double y);

// The device-sized bitmaps.
struct TBitmap {
  void* dc;
  void* bmp;
  void* old;
  int32_t w, h;
  TCanvas canvas;
};
extern TBitmap ViewImage;
extern TBitmap HighlightLayer;
void EraseView(TCanvas* canvas);
void ClearHighlightLayer(TCanvas* canvas);
void MergeHighlightLayer(TCanvas* canvas);
void SaveViewImage(TCanvas* canvas);
void RestoreViewImage(TCanvas* canvas);
void FreeViewBitmaps();
