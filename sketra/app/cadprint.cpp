#include "sketra/app/cadprint.h"

#include <windows.h>

#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"
#include "sketra/forms/forms.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadselect.h"

int32_t PrinterResolution[4] = {};
int32_t PageWidth = 0, PageHeight = 0, PageMultiplier = 1;

static bool Landscape() { return Header.portrait == 0; }

void FitPrintPage() {
  if (PrinterResolution[2] <= 0 || PrinterResolution[3] <= 0) {
    PageWidth = SheetWidth, PageHeight = SheetHeight;
  } else {
    double scale = Header.scale > 0 ? Header.scale : 1;
    PageWidth = RoundEvenI32((double)PrinterResolution[0] / PrinterResolution[2] / scale * 10000);
    PageHeight = RoundEvenI32((double)PrinterResolution[1] / PrinterResolution[3] / scale * 10000);
    if (PageWidth < PageHeight && Landscape()) SwapInts(&PageWidth, &PageHeight);
    if (PageWidth > 0 && PageHeight > 0) {
      if (Header.print_fit == 1) {
        double kx = (double)SheetWidth / PageWidth, ky = (double)SheetHeight / PageHeight;
        double k = kx > ky ? kx : ky;
        PageWidth = RoundEvenI32(PageWidth * k), PageHeight = RoundEvenI32(PageHeight * k);
      } else {
        // Bounded: a page can double only so often before it covers any sheet.
        for (int i = 0; i < 31 && !(PageWidth * 1.2 >= SheetWidth && PageHeight * 1.2 >= SheetHeight); i++)
          PageWidth *= 2, PageHeight *= 2;
      }
    }
  }
  if (PageWidth < PageHeight && Landscape()) SwapInts(&PageWidth, &PageHeight);
  PageMultiplier = 1;
  for (int i = 2; i <= 10; i++)
    if ((int64_t)SheetWidth >= (int64_t)i * PageWidth && (int64_t)SheetHeight >= (int64_t)i * PageHeight)
      PageMultiplier = i;
}

bool PrintDrawing() {
  uint8_t reverse = ReverseVideo;
  if (!PrinterBeginDoc()) return false;
  SetColourScheme(CLR_WHITE);
  OutputMode = 2;
  HDC dc = Printer.Handle;
  PrinterResolution[0] = PrinterCaps(HORZRES);
  PrinterResolution[1] = PrinterCaps(VERTRES);
  PrinterResolution[2] = PrinterCaps(LOGPIXELSX);
  PrinterResolution[3] = PrinterCaps(LOGPIXELSY);
  TScreenWindow screen = ScreenWindow;
  FitPrintPage();
  TScreenWindow& s = ScreenWindow;
  if (!Landscape() || PrinterResolution[0] >= PrinterResolution[1]) {
    s.PaintWidth = (uint16_t)(PrinterResolution[0] - 2), s.PaintHeight = (uint16_t)(PrinterResolution[1] - 2);
    s.AspectRatio = (double)PrinterResolution[2] / PrinterResolution[3];
    RotatedPrint = 0;
  } else {
    s.PaintWidth = (uint16_t)(PrinterResolution[1] - 2), s.PaintHeight = (uint16_t)(PrinterResolution[0] - 2);
    s.AspectRatio = (double)PrinterResolution[3] / PrinterResolution[2];
    RotatedPrint = 1;
  }
  int32_t w = PageWidth * PageMultiplier, h = PageHeight * PageMultiplier;
  s.Left = (SheetWidth - w) / 2 + Header.paper_x;
  s.Right = s.Left + w;
  s.Bottom = -((SheetHeight - h) / 2 + Header.paper_y);
  s.Top = s.Bottom - h;
  s.Width = w, s.Height = h;
  TCanvas canvas = MakeCanvas(dc, s.PaintWidth, s.PaintHeight);
  RedrawAll(&canvas, true, true, PEN_COPY);
  ReleaseCanvas(&canvas);
  RotatedPrint = 0;
  ScreenWindow = screen;
  PrinterEndDoc();
  OutputMode = 0;
  SetColourScheme(reverse ? CLR_BLACK : CLR_WHITE);
  return true;
}
