// DispDlg: the display dialog: fast display (a drawing setting), the tool
// panel and the black background (settings of the run).  OK takes the boxes
// and sets the colour scheme; Cancel changes nothing.
#pragma once
#include "sketra/forms/forms.h"

struct TDispForm {
  TForm* form = nullptr;
  TCheckBox *FastModeCheckBox = nullptr, *ShowIconsCheckBox = nullptr, *ReverseVidCheckBox = nullptr;
  TButton *OK = nullptr, *Cancel = nullptr;
};
extern TDispForm* DispForm;

void CreateDispForm();
void FreeDispForm();
