// SetGrid: the grid dialog: spacing, offset and display of the grid, edited
// in a working copy that OK writes into the header and the WorkFile.  Its
// "Offset" button closes it with Yes, and the main window then lets the
// user point at the grid origin.
#pragma once
#include <cstdint>

#include "sketra/forms/forms.h"

struct TDlg_SetGrid {
  TForm* form = nullptr;
  TEdit *EditGridDimX = nullptr, *EditGridDimY = nullptr;
  TEdit *EditGridOffX = nullptr, *EditGridOffY = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TButton *Button1 = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr;
  // The working copy.
  int32_t SpacingX = 1, SpacingY = 1, OffsetX = 0, OffsetY = 0;
  bool Shown = true;
};
extern TDlg_SetGrid* Dlg_SetGrid;

void CreateDlgSetGrid();
void FreeDlgSetGrid();
