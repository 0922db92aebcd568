/*
 * Googletest runs WindowEnvironment's SetUp before the first test and its TearDown after the last,
 * so the tests work on a window that already exists. Helpers given drawing coordinates pass them
 * through PixelOf, which reads ScreenWindow, so a change to Header.views is followed by a repaint
 * before the next click. Input travels as Windows messages, and Records reads the outcome back
 * from the work file rather than from the screen. Modal forms take their answers from the
 * FormAnswers queue, which AnswerForms fills and WindowTest::TearDown checks and empties.
 */
#include "sketra/tests/ui/window_support.h"

#include <chrono>
#include <cstdio>

#include "sketra/app/cad2form.h"
#include "sketra/app/commands.h"
#include "sketra/app/tools.h"
#include "sketra/display/CirData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"

std::vector<std::string> Asked;
int NextAnswer = IDNO;
bool AboutSeen = false;
int WidthBehindAbout = 0;
double StartSeconds = 0;

namespace {

int Answer(const char* text, const char* caption, unsigned) {
  Asked.push_back(std::string(caption) + "|" + text);
  return NextAnswer;
}

class WindowEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Set first, so a message box raised while the application starts is answered instead of
    // waiting for a user.
    MessageAnswerHook = Answer;
    ApplicationInitialize();
    ASSERT_TRUE(StartDrawingModel());
    // The About box shows while the start is still running, so a timer looks for it once a second
    // and notes the drawing width behind it.
    TTimer probe;
    probe.SetInterval(1000);
    probe.OnTimer = [] {
      if (AboutDlg && IsWindowVisible(AboutDlg->Handle)) {
        AboutSeen = true;
        WidthBehindAbout = cad2form->paintbox1->Width;
      }
    };
    probe.SetEnabled(true);
    // Taken before the window is created, so StartSeconds covers the creation as well as the wait,
    // which gives up after 60 seconds.
    auto t0 = std::chrono::steady_clock::now();
    CreateMainWindow({}, "Z:\\sketra\\SKETRA.EXE");
    // The first paint arranges the About box, which holds the start.
    while (StartBoxPending() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60)) {
      ProcessMessages();
      Sleep(10);
    }
    StartSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    probe.SetEnabled(false);
    ProcessMessages();
  }
  void TearDown() override {
    DestroyMainWindow();
    MessageAnswerHook = nullptr;
  }
};
// Googletest takes ownership of the environment and deletes it.
const auto* env = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

}  // namespace

HWND Main() { return cad2form->form->Handle; }

void Key(HWND h, WORD vk) {
  PostMessageA(h, WM_KEYDOWN, vk, 1);
  // The value is a repeat count of 1 with the previous-state and transition bits that Windows sets
  // on a key release.
  PostMessageA(h, WM_KEYUP, vk, 0xC0000001);
  ProcessMessages();
}

void Type(TEdit* e, const std::string& text) {
  // The cast keeps a character above 127 from being sign-extended into a huge WPARAM.
  for (char c : text) SendMessageA(e->Handle, WM_CHAR, (unsigned char)c, 1);
}

void Enter(TEdit* e) { SendMessageA(e->Handle, WM_CHAR, '\r', 1); }

// Drawing y grows upward and pixel y downward, hence the minus. The casts drop the fraction: at
// 100 units a pixel with Left 0, x = 250 gives pixel 2.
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

// An empty list can mean a file that did not open as well as a drawing without records.
std::vector<std::string> Records() {
  std::vector<std::string> out;
  TRecordFile rf = {};
  if (!OpenRecordFile(&rf, WorkFileName, RF_READ)) return out;
  CadRecord r = {};
  char buf[64];
  if (ScanFromStart(&rf))
    while (ReadNextRecord(&rf, &r)) {
      switch (RecType(r)) {
        // This continue belongs to the while loop, so a deleted record skips the push_back below.
        case REC_DELETED: continue;
        case REC_VERTEX:
          std::snprintf(buf, sizeof buf, "V %d %d%s", RecInt(r, 3), RecInt(r, 7),
                        r.bytes[2] == 1 ? "*" : "");
          break;
        case REC_ANGLE: std::snprintf(buf, sizeof buf, "A %g", RecReal(r)); break;
        case REC_VALUE: std::snprintf(buf, sizeof buf, "R %g", RecReal(r)); break;
        case REC_TEXT:
          std::snprintf(buf, sizeof buf, "T %.*s", r.bytes[2] > 8 ? 8 : r.bytes[2],
                        (const char*)r.bytes + 3);
          break;
        default:
          std::snprintf(buf, sizeof buf, "E %d %d %d", RecType(r), r.bytes[3], r.bytes[4]);
      }
      out.push_back(buf);
    }
  CloseRecordFile(&rf);
  return out;
}

void ExactView(int32_t cx, int32_t cy) {
  cad2form->form->Repaint();  // takes the paint size
  // With an odd pixel count the edge would fall half way between hundreds.
  int32_t pw = ScreenWindow.PaintWidth, ph = ScreenWindow.PaintHeight;
  // For a paint width of 801 the view is 80100 wide and half of it is 40050; moving the centre by
  // 50 puts the left edge at cx - 40000.
  Header.views[0] = {100.0 * pw, cx + (pw % 2) * 50, -cy + (ph % 2) * 50};
  cad2form->form->Repaint();
}

void PressButton(const char* hint) {
  TSpeedButton* b = ButtonWithHint(hint);
  // A failed ASSERT leaves this function but not the test that called it.
  ASSERT_NE(b, nullptr) << hint;
  // The buttons of the pages not shown take no simulated click: their
  // handler runs as a click would run it.
  if (IsWindowVisible(b->Handle)) SendMessageA(b->Handle, BM_CLICK, 0, 0);
  else if (b->OnClick) b->OnClick();
  ProcessMessages();
}

static std::vector<std::function<void(TForm*)>> FormAnswers;

static void AnswerNextForm(TForm* form) {
  if (FormAnswers.empty()) {
    ADD_FAILURE() << "an unexpected form: " << form->Caption();
    form->ModalResult = mrCancel;
    return;
  }
  auto answer = FormAnswers.front();
  // Removed before it runs, so a form opened from within the answer gets the next one in the
  // queue.
  FormAnswers.erase(FormAnswers.begin());
  answer(form);
}

void AnswerForms(std::vector<std::function<void(TForm*)>> answers) {
  FormAnswers = std::move(answers);
  ModalFormHook = AnswerNextForm;
}

void WindowTest::TearDown() {
  EXPECT_TRUE(FormAnswers.empty()) << "forms left unanswered";
  FormAnswers.clear();
  ModalFormHook = nullptr;
}

void FreshDrawing() {
  ASSERT_TRUE(NewWorkFile());
  SelectedCount = 0;
  ToolStack[1]->PendingCommand = 0;
  cad2form->form->Repaint();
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
