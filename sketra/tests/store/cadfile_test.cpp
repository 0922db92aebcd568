#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include <windows.h>

#include "sketra/display/CirData.h"
#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"
#include "sketra/tests/sketra_fixture.h"

using CadFileTest = SketraTest;

static long FileSize(const char* name) { return (long)ReadBytes(name).size(); }

TEST_F(CadFileTest, EmptyDrawingIsHeaderOnly) {
  EXPECT_EQ(FileSize(WorkFileName), 1981);
  EXPECT_TRUE(ReadAllRecords(WorkFileName).empty());
  std::string path = TestPath("empty.cad");
  ASSERT_TRUE(SaveDrawing(path.c_str()));
  std::vector<uint8_t> b = ReadBytes(path);
  ASSERT_EQ(b.size(), 1981u);
  EXPECT_EQ(std::memcmp(b.data() + 1971, "\tEndOfHead", 10), 0);
}

TEST_F(CadFileTest, HeaderLayoutIsByteExact) {
  uint8_t b[kHeaderSize];
  Header.grid_x = 0x01020304;
  Header.decimals = 5;
  Header.scale = 0.5;
  EncodeHeader(Header, b);
  double version = 0;
  std::memcpy(&version, b, 8);
  EXPECT_EQ(version, 1.03);
  EXPECT_EQ(b[8], 1);  // EntityStamp
  EXPECT_EQ(b[28], 1);
  EXPECT_EQ(b[29], 2);
  EXPECT_EQ(b[30], 3);
  EXPECT_EQ(b[32], 0x04);
  EXPECT_EQ(b[35], 0x01);
  double zoom0 = 0, zoom1 = 0;
  std::memcpy(&zoom0, b + 48, 8);
  std::memcpy(&zoom1, b + 64, 8);
  EXPECT_EQ(zoom0, 125000.0);
  EXPECT_EQ(zoom1, 120000.0);
  EXPECT_EQ(b[48 + 12], (uint8_t)(-42500 & 0xFF));
  // Hidden line: entry 3 at 320 + 72, period 1562, positions 0 and 1250.
  EXPECT_EQ(b[392] | b[393] << 8, 1562);
  EXPECT_EQ(b[392 + 8], 2);
  EXPECT_EQ(b[392 + 14] | b[392 + 15] << 8, 1250);
  EXPECT_EQ(b[392 + 34] | b[392 + 35] << 8, 0xAAA0);
  EXPECT_EQ(b[1476] | b[1477] << 8, 1250);  // text type 2, computed at scale 1
  EXPECT_EQ(b[1492], 1);
  EXPECT_EQ(b[1512], 0xFF);  // extent min x 32767
  EXPECT_EQ(b[1529], 1);
  EXPECT_EQ(b[1530], 5);
  double scale = 0;
  std::memcpy(&scale, b + 1532, 8);
  EXPECT_EQ(scale, 0.5);
  EXPECT_EQ(b[1540], 1);
  CadHeader back = {};
  DecodeHeader(b, &back);
  uint8_t again[kHeaderSize];
  EncodeHeader(back, again);
  EXPECT_EQ(std::memcmp(b, again, kHeaderSize), 0);
}

TEST_F(CadFileTest, AppendedEntityLayout) {
  ASSERT_TRUE(AppendCircle(1000, -2000, 1, 500.0));
  EXPECT_EQ(FileSize(WorkFileName), 2013);
  std::vector<uint8_t> b = ReadBytes(WorkFileName);
  EXPECT_EQ(b[1980], 0);  // the record's reserved byte, over the marker's last letter
  EXPECT_EQ(b[1981], REC_VERTEX);
  EXPECT_EQ(b[1983], 1000 & 0xFF);
  EXPECT_EQ(b[1991 + 1], REC_VALUE);
  EXPECT_EQ(b[2002 + 1], REC_CIRCLE);
  EXPECT_EQ(b[2002 + 3], 3);
  EXPECT_EQ(b[2002 + 4], 1);
  EXPECT_EQ(b[2002 + 5], 1);  // EntityStamp
  std::string path = TestPath("circle.cad");
  ASSERT_TRUE(SaveDrawing(path.c_str()));
  std::vector<uint8_t> s = ReadBytes(path);
  ASSERT_EQ(s.size(), 2013u);
  // Saving writes the header into the WorkFile first, over the first
  // record's reserved byte, and copies the records as they are.
  EXPECT_EQ(s[1980], 'd');
}

TEST_F(CadFileTest, RecordSequencesOfEveryKind) {
  VertexList chain = {};
  for (int i = 0; i < 3; i++) {
    chain.x[i] = i * 1000;
    chain.y[i] = 0;
  }
  chain.count = 4;
  ASSERT_TRUE(AppendVertexChain(chain, 4, false));
  std::vector<CadRecord> r = ReadAllRecords(WorkFileName);
  ASSERT_EQ(r.size(), 6u);  // V1 V2 close V2 V3 close
  uint8_t want[6] = {1, 1, 7, 1, 1, 7};
  for (int i = 0; i < 6; i++) EXPECT_EQ(RecType(r[i]), want[i]) << i;
  EXPECT_EQ(RecInt(r[3], 3), 1000);
  EXPECT_EQ(r[2].bytes[4], 4);

  ASSERT_TRUE(NewWorkFile());
  VertexList poly = {};
  for (int i = 0; i < 255; i++) poly.x[i] = i;
  poly.count = 256;
  ASSERT_TRUE(AppendVertexChain(poly, 1, true));
  r = ReadAllRecords(WorkFileName);
  ASSERT_EQ(r.size(), 256u);
  EXPECT_EQ(r[255].bytes[3], 0);  // (255 + 1) mod 256

  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendText("ABCDEFGHIJKLMNOPQ", 10, 20, 30.0, 3, false));
  r = ReadAllRecords(WorkFileName);
  ASSERT_EQ(r.size(), 6u);  // V, angle, 3 chunks (8, 8, 1), close
  EXPECT_EQ(r[2].bytes[2], 8);
  EXPECT_EQ(r[4].bytes[2], 1);
  EXPECT_EQ(RecType(r[5]), REC_TEXTEND);
  EXPECT_EQ(r[5].bytes[3], 5);
  EXPECT_EQ(r[5].bytes[4], 3);
  EXPECT_TRUE(AppendText("", 0, 0, 0, 1, false));
  EXPECT_EQ(ReadAllRecords(WorkFileName).size(), 6u);  // an empty text adds nothing

  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendArc(0, 0, 3, 100, 10, 20));
  ASSERT_TRUE(AppendArc(0, 0, 3, 100, 30, 30));  // equal angles: a circle
  ASSERT_TRUE(AppendDimension(0, 0, 1, 1, 2, 2, 1));
  ASSERT_TRUE(AppendArrow(0, 0, 10, 10));
  r = ReadAllRecords(WorkFileName);
  ASSERT_EQ(r.size(), 5u + 3u + 4u + 3u);
  EXPECT_EQ(RecType(r[4]), REC_ARC);
  EXPECT_EQ(RecType(r[7]), REC_CIRCLE);
  EXPECT_EQ(RecType(r[11]), REC_DIMENSION);
  EXPECT_EQ(r[11].bytes[3], 2);
  EXPECT_EQ(RecInt(r[12], 3), 10);  // arrow: tip first
  EXPECT_EQ(r[14].bytes[4], 2);
}

TEST_F(CadFileTest, GatheringSkipsForeignAndDeletedRecords) {
  ResetEntityBuffer();
  CadRecord odd = {};
  odd.bytes[1] = 10;
  EXPECT_FALSE(GatherRecord(MakeVertex(1, 2, 0), 255));
  EXPECT_FALSE(GatherRecord(odd, 255));
  EXPECT_FALSE(GatherRecord(MakeVertex(3, 4, 1), 255));
  EXPECT_TRUE(GatherRecord(MakeClosing(REC_LINE, 3, 1, 0), 255));
  EXPECT_EQ(Ent.verts.count, 2);
  EXPECT_EQ(Ent.verts.mark[1], 1);

  // A chunk that would make the text longer than 255 is dropped whole.
  ResetEntityBuffer();
  CadRecord chunk = {};
  chunk.bytes[1] = REC_TEXT;
  chunk.bytes[2] = 8;
  std::memcpy(chunk.bytes + 3, "abcdefgh", 8);
  for (int i = 0; i < 32; i++) GatherRecord(chunk, 255);
  EXPECT_EQ(Ent.text_len, 248);
  // Three angles: the third lands in the value.
  ResetEntityBuffer();
  for (double a : {1.0, 2.0, 3.0, 4.0}) GatherRecord(MakeReal(REC_ANGLE, a), 255);
  EXPECT_EQ(Ent.angle_count, 3);
  EXPECT_EQ(Ent.value, 3.0);
}

TEST_F(CadFileTest, SaveDropsDeletedRecordsAndReopens) {
  ASSERT_TRUE(AppendLine(0, 0, 1000, 0, 1));
  ASSERT_TRUE(AppendLine(0, 100, 1000, 100, 3));
  Header.grid_x = 2500;
  Header.views[3].cx = 777;
  Header.line_types[20].period = 99;
  SetAllSelection(0);
  ToggleNearestVertex(0, 0);
  ToggleNearestVertex(1000, 0);
  DeleteSelected(nullptr);
  EXPECT_EQ(FileSize(WorkFileName), 1980 + 6 * 11);
  std::string path = TestPath("saved.cad");
  ASSERT_TRUE(SaveDrawing(path.c_str()));
  EXPECT_EQ(FileSize(path.c_str()), 1980 + 3 * 11);
  EXPECT_EQ(CurrentDrawingName, path);

  ASSERT_TRUE(NewWorkFile());
  Header.grid_x = 5000;
  Header.views[3].cx = 0;
  ASSERT_TRUE(OpenDrawing(path.c_str()));
  EXPECT_EQ(Header.grid_x, 2500);
  EXPECT_EQ(Header.views[3].cx, 777);
  EXPECT_EQ(Header.line_types[20].period, 99);
  std::vector<CadRecord> r = ReadAllRecords(WorkFileName);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(RecInt(r[0], 7), 100);
  EXPECT_EQ(r[2].bytes[4], 3);
}

TEST_F(CadFileTest, NewKeepsSettings) {
  ASSERT_TRUE(AppendLine(0, 0, 1, 1, 1));
  Header.unit = 2;
  Header.paper = 7;
  ASSERT_TRUE(NewWorkFile());
  EXPECT_EQ(FileSize(WorkFileName), 1981);
  ASSERT_TRUE(ReadHeaderFromWorkFile());
  EXPECT_EQ(Header.unit, 2);
  EXPECT_EQ(Header.paper, 7);
}

TEST_F(CadFileTest, OpenMissingFileChangesNameOnly) {
  ASSERT_TRUE(AppendLine(0, 0, 1, 1, 1));
  std::string path = TestPath("does-not-exist.cad");
  EXPECT_FALSE(OpenDrawing(path.c_str()));
  EXPECT_EQ(CurrentDrawingName, path);
  EXPECT_EQ(ReadAllRecords(WorkFileName).size(), 3u);
}

// A bad file is refused with a message and the current drawing stays.
TEST_F(CadFileTest, OpenRefusesBadFilesAndKeepsDrawing) {
  ASSERT_TRUE(AppendLine(0, 0, 1, 1, 1));
  Header.grid_x = 1234;
  ASSERT_TRUE(WriteHeaderToWorkFile());
  std::string good = TestPath("good.cad");
  ASSERT_TRUE(SaveDrawing(good.c_str()));
  std::vector<uint8_t> base = ReadBytes(good);
  ASSERT_EQ(base.size(), 2013u);
  struct Case {
    const char* what;
    size_t at;
    int value;  // -1: truncate to `at` bytes
  } cases[] = {
      {"short", 1500, -1},       {"header only minus one", 1980, -1},
      {"line type 0", 28, 0},    {"text size 9", 29, 9},
      {"unit 6", 1529, 6},       {"decimals 40", 1530, 40},
      {"scale 0", 1532 + 7, 0},  {"line type count", 320 + 36 * 20 + 8, 7},
      {"record line type 0", 2002 + 4, 0}, {"record line type 40", 2002 + 4, 40},
      {"scale so small no sheet fits the coordinates", 1532, -2},
      {"a point beyond the coordinate limit", 1980 + 6, 0x7F},
  };
  std::string bad = TestPath("bad.cad");
  for (const Case& c : cases) {
    std::vector<uint8_t> b = base;
    if (c.value == -1) b.resize(c.at);
    else if (c.at == 1532 + 7) std::memset(b.data() + 1532, 0, 8);
    else if (c.value == -2) {
      double tiny = 0.0001;
      std::memcpy(b.data() + c.at, &tiny, 8);
    }
    else b[c.at] = (uint8_t)c.value;
    WriteBytesTo(bad, b);
    CurrentDrawingName = "keep.cad";
    LastMessageText.clear();
    Header.grid_x = 1234;
    EXPECT_FALSE(OpenDrawing(bad.c_str())) << c.what;
    EXPECT_FALSE(LastMessageText.empty()) << c.what;
    EXPECT_EQ(CurrentDrawingName, "keep.cad") << c.what;
    EXPECT_EQ(Header.grid_x, 1234) << c.what;
    EXPECT_EQ(ReadAllRecords(WorkFileName).size(), 3u) << c.what;
  }
  EXPECT_TRUE(OpenDrawing(good.c_str()));
}

// The fault countdown fails the Nth write: a failed save leaves the old
// file exactly as it was and no temporary behind.
TEST_F(CadFileTest, FailedSaveKeepsOldFile) {
  std::string path = TestPath("keep-old.cad");
  ASSERT_TRUE(AppendLine(0, 0, 1000, 1000, 1));
  ASSERT_TRUE(SaveDrawing(path.c_str()));
  std::vector<uint8_t> before = ReadBytes(path);
  ASSERT_TRUE(AppendLine(5, 5, 6, 6, 1));
  for (int n = 0; n < 5; n++) {
    SetWriteFaultAfter(n);
    EXPECT_FALSE(SaveDrawing(path.c_str())) << n;
    SetWriteFaultAfter(-1);
    EXPECT_EQ(ReadBytes(path), before) << n;
  }
  ASSERT_TRUE(SaveDrawing(path.c_str()));
  EXPECT_EQ(ReadBytes(path).size(), 1980u + 6 * 11);
}

TEST_F(CadFileTest, CopyReportsMissingSourceAndShortWrite) {
  std::string src = TestPath("copy-src.cad"), dst = TestPath("copy-dst.cad");
  EXPECT_FALSE(CopyDrawingFile(TestPath("no-such.cad").c_str(), dst.c_str()));
  ASSERT_TRUE(AppendLine(0, 0, 1, 1, 1));
  ASSERT_TRUE(SaveDrawing(src.c_str()));
  EXPECT_TRUE(CopyDrawingFile(src.c_str(), dst.c_str()));
  EXPECT_EQ(ReadBytes(src), ReadBytes(dst));
  SetWriteFaultAfter(0);
  EXPECT_FALSE(CopyDrawingFile(src.c_str(), dst.c_str()));
  SetWriteFaultAfter(-1);

  // A failed copy during Open leaves the drawing as it was.
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendCircle(0, 0, 1, 10));
  SetWriteFaultAfter(0);
  EXPECT_FALSE(OpenDrawing(src.c_str()));
  SetWriteFaultAfter(-1);
  std::vector<CadRecord> r = ReadAllRecords(WorkFileName);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(RecType(r[2]), REC_CIRCLE);
}

TEST_F(CadFileTest, UndoLastExitBringsDrawingBack) {
  ASSERT_TRUE(AppendLine(0, 0, 1, 1, 1));
  Header.grid_y = 4321;
  // Exit without saving.
  ASSERT_TRUE(WriteHeaderToWorkFile());
  ASSERT_TRUE(KeepWorkFileForUndo());
  EraseCopyBuffer();
  EXPECT_FALSE(DrawingFileExists(WorkFileName));
  // Next run.
  ASSERT_TRUE(StartDrawingModel());
  ASSERT_TRUE(PrepareWorkFile());
  EXPECT_EQ(Header.grid_y, 5000);
  ASSERT_TRUE(DrawingFileExists(LastExitFileName));
  ASSERT_TRUE(UndoLastExit());
  EXPECT_EQ(Header.grid_y, 4321);
  EXPECT_EQ(ReadAllRecords(WorkFileName).size(), 3u);
  std::remove(LastExitFileName);
  EXPECT_FALSE(UndoLastExit());  // no file: nothing happens
  EXPECT_EQ(ReadAllRecords(WorkFileName).size(), 3u);
}

// Another program's file of the LastExitFile's name in the shared temporary
// folder is neither replaced nor read as a drawing: the exit keeps the
// drawing in the WorkFile and says where.
TEST_F(CadFileTest, AnotherProgramsFileOfTheLastExitNameIsLeftAlone) {
  const std::string theirs = "not a drawing of this program";
  FILE* f = std::fopen(LastExitFileName, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(theirs.data(), 1, theirs.size(), f);
  std::fclose(f);
  ASSERT_TRUE(AppendLine(0, 0, 1, 1, 1));
  ASSERT_TRUE(WriteHeaderToWorkFile());
  LastMessageText.clear();
  EXPECT_FALSE(KeepWorkFileForUndo());
  EXPECT_NE(LastMessageText.find(WorkFileName), std::string::npos) << LastMessageText;
  EXPECT_TRUE(DrawingFileExists(WorkFileName));
  EXPECT_FALSE(UndoLastExit());
  std::string now;
  f = std::fopen(LastExitFileName, "rb");
  ASSERT_NE(f, nullptr);
  for (int c; (c = std::fgetc(f)) != EOF;) now += (char)c;
  std::fclose(f);
  EXPECT_EQ(now, theirs);
  std::remove(LastExitFileName);
}

// GetTempFileNameA hands a name to whoever first creates a file of that name;
// the start-up's names must therefore stay taken by files until the end of
// the run, or a program started at the same moment gets them too.
static bool NameCanBeTaken(const char* name) {
  HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  DeleteFileA(name);
  return true;
}

TEST_F(CadFileTest, TempFileNamesStayTakenForTheWholeRun) {
  // This run's start (in SetUp) is the first program; a second start comes
  // right after it.
  const std::string work1 = WorkFileName, copy1 = CopyBufferName;
  ASSERT_TRUE(InitTempFiles());
  const std::string work2 = WorkFileName, copy2 = CopyBufferName;
  EXPECT_NE(work1, work2);
  EXPECT_NE(copy1, copy2);
  EXPECT_NE(work2, copy2);
  EXPECT_NE(work1, copy2);
  EXPECT_NE(copy1, work2);
  // Both programs' files are still there, and none of the names can be given
  // out again.
  for (const std::string& name : {work1, copy1, work2, copy2}) {
    EXPECT_NE(GetFileAttributesA(name.c_str()), INVALID_FILE_ATTRIBUTES) << name;
    EXPECT_FALSE(NameCanBeTaken(name.c_str())) << name;
  }
  // The second start has no drawing yet: its files are empty.
  EXPECT_EQ(FileSize(work2.c_str()), 0);
  EXPECT_EQ(FileSize(copy2.c_str()), 0);
  // The first program's drawing was not touched by the second start.
  EXPECT_EQ(FileSize(work1.c_str()), 1981);
  DeleteFileA(work1.c_str());
  DeleteFileA(copy1.c_str());
}

TEST_F(CadFileTest, AnEmptyReservedWorkFileStartsANewDrawing) {
  EraseWorkFile();
  EraseCopyBuffer();
  ASSERT_TRUE(StartDrawingModel());
  ASSERT_EQ(FileSize(WorkFileName), 0);
  ASSERT_TRUE(DrawingFileExists(WorkFileName));
  Header.grid_y = 1234;
  // An empty file holds no drawing: the start makes a new, header-only one.
  ASSERT_TRUE(PrepareWorkFile());
  EXPECT_EQ(FileSize(WorkFileName), 1981);
  EXPECT_TRUE(ReadAllRecords(WorkFileName).empty());
  std::vector<uint8_t> b = ReadBytes(WorkFileName);
  EXPECT_EQ(std::memcmp(b.data() + 1971, "\tEndOfHead", 10), 0);
  // The new drawing takes records at index 180 like any other.
  ASSERT_TRUE(AppendCircle(0, 0, 1, 10));
  EXPECT_EQ(ReadAllRecords(WorkFileName).size(), 3u);
  EXPECT_EQ(FileSize(WorkFileName), 1980 + 3 * 11);
  // A WorkFile that holds a drawing (one opened from the command line) is
  // kept: its header is read, not replaced.
  Header.grid_y = 1;
  ASSERT_TRUE(PrepareWorkFile());
  EXPECT_EQ(Header.grid_y, 1234);
  EXPECT_EQ(ReadAllRecords(WorkFileName).size(), 3u);
}

TEST_F(CadFileTest, IncludePlacesTurnsAndSelects) {
  ASSERT_TRUE(AppendLine(10000, 0, 20000, 0, 1));
  ASSERT_TRUE(AppendArc(0, 0, 1, 500, 0, 300));
  std::string path = TestPath("include.cad");
  ASSERT_TRUE(SaveDrawing(path.c_str()));
  ASSERT_TRUE(NewWorkFile());
  ASSERT_TRUE(AppendLine(1, 1, 2, 2, 1));
  ToggleNearestVertex(1, 1);
  ASSERT_TRUE(IncludeDrawing(path.c_str(), 10000, 0, 90));
  std::vector<CadRecord> r = ReadAllRecords(WorkFileName);
  ASSERT_EQ(r.size(), 3u + 3u + 5u);
  EXPECT_EQ(r[0].bytes[2], 0);  // the current drawing was unselected first
  EXPECT_EQ(RecInt(r[3], 3), 10000);
  EXPECT_EQ(RecInt(r[3], 7), 10000);
  EXPECT_EQ(r[3].bytes[2], 1);
  EXPECT_EQ(RecReal(r[7]), 90.0);
  EXPECT_EQ(RecReal(r[8]), 30.0);  // 300 + 90 taken to 0..360
  LastMessageCaption.clear();
  EXPECT_FALSE(IncludeDrawing(TestPath("nothing.cad").c_str(), 0, 0, 0));
  EXPECT_EQ(LastMessageCaption, "**** Cannot read File ****");
  // A damaged record refuses the whole file; the drawing gains nothing.
  std::vector<uint8_t> b = ReadBytes(path);
  b[1980 + 2 * 11 + 4] = 0;  // the line's line type
  std::string damaged = TestPath("include-bad.cad");
  WriteBytesTo(damaged, b);
  LastMessageCaption.clear();
  EXPECT_FALSE(IncludeDrawing(damaged.c_str(), 0, 0, 0));
  EXPECT_EQ(LastMessageCaption, "**** Cannot read File ****");
  EXPECT_EQ(ReadAllRecords(WorkFileName).size(), 11u);
  // The included file's header is not looked at.
  b = ReadBytes(path);
  b[1529] = 77;
  WriteBytesTo(damaged, b);
  EXPECT_TRUE(IncludeDrawing(damaged.c_str(), 0, 0, 0));
}

// Random and damaged files never crash the reader nor what reads the
// WorkFile afterwards; a file is either refused or opened.
TEST_F(CadFileTest, FuzzedFilesAreRefusedOrHandled) {
  ASSERT_TRUE(AppendLine(0, 0, 50000, 40000, 3));
  ASSERT_TRUE(AppendArc(20000, 20000, 4, 9000, 10, 200));
  ASSERT_TRUE(AppendText("Fuzz 0123", 1000, 2000, 15, 2, false));
  ASSERT_TRUE(AppendDimension(0, 0, 30000, 0, 15000, 5000, 1));
  ASSERT_TRUE(AppendCircle(5000, 5000, 1, 3000));
  std::string good = TestPath("fuzz-base.cad"), bad = TestPath("fuzz.cad");
  ASSERT_TRUE(SaveDrawing(good.c_str()));
  std::vector<uint8_t> base = ReadBytes(good);
  std::mt19937 rng(1234);
  int opened = 0;
  for (int round = 0; round < 150; round++) {
    std::vector<uint8_t> b;
    if (round % 3 == 0) {
      b.resize(rng() % 2400);
      for (uint8_t& v : b) v = (uint8_t)rng();
    } else {
      b = base;
      if (round % 3 == 1) b.resize(rng() % (b.size() + 1));
      int flips = 1 + rng() % 8;
      for (int i = 0; i < flips && b.size() > 1980; i++)
        b[1980 + rng() % (b.size() - 1980)] = (uint8_t)rng();
    }
    WriteBytesTo(bad, b);
    if (OpenDrawing(bad.c_str())) {
      opened++;
      SetView(-100000, -100000, 300000, 250000, 600, 500);
      RecordOutput();
      RedrawAll(nullptr, true, true, PEN_COPY);
      int32_t x = 1000, y = 1000, start = 0;
      uint8_t kind = 0;
      FindEntity(&x, &y, &start, &kind, -1);
      SelectEntities(0xFFFFFFFF, 0, 0, false, 1, 100000, 100000);
      DeleteSelected(nullptr);
      SetScreenWriters();
    }
  }
  EXPECT_GT(opened, 10);
}
