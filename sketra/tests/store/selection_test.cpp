/*
 * Checks selecting, deleting, picking and redrawing by what they leave in the WorkFile and in a
 * few globals. Tests append entities, mark or pick them, then read the records back, where byte 2
 * holds the mark and type 0 means deleted. An entity is a run of records: its vertices, then
 * values if it has them, then one closing record. So r[3] is the first record after a two-vertex
 * line. SelectedCount, Header and Ent are shared between the calls, so some tests reset or set
 * them between steps.
 */
#include <gtest/gtest.h>

#include "sketra/display/CirData.h"
#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"
#include "sketra/tests/sketra_fixture.h"

class SelectionTest : public SketraTest {
 protected:
  // An override replaces the base set-up, so it has to be called by hand; the tests count on the
  // empty drawing it leaves.
  void SetUp() override {
    SketraTest::SetUp();
    RecordOutput();
  }
};

// ASSERT_TRUE needs a function that returns void, and a failure in it ends only this helper: the
// calling test runs on without its polyline.
static void AppendPoly(std::initializer_list<std::pair<int32_t, int32_t>> pts) {
  VertexList l = {};
  for (auto& p : pts) {
    l.x[l.count] = p.first;
    l.y[l.count] = p.second;
    l.count++;
  }
  l.count++;  // appenders count vertices + 1
  ASSERT_TRUE(AppendVertexChain(l, 1, true));
}

// Deleted records stay in the list as 0, so the position of a 0 shows which record was dropped.
static std::vector<uint8_t> Types() {
  std::vector<uint8_t> t;
  for (const CadRecord& r : ReadAllRecords(WorkFileName)) t.push_back(RecType(r));
  return t;
}

// A live entity has one closing record whatever its number of vertices, so counting those counts
// entities; the records of a deleted one read as 0 and drop out.
static int LiveEntities() {
  int n = 0;
  for (uint8_t t : Types()) n += IsClosingType(t);
  return n;
}

// Two of four vertices go and the closing record stays, since the two left still make a line. With
// three marked, a single vertex would remain, so all five records are cleared.
TEST_F(SelectionTest, DeleteSelectedPolylineVertices) {
  AppendPoly({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}});
  ToggleNearestVertex(1000, 0);
  ToggleNearestVertex(2000, 0);
  DeleteSelected(nullptr);
  EXPECT_EQ(Types(), (std::vector<uint8_t>{1, 0, 0, 1, 7}));
  // What is left reads back as a 2-vertex line from the outer vertices,
  // and the deletion drew it again.
  RedrawAll(nullptr, true, false, PEN_COPY);
  // GatherRecord builds the entity up in Ent record by record, so the buffer is emptied before the
  // first one. The count read back is the plain 2, without the extra one that the appenders take.
  ResetEntityBuffer();
  for (const CadRecord& r : ReadAllRecords(WorkFileName)) GatherRecord(r, 255);
  EXPECT_EQ(Ent.verts.count, 2);
  EXPECT_EQ(Ent.verts.x[1], 3000);
  EXPECT_EQ(SelectedCount, 0);

  // Three of four selected: the whole polyline goes.
  ASSERT_TRUE(NewWorkFile());
  AppendPoly({{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}});
  ToggleNearestVertex(0, 0);
  ToggleNearestVertex(1000, 0);
  ToggleNearestVertex(2000, 0);
  DeleteSelected(nullptr);
  EXPECT_EQ(Types(), (std::vector<uint8_t>(5, 0)));
}

// A circle takes 3 records, a dimension 4 and a text 4, which makes 14. One marked vertex is
// enough to delete the whole dimension, while a polyline can lose single vertices.
TEST_F(SelectionTest, DeleteWholeEntitiesByKind) {
  ASSERT_TRUE(AppendCircle(0, 0, 1, 500));                       // selected
  ASSERT_TRUE(AppendCircle(9000, 0, 1, 500));                    // kept
  ASSERT_TRUE(AppendDimension(20000, 0, 30000, 0, 25000, 5000, 1));  // one vertex selected
  ASSERT_TRUE(AppendText("T", 40000, 0, 0, 2, false));           // kept
  ToggleNearestVertex(0, 0);
  ToggleNearestVertex(30000, 0);
  RedrawAll(nullptr, true, true, PEN_COPY);
  // The count is in entities, not marks: the circle, and the dimension with one of its three
  // vertices marked.
  EXPECT_EQ(SelectedCount, 2);
  DeleteSelected(nullptr);
  std::vector<uint8_t> want = {0, 0, 0, 1, 3, 19, 0, 0, 0, 0, 1, 2, 4, 9};
  EXPECT_EQ(Types(), want);
}

TEST_F(SelectionTest, SetAllSelectionAndRedrawCount) {
  ASSERT_TRUE(AppendLine(0, 0, 1000, 0, 1));
  ASSERT_TRUE(AppendCircle(5000, 0, 1, 100));
  ASSERT_TRUE(AppendText("x", 0, 5000, 0, 1, false));
  SetAllSelection(1);
  RedrawAll(nullptr, false, true, PEN_COPY);
  EXPECT_EQ(SelectedCount, 3);
  SetAllSelection(0);
  EXPECT_EQ(SelectedCount, 0);
  RedrawAll(nullptr, false, true, PEN_COPY);
  EXPECT_EQ(SelectedCount, 0);
  // A partial selection inverted turns every mark over.
  ToggleNearestVertex(0, 0);
  // The argument is 1 to mark, 0 to clear and 2 to invert. The line's marks 1, 0 become 0, 1, and
  // the circle's centre in r[3] goes from 0 to 1.
  SetAllSelection(2);
  std::vector<CadRecord> r = ReadAllRecords(WorkFileName);
  EXPECT_EQ(r[0].bytes[2], 0);
  EXPECT_EQ(r[1].bytes[2], 1);
  EXPECT_EQ(r[3].bytes[2], 1);
}

TEST_F(SelectionTest, SelectEntitiesByPointAndWindow) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  ASSERT_TRUE(AppendLine(0, 5000, 10000, 5000, 1));
  // Point selection takes the first hit only.
  EXPECT_TRUE(SelectEntities(1u << REC_LINE, 5000, 100, true, 1, 200, 200));
  EXPECT_EQ(SelectedCount, 1);
  EXPECT_EQ(RecType(LastChangedClosing), REC_LINE);
  std::vector<CadRecord> r = ReadAllRecords(WorkFileName);
  EXPECT_EQ(r[0].bytes[2], 1);
  EXPECT_EQ(r[3].bytes[2], 0);
  // Entities already selected are passed over; a window takes all others.
  SelectedCount = 0;
  // With the count put to 0 by hand, a result of 1 means that only the second line was added;
  // counting both marked lines would give 2. No vertex has to be inside the window: the ends at x
  // = 0 and 10000 lie outside it.
  EXPECT_TRUE(SelectEntities(1u << REC_LINE, 5000, 2500, false, 1, 3000, 6000));
  EXPECT_EQ(SelectedCount, 1);
  // A mask without the kind selects nothing.
  EXPECT_FALSE(SelectEntities(1u << REC_ARC, 5000, 2500, false, 0, 3000, 6000));
  // Inversion passes over an entity with mixed marks.
  SetAllSelection(0);
  ToggleNearestVertex(0, 0);
  // The first line has marks 1, 0 and keeps them; the second turns from 0, 0 to 1, 1, and that one
  // change is enough for a true result.
  EXPECT_TRUE(SelectEntities(1u << REC_LINE, 5000, 2500, false, 2, 3000, 6000));
  r = ReadAllRecords(WorkFileName);
  EXPECT_EQ(r[0].bytes[2], 1);
  EXPECT_EQ(r[1].bytes[2], 0);
  EXPECT_EQ(r[3].bytes[2], 1);
  EXPECT_EQ(r[4].bytes[2], 1);
}

TEST_F(SelectionTest, FindEntityStepsThroughHits) {
  ASSERT_TRUE(AppendLine(-5000, 0, 5000, 0, 1));
  ASSERT_TRUE(AppendLine(0, -5000, 0, 5000, 1));
  int32_t x = 0, y = 0, start = 0;
  uint8_t kind = 0;
  // The last argument is the start of an entity to skip, -1 for none. Passing back the start just
  // found steps on to the next entity at the same point: 180, then 183, as a line takes three
  // records.
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  EXPECT_EQ(start, 180);
  EXPECT_EQ(kind, REC_LINE);
  EXPECT_EQ(Ent.picked.kind, 7);
  EXPECT_EQ(Ent.picked.index, 1);
  int32_t second = 0;
  ASSERT_TRUE(FindEntity(&x, &y, &second, &kind, start));
  EXPECT_EQ(second, 183);
  // Only the skipped entity under the pointer: found, but nothing held.
  x = -4000;
  y = 0;
  ASSERT_TRUE(FindEntity(&x, &y, &second, &kind, 180));
  // 186 is the place after the last record, 180 + 2 * 3. A true result alone therefore does not
  // say that an entity is held; the vertex count of 0 tells the difference.
  EXPECT_EQ(second, 186);
  EXPECT_EQ(Ent.verts.count, 0);
  x = 40000;
  EXPECT_FALSE(FindEntity(&x, &y, &second, &kind, -1));
  EXPECT_EQ(second, -1);
}

TEST_F(SelectionTest, PickSnapsToEndAndMidPoints) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  ASSERT_TRUE(AppendArc(50000, 0, 1, 10000, 0, 90));
  int32_t start = 0;
  uint8_t kind = 0;
  // FindEntity takes the snap mode from Header and writes the snapped point back through x and y,
  // so both are set again before the next pick.
  Header.SnapMode = 2;
  int32_t x = 3000, y = 100;
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  Header.SnapMode = 4;
  x = 3000;
  y = 100;
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  EXPECT_EQ(x, 5000);
  // Arc from 0 to 90 degrees: the pointer near 45 degrees snaps to the mid
  // point, in centre mode to the centre; at 180 degrees it is rejected.
  x = 50000 + 7071;
  // 10000 * cos 45 is 7071, which puts the pointer on the arc of radius 10000.
  y = 7071;
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  EXPECT_EQ(kind, REC_ARC);
  EXPECT_EQ(x, 50000 + 7071);
  EXPECT_EQ(y, 7071);
  Header.SnapMode = 1;
  x = 50000 + 7071;
  y = 7071;
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  EXPECT_EQ(x, 50000);
  EXPECT_EQ(y, 0);
  x = 40000;
  y = 0;
  EXPECT_FALSE(FindEntity(&x, &y, &start, &kind, -1));
  // End mode half-way between the ends goes to the end point.
  Header.SnapMode = 2;
  x = 50000 + 7071;
  y = 7071;
  ASSERT_TRUE(FindEntity(&x, &y, &start, &kind, -1));
  // The arc's ends (60000, 0) and (50000, 10000) are equally far from the pointer, and the tie
  // falls to the second.
  EXPECT_EQ(x, 50000);
  EXPECT_EQ(y, 10000);
}

TEST_F(SelectionTest, WindowVerticesAndNearestToggle) {
  ToggleNearestVertex(0, 0);  // an empty drawing: nothing happens
  EXPECT_TRUE(ReadAllRecords(WorkFileName).empty());
  AppendPoly({{0, 0}, {1000, 1000}, {2000, 0}});
  SelectVerticesInWindow(nullptr, 500, 2000, 2500, -500, 1);
  std::vector<CadRecord> r = ReadAllRecords(WorkFileName);
  EXPECT_EQ(r[0].bytes[2], 0);
  EXPECT_EQ(r[1].bytes[2], 1);
  EXPECT_EQ(r[2].bytes[2], 1);
  // Corners given the other way round; a vertex on the edge is outside.
  SelectVerticesInWindow(nullptr, 2000, -500, 0, 2000, 0);
  r = ReadAllRecords(WorkFileName);
  EXPECT_EQ(r[1].bytes[2], 0);
  EXPECT_EQ(r[2].bytes[2], 1);
}

TEST_F(SelectionTest, ConfirmTextNamesTheCount) {
  ASSERT_TRUE(AppendLine(0, 0, 1, 1, 1));
  ASSERT_TRUE(AppendLine(0, 5, 1, 5, 1));
  SetAllSelection(1);
  RedrawAll(nullptr, false, false, PEN_COPY);
  // Static, so that the lambda can write to it without a capture.
  static std::string asked;
  ConfirmShower = [](const char* text, const char* caption) {
    asked = std::string(caption) + "|" + text;
    return false;
  };
  ConfirmAndDeleteSelected(nullptr);
  EXPECT_EQ(asked, "Delete|Delete all or part of 2 entities?");
  EXPECT_EQ(LiveEntities(), 2);
  ConfirmShower = [](const char*, const char*) { return true; };
  ConfirmAndDeleteSelected(nullptr);
  EXPECT_EQ(LiveEntities(), 0);
  // The hook is global, so the automatic yes would otherwise outlive the body of this test.
  ConfirmShower = nullptr;
}

// The line runs far past the sheet on both sides, yet the extent is the paper alone: in x from
// 1000 to 1000 + 110000 = 111000.
TEST_F(SelectionTest, RedrawLeavesPaperRectangleAsExtent) {
  ASSERT_TRUE(AppendLine(-90000, -90000, 500000, 500000, 1));
  Header.paper_x = 1000;
  Header.paper_y = 2000;
  RedrawAll(nullptr, true, true, PEN_COPY);
  EXPECT_EQ(Header.extent[0], 1000);
  EXPECT_EQ(Header.extent[1], 2000);
  EXPECT_EQ(Header.extent[2], 1000 + SheetWidth);
  EXPECT_EQ(Header.extent[3], 2000 + SheetHeight);
  EXPECT_EQ(SheetWidth, 110000);
}
