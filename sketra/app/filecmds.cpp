#include "sketra/app/filecmds.h"

#include <windows.h>

#include <cstring>

#include "sketra/app/cad2form.h"
#include "sketra/app/cadprint.h"
#include "sketra/app/settingscmds.h"
#include "sketra/app/tools.h"
#include "sketra/dialogs/CnclPrt.h"
#include "sketra/dialogs/SetPrint.h"
#include "sketra/display/windraw.h"
#include "sketra/exchange/DxfOut.h"
#include "sketra/exchange/HpglOut.h"
#include "sketra/exchange/read_hp.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"

// The last chosen file name, as the result boxes show it.
static char MessageBuffer[256];

static void KeepForMessage(const std::string& name) {
  lstrcpynA(MessageBuffer, name.c_str(), sizeof MessageBuffer);
}

static void NotRepeated() { TopTool()->PendingCommand = CMD_NOT_REPEATED; }

void New1Click() {
  NotRepeated();
  if (MessageBoxOf("Drawing Will Be Cleared of All Entities", "File New", MB_OKCANCEL) != IDOK)
    return;
  // A working file that cannot be made new has been reported; the drawing
  // and its name stay as they were.
  if (!NewWorkFile()) {
    RepaintMain();
    return;
  }
  MarkDrawingUnchanged();
  RepaintMain();
  CurrentDrawingName = "noname.cad";
  cad2form->form->SetCaption(VersionTitle() + " " + CurrentDrawingName);
}

void UndoQuitClick() {
  if (DrawingChanged()) {
    bool declined = false;
    if (!AskToSave(&declined)) return;
  }
  // The drawing brought back has its own unit, decimals and dimension
  // style: the settings controls show them, as after Open.
  if (UndoLastExit()) ResetWidgets();
  RepaintMain();
}

// ---- exports -------------------------------------------------------------------

static bool ExportDialog(const char* title, const std::string& name, const char* filter,
                         const char* ext) {
  TFileDialog& d = cad2form->DxfDialog;
  d.Title = title;
  d.FileName = name;
  d.Filter = filter;
  d.FilterIndex = 1;
  d.DefaultExt = ext;
  d.save = true;
  if (!d.Execute(cad2form->form->Handle)) return false;
  KeepForMessage(d.FileName);
  return true;
}

static void ReportExport(bool ok) {
  ShowMessageBox(MessageBuffer, ok ? "Output Completed" : "ERROR : Output Failed");
}

void DXFOut1Click() {
  NotRepeated();
  const std::string& n = CurrentDrawingName;
  std::string proposed = n.size() > 4 ? n.substr(0, n.size() - 4) : std::string();
  if (!ExportDialog("DXF Output To File", proposed, "(*.dxf)|*.dxf", "dxf")) {
    RepaintMain();
    return;
  }
  cad2form->StatusBar1->SetPanelText(0, "Dxfout " + CurrentDrawingName);
  ReportExport(ExportDxf(MainCanvas(), cad2form->DxfDialog.FileName.c_str()));
  RepaintMain();
}

void HPGL2Click() {
  NotRepeated();
  if (!ExportDialog("Export To HPGL File", "*.hpg", "(*.hpg)|*.hpg|(*.plt)|*.plt", "hpg")) {
    RepaintMain();
    return;
  }
  cad2form->StatusBar1->SetPanelText(0, "HPGL Output to File" + CurrentDrawingName);
  ReportExport(ExportHpgl(MainCanvas(), cad2form->DxfDialog.FileName.c_str()));
  RepaintMain();
}

// ---- import ------------------------------------------------------------------------

TForm* MakeImportHPGL() {
  TForm* f = new TForm("Sketra : Import HPGL", 300, 200, 377, 260);
  f->SetDialogFrame(361, 221);
  return f;
}

void ImportPlotFile(const std::string& name) {
  TForm* main = cad2form->form;
  bool shown = main->Visible();
  if (shown) main->Hide();
  ImportHPGL->Show();
  ImportHpgl(name.c_str());
  ImportHPGL->Hide();
  if (shown) main->Show();
}

void HPGL1Click() {
  NotRepeated();
  TFileDialog& d = cad2form->OpenDialog1;
  // The filter stays for the later uses of the open dialog.
  d.Filter = "(*.plt;*.hp;*.hpg;*.hpgl)|*.plt;*.hp;*.hpg;*.hpgl";
  d.save = false;
  if (d.Execute(cad2form->form->Handle)) ImportPlotFile(d.FileName);
  RepaintMain();
}

// ---- printing ------------------------------------------------------------------------

void CreatePrintDialogs() {
  CreatePrintSetDlg();
  CreateCancelPrintDlg();
}

void FreePrintDialogs() {
  FreeCancelPrintDlg();
  FreePrintSetDlg();
}

void PrintClick() {
  NotRepeated();
  if (PrintSetDlg->form->ShowModal() != mrYes) return;
  if (ShowCancelPrintDlg() == mrYes) {
    ShowMessageBox("Print Canceled", "");
    return;
  }
  if (!PrinterAvailable()) {
    ShowMessageBox("No printer is installed.", "Print");
    return;
  }
  if (!PrintDrawing()) ShowMessageBox("The printer could not start the print.", "Print");
}

// ---- clipboard ------------------------------------------------------------------------

// A bitmap of w x h pixels holding the rectangle of `dc` from (x, y), handed
// to the clipboard.
static void CopyToClipboard(HDC dc, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
  if (!mem || !bmp) {
    if (bmp) DeleteObject(bmp);
    if (mem) DeleteDC(mem);
    return;
  }
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, dc, x, y, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  if (!ClipboardSetBitmap(cad2form->form->Handle, bmp)) DeleteObject(bmp);
}

void CopytoClipboard1Click() {
  NotRepeated();
  CopyToClipboard((HDC)MainCanvas()->dc, 0, 0, ScreenWindow.PaintWidth, ScreenWindow.PaintHeight);
}

void CopyWhole1Click() {
  // The whole window, frame, title and menu included.
  HWND h = cad2form->form->Handle;
  RECT r = {};
  GetWindowRect(h, &r);
  HDC dc = GetWindowDC(h);
  CopyToClipboard(dc, 0, 0, r.right - r.left, r.bottom - r.top);
  ReleaseDC(h, dc);
}
