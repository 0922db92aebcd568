// Helpers of the tests that start sketra.exe as a user starts it, find its
// windows and drive them with posted input messages from this process.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "sketra/store/cadfile.h"

std::string Env(const char* name);
std::string ProgramPath();
bool WaitFor(const std::function<bool()>& ok, double seconds);
std::string TextOf(HWND h);
// The visible top window of the process with that class whose title starts
// with `title` (null: any title).
HWND TopWindow(DWORD pid, const char* cls, const char* title = nullptr);
// The message box of the program whose static text is `text`.
HWND BoxWith(DWORD pid, const std::string& text);
// Waits for a box of the program with a text beginning with `prefix` and
// gives that text ("" when none came).
std::string BoxTextStartingWith(DWORD pid, const std::string& prefix, double seconds = 5);
// Waits for the program's common file dialog, types `path` (made absolute)
// as the file name and presses its OK button.
bool ChooseFile(DWORD pid, const std::string& path, double seconds = 10);
// Waits for the box with `text`, presses its button and waits for it to go.
bool Answer(DWORD pid, const std::string& text, const char* button, double seconds = 5);
HWND ChildOfClass(HWND parent, const char* cls, int index);
// The first window below `parent` of that class with that text.
HWND ChildWithText(HWND parent, const char* cls, const std::string& text);
void Screenshot(const std::string& name);
std::string LastExitPath();
// The live records (deleted ones left out) of the drawing the last exit left.
std::vector<CadRecord> LastExitRecords();
// The record types in order, "1 1 7 ..." (a line: two vertices and its end).
std::string TypesOf(const std::vector<CadRecord>& records);
// Characters typed into the window, one WM_CHAR each ("\r" is Enter).
void TypeInto(HWND w, const std::string& keys);
// A key pressed and let go in the window (Tab, Enter, the arrows).
void PressKey(HWND w, WORD key);
// Pointer move, button down and up at a pixel of the window (down is
// WM_LBUTTONDOWN or WM_RBUTTONDOWN).
void PostClick(HWND w, UINT down, int x, int y);

// Opens the main menu's menu of that mnemonic ('f' File) as Alt and the
// letter do; true when it shows.
bool OpenMenu(HWND main, char mnemonic);

// The Line tool button, a line from one pixel to the other, a right click
// that stores it and one that ends the tool.
bool DrawLine(HWND main, int x0, int y0, int x1, int y1);

constexpr char kClose[] = "Do You Wish To Save Changes?";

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
  // Closes the main window, answers No to the save question (the drawing
  // is kept for Undo Last Exit) and waits for the end.
  bool CloseWithoutSaving();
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

// The window that has the keyboard in the program's thread.
HWND FocusOf(const Program& p);

// Starts the program and closes the About box of its first paint with OK.
bool StartPastAbout(Program* p, const std::string& args);
