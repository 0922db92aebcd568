#include "sketra/dialogs/dlgcommon.h"

TButton* DialogButton(TForm* form, const char* caption, int left, int top, int result,
                      bool is_default, bool is_cancel) {
  TButton* b = new TButton(form, caption);
  b->SetBounds(left, top, 75, 25);
  b->ModalResult = result;
  b->Default = is_default;
  b->Cancel = is_cancel;
  return b;
}
