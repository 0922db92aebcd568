// The settings of sketra.exe, set as a user sets them: the Misc page of the
// tool panel, the Settings menu, the real buttons of their dialogs and keys
// typed into them; the header of the drawing the last exit left is read
// back, and the settings controls are read from the window.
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

TEST(SketraSettings, TheGridDialogTakesTypedSizesInPlaceOfTheShownOnes) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  DWORD pid = p.pi.dwProcessId;
  // Settings > Grid... from the keyboard.
  ASSERT_TRUE(OpenMenu(p.main, 'g'));
  PostMessageA(p.main, WM_CHAR, 'g', 1);
  HWND dlg = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (dlg = TopWindow(pid, "SketraForm", "Sketra : Grid Settings")) != nullptr; }, 10));
  HWND size_x = ChildOfClass(dlg, "Edit", 0), size_y = ChildOfClass(dlg, "Edit", 1);
  ASSERT_NE(size_x, nullptr);
  ASSERT_NE(size_y, nullptr);
  ASSERT_TRUE(WaitFor([&] { return TextOf(size_x) == "0.500"; }, 5)) << TextOf(size_x);
  // The dialog opens with the keyboard in the first size box; what is typed
  // there and, after Tab, in the second replaces the size each shows.
  EXPECT_TRUE(WaitFor([&] { return FocusOf(p) == size_x; }, 5));
  TypeInto(FocusOf(p), "2");
  EXPECT_TRUE(WaitFor([&] { return TextOf(size_x) == "2"; }, 5)) << TextOf(size_x);
  PressKey(FocusOf(p), VK_TAB);
  EXPECT_TRUE(WaitFor([&] { return FocusOf(p) == size_y; }, 5));
  TypeInto(FocusOf(p), "3");
  EXPECT_TRUE(WaitFor([&] { return TextOf(size_y) == "3"; }, 5)) << TextOf(size_y);
  // Enter is the dialog's OK.
  PressKey(FocusOf(p), VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return TopWindow(pid, "SketraForm", "Sketra : Grid Settings") == nullptr; }, 5));
  ASSERT_TRUE(p.CloseWithoutSaving());

  CadHeader h = LastExitHeader();
  EXPECT_EQ(h.grid_x, 20000);
  EXPECT_EQ(h.grid_y, 30000);
}

TEST(SketraSettings, TheTextTypeGroupIsEnteredAtTheCurrentTypeStepsWithTheArrowsAndLeftByTab) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  DWORD pid = p.pi.dwProcessId;
  // Settings > Text... from the keyboard.
  ASSERT_TRUE(OpenMenu(p.main, 'g'));
  PostMessageA(p.main, WM_CHAR, 't', 1);
  HWND dlg = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (dlg = TopWindow(pid, "SketraForm", "Sketra : Text Types")) != nullptr; }, 10));
  HWND current = ChildWithText(dlg, "Button", "Dimension, tolerances, limits, notes, subtitles etc.");
  HWND next = ChildWithText(dlg, "Button", "Zone letters and numerals in borders.");
  ASSERT_NE(current, nullptr);
  ASSERT_NE(next, nullptr);
  // The keyboard is at the checked type of a new drawing (2), and Down
  // checks the type below it.
  EXPECT_TRUE(WaitFor([&] { return FocusOf(p) == current; }, 5));
  PressKey(FocusOf(p), VK_DOWN);
  EXPECT_TRUE(WaitFor([&] { return SendMessageA(next, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 5));
  EXPECT_EQ(SendMessageA(current, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(FocusOf(p), next);
  // The group is one stop: Tab leaves it for the box below it.
  HWND slant = ChildWithText(dlg, "Button", "Text Slant");
  ASSERT_NE(slant, nullptr);
  PressKey(FocusOf(p), VK_TAB);
  EXPECT_TRUE(WaitFor([&] { return FocusOf(p) == slant; }, 5));
  PressKey(FocusOf(p), VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return TopWindow(pid, "SketraForm", "Sketra : Text Types") == nullptr; }, 5));
  ASSERT_TRUE(p.CloseWithoutSaving());

  EXPECT_EQ(LastExitHeader().text_size, 3);
}

TEST(SketraSettings, TabStepsThePaperDialogFromGroupToGroupIntoTheScaleBoxes) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  DWORD pid = p.pi.dwProcessId;
  // Settings > Paper... from the keyboard.
  ASSERT_TRUE(OpenMenu(p.main, 'g'));
  PostMessageA(p.main, WM_CHAR, 'p', 1);
  HWND dlg = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (dlg = TopWindow(pid, "SketraForm", "Sketra : Paper Settings")) != nullptr; }, 10));
  HWND a = ChildWithText(dlg, "Button", "A"), landscape = ChildWithText(dlg, "Button", "Landscape");
  HWND paper = ChildOfClass(dlg, "Edit", 0), world = ChildOfClass(dlg, "Edit", 1);
  HWND ok = ChildWithText(dlg, "Button", "OK");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(landscape, nullptr);
  ASSERT_NE(paper, nullptr);
  ASSERT_NE(world, nullptr);
  ASSERT_NE(ok, nullptr);
  // The size group, then the orientation group, each at its checked
  // button, then the scale's paper and real-world lengths.
  EXPECT_TRUE(WaitFor([&] { return FocusOf(p) == a; }, 5));
  PressKey(FocusOf(p), VK_TAB);
  EXPECT_TRUE(WaitFor([&] { return FocusOf(p) == landscape; }, 5));
  PressKey(FocusOf(p), VK_TAB);
  ASSERT_TRUE(WaitFor([&] { return FocusOf(p) == paper; }, 5));
  TypeInto(paper, "1");
  PressKey(paper, VK_TAB);
  ASSERT_TRUE(WaitFor([&] { return FocusOf(p) == world; }, 5));
  TypeInto(world, "4");
  PressKey(world, VK_TAB);  // leaving the box works the scale out
  ASSERT_TRUE(WaitFor([&] { return FocusOf(p) != world; }, 5));
  PostMessageA(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return TopWindow(pid, "SketraForm", "Sketra : Paper Settings") == nullptr; }, 5));
  ASSERT_TRUE(p.CloseWithoutSaving());

  EXPECT_EQ(LastExitHeader().scale, 0.25);
}

TEST(SketraSettings, UndoLastExitShowsTheUnitAndDecimalsOfTheDrawingItBringsBack) {
  // The last exit of a metric drawing with one decimal and aligned
  // dimensions, left as a close without saving leaves it.
  ASSERT_TRUE(StartDrawingModel());
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  Header.unit = 2, Header.decimals = 1, Header.dim_aligned = 1;
  ASSERT_TRUE(WriteHeaderToWorkFile());
  ASSERT_TRUE(KeepWorkFileForUndo());
  EraseCopyBuffer();

  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  HWND unit = ListStartingWith(p.main, "Architect Feet & Inch", 6);
  HWND accuracy = ListStartingWith(p.main, "0", 6);
  HWND aligned = ChildWithText(p.main, "Button", "Aligned Dimensions");
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(accuracy, nullptr);
  ASSERT_NE(aligned, nullptr);
  EXPECT_EQ(SendMessageA(unit, CB_GETCURSEL, 0, 0), 1);  // the new drawing's inches
  // File > Undo Last Exit from the keyboard.
  ASSERT_TRUE(OpenMenu(p.main, 'f'));
  PostMessageA(p.main, WM_CHAR, 'u', 1);
  EXPECT_TRUE(WaitFor([&] { return SendMessageA(unit, CB_GETCURSEL, 0, 0) == 2; }, 5))
      << SendMessageA(unit, CB_GETCURSEL, 0, 0);
  EXPECT_EQ(SendMessageA(accuracy, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(aligned, BM_GETCHECK, 0, 0), BST_CHECKED);
  ASSERT_TRUE(p.CloseWithoutSaving());
}

}  // namespace
