/*
 * Reuses the line-type form and replaces only its OK action; a CheckedType of 0 means no button is
 * checked and leaves the Header alone.
 */
#include "sketra/dialogs/SetLtDlg.h"

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/store/cadfile.h"

TSetLTDlgbox* SetLTDlgbox = nullptr;

void TSetLTDlgbox::ButtonOKClick() { ScanButtons(); }

void TSetLTDlgbox::ScanButtons() {
  if (int type = CheckedType()) Header.line_type = (uint8_t)type;
}

void CreateSetLTDlgbox() {
  SetLTDlgbox = new TSetLTDlgbox();
  SetLTDlgbox->Build("Sketra : Set Default Line Type");
}

void FreeSetLTDlgbox() { FreeDialog(SetLTDlgbox); }
