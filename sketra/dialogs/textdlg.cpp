/*
 * Asks for a text and hands it to a placing tool, through an entry part that another dialog can
 * embed. Each show empties the box and resets the picker; OK copies the text to EnteredText and
 * pushes a TextPlaceTool carrying it. A dialog creates its buttons between BuildEdit and
 * BuildPicker to get the intended Tab order.
 */
#include "sketra/dialogs/textdlg.h"

#include "sketra/app/tools.h"
#include "sketra/dialogs/dlgcommon.h"
#include "sketra/tools/annotools.h"

TTextDlgBox* TextDlgBox = nullptr;
std::string EnteredText;

void TTextEntry::BuildEdit(TForm* form) {
  Edit1 = new TEdit(form);
  Edit1->SetBounds(12, 14, 300, 24);
  Edit1->SetFont("Terminal", 9);
}

void TTextEntry::BuildPicker(TForm* form) {
  ComboBox1 = new TComboBox(form, true);
  ComboBox1->SetBounds(12, 48, 130, 120);
  ComboBox1->Items.Add("Degree");
  ComboBox1->Items.Add("Plus or Minus");
  ComboBox1->OnChange = [this] { ComboBox1Change(); };
  Test = new TButton(form, "Add");
  Test->SetBounds(150, 47, 60, 25);
  Test->OnClick = [this] { TestClick(); };
}

void TTextEntry::Reset() {
  // Set here as well, so the character matches the first item whether or not SetItemIndex fires
  // OnChange.
  SpecialChar = 248;
  ComboBox1->SetItemIndex(0);
}

void TTextEntry::ComboBox1Change() { SpecialChar = ComboBox1->ItemIndex() == 1 ? 241 : 248; }

void TTextEntry::TestClick() {
  char text[2] = {(char)SpecialChar, 0};
  // EM_REPLACESEL overwrites the selection, or inserts at the caret when nothing is selected; TRUE
  // makes the insertion undoable. The focus then returns so typing can go on.
  SendMessageA(Edit1->Handle, EM_REPLACESEL, TRUE, (LPARAM)text);
  Edit1->SetFocus();
}

static void OkBtnClick() {
  EnteredText = TextDlgBox->entry.Edit1->Text();
  // An empty text or a full tool stack starts no tool, though EnteredText has already changed.
  if (!EnteredText.empty() && ToolCount < kMaxTools)
    PushTool(new TextPlaceTool("Text Location>", "Rotation Angle>", EnteredText));
}

void CreateTextDlgBox() {
  TextDlgBox = new TTextDlgBox();
  TForm* f = TextDlgBox->form = new TForm("Enter Text", 250, 200, 340, 150);
  TextDlgBox->entry.BuildEdit(f);
  TButton* ok = TextDlgBox->OKBtn = DialogButton(f, "OK", 150, 84, mrOk, true, false);
  ok->OnClick = OkBtnClick;
  TButton* cancel = TextDlgBox->CancelBtn = DialogButton(f, "Cancel", 235, 84, mrCancel, false, true);
  // The dialog closes as soon as Cancel takes the focus, by Tab or by click.
  cancel->OnEnter = [f] { f->ModalResult = mrCancel; };
  TextDlgBox->entry.BuildPicker(f);
  f->OnShow = [] {
    TextDlgBox->entry.Edit1->SetText("");
    TextDlgBox->entry.Reset();
    TextDlgBox->entry.Edit1->SetFocus();
  };
}

void FreeTextDlgBox() { FreeDialog(TextDlgBox); }
