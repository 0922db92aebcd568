#include "sketra/tests/ui/window_support.h"

#include <chrono>

#include "sketra/app/cad2form.h"
#include "sketra/app/tools.h"
#include "sketra/display/CirData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"

std::vector<std::string> Asked;
int NextAnswer = IDNO;
bool AboutSeen = false;
double StartSeconds = 0;

namespace {

int Answer(const char* text, const char* caption, unsigned) {
  Asked.push_back(std::string(caption) + "|" + text);
  return NextAnswer;
}

class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    MessageAnswerHook = Answer;
    ApplicationInitialize();
    ASSERT_TRUE(StartDrawingModel());
    TTimer probe;
    probe.SetInterval(1000);
    probe.OnTimer = [] {
      if (AboutDlg && IsWindowVisible(AboutDlg->Handle)) AboutSeen = true;
    };
    probe.SetEnabled(true);
    auto t0 = std::chrono::steady_clock::now();
    CreateMainWindow({}, "Z:\\sketra\\SKETRA.EXE");  // the first paint holds the About box
    StartSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    probe.SetEnabled(false);
    ProcessMessages();
  }
  void TearDown() override {
    DestroyMainWindow();
    MessageAnswerHook = nullptr;
  }
};
const auto* env = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

}  // namespace

HWND Main() { return cad2form->form->Handle; }

void Key(HWND h, WORD vk) {
  PostMessageA(h, WM_KEYDOWN, vk, 1);
  PostMessageA(h, WM_KEYUP, vk, 0xC0000001);
  ProcessMessages();
}

void Type(TEdit* e, const std::string& text) {
  for (char c : text) SendMessageA(e->Handle, WM_CHAR, (unsigned char)c, 1);
}

void Enter(TEdit* e) { SendMessageA(e->Handle, WM_CHAR, '\r', 1); }

POINT PixelOf(int32_t x, int32_t y) {
  const TScreenWindow& s = ScreenWindow;
  return {(LONG)((double)(x - s.Left) * s.PaintWidth / s.Width),
          (LONG)((double)(-y - s.Top) * s.PaintHeight / s.Height)};
}

void Mouse(UINT msg, POINT p) {
  SendMessageA(Main(), msg, msg == WM_RBUTTONDOWN ? MK_RBUTTON : msg == WM_MBUTTONDOWN ? MK_MBUTTON : 0,
               MAKELPARAM(p.x, p.y));
  ProcessMessages();
}

void Click(int32_t x, int32_t y) {
  Mouse(WM_MOUSEMOVE, PixelOf(x, y));
  Mouse(WM_LBUTTONDOWN, PixelOf(x, y));
}

void RightClick(int32_t x, int32_t y) { Mouse(WM_RBUTTONDOWN, PixelOf(x, y)); }

void PointOf(int32_t x, int32_t y, int32_t* px, int32_t* py) {
  POINT p = PixelOf(x, y);
  *px = PixelToDrawingX((int16_t)p.x);
  *py = -PixelToDrawingY((int16_t)p.y);
}

void WindowTest::SetUp() {
  cancel_opt(MainCanvas());
  Asked.clear();
  NextAnswer = IDNO;
  Header.SnapMode = 6;  // exact points unless a test snaps
  SavedSnapMode = 6;
  cad2form->AbsChkBox->SetChecked(true);
  LastPointX = LastPointY = 0;
  Header.views[0] = {120000, 55000, -42500};
  cad2form->form->Repaint();
}
