/*
 * Moves three dimension settings between the Header and the controls: in when the form opens, out
 * when OK is clicked.
 */
#include "sketra/dialogs/SetDmDlg.h"

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"

TSetDimenDlg* SetDimenDlg = nullptr;

void CreateSetDimenDlg() {
  TSetDimenDlg* d = SetDimenDlg = new TSetDimenDlg();
  TForm* f = d->form = new TForm("Sketra : Dimension Settings", 260, 200, 340, 190);
  f->SetDialogFrame(320, 150);
  (new TLabel(f, "Unit Type"))->SetBounds(12, 14, 130, 16);
  d->ComboBox1 = new TComboBox(f, true);
  d->ComboBox1->SetBounds(150, 10, 160, 200);
  // The position in the list is the value stored in Header.unit, so the order of UnitCaptions must
  // match the unit numbers.
  for (const char* u : UnitCaptions) d->ComboBox1->Items.Add(u);
  (new TLabel(f, "Accuracy (0..5) Digits"))->SetBounds(12, 46, 130, 16);
  d->ComboBox2 = new TComboBox(f, true);
  d->ComboBox2->SetBounds(150, 42, 60, 200);
  // Each entry stands at the index equal to its digits, so the index is stored directly.
  for (const char* n : {"0", "1", "2", "3", "4", "5"}) d->ComboBox2->Items.Add(n);
  d->CheckBox1 = new TCheckBox(f, "Align Text With Arrows");
  d->CheckBox1->SetBounds(12, 78, 200, 20);
  d->OKBtn = DialogButton(f, "OK", 150, 112, mrOk, true, false);
  d->OKBtn->OnClick = [d] {
    // With nothing selected the index is negative; a cast of -1 would store unit 255.
    if (d->ComboBox1->ItemIndex() >= 0) Header.unit = (uint8_t)d->ComboBox1->ItemIndex();
    Header.dim_aligned = d->CheckBox1->Checked() ? 1 : 0;
    if (d->ComboBox2->ItemIndex() >= 0) Header.decimals = (int16_t)d->ComboBox2->ItemIndex();
  };
  d->CancelBtn = DialogButton(f, "Cancel", 235, 112, mrCancel, false, true);
  // Reloading discards choices left by a cancelled visit.
  f->OnShow = [d] {
    d->ComboBox1->SetItemIndex(Header.unit);
    d->CheckBox1->SetChecked(Header.dim_aligned != 0);
    d->ComboBox2->SetItemIndex(Header.decimals);
  };
}

void FreeSetDimenDlg() { FreeDialog(SetDimenDlg); }
