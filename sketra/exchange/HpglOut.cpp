/*
 * Plots by redrawing the whole drawing with HpglSegment in the LineSlot, turning each segment into
 * HP-GL pen moves. NewPath, the last point and the held pen carry over between segments, so joined
 * segments continue one pen-down run. BeginHpglOutput resets them.
 */
#include "sketra/exchange/HpglOut.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"
#include "sketra/exchange/ExportFile.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadselect.h"

static ExportFile Plot;
static bool NewPath = true;
static double LastX = 0, LastY = 0;
// The pen the plotter holds: the one chosen where the last run started.
static uint8_t PlotterPen = 0;
// One segment's output, written and flushed as one piece.
static std::string Piece;

static void PlotValue(double v) {
  char buf[48];
  // + 0.0 writes a value rounded to zero without a sign.
  std::snprintf(buf, sizeof buf, ",%.0f", RoundEven(v) + 0.0);
  Piece += buf;
}

void PlotPoint(double x, double y) {
  // Units of 0.0001 inch become plotter units, 1016 to the inch: at scale 1, 10000 units give
  // 1016. Portrait turns the sheet a quarter, so the distance from the top becomes the plotter's
  // x.
  const double k = 0.0001 * Header.scale * 1016;
  const double dx = x - Header.paper_x, dy = y - Header.paper_y;
  if (Header.portrait == 0) {
    PlotValue(dx * k);
    PlotValue(dy * k);
  } else {
    PlotValue((SheetHeight - dy) * k);
    PlotValue(dx * k);
  }
}

static void WritePiece() {
  Plot.Write(Piece.data(), Piece.size());
  Plot.Flush();
  Piece.clear();
}

void HpglSegment(TCanvas* canvas, int16_t, double x1, double y1, double x2, double y2) {
  // A segment that starts exactly where the last one ended adds only its end point. From (0, 0),
  // two joined segments give ";PU,0,0;PD,1016,0" and then ",1016,1016".
  if (NewPath || x1 != LastX || y1 != LastY) {
    Piece += ";PU";
    PlotPoint(x1, y1);
    if (PlotPenThick != PlotterPen) {
      Piece += PlotPenThick ? ";SP2" : ";SP1";
      PlotterPen = PlotPenThick;
    }
    Piece += ";PD";
  }
  PlotPoint(x2, y2);
  WritePiece();
  LastX = x2, LastY = y2;
  NewPath = false;
  // Called directly, since the LineSlot now leads back here; it clips its own copies, so the plot
  // keeps the full segment.
  ScreenLine(canvas, 0, x1, y1, x2, y2);
}

static const char* InitialisationOf(int paper) {
  switch (paper) {
    case 1: return "IN;PS4;RO0;IP;IW;SP1;PA";
    case 2: return "IN;PS3;RO0;IP;IW;SP1;PA";
    case 3: return "IN;PS2;RO0;IP;IW;SP1;PA";
    case 4: return "IN;PS1;RO0;IP;IW;SP1;PA";
    default: return "";  // E and the ISO sizes
  }
}

bool BeginHpglOutput(const char* name) {
  // Checked before any state changes.
  if (std::strlen(name) > (size_t)kPlotNameLimit) return false;
  NewPath = true;
  PlotPenThick = 0;
  PlotterPen = 0;
  Piece.clear();
  if (!Plot.Create(name)) return false;
  OutputTable.LineSlot = HpglSegment;
  ExportRunning = 1;
  Piece = InitialisationOf(Header.paper);
  WritePiece();
  return true;
}

bool EndHpglOutput() {
  Piece = ";PU;SP0;";
  WritePiece();
  bool ok = Plot.Close();
  OutputTable.LineSlot = ScreenLine;
  ExportRunning = 0;
  return ok;
}

bool ExportHpgl(TCanvas* canvas, const char* name) {
  if (!BeginHpglOutput(name)) return false;
  OutputMode = 1;
  RedrawAll(canvas, true, true, DrawPenMode);
  OutputMode = 0;
  return EndHpglOutput();
}
