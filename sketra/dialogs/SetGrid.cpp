/*
 * Edits the grid settings as text over a working copy in the dialog object. FormShow fills the
 * copy from the Header, LengthExit updates one value as its box is left, and OKBtnClick moves the
 * copy back to the Header and saves it. Until OK the Header is not touched.
 */
#include "sketra/dialogs/SetGrid.h"

#include <cstdlib>

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"

TDlg_SetGrid* Dlg_SetGrid = nullptr;

namespace {

// Leaving a length box: a length the parser reads becomes the working
// value (a spacing as its absolute value, at least 1); the box then shows
// the working value, so a text it cannot read shows the previous one again.
void LengthExit(TEdit* e, int32_t* value, bool spacing) {
  // Results from kLengthError upwards mean that the text could not be read. For a spacing, -250
  // becomes 250 and 0 becomes 1; an offset keeps its sign and may be 0.
  int32_t v = ParseLength(e->Text());
  if (v < kLengthError) {
    if (spacing) {
      v = std::abs(v);
      if (v <= 0) v = 1;
    }
    *value = v;
  }
  e->SetText(FormatLength(*value));
}

// Reads all four boxes again, so a text whose box has not been left yet still counts when OK is
// pressed.
void ExitAll() {
  TDlg_SetGrid* d = Dlg_SetGrid;
  LengthExit(d->EditGridDimX, &d->SpacingX, true);
  LengthExit(d->EditGridDimY, &d->SpacingY, true);
  LengthExit(d->EditGridOffX, &d->OffsetX, false);
  LengthExit(d->EditGridOffY, &d->OffsetY, false);
}

void FormShow() {
  TDlg_SetGrid* d = Dlg_SetGrid;
  d->SpacingX = Header.grid_x, d->SpacingY = Header.grid_y;
  d->OffsetX = Header.grid_off_x, d->OffsetY = Header.grid_off_y;
  bool shown = Header.grid_shown != 0;
  d->EditGridDimX->SetText(FormatLength(d->SpacingX));
  d->EditGridDimY->SetText(FormatLength(d->SpacingY));
  d->EditGridOffX->SetText(FormatLength(d->OffsetX));
  d->EditGridOffY->SetText(FormatLength(d->OffsetY));
  d->CheckBox1->SetChecked(shown);
}

void OKBtnClick() {
  TDlg_SetGrid* d = Dlg_SetGrid;
  ExitAll();
  // A zero spacing loaded from the Header stays in the copy when its text cannot be read, so the
  // minimum of 1 is enforced here again.
  Header.grid_x = d->SpacingX > 0 ? d->SpacingX : 1;
  Header.grid_y = d->SpacingY > 0 ? d->SpacingY : 1;
  Header.grid_off_x = d->OffsetX;
  Header.grid_off_y = d->OffsetY;
  Header.grid_shown = d->Shown ? 1 : 0;
  // Comes last, so that the work file gets all the new fields.
  WriteHeaderToWorkFile();
}

}  // namespace

void CreateDlgSetGrid() {
  TDlg_SetGrid* d = Dlg_SetGrid = new TDlg_SetGrid();
  TForm* f = d->form = new TForm("Sketra : Grid Settings", 260, 200, 320, 200);
  f->SetDialogFrame(310, 160);
  (new TLabel(f, "X"))->SetBounds(70, 8, 60, 16);
  (new TLabel(f, "Y"))->SetBounds(170, 8, 60, 16);
  (new TLabel(f, "Size"))->SetBounds(10, 30, 50, 16);
  d->EditGridDimX = new TEdit(f);
  d->EditGridDimX->SetBounds(70, 28, 90, 22);
  d->EditGridDimX->SetMaxLength(20);
  d->EditGridDimY = new TEdit(f);
  d->EditGridDimY->SetBounds(170, 28, 90, 22);
  d->Button1 = DialogButton(f, "Offset", 0, 60, mrYes, false, false);
  // Replaces the bounds DialogButton was given, to fit the button in the label column.
  d->Button1->SetBounds(8, 58, 55, 25);
  d->EditGridOffX = new TEdit(f);
  d->EditGridOffX->SetBounds(70, 60, 90, 22);
  d->EditGridOffX->SetMaxLength(20);
  d->EditGridOffY = new TEdit(f);
  d->EditGridOffY->SetBounds(170, 60, 90, 22);
  d->CheckBox1 = new TCheckBox(f, "Display Grid");
  d->CheckBox1->SetBounds(70, 92, 120, 20);
  // The flag follows the box, whether a click or a key changed it.
  d->CheckBox1->OnClick = [d] { d->Shown = d->CheckBox1->Checked(); };
  d->OKBtn = DialogButton(f, "OK", 140, 124, mrOk, true, false);
  d->OKBtn->OnClick = OKBtnClick;
  d->CancelBtn = DialogButton(f, "Cancel", 225, 124, mrCancel, false, true);
  // The last argument marks a spacing, which must stay positive; the offsets below pass false.
  d->EditGridDimX->OnExit = [d] { LengthExit(d->EditGridDimX, &d->SpacingX, true); };
  d->EditGridDimY->OnExit = [d] { LengthExit(d->EditGridDimY, &d->SpacingY, true); };
  d->EditGridOffX->OnExit = [d] { LengthExit(d->EditGridOffX, &d->OffsetX, false); };
  d->EditGridOffY->OnExit = [d] { LengthExit(d->EditGridOffY, &d->OffsetY, false); };
  f->OnShow = FormShow;
}

void FreeDlgSetGrid() { FreeDialog(Dlg_SetGrid); }
