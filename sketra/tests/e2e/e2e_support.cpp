/*
 * Finds, reads and drives the windows of a running program from another process, through Win32
 * enumeration and messages. Lookups return null at once when nothing matches, so callers put them
 * inside WaitFor, which polls until the program has caught up. Input is mostly posted, which
 * returns before the program handles it, so a step that depends on its effect has to wait for
 * something visible. What the program leaves on disk is read back through the model's record file
 * functions.
 */
#include "sketra/tests/e2e/e2e_support.h"

#include <chrono>
#include <cstdlib>
#include <thread>

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string ProgramPath() { return Env("QUORLIN_BINARY_DIR") + "/sketra/sketra.exe"; }

// The condition runs on the calling thread about every 50 ms and may store what it found, such as
// a window handle, in the caller's variables. A limit of 5 seconds lasts up to 20 here.
bool WaitFor(const std::function<bool()>& ok, double seconds) {
  // The limits are what a quiet machine needs; a loaded one (the whole test
  // suite beside) gets four times as long.  Only a wait that fails costs it.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(4 * seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (ok()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One more look after the deadline, so a condition that came true during the last sleep still
  // counts.
  return ok();
}

// Sends WM_GETTEXT because GetWindowText does not fetch the text of a control in another process.
// A window that does not answer within two seconds reads as empty, and longer texts are cut to 511
// characters.
std::string TextOf(HWND h) {
  char buf[512] = {};
  SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, (LPARAM)buf, SMTO_ABORTIFHUNG, 2000, nullptr);
  return buf;
}

namespace {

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
  // The title comes last, so only visible windows of the right process and class are sent a
  // message for their text.
  if (pid == f->pid && IsWindowVisible(h) && lstrcmpA(cls, f->cls) == 0 &&
      (!f->title || TextOf(h).rfind(f->title, 0) == 0)) {
    f->h = h;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// Hidden windows are passed over, so null also means "no longer shown"; waits for a dialog to go
// rely on that.
HWND TopWindow(DWORD pid, const char* cls, const char* title) {
  Found f = {pid, cls, title, nullptr};
  EnumWindows(FindTop, (LPARAM)&f);
  return f.h;
}

// The message box of the program with a static text that `text` is (or,
// with `prefix`, begins).
static HWND FindBox(DWORD pid, const std::string& text, bool prefix) {
  struct Ctx {
    DWORD pid;
    const std::string* text;
    bool prefix;
    HWND h;
  } ctx = {pid, &text, prefix, nullptr};
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        Ctx* c = reinterpret_cast<Ctx*>(lp);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        char cls[16] = {};
        GetClassNameA(h, cls, sizeof cls);
        if (pid != c->pid || lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(h)) return TRUE;
        bool match = false;
        // The callbacks capture nothing, so the search and its result flag travel together through
        // the one LPARAM.
        std::pair<Ctx*, bool*> want(c, &match);
        EnumChildWindows(
            h,
            [](HWND k, LPARAM lp2) -> BOOL {
              auto* m = reinterpret_cast<std::pair<Ctx*, bool*>*>(lp2);
              std::string t = TextOf(k);
              if (m->first->prefix ? t.rfind(*m->first->text, 0) == 0 : t == *m->first->text)
                *m->second = true;
              return TRUE;
            },
            (LPARAM)&want);
        if (match) c->h = h;
        return match ? FALSE : TRUE;
      },
      (LPARAM)&ctx);
  return ctx.h;
}

HWND BoxWith(DWORD pid, const std::string& text) { return FindBox(pid, text, false); }

// An empty result means that the box did not come in time or that none of its direct Static
// children starts with the prefix.
std::string BoxTextStartingWith(DWORD pid, const std::string& prefix, double seconds) {
  HWND box = nullptr;
  if (!WaitFor([&] { return (box = FindBox(pid, prefix, true)) != nullptr; }, seconds)) return "";
  HWND k = nullptr;
  while ((k = FindWindowExA(box, k, "Static", nullptr)) != nullptr) {
    std::string t = TextOf(k);
    if (t.rfind(prefix, 0) == 0) return t;
  }
  return "";
}

bool ChooseFile(DWORD pid, const std::string& path, double seconds) {
  // The common file dialog: the name box is a combo box (or, in the older
  // layout, an edit box) of a fixed id.
  HWND dlg = nullptr, name = nullptr;
  std::pair<DWORD, HWND*> ctx(pid, &dlg);
  auto found = [&] {
    dlg = nullptr;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
          auto* c = reinterpret_cast<std::pair<DWORD, HWND*>*>(lp);
          DWORD p = 0;
          GetWindowThreadProcessId(h, &p);
          char cls[16] = {};
          GetClassNameA(h, cls, sizeof cls);
          if (p != c->first || lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(h)) return TRUE;
          // Message boxes have the same window class; the name box's id tells the file dialog from
          // them.
          if (!GetDlgItem(h, 0x47c) && !GetDlgItem(h, 0x480)) return TRUE;
          *c->second = h;
          return FALSE;
        },
        (LPARAM)&ctx);
    return dlg != nullptr;
  };
  if (!WaitFor(found, seconds)) return false;
  name = GetDlgItem(dlg, 0x47c);
  if (name) {
    HWND edit = FindWindowExA(name, nullptr, "Edit", nullptr);
    if (edit) name = edit;
  } else {
    name = GetDlgItem(dlg, 0x480);
  }
  char full[MAX_PATH] = {};
  // Made absolute against this process's current directory, since the dialog may be showing
  // another folder.
  GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // Sent, not posted: the name is in place before the click on OK is queued.
  SendMessageA(name, WM_SETTEXT, 0, (LPARAM)full);
  PostMessageA(GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);
  return WaitFor([&] { return !IsWindow(dlg) || !IsWindowVisible(dlg); }, 5);
}

// Waits for the box with `text`, presses its button and waits for it to go.
bool Answer(DWORD pid, const std::string& text, const char* button, double seconds) {
  HWND box = nullptr;
  if (!WaitFor([&] { return (box = BoxWith(pid, text)) != nullptr; }, seconds)) return false;
  // The caption is matched with its mnemonic mark, so callers pass "&No" and not "No".
  HWND b = FindWindowExA(box, nullptr, "Button", button);
  if (!b) return false;
  PostMessageA(b, BM_CLICK, 0, 0);
  return WaitFor([&] { return BoxWith(pid, text) == nullptr; }, 5);
}

// The first window below `parent` that `match` accepts.
static HWND FindChild(HWND parent, const std::function<bool(HWND)>& match) {
  // The pair carries the predicate in and the first match out; EnumChildWindows also goes into
  // nested children, so controls on panels are found.
  std::pair<const std::function<bool(HWND)>*, HWND> ctx(&match, nullptr);
  EnumChildWindows(
      parent,
      [](HWND h, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<std::pair<const std::function<bool(HWND)>*, HWND>*>(lp);
        if (!(*c->first)(h)) return TRUE;
        c->second = h;
        return FALSE;
      },
      (LPARAM)&ctx);
  return ctx.second;
}

static bool OfClass(HWND h, const char* cls) {
  char k[64] = {};
  GetClassNameA(h, k, sizeof k);
  return lstrcmpiA(k, cls) == 0;
}

HWND ChildOfClass(HWND parent, const char* cls, int index) {
  // The index counts down on windows of the class only, because && skips the decrement for others.
  // With index 1 the first Edit compares 1 and is refused, the second compares 0 and is taken.
  return FindChild(parent, [&](HWND h) { return OfClass(h, cls) && index-- == 0; });
}

HWND ChildWithText(HWND parent, const char* cls, const std::string& text) {
  return FindChild(parent, [&](HWND h) { return OfClass(h, cls) && TextOf(h) == text; });
}

bool StartPastAbout(Program* p, const std::string& args) {
  if (!p->Start(args)) return false;
  DWORD pid = p->pi.dwProcessId;
  HWND about = nullptr;
  if (!WaitFor([&] { return (about = TopWindow(pid, "SketraForm", "About Sketra")) != nullptr; }, 10))
    return false;
  HWND ok = ChildWithText(about, "Button", "OK");
  if (!ok) return false;
  PostMessageA(ok, BM_CLICK, 0, 0);
  return WaitFor([&] { return TopWindow(pid, "SketraForm", "About Sketra") == nullptr; }, 5);
}

void Screenshot(const std::string& name) {
  // ImageMagick on the test's own X display; Wine starts Unix programs too.
  std::string cmd = "/usr/bin/import -window root " + name;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    // Waits so that the picture can be read on return; a failed grab is not reported, so readers
    // check the file themselves.
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
}

std::string LastExitPath() {
  char dir[MAX_PATH] = {};
  GetTempPathA(sizeof dir, dir);
  // GetTempPathA ends the folder with a backslash, so the name follows directly.
  return std::string(dir) + "SKE3.TMP";
}


// A file that cannot be opened gives an empty list, the same as one with no live records.
std::vector<CadRecord> LastExitRecords() {
  std::vector<CadRecord> out;
  TRecordFile rf = {};
  std::string name = LastExitPath();
  if (!OpenRecordFile(&rf, name.c_str(), RF_READ)) return out;
  CadRecord r = {};
  if (ScanFromStart(&rf))
    while (ReadNextRecord(&rf, &r))
      if (RecType(r) != REC_DELETED) out.push_back(r);
  CloseRecordFile(&rf);
  return out;
}

void PostClick(HWND w, UINT down, int x, int y) {
  PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  PostMessageA(w, down, down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
  // The button-up message is numbered one above its button-down: WM_LBUTTONDOWN 0x201 gives 0x202,
  // WM_RBUTTONDOWN 0x204 gives 0x205.
  PostMessageA(w, down + 1, 0, MAKELPARAM(x, y));
}

void TypeInto(HWND w, const std::string& keys) {
  // The cast keeps characters above 127 from being sign-extended in the WPARAM.
  for (char c : keys) PostMessageA(w, WM_CHAR, (unsigned char)c, 1);
}

void PressKey(HWND w, WORD key) {
  PostMessageA(w, WM_KEYDOWN, key, 1);
  PostMessageA(w, WM_KEYUP, key, 0xC0000001);
}

// GetFocus sees only the caller's own thread, so the program's main thread is asked instead. Focus
// moves after the posted key is handled, so callers wait for it.
HWND FocusOf(const Program& p) {
  GUITHREADINFO gi = {};
  gi.cbSize = sizeof gi;
  return GetGUIThreadInfo(p.pi.dwThreadId, &gi) ? gi.hwndFocus : nullptr;
}

bool OpenMenu(HWND main, char mnemonic) {
  PostMessageA(main, WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)mnemonic);
  return WaitFor([] { return FindWindowA("#32768", nullptr) != nullptr; }, 5);
}

// True means the clicks were posted, not that the line exists yet. For 200,300 to 500,300 the two
// right clicks land at 600,400.
bool DrawLine(HWND main, int x0, int y0, int x1, int y1) {
  HWND line = ChildWithText(main, "Button", "Line");  // a tool button's text is its hint
  if (!line) return false;
  PostMessageA(line, BM_CLICK, 0, 0);
  // Posted messages reach the program in order: the tool is there first.
  PostClick(main, WM_LBUTTONDOWN, x0, y0);
  PostClick(main, WM_LBUTTONDOWN, x1, y1);
  PostClick(main, WM_RBUTTONDOWN, x1 + 100, y1 + 100);
  PostClick(main, WM_RBUTTONDOWN, x1 + 100, y1 + 100);
  return true;
}

std::string TypesOf(const std::vector<CadRecord>& records) {
  std::string out;
  // Types 1, 1 and 3 give "1 1 3"; no records give an empty string.
  for (const CadRecord& r : records) out += (out.empty() ? "" : " ") + std::to_string(RecType(r));
  return out;
}

// For a drawing with unsaved changes: when no question comes, Answer times out and the result is
// false.
bool Program::CloseWithoutSaving() {
  PostMessageA(main, WM_CLOSE, 0, 0);
  return Answer(pi.dwProcessId, kClose, "&No") && Ended(10);
}
