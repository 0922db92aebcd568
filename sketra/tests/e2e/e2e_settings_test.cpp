// The paper settings of sketra.exe, set as a user sets them: the Misc page
// of the tool panel, its "Paper Settings" button and the real buttons of the
// paper dialog; the header of the drawing the last exit left is read back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sketra/display/LineData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/e2e/e2e_support.h"

namespace {

CadHeader LastExitHeader() {
  CadHeader h = {};
  uint8_t raw[kHeaderSize] = {};
  FILE* f = std::fopen(LastExitPath().c_str(), "rb");
  if (!f) return h;
  if (std::fread(raw, 1, kHeaderSize, f) == (size_t)kHeaderSize) DecodeHeader(raw, &h);
  std::fclose(f);
  return h;
}

TEST(SketraSettings, PaperSetInItsDialogIsInTheHeaderTheLastExitKeeps) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  DWORD pid = p.pi.dwProcessId;
  // The Misc page: two steps right on the page tabs.
  HWND tabs = ChildOfClass(p.main, "SysTabControl32", 0);
  ASSERT_NE(tabs, nullptr);
  for (int i = 0; i < 2; i++) {
    PostMessageA(tabs, WM_KEYDOWN, VK_RIGHT, 0x014D0001);
    PostMessageA(tabs, WM_KEYUP, VK_RIGHT, 0xC14D0001);
  }
  HWND paper = ChildWithText(p.main, "Button", "Paper Settings");
  ASSERT_NE(paper, nullptr);
  ASSERT_TRUE(WaitFor([paper] { return IsWindowVisible(paper) != FALSE; }, 5));
  PostMessageA(paper, BM_CLICK, 0, 0);
  HWND dlg = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (dlg = TopWindow(pid, "SketraForm", "Sketra : Paper Settings")) != nullptr; }, 10));
  HWND a3 = ChildWithText(dlg, "Button", "A3");
  HWND portrait = ChildWithText(dlg, "Button", "Portrait");
  HWND ok = ChildWithText(dlg, "Button", "OK");
  ASSERT_NE(a3, nullptr);
  ASSERT_NE(portrait, nullptr);
  ASSERT_NE(ok, nullptr);
  // The inch sheets carry the inch mark after each number.
  for (const char* label : {"8.5\"x11\"", "11\"x17\"", "17\"x22\"", "22\"x34\"", "34\"x44\""})
    EXPECT_NE(ChildWithText(dlg, "Static", label), nullptr) << label;
  PostMessageA(a3, BM_CLICK, 0, 0);
  PostMessageA(portrait, BM_CLICK, 0, 0);
  PostMessageA(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return TopWindow(pid, "SketraForm", "Sketra : Paper Settings") == nullptr; }, 5));
  ASSERT_TRUE(p.CloseWithoutSaving());

  CadHeader h = LastExitHeader();
  EXPECT_EQ(h.paper, 7);  // A3
  EXPECT_EQ(h.portrait, 90);
  EXPECT_EQ(h.scale, 1.0);
}

// The drop-down list of the main window whose first item is `first` (known
// by the item count and that item's length, which another process can ask).
HWND ListStartingWith(HWND main, const std::string& first, int count) {
  HWND c = nullptr;
  for (int i = 0; (c = ChildOfClass(main, "ComboBox", i)) != nullptr; i++)
    if (SendMessageA(c, CB_GETCOUNT, 0, 0) == count &&
        SendMessageA(c, CB_GETLBTEXTLEN, 0, 0) == (LRESULT)first.size())
      return c;
  return nullptr;
}

TEST(SketraSettings, ADrawingOnTheCommandLineShowsItsUnitAndDecimals) {
  ASSERT_TRUE(StartDrawingModel());
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  Header.unit = 2, Header.decimals = 1;
  ASSERT_TRUE(SaveDrawing("e2e_metric.cad"));
  EraseWorkFile();
  EraseCopyBuffer();
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, "e2e_metric.cad"));
  HWND unit = ListStartingWith(p.main, "Architect Feet & Inch", 6);
  HWND accuracy = ListStartingWith(p.main, "0", 6);
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(accuracy, nullptr);
  EXPECT_EQ(SendMessageA(unit, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessageA(accuracy, CB_GETCURSEL, 0, 0), 1);
  // Only looked at: the close has nothing to ask.
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(p.Ended(10));
  DeleteFileA("e2e_metric.cad");
}

}  // namespace
