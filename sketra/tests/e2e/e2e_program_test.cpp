// sketra.exe started as a user starts it, found by its window and driven
// with posted input messages from this process; the boxes it shows are
// answered by pressing their real buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "sketra/display/LineData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string ProgramPath() { return Env("QUORLIN_BINARY_DIR") + "/sketra/sketra.exe"; }

bool WaitFor(const std::function<bool()>& ok, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (ok()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ok();
}

std::string TextOf(HWND h) {
  char buf[512] = {};
  SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, (LPARAM)buf, SMTO_ABORTIFHUNG, 2000, nullptr);
  return buf;
}

struct Found {
  DWORD pid;
  const char* cls;
  const char* title;  // the start of the title; null: any
  HWND h;
};

BOOL CALLBACK FindTop(HWND h, LPARAM lp) {
  Found* f = reinterpret_cast<Found*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  char cls[64] = {};
  GetClassNameA(h, cls, sizeof cls);
  if (pid == f->pid && IsWindowVisible(h) && lstrcmpA(cls, f->cls) == 0 &&
      (!f->title || TextOf(h).rfind(f->title, 0) == 0)) {
    f->h = h;
    return FALSE;
  }
  return TRUE;
}

HWND TopWindow(DWORD pid, const char* cls, const char* title = nullptr) {
  Found f = {pid, cls, title, nullptr};
  EnumWindows(FindTop, (LPARAM)&f);
  return f.h;
}

// The message box of the program whose static text is `text`.
HWND BoxWith(DWORD pid, const std::string& text) {
  struct Ctx {
    DWORD pid;
    const std::string* text;
    HWND h;
  } ctx = {pid, &text, nullptr};
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        Ctx* c = reinterpret_cast<Ctx*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        char cls[16] = {};
        GetClassNameA(h, cls, sizeof cls);
        if (pid != c->pid || lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(h)) return TRUE;
        bool match = false;
        std::pair<const std::string*, bool*> want(c->text, &match);
        EnumChildWindows(
            h,
            [](HWND k, LPARAM lp2) -> BOOL {
              auto* m = reinterpret_cast<std::pair<const std::string*, bool*>*>(lp2);
              if (TextOf(k) == *m->first) *m->second = true;
              return TRUE;
            },
            (LPARAM)&want);
        if (match) c->h = h;
        return match ? FALSE : TRUE;
      },
      (LPARAM)&ctx);
  return ctx.h;
}

// Waits for the box with `text`, presses its button and waits for it to go.
bool Answer(DWORD pid, const std::string& text, const char* button, double seconds = 5) {
  HWND box = nullptr;
  if (!WaitFor([&] { return (box = BoxWith(pid, text)) != nullptr; }, seconds)) return false;
  HWND b = FindWindowExA(box, nullptr, "Button", button);
  if (!b) return false;
  PostMessageA(b, BM_CLICK, 0, 0);
  return WaitFor([&] { return BoxWith(pid, text) == nullptr; }, 5);
}

const char kClose[] = "Do You Wish To Save Changes?";

HWND ChildOfClass(HWND parent, const char* cls, int index) {
  struct Ctx {
    const char* cls;
    int index;
    HWND h;
  } ctx = {cls, index, nullptr};
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM lp) -> BOOL {
        Ctx* c = reinterpret_cast<Ctx*>(lp);
        char k[64] = {};
        GetClassNameA(h, k, sizeof k);
        if (lstrcmpiA(k, c->cls) == 0 && c->index-- == 0) {
          c->h = h;
          return FALSE;
        }
        return TRUE;
      },
      (LPARAM)&ctx);
  return ctx.h;
}

struct Program {
  PROCESS_INFORMATION pi = {};
  HWND main = nullptr;
  bool Start(const std::string& args) {
    std::string cmd = "\"" + ProgramPath() + "\" " + args;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return false;
    WaitForInputIdle(pi.hProcess, 10000);
    return WaitFor([this] { return (main = TopWindow(pi.dwProcessId, "SketraForm", "Sketra v")) != nullptr; }, 20);
  }
  bool Ended(double seconds) {
    return WaitForSingleObject(pi.hProcess, (DWORD)(seconds * 1000)) == WAIT_OBJECT_0;
  }
  ~Program() {
    if (pi.hProcess) {
      if (!Ended(0)) TerminateProcess(pi.hProcess, 1);
      CloseHandle(pi.hProcess);
      CloseHandle(pi.hThread);
    }
  }
};

void Screenshot(const std::string& name) {
  // ImageMagick on the test's own X display; Wine starts Unix programs too.
  std::string cmd = "/usr/bin/import -window root " + name;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
}

std::string LastExitPath() {
  char dir[MAX_PATH] = {};
  GetTempPathA(sizeof dir, dir);
  return std::string(dir) + "SKE3.TMP";
}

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

TEST_F(Sketra, PrintOnTheCommandLineWithoutAPrinterReportsAndGoesOn) {
  Program p;
  ASSERT_TRUE(p.Start("/P e2e.cad"));
  DWORD pid = p.pi.dwProcessId;
  // The About box goes first; the print comes at the end of that first paint.
  ASSERT_TRUE(Answer(pid, "No printer is installed.", "OK", 15));
  EXPECT_FALSE(p.Ended(0.5));
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Answer(pid, kClose, "&No"));
  EXPECT_TRUE(p.Ended(10));
}

}  // namespace
