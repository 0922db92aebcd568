/*
 * Builds a form with ten radio buttons beside a painted sample of each line type. Opening it
 * checks the Header's default type, and OK applies the checked type to the selection. The handlers
 * go through virtual methods, so a derived dialog can keep the form and change what OK does.
 */
#include "sketra/dialogs/chltdlg.h"

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/display/LineData.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadedit.h"
#include "sketra/store/cadfile.h"

TChLtDlgBox* ChLtDlgBox = nullptr;

namespace {

constexpr int kRowTop = 34, kRowStep = 22, kPictureLeft = 12, kPictureWidth = 130;

// The ten line types, one beside each button, drawn through the screen
// writers with a view of the picture's own for the time of the drawing.
void DrawPicture(TForm* form) {
  TCanvas* c = form->Canvas();
  // The line writers read these globals, so they are borrowed for the picture and must be put
  // back, or the drawing area would use the picture's scale.
  TScreenWindow saved = ScreenWindow;
  int32_t saved_upp = UnitsPerPixel;
  // Two periods of the centre line show every pattern at its size on paper.
  int32_t width = Header.line_types[3].period > 0 ? 2 * Header.line_types[3].period : 20000;
  // A period of 6500 gives 13000 / 130 = 100 units per pixel; the minimum of 1 keeps the scale
  // from becoming 0.
  int32_t upp = width / kPictureWidth > 0 ? width / kPictureWidth : 1;
  TScreenWindow& s = ScreenWindow;
  s.PaintWidth = (uint16_t)c->clip_w, s.PaintHeight = (uint16_t)c->clip_h;
  s.Width = c->clip_w * upp, s.Height = c->clip_h * upp;
  // Puts drawing x 0 at pixel 12, the left margin.
  s.Left = -kPictureLeft * upp, s.Right = s.Left + s.Width;
  s.Top = 0, s.Bottom = s.Height;
  s.AspectRatio = s.PaintWidth ? (double)s.PaintHeight / s.PaintWidth : 1;
  UnitsPerPixel = upp;
  c->pen_colour = CLR_BLACK;
  c->pen_mode = PEN_COPY;
  for (int i = 0; i < 10; i++) {
    // Drawing y runs upwards, so rows lie at negative y: at 100 units per pixel the first is
    // -4400, pixel 44.
    int32_t y = -(kRowTop + 10 + i * kRowStep) * upp;
    DrawLineWithType(c, 0, y, kPictureWidth * upp, y, (uint8_t)(i + 1), 0);
  }
  ScreenWindow = saved;
  UnitsPerPixel = saved_upp;
}

}  // namespace

void TChLtDlgBox::Build(const char* caption) {
  TForm* f = form = new TForm(caption, 240, 120, 420, 330);
  f->SetDialogFrame(400, 300);
  Picture = new TPaintBox(f);
  Picture->SetBounds(0, 0, kPictureLeft + kPictureWidth + 4, 300);
  Picture->OnPaint = [f] { DrawPicture(f); };
  TPanel* group = GroupPanel(f, "Line Types", 150, kRowTop - 22, 240, 10 * kRowStep + 30);
  // Button i stands for type i + 1, the numbering DrawPicture uses too.
  for (int i = 0; i < 10; i++) {
    TRadioButton* r = new TRadioButton(group, LineTypeNames[i], i == 0);
    r->SetBounds(4, 4 + i * kRowStep, 226, 20);
    RadioButtons.push_back(r);
  }
  ButtonOK = DialogButton(f, "OK", 230, 266, mrOk, true, false);
  ButtonOK->OnClick = [this] { ButtonOKClick(); };
  ButtonCancel = DialogButton(f, "Cancel", 315, 266, mrCancel, false, true);
  f->OnShow = [this] { FormActivate(); };
}

void TChLtDlgBox::FormActivate() { CheckOnly(RadioButtons, Header.line_type - 1); }

// No checked button gives 0, which callers take as no change.
int TChLtDlgBox::CheckedType() const { return CheckedIndex(RadioButtons) + 1; }

void TChLtDlgBox::ButtonOKClick() {
  if (int type = CheckedType()) SetSelectionLineType((uint8_t)type);
}

void CreateChLtDlgBox() {
  ChLtDlgBox = new TChLtDlgBox();
  ChLtDlgBox->Build("Sketra : Change Line Type");
}

void FreeChLtDlgBox() { FreeDialog(ChLtDlgBox); }
