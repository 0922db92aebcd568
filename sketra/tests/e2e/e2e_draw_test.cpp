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

void PostClick(HWND w, UINT down, int x, int y) {
  PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  PostMessageA(w, down, down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageA(w, down + 1, 0, MAKELPARAM(x, y));
}

std::vector<CadRecord> LastExitRecords() {
  std::vector<CadRecord> out;
  TRecordFile rf = {};
  std::string name = LastExitPath();
  if (!OpenRecordFile(&rf, name.c_str(), RF_READ)) return out;
  CadRecord r = {};
  if (ScanFromStart(&rf))
    while (ReadNextRecord(&rf, &r))
      if (RecType(r) != REC_DELETED) out.push_back(r);
  CloseRecordFile(&rf);
  return out;
}

TEST(SketraDraw, LineButtonClicksAndRightClicksStoreTwoLinesKeptByTheLastExit) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  DWORD pid = p.pi.dwProcessId;
  HWND line = ChildWithText(p.main, "Button", "Line");  // a tool button's text is its hint
  ASSERT_NE(line, nullptr);
  PostMessageA(line, BM_CLICK, 0, 0);
  // Posted messages reach the program in order: the tool is there first.
  PostClick(p.main, WM_LBUTTONDOWN, 200, 300);
  PostClick(p.main, WM_LBUTTONDOWN, 500, 300);
  PostClick(p.main, WM_LBUTTONDOWN, 500, 100);
  PostClick(p.main, WM_RBUTTONDOWN, 600, 400);  // stores the lines
  PostClick(p.main, WM_RBUTTONDOWN, 600, 400);  // ends the tool
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Answer(pid, kClose, "&No"));
  ASSERT_TRUE(p.Ended(10));

  std::vector<CadRecord> r = LastExitRecords();
  ASSERT_EQ(r.size(), 6u);
  const uint8_t types[] = {REC_VERTEX, REC_VERTEX, REC_LINE, REC_VERTEX, REC_VERTEX, REC_LINE};
  for (int i = 0; i < 6; i++) EXPECT_EQ(RecType(r[i]), types[i]) << i;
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
