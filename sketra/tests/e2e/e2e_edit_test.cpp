// The editing commands of sketra.exe, driven as a user drives them: the snap
// box, a tool button or the menu, clicks and right clicks on the drawing
// area, values typed into the boxes that ask for them, and the close
// question; the drawing left for Undo Last Exit is read back.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sketra/store/cadfile.h"
#include "sketra/tests/e2e/e2e_support.h"

namespace {

// The snap box (the combo box of six items) set to "None", as a user's
// choice sets it, so that clicks give exact points.
bool SnapNone(HWND main) {
  HWND snap = nullptr;
  for (int i = 0; (snap = ChildOfClass(main, "ComboBox", i)) != nullptr; i++)
    if (SendMessageA(snap, CB_GETCOUNT, 0, 0) == 6) break;
  if (!snap) return false;
  SendMessageA(snap, CB_SETCURSEL, 5, 0);
  PostMessageA(GetParent(snap), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(snap), CBN_SELCHANGE),
               (LPARAM)snap);
  return true;
}

TEST(SketraEdit, MoveGathersTheClickedLineAndMovesItOntoTheOther) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  ASSERT_TRUE(SnapNone(p.main));
  HWND line = ChildWithText(p.main, "Button", "Line");
  HWND move = ChildWithText(p.main, "Button", "Move");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(move, nullptr);
  // Two separate lines, 100 pixel rows apart.
  PostMessageA(line, BM_CLICK, 0, 0);
  PostClick(p.main, WM_LBUTTONDOWN, 200, 300);
  PostClick(p.main, WM_LBUTTONDOWN, 500, 300);
  PostClick(p.main, WM_RBUTTONDOWN, 600, 500);
  PostClick(p.main, WM_LBUTTONDOWN, 200, 400);
  PostClick(p.main, WM_LBUTTONDOWN, 500, 400);
  PostClick(p.main, WM_RBUTTONDOWN, 600, 500);
  PostClick(p.main, WM_RBUTTONDOWN, 600, 500);  // ends the line tool
  // Move, with nothing selected: the click picks the first line, the right
  // click starts the move, which takes it 100 rows down.
  PostMessageA(move, BM_CLICK, 0, 0);
  PostClick(p.main, WM_LBUTTONDOWN, 350, 300);
  PostClick(p.main, WM_RBUTTONDOWN, 600, 500);
  PostClick(p.main, WM_LBUTTONDOWN, 700, 300);
  PostClick(p.main, WM_LBUTTONDOWN, 700, 400);
  PostClick(p.main, WM_RBUTTONDOWN, 600, 500);  // ends the move, lets the selection go
  ASSERT_TRUE(p.CloseWithoutSaving());

  std::vector<CadRecord> r = LastExitRecords();
  ASSERT_EQ(TypesOf(r), "1 1 7 1 1 7");
  // The first line now lies on the second, and nothing is left selected.
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(RecInt(r[i], 3), RecInt(r[i + 3], 3)) << i;
    EXPECT_EQ(RecInt(r[i], 7), RecInt(r[i + 3], 7)) << i;
    EXPECT_EQ(r[i].bytes[2], 0) << i;
  }
  EXPECT_LT(RecInt(r[0], 3), RecInt(r[1], 3));
  EXPECT_EQ(RecInt(r[0], 7), RecInt(r[1], 7));
}

TEST(SketraEdit, AScaleFactorTypedIntoItsBoxReplacesTheOneShown) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  DWORD pid = p.pi.dwProcessId;
  ASSERT_TRUE(SnapNone(p.main));
  // Two lines of the same length: the first is scaled, the second stays.
  ASSERT_TRUE(DrawLine(p.main, 200, 300, 500, 300));
  ASSERT_TRUE(DrawLine(p.main, 200, 400, 500, 400));
  // Edit > Scale from the keyboard; the box shows the factor 1, and 2
  // typed at once takes its place.
  ASSERT_TRUE(OpenMenu(p.main, 'e'));
  PostMessageA(p.main, WM_CHAR, 's', 1);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = TopWindow(pid, "SketraForm", "Scale")) != nullptr; }, 10));
  HWND factor = ChildOfClass(box, "Edit", 0);
  ASSERT_NE(factor, nullptr);
  EXPECT_EQ(TextOf(factor), "1");
  ASSERT_TRUE(WaitFor([&] { return FocusOf(p) == factor; }, 5));
  TypeInto(factor, "2");
  EXPECT_TRUE(WaitFor([&] { return TextOf(factor) == "2"; }, 5)) << TextOf(factor);
  PressKey(factor, VK_RETURN);  // the box's OK
  ASSERT_TRUE(WaitFor([&] { return TopWindow(pid, "SketraForm", "Scale") == nullptr; }, 5));
  // The click picks the first line, the right click starts the scale, and
  // the line's start is the point it is scaled about.
  PostClick(p.main, WM_LBUTTONDOWN, 350, 300);
  PostClick(p.main, WM_RBUTTONDOWN, 600, 500);
  PostClick(p.main, WM_LBUTTONDOWN, 200, 300);
  PostClick(p.main, WM_RBUTTONDOWN, 600, 500);
  ASSERT_TRUE(p.CloseWithoutSaving());

  std::vector<CadRecord> r = LastExitRecords();
  ASSERT_EQ(TypesOf(r), "1 1 7 1 1 7");
  int32_t a = std::abs(RecInt(r[1], 3) - RecInt(r[0], 3));
  int32_t b = std::abs(RecInt(r[4], 3) - RecInt(r[3], 3));
  EXPECT_GT(std::min(a, b), 0);
  EXPECT_NEAR(std::max(a, b), 2 * std::min(a, b), 2) << a << " " << b;
}

}  // namespace
