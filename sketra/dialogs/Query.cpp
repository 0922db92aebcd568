/*
 * Fills a floating list with readable lines about the entity now held in Ent and LastClosing.
 * AddQueryLines appends and adds to QueryTotal, so results pile up over several clicks until
 * Button2Click clears both together.
 */
#include "sketra/dialogs/Query.h"

#include <string>

#include "sketra/dialogs/dlgcommon.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"

TQueryDlg* QueryDlg = nullptr;
double QueryTotal = 0;

void CreateQueryDlg() {
  QueryDlg = new TQueryDlg();
  TForm* f = QueryDlg->form = new TForm("Sketra : Query", 400, 150, 420, 300);
  // The tool-window style keeps the window off the taskbar.
  SetWindowLongPtrA(f->Handle, GWL_EXSTYLE, GetWindowLongPtrA(f->Handle, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
  // Topmost, so it stays above the drawing while the user clicks there; the flags leave position,
  // size and activation alone.
  SetWindowPos(f->Handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  QueryDlg->ListBox1 = new TListBox(f);
  QueryDlg->ListBox1->SetBounds(4, 4, 400, 220);
  QueryDlg->ListBox1->SetFont("Courier New", 12);
  QueryDlg->Button2 = DialogButton(f, "OK", 170, 232, mrNone, true, false);
  QueryDlg->Button2->OnClick = Button2Click;
}

void FreeQueryDlg() { FreeDialog(QueryDlg); }

// The button has no modal result, so the form is hidden here.
void Button2Click() {
  QueryDlg->ListBox1->Items.Clear();
  QueryTotal = 0;
  QueryDlg->form->Hide();
}

static std::string Len(double v) { return FormatLength(v); }

void AddQueryLines() {
  TStrings& out = QueryDlg->ListBox1->Items;
  const VertexList& v = Ent.verts;
  const CadRecord& c = LastClosing;
  std::string type = std::to_string(c.bytes[4]);
  auto point = [&](int i) { return "X " + Len(v.x[i]) + " Y " + Len(v.y[i]); };
  // Adds to the running total before printing it: lengths 100 and then 250 show totals of 100 and
  // 350. Texts and dimensions never call it.
  auto length = [&](double l) {
    QueryTotal += l;
    out.Add("Length =" + Len(l));
    out.Add("Total Length of All Queries =" + Len(QueryTotal));
  };
  // Writes the title line and filters: another record type returns before anything is added, so
  // the default of the second switch meets only lines and arrows.
  switch (RecType(c)) {
    case REC_ARROW: out.Add("Arrow"); break;
    case REC_ARC: out.Add("Arc (LineType=" + type + ")"); break;
    case REC_LINE:
      out.Add("Line (Width=" + std::to_string(RecWord(c, 9)) + ") (LineType=" + type + ")");
      break;
    case REC_DIMENSION: out.Add("Dimension"); break;
    case REC_TEXTEND: out.Add("Text"); break;
    case REC_CIRCLE: out.Add("Circle (LineType=" + type + ")"); break;
    default: return;
  }
  switch (RecType(c)) {
    case REC_TEXTEND:
      if (v.count < 1) break;
      out.Add("Location " + point(0));
      out.Add(Ent.text);
      out.Add("Angle=" + FormatFixed(Ent.angle1, 2));
      break;
    case REC_ARC:
    case REC_CIRCLE: {
      if (v.count < 1) break;
      bool arc = RecType(c) == REC_ARC;
      out.Add("Center X " + Len(v.x[0]) + " Center Y " + Len(v.y[0]));
      out.Add("Radius=" + Len(Ent.value));
      if (arc) {
        out.Add("Start Angle=" + FormatFixed(Ent.angle1, 2));
        out.Add("End Angle=" + FormatFixed(Ent.angle2, 2));
      }
      // A circle is measured as an arc from 0 to 360 degrees.
      length(arc ? ArcLength(Ent.value, Ent.angle1, Ent.angle2) : ArcLength(Ent.value, 0, 360));
      break;
    }
    case REC_DIMENSION: {
      if (v.count < 3) break;
      char aux[16];
      std::snprintf(aux, sizeof aux, "%8d", Ent.aux);
      out.Add(std::string("Dimension Style=") + aux);
      out.Add("X1=" + Len(v.x[0]) + " Y1=" + Len(v.y[0]));
      out.Add("X2=" + Len(v.x[1]) + " Y2=" + Len(v.y[1]));
      out.Add("Text Location X=" + Len(v.x[2]) + " Y=" + Len(v.y[2]));
      break;
    }
    default: {  // lines, polylines and arrows
      if (v.count < 2) break;
      double l = 0;
      for (int i = 0; i < v.count; i++) {
        out.Add(point(i));
        // The first vertex has no predecessor. Points 0,0 then 3,0 then 3,4 give 3 + 4 = 7.
        if (i > 0) l += Distance(v.x[i - 1], v.y[i - 1], v.x[i], v.y[i]);
      }
      length(l);
    }
  }
  int last = out.Count() - 1;
  // Selecting the last line scrolls to it, and -1 then removes the highlight.
  QueryDlg->ListBox1->SetItemIndex(last);  // scrolls it into view
  QueryDlg->ListBox1->SetItemIndex(-1);
}
