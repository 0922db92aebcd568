/*
 * Builds the main window with its menu, panels, entry boxes and drawing area, and turns mouse,
 * keyboard and menu events into calls on the tool at the top of the tool stack. A pixel becomes a
 * drawing point, is snapped by Header.SnapMode and reaches the tool's Click, whose result decides
 * whether the tool is popped and the window repainted. Typed values take the same road through
 * do_lf_mouse_down. The handlers share the last point, the polar reference and the snap mode, so
 * the order in which they read and update these matters. CreateMainWindow must run before the
 * handlers, since they reach the controls through the global cad2form.
 */
#include "sketra/app/cad2form.h"

#include <windows.h>
#include <shellapi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sketra/app/cadprint.h"
#include "sketra/app/drawcmds.h"
#include "sketra/app/editcmds.h"
#include "sketra/app/filecmds.h"
#include "sketra/app/settingscmds.h"
#include "sketra/app/view.h"
#include "sketra/dialogs/About.h"
#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"

Tcad2form* cad2form = nullptr;
TForm* AboutDlg = nullptr;
TForm* ImportHPGL = nullptr;
// FirstPaintPending stays true until PaintBox1Paint has run once and started the timer of the
// start box. PrintAfterFirstPaint is raised by HandleCommandLine and consumed by ShowStartBox.
bool FirstPaintPending = true, PrintAfterFirstPaint = false;
static TTimer* StartBoxTimer = nullptr;
std::string HelpPagePath;
const char* const VersionText = "2.03";
const char* const VersionSuffix = "b";

static const char kWebPage[] = "http://www.sketra.example/";
static const char kSaveQuestion[] = "Do You Wish To Save Changes?";

// ---- the "changed" mark ------------------------------------------------------
// Every edit of an entity goes through the WorkFile, so its size and write
// time since the last open, new or save tell whether there is anything to
// lose; the settings live in the header in memory until a save or the close
// writes it, so the header is compared too.  The current view and what the
// paint works out for itself (the grid's work values, the extent) are no
// change of the drawing.

static FILETIME SavedStamp = {};
static DWORD SavedSize = 0;
static uint8_t SavedHeader[kHeaderSize];

// Works on a copy, so clearing the fields that do not count as a change leaves the live Header as
// it is. MarkDrawingUnchanged and DrawingChanged both encode through here; a field cleared for one
// side alone would make the two byte images differ for good.
static void EncodeSettings(uint8_t out[kHeaderSize]) {
  CadHeader h = Header;
  h.views[0] = ViewSlot{};
  h.grid_work[0] = h.grid_work[1] = 0;
  for (int32_t& e : h.extent) e = 0;
  EncodeHeader(h, out);
}

// Writes the outputs only when the file's attributes could be read; on failure both keep the
// caller's values. The size is the low 32 bits of the file size.
static bool WorkFileStamp(FILETIME* t, DWORD* size) {
  WIN32_FILE_ATTRIBUTE_DATA a = {};
  if (!GetFileAttributesExA(WorkFileName, GetFileExInfoStandard, &a)) return false;
  *t = a.ftLastWriteTime;
  *size = a.nFileSizeLow;
  return true;
}

// Must run after the work file and Header have reached their final state, because both are
// recorded as they are now. Without a readable work file the size is kept as 0, so a work file
// with content that appears later counts as a change.
void MarkDrawingUnchanged() {
  if (!WorkFileStamp(&SavedStamp, &SavedSize)) SavedSize = 0;
  EncodeSettings(SavedHeader);
}

// Compares the cheap things first: the size, then the write time, and the encoded header when both
// agree. Without a readable work file the answer is false, whatever the header holds, and the
// callers then go on without a question.
bool DrawingChanged() {
  FILETIME t = {};
  DWORD size = 0;
  if (!WorkFileStamp(&t, &size)) return false;
  if (size != SavedSize || CompareFileTime(&t, &SavedStamp) != 0) return true;
  uint8_t now[kHeaderSize];
  EncodeSettings(now);
  return std::memcmp(now, SavedHeader, kHeaderSize) != 0;
}

// ---- small helpers -------------------------------------------------------------

TCanvas* MainCanvas() { return cad2form->form->Canvas(); }

std::string VersionTitle() { return std::string("Sketra v") + VersionText + VersionSuffix; }

// Reads the tool that is on top at this moment, so it has to be called after a push or pop; called
// before, it would leave the prompt of the tool that is going away.
void ShowPrompt() { cad2form->StatusBar1->SetPanelText(0, TopTool()->Prompt); }

static void ShowUndoItem() { cad2form->Undo1->SetEnabled(UndoEnabled != 0); }

void RepaintMain() { cad2form->form->Repaint(); }

void ShowMessageBox(const char* text, const char* caption) {
  MessageBoxOf(text, caption, MB_OK);
}

static bool ConfirmBox(const char* text, const char* caption) {
  return MessageBoxOf(text, caption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

// The width is a minimum, filled with blanks on the left: 1.25 with width 8 and 4 decimals gives
// two blanks and 1.2500. With width 3 and 2 decimals nothing is padded, as even 0.00 has four
// characters.
static std::string Fixed(double v, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  return buf;
}

// ---- entry boxes -------------------------------------------------------------------

static void EditOn(TEdit* e, bool focus) {
  e->SetColor(clWhite);
  e->SetReadOnly(false);
  if (focus) e->FocusSelected();  // a typed value replaces the one shown
}

// The boxes turn grey and read-only but are not disabled, so the user can still enter one;
// EditXYEnter and EditAngDistEnter then decide whether it opens.
static void EditAllOff() {
  for (TEdit* e : {cad2form->EditX, cad2form->EditY, cad2form->EditDist, cad2form->EditAng}) {
    e->SetColor(clGrayText);
    e->SetReadOnly(true);
  }
}

// Opens both boxes but gives the focus to Y, since X is switched on without it.
static void EditXYon() {
  EditOn(cad2form->EditX, false);
  EditOn(cad2form->EditY, true);
}

// Leaves the focus where it is: EditAngDistEnter calls this while the user is already entering one
// of the two boxes.
static void EditAngAndDistOn() {
  EditOn(cad2form->EditAng, false);
  EditOn(cad2form->EditDist, false);
}

// Acts only when the top tool's entry mode differs from the one seen last. Without that test each
// click would take the focus again and select the text in the box. Modes 1 to 5 open the angle,
// the distance, X with Y, X alone and Y alone; with other values all four boxes stay off.
void CheckWants() {
  uint8_t mode = TopTool()->EntryMode;
  if (mode != WantsSeen) {
    EditAllOff();
    switch (mode) {
      case 1: EditOn(cad2form->EditAng, true); break;
      case 2: EditOn(cad2form->EditDist, true); break;
      case 3: EditXYon(); break;
      case 4: EditOn(cad2form->EditX, true); break;
      case 5: EditOn(cad2form->EditY, true); break;
    }
  }
  WantsSeen = mode;
}

// ---- snap ------------------------------------------------------------------------

void SetSnapDisplay() {
  uint8_t mode = Header.SnapMode;
  // Modes 1 to 6 are the list positions plus one, so mode 3 selects item 2.
  if (mode >= 1 && mode <= 6) {
    cad2form->ComboBox1->SetItemIndex(mode - 1);
    cad2form->ComboBox1->SetEnabled(true);
  } else if (mode == 7) {
    // Mode 7 shows the same last item as mode 6 but locks the list, so the user cannot choose
    // another snap while it holds.
    cad2form->ComboBox1->SetItemIndex(5);
    cad2form->ComboBox1->SetEnabled(false);
  } else {
    // Mode 0 has no item in the list, so the shown selection is left alone and the list is merely
    // unlocked.
    cad2form->ComboBox1->SetEnabled(true);
  }
  cad2form->paintbox1->Cursor = TopTool()->CursorId;
}

// Sets a snap mode for the time of a tool; GetTmpSnap brings the former one back when PopTop
// removes the tool. There is one saved value, not a stack. Mode 7 is left in force and nothing is
// saved then.
void SetTmpSnap(uint8_t mode) {
  if (Header.SnapMode == 7) return;
  SavedSnapMode = Header.SnapMode;
  Header.SnapMode = mode;
  SetSnapDisplay();
}

void GetTmpSnap() {
  Header.SnapMode = SavedSnapMode;
  SetSnapDisplay();
}

// Pops go through here so that the snap mode in force before the tool comes back together with the
// tool below it.
static void PopTop(TCanvas* canvas) {
  PopTool(canvas);
  GetTmpSnap();
}

// Removes tools until the idle tool at the bottom is left, which is never popped here. With an
// already idle stack it just shows the prompt again.
void cancel_opt(TCanvas* canvas) {
  while (ToolCount >= 2) PopTop(canvas);
  ShowPrompt();
}

// ---- mouse -----------------------------------------------------------------------------

static void PixelToPoint(int px, int py, int32_t* x, int32_t* y) {
  *x = PixelToDrawingX((int16_t)px);
  *y = -PixelToDrawingY((int16_t)py);
}

// Modes 6 and above leave the point as it is. Mode 0 turns it to the angle step from the last
// point, but only for a left click that has a last point to measure from; otherwise mode 0 looks
// for an entity like modes 1, 2, 4 and 5. Mode 3 takes the grid.
static void SnapPoint(int32_t* x, int32_t* y, bool left) {
  uint8_t mode = Header.SnapMode;
  if (mode >= 6) return;
  if (left && mode == 0 && !FirstPointPending) {
    SnapToAngleStep(LastPointX, LastPointY, x, y, AngleSnapStep);
    return;
  }
  if (mode == 3) {
    SnapToGrid(x, y, true);
    return;
  }
  int32_t start = 0;
  uint8_t kind = 0;
  // The search gets the address of the point and so can move it onto what it finds. When nothing
  // is found, the running tool may offer its own unfinished shape instead. The start and kind are
  // not needed here.
  if (!FindEntity(x, y, &start, &kind, -1)) TopTool()->SnapToOwn(x, y);
}

static double AngleFrom(int32_t x, int32_t y) {
  if (PolarReference) {
    // With a reference the angle counts from ReferenceAngle and is brought into 0 up to but not
    // including 360: a direction of 10 against a reference of 30 gives -20, which becomes 340.
    double a = DirectionAngle(ReferenceX, ReferenceY, x, y) - ReferenceAngle;
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    return a;
  }
  return DirectionAngle(LastPointX, LastPointY, x, y);
}

static double DistanceFrom(int32_t x, int32_t y) {
  return PolarReference ? Distance(ReferenceX, ReferenceY, x, y)
                        : Distance(LastPointX, LastPointY, x, y);
}

// The common end of clicked and typed points. Result 2 from the tool means finished: it is popped,
// unless it is the bottom tool, and the window repainted. Result 1 repaints and keeps the tool,
// and other results do neither. The prompt, the entry boxes and the Undo item come last because
// the pop may have put another tool on top.
void do_lf_mouse_down(int32_t x, int32_t y) {
  TCanvas* canvas = MainCanvas();
  int r = TopTool()->Click(canvas, x, y);
  if (r == 2 && ToolCount > 1) PopTop(canvas);
  if (r == 2 || r == 1) RepaintMain();
  ShowPrompt();
  CheckWants();
  ShowUndoItem();
}

static void AfterMouseButton() {
  CheckWants();
  ShowPrompt();
  ShowUndoItem();
}

static void LeftButton(int32_t x, int32_t y) {
  // While this command is pending the click looks for an entity and shows its data if one is
  // found; the normal snapping is left out. The click still goes on to the tool below.
  if (TopTool()->PendingCommand == -13) {
    int32_t start = 0;
    uint8_t kind = 0;
    if (FindEntity(&x, &y, &start, &kind, -1)) ShowQueryOfFound();
  } else {
    SnapPoint(&x, &y, true);
  }
  bool abs = cad2form->AbsChkBox->Checked();
  // The boxes are filled before the last point moves. Afterwards the relative X and Y and the
  // distance would be measured from the new point to itself and show zero.
  cad2form->EditX->SetText(FormatLength(abs ? x : x - LastPointX));
  cad2form->EditY->SetText(FormatLength(abs ? y : y - LastPointY));
  cad2form->EditDist->SetText(FormatLength(DistanceFrom(x, y)));
  cad2form->EditAng->SetText(Fixed(AngleFrom(x, y), 3, 2));
  // The polar reference serves one point: DistanceFrom and AngleFrom above have used it, and from
  // here on they measure from the last point again.
  FirstPointPending = 0, PolarReference = 0;
  ReferenceAngle = 0, ReferenceX = 0, ReferenceY = 0;
  LastPointX = x, LastPointY = y;
  do_lf_mouse_down(x, y);
}

// Copies the position into the entry boxes without handing a point to the tool or moving the last
// point, so the user can correct a value before Enter. A box the user has already typed in keeps
// its text.
static void MiddleButton(int32_t x, int32_t y) {
  SnapPoint(&x, &y, false);
  bool abs = cad2form->AbsChkBox->Checked();
  auto fill = [](TEdit* e, double v) {
    if (!e->Modified()) e->SetText(Fixed(v, 8, 4));
  };
  // Drawing units are divided by 10000 for display, so 12500 units appear as 1.2500.
  fill(cad2form->EditX, (abs ? x : x - LastPointX) / 10000.0);
  fill(cad2form->EditY, (abs ? y : y - LastPointY) / 10000.0);
  fill(cad2form->EditDist, Distance(LastPointX, LastPointY, x, y) / 10000.0);
  fill(cad2form->EditAng, DirectionAngle(LastPointX, LastPointY, x, y));
}

// The handlers a right click on the bare idle tool repeats, by command code
// (-1 .. -42); each command registers its own when it is built.
static void (*CommandHandlers[43])() = {};

// Codes run from -1 to -42 and index the table by their negative, so slot 0 stays empty. A code
// outside the range is ignored, and a second handler for the same code replaces the first.
void SetCommandHandler(int32_t code, void (*handler)()) {
  if (code <= -1 && code >= -42) CommandHandlers[-code] = handler;
}

// Codes outside the range and codes without a registered handler do nothing, so a right click
// after such a command has no effect.
static void RepeatCommand(int32_t code) {
  if (code <= -1 && code >= -42 && CommandHandlers[-code]) CommandHandlers[-code]();
}

static void RightButton(int32_t x, int32_t y) {
  TCanvas* canvas = MainCanvas();
  if (ToolCount == 1) {
    // A right click on the bare idle tool ends the locked mode 7: the snap goes to the grid and
    // the list is opened again.
    if (Header.SnapMode == 7) Header.SnapMode = 3;
    cad2form->ComboBox1->SetEnabled(true);
  }
  ReferenceAngle = 0;
  // The next point starts afresh, so SnapPoint does not turn it to an angle step from the old last
  // point.
  FirstPointPending = 1;
  int rc = TopTool()->RightClick(canvas, x, y);
  // The stack is tested again after RightClick. On the bare idle tool the result does not pop
  // anything; the command kept in the bottom tool, ToolStack[1], is run again. Otherwise 1 or a
  // negative result pops the tool, 2 repaints, and 3 does both.
  if (ToolCount == 1) {
    RepeatCommand(ToolStack[1]->PendingCommand);
  } else if (rc == 1 || rc < 0) {
    PopTop(canvas);
  } else if (rc == 2) {
    RepaintMain();
  } else if (rc == 3) {
    PopTop(canvas);
    RepaintMain();
  }
  // A negative result is also an action code for the selected entities. The selecting tool has
  // been popped by now if it stood above the idle tool, so the action starts on the stack below
  // it.
  if (SelectedCount > 0 && rc < 0) RunSelectionAction(rc);
}

static void PaintBox1MouseDown(TMouseButton button, TShiftState, int px, int py) {
  int32_t x = 0, y = 0;
  PixelToPoint(px, py, &x, &y);
  if (button == mbLeft) LeftButton(x, y);
  else if (button == mbMiddle) MiddleButton(x, y);
  else RightButton(x, y);
  AfterMouseButton();
}

static void PaintBox1MouseMove(TShiftState, int px, int py) {
  int32_t x = 0, y = 0;
  PixelToPoint(px, py, &x, &y);
  // While moving, only the angle step and the grid are applied. The search for entities is left to
  // the click, so in the other modes the status bar and the rubber shape follow the raw position.
  if (Header.SnapMode == 0) SnapToAngleStep(LastPointX, LastPointY, &x, &y, AngleSnapStep);
  else if (Header.SnapMode == 3) SnapToGrid(&x, &y, true);
  cad2form->paintbox1->Cursor = TopTool()->CursorId;
  TopTool()->Track(MainCanvas(), x, y);
  TStatusBar* s = cad2form->StatusBar1;
  if (cad2form->AbsChkBox->Checked()) {
    s->SetPanelText(1, "X=" + FormatLength(x));
    s->SetPanelText(2, "Y=" + FormatLength(y));
  } else {
    s->SetPanelText(1, "IX=" + FormatLength(x - LastPointX));
    s->SetPanelText(2, "IY=" + FormatLength(y - LastPointY));
  }
  s->SetPanelText(3, "D=" + FormatLength(DistanceFrom(x, y)));
  s->SetPanelText(4, "A=" + Fixed(AngleFrom(x, y), 3, 2));
  ShowUndoItem();
}

// ---- typed input ------------------------------------------------------------------------

static bool PlainNumber(const std::string& text, double* v) {
  char* end = nullptr;
  const char* s = text.c_str();
  *v = std::strtod(s, &end);
  if (end == s) return false;
  while (*end == ' ') end++;
  return *end == '\0' && std::isfinite(*v);
}

static int32_t TypedCoordinate(TEdit* e, int32_t last) {
  int32_t v = ParseLength(e->Text());
  if (v > kLengthError - 1) v = last;
  // Without the Abs mark a typed value is an offset: with the last coordinate at 30000, a text
  // worth 12500 units gives 42500. With the mark it is taken as 12500.
  if (!cad2form->AbsChkBox->Checked()) v += last;
  return v;
}

// The filter of the X, Y and distance boxes; true when the key is kept.
static bool LengthKey(TEdit* e, char key) {
  // A second decimal point is refused. The other branch admits the signs of feet, inches and
  // fractions, the minus sign, digits and Backspace.
  if (key == '.') return e->Text().find('.') == std::string::npos;
  return key == '\b' || key == '"' || key == '\'' || key == '-' || key == '/' ||
         (key >= '0' && key <= '9');
}

static void ClearEntryBoxes() {
  for (TEdit* e : {cad2form->EditX, cad2form->EditY, cad2form->EditDist, cad2form->EditAng})
    e->SetText("");
}

static void TypedPoint(int32_t x, int32_t y) {
  // The tool gets the point while the last point is still the old one, and the direction of the
  // new segment is also taken from the old point. Moving the last point first would leave that
  // direction without a length.
  do_lf_mouse_down(x, y);
  ReferenceAngle = DirectionAngle(LastPointX, LastPointY, x, y);
  LastPointX = x, LastPointY = y;
}

// The X, Y and distance boxes: Space empties the box, Enter runs the box's
// own step, and only the characters of a length pass.
static void LengthBoxKeyPress(TEdit* e, char* key, void (*enter)()) {
  // A key set to 0 is swallowed. For Enter this happens before the step runs, so the key is used
  // up whatever the step does with the focus or the boxes.
  if (*key == ' ') {
    e->SetText("");
    *key = 0;
  } else if (*key == '\r') {
    *key = 0;
    enter();
  } else if (!LengthKey(e, *key)) {
    *key = 0;
  }
}

static void EditXEnterKey() {
  // Mode 4 wants X alone, so the value goes to the tool at once with 0 for Y. In the other modes
  // Enter moves on to the Y box, and the point is sent from there.
  if (TopTool()->EntryMode == 4) {
    do_lf_mouse_down(TypedCoordinate(cad2form->EditX, LastPointX), 0);
    ShowPrompt();
  } else {
    cad2form->EditY->FocusSelected();
  }
}

static void EditYEnterKey() {
  // Both coordinates are worked out before TypedPoint, because relative values count from the last
  // point and TypedPoint moves it.
  int32_t x = TypedCoordinate(cad2form->EditX, LastPointX);
  int32_t y = TypedCoordinate(cad2form->EditY, LastPointY);
  TypedPoint(x, y);
  ClearEntryBoxes();
  cad2form->EditX->FocusSelected();
}

static void EditDistEnterKey() {
  double d = 0;
  if (!PlainNumber(cad2form->EditDist->Text(), &d)) return;
  TopTool()->TypeDistance(MainCanvas(), LengthToUnits(d));
  // In mode 3 a distance is half of a polar point, so the focus goes on to the angle, whose Enter
  // completes it.
  if (TopTool()->EntryMode == 3) cad2form->EditAng->FocusSelected();
}

static void EditXKeyPress(char* key) { LengthBoxKeyPress(cad2form->EditX, key, EditXEnterKey); }
static void EditYKeyPress(char* key) { LengthBoxKeyPress(cad2form->EditY, key, EditYEnterKey); }
static void EditDistKeyPress(char* key) {
  LengthBoxKeyPress(cad2form->EditDist, key, EditDistEnterKey);
  ShowPrompt();
}

static void EditAngKeyPress(char* key) {
  TEdit* e = cad2form->EditAng;
  if (*key == ' ') {
    e->SetText("");
    *key = 0;
    return;
  }
  if (*key == '.' && e->Text().find('.') != std::string::npos) {
    *key = 0;
    return;
  }
  // Other characters pass unfiltered here, unlike in the length boxes; PlainNumber judges the text
  // when Enter comes.
  if (*key != '\r') return;
  *key = 0;
  double d = 0, a = 0;
  bool has_d = PlainNumber(cad2form->EditDist->Text(), &d);
  bool has_a = PlainNumber(e->Text(), &a);
  if (has_a) TopTool()->TypeAngle(MainCanvas(), a);
  // Distance and angle together make a point: one is set off along X from the last point and
  // turned about it by the angle. With the last point at 0,0, a distance worth 20000 units and 0
  // degrees give 20000,0. The turning is done in doubles and rounded once at the end.
  if (has_a && has_d) {
    double px = LastPointX + (double)LengthToUnits(d), py = LastPointY;
    RotatePoint(&px, &py, a, LastPointX, LastPointY);
    TypedPoint(RoundEvenI32(px), RoundEvenI32(py));
  }
  ShowPrompt();
}

static void EditXYEnter(TEdit* e) {
  // A box that is already open stays as it is. The test also ends a chain of calls: EditXYon opens
  // the boxes before it moves the focus, so if that focus brings this handler up again, it returns
  // here.
  if (!e->ReadOnly()) return;
  EditAllOff();
  EditXYon();
}

// Opens what the running tool can use: both boxes in mode 3, or the entered box when it is the one
// the mode asks for. In other modes all boxes stay off, so nothing can be typed.
static void EditAngDistEnter(bool ang) {
  EditAllOff();
  uint8_t mode = TopTool()->EntryMode;
  if (mode == 3) EditAngAndDistOn();
  else if (ang && mode == 1) EditOn(cad2form->EditAng, true);
  else if (!ang && mode == 2) EditOn(cad2form->EditDist, true);
}

static void ComboBox1Change() {
  // The list position plus one is the mode, so Grid at position 2 gives 3; with nothing selected,
  // -1 gives 0. The saved mode is set too, or the end of the running tool would undo the user's
  // choice.
  Header.SnapMode = (uint8_t)(cad2form->ComboBox1->ItemIndex() + 1);
  SavedSnapMode = Header.SnapMode;
  cad2form->ComboBox2->SetEnabled(Header.SnapMode == 0);
}

static void ComboBox2Change() {
  // The steps are in degrees and stand in the order of the items BuildPanels puts in ComboBox2;
  // the two lists must be changed together.
  static const int32_t steps[] = {15, 30, 45, 60, 90};
  int i = cad2form->ComboBox2->ItemIndex();
  if (i >= 0 && i < 5) AngleSnapStep = steps[i];
}

// The X and Y filters go over the running tool; no command code is kept.
static void FilterButton(bool x_first) {
  // A transient tool on top makes way first, so it does not count against the limit below. A
  // filter is then pushed only on a stack of at most two tools, which keeps filters from piling
  // up.
  if (TopTool()->IsTransient()) PopTop(MainCanvas());
  if (ToolCount < 3) {
    PushTool(NewFilterTool(x_first));
    EditAllOff();
    EditOn(x_first ? cad2form->EditX : cad2form->EditY, true);
  }
  ShowPrompt();
}

void ButtonUndoClick() {
  TopTool()->StepBack(MainCanvas());
  ShowPrompt();
  ShowUndoItem();
}

// ---- view and paint --------------------------------------------------------------------------

void ZoomIn1Click() {
  ZoomInStep();
  RepaintMain();
  ShowPrompt();
}

void ZoomOut1Click() {
  ZoomOutStep();
  ShowPrompt();
  RepaintMain();
}

void ZoomAll1Click() {
  ZoomAllStep();
  RepaintMain();
}

void Repaint1Click() { RepaintMain(); }

void DisplayGrid1Click() {
  Header.grid_shown = !Header.grid_shown;
  RepaintMain();
}

static void PaintBox1Paint() {
  TPaintBox* p = cad2form->paintbox1;
  TCanvas* canvas = MainCanvas();
  canvas->clip_w = p->Width, canvas->clip_h = p->Height;
  // Negative sizes are raised to 0 before the cast, since -1 would become 65535 in 16 bits. The
  // size is stored before FitView and the drawing below run.
  ScreenWindow.PaintWidth = (uint16_t)std::max(0, p->Width);
  ScreenWindow.PaintHeight = (uint16_t)std::max(0, p->Height);
  HDC dc = (HDC)canvas->dc;
  RECT r = {0, 0, p->Width, p->Height};
  HBRUSH b = CreateSolidBrush(BackgroundColour);
  FillRect(dc, &r, b);
  DeleteObject(b);
  canvas->pen_mode = DrawPenMode;
  SaveViewImage(canvas);
  ClearHighlightLayer(canvas);
  FitView();
  if (FirstPaintPending) {
    FirstPaintPending = false;  // its own paints must not show the box again
    StartBoxTimer->SetEnabled(true);
  }
  canvas->pen_colour = PenColour;
  RedrawAll(canvas, true, true, DrawPenMode);
  canvas->pen_colour = PenColour;
  canvas->pen_mode = RubberPenMode;
  // The tools draw their unfinished shapes over the finished drawing, from the bottom of the stack
  // up. Without this a repaint in the middle of a command would lose them.
  for (int i = 1; i <= ToolCount; i++) ToolStack[i]->DrawShape(canvas);
  FitView();
  FitPrintPage();
  SetSnapDisplay();
  ShowUndoItem();
}

// The box of the start waits for a timer message, which comes only when no
// paint is pending: the maximized window is laid out and drawn whole behind
// the box, not only the part the first paint saw.  The print of "/p" follows
// the box.
static void ShowStartBox() {
  // The timer repeats, so it is stopped before the box opens; otherwise a tick while the box
  // stands could open it again.
  StartBoxTimer->SetEnabled(false);
  ShowAboutBox(true);
  if (PrintAfterFirstPaint) {
    PrintAfterFirstPaint = false;
    PrintClick();
  }
}

// True from the start of the program until the timer has fired: the first flag covers the time
// before the paint, the timer the wait after it. The timer is null before the window is created
// and after it is destroyed.
bool StartBoxPending() { return FirstPaintPending || (StartBoxTimer && StartBoxTimer->Enabled()); }

// ---- file commands that the start and the close rely on ----------------------------------------

static bool SaveAsDialog() {
  TFileDialog& d = cad2form->SaveDialog1;
  d.Title = "Save Sketra File As";
  d.FileName = CurrentDrawingName;
  d.Filter = "Sketra File (*.cad)|*.cad";
  d.FilterIndex = 1;
  d.DefaultExt = "cad";
  d.save = true;
  if (!d.Execute(cad2form->form->Handle)) return false;
  CurrentDrawingName = d.FileName;
  cad2form->form->SetCaption("Sketra " + CurrentDrawingName);
  return true;
}

// Yes saves (asking for a name when the drawing has none yet), No goes on,
// Cancel stops; true when the caller may go on.
bool AskToSave(bool* saved_or_declined_no) {
  int answer = MessageDlgConfirm(kSaveQuestion, MB_YESNOCANCEL);
  *saved_or_declined_no = answer == IDNO;
  if (answer == IDCANCEL) return false;
  if (answer == IDNO) return true;
  // A drawing still under the default name needs a real one first, and Cancel in that dialog stops
  // the caller just as Cancel in the question does. A failed save stops it too, so unsaved work is
  // not thrown away.
  if (lstrcmpiA(CurrentDrawingName.c_str(), "noname.cad") == 0 && !SaveAsDialog()) return false;
  if (!SaveDrawing(CurrentDrawingName.c_str())) {
    MessageDlgConfirm("Data could not be saved, close canceled!", MB_OK);
    return false;
  }
  MarkDrawingUnchanged();
  return true;
}

static void FormCloseQuery(bool* can_close) {
  TopTool()->PendingCommand = CMD_NOT_REPEATED;
  // Nothing to lose: no question, and an earlier last exit stays for
  // Undo Last Exit as it does after Yes.
  if (!DrawingChanged()) {
    *can_close = true;
    EraseWorkFile();
    EraseCopyBuffer();
    return;
  }
  bool no = false;
  *can_close = AskToSave(&no);
  if (!*can_close) return;
  // After No the header is written before the work file is put aside, so the kept file also holds
  // the settings that were only in memory. After Yes the drawing is in its own file and the work
  // file can go.
  if (no) {
    WriteHeaderToWorkFile();
    KeepWorkFileForUndo();
  } else {
    EraseWorkFile();
  }
  EraseCopyBuffer();
}

void Open1Click() {
  // The question comes before the file dialog, so a Cancel there leaves the drawing untouched.
  // After No the drawing is given up only once a file is chosen and opened.
  if (DrawingChanged()) {
    bool no = false;
    if (!AskToSave(&no)) return;
  }
  TFileDialog& d = cad2form->OpenDialog1;
  d.FileName = "*.cad";
  d.save = false;
  if (d.Filter.empty()) d.Filter = "Sketra File (*.cad)|*.cad";
  if (!d.Execute(cad2form->form->Handle)) return;
  // OpenDrawing names the drawing after the file only when it takes it: a
  // refused file keeps the old name, so that Save cannot write over it, and
  // the old drawing keeps its changes still to save.
  bool opened = OpenDrawing(d.FileName.c_str());
  // Set before the mark below, so that the header kept for the comparison already holds this mode.
  Header.SnapMode = 3;
  if (opened) MarkDrawingUnchanged();
  cad2form->form->SetCaption(VersionTitle() + " " + CurrentDrawingName);
  ResetWidgets();
  RepaintMain();
}

static void Save1Click() {
  if (CurrentDrawingName == "noname.cad") {
    if (!SaveAsDialog()) {
      RepaintMain();
      return;
    }
    bool ok = SaveDrawing(CurrentDrawingName.c_str());
    ShowMessageBox(CurrentDrawingName.c_str(), ok ? "Drawing Saved!" : "ERROR Drawing NOT Saved");
    if (ok) MarkDrawingUnchanged();
    RepaintMain();
    return;
  }
  bool ok = SaveDrawing(CurrentDrawingName.c_str());
  if (ok) MarkDrawingUnchanged();
  char text[512];
  std::snprintf(text, sizeof text, ok ? "Drawing %s Saved!" : "Drawing %s NOT Saved!",
                CurrentDrawingName.c_str());
  // Cuts the message to 100 characters, which a long path can exceed. A shorter text has ended
  // before this position and is not affected.
  text[100] = '\0';
  MessageDlgConfirm(text, MB_OK);
}

void Exit1Click() { cad2form->form->Close(); }

void FormActivate() {
  cad2form->form->SetCaption(VersionTitle());
  cad2form->form->HelpContext = 0;
  RepaintMain();
}

static void FormKeyDown(WORD* key, TShiftState shift) {
  if ((shift & ssCtrl) && (*key == 65 || *key == 97)) ShowMessageBox("Ctrl-A", "");
}

static void ShellOpen(const char* target) {
  ShellExecuteA(cad2form->form->Handle, nullptr, target, nullptr, nullptr, SW_SHOWNORMAL);
  Minimize();
}

// ---- building the window ------------------------------------------------------------------------

static TSpeedButton* Tool(TControl* parent, int x, int y, const char* glyph, const char* hint,
                          TNotifyEvent handler) {
  // The button is added to Buttons in order of creation, and BuildPanels later picks one by its
  // index, so the order of the calls counts.
  TSpeedButton* b = new TSpeedButton(parent, glyph, hint);
  b->SetBounds(x, y, 25, 25);
  b->OnClick = std::move(handler);
  cad2form->Buttons.push_back(b);
  return b;
}

// The handler defaults to null, so a table can give just a glyph and a hint; ToolGrid then creates
// the button with an empty click event.
struct ButtonEntry {
  const char* glyph;
  const char* hint;
  void (*handler)() = nullptr;
};

// Lays the buttons out in rows of four, 30 pixels apart: entry 5 lands in column 1 of row 1, at x
// 38 and 30 below top.
static void ToolGrid(TControl* parent, int top, const ButtonEntry* entries, int n) {
  for (int i = 0; i < n; i++)
    Tool(parent, 8 + (i % 4) * 30, top + (i / 4) * 30, entries[i].glyph, entries[i].hint,
         entries[i].handler ? TNotifyEvent(entries[i].handler) : TNotifyEvent());
}

static void BuildMenu(Tcad2form* f) {
  TMainMenu* m = f->MainMenu1 = new TMainMenu();
  TMenuItem* root = &m->Root;
  auto item = [](TMenuItem* parent, const char* caption, void (*h)() = nullptr,
                 uint32_t sc = 0) {
    return new TMenuItem(parent, caption, h ? TNotifyEvent(h) : TNotifyEvent(), sc);
  };
  TMenuItem* file = item(root, "&File");
  item(file, "&New", New1Click);
  item(file, "&Open..", Open1Click);
  item(file, "&Print..", PrintClick);
  item(file, "Save..", Save1Click);
  // BuildPanels looks this item up by its exact caption to give the Save As button the same
  // handler, so a change to the text must be made in both places.
  item(file, "Save &As..", [] {
    if (SaveAsDialog()) {
      bool ok = SaveDrawing(CurrentDrawingName.c_str());
      if (ok) MarkDrawingUnchanged();
      ShowMessageBox(CurrentDrawingName.c_str(), ok ? "Drawing Saved!" : "ERROR Drawing NOT Saved");
    }
    RepaintMain();
  });
  TMenuItem* exp = item(file, "E&xport");
  item(exp, "&DXF", DXFOut1Click);
  item(exp, "&HPGL", HPGL2Click);
  TMenuItem* imp = item(file, "&Import");
  item(imp, "&HPGL", HPGL1Click);
  item(file, "-");
  f->UndoQuit = item(file, "&Undo Last Exit", UndoQuitClick);
  item(file, "-");
  item(file, "&Exit", Exit1Click);

  TMenuItem* draw = item(root, "&Draw");
  for (const char* c : {"&Arc (Cen,Sa,Ep)", "Arc (Sp,Ep,Mid)", "Arc (Sp,Mid,Ep)", "Arr&ow", "&Circle"})
    item(draw, c);
  TMenuItem* dim = item(draw, "&Dimension");
  for (const char* c : {"&Diagonal", "&Horizontal", "&Vertical"}) item(dim, c);
  for (const char* c : {"&Include File...", "&Line", "&Poly Line", "&Rectangle", "&Text"})
    item(draw, c);

  TMenuItem* edit = item(root, "&Edit");
  item(edit, "&Array (Polar)");
  item(edit, "A&rray (Rect)");
  TMenuItem* change = item(edit, "C&hange");
  for (const char* c : {"&Line Type", "&Text", "Te&xt Type"}) item(change, c);
  for (const char* c : {"&Copy", "&Delete", "&Gap", "&Intercept", "Mirror &X", "Mirror &Y",
                        "&Move", "&Rotate", "Sim&plify", "&Scale", "&Trim", "-"})
    item(edit, c);
  item(edit, "Clipboard Cop&y", CopytoClipboard1Click);
  item(edit, "Copy &Whole", CopyWhole1Click);

  TMenuItem* sel = item(root, "&Select");
  for (const char* c : {"&All", "&Invert Selection", "I&nvert Select Ent", "&Entity"}) item(sel, c);
  item(sel, "Entity &Win")->SetVisible(false);
  for (const char* c : {"&Vertex", "Verte&x Win"}) item(sel, c);
  TMenuItem* unsel = item(root, "&Unselect");
  for (const char* c : {"&All", "&Entity"}) item(unsel, c);
  item(unsel, "Entity &Win")->SetVisible(false);
  for (const char* c : {"&Vertex", "&Verte&x Win"}) item(unsel, c);
  TMenuItem* set = item(root, "Settin&gs");
  for (const char* c : {"&Dimension...", "D&isplay", "&Grid...", "&Line Type...", "&Paper...",
                        "&Text...", "&Select Box"})
    item(set, c);
  // Starts disabled; ShowUndoItem enables it as soon as a paint, a mouse event or a typed point
  // finds something to undo.
  f->Undo1 = item(root, "&Undo", ButtonUndoClick, ShortCut(VK_DELETE, 0));
  f->Undo1->SetEnabled(false);
  TMenuItem* win = item(root, "&Window");
  item(win, "&Repaint", Repaint1Click);
  item(win, "&Center", nullptr, ShortCut(VK_F3, 0));
  item(win, "Zoom &Window");
  item(win, "Zoom &All", ZoomAll1Click, ShortCut(VK_HOME, 0));
  item(win, "Zoom &In", ZoomIn1Click, ShortCut(VK_PRIOR, 0));
  item(win, "Zoom &Out", ZoomOut1Click, ShortCut(VK_NEXT, 0));
  item(win, "-");
  item(win, "Query Element");
  TMenuItem* help = item(root, "&Help");
  item(help, "&About", [] { ShowAboutBox(false); });
  item(help, "&Help", [] {
    TopTool()->PendingCommand = CMD_NOT_REPEATED;
    ShellOpen(HelpPagePath.c_str());
  });
  item(help, "-");
  f->Sketracom1 = item(help, kWebPage, [] { ShellOpen(kWebPage); });
}

static void BuildPanels(Tcad2form* f) {
  TForm* form = f->form;
  f->StatusBar1 = new TStatusBar(form);
  f->StatusBar1->SetAlign(alBottom);
  f->StatusBar1->SetPanelWidths({280, 70, 70, 90, 70});

  f->Panel1 = new TPanel(form);
  f->Panel1->Height = 34;
  f->Panel1->BevelInner = bvRaised, f->Panel1->BevelOuter = bvLowered;
  f->Panel1->SetAlign(alBottom);
  f->Panel6 = new TPanel(f->Panel1);
  f->Panel6->Width = 559;
  f->Panel6->SetAlign(alLeft);
  f->Panel5 = new TPanel(f->Panel1);
  f->Panel5->SetAlign(alClient);

  TPanel* p6 = f->Panel6;
  int x = 4;
  // Sets controls side by side and moves x past each with a gap of 3: the X button takes 20 from
  // position 4, so its edit box starts at 27 and, being 62 wide, leaves x at 92.
  auto place = [&x](TControl* c, int w) {
    c->SetBounds(x, 6, w, c == nullptr ? 0 : 22);
    x += w + 3;
  };
  auto edit = [&](const char* text) {
    TEdit* e = new TEdit(p6);
    place(e, 62);
    e->SetMaxLength(20);
    e->SetText(text);
    e->SetColor(clGrayText);
    e->SetReadOnly(true);
    return e;
  };
  f->XgetButton = new TButton(p6, "X", false);
  place(f->XgetButton, 20);
  f->EditX = edit("0.0000");
  f->YgetButton = new TButton(p6, "Y", false);
  place(f->YgetButton, 20);
  f->EditY = edit("0.0000");
  f->AbsChkBox = new TCheckBox(p6, "Abs", false);
  f->AbsChkBox->Hint = "Absolute Coordinates";
  place(f->AbsChkBox, 40);
  AddHint(f->AbsChkBox);
  place(new TLabel(p6, "Dist"), 22);
  f->EditDist = edit("0.0000");
  place(new TLabel(p6, "Ang"), 22);
  f->EditAng = edit("0.0");
  place(new TLabel(p6, "Snap"), 26);
  f->ComboBox1 = new TComboBox(p6, true);
  // The height of a Windows combo box includes its drop-down list, so the 22 used by place would
  // leave no room for the items. The next line moves x on by hand, by the width 84 and the gap 3.
  f->ComboBox1->SetBounds(x, 6, 84, 200);
  x += 87;
  f->ComboBox1->SetColor(clAqua);
  f->ComboBox1->Hint = "Snap";
  AddHint(f->ComboBox1);
  // The order is the meaning: the position plus one is stored as the snap mode, so Grid must stay
  // third and None sixth to match the tests on 3 and 6 in SnapPoint.
  for (const char* s : {"Center", "End", "Grid", "Mid Point", "Tangent", "None"})
    f->ComboBox1->Items.Add(s);
  f->ComboBox2 = new TComboBox(p6, true);
  f->ComboBox2->SetBounds(x, 6, 50, 200);
  f->ComboBox2->SetColor(clAqua);
  f->ComboBox2->SetFont("Terminal", 8);
  for (const char* s : {"15\xF8", "30\xF8", "45\xF8", "60\xF8", "90\xF8"}) f->ComboBox2->Items.Add(s);
  f->ComboBox2->SetVisible(false);

  f->Panel3 = new TPanel(form);
  f->Panel3->Width = 139;
  f->Panel3->BevelOuter = bvLowered, f->Panel3->BevelWidth = 2;
  f->Panel3->SetAlign(alRight);
  f->Panel4 = new TPanel(f->Panel3);
  f->Panel4->Height = 70;
  f->Panel4->SetAlign(alTop);
  new TLabel(f->Panel4, "File Options");
  // The label has no variable of its own and is reached as the last control of the panel, so no
  // other control may be created between these two lines.
  f->Panel4->Controls.back()->SetBounds(8, 4, 100, 16);
  static const ButtonEntry file_buttons[] = {
      {"BTN_OPEN", "Open a different drawing", Open1Click},
      {"BTN_SAVE", "Save", Save1Click},
      {"BTN_SAVEAS", "Save As", nullptr},
      {"BTN_PRINT", "Print", PrintClick},
  };
  ToolGrid(f->Panel4, 24, file_buttons, 4);
  // Index 2 is Save As because the file buttons are the first that Tool creates. Its handler is
  // copied from the menu item, so BuildMenu must have run before this.
  f->Buttons[2]->OnClick = f->MainMenu1->FindCaption("Save &As..")->OnClick;

  f->Panel2 = new TPanel(f->Panel3);
  f->Panel2->Height = 100;
  f->Panel2->SetAlign(alBottom);
  new TLabel(f->Panel2, "Window Options");
  f->Panel2->Controls.back()->SetBounds(8, 4, 110, 16);
  static const ButtonEntry window_buttons[] = {
      {"BTN_ZOOMIN", "Zoom In", ZoomIn1Click},     {"BTN_ZOOMOUT", "Zoom Out", ZoomOut1Click},
      {"BTN_ZOOMWIN", "Zoom Window", nullptr},     {"BTN_ZOOMALL", "Zoom All", ZoomAll1Click},
      {"BTN_CENTER", "Center Window", nullptr},    {"BTN_REPAINT", "Repaint", Repaint1Click},
      {"BTN_QUERY", "Query", nullptr},             {"BTN_GRID", "Grid On/Off", DisplayGrid1Click},
  };
  ToolGrid(f->Panel2, 24, window_buttons, 8);

  f->Panel8 = new TPanel(f->Panel3);
  f->Panel8->SetAlign(alClient);
  f->TabbedNotebook1 = new TTabbedNotebook(f->Panel8);
  f->TabbedNotebook1->SetAlign(alClient);
  TPanel* draw = f->TabbedNotebook1->AddPage("Draw");
  TPanel* edit_page = f->TabbedNotebook1->AddPage("Edit");
  TPanel* misc = f->TabbedNotebook1->AddPage("Misc");
  static const ButtonEntry draw_buttons[] = {
      {"BTN_ARCCEN", "Arc (Cen,Sa,Ep)"}, {"BTN_ARC3", "Arc (3 Points)"},
      {"BTN_ARCSEM", "Arc (Sp,Ep,Mid)"}, {"BTN_CIRCLE", "Circle"},
      {"BTN_LINE", "Line"},              {"BTN_POLY", "Poly Line"},
      {"BTN_ARROW", "Arrow"},            {"BTN_RECT", "Rectangle"},
      {"BTN_DIMV", "Dimension Vertical"}, {"BTN_DIMH", "Dimension Horizontal"},
      {"BTN_DIMD", "Dimension Diagonal"}, {"BTN_TEXT", "Text"},
      {"BTN_INCLUDE", "Include File"},
  };
  ToolGrid(draw, 6, draw_buttons, 13);
  static const ButtonEntry edit_buttons[] = {
      {"BTN_COPY", "Copy"},           {"BTN_MOVE", "Move"},
      {"BTN_DELETE", "Delete"},       {"BTN_SIMPLIFY", "Simplify"},
      {"BTN_ROTATE", "Rotate"},       {"BTN_MIRRORX", "Mirror X"},
      {"BTN_MIRRORY", "Mirror Y"},    {"BTN_SCALE", "Scale Entities"},
      {"BTN_ARRAYR", "Array Rectan"}, {"BTN_ARRAYP", "Array (Polar)"},
      {"BTN_CHTEXT", "Change Text"},  {"BTN_CHTT", "Change Text Type"},
      {"BTN_CHLT", "Change Line Type"}, {"BTN_INTERSECT", "Intercept"},
      {"BTN_TRIM", "Trim"},           {"BTN_GAP", "Gap"},
  };
  ToolGrid(edit_page, 6, edit_buttons, 16);
  new TLabel(misc, "Settings");
  misc->Controls.back()->SetBounds(8, 4, 100, 16);
  static const ButtonEntry misc_buttons[] = {
      {"BTN_SETGRID", "Set Grid or Snap"},     {"BTN_SETTT", "Set Text Type"},
      {"BTN_SETLT", "Set Line Type"},          {"BTN_PAPER", "Paper Settings"},
      {"BTN_DIMSET", "Dimension Settings.."},  {"BTN_PICKBOX", "Select Box Settings.."},
      {"BTN_DISPLAY", "Display Settings.."},
  };
  ToolGrid(misc, 24, misc_buttons, 7);

  f->paintbox1 = new TPaintBox(form);
  f->paintbox1->SetAlign(alClient);
}

// Needs the controls made by BuildPanels. The lambdas of the edit boxes keep the pointer f by
// value, so they stay valid for as long as the window object lives.
static void WireEvents(Tcad2form* f) {
  TForm* form = f->form;
  form->OnActivate = FormActivate;
  form->OnCloseQuery = FormCloseQuery;
  form->OnKeyDown = FormKeyDown;
  form->KeyPreview = true;
  f->paintbox1->OnPaint = PaintBox1Paint;
  f->paintbox1->OnMouseDown = PaintBox1MouseDown;
  f->paintbox1->OnMouseMove = PaintBox1MouseMove;
  f->EditX->OnKeyPress = EditXKeyPress;
  f->EditY->OnKeyPress = EditYKeyPress;
  f->EditDist->OnKeyPress = EditDistKeyPress;
  f->EditAng->OnKeyPress = EditAngKeyPress;
  f->EditX->OnEnter = [f] { EditXYEnter(f->EditX); };
  f->EditY->OnEnter = [f] { EditXYEnter(f->EditY); };
  f->EditDist->OnEnter = [] { EditAngDistEnter(false); };
  f->EditAng->OnEnter = [] { EditAngDistEnter(true); };
  f->XgetButton->OnClick = [] { FilterButton(true); };
  f->YgetButton->OnClick = [] { FilterButton(false); };
  f->ComboBox1->OnChange = ComboBox1Change;
  f->ComboBox2->OnChange = ComboBox2Change;
}

// True when the drawing the command line leaves is a plot just imported:
// it is in no drawing file yet, so it counts as changed.
static bool HandleCommandLine(const std::vector<std::string>& args) {
  if (args.size() == 1) {
    const std::string& name = args[0];
    size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    for (char& c : ext) c = (char)std::toupper((unsigned char)c);
    if (ext == ".CAD") {
      OpenDrawing(name.c_str());
      Header.SnapMode = 3;
    } else {
      NewWorkFile();
      ImportPlotFile(name);
      return true;
    }
  } else if (args.size() >= 2) {
    if (lstrcmpiA(args[0].c_str(), "/p") == 0) PrintAfterFirstPaint = true;
    OpenDrawing(args[1].c_str());
    Header.SnapMode = 3;
  }
  return false;
}

static void FormCreate(const std::vector<std::string>& args, const std::string& program_path) {
  Tcad2form* f = cad2form;
  f->ComboBox2->SetItemIndex(0);
  AngleSnapStep = 15;
  // Cleared before HandleCommandLine, which may set it; the other way round a /p would be lost.
  PrintAfterFirstPaint = false;
  static const char* const cursors[] = {"MYCURSOR", "SELCUR1", "SELCUR2", "SELCUR3", "SELCUR4",
                                        "SELCUR5",  "SELCUR6", "SELCUR7", "SELCUR8"};
  // The cursors get the numbers 1 to 9, in the order of the table; the paint box and the tools
  // name a cursor by such a number.
  for (int i = 0; i < 9; i++) RegisterCursor(i + 1, LoadCursorA(GetModuleHandleA(nullptr), cursors[i]));
  f->paintbox1->Cursor = 5;
  // The stack must exist before SetSnapDisplay below, which asks the top tool for its cursor.
  StartToolStack();
  ApplyDrawingSettings();
  ResetWidgets();
  // Replaces the last three characters of the program path, so sketra.exe gives sketra.HTM in the
  // same folder. A path shorter than three characters gives an empty one.
  HelpPagePath = program_path.size() >= 3 ? program_path.substr(0, program_path.size() - 3) + "HTM"
                                          : std::string();
  bool imported = HandleCommandLine(args);
  PrepareWorkFile();
  ResetWidgets();  // the settings controls show a drawing opened here too
  // Taken after loading and PrepareWorkFile, so their writes are not taken for edits. After an
  // import the mark is left out: the saved size is still 0, so a work file with content counts as
  // changed and the close asks to save it.
  if (!imported) MarkDrawingUnchanged();
  EditOn(f->EditX, false);
  EditOn(f->EditY, false);
  SetHintPause(100);
  SetSnapDisplay();
  f->UndoQuit->SetVisible(DrawingFileExists(LastExitFileName));
}

// The order of the steps matters: the menu comes before the panels that copy a handler from it,
// the panels before the events and FormCreate that use their controls. Show stands last because
// the first paint needs the tool stack, the timer and the settings.
void CreateMainWindow(const std::vector<std::string>& args, const std::string& program_path) {
  Application.Title = "Sketra";
  Application.HelpFile = "d:\\sketra\\hlp\\sketra.hlp";
  MessageShower = ShowMessageBox;
  ConfirmShower = ConfirmBox;
  cad2form = new Tcad2form();
  cad2form->form = new TForm("Sketra v2.03", 197, 136, 600, 431);
  TForm* form = cad2form->form;
  form->SetColor(clMenu);
  form->FormCursor = LoadCursor(nullptr, IDC_APPSTARTING);
  BuildMenu(cad2form);
  form->SetMenu(cad2form->MainMenu1);
  ImportHPGL = MakeImportHPGL();
  AboutDlg = MakeAboutDlg();
  StartBoxTimer = new TTimer();
  StartBoxTimer->SetInterval(10);
  StartBoxTimer->OnTimer = ShowStartBox;
  BuildPanels(cad2form);
  BuildSettingsPanel();
  WireEvents(cad2form);
  FormCreate(args, program_path);
  CreatePrintDialogs();
  WireDrawCommands();
  WireEditCommands();
  WireSettingsCommands();
  form->WindowState = wsMaximized;
  form->Show();
}

// Tools, dialogs and commands are released while the window still exists, then the form, the menu
// and the object that holds them. The pointers are cleared afterwards, and StartBoxPending tests
// the timer for null for this reason.
void DestroyMainWindow() {
  FreeToolStack();
  FreePrintDialogs();
  FreeDrawCommands();
  FreeEditCommands();
  FreeSettingsCommands();
  FreeAboutDlg();
  delete StartBoxTimer;
  StartBoxTimer = nullptr;
  delete ImportHPGL;
  if (cad2form) {
    delete cad2form->form;
    delete cad2form->MainMenu1;
    delete cad2form;
  }
  AboutDlg = ImportHPGL = nullptr;
  cad2form = nullptr;
  FreeViewBitmaps();
}
