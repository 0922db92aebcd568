// SetPrint: the printer settings dialog of the print command.
//
// "Print Now" closes it with result Yes, the only result on which the print
// goes on; OK stores the fit choice in the drawing (result OK), Cancel
// changes nothing.  The radio buttons show the drawing's fit flag each time
// the dialog opens.
#pragma once
#include "sketra/forms/forms.h"

struct TPrintSetDlg {
  TForm* form = nullptr;
  TRadioButton *RadioButtonFit = nullptr, *RadioButtonScale = nullptr;
  TButton *PrintNowButton = nullptr, *PrintSetButton = nullptr;
  TButton *OKBtn = nullptr, *CancelBtn = nullptr;
};
extern TPrintSetDlg* PrintSetDlg;

void CreatePrintSetDlg();
void FreePrintSetDlg();
