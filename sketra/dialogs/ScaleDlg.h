// ScaleDlg: an empty form made at start with the other forms and never
// shown.
#pragma once
#include "sketra/forms/forms.h"

extern TForm* Form1;

void CreateForm1();
void FreeForm1();
