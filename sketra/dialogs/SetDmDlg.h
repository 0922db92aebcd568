// SetDmDlg: the dimension settings dialog: unit of measure, decimals and
// text aligned with the arrows, written into the header by OK.
#pragma once
#include "sketra/forms/forms.h"

struct TSetDimenDlg {
  TForm* form = nullptr;
  TComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TButton *OKBtn = nullptr, *CancelBtn = nullptr;
};
extern TSetDimenDlg* SetDimenDlg;

void CreateSetDimenDlg();
void FreeSetDimenDlg();
