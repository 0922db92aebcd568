// ArrayDlg: the counts of columns and rows of the rectangular array.
#pragma once
#include "sketra/forms/forms.h"

struct TArrayForm {
  TForm* form = nullptr;
  TEdit *EditColumns = nullptr, *EditRows = nullptr;
  TButton *OkButton = nullptr, *CancelButton = nullptr;
  int32_t Columns = 1, Rows = 1;
};
extern TArrayForm* ArrayForm;

void CreateArrayForm();
void FreeArrayForm();
