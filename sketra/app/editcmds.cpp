#include "sketra/app/editcmds.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "sketra/app/cad2form.h"
#include "sketra/app/commands.h"
#include "sketra/app/settingscmds.h"
#include "sketra/dialogs/ArrayDlg.h"
#include "sketra/dialogs/Query.h"
#include "sketra/store/cadedit.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"
#include "sketra/tools/cuttools.h"
#include "sketra/tools/edittools.h"
#include "sketra/tools/selecttools.h"

double LastScaleFactor = 1.0;
int32_t PolarCopies = 1, ArrayColumns = 1, ArrayRows = 1;
double LastOffsetDistance = 1.0;

namespace {

std::string P(const char* title, const char* question) { return PromptOf(title, question); }

void Repaint() { cad2form->form->Repaint(); }

// The edit tool of each code, with or without its title, with the
// selection released when it ends (gathered for it) or kept.
ToolObject* EditTool(int32_t code, uint8_t release, bool titled) {
  auto q = [titled](const char* title, const char* question) {
    return titled ? P(title, question) : std::string(question);
  };
  switch (code) {
    case -1: return new CopyTool(P("Copy", "From?").c_str(), P("Copy", "To?").c_str(), release);
    case -2: return new MoveTool(P("Move", "From?").c_str(), P("Move", "To?").c_str(), release);
    case -4:
      return new RotateTool(q("Rotate", "Center Of Rotation?").c_str(),
                            q("Rotate", "Angle Of Rotation?").c_str(), release);
    case -5: return new MirrorTool(P("Mirror X", "Point?").c_str(), release, 0);
    case -6: return new MirrorTool(P("Mirror Y", "Point?").c_str(), release, 1);
    case -7: return new ScaleTool(P("Scale", "Point?").c_str(), release, LastScaleFactor);
    case -8:
      return new RectArrayTool(P("Array (Rectangular)", "First Point?").c_str(),
                               P("Array (Rectangular)", "Second Point?").c_str(), release,
                               ArrayColumns, ArrayRows);
    case -9:
      return new PolarArrayTool("Center Of Rotation?", "Angle Of Rotation?", release, PolarCopies);
    default: return nullptr;
  }
}

// The selection branch: with nothing selected the selection tool gathers
// one for the command; else its tool starts at once.
void EditOnSelection(int32_t code, const char* title, const char* question = "Select Entities") {
  if (SelectedCount <= 0) {
    PushCommandTool(new SelectionTool(P(title, question).c_str(), code), true);
    return;
  }
  PushCommandTool(EditTool(code, 0, true), false);
}

void StartEdit(int32_t code, const char* title) {
  if (!BeginCommand(code)) return;
  EditOnSelection(code, title);
}

bool PlainNumber(const std::string& text, double* v) {
  char* end = nullptr;
  *v = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return false;
  while (*end == ' ') end++;
  return *end == '\0';
}

// Asks until `accept` takes the answer; false on Cancel.
bool AskUntil(const char* caption, const char* prompt, std::string text,
              const std::function<bool(const std::string&)>& accept) {
  for (;;) {
    if (!InputQuery(caption, prompt, &text)) return false;
    if (accept(text)) return true;
  }
}

}  // namespace

void Copy1Click() { StartEdit(-1, "Copy"); }
void Move1Click() { StartEdit(-2, "Move"); }
void Rotate1Click() { StartEdit(-4, "Rotate"); }
void MirrorX1Click() { StartEdit(-5, "Mirror X"); }
void MirrorY1Click() { StartEdit(-6, "Mirror Y"); }

void Delete1Click() {
  if (SelectedCount > 0) {
    ConfirmAndDeleteSelected(MainCanvas());
    Repaint();
    return;
  }
  StartEdit(-3, "Delete");
}

void Scale1Click() {
  if (!BeginCommand(-7)) return;
  LastScaleFactor = 1.0;
  bool ok = AskUntil("Scale", "Scale Factor", "1", [](const std::string& t) {
    double f = 0;
    bool number = PlainNumber(t, &f);
    if (number) LastScaleFactor = f;
    return number && f >= 0.01 && f <= 100;
  });
  if (!ok) {
    ShowPrompt();
    return;
  }
  EditOnSelection(-7, "Scale");
}

void Array1Click() {
  if (!BeginCommand(-9)) return;
  PolarCopies = -1;
  bool ok = AskUntil("Array (Polar)", "Number of Copies?", "1", [](const std::string& t) {
    char* end = nullptr;
    long n = std::strtol(t.c_str(), &end, 10);
    bool whole = !t.empty() && *end == '\0';
    if (whole) PolarCopies = (int32_t)n;
    return whole && n >= 1 && n <= 1000;
  });
  if (!ok) {
    ShowPrompt();
    return;
  }
  EditOnSelection(-9, "Array (Polar)");
}

void Array2Click() {
  if (!BeginCommand(-8)) return;
  if (ArrayForm->form->ShowModal() != mrOk) return;
  ArrayColumns = ArrayForm->Columns;
  ArrayRows = ArrayForm->Rows;
  EditOnSelection(-8, "Array (Rectangular)");
}

void Simplify1Click() {
  if (!BeginCommand(-12)) return;
  if (SelectedCount > 0) {
    SetAllSelection(0);
    Repaint();
  }
  PushCommandTool(new SelectionTool(P("Simplify", "Select Entities").c_str(), -12), true);
}

void Query1Click() {
  if (!BeginCommand(-13)) return;
  SetAllSelection(0);
  PushCommandTool(new SelectionTool(P("Query", "Select Entity?").c_str(), -13), true);
}

void ShowQueryOfFound() {
  AddQueryLines();
  QueryDlg->form->Show();
}

void InterSectButtonClick() {
  if (!BeginCommand(-15)) return;
  PushCommandTool(new IntersectTool(P("Intercept", "Select Entity?").c_str(),
                                    P("Intercept", "Entity to Modify?").c_str(), 0),
                  true);
}

void Trim1Click() {
  if (!BeginCommand(-14)) return;
  PushCommandTool(new IntersectTool(P("Trim", "Select Entity?").c_str(),
                                    P("Trim", "Entity to Modify?").c_str(), 1),
                  true);
}

void Gap1ButtonClick() {
  if (!BeginCommand(-42)) return;
  PushCommandTool(new GapTool(P("Gap Entity", "First Point?").c_str(),
                              P("Gap Entity", "Second Point?").c_str()),
                  false);
  SetTmpSnap(6);
}

void Offset1Click() {
  if (!BeginCommand(-29)) return;
  char last[64];
  std::snprintf(last, sizeof last, "%.8f", LastOffsetDistance);
  std::string text = last;
  if (!InputQuery("Offset", P("Offset", "Distance?"), &text)) {
    ShowPrompt();
    return;
  }
  double d = 0;
  if (!PlainNumber(text, &d)) return;
  LastOffsetDistance = d;
  PushTool(new OffsetTool(P("Offset", "Select Entity?").c_str(), P("Offset", "Direction?").c_str(),
                          LengthToUnits(d)));
  SetTmpSnap(7);
  ShowPrompt();
}

void Include1Click() {
  TFileDialog& d = cad2form->OpenDialog1;
  d.FileName = "*.cad";
  d.save = false;
  if (d.Filter.empty()) d.Filter = "Sketra File (*.cad)|*.cad";
  if (!d.Execute(cad2form->form->Handle) || d.FileName.empty()) return;
  TopTool()->PendingCommand = -37;
  if (ToolCount < kMaxTools)
    PushTool(new IncludeTool(P("Include File", "Location?").c_str(),
                             P("Include File", "Angle Of Rotation?").c_str(), d.FileName));
  ShowPrompt();
}

// ---- selection commands -------------------------------------------------------------------

namespace {

template <typename Make>
void StartSelect(int32_t code, bool no_snap, Make make) {
  if (!BeginCommand(code)) return;
  PushCommandTool(make(), no_snap);
}

void SelectAll(int mode) {
  TopTool()->PendingCommand = CMD_NOT_REPEATED;
  SetAllSelection(mode);
  Repaint();
}

}  // namespace

void RunSelectionAction(int32_t rc) {
  TCanvas* canvas = MainCanvas();
  cancel_opt(canvas);
  if (ToolObject* t = EditTool(rc, 1, false)) {
    PushTool(t);
  } else if (rc == -3) {
    ConfirmAndDeleteSelected(canvas);
    Repaint();
  } else if (rc == -10 || rc == -11) {
    ChangeTypeOfGathered(rc);
  } else if (rc == -12) {
    SimplifySelection(canvas);
    Repaint();
  } else if (rc == -13) {
    SetAllSelection(0);
    Repaint();
  }
  ShowPrompt();
  SetSnapDisplay();
}

void WireEditCommands() {
  CreateQueryDlg();
  CreateArrayForm();
  static void (*const entity1)() = [] {
    StartSelect(-28, true, [] { return new EntityPickTool("Select Entity?", 1); });
  };
  static void (*const entity2)() = [] {
    StartSelect(-33, false, [] { return new EntityPickTool(P("UnSelect", "Select Entities").c_str(), 0); });
  };
  static void (*const invert_ent)() = [] {
    StartSelect(-34, true, [] { return new EntityPickTool("Invert Selection", 2); });
  };
  static void (*const vertex1)() = [] {
    StartSelect(-32, true, [] { return new VertexPickTool(P("Swap Selection", "Select Entity?").c_str(), 2); });
  };
  static void (*const vertex2)() = [] {
    StartSelect(-35, false, [] { return new VertexPickTool(P("UnSelect Vertex", "Vertex?").c_str(), 1); });
  };
  static void (*const vertex_win2)() = [] {
    StartSelect(-31, true, [] {
      return new WindowSelectTool(P("Select Vertex Window", "First Point?").c_str(),
                                  P("Select Vertex Window", "Second Point?").c_str(), 1, false);
    });
  };
  static void (*const vertex_win1)() = [] {
    StartSelect(-36, false, [] {
      return new WindowSelectTool(P("UnSelect Vertex Window", "Start Corner?").c_str(),
                                  P("UnSelect Vertex Window", "End Corner?").c_str(), 0, false);
    });
  };
  static void (*const entity_win1)() = [] {
    StartSelect(-38, false, [] {
      return new WindowSelectTool(P("Select Entity Window", "Start Corner?").c_str(),
                                  P("Select Entity Window", "End Corner?").c_str(), 1, true);
    });
  };
  static void (*const entity_win_un)() = [] {
    StartSelect(-39, false, [] {
      return new WindowSelectTool(P("Unselect Entity Window", "Start Corner?").c_str(),
                                  P("Unselect Entity Window", "End Corner?").c_str(), 0, true);
    });
  };
  BindCommands({
      {{"&Edit", "&Array (Polar)"}, "Array (Polar)", -9, Array1Click},
      {{"&Edit", "A&rray (Rect)"}, "Array Rectan", -8, Array2Click},
      {{"&Edit", "&Copy"}, "Copy", -1, Copy1Click},
      {{"&Edit", "&Delete"}, "Delete", -3, Delete1Click},
      {{"&Edit", "&Gap"}, "Gap", -42, Gap1ButtonClick},
      {{"&Edit", "&Intercept"}, "Intercept", -15, InterSectButtonClick},
      {{"&Edit", "Mirror &X"}, "Mirror X", -5, MirrorX1Click},
      {{"&Edit", "Mirror &Y"}, "Mirror Y", -6, MirrorY1Click},
      {{"&Edit", "&Move"}, "Move", -2, Move1Click},
      {{"&Edit", "&Rotate"}, "Rotate", -4, Rotate1Click},
      {{"&Edit", "Sim&plify"}, "Simplify", -12, Simplify1Click},
      {{"&Edit", "&Scale"}, "Scale Entities", -7, Scale1Click},
      {{"&Edit", "&Trim"}, "Trim", -14, Trim1Click},
      {{"&Window", "Query Element"}, "Query", -13, Query1Click},
      {{"&Draw", "&Include File..."}, "Include File", -37, Include1Click},
      {{"&Select", "&Entity"}, nullptr, -28, entity1},
      {{"&Select", "I&nvert Select Ent"}, nullptr, -34, invert_ent},
      {{"&Select", "&Vertex"}, nullptr, -32, vertex1},
      {{"&Select", "Verte&x Win"}, nullptr, -31, vertex_win2},
      {{"&Select", "Entity &Win"}, nullptr, -38, entity_win1},
      {{"&Unselect", "&Entity"}, nullptr, -33, entity2},
      {{"&Unselect", "&Vertex"}, nullptr, -35, vertex2},
      {{"&Unselect", "&Verte&x Win"}, nullptr, -36, vertex_win1},
      {{"&Unselect", "Entity &Win"}, nullptr, -39, entity_win_un},
      {{}, nullptr, -29, Offset1Click},
  });
  MenuItemAt({"&Select", "&All"})->OnClick = [] { SelectAll(1); };
  MenuItemAt({"&Select", "&Invert Selection"})->OnClick = [] { SelectAll(2); };
  MenuItemAt({"&Unselect", "&All"})->OnClick = [] { SelectAll(0); };
}

void FreeEditCommands() {
  FreeArrayForm();
  FreeQueryDlg();
}
