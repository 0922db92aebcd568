// sketra.exe with a plot file or "/p" on its command line: the plot is
// imported into a new drawing, and the print goes through the printer
// settings and cancel dialogs, whose real buttons are pressed from here.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "sketra/display/LineData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/e2e/e2e_support.h"

namespace {

// Waits for the program's dialog form with that caption and presses its
// button.
bool Press(DWORD pid, const char* caption, const char* button, double seconds = 10) {
  HWND dlg = nullptr;
  if (!WaitFor([&] { return (dlg = TopWindow(pid, "SketraForm", caption)) != nullptr; }, seconds))
    return false;
  HWND b = ChildWithText(dlg, "Button", button);
  if (!b) return false;
  PostMessageA(b, BM_CLICK, 0, 0);
  return WaitFor([&] { return TopWindow(pid, "SketraForm", caption) == nullptr; }, 5);
}


TEST(CommandLine, APlotFileIsImportedIntoANewDrawing) {
  FILE* f = std::fopen("e2e_plot.plt", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("IN\r\nSP1\r\nPU0,0\r\nPD1016,0,1016,1016\r\nPU\r\nPU2032,0\r\nCI508\r\n", f);
  std::fclose(f);
  DeleteFileA(LastExitPath().c_str());
  Program p;
  ASSERT_TRUE(p.Start("e2e_plot.plt"));
  DWORD pid = p.pi.dwProcessId;
  // Closing with No leaves the drawing as it stands in the last-exit file.
  ASSERT_TRUE(WaitFor([pid] { return TopWindow(pid, "SketraForm", "About Sketra") == nullptr; }, 12));
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  ASSERT_TRUE(Answer(pid, kClose, "&No", 10));
  ASSERT_TRUE(p.Ended(10));
  std::vector<std::string> recs;
  TRecordFile rf = {};
  ASSERT_TRUE(OpenRecordFile(&rf, LastExitPath().c_str(), RF_READ));
  CadRecord r = {};
  if (ScanFromStart(&rf))
    while (ReadNextRecord(&rf, &r)) {
      char buf[64];
      if (RecType(r) == REC_VERTEX) std::snprintf(buf, sizeof buf, "V %d %d", RecInt(r, 3), RecInt(r, 7));
      else if (RecType(r) == REC_VALUE) std::snprintf(buf, sizeof buf, "R %g", RecReal(r));
      else std::snprintf(buf, sizeof buf, "E %d", RecType(r));
      recs.push_back(buf);
    }
  CloseRecordFile(&rf);
  EXPECT_EQ(recs, (std::vector<std::string>{"V 0 0", "V 10000 0", "V 10000 10000", "E 7",
                                            "V 20000 0", "R 5000", "E 19"}));
}

TEST(CommandLine, PrintGoesThroughTheSettingsAndTheCancelBox) {
  StartDrawingModel();
  PrepareWorkFile();
  AppendLine(20000, 20000, 90000, 60000, 1);
  SaveDrawing("e2e_print.cad");
  EraseWorkFile();
  EraseCopyBuffer();
  Program p;
  ASSERT_TRUE(p.Start("/p e2e_print.cad"));
  DWORD pid = p.pi.dwProcessId;
  // After the About box, the first paint runs the print command once.
  ASSERT_TRUE(WaitFor([pid] { return TopWindow(pid, "SketraForm", "Sketra : Printer Settings") != nullptr; }, 15));
  Screenshot("sketra_print_settings.png");
  ASSERT_TRUE(Press(pid, "Sketra : Printer Settings", "Print Now"));
  ASSERT_TRUE(WaitFor([pid] { return TopWindow(pid, "SketraForm", "Sketra : Cancel Print?") != nullptr; }, 5));
  Screenshot("sketra_cancel_print.png");
  ASSERT_TRUE(Press(pid, "Sketra : Cancel Print?", "Cancel"));
  ASSERT_TRUE(Answer(pid, "Print Canceled", "OK"));

  // Again from the "Print" button, the cancel box left alone: the print
  // goes on and finds no printer.
  // A tool button's window text is its hint.
  HWND print = ChildWithText(p.main, "Button", "Print");
  ASSERT_NE(print, nullptr);
  PostMessageA(print, BM_CLICK, 0, 0);
  ASSERT_TRUE(Press(pid, "Sketra : Printer Settings", "Print Now"));
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([pid] { return TopWindow(pid, "SketraForm", "Sketra : Cancel Print?") != nullptr; }, 5));
  ASSERT_TRUE(Answer(pid, "No printer is installed.", "OK", 10));
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GT(waited, 4.0);
  EXPECT_FALSE(p.Ended(0.2));
  // Printing changes nothing: the close asks nothing.
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(p.Ended(10));
}

// Opens every working file of the temporary folder for this process alone
// (the last-exit file left out), so that the program cannot open one.
std::vector<HANDLE> LockWorkFiles() {
  std::vector<HANDLE> held;
  char dir[MAX_PATH] = {};
  GetTempPathA(sizeof dir, dir);
  WIN32_FIND_DATAA fd = {};
  HANDLE find = FindFirstFileA((std::string(dir) + "SKE*.TMP").c_str(), &fd);
  if (find == INVALID_HANDLE_VALUE) return held;
  do {
    if (lstrcmpiA(fd.cFileName, "SKE3.TMP") == 0) continue;
    HANDLE h = CreateFileA((std::string(dir) + fd.cFileName).c_str(), GENERIC_READ, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) held.push_back(h);
  } while (FindNextFileA(find, &fd));
  FindClose(find);
  return held;
}

TEST(WorkFile, ANewDrawingThatCannotBeMadeIsReportedWithTheSystemsText) {
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  DWORD pid = p.pi.dwProcessId;
  std::vector<HANDLE> held = LockWorkFiles();
  ASSERT_FALSE(held.empty());
  // File > New from the keyboard.
  ASSERT_TRUE(OpenMenu(p.main, 'f'));
  PostMessageA(p.main, WM_CHAR, 'n', 1);
  ASSERT_TRUE(Answer(pid, "Drawing Will Be Cleared of All Entities", "OK"));
  // The repaint as the question closes cannot open the working file either,
  // and may say so first.
  std::string report = BoxTextStartingWith(pid, "Cannot ");
  if (report.rfind("Cannot open the working file", 0) == 0) {
    ASSERT_TRUE(Answer(pid, report, "OK"));
    report = BoxTextStartingWith(pid, "Cannot create the working file");
  }
  ASSERT_EQ(report.rfind("Cannot create the working file", 0), 0u) << report;
  for (HANDLE h : held) CloseHandle(h);
  std::string lower = report;
  for (char& c : lower) c = (char)std::tolower((unsigned char)c);
  size_t reason = lower.find(".tmp: ");  // the name, then the system's reason
  ASSERT_NE(reason, std::string::npos) << report;
  EXPECT_GT(report.size(), reason + 6) << report;
  ASSERT_TRUE(Answer(pid, report, "OK"));
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(p.Ended(10));
}

// A drawing pass that cannot open the working file (here the repaint of the
// uncovered window) ends with the system's text for it, told once; the next
// repaint after the file is free again draws without a word.
TEST(WorkFile, APassThatCannotOpenTheWorkingFileIsReportedOnce) {
  Program p;
  ASSERT_TRUE(StartPastAbout(&p, ""));
  DWORD pid = p.pi.dwProcessId;
  std::vector<HANDLE> held = LockWorkFiles();
  ASSERT_FALSE(held.empty());
  // The window uncovered: its repaint is a pass over the drawing.
  InvalidateRect(p.main, nullptr, TRUE);
  std::string report = BoxTextStartingWith(pid, "Cannot open the working file");
  ASSERT_FALSE(report.empty());
  std::string lower = report;
  for (char& c : lower) c = (char)std::tolower((unsigned char)c);
  size_t reason = lower.find(".tmp: ");  // the name, then the system's reason
  ASSERT_NE(reason, std::string::npos) << report;
  ASSERT_TRUE(Answer(pid, report, "OK"));
  // The repaints behind the box gave no second one.
  EXPECT_TRUE(BoxTextStartingWith(pid, "Cannot open", 0.5).empty());
  for (HANDLE h : held) CloseHandle(h);
  ASSERT_TRUE(OpenMenu(p.main, 'w'));
  PostMessageA(p.main, WM_CHAR, 'r', 1);   // Window > Repaint
  EXPECT_TRUE(BoxTextStartingWith(pid, "Cannot open", 0.5).empty());
  PostMessageA(p.main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(p.Ended(10));
}

}  // namespace
