#include "sketra/app/drawcmds.h"

#include "sketra/app/cad2form.h"
#include "sketra/app/commands.h"
#include "sketra/dialogs/etextdlg.h"
#include "sketra/dialogs/textdlg.h"
#include "sketra/tools/annotools.h"
#include "sketra/tools/linetools.h"
#include "sketra/tools/shapetools.h"
#include "sketra/tools/viewtools.h"

namespace {

// A drawing command: the common steps, then its tool with snapping on.
template <typename Make>
void StartDrawing(int32_t code, Make make) {
  if (!BeginCommand(code)) return;
  PushCommandTool(make(), false);
}

std::string P(const char* title, const char* question) { return PromptOf(title, question); }

void Dimension(int32_t code, const char* title, int32_t kind) {
  StartDrawing(code, [&] {
    return new DimensionTool(P(title, "First Point?").c_str(), P(title, "Second Point?").c_str(),
                             P(title, "Text Location?").c_str(), kind);
  });
}

}  // namespace

void Line1Click() {
  StartDrawing(-16, [] { return new LineTool(P("Line", "Vertex?").c_str(), 0); });
}

void Line2Click() {
  StartDrawing(-17, [] { return new LineTool(P("Poly Line", "Vertex?").c_str(), 1); });
}

void Circle1Click() {
  StartDrawing(-18, [] {
    return new CircleTool(P("Circle", "Center?").c_str(), P("Circle", "Radius?").c_str());
  });
}

void ArcCenSaEa1Click() {
  const char* t = "Arc (Cen,Sa,Ep)";
  StartDrawing(-19, [t] {
    return new ArcCenterTool(P(t, "Center?").c_str(), P(t, "Start Angle?").c_str(),
                             P(t, "End Point?").c_str());
  });
}

void Arc3Points1Click() {
  const char* t = "Arc (Sp,Mid,Ep)";
  StartDrawing(-20, [t] {
    return new ArcStartMidEndTool(P(t, "Start Point?").c_str(), P(t, "Mid Point?").c_str(),
                                  P(t, "End Point?").c_str());
  });
}

void ArcSpEpMid1Click() {
  const char* t = "Arc (Sp,Ep,Mid)";
  StartDrawing(-21, [t] {
    return new ArcStartEndMidTool(P(t, "Start Point?").c_str(), P(t, "End Point?").c_str(),
                                  P(t, "Mid Point?").c_str());
  });
}

void Arrow1Click() {
  StartDrawing(-22, [] { return new ArrowTool(P("Arrow", "Vertex?").c_str()); });
}

void Diagonal1Click() { Dimension(-23, "Diagonal Dimension", 0); }
void Horizontal1Click() { Dimension(-24, "Horizontal Dimension", 1); }
void Vertical1Click() { Dimension(-25, "Vertical Dimension", 2); }

void Rectangle1Click() {
  StartDrawing(-26, [] {
    return new RectangleTool(P("Rectangle", "Start Corner?").c_str(),
                             P("Rectangle", "End Corner?").c_str());
  });
}

void Text1Click() {
  if (!BeginCommand(-27)) return;
  TextDlgBox->form->ShowModal();  // its OK pushes the placement tool
  ShowPrompt();
}

void Text2Click() {
  if (!BeginCommand(-30)) return;
  PushCommandTool(new ChangeTextTool(P("Change Text", "Select Entity?").c_str()), true);
}

void ZoomWindow1Click() {
  TCanvas* canvas = MainCanvas();
  if (TopTool()->IsTransient()) {
    PopTool(canvas);
    GetTmpSnap();
  }
  if (ToolCount < 3) {
    if (ToolCount == 1) ToolStack[1]->PendingCommand = CMD_ZOOM_WINDOW;
    PushTool(new ZoomWindowTool(P("Zoom Window", "First Point?").c_str(),
                                P("Zoom Window", "Second Point?").c_str()));
    SetTmpSnap(7);
  }
  ShowPrompt();
}

void Center2Click() {
  if (ToolCount == 3) return;
  if (ToolCount == 1) ToolStack[1]->PendingCommand = CMD_CENTER;
  PushTool(new CenterViewTool(P("Window", "Center?").c_str()));
  ShowPrompt();
  SetTmpSnap(7);
}

ToolObject* NewFilterTool(bool x_first) {
  if (x_first) return new XFilterTool();
  return new YFilterTool();
}

void WireDrawCommands() {
  CreateTextDlgBox();
  CreateEditTextDlg();
  BindCommands({
      {{"&Draw", "&Arc (Cen,Sa,Ep)"}, "Arc (Cen,Sa,Ep)", -19, ArcCenSaEa1Click},
      {{"&Draw", "Arc (Sp,Ep,Mid)"}, "Arc (Sp,Ep,Mid)", -21, ArcSpEpMid1Click},
      {{"&Draw", "Arc (Sp,Mid,Ep)"}, "Arc (3 Points)", -20, Arc3Points1Click},
      {{"&Draw", "Arr&ow"}, "Arrow", -22, Arrow1Click},
      {{"&Draw", "&Circle"}, "Circle", -18, Circle1Click},
      {{"&Draw", "&Dimension", "&Diagonal"}, "Dimension Diagonal", -23, Diagonal1Click},
      {{"&Draw", "&Dimension", "&Horizontal"}, "Dimension Horizontal", -24, Horizontal1Click},
      {{"&Draw", "&Dimension", "&Vertical"}, "Dimension Vertical", -25, Vertical1Click},
      {{"&Draw", "&Line"}, "Line", -16, Line1Click},
      {{"&Draw", "&Poly Line"}, "Poly Line", -17, Line2Click},
      {{"&Draw", "&Rectangle"}, "Rectangle", -26, Rectangle1Click},
      {{"&Draw", "&Text"}, "Text", -27, Text1Click},
      {{"&Edit", "C&hange", "&Text"}, "Change Text", -30, Text2Click},
      {{"&Window", "&Center"}, "Center Window", CMD_CENTER, Center2Click},
      {{"&Window", "Zoom &Window"}, "Zoom Window", CMD_ZOOM_WINDOW, ZoomWindow1Click},
  });
  // Help contexts of the Draw items.
  const std::pair<const char*, int> contexts[] = {
      {"&Arc (Cen,Sa,Ep)", 20}, {"Arc (Sp,Mid,Ep)", 21}, {"Arr&ow", 22}, {"&Circle", 23}};
  for (const auto& c : contexts)
    if (TMenuItem* item = MenuItemAt({"&Draw", c.first})) item->HelpContext = c.second;
}

void FreeDrawCommands() {
  FreeEditTextDlg();
  FreeTextDlgBox();
}
