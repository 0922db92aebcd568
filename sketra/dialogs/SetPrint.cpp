/*
 * Shows the drawing's fit flag as a pair of radio buttons and writes it back on OK. The other
 * buttons either close the dialog with their own result or open the printer setup on top of it.
 */
#include "sketra/dialogs/SetPrint.h"

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/store/cadfile.h"

TPrintSetDlg* PrintSetDlg = nullptr;

static void FormShow() {
  // Only 1 selects fitting; another stored value shows as scaling.
  bool fit = Header.print_fit == 1;
  PrintSetDlg->RadioButtonFit->SetChecked(fit);
  PrintSetDlg->RadioButtonScale->SetChecked(!fit);
}

static void OKBtnClick() { Header.print_fit = PrintSetDlg->RadioButtonFit->Checked() ? 1 : 0; }

static void PrintSetButtonClick() { PrinterSetupExecute(PrintSetDlg->form->Handle); }

void CreatePrintSetDlg() {
  PrintSetDlg = new TPrintSetDlg();
  TPrintSetDlg* d = PrintSetDlg;
  TForm* f = d->form = new TForm("Sketra : Printer Settings", 220, 180, 420, 200);
  f->SetDialogFrame(400, 160);
  d->RadioButtonFit = new TRadioButton(f, "Fit drawing on printed page.", true);
  d->RadioButtonFit->SetBounds(16, 14, 370, 20);
  d->RadioButtonScale =
      new TRadioButton(f, "Try to preserve scale.  (Reduce size by half until fit)", false);
  d->RadioButtonScale->SetBounds(16, 40, 370, 20);
  // A starting state only, since FormShow sets both buttons at each opening.
  d->RadioButtonFit->SetChecked(true);
  d->PrintNowButton = DialogButton(f, "Print Now", 16, 76, mrYes, false, false);
  d->PrintNowButton->SetBounds(16, 76, 100, 25);
  // With mrNone the dialog stays open after the printer setup, so the user can still choose Print
  // Now or OK.
  d->PrintSetButton = DialogButton(f, "Printer Select and Setup", 126, 76, mrNone, false, false);
  d->PrintSetButton->SetBounds(126, 76, 180, 25);
  d->PrintSetButton->OnClick = PrintSetButtonClick;
  d->OKBtn = DialogButton(f, "OK", 226, 120, mrOk, true, false);
  d->OKBtn->OnClick = OKBtnClick;
  d->CancelBtn = DialogButton(f, "Cancel", 311, 120, mrCancel, false, true);
  f->OnShow = FormShow;
}

void FreePrintSetDlg() { FreeDialog(PrintSetDlg); }
