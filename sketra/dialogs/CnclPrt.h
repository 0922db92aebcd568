// CnclPrt: the last chance to stop a print.
//
// The box closes by itself after 5 seconds (result Cancel: the print goes
// on); its Cancel button closes it with result Yes, which stops the print.
#pragma once
#include "sketra/forms/forms.h"

struct TCancelPrintDlg {
  TForm* form = nullptr;
  TLabel* Label1 = nullptr;
  TButton* CancelBtn = nullptr;
  TTimer* Timer1 = nullptr;
};
extern TCancelPrintDlg* CancelPrintDlg;

void CreateCancelPrintDlg();
void FreeCancelPrintDlg();
// Shows the box modally; the timer runs only while it is shown.
int ShowCancelPrintDlg();
