/*
 * Creates and deletes one bare form; freeing it twice does nothing.
 */
#include "sketra/dialogs/ScaleDlg.h"

TForm* Form1 = nullptr;

void CreateForm1() { Form1 = new TForm("Form1", 300, 250, 200, 150); }

void FreeForm1() {
  delete Form1;
  Form1 = nullptr;
}
