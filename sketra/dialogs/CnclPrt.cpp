/*
 * Shows a modal box that a five-second timer or its button ends, and hands the modal result to the
 * caller.
 */
#include "sketra/dialogs/CnclPrt.h"

#include "sketra/dialogs/dlgcommon.h"

TCancelPrintDlg* CancelPrintDlg = nullptr;

static void Timer1Timer() {
  // One tick is enough; the timer would otherwise repeat.
  CancelPrintDlg->Timer1->SetEnabled(false);
  CancelPrintDlg->form->ModalResult = mrCancel;
}

void CreateCancelPrintDlg() {
  CancelPrintDlg = new TCancelPrintDlg();
  TCancelPrintDlg* d = CancelPrintDlg;
  TForm* f = d->form = new TForm("Sketra : Cancel Print?", 260, 220, 320, 140);
  f->SetDialogFrame(300, 100);
  d->Label1 = new TLabel(f, "Press Cancel to Stop Printing");
  d->Label1->SetBounds(20, 16, 260, 20);
  d->Label1->SetFont("MS Sans Serif", 10, true);
  // Its Cancel stops the print: result Yes.
  d->CancelBtn = DialogButton(f, "Cancel", 112, 56, mrYes, false, true);
  d->Timer1 = new TTimer();
  d->Timer1->SetInterval(5000);
  d->Timer1->OnTimer = Timer1Timer;
  // Started on showing, so each opening gets its full five seconds.
  f->OnShow = [] { CancelPrintDlg->Timer1->SetEnabled(true); };
}

int ShowCancelPrintDlg() {
  int result = CancelPrintDlg->form->ShowModal();
  // The button closes the box without touching the timer, so it is stopped here.
  CancelPrintDlg->Timer1->SetEnabled(false);
  return result;
}

void FreeCancelPrintDlg() {
  // Timer1 is read through the pointer, hence the null test.
  if (CancelPrintDlg) delete CancelPrintDlg->Timer1;
  FreeDialog(CancelPrintDlg);
}
