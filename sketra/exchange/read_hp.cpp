#include "sketra/exchange/read_hp.h"

#include <cmath>
#include <cstdio>

#include "sketra/display/CirData.h"
#include "sketra/display/LineData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"

// ---- plot state -----------------------------------------------------------

static int32_t PenX = 0, PenY = 0;  // plotter units
static bool Relative = false;
static bool HaveCircle = false;
static int32_t CircleX = 0, CircleY = 0, CircleR = 0;
static bool PenDown = false;
static VertexList Path;  // the appenders' form: count = vertices + 1
static int PathVertices = 0;
// An append failed (the appender said so): the import stops.
static bool AppendFailed = false;

void ResetPlotState() {
  PenX = PenY = 0;
  Relative = false;
  HaveCircle = false;
  PenDown = false;
  PathVertices = 0;
}

int32_t PlotterToUnits(double v) { return InchesToUnits(v / 1016); }

static bool WithinLimit(double plotter) {
  return std::fabs(plotter / 1016 * 10000) <= kImportLimit;
}

// ---- the path buffer ----------------------------------------------------------

void StartPath(int32_t x, int32_t y) {
  Path.x[0] = x;
  Path.y[0] = y;
  PathVertices = 1;
}

void FlushPath() {
  if (PathVertices > 0) {
    Path.count = (int16_t)(PathVertices + 1);
    if (!AppendVertexChain(Path, Header.line_type, true)) AppendFailed = true;
  }
  PathVertices = 0;
}

void AddPathVertex(int32_t x, int32_t y) {
  if (PathVertices >= kPathVertices) {
    int32_t lx = Path.x[PathVertices - 1], ly = Path.y[PathVertices - 1];
    FlushPath();
    StartPath(lx, ly);
  }
  Path.x[PathVertices] = x;
  Path.y[PathVertices] = y;
  PathVertices++;
}

void AddImportedCircle(int32_t x, int32_t y, int32_t r) {
  if (HaveCircle && x == CircleX && y == CircleY && r == CircleR) return;
  if (!AppendCircle(x, y, Header.line_type, r)) AppendFailed = true;
  HaveCircle = true;
  CircleX = x, CircleY = y, CircleR = r;
}

// ---- commands -------------------------------------------------------------------

static const char* const kPair[] = {"%d", "%d"};
static const char* const kCircle[] = {"CI", "%d"};

static bool TwoIntegers(const std::string& token) { return MatchPattern(token, kPair, 2) == 2; }

static void MovePen(int32_t x, int32_t y) {
  double nx = Relative ? (double)PenX + x : x;
  double ny = Relative ? (double)PenY + y : y;
  if (!WithinLimit(nx) || !WithinLimit(ny)) return;
  PenX = (int32_t)nx, PenY = (int32_t)ny;
  // Pairs read while the pen is up only move it.
  if (PenDown) AddPathVertex(PlotterToUnits(PenX), PlotterToUnits(PenY));
}

void HpglCommand(const std::string& token) {
  if (token == "COMMAND_DONE") return;
  if (token == "PU") {
    if (PenDown) FlushPath();
    PenDown = false;
    return;
  }
  if (token == "PA") {
    Relative = false;
    return;
  }
  if (token == "PR") {
    Relative = true;
    return;
  }
  if (token == "PD" && !PenDown) {
    PenDown = true;
    StartPath(PlotterToUnits(PenX), PlotterToUnits(PenY));
    return;
  }
  if (token.compare(0, 2, "CI") == 0) {
    if (MatchPattern(token, kCircle, 2) == 1) {
      // A negative radius draws the same circle.
      double r = std::fabs((double)MatchResult[1].integer);
      if (WithinLimit(r))
        AddImportedCircle(PlotterToUnits(PenX), PlotterToUnits(PenY), PlotterToUnits(r));
    }
    return;
  }
  if (TwoIntegers(token)) MovePen(MatchResult[1].integer, MatchResult[2].integer);
  // Anything else (SP, AA, IN, ...) is passed over.
}

// ---- tokenising ----------------------------------------------------------------------

constexpr size_t kTokenLimit = 255;

// The rest of a circle command: up to and including its ";", or up to the
// line break that ends a line holding it; commas and line feeds read as
// blanks, the other control characters are dropped.
static std::string CircleRest(FILE* f) {
  std::string rest;
  bool any = false;
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    if (c == ';') {
      rest += ';';
      break;
    }
    if (c == '\n' || c == '\r') {
      if (any) break;
      c = ' ';
    } else if (c == ',') {
      c = ' ';
    } else if (c <= 13) {
      continue;
    }
    if (c != ' ') any = true;
    if (rest.size() < kTokenLimit) rest += (char)c;
  }
  return rest;
}

static bool EndsOnItsOwn(const std::string& t) {
  return t == "PU" || t == "PA" || t == "PR" || t == "PD";
}

bool ImportHpgl(const char* name) {
  PenDown = false;
  PathVertices = 0;
  FILE* f = std::fopen(name, "rb");
  if (!f) {
    ShowMessage("Error", "**** Cannot read File ****");
    return false;
  }
  std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
  AppendFailed = false;
  bool batch = BeginAppendBatch(WorkFileName);
  std::string token;
  int c;
  while (!AppendFailed && (c = std::fgetc(f)) != EOF) {
    if (c == ',' && token.empty()) continue;
    char ch = (char)c;
    if (c <= 13) ch = ';';
    else if (c == ',') ch = ' ';
    if (token.size() < kTokenLimit && c > 13) token += ch;
    if (token == "CI") {
      HpglCommand(token + CircleRest(f));
      token.clear();
      continue;
    }
    if (ch == ';' || EndsOnItsOwn(token) || (ch == ' ' && TwoIntegers(token))) {
      HpglCommand(token);
      if (ch == ';') HpglCommand("COMMAND_DONE");
      token.clear();
    }
  }
  // A file may end without a last separator, and with the pen still down.
  if (!AppendFailed && !token.empty()) HpglCommand(token);
  std::fclose(f);
  if (!AppendFailed && PenDown) FlushPath();
  PenDown = false;
  PathVertices = 0;
  // What the appends wrote reaches the file only here.
  if (batch && !EndAppendBatch() && !AppendFailed) ReportFailure(kAddRecordFailed);
  return true;
}
