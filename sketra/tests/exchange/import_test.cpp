// The plot import: files of a small writer of its own here (semicolons or
// not, line breaks, absolute and relative moves, circles) and of the
// program's own export, read into the WorkFile.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/exchange/HpglOut.h"
#include "sketra/exchange/read_hp.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/exchange/exchange_support.h"
#include "sketra/tests/sketra_fixture.h"

namespace {

// Vertices as x, y pairs, in plotter units when handed to the writer and in drawing units when
// read back: 1016 of the former make 10000 of the latter, so 127 becomes 1250.
typedef std::vector<std::pair<int32_t, int32_t>> Points;

class Import : public SketraTest {
 protected:
  void SetUp() override {
    SketraTest::SetUp();
    // The reader keeps its pen position and last circle from one import to the next, so a test
    // without this reset would depend on the one before it.
    ResetPlotState();
    LastMessageText.clear();
    LastMessageCaption.clear();
  }
  // The text is written in binary, so line breaks reach the reader exactly as given. The result is
  // that of ImportHpgl, which is true even when an append failed halfway; tests of that case must
  // look at the message and the records.
  bool Read(const std::string& text, const char* leaf = "plot.plt") {
    std::string name = TestPath(leaf);
    WriteBytesTo(name, std::vector<uint8_t>(text.begin(), text.end()));
    return ImportHpgl(name.c_str());
  }
  // Keeps the vertices alone, in stored order; line types are dropped and circles are not
  // included.
  static std::vector<Points> Paths() {
    std::vector<Points> out;
    for (const StoredPolyline& p : StoredPolylines()) out.push_back(p.v);
    return out;
  }
};

// ---- the writer -------------------------------------------------------------

enum Style { kSemicolons, kLines, kCrLfLines, kBlanks, kRelative };

// Write uses v[0] of each shape and v[1] of a circle, so a circle needs both pairs. A run needs
// two vertices, or its PD is written without coordinates.
struct Shape {
  bool circle;
  Points v;  // plotter units; a circle: its centre and (radius, 0)
};

// Turns the same shapes into plot text in one of five spellings. Only the separators and the
// coordinate mode differ, so one set of expected results serves all styles.
std::string Write(const std::vector<Shape>& shapes, Style style) {
  const bool lines = style == kLines || style == kCrLfLines;
  const char* end = style == kLines ? "\n" : style == kCrLfLines ? "\r\n" : ";";
  const char* sep = style == kBlanks ? " " : ",";
  std::string out = std::string("IN") + end + "SP1" + end + (style == kRelative ? "PR" : "PA") + end;
  int32_t px = 0, py = 0;
  // In the relative style a pair is the step from the last pair written: after a circle centred on
  // 1016,1016 a run starting at -2032,508 gives PU-3048,-508. Pairs must therefore be made in
  // output order, one call for each position.
  auto pair = [&](int32_t x, int32_t y) {
    int32_t ox = style == kRelative ? x - px : x, oy = style == kRelative ? y - py : y;
    px = x, py = y;
    return std::to_string(ox) + sep + std::to_string(oy);
  };
  for (const Shape& s : shapes) {
    out += "PU" + pair(s.v[0].first, s.v[0].second) + end;
    // The radius is a length, not a position, so it bypasses pair() and stays the same in relative
    // mode. The pen remains at the centre, from where the next relative step counts.
    if (s.circle) {
      out += "CI" + std::to_string(s.v[1].first) + end;
      continue;
    }
    out += "PD";
    for (size_t i = 1; i < s.v.size(); i++) out += (i > 1 ? sep : "") + pair(s.v[i].first, s.v[i].second);
    out += end;
  }
  out += std::string("PU") + end;
  (void)lines;
  return out;
}

TEST_F(Import, TheWritersStylesReadTheSame) {
  const std::vector<Shape> shapes = {
      {false, {{0, 0}, {1016, 0}, {1016, 1016}}},
      {true, {{1016, 1016}, {508, 0}}},
      {false, {{-2032, 508}, {-1016, -508}, {0, 2540}, {127, 127}}},
      {true, {{3048, -1016}, {254, 0}}},
  };
  // The drawing and the reader state are both renewed for each style, otherwise the counts would
  // add up and a style would start from the pen position of the previous one.
  for (Style style : {kSemicolons, kLines, kCrLfLines, kBlanks, kRelative}) {
    ASSERT_TRUE(NewWorkFile());
    ResetPlotState();
    ASSERT_TRUE(Read(Write(shapes, style))) << style;
    std::vector<Points> paths = Paths();
    ASSERT_EQ(paths.size(), 2u) << style;
    EXPECT_EQ(paths[0], (Points{{0, 0}, {10000, 0}, {10000, 10000}})) << style;
    EXPECT_EQ(paths[1], (Points{{-20000, 5000}, {-10000, -5000}, {0, 25000}, {1250, 1250}}))
        << style;
    std::vector<StoredCircle> c = StoredCircles();
    ASSERT_EQ(c.size(), 2u) << style;
    EXPECT_EQ(c[0].x, 10000);
    EXPECT_EQ(c[0].y, 10000);
    EXPECT_EQ(c[0].r, 5000);
    EXPECT_EQ(c[1].x, 30000);
    EXPECT_EQ(c[1].y, -10000);
    EXPECT_EQ(c[1].r, 2500);
  }
}

TEST_F(Import, TheCommandsOfThePlotterManual) {
  struct Case {
    const char* text;
    std::vector<Points> paths;
    size_t circles;
  };
  // A circle equal to the one just drawn is not added again, while another radius at the same
  // centre is. In the relative case 200 units are 1968.5 drawing units and give 1969; adding two
  // rounded steps of 984 would give 1968.
  const Case cases[] = {
      {"IN;SP1;PU0,0;PD1016,0,1016,1016;PU;", {{{0, 0}, {10000, 0}, {10000, 10000}}}, 0},
      {"IN\nSP1\nPU0,0\nPD1016,0,1016,1016\nPU\n", {{{0, 0}, {10000, 0}, {10000, 10000}}}, 0},
      {"PU1016,1016;CI508;", {}, 1},
      {"PU1016,1016;CI508;CI508;", {}, 1},
      {"PU1016,1016\nCI508\nCI508\n", {}, 1},
      {"PU1016,1016;CI508;CI254;", {}, 2},
      // Each vertex is rounded on its own from the accumulated position.
      {"PR;PU100,100;PD100,0;PU;", {{{984, 984}, {1969, 984}}}, 0},
      // Pairs with a decimal point are not pairs; other commands pass.
      {"PU0,0;PD10.5,3.5;AA0,0,90;LBtext\x03;PD1016,0;PU;", {{{0, 0}, {10000, 0}}}, 0},
      // The path still down at the end of the file, and its last pair with
      // no separator after it.
      {"PU0,0;PD1016,0,1016,1016", {{{0, 0}, {10000, 0}, {10000, 10000}}}, 0},
      {"PU0,0\nPD1016,0\n", {{{0, 0}, {10000, 0}}}, 0},
      // Positions further out than the drawing holds are dropped.
      {"PU0,0;PD2000000000,0,1016,0;PU;", {{{0, 0}, {10000, 0}}}, 0},
      {"PR;PU0,0;PD100000000,0,100000000,0,100000000,0;PU;",
       {{{0, 0}, {984251969, 0}}}, 0},
      {"PU0,0;CI-508;", {}, 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(NewWorkFile());
    ResetPlotState();
    ASSERT_TRUE(Read(c.text)) << c.text;
    EXPECT_EQ(Paths(), c.paths) << c.text;
    EXPECT_EQ(StoredCircles().size(), c.circles) << c.text;
  }
  // A negative radius is the same circle.
  EXPECT_EQ(StoredCircles()[0].r, 5000);
}

// With the starting point the path has 300 vertices. The first polyline takes 254, up to x = 253 *
// 1250 = 316250; the second repeats that vertex to keep the line unbroken and so holds 300 - 254 +
// 1 = 47.
TEST_F(Import, APathLongerThanAPolylineGoesInJoinedPieces) {
  std::string text = "PU0,0;PD";
  for (int i = 1; i < 300; i++) {
    if (i > 1) text += ',';
    text += std::to_string(i * 127);
    text += ",0";
  }
  text += ";PU;";
  ASSERT_TRUE(Read(text));
  std::vector<Points> paths = Paths();
  ASSERT_EQ(paths.size(), 2u);
  ASSERT_EQ(paths[0].size(), 254u);
  ASSERT_EQ(paths[1].size(), 300u - 254u + 1u);
  EXPECT_EQ(paths[1].front(), paths[0].back());
  EXPECT_EQ(paths[1].back(), std::make_pair(299 * 1250, 0));
  for (size_t i = 0; i < paths[0].size(); i++) EXPECT_EQ(paths[0][i].first, (int32_t)i * 1250);
}

// There is no reset between the two reads on purpose: the second file has no PU, so its PD can
// only start at 10000,10000 if the pen position survived the first.
TEST_F(Import, TheStateCarriesOverAndTheLineTypeIsTheCurrentOne) {
  Header.line_type = 4;
  ASSERT_TRUE(Read("PU1016,1016;CI508;"));
  ASSERT_TRUE(Read("CI508;PD0,0;"));  // the same circle: not again; the pen was left there
  std::vector<StoredPolyline> p = StoredPolylines();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].type, 4);
  EXPECT_EQ(p[0].v, (Points{{10000, 10000}, {0, 0}}));
  EXPECT_EQ(StoredCircles().size(), 1u);
}

TEST_F(Import, AFileThatCannotBeReadSaysSoAndChangesNothing) {
  size_t before = ReadAllRecords(WorkFileName).size();
  EXPECT_FALSE(ImportHpgl(TestPath("no such plot.plt").c_str()));
  EXPECT_EQ(LastMessageText, "Error");
  EXPECT_EQ(LastMessageCaption, "**** Cannot read File ****");
  EXPECT_EQ(ReadAllRecords(WorkFileName).size(), before);
}

// A plain function with a global counter, since MessageShower is a function pointer and cannot
// carry a test's own data.
int Boxes = 0;
void CountBox(const char*, const char*) { Boxes++; }

// Each of the 100 runs needs three records, two vertices and a closing one. Thirty writes pass, so
// the eleventh run fails on its first record and leaves no partial entity; the single box shows
// that the remaining runs are not tried.
TEST_F(Import, AFailedAppendEndsTheImportWithOneReport) {
  std::string text;
  for (int i = 0; i < 100; i++) text += "PU0," + std::to_string(i * 127) + ";PD1016,0;";
  Boxes = 0;
  MessageShower = CountBox;
  SetWriteFaultAfter(30);
  ASSERT_TRUE(Read(text));
  SetWriteFaultAfter(-1);
  // TearDown does not restore this hook, so it has to be cleared here or later tests would go on
  // counting boxes.
  MessageShower = nullptr;
  EXPECT_EQ(Boxes, 1);
  EXPECT_EQ(LastMessageText, "Can not add line to file?");
  // Ten polylines of three records each made it.
  EXPECT_EQ(ReadAllRecords(WorkFileName).size(), 30u);
  EXPECT_EQ(StoredPolylines().size(), 10u);
}

// The program's own plot comes back exactly where its vertices lie on
// multiples of 1250 units (127 plotter units at scale 1).
TEST_F(Import, TheOwnExportComesBack) {
  // Each run starts away from the end of the one before, because the export joins touching lines
  // into one run and the number of paths would no longer match.
  const std::vector<std::pair<Points, uint8_t>> drawn = {
      {{{0, 0}, {12500, 0}, {12500, 2500}, {-1250, 3750}}, 1},
      {{{50000, 50000}, {51250, 48750}}, 2},
      {{{-25000, -37500}, {-25000, 1250}, {0, 1250}, {-25000, -37500}}, 11},
  };
  for (const auto& d : drawn) AppendTypedLine(d.first, d.second, 0);
  ApplyDrawingSettings();
  ASSERT_TRUE(ExportHpgl(nullptr, TestPath("own.hpg").c_str()));
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(ImportHpgl(TestPath("own.hpg").c_str()));
  std::vector<Points> paths = Paths();
  ASSERT_EQ(paths.size(), drawn.size());
  // Only vertices are compared: the import gives lines the current line type, so types 1, 2 and 11
  // are not expected back.
  for (size_t i = 0; i < drawn.size(); i++) EXPECT_EQ(paths[i], drawn[i].first) << i;
}

}  // namespace
