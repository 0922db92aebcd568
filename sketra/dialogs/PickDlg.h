// PickDlg: the pick-size dialog: a bar from small to large whose position
// gives PickSize (2..9, the pick cursors' numbers); the size stays whichever
// button closes the dialog, and the bar stays where it was left.
#pragma once
#include "sketra/forms/forms.h"

struct TDlgPick {
  TForm* form = nullptr;
  TScrollBar* ScrollBar1 = nullptr;
  TButton *OKBtn = nullptr, *CancelBtn = nullptr;
};
extern TDlgPick* DlgPick;

void CreateDlgPick();
void FreeDlgPick();
