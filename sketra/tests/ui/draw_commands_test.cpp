// The drawing commands through the real window: buttons and menu items
// start the tools, clicks and typed values reach them, and the stored
// records are read back from the WorkFile.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sketra/app/cad2form.h"
#include "sketra/app/commands.h"
#include "sketra/app/drawcmds.h"
#include "sketra/app/tools.h"
#include "sketra/dialogs/etextdlg.h"
#include "sketra/dialogs/textdlg.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"
#include "sketra/tests/ui/window_support.h"
#include "sketra/tools/annotools.h"

namespace {

using Recs = std::vector<std::string>;

class DrawCommands : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    FreshDrawing();
    Header.line_type = 1;
    ExactView(5000, 5000);
  }
  std::string Status() { return cad2form->StatusBar1->PanelText(0); }
};

TEST_F(DrawCommands, LineStoresOneEntityASegmentAndRightClicksEndThenRepeat) {
  PressButton("Line");
  EXPECT_EQ(Status(), "Line : Vertex?");
  EXPECT_EQ(ToolStack[1]->PendingCommand, -16);
  Click(0, 0);
  Click(10000, 0);
  Click(10000, 10000);
  RightClick(20000, 20000);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 10000 0", "E 7 3 1", "V 10000 0", "V 10000 10000",
                             "E 7 3 1"}));
  EXPECT_EQ(ToolCount, 2);  // ready for the next line
  RightClick(0, 0);
  EXPECT_EQ(ToolCount, 1);
  RightClick(0, 0);  // the bare idle tool repeats the command
  EXPECT_EQ(ToolCount, 2);
  EXPECT_EQ(Status(), "Line : Vertex?");
}

TEST_F(DrawCommands, PolyLineFromTheMenuStoresOnePolylineAndUndoTakesBackAVertex) {
  MenuItemAt({"&Draw", "&Poly Line"})->OnClick();
  Click(0, 0);
  Click(10000, 0);
  Click(5000, 5000);
  ButtonUndoClick();  // the third vertex goes again
  EXPECT_TRUE(cad2form->Undo1->Enabled());
  Click(10000, 10000);
  RightClick(0, 0);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 10000 0", "V 10000 10000", "E 7 4 1"}));
  EXPECT_EQ(ToolStack[1]->PendingCommand, -17);
}

TEST_F(DrawCommands, ArrowHasTypeTwoWhateverTheLineType) {
  Header.line_type = 3;
  PressButton("Arrow");
  Click(0, 0);
  Click(10000, 0);
  RightClick(0, 0);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 10000 0", "E 5 3 2"}));
}

TEST_F(DrawCommands, EndSnapFindsTheToolsOwnUnstoredSegment) {
  PressButton("Line");
  Click(0, 0);
  Click(10000, 0);
  Header.SnapMode = 2;  // End: no entity is stored yet, the tool's own segment serves
  Click(2000, 0);
  EXPECT_EQ(cad2form->EditX->Text(), FormatLength(0));
  Header.SnapMode = 6;
}

TEST_F(DrawCommands, RectangleIsAClosedPolylineOfFiveVertices) {
  PressButton("Rectangle");
  EXPECT_EQ(Status(), "Rectangle : Start Corner?");
  Click(0, 0);
  EXPECT_EQ(Status(), "Rectangle : End Corner?");
  Click(10000, 5000);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 10000 0", "V 10000 5000", "V 0 5000", "V 0 0",
                             "E 7 6 1"}));
  EXPECT_EQ(Status(), "Rectangle : Start Corner?");
}

TEST_F(DrawCommands, CircleTakesATypedRadiusAndIsRepeatedFromTheIdleTool) {
  PressButton("Circle");
  EXPECT_EQ(Status(), "Circle : Center?");
  Click(10000, 10000);
  EXPECT_EQ(Status(), "Circle : Radius?");
  EXPECT_FALSE(cad2form->EditDist->ReadOnly());  // the distance box opens
  cad2form->EditDist->SetText("");
  Type(cad2form->EditDist, "0.5");
  Enter(cad2form->EditDist);
  Click(30000, 0);  // anywhere
  EXPECT_EQ(Records(), (Recs{"V 10000 10000", "R 5000", "E 19 3 1"}));
  RightClick(0, 0);  // no centre: the tool ends
  EXPECT_EQ(ToolCount, 1);
  RightClick(0, 0);
  EXPECT_EQ(Status(), "Circle : Center?");
  Click(0, 0);  // a centre fixed: a right click starts again
  RightClick(0, 0);
  EXPECT_EQ(ToolCount, 2);
  EXPECT_EQ(Status(), "Circle : Center?");
  Click(0, 0);
  Click(0, 0);  // radius 0: nothing stored
  EXPECT_EQ(Records().size(), 3u);
}

TEST_F(DrawCommands, BothThreePointArcsStoreTheSameArc) {
  PressButton("Arc (3 Points)");
  EXPECT_EQ(Status(), "Arc (Sp,Mid,Ep) : Start Point?");
  Click(10000, 0);
  Click(0, 10000);  // the middle
  Click(-10000, 0);
  Recs first = Records();
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[0], "V 0 0");
  EXPECT_EQ(first[4], "E 6 3 1");
  FreshDrawing();
  PressButton("Arc (Sp,Ep,Mid)");
  EXPECT_EQ(Status(), "Arc (Sp,Ep,Mid) : Start Point?");
  Click(10000, 0);
  Click(-10000, 0);  // the end
  Click(0, 10000);
  EXPECT_EQ(Records(), first);
  FreshDrawing();
  Click(0, 0);  // three points on one line: a line from the start to the end
  Click(20000, 0);
  Click(10000, 0);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 20000 0", "E 7 3 1"}));
}

TEST_F(DrawCommands, ArcByCentreStartAngleAndEndPoint) {
  MenuItemAt({"&Draw", "&Arc (Cen,Sa,Ep)"})->OnClick();
  EXPECT_EQ(Status(), "Arc (Cen,Sa,Ep) : Center?");
  Click(0, 0);
  Click(10000, 0);
  EXPECT_EQ(Status(), "Arc (Cen,Sa,Ep) : End Point?");
  Click(0, 5000);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "A 0", "A 90", "R 5000", "E 6 3 1"}));
}

// The drawing area's pixels around the point, as the window shows them.
std::vector<COLORREF> AreaAround(int32_t x, int32_t y, int half) {
  POINT c = PixelOf(x, y);
  std::vector<COLORREF> px;
  HDC dc = GetDC(Main());
  for (int j = c.y - half; j <= c.y + half; j++)
    for (int i = c.x - half; i <= c.x + half; i++) px.push_back(GetPixel(dc, i, j));
  ReleaseDC(Main(), dc);
  return px;
}

// Each arc tool's arc, just stored, looks as Window > Repaint draws it, also
// where it crosses a line drawn before.
TEST_F(DrawCommands, AnArcJustDrawnLooksAsTheRepaintDrawsIt) {
  struct Case {
    std::vector<const char*> menu;
    int32_t points[3][2];
  } cases[] = {
      {{"&Draw", "&Arc (Cen,Sa,Ep)"}, {{0, 0}, {10000, 0}, {0, 5000}}},
      {{"&Draw", "Arc (Sp,Mid,Ep)"}, {{5000, 0}, {3500, 3500}, {0, 5000}}},
      {{"&Draw", "Arc (Sp,Ep,Mid)"}, {{5000, 0}, {0, 5000}, {3500, 3500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu[1]);
    FreshDrawing();
    // A line across the arc's way: the arc crosses it near (3000, 4000).
    ASSERT_TRUE(AppendLine(3000, -2000, 3000, 8000, 1));
    RepaintMain();
    MenuItemAt({c.menu[0], c.menu[1]})->OnClick();
    for (const auto& p : c.points) Click(p[0], p[1]);
    ASSERT_EQ(Records().size(), 8u) << Status();  // the line's three records and the arc's five
    std::vector<COLORREF> drawn = AreaAround(3000, 4000, 25);
    RightClick(20000, 20000);  // ends the tool
    RepaintMain();
    std::vector<COLORREF> repainted = AreaAround(3000, 4000, 25);
    int differ = 0;
    for (size_t i = 0; i < drawn.size(); i++) differ += drawn[i] != repainted[i];
    EXPECT_EQ(differ, 0) << "pixels that the repaint changed";
  }
}

TEST_F(DrawCommands, HorizontalDimensionStoresItsKindAndThreePoints) {
  PressButton("Dimension Horizontal");
  EXPECT_EQ(Status(), "Horizontal Dimension : First Point?");
  Click(0, 0);
  Click(10000, 5000);
  EXPECT_EQ(Status(), "Horizontal Dimension : Text Location?");
  Click(5000, 8000);
  Recs r = Records();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0], "V 0 0");
  EXPECT_EQ(r[1], "V 10000 5000");
  EXPECT_EQ(r[2], "V 5000 8000");
  EXPECT_EQ(r[3], "E 8 2 1");  // kind 1 in the closing record
}

TEST_F(DrawCommands, ZoomWindowTakesTheWindowWidthAndIgnoresANarrowOne) {
  PressButton("Zoom Window");
  EXPECT_EQ(Status(), "Zoom Window : First Point?");
  EXPECT_EQ(ToolStack[1]->PendingCommand, -41);
  Click(20000, 0);  // corners in any order
  Click(0, 10000);
  EXPECT_EQ(ViewZoom(), 20000);
  EXPECT_EQ(Header.views[0].cx, 10000);
  EXPECT_EQ(Header.views[0].cy, -5000);
  EXPECT_EQ(ToolCount, 2);  // stays for another window
  ExactView(5000, 5000);
  Click(0, 0);
  Click(1000, 10000);  // 1000 wide: nothing changes
  EXPECT_EQ(ViewZoom(), 100.0 * ScreenWindow.PaintWidth);
  RightClick(0, 0);
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(Header.SnapMode, 6);  // the snap mode comes back
}

TEST_F(DrawCommands, ZoomWindowAndCentreRunOverACommandThatThenGoesOn) {
  PressButton("Poly Line");
  Click(0, 0);
  PressButton("Zoom Window");
  EXPECT_EQ(ToolCount, 3);
  EXPECT_EQ(ToolStack[1]->PendingCommand, -17);  // the code stays with the command below
  PressButton("Zoom Window");  // a second one replaces the first
  EXPECT_EQ(ToolCount, 3);
  RightClick(0, 0);
  EXPECT_EQ(ToolCount, 2);
  EXPECT_EQ(Status(), "Poly Line : Vertex?");
  PressButton("Center Window");
  EXPECT_EQ(Status(), "Window : Center?");
  Click(40000, -20000);
  EXPECT_EQ(Header.views[0].cx, 40000);
  EXPECT_EQ(Header.views[0].cy, 20000);
  RightClick(0, 0);
  ExactView(5000, 5000);
  Click(10000, 0);
  RightClick(0, 0);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 10000 0", "E 7 3 1"}));
  cancel_opt(MainCanvas());
  Center2Click();  // over the idle tool it keeps its own code
  EXPECT_EQ(ToolStack[1]->PendingCommand, -40);
}

TEST_F(DrawCommands, XFilterComposesTheNextVertexFromTwoClicks) {
  PressButton("Line");
  Click(0, 0);
  SendMessageA(cad2form->XgetButton->Handle, BM_CLICK, 0, 0);
  EXPECT_EQ(ToolCount, 3);
  EXPECT_EQ(Status(), "X Location?");
  EXPECT_FALSE(cad2form->EditX->ReadOnly());
  EXPECT_TRUE(cad2form->EditY->ReadOnly());
  Click(1000, 9000);
  EXPECT_EQ(Status(), "Y Location?");
  EXPECT_FALSE(cad2form->EditY->ReadOnly());
  Click(5000, 3000);
  EXPECT_EQ(ToolCount, 2);  // the filter has gone
  EXPECT_EQ(ToolStack[1]->PendingCommand, -16);
  RightClick(0, 0);
  EXPECT_EQ(Records(), (Recs{"V 0 0", "V 1000 3000", "E 7 3 1"}));
  // The Y filter takes them the other way round.
  Click(0, 0);
  SendMessageA(cad2form->YgetButton->Handle, BM_CLICK, 0, 0);
  Click(1000, 9000);
  Click(5000, 3000);
  RightClick(0, 0);
  EXPECT_EQ(Records().back(), "E 7 3 1");
  EXPECT_EQ(Records()[4], "V 5000 9000");
}

// ---- the text dialogs -------------------------------------------------------------

std::string ClipboardText() {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    if (const char* p = (const char*)GlobalLock(h)) out = p;
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

void SetClipboardText(const char* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
  memcpy(GlobalLock(g), text, strlen(text) + 1);
  GlobalUnlock(g);
  SetClipboardData(CF_TEXT, g);
  CloseClipboard();
}

void PressDialogButton(TButton* b) { SendMessageA(b->Handle, BM_CLICK, 0, 0); }

TEST_F(DrawCommands, TextDialogAddsPlusOrMinusAtTheCaretAndLeavesTheClipboard) {
  SetClipboardText("what the user copied");
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Enter Text");
    TTextEntry& e = TextDlgBox->entry;
    EXPECT_EQ(e.Edit1->Text(), "");
    e.Edit1->SetText("AB");
    SendMessageA(e.Edit1->Handle, EM_SETSEL, 1, 1);
    e.ComboBox1->SetItemIndex(1);
    SendMessageA(f->Handle, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), (LPARAM)e.ComboBox1->Handle);
    PressDialogButton(e.Test);
    PressDialogButton(e.Test);
    EXPECT_EQ(e.Edit1->Text(), "A\xF1\xF1" "B");
    PressDialogButton(TextDlgBox->OKBtn);
  }});
  PressButton("Text");
  EXPECT_EQ(ClipboardText(), "what the user copied");
  ASSERT_EQ(ToolCount, 2);
  EXPECT_EQ(Status(), "Text Location>");
  Click(0, 0);
  EXPECT_EQ(Status(), "Rotation Angle>");
  Click(0, 10000);  // straight up: 90 degrees
  EXPECT_EQ(Records(), (Recs{"V 0 0", "A 90", "T A\xF1\xF1" "B",
                             "E 9 3 " + std::to_string(Header.text_size)}));
  EXPECT_EQ(EnteredText, "A\xF1\xF1" "B");
}

TEST_F(DrawCommands, TextDialogTabToCancelOrAnEmptyTextStartsNoTool) {
  AnswerForms({[](TForm*) {
    TextDlgBox->entry.Edit1->SetText("not placed");
    // Tab through OK: the dialog closes when Cancel takes the focus.
    PostMessageA(TextDlgBox->entry.Edit1->Handle, WM_KEYDOWN, VK_TAB, 1);
    PostMessageA(TextDlgBox->entry.Edit1->Handle, WM_KEYDOWN, VK_TAB, 1);
  }});
  Text1Click();
  EXPECT_EQ(ToolCount, 1);
  EXPECT_FALSE(IsWindowVisible(TextDlgBox->form->Handle));
  AnswerForms({[](TForm*) {
    // Enter on the empty edit presses the default button, OK.
    PostMessageA(TextDlgBox->entry.Edit1->Handle, WM_KEYDOWN, VK_RETURN, 1);
  }});
  Text1Click();
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(ToolStack[1]->PendingCommand, -27);
  EXPECT_TRUE(Records().empty());
}

TEST_F(DrawCommands, ChangeTextReplacesOnlyThePickedTextAndKeepsItsPlace) {
  ASSERT_TRUE(AppendText("OLD", 10000, 10000, 30, 3, false));
  ASSERT_TRUE(AppendLine(-20000, -20000, -10000, -20000, 1));
  SetAllSelection(1);  // the line is selected before the command
  SetAllSelection(2);
  SelectEntities(1u << REC_LINE, -15000, -20000, true, 1, PickTolerance, PickTolerance);
  PressButton("Change Text");
  EXPECT_EQ(Status(), "Change Text : Select Entity?");
  EXPECT_EQ(Header.SnapMode, 7);
  // Confirmed unchanged: nothing is replaced and there is nothing to repaint.
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Sketra : Edit Text");
    EXPECT_EQ(EditTextDlg->entry.Edit1->Text(), "OLD");
    PressDialogButton(EditTextDlg->Button1);
  }});
  // A point inside the text, which runs at 30 degrees.
  const double c = std::sqrt(3.0) / 2, sn = 0.5;
  const double u = TextWidth("OLD", 3) / 3.0, v = TextHeight(3) / 2.0;
  int32_t at_x = (int32_t)(10000 + u * c - v * sn), at_y = (int32_t)(10000 + u * sn + v * c);
  EXPECT_EQ(TopTool()->Click(MainCanvas(), at_x, at_y), 0);
  // Changed, then cancelled: the text stays.
  AnswerForms({[](TForm*) {
    EditTextDlg->entry.Edit1->SetText("NEW");
    PressDialogButton(EditTextDlg->Button2);
  }});
  EXPECT_EQ(TopTool()->Click(MainCanvas(), at_x, at_y), 0);
  // Typed at once, the new text takes the place of the old one.
  AnswerForms({[](TForm*) {
    EXPECT_EQ(GetFocus(), EditTextDlg->entry.Edit1->Handle);
    for (char ch : std::string("NEW")) SendMessageA(GetFocus(), WM_CHAR, ch, 1);
    EXPECT_EQ(EditTextDlg->entry.Edit1->Text(), "NEW");
    PressDialogButton(EditTextDlg->Button1);
  }});
  EXPECT_EQ(TopTool()->Click(MainCanvas(), at_x, at_y), 1);
  Recs after = Records();
  EXPECT_EQ(after, (Recs{"V -20000 -20000", "V -10000 -20000", "E 7 3 1", "V 10000 10000", "A 30",
                         "T NEW", "E 9 3 3"}));
  EXPECT_EQ(SelectedCount, 0);
}

}  // namespace
