// File > Open of sketra.exe through its real file dialog: a damaged file is
// refused and never becomes the file Save writes to, and a drawing only
// opened closes without the save question.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sketra/display/LineData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/e2e/e2e_support.h"

namespace {

std::vector<char> Bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& name, const std::vector<char>& b) {
  std::ofstream(name, std::ios::binary).write(b.data(), (std::streamsize)b.size());
}

class SketraOpen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One line; the damaged copy ends inside its header.
    StartDrawingModel();
    PrepareWorkFile();
    AppendLine(20000, 20000, 90000, 60000, 1);
    SaveDrawing("e2e_open_good.cad");
    EraseWorkFile();
    EraseCopyBuffer();
    std::vector<char> b = Bytes("e2e_open_good.cad");
    b.resize(1500);
    WriteBytes("e2e_open_damaged.cad", b);
  }
  void ClickOpen(const Program& p) {
    HWND open = ChildWithText(p.main, "Button", "Open a different drawing");
    ASSERT_NE(open, nullptr);
    PostMessageA(open, BM_CLICK, 0, 0);
  }
};

TEST_F(SketraOpen, ARefusedFileKeepsTheOldNameSoSaveWritesTheOldFile) {
  std::vector<char> damaged = Bytes("e2e_open_damaged.cad");
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, "e2e_open_good.cad"));
  DWORD pid = p.pi.dwProcessId;
  ClickOpen(p);
  ASSERT_TRUE(ChooseFile(pid, "e2e_open_damaged.cad"));
  std::string refusal = BoxTextStartingWith(pid, "Cannot open");
  EXPECT_NE(refusal.find("e2e_open_damaged.cad"), std::string::npos) << refusal;
  ASSERT_TRUE(Answer(pid, refusal, "OK"));
  std::string title = TextOf(p.main);
  EXPECT_NE(title.find("e2e_open_good.cad"), std::string::npos) << title;
  EXPECT_EQ(title.find("damaged"), std::string::npos) << title;

  HWND save = ChildWithText(p.main, "Button", "Save");
  ASSERT_NE(save, nullptr);
  PostMessageA(save, BM_CLICK, 0, 0);
  std::string saved = BoxTextStartingWith(pid, "Drawing ");
  EXPECT_NE(saved.find("e2e_open_good.cad"), std::string::npos) << saved;
  ASSERT_TRUE(Answer(pid, saved, "OK"));
  EXPECT_TRUE(Bytes("e2e_open_damaged.cad") == damaged) << "the refused file was written over";
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(p.Ended(10));
}

// The program's own message boxes and file dialogs only cover the window:
// closing one is no new activation, so the title keeps the name that Save As
// or Open has just put into it.
TEST_F(SketraOpen, TheTitleKeepsTheNameThroughTheBoxesOfSaveAsAndOfARefusedOpen) {
  DeleteFileA("e2e_open_saved_as.cad");
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, "e2e_open_good.cad"));
  DWORD pid = p.pi.dwProcessId;
  // Everything the program was sent before this has been handled.
  auto settled = [&] {
    DWORD_PTR r = 0;
    return SendMessageTimeoutA(p.main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &r) != 0;
  };
  HWND save_as = ChildWithText(p.main, "Button", "Save As");
  ASSERT_NE(save_as, nullptr);
  PostMessageA(save_as, BM_CLICK, 0, 0);
  ASSERT_TRUE(ChooseFile(pid, "e2e_open_saved_as.cad"));
  std::string saved;
  ASSERT_TRUE(WaitFor([&] {
    HWND box = TopWindow(pid, "#32770", "Drawing Saved!");
    HWND text = box ? FindWindowExA(box, nullptr, "Static", nullptr) : nullptr;
    while (text && TextOf(text).empty()) text = FindWindowExA(box, text, "Static", nullptr);
    if (text) saved = TextOf(text);
    return !saved.empty();
  }, 10));
  EXPECT_NE(saved.find("e2e_open_saved_as.cad"), std::string::npos) << saved;
  ASSERT_TRUE(Answer(pid, saved, "OK"));
  ASSERT_TRUE(settled());
  std::string title = TextOf(p.main);
  EXPECT_EQ(title.rfind("Sketra ", 0), 0u) << title;
  EXPECT_EQ(title.rfind("Sketra v", 0), std::string::npos) << title;
  EXPECT_NE(title.find("e2e_open_saved_as.cad"), std::string::npos) << title;

  HWND open = ChildWithText(p.main, "Button", "Open a different drawing");
  ASSERT_NE(open, nullptr);
  PostMessageA(open, BM_CLICK, 0, 0);
  ASSERT_TRUE(ChooseFile(pid, "e2e_open_damaged.cad"));
  std::string refusal = BoxTextStartingWith(pid, "Cannot open");
  ASSERT_FALSE(refusal.empty());
  ASSERT_TRUE(Answer(pid, refusal, "OK"));
  ASSERT_TRUE(settled());
  title = TextOf(p.main);
  EXPECT_EQ(title.rfind("Sketra v2.03b ", 0), 0u) << title;
  EXPECT_NE(title.find("e2e_open_saved_as.cad"), std::string::npos) << title;
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(p.Ended(10));
  DeleteFileA("e2e_open_saved_as.cad");
}

TEST_F(SketraOpen, ADrawingOnlyOpenedClosesWithoutTheSaveQuestion) {
  // An earlier run's last exit, which a close with nothing to lose keeps.
  std::vector<char> kept = Bytes("e2e_open_good.cad");
  WriteBytes(LastExitPath(), kept);
  for (const char* args : {"e2e_open_good.cad", ""}) {
    SCOPED_TRACE(std::string("started with \"") + args + "\"");
    Program p;
    ASSERT_TRUE(StartPastAbout(&p, args));
    DWORD pid = p.pi.dwProcessId;
    if (!*args) {
      ClickOpen(p);
      ASSERT_TRUE(ChooseFile(pid, "e2e_open_good.cad"));
    }
    PostMessageA(p.main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(p.Ended(5));
    EXPECT_EQ(BoxWith(pid, kClose), nullptr);
  }
  EXPECT_TRUE(Bytes(LastExitPath()) == kept) << "the last exit was replaced";
}

}  // namespace
