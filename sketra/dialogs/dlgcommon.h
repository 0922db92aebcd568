// dlgcommon: what the dialog forms share: their OK and Cancel buttons and
// their end.
#pragma once
#include <vector>

#include "sketra/forms/forms.h"

// A button that closes its form with that result; the default button takes
// Enter, the cancel button Esc.
TButton* DialogButton(TForm* form, const char* caption, int left, int top, int result,
                      bool is_default, bool is_cancel);

// A framed group of the form: its caption, and under it a sunken panel that
// holds the group's controls (radio buttons in one panel are one group).
// Positions inside the panel start at its top left.
TPanel* GroupPanel(TForm* form, const char* caption, int left, int top, int width, int height);

// Checks button `index` of the group and clears the others (each change
// fires its OnClick); an index outside the group clears them all.
void CheckOnly(const std::vector<TRadioButton*>& group, int index);
// The first checked button of the group, or -1.
int CheckedIndex(const std::vector<TRadioButton*>& group);

// Every dialog is a record holding its form, made once at start and freed
// at the end of the run.
template <typename Dialog>
void FreeDialog(Dialog*& dialog) {
  if (!dialog) return;
  delete dialog->form;
  delete dialog;
  dialog = nullptr;
}
