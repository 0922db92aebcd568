// cad2form: the main window of the drafting program.
//
// Owns the main form and its components, the start flags (FirstPaintPending,
// PrintAfterFirstPaint) and the title texts.  Every command starts in one of
// its handlers; pointer and typed input reach only the top tool.
#pragma once
#include <string>
#include <vector>

#include "sketra/app/tools.h"
#include "sketra/forms/forms.h"

struct Tcad2form {
  TForm* form;
  TMainMenu* MainMenu1;
  TPaintBox* paintbox1;
  TPanel *Panel1, *Panel2, *Panel3, *Panel4, *Panel5, *Panel6, *Panel8;
  TButton *XgetButton, *YgetButton;
  TEdit *EditX, *EditY, *EditDist, *EditAng;
  TCheckBox* AbsChkBox;
  TComboBox *ComboBox1, *ComboBox2;
  TComboBox *MeasureComboBox, *AccyComboBox;        // the Misc page
  TCheckBox *ReverseVidCheckBox, *AlignCheckBox;
  TTabbedNotebook* TabbedNotebook1;
  TStatusBar* StatusBar1;
  TMenuItem *UndoQuit, *Undo1, *Sketracom1;
  TFileDialog OpenDialog1, SaveDialog1, DxfDialog;
  std::vector<TSpeedButton*> Buttons;
};
extern Tcad2form* cad2form;
extern TForm* AboutDlg;
extern TForm* ImportHPGL;

extern bool FirstPaintPending, PrintAfterFirstPaint;
// The box of the start is still to come (the first paint arranges it).
bool StartBoxPending();
extern std::string HelpPagePath;
extern const char* const VersionText;
extern const char* const VersionSuffix;

// Program start: the application, the main window (FormCreate with the
// command line, elements after the program path) and the other forms.
void CreateMainWindow(const std::vector<std::string>& args, const std::string& program_path);
void DestroyMainWindow();

// Handlers the tests and the menu share.
void FormActivate();
void ZoomIn1Click();
void ZoomOut1Click();
void ZoomAll1Click();
void Repaint1Click();
void DisplayGrid1Click();
void Open1Click();
void PrintClick();
void UndoQuitClick();
void Exit1Click();
void ButtonUndoClick();
void do_lf_mouse_down(int32_t x, int32_t y);
void cancel_opt(TCanvas* canvas);
void CheckWants();
void SetTmpSnap(uint8_t mode);
void GetTmpSnap();
void SetSnapDisplay();
void ShowPrompt();
TCanvas* MainCanvas();
bool DrawingChanged();
// Shared with the file commands.
void RepaintMain();
void ShowMessageBox(const char* text, const char* caption);
std::string VersionTitle();  // "Sketra v" and the version
// Asks whether to save (Yes saves, asking for a name when the drawing has
// none yet); false when the caller must stop.  *declined: the answer was No.
bool AskToSave(bool* declined);
// The drawing as it stands counts as saved (DrawingChanged is false).
void MarkDrawingUnchanged();
// The handler a right click on the bare idle tool runs for a command code.
void SetCommandHandler(int32_t code, void (*handler)());
