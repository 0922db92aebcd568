// sketra.exe started as a user starts it, found by its window and driven
// with posted input messages from this process; the boxes it shows are
// answered by pressing their real buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "sketra/display/LineData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/e2e/e2e_support.h"

namespace {

class Sketra : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A drawing with one line, made through the model's own appenders.
    StartDrawingModel();
    PrepareWorkFile();
    AppendLine(20000, 20000, 90000, 60000, 1);
    SaveDrawing("e2e.cad");
    EraseWorkFile();
    EraseCopyBuffer();
  }
};

TEST_F(Sketra, StartsPaintsZoomsTakesInputAndLeavesTheLastExit) {
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(p.Start("e2e.cad"));
  DWORD pid = p.pi.dwProcessId;
  // The About box shows at the first paint and goes by itself.
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([pid] { return TopWindow(pid, "SketraForm", "About Sketra") != nullptr; }, 10));
  ASSERT_TRUE(WaitFor([pid] { return TopWindow(pid, "SketraForm", "About Sketra") == nullptr; }, 12));
  double shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GT(shown, 3.0);
  EXPECT_LT(shown, 9.0);

  EXPECT_TRUE(IsZoomed(p.main));
  PostMessageA(p.main, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(WaitFor([&] { return TextOf(p.main) == "Sketra v2.03b"; }, 5)) << TextOf(p.main);
  ASSERT_NE(GetMenu(p.main), nullptr);
  HWND status = ChildOfClass(p.main, "msctls_statusbar32", 0);
  ASSERT_NE(status, nullptr);

  // A left click in the drawing shows the clicked point in the X box.
  HWND edit_x = ChildOfClass(p.main, "Edit", 0);
  ASSERT_NE(edit_x, nullptr);
  HWND abs = FindWindowExA(GetParent(edit_x), nullptr, "Button", "Abs");
  ASSERT_NE(abs, nullptr);
  SendMessageA(abs, BM_CLICK, 0, 0);  // absolute coordinates
  auto click_x = [&] {
    PostMessageA(p.main, WM_MOUSEMOVE, 0, MAKELPARAM(200, 200));
    PostMessageA(p.main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
    PostMessageA(p.main, WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
    std::string before = TextOf(edit_x);
    WaitFor([&] { return TextOf(edit_x) != before; }, 3);
    return atof(TextOf(edit_x).c_str());
  };
  double x_before = click_x();
  // Page Up zooms in about the centre: the same pixel lies nearer the centre.
  PostMessageA(p.main, WM_KEYDOWN, VK_PRIOR, 1);
  PostMessageA(p.main, WM_KEYUP, VK_PRIOR, 0xC0000001);
  double x_after = click_x();
  EXPECT_NE(x_before, x_after);
  EXPECT_GT(x_after, x_before);  // left of the centre: half the distance away

  Screenshot("sketra_main.png");

  // Typed coordinates go to the idle tool and become the last point.
  HWND edit_y = ChildOfClass(p.main, "Edit", 1);
  ASSERT_NE(edit_y, nullptr);
  for (char c : std::string("1")) PostMessageA(edit_x, WM_CHAR, c, 1);
  PostMessageA(edit_y, WM_CHAR, '2', 1);
  PostMessageA(edit_y, WM_CHAR, '\r', 1);
  EXPECT_TRUE(WaitFor([&] { return TextOf(edit_x).empty() && TextOf(edit_y).empty(); }, 3));

  // A line drawn, so that the close has something to lose.
  ASSERT_TRUE(DrawLine(p.main, 200, 300, 500, 300));

  // Closing: Cancel keeps the window, No leaves the drawing as the last exit.
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Answer(pid, kClose, "Cancel"));
  EXPECT_FALSE(p.Ended(0.5));
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Answer(pid, kClose, "&No"));
  ASSERT_TRUE(p.Ended(10));
  DWORD code = 1;
  GetExitCodeProcess(p.pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(DrawingFileExists(LastExitPath().c_str()));
}

TEST_F(Sketra, HelpAboutStaysOpenUntilItsOkIsPressed) {
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, "e2e.cad"));
  DWORD pid = p.pi.dwProcessId;
  // Help > About from the keyboard: Alt+H opens the menu, A picks the item.
  ASSERT_TRUE(OpenMenu(p.main, 'h'));
  PostMessageA(p.main, WM_CHAR, 'a', 1);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = TopWindow(pid, "SketraForm", "About Sketra")) != nullptr; }, 5));
  Sleep(7000);  // past the five seconds of the box of the start
  EXPECT_TRUE(IsWindowVisible(box));
  HWND ok = ChildWithText(box, "Button", "OK");
  ASSERT_NE(ok, nullptr);
  PostMessageA(ok, BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(box); }, 5));
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(p.Ended(10));
}

}  // namespace
