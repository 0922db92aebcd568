// OkCancl1: a dialog template with OK and Cancel under a frame, made at
// start with the other forms and never shown.
#pragma once
#include "sketra/forms/forms.h"

struct TOKBottomDlg {
  TForm* form = nullptr;
  TPanel* Bevel1 = nullptr;
  TButton *OKBtn = nullptr, *CancelBtn = nullptr;
};
extern TOKBottomDlg* OKBottomDlg;

void CreateOKBottomDlg();
void FreeOKBottomDlg();
