/*
 * Lets the user set the default text type, the slant and the slashed zero. Build lays out the form
 * and ties its events to virtual methods, so a derived dialog can keep the layout and replace what
 * activation and OK do. FormActivate loads the controls from Header at each show and OKBtnClick
 * stores them; Cancel has no handler, so Header then stays as it was.
 */
#include "sketra/dialogs/setttdlg.h"

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/display/TextData.h"
#include "sketra/store/cadfile.h"

TTextTypeDlg* TextTypeDlg = nullptr;

void TTextTypeDlg::Build(const char* caption) {
  static const char* const captions[5] = {
      "Ultra small for revision block header etc.",
      "Dimension, tolerances, limits, notes, subtitles etc.",
      "Zone letters and numerals in borders.",
      "Drawing title.  Section and tabulation letters.",
      "Drawing number in title block."};
  // The index in RadioButtons stays type - 1, whatever the place: index 3 (type 4) stands in row 4
  // and index 4 (type 5) in row 3.
  static const int row[5] = {0, 1, 2, 4, 3};  // the place from the top of each button
  TForm* f = form = new TForm(caption, 220, 140, 480, 330);
  f->SetDialogFrame(460, 290);
  TPanel* group = GroupPanel(f, "Text Types", 10, 8, 440, 5 * 30 + 26);
  for (int i = 0; i < 5; i++) {
    TLabel* sample = new TLabel(group, "A");
    sample->SetBounds(4, 2 + row[i] * 30, 30, 28);
    // The size follows the row, 7, 10, 13, 16 and 19 from the top down.
    sample->SetFont("Arial", 7 + 3 * row[i]);
    TRadioButton* r = new TRadioButton(group, captions[i], i == 0);
    r->SetBounds(40, 6 + row[i] * 30, 380, 20);
    RadioButtons.push_back(r);
  }
  TextSlantCheckBox = new TCheckBox(f, "Text Slant");
  TextSlantCheckBox->SetBounds(14, 190, 120, 20);
  TextZeroSlashCheckBox = new TCheckBox(f, "Text Zero Slash");
  TextZeroSlashCheckBox->SetBounds(150, 190, 140, 20);
  (new TLabel(f, "In accordance with ANSI standards the changing"))->SetBounds(14, 218, 300, 16);
  (new TLabel(f, "of drawing size (i.e. A-E) may change text size."))->SetBounds(14, 234, 300, 16);
  OKBtn = DialogButton(f, "OK", 290, 256, mrOk, true, false);
  OKBtn->OnClick = [this] { OKBtnClick(); };
  CancelBtn = DialogButton(f, "Cancel", 375, 256, mrCancel, false, true);
  f->OnShow = [this] { FormActivate(); };
}

int TTextTypeDlg::CheckedType() const { return CheckedIndex(RadioButtons) + 1; }

void TTextTypeDlg::FormActivate() {
  CheckOnly(RadioButtons, Header.text_size - 1);
  TextSlantCheckBox->SetChecked(Header.text_slant != 0);
  TextZeroSlashCheckBox->SetChecked(Header.slashed_zero != 0);
}

void TTextTypeDlg::OKBtnClick() {
  // With no button checked CheckedIndex gives -1, the type is 0, and the old text size is kept.
  if (int type = CheckedType()) Header.text_size = (uint8_t)type;
  Header.text_slant = TextSlantCheckBox->Checked() ? 1 : 0;
  SetZeroSlash(TextZeroSlashCheckBox->Checked());
}

void CreateTextTypeDlg() {
  TextTypeDlg = new TTextTypeDlg();
  TextTypeDlg->Build("Sketra : Text Types");
}

void FreeTextTypeDlg() { FreeDialog(TextTypeDlg); }
