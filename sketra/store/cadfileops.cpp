/*
 * Moves whole drawings between named files, the WorkFile and the LastExitFile, and keeps the
 * global Header in step. Opening runs CheckDrawingFile, copies to a temporary, renames that over
 * the WorkFile, then rereads the header and applies the settings; UndoLastExit takes the same path
 * from the LastExitFile. Saving goes the other way: Header is written to the WorkFile, then the
 * records that are not deleted are packed into a temporary, which is renamed over the target.
 * IncludeDrawing instead appends another file's records, moved and turned, to the current WorkFile
 * and takes no header from it.
 */
#include "sketra/store/cadfileops.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadselect.h"

#include <windows.h>

// Replaces just the first 1981 bytes of an open file. The last of them, byte 1980, is also the
// first byte of record 180, so in a new file the header has to go in before the records.
static bool WriteHeaderAt0(FILE* f) {
  uint8_t block[kHeaderSize];
  EncodeHeader(Header, block);
  return std::fseek(f, 0, SEEK_SET) == 0 &&
         WriteBytes(f, block, kHeaderSize) == (size_t)kHeaderSize;
}

bool WriteHeaderToWorkFile() {
  // This mode keeps the records behind the header and fails when the WorkFile is missing; one
  // starting with w would empty the file.
  FILE* f = std::fopen(WorkFileName, "r+b");
  if (!f) return false;
  bool ok = WriteHeaderAt0(f);
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

static bool ReadHeaderFrom(const char* name, CadHeader* h) {
  FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  uint8_t block[kHeaderSize];
  bool ok = std::fread(block, 1, kHeaderSize, f) == (size_t)kHeaderSize;
  std::fclose(f);
  if (ok) DecodeHeader(block, h);
  return ok;
}

bool ReadHeaderFromWorkFile() {
  // A short read need not set errno, so clearing it first keeps an older error out of the reported
  // text.
  errno = 0;
  if (ReadHeaderFrom(WorkFileName, &Header)) return true;
  ReportWorkFileError("Cannot read");
  return false;
}

bool DrawingFileExists(const char* name) {
  FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool CopyDrawingFile(const char* source, const char* target) {
  FILE* in = std::fopen(source, "rb");
  if (!in) return false;
  // Opening empties the target at once, and a later failure leaves it partial, which is why
  // ReplaceWorkFileFrom copies to a temporary.
  FILE* out = std::fopen(target, "wb");
  if (!out) {
    std::fclose(in);
    return false;
  }
  bool ok = true;
  char buf[2048];
  for (;;) {
    size_t n = std::fread(buf, 1, sizeof buf, in);
    if (n == 0) {
      // Zero bytes mean either the end or a read error; without ferror a source cut short would
      // pass as a full copy.
      if (std::ferror(in)) ok = false;
      break;
    }
    if (WriteBytes(out, buf, n) != n) {
      ReportFailure("NO DISK SPACE AVAILABLE OR DISK ERROR");
      ok = false;
      break;
    }
  }
  std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

// ---- checks of a drawing file -------------------------------------------

static bool Fail(std::string* reason, const std::string& why) {
  *reason = why;
  return false;
}

static bool CheckHeader(const CadHeader& h, std::string* reason) {
  if (h.line_type < 1 || h.line_type > kLineTypes) return Fail(reason, "bad current line type");
  if (h.text_size < 1 || h.text_size > 5) return Fail(reason, "bad current text size");
  if (h.SnapMode > 7) return Fail(reason, "bad snap mode");
  if (h.unit > 5) return Fail(reason, "bad unit of measure");
  if (h.decimals < 0 || h.decimals > 5) return Fail(reason, "bad number of decimals");
  if (!std::isfinite(h.scale) || !(h.scale >= kMinScale)) return Fail(reason, "bad drawing scale");
  if (!std::isfinite(h.views[0].zoom) || !(h.views[0].zoom > 0))
    return Fail(reason, "bad view width");
  for (int i = 0; i < kLineTypes; i++) {
    const LineTypeEntry& e = h.line_types[i];
    // A count above 6 would run past the six entries of pos, while a period of 0 is accepted as a
    // solid line.
    if (e.period < 0 || e.count < 0 || e.count > 6)
      return Fail(reason, "bad line type " + std::to_string(i + 1));
  }
  return true;
}

static bool CheckRecord(const CadRecord& r, std::string* reason, int32_t at) {
  const uint8_t t = RecType(r);
  const uint8_t kind = r.bytes[4];
  bool ok = true;
  switch (t) {
    case REC_VERTEX: {
      // Widening to 64 bits matters for the lowest 32-bit value, whose absolute value does not fit
      // in 32 bits.
      int64_t x = RecInt(r, 3), y = RecInt(r, 7);
      ok = std::llabs(x) <= kCoordinateLimit && std::llabs(y) <= kCoordinateLimit;
      break;
    }
    case REC_TEXT: ok = r.bytes[2] <= 8; break;
    case REC_ANGLE: {
      // Stored angles lie in 0..360; far outside, the dash layout of an arc
      // would never end.
      double a = RecReal(r);
      ok = a >= -360 && a <= 720;
      break;
    }
    case REC_VALUE: ok = std::fabs(RecReal(r)) <= 2147483647.0; break;  // NaN fails
    case REC_ARROW:
    case REC_ARC:
    case REC_LINE:
    // Only 1 to 32 have an entry at line_types[n - 1]; 0 or 33 would fall outside the table.
    case REC_CIRCLE: ok = kind >= 1 && kind <= kLineTypes; break;
    case REC_TEXTEND: ok = kind >= 1 && kind <= 5; break;
    default: break;
  }
  if (!ok) return Fail(reason, "bad record " + std::to_string(at));
  return true;
}

bool CheckDrawingFile(const char* name, bool check_header, std::string* reason) {
  TRecordFile rf = {};
  if (!OpenRecordFile(&rf, name, RF_READ)) return Fail(reason, "cannot read the file");
  std::fseek(rf.f, 0, SEEK_END);
  long len = std::ftell(rf.f);
  bool ok = true;
  // ftell gives -1 on failure, so an unknown length is refused here as well.
  if (len < kHeaderSize) {
    ok = Fail(reason, "the file is shorter than a drawing header");
  } else {
    uint8_t block[kHeaderSize];
    CadHeader h = {};
    std::fseek(rf.f, 0, SEEK_SET);
    if (std::fread(block, 1, kHeaderSize, rf.f) != (size_t)kHeaderSize) {
      ok = Fail(reason, "cannot read the header");
    } else {
      DecodeHeader(block, &h);
      ok = !check_header || CheckHeader(h, reason);
    }
    // The header was read straight through rf.f, past the index kept in rf, so the scan has to be
    // positioned anew. After each read rf.pos is the next record, hence the pos - 1 in the
    // message.
    if (ok && ScanFromStart(&rf)) {
      CadRecord r = {};
      while (ok && ReadNextRecord(&rf, &r)) ok = CheckRecord(r, reason, rf.pos - 1);
    }
  }
  CloseRecordFile(&rf);
  return ok;
}

// ---- the WorkFile ---------------------------------------------------------

bool NewWorkFile() {
  errno = 0;
  // Whatever the WorkFile held is dropped, and the new file starts with Header as it stands in
  // memory, not with fresh defaults.
  FILE* f = std::fopen(WorkFileName, "w+b");
  if (!f) {
    ReportWorkFileError("Cannot create");
    return false;
  }
  bool ok = WriteHeaderAt0(f);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) ReportWorkFileError("Cannot write");
  return ok;
}

// The start-up leaves the WorkFile in place but empty, so its being there
// does not mean it holds a drawing: only a file with something in it (a
// drawing opened or made before this point) is read.
bool WorkFileHoldsDrawing() {
  WIN32_FILE_ATTRIBUTE_DATA a = {};
  if (!GetFileAttributesExA(WorkFileName, GetFileExInfoStandard, &a)) return false;
  return a.nFileSizeLow != 0 || a.nFileSizeHigh != 0;
}

bool PrepareWorkFile() {
  bool ok = WorkFileHoldsDrawing() ? ReadHeaderFromWorkFile() : NewWorkFile();
  // This runs after a failure too, and then works from the Header already in memory.
  ApplyDrawingSettings();
  return ok;
}

// Replaces the WorkFile by a checked copy of a drawing file, through a
// temporary beside it, so that a refused file or a failed copy leaves the
// current drawing untouched.
static bool ReplaceWorkFileFrom(const char* source, const char* what) {
  std::string reason;
  if (!CheckDrawingFile(source, true, &reason)) {
    ShowMessage((std::string("Cannot open ") + what + ": " + reason).c_str(), "Error");
    return false;
  }
  std::string temp = std::string(WorkFileName) + "~";
  if (!CopyDrawingFile(source, temp.c_str()) ||
      !MoveFileExA(temp.c_str(), WorkFileName, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(temp.c_str());
    ShowMessage((std::string("Cannot copy ") + what + " into the working file").c_str(), "Error");
    return false;
  }
  if (!ReadHeaderFromWorkFile()) return false;
  ApplyDrawingSettings();
  return true;
}

bool OpenDrawing(const char* name) {
  std::string previous = CurrentDrawingName;
  CurrentDrawingName = name;
  // A name with no file behind it stays in CurrentDrawingName, without a message, and the WorkFile
  // is not touched.
  if (!DrawingFileExists(name)) return false;
  if (!ReplaceWorkFileFrom(name, name)) {
    // A refused file does not become the name a later Save writes to.
    CurrentDrawingName = previous;
    return false;
  }
  return true;
}

// A temporary name in the folder of the target, so that the final rename
// stays on one volume.
static bool TempNameBeside(const char* target, char out[MAX_PATH]) {
  std::string dir = target;
  size_t cut = dir.find_last_of("\\/");
  dir = cut == std::string::npos ? "." : dir.substr(0, cut + 1);
  // With 0 as the unique number the system creates an empty file under the name it picks, so
  // SaveDrawing has to delete it when it gives up.
  return GetTempFileNameA(dir.c_str(), "SKE", 0, out) != 0;
}

bool SaveDrawing(const char* name) {
  CurrentDrawingName = name;
  if (!WriteHeaderToWorkFile()) return false;
  TRecordFile work = {};
  if (!OpenRecordFile(&work, WorkFileName, RF_READ)) return false;
  char temp[MAX_PATH] = {};
  if (!TempNameBeside(name, temp)) {
    CloseRecordFile(&work);
    return false;
  }
  TRecordFile out = {};
  bool ok = OpenRecordFile(&out, temp, RF_CREATE) && WriteHeaderAt0(out.f);
  // Counts written records only, which closes the gaps: if record 181 is deleted, record 182 is
  // saved at 181. The WorkFile itself keeps its deleted records.
  int32_t at = kFirstRecord;
  if (ok && ScanFromStart(&work)) {
    CadRecord r = {};
    while (ok && ReadNextRecord(&work, &r))
      if (RecType(r) != REC_DELETED) ok = WriteRecordAt(&out, at++, r);
  }
  if (ok && std::fflush(out.f) != 0) ok = false;
  CloseRecordFile(&work);
  // CloseRecordFile returns nothing, so the file is closed directly to learn of a failed last
  // write before the rename below replaces the old drawing.
  if (out.f && std::fclose(out.f) != 0) ok = false;
  out.f = nullptr;
  if (ok) ok = MoveFileExA(temp, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) DeleteFileA(temp);
  return ok;
}

void EraseWorkFile() { DeleteFileA(WorkFileName); }
void EraseCopyBuffer() { DeleteFileA(CopyBufferName); }

// The LastExitFile keeps its fixed name so that the next run finds it; the
// temporary folder is shared with other programs, so a file of that name is
// replaced, and read back, only when it is a drawing of this program's.
static bool LastExitIsOurs() {
  std::string reason;
  return CheckDrawingFile(LastExitFileName, false, &reason);
}

bool KeepWorkFileForUndo() {
  if (DrawingFileExists(LastExitFileName) && !LastExitIsOurs()) {
    std::string text = std::string("The drawing is kept in ") + WorkFileName + ": " + LastExitFileName +
                       " is not a drawing of this program and is left as it is.";
    ShowMessage(text.c_str(), "Warning");
    return false;
  }
  // MoveFileA does not overwrite, so the previous LastExitFile has to go first; if it cannot be
  // deleted, the move fails and the WorkFile stays.
  DeleteFileA(LastExitFileName);
  return MoveFileA(WorkFileName, LastExitFileName) != 0;
}

bool UndoLastExit() {
  if (!DrawingFileExists(LastExitFileName) || !LastExitIsOurs()) return false;
  return ReplaceWorkFileFrom(LastExitFileName, "the drawing of the last exit");
}

bool IncludeDrawing(const char* name, int32_t x, int32_t y, double angle) {
  SetAllSelection(0);
  std::string reason;
  TRecordFile in = {};
  if (!CheckDrawingFile(name, false, &reason) || !OpenRecordFile(&in, name, RF_READ)) {
    ShowMessage("Error", "**** Cannot read File ****");
    return false;
  }
  TRecordFile work = {};
  if (!OpenRecordFile(&work, WorkFileName, RF_UPDATE)) {
    ReportFailure(kRewriteFailed);
    CloseRecordFile(&in);
    return false;
  }
  bool ok = true;
  // The division drops the remainder, so a WorkFile holding just a header gives 1981 / 11 = 180,
  // the first record index. With three records it is 2013 bytes long and gives 183, the next free
  // index.
  int32_t at = RecordCount(&work);
  if (at < 0 || !ScanFromStart(&in)) ok = false;
  CadRecord r = {};
  while (ok && ReadNextRecord(&in, &r)) {
    if (RecType(r) == REC_VERTEX) {
      // The included drawing's origin lands on (x, y), which is also the centre of the turn. The
      // sum is made in double because two 32-bit coordinates can add up to more than 32 bits hold;
      // RealToInt32 then refuses a result out of range.
      double px = (double)x + RecInt(r, 3), py = (double)y + RecInt(r, 7);
      RotatePoint(&px, &py, angle, x, y);
      int32_t nx = 0, ny = 0;
      if (!RealToInt32(&nx, px) || !RealToInt32(&ny, py)) {
        ReportFailure(kRewriteFailed);
        ok = false;
        break;
      }
      SetRecInt(&r, 3, nx);
      SetRecInt(&r, 7, ny);
      r.bytes[2] = 1;
    } else if (RecType(r) == REC_ANGLE) {
      // Stored angles do not follow from the vertices, so they are turned by the same amount.
      SetRecReal(&r, AddAngles(RecReal(r), angle));
    }
    if (!WriteRecordAt(&work, at++, r)) {
      ReportFailure(kRewriteFailed);
      ok = false;
    }
  }
  CloseRecordFile(&work);
  CloseRecordFile(&in);
  return ok;
}
