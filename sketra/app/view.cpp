/*
 * Turns the stored centre and width of the view into the rectangle of drawing units the screen
 * shows. The zoom steps edit only that stored view, so FitView has to run after them before the
 * screen mapping matches. ZoomAllStep in turn reads the aspect ratio the last FitView left.
 */
#include "sketra/app/view.h"

#include <cmath>

#include "sketra/app/tools.h"
#include "sketra/display/WinMath.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"

// A minimized window has no pixels; the mapping then works on one.
static double PaintW() { return ScreenWindow.PaintWidth ? ScreenWindow.PaintWidth : 1; }
static double PaintH() { return ScreenWindow.PaintHeight ? ScreenWindow.PaintHeight : 1; }

void FitView() {
  TScreenWindow& s = ScreenWindow;
  s.AspectRatio = PaintH() / PaintW();
  if (s.AspectRatio < 0.1) s.AspectRatio = 0.1;
  if (s.AspectRatio > 10000) s.AspectRatio = 10000;
  double& zoom = Header.views[0].zoom;
  if (zoom > kViewLimit) zoom = kViewLimit;
  if (!(zoom >= 6)) zoom = 6;  // also catches a NaN from a damaged header
  UnitsPerPixel = RoundEvenI32(zoom / PaintW());
  // The pick distance follows the chosen pick box: PickSize - 1 pixels.
  PickTolerance = PixelToDrawingX((int16_t)PickSize) - PixelToDrawingX(1);

  // zoom is the width of the view and h half its height. With zoom 8000, aspect 0.75 and centre 0,
  // x runs from -4000 to 4000 and y from -3000 to 3000.
  double z = zoom, h = z * s.AspectRatio / 2;
  double cx = Header.views[0].cx, cy = Header.views[0].cy;
  double left = RoundEven(cx - z / 2), right;
  // A view past the limit is shifted, not cut, so it keeps its width: centre -900000000 with zoom
  // 1000000000 gives -1200000000 to -200000000.
  if (left < -kViewLimit) {
    left = -kViewLimit;
    right = RoundEven(z) - kViewLimit;
  } else {
    right = RoundEven(cx + z / 2);
  }
  if (right > kViewLimit) {
    left = kViewLimit - RoundEven(z);
    right = kViewLimit;
  }
  double bottom = RoundEven(h + cy), top = RoundEven(cy - h);
  if (top < -kViewLimit) {
    bottom = RoundEven(2 * h) - kViewLimit;
    top = -kViewLimit;
  }
  if (bottom > kViewLimit) {
    bottom = kViewLimit;
    top = kViewLimit - RoundEven(2 * h);
  }
  s.Left = (int32_t)left, s.Right = (int32_t)right;
  s.Top = (int32_t)top, s.Bottom = (int32_t)bottom;
  s.Width = s.Right - s.Left;
  s.Height = s.Bottom - s.Top;
}

void ZoomInStep() {
  double& zoom = Header.views[0].zoom;
  // 5000 becomes 2500, and the next step gives 1000.
  zoom = zoom > 2500 ? zoom / 2 : 1000;
}

void ZoomOutStep() {
  double& zoom = Header.views[0].zoom;
  if (2 * zoom >= kViewLimit) {
    zoom = kViewLimit;
    Header.views[0].cx = 0;
    Header.views[0].cy = 0;
  } else {
    zoom *= 2;
  }
}

void ZoomAllStep() {
  double minx = Header.extent[0], miny = Header.extent[1];
  double maxx = Header.extent[2], maxy = Header.extent[3];
  double w = std::fabs(maxx - minx), h = std::fabs(maxy - miny);
  double aspect = ScreenWindow.AspectRatio > 0 ? ScreenWindow.AspectRatio : 1;
  // zoom is a width, so a height is divided by the aspect: 6000 high at 0.75 needs 8000, and the
  // added eighth makes 9000.
  double zoom = h >= w ? RoundEven(h / aspect) : RoundEven(w);
  Header.views[0].cx = RoundEvenI32((minx + maxx) / 2);
  // View y runs downwards and drawing y upwards, hence the sign.
  Header.views[0].cy = RoundEvenI32(-(miny + maxy) / 2);
  Header.views[0].zoom = zoom + zoom / 8;
}
