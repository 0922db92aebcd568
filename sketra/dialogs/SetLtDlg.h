// SetLtDlg: the default line-type dialog: the change-line-type form whose
// OK sets the line type of new entities and changes none.
#pragma once
#include "sketra/dialogs/chltdlg.h"

struct TSetLTDlgbox : TChLtDlgBox {
  void ButtonOKClick() override;
  void ScanButtons();  // the default := the checked button; unchanged when none is
};
extern TSetLTDlgbox* SetLTDlgbox;

void CreateSetLTDlgbox();
void FreeSetLTDlgbox();
