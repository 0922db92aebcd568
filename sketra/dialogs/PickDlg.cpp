/*
 * Maps a scroll bar to the global PickSize, which changes while the bar moves and not on OK.
 */
#include "sketra/dialogs/PickDlg.h"

#include "sketra/app/tools.h"
#include "sketra/dialogs/dlgcommon.h"

TDlgPick* DlgPick = nullptr;

void CreateDlgPick() {
  TDlgPick* d = DlgPick = new TDlgPick();
  TForm* f = d->form = new TForm("Sketra : Cursor Select Size", 280, 220, 300, 150);
  f->SetDialogFrame(280, 110);
  (new TLabel(f, "Small"))->SetBounds(12, 12, 60, 16);
  (new TLabel(f, "Large"))->SetBounds(220, 12, 50, 16);
  d->ScrollBar1 = new TScrollBar(f, false);
  d->ScrollBar1->SetBounds(12, 34, 256, 20);
  d->ScrollBar1->SetRange(1, 8);
  // The bar starts at 4, the size one more: the drawing area's own start
  // cursor, 5.
  d->ScrollBar1->SetPosition(4);
  // The handler is not attached yet, so the first size is set by hand.
  PickSize = d->ScrollBar1->Position() + 1;
  d->ScrollBar1->Cursor = PickSize;
  // The bar wears the chosen cursor itself, as a preview: position 1 gives size 2, position 8
  // gives 9.
  d->ScrollBar1->OnChange = [d] {
    PickSize = d->ScrollBar1->Position() + 1;
    d->ScrollBar1->Cursor = PickSize;
  };
  d->OKBtn = DialogButton(f, "OK", 60, 72, mrOk, false, false);
  d->CancelBtn = DialogButton(f, "Cancel", 145, 72, mrCancel, false, false);
}

void FreeDlgPick() { FreeDialog(DlgPick); }
