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
#include "sketra/display/LineData.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"
#include "sketra/tests/ui/window_support.h"

namespace {

using Recs = std::vector<std::string>;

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
  for (TControl* c : f->Controls)
    if (TEdit* e = dynamic_cast<TEdit*>(c)) return e;
  return nullptr;
}

std::function<void(TForm*)> Answer(const char* text, int result) {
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
  Click(5000, 0);
  Click(5000, 5000);
  RightClick(0, 0);
  EXPECT_EQ(Status(), "Move : From?");
  Click(0, 0);
  Click(10000, 0);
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
  SelectEntities(1u << REC_LINE, 25000, 20000, true, 1, PickTolerance, PickTolerance);
  PressButton("Trim");
  Click(4000, 3000);
  Click(2000, 0);
  Recs r = Records();
  EXPECT_EQ(Recs(r.begin() + 6, r.end()), (Recs{"V 10000 0", "V 4000 0", "E 7 3 1"}));
  EXPECT_EQ(r[3], "V 20000 20000");  // selected before: still there
  FreshDrawing();
  ASSERT_TRUE(AppendLine(4000, -5000, 4000, 5000, 1));
  ASSERT_TRUE(AppendLine(0, 0, 3000, 0, 1));
  PressButton("Intercept");
  Click(4000, 3000);
  Click(500, 0);
  r = Records();
  EXPECT_EQ(Recs(r.begin() + 3, r.end()), (Recs{"V 4000 0", "V 0 0", "E 7 3 1"}));
  FreshDrawing();
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  PressButton("Gap");
  EXPECT_EQ(Header.SnapMode, 6);
  Click(3000, 100);
  Click(6000, -100);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 3000 0", "E 7 3 1", "V 6000 0", "V 10000 0", "E 7 3 1"}));
}

TEST_F(EditCommands, QueryListsALineInInches) {
  Header.unit = 1, Header.decimals = 3;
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
  Button2Click();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(QueryTotal, 0);
}

TEST_F(EditCommands, ScaleAndPolarCopiesAskAgainUntilAnAnswerFits) {
  ASSERT_TRUE(AppendLine(0, 0, 1000, 0, 1));
  AnswerForms({Answer("0.005", mrOk), Answer("150", mrOk), Answer("x", mrOk), Answer("0.01", mrOk)});
  PressButton("Scale Entities");
  EXPECT_EQ(LastScaleFactor, 0.01);
  EXPECT_EQ(Status(), "Scale : Select Entities");
  AnswerForms({Answer("0", mrOk), Answer("1001", mrOk), Answer("1000", mrOk)});
  PressButton("Array (Polar)");
  EXPECT_EQ(PolarCopies, 1000);
  AnswerForms({Answer("5", mrCancel)});
  PressButton("Array (Polar)");
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(ToolStack[1]->PendingCommand, -9);
}

TEST_F(EditCommands, ArrayFormRefusesWhatIsNotACount) {
  ArrayForm->EditColumns->SetText("3x");
  EXPECT_EQ(Asked.back(), "|All values must be numeric");
  EXPECT_EQ(ArrayForm->EditColumns->Text(), "1");
  ArrayForm->EditRows->SetText("1001");
  EXPECT_EQ(ArrayForm->EditRows->Text(), "1");
  ArrayForm->EditRows->SetText("3");
  EXPECT_EQ(ArrayForm->Rows, 3);
}

}  // namespace
