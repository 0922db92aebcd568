/*
 * Keeps the two counts of the array dialog in step with the edit boxes through one shared change
 * handler.
 */
#include "sketra/dialogs/ArrayDlg.h"

#include <cstdlib>
#include <string>

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/store/cadmain.h"

TArrayForm* ArrayForm = nullptr;

// A count is a whole number up to 1000 (the polar array's limit: columns
// times rows copies are written); anything else is refused and the box
// shows 1 again.
static void CountChange(TEdit* e, int32_t* count) {
  std::string t = e->Text();
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  // An empty text also ends at its terminator, so it needs its own test. "12x" stops at the x, and
  // a number too big for long is clamped by strtol and fails the upper limit.
  if (!t.empty() && *end == '\0' && v <= 1000 && v >= -1000000) {
    *count = (int32_t)v;
    return;
  }
  ShowMessage("All values must be numeric", "");
  e->SetText("1");
}

void CreateArrayForm() {
  ArrayForm = new TArrayForm();
  TForm* f = ArrayForm->form = new TForm("Array (Rectangular)", 300, 220, 260, 150);
  (new TLabel(f, "Number of columns?"))->SetBounds(10, 12, 120, 16);
  ArrayForm->EditColumns = new TEdit(f);
  ArrayForm->EditColumns->SetBounds(140, 10, 80, 22);
  (new TLabel(f, "Number of rows?"))->SetBounds(10, 42, 120, 16);
  ArrayForm->EditRows = new TEdit(f);
  ArrayForm->EditRows->SetBounds(140, 40, 80, 22);
  // Set before the handlers are attached; the text matches the initial counts of 1.
  ArrayForm->EditColumns->SetText("1");
  ArrayForm->EditRows->SetText("1");
  // The counts follow the typing and do not wait for OK.
  ArrayForm->EditColumns->OnChange = [] { CountChange(ArrayForm->EditColumns, &ArrayForm->Columns); };
  ArrayForm->EditRows->OnChange = [] { CountChange(ArrayForm->EditRows, &ArrayForm->Rows); };
  ArrayForm->OkButton = DialogButton(f, "OK", 60, 80, mrOk, false, false);
  ArrayForm->CancelButton = DialogButton(f, "Cancel", 145, 80, mrCancel, false, false);
}

void FreeArrayForm() { FreeDialog(ArrayForm); }
