#include <gtest/gtest.h>

#include <cmath>

#include "sketra/display/CirData.h"
#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"

static const double kPi = 3.14159265358979323846;
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"
#include "sketra/tests/sketra_fixture.h"

class DisplayTest : public SketraTest {
 protected:
  void SetUp() override {
    SketraTest::SetUp();
    RecordOutput();
  }
};

TEST_F(DisplayTest, ClipSegmentCases) {
  SetView(0, 0, 1000, 1000, 100, 100);  // Left 0..1000, Top -1000..Bottom 0
  double x1 = -10, y1 = 500, x2 = 1010, y2 = 500;
  ASSERT_TRUE(ClipSegment(&x1, &y1, &x2, &y2));
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 1000);
  EXPECT_EQ(y1, -500);  // y comes back negated
  // A diagonal through exactly one corner point is invisible.
  x1 = -100, y1 = 900, x2 = 100, y2 = 1100;
  EXPECT_FALSE(ClipSegment(&x1, &y1, &x2, &y2));
  // One end inside: the visible part runs from the inside point.
  x1 = 500, y1 = 500, x2 = 1500, y2 = 1000;
  ASSERT_TRUE(ClipSegment(&x1, &y1, &x2, &y2));
  EXPECT_EQ(x1, 500);
  EXPECT_EQ(x2, 1000);
  EXPECT_EQ(y2, -750);
  // Vertical and single points.
  x1 = 200, y1 = -50, x2 = 200, y2 = 2000;
  ASSERT_TRUE(ClipSegment(&x1, &y1, &x2, &y2));
  EXPECT_EQ(y1, -1000);
  EXPECT_EQ(y2, 0);
  x1 = x2 = 300, y1 = y2 = 300;
  EXPECT_TRUE(ClipSegment(&x1, &y1, &x2, &y2));
  x1 = x2 = 3000, y1 = y2 = 300;
  EXPECT_FALSE(ClipSegment(&x1, &y1, &x2, &y2));
  EXPECT_TRUE(PickBoxCrossesSegment(-10, 5, 10, 5, 0, 10, 10, 0));
  EXPECT_FALSE(PickBoxCrossesSegment(-10, 50, 10, 50, 0, 10, 10, 0));
  EXPECT_EQ(ScreenWindow.Left, 0);  // restored after the pick test
}

TEST_F(DisplayTest, HiddenLineTwoDashes) {
  SetView(-1000, -1000, 10000, 8000, 1000, 800);  // 10 units a pixel
  DrawLineWithType(nullptr, 0, 0, 3000, 0, 3, 0);
  ASSERT_EQ(Segments.size(), 2u);
  EXPECT_EQ(Segments[0].x1, 0);
  EXPECT_EQ(Segments[0].x2, 1250);
  EXPECT_EQ(Segments[1].x1, 1562);
  EXPECT_EQ(Segments[1].x2, 2812);
  EXPECT_EQ(Segments[0].width, 90);  // the thin pen
  // A last dash that crosses the end is cut at the end point exactly.
  Segments.clear();
  DrawLineWithType(nullptr, 0, 0, 2000, 0, 3, 0);
  ASSERT_EQ(Segments.size(), 2u);
  EXPECT_EQ(Segments[1].x1, 1562);
  EXPECT_EQ(Segments[1].x2, 2000);
  // Turned: a vertical hidden line.
  Segments.clear();
  DrawLineWithType(nullptr, 0, 0, 0, 3000, 3, 0);
  ASSERT_EQ(Segments.size(), 2u);
  EXPECT_EQ(Segments[1].y1, 1562);
  EXPECT_EQ(Segments[1].x1, 0);
}

TEST_F(DisplayTest, FinePatternIsSolidOnScreenOnly) {
  SetView(0, 0, 1000000, 800000, 1000, 800);  // 1000 units a pixel
  DrawLineWithType(nullptr, 0, 0, 300000, 0, 3, 0);
  ASSERT_EQ(Segments.size(), 1u);
  EXPECT_EQ(Segments[0].width, 0);
  Segments.clear();
  OutputMode = 2;
  DrawLineWithType(nullptr, 0, 0, 300000, 0, 3, 0);
  EXPECT_GT(Segments.size(), 100u);
  OutputMode = 0;
  // Fast display draws every line solid and thin.
  Segments.clear();
  Header.fast_display = 1;
  DrawLineWithType(nullptr, 0, 0, 300000, 0, 1, 0);
  ASSERT_EQ(Segments.size(), 1u);
  EXPECT_EQ(Segments[0].width, 0);
  Header.fast_display = 0;
}

TEST_F(DisplayTest, APatternTooFineForItsLengthIsDrawnSolid) {
  SetView(0, 0, 1000000, 800000, 1000, 800);
  OutputMode = 1;  // printed: patterns are laid out whatever the pixel size
  LineTypeEntry& e = Header.line_types[2];
  struct Case {
    int32_t period, dash, length;
    size_t segments;
  } cases[] = {
      {20, 10, 99995, 5000},   // 5000 periods: every dash
      {20, 10, 300000, 1},     // 15000 periods: solid
      {5, 2, 100, 1},          // a period below the least one: solid
  };
  for (const Case& c : cases) {
    e.period = c.period, e.pos[1] = c.dash;
    Segments.clear();
    DrawLineWithType(nullptr, 0, 0, c.length, 0, 3, 0);
    EXPECT_EQ(Segments.size(), c.segments) << c.period << " " << c.length;
  }
  // An arc as long as a million periods is the solid arc at once.
  e.period = 1562, e.pos[1] = 1250;
  Segments.clear();
  DrawArcWithType(nullptr, 0, 0, 300000000, 0, 360, 1);
  size_t solid = Segments.size();
  Segments.clear();
  DrawArcWithType(nullptr, 0, 0, 300000000, 0, 360, 3);
  EXPECT_EQ(Segments.size(), solid);
  OutputMode = 0;
}

TEST_F(DisplayTest, TypeElevenUsesItsOwnWidth) {
  Header.line_types[10].width = 77;
  DrawLineWithType(nullptr, 0, 0, 1000, 0, 11, 500);
  ASSERT_EQ(Segments.size(), 1u);
  EXPECT_EQ(Segments[0].width, 500);
  Segments.clear();
  Header.fast_display = 1;
  DrawLineWithType(nullptr, 0, 0, 1000, 0, 11, 500);
  EXPECT_EQ(Segments[0].width, 500);
  Header.fast_display = 0;
  // The plot writer always gets the thinnest pen.
  Segments.clear();
  OutputMode = 1;
  DrawLineWithType(nullptr, 0, 0, 1000, 0, 1, 0);
  EXPECT_EQ(Segments[0].width, 0);
  EXPECT_EQ(PlotPenThick, 1);
  OutputMode = 0;
}

TEST_F(DisplayTest, ArrowHeadAndZeroArrow) {
  DrawArrowHead(nullptr, 10000, 0, 0, 0, 2);
  ASSERT_EQ(Segments.size(), 3u);
  EXPECT_EQ(Segments[0].x2, 1250);  // ArrowLength back from the tip
  EXPECT_EQ(Segments[0].y2, 250);   // ArrowHalfWidth
  EXPECT_EQ(Segments[1].y2, -250);
  Segments.clear();
  DrawArrowHead(nullptr, 5, 5, 5, 5, 2);
  EXPECT_TRUE(Segments.empty());
}

TEST_F(DisplayTest, GridFrameAndCross) {
  Header.grid_x = Header.grid_y = 10000;
  DrawGridAndPaper(nullptr);
  // Columns from one spacing right of the window's left edge, rows from the
  // paper origin: 11 x 9 points on the 11 x 8.5 inch sheet, then the frame
  // edges in dashes and the origin cross.
  size_t dots = 0;
  for (const RecordedSegment& s : Segments) dots += s.x1 == s.x2 && s.y1 == s.y2;
  EXPECT_EQ(dots, 11u * 9u);
  EXPECT_EQ(Segments.back().width, 10);
  EXPECT_EQ(Segments.back().x1, -5500);
  EXPECT_EQ(Header.grid_work[0], 10000);
  // A grid finer than 1/200 of the window is not drawn.
  Segments.clear();
  Header.grid_x = Header.grid_y = 1;
  SetView(0, 0, 120000, 90000, 1200, 900);
  DrawGridAndPaper(nullptr);
  dots = 0;
  for (const RecordedSegment& s : Segments) dots += s.x1 == s.x2 && s.y1 == s.y2;
  EXPECT_EQ(dots, 0u);
  EXPECT_FALSE(Segments.empty());
}

TEST_F(DisplayTest, CirclesDotsAndChords) {
  SetView(0, 0, 125000, 100000, 640, 512);  // about 195 units a pixel
  DrawArcWithType(nullptr, 50000, 50000, 10, 0, 360, 1);
  ASSERT_EQ(Segments.size(), 1u);  // smaller than a pixel: one dot
  EXPECT_EQ(Segments[0].x1, Segments[0].x2);
  // Printed: at least 20 chords.
  Segments.clear();
  OutputMode = 1;
  DrawArcWithType(nullptr, 50000, 50000, 10, 0, 360, 1);
  EXPECT_EQ(Segments.size(), 20u);
  OutputMode = 0;
  // An arc through 0 degrees sweeps 20 degrees.
  Segments.clear();
  DrawArcWithType(nullptr, 50000, 50000, 20000, 350, 10, 1);
  ASSERT_FALSE(Segments.empty());
  EXPECT_NEAR(Segments.front().x1, 50000 + 20000 * std::cos(-10 * kPi / 180), 2);
  EXPECT_NEAR(Segments.back().y2, 50000 + 20000 * std::sin(10 * kPi / 180), 20);
}

TEST_F(DisplayTest, FullCirclesGoToTheDeviceWhenTheyFit) {
  SetView(0, 0, 100000, 80000, 100, 80);  // 1000 units a pixel
  DrawArcWithType(nullptr, 50000, 40000, 49000, 0, 360, 1);  // 49 px: a device circle
  EXPECT_TRUE(Segments.empty());
  DrawArcWithType(nullptr, 50000, 40000, 30000, 30, 30.00001, 1);  // taken as full
  EXPECT_TRUE(Segments.empty());
  DrawArcWithType(nullptr, 50000, 40000, 50000, 0, 360, 1);  // 50 px: chords
  EXPECT_GE(Segments.size(), 5u);
  Segments.clear();
  DrawArcWithType(nullptr, 50000, 40000, 30000, 0, 90, 1);  // an arc: chords
  EXPECT_GE(Segments.size(), 5u);
  // A patterned circle: dashes by angle, each a run of chords.
  Segments.clear();
  SetView(0, 0, 10000, 8000, 1000, 800);
  DrawArcWithType(nullptr, 5000, 4000, 2000, 0, 360, 3);
  EXPECT_GT(Segments.size(), 16u);
}

TEST_F(DisplayTest, TextOneMetricsAndStrokes) {
  EXPECT_EQ(TextWidth("1", 2), 1250);
  DrawText(nullptr, "1", 10000, 20000, 0, 2, 0);
  ASSERT_EQ(Segments.size(), 2u);
  EXPECT_EQ(Segments[0].x1, 10710);
  EXPECT_EQ(Segments[0].y1, 20000);
  EXPECT_EQ(Segments[0].y2, 21250);
  EXPECT_EQ(Segments[1].x2, 10534);
  EXPECT_EQ(Segments[1].y2, 20970);
  // A character without a glyph draws nothing and does not advance.
  EXPECT_EQ(TextWidth("\xC8", 2), 0);
  Segments.clear();
  DrawText(nullptr, "\xC8" "1", 10000, 20000, 0, 2, 0);
  EXPECT_EQ(Segments[0].x1, 10710);
}

TEST_F(DisplayTest, EveryPrintableGlyphDrawsInsideItsCell) {
  for (int c = 33; c <= 126; c++) {
    char text[2] = {(char)c, 0};
    Segments.clear();
    DrawText(nullptr, text, 0, 0, 0, 2, 0);
    EXPECT_FALSE(Segments.empty()) << (char)c;
    for (const RecordedSegment& s : Segments) {
      EXPECT_GE(std::min(s.y1, s.y2), -1250 * 63 / 192 - 1) << (char)c;
      EXPECT_LE(std::max(s.y1, s.y2), 1250 * 213 / 192 + 1) << (char)c;
    }
  }
}

TEST_F(DisplayTest, SlashedZeroFollowsTheSetting) {
  DrawText(nullptr, "0", 0, 0, 0, 2, 0);
  EXPECT_EQ(Segments.size(), 16u);  // the oval only
  SetZeroSlash(true);
  Segments.clear();
  DrawText(nullptr, "0", 0, 0, 0, 2, 0);
  EXPECT_EQ(Segments.size(), 17u);
  Header.slashed_zero = 0;
  ApplyDrawingSettings();
  Segments.clear();
  DrawText(nullptr, "0", 0, 0, 0, 2, 0);
  EXPECT_EQ(Segments.size(), 16u);
}

TEST_F(DisplayTest, TinyFastAndHighlightedText) {
  SetView(0, 0, 1250000, 1000000, 1000, 800);  // a text of one pixel height
  DrawText(nullptr, "AB", 0, 0, 0, 2, 0);
  ASSERT_EQ(Segments.size(), 1u);  // its baseline
  Segments.clear();
  OutputMode = 2;
  DrawText(nullptr, "AB", 0, 0, 0, 2, 0);
  EXPECT_GT(Segments.size(), 5u);
  OutputMode = 0;
  SetView(-10000, -10000, 100000, 80000, 1000, 800);
  Segments.clear();
  Header.fast_display = 1;
  DrawText(nullptr, "AB", 0, 0, 0, 2, 0);
  EXPECT_EQ(Segments.size(), 4u);  // the outline
  Header.fast_display = 0;
  Segments.clear();
  DrawText(nullptr, "1", 0, 0, 1, 2, 30);
  ASSERT_GE(Segments.size(), 4u);
  // The frame's first corner, (-625, -625) turned by 30 degrees about the origin.
  EXPECT_NEAR(Segments[0].x1, -625 * std::cos(kPi / 6) + 625 * std::sin(kPi / 6), 1);
  EXPECT_NEAR(Segments[0].y1, -625 * std::sin(kPi / 6) - 625 * std::cos(kPi / 6), 1);
}

TEST_F(DisplayTest, DrawingSettingsFromPaper) {
  EXPECT_EQ(SheetWidth, 110000);
  EXPECT_EQ(SheetHeight, 85000);
  EXPECT_EQ(Header.text_heights[1], 1250);
  EXPECT_EQ(Header.line_types[2].period, 1562);
  EXPECT_EQ(Header.line_types[0].width, 240);
  EXPECT_EQ(Header.line_types[1].width, 90);
  EXPECT_EQ(Header.line_types[8].pos[1], 1);
  Header.scale = 0.5;
  ApplyDrawingSettings();
  EXPECT_EQ(SheetWidth, 220000);
  EXPECT_EQ(Header.text_heights[1], 2500);
  EXPECT_EQ(Header.line_types[8].pos[1], 1);  // one unit whatever the scale
  EXPECT_EQ(ArrowLength, 2500);
  Header.scale = 1;
  Header.paper = 4;
  ApplyDrawingSettings();
  EXPECT_EQ(Header.text_heights[4], 3123);
  Header.paper = 3;
  ApplyDrawingSettings();
  EXPECT_EQ(Header.text_heights[4], 2500);
  Header.paper = 6;
  Header.unit = 2;
  Header.portrait = 90;
  ApplyDrawingSettings();
  EXPECT_EQ(Header.text_heights[1], 1378);
  EXPECT_EQ(ArrowLength, 1250);
  EXPECT_EQ(SheetWidth, 82677);
  EXPECT_EQ(SheetHeight, 116929);
  Header.paper = 99;  // unknown: the extents stay
  ApplyDrawingSettings();
  EXPECT_EQ(SheetWidth, 82677);
}

TEST_F(DisplayTest, HorizontalDimensionGeometry) {
  std::string text;
  DimGeometry g = DimensionGeometry({0, 0}, {50000, 0}, {25000, 5000}, DIM_HORIZONTAL, &text);
  EXPECT_EQ(text, "5.000");
  EXPECT_EQ(g.q[0].y, 620);
  EXPECT_EQ(g.q[2].y, 6250);
  EXPECT_EQ(g.q[1].y, 5000);
  EXPECT_EQ(g.q[10].x, 25000);
  EXPECT_EQ(g.q[10].y, 5000);
  // Too short for the text: arrows outside, text pushed left.
  text.clear();
  g = DimensionGeometry({0, 0}, {2000, 0}, {1000, 5000}, DIM_HORIZONTAL, &text);
  EXPECT_EQ(text, "0.200");
  EXPECT_EQ(g.q[3].x, -2500);
  EXPECT_EQ(g.q[6].x, 4500);
  EXPECT_EQ(g.q[10].x, -5844);
  // Vertical with aligned text: 3.000 written at 90 degrees.
  Header.dim_aligned = 1;
  text.clear();
  g = DimensionGeometry({0, 0}, {0, 30000}, {-5000, 15000}, DIM_VERTICAL, &text);
  EXPECT_EQ(text, "3.000");
  EXPECT_EQ(g.text_angle, 90);
  EXPECT_EQ(g.q[1].x, -5000);
  EXPECT_EQ(g.q[1].y, 0);
}

TEST_F(DisplayTest, AlignedDimensionStopsAtTheTextBox) {
  std::string text;
  DimGeometry g = DimensionGeometry({0, 0}, {30000, 30000}, {10000, 20000}, DIM_ALIGNED, &text);
  EXPECT_EQ(text, "4.243");
  EXPECT_EQ(g.text_angle, 0);
  // Half sizes of the widened box 3344 x 1245; along 45 degrees the line
  // leaves it through the top, 1245 / sin 45 from the centre.
  EXPECT_NEAR(Distance(g.q[3].x, g.q[3].y, g.q[10].x, g.q[10].y), 1761, 2);
  EXPECT_NEAR(Distance(g.q[6].x, g.q[6].y, g.q[10].x, g.q[10].y), 1761, 2);
}

TEST_F(DisplayTest, TangentSnapFromTheLastPoint) {
  ASSERT_TRUE(AppendCircle(10000, 0, 1, 6000));
  SetView(-10000, -20000, 40000, 32000, 1000, 800);
  Header.SnapMode = 5;
  LastPointX = 0;
  LastPointY = 0;
  int32_t x = 10000, y = 6000, start = 0;
  uint8_t kind = 0;
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  EXPECT_EQ(kind, REC_CIRCLE);
  EXPECT_NEAR(x, 6400, 1);
  EXPECT_NEAR(y, 4800, 1);
  x = 10000;
  y = -6000;
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  EXPECT_NEAR(y, -4800, 1);
}

TEST_F(DisplayTest, ASheetReachingPastTheCoordinateRangeEndsAtItsEdge) {
  // A drawing file may place the sheet anywhere; its far corner is held to
  // the range of a coordinate.
  Header.paper_x = INT32_MAX - 1000, Header.paper_y = INT32_MIN + 1000;
  RedrawAll(nullptr, true, false, PEN_COPY);
  EXPECT_EQ(Header.extent[0], INT32_MAX - 1000);
  EXPECT_EQ(Header.extent[2], INT32_MAX);
  EXPECT_EQ(Header.extent[3], INT32_MIN + 1000 + SheetHeight);
  EXPECT_EQ(AddHeld(INT32_MIN + 5, -10), INT32_MIN);
}

TEST_F(DisplayTest, AVertexMarkerOfAHugeViewEndsAtTheCoordinateRange) {
  // The view's width is the drawing file's: a marker of a huge view near
  // the edge of the range is held to it.
  double zoom = ViewZoom();
  ViewZoom() = 1e12;
  DrawVertexMarker(nullptr, 16843009, INT32_MIN + 10);
  ViewZoom() = zoom;
  ASSERT_EQ(Segments.size(), 4u);   // half a side held to INT32_MAX
  EXPECT_EQ(Segments[0].x1, 16843009.0 - INT32_MAX);
  EXPECT_EQ(Segments[0].x2, INT32_MAX);
  EXPECT_EQ(Segments[0].y1, INT32_MIN);
  EXPECT_EQ(Segments[1].y2, (double)INT32_MIN + 10 + INT32_MAX);
}

TEST_F(DisplayTest, DimensionDrawAndPick) {
  ASSERT_TRUE(AppendDimension(0, 0, 50000, 0, 25000, 5000, DIM_HORIZONTAL));
  RedrawAll(nullptr, false, false, PEN_COPY);
  EXPECT_TRUE(Segments.empty());  // not selected and not a full redraw
  RedrawAll(nullptr, true, false, PEN_COPY);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0].text, "5.000");
  EXPECT_EQ(Texts[0].type, 2);
  // Picking the extension line beyond the dimension line snaps to its end.
  Header.SnapMode = 2;
  SetView(-10000, -10000, 100000, 80000, 1000, 800);
  int32_t x = 50000, y = 6000, start = 0;
  uint8_t kind = 0;
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  EXPECT_EQ(kind, REC_DIMENSION);
  EXPECT_EQ(x, 50000);
  EXPECT_EQ(y, 6250);
  // One of its segments wholly outside the window: it cannot be picked.
  SetView(20000, 2000, 40000, 40000, 400, 400);
  x = 25000;
  y = 5000;
  EXPECT_FALSE(FindEntity(&x, &y, &start, &kind, -1));
}

TEST_F(DisplayTest, ExplodeDimensionAppendsParts) {
  ASSERT_TRUE(AppendDimension(0, 0, 50000, 0, 25000, 5000, DIM_HORIZONTAL));
  ResetEntityBuffer();
  for (const CadRecord& r : ReadAllRecords(WorkFileName)) GatherRecord(r, 255);
  ExplodeDimension(nullptr);
  std::vector<CadRecord> r = ReadAllRecords(WorkFileName);
  // 4 dimension records, 2 lines, 2 arrows, a text of one chunk.
  ASSERT_EQ(r.size(), 4u + 3 + 3 + 3 + 3 + 4);
  EXPECT_EQ(r[6].bytes[4], 2);
  EXPECT_EQ(RecType(r[12]), REC_ARROW);
  EXPECT_EQ(RecType(r.back()), REC_TEXTEND);
  EXPECT_EQ(Header.line_type, 1);
}

TEST_F(DisplayTest, TextPickChangeAndCentredAppend) {
  ASSERT_TRUE(AppendText("ABC", 0, 0, 30, 2, true));
  std::vector<CadRecord> r = ReadAllRecords(WorkFileName);
  int32_t w = TextWidth("ABC", 2);
  double ox = -w / 2, oy = -625;
  RotatePoint(&ox, &oy, 30, 0, 0);
  EXPECT_EQ(RecInt(r[0], 3), (int32_t)ox);
  EXPECT_EQ(RecInt(r[0], 7), (int32_t)oy);
  SetView(-10000, -10000, 20000, 16000, 1000, 800);
  int32_t x = 0, y = 0, start = 0;
  uint8_t kind = 0;
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  EXPECT_EQ(kind, REC_TEXTEND);
  EXPECT_EQ(x, (int32_t)ox);  // the pick goes to the origin
  TextEntity t = GetTextEntity();
  EXPECT_EQ(t.text, "ABC");
  EXPECT_EQ(t.type, 2);
  SetAllSelection(1);
  ChangeTextTypeOfSelected(5);
  r = ReadAllRecords(WorkFileName);
  EXPECT_EQ(r.back().bytes[4], 5);
}

TEST_F(DisplayTest, OutputTableCarriesEveryEntityKind) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  ASSERT_TRUE(AppendArrow(0, 10000, 10000, 10000));
  ASSERT_TRUE(AppendCircle(30000, 30000, 1, 5000));
  ASSERT_TRUE(AppendText("Hi", 0, 20000, 0, 2, false));
  OutputMode = 1;  // a plot file: entities only, all through the slots
  RedrawAll(nullptr, true, false, PEN_COPY);
  OutputMode = 0;
  // line 1, arrow 3 + 1, circle 20 chords or more, text strokes.
  EXPECT_GT(Segments.size(), 30u);
  bool tip = false;
  for (const RecordedSegment& s : Segments) tip |= s.x1 == 10000 && s.y1 == 10000 && s.y2 != 10000;
  EXPECT_TRUE(tip);
}
