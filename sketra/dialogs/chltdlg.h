// chltdlg: the line-type dialog that gives the selected entities another
// line type; the default line-type dialog (SetLtDlg) is the same form with
// another caption and another OK.  Beside the ten buttons a picture shows
// the ten line types, drawn with the program's own line drawing.
#pragma once
#include <vector>

#include "sketra/forms/forms.h"

struct TChLtDlgBox {
  TForm* form = nullptr;
  std::vector<TRadioButton*> RadioButtons;  // RadioButton1..RadioButton10
  TButton *ButtonOK = nullptr, *ButtonCancel = nullptr;
  TPaintBox* Picture = nullptr;
  virtual ~TChLtDlgBox() = default;
  void Build(const char* caption);
  void FormActivate();  // the current default line type is checked
  int CheckedType() const;  // 1..10, or 0 when none is checked
  virtual void ButtonOKClick();
};
extern TChLtDlgBox* ChLtDlgBox;

void CreateChLtDlgBox();
void FreeChLtDlgBox();
