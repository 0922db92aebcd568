#include "sketra/dialogs/chgttdlg.h"

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/display/TextData.h"
#include "sketra/store/cadfile.h"

TChTTDlg* ChTTDlg = nullptr;

// The slant and the slashed zero are neither shown nor changed here.
void TChTTDlg::FormActivate() { CheckOnly(RadioButtons, Header.text_size - 1); }

void TChTTDlg::OKBtnClick() {
  if (int type = CheckedType()) ChangeTextTypeOfSelected((uint8_t)type);
}

void CreateChTTDlg() {
  ChTTDlg = new TChTTDlg();
  ChTTDlg->Build("Sketra : Change Text Type");
  ChTTDlg->TextSlantCheckBox->SetVisible(false);
  ChTTDlg->TextZeroSlashCheckBox->SetVisible(false);
}

void FreeChTTDlg() { FreeDialog(ChTTDlg); }
