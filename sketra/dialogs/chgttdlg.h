// chgttdlg: the change-text-type dialog: the text-type form without the
// slant and slashed-zero boxes; OK gives the selected texts the type.
#pragma once
#include "sketra/dialogs/setttdlg.h"

struct TChTTDlg : TTextTypeDlg {
  void FormActivate() override;
  void OKBtnClick() override;
};
extern TChTTDlg* ChTTDlg;

void CreateChTTDlg();
void FreeChTTDlg();
