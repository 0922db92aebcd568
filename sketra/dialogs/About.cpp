/*
 * Builds one About box and shows it either modally with a running timer or modeless without one.
 * OK and the timer both end in Close, but each first scrolls the notice to its own line, so
 * AboutTopLine tells afterwards which of them closed the box. MakeAboutDlg must run before the box
 * is shown.
 */
#include "sketra/dialogs/About.h"

#include <string>

#include "sketra/app/cad2form.h"

TAboutDlg* AboutBox = nullptr;

namespace {

void ShowLine(int line) { SendMessageA(AboutBox->ListBox1->Handle, LB_SETTOPINDEX, line, 0); }

void Close() {
  AboutBox->Timer1->SetEnabled(false);  // the box hides: its timer stops
  // ModalResult is for a box opened with ShowModal, Hide for one opened with Show.
  AboutBox->form->ModalResult = mrOk;
  AboutBox->form->Hide();
}

}  // namespace

TForm* MakeAboutDlg() {
  TAboutDlg* d = AboutBox = new TAboutDlg();
  TForm* f = d->form = new TForm("About Sketra", 200, 150, 370, 310);
  f->SetDialogFrame(352, 266);
  d->Panel1 = new TPanel(f);
  d->Panel1->BevelOuter = bvLowered;
  d->Image1 = new TImage(d->Panel1, "ABOUTSPLASH");
  // Four pixels more than the picture, which sits at 2,2: a border of two on each side.
  d->Panel1->SetBounds(6, 6, d->Image1->Width + 4, d->Image1->Height + 4);
  d->Image1->SetBounds(2, 2, d->Image1->Width, d->Image1->Height);
  d->ListBox1 = new TListBox(f);
  d->ListBox1->SetBounds(6, 184, 340, 38);
  const std::string notice[] = {
      std::string("Sketra v") + VersionText + VersionSuffix,
      "A stand-alone drafting program for 2D drawings:",
      "lines, arcs, circles, texts and dimensions, on",
      "the screen, on paper, in DXF and in HP-GL.",
  };
  for (const std::string& line : notice) d->ListBox1->Items.Add(line);
  d->ListBox1->OnClick = [d] { d->Timer1->SetEnabled(false); };
  d->OK = new TButton(f, "OK");
  d->OK->SetBounds(138, 232, 75, 25);
  d->OK->ModalResult = mrOk;
  d->OK->OnClick = [] {
    ShowLine(0);
    Close();
  };
  d->Timer1 = new TTimer();
  d->Timer1->SetInterval(5000);
  d->Timer1->OnTimer = [] {
    ShowLine(1);
    Close();
  };
  f->OnShow = [] { ShowLine(0); };
  return f;
}

void ShowAboutBox(bool modal) {
  // Only the box of the start closes itself; one asked for from the Help
  // menu stays until the user closes it.
  AboutBox->Timer1->SetEnabled(modal);
  if (modal) {
    AboutBox->form->ShowModal();
    // Stops the timer however the modal box was closed.
    AboutBox->Timer1->SetEnabled(false);
  } else {
    AboutBox->form->Show();
  }
}

int AboutTopLine() { return (int)SendMessageA(AboutBox->ListBox1->Handle, LB_GETTOPINDEX, 0, 0); }

void FreeAboutDlg() {
  if (!AboutBox) return;
  // The timer has no parent form, so it is deleted by itself, before the form its handler uses.
  delete AboutBox->Timer1;
  delete AboutBox->form;
  delete AboutBox;
  AboutBox = nullptr;
}
