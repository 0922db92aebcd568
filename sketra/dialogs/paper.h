// paper: the paper dialog: size, orientation, drawing scale and paper
// origin, edited in the header while it is open; Cancel puts back the copy
// taken when it opened.  "Pick" closes it with Yes, and the main window then
// lets the user point at the paper origin.
#pragma once
#include <cstdint>
#include <vector>

#include "sketra/forms/forms.h"

struct TPaperDlg {
  TForm* form = nullptr;
  // Abtn..Ebtn, A4btn..A0btn: paper sizes 1..10.
  std::vector<TRadioButton*> SizeButtons;
  TRadioButton *PortraitBtn = nullptr, *LandscapeBtn = nullptr;
  TEdit *NumeratorEdit = nullptr, *DenominatorEdit = nullptr, *FractionEdit = nullptr;
  TButton* EqButton = nullptr;
  TButton* PickPaperOffBtn = nullptr;
  TEdit *XoffsetEdit = nullptr, *YoffsetEdit = nullptr;
  TButton *OKBtn = nullptr, *CancelBtn = nullptr;
  // The settings as the dialog found them, for Cancel.
  uint8_t CopyPaper = 0, CopyPortrait = 0;
  double CopyScale = 1;
  int32_t CopyX = 0, CopyY = 0;
  bool Filling = false;  // the dialog writes its own boxes: their changes are not read
};
extern TPaperDlg* PaperDlg;

void CreatePaperDlg();
void FreePaperDlg();
