/*
 * Lines in world coordinates come in through the LineSlot, are clipped against ScreenWindow with y
 * negated, scaled to pixels and drawn with a pen kept on the TCanvas. ScreenWindow is shared by
 * clipping, scaling and the bitmap sizes, and ScreenLine draws nothing until its Width and Height
 * are positive. The highlight layer is cleared to the background and merged over the view, while
 * the view image is saved and copied back whole.
 */
#include "sketra/display/windraw.h"

#include <cmath>

#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"

#include <windows.h>

TScreenWindow ScreenWindow;
int32_t UnitsPerPixel = 1;
int32_t PickTolerance = 1;
uint8_t RotatedPrint = 0;
uint8_t OutputMode = 0;
uint8_t ExportRunning = 0;

TOutputTable OutputTable = {ScreenLine, ScreenText};

void SetScreenWriters() {
  OutputTable.LineSlot = ScreenLine;
  OutputTable.TextSlot = ScreenText;
}

// Reverse video (white on black) is in force from program start.
uint32_t PenColour = CLR_WHITE, BackgroundColour = CLR_BLACK, GridColour = CLR_YELLOW,
         HighlightColour = CLR_FUCHSIA;
uint32_t EraseMode = ROP_BLACKNESS, CopyMode = ROP_SRCCOPY, LayerMergeMode = ROP_SRCINVERT;
int32_t RubberPenMode = PEN_XOR, DrawPenMode = PEN_COPY;
uint8_t ReverseVideo = 1;

// Every background but black selects the white scheme. Modes must change with the colours: XOR on
// black and NOTXOR on white both show the pen's own colour, and drawing the same rubber line twice
// restores what was there.
void SetColourScheme(uint32_t background) {
  bool normal = background != CLR_BLACK;
  PenColour = normal ? CLR_BLACK : CLR_WHITE;
  BackgroundColour = normal ? CLR_WHITE : CLR_BLACK;
  GridColour = normal ? CLR_TEAL : CLR_YELLOW;
  HighlightColour = CLR_FUCHSIA;
  EraseMode = normal ? ROP_WHITENESS : ROP_BLACKNESS;
  CopyMode = ROP_SRCCOPY;
  RubberPenMode = normal ? PEN_NOTXOR : PEN_XOR;
  DrawPenMode = PEN_COPY;
  // An erased layer must leave the view as it is: black XOR p gives p, and white AND p gives p.
  LayerMergeMode = normal ? ROP_SRCAND : ROP_SRCINVERT;
  ReverseVideo = normal ? 0 : 1;
}

// ---- canvas -------------------------------------------------------------

TCanvas MakeCanvas(void* dc, int32_t width, int32_t height) {
  TCanvas c = {};
  c.dc = dc;
  c.pen_colour = PenColour;
  c.pen_mode = PEN_COPY;
  c.copy_mode = ROP_SRCCOPY;
  c.clip_w = width;
  c.clip_h = height;
  return c;
}

// A stock pen is selected first, because a pen must not be deleted while a device context holds
// it. A second call finds no pen and does nothing.
void ReleaseCanvas(TCanvas* c) {
  if (c->pen) {
    if (c->dc) SelectObject((HDC)c->dc, GetStockObject(BLACK_PEN));
    DeleteObject((HPEN)c->pen);
  }
  c->pen = nullptr;
}

// Makes a pen only when colour or width differ from those the kept one was made with. The new pen
// is selected before the old one is deleted; the mode belongs to the device context and is set on
// each call.
static void ApplyPen(TCanvas* c) {
  HDC dc = (HDC)c->dc;
  if (!c->pen || c->pen_made_colour != c->pen_colour || c->pen_made_width != c->pen_width) {
    HPEN pen = CreatePen(PS_SOLID, c->pen_width, c->pen_colour);
    HGDIOBJ old = SelectObject(dc, pen);
    if (c->pen) DeleteObject((HPEN)c->pen);
    else (void)old;
    c->pen = pen;
    c->pen_made_colour = c->pen_colour;
    c->pen_made_width = c->pen_width;
  }
  SetROP2(dc, c->pen_mode);
}

void CanvasMoveTo(TCanvas* c, int x, int y) {
  if (!c || !c->dc) return;
  MoveToEx((HDC)c->dc, x, y, nullptr);
}

void CanvasLineTo(TCanvas* c, int x, int y) {
  if (!c || !c->dc) return;
  ApplyPen(c);
  LineTo((HDC)c->dc, x, y);
}

// LineTo leaves out its end point, so a line with equal ends is lengthened by one pixel to show as
// a dot. Rotated output turns (x, y) into (y, PaintWidth - x): with PaintWidth 800, (100, 50)
// becomes (50, 700).
void CanvasLine(TCanvas* c, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t w) {
  if (!c || !c->dc) return;
  c->pen_width = w;
  int pw = ScreenWindow.PaintWidth;
  if (!RotatedPrint) {
    CanvasMoveTo(c, x1, y1);
    if (x1 == x2 && y1 == y2) CanvasLineTo(c, x1, y1 + 1);
    else CanvasLineTo(c, x2, y2);
  } else {
    CanvasMoveTo(c, y1, pw - x1);
    if (x1 == x2 && y1 == y2) CanvasLineTo(c, y1, pw - x1 + 1);
    else CanvasLineTo(c, y2, pw - x2);
  }
}

void CanvasCircle(TCanvas* c, int16_t cx, int16_t cy, int16_t r, int16_t w) {
  if (!c || !c->dc) return;
  c->pen_width = w;
  int x = cx, y = cy;
  if (RotatedPrint) {
    x = cy;
    y = ScreenWindow.PaintWidth - cx;
  }
  ApplyPen(c);
  // The whole outline of the box one pixel larger than the radius; an arc
  // from a point back to itself leaves that point out on some devices.
  HDC dc = (HDC)c->dc;
  HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Ellipse(dc, x - r - 1, y - r - 1, x + r + 1, y + r + 1);
  SelectObject(dc, brush);
}

// ---- clipping -----------------------------------------------------------

struct ClipPoint {
  double x, y;
};

static void OrderPair(double* a, double* b) {
  if (*a > *b) {
    double t = *a;
    *a = *b;
    *b = t;
  }
}

// Cuts the segment to the window in place. Results stay in negated y, the arguments are changed
// even when it returns false, and the ends may come back exchanged, so callers pass values they
// can afford to lose.
bool ClipSegment(double* x1, double* y1, double* x2, double* y2) {
  const double L = ScreenWindow.Left, R = ScreenWindow.Right;
  const double T = ScreenWindow.Top, B = ScreenWindow.Bottom;
  *y1 = -*y1;
  *y2 = -*y2;
  ClipPoint list[2];
  int n = 0;
  auto inside = [&](double x, double y) { return L <= x && x <= R && T <= y && y <= B; };
  if (inside(*x1, *y1)) list[n++] = {*x1, *y1};
  if (inside(*x2, *y2)) list[n++] = {*x2, *y2};
  if (n == 2) return true;
  // Level and upright segments are settled here and below, which keeps zero out of both slope
  // divisions. With x from 0 to 100, a level line from -50 to 50 becomes 0 to 50.
  if (*y1 == *y2) {
    if (*y1 < T || *y1 > B) return false;
    OrderPair(x1, x2);
    if (*x2 < L || *x1 > R) return false;
    if (*x1 < L) *x1 = L;
    if (*x2 > R) *x2 = R;
    return true;
  }
  if (*x1 == *x2) {
    if (*x1 < L || *x1 > R) return false;
    OrderPair(y1, y2);
    if (*y2 < T || *y1 > B) return false;
    if (*y1 < T) *y1 = T;
    if (*y2 > B) *y2 = B;
    return true;
  }
  double ax = *x1, ay = *y1, bx = *x2, by = *y2;
  double m = (by - ay) / (bx - ax);
  double xlo = ax < bx ? ax : bx, xhi = ax < bx ? bx : ax;
  double ylo = ay < by ? ay : by, yhi = ay < by ? by : ay;
  // With Right 100, Top -100 and Bottom 0, the line (50, -50) to (150, -100) has slope -0.5 and
  // leaves at (100, -75).
  for (double ex : {L, R}) {
    if (n < 2 && xlo < ex && ex < xhi) {
      double y = (ex - ax) * m + ay;
      if (T < y && y < B) list[n++] = {ex, y};
    }
  }
  // The side edges leave the corners out and these edges take them in, so a line through a corner
  // counts it once.
  for (double ey : {T, B}) {
    if (n < 2 && ylo < ey && ey < yhi) {
      double x = (ey - ay) / m + ax;
      if (L <= x && x <= R) list[n++] = {x, ey};
    }
  }
  if (n > 0) {
    *x1 = list[0].x;
    *y1 = list[0].y;
  }
  if (n > 1) {
    *x2 = list[1].x;
    *y2 = list[1].y;
  }
  return n == 2;
}

bool PickBoxCrossesSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t left,
                           int32_t top, int32_t right, int32_t bottom) {
  // ClipSegment takes its box from ScreenWindow, so the pick box is lent to it there and the real
  // window put back before returning. The top is the larger y: a box from y 100 to 200 gives Top
  // -200 and Bottom -100.
  TScreenWindow keep = ScreenWindow;
  ScreenWindow.Left = left;
  ScreenWindow.Right = right;
  ScreenWindow.Top = -top;
  ScreenWindow.Bottom = -bottom;
  double a = x1, b = y1, c = x2, d = y2;
  bool hit = ClipSegment(&a, &b, &c, &d);
  ScreenWindow = keep;
  return hit;
}

// ---- the screen writer of LineSlot --------------------------------------

static int16_t DeviceX(double x) {
  // With Left 1000, Width 2000 and PaintWidth 800, x = 1500 gives 500 / 2000 * 800 = 200.
  return (int16_t)RoundEven((x - ScreenWindow.Left) / ScreenWindow.Width * ScreenWindow.PaintWidth);
}
static int16_t DeviceY(double negated_y) {
  return (int16_t)RoundEven((negated_y - ScreenWindow.Top) / ScreenWindow.Height *
                            ScreenWindow.PaintHeight);
}

void ScreenLine(TCanvas* canvas, int16_t width, double x1, double y1, double x2, double y2) {
  if (ScreenWindow.Width <= 0 || ScreenWindow.Height <= 0) return;
  if (!ClipSegment(&x1, &y1, &x2, &y2)) return;
  // A width below one pixel truncates to 0, which GDI draws one pixel wide.
  int16_t w = (int16_t)std::trunc((double)width / ScreenWindow.Width * ScreenWindow.PaintWidth);
  CanvasLine(canvas, DeviceX(x1), DeviceY(y1), DeviceX(x2), DeviceY(y2), w);
}

void DrawDot(TCanvas* canvas, double x, double y) { OutputTable.LineSlot(canvas, 0, x, y, x, y); }

// ---- bitmaps ------------------------------------------------------------

TBitmap ViewImage;
TBitmap HighlightLayer;

// The pen leaves the device context first, then the original bitmap goes back in so that this one
// can be deleted, and the context goes last.
static void FreeBitmap(TBitmap* b) {
  ReleaseCanvas(&b->canvas);
  if (b->dc) {
    SelectObject((HDC)b->dc, (HGDIOBJ)b->old);
    DeleteObject((HBITMAP)b->bmp);
    DeleteDC((HDC)b->dc);
  }
  *b = TBitmap{};
}

// Gives the bitmap the paint size, made compatible with the canvas's device.
static bool SizeBitmap(TBitmap* b, TCanvas* canvas) {
  int w = ScreenWindow.PaintWidth, h = ScreenWindow.PaintHeight;
  if (b->dc && b->w == w && b->h == h) return true;
  FreeBitmap(b);
  HDC dc = CreateCompatibleDC((HDC)canvas->dc);
  if (!dc) return false;
  // Made from the canvas's context, because a new memory context holds a monochrome bitmap and
  // would yield another.
  HBITMAP bmp = CreateCompatibleBitmap((HDC)canvas->dc, w > 0 ? w : 1, h > 0 ? h : 1);
  if (!bmp) {
    DeleteDC(dc);
    return false;
  }
  b->dc = dc;
  b->bmp = bmp;
  b->old = SelectObject(dc, bmp);
  b->w = w;
  b->h = h;
  b->canvas = MakeCanvas(dc, w, h);
  return true;
}

void FreeViewBitmaps() {
  FreeBitmap(&ViewImage);
  FreeBitmap(&HighlightLayer);
}

static bool SizeMatches(const TBitmap& b) {
  return b.dc && b.w == ScreenWindow.PaintWidth && b.h == ScreenWindow.PaintHeight;
}

void EraseView(TCanvas* canvas) {
  if (!canvas || !canvas->dc) return;
  HDC dc = (HDC)canvas->dc;
  BitBlt(dc, 0, 0, canvas->clip_w, canvas->clip_h, dc, 0, 0, EraseMode);
  canvas->copy_mode = CopyMode;
}

void ClearHighlightLayer(TCanvas* canvas) {
  if (!canvas || !canvas->dc || !SizeBitmap(&HighlightLayer, canvas)) return;
  HDC dc = (HDC)HighlightLayer.dc;
  BitBlt(dc, 0, 0, HighlightLayer.w, HighlightLayer.h, dc, 0, 0, EraseMode);
}

void MergeHighlightLayer(TCanvas* canvas) {
  if (!canvas || !canvas->dc || !SizeMatches(HighlightLayer)) return;
  BitBlt((HDC)canvas->dc, 0, 0, HighlightLayer.w, HighlightLayer.h, (HDC)HighlightLayer.dc, 0, 0,
         LayerMergeMode);
  canvas->copy_mode = CopyMode;
}

void SaveViewImage(TCanvas* canvas) {
  if (!canvas || !canvas->dc || !SizeBitmap(&ViewImage, canvas)) return;
  BitBlt((HDC)ViewImage.dc, 0, 0, ViewImage.w, ViewImage.h, (HDC)canvas->dc, 0, 0, SRCCOPY);
}

void RestoreViewImage(TCanvas* canvas) {
  if (!canvas || !canvas->dc || !SizeMatches(ViewImage)) return;
  BitBlt((HDC)canvas->dc, 0, 0, ViewImage.w, ViewImage.h, (HDC)ViewImage.dc, 0, 0, SRCCOPY);
}
