// setttdlg: the text-type dialog: the default text type of new texts, the
// text slant and the slashed zero.  The change-text-type dialog (chgttdlg)
// is the same form without the two check boxes, whose OK gives the selected
// texts the chosen type instead.
#pragma once
#include <vector>

#include "sketra/forms/forms.h"

struct TTextTypeDlg {
  TForm* form = nullptr;
  // RadioButton1..RadioButton5, giving text types 1..5; on the form the
  // fifth stands above the fourth, as the sample letters grow.
  std::vector<TRadioButton*> RadioButtons;
  TCheckBox *TextSlantCheckBox = nullptr, *TextZeroSlashCheckBox = nullptr;
  TButton *OKBtn = nullptr, *CancelBtn = nullptr;
  virtual ~TTextTypeDlg() = default;
  void Build(const char* caption);
  int CheckedType() const;  // 1..5, or 0 when none is checked
  virtual void FormActivate();
  virtual void OKBtnClick();
};
extern TTextTypeDlg* TextTypeDlg;

void CreateTextTypeDlg();
void FreeTextTypeDlg();
