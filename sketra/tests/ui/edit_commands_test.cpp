// The editing and selection commands through the real window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sketra/app/cad2form.h"
#include "sketra/app/commands.h"
#include "sketra/app/editcmds.h"
#include "sketra/app/tools.h"
#include "sketra/dialogs/ArrayDlg.h"
#include "sketra/dialogs/Query.h"
#include "sketra/display/CirData.h"
#include "sketra/display/LineData.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"
#include "sketra/tests/ui/window_support.h"

namespace {

using Recs = std::vector<std::string>;

// Fixture for tests that drive the commands by button, menu and pointer and then compare the
// stored records. A trailing * on a V record marks a selected vertex; moved or unselected vertices
// are told apart by it.
class EditCommands : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    FreshDrawing();
    Header.line_type = 1;
    ExactView(5000, 5000);
  }
  std::string Status() { return cad2form->StatusBar1->PanelText(0); }
};

// The edit of an input box: its only TEdit.
TEdit* EditOf(TForm* f) {
  // Returns the first TEdit in control order, or null when the form has none. Answer uses the
  // result unchecked, so it fits only forms that hold an edit.
  for (TControl* c : f->Controls)
    if (TEdit* e = dynamic_cast<TEdit*>(c)) return e;
  return nullptr;
}

std::function<void(TForm*)> Answer(const char* text, int result) {
  // The lambda keeps the pointer, not the characters, so the text must outlive it; the string
  // literals passed here do. The text goes in before ModalResult, so it is already there when the
  // form's result is read.
  return [text, result](TForm* f) {
    EditOf(f)->SetText(text);
    f->ModalResult = result;
  };
}

TEST_F(EditCommands, MoveGathersASelectionFirstThenMovesItTwice) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  ASSERT_TRUE(AppendLine(0, 5000, 10000, 5000, 1));
  PressButton("Move");
  EXPECT_EQ(Status(), "Move : Select Entities");
  EXPECT_EQ(Header.SnapMode, 7);
  // With nothing selected, Move collects entities first: one click on the middle of each line,
  // then a right click to end the gathering. The clicks after that come in from/to pairs.
  Click(5000, 0);
  Click(5000, 5000);
  RightClick(0, 0);
  EXPECT_EQ(Status(), "Move : From?");
  Click(0, 0);
  Click(10000, 0);
  // The second pair works on the same selection without picking again. Each pair adds 10000 to x,
  // so the end at 0 goes to 10000 and then 20000, and the end at 10000 finishes at 30000.
  Click(0, 0);
  Click(10000, 0);
  EXPECT_EQ(Records(), (Recs{"V 20000 0*", "V 30000 0*", "E 7 3 1", "V 20000 5000*",
                             "V 30000 5000*", "E 7 3 1"}));
  RightClick(0, 0);  // the gathered selection is let go
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_EQ(Records()[0], "V 20000 0");
}

TEST_F(EditCommands, TrimInterceptAndGapCutOnlyThePickedEntity) {
  ASSERT_TRUE(AppendLine(4000, -5000, 4000, 5000, 1));  // the boundary
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  ASSERT_TRUE(AppendLine(20000, 20000, 30000, 20000, 1));
  // Selects only the third line, at its midpoint, before the tool starts. It lies far from the
  // cut, so it shows whether Trim touches entities that are merely selected.
  SelectEntities(1u << REC_LINE, 25000, 20000, true, 1, PickTolerance, PickTolerance);
  PressButton("Trim");
  Click(4000, 3000);
  // The click names the piece to remove: x = 2000 is left of the boundary at 4000, so 0 to 4000
  // goes and 4000 to 10000 stays. The remainder is stored as a new entity at the end, which is why
  // it is read from record 6.
  Click(2000, 0);
  Recs r = Records();
  EXPECT_EQ(Recs(r.begin() + 6, r.end()), (Recs{"V 10000 0", "V 4000 0", "E 7 3 1"}));
  EXPECT_EQ(r[3], "V 20000 20000");  // selected before: still there
  FreshDrawing();
  ASSERT_TRUE(AppendLine(4000, -5000, 4000, 5000, 1));
  ASSERT_TRUE(AppendLine(0, 0, 3000, 0, 1));
  PressButton("Intercept");
  Click(4000, 3000);
  // The line stops at 3000, short of the boundary at 4000. The pick at 500 is nearer the end at 0,
  // yet it is the end at 3000 that is carried out to 4000.
  Click(500, 0);
  r = Records();
  EXPECT_EQ(Recs(r.begin() + 3, r.end()), (Recs{"V 4000 0", "V 0 0", "E 7 3 1"}));
  FreshDrawing();
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  PressButton("Gap");
  EXPECT_EQ(Header.SnapMode, 6);
  // Both clicks are 100 units off the line and still cut on it, at 3000 and 6000. The stretch
  // between them disappears and one line becomes two entities.
  Click(3000, 100);
  Click(6000, -100);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 3000 0", "E 7 3 1", "V 6000 0", "V 10000 0", "E 7 3 1"}));
}

TEST_F(EditCommands, QueryListsALineInInches) {
  Header.unit = 1, Header.decimals = 3;
  // A 3-4-5 triangle gives a length without rounding: 10000 units make one inch, so 30000 by 40000
  // reads as 3.000 by 4.000 and the length as 5.000.
  ASSERT_TRUE(AppendLine(0, 0, 30000, 40000, 1));
  PressButton("Query");
  EXPECT_EQ(Status(), "Query : Select Entity?");
  Click(15000, 20000);
  TStrings& l = QueryDlg->ListBox1->Items;
  ASSERT_EQ(l.Count(), 5);
  EXPECT_EQ(l[0], "Line (Width=0) (LineType=1)");
  EXPECT_EQ(l[1], "X 0.000 Y 0.000");
  EXPECT_EQ(l[2], "X 3.000 Y 4.000");
  EXPECT_EQ(l[3], "Length =5.000");
  EXPECT_EQ(l[4], "Total Length of All Queries =5.000");
  // The list and the running total are cleared together. The variable l is a reference to the live
  // list, so the count below sees the change.
  Button2Click();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(QueryTotal, 0);
}

TEST_F(EditCommands, ScaleAndPolarCopiesAskAgainUntilAnAnswerFits) {
  ASSERT_TRUE(AppendLine(0, 0, 1000, 0, 1));
  // One answer is used up for each showing of the form. 0.005, 150 and the non-number x are
  // refused and the form comes back; 0.01 is accepted, so that value itself is allowed.
  AnswerForms({Answer("0.005", mrOk), Answer("150", mrOk), Answer("x", mrOk), Answer("0.01", mrOk)});
  PressButton("Scale Entities");
  EXPECT_EQ(LastScaleFactor, 0.01);
  EXPECT_EQ(Status(), "Scale : Select Entities");
  AnswerForms({Answer("0", mrOk), Answer("1001", mrOk), Answer("1000", mrOk)});
  PressButton("Array (Polar)");
  EXPECT_EQ(PolarCopies, 1000);
  // 5 would be a fitting count, but Cancel wins over the text: no array tool is left on the stack
  // above the first one.
  AnswerForms({Answer("5", mrCancel)});
  PressButton("Array (Polar)");
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(ToolStack[1]->PendingCommand, -9);
}

TEST_F(EditCommands, ArrayFormRefusesWhatIsNotACount) {
  // Setting the text runs the check at once, with no OK needed. A refused entry puts the field
  // back to 1, both for text that is not a number and for 1001; the accepted 3 reaches Rows
  // directly.
  ArrayForm->EditColumns->SetText("3x");
  EXPECT_EQ(Asked.back(), "|All values must be numeric");
  EXPECT_EQ(ArrayForm->EditColumns->Text(), "1");
  ArrayForm->EditRows->SetText("1001");
  EXPECT_EQ(ArrayForm->EditRows->Text(), "1");
  ArrayForm->EditRows->SetText("3");
  EXPECT_EQ(ArrayForm->Rows, 3);
}

TEST_F(EditCommands, MirrorOnASelectionKeepsItAndRotateOnAGatheredOneTakesNoTitle) {
  ASSERT_TRUE(AppendArc(0, 0, 1, 5000, 0, 90));
  // With a selection already made, Mirror X skips the gathering step and asks for its point
  // straight away.
  MenuItemAt({"&Select", "&All"})->OnClick();
  EXPECT_EQ(ToolStack[1]->PendingCommand, -99);
  PressButton("Mirror X");
  EXPECT_EQ(Status(), "Mirror X : Point?");
  Click(1000, 0);  // about x = 1000: the arc runs from 90 to 180
  EXPECT_EQ(Records(), (Recs{"V 2000 0*", "A 90", "A 180", "R 5000", "E 6 3 1"}));
  // The centre goes from 0 to 2 * 1000 - 0 = 2000 on the first click and back to 2 * 1000 - 2000 =
  // 0 on the second, because the selection follows the mirrored arc.
  Click(1000, 0);  // every click mirrors again
  EXPECT_EQ(Records()[0], "V 0 0*");
  RightClick(0, 0);
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(SelectedCount, 1);  // a selection made before stays

  FreshDrawing();
  ASSERT_TRUE(AppendCircle(10000, 0, 1, 3000));
  PressButton("Rotate");
  EXPECT_EQ(Status(), "Rotate : Select Entities");
  // A point on the circle itself, 3000 above its centre, is what picks it. Rotate began without a
  // selection, so the right click that follows ends the gathering and not the tool.
  Click(10000, 3000);
  RightClick(0, 0);
  EXPECT_EQ(Status(), "Center Of Rotation?");
  Click(0, 0);
  EXPECT_EQ(Status(), "Angle Of Rotation?");
  Click(0, 10000);  // 90 degrees: only the centre moves
  EXPECT_EQ(Records(), (Recs{"V 0 10000*", "R 3000", "E 19 3 1"}));
  EXPECT_EQ(ToolCount, 2);  // the tool stays for another turn
  RightClick(0, 0);
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_EQ(Records()[0], "V 0 10000");
}

TEST_F(EditCommands, WindowsAndVertexPicksSelectAndLetGo) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  ASSERT_TRUE(AppendLine(0, 5000, 10000, 5000, 1));
  // A vertex window takes only the vertices inside it.
  MenuItemAt({"&Select", "Verte&x Win"})->OnClick();
  EXPECT_EQ(Status(), "Select Vertex Window : First Point?");
  EXPECT_EQ(Header.SnapMode, 7);
  // The window spans x 9000 to 11000 and y -1000 to 6000, so it holds the right end of both lines
  // and neither left end.
  Click(9000, -1000);
  EXPECT_EQ(Status(), "Select Vertex Window : Second Point?");
  Click(11000, 6000);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 10000 0*", "E 7 3 1", "V 0 5000", "V 10000 5000*", "E 7 3 1"}));
  MenuItemAt({"&Unselect", "&Verte&x Win"})->OnClick();
  EXPECT_EQ(Status(), "UnSelect Vertex Window : Start Corner?");
  EXPECT_EQ(Header.SnapMode, 6);  // the unselect tools keep the snap
  Click(9000, 4000);
  Click(11000, 6000);
  EXPECT_EQ(Records()[4], "V 10000 5000");
  EXPECT_EQ(Records()[1], "V 10000 0*");
  MenuItemAt({"&Unselect", "&All"})->OnClick();
  // An entity window takes every entity it crosses, whole.
  MenuItemAt({"&Select", "Entity &Win"})->OnClick();
  EXPECT_EQ(Status(), "Select Entity Window : Start Corner?");
  // No end of the line lies in this window; it is the crossing between x 4000 and 6000 that
  // counts. The second line at y = 5000 is outside and stays unselected.
  Click(4000, -1000);
  Click(6000, 1000);
  EXPECT_EQ(Records(), (Recs{"V 0 0*", "V 10000 0*", "E 7 3 1", "V 0 5000", "V 10000 5000", "E 7 3 1"}));
  MenuItemAt({"&Unselect", "Entity &Win"})->OnClick();
  // Only the start vertex at 0,0 is inside, yet the vertex at 10000 is let go too, since the
  // entity is treated whole.
  Click(-1000, -1000);
  Click(1000, 1000);
  EXPECT_EQ(Records()[0], "V 0 0");
  EXPECT_EQ(Records()[1], "V 10000 0");
  // A vertex pick swaps the vertex nearest to the pointer.
  MenuItemAt({"&Select", "&Vertex"})->OnClick();
  EXPECT_EQ(Status(), "Swap Selection : Select Entity?");
  Click(9500, 4800);
  EXPECT_EQ(Records()[4], "V 10000 5000*");
  Click(9500, 4800);
  EXPECT_EQ(Records()[4], "V 10000 5000");
  // Selects the vertex at 0,0 so that the unselect tool below has something to let go.
  Click(300, 200);
  MenuItemAt({"&Unselect", "&Vertex"})->OnClick();
  EXPECT_EQ(Status(), "UnSelect Vertex : Vertex?");
  Click(200, 300);
  EXPECT_EQ(Records()[0], "V 0 0");
}

bool AnswerIncludeFile(const char*, bool save, std::string* name) {
  // Save dialogs are answered with Cancel, so only an open request gets the file name. The name is
  // relative, like the one the test saves under.
  if (save) return false;
  *name = "include_part.cad";
  return true;
}

TEST_F(EditCommands, IncludeInsertsTheFileTurnedAtEachLocationItIsGiven) {
  ASSERT_TRUE(AppendLine(0, 0, 1000, 0, 1));
  ASSERT_TRUE(SaveDrawing("include_part.cad"));
  FreshDrawing();
  ASSERT_TRUE(AppendLine(0, -5000, 0, -6000, 1));
  // Everything is selected beforehand so that the check after the insertion can show this old
  // selection being dropped.
  MenuItemAt({"&Select", "&All"})->OnClick();
  FileAnswerHook = AnswerIncludeFile;
  PressButton("Include File");
  FileAnswerHook = nullptr;
  EXPECT_EQ(ToolStack[1]->PendingCommand, -37);
  EXPECT_EQ(Status(), "Include File : Location?");
  Click(10000, 0);
  EXPECT_EQ(Status(), "Include File : Angle Of Rotation?");
  // The angle is taken from the location to this second point. At 90 degrees the stored end 1000,0
  // becomes 0,1000 and, moved to the location, 10000,1000.
  Click(10000, 3000);  // straight up: turned by 90 degrees
  // The drawing before is let go, the inserted entities are the selection.
  EXPECT_EQ(Records(), (Recs{"V 0 -5000", "V 0 -6000", "E 7 3 1", "V 10000 0*", "V 10000 1000*",
                             "E 7 3 1"}));
  Click(-5000, 2000);
  Click(-4000, 2000);  // level with the location: not turned
  Recs r = Records();
  ASSERT_EQ(r.size(), 9u);
  EXPECT_EQ(Recs(r.begin() + 6, r.end()), (Recs{"V -5000 2000*", "V -4000 2000*", "E 7 3 1"}));
  EXPECT_EQ(r[3], "V 10000 0");
  EXPECT_EQ(ToolCount, 2);
  DeleteFileA("include_part.cad");
}

TEST_F(EditCommands, OffsetAsksTheDistanceThenOutlinesEachPickedEntity) {
  Header.unit = 1;
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  std::string asked;
  AnswerForms({[&asked](TForm* f) {
    // The proposed text has to be read before it is overwritten with the answer.
    asked = f->Caption() + "|" + EditOf(f)->Text();
    EditOf(f)->SetText("0.1");
    f->ModalResult = mrOk;
  }});
  Offset1Click();
  EXPECT_EQ(asked, "Offset|1.00000000");
  EXPECT_EQ(LastOffsetDistance, 0.1);
  EXPECT_EQ(ToolStack[1]->PendingCommand, -29);
  EXPECT_EQ(Status(), "Offset : Select Entity?");
  EXPECT_EQ(Header.SnapMode, 7);
  Click(3000, 0);
  EXPECT_EQ(Status(), "Offset : Direction?");
  Click(3000, 2000);
  Recs r = Records();
  // 0.1 inch is 1000 units. The line gets a closed outline: a half circle round each end and a
  // parallel at y = -1000 and y = 1000, so both sides are drawn although the direction click was
  // above the line.
  EXPECT_EQ(Recs(r.begin() + 3, r.end()),
            (Recs{"V 0 0", "A 90", "A 270", "R 1000", "E 6 3 1", "V 10000 0", "A 270", "A 90",
                  "R 1000", "E 6 3 1", "V 0 -1000", "V 10000 -1000", "E 7 3 1", "V 0 1000",
                  "V 10000 1000", "E 7 3 1"}));
  EXPECT_EQ(Status(), "Offset : Select Entity?");
  Click(3000, 8000);  // nothing there: nothing picked
  EXPECT_EQ(Status(), "Offset : Select Entity?");
  RightClick(0, 0);
  EXPECT_EQ(Header.SnapMode, 6);
  // A text that is not a number ends the command.
  AnswerForms({Answer("abc", mrOk)});
  Offset1Click();
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(LastOffsetDistance, 0.1);
}

}  // namespace
