// forms: the drafting program's small class layer over real Win32 windows.
//
// Owns the application object (its message loop, hint pause, the menu
// shortcuts of the active form), the registered cursors, and the hook that
// answers message boxes in tests.  Promises:
//  - every control is a real Win32 window (a paint box is not: it is an
//    area of its form, drawn on the form's own canvas, as the program's
//    drawing code expects), created at construction under its parent;
//  - setting a property in code fires the event a user's change would:
//    an edit's Text fires OnChange, a check box's or radio button's
//    Checked fires OnClick; setting ItemIndex of a list or combo box fires
//    nothing (only the user's choice fires OnChange / OnClick);
//  - menu shortcuts run from the message loop, except that the plain
//    editing keys (Del, Home, End, Page Up/Down, arrows) stay with a focused
//    edit box once the user has typed into it (its modified mark; setting
//    the text from code clears it);
//  - a modal box or dialog never blocks a test: with MessageAnswerHook set,
//    every message box returns what the hook says without showing.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sketra/display/windraw.h"

typedef std::function<void()> TNotifyEvent;
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum : uint32_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
typedef uint32_t TShiftState;
enum TBevelCut { bvNone, bvLowered, bvRaised };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// Modal results, with the values of the system's button ids.
enum : int { mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrYes = IDYES, mrNo = IDNO };

constexpr uint32_t clWhite = 0xFFFFFF;
constexpr uint32_t clAqua = 0xFFFF00;
constexpr uint32_t clBtnFace = 0x80000000 | COLOR_BTNFACE;   // system colours as VCL marks them
constexpr uint32_t clMenu = 0x80000000 | COLOR_MENU;
constexpr uint32_t clGrayText = 0x80000000 | COLOR_GRAYTEXT;
COLORREF ColorToRGB(uint32_t colour);

class TForm;

class TControl {
 public:
  explicit TControl(TControl* parent);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  HWND Handle = nullptr;  // null for a graphic control (paint box)
  TControl* Parent = nullptr;
  std::vector<TControl*> Controls;
  std::string Name;
  std::string Hint;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TAlign Align = alNone;
  int HelpContext = 0;
  TNotifyEvent OnClick;

  void SetBounds(int left, int top, int width, int height);
  void SetAlign(TAlign align);
  virtual void SetVisible(bool on);
  bool Visible() const { return visible_; }
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  void SetColor(uint32_t colour);
  uint32_t Color() const { return colour_; }
  void SetCaption(const std::string& text);
  std::string Caption() const;
  void SetFont(const char* face, int points, bool bold = false);
  void SetFocus();
  bool Focused() const;
  TForm* OwnerForm();
  // Lays out the aligned children inside the client area (VCL order: top,
  // bottom, left, right, client).
  void Realign();

  // Notification hooks, called by the parent window's procedure.
  virtual void Command(int code) { (void)code; }
  virtual HBRUSH CtlColor(HDC dc);
  virtual bool Notify(NMHDR* hdr) { (void)hdr; return false; }
  virtual void DrawItem(DRAWITEMSTRUCT* di) { (void)di; }

 protected:
  void CreateHandle(const char* cls, const char* text, DWORD style, DWORD exstyle = 0);
  void Subclass();
  virtual LRESULT SubclassProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT CallOld(UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK SubclassThunk(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  virtual void Moved() {}

  bool visible_ = true, enabled_ = true;
  uint32_t colour_ = clBtnFace;
  HBRUSH brush_ = nullptr;
  HFONT font_ = nullptr;
  WNDPROC old_proc_ = nullptr;
};

TControl* ControlOf(HWND h);

// Window procedure shared by forms and panels: routes the notifications of
// child controls back to their objects.
LRESULT RouteChildMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled);

class TPanel : public TControl {
 public:
  explicit TPanel(TControl* parent);
  TBevelCut BevelInner = bvNone, BevelOuter = bvRaised;
  int BevelWidth = 1;
  void Paint(HDC dc);
};

class TLabel : public TControl {
 public:
  TLabel(TControl* parent, const char* caption);
};

class TButton : public TControl {
 public:
  TButton(TControl* parent, const char* caption, bool tab_stop = true);
  int ModalResult = mrNone;
  // In a dialog form, Enter presses the default button and Esc the cancel
  // button (unless a button has the focus: Enter presses that one).
  bool Default = false, Cancel = false;
  TNotifyEvent OnEnter;  // the button receives the focus
  void Command(int code) override;
  void Click();
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TControl* parent, const char* caption, bool tab_stop = true);
  bool Checked() const;
  void SetChecked(bool on);  // fires OnClick
  void Command(int code) override;
};

class TRadioButton : public TCheckBox {
 public:
  TRadioButton(TControl* parent, const char* caption, bool first_of_group);
};

class TGroupBox : public TControl {
 public:
  TGroupBox(TControl* parent, const char* caption);
};

class TEdit : public TControl {
 public:
  explicit TEdit(TControl* parent);
  // OnKeyPress may change the key or set it to 0 to drop it.
  std::function<void(char* key)> OnKeyPress;
  TNotifyEvent OnChange, OnEnter;
  TNotifyEvent OnExit;  // the edit loses the focus
  std::string Text() const;
  void SetText(const std::string& text);  // fires OnChange
  // The keyboard in the box with its whole text selected: what is typed
  // next replaces the value shown.
  void FocusSelected();
  void SetReadOnly(bool on);
  bool ReadOnly() const;
  void SetMaxLength(int n);
  bool Modified() const;
  void SetModified(bool on);
  void Command(int code) override;
  HBRUSH CtlColor(HDC dc) override;

 protected:
  LRESULT SubclassProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

class TStrings {
 public:
  explicit TStrings(TControl* owner, bool combo) : owner_(owner), combo_(combo) {}
  void Add(const std::string& s);
  void Clear();
  int Count() const;
  std::string operator[](int i) const;

 private:
  TControl* owner_;
  bool combo_;
};

class TComboBox : public TControl {
 public:
  TComboBox(TControl* parent, bool drop_down_list);
  TStrings Items;
  TNotifyEvent OnChange;
  int ItemIndex() const;
  void SetItemIndex(int i);  // fires nothing
  std::string Text() const;
  void Command(int code) override;
};

class TListBox : public TControl {
 public:
  explicit TListBox(TControl* parent);
  TStrings Items;
  int ItemIndex() const;
  void SetItemIndex(int i);  // fires nothing
  void Command(int code) override;
};

class TScrollBar : public TControl {
 public:
  TScrollBar(TControl* parent, bool vertical);
  TNotifyEvent OnChange;
  int Cursor = 0;  // a registered cursor number shown over the bar, 0 the system's
  int Position() const;
  void SetPosition(int v);  // fires nothing
  void SetRange(int lo, int hi);
  void Scroll(int code);    // WM_HSCROLL / WM_VSCROLL from the parent
 protected:
  LRESULT SubclassProc(UINT msg, WPARAM wp, LPARAM lp) override;
 private:
  bool vertical_;
};

class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TControl* parent);
  void SetPanelWidths(const std::vector<int>& widths);
  void SetPanelText(int i, const std::string& text);
  std::string PanelText(int i) const;
 private:
  std::vector<std::string> texts_;
};

// A speed button: a flat button with a two-state picture (enabled, greyed)
// and a hint shown as a tooltip.
class TSpeedButton : public TControl {
 public:
  TSpeedButton(TControl* parent, const char* glyph_resource, const char* hint);
  ~TSpeedButton() override;
  void Command(int code) override;
  void DrawItem(DRAWITEMSTRUCT* di) override;
 private:
  HBITMAP glyph_ = nullptr;
};

// A tabbed notebook: a tab strip whose pages are panels; the page of the
// chosen tab is shown.
class TTabbedNotebook : public TControl {
 public:
  explicit TTabbedNotebook(TControl* parent);
  TPanel* AddPage(const char* caption);
  int PageIndex() const;
  void SetPageIndex(int i);
  bool Notify(NMHDR* hdr) override;
  std::vector<TPanel*> Pages;
 protected:
  void Moved() override;
};

// An area of a form painted on the form's canvas.
class TPaintBox : public TControl {
 public:
  explicit TPaintBox(TControl* parent);
  TNotifyEvent OnPaint;
  std::function<void(TMouseButton, TShiftState, int, int)> OnMouseDown;
  std::function<void(TShiftState, int, int)> OnMouseMove;
  int Cursor = 0;  // a registered cursor number, 0 the arrow
  void SetVisible(bool on) override;
};

class TImage : public TControl {
 public:
  TImage(TControl* parent, const char* bitmap_resource);
  ~TImage() override;
 private:
  HBITMAP bmp_ = nullptr;
};

class TTimer {
 public:
  TTimer();
  ~TTimer();
  TNotifyEvent OnTimer;
  void SetInterval(unsigned ms);
  void SetEnabled(bool on);
  bool Enabled() const { return id_ != 0; }
 private:
  unsigned interval_ = 1000;
  UINT_PTR id_ = 0;
};

// ---- menus -----------------------------------------------------------------

uint32_t ShortCut(WORD key, TShiftState shift);

class TMainMenu;
class TMenuItem {
 public:
  TMenuItem(TMenuItem* parent, const char* caption, TNotifyEvent on_click = nullptr,
            uint32_t shortcut = 0);
  ~TMenuItem();
  std::string Caption, Name;
  TNotifyEvent OnClick;
  uint32_t Shortcut = 0;
  int HelpContext = 0;
  std::vector<TMenuItem*> Items;
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  void SetVisible(bool on);
  bool Visible() const { return visible_; }
  void SetCaption(const std::string& c);
  UINT Id() const { return id_; }
  TMainMenu* Menu = nullptr;
 private:
  friend class TMainMenu;
  bool enabled_ = true, visible_ = true;
  UINT id_ = 0;
};

class TMainMenu {
 public:
  TMainMenu();
  ~TMainMenu();
  TMenuItem Root;
  HMENU Handle = nullptr;
  HWND Window = nullptr;
  void Rebuild();  // after items were added, shown or hidden
  TMenuItem* FindById(UINT id);
  TMenuItem* FindShortcut(uint32_t shortcut);
  TMenuItem* FindCaption(const std::string& caption);
 private:
  void Fill(HMENU m, TMenuItem* item);
};

// ---- forms -----------------------------------------------------------------

class TForm : public TControl {
 public:
  TForm(const char* caption, int left, int top, int width, int height);
  ~TForm() override;
  TMainMenu* Menu = nullptr;
  bool KeyPreview = false;
  TWindowState WindowState = wsNormal;
  int ModalResult = mrNone;
  // OnActivate runs when the form becomes the active window, coming from
  // another form or another program; not when a message box or a common
  // dialog that the program showed over it closes.
  TNotifyEvent OnActivate, OnShow, OnPaint;
  std::function<void(bool* can_close)> OnCloseQuery;
  std::function<void(WORD* key, TShiftState shift)> OnKeyDown;
  std::vector<TPaintBox*> PaintBoxes;

  void SetMenu(TMainMenu* menu);
  void Show();
  void Hide();
  void Close();          // runs OnCloseQuery
  int ShowModal();       // a nested loop until ModalResult is set or the form closes
  void Repaint();        // invalidate and paint at once
  TCanvas* Canvas();     // the form's own device context (class DC)
  // A dialog's frame: caption and system menu only, not sizable, with a
  // client area of the size given.
  void SetDialogFrame(int client_width, int client_height);
  HCURSOR FormCursor = nullptr;

  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp);
 private:
  TPaintBox* PaintBoxAt(int x, int y);
  TCanvas canvas_ = {};
  bool modal_ = false;
  bool left_for_box_ = false;  // the activation went to a system box of this thread
};

// ---- application -----------------------------------------------------------

struct TApplication {
  std::string Title;
  std::string HelpFile;
  unsigned HintPause = 500;
  TForm* MainForm = nullptr;
  bool Terminated = false;
  HWND ToolTip = nullptr;
};
extern TApplication Application;
void ApplicationInitialize();
// One message through the loop: key preview, menu shortcuts, dispatch.
// False when WM_QUIT arrived.
bool ProcessMessage(const MSG& m);
void ApplicationRun();
void ProcessMessages();  // handles every waiting message, then returns
void Minimize();
void AddHint(TControl* c);
void SetHintPause(unsigned ms);

// ---- screen cursors ----------------------------------------------------------

void RegisterCursor(int number, HCURSOR c);
HCURSOR CursorOf(int number);  // 0 or unknown: the arrow

// ---- message boxes -----------------------------------------------------------

// Answers instead of a person while set: gets the text, the caption and
// the MB_ button flags; returns the id of the button pressed.
typedef int (*TMessageAnswer)(const char* text, const char* caption, unsigned buttons);
extern TMessageAnswer MessageAnswerHook;
// Called by ShowModal once the form is shown (its OnShow has run), before
// the modal loop starts: a test fills the form's controls and presses a
// button, or posts the keys it wants the loop to handle.
typedef void (*TModalAnswer)(TForm* form);
extern TModalAnswer ModalFormHook;
int MessageBoxOf(const char* text, const char* caption, unsigned flags);
int MessageDlgConfirm(const char* text, unsigned buttons);  // caption "Confirm"
// The input box: a modal form with the caption, the prompt, an edit holding
// *text, OK and Cancel; true and the edited text after OK.  Tests answer it
// through ModalFormHook like any form (its edit is its only TEdit).
bool InputQuery(const std::string& caption, const std::string& prompt, std::string* text);

// ---- common dialogs, printer, clipboard --------------------------------------

struct TFileDialog {
  std::string Title, FileName, Filter, DefaultExt;
  int FilterIndex = 1;
  bool save = false;
  bool Execute(HWND owner);
};
// Answers file dialogs in tests: returns false for Cancel, else sets *name.
typedef bool (*TFileAnswer)(const char* title, bool save, std::string* name);
extern TFileAnswer FileAnswerHook;

// The printer: a printer DC from the default printer or the printer setup.
struct TPrinter {
  HDC Handle = nullptr;
  int PageWidth = 0, PageHeight = 0;
  bool Printing = false;
  std::string Title;
};
extern TPrinter Printer;
bool PrinterAvailable();
bool PrinterBeginDoc();   // false: no printer, or the job could not start
void PrinterEndDoc();
int PrinterCaps(int index);  // GetDeviceCaps of the printer's DC
// The printer selection and setup dialog; false when cancelled or no printer.
bool PrinterSetupExecute(HWND owner);
// A page in place of the printer, for tests (there is no printer here):
// while set, the printer is always available and prints into this DC (a
// memory bitmap's), whose device capabilities are the values given here;
// every job ended on it is counted.
struct TTestPage {
  HDC dc = nullptr;
  int horzres = 0, vertres = 0, logpixelsx = 0, logpixelsy = 0;
  int jobs = 0;
};
extern TTestPage* PrinterTestPage;

bool ClipboardSetBitmap(HWND owner, HBITMAP bmp);  // the clipboard takes the bitmap
