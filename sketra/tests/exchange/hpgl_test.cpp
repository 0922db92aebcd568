// The HP-GL export: the plot file of a redraw in plot mode, read back as
// text.
#include <gtest/gtest.h>

#include <string>

#include "sketra/display/CirData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/exchange/HpglOut.h"
#include "sketra/tests/exchange/exchange_support.h"
#include "sketra/tests/sketra_fixture.h"

namespace {

const char kInitA[] = "IN;PS4;RO0;IP;IW;SP1;PA";

class Hpgl : public SketraTest {
 protected:
  std::string Plot(const char* leaf = "drawing.hpg") {
    ApplyDrawingSettings();
    std::string name = TestPath(leaf);
    EXPECT_TRUE(ExportHpgl(nullptr, name.c_str()));
    return ReadText(name);
  }
};

TEST_F(Hpgl, OneThinSegmentAndAConnectedRun) {
  AppendTypedLine({{0, 0}, {10000, 0}}, 11, 0);
  EXPECT_EQ(Plot(), std::string(kInitA) + ";PU,0,0;PD,1016,0;PU;SP0;");
  ASSERT_TRUE(NewWorkFile());
  AppendTypedLine({{0, 0}, {10000, 0}, {10000, 10000}}, 11, 0);
  EXPECT_EQ(Plot(), std::string(kInitA) + ";PU,0,0;PD,1016,0,1016,1016;PU;SP0;");
}

struct PaperCase {
  uint8_t paper, portrait;
  double scale;
  std::string plot;
};

TEST_F(Hpgl, PaperSizeScaleAndOrientation) {
  const PaperCase cases[] = {
      {2, 0, 1, "IN;PS3;RO0;IP;IW;SP1;PA;PU,0,0;PD,1016,0;PU;SP0;"},
      {3, 0, 1, "IN;PS2;RO0;IP;IW;SP1;PA;PU,0,0;PD,1016,0;PU;SP0;"},
      {4, 0, 1, "IN;PS1;RO0;IP;IW;SP1;PA;PU,0,0;PD,1016,0;PU;SP0;"},
      {1, 0, 0.5, std::string(kInitA) + ";PU,0,0;PD,508,0;PU;SP0;"},
      {5, 0, 1, ";PU,0,0;PD,1016,0;PU;SP0;"},
      {7, 0, 1, ";PU,0,0;PD,1016,0;PU;SP0;"},
      // Portrait sheets are turned onto the plotter's landscape sheet: x
      // runs up it, y down from the sheet's height (11 inches).
      {1, 90, 1, std::string(kInitA) + ";PU,11176,0;PD,11176,1016;PU;SP0;"},
  };
  AppendTypedLine({{0, 0}, {10000, 0}}, 11, 0);
  for (const PaperCase& c : cases) {
    Header.paper = c.paper, Header.portrait = c.portrait, Header.scale = c.scale;
    EXPECT_EQ(Plot(), c.plot) << (int)c.paper << " " << (int)c.portrait << " " << c.scale;
  }
  // The paper origin is the plotter's origin.
  Header.paper = 1, Header.portrait = 0, Header.scale = 1;
  Header.paper_x = -10000, Header.paper_y = 5000;
  EXPECT_EQ(Plot(), std::string(kInitA) + ";PU,1016,-508;PD,2032,-508;PU;SP0;");
}

TEST_F(Hpgl, EveryWidthTakesPenTwoChosenWhereARunStarts) {
  AppendTypedLine({{0, 0}, {10000, 0}}, 2, 0);        // thin line type: a width all the same
  AppendTypedLine({{0, 10000}, {10000, 10000}}, 11, 0);  // no width
  AppendTypedLine({{10000, 10000}, {20000, 10000}}, 1, 0);  // continues the run
  AppendTypedLine({{0, 20000}, {10000, 20000}}, 1, 0);  // thick, a run of its own
  EXPECT_EQ(Plot(), std::string(kInitA) +
                        ";PU,0,0;SP2;PD,1016,0"
                        ";PU,0,1016;SP1;PD,1016,1016,2032,1016"
                        ";PU,0,2032;SP2;PD,1016,2032;PU;SP0;");
}

// Dashes, arcs and texts far outside the view, and patterns too fine to
// show, are all plotted.
TEST_F(Hpgl, TheViewDoesNotChangeThePlot) {
  AppendTypedLine({{0, 0}, {100000, 0}}, 3, 0);
  ASSERT_TRUE(AppendArc(50000, 50000, 1, 20000, 10, 200));
  ASSERT_TRUE(AppendCircle(20000, 60000, 4, 5000));
  ASSERT_TRUE(AppendText("Plot 1", 10000, 30000, 0, 3, false));
  SetView(-10000, -10000, 120000, 90000, 1200, 900);
  std::string covering = Plot("covering.hpg");
  SetView(5000000, 5000000, 1000, 1000, 1000, 1000);
  EXPECT_EQ(Plot("elsewhere.hpg"), covering);
  SetView(-50000000, -50000000, 100000000, 100000000, 500, 500);
  EXPECT_EQ(Plot("far_out.hpg"), covering);
  // The hidden line alone: 64 dashes of 1/8 inch, each a run.
  size_t runs = 0;
  for (size_t at = 0; (at = covering.find(";PU,", at)) != std::string::npos; at++) runs++;
  EXPECT_GT(runs, 64u);
}

TEST_F(Hpgl, AFileThatCannotBeMadeOrWrittenIsAFailure) {
  AppendTypedLine({{0, 0}, {10000, 0}}, 11, 0);
  EXPECT_FALSE(ExportHpgl(nullptr, TestPath("no such folder/a.hpg").c_str()));
  EXPECT_EQ(OutputTable.LineSlot, ScreenLine);
  std::string long_name = TestPath(std::string(201, 'p'));
  EXPECT_FALSE(BeginHpglOutput(long_name.c_str()));
  EXPECT_FALSE(DrawingFileExists(long_name.c_str()));
  SetWriteFaultAfter(1);
  EXPECT_FALSE(ExportHpgl(nullptr, TestPath("failed.hpg").c_str()));
  SetWriteFaultAfter(-1);
  EXPECT_EQ(OutputTable.LineSlot, ScreenLine);
  EXPECT_EQ(ExportRunning, 0);
  EXPECT_TRUE(ExportHpgl(nullptr, TestPath("failed.hpg").c_str()));
}

// Left for hp2xx, run after this test: a 10000 by 5000 rectangle plots 25.40
// by 12.70 mm, and the drawing with every kind of entity.
TEST_F(Hpgl, PlotsForTheIndependentRenderer) {
  AppendTypedLine({{0, 0}, {10000, 0}, {10000, 5000}, {0, 5000}, {0, 0}}, 11, 0);
  EXPECT_EQ(Plot("check_rect.hpg"),
            std::string(kInitA) + ";PU,0,0;PD,1016,0,1016,508,0,508,0,0;PU;SP0;");
  ASSERT_TRUE(NewWorkFile());
  AppendEveryKind();
  EXPECT_GT(Plot("check_every_kind.hpg").size(), 10000u);
}

}  // namespace
