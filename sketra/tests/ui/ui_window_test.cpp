// The main window driven in-process through its window procedures: real
// messages (menu shortcuts, mouse buttons, typed keys) into the same forms
// and handlers the program runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "sketra/app/cad2form.h"
#include "sketra/app/commands.h"
#include "sketra/app/cadprint.h"
#include "sketra/app/tools.h"
#include "sketra/app/view.h"
#include "sketra/display/TextData.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/ui/window_support.h"

namespace {

// A tool that records what the window gives it; Click is the two-point
// collector, so its Apply runs after the second point.
struct RecordingTool : ToolObject {
  std::vector<std::pair<int32_t, int32_t>> clicks, tracks;
  // -1 marks a value the window has not handed over yet.
  double typed_angle = -1;
  int32_t typed_distance = -1;
  // right_result is what RightClick returns, so a test can choose the answer and watch what the
  // window does with the tool.
  int applied = 0, dismissed = 0, right_result = 1;
  RecordingTool() { Init2("Probe : First?", "Probe : Second?"); }
  int Click(TCanvas* c, int32_t x, int32_t y) override {
    // Recorded before the collector runs, because TwoPointClick starts over after the second point
    // while this list keeps growing.
    clicks.push_back({x, y});
    return TwoPointClick(this, c, x, y);
  }
  void Track(TCanvas*, int32_t x, int32_t y) override { tracks.push_back({x, y}); }
  void Apply(TCanvas*) override { applied++; }
  void Dismiss(TCanvas*) override { dismissed++; }
  int RightClick(TCanvas*, int32_t, int32_t) override { return right_result; }
  void TypeAngle(TCanvas*, double a) override { typed_angle = a; }
  void TypeDistance(TCanvas*, int32_t d) override { typed_distance = d; }
};

class MainWindow : public WindowTest {
 protected:
  // Points to the tool pushed last. Tests read it while that tool is still on the stack.
  RecordingTool* tool = nullptr;
  RecordingTool* Push() {
    tool = new RecordingTool();
    PushTool(tool);
    CheckWants();
    return tool;
  }
};

TEST_F(MainWindow, AboutShowsAtFirstPaintAndClosesItselfAfterFiveSeconds) {
  EXPECT_TRUE(AboutSeen);
  // The box holds the start for its five seconds, then closes by itself; the
  // window's creation around it takes seconds more on a loaded machine.
  EXPECT_GT(StartSeconds, 4.0);
  EXPECT_LT(StartSeconds, 30.0);
  EXPECT_FALSE(IsWindowVisible(AboutDlg->Handle));
  EXPECT_FALSE(FirstPaintPending);
  // Behind the box the window was laid out maximized already, not at the
  // size it was designed with.
  EXPECT_EQ(WidthBehindAbout, cad2form->paintbox1->Width);
  EXPECT_GT(WidthBehindAbout, 600);
}

TEST_F(MainWindow, StartsMaximizedWithIdleToolAndGridSnap) {
  EXPECT_TRUE(IsZoomed(Main()));
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(cad2form->ComboBox1->Items.Count(), 6);
  EXPECT_EQ(cad2form->ComboBox2->Items[0], "15\xF8");
  // The idle tool takes typed coordinates but no distance, so a test that types a distance has to
  // unlock the box first.
  EXPECT_FALSE(cad2form->EditX->ReadOnly());
  EXPECT_TRUE(cad2form->EditDist->ReadOnly());
  // Canvas and side panel share the form's width with no gap between them.
  EXPECT_EQ(cad2form->paintbox1->Width + cad2form->Panel3->Width, cad2form->form->Width);
  EXPECT_GT(ScreenWindow.PaintWidth, 0);
  EXPECT_EQ(HelpPagePath, "Z:\\sketra\\SKETRA.HTM");
  for (int n = 1; n <= 9; n++) {  // the program's own crosshairs, hot spot in the middle
    ASSERT_NE(CursorOf(n), LoadCursor(nullptr, IDC_ARROW)) << n;
    ICONINFO ii = {};
    ASSERT_TRUE(GetIconInfo(CursorOf(n), &ii));
    EXPECT_EQ(ii.xHotspot, 15u);
    EXPECT_EQ(ii.yHotspot, 15u);
    // GetIconInfo hands out copies of the bitmaps that the caller must delete, or each pass would
    // leak two GDI objects.
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
  }
  EXPECT_EQ(Application.HintPause, 100u);
}

TEST_F(MainWindow, TitleAfterActivationCarriesTheVersion) {
  SendMessageA(Main(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(cad2form->form->Caption(), "Sketra v2.03b");
}

// Only Undo waits for something to undo: every item of the File menu can be
// chosen and looks so, also after the Undo item has changed its state.
TEST_F(MainWindow, TheFileMenuItemsAreEnabledAndOnlyUndoIsGreyed) {
  // The second round repeats the checks after the polyline has switched Undo on and off, which
  // would show if changing one item disturbed the others.
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round ? "after a tool set Undo" : "at the start");
    HMENU bar = GetMenu(cad2form->form->Handle);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < GetMenuItemCount(file); i++) {
      char text[64] = {};
      GetMenuStringA(file, i, text, sizeof text, MF_BYPOSITION);
      if (!*text) continue;  // a separator
      EXPECT_EQ(GetMenuState(file, i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED), 0u) << text;
    }
    // Looking up by command searches the submenus too, so the bar's handle is enough here, whereas
    // the File items above are read by position.
    EXPECT_NE(GetMenuState(bar, cad2form->Undo1->Id(), MF_BYCOMMAND) & MF_GRAYED, 0u);
    // A polyline vertex makes Undo available; ending the tool takes it back.
    MenuItemAt({"&Draw", "&Poly Line"})->OnClick();
    Click(10000, 10000);
    EXPECT_EQ(GetMenuState(bar, cad2form->Undo1->Id(), MF_BYCOMMAND) & MF_GRAYED, 0u);
    // After these right clicks the tool has ended, and the next round expects Undo to be greyed
    // again.
    RightClick(20000, 20000);
    RightClick(20000, 20000);
  }
}

TEST_F(MainWindow, ZoomInHalvesDownToOneThousandThroughPageUp) {
  Header.views[0].zoom = 3000;
  SetFocus(Main());
  // 3000 halves to 1500; half of that would be 750, which is raised to 1000, and a further press
  // stays there. Page Down then doubles to 2000.
  for (double want : {1500.0, 1000.0, 1000.0}) {
    Key(Main(), VK_PRIOR);
    EXPECT_EQ(ViewZoom(), want);
  }
  Key(Main(), VK_NEXT);
  EXPECT_EQ(ViewZoom(), 2000);
}

TEST_F(MainWindow, EditingKeysStayWithABoxTheUserTypesIn) {
  Header.views[0].zoom = 3000;
  TEdit* e = cad2form->EditX;
  e->SetReadOnly(false);
  e->SetText("");
  e->SetFocus();  // focused by the program, as after every click: keys are shortcuts
  Key(e->Handle, VK_PRIOR);
  EXPECT_EQ(ViewZoom(), 1500);
  // Typed characters mark the box as modified by the user, and from then on Page Up, Home and
  // Delete belong to the box, so the zoom stays at 1500.
  Type(e, "12");
  Key(e->Handle, VK_PRIOR);
  Key(e->Handle, VK_HOME);
  Key(e->Handle, VK_DELETE);
  EXPECT_EQ(ViewZoom(), 1500);
  e->SetText("");  // set by the program: the shortcuts come back
  Key(e->Handle, VK_NEXT);
  EXPECT_EQ(ViewZoom(), 3000);
}

TEST_F(MainWindow, ZoomOutNearTheLimitTakesTheWholeRangeAndTheOrigin) {
  // Doubling 700000000 would give 1400000000, above the limit of 1200000000. The zoom takes the
  // limit and the centre returns to the origin.
  Header.views[0] = {700000000, 5000, -7000};
  ZoomOut1Click();
  EXPECT_EQ(ViewZoom(), 1200000000);
  EXPECT_EQ(Header.views[0].cx, 0);
  EXPECT_EQ(Header.views[0].cy, 0);
}

TEST_F(MainWindow, GridButtonTwiceGivesTheFirstState) {
  uint8_t before = Header.grid_shown;
  DisplayGrid1Click();
  EXPECT_NE(Header.grid_shown, before);
  DisplayGrid1Click();
  EXPECT_EQ(Header.grid_shown, before);
}

TEST_F(MainWindow, TypedRelativeAndAbsolutePoints) {
  Push();
  struct Case {
    bool abs;
    const char *x, *y;
    int32_t want_x, want_y;
  } cases[] = {
      {false, "0.5", "0", 15000, 20000},  // relative to LastPoint (10000, 20000)
      {true, "0.5", "0", 5000, 0},
      {true, "", "0", 10000, 0},          // an empty box falls back to LastPoint
      {false, "", "0", 20000, 20000},     // ... and relative adds it to itself
      {true, "abc", "1", 10000, 10000},   // letters never reach the box
  };
  for (const Case& c : cases) {
    // Reset for every row, because an accepted point becomes the new LastPoint. Half an inch is
    // 5000 units, so the first row gives 10000 + 5000 = 15000, and its y stays at 20000 + 0.
    LastPointX = 10000, LastPointY = 20000;
    cad2form->AbsChkBox->SetChecked(c.abs);
    cad2form->EditX->SetText("");
    cad2form->EditY->SetText("");
    Type(cad2form->EditX, c.x);
    Type(cad2form->EditY, c.y);
    Enter(cad2form->EditY);
    ASSERT_FALSE(tool->clicks.empty());
    // The list grows over all rows, so the last entry is the point of this row.
    EXPECT_EQ(tool->clicks.back(), std::make_pair(c.want_x, c.want_y)) << c.x << "," << c.y;
    EXPECT_EQ(LastPointX, c.want_x);
    EXPECT_EQ(cad2form->EditX->Text(), "");
  }
}

TEST_F(MainWindow, PolarInputOneInchAtNinetyDegrees) {
  Push();
  LastPointX = LastPointY = 0;
  // Both boxes are unlocked by hand, as distance and angle entry is not open with every tool.
  cad2form->EditDist->SetReadOnly(false);
  cad2form->EditAng->SetReadOnly(false);
  cad2form->EditDist->SetText("");
  cad2form->EditAng->SetText("");
  Type(cad2form->EditDist, "1");
  Type(cad2form->EditAng, "90");
  Enter(cad2form->EditAng);
  EXPECT_EQ(tool->typed_angle, 90);
  ASSERT_EQ(tool->clicks.size(), 1u);
  // One inch is 10000 units. At 90 degrees from (0, 0) it leads straight up, so x is 0 and y is
  // 10000.
  EXPECT_EQ(tool->clicks[0], std::make_pair(0, 10000));
  EXPECT_EQ(LastPointY, 10000);
  EXPECT_DOUBLE_EQ(ReferenceAngle, 90);
}

TEST_F(MainWindow, KeyFiltersOfTheEntryBoxes) {
  Push();
  TEdit* boxes[] = {cad2form->EditX, cad2form->EditDist, cad2form->EditAng};
  for (TEdit* e : boxes) {
    e->SetReadOnly(false);
    e->SetText("");
    // The X and distance boxes drop the second point and the letter, leaving 1.23. The angle box
    // drops the second point but lets the letter through, and a space empties it.
    Type(e, "1.2.3x");
  }
  EXPECT_EQ(cad2form->EditX->Text(), "1.23");
  EXPECT_EQ(cad2form->EditDist->Text(), "1.23");
  EXPECT_EQ(cad2form->EditAng->Text(), "1.23x");
  Type(cad2form->EditAng, " ");
  EXPECT_EQ(cad2form->EditAng->Text(), "");
  // The letters are filtered out, so the box still holds 1.23 when Enter is pressed: 1.23 * 10000
  // = 12300.
  Type(cad2form->EditDist, "abc");
  Enter(cad2form->EditDist);  // not a number: the tool is not called
  EXPECT_EQ(tool->typed_distance, 12300);  // 1.23 inches
}

TEST_F(MainWindow, LeftClicksReachTheTopToolAndItsCollector) {
  Push();
  POINT p = PixelOf(55000, 42500);
  // The expected point is computed from the pixel, because a pixel rarely falls exactly on 55000,
  // 42500. Pixel rows grow downwards and drawing y grows upwards, hence the minus sign; mouse
  // messages carry 16-bit coordinates, hence the casts.
  int32_t x = PixelToDrawingX((int16_t)p.x), y = -PixelToDrawingY((int16_t)p.y);
  Mouse(WM_LBUTTONDOWN, p);
  ASSERT_EQ(tool->clicks.size(), 1u);
  EXPECT_EQ(tool->clicks[0], std::make_pair(x, y));
  EXPECT_EQ(LastPointX, x);
  EXPECT_STREQ(tool->Prompt, "Probe : Second?");
  EXPECT_EQ(cad2form->StatusBar1->PanelText(0), "Probe : Second?");
  EXPECT_TRUE(cad2form->Undo1->Enabled());
  Mouse(WM_LBUTTONDOWN, PixelOf(60000, 42500));
  // The second point completes the pair: Apply runs once, the collector is empty again and the
  // first prompt returns.
  EXPECT_EQ(tool->applied, 1);
  EXPECT_EQ(tool->PointCount, 0);
  EXPECT_EQ(cad2form->StatusBar1->PanelText(0), "Probe : First?");
}

TEST_F(MainWindow, MiddleButtonNeverMovesLastPointNorATypedBox) {
  Push();
  LastPointX = 100, LastPointY = 200;
  cad2form->AbsChkBox->SetChecked(false);
  for (TEdit* e : {cad2form->EditX, cad2form->EditY}) {
    e->SetReadOnly(false);
    e->SetText("");
  }
  Type(cad2form->EditY, "7");  // typed by the user: modified
  POINT p = PixelOf(30000, 40000);
  Mouse(WM_MBUTTONDOWN, p);
  char want[32];
  // With the absolute box unchecked the readout is relative, so LastPoint's x of 100 is subtracted
  // before the change to inches.
  std::snprintf(want, sizeof want, "%8.4f", (PixelToDrawingX((int16_t)p.x) - 100) / 10000.0);
  EXPECT_TRUE(tool->clicks.empty());
  EXPECT_EQ(LastPointX, 100);
  EXPECT_EQ(cad2form->EditY->Text(), "7");
  EXPECT_EQ(cad2form->EditX->Text(), want);  // inches, 8 wide, 4 decimals
}

TEST_F(MainWindow, PointerMovementTracksAndShowsTheReadouts) {
  Push();
  Mouse(WM_MOUSEMOVE, PixelOf(55000, 42500));
  ASSERT_EQ(tool->tracks.size(), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this label.
  EXPECT_EQ(cad2form->StatusBar1->PanelText(1).rfind("X=", 0), 0u);
  EXPECT_EQ(cad2form->StatusBar1->PanelText(3).rfind("D=", 0), 0u);
  EXPECT_EQ(cad2form->StatusBar1->PanelText(4).rfind("A=", 0), 0u);
  cad2form->AbsChkBox->SetChecked(false);
  Mouse(WM_MOUSEMOVE, PixelOf(55000, 42500));
  EXPECT_EQ(cad2form->StatusBar1->PanelText(1).rfind("IX=", 0), 0u);
  // Movement tracks and updates the readouts but does not move LastPoint; that is left to accepted
  // points.
  EXPECT_EQ(LastPointX, 0);
}

TEST_F(MainWindow, RightClickResultsPopOrKeepTheTool) {
  // Results 1, -20 and 3 take the tool off the stack, leaving the idle tool; 2 and 0 keep it, so
  // two tools remain.
  struct Case {
    int rc, count_after, dismissed;
  } cases[] = {{1, 1, 1}, {-20, 1, 1}, {2, 2, 0}, {3, 1, 1}, {0, 2, 0}};
  for (const Case& c : cases) {
    // Clears away the tool that a keeping result left behind in the row before, so each row starts
    // from the idle tool alone.
    cancel_opt(MainCanvas());
    RecordingTool* t = Push();
    t->right_result = c.rc;
    int dismissed_before = t->dismissed;
    Mouse(WM_RBUTTONDOWN, PixelOf(55000, 42500));
    EXPECT_EQ(ToolCount, c.count_after) << c.rc;
    if (c.count_after == 2) {
      EXPECT_EQ(t->dismissed, dismissed_before);
    }
    EXPECT_EQ(FirstPointPending, 1);
  }
}

// At namespace scope because the handler below is a lambda without captures and could not reach a
// local counter.
int Repeated = 0;
TEST_F(MainWindow, RightClickOnTheIdleToolRepeatsTheKeptCommand) {
  SetCommandHandler(-18, [] { Repeated++; });
  // The handler belongs to -18, so the other codes must leave the counter at 0.
  for (int32_t code : {-18, -99, 0, -16}) {
    Repeated = 0;
    ToolStack[1]->PendingCommand = code;
    Mouse(WM_RBUTTONDOWN, PixelOf(55000, 42500));
    EXPECT_EQ(Repeated, code == -18 ? 1 : 0) << code;
  }
  // The handler table outlives the test, so the entry is taken out again.
  SetCommandHandler(-18, nullptr);
}

TEST_F(MainWindow, SnapComboAndTemporarySnap) {
  cad2form->ComboBox1->SetItemIndex(1);
  // The control id is left at 0; the list is identified by the window handle in the last argument.
  SendMessageA(cad2form->Panel6->Handle, WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               (LPARAM)cad2form->ComboBox1->Handle);
  EXPECT_EQ(Header.SnapMode, 2);
  EXPECT_EQ(SavedSnapMode, 2);
  SetTmpSnap(7);
  EXPECT_FALSE(cad2form->ComboBox1->Enabled());
  // List positions and snap modes do not run in step: index 1 is mode 2, but index 5 is mode 7.
  // While a temporary snap holds, the list shows it and is disabled, and GetTmpSnap brings mode 2
  // back.
  EXPECT_EQ(cad2form->ComboBox1->ItemIndex(), 5);
  GetTmpSnap();
  EXPECT_EQ(Header.SnapMode, 2);
  EXPECT_TRUE(cad2form->ComboBox1->Enabled());
  Header.SnapMode = 7;
  Mouse(WM_RBUTTONDOWN, PixelOf(55000, 42500));  // the bare idle tool repairs a leftover 7
  EXPECT_EQ(Header.SnapMode, 3);
}

TEST_F(MainWindow, GridSnapOfLeftClicks) {
  Push();
  Header.SnapMode = 3;
  Header.grid_x = Header.grid_y = 10000;
  Header.grid_off_x = Header.grid_off_y = 0;
  Mouse(WM_LBUTTONDOWN, PixelOf(51000, 38000));
  ASSERT_EQ(tool->clicks.size(), 1u);
  // Each coordinate goes to the nearest multiple of 10000: 51000 down to 50000, 38000 up to 40000.
  // Both lie thousands of units from a midpoint, so the rounding to a pixel cannot change the
  // result.
  EXPECT_EQ(tool->clicks[0], std::make_pair(50000, 40000));
}

TEST_F(MainWindow, CtrlAShowsItsBox) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // A key message sent by hand does not update the thread's key state, so Ctrl is marked as held
  // by its high bit, and cleared after the key so that later tests do not see it.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SetFocus(Main());
  Key(Main(), 'A');
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  ASSERT_FALSE(Asked.empty());
  EXPECT_EQ(Asked.back(), "|Ctrl-A");
}

TEST_F(MainWindow, OpenAsksFirstWhenTheDrawingChanged) {
  MarkDrawingUnchanged();  // the settings the earlier tests made count as saved
  EXPECT_FALSE(DrawingChanged());
  CadRecord r = MakeVertex(1, 2, 0);
  // The vertex is written straight into the work file, which is enough to make the drawing count
  // as changed.
  ASSERT_TRUE(AppendRecords(WorkFileName, &r, 1));
  EXPECT_TRUE(DrawingChanged());
  NextAnswer = IDCANCEL;
  Open1Click();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0], "Confirm|Do You Wish To Save Changes?");
  EXPECT_TRUE(DrawingChanged());  // cancelled: nothing opened, nothing saved
}

// ---- the view ---------------------------------------------------------------

struct FitCase {
  // Input: paint size in pixels, then zoom, the width of the view in drawing units, and its
  // centre. Expected: the ratio of height to width and the four edges. Vertical values grow
  // downwards, so top is less than bottom.
  uint16_t pw, ph;
  double zoom;
  int32_t cx, cy;
  double aspect;
  int32_t left, right, top, bottom;
};

// In the first row 600 / 800 = 0.75 and 120000 * 0.75 = 90000, so the vertical edges are -42500
// minus and plus 45000. In the third, the left edge would be -1200000300, beyond the limit of
// 1200000000; the view is shifted inwards and keeps its width of 1000. The fourth does the same at
// the bottom.
TEST(FitView, Table) {
  const FitCase cases[] = {
      {800, 600, 120000, 55000, -42500, 0.75, -5000, 115000, -87500, 2500},
      {800, 50, 120000, 0, 0, 0.1, -60000, 60000, -6000, 6000},  // aspect raised to 0.1
      {100, 100, 1000, -1199999800, 0, 1, -1200000000, -1199999000, -500, 500},
      {100, 100, 1000, 0, 1199999900, 1, -500, 500, 1199999000, 1200000000},
      {100, 100, 2, 0, 0, 1, -3, 3, -3, 3},  // below 6 becomes 6
      {0, 0, 1000, 0, 0, 1, -500, 500, -500, 500},  // no pixels: no division by zero
  };
  for (const FitCase& c : cases) {
    ScreenWindow.PaintWidth = c.pw, ScreenWindow.PaintHeight = c.ph;
    Header.views[0] = {c.zoom, c.cx, c.cy};
    FitView();
    EXPECT_DOUBLE_EQ(ScreenWindow.AspectRatio, c.aspect) << c.pw << "x" << c.ph;
    EXPECT_EQ(ScreenWindow.Left, c.left) << c.zoom;
    EXPECT_EQ(ScreenWindow.Right, c.right) << c.zoom;
    EXPECT_EQ(ScreenWindow.Top, c.top) << c.zoom;
    EXPECT_EQ(ScreenWindow.Bottom, c.bottom) << c.zoom;
    EXPECT_EQ(ScreenWindow.Width, c.right - c.left);
  }
}

TEST(FitView, ZoomAllOnAWideExtent) {
  ScreenWindow.AspectRatio = 0.75;
  Header.extent[0] = 0, Header.extent[1] = 0, Header.extent[2] = 80000, Header.extent[3] = 40000;
  ZoomAllStep();
  // The width decides, as 40000 / 0.75 is only about 53333. The zoom of 90000 leaves 10000 more
  // than the extent's 80000. The centre is the middle of the extent, with y negated.
  EXPECT_EQ(ViewZoom(), 90000);
  EXPECT_EQ(Header.views[0].cx, 40000);
  EXPECT_EQ(Header.views[0].cy, -20000);
}

TEST(PrintPage, FitsTheSheetByDoublingOrTakesTheSheetBeforeAnyPrint) {
  int32_t sw = SheetWidth, sh = SheetHeight;
  SheetWidth = 110000, SheetHeight = 85000;
  Header.scale = 1, Header.portrait = 0, Header.print_fit = 0;
  // Zero resolution stands for the state before any print, when there is no page to measure and
  // the sheet's size is taken.
  for (int32_t& r : PrinterResolution) r = 0;
  FitPrintPage();
  EXPECT_EQ(PageWidth, 110000);
  EXPECT_EQ(PageHeight, 85000);
  // 500 by 400 dots at 100 to the inch make 5 by 4 inches, or 50000 by 40000 units. Doubled once
  // this is 100000 by 80000, within the sheet; doubled again it would be too large, so the
  // multiplier is 1.
  int32_t five_by_four[] = {500, 400, 100, 100};
  std::copy(five_by_four, five_by_four + 4, PrinterResolution);
  FitPrintPage();
  EXPECT_EQ(PageWidth, 100000);
  EXPECT_EQ(PageHeight, 80000);
  EXPECT_EQ(PageMultiplier, 1);
  Header.print_fit = 1;  // fit: grown by the larger ratio, 110000 / 50000
  FitPrintPage();
  EXPECT_EQ(PageWidth, 110000);
  // The height's own ratio would be 85000 / 40000 = 2.125. The larger one, 2.2, is used for both
  // sides, so 40000 grows to 88000 and passes the sheet's 85000.
  EXPECT_EQ(PageHeight, 88000);
  // The resolution, the fit flag and the sheet size are globals, so they are put back for the
  // tests that follow.
  for (int32_t& r : PrinterResolution) r = 0;
  Header.print_fit = 0;
  SheetWidth = sw, SheetHeight = sh;
}

// ---- the stack and the collectors -------------------------------------------

TEST(ToolStack, PopNeverTakesTheIdleToolAndRestoresTheSnap) {
  ToolObject* idle = ToolStack[1];
  PopTool(nullptr);
  EXPECT_EQ(ToolCount, 1);
  EXPECT_EQ(ToolStack[1], idle);
  Header.SnapMode = 3;
  RecordingTool* t = new RecordingTool();  // Init saves the snap mode
  PushTool(t);
  Header.SnapMode = 7;
  PopTool(nullptr);
  EXPECT_EQ(Header.SnapMode, 3);
  for (int i = 0; i < 4; i++) PushTool(new RecordingTool());
  // However many are pushed, the stack holds the idle tool and at most two more.
  EXPECT_EQ(ToolCount, 3);
  while (ToolCount > 1) PopTool(nullptr);
}

// Overrides nothing but Apply, which draws nothing, so the tests can call the collectors directly
// with a null canvas.
struct AngleProbe : ToolObject {
  int applied = 0;
  AngleProbe() { Init2("Rotate : Center?", "Rotate : Angle?"); }
  void Apply(TCanvas*) override { applied++; }
};

TEST(ToolStack, AnglePointCollector) {
  AngleProbe t;
  AnglePointClick(&t, nullptr, 0, 0);
  EXPECT_EQ(t.EntryMode, 1);
  EXPECT_STREQ(t.Prompt, "Rotate : Angle?");
  AnglePointTypeAngle(&t, 30);
  // The direction from (0, 0) to (0, 100) would be 90 degrees, but the typed 30 is kept. The
  // second point also clears the typed mark, so the next round does not reuse the angle.
  AnglePointClick(&t, nullptr, 0, 100);  // typed angle wins over the click direction
  EXPECT_EQ(t.applied, 1);
  EXPECT_DOUBLE_EQ(t.TypedAngle[1], 30);
  EXPECT_EQ(t.EntryMode, 3);
  EXPECT_EQ(t.AngleTyped[1], 0);
  EXPECT_STREQ(t.Prompt, "Rotate : Center?");
  AnglePointClick(&t, nullptr, 5, 5);
  EXPECT_EQ(AnglePointRightClick(&t, nullptr, 0, 0), 1);
  TwoPointStepBack(&t, nullptr);
  // Stepping back removes the one point entered since the last Apply.
  EXPECT_EQ(t.PointCount, 0);
}

TEST(ToolStack, TypedDistanceMovesTheMovingPointUp) {
  AngleProbe t;
  TwoPointClick(&t, nullptr, 100, 200);
  // With no second point given yet, the distance is measured straight up from the first: (100,
  // 200) becomes (100, 250).
  t.ToolObject::TypeDistance(nullptr, 50);
  EXPECT_EQ(t.PointX[1], 100);
  EXPECT_EQ(t.PointY[1], 250);
  EXPECT_EQ(t.DistanceTyped[1], 1);
}

}  // namespace

namespace {

std::string AskedSaveAs;
// Stands in for the file dialog: it keeps the title it was asked with and answers false, which is
// a cancel.
bool CancelSaveAs(const char* title, bool, std::string*) {
  AskedSaveAs = title;
  return false;
}

// Runs last: it closes the shared window and starts a fresh one.
TEST(ZRestart, CloseAsksForANameThenNoKeepsTheLastExitForTheNextStart) {
  cancel_opt(MainCanvas());
  // Both files are deleted beforehand, so finding or missing them later depends on what these
  // closes do and not on an earlier run.
  DeleteFileA(LastExitFileName);
  CurrentDrawingName = "noname.cad";
  DeleteFileA("noname.cad");
  FileAnswerHook = CancelSaveAs;
  NextAnswer = IDYES;
  cad2form->form->Close();  // Yes on a drawing without a name asks for one; cancelled
  EXPECT_EQ(AskedSaveAs, "Save Sketra File As");
  EXPECT_FALSE(DrawingFileExists("noname.cad"));
  EXPECT_TRUE(IsWindowVisible(cad2form->form->Handle));
  FileAnswerHook = nullptr;

  NextAnswer = IDNO;
  cad2form->form->Close();
  EXPECT_FALSE(IsWindowVisible(cad2form->form->Handle));
  EXPECT_TRUE(DrawingFileExists(LastExitFileName));
  ProcessMessages();  // takes the quit message
  // The quit message had to leave the queue before this point, or the message handling of the new
  // window would meet it.
  DestroyMainWindow();

  // The drawing model is started again before the window that shows it. The last exit file written
  // above is still there, which is why the undo item appears.
  ASSERT_TRUE(StartDrawingModel());
  CreateMainWindow({}, "Z:\\sketra\\SKETRA.EXE");
  ProcessMessages();
  EXPECT_TRUE(cad2form->UndoQuit->Visible());
  EXPECT_NE(cad2form->MainMenu1->FindCaption("&Undo Last Exit"), nullptr);
  // The item is looked for in the real Windows menu as well, since the component's own Visible
  // flag does not show that the menu was rebuilt.
  char text[64] = {};
  HMENU file = GetSubMenu(GetMenu(cad2form->form->Handle), 0);
  bool shown = false;
  for (int i = 0; i < GetMenuItemCount(file); i++) {
    GetMenuStringA(file, i, text, sizeof text, MF_BYPOSITION);
    shown = shown || std::string(text) == "&Undo Last Exit";
  }
  EXPECT_TRUE(shown);
}

}  // namespace
