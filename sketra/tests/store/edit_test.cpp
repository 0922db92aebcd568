// Transforming, copying and offsetting the selection, on working files made
// with the appenders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sketra/display/CirData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/store/cadedit.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadoffset.h"
#include "sketra/store/cadselect.h"
#include "sketra/tests/sketra_fixture.h"

namespace {

// The live records, one text each: "V x y", "A a", "R r", "E type".
std::vector<std::string> Recs() {
  std::vector<std::string> out;
  char buf[64];
  for (const CadRecord& r : ReadAllRecords(WorkFileName)) {
    switch (RecType(r)) {
      case REC_DELETED: continue;
      case REC_VERTEX: std::snprintf(buf, sizeof buf, "V %d %d%s", RecInt(r, 3), RecInt(r, 7), r.bytes[2] == 1 ? "*" : ""); break;
      case REC_ANGLE: std::snprintf(buf, sizeof buf, "A %g", RecReal(r)); break;
      case REC_VALUE: std::snprintf(buf, sizeof buf, "R %g", RecReal(r)); break;
      default: std::snprintf(buf, sizeof buf, "E %d", RecType(r));
    }
    out.push_back(buf);
  }
  return out;
}
using R = std::vector<std::string>;

class Edit : public SketraTest {};

TEST_F(Edit, MirrorRotateAndScaleTouchWhatBelongsToTheSelectedVertices) {
  ASSERT_TRUE(AppendArc(0, 0, 1, 5000, 0, 90));
  SetAllSelection(1);
  MirrorSelection(0, 1000, 0);  // about x = 1000: the arc runs from 90 to 180
  EXPECT_EQ(Recs(), (R{"V 2000 0*", "A 90", "A 180", "R 5000", "E 6"}));
  ScaleSelection(2000, 0, 2);  // about its centre: only the radius doubles
  EXPECT_EQ(Recs(), (R{"V 2000 0*", "A 90", "A 180", "R 10000", "E 6"}));
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendCircle(10000, 0, 1, 3000));
  SetAllSelection(1);
  RotateSelection(0, 0, 90);  // only the centre moves
  EXPECT_EQ(Recs(), (R{"V 0 10000*", "R 3000", "E 19"}));
}

TEST_F(Edit, RotateOutOfRangeChangesNothingAndSaysSo) {
  ASSERT_TRUE(AppendLine(0, 0, 2000000000, 0, 1));
  ASSERT_TRUE(AppendLine(0, 0, 10, 0, 1));
  SetAllSelection(1);
  R before = Recs();
  LastMessageText.clear();
  EXPECT_FALSE(RotateSelection(-2000000000, 0, 180));
  EXPECT_EQ(Recs(), before);
  EXPECT_EQ(LastMessageText, "Coordinate out of range");
  EXPECT_EQ(LastMessageCaption, "Warning");
  EXPECT_FALSE(ScaleSelection(0, 0, 100));
  PolarArraySelection(-2000000000, 0, 3, 90);
  EXPECT_EQ(Recs(), before);
  // The copies take whole entities: a vertex left unselected is checked too,
  // and the selection is kept when a copy would not fit.
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendLine(0, 0, 2000000000, 0, 1));
  SetAllSelection(1);
  ToggleNearestVertex(2000000000, 0);
  before = Recs();
  ASSERT_EQ(before[1], "V 2000000000 0");
  LastMessageText.clear();
  PolarArraySelection(-1000000000, 0, 1, 90);
  EXPECT_EQ(Recs(), before);
  EXPECT_EQ(LastMessageText, "Coordinate out of range");
}

TEST_F(Edit, ArraysAndCopiesEndSelectedTheirSourcesNot) {
  struct Case {
    int32_t cols, rows;
    size_t lines;
  } cases[] = {{3, 2, 6}, {1, 1, 1}, {0, 4, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(NewWorkFile());
    ASSERT_TRUE(AppendLine(0, 0, 100, 0, 1));
    SetAllSelection(1);
    ArraySelection(1000, 2000, c.cols, c.rows);
    R r = Recs();
    EXPECT_EQ(r.size(), 3 * c.lines) << c.cols << "x" << c.rows;
    EXPECT_EQ(r[0], "V 0 0");  // the source is let go
    if (c.lines == 6) {
      EXPECT_EQ(r[3], "V 0 2000*");
      EXPECT_EQ(r.back(), "E 7");
      EXPECT_EQ(r[r.size() - 2], "V 2100 2000*");
    }
  }
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendArc(0, 0, 1, 100, 0, 90));
  SetAllSelection(1);
  PolarArraySelection(1000, 0, 2, 90);
  EXPECT_EQ(Recs(), (R{"V 0 0", "A 0", "A 90", "R 100", "E 6", "V 1000 -1000*", "A 90", "A 180",
                       "R 100", "E 6", "V 2000 0*", "A 180", "A 270", "R 100", "E 6"}));
  SetAllSelection(0);
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendLine(0, 0, 100, 0, 1));
  SetAllSelection(1);
  CopySelection(5, 6);
  EXPECT_EQ(Recs(), (R{"V 0 0", "V 100 0", "E 7", "V 5 6*", "V 105 6*", "E 7"}));
}

TEST_F(Edit, MoveLineTypeAndSimplify) {
  VertexList v = {};
  const int32_t xs[4] = {0, 100, 200, 300};
  for (int i = 0; i < 4; i++) v.x[i] = xs[i];
  v.count = 5;
  ASSERT_TRUE(AppendVertexChain(v, 3, true));
  ASSERT_TRUE(AppendText("T", 0, 500, 0, 2, false));
  SetAllSelection(1);
  MoveSelection(10, 20);
  SetSelectionLineType(9);
  std::vector<CadRecord> recs = ReadAllRecords(WorkFileName);
  EXPECT_EQ(RecInt(recs[0], 3), 10);
  EXPECT_EQ(recs[4].bytes[4], 9);  // the polyline takes the type, the text keeps its own
  EXPECT_EQ(recs.back().bytes[4], 2);
  SimplifySelection(nullptr);
  R r = Recs();
  int lines = 0;
  for (const std::string& s : r) lines += s == "E 7";
  EXPECT_EQ(lines, 3);  // the polyline became three lines
}

TEST_F(Edit, OffsetOfALineAndOfCircles) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  Header.line_type = 1;
  OffsetEntity(kFirstRecord, 1000);
  R r = Recs();
  EXPECT_EQ(R(r.begin() + 3, r.end()),
            (R{"V 0 0", "A 90", "A 270", "R 1000", "E 6",  // the half circle behind the start
               "V 10000 0", "A 270", "A 90", "R 1000", "E 6", "V 0 -1000", "V 10000 -1000", "E 7",
               "V 0 1000", "V 10000 1000", "E 7"}));
  // Two concentric copies, the inner one also when the distance reaches
  // the radius or passes it.
  struct Case {
    int32_t radius, distance;
    bool arc;
    R copies;
  } cases[] = {
      {5000, 1000, true, {"V 0 0", "A 30", "A 120", "R 6000", "E 6", "V 0 0", "A 30", "A 120", "R 4000", "E 6"}},
      {500, 1000, false, {"V 0 0", "R 1500", "E 19", "V 0 0", "R -500", "E 19"}},
      {1000, 1000, false, {"V 0 0", "R 2000", "E 19", "V 0 0", "R 0", "E 19"}},
      {500, 2000, true, {"V 0 0", "A 30", "A 120", "R 2500", "E 6", "V 0 0", "A 30", "A 120", "R -1500", "E 6"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(NewWorkFile());
    ASSERT_TRUE(c.arc ? AppendArc(0, 0, 1, c.radius, 30, 120) : AppendCircle(0, 0, 1, c.radius));
    size_t own = Recs().size();
    OffsetEntity(kFirstRecord, c.distance);
    R r = Recs();
    EXPECT_EQ(R(r.begin() + own, r.end()), c.copies) << c.radius << " by " << c.distance;
  }
}

}  // namespace
