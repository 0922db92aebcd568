// The DXF export, read back line by line: the exact layout the readers of
// the old two-section format expect, every entity kind, the writers of the
// output table, and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "sketra/display/CirData.h"
#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/exchange/DxfOut.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/exchange/exchange_support.h"
#include "sketra/tests/sketra_fixture.h"

namespace {

// Formats a number with six decimals, as the export writes its coordinates, so that a place
// computed in a test can be compared with the file's text: 12500 * 0.0001 gives "1.250000".
std::string Fixed6(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// The tests share one path: entities are appended to the work file, Export writes them out and
// splits the result into lines, and DxfEntities or DxfLineTypes groups those lines. Stored
// coordinates are integers, 10000 of them to 1.0 in the file.
class Dxf : public SketraTest {
 protected:
  // A failed export is recorded without stopping the test, so the checks on the returned lines
  // still run. A test that keeps two files gives each its own leaf.
  std::vector<std::string> Export(const char* leaf = "drawing.dxf") {
    std::string name = TestPath(leaf);
    EXPECT_TRUE(ExportDxf(nullptr, name.c_str()));
    return CrLfLines(ReadText(name));
  }
};

TEST_F(Dxf, AnEmptyDrawingIsTheHeaderTheTenLineTypesAndAnEmptyEntitiesSection) {
  std::vector<std::string> lines = Export();
  // Asserted because the iterator arithmetic below needs that many lines. The 20 lines of the head
  // and the 12 of the tail leave 196 for the ten line types, two lines to a group.
  ASSERT_EQ(lines.size(), 228u);
  const std::vector<std::string> head = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER",
                                         "  1", "AC1009",  "  0", "ENDSEC", "  0", "SECTION",
                                         "  2", "TABLES",  "  0", "TABLE",  "  2", "LTYPE",
                                         " 70", "     3"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 20), head);
  const std::vector<std::string> tail = {"  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION",
                                         "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"};
  EXPECT_EQ(std::vector<std::string>(lines.end() - 12, lines.end()), tail);

  std::vector<DxfEntity> types = DxfLineTypes(lines);
  ASSERT_EQ(types.size(), 10u);
  for (int n = 1; n <= 10; n++) {
    const DxfEntity& t = types[n - 1];
    EXPECT_EQ(t.kind, "LTYPE");
    EXPECT_EQ(t.Value("  2"), "LINETYPE_" + std::to_string(n));
    EXPECT_EQ(t.Value(" 70"), "    64");
    EXPECT_EQ(t.Value("  3"), "See SKETRA manual for LINETYPE_" + std::to_string(n));
    EXPECT_EQ(t.Value(" 72"), "    65");
    // The dash lengths add up to the period.
    double sum = 0;
    // Gaps are written as negative lengths, hence fabs: for type 4, 0.75 + 0.0625 + 0.125 + 0.0625
    // is the period 1.0.
    for (const std::string& v : t.Values(" 49")) sum += std::fabs(std::stod(v));
    if (t.Has(" 49")) {
      EXPECT_NEAR(sum, std::stod(t.Value(" 40")), 1e-5) << n;
    }
  }
  EXPECT_EQ(types[0].Value(" 73"), "     0");
  EXPECT_EQ(types[0].Value(" 40"), "0.000000");
  EXPECT_FALSE(types[0].Has(" 49"));
  EXPECT_EQ(types[3].Value(" 73"), "     4");
  EXPECT_EQ(types[3].Value(" 40"), "1.000000");
  EXPECT_EQ(types[3].Values(" 49"),
            (std::vector<std::string>{"0.750000", "-0.062500", "0.125000", "-0.062500"}));
  // Two positions: a dash and a gap (the period is a whole number of units).
  EXPECT_EQ(types[2].Values(" 49"), (std::vector<std::string>{"0.125000", "-0.031200"}));
}

TEST_F(Dxf, LinesArcsCirclesAndTextsAreWrittenDirectlyOnLayerZero) {
  ASSERT_TRUE(AppendCircle(20000, 30000, 1, 10000));
  ASSERT_TRUE(AppendArc(-5000, 2500, 3, 2500, 45, 270));
  AppendTypedLine({{0, 0}, {10000, 0}, {10000, -2500}}, 4, 0);
  AppendTypedLine({{0, 0}, {5000, 5000}}, 11, 0);
  AppendTypedLine({{0, 0}, {5000, 5000}}, 11, 100);
  ASSERT_TRUE(AppendText("A\tB", 12500, -7500, 30, 2, false));

  std::vector<DxfEntity> e = DxfEntities(Export());
  // Entities come back in the order they were appended, and a polyline takes a POLYLINE, one
  // VERTEX per point and a SEQEND. So the circle is e[0], the arc e[1], the three-point line e[2]
  // to e[6], the two lines of type 11 e[7] to e[10] and e[11] to e[14], and the text e[15].
  ASSERT_EQ(e.size(), 1u + 1u + (1 + 3 + 1) + (1 + 2 + 1) * 2 + 1);
  const DxfEntity& circle = e[0];
  // A circle is written as an arc from 0 to 360 degrees, so a count of ARC entities includes the
  // circles.
  EXPECT_EQ(circle.kind, "ARC");
  EXPECT_EQ(circle.groups, (std::vector<DxfGroup>{{"  8", "0"},
                                                 {"  6", "LINETYPE_1"},
                                                 {" 10", "2.000000"},
                                                 {" 20", "3.000000"},
                                                 {" 40", "1.000000"},
                                                 {" 50", "0.000000"},
                                                 {" 51", "360.000000"}}));
  EXPECT_EQ(e[1].kind, "ARC");
  EXPECT_EQ(e[1].Value(" 10"), "-0.500000");
  EXPECT_EQ(e[1].Value(" 40"), "0.250000");
  EXPECT_EQ(e[1].Value(" 50"), "45.000000");
  EXPECT_EQ(e[1].Value(" 51"), "270.000000");
  EXPECT_EQ(e[1].Value("  6"), "LINETYPE_3");

  const DxfEntity& poly = e[2];
  EXPECT_EQ(poly.groups, (std::vector<DxfGroup>{{"  8", "0"},
                                               {"  6", "LINETYPE_4"},
                                               {" 66", "     1"},
                                               {" 10", "0.0"},
                                               {" 20", "0.0"},
                                               {" 30", "0.0"}}));
  EXPECT_EQ(e[3].kind, "VERTEX");
  // The last of the three vertices, (10000, -2500) in the store. A vertex repeats the layer but
  // names no line type.
  EXPECT_EQ(e[5].groups, (std::vector<DxfGroup>{{"  8", "0"},
                                               {" 10", "1.000000"},
                                               {" 20", "-0.250000"},
                                               {" 30", "0.0"}}));
  EXPECT_EQ(e[6].kind, "SEQEND");
  EXPECT_EQ(e[6].groups, (std::vector<DxfGroup>{{"  8", "0"}}));
  // Line type 11 without a width names no line type; with one it is drawn
  // as a wide thin line.
  EXPECT_EQ(e[7].kind, "POLYLINE");
  EXPECT_FALSE(e[7].Has("  6"));
  EXPECT_FALSE(e[7].Has(" 40"));
  EXPECT_EQ(e[11].kind, "POLYLINE");
  EXPECT_EQ(e[11].Value("  6"), "LINETYPE_2");
  // The stored width 100 becomes 0.01, written twice as the start and the end width of the
  // polyline.
  EXPECT_EQ(e[11].Value(" 40"), "0.010000");
  EXPECT_EQ(e[11].Value(" 41"), "0.010000");

  const DxfEntity& text = e.back();
  EXPECT_EQ(text.kind, "TEXT");
  // The tab comes out as one space, and text size 2 as a height of 0.125.
  EXPECT_EQ(text.groups, (std::vector<DxfGroup>{{"  8", "0"},
                                               {" 10", "1.250000"},
                                               {" 20", "-0.750000"},
                                               {" 30", "0.0"},
                                               {" 40", "0.125000"},
                                               {"  1", "A B"},
                                               {" 50", "30.000000"}}));
}

TEST_F(Dxf, ArcsOfLineTypesOutsideTheTableNameNone) {
  // The table ends at type 10, so 12 has no entry to refer to; the arc is still written, without a
  // line type group.
  ASSERT_TRUE(AppendArc(0, 0, 12, 2500, 0, 90));
  std::vector<DxfEntity> e = DxfEntities(Export());
  ASSERT_EQ(e.size(), 1u);
  EXPECT_FALSE(e[0].Has("  6"));
}

TEST_F(Dxf, ArrowsAndDimensionsAreWhatTheirDrawingSendsOnLayerWhite) {
  ASSERT_TRUE(AppendArrow(0, 0, 20000, 0));  // tail (0, 0), tip (20000, 0)
  std::vector<DxfEntity> e = DxfEntities(Export());
  // The head's three edges, then one line per segment.
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(CountKind(e, "LINE", "WHITE"), 4);
  // The head is sent before the shaft, and its first edge starts at the tip, 20000 units or 2.0.
  EXPECT_EQ(e[0].Value(" 10"), "2.000000");
  EXPECT_EQ(e[0].Value(" 30"), "0.0");
  EXPECT_EQ(e[0].Value(" 31"), "0.0");
  EXPECT_EQ(e[3].groups, (std::vector<DxfGroup>{{"  8", "WHITE"},
                                               {" 10", "2.000000"},
                                               {" 20", "0.000000"},
                                               {" 30", "0.0"},
                                               {" 11", "0.000000"},
                                               {" 21", "0.000000"},
                                               {" 31", "0.0"}}));

  // A new work file drops the arrow, whose four lines would otherwise be counted with the
  // dimension's ten.
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendDimension(0, 0, 30000, 0, 15000, 5000, DIM_HORIZONTAL));
  e = DxfEntities(Export());
  // Two extension lines, two dimension lines, two heads of three edges, the
  // measured length as one text centred on its place.
  EXPECT_EQ(CountKind(e, "LINE", "WHITE"), 10);
  // Asserted because the checks below take the last entity for this text, and back() on an empty
  // list is undefined.
  ASSERT_EQ(CountKind(e, "TEXT", "WHITE"), 1);
  const DxfEntity& t = e.back();
  EXPECT_EQ(t.Value("  1"), FormatLength(30000));
  EXPECT_EQ(t.Value(" 40"), "0.125000");
  int32_t ox = 0, oy = 0;
  // The file holds the text's origin, not its centre, so the expected place is worked out from the
  // text itself at angle 0 and size 2, the size whose height is 0.125.
  ASSERT_TRUE(CentredOrigin(t.Value("  1").c_str(), 15000, 5000, 0, 2, &ox, &oy));
  EXPECT_EQ(t.Value(" 10"), Fixed6(ox * 0.0001));
  EXPECT_EQ(t.Value(" 20"), Fixed6(oy * 0.0001));
}

// The view never decides what is exported: dashes, arrows and dimension
// texts far outside it, and patterns too fine to show, are all written.
TEST_F(Dxf, TheViewDoesNotChangeTheFile) {
  // The tip is 100000 units from the tail, or 10 inches, so at a period near 0.156 the dashed
  // shaft alone gives about 64 lines.
  AppendTypedArrow(100000, 0, 0, 0, 3);
  ASSERT_TRUE(AppendDimension(0, -20000, 90000, -20000, 45000, -25000, DIM_HORIZONTAL));
  SetView(0, -50000, 200000, 100000, 1000, 500);
  ASSERT_TRUE(ExportDxf(nullptr, TestPath("covering.dxf").c_str()));
  std::string covering = ReadText(TestPath("covering.dxf"));
  SetView(5000000, 5000000, 1000, 1000, 1000, 1000);
  ASSERT_TRUE(ExportDxf(nullptr, TestPath("elsewhere.dxf").c_str()));
  // Here 100000000 units share 500 pixels, 200000 to each, so a whole dash period is far below one
  // pixel.
  SetView(-50000000, -50000000, 100000000, 100000000, 500, 500);
  ASSERT_TRUE(ExportDxf(nullptr, TestPath("far_out.dxf").c_str()));
  EXPECT_EQ(ReadText(TestPath("elsewhere.dxf")), covering);
  EXPECT_EQ(ReadText(TestPath("far_out.dxf")), covering);
  // The hidden line's dash pattern: 0.125 inch dashes every 0.15625 inch.
  EXPECT_GT(CountKind(DxfEntities(CrLfLines(covering)), "LINE"), 60);
}

TEST_F(Dxf, AFailedWriteOrFileEndsTheExportWithTheScreenWritersBack) {
  AppendEveryKind();
  for (int after : {0, 5, 300}) {
    SetWriteFaultAfter(after);
    EXPECT_FALSE(ExportDxf(nullptr, TestPath("failed.dxf").c_str())) << after;
    SetWriteFaultAfter(-1);
    // The export and the screen drawing share OutputTable: a writer left in it by a failed export
    // would receive what is drawn on the screen later.
    EXPECT_EQ(OutputTable.LineSlot, ScreenLine);
    EXPECT_EQ(OutputTable.TextSlot, ScreenText);
    EXPECT_EQ(ExportRunning, 0);
  }
  EXPECT_FALSE(ExportDxf(nullptr, TestPath("no such folder/a.dxf").c_str()));
  EXPECT_EQ(OutputTable.LineSlot, ScreenLine);
  // The same drawing goes out whole once writing works again.
  EXPECT_TRUE(ExportDxf(nullptr, TestPath("failed.dxf").c_str()));
}

// Left for the independent readers run after this test (ezdxf, LibreCAD).
TEST_F(Dxf, EveryKindOfEntityForTheIndependentReaders) {
  std::vector<std::string> empty = Export("check_empty.dxf");
  EXPECT_EQ(empty.back(), "EOF");
  AppendEveryKind();
  std::vector<DxfEntity> e = DxfEntities(Export("check_every_kind.dxf"));
  EXPECT_EQ(CountKind(e, "POLYLINE", "0"), 11);
  // Eleven arcs, one for each line type, and the two circles.
  EXPECT_EQ(CountKind(e, "ARC", "0"), 13);
  EXPECT_EQ(CountKind(e, "TEXT", "0"), 5);
  EXPECT_EQ(CountKind(e, "TEXT", "WHITE"), 3);
  // A dimension like the one counted earlier gives ten lines, so three make 30 and the two arrows
  // go beyond that.
  EXPECT_GT(CountKind(e, "LINE", "WHITE"), 30);
}

}  // namespace
