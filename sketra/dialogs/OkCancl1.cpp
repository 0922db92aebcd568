/*
 * Builds a fixed dialog of a lowered frame above two buttons; no click handlers are attached, so
 * the buttons carry only their modal results mrOk and mrCancel.
 */
#include "sketra/dialogs/OkCancl1.h"

#include "sketra/dialogs/dlgcommon.h"

TOKBottomDlg* OKBottomDlg = nullptr;

void CreateOKBottomDlg() {
  TOKBottomDlg* d = OKBottomDlg = new TOKBottomDlg();
  TForm* f = d->form = new TForm("Dialog", 250, 200, 330, 220);
  f->SetDialogFrame(310, 180);
  d->Bevel1 = new TPanel(f);
  d->Bevel1->BevelOuter = bvLowered;
  d->Bevel1->SetBounds(8, 8, 294, 128);
  d->OKBtn = DialogButton(f, "OK", 140, 146, mrOk, true, false);
  d->CancelBtn = DialogButton(f, "Cancel", 225, 146, mrCancel, false, true);
}

void FreeOKBottomDlg() { FreeDialog(OKBottomDlg); }
