/*
 * Wraps Win32 windows, controls, menus, timers, dialogs and printing in C++ objects whose events
 * are callbacks. Each window stores its object's pointer in its user data, so window procedures
 * can find the object again; notifications a control sends to its parent window are passed back to
 * the control by RouteChildMessage. Controls form a tree in which a parent lays out and deletes
 * its children, with a form at the root. Keyboard input passes through ProcessMessage, which
 * offers a key to the form, then to dialog navigation and menu shortcuts, before normal dispatch.
 * Hooks and a test page can stand in for message boxes, file dialogs and the printer.
 */
#include "sketra/forms/forms.h"

#include <commctrl.h>
#include <commdlg.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <map>

TApplication Application;
TMessageAnswer MessageAnswerHook = nullptr;
// Called by ShowModal once the form is shown and focused but before its message loop; a hook that
// sets ModalResult makes the dialog return without waiting for input.
TModalAnswer ModalFormHook = nullptr;
TFileAnswer FileAnswerHook = nullptr;
TPrinter Printer;
// While set, it replaces the real printer: its DC and its four measures are used, and
// PrinterEndDoc counts a finished job instead of ending a spooled one.
TTestPage* PrinterTestPage = nullptr;

static const char kFormClass[] = "SketraForm";
static const char kPanelClass[] = "SketraPanel";
static std::map<int, HCURSOR> Cursors;
// The timers are set without a window, so TimerProc receives nothing but an id; this map leads
// from that id to the object. An entry lives exactly as long as its timer runs.
static std::map<UINT_PTR, TTimer*> Timers;
// Every TMenuItem takes the next number, separators and the menu root included. The number comes
// back in the low 16 bits of WM_COMMAND, so ids have to stay within that range.
static UINT NextMenuId = 1000;

// A set top bit marks a system colour whose index is in the low byte: 0x8000000F asks for
// GetSysColor(15), the button face. Other values are already RGB and pass through.
COLORREF ColorToRGB(uint32_t colour) {
  if (colour & 0x80000000) return GetSysColor(colour & 0xFF);
  return colour;
}

// Returns null for a null handle and for a window whose user data is still empty or has been
// cleared, so callers must test the result before use.
TControl* ControlOf(HWND h) {
  return h ? reinterpret_cast<TControl*>(GetWindowLongPtrA(h, GWLP_USERDATA)) : nullptr;
}

// Skips ancestors that have no window of their own, such as a paint box; a control placed inside
// one becomes a child of the next window further up.
static HWND ParentHandle(TControl* c) {
  for (TControl* p = c->Parent; p; p = p->Parent)
    if (p->Handle) return p->Handle;
  return nullptr;
}

// ---- TControl ----------------------------------------------------------------

TControl::TControl(TControl* parent) : Parent(parent) {
  // The parent's list fixes more than ownership: its order is the order in which Realign places
  // controls of one alignment and in which Tab visits them.
  if (parent) parent->Controls.push_back(this);
}

TControl::~TControl() {
  // Each child's destructor erases itself from Controls, so the loop walks a copy; iterating the
  // list itself would use invalidated iterators.
  for (TControl* c : std::vector<TControl*>(Controls)) delete c;
  if (Parent) {
    auto& v = Parent->Controls;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  if (Handle) {
    // DestroyWindow still sends messages to the window. With the user data cleared first, those
    // find no object and fall to DefWindowProc instead of calling into a half-destroyed control.
    SetWindowLongPtrA(Handle, GWLP_USERDATA, 0);
    DestroyWindow(Handle);
  }
  if (brush_) DeleteObject(brush_);
  if (font_) DeleteObject(font_);
}

// Uses the current Left, Top, Width, Height and visible_, so a constructor sets these before
// calling it. With an ancestor window the new one becomes its child, otherwise it is top level. On
// failure Handle stays null.
void TControl::CreateHandle(const char* cls, const char* text, DWORD style, DWORD exstyle) {
  HWND parent = ParentHandle(this);
  if (parent) style |= WS_CHILD;
  Handle = CreateWindowExA(exstyle, cls, text, style | (visible_ ? WS_VISIBLE : 0), Left, Top,
                           Width, Height, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!Handle) return;
  // Set after creation, so messages sent while CreateWindowExA runs do not reach the object yet;
  // forms differ and attach themselves in WM_NCCREATE.
  SetWindowLongPtrA(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageA(Handle, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), 0);
}

// Requires an existing Handle. The class's own procedure is kept in old_proc_, because the
// control's standard behaviour now runs only when SubclassProc passes a message on through
// CallOld.
void TControl::Subclass() {
  old_proc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassThunk)));
}

LRESULT CALLBACK TControl::SubclassThunk(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  TControl* c = ControlOf(h);
  if (!c) return DefWindowProcA(h, msg, wp, lp);
  return c->SubclassProc(msg, wp, lp);
}

LRESULT TControl::SubclassProc(UINT msg, WPARAM wp, LPARAM lp) { return CallOld(msg, wp, lp); }

LRESULT TControl::CallOld(UINT msg, WPARAM wp, LPARAM lp) {
  return CallWindowProcA(old_proc_, Handle, msg, wp, lp);
}

// Negative sizes become 0. A control without a parent just records the numbers; its window is not
// moved here. The window is moved before Moved and Realign run, since Realign measures the client
// area of the window in its new size.
void TControl::SetBounds(int left, int top, int width, int height) {
  Left = left, Top = top, Width = std::max(0, width), Height = std::max(0, height);
  if (Handle && Parent) MoveWindow(Handle, Left, Top, Width, Height, TRUE);
  Moved();
  Realign();
}

void TControl::SetAlign(TAlign align) {
  Align = align;
  if (Parent) Parent->Realign();
}

// SW_SHOWNA shows the window without activating it. The parent is laid out again because Realign
// skips hidden controls, so the neighbours take up or give back the space.
void TControl::SetVisible(bool on) {
  visible_ = on;
  if (Handle) ShowWindow(Handle, on ? SW_SHOWNA : SW_HIDE);
  if (Parent) Parent->Realign();
}

void TControl::SetEnabled(bool on) {
  enabled_ = on;
  if (Handle) EnableWindow(Handle, on);
}

void TControl::SetColor(uint32_t colour) {
  colour_ = colour;
  // The cached brush has the old colour; dropping it makes CtlColor create a new one at the next
  // paint, which the invalidation below requests.
  if (brush_) DeleteObject(brush_);
  brush_ = nullptr;
  if (Handle) InvalidateRect(Handle, nullptr, TRUE);
}

// The brush returned stays owned by the control and is reused for later paints; neither the system
// nor a caller may delete it.
HBRUSH TControl::CtlColor(HDC dc) {
  if (!brush_) brush_ = CreateSolidBrush(ColorToRGB(colour_));
  SetBkColor(dc, ColorToRGB(colour_));
  return brush_;
}

void TControl::SetCaption(const std::string& text) {
  if (Handle) SetWindowTextA(Handle, text.c_str());
}

std::string TControl::Caption() const {
  if (!Handle) return "";
  // Text beyond 1023 characters is cut off, since the buffer also holds the terminating zero.
  // TEdit::Text has the same limit because it comes through here.
  char buf[1024] = {};
  GetWindowTextA(Handle, buf, sizeof buf);
  return buf;
}

void TControl::SetFont(const char* face, int points, bool bold) {
  if (!Handle) return;
  HDC dc = GetDC(Handle);
  // A negative height asks for the character height without internal leading. At 96 dots per inch,
  // 10 points give -MulDiv(10, 96, 72) = -13.
  int h = -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72);
  ReleaseDC(Handle, dc);
  if (font_) DeleteObject(font_);
  font_ = CreateFontA(h, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                      face);
  SendMessageA(Handle, WM_SETFONT, (WPARAM)font_, TRUE);
}

void TControl::SetFocus() {
  if (Handle) ::SetFocus(Handle);
}

bool TControl::Focused() const { return Handle && GetFocus() == Handle; }

// Climbs to the root of the tree; null when that root is not a form.
TForm* TControl::OwnerForm() {
  TControl* c = this;
  while (c->Parent) c = c->Parent;
  return dynamic_cast<TForm*>(c);
}

// Hands out the client area from the outside in: each aligned control cuts its strip from r and
// the rest goes to the next. In a 300 x 200 area, a top control 30 high leaves r at
// (0,30)-(300,200), a left one 50 wide then gets 50 x 170, and a client control ends at (50,30)
// with 250 x 170. SetBounds repeats this inside each child.
void TControl::Realign() {
  if (Controls.empty()) return;
  RECT r = {0, 0, Width, Height};
  if (Handle) GetClientRect(Handle, &r);
  auto place = [&](TAlign which) {
    for (TControl* c : Controls) {
      if (c->Align != which || !c->Visible()) continue;
      int w = c->Width, h = c->Height;
      switch (which) {
        case alTop: c->SetBounds(r.left, r.top, r.right - r.left, h); r.top += h; break;
        case alBottom: c->SetBounds(r.left, r.bottom - h, r.right - r.left, h); r.bottom -= h; break;
        case alLeft: c->SetBounds(r.left, r.top, w, r.bottom - r.top); r.left += w; break;
        case alRight: c->SetBounds(r.right - w, r.top, w, r.bottom - r.top); r.right -= w; break;
        // Does not shrink r, so several visible alClient controls of one parent all receive the
        // same rectangle and lie on top of each other.
        case alClient: c->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); break;
        default: break;
      }
    }
  };
  // The order decides the corners: top and bottom strips span the full width, left and right ones
  // only the height remaining between them.
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) place(a);
}

// Windows reports a control's events to its parent window; both PanelProc and TForm::Proc call
// this first to return them to the control concerned. When handled comes back false, the result
// means nothing and the caller goes on with its own processing.
LRESULT RouteChildMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
  *handled = true;
  switch (msg) {
    case WM_COMMAND:
      // A nonzero lp is the handle of the sending control. Menu commands carry 0 and are left for
      // the form to look up.
      if (lp) {
        if (TControl* c = ControlOf((HWND)lp)) c->Command(HIWORD(wp));
        return 0;
      }
      break;
    case WM_NOTIFY: {
      NMHDR* hdr = reinterpret_cast<NMHDR*>(lp);
      // A control that returns false from Notify leaves the notification unhandled, so it still
      // reaches the default procedure.
      if (TControl* c = ControlOf(hdr->hwndFrom))
        if (c->Notify(hdr)) return 0;
      break;
    }
    case WM_DRAWITEM: {
      DRAWITEMSTRUCT* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (TControl* c = ControlOf(di->hwndItem)) c->DrawItem(di);
      return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      // The system paints the control's background with the returned brush, which is how SetColor
      // takes effect on standard controls.
      if (TControl* c = ControlOf((HWND)lp)) return (LRESULT)c->CtlColor((HDC)wp);
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (TScrollBar* s = dynamic_cast<TScrollBar*>(ControlOf((HWND)lp))) {
        s->Scroll(LOWORD(wp));
        return 0;
      }
      break;
  }
  (void)h;
  *handled = false;
  return 0;
}

// ---- panels and simple controls ---------------------------------------------------

static LRESULT CALLBACK PanelProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // Controls sitting on a panel send their notifications to the panel's window, not to the form,
  // so they have to be routed here as well.
  bool handled = false;
  LRESULT r = RouteChildMessage(h, msg, wp, lp, &handled);
  if (handled) return r;
  TPanel* p = dynamic_cast<TPanel*>(ControlOf(h));
  if (p && msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    p->Paint(dc);
    EndPaint(h, &ps);
    return 0;
  }
  if (p && msg == WM_ERASEBKGND) {
    RECT rc;
    GetClientRect(h, &rc);
    FillRect((HDC)wp, &rc, p->CtlColor((HDC)wp));
    return 1;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

// Runs its body once however often it is called; panels, forms and ApplicationInitialize each call
// it, so any of them may come first.
static void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc = {};
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpfnWndProc = PanelProc;
  wc.lpszClassName = kPanelClass;
  // The bevel follows the panel's edges, so a change of size must repaint the whole panel and not
  // just the uncovered strip.
  wc.style = CS_HREDRAW | CS_VREDRAW;
  RegisterClassA(&wc);
}

TPanel::TPanel(TControl* parent) : TControl(parent) {
  RegisterClasses();
  CreateHandle(kPanelClass, "", WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

void TPanel::Paint(HDC dc) {
  RECT r;
  GetClientRect(Handle, &r);
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    // Every pass draws one ring and moves r inwards by a pixel, and r is shared by both calls
    // below. With BevelWidth 2 the inner bevel therefore starts 2 pixels in, directly inside the
    // outer one.
    for (int i = 0; i < BevelWidth; i++) {
      DrawEdge(dc, &r, cut == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
      InflateRect(&r, -1, -1);
    }
  };
  bevel(BevelOuter);
  bevel(BevelInner);
}

TLabel::TLabel(TControl* parent, const char* caption) : TControl(parent) {
  Width = 40, Height = 16;
  CreateHandle("STATIC", caption, SS_LEFT);
}

TButton::TButton(TControl* parent, const char* caption, bool tab_stop) : TControl(parent) {
  // Without BS_NOTIFY the button would not report BN_SETFOCUS, on which OnEnter depends.
  CreateHandle("BUTTON", caption, BS_PUSHBUTTON | BS_NOTIFY | (tab_stop ? WS_TABSTOP : 0));
}

// The handler runs before ModalResult is read, so it can still change the button's ModalResult,
// for instance to mrNone to keep a dialog open. A result copied to the form ends its ShowModal
// loop.
void TButton::Click() {
  if (OnClick) OnClick();
  if (ModalResult != mrNone)
    if (TForm* f = OwnerForm()) f->ModalResult = ModalResult;
}

void TButton::Command(int code) {
  // BS_NOTIFY turns a quick second click into BN_DOUBLECLICKED: still a click.
  if (code == BN_CLICKED || code == BN_DOUBLECLICKED) Click();
  if (code == BN_SETFOCUS && OnEnter) OnEnter();
}

TCheckBox::TCheckBox(TControl* parent, const char* caption, bool tab_stop) : TControl(parent) {
  CreateHandle("BUTTON", caption, BS_CHECKBOX | (tab_stop ? WS_TABSTOP : 0));
}

bool TCheckBox::Checked() const {
  return SendMessageA(Handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Fires OnClick even when the state does not change and also when called from code, so a handler
// that calls SetChecked on its own box would recurse.
void TCheckBox::SetChecked(bool on) {
  SendMessageA(Handle, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  if (OnClick) OnClick();
}

void TCheckBox::Command(int code) {
  if (code != BN_CLICKED) return;
  // The box is checked by hand (not BS_AUTO...), so that a user's click and
  // SetChecked from code go the same way and fire OnClick once.
  bool radio = (GetWindowLongA(Handle, GWL_STYLE) & 0xF) == BS_RADIOBUTTON;
  if (radio) {
    // The group is every radio button of the same parent. The others are cleared by a direct
    // message and not by SetChecked, so only the newly checked button fires OnClick.
    for (TControl* c : Parent->Controls)
      if (TRadioButton* r = dynamic_cast<TRadioButton*>(c))
        if (r != this) SendMessageA(r->Handle, BM_SETCHECK, BST_UNCHECKED, 0);
    SetChecked(true);
  } else {
    SetChecked(!Checked());
  }
}

TRadioButton::TRadioButton(TControl* parent, const char* caption, bool first_of_group)
    : TCheckBox(parent, caption, first_of_group) {
  // The base constructor has created a plain check box; the button type sits in the low four bits
  // of the style and is exchanged here. Command reads the same bits to tell the two kinds apart.
  SetWindowLongA(Handle, GWL_STYLE,
                 (GetWindowLongA(Handle, GWL_STYLE) & ~0xF) | BS_RADIOBUTTON |
                     (first_of_group ? WS_GROUP : 0));
}

TGroupBox::TGroupBox(TControl* parent, const char* caption) : TControl(parent) {
  CreateHandle("BUTTON", caption, BS_GROUPBOX);
}

// ---- edit ----------------------------------------------------------------------------

TEdit::TEdit(TControl* parent) : TControl(parent) {
  colour_ = clWhite;
  CreateHandle("EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
  Subclass();
}

std::string TEdit::Text() const { return Caption(); }

void TEdit::SetText(const std::string& text) {
  SetWindowTextA(Handle, text.c_str());  // EN_CHANGE reaches Command: OnChange
  // Clears the edited mark, so a value set by the program does not count as typed:
  // FocusIsEditedBox then leaves keys such as Del and Home to the menu shortcuts.
  SetModified(false);
}

void TEdit::FocusSelected() {
  SetFocus();
  SendMessageA(Handle, EM_SETSEL, 0, -1);
}

void TEdit::SetReadOnly(bool on) { SendMessageA(Handle, EM_SETREADONLY, on, 0); }

bool TEdit::ReadOnly() const { return (GetWindowLongA(Handle, GWL_STYLE) & ES_READONLY) != 0; }

void TEdit::SetMaxLength(int n) { SendMessageA(Handle, EM_LIMITTEXT, n, 0); }

bool TEdit::Modified() const { return SendMessageA(Handle, EM_GETMODIFY, 0, 0) != 0; }

void TEdit::SetModified(bool on) { SendMessageA(Handle, EM_SETMODIFY, on, 0); }

void TEdit::Command(int code) {
  if (code == EN_CHANGE && OnChange) OnChange();
  if (code == EN_SETFOCUS && OnEnter) OnEnter();
}

HBRUSH TEdit::CtlColor(HDC dc) {
  HBRUSH b = TControl::CtlColor(dc);
  // A box coloured clGrayText would otherwise draw dark text on grey; the button text colour
  // replaces the default one.
  if (colour_ == clGrayText) SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  return b;
}

LRESULT TEdit::SubclassProc(UINT msg, WPARAM wp, LPARAM lp) {
  // OnKeyPress may replace the character or set it to 0, which swallows it before the edit control
  // sees it.
  if (msg == WM_CHAR && OnKeyPress) {
    char key = (char)wp;
    OnKeyPress(&key);
    if (!key) return 0;
    // Through unsigned char, because a plain char may be signed: 0xE9 would widen to a huge value
    // instead of 233.
    wp = (unsigned char)key;
  }
  if (msg == WM_GETDLGCODE) return CallOld(msg, wp, lp) | DLGC_WANTALLKEYS;
  if (msg == WM_KILLFOCUS && OnExit) {
    // The control finishes losing the focus before OnExit runs, so the handler sees it in its
    // final state.
    LRESULT r = CallOld(msg, wp, lp);
    OnExit();
    return r;
  }
  return CallOld(msg, wp, lp);
}

// ---- lists ------------------------------------------------------------------------------

void TStrings::Add(const std::string& s) {
  // The strings are kept by the list window itself, not by this object, so the owner's Handle must
  // exist. combo_ chooses between the two message families, whose numbers differ.
  SendMessageA(owner_->Handle, combo_ ? CB_ADDSTRING : LB_ADDSTRING, 0, (LPARAM)s.c_str());
}

void TStrings::Clear() {
  SendMessageA(owner_->Handle, combo_ ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
}

int TStrings::Count() const {
  return (int)SendMessageA(owner_->Handle, combo_ ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
}

std::string TStrings::operator[](int i) const {
  char buf[512] = {};
  LRESULT n = SendMessageA(owner_->Handle, combo_ ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
  // A bad index yields a negative length. 511 characters are the longest that fit with the
  // terminating zero; longer items, like bad indexes, read as an empty string.
  if (n < 0 || n >= (LRESULT)sizeof buf) return "";
  SendMessageA(owner_->Handle, combo_ ? CB_GETLBTEXT : LB_GETTEXT, i, (LPARAM)buf);
  return buf;
}

TComboBox::TComboBox(TControl* parent, bool drop_down_list)
    : TControl(parent), Items(this, true) {
  colour_ = clWhite;
  Height = 200;  // the height of the dropped list
  CreateHandle("COMBOBOX", "",
               WS_TABSTOP | WS_VSCROLL | (drop_down_list ? CBS_DROPDOWNLIST : CBS_DROPDOWN));
}

int TComboBox::ItemIndex() const { return (int)SendMessageA(Handle, CB_GETCURSEL, 0, 0); }

void TComboBox::SetItemIndex(int i) { SendMessageA(Handle, CB_SETCURSEL, i, 0); }

// Prefers the selected item because the edit part of a combo box still shows the old text while
// CBN_SELCHANGE is being handled. Typed text that selects no item comes from Caption.
std::string TComboBox::Text() const {
  int i = ItemIndex();
  return i >= 0 ? Items[i] : Caption();
}

void TComboBox::Command(int code) {
  // Reports a choice from the list only; typing into the edit part does not fire OnChange.
  if (code == CBN_SELCHANGE && OnChange) OnChange();
}

TListBox::TListBox(TControl* parent) : TControl(parent), Items(this, false) {
  colour_ = clWhite;
  // LBS_NOTIFY makes the list box report LBN_SELCHANGE, without which OnClick would not fire.
  CreateHandle("LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, WS_EX_CLIENTEDGE);
}

int TListBox::ItemIndex() const { return (int)SendMessageA(Handle, LB_GETCURSEL, 0, 0); }

void TListBox::SetItemIndex(int i) { SendMessageA(Handle, LB_SETCURSEL, i, 0); }

void TListBox::Command(int code) {
  if (code == LBN_SELCHANGE && OnClick) OnClick();
}

TScrollBar::TScrollBar(TControl* parent, bool vertical) : TControl(parent), vertical_(vertical) {
  CreateHandle("SCROLLBAR", "", vertical ? SBS_VERT : SBS_HORZ);
  Subclass();
}

LRESULT TScrollBar::SubclassProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Cursor 0 leaves the choice of pointer to the scroll bar's own procedure.
  if (msg == WM_SETCURSOR && Cursor != 0) {
    SetCursor(CursorOf(Cursor));
    return TRUE;
  }
  return CallOld(msg, wp, lp);
}

int TScrollBar::Position() const { return GetScrollPos(Handle, SB_CTL); }

void TScrollBar::SetPosition(int v) { SetScrollPos(Handle, SB_CTL, v, TRUE); }

void TScrollBar::SetRange(int lo, int hi) { SetScrollRange(Handle, SB_CTL, lo, hi, TRUE); }

// Applies one scroll event; a scroll bar control does not move its thumb by itself. Lines step by
// 1 and pages by 10, clamped to the range: from 5 in 0..100, a page up gives -5 and ends at 0.
void TScrollBar::Scroll(int code) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  GetScrollInfo(Handle, SB_CTL, &si);
  int pos = si.nPos;
  switch (code) {
    case SB_LINEUP: pos--; break;
    case SB_LINEDOWN: pos++; break;
    case SB_PAGEUP: pos -= 10; break;
    case SB_PAGEDOWN: pos += 10; break;
    case SB_THUMBTRACK:
    // nTrackPos holds the full 32-bit position, while the scroll message itself carries just 16
    // bits of it.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    default: return;
  }
  pos = std::clamp(pos, si.nMin, si.nMax);
  // No movement, no OnChange: at the end of a drag the final thumb position equals the last
  // tracked one and is not reported twice.
  if (pos == si.nPos) return;
  SetPosition(pos);
  if (OnChange) OnChange();
}

// ---- status bar ------------------------------------------------------------------------------

TStatusBar::TStatusBar(TControl* parent) : TControl(parent) {
  Height = 20;
  // Keeps the status bar from sizing and docking itself; its place comes from SetBounds and
  // Realign like that of other controls.
  CreateHandle(STATUSCLASSNAMEA, "", CCS_NOPARENTALIGN | CCS_NORESIZE);
}

void TStatusBar::SetPanelWidths(const std::vector<int>& widths) {
  std::vector<int> right;
  int x = 0;
  // The control wants right edges, not widths: 100, 50, 80 become 100, 150, 230.
  for (int w : widths) right.push_back(x += w);
  texts_.resize(widths.size());
  SendMessageA(Handle, SB_SETPARTS, right.size(), (LPARAM)right.data());
}

void TStatusBar::SetPanelText(int i, const std::string& text) {
  // Panels exist only after SetPanelWidths has sized texts_; an index outside it is ignored here
  // and reads as empty in PanelText.
  if (i < 0 || i >= (int)texts_.size()) return;
  texts_[i] = text;
  SendMessageA(Handle, SB_SETTEXTA, i, (LPARAM)texts_[i].c_str());
}

std::string TStatusBar::PanelText(int i) const {
  return i >= 0 && i < (int)texts_.size() ? texts_[i] : "";
}

// ---- speed buttons, images -------------------------------------------------------------------

TSpeedButton::TSpeedButton(TControl* parent, const char* glyph_resource, const char* hint)
    : TControl(parent) {
  Width = Height = 25;
  Hint = hint ? hint : "";
  CreateHandle("BUTTON", Hint.c_str(), BS_OWNERDRAW);
  glyph_ = (HBITMAP)LoadImageA(GetModuleHandleA(nullptr), glyph_resource, IMAGE_BITMAP, 0, 0,
                               LR_DEFAULTCOLOR);
  // Has to come last, since AddHint does nothing unless both the window and the hint text exist.
  AddHint(this);
}

TSpeedButton::~TSpeedButton() {
  if (glyph_) DeleteObject(glyph_);
}

void TSpeedButton::Command(int code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

void TSpeedButton::DrawItem(DRAWITEMSTRUCT* di) {
  RECT r = di->rcItem;
  bool down = di->itemState & ODS_SELECTED;
  FillRect(di->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(di->hDC, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  if (!glyph_) return;
  BITMAP bm = {};
  GetObjectA(glyph_, sizeof bm, &bm);
  // For a glyph of 32 x 16, w is 16; a disabled button copies from column 16 on. In a 25 x 25
  // button it lands at (4,4), or at (5,5) while pressed, which gives the sinking effect.
  int w = bm.bmWidth / 2, h = bm.bmHeight;  // two states side by side
  int state = enabled_ ? 0 : 1;
  HDC mem = CreateCompatibleDC(di->hDC);
  HGDIOBJ old = SelectObject(mem, glyph_);
  int x = (r.right - r.left - w) / 2 + (down ? 1 : 0), y = (r.bottom - r.top - h) / 2 + (down ? 1 : 0);
  BitBlt(di->hDC, x, y, w, h, mem, state * w, 0, SRCCOPY);
  // The glyph must be out of the DC before the DC goes, because a bitmap still selected into one
  // cannot be deleted later.
  SelectObject(mem, old);
  DeleteDC(mem);
}

TImage::TImage(TControl* parent, const char* bitmap_resource) : TControl(parent) {
  bmp_ = (HBITMAP)LoadImageA(GetModuleHandleA(nullptr), bitmap_resource, IMAGE_BITMAP, 0, 0,
                             LR_DEFAULTCOLOR);
  BITMAP bm = {};
  if (bmp_) GetObjectA(bmp_, sizeof bm, &bm);
  // The control takes the size of its picture; when the resource cannot be loaded, bm stays zero
  // and so do Width and Height.
  Width = bm.bmWidth, Height = bm.bmHeight;
  CreateHandle("STATIC", "", SS_BITMAP);
  SendMessageA(Handle, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bmp_);
}

TImage::~TImage() {
  // The window outlives this destructor body, as the base class destroys it afterwards; it must
  // let go of the bitmap before that is deleted.
  if (Handle) SendMessageA(Handle, STM_SETIMAGE, IMAGE_BITMAP, 0);
  if (bmp_) DeleteObject(bmp_);
}

// ---- tabbed notebook ---------------------------------------------------------------------------

TTabbedNotebook::TTabbedNotebook(TControl* parent) : TControl(parent) {
  CreateHandle(WC_TABCONTROLA, "", WS_CLIPSIBLINGS);
}

TPanel* TTabbedNotebook::AddPage(const char* caption) {
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(caption);
  // Pages.size() is the index of the new tab as long as tabs and Pages grow together, so the page
  // is pushed only after this.
  SendMessageA(Handle, TCM_INSERTITEMA, Pages.size(), (LPARAM)&item);
  TPanel* page = new TPanel(this);
  page->BevelOuter = bvNone;
  page->SetVisible(Pages.empty());
  Pages.push_back(page);
  // Gives the new page its size within the tab control at once, without waiting for the next
  // SetBounds.
  Moved();
  return page;
}

int TTabbedNotebook::PageIndex() const { return (int)SendMessageA(Handle, TCM_GETCURSEL, 0, 0); }

// TCM_SETCURSEL sends no TCN_SELCHANGE, so the pages are switched here explicitly. A user's click
// arrives through Notify, where the tab is already current, and takes the same path.
void TTabbedNotebook::SetPageIndex(int i) {
  SendMessageA(Handle, TCM_SETCURSEL, i, 0);
  for (size_t k = 0; k < Pages.size(); k++) Pages[k]->SetVisible((int)k == i);
}

bool TTabbedNotebook::Notify(NMHDR* hdr) {
  if (hdr->code != TCN_SELCHANGE) return false;
  SetPageIndex(PageIndex());
  return true;
}

void TTabbedNotebook::Moved() {
  if (!Handle) return;
  RECT r = {0, 0, Width, Height};
  // Turns the control's whole area into the part below the tabs. The result is relative to the
  // control, which is also the pages' parent window.
  SendMessageA(Handle, TCM_ADJUSTRECT, FALSE, (LPARAM)&r);
  for (TPanel* p : Pages) {
    p->Left = r.left, p->Top = r.top, p->Width = r.right - r.left, p->Height = r.bottom - r.top;
    MoveWindow(p->Handle, p->Left, p->Top, p->Width, p->Height, TRUE);
  }
}

// ---- paint box -----------------------------------------------------------------------------------

TPaintBox::TPaintBox(TControl* parent) : TControl(parent) {
  colour_ = clWhite;
  // A paint box has no window of its own; the form paints it and forwards mouse events through
  // this list. Its parent chain must therefore already lead to the form when it is constructed.
  if (TForm* f = OwnerForm()) f->PaintBoxes.push_back(this);
}

void TPaintBox::SetVisible(bool on) {
  visible_ = on;
  if (Parent) Parent->Realign();
}

// ---- timers ----------------------------------------------------------------------------------------

static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Timers.find(id);
  // A tick already queued when the timer was stopped finds no entry and is dropped, so a deleted
  // TTimer is not called.
  if (it != Timers.end() && it->second->OnTimer) it->second->OnTimer();
}

TTimer::TTimer() {}

TTimer::~TTimer() { SetEnabled(false); }

void TTimer::SetInterval(unsigned ms) {
  interval_ = ms;
  // The interval is handed over when the timer starts, so a running one has to be restarted to use
  // the new value.
  if (id_) {
    SetEnabled(false);
    SetEnabled(true);
  }
}

// id_ is nonzero exactly while the timer runs, which makes repeated calls harmless. If SetTimer
// fails, id_ stays 0 and a later call tries again.
void TTimer::SetEnabled(bool on) {
  if (on && !id_) {
    id_ = SetTimer(nullptr, 0, interval_, TimerProc);
    if (id_) Timers[id_] = this;
  } else if (!on && id_) {
    KillTimer(nullptr, id_);
    Timers.erase(id_);
    id_ = 0;
  }
}

// ---- menus ------------------------------------------------------------------------------------------

uint32_t ShortCut(WORD key, TShiftState shift) { return key | (shift << 16); }

TMenuItem::TMenuItem(TMenuItem* parent, const char* caption, TNotifyEvent on_click,
                     uint32_t shortcut)
    : Caption(caption), OnClick(std::move(on_click)), Shortcut(shortcut), id_(NextMenuId++) {
  if (parent) {
    parent->Items.push_back(this);
    // May still be null when the parent has not been attached to a menu; Fill sets it again when
    // the menu is built.
    Menu = parent->Menu;
  }
}

TMenuItem::~TMenuItem() {
  for (TMenuItem* i : Items) delete i;
}

void TMenuItem::SetEnabled(bool on) {
  enabled_ = on;
  if (Menu && Menu->Handle) {
    EnableMenuItem(Menu->Handle, id_, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    if (Menu->Window) DrawMenuBar(Menu->Window);
  }
}

void TMenuItem::SetVisible(bool on) {
  if (visible_ == on) return;
  visible_ = on;
  // Hidden items are left out of the Win32 menu altogether, so showing or hiding one means
  // building it anew.
  if (Menu) Menu->Rebuild();
}

void TMenuItem::SetCaption(const std::string& c) {
  Caption = c;
  if (Menu) Menu->Rebuild();
}

TMainMenu::TMainMenu() : Root(nullptr, "") { Root.Menu = this; }

TMainMenu::~TMainMenu() {
  for (TMenuItem* i : Root.Items) delete i;
  // Root is a member and its destructor would delete the same items a second time if they stayed
  // in the list.
  Root.Items.clear();
  if (Handle) DestroyMenu(Handle);
}

static std::string ShortcutText(uint32_t sc) {
  std::string s;
  TShiftState shift = sc >> 16;
  WORD key = sc & 0xFFFF;
  if (shift & ssCtrl) s += "Ctrl+";
  if (shift & ssShift) s += "Shift+";
  if (shift & ssAlt) s += "Alt+";
  switch (key) {
    case VK_DELETE: return s + "Del";
    case VK_HOME: return s + "Home";
    case VK_PRIOR: return s + "PgUp";
    case VK_NEXT: return s + "PgDn";
    default:
      // The function keys have consecutive codes: VK_F5 is VK_F1 + 4, so it reads "F5". Letters
      // and digits have their own character as key code.
      if (key >= VK_F1 && key <= VK_F12) return s + "F" + std::to_string(key - VK_F1 + 1);
      return s + (char)key;
  }
}

void TMainMenu::Fill(HMENU m, TMenuItem* item) {
  // Recursion builds a submenu completely before it is appended. An invisible item is skipped
  // together with everything beneath it.
  for (TMenuItem* i : item->Items) {
    i->Menu = this;
    if (!i->Visible()) continue;
    UINT flags = i->Enabled() ? MF_ENABLED : MF_GRAYED;
    if (i->Caption == "-") {
      AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    } else if (!i->Items.empty()) {
      HMENU sub = CreatePopupMenu();
      Fill(sub, i);
      AppendMenuA(m, MF_POPUP | flags, (UINT_PTR)sub, i->Caption.c_str());
    } else {
      std::string text = i->Caption;
      // m equals Handle only on the menu bar itself, whose entries show no shortcut text.
      if (i->Shortcut && m != Handle) text += "\t" + ShortcutText(i->Shortcut);
      AppendMenuA(m, MF_STRING | flags, i->id_, text.c_str());
    }
  }
}

void TMainMenu::Rebuild() {
  HMENU old = Handle;
  // Handle has to be the new menu before Fill runs, because Fill compares against it to recognise
  // the top level.
  Handle = CreateMenu();
  Fill(Handle, &Root);
  if (Window) {
    SetMenu(Window, Handle);
    DrawMenuBar(Window);
  }
  // The old menu goes last, after the window has been given the new one, so the window does not
  // hold a destroyed menu at any moment.
  if (old) DestroyMenu(old);
}

// Depth first, a parent before its submenu; the first match wins, so of two items with one
// shortcut the earlier one answers.
static TMenuItem* FindIn(TMenuItem* item, const std::function<bool(TMenuItem*)>& match) {
  for (TMenuItem* i : item->Items) {
    if (match(i)) return i;
    if (TMenuItem* f = FindIn(i, match)) return f;
  }
  return nullptr;
}

TMenuItem* TMainMenu::FindById(UINT id) {
  return FindIn(&Root, [id](TMenuItem* i) { return i->Id() == id; });
}

TMenuItem* TMainMenu::FindShortcut(uint32_t sc) {
  // Disabled items match too; ProcessMessage then uses up the key without running anything.
  return FindIn(&Root, [sc](TMenuItem* i) { return i->Shortcut == sc && i->Visible(); });
}

TMenuItem* TMainMenu::FindCaption(const std::string& caption) {
  return FindIn(&Root, [&caption](TMenuItem* i) { return i->Caption == caption; });
}

// ---- forms ---------------------------------------------------------------------------------------------

static LRESULT CALLBACK FormProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(h, GWLP_USERDATA, (LONG_PTR)cs->lpCreateParams);
    // Set here and not from the result of CreateWindowExA, since Proc already needs Handle for the
    // messages that arrive during creation. Messages before WM_NCCREATE find no object and get
    // default handling.
    reinterpret_cast<TForm*>(cs->lpCreateParams)->Handle = h;
  }
  TForm* f = dynamic_cast<TForm*>(ControlOf(h));
  if (!f) return DefWindowProcA(h, msg, wp, lp);
  return f->Proc(msg, wp, lp);
}

TForm::TForm(const char* caption, int left, int top, int width, int height) : TControl(nullptr) {
  RegisterClasses();
  static bool registered = false;
  if (!registered) {
    registered = true;
    WNDCLASSA wc = {};
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = nullptr;  // WM_SETCURSOR chooses
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.lpfnWndProc = FormProc;
    wc.lpszClassName = kFormClass;
    // A class DC keeps the pen and mode the drawing code set between events,
    // which the rubber bands rely on.
    wc.style = CS_OWNDC | CS_DBLCLKS;
    RegisterClassA(&wc);
  }
  Left = left, Top = top, Width = width, Height = height;
  visible_ = false;
  CreateWindowExA(0, kFormClass, caption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top,
                  width, height, nullptr, nullptr, GetModuleHandleA(nullptr), this);
  SendMessageA(Handle, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), 0);
  // The first form constructed becomes the main form, so the order of construction matters:
  // closing that one quits the program and it owns the modal dialogs.
  if (!Application.MainForm) Application.MainForm = this;
}

TForm::~TForm() {
  ReleaseCanvas(&canvas_);
  // DestroyWindow also destroys a menu still attached to the window, and TMainMenu would then
  // destroy its Handle again.
  if (Handle && Menu) ::SetMenu(Handle, nullptr);  // the menu object owns its handle
  if (Application.MainForm == this) Application.MainForm = nullptr;
  if (Menu) Menu->Window = nullptr;
}

// The menu must not be null. Window is set before Rebuild, which attaches the new handle to it.
void TForm::SetMenu(TMainMenu* menu) {
  Menu = menu;
  menu->Window = Handle;
  menu->Rebuild();
}

void TForm::Show() {
  visible_ = true;
  // The first ShowWindow of a process takes the show state its starter
  // asked for; the second one gets the form's own.
  int how = WindowState == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOW;
  ShowWindow(Handle, how);
  ShowWindow(Handle, how);
  // Paints at once, so the form is already visible in full when OnShow runs. OnShow fires at each
  // Show, not just the first.
  UpdateWindow(Handle);
  if (OnShow) OnShow();
}

void TForm::Hide() {
  visible_ = false;
  ShowWindow(Handle, SW_HIDE);
}

// OnCloseQuery can veto. After that no case destroys the form: a modal one gets a result that ends
// its loop, the main form hides and posts the quit, any other simply hides.
void TForm::Close() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(&can_close);
  if (!can_close) return;
  if (modal_) {
    if (ModalResult == mrNone) ModalResult = mrCancel;
  } else if (Application.MainForm == this) {
    Hide();
    PostQuitMessage(0);
  } else {
    Hide();
  }
}

static void TabOrder(TControl* c, std::vector<TControl*>* out);
static void FocusStop(TControl* c);

// A dialog opens with the keyboard in its first control, unless its OnShow
// has put the focus on one of its own.
static void FocusFirstControl(TForm* f) {
  HWND focus = GetFocus();
  if (focus && focus != f->Handle && IsChild(f->Handle, focus)) return;
  std::vector<TControl*> order;
  TabOrder(f, &order);
  if (!order.empty()) FocusStop(order[0]);
}

// Runs a message loop of its own until a button, Close or a handler sets ModalResult. The main
// form is disabled meanwhile, so it takes no input and ProcessMessage offers it no keys.
int TForm::ShowModal() {
  HWND owner = Application.MainForm && Application.MainForm != this ? Application.MainForm->Handle
                                                                      : nullptr;
  if (owner) EnableWindow(owner, FALSE);
  // Reset before Show, so a result set by OnShow or the hook counts and the loop is not entered.
  ModalResult = mrNone;
  modal_ = true;
  Show();
  FocusFirstControl(this);
  if (ModalFormHook) ModalFormHook(this);
  MSG m;
  while (ModalResult == mrNone) {
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      PostQuitMessage((int)m.wParam);  // the outer loop must see it too
      if (ModalResult == mrNone) ModalResult = mrCancel;
      break;
    }
    ProcessMessage(m);
  }
  modal_ = false;
  // Enabled again before the dialog hides; otherwise Windows would find the owner disabled and
  // could activate another program's window.
  if (owner) EnableWindow(owner, TRUE);
  Hide();
  if (owner) SetActiveWindow(owner);
  return ModalResult;
}

void TForm::Repaint() {
  InvalidateRect(Handle, nullptr, TRUE);
  UpdateWindow(Handle);
}

void TForm::SetDialogFrame(int client_width, int client_height) {
  DWORD style = (GetWindowLongA(Handle, GWL_STYLE) & ~(WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) |
                WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;
  SetWindowLongA(Handle, GWL_STYLE, style);
  RECT r = {0, 0, client_width, client_height};
  AdjustWindowRectEx(&r, style, FALSE, GetWindowLongA(Handle, GWL_EXSTYLE));
  // The rectangle includes the frame and caption, so the client area gets the size asked for.
  // SWP_FRAMECHANGED makes the changed style take effect.
  SetWindowPos(Handle, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

TCanvas* TForm::Canvas() {
  RECT r;
  GetClientRect(Handle, &r);
  // The DC is fetched once and kept, which the class style CS_OWNDC allows; only the clip size is
  // refreshed at each call.
  if (!canvas_.dc) canvas_ = MakeCanvas(GetDC(Handle), r.right, r.bottom);
  canvas_.clip_w = r.right, canvas_.clip_h = r.bottom;
  return &canvas_;
}

// Compares form client coordinates with Left and Top directly, so a paint box's position counts
// from the form's client corner. Right and bottom edges are exclusive, and where boxes overlap the
// first created wins.
TPaintBox* TForm::PaintBoxAt(int x, int y) {
  for (TPaintBox* p : PaintBoxes)
    if (p->Visible() && x >= p->Left && y >= p->Top && x < p->Left + p->Width &&
        y < p->Top + p->Height)
      return p;
  return nullptr;
}

// A window of the system's dialog class made by this thread: a message
// box, a common file dialog or a printer dialog.
static bool OwnSystemBox(HWND h) {
  if (!h || GetWindowThreadProcessId(h, nullptr) != GetCurrentThreadId()) return false;
  char cls[16] = "";
  GetClassNameA(h, cls, sizeof cls);
  return std::strcmp(cls, "#32770") == 0;
}

static TShiftState ShiftOf(WPARAM keys) {
  TShiftState s = 0;
  if (keys & MK_SHIFT) s |= ssShift;
  if (keys & MK_CONTROL) s |= ssCtrl;
  // Mouse messages carry Shift and Ctrl in wp but not Alt, so that key's state is asked for
  // separately.
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

LRESULT TForm::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  bool handled = false;
  LRESULT r = RouteChildMessage(Handle, msg, wp, lp, &handled);
  if (handled) return r;
  switch (msg) {
    case WM_COMMAND:
      // A high word of 0 marks a menu choice, and its low word is the id from NextMenuId.
      if (HIWORD(wp) == 0 && Menu) {
        TMenuItem* item = Menu->FindById(LOWORD(wp));
        if (item && item->Enabled() && item->OnClick) item->OnClick();
        return 0;
      }
      break;
    case WM_SIZE:
      // From here on the two hold the client size, whereas the constructor was given the outer
      // size of the window.
      Width = LOWORD(lp), Height = HIWORD(lp);
      Realign();
      if (canvas_.dc) canvas_.clip_w = Width, canvas_.clip_h = Height;
      return 0;
    case WM_ACTIVATE: {
      // A message box or a file or printer dialog hands the activation back
      // when it closes, at once or later as the window system tells it: the
      // form was only covered by it and is not activated anew.
      bool box = OwnSystemBox((HWND)lp);
      if (LOWORD(wp) == WA_INACTIVE) {
        // A message box opening sets the mark; the next activation sees it, clears it and skips
        // OnActivate. Switching to another program leaves it false, so coming back does fire
        // OnActivate.
        left_for_box_ = box;
      } else {
        bool back = left_for_box_ || box;
        left_for_box_ = false;
        if (!back && OnActivate) OnActivate();
      }
      break;
    }
    case WM_CLOSE:
      Close();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint handler fills its own area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint mark the area as painted; without them Windows would keep sending
      // WM_PAINT.
      BeginPaint(Handle, &ps);
      RECT rc;
      GetClientRect(Handle, &rc);
      HBRUSH b = CtlColor(ps.hdc);
      FillRect(ps.hdc, &rc, b);
      EndPaint(Handle, &ps);
      // Painting goes through the class DC, outside BeginPaint, so that the
      // drawing code sees the same canvas as in every other handler.
      for (TPaintBox* p : PaintBoxes)
        if (p->Visible() && p->OnPaint) p->OnPaint();
      if (OnPaint) OnPaint();
      return 0;
    }
    case WM_SETCURSOR:
      // wp is the window under the pointer, so child controls keep their own cursors. Within the
      // form, a paint box's cursor comes first, then FormCursor, then the cursor registered as 0
      // or the arrow.
      if (LOWORD(lp) == HTCLIENT && (HWND)wp == Handle) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(Handle, &pt);
        TPaintBox* p = PaintBoxAt(pt.x, pt.y);
        SetCursor(p ? CursorOf(p->Cursor) : (FormCursor ? FormCursor : CursorOf(0)));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // The casts keep the sign: 0xFFFB is -5, not 65531.
      int x = (short)LOWORD(lp), y = (short)HIWORD(lp);
      if (TPaintBox* p = PaintBoxAt(x, y)) {
        TMouseButton b = msg == WM_LBUTTONDOWN ? mbLeft : msg == WM_RBUTTONDOWN ? mbRight : mbMiddle;
        if (p->OnMouseDown) p->OnMouseDown(b, ShiftOf(wp), x - p->Left, y - p->Top);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      int x = (short)LOWORD(lp), y = (short)HIWORD(lp);
      if (TPaintBox* p = PaintBoxAt(x, y))
        if (p->OnMouseMove) p->OnMouseMove(ShiftOf(wp), x - p->Left, y - p->Top);
      return 0;
    }
  }
  return DefWindowProcA(Handle, msg, wp, lp);
}

// ---- application -------------------------------------------------------------------------------------------

void ApplicationInitialize() {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  // Registers the tab, status bar and tooltip classes, so it belongs before the first form that
  // uses them.
  InitCommonControlsEx(&icc);
  RegisterClasses();
}

static bool IsEditingKey(WORD key) {
  switch (key) {
    case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_BACK:
      return true;
  }
  return false;
}

// An edit box the user has typed into since the program last set its text.
static bool FocusIsEditedBox() {
  char cls[32] = {};
  HWND f = GetFocus();
  // The inner edit of a combo box has the same class name and counts too. TEdit::SetText clears
  // the modified flag this reads.
  return f && GetClassNameA(f, cls, sizeof cls) && lstrcmpiA(cls, "Edit") == 0 &&
         SendMessageA(f, EM_GETMODIFY, 0, 0);
}

// The controls of a form in creation order, the order Tab steps through.
// A group of radio buttons (those of one parent) is one stop, held by its
// first button: checking a button gives it the tab-stop style too.
static void TabOrder(TControl* c, std::vector<TControl*>* out) {
  bool radio_seen = false;
  for (TControl* k : c->Controls) {
    // Leaves out the whole subtree, so controls on a hidden notebook page or a disabled panel are
    // not reached by Tab.
    if (!k->Visible() || !k->Enabled()) continue;
    if (dynamic_cast<TRadioButton*>(k)) {
      if (!radio_seen) out->push_back(k);
      radio_seen = true;
    } else if (k->Handle && (GetWindowLongA(k->Handle, GWL_STYLE) & WS_TABSTOP)) {
      out->push_back(k);
    }
    TabOrder(k, out);
  }
}

static TButton* FindButton(TControl* c, bool cancel) {
  for (TControl* k : c->Controls) {
    if (TButton* b = dynamic_cast<TButton*>(k))
      if (b->Visible() && b->Enabled() && (cancel ? b->Cancel : b->Default)) return b;
    if (TButton* b = FindButton(k, cancel)) return b;
  }
  return nullptr;
}

// Focuses a tab stop, as Tab and a dialog's opening do: an edit box then
// holds its whole text selected, so that what the user types replaces the
// value shown, and a group of radio buttons is entered at its checked
// button.
static void FocusStop(TControl* c) {
  if (dynamic_cast<TRadioButton*>(c))
    for (TControl* k : c->Parent->Controls)
      if (TRadioButton* r = dynamic_cast<TRadioButton*>(k))
        if (r->Visible() && r->Enabled() && r->Checked()) c = r;
  if (TEdit* e = dynamic_cast<TEdit*>(c)) e->FocusSelected();
  else c->SetFocus();
}

// An arrow key on a radio button checks the next or the previous button of
// its group, column by column and down each column, as a click would.
static bool RadioArrow(TControl* focus, WORD key) {
  if (!dynamic_cast<TRadioButton*>(focus) || !focus->Parent) return false;
  std::vector<TControl*> group;
  for (TControl* k : focus->Parent->Controls)
    if (dynamic_cast<TRadioButton*>(k) && k->Visible() && k->Enabled()) group.push_back(k);
  // Two buttons at Left 10 and one at Left 100 form the order down the first column, then the
  // second. Down on the last wraps to the first; Up on the first gives (0 + 3 - 1) % 3 = 2, the
  // last.
  std::stable_sort(group.begin(), group.end(), [](TControl* a, TControl* b) {
    return a->Left != b->Left ? a->Left < b->Left : a->Top < b->Top;
  });
  int n = (int)group.size();
  int at = (int)(std::find(group.begin(), group.end(), focus) - group.begin());
  if (at >= n) return false;
  int next = key == VK_DOWN || key == VK_RIGHT ? (at + 1) % n : (at + n - 1) % n;
  group[next]->SetFocus();
  // The simulated click runs through TCheckBox::Command, which clears the rest of the group and
  // fires OnClick.
  SendMessageA(group[next]->Handle, BM_CLICK, 0, 0);
  return true;
}

// Tab, Shift+Tab, the arrows in a radio group, Enter and Esc in a dialog
// form; true when the key was used.
static bool DialogKey(TForm* f, WORD key, TShiftState shift) {
  TControl* focus = ControlOf(GetFocus());
  if ((key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) && !shift)
    return RadioArrow(focus, key);
  if (key == VK_TAB) {
    std::vector<TControl*> order;
    TabOrder(f, &order);
    if (order.empty()) return true;
    int n = (int)order.size();
    // A focused radio button stands at its group's place in the order.
    if (focus && dynamic_cast<TRadioButton*>(focus) && focus->Parent)
      for (TControl* k : focus->Parent->Controls)
        if (std::find(order.begin(), order.end(), k) != order.end() &&
            dynamic_cast<TRadioButton*>(k)) {
          focus = k;
          break;
        }
    int at = (int)(std::find(order.begin(), order.end(), focus) - order.begin());
    // A focus outside the order gives at == n and starts at the first stop, whichever direction
    // was asked for.
    int next = at >= n ? 0 : (shift & ssShift) ? (at + n - 1) % n : (at + 1) % n;
    FocusStop(order[next]);
    return true;
  }
  if (key == VK_RETURN || key == VK_ESCAPE) {
    // Enter presses the focused button itself and falls back to the Default one; Esc goes straight
    // to the Cancel button. Without a match the key counts as unused.
    TButton* b = key == VK_RETURN ? dynamic_cast<TButton*>(focus) : nullptr;
    if (!b) b = FindButton(f, key == VK_ESCAPE);
    if (b) b->Click();
    return b != nullptr;
  }
  return false;
}

// False only for WM_QUIT. A key that is used up on the way returns before TranslateMessage, so it
// produces no character either.
bool ProcessMessage(const MSG& m) {
  if (m.message == WM_QUIT) return false;
  if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
    // Keys go to the focused child window; its root is the form whose handlers and menu apply.
    HWND root = GetAncestor(m.hwnd, GA_ROOT);
    TForm* f = dynamic_cast<TForm*>(ControlOf(root));
    if (f && IsWindowEnabled(f->Handle)) {
      TShiftState shift = 0;
      if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
      if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
      if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
      WORD key = (WORD)m.wParam;
      if (f->KeyPreview && f->OnKeyDown) {
        f->OnKeyDown(&key, shift);
        // A handler sets the key to 0 to say that it has dealt with it.
        if (!key) return true;
      }
      if (f != Application.MainForm && m.message == WM_KEYDOWN && DialogKey(f, key, shift))
        return true;
      // Del in a box the user has typed into edits the text, even if a menu item has Del as
      // shortcut. With Ctrl or Alt held the menu comes first again; Shift does not matter, so
      // Shift+Home still selects text.
      bool editing = FocusIsEditedBox() && IsEditingKey(key) && !(shift & (ssCtrl | ssAlt));
      if (f->Menu && !editing) {
        TMenuItem* item = f->Menu->FindShortcut(ShortCut(key, shift));
        if (item) {
          if (item->Enabled() && item->OnClick) item->OnClick();
          return true;
        }
      }
    }
  }
  TranslateMessage(&m);
  DispatchMessageA(&m);
  return true;
}

void ApplicationRun() {
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) ProcessMessage(m);
  Application.Terminated = true;
}

void ProcessMessages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // Leaves the quit recorded for the caller, which has to look at Terminated after pumping.
      Application.Terminated = true;
      return;
    }
    ProcessMessage(m);
  }
}

void Minimize() {
  if (Application.MainForm) ShowWindow(Application.MainForm->Handle, SW_MINIMIZE);
}

void AddHint(TControl* c) {
  // One tooltip window serves all controls and is created at the first hint.
  if (!Application.ToolTip) {
    Application.ToolTip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                          WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, nullptr, nullptr,
                                          GetModuleHandleA(nullptr), nullptr);
  }
  if (!Application.ToolTip || !c->Handle || c->Hint.empty()) return;
  SendMessageA(Application.ToolTip, TTM_SETDELAYTIME, TTDT_INITIAL, Application.HintPause);
  TOOLINFOA ti = {};
  // The size of the older structure, which the common controls accept with or without a version 6
  // manifest.
  ti.cbSize = TTTOOLINFOA_V1_SIZE;
  // uId is a window handle and not a number, and the tooltip watches that window's mouse messages
  // itself.
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = GetParent(c->Handle);
  ti.uId = (UINT_PTR)c->Handle;
  ti.lpszText = const_cast<char*>(c->Hint.c_str());
  SendMessageA(Application.ToolTip, TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

void SetHintPause(unsigned ms) {
  // Stored even without a tooltip window, as AddHint applies the pause when it creates one.
  Application.HintPause = ms;
  if (Application.ToolTip) SendMessageA(Application.ToolTip, TTM_SETDELAYTIME, TTDT_INITIAL, ms);
}

// ---- cursors -------------------------------------------------------------------------------------------------

void RegisterCursor(int number, HCURSOR c) { Cursors[number] = c; }

// Unregistered numbers and null handles give the arrow, so the result can go straight to
// SetCursor.
HCURSOR CursorOf(int number) {
  auto it = Cursors.find(number);
  if (it != Cursors.end() && it->second) return it->second;
  return LoadCursor(nullptr, IDC_ARROW);
}

// ---- message boxes ----------------------------------------------------------------------------------------------

int MessageBoxOf(const char* text, const char* caption, unsigned flags) {
  // The hook sees the low four bits alone, which hold the button set; icon and modality flags are
  // stripped.
  if (MessageAnswerHook) return MessageAnswerHook(text, caption, flags & 0xF);
  HWND owner = Application.MainForm ? Application.MainForm->Handle : nullptr;
  return MessageBoxA(owner, text, caption, flags | MB_TASKMODAL);
}

int MessageDlgConfirm(const char* text, unsigned buttons) {
  return MessageBoxOf(text, "Confirm", buttons | MB_ICONQUESTION);
}

// The box lives on the stack, and its destructor deletes the controls created with new. *text
// changes only when OK, or Enter through the Default button, ends the dialog.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string* text) {
  TForm box(caption.c_str(), 300, 250, 320, 140);
  TLabel* label = new TLabel(&box, prompt.c_str());
  label->SetBounds(10, 10, 290, 16);
  TEdit* edit = new TEdit(&box);
  edit->SetBounds(10, 30, 290, 22);
  edit->SetText(*text);
  TButton* ok = new TButton(&box, "OK");
  ok->SetBounds(140, 64, 75, 25);
  ok->ModalResult = mrOk;
  ok->Default = true;
  TButton* cancel = new TButton(&box, "Cancel");
  cancel->SetBounds(225, 64, 75, 25);
  cancel->ModalResult = mrCancel;
  cancel->Cancel = true;
  // The value shown is selected: a value typed at once replaces it.
  box.OnShow = [edit] { edit->FocusSelected(); };
  if (box.ShowModal() != mrOk) return false;
  *text = edit->Text();
  return true;
}

// ---- file dialogs, printer, clipboard --------------------------------------------------------------------------

bool TFileDialog::Execute(HWND owner) {
  if (FileAnswerHook) return FileAnswerHook(Title.c_str(), save, &FileName);
  std::string filter = Filter;  // "a|b|c|d" -> "a\0b\0c\0d\0\0"
  for (char& ch : filter)
    if (ch == '|') ch = '\0';
  // The list must end with an empty string; the embedded zeros survive because std::string counts
  // its length.
  filter.append(2, '\0');
  char name[MAX_PATH] = {};
  lstrcpynA(name, FileName.c_str(), sizeof name);
  OPENFILENAMEA of = {};
  of.lStructSize = sizeof of;
  of.hwndOwner = owner;
  of.lpstrFilter = filter.c_str();
  of.nFilterIndex = FilterIndex;
  of.lpstrFile = name;
  of.nMaxFile = sizeof name;
  of.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  of.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
  of.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  BOOL ok = save ? GetSaveFileNameA(&of) : GetOpenFileNameA(&of);
  // After a cancel FileName and FilterIndex keep their former values.
  if (!ok) return false;
  FileName = name;
  FilterIndex = (int)of.nFilterIndex;
  return true;
}

bool PrinterAvailable() {
  if (PrinterTestPage) return true;
  DWORD n = 0;
  // Called without a buffer, it just reports the size needed, which stays 0 when there is no
  // default printer.
  GetDefaultPrinterA(nullptr, &n);
  return n > 0;
}

static bool OpenPrinterDC() {
  if (PrinterTestPage) {
    Printer.Handle = PrinterTestPage->dc;
    Printer.PageWidth = PrinterTestPage->horzres;
    Printer.PageHeight = PrinterTestPage->vertres;
    return Printer.Handle != nullptr;
  }
  // A DC opened earlier, or chosen in the setup dialog, is reused for later jobs; the default
  // printer is asked only when there is none.
  if (Printer.Handle) return true;
  char name[512] = {};
  DWORD n = sizeof name;
  if (!GetDefaultPrinterA(name, &n)) return false;
  Printer.Handle = CreateDCA("WINSPOOL", name, nullptr, nullptr);
  if (!Printer.Handle) return false;
  Printer.PageWidth = GetDeviceCaps(Printer.Handle, HORZRES);
  Printer.PageHeight = GetDeviceCaps(Printer.Handle, VERTRES);
  return true;
}

int PrinterCaps(int index) {
  if (PrinterTestPage) {
    switch (index) {
      case HORZRES: return PrinterTestPage->horzres;
      case VERTRES: return PrinterTestPage->vertres;
      case LOGPIXELSX: return PrinterTestPage->logpixelsx;
      case LOGPIXELSY: return PrinterTestPage->logpixelsy;
      default: break;
    }
  }
  // 0 means that no printer DC is open, so callers should check before dividing by a resolution.
  return Printer.Handle ? GetDeviceCaps(Printer.Handle, index) : 0;
}

bool PrinterSetupExecute(HWND owner) {
  if (!PrinterAvailable()) return false;
  if (PrinterTestPage) return true;
  if (MessageAnswerHook) return OpenPrinterDC();
  PRINTDLGA pd = {};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = owner;
  pd.Flags = PD_PRINTSETUP | PD_RETURNDC;
  if (!PrintDlgA(&pd) || !pd.hDC) return false;
  // The former DC is given up only once the dialog has delivered a new one, so a cancel keeps the
  // printer in use.
  if (Printer.Handle) DeleteDC(Printer.Handle);
  Printer.Handle = pd.hDC;
  Printer.PageWidth = GetDeviceCaps(pd.hDC, HORZRES);
  Printer.PageHeight = GetDeviceCaps(pd.hDC, VERTRES);
  // The dialog allocates both blocks for its caller, who has to free them; the DC does not need
  // them any more.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return true;
}

bool PrinterBeginDoc() {
  if (!OpenPrinterDC()) return false;
  if (PrinterTestPage) {
    Printer.Printing = true;
    return true;
  }
  DOCINFOA di = {};
  di.cbSize = sizeof di;
  di.lpszDocName = Printer.Title.empty() ? "Sketra" : Printer.Title.c_str();
  if (StartDocA(Printer.Handle, &di) <= 0) return false;
  if (StartPage(Printer.Handle) <= 0) {
    // Removes the job that StartDocA has already opened. Printing is still false, so a later
    // PrinterEndDoc does nothing.
    AbortDoc(Printer.Handle);
    return false;
  }
  Printer.Printing = true;
  return true;
}

void PrinterEndDoc() {
  if (!Printer.Printing) return;
  if (PrinterTestPage) {
    PrinterTestPage->jobs++;
    Printer.Printing = false;
    // The DC belongs to the test page, so the handle is forgotten, not deleted. A real printer's
    // DC stays open for the next job.
    Printer.Handle = nullptr;
    return;
  }
  EndPage(Printer.Handle);
  EndDoc(Printer.Handle);
  Printer.Printing = false;
}

bool ClipboardSetBitmap(HWND owner, HBITMAP bmp) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  // On success the system owns the bitmap and the caller must not delete it; when false is
  // returned it still belongs to the caller.
  bool ok = SetClipboardData(CF_BITMAP, bmp) != nullptr;
  CloseClipboard();
  return ok;
}
