// etextdlg: the dialog in which the change-text tool edits a text's string.
#pragma once
#include <string>

#include "sketra/dialogs/textdlg.h"

struct TEditTextDlg {
  TForm* form = nullptr;
  TTextEntry entry;
  TButton *Button1 = nullptr, *Button2 = nullptr;
};
extern TEditTextDlg* EditTextDlg;

void CreateEditTextDlg();
void FreeEditTextDlg();
// Shows *text for editing; true and the edited text after OK, false after
// Cancel (*text is then left as it was).
bool EditTextModal(std::string* text);
