/*
 * Gives each test a fresh drawing model and puts the program's global state back afterwards.
 * Output can be diverted from the screen into two global lists through the slots of OutputTable,
 * and files are read back as records or raw bytes for comparison. SetUp leaves the normal writers
 * in place, so a test that inspects output calls RecordOutput first.
 */
#include "sketra/tests/sketra_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "sketra/display/CirData.h"
#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"

std::vector<RecordedSegment> Segments;
std::vector<RecordedText> Texts;

static void RecordLine(TCanvas*, int16_t w, double x1, double y1, double x2, double y2) {
  Segments.push_back({w, x1, y1, x2, y2});
}
static void RecordText(TCanvas*, const char* text, int32_t cx, int32_t cy, double angle,
                       uint8_t type, uint8_t) {
  Texts.push_back({text, cx, cy, angle, type});
}

void RecordOutput() {
  Segments.clear();
  Texts.clear();
  OutputTable.LineSlot = RecordLine;
  OutputTable.TextSlot = RecordText;
}

// Screen y runs downwards, so world y is stored negated: the view of SetUp has Top -85000 and
// Bottom 0, with 110000 / 1100 = 100 units per pixel and a pick tolerance of 400. pw must not be
// 0.
void SetView(int32_t left, int32_t bottom, int32_t width, int32_t height, uint16_t pw,
             uint16_t ph) {
  ScreenWindow.Left = left;
  ScreenWindow.Right = left + width;
  ScreenWindow.Top = -(bottom + height);
  ScreenWindow.Bottom = -bottom;
  ScreenWindow.Width = width;
  ScreenWindow.Height = height;
  ScreenWindow.PaintWidth = pw;
  ScreenWindow.PaintHeight = ph;
  ScreenWindow.AspectRatio = (double)ph / pw;
  UnitsPerPixel = RoundEvenI32((double)width / pw);
  PickTolerance = 4 * UnitsPerPixel;
}

// An unopenable file and one without records both give an empty list.
std::vector<CadRecord> ReadAllRecords(const char* name) {
  std::vector<CadRecord> out;
  TRecordFile rf = {};
  if (!OpenRecordFile(&rf, name, RF_READ)) return out;
  if (ScanFromStart(&rf)) {
    CadRecord r = {};
    while (ReadNextRecord(&rf, &r)) out.push_back(r);
  }
  CloseRecordFile(&rf);
  return out;
}

std::vector<uint8_t> ReadBytes(const std::string& name) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return out;
  // An int, so that a 0xFF byte is not mistaken for EOF.
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back((uint8_t)c);
  std::fclose(f);
  return out;
}

void WriteBytesTo(const std::string& name, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(name.c_str(), "wb");
  // A failed assertion leaves only this function; the calling test carries on.
  ASSERT_NE(f, nullptr) << name;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string TestPath(const std::string& leaf) {
  const char* dir = std::getenv("QUORLIN_TEST_DIR");
  return std::string(dir ? dir : ".") + "/" + leaf;
}

void SketraTest::SetUp() {
  ASSERT_TRUE(StartDrawingModel());
  // A fault left armed would make the new WorkFile fail.
  SetWriteFaultAfter(-1);
  ASSERT_TRUE(NewWorkFile());
  ApplyDrawingSettings();
  SetView(0, 0, 110000, 85000, 1100, 850);
  Segments.clear();
  Texts.clear();
}

// GoogleTest runs this after a failed test as well, so the fault is lifted and the screen writers
// return in that case too.
void SketraTest::TearDown() {
  SetWriteFaultAfter(-1);
  SetScreenWriters();
  FreeViewBitmaps();
  EraseWorkFile();
  EraseCopyBuffer();
}
