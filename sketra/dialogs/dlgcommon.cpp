/*
 * Builds the buttons and captioned panels that the dialogs put on their forms, and sets or reads a
 * group of radio buttons by position.
 */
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

TPanel* GroupPanel(TForm* form, const char* caption, int left, int top, int width, int height) {
  // A caption over a sunken panel: a group box window drawn over its
  // sibling panel would hide the controls.
  (new TLabel(form, caption))->SetBounds(left + 2, top, width - 4, 15);
  TPanel* p = new TPanel(form);
  p->BevelOuter = bvLowered;
  // Top 8 and height 158 give a panel from 24 to 166, so caption and panel together fill the given
  // height.
  p->SetBounds(left, top + 16, width, height - 16);
  return p;
}

void CheckOnly(const std::vector<TRadioButton*>& group, int index) {
  // Clearing comes before setting, so two buttons of the group are not left checked together.
  for (int i = 0; i < (int)group.size(); i++)
    if (i != index && group[i]->Checked()) group[i]->SetChecked(false);
  if (index >= 0 && index < (int)group.size()) group[index]->SetChecked(true);
}

int CheckedIndex(const std::vector<TRadioButton*>& group) {
  for (int i = 0; i < (int)group.size(); i++)
    if (group[i]->Checked()) return i;
  return -1;
}
