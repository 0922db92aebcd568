/*
 * Edits the paper settings directly in Header while the modal form is open. FormActivate copies
 * the five settings and fills the controls; the change handlers then write each accepted value
 * straight into Header, and CancelBtnClick writes the copy back. Two guards decide whether a box
 * is read: Filling, set while the dialog writes its own controls, and Closing(), true once a
 * button has given the form a result. The handlers reach everything through PaperDlg, so
 * CreatePaperDlg has to run first.
 */
#include "sketra/dialogs/paper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"

TPaperDlg* PaperDlg = nullptr;

namespace {

std::string Fixed(double v, int decimals) {
  // The width of 8 pads short numbers on the left: 0.5 with 4 decimals becomes two blanks and
  // 0.5000. strtod skips such leading blanks when RealNumber reads the box.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%8.*f", decimals, v);
  return buf;
}

// Once a button has closed the dialog, the boxes it leaves change nothing
// (the focus may still leave one after Cancel has put the copy back).
bool Closing() { return PaperDlg->form->ModalResult != mrNone; }

// A box written by the dialog itself: its change handler reads nothing.
void Fill(TEdit* e, const std::string& text) {
  // Filling is a plain flag and not a counter: it is false after Fill returns, whatever it was
  // before.
  PaperDlg->Filling = true;
  e->SetText(text);
  PaperDlg->Filling = false;
}

bool RealNumber(const std::string& text, double* v) {
  const char* s = text.c_str();
  char* end = nullptr;
  *v = std::strtod(s, &end);
  // end == s means that no number was found. Trailing blanks are allowed, but "0.5x" and "inf"
  // fail; *v is written even then, so callers use it only after true.
  if (end == s) return false;
  while (*end == ' ') end++;
  return *end == '\0' && std::isfinite(*v);
}

// A text the parser reads as a length, else false (the parser's error
// value, as while a "-" is typed alone).
bool Length(TEdit* e, int32_t* v) {
  *v = ParseLength(e->Text());
  return *v < kLengthError;
}

void FormActivate() {
  TPaperDlg* d = PaperDlg;
  // The copy first: what the boxes show is rounded and is not read back.
  d->CopyPaper = Header.paper, d->CopyPortrait = Header.portrait;
  d->CopyScale = Header.scale;
  d->CopyX = Header.paper_x, d->CopyY = Header.paper_y;
  d->Filling = true;
  // Paper codes count from 1 and buttons from 0; a code outside 1..10 leaves no size checked.
  CheckOnly(d->SizeButtons, Header.paper - 1);
  if (Header.portrait) CheckOnly({d->PortraitBtn, d->LandscapeBtn}, 0);
  else CheckOnly({d->PortraitBtn, d->LandscapeBtn}, 1);
  d->Filling = false;
  Fill(d->FractionEdit, Fixed(Header.scale, 6));
  Fill(d->XoffsetEdit, FormatLength(Header.paper_x));
  Fill(d->YoffsetEdit, FormatLength(Header.paper_y));
}

void OffsetChange(TEdit* e, int32_t* origin) {
  int32_t v = 0;
  // A text that does not parse leaves the origin at the last accepted value, so half-typed input
  // does no harm to it.
  if (!PaperDlg->Filling && !Closing() && Length(e, &v)) *origin = v;
}

void FractionEditChange() {
  double v = 0;
  if (!PaperDlg->Filling && !Closing() && RealNumber(PaperDlg->FractionEdit->Text(), &v) && v >= kMinScale) Header.scale = v;
}

void EqButtonClick() {
  TPaperDlg* d = PaperDlg;
  int32_t n = 0, den = 0;
  if (Closing()) return;
  if (!Length(d->NumeratorEdit, &n) || !Length(d->DenominatorEdit, &den) || n == 0 || den == 0)
    return;
  // Paper length over real length: 1 and 4 give 0.25. Both are integers, so without the cast the
  // quotient would be 0.
  Header.scale = (double)n / den;
  // Fill keeps the rounded text from being read back as it is written: for 1 to 3 the box gets
  // 0.3333 while Header.scale holds the full quotient.
  Fill(d->FractionEdit, Fixed(Header.scale, 4));
}

// The boxes are not put back here, since FormActivate fills them again at the next show.
void CancelBtnClick() {
  TPaperDlg* d = PaperDlg;
  Header.paper = d->CopyPaper, Header.portrait = d->CopyPortrait;
  Header.scale = d->CopyScale;
  Header.paper_x = d->CopyX, Header.paper_y = d->CopyY;
}

}  // namespace

void CreatePaperDlg() {
  TPaperDlg* d = PaperDlg = new TPaperDlg();
  TForm* f = d->form = new TForm("Sketra : Paper Settings", 200, 100, 520, 400);
  f->SetDialogFrame(500, 350);
  static const char* const names[10] = {"A", "B", "C", "D", "E", "A4", "A3", "A2", "A1", "A0"};
  static const char* const sizes[10] = {"8.5\"x11\"", "11\"x17\"", "17\"x22\"", "22\"x34\"",
                                        "34\"x44\"",  "210x297", "297x420", "420x594",
                                        "594x841",  "841x1189"};
  TPanel* size = GroupPanel(f, "Size", 10, 8, 250, 5 * 26 + 28);
  for (int i = 0; i < 10; i++) {
    // Two columns of five: i = 7 (A2) goes to x 120, y 52.
    int x = (i / 5) * 120, y = (i % 5) * 26;
    TRadioButton* r = new TRadioButton(size, names[i], i == 0);
    r->SetBounds(x + 4, y + 4, 44, 20);
    (new TLabel(size, sizes[i]))->SetBounds(x + 50, y + 6, 66, 16);
    uint8_t code = (uint8_t)(i + 1);
    r->OnClick = [r, code] {
      // Clearing a button fires OnClick too, so Checked() lets only the newly chosen button write
      // its code.
      if (!PaperDlg->Filling && r->Checked()) Header.paper = code;
    };
    d->SizeButtons.push_back(r);
  }
  TPanel* orient = GroupPanel(f, "Orientation", 270, 8, 220, 5 * 26 + 28);
  TPanel* tall = new TPanel(orient);  // the sheet standing and lying
  tall->SetBounds(10, 8, 30, 42);
  TPanel* wide = new TPanel(orient);
  wide->SetBounds(6, 70, 42, 30);
  d->PortraitBtn = new TRadioButton(orient, "Portrait", true);
  d->PortraitBtn->SetBounds(60, 20, 120, 20);
  d->PortraitBtn->OnClick = [d] {
    // The header holds 90 for portrait and 0 for landscape; FormActivate takes any nonzero value
    // as portrait.
    if (!d->Filling && d->PortraitBtn->Checked()) Header.portrait = 90;
  };
  d->LandscapeBtn = new TRadioButton(orient, "Landscape", false);
  d->LandscapeBtn->SetBounds(60, 76, 120, 20);
  d->LandscapeBtn->OnClick = [d] {
    if (!d->Filling && d->LandscapeBtn->Checked()) Header.portrait = 0;
  };

  TPanel* scale = GroupPanel(f, "Scale", 10, 170, 480, 70);
  d->NumeratorEdit = new TEdit(scale);
  d->NumeratorEdit->SetBounds(4, 4, 70, 22);
  (new TLabel(scale, "(Paper)"))->SetBounds(4, 28, 70, 16);
  (new TLabel(scale, "="))->SetBounds(80, 7, 12, 16);
  d->DenominatorEdit = new TEdit(scale);
  d->DenominatorEdit->SetBounds(96, 4, 70, 22);
  (new TLabel(scale, "(Real World)"))->SetBounds(96, 28, 80, 16);
  d->EqButton = new TButton(scale, "=");
  d->EqButton->SetBounds(176, 4, 30, 24);
  d->EqButton->OnClick = EqButtonClick;
  (new TLabel(scale, "Scale"))->SetBounds(220, 7, 40, 16);
  d->FractionEdit = new TEdit(scale);
  d->FractionEdit->SetBounds(262, 4, 90, 22);
  (new TLabel(scale, ": 1"))->SetBounds(356, 7, 30, 16);
  d->DenominatorEdit->OnExit = EqButtonClick;
  // Entering the scale box empties the ratio boxes, so an old ratio does not stand beside a scale
  // typed by hand.
  d->FractionEdit->OnEnter = [d] {
    d->NumeratorEdit->SetText("");
    d->DenominatorEdit->SetText("");
  };
  d->FractionEdit->OnChange = FractionEditChange;
  d->FractionEdit->OnExit = FractionEditChange;

  TPanel* off = GroupPanel(f, "Offset from 0,0", 10, 246, 480, 56);
  d->PickPaperOffBtn = new TButton(off, "Pick");
  d->PickPaperOffBtn->SetBounds(4, 4, 50, 25);
  // Unlike Cancel, this result runs no restore, so edits made before picking stay in Header.
  d->PickPaperOffBtn->ModalResult = mrYes;
  d->XoffsetEdit = new TEdit(off);
  d->XoffsetEdit->SetBounds(70, 6, 100, 22);
  d->XoffsetEdit->OnChange = [d] { OffsetChange(d->XoffsetEdit, &Header.paper_x); };
  d->YoffsetEdit = new TEdit(off);
  d->YoffsetEdit->SetBounds(180, 6, 100, 22);
  d->YoffsetEdit->OnChange = [d] { OffsetChange(d->YoffsetEdit, &Header.paper_y); };

  d->OKBtn = DialogButton(f, "OK", 330, 314, mrOk, false, false);
  d->CancelBtn = DialogButton(f, "Cancel", 415, 314, mrCancel, false, true);
  d->CancelBtn->OnClick = CancelBtnClick;
  f->OnShow = FormActivate;
}

void FreePaperDlg() { FreeDialog(PaperDlg); }
