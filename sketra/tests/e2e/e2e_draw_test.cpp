// The drawing commands of sketra.exe, driven as a user drives them: a tool
// button, clicks and right clicks on the drawing area, coordinates typed
// into the boxes below it, and the close question; the drawing left for
// Undo Last Exit is read back.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/e2e/e2e_support.h"

namespace {

TEST(SketraDraw, LineButtonClicksAndRightClicksStoreTwoLinesKeptByTheLastExit) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  HWND line = ChildWithText(p.main, "Button", "Line");  // a tool button's text is its hint
  ASSERT_NE(line, nullptr);
  PostMessageA(line, BM_CLICK, 0, 0);
  // Posted messages reach the program in order: the tool is there first.
  PostClick(p.main, WM_LBUTTONDOWN, 200, 300);
  PostClick(p.main, WM_LBUTTONDOWN, 500, 300);
  PostClick(p.main, WM_LBUTTONDOWN, 500, 100);
  PostClick(p.main, WM_RBUTTONDOWN, 600, 400);  // stores the lines
  PostClick(p.main, WM_RBUTTONDOWN, 600, 400);  // ends the tool
  ASSERT_TRUE(p.CloseWithoutSaving());

  std::vector<CadRecord> r = LastExitRecords();
  ASSERT_EQ(TypesOf(r), "1 1 7 1 1 7");
  // The second line starts where the first ends; the first runs along x,
  // the second along y (one pixel row and column each).
  EXPECT_EQ(RecInt(r[1], 3), RecInt(r[3], 3));
  EXPECT_EQ(RecInt(r[1], 7), RecInt(r[3], 7));
  EXPECT_EQ(RecInt(r[0], 7), RecInt(r[1], 7));
  EXPECT_LT(RecInt(r[0], 3), RecInt(r[1], 3));
  EXPECT_EQ(RecInt(r[3], 3), RecInt(r[4], 3));
  EXPECT_GT(RecInt(r[4], 7), RecInt(r[3], 7));
}

TEST(SketraDraw, CoordinatesTypedAfterEnterReplaceWhatTheNextBoxShows) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  HWND edit_x = ChildOfClass(p.main, "Edit", 0), edit_y = ChildOfClass(p.main, "Edit", 1);
  ASSERT_NE(edit_x, nullptr);
  ASSERT_NE(edit_y, nullptr);
  ASSERT_EQ(TextOf(edit_y), "0.0000");
  HWND line = ChildWithText(p.main, "Button", "Line");
  ASSERT_NE(line, nullptr);
  PostMessageA(line, BM_CLICK, 0, 0);
  // A click into the X box, Space to empty it and x; Enter takes the
  // keyboard to the Y box, where y replaces the 0.0000 it still shows.
  PostMessageA(edit_x, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageA(edit_x, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(WaitFor([&] { return FocusOf(p) == edit_x; }, 5));
  TypeInto(edit_x, " 1\r");
  ASSERT_TRUE(WaitFor([&] { return FocusOf(p) == edit_y; }, 5));
  EXPECT_EQ(TextOf(edit_y), "0.0000");
  TypeInto(edit_y, "2\r");
  // The point taken, the boxes are emptied and the keyboard is back in X;
  // the next point is typed relative to it.
  ASSERT_TRUE(WaitFor([&] { return FocusOf(p) == edit_x && TextOf(edit_y).empty(); }, 5));
  TypeInto(edit_x, "3\r");
  ASSERT_TRUE(WaitFor([&] { return FocusOf(p) == edit_y; }, 5));
  TypeInto(edit_y, "4\r");
  ASSERT_TRUE(WaitFor([&] { return FocusOf(p) == edit_x; }, 5));
  PostClick(p.main, WM_RBUTTONDOWN, 600, 400);  // stores the line
  PostClick(p.main, WM_RBUTTONDOWN, 600, 400);  // ends the tool
  ASSERT_TRUE(p.CloseWithoutSaving());

  std::vector<CadRecord> r = LastExitRecords();
  ASSERT_EQ(TypesOf(r), "1 1 7");
  EXPECT_EQ(RecInt(r[0], 3), 10000);
  EXPECT_EQ(RecInt(r[0], 7), 20000);
  EXPECT_EQ(RecInt(r[1], 3), 40000);
  EXPECT_EQ(RecInt(r[1], 7), 60000);
}

}  // namespace
