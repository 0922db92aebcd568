#include "sketra/app/settingscmds.h"

#include "sketra/app/cad2form.h"
#include "sketra/app/cadprint.h"
#include "sketra/app/commands.h"
#include "sketra/dialogs/DispDlg.h"
#include "sketra/dialogs/OkCancl1.h"
#include "sketra/dialogs/PickDlg.h"
#include "sketra/dialogs/ScaleDlg.h"
#include "sketra/dialogs/SetDmDlg.h"
#include "sketra/dialogs/SetGrid.h"
#include "sketra/dialogs/SetLtDlg.h"
#include "sketra/dialogs/chgttdlg.h"
#include "sketra/dialogs/chltdlg.h"
#include "sketra/dialogs/paper.h"
#include "sketra/dialogs/setttdlg.h"
#include "sketra/display/TextData.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"
#include "sketra/tools/selecttools.h"
#include "sketra/tools/viewtools.h"

namespace {

// Set while ResetWidgets writes the controls: their handlers stay still.
bool Resetting = false;

void UseBackground() { SetColourScheme(ReverseVideo ? CLR_BLACK : CLR_WHITE); }

void MeasureComboBoxChange() {
  int i = cad2form->MeasureComboBox->ItemIndex();
  if (i < 0) return;
  Header.unit = (uint8_t)i;
  cad2form->AccyComboBox->SetEnabled(Header.unit != 0);
  ApplyDrawingSettings();
  RepaintMain();
}

void AccyComboBoxChange() {
  int i = cad2form->AccyComboBox->ItemIndex();
  if (i < 0) return;
  Header.decimals = (int16_t)i;
  RepaintMain();
}

void AlignCheckBoxClick() {
  if (Resetting) return;
  Header.dim_aligned = cad2form->AlignCheckBox->Checked() ? 1 : 0;
  RepaintMain();
}

void ReverseVidCheckBoxClick() {
  if (Resetting) return;
  ReverseVideo = cad2form->ReverseVidCheckBox->Checked() ? 1 : 0;
  UseBackground();
  RepaintMain();
}

// A type change with entities selected shows its dialog at once; without,
// the selection tool gathers them first.
void ChangeType(int32_t code, const char* title, TForm* dialog, bool repaint) {
  if (!BeginCommand(code)) return;
  if (SelectedCount <= 0) {
    PushCommandTool(new SelectionTool(PromptOf(title, "Select Entities").c_str(), code), true);
    return;
  }
  dialog->ShowModal();
  if (repaint) RepaintMain();
}

}  // namespace

void BuildSettingsPanel() {
  Tcad2form* f = cad2form;
  TPanel* misc = f->TabbedNotebook1->Pages[2];
  (new TLabel(misc, "Units of Measure"))->SetBounds(8, 90, 120, 16);
  f->MeasureComboBox = new TComboBox(misc, true);
  f->MeasureComboBox->SetBounds(8, 106, 122, 200);
  for (const char* u : {"Architect Feet & Inch", "Engineering Inches", "Metric  Milimeters",
                        "Metric Centimeters", "Metric Meters", "Metric Kilometers"})
    f->MeasureComboBox->Items.Add(u);
  (new TLabel(misc, "Accuracy"))->SetBounds(8, 136, 120, 16);
  f->AccyComboBox = new TComboBox(misc, true);
  f->AccyComboBox->SetBounds(8, 152, 50, 200);
  for (const char* n : {"0", "1", "2", "3", "4", "5"}) f->AccyComboBox->Items.Add(n);
  f->ReverseVidCheckBox = new TCheckBox(misc, "Black Background");
  f->ReverseVidCheckBox->SetBounds(8, 182, 124, 20);
  f->AlignCheckBox = new TCheckBox(misc, "Aligned Dimensions");
  f->AlignCheckBox->SetBounds(8, 204, 124, 20);
  f->MeasureComboBox->OnChange = MeasureComboBoxChange;
  f->AccyComboBox->OnChange = AccyComboBoxChange;
  f->AlignCheckBox->OnClick = AlignCheckBoxClick;
  f->ReverseVidCheckBox->OnClick = ReverseVidCheckBoxClick;
}

void ResetWidgets() {
  Tcad2form* f = cad2form;
  Resetting = true;
  f->MeasureComboBox->SetItemIndex(Header.unit);
  f->AlignCheckBox->SetChecked(Header.dim_aligned != 0);
  f->AccyComboBox->SetItemIndex(Header.decimals);
  f->AccyComboBox->SetEnabled(Header.unit != 0);
  f->ReverseVidCheckBox->SetChecked(ReverseVideo != 0);
  Resetting = false;
  ApplyDrawingSettings();
  FitPrintPage();
  SavedSnapMode = Header.SnapMode;
}

void Grid1Click() {
  if (Dlg_SetGrid->form->ShowModal() == mrYes) {
    cancel_opt(MainCanvas());
    if (ToolCount < 2) {
      PushTool(new GridOffsetTool("Grid Offset?"));
      ShowPrompt();
    }
  }
  RepaintMain();
}

void LineType2Click() {
  TopTool()->PendingCommand = CMD_NOT_REPEATED;
  SetLTDlgbox->form->ShowModal();
  ShowPrompt();
}

void TextType2Click() {
  TextTypeDlg->form->ShowModal();
  RepaintMain();
}

void PaperClick() {
  TopTool()->PendingCommand = CMD_NOT_REPEATED;
  int r = PaperDlg->form->ShowModal();
  if (r == mrOk) {
    ApplyDrawingSettings();
    ResetWidgets();
    FitPrintPage();
    RepaintMain();
  } else if (r == mrYes) {
    cancel_opt(MainCanvas());
    if (ToolCount < 2) {
      PushTool(new PaperOffsetTool(PromptOf("Paper Offset", "Location?").c_str()));
      ShowPrompt();
    }
  }
}

void Accuracy1Click() {
  if (SetDimenDlg->form->ShowModal() == mrOk) RepaintMain();
  ResetWidgets();
}

void SelectBox1Click() {
  DlgPick->form->ShowModal();  // the size stays whichever button closed it
  PickTolerance = PixelToDrawingX((int16_t)PickSize) - PixelToDrawingX(1);
  if (TopTool()->CursorId > 1) {
    TopTool()->CursorId = PickSize;
    cad2form->paintbox1->Cursor = PickSize;
  }
}

void Display1Click() {
  if (DispForm->form->ShowModal() != mrOk) return;
  cad2form->Panel3->SetVisible(IconBarShown != 0);
  cad2form->form->Realign();
  UseBackground();
  ResetWidgets();
  RepaintMain();
}

void LineType1Click() { ChangeType(-11, "Change Linetype", ChLtDlgBox->form, true); }
void TextType1Click() { ChangeType(-10, "Change Text Type", ChTTDlg->form, false); }

void ChangeTypeOfGathered(int32_t code) {
  (code == -10 ? ChTTDlg->form : ChLtDlgBox->form)->ShowModal();
  SetAllSelection(0);
  RepaintMain();
}

void WireSettingsCommands() {
  CreateDlgSetGrid();
  CreateChLtDlgBox();
  CreateSetLTDlgbox();
  CreateTextTypeDlg();
  CreateChTTDlg();
  CreatePaperDlg();
  CreateSetDimenDlg();
  CreateDlgPick();
  CreateDispForm();
  CreateOKBottomDlg();
  CreateForm1();
  BindCommands({
      {{"Settin&gs", "&Dimension..."}, "Dimension Settings..", 0, Accuracy1Click},
      {{"Settin&gs", "D&isplay"}, "Display Settings..", 0, Display1Click},
      {{"Settin&gs", "&Grid..."}, "Set Grid or Snap", 0, Grid1Click},
      {{"Settin&gs", "&Line Type..."}, "Set Line Type", 0, LineType2Click},
      {{"Settin&gs", "&Paper..."}, "Paper Settings", 0, PaperClick},
      {{"Settin&gs", "&Text..."}, "Set Text Type", 0, TextType2Click},
      {{"Settin&gs", "&Select Box"}, "Select Box Settings..", 0, SelectBox1Click},
      {{"&Edit", "C&hange", "&Line Type"}, "Change Line Type", -11, LineType1Click},
      {{"&Edit", "C&hange", "Te&xt Type"}, "Change Text Type", -10, TextType1Click},
  });
  if (TMenuItem* paper = MenuItemAt({"Settin&gs", "&Paper..."})) paper->HelpContext = 1;
}

void FreeSettingsCommands() {
  FreeForm1();
  FreeOKBottomDlg();
  FreeDispForm();
  FreeDlgPick();
  FreeSetDimenDlg();
  FreePaperDlg();
  FreeChTTDlg();
  FreeTextTypeDlg();
  FreeSetLTDlgbox();
  FreeChLtDlgBox();
  FreeDlgSetGrid();
}
