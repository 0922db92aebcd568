/*
 * Writes the drawing as DXF groups, each a code line and a value line, through one shared
 * ExportFile. ExportDxf reads the records in order, gathers them in Ent until an entity is
 * complete, and then either writes it directly or lets its drawing code send segments and texts to
 * the swapped output table. The header and the line type table go out before the entities, which
 * refer to those line types by name. BeginDxfOutput and EndDxfOutput must be paired, since the
 * slots and ExportRunning stay switched in between.
 */
#include "sketra/exchange/DxfOut.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"
#include "sketra/exchange/ExportFile.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadselect.h"

static ExportFile Dxf;

// ---- groups -------------------------------------------------------------

// A group: its code, written as the fixed string given, and its value.
static void Group(const char* code, const char* value) {
  char buf[300];
  int n = std::snprintf(buf, sizeof buf, "%s\r\n%s\r\n", code, value);
  if (n < 0) return;
  // snprintf returns the full length even when it had to cut the text, so a long value is written
  // in parts instead of being shortened. With a three-character code this starts at 293
  // characters.
  if (n >= (int)sizeof buf) {
    Dxf.Write(code);
    Dxf.Write("\r\n");
    Dxf.Write(value);
    Dxf.Write("\r\n");
    return;
  }
  Dxf.Write(buf, (size_t)n);
}

static void RealGroup(const char* code, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  // A value that rounds to zero is written without a sign.
  if (std::strcmp(buf, "-0.000000") == 0) std::strcpy(buf, "0.000000");
  Group(code, buf);
}

// Stored lengths are in units of 0.0001 inch, so 25000 is written as 2.500000.
static void LengthGroup(const char* code, double units) { RealGroup(code, units * 0.0001); }

static std::string LineTypeName(int n) { return "LINETYPE_" + std::to_string(n); }

// A text value stays on its own line: control characters become blanks.
static std::string OneLine(const char* text) {
  std::string s = text;
  for (char& c : s)
    if ((unsigned char)c < 32) c = ' ';
  return s;
}

// ---- sections -----------------------------------------------------------

static void WriteHeaderSection() {
  Group("  0", "SECTION");
  Group("  2", "HEADER");
  Group("  9", "$ACADVER");
  Group("  1", "AC1009");
  Group("  0", "ENDSEC");
}

static void WriteLineType(int n) {
  const LineTypeEntry& e = Header.line_types[n - 1];
  // The count is held to 0..6 so that the loop below reads no position beyond the sixth; the same
  // held value is written as group 73.
  int c = e.count < 0 ? 0 : e.count > 6 ? 6 : e.count;
  char count[16];
  std::snprintf(count, sizeof count, "%6d", c);
  Group("  0", "LTYPE");
  Group("  2", LineTypeName(n).c_str());
  Group(" 70", "    64");
  Group("  3", ("See SKETRA manual for " + LineTypeName(n)).c_str());
  Group(" 72", "    65");
  Group(" 73", count);
  LengthGroup(" 40", e.period);
  // Positions 1..c are e.pos[0..c-1]: dashes positive, gaps negative.
  for (int j = 2; j <= c; j++) {
    // Each element is the distance between neighbouring positions, and the last one runs to the
    // period. With positions 0 and 500 and a period of 800, the loop writes 0.050000 and the step
    // after it -0.030000, which makes the two elements that group 73 announces.
    double d = (double)e.pos[j - 1] - e.pos[j - 2];
    LengthGroup(" 49", j % 2 ? -d : d);
  }
  if (c >= 1) {
    double d = (double)e.period - e.pos[c - 1];
    LengthGroup(" 49", c % 2 == 0 ? -d : d);
  }
}

static void WriteTablesSection() {
  Group("  0", "SECTION");
  Group("  2", "TABLES");
  Group("  0", "TABLE");
  Group("  2", "LTYPE");
  Group(" 70", "     3");
  for (int n = 1; n <= 10; n++) WriteLineType(n);
  Group("  0", "ENDTAB");
  Group("  0", "ENDSEC");
}

// ---- writers of the output table ----------------------------------------

void DxfLine(TCanvas*, int16_t, double x1, double y1, double x2, double y2) {
  Group("  0", "LINE");
  Group("  8", "WHITE");
  LengthGroup(" 10", x1);
  LengthGroup(" 20", y1);
  Group(" 30", "0.0");
  LengthGroup(" 11", x2);
  LengthGroup(" 21", y2);
  Group(" 31", "0.0");
}

void DxfText(TCanvas*, const char* text, int32_t cx, int32_t cy, double angle, uint8_t type,
             uint8_t) {
  int32_t x = 0, y = 0;
  // TEXT is placed by its origin, whereas the slot is given the text's centre; when no origin can
  // be found, nothing is written.
  if (!CentredOrigin(text, cx, cy, angle, type, &x, &y)) return;
  Group("  0", "TEXT");
  Group("  8", "WHITE");
  LengthGroup(" 10", x);
  LengthGroup(" 20", y);
  Group(" 30", "0.0");
  LengthGroup(" 40", TextHeight(type));
  Group("  1", OneLine(text).c_str());
  RealGroup(" 50", angle);
}

bool BeginDxfOutput(const char* name) {
  // The slots are switched only once the file exists, so a failed start leaves the output table as
  // it was.
  if (!Dxf.Create(name)) return false;
  OutputTable.LineSlot = DxfLine;
  OutputTable.TextSlot = DxfText;
  ExportRunning = 1;
  return true;
}

bool EndDxfOutput() {
  // The result is kept while the screen writers go back, so they return even when the close fails.
  bool ok = Dxf.Close();
  SetScreenWriters();
  ExportRunning = 0;
  return ok;
}

// ---- entities written directly --------------------------------------------

void DxfPolyline() {
  const VertexList& v = Ent.verts;
  if (v.count < 1) return;
  // Type and width come from the closing record, while the points come from the buffer.
  uint8_t t = LastClosing.bytes[4];
  int16_t w = RecWord(LastClosing, 9);
  Group("  0", "POLYLINE");
  Group("  8", "0");
  // Types above 10 have no entry in the table. They carry a width instead, written as both the
  // start and end width of the polyline; a zero width writes neither group.
  if (t > 10) {
    if (w != 0) {
      Group("  6", "LINETYPE_2");
      LengthGroup(" 40", w);
      LengthGroup(" 41", w);
    }
  } else {
    Group("  6", LineTypeName(t).c_str());
  }
  // Group 66 announces that VERTEX entities follow, and SEQEND must close them. The point before
  // them is only a placeholder.
  Group(" 66", "     1");
  Group(" 10", "0.0");
  Group(" 20", "0.0");
  Group(" 30", "0.0");
  for (int i = 0; i < v.count; i++) {
    Group("  0", "VERTEX");
    Group("  8", "0");
    LengthGroup(" 10", v.x[i]);
    LengthGroup(" 20", v.y[i]);
    Group(" 30", "0.0");
  }
  Group("  0", "SEQEND");
  Group("  8", "0");
}

void DxfArc() {
  if (Ent.verts.count != 1 || Ent.angle_count != 2) return;
  uint8_t t = LastClosing.bytes[4];
  // Equal angles mean a full turn. The angles 0 and 360 that ExportDxf sets for a circle record
  // are not equal, so that one goes out as an ARC from 0 to 360.
  bool circle = Ent.angle1 == Ent.angle2;
  Group("  0", circle ? "CIRCLE" : "ARC");
  Group("  8", "0");
  // Only the first ten line types are in the table; the others draw solid.
  if (t <= 10) Group("  6", LineTypeName(t).c_str());
  LengthGroup(" 10", Ent.verts.x[0]);
  LengthGroup(" 20", Ent.verts.y[0]);
  if (circle) Group(" 30", "0.0");
  LengthGroup(" 40", Ent.value);
  if (!circle) {
    RealGroup(" 50", Ent.angle1);
    RealGroup(" 51", Ent.angle2);
  }
}

void DxfTextEntity() {
  if (Ent.verts.count < 1) return;
  Group("  0", "TEXT");
  Group("  8", "0");
  LengthGroup(" 10", Ent.verts.x[0]);
  LengthGroup(" 20", Ent.verts.y[0]);
  Group(" 30", "0.0");
  LengthGroup(" 40", TextHeight(LastClosing.bytes[4]));
  Group("  1", OneLine(Ent.text).c_str());
  RealGroup(" 50", Ent.angle1);
}

// ---- the export -------------------------------------------------------------

bool ExportDxf(TCanvas* canvas, const char* name) {
  ResetEntityBuffer();
  TRecordFile rf = {};
  // The drawing is opened before the output is created, so an unreadable drawing does not cost an
  // existing file its contents.
  if (!OpenRecordFile(&rf, WorkFileName, RF_READ)) return false;
  if (!BeginDxfOutput(name)) {
    CloseRecordFile(&rf);
    return false;
  }
  WriteHeaderSection();
  WriteTablesSection();
  Group("  0", "SECTION");
  Group("  2", "ENTITIES");
  if (ScanFromStart(&rf)) {
    CadRecord r = {};
    while (!Dxf.failed && ReadNextRecord(&rf, &r)) {
      // An unfinished entity skips the reset at the end of the loop, so its points stay in the
      // buffer for the next record.
      if (!GatherRecord(r, kMaxVertices - 1)) continue;
      switch (RecType(r)) {
        case REC_ARROW: DrawBufferedArrow(canvas); break;
        case REC_LINE: DxfPolyline(); break;
        case REC_DIMENSION: DrawBufferedDimension(canvas); break;
        case REC_TEXTEND: DxfTextEntity(); break;
        case REC_ARC: DxfArc(); break;
        case REC_CIRCLE:
          Ent.angle1 = 0;
          Ent.angle2 = 360;
          // DxfArc writes nothing unless the angle count is 2.
          Ent.angle_count = 2;
          DxfArc();
          break;
        default: break;
      }
      ResetEntityBuffer();
    }
  }
  Group("  0", "ENDSEC");
  Group("  0", "EOF");
  CloseRecordFile(&rf);
  return EndDxfOutput();
}
