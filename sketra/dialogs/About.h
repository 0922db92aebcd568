// About: the About box: the splash picture, a two-line notice list and OK.
// The first paint shows it modally and Help > About without waiting; left
// alone for five seconds it shows the notice from its second line and
// closes itself, unless the list was clicked (then it stays until OK).
#pragma once
#include "sketra/forms/forms.h"

struct TAboutDlg {
  TForm* form = nullptr;
  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TButton* OK = nullptr;
  TTimer* Timer1 = nullptr;
};
extern TAboutDlg* AboutBox;

// Makes the box (its form is the main window's AboutDlg) and returns the form.
TForm* MakeAboutDlg();
void FreeAboutDlg();
// Shows the box.  modal (the box of the start): its five seconds run and the
// call waits until it closes; otherwise it stays open until closed.
void ShowAboutBox(bool modal);
// The notice line shown at the top of the list.
int AboutTopLine();
