// textdlg: the text entry dialog of the Text command, and the special
// character picker it shares with the text edit dialog.
#pragma once
#include <string>

#include "sketra/forms/forms.h"

// An edit box with the "Degree" / "Plus or Minus" list and the "Add" button
// that puts the chosen stroke-font character at the caret.
struct TTextEntry {
  TEdit* Edit1 = nullptr;
  TButton* Test = nullptr;
  TComboBox* ComboBox1 = nullptr;
  unsigned char SpecialChar = 248;
  void BuildEdit(TForm* form);    // first in the Tab order
  void BuildPicker(TForm* form);  // after the dialog's buttons
  void Reset();          // degree sign, first list item
  void ComboBox1Change();
  void TestClick();      // inserts SpecialChar at the caret; the clipboard is not touched
};

struct TTextDlgBox {
  TForm* form = nullptr;
  TTextEntry entry;
  TButton *OKBtn = nullptr, *CancelBtn = nullptr;
};
extern TTextDlgBox* TextDlgBox;
extern std::string EnteredText;

void CreateTextDlgBox();
void FreeTextDlgBox();
