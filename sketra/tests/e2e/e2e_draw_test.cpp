// The drawing commands of sketra.exe, driven as a user drives them: a tool
// button, clicks and right clicks on the drawing area, and the close
// question; the drawing left for Undo Last Exit is read back.
#include <windows.h>

#include <gtest/gtest.h>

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

}  // namespace
