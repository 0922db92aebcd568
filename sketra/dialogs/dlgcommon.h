// dlgcommon: what the dialog forms share: their OK and Cancel buttons and
// their end.
#pragma once
#include "sketra/forms/forms.h"

// A button that closes its form with that result; the default button takes
// Enter, the cancel button Esc.
TButton* DialogButton(TForm* form, const char* caption, int left, int top, int result,
                      bool is_default, bool is_cancel);

// Every dialog is a record holding its form, made once at start and freed
// at the end of the run.
template <typename Dialog>
void FreeDialog(Dialog*& dialog) {
  if (!dialog) return;
  delete dialog->form;
  delete dialog;
  dialog = nullptr;
}
