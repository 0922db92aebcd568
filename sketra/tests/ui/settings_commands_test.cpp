// The settings commands, the Misc page and the settings dialogs through the
// real window; each dialog is answered through the modal-form hook.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sketra/app/cad2form.h"
#include "sketra/app/commands.h"
#include "sketra/app/settingscmds.h"
#include "sketra/app/tools.h"
#include "sketra/dialogs/About.h"
#include "sketra/dialogs/DispDlg.h"
#include "sketra/dialogs/PickDlg.h"
#include "sketra/dialogs/SetDmDlg.h"
#include "sketra/dialogs/SetGrid.h"
#include "sketra/dialogs/SetLtDlg.h"
#include "sketra/dialogs/chgttdlg.h"
#include "sketra/dialogs/chltdlg.h"
#include "sketra/dialogs/paper.h"
#include "sketra/dialogs/setttdlg.h"
#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"
#include "sketra/tests/ui/window_support.h"

namespace {

using Recs = std::vector<std::string>;

// Fixture for the settings tests, which write into global state: Header, ReverseVideo, the colour
// scheme and the side panel. SetUp keeps a copy of Header, and TearDown puts that copy and the
// start state back, because the next test runs in the same window. A dialog test hands over its
// answer with AnswerForms first, then starts the command, and checks Header, the tool stack or the
// records once the command has returned.
class Settings : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    FreshDrawing();
    // Copied after FreshDrawing, so it holds the fresh drawing's settings. Tests may compare
    // against it too, as the text type test does with text_size.
    saved_ = Header;
    ExactView(5000, 5000);
  }
  void TearDown() override {
    WindowTest::TearDown();
    Header = saved_;
    ReverseVideo = 1;
    // Setting ReverseVideo does not recolour anything by itself, so the matching scheme is set
    // beside it: 1 goes with CLR_BLACK, 0 with CLR_WHITE.
    SetColourScheme(CLR_BLACK);
    IconBarShown = 1;
    cad2form->Panel3->SetVisible(true);
    // paintbox1 takes the whole form width while Panel3 is hidden, so the form has to be laid out
    // again once the panel is back.
    cad2form->form->Realign();
    // Comes last because it fills the Misc page from Header and ReverseVideo, which must have
    // their restored values by then.
    ResetWidgets();
  }
  std::string Status() { return cad2form->StatusBar1->PanelText(0); }
  CadHeader saved_;
};

// A user's press of a button of the shown dialog.
void Press(TControl* b) { SendMessageA(b->Handle, BM_CLICK, 0, 0); }

// A user's choice in a drop-down list.
void Choose(TComboBox* c, int i) {
  // Windows sends CBN_SELCHANGE for a user's choice but not for an index set by the program, so
  // the notification is sent by hand. The index goes first because the handler looks at it.
  c->SetItemIndex(i);
  SendMessageA(GetParent(c->Handle), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c->Handle), CBN_SELCHANGE),
               (LPARAM)c->Handle);
}

// Typing into an edit box of a dialog and leaving it.
void TypeAndLeave(TEdit* e, const std::string& text) {
  // WM_KILLFOCUS is sent straight to the box, so its leave handling runs without another control
  // having to take the focus.
  e->SetFocus();
  e->SetText(text);
  SendMessageA(e->Handle, WM_KILLFOCUS, 0, 0);
}

TEST_F(Settings, TheMiscPageShowsTheHeaderAndSetsUnitsAccuracyAlignAndBackground) {
  Tcad2form* f = cad2form;
  EXPECT_TRUE(f->ReverseVidCheckBox->Checked());  // the black background of the start
  EXPECT_EQ(f->MeasureComboBox->ItemIndex(), Header.unit);
  EXPECT_EQ(f->AccyComboBox->ItemIndex(), Header.decimals);
  // Unit 0 is feet and inches, which has no decimals to choose, so the accuracy list is expected
  // to be disabled; the metric choice below enables it again.
  Choose(f->MeasureComboBox, 0);
  EXPECT_EQ(f->MeasureComboBox->Text(), "Architect Feet & Inch");
  EXPECT_EQ(Header.unit, 0);
  EXPECT_FALSE(f->AccyComboBox->Enabled());
  Header.paper = 6;  // A4
  Choose(f->MeasureComboBox, 2);
  EXPECT_EQ(f->MeasureComboBox->Text(), "Metric  Milimeters");
  EXPECT_TRUE(f->AccyComboBox->Enabled());
  // Lengths are stored at 10000 to the inch: 3.5 / 25.4 * 10000 = 1377.95, rounded to 1378.
  EXPECT_EQ(Header.text_heights[1], 1378);  // 3.5 mm
  Choose(f->AccyComboBox, 4);
  EXPECT_EQ(Header.decimals, 4);
  Press(f->AlignCheckBox);
  EXPECT_EQ(Header.dim_aligned, 1);
  Press(f->ReverseVidCheckBox);
  EXPECT_EQ(ReverseVideo, 0);
  EXPECT_EQ(BackgroundColour, CLR_WHITE);
  Press(f->ReverseVidCheckBox);
  EXPECT_EQ(BackgroundColour, CLR_BLACK);
  // ResetWidgets shows the header again and fires no handler.
  Header.unit = 0, Header.decimals = 1, Header.dim_aligned = 0;
  // The presses above left the black scheme in force. With the flag now at 0 the two disagree, so
  // the last check can tell whether ResetWidgets touched the scheme.
  ReverseVideo = 0;
  ResetWidgets();
  EXPECT_EQ(f->MeasureComboBox->ItemIndex(), 0);
  EXPECT_FALSE(f->AccyComboBox->Enabled());
  EXPECT_EQ(f->AccyComboBox->ItemIndex(), 1);
  EXPECT_FALSE(f->AlignCheckBox->Checked());
  EXPECT_FALSE(f->ReverseVidCheckBox->Checked());
  EXPECT_EQ(BackgroundColour, CLR_BLACK);  // the box shows the flag; the scheme is not touched
}

TEST_F(Settings, DimensionSettingsStoreUnitDecimalsAndAlignAndCancelStillResetsThePanel) {
  // The answer is registered before the command starts, because Accuracy1Click returns only after
  // the dialog has been closed from inside this function.
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Sketra : Dimension Settings");
    EXPECT_EQ(SetDimenDlg->ComboBox1->ItemIndex(), Header.unit);
    // Only the index is set here, without the notification that Choose sends, so the index alone
    // must be enough for OK to store the unit.
    SetDimenDlg->ComboBox1->SetItemIndex(3);
    EXPECT_EQ(SetDimenDlg->ComboBox1->Text(), "Metric (centimeters)");
    SetDimenDlg->ComboBox2->SetItemIndex(2);
    Press(SetDimenDlg->CheckBox1);
    Press(SetDimenDlg->OKBtn);
  }});
  Accuracy1Click();
  EXPECT_EQ(Header.unit, 3);
  EXPECT_EQ(Header.decimals, 2);
  EXPECT_EQ(Header.dim_aligned, 1);
  EXPECT_EQ(cad2form->MeasureComboBox->ItemIndex(), 3);
  Header.unit = 5;  // not yet shown by the panel
  AnswerForms({[](TForm*) { Press(SetDimenDlg->CancelBtn); }});
  Accuracy1Click();
  EXPECT_EQ(Header.decimals, 2);
  // The panel follows Header even after Cancel: it still showed 3, and takes the 5 written behind
  // its back.
  EXPECT_EQ(cad2form->MeasureComboBox->ItemIndex(), 5);
  EXPECT_TRUE(cad2form->AccyComboBox->Enabled());
}

TEST_F(Settings, PaperShowsTheSizeAndCancelPutsEverythingBack) {
  // One third has no exact six-digit form. The box shows 0.333333, and reading that text back
  // would give a different number, so the exact comparisons below reveal any rewrite of the scale
  // from its box.
  Header.paper = 7, Header.portrait = 0, Header.scale = 1.0 / 3;
  Header.paper_x = 12345, Header.paper_y = -678;
  Header.unit = 1, Header.decimals = 3;
  // Starts at another value, so the -99 checked after the dialog must have been written by the
  // command.
  ToolStack[1]->PendingCommand = -16;
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Sketra : Paper Settings");
    TPaperDlg* d = PaperDlg;
    // Paper numbers count from 1 and buttons from 0: paper 7 is SizeButtons[6], and pressing
    // SizeButtons[5] gives paper 6.
    for (int i = 0; i < 10; i++) EXPECT_EQ(d->SizeButtons[i]->Checked(), i == 6) << i;
    EXPECT_EQ(d->SizeButtons[6]->Caption(), "A3");
    EXPECT_TRUE(d->LandscapeBtn->Checked());
    EXPECT_EQ(d->FractionEdit->Text(), "0.333333");
    EXPECT_EQ(d->XoffsetEdit->Text(), FormatLength(12345));
    Press(d->SizeButtons[5]);
    EXPECT_EQ(Header.paper, 6);
    EXPECT_FALSE(d->SizeButtons[6]->Checked());
    Press(d->PortraitBtn);
    // portrait holds 0 or 90, not 0 or 1.
    EXPECT_EQ(Header.portrait, 90);
    EXPECT_EQ(Header.paper, 6);  // the two groups are apart
    d->FractionEdit->SetText("2");
    d->XoffsetEdit->SetText("3");
    // The header changes while the dialog is still open, at 10000 to the inch, so 3 becomes 30000.
    // Cancel therefore has to restore the old values, not merely skip storing new ones.
    EXPECT_EQ(Header.paper_x, 30000);
    Press(d->CancelBtn);
  }});
  PaperClick();
  EXPECT_EQ(ToolStack[1]->PendingCommand, -99);
  EXPECT_EQ(Header.paper, 7);
  EXPECT_EQ(Header.portrait, 0);
  EXPECT_EQ(Header.scale, 1.0 / 3);
  EXPECT_EQ(Header.paper_x, 12345);
  EXPECT_EQ(Header.paper_y, -678);
  // Opened and closed with OK untouched: exactly as it was, not as shown.
  AnswerForms({[](TForm*) { Press(PaperDlg->OKBtn); }});
  PaperClick();
  EXPECT_EQ(Header.scale, 1.0 / 3);
  EXPECT_EQ(Header.paper_x, 12345);
  EXPECT_EQ(Header.paper, 7);
}

TEST_F(Settings, PaperScaleAndOffsetsTakeOnlyWhatTheyCanRead) {
  Header.unit = 1, Header.decimals = 3, Header.scale = 1, Header.paper = 1;
  Header.paper_x = 5000, Header.paper_y = 0;
  AnswerForms({[](TForm*) {
    TPaperDlg* d = PaperDlg;
    // Unreadable text and a negative scale both leave the last good value: 1 stays after "abc", 2
    // is taken, and 2 stays after "-1".
    d->FractionEdit->SetText("abc");
    EXPECT_EQ(Header.scale, 1);
    d->FractionEdit->SetText("2");
    EXPECT_EQ(Header.scale, 2);
    d->FractionEdit->SetText("-1");
    EXPECT_EQ(Header.scale, 2);
    struct Pair {
      const char *n, *d;
      double scale;
    } pairs[] = {{"1", "4", 0.25}, {"0", "4", 0.25}, {"1", "0", 0.25}, {"-", "4", 0.25}, {"1", "2", 0.5}};
    // The order of the rows matters. The first sets 1 / 4 = 0.25; the three with a zero or a lone
    // "-" must leave that 0.25 standing; the last shows that the button still works afterwards,
    // with 1 / 2 = 0.5.
    for (const Pair& p : pairs) {
      d->NumeratorEdit->SetText(p.n);
      d->DenominatorEdit->SetText(p.d);
      Press(d->EqButton);
      EXPECT_EQ(Header.scale, p.scale) << p.n << " = " << p.d;
    }
    d->NumeratorEdit->SetText("1");
    d->DenominatorEdit->SetText("4");
    Press(d->EqButton);
    // The quotient is shown with four decimals in a width of eight, hence the two leading spaces.
    EXPECT_EQ(d->FractionEdit->Text(), "  0.2500");
    // Entering the scale box empties the two lengths.
    d->FractionEdit->SetFocus();
    EXPECT_EQ(d->NumeratorEdit->Text(), "");
    EXPECT_EQ(d->DenominatorEdit->Text(), "");
    // A lone "-" while typing a negative offset keeps the origin.
    d->XoffsetEdit->SetText("-");
    EXPECT_EQ(Header.paper_x, 5000);
    d->XoffsetEdit->SetText("-2");
    // Unlike the scale, an offset may be negative: -2 inches is -20000.
    EXPECT_EQ(Header.paper_x, -20000);
    d->YoffsetEdit->SetText("1.5");
    EXPECT_EQ(Header.paper_y, 15000);
    Press(d->OKBtn);
  }});
  PaperClick();
  EXPECT_EQ(Header.scale, 0.25);
  EXPECT_EQ(Header.paper_x, -20000);
  // The sheet is measured in drawing units, so a smaller scale makes it larger: 110000 / 0.25 =
  // 440000.
  EXPECT_EQ(SheetWidth, 440000);  // the A sheet at a quarter size
}

TEST_F(Settings, PaperPickEndsTheCommandAndAsksForTheOrigin) {
  PressButton("Line");
  AnswerForms({[](TForm*) { Press(PaperDlg->PickPaperOffBtn); }});
  PressButton("Paper Settings");
  // The idle tool and the offset tool. A count of 3 would mean that the Line tool was still on the
  // stack.
  EXPECT_EQ(ToolCount, 2);
  EXPECT_EQ(Status(), "Paper Offset : Location?");
  Click(3000, 4000);
  EXPECT_EQ(Header.paper_x, 3000);
  EXPECT_EQ(Header.paper_y, 4000);
}

TEST_F(Settings, ChangeLineTypeGivesTheSelectionTheTypeAndKeepsTheDefault) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  ASSERT_TRUE(AppendDimension(0, 2000, 10000, 2000, 5000, 3000, 1));
  ASSERT_TRUE(AppendLine(0, 8000, 10000, 8000, 1));  // not selected
  // Everything is selected first, then toggling both end points of the last line takes that line
  // out again, which leaves the first line and the dimension.
  SetAllSelection(1);
  ToggleNearestVertex(0, 8000);
  ToggleNearestVertex(10000, 8000);
  cad2form->form->Repaint();  // counts the selection
  ASSERT_EQ(SelectedCount, 2);
  // The default differs from the type chosen in the dialog, 10, so a command that wrote its choice
  // into Header would be noticed.
  Header.line_type = 7;
  Recs before = Records();
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Sketra : Change Line Type");
    ASSERT_EQ(ChLtDlgBox->CheckedType(), 7);
    EXPECT_EQ(ChLtDlgBox->RadioButtons[6]->Caption(), "Phantom line.");
    EXPECT_EQ(ChLtDlgBox->RadioButtons[9]->Caption(), "Chain line.");
    Press(ChLtDlgBox->RadioButtons[9]);
    EXPECT_FALSE(ChLtDlgBox->RadioButtons[6]->Checked());
    Press(ChLtDlgBox->ButtonOK);
  }});
  PressButton("Change Line Type");
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(ToolStack[1]->PendingCommand, -11);
  EXPECT_EQ(Header.line_type, 7);
  Recs r = Records();
  // A line takes three records, its two end points and then its entity record, whose last number
  // is the line type. Index 2 is therefore the first line's entity record.
  EXPECT_EQ(r[2], "E 7 3 10");
  EXPECT_EQ(r.back(), "E 7 3 1");
  ASSERT_EQ(r.size(), before.size());
  // Starts after the first line's three records and stops before the last line's three, so exactly
  // the dimension's records are compared. Writing i + 3 on the left avoids an unsigned subtraction
  // that could wrap.
  for (size_t i = 3; i + 3 < r.size(); i++) EXPECT_EQ(r[i], before[i]) << i;  // the dimension keeps its own
}

TEST_F(Settings, ChangeTypesWithNothingSelectedGatherFirstThenLetGo) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  ASSERT_TRUE(AppendText("A", 0, 5000, 0, 2, false));
  MenuItemAt({"&Edit", "C&hange", "&Line Type"})->OnClick();
  EXPECT_EQ(Status(), "Change Linetype : Select Entities");
  // Gathering entities puts snap mode 7 in force while the user picks.
  EXPECT_EQ(Header.SnapMode, 7);
  Click(5000, 0);
  // Registered before the right click, because that click ends the gathering and opens the dialog.
  AnswerForms({[](TForm*) {
    Press(ChLtDlgBox->RadioButtons[2]);
    Press(ChLtDlgBox->ButtonOK);
  }});
  RightClick(0, 0);
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(SelectedCount, 0);
  EXPECT_EQ(Records()[2], "E 7 3 3");
  // Text type: the slant and the slashed zero are neither shown nor changed.
  Header.text_slant = 1, Header.slashed_zero = 0;
  MenuItemAt({"&Edit", "C&hange", "Te&xt Type"})->OnClick();
  EXPECT_EQ(Status(), "Change Text Type : Select Entities");
  Click(0, 5000);
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Sketra : Change Text Type");
    EXPECT_FALSE(IsWindowVisible(ChTTDlg->TextSlantCheckBox->Handle));
    EXPECT_FALSE(IsWindowVisible(ChTTDlg->TextZeroSlashCheckBox->Handle));
    Press(ChTTDlg->RadioButtons[4]);
    Press(ChTTDlg->OKBtn);
  }});
  RightClick(0, 0);
  // RadioButtons[4] stands for text type 5; the entity changes while the default text_size stays
  // as it was.
  EXPECT_EQ(Records().back(), "E 9 3 5");
  EXPECT_EQ(Header.text_slant, 1);
  EXPECT_EQ(Header.slashed_zero, 0);
  EXPECT_EQ(Header.text_size, saved_.text_size);
  EXPECT_EQ(SelectedCount, 0);
}

TEST_F(Settings, DefaultLineAndTextTypesChangeNoEntity) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  // The line is selected on purpose: setting the default must leave even a selected entity at type
  // 1.
  SetAllSelection(1);
  Header.line_type = 1;
  ToolStack[1]->PendingCommand = -16;
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Sketra : Set Default Line Type");
    Press(SetLTDlgbox->RadioButtons[3]);
    Press(SetLTDlgbox->ButtonOK);
  }});
  PressButton("Set Line Type");
  EXPECT_EQ(Header.line_type, 4);
  EXPECT_EQ(ToolStack[1]->PendingCommand, -99);
  EXPECT_EQ(Records()[2], "E 7 3 1");
  // "Drawing number in title block." is the fourth from the top and type 5.
  Header.text_slant = 0, Header.slashed_zero = 0, Header.text_size = 2;
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Sketra : Text Types");
    EXPECT_TRUE(TextTypeDlg->RadioButtons[1]->Checked());
    // The buttons' order on screen is not their order in the array. The type comes from the array
    // index, 4 + 1 = 5, while the Top checks place the button between indexes 2 and 3.
    TRadioButton* number = TextTypeDlg->RadioButtons[4];
    EXPECT_EQ(number->Caption(), "Drawing number in title block.");
    EXPECT_LT(number->Top, TextTypeDlg->RadioButtons[3]->Top);
    EXPECT_GT(number->Top, TextTypeDlg->RadioButtons[2]->Top);
    Press(number);
    Press(TextTypeDlg->TextSlantCheckBox);
    Press(TextTypeDlg->TextZeroSlashCheckBox);
    Press(TextTypeDlg->OKBtn);
  }});
  PressButton("Set Text Type");
  EXPECT_EQ(Header.text_size, 5);
  EXPECT_EQ(Header.text_slant, 1);
  EXPECT_EQ(Header.slashed_zero, 1);
  // TearDown restores Header.slashed_zero but does not call SetZeroSlash, so the test undoes this
  // itself.
  SetZeroSlash(false);
}

TEST_F(Settings, GridDialogStoresWhatItCanReadAndFollowsTheCheckBox) {
  Header.unit = 1, Header.decimals = 3;
  Header.grid_x = 5000, Header.grid_y = 5000, Header.grid_shown = 1;
  AnswerForms({[](TForm* f) {
    TDlg_SetGrid* d = Dlg_SetGrid;
    EXPECT_EQ(f->Caption(), "Sketra : Grid Settings");
    EXPECT_EQ(d->EditGridDimX->Text(), FormatLength(5000));
    EXPECT_TRUE(d->CheckBox1->Checked());
    // A spacing loses its sign and is at least 1: "-2" gives 20000 and "0" gives 1. An offset
    // keeps its sign, so "-1" below gives -10000.
    TypeAndLeave(d->EditGridDimX, "-2");
    EXPECT_EQ(d->SpacingX, 20000);
    TypeAndLeave(d->EditGridDimY, "0");
    EXPECT_EQ(d->SpacingY, 1);
    TypeAndLeave(d->EditGridDimY, "abc");  // shows the value it keeps
    EXPECT_EQ(d->SpacingY, 1);
    EXPECT_EQ(d->EditGridDimY->Text(), FormatLength(1));
    TypeAndLeave(d->EditGridOffX, "-1");
    EXPECT_EQ(d->OffsetX, -10000);
    // A change by keyboard reaches the flag as a click does.
    d->CheckBox1->SetFocus();
    // The last argument carries a repeat count of 1 and the scan code 0x39 of the space bar; the
    // key-up message adds the two top bits. A check box changes on the release, so both messages
    // are needed.
    SendMessageA(d->CheckBox1->Handle, WM_KEYDOWN, VK_SPACE, 0x00390001);
    SendMessageA(d->CheckBox1->Handle, WM_KEYUP, VK_SPACE, 0xC0390001);
    EXPECT_FALSE(d->CheckBox1->Checked());
    EXPECT_FALSE(d->Shown);
    Press(d->OKBtn);
  }});
  PressButton("Set Grid or Snap");
  EXPECT_EQ(Header.grid_x, 20000);
  EXPECT_EQ(Header.grid_y, 1);
  EXPECT_EQ(Header.grid_off_x, -10000);
  EXPECT_EQ(Header.grid_shown, 0);
  uint8_t raw[kHeaderSize] = {};
  // The header is decoded from the file itself, which shows that OK wrote it to disk and did not
  // just change the copy in memory.
  FILE* wf = std::fopen(WorkFileName, "rb");
  ASSERT_NE(wf, nullptr);
  ASSERT_EQ(std::fread(raw, 1, kHeaderSize, wf), (size_t)kHeaderSize);
  std::fclose(wf);
  CadHeader h = {};
  DecodeHeader(raw, &h);
  EXPECT_EQ(h.grid_x, 20000);  // written into the WorkFile
  // Cancel keeps the header; "Offset" ends the command and asks for the origin.
  AnswerForms({[](TForm*) {
    Dlg_SetGrid->EditGridDimX->SetText("7");
    Press(Dlg_SetGrid->CancelBtn);
  }});
  MenuItemAt({"Settin&gs", "&Grid..."})->OnClick();
  EXPECT_EQ(Header.grid_x, 20000);
  PressButton("Line");
  AnswerForms({[](TForm*) { Press(Dlg_SetGrid->Button1); }});
  MenuItemAt({"Settin&gs", "&Grid..."})->OnClick();
  // As with the paper origin, the offset tool has taken the Line tool's place above the idle tool.
  EXPECT_EQ(ToolCount, 2);
  EXPECT_EQ(Status(), "Grid Offset?");
  EXPECT_EQ(ToolStack[1]->PendingCommand, -16);
}

TEST_F(Settings, PickSizeStaysWhereTheBarWasLeftAndSizesThePickBox) {
  EXPECT_EQ(PickSize, 5);  // the start: the bar at 4
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Sketra : Cursor Select Size");
    EXPECT_EQ(DlgPick->ScrollBar1->Position(), 4);
    // A scroll bar reports to its parent window, so the message goes to the form with the bar's
    // handle. A page is 4 steps, from 4 to 8, and the pick size is the position plus 1.
    SendMessageA(f->Handle, WM_HSCROLL, SB_PAGEDOWN, (LPARAM)DlgPick->ScrollBar1->Handle);
    EXPECT_EQ(DlgPick->ScrollBar1->Position(), 8);
    EXPECT_EQ(DlgPick->ScrollBar1->Cursor, 9);
    Press(DlgPick->CancelBtn);
  }});
  PressButton("Move");  // a picking tool: the selection tool
  SelectBox1Click();
  // Although the box was left with Cancel, the size follows the bar.
  EXPECT_EQ(PickSize, 9);
  EXPECT_EQ(TopTool()->CursorId, 9);
  EXPECT_EQ(cad2form->paintbox1->Cursor, 9);
  cad2form->form->Repaint();  // every paint keeps the chosen size
  EXPECT_EQ(PickTolerance, PixelToDrawingX(9) - PixelToDrawingX(1));
  // The tolerance is the distance between pixels 1 and 9, eight pixels at 100 units in this view.
  // Size 5 below spans four pixels and gives 400.
  EXPECT_EQ(PickTolerance, 800);
  AnswerForms({[](TForm*) {
    EXPECT_EQ(DlgPick->ScrollBar1->Position(), 8);
    SendMessageA(DlgPick->form->Handle, WM_HSCROLL, SB_LINEUP, (LPARAM)DlgPick->ScrollBar1->Handle);
    SendMessageA(DlgPick->form->Handle, WM_HSCROLL, SB_LINEUP, (LPARAM)DlgPick->ScrollBar1->Handle);
    SendMessageA(DlgPick->form->Handle, WM_HSCROLL, SB_LINEUP, (LPARAM)DlgPick->ScrollBar1->Handle);
    SendMessageA(DlgPick->form->Handle, WM_HSCROLL, SB_LINEUP, (LPARAM)DlgPick->ScrollBar1->Handle);
    Press(DlgPick->OKBtn);
  }});
  PressButton("Select Box Settings..");
  EXPECT_EQ(PickSize, 5);
  cad2form->form->Repaint();
  EXPECT_EQ(PickTolerance, 400);
}

TEST_F(Settings, DisplayOkSetsTheFlagsAndCancelChangesNothing) {
  AnswerForms({[](TForm* f) {
    EXPECT_EQ(f->Caption(), "Display Settings");
    EXPECT_FALSE(DispForm->FastModeCheckBox->Checked());
    EXPECT_TRUE(DispForm->ShowIconsCheckBox->Checked());
    EXPECT_TRUE(DispForm->ReverseVidCheckBox->Checked());
    Press(DispForm->ShowIconsCheckBox);
    Press(DispForm->ReverseVidCheckBox);
    Press(DispForm->FastModeCheckBox);
    Press(DispForm->Cancel);
  }});
  PressButton("Display Settings..");
  EXPECT_EQ(IconBarShown, 1);
  EXPECT_EQ(ReverseVideo, 1);
  EXPECT_EQ(Header.fast_display, 0);
  EXPECT_TRUE(cad2form->Panel3->Visible());
  AnswerForms({[](TForm*) {
    // These presses are toggles, so they give the opposite of the start state only if the box
    // shows the real flags again and not the marks left by the cancelled round.
    Press(DispForm->ShowIconsCheckBox);
    Press(DispForm->ReverseVidCheckBox);
    Press(DispForm->FastModeCheckBox);
    Press(DispForm->OK);
  }});
  MenuItemAt({"Settin&gs", "D&isplay"})->OnClick();
  EXPECT_EQ(IconBarShown, 0);
  EXPECT_EQ(ReverseVideo, 0);
  EXPECT_EQ(Header.fast_display, 1);
  EXPECT_EQ(BackgroundColour, CLR_WHITE);
  EXPECT_FALSE(cad2form->Panel3->Visible());
  EXPECT_EQ(cad2form->paintbox1->Width, cad2form->form->Width);
  EXPECT_FALSE(cad2form->ReverseVidCheckBox->Checked());
}

TEST_F(Settings, AboutNoticeShowsFromItsSecondLineWhenTheBoxClosesItself) {
  ASSERT_NE(AboutBox, nullptr);
  EXPECT_GE(AboutBox->ListBox1->Items.Count(), 3);
  EXPECT_EQ(AboutBox->ListBox1->Items[0], "Sketra v2.03b");
  ShowAboutBox(false);
  EXPECT_TRUE(IsWindowVisible(AboutDlg->Handle));
  EXPECT_EQ(AboutTopLine(), 0);
  // The timer's handler is called directly, which spares the test the wait. ShowAboutBox(false)
  // has returned with the box still open, so this is possible.
  AboutBox->Timer1->OnTimer();  // five seconds gone
  EXPECT_FALSE(IsWindowVisible(AboutDlg->Handle));
  EXPECT_EQ(AboutTopLine(), 1);
  // A click on the list keeps the box open until OK.
  ShowAboutBox(false);
  EXPECT_EQ(AboutTopLine(), 0);
  // LB_SETCURSEL does not send LBN_SELCHANGE, so the notification of a click follows by hand; its
  // handler stops the timer.
  SendMessageA(AboutBox->ListBox1->Handle, LB_SETCURSEL, 1, 0);
  SendMessageA(AboutDlg->Handle, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(AboutBox->ListBox1->Handle), LBN_SELCHANGE),
               (LPARAM)AboutBox->ListBox1->Handle);
  EXPECT_FALSE(AboutBox->Timer1->Enabled());
  EXPECT_TRUE(IsWindowVisible(AboutDlg->Handle));
  Press(AboutBox->OK);
  EXPECT_FALSE(IsWindowVisible(AboutDlg->Handle));
  EXPECT_EQ(AboutTopLine(), 0);
}

}  // namespace
