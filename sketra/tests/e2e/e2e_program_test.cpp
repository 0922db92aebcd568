// sketra.exe started as a user starts it, found by its window and driven
// with posted input messages from this process; the boxes it shows are
// answered by pressing their real buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// The screen's pixels as ImageMagick gives them on the test's display:
// width, height and RGB rows (empty when no picture came).
struct ScreenPixels {
  int w = 0, h = 0, bytes = 1;  // bytes a sample: 1, or 2 for 16-bit pictures
  std::string rgb;
  bool Take(const std::string& name) {
    Screenshot(name);
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    int max = 0;
    bool ok = std::fscanf(f, "P6 %d %d %d", &w, &h, &max) == 3 && (max == 255 || max == 65535) &&
              std::fgetc(f) != EOF;
    bytes = max > 255 ? 2 : 1;
    if (ok) {
      rgb.resize((size_t)w * h * 3 * bytes);
      ok = std::fread(&rgb[0], 1, rgb.size(), f) == rgb.size();
    }
    std::fclose(f);
    return ok;
  }
  // A pixel's colour (the high bytes of 16-bit samples).
  COLORREF Colour(int x, int y) const {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&rgb[((size_t)y * w + x) * 3 * bytes]);
    return RGB(p[0], p[bytes], p[2 * bytes]);
  }
  int Distance(int x, int y, COLORREF c) const {
    COLORREF o = Colour(x, y);
    return std::abs(GetRValue(o) - GetRValue(c)) + std::abs(GetGValue(o) - GetGValue(c)) +
           std::abs(GetBValue(o) - GetBValue(c));
  }
  bool Black(int x, int y) const {
    const char* p = &rgb[((size_t)y * w + x) * 3 * bytes];
    for (int k = 0; k < 3 * bytes; k++)
      if (p[k] != 0) return false;
    return true;
  }
};

TEST_F(Sketra, TheWholeWindowIsPaintedWhileTheStartBoxShows) {
  Program p;
  ASSERT_TRUE(p.Start("e2e.cad"));
  DWORD pid = p.pi.dwProcessId;
  HWND about = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (about = TopWindow(pid, "SketraForm", "About Sketra")) != nullptr; }, 10));
  // The drawing area (black) reaches the window's far corner, below the box,
  // in a picture taken while the box still shows.
  RECT client = {}, box = {};
  GetClientRect(p.main, &client);
  POINT corner = {client.right, client.bottom};
  ClientToScreen(p.main, &corner);
  GetWindowRect(about, &box);
  int black_far = 0, probes = 0;
  bool whole = false, box_shown = true;
  while (!whole && box_shown) {
    ScreenPixels shot;
    bool taken = shot.Take("sketra_start_box.ppm");  // a grab can fail while windows change
    box_shown = IsWindowVisible(about) != FALSE;
    if (!taken) continue;
    black_far = probes = 0;
    for (int y = box.bottom + 10; y < corner.y - 150 && y < shot.h; y += 20)
      for (int x = 20; x < corner.x - 200 && x < shot.w; x += 40, probes++) black_far += shot.Black(x, y);
    whole = box_shown && probes > 20 && black_far > probes * 9 / 10;
  }
  Screenshot("sketra_start_box.png");
  EXPECT_TRUE(whole) << black_far << " of " << probes << " points below the box black, to " << corner.x << ", "
                     << corner.y;
  ASSERT_TRUE(WaitFor([&] { return TopWindow(pid, "SketraForm", "About Sketra") == nullptr; }, 10));
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(p.Ended(10));
}

// The File menu as the screen shows it: each command row has text pixels
// in the menu's text colour, which a greyed row (drawn in the grey text
// colour, its underline too) has none of.  The letters of "Save.." and
// "Save &As.." are mostly slanted and curved strokes, which the smoothed
// menu font draws in greys around few full-colour pixels; those pixels are
// what tells them from greyed rows.
TEST_F(Sketra, TheFileMenuShowsItsCommandsInTheTextColour) {
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, "e2e.cad"));
  ASSERT_TRUE(OpenMenu(p.main, 'f'));
  HWND popup = FindWindowA("#32768", nullptr);
  ASSERT_NE(popup, nullptr);
  RECT r = {};
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(popup) && GetWindowRect(popup, &r) && r.bottom - r.top > 100; }, 5));
  const COLORREF text = GetSysColor(COLOR_MENUTEXT), back = GetSysColor(COLOR_MENU);
  // The rows are the bands of pixel rows with anything drawn in them; the
  // row highlighted when the menu opens (filled across) and the separators
  // are left out.  Open .. Import and Exit, and Undo Last Exit when a last
  // exit was left.
  int rows = 0;
  std::string greyed;
  auto read = [&](const ScreenPixels& shot) {
    rows = 0, greyed.clear();
    int top = 0, colour = 0, filled = 0;
    bool in = false;
    for (int y = r.top + 2; y < r.bottom - 2; y++) {
      int differ = 0, t = 0, n = 0;
      for (int x = r.left + 4; x < r.right - 4; x++, n++) {
        differ += shot.Distance(x, y, back) > 30;
        t += shot.Distance(x, y, text) < 30;
      }
      if (differ && !in) top = y, colour = filled = 0;
      if (!differ && in && y - top >= 5 && !filled) {
        rows++;
        if (!colour) greyed += std::string(" ") + std::to_string(top - r.top) + "-" + std::to_string(y - r.top);
      }
      in = differ > 0, colour += t, filled += differ > n * 3 / 4;
    }
  };
  // The menu draws its rows after it shows: wait for all of them.
  ScreenPixels shot;
  EXPECT_TRUE(WaitFor([&] {
    if (!shot.Take("sketra_file_menu.ppm") || r.right > shot.w || r.bottom > shot.h) return false;
    read(shot);
    return rows >= 7 && greyed.empty();
  }, 10)) << rows << " rows; pixel rows greyed:" << greyed;
  Screenshot("sketra_file_menu.png");
  PressKey(p.main, VK_ESCAPE);  // the menu, then the menu bar
  PressKey(p.main, VK_ESCAPE);
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(p.Ended(10) || p.CloseWithoutSaving());
}

}  // namespace
