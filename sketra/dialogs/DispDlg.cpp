/*
 * Copies three display flags into check boxes when the form opens and back when OK is clicked.
 * Fast display lives in the Header, the other two in globals.
 */
#include "sketra/dialogs/DispDlg.h"

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"

TDispForm* DispForm = nullptr;

void CreateDispForm() {
  TDispForm* d = DispForm = new TDispForm();
  TForm* f = d->form = new TForm("Display Settings", 260, 200, 380, 170);
  f->SetDialogFrame(360, 130);
  d->FastModeCheckBox = new TCheckBox(f, "Fast (and simple) display mode");
  d->FastModeCheckBox->SetBounds(12, 10, 330, 20);
  d->ShowIconsCheckBox = new TCheckBox(f, "Show the icons (To the right of the main window)");
  d->ShowIconsCheckBox->SetBounds(12, 34, 340, 20);
  d->ReverseVidCheckBox = new TCheckBox(f, "Reverse video (White on black background)");
  d->ReverseVidCheckBox->SetBounds(12, 58, 340, 20);
  d->OK = DialogButton(f, "OK", 180, 94, mrOk, false, false);
  // ReverseVideo is stored before the colour scheme is chosen from it: black when set, white when
  // not.
  d->OK->OnClick = [d] {
    Header.fast_display = d->FastModeCheckBox->Checked() ? 1 : 0;
    IconBarShown = d->ShowIconsCheckBox->Checked() ? 1 : 0;
    ReverseVideo = d->ReverseVidCheckBox->Checked() ? 1 : 0;
    SetColourScheme(ReverseVideo ? CLR_BLACK : CLR_WHITE);
  };
  d->Cancel = DialogButton(f, "Cancel", 265, 94, mrCancel, false, false);
  // Reloading at each opening drops ticks that an earlier Cancel left in the boxes, since the form
  // is kept between showings.
  f->OnShow = [d] {
    d->FastModeCheckBox->SetChecked(Header.fast_display != 0);
    d->ShowIconsCheckBox->SetChecked(IconBarShown != 0);
    d->ReverseVidCheckBox->SetChecked(ReverseVideo != 0);
  };
}

void FreeDispForm() { FreeDialog(DispForm); }
