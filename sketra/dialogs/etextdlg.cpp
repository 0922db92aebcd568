#include "sketra/dialogs/etextdlg.h"

#include "sketra/dialogs/dlgcommon.h"

TEditTextDlg* EditTextDlg = nullptr;

void CreateEditTextDlg() {
  EditTextDlg = new TEditTextDlg();
  TForm* f = EditTextDlg->form = new TForm("Sketra : Edit Text", 250, 200, 340, 150);
  EditTextDlg->entry.BuildEdit(f);
  EditTextDlg->entry.Edit1->SetText("Edit1");
  EditTextDlg->Button1 = DialogButton(f, "OK", 150, 84, mrOk, true, false);
  EditTextDlg->Button2 = DialogButton(f, "Cancel", 235, 84, mrCancel, false, true);
  EditTextDlg->entry.BuildPicker(f);
  f->OnShow = [] {
    // The text stays as the tool put it, selected, so that a text typed
    // at once replaces it and an arrow key starts editing it.
    EditTextDlg->entry.Reset();
    EditTextDlg->entry.Edit1->FocusSelected();
  };
}

void FreeEditTextDlg() { FreeDialog(EditTextDlg); }

bool EditTextModal(std::string* text) {
  if (!EditTextDlg) return false;
  EditTextDlg->entry.Edit1->SetText(*text);
  if (EditTextDlg->form->ShowModal() != mrOk) return false;
  *text = EditTextDlg->entry.Edit1->Text();
  return true;
}
