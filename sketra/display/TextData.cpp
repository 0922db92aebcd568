/*
 * Draws text as pen strokes from a font table, stores, picks and retypes text entities, and
 * converts paper sizes to world units. DrawText fills TextState and then calls DrawGlyph per
 * character, which moves TextState.advance along the line. ApplyDrawingSettings derives text
 * heights, sheet extents, arrow sizes and line types from Header, so it has to run again when the
 * scale, paper, orientation or unit changes. Functions that read Ent or LastClosing expect the
 * entity in question to be loaded there.
 */
#include "sketra/display/TextData.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "sketra/display/LineData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"

extern const int32_t StrokeFontZeroOval;

int32_t SheetWidth, SheetHeight;
// World lengths at the current scale, refilled by ApplyDrawingSettings.
int32_t ArrowOutside, TextGap, ExtensionGap, ExtensionBeyond;
TextDrawState TextState;

// An x value of 255 in a stroke pair is no coordinate; it lifts the pen.
static const int kPenUp = 255;
static const int kZeroWithSlash = 21;

static int GlyphAt(unsigned char ch) { return StrokeFontIndex[ch]; }
// A glyph's first pair is its header: the number of pairs, header included, and then the advance
// width. The stroke points follow.
static int Advance(unsigned char ch) { return StrokeFontData[GlyphAt(ch)][1]; }

// A type outside 1..5 reads as type 2.
int32_t TextHeight(int type) {
  if (type < 1 || type > 5) type = 2;
  return Header.text_heights[type - 1];
}

// Advances are summed in font units, 192 to the text height, and rounded once at the end, so
// errors don't grow with the length. Advances totalling 384 at height 50 give 100. The extra reach
// of slanted letters isn't included.
int32_t TextWidth(const char* text, int type) {
  int64_t sum = 0;
  for (const unsigned char* p = (const unsigned char*)text; *p; p++) sum += Advance(*p);
  return RoundEvenI32((double)sum * TextHeight(type) / 192);
}

// Dividing by the scale turns a paper length into a world length: at scale 0.5, one inch on paper
// covers two inches of the drawing.
static int32_t PaperInches(double inches) { return InchesToUnits(inches / Header.scale); }

// Places each point as if the text were level and lets DrawRotatedSegment turn it about the text
// origin. At height 384 a font unit is 2 world units, so a point at x 10 after an advance of 100
// lies 220 to the right of the origin.
static void DrawGlyph(TCanvas* canvas, unsigned char ch) {
  double h = TextHeight(TextState.type);
  double u = h / 192;
  int32_t pen = PaperInches(TextState.thick ? 0.024 : 0.009);
  // Slanting shifts a point right by 0.4 of its height: 100 font units up moves it 40 across.
  double k = TextState.slant ? 0.4 : 0;
  int32_t offset = TextState.offset;
  // Code 248, the apostrophe and the double quote are raised. The change is made to a local copy,
  // so the next character starts from the normal offset.
  if (ch == 248) offset += 80;
  if (ch == 39 || ch == 34) offset += 40;
  int g = GlyphAt(ch);
  int n = StrokeFontData[g][0];
  // Keeps a glyph near the end of the table from being read past its last pair.
  if (g + n > StrokeFontPairs) n = StrokeFontPairs - g;
  bool down = false;
  int32_t px = 0, py = 0;
  for (int i = 1; i < n; i++) {
    int gx = StrokeFontData[g + i][0], gy = StrokeFontData[g + i][1];
    // After a lift, the next point only moves the pen; drawing resumes with the point after it.
    if (gx == kPenUp) {
      down = false;
      continue;
    }
    int32_t wx = RoundEvenI32(TextState.x + u * (gx + k * gy + TextState.advance));
    int32_t wy = RoundEvenI32(TextState.y + u * (gy + offset));
    if (down)
      DrawRotatedSegment(canvas, px, py, wx, wy, TextState.x, TextState.y, TextState.angle, pen);
    px = wx;
    py = wy;
    down = true;
  }
  TextState.advance += StrokeFontData[g][1];
}

void DrawText(TCanvas* canvas, const char* text, int32_t x, int32_t y, uint8_t highlight,
              uint8_t type, double angle) {
  int32_t h = TextHeight(type);
  int32_t w = TextWidth(text, type);
  TextState.type = type;
  TextState.thick = type == 4 || type == 5;
  TextState.slant = Header.text_slant;
  TextState.x = x;
  TextState.y = y;
  TextState.angle = angle;
  double k = TextState.slant ? 0.4 : 0;
  TextState.advance = TextState.slant ? -63 : 0;
  TextState.offset = -63;

  // The outline used for the visibility test is twice the text height and leans with slanted text:
  // at height 100 its top edge is 200 up and shifted 80 right.
  IntPoint box[4] = {{0, 0},
                     {w, 0},
                     {RoundEvenI32(w + k * 2 * h), 2 * h},
                     {RoundEvenI32(k * 2 * h), 2 * h}};
  RotatePointsInt(box, 4, angle);
  bool visible = ExportRunning != 0;
  // One edge that survives clipping is enough to draw the text. Exports skip the test.
  for (int i = 0; i < 4 && !visible; i++) {
    double x1 = (double)x + box[i].x, y1 = (double)y + box[i].y;
    double x2 = (double)x + box[(i + 1) % 4].x, y2 = (double)y + box[(i + 1) % 4].y;
    visible = ClipSegment(&x1, &y1, &x2, &y2);
  }
  if (!visible) return;
  // The highlight frame comes before the shortcuts below, so it also shows in fast display and
  // around tiny text.
  if (highlight == 1)
    DrawRotatedRect(canvas, x - h / 2, y - h / 2, x + w + h / 2, y + h + h / 2, x, y, angle,
                    ThinPenWidth);
  if (Header.fast_display) {
    DrawRotatedRect(canvas, x, y, x + w, y + h, x, y, angle, 0);
    return;
  }
  // On screen, letters no more than two pixels high become a single base line.
  if (h <= 2 * UnitsPerPixel && OutputMode == 0 && !ExportRunning) {
    DrawRotatedSegment(canvas, x, y, x + w, y, x, y, angle, 0);
    return;
  }
  for (const unsigned char* p = (const unsigned char*)text; *p; p++) DrawGlyph(canvas, *p);
}

bool CentredOrigin(const char* text, int32_t cx, int32_t cy, double angle, uint8_t type,
                   int32_t* ox, int32_t* oy) {
  // The integer division drops the odd half unit: a width of 101 moves the origin by 50.
  double x = (double)cx - TextWidth(text, type) / 2;
  double y = (double)cy - TextHeight(type) / 2;
  RotatePoint(&x, &y, angle, cx, cy);
  return RealToInt32(ox, x) && RealToInt32(oy, y);
}

void ScreenText(TCanvas* canvas, const char* text, int32_t cx, int32_t cy, double angle,
                uint8_t type, uint8_t /*highlight: the entity's aux byte, read below*/) {
  int32_t ox = 0, oy = 0;
  if (!CentredOrigin(text, cx, cy, angle, type, &ox, &oy)) return;
  DrawText(canvas, text, ox, oy, Ent.aux, type, angle);
}

// Stores a vertex, an angle, the characters in pieces of eight, and a closing record. Twenty
// characters make pieces of 8, 8 and 4, and the closing record's count is 5. Text beyond 255
// characters is cut, which makes at most 32 pieces and fits recs.
bool AppendText(const char* text, int32_t x, int32_t y, double angle, uint8_t type, bool centred) {
  size_t len = std::strlen(text);
  if (len == 0) return true;
  if (len > 255) len = 255;
  if (centred && !CentredOrigin(text, x, y, angle, type, &x, &y)) return false;
  CadRecord recs[2 + 32 + 1];
  int n = 0;
  recs[n++] = MakeVertex(x, y, 0);
  recs[n++] = MakeReal(REC_ANGLE, angle);
  int chunks = 0;
  for (size_t at = 0; at < len; at += 8, chunks++) {
    CadRecord c = {};
    c.bytes[1] = REC_TEXT;
    size_t k = len - at < 8 ? len - at : 8;
    // The piece records its own length, since the characters carry no terminator.
    c.bytes[2] = (uint8_t)k;
    std::memcpy(c.bytes + 3, text + at, k);
    recs[n++] = c;
  }
  recs[n++] = MakeClosing(REC_TEXTEND, (uint8_t)(chunks + 2), type, 0);
  if (!AppendRecords(WorkFileName, recs, n)) {
    ReportFailure(kAddRecordFailed);
    return false;
  }
  return true;
}

TextEntity GetTextEntity() {
  TextEntity t = {};
  t.x = Ent.verts.x[0];
  t.y = Ent.verts.y[0];
  t.text = Ent.text;
  t.angle = Ent.angle1;
  // The text type is kept in the closing record, so LastClosing must belong to the entity in Ent.
  t.type = LastClosing.bytes[4];
  return t;
}

// Instead of turning the text box, it turns the pick point and the text origin back by the text's
// angle, so the test runs on level text. On a hit, x and y receive the stored origin; on a miss
// they stay unchanged.
bool PickText(int32_t* x, int32_t* y, int32_t a, int32_t b) {
  if (Ent.verts.count < 1) return false;
  double back = AddAngles(0, -Ent.angle1);
  double px = *x, py = *y;
  double ox = Ent.verts.x[0], oy = Ent.verts.y[0];
  RotatePoint(&px, &py, back, 0, 0);
  RotatePoint(&ox, &oy, back, 0, 0);
  uint8_t type = LastClosing.bytes[4];
  int32_t w = TextWidth(Ent.text, type), h = TextHeight(type);
  int32_t X0 = RoundEvenI32(ox), Y0 = RoundEvenI32(oy);
  int32_t x1 = RoundEvenI32(px - a), y1 = RoundEvenI32(py - b);
  int32_t x2 = RoundEvenI32(px + a), y2 = RoundEvenI32(py + b);
  if (!PickBoxCrossesSegment(x1, y1, x2, y2, X0, Y0 + h, X0 + w, Y0)) return false;
  Ent.picked = PickedEntity{};
  Ent.picked.kind = 9;
  Ent.picked.index = 0;
  // These corners are in the turned-back frame, not in drawing coordinates, unless the text angle
  // is 0.
  Ent.picked.v[0] = X0;
  Ent.picked.v[1] = Y0 + h;
  Ent.picked.v[2] = X0 + w;
  Ent.picked.v[3] = Y0;
  *x = Ent.verts.x[0];
  *y = Ent.verts.y[0];
  return true;
}

// Scans the work file and rewrites the closing record of each text whose vertex is marked
// selected. Records changed before a failed write stay changed.
void ChangeTextTypeOfSelected(uint8_t type) {
  TRecordFile rf = {};
  if (!OpenWorkFile(&rf, RF_UPDATE)) return;
  if (ScanFromStart(&rf)) {
    bool flag = false;
    CadRecord r = {};
    while (ReadNextRecord(&rf, &r)) {
      uint8_t t = RecType(r);
      if (t == REC_VERTEX) {
        // The mark is on the vertex, but the type is in the closing record further on, so the flag
        // carries it across the angle and text records. Other record types end the entity and
        // clear the flag.
        if (r.bytes[2] == 1) flag = true;
      } else if (t == REC_ANGLE || t == REC_TEXT) {
      } else {
        if (t == REC_TEXTEND && flag) {
          r.bytes[4] = type;
          // Reading has already moved the position past this record, hence the minus one.
          if (!WriteRecordAt(&rf, rf.pos - 1, r)) {
            ReportFailure(kRewriteFailed);
            break;
          }
        }
        flag = false;
      }
    }
  }
  CloseRecordFile(&rf);
}

// The slash is switched by changing the zero glyph's pair count in the font table itself, so it
// affects all zeros drawn afterwards.
static void SetZeroCount(bool slash) {
  StrokeFontData[GlyphAt('0')][0] = (uint8_t)(slash ? kZeroWithSlash : StrokeFontZeroOval);
}

void SetZeroSlash(bool on) {
  Header.slashed_zero = on ? 1 : 0;
  SetZeroCount(on);
}

// ---- drawing settings ---------------------------------------------------

struct PaperSize {
  double long_side, short_side;
};
static const PaperSize kPapers[10] = {{11, 8.5},          {17, 11},           {22, 17},
                                      {34, 22},           {44, 34},           {11.6929, 8.2677},
                                      {16.5354, 11.6929}, {23.3858, 16.5354}, {33.1102, 23.3858},
                                      {46.811, 33.1102}};

struct LineTypeRule {
  double period;
  bool thick;
  int count;
  // Positions alternate between dash start and dash end within one period; {0, 0.125} in a period
  // of 0.15625 leaves a gap of 0.03125.
  double pos[6];  // inches; kOneUnit marks a position of one InternalUnit
  uint16_t pattern;
};
// Real positions are never negative, so -1 can't be mistaken for one.
static const double kOneUnit = -1;
static const LineTypeRule kLineTypeRules[10] = {
    {0, true, 0, {}, 0xFFFF},
    {0, false, 0, {}, 0x5555},
    {0.15625, false, 2, {0, 0.125}, 0x0555},
    {1.0, false, 4, {0, 0.75, 0.8125, 0.9375}, 0x2955},
    {0.3125, true, 2, {0, 0.25}, 0x07FF},
    {1.1875, true, 6, {0, 0.75, 0.8125, 0.9375, 1.0, 1.125}, 0x24FF},
    {1.1875, false, 6, {0, 0.75, 0.8125, 0.9375, 1.0, 1.125}, 0x2255},
    {0.125, false, 2, {0, 0.0625}, 0x3333},
    {0.0625, false, 2, {0, kOneUnit}, 0x1111},
    {0.5625, true, 4, {0, 0.375, 0.4375, 0.5}, 0x2727},
};

// Recomputes the derived sizes from Header and the fixed tables. Calling it again with the same
// settings gives the same values.
void ApplyDrawingSettings() {
  SetZeroCount(Header.slashed_zero != 0);

  // A paper number outside 1..10 leaves the sheet extents as they were.
  if (Header.paper >= 1 && Header.paper <= 10) {
    const PaperSize& p = kPapers[Header.paper - 1];
    int32_t lo = PaperInches(p.long_side), sh = PaperInches(p.short_side);
    SheetWidth = Header.portrait == 0 ? lo : sh;
    SheetHeight = Header.portrait == 0 ? sh : lo;
  }

  static const double kInch[2][5] = {{0.0625, 0.125, 0.1875, 0.25, 0.25},
                                     {0.078, 0.15625, 0.1875, 0.25, 0.31225}};
  static const double kMm[2][5] = {{1.75, 3.5, 5, 7, 7}, {2.5, 5, 7, 7, 7}};
  int p = Header.paper;
  // Papers 1 to 3 and 6 to 8 use the first row of text heights; the larger sheets, and numbers out
  // of range, use the second.
  int set = (p == 1 || p == 2 || p == 3 || p == 6 || p == 7 || p == 8) ? 0 : 1;
  bool metric = Header.unit >= 2 && Header.unit <= 5;
  for (int i = 0; i < 5; i++)
    Header.text_heights[i] = metric ? MillimetresToUnits(kMm[set][i] / Header.scale)
                                    : PaperInches(kInch[set][i]);

  ArrowLength = PaperInches(DimSizeInches[0]);
  ArrowHalfWidth = PaperInches(DimSizeInches[1]);
  ArrowOutside = PaperInches(DimSizeInches[2]);
  TextGap = PaperInches(DimSizeInches[3]);
  ExtensionGap = PaperInches(DimSizeInches[5]);
  ExtensionBeyond = PaperInches(DimSizeInches[6]);

  int32_t thick = PaperInches(0.024), thin = PaperInches(0.009);
  for (int t = 0; t < 10; t++) {
    const LineTypeRule& s = kLineTypeRules[t];
    LineTypeEntry& e = Header.line_types[t];
    e.width = s.thick ? thick : thin;
    e.period = s.count == 0 ? 0 : PaperInches(s.period);
    e.count = (int16_t)s.count;
    // The marked position stays one unit at any scale, which makes the dash a dot.
    for (int k = 0; k < s.count; k++) e.pos[k] = s.pos[k] == kOneUnit ? 1 : PaperInches(s.pos[k]);
  }
  ThinPenWidth = Header.line_types[1].width;
  for (int t = 0; t < 10; t++) SetLineTypeMask(t + 1, kLineTypeRules[t].pattern);
}
