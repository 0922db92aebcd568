// The File menu, the print dialogs and the clipboard items through the real
// main window: menu commands as the window gets them, the file dialogs and
// modal dialogs answered by their test hooks, the printer a memory page.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "sketra/app/cad2form.h"
#include "sketra/app/cadprint.h"
#include "sketra/app/filecmds.h"
#include "sketra/app/tools.h"
#include "sketra/dialogs/CnclPrt.h"
#include "sketra/dialogs/SetPrint.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/ui/window_support.h"

namespace {

// Test files go to the folder named by the environment variable, or to the current directory when
// it is not set.
std::string WorkPath(const std::string& leaf) {
  const char* dir = std::getenv("QUORLIN_TEST_DIR");
  return std::string(dir ? dir : ".") + "\\" + leaf;
}

std::string ReadFile(const std::string& name) {
  std::string out;
  // Binary mode keeps the carriage returns, which the export test compares. A file that cannot be
  // opened gives an empty string, the same as an empty file.
  if (FILE* f = std::fopen(name.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

// The file dialogs: what they were asked, and the name they answer with
// (empty: Cancel).
struct FileAsk {
  std::string title, proposed;
  bool save;
};
std::vector<FileAsk> FileAsks;
std::string FileReply;
// The hook is a plain function, so it shares its data with the tests through the globals above.
// The proposed name is recorded before the reply replaces it; on Cancel it is left as it was.
bool AnswerFile(const char* title, bool save, std::string* name) {
  FileAsks.push_back({title, *name, save});
  if (FileReply.empty()) return false;
  *name = FileReply;
  return true;
}

// The modal dialogs: which forms were shown, and what each does.
std::vector<std::string> Shown;
void (*OnPrintSet)() = nullptr;
void (*OnCancelPrint)() = nullptr;
// Runs for each modal form, so Shown holds the captions in the order of appearance. A form whose
// action is null is only noted; the cancel box then ends by its own timer.
void AnswerModal(TForm* f) {
  Shown.push_back(f->Caption());
  if (PrintSetDlg && f == PrintSetDlg->form && OnPrintSet) OnPrintSet();
  if (CancelPrintDlg && f == CancelPrintDlg->form && OnCancelPrint) OnCancelPrint();
}

// Walks the menu tree by exact caption, ampersands included, and sends the window the WM_COMMAND a
// user's choice would cause. SendMessage returns after the handler has run; ProcessMessages then
// works off what it posted.
void Command(const std::vector<const char*>& path) {
  TMenuItem* item = &cad2form->MainMenu1->Root;
  for (const char* caption : path) {
    TMenuItem* next = nullptr;
    for (TMenuItem* k : item->Items)
      if (k->Caption == caption) next = k;
    // A failed ASSERT leaves only this function, not the calling test, so a mistyped caption shows
    // as this failure and then as those of the checks that follow.
    ASSERT_NE(next, nullptr) << caption;
    item = next;
  }
  SendMessageA(Main(), WM_COMMAND, item->Id(), 0);
  ProcessMessages();
}

// A white page of the given size and resolution in place of the printer.
struct MemoryPage {
  TTestPage page;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;
  int w, h;
  MemoryPage(int width, int height, int dpi) : w(width), h(height) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 of bits is the top of the page. With
    // 32 bits a pixel the rows need no padding, and y * w + x finds a pixel.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    page.dc = CreateCompatibleDC(nullptr);
    bmp = CreateDIBSection(page.dc, &bi, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
    old = SelectObject(page.dc, bmp);
    // A new DIB section is filled with zeros, which is black; without this every pixel would count
    // as printed.
    PatBlt(page.dc, 0, 0, width, height, WHITENESS);
    page.horzres = width, page.vertres = height;
    page.logpixelsx = page.logpixelsy = dpi;
  }
  ~MemoryPage() {
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(page.dc, old);
    DeleteObject(bmp);
    DeleteDC(page.dc);
  }
  // The top byte is masked off because it carries no colour. Whatever is not pure white counts as
  // dark, light grey too. The coordinates are not checked against the page size.
  bool Dark(int x, int y) const { return (bits[y * w + x] & 0xFFFFFF) != 0xFFFFFF; }
  // The most printed pixels in one row, or in one column.
  int MostInALine(bool rows) const {
    int best = 0;
    for (int i = 0; i < (rows ? h : w); i++) {
      int n = 0;
      // Counts dark pixels over the whole line, gaps included, so the result is a total and not
      // the longest unbroken run. A row fixes y and runs over x; a column does the opposite.
      for (int j = 0; j < (rows ? w : h); j++) n += rows ? Dark(j, i) : Dark(i, j);
      best = std::max(best, n);
    }
    return best;
  }
  int LongestRow() const { return MostInALine(true); }
  int LongestColumn() const { return MostInALine(false); }
};

// Fixture that puts the drawing, its name, the dialog records and the hooks into a known state
// before each test. The hooks are global, so TearDown has to take them out again.
class FileCommands : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(NewWorkFile());
    Header.paper = 1, Header.portrait = 0, Header.scale = 1;
    Header.paper_x = Header.paper_y = 0;
    // Comes after the header values are set, since it is the call that puts them into effect.
    // Marking the drawing unchanged afterwards keeps the save question out of tests that do not
    // want it.
    ApplyDrawingSettings();
    MarkDrawingUnchanged();
    CurrentDrawingName = "noname.cad";
    FileAsks.clear();
    FileReply.clear();
    Shown.clear();
    OnPrintSet = OnCancelPrint = nullptr;
    FileAnswerHook = AnswerFile;
    ModalFormHook = AnswerModal;
    CancelPrintDlg->Timer1->SetInterval(100);  // one test waits the real 5 seconds
  }
  void TearDown() override {
    FileAnswerHook = nullptr;
    ModalFormHook = nullptr;
    // The pointer refers to a MemoryPage local to the test body, which is gone by now.
    PrinterTestPage = nullptr;
    CancelPrintDlg->Timer1->SetInterval(5000);
    NewWorkFile();
    Header.portrait = 0;
    ApplyDrawingSettings();
    CurrentDrawingName = "noname.cad";
  }
};

TEST_F(FileCommands, NewAsksThenStartsAnEmptyDrawingWithoutAName) {
  ASSERT_TRUE(AppendLine(0, 0, 10000, 10000, 1));
  CurrentDrawingName = "Z:\\old.cad";
  // Set to a value other than -99 first, so the check below proves that the command itself changed
  // it. That happens even when the question is answered with Cancel.
  ToolStack[1]->PendingCommand = -16;
  NextAnswer = IDCANCEL;
  Command({"&File", "&New"});
  ASSERT_EQ(Asked, (std::vector<std::string>{"File New|Drawing Will Be Cleared of All Entities"}));
  // One line is three records, two vertices and an end record, so nothing was cleared.
  EXPECT_EQ(Records().size(), 3u);
  EXPECT_EQ(ToolStack[1]->PendingCommand, -99);
  NextAnswer = IDOK;
  Command({"&File", "&New"});
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(CurrentDrawingName, "noname.cad");
  EXPECT_EQ(cad2form->form->Caption(), "Sketra v2.03b noname.cad");
  EXPECT_FALSE(DrawingChanged());
}

// What one export item must show in its dialog and status bar. The two differ in the proposed
// name: DXF offers the drawing's name without its extension, HPGL a pattern.
struct ExportCase {
  const char* item;
  const char* leaf;
  const char* title;
  const char* proposed;  // for a drawing named "noname.cad"
  const char* filter;
  const char* ext;
  const char* status;
};

TEST_F(FileCommands, ExportsAskForANameWriteAndReportCompletionOrFailure) {
  const ExportCase cases[] = {
      {"&DXF", "menu.dxf", "DXF Output To File", "noname", "(*.dxf)|*.dxf", "dxf",
       "Dxfout noname.cad"},
      {"&HPGL", "menu.hpg", "Export To HPGL File", "*.hpg", "(*.hpg)|*.hpg|(*.plt)|*.plt", "hpg",
       "HPGL Output to Filenoname.cad"},
  };
  ASSERT_TRUE(AppendLine(0, 0, 10000, 0, 1));
  for (const ExportCase& c : cases) {
    FileAsks.clear();
    Asked.clear();
    FileReply = WorkPath(c.leaf);
    ToolStack[1]->PendingCommand = -16;
    Command({"&File", "E&xport", c.item});
    EXPECT_EQ(ToolStack[1]->PendingCommand, -99);
    ASSERT_EQ(FileAsks.size(), 1u);
    EXPECT_EQ(FileAsks[0].title, c.title);
    EXPECT_EQ(FileAsks[0].proposed, c.proposed);
    EXPECT_TRUE(FileAsks[0].save);
    EXPECT_EQ(cad2form->DxfDialog.Filter, c.filter);
    EXPECT_EQ(cad2form->DxfDialog.DefaultExt, c.ext);
    EXPECT_EQ(Asked, (std::vector<std::string>{"Output Completed|" + FileReply}));
    EXPECT_EQ(cad2form->StatusBar1->PanelText(0), c.status);
    // After an export, output must be back on the screen; otherwise the next repaint would still
    // go through the file's drawing functions.
    EXPECT_EQ(OutputMode, 0);
    EXPECT_EQ(OutputTable.LineSlot, ScreenLine);

    Asked.clear();
    // A folder that does not exist makes the export fail when it opens its file. The reply is a
    // different path, so the good file from above is still there to be read after the loop.
    FileReply = WorkPath(std::string("no such folder\\") + c.leaf);
    Command({"&File", "E&xport", c.item});
    EXPECT_EQ(Asked, (std::vector<std::string>{"ERROR : Output Failed|" + FileReply}));
    Asked.clear();
    // An empty reply means Cancel, which must produce neither a completion nor a failure message.
    FileReply.clear();
    Command({"&File", "E&xport", c.item});
    EXPECT_TRUE(Asked.empty());
  }
  std::string dxf = ReadFile(WorkPath("menu.dxf"));
  EXPECT_NE(dxf.find("POLYLINE"), std::string::npos);
  // The last ten characters are two lines of five, each counting its carriage return and line
  // feed.
  EXPECT_EQ(dxf.substr(dxf.size() - 10), "  0\r\nEOF\r\n");
  // HPGL has 1016 plotter units to the inch, so the line of 10000 drawing units, one inch, ends at
  // 1016.
  EXPECT_EQ(ReadFile(WorkPath("menu.hpg")), "IN;PS4;RO0;IP;IW;SP1;PA;PU,0,0;SP2;PD,1016,0;PU;SP0;");
}

bool ImportWindowUp = false, MainHidden = false;
// Called while the import's message box would be up, the one moment at which the test can see
// which window is visible during an import. It notes both windows for the test to check
// afterwards.
int BoxDuringImport(const char*, const char*, unsigned) {
  ImportWindowUp = IsWindowVisible(ImportHPGL->Handle);
  MainHidden = !IsWindowVisible(Main());
  return IDOK;
}

TEST_F(FileCommands, ImportReadsThePlotBehindItsWindowAndLeavesItsFilter) {
  std::string plot = WorkPath("menu.plt");
  FILE* f = std::fopen(plot.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // 1016 plotter units come back as 10000 drawing units. The two pen-down moves share one PD, so
  // they are expected as a single entity of three vertices.
  std::fputs("IN;SP1;PU0,0;PD1016,0,1016,1016;PU;", f);
  std::fclose(f);
  FileReply = plot;
  CurrentDrawingName = "Z:\\kept.cad";
  Command({"&File", "&Import", "&HPGL"});
  ASSERT_EQ(FileAsks.size(), 1u);
  EXPECT_FALSE(FileAsks[0].save);
  EXPECT_EQ(Records(), (std::vector<std::string>{"V 0 0", "V 10000 0", "V 10000 10000", "E 7 4 1"}));
  EXPECT_EQ(CurrentDrawingName, "Z:\\kept.cad");
  EXPECT_TRUE(IsWindowVisible(Main()));
  EXPECT_FALSE(IsWindowVisible(ImportHPGL->Handle));
  // Open goes on with the plot filter.
  EXPECT_EQ(cad2form->OpenDialog1.Filter, "(*.plt;*.hp;*.hpg;*.hpgl)|*.plt;*.hp;*.hpg;*.hpgl");
  // Open is cancelled by the empty reply; the point is only that it leaves the filter set by the
  // import as it is.
  FileReply.clear();
  Open1Click();  // the drawing changed: the save question first
  EXPECT_EQ(cad2form->OpenDialog1.Filter, "(*.plt;*.hp;*.hpg;*.hpgl)|*.plt;*.hp;*.hpg;*.hpgl");

  // While a plot is read its window stands in for the main window.
  TMessageAnswer keep = MessageAnswerHook;
  MessageAnswerHook = BoxDuringImport;
  // The missing file forces an error message, and that message is what calls BoxDuringImport.
  FileReply = WorkPath("no such plot.plt");
  Command({"&File", "&Import", "&HPGL"});
  MessageAnswerHook = keep;
  EXPECT_TRUE(ImportWindowUp);
  EXPECT_TRUE(MainHidden);
  EXPECT_TRUE(IsWindowVisible(Main()));
  RECT r = {};
  GetClientRect(ImportHPGL->Handle, &r);
  EXPECT_EQ(r.right, 361);
  EXPECT_EQ(r.bottom, 221);
  EXPECT_EQ(ImportHPGL->Caption(), "Sketra : Import HPGL");
}

TEST_F(FileCommands, UndoLastExitAsksTheSaveQuestionFirstWhenTheDrawingChanged) {
  // The last exit left a drawing of one line.
  ASSERT_TRUE(AppendLine(0, 0, 20000, 0, 1));
  // The header goes into the work file before the copy is made, so that the copy holds the current
  // header as well as the entities.
  ASSERT_TRUE(WriteHeaderToWorkFile());
  ASSERT_TRUE(CopyDrawingFile(WorkFileName, LastExitFileName));
  ASSERT_TRUE(NewWorkFile());
  MarkDrawingUnchanged();
  // A second, different line makes the drawing count as changed and lets the records tell which
  // drawing is loaded: 5,5 to 7,7 is the current one, 0,0 to 20000,0 the one from the last exit.
  ASSERT_TRUE(AppendLine(5, 5, 7, 7, 1));
  NextAnswer = IDCANCEL;
  Command({"&File", "&Undo Last Exit"});
  EXPECT_EQ(Asked, (std::vector<std::string>{"Confirm|Do You Wish To Save Changes?"}));
  EXPECT_EQ(Records(), (std::vector<std::string>{"V 5 5", "V 7 7", "E 7 3 1"}));
  // No discards the changes and goes on to load, whereas Cancel above gave up the whole command.
  NextAnswer = IDNO;
  Command({"&File", "&Undo Last Exit"});
  EXPECT_EQ(Records(), (std::vector<std::string>{"V 0 0", "V 20000 0", "E 7 3 1"}));
  EXPECT_EQ(CurrentDrawingName, "noname.cad");
  // Unchanged since: no question.
  Asked.clear();
  MarkDrawingUnchanged();
  Command({"&File", "&Undo Last Exit"});
  EXPECT_TRUE(Asked.empty());
  DeleteFileA(LastExitFileName);
}

// ---- printing -------------------------------------------------------------------

void PressPrintNow() { PrintSetDlg->PrintNowButton->Click(); }
void ChooseScaleThenOK() {
  // BM_CLICK is sent, not posted, so the choice is made before the button below closes the dialog.
  SendMessageA(PrintSetDlg->RadioButtonScale->Handle, BM_CLICK, 0, 0);
  PrintSetDlg->OKBtn->Click();
}
void ChooseScaleThenCancel() {
  SendMessageA(PrintSetDlg->RadioButtonScale->Handle, BM_CLICK, 0, 0);
  PrintSetDlg->CancelBtn->Click();
}
bool FitShown = false, ScaleShown = false;
void NoteTheChoiceThenCancel() {
  // The radio buttons are read while the dialog is open, and Cancel then ends it without storing
  // anything.
  FitShown = PrintSetDlg->RadioButtonFit->Checked();
  ScaleShown = PrintSetDlg->RadioButtonScale->Checked();
  PrintSetDlg->CancelBtn->Click();
}
void PressStop() { CancelPrintDlg->CancelBtn->Click(); }

TEST_F(FileCommands, OnlyPrintNowGoesOnAndOnlyOKStoresTheFitChoice) {
  MemoryPage page(850, 1100, 100);
  PrinterTestPage = &page.page;
  EXPECT_EQ(PrintSetDlg->form->Caption(), "Sketra : Printer Settings");
  EXPECT_EQ(PrintSetDlg->RadioButtonFit->Caption(), "Fit drawing on printed page.");
  EXPECT_EQ(PrintSetDlg->RadioButtonScale->Caption(),
            "Try to preserve scale.  (Reduce size by half until fit)");
  EXPECT_EQ(PrintSetDlg->PrintSetButton->Caption(), "Printer Select and Setup");
  Header.print_fit = 1;
  // Choosing the scale and cancelling must leave the flag at 1; the same choice with OK sets it to
  // 0. Neither starts a job, and Shown lists only the settings dialog, so the cancel box never
  // came up.
  OnPrintSet = ChooseScaleThenCancel;
  Command({"&File", "&Print.."});
  EXPECT_EQ(Header.print_fit, 1);
  OnPrintSet = ChooseScaleThenOK;
  Command({"&File", "&Print.."});
  EXPECT_EQ(Header.print_fit, 0);
  EXPECT_EQ(Shown, (std::vector<std::string>{"Sketra : Printer Settings", "Sketra : Printer Settings"}));
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(page.page.jobs, 0);
  // The dialog shows the fit flag of the drawing as it is when it opens.
  OnPrintSet = NoteTheChoiceThenCancel;
  // 1, 0, 1 changes the flag in both directions, so a button left over from the previous showing
  // would fail the check.
  for (uint8_t fit : {1, 0, 1}) {
    Header.print_fit = fit;
    PrintClick();
    EXPECT_EQ(FitShown, fit == 1);
    EXPECT_EQ(ScaleShown, fit == 0);
  }
  // The printer setup answers without a printer dialog here.
  PrintSetDlg->PrintSetButton->Click();
}

TEST_F(FileCommands, TheCancelBoxStopsThePrintOrLetsItGoOnAfterFiveSeconds) {
  MemoryPage page(850, 1100, 100);
  PrinterTestPage = &page.page;
  ASSERT_TRUE(AppendLine(10000, 40000, 100000, 40000, 1));
  OnPrintSet = PressPrintNow;
  // Cancel is pressed as soon as the box appears, so the print ends before a job is started on the
  // page.
  OnCancelPrint = PressStop;
  ToolStack[1]->PendingCommand = -16;
  SendMessageA(cad2form->Buttons[3]->Handle, BM_CLICK, 0, 0);  // the "Print" button
  ProcessMessages();
  EXPECT_EQ(ToolStack[1]->PendingCommand, -99);
  EXPECT_EQ(Shown, (std::vector<std::string>{"Sketra : Printer Settings", "Sketra : Cancel Print?"}));
  EXPECT_EQ(Asked, (std::vector<std::string>{"|Print Canceled"}));
  EXPECT_EQ(page.page.jobs, 0);
  EXPECT_EQ(CancelPrintDlg->Label1->Caption(), "Press Cancel to Stop Printing");

  Asked.clear();
  OnCancelPrint = nullptr;
  // With no action set, the box stays up until its timer fires. The fixture's short interval is
  // replaced by the real five seconds, and the wide limits of 4.5 and 8 allow for a slow machine.
  CancelPrintDlg->Timer1->SetInterval(5000);
  auto t0 = std::chrono::steady_clock::now();
  PrintClick();
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GT(waited, 4.5);
  EXPECT_LT(waited, 8.0);
  EXPECT_TRUE(Asked.empty());
  EXPECT_EQ(page.page.jobs, 1);
  EXPECT_FALSE(CancelPrintDlg->Timer1->Enabled());
  // The drawing is landscape and the page taller than wide, so the line is turned and runs down a
  // column.
  EXPECT_GT(page.LongestColumn(), 100);  // something was printed
}

TEST_F(FileCommands, WithoutAPrinterThePrintSaysSoAfterTheDialogs) {
  // PrinterTestPage stays null here. Both dialogs still appear, and the message comes only after
  // them.
  OnPrintSet = PressPrintNow;
  Command({"&File", "&Print.."});
  EXPECT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Asked, (std::vector<std::string>{"Print|No printer is installed."}));
}

struct TurnCase {
  int page_w, page_h;
  uint8_t portrait;
  bool turned;  // the sheet's long side runs down the page
};

TEST_F(FileCommands, ALandscapeDrawingIsTurnedOntoAPageTallerThanWide) {
  const TurnCase cases[] = {
      {850, 1100, 0, true},
      {1100, 850, 0, false},
      {850, 1100, 90, false},
      {1100, 850, 90, false},
  };
  OnPrintSet = PressPrintNow;
  for (const TurnCase& c : cases) {
    ASSERT_TRUE(NewWorkFile());
    Header.portrait = c.portrait;
    ApplyDrawingSettings();
    // A line along the sheet's width, through its middle.
    ASSERT_TRUE(AppendLine(SheetWidth / 10, SheetHeight / 2, SheetWidth * 9 / 10, SheetHeight / 2, 1));
    MemoryPage page(c.page_w, c.page_h, 100);
    PrinterTestPage = &page.page;
    // A copy of the screen's view, to check that printing puts back whatever it changes there.
    TScreenWindow before = ScreenWindow;
    PrintClick();
    // Cleared inside the loop because the page is destroyed at the end of each round.
    PrinterTestPage = nullptr;
    ASSERT_EQ(page.page.jobs, 1);
    EXPECT_EQ(RotatedPrint, 0);
    EXPECT_EQ(ScreenWindow.Left, before.Left);
    EXPECT_EQ(ScreenWindow.PaintWidth, before.PaintWidth);
    // When the sheet is turned, the line's length shows in a column and its thickness in a row;
    // otherwise the reverse. The limits of 300 and 40 leave room for margins and pen width.
    int along = c.turned ? page.LongestColumn() : page.LongestRow();
    int across = c.turned ? page.LongestRow() : page.LongestColumn();
    EXPECT_GT(along, 300) << c.page_w << " " << (int)c.portrait;
    EXPECT_LT(across, 40) << c.page_w << " " << (int)c.portrait;
  }
  EXPECT_EQ(PrinterResolution[2], 100);
}

// ---- clipboard ------------------------------------------------------------------

SIZE ClipboardBitmapSize(COLORREF* at_100) {
  SIZE s = {0, 0};
  // On failure the size stays 0 by 0 and at_100 is not written, so callers set their pixel
  // beforehand.
  if (!OpenClipboard(Main())) return s;
  HBITMAP bmp = (HBITMAP)GetClipboardData(CF_BITMAP);
  BITMAP b = {};
  if (bmp && GetObject(bmp, sizeof b, &b)) {
    s.cx = b.bmWidth, s.cy = b.bmHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    *at_100 = GetPixel(dc, 100, 100);
    // The bitmap belongs to the clipboard: it is taken out of the device context before
    // CloseClipboard and never deleted here.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  CloseClipboard();
  return s;
}

TEST_F(FileCommands, TheClipboardGetsTheDrawingAreaOrTheWholeWindow) {
  ToolStack[1]->PendingCommand = -16;
  Command({"&Edit", "Clipboard Cop&y"});
  EXPECT_EQ(ToolStack[1]->PendingCommand, -99);
  COLORREF pixel = 0;
  SIZE s = ClipboardBitmapSize(&pixel);
  EXPECT_EQ(s.cx, ScreenWindow.PaintWidth);
  EXPECT_EQ(s.cy, ScreenWindow.PaintHeight);
  HDC client = GetDC(Main());
  // Equal pixels at the same point show that the bitmap starts at the client area's corner and
  // holds what is on the screen.
  EXPECT_EQ(pixel, GetPixel(client, 100, 100));
  ReleaseDC(Main(), client);

  ToolStack[1]->PendingCommand = -16;
  Command({"&Edit", "Copy &Whole"});
  // Unlike the copy of the drawing area, this item leaves the pending command alone.
  EXPECT_EQ(ToolStack[1]->PendingCommand, -16);
  RECT w = {};
  GetWindowRect(Main(), &w);
  s = ClipboardBitmapSize(&pixel);
  EXPECT_EQ(s.cx, w.right - w.left);
  EXPECT_EQ(s.cy, w.bottom - w.top);
  // Frame, title and menu come first: the client's corner lies inside.
  POINT origin = {0, 0};
  ClientToScreen(Main(), &origin);
  EXPECT_GT(origin.y - w.top, 20);
}

}  // namespace
