// Drawing through the output table onto a real Win32 memory bitmap.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "sketra/display/CirData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadselect.h"
#include "sketra/tests/sketra_fixture.h"

#include <windows.h>

class PixelTest : public SketraTest {
 protected:
  static const int W = 200, H = 160;
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;
  TCanvas canvas = {};

  void SetUp() override {
    SketraTest::SetUp();
    SetColourScheme(CLR_WHITE);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = -H;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    old = SelectObject(dc, bmp);
    canvas = MakeCanvas(dc, W, H);
    // 1000 units a pixel; world (0, 0) at pixel (10, 150).
    SetView(-10000, -10000, 200000, 160000, W, H);
    Header.grid_shown = 0;
  }
  void TearDown() override {
    ReleaseCanvas(&canvas);
    FreeViewBitmaps();
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    SetColourScheme(CLR_BLACK);
    SketraTest::TearDown();
  }
  uint32_t At(int x, int y) {
    GdiFlush();
    uint32_t p = bits[y * W + x] & 0xFFFFFF;  // 0x00rrggbb in the DIB
    return ((p & 0xFF) << 16) | (p & 0xFF00) | (p >> 16);  // as COLORREF
  }
  // Keeps the picture for a person to look at.
  void SaveBmp(const char* leaf) {
    GdiFlush();
    std::string path = TestPath(leaf);  // convert with -alpha off
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof ih;
    ih.biWidth = W;
    ih.biHeight = -H;
    ih.biPlanes = 1;
    ih.biBitCount = 32;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + W * H * 4;
    std::fwrite(&fh, sizeof fh, 1, f);
    std::fwrite(&ih, sizeof ih, 1, f);
    std::fwrite(bits, 4, W * H, f);
    std::fclose(f);
  }
  int CountColour(uint32_t colour) {
    int n = 0;
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) n += At(x, y) == colour;
    return n;
  }
};

TEST_F(PixelTest, RedrawPaintsEntitiesSelectionAndPaper) {
  ASSERT_TRUE(AppendLine(0, 50000, 100000, 50000, 2));     // pixel row 100
  ASSERT_TRUE(AppendLine(0, 30000, 100000, 30000, 2));     // row 120, selected
  ASSERT_TRUE(AppendCircle(150000, 100000, 2, 20000));     // centre (160, 50), 20 px
  ToggleNearestVertex(0, 30000);
  ToggleNearestVertex(100000, 30000);
  RedrawAll(&canvas, true, true, PEN_COPY);
  SaveBmp("redraw.bmp");
  EXPECT_EQ(SelectedCount, 1);
  EXPECT_EQ(At(5, 5), CLR_WHITE);
  for (int x : {11, 50, 109}) EXPECT_EQ(At(x, 100), CLR_BLACK) << x;
  EXPECT_EQ(At(50, 99), CLR_WHITE);
  EXPECT_EQ(At(50, 101), CLR_WHITE);
  EXPECT_EQ(At(50, 120), CLR_FUCHSIA);
  EXPECT_EQ(At(160, 50), CLR_WHITE);
  int ring = 0;
  for (int d = -1; d <= 1; d++) ring += At(180 + d, 50) == CLR_BLACK;
  EXPECT_GE(ring, 1);
  // The paper frame and the origin cross in the grid colour.
  EXPECT_EQ(At(10, 150), CLR_TEAL);
  EXPECT_GT(CountColour(CLR_TEAL), 100);

  // A rubber band drawn twice in the inverting pen leaves no trace.
  canvas.pen_mode = RubberPenMode;
  canvas.pen_colour = PenColour;
  for (int i = 0; i < 2; i++) OutputTable.LineSlot(&canvas, 0, 0, 70000, 150000, 70000);
  EXPECT_EQ(At(60, 80), CLR_WHITE);
  canvas.pen_mode = DrawPenMode;

  // A figure drawn over the view is taken back by restoring the view image.
  OutputTable.LineSlot(&canvas, 0, 0, 70000, 150000, 70000);
  EXPECT_EQ(At(60, 80), CLR_BLACK);
  RestoreViewImage(&canvas);
  EXPECT_EQ(At(60, 80), CLR_WHITE);
  EXPECT_EQ(At(50, 100), CLR_BLACK);
}

TEST_F(PixelTest, ReverseVideoAndPartialRedraw) {
  SetColourScheme(CLR_BLACK);
  canvas.pen_colour = PenColour;
  ASSERT_TRUE(AppendText("L", 20000, 20000, 0, 5, false));
  Header.text_heights[4] = 24000;  // 24 pixels high
  ASSERT_TRUE(AppendLine(0, 50000, 100000, 50000, 1));
  RedrawAll(&canvas, true, true, PEN_COPY);
  SaveBmp("reverse.bmp");
  EXPECT_EQ(At(5, 5), CLR_BLACK);
  EXPECT_EQ(At(50, 100), CLR_WHITE);
  // The L: its stem 26 font units (3.25 px) right of the origin (30, 130),
  // from the baseline 24 px up; its foot along the baseline.
  int stem = 0, foot = 0;
  for (int y = 108; y <= 128; y++) stem += At(33, y) == CLR_WHITE || At(34, y) == CLR_WHITE;
  for (int x = 35; x <= 48; x++) foot += At(x, 130) == CLR_WHITE;
  EXPECT_EQ(stem, 21);
  EXPECT_EQ(foot, 14);
  EXPECT_EQ(At(40, 120), CLR_BLACK);
  EXPECT_EQ(At(10, 150), CLR_YELLOW);

  // Selecting the line and redrawing only what is selected over the saved
  // view colours it in the highlight colour, grid and text unchanged.
  ToggleNearestVertex(0, 50000);
  ToggleNearestVertex(100000, 50000);
  RedrawAll(&canvas, false, true, PEN_COPY);
  EXPECT_EQ(SelectedCount, 1);
  EXPECT_EQ(At(50, 100) , CLR_FUCHSIA);
  EXPECT_EQ(At(10, 150), CLR_YELLOW);
}

TEST_F(PixelTest, DotsAndTurnedPrintCoordinates) {
  // An arrow whose points coincide: no head, a one-pixel dot for the shaft.
  ASSERT_TRUE(AppendArrow(50000, 50000, 50000, 50000));
  RedrawAll(&canvas, true, false, PEN_COPY);
  EXPECT_EQ(At(60, 100), CLR_BLACK);
  EXPECT_EQ(At(61, 100), CLR_WHITE);
  EXPECT_EQ(At(59, 100), CLR_WHITE);
  // Printed turned by 90 degrees: (x, y) is drawn at (y, PaintWidth - x).
  ScreenWindow.PaintWidth = 150;
  RotatedPrint = 1;
  CanvasLine(&canvas, 0, 10, 100, 10, 0);
  RotatedPrint = 0;
  EXPECT_EQ(At(10, 149), CLR_BLACK);
  EXPECT_EQ(At(10, 100), CLR_BLACK);
  EXPECT_EQ(At(10, 51), CLR_BLACK);
  EXPECT_EQ(At(10, 40), CLR_WHITE);
}
