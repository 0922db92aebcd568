/*
 * Turns the drawing header and the fixed-size records into little-endian bytes and back, moves
 * records to and from files by index or by append, and gathers a run of records into one entity.
 * InitTempFiles must succeed first, since the passes open files by the global names it fills. An
 * entity arrives as vertices, angles, values and text followed by a closing record; GatherRecord
 * collects them in the shared Ent and returns true at the closing one. The caller then uses Ent
 * and calls ResetEntityBuffer before the next entity.
 */
#include "sketra/store/cadfile.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "sketra/store/cadmain.h"

CadHeader Header;
EntityBuffer Ent;
// Holds the record that ended the last gathered entity. ResetEntityBuffer leaves it alone, so it
// stays readable until the next closing record.
CadRecord LastClosing;
// All three names stay empty until InitTempFiles has obtained every one of them.
char WorkFileName[260];
char CopyBufferName[260];
char LastExitFileName[260];

bool IsClosingType(uint8_t t) {
  // The range test depends on the order of the REC_ constants: a type inserted between REC_ARROW
  // and REC_TEXTEND would count as closing.
  return (t >= REC_ARROW && t <= REC_TEXTEND) || t == REC_CIRCLE;
}

void SetHeaderDefaults(CadHeader* h) {
  *h = CadHeader{};
  h->version = 1.03;
  h->EntityStamp = 1;
  h->unit_size = 0.0001;
  h->line_type = 1;
  h->text_size = 2;
  h->SnapMode = 3;
  h->grid_shown = 1;
  h->grid_x = 5000;
  h->grid_y = 5000;
  for (ViewSlot& v : h->views) v = ViewSlot{120000.0, 55000, -42500};
  // Sets the first 16 entries only, not kLineTypes of them; further entries keep what CadHeader{}
  // gave them.
  for (int i = 0; i < 16; i++) h->line_types[i].mask = 0xFFFF;
  h->reserved1492 = 1;
  // The first pair is greater than the second, so read as low and high corners they enclose no
  // point.
  h->extent[0] = 32767;
  h->extent[1] = 32767;
  h->extent[2] = -32767;
  h->extent[3] = -32767;
  h->unit = 1;
  h->decimals = 3;
  h->scale = 1.0;
  h->paper = 1;
  // Ten bytes are the tab and the nine letters; the terminating zero is not stored.
  std::memcpy(h->end_marker, "\tEndOfHead", 10);
}

// ---- little-endian fields -------------------------------------------------

static void Put16(uint8_t* p, uint16_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}
static void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = (uint8_t)(v >> (8 * i));
}
static void PutF64(uint8_t* p, double d) {
  uint64_t v = 0;
  // Copying the bits avoids reading a double through an integer pointer, which the language does
  // not allow.
  std::memcpy(&v, &d, 8);
  for (int i = 0; i < 8; i++) p[i] = (uint8_t)(v >> (8 * i));
}
static uint16_t Get16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
static uint32_t Get32(const uint8_t* p) {
  // Each byte is widened to unsigned before the shift: a top byte of 0x80 or more, shifted by 24
  // as an int, would reach the sign bit.
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
static double GetF64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; i++) v |= (uint64_t)p[i] << (8 * i);
  double d = 0;
  std::memcpy(&d, &v, 8);
  return d;
}

// Fields go to fixed offsets one by one because the layout has no padding: EntityStamp takes bytes
// 8 to 11 and unit_size follows at 12, where a compiler would usually align the double to 16. An
// offset changed here must change in DecodeHeader too.
void EncodeHeader(const CadHeader& h, uint8_t o[kHeaderSize]) {
  std::memset(o, 0, kHeaderSize);
  PutF64(o + 0, h.version);
  Put32(o + 8, (uint32_t)h.EntityStamp);
  PutF64(o + 12, h.unit_size);
  std::memcpy(o + 20, h.reserved20, 8);
  o[28] = h.line_type;
  o[29] = h.text_size;
  o[30] = h.SnapMode;
  o[31] = h.grid_shown;
  Put32(o + 32, (uint32_t)h.grid_x);
  Put32(o + 36, (uint32_t)h.grid_y);
  Put32(o + 40, (uint32_t)h.grid_off_x);
  Put32(o + 44, (uint32_t)h.grid_off_y);
  for (int i = 0; i < kViewSlots; i++) {
    // A slot is 16 bytes: slot 2 starts at 80, with zoom at 80, cx at 88 and cy at 92.
    uint8_t* p = o + 48 + 16 * i;
    PutF64(p, h.views[i].zoom);
    Put32(p + 8, (uint32_t)h.views[i].cx);
    Put32(p + 12, (uint32_t)h.views[i].cy);
  }
  for (int i = 0; i < kLineTypes; i++) {
    // An entry is 36 bytes: entry 1 starts at 356, its pos[2] lies at 356 + 10 + 8 = 374 and its
    // mask at 390.
    uint8_t* p = o + 320 + 36 * i;
    const LineTypeEntry& e = h.line_types[i];
    Put32(p, (uint32_t)e.period);
    Put32(p + 4, (uint32_t)e.width);
    Put16(p + 8, (uint16_t)e.count);
    for (int k = 0; k < 6; k++) Put32(p + 10 + 4 * k, (uint32_t)e.pos[k]);
    Put16(p + 34, e.mask);
  }
  for (int i = 0; i < 5; i++) Put32(o + 1472 + 4 * i, (uint32_t)h.text_heights[i]);
  Put32(o + 1492, (uint32_t)h.reserved1492);
  std::memcpy(o + 1496, h.reserved1496, 8);
  Put32(o + 1504, (uint32_t)h.grid_work[0]);
  Put32(o + 1508, (uint32_t)h.grid_work[1]);
  for (int i = 0; i < 4; i++) Put32(o + 1512 + 4 * i, (uint32_t)h.extent[i]);
  o[1528] = h.text_slant;
  o[1529] = h.unit;
  Put16(o + 1530, (uint16_t)h.decimals);
  PutF64(o + 1532, h.scale);
  o[1540] = h.paper;
  o[1541] = h.dim_aligned;
  Put32(o + 1542, (uint32_t)h.paper_x);
  Put32(o + 1546, (uint32_t)h.paper_y);
  o[1550] = h.portrait;
  o[1551] = h.slashed_zero;
  o[1552] = h.fast_display;
  o[1553] = h.print_fit;
  // Reserved bytes are carried through both ways, so loading and saving a header keeps them.
  std::memcpy(o + 1554, h.reserved1554, 417);
  std::memcpy(o + 1971, h.end_marker, 10);
}

// There is no failure result: version and end marker are copied as they stand, for the caller to
// judge. The fields are built in a local and assigned to the target at the end.
void DecodeHeader(const uint8_t in[kHeaderSize], CadHeader* h) {
  CadHeader r = {};
  r.version = GetF64(in + 0);
  r.EntityStamp = (int32_t)Get32(in + 8);
  r.unit_size = GetF64(in + 12);
  std::memcpy(r.reserved20, in + 20, 8);
  r.line_type = in[28];
  r.text_size = in[29];
  r.SnapMode = in[30];
  r.grid_shown = in[31];
  r.grid_x = (int32_t)Get32(in + 32);
  r.grid_y = (int32_t)Get32(in + 36);
  r.grid_off_x = (int32_t)Get32(in + 40);
  r.grid_off_y = (int32_t)Get32(in + 44);
  for (int i = 0; i < kViewSlots; i++) {
    const uint8_t* p = in + 48 + 16 * i;
    r.views[i].zoom = GetF64(p);
    r.views[i].cx = (int32_t)Get32(p + 8);
    r.views[i].cy = (int32_t)Get32(p + 12);
  }
  for (int i = 0; i < kLineTypes; i++) {
    const uint8_t* p = in + 320 + 36 * i;
    LineTypeEntry& e = r.line_types[i];
    e.period = (int32_t)Get32(p);
    e.width = (int32_t)Get32(p + 4);
    // The cast restores the sign: stored 0xFFFF becomes -1.
    e.count = (int16_t)Get16(p + 8);
    for (int k = 0; k < 6; k++) e.pos[k] = (int32_t)Get32(p + 10 + 4 * k);
    e.mask = Get16(p + 34);
  }
  for (int i = 0; i < 5; i++) r.text_heights[i] = (int32_t)Get32(in + 1472 + 4 * i);
  r.reserved1492 = (int32_t)Get32(in + 1492);
  std::memcpy(r.reserved1496, in + 1496, 8);
  r.grid_work[0] = (int32_t)Get32(in + 1504);
  r.grid_work[1] = (int32_t)Get32(in + 1508);
  for (int i = 0; i < 4; i++) r.extent[i] = (int32_t)Get32(in + 1512 + 4 * i);
  r.text_slant = in[1528];
  r.unit = in[1529];
  r.decimals = (int16_t)Get16(in + 1530);
  r.scale = GetF64(in + 1532);
  r.paper = in[1540];
  r.dim_aligned = in[1541];
  r.paper_x = (int32_t)Get32(in + 1542);
  r.paper_y = (int32_t)Get32(in + 1546);
  r.portrait = in[1550];
  r.slashed_zero = in[1551];
  r.fast_display = in[1552];
  r.print_fit = in[1553];
  std::memcpy(r.reserved1554, in + 1554, 417);
  std::memcpy(r.end_marker, in + 1971, 10);
  *h = r;
}

// ---- records ----------------------------------------------------------------

uint8_t RecType(const CadRecord& r) { return r.bytes[1]; }
// The position is a byte offset in the record, not a field number: a vertex has x at 3 and y at 7,
// a closing record its stamp at 5.
int32_t RecInt(const CadRecord& r, int at) { return (int32_t)Get32(r.bytes + at); }
// A real fills bytes 3 to 10, the same bytes as a vertex's x and y, so check the type before
// reading.
double RecReal(const CadRecord& r) { return GetF64(r.bytes + 3); }
int16_t RecWord(const CadRecord& r, int at) { return (int16_t)Get16(r.bytes + at); }
void SetRecInt(CadRecord* r, int at, int32_t v) { Put32(r->bytes + at, (uint32_t)v); }
void SetRecReal(CadRecord* r, double v) { PutF64(r->bytes + 3, v); }
void SetRecWord(CadRecord* r, int at, int16_t v) { Put16(r->bytes + at, (uint16_t)v); }

CadRecord MakeVertex(int32_t x, int32_t y, uint8_t mark) {
  CadRecord r = {};
  r.bytes[1] = REC_VERTEX;
  // Only the value 1 counts as selected; GatherRecord turns every other mark into 0.
  r.bytes[2] = mark;
  SetRecInt(&r, 3, x);
  SetRecInt(&r, 7, y);
  return r;
}

CadRecord MakeReal(uint8_t type, double v) {
  CadRecord r = {};
  r.bytes[1] = type;
  SetRecReal(&r, v);
  return r;
}

CadRecord MakeClosing(uint8_t type, uint8_t count, uint8_t kind, int16_t width) {
  CadRecord r = {};
  r.bytes[1] = type;
  r.bytes[3] = count;
  r.bytes[4] = kind;
  // The stamp is the header's value at the time of the call; it is not advanced here.
  SetRecInt(&r, 5, Header.EntityStamp);
  SetRecWord(&r, 9, width);
  return r;
}

// ---- record files -------------------------------------------------------

static int g_write_fault = -1;

// Counts calls of WriteBytes, not bytes: 2 lets two calls through and fails every later one, 0
// fails at once, and a negative number turns the fault off.
void SetWriteFaultAfter(int writes) { g_write_fault = writes; }

size_t WriteBytes(FILE* f, const void* p, size_t n) {
  if (g_write_fault == 0) return 0;
  if (g_write_fault > 0) g_write_fault--;
  // An item size of 1 makes the result a byte count, which callers compare with the full length to
  // detect a short write.
  return std::fwrite(p, 1, n, f);
}

bool OpenRecordFile(TRecordFile* rf, const char* name, RecordFileMode mode) {
  *rf = TRecordFile{};
  // RF_CREATE empties an existing file; the other two modes need the file to exist.
  rf->f = std::fopen(name, mode == RF_CREATE ? "w+b" : mode == RF_READ ? "rb" : "r+b");
  return rf->f != nullptr;
}

void CloseRecordFile(TRecordFile* rf) {
  // The close result is not returned, so a writer that must know about late errors flushes first,
  // as AppendRecords does.
  if (rf->f) std::fclose(rf->f);
  rf->f = nullptr;
}

int32_t RecordCount(TRecordFile* rf) {
  if (std::fseek(rf->f, 0, SEEK_END) != 0) return -1;
  long len = std::ftell(rf->f);
  // The file is left at its end, so ReadNextRecord refuses to read until a positioned call sets
  // pos again.
  rf->writing = 0;
  rf->pos = -1;  // unknown until the next positioned access
  // Integer division leaves a torn last record out of the count.
  return len < 0 ? -1 : (int32_t)(len / kRecordSize);
}

bool SeekRecord(TRecordFile* rf, int32_t index) {
  if (index < 0 || std::fseek(rf->f, (long)index * kRecordSize, SEEK_SET) != 0) return false;
  rf->pos = index;
  rf->writing = 0;
  return true;
}

bool ReadRecordAt(TRecordFile* rf, int32_t index, CadRecord* buf) {
  if (!rf->f || !SeekRecord(rf, index)) return false;
  return ReadNextRecord(rf, buf);
}

bool ReadNextRecord(TRecordFile* rf, CadRecord* buf) {
  if (!rf->f || rf->pos < 0) return false;
  // A read after a write needs a positioning call in between.
  if (rf->writing && !SeekRecord(rf, rf->pos)) return false;
  // End of file, a partial record and a read error all give false, and pos does not advance.
  if (std::fread(buf->bytes, 1, kRecordSize, rf->f) != (size_t)kRecordSize) return false;
  rf->pos++;
  return true;
}

bool WriteRecordAt(TRecordFile* rf, int32_t index, const CadRecord& buf) {
  if (!rf->f || !SeekRecord(rf, index)) return false;
  // Set before the write, so that even after a failed write the next read repositions first.
  rf->writing = 1;
  if (WriteBytes(rf->f, buf.bytes, kRecordSize) != (size_t)kRecordSize) return false;
  rf->pos++;
  return true;
}

static FILE* BatchFile = nullptr;
static char BatchName[260];
static bool BatchWritten = true;

bool BeginAppendBatch(const char* name) {
  // Only one batch can be open. The result of an earlier one is dropped here, so a caller that
  // needs it must call EndAppendBatch itself.
  EndAppendBatch();
  FILE* f = std::fopen(name, "r+b");
  if (!f) return false;
  // Appends go after the last whole record, as AppendRecords puts them.
  long len = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : -1;
  if (len < 0 || std::fseek(f, len / kRecordSize * kRecordSize, SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
  BatchFile = f;
  std::snprintf(BatchName, sizeof BatchName, "%s", name);
  BatchWritten = true;
  return true;
}

bool EndAppendBatch() {
  if (!BatchFile) return true;
  // BatchWritten remembers a failure from any append in the batch, and the flush brings out errors
  // of data still buffered.
  bool ok = BatchWritten && std::fflush(BatchFile) == 0;
  if (std::fclose(BatchFile) != 0) ok = false;
  BatchFile = nullptr;
  return ok;
}

bool AppendRecords(const char* name, const CadRecord* recs, int n) {
  if (BatchFile && std::strcmp(name, BatchName) == 0) {
    // After one failed write the batch takes no more records, so none lands behind a damaged one.
    // Records accepted here may stay in the buffer until EndAppendBatch, unseen by other handles
    // on the file.
    for (int i = 0; BatchWritten && i < n; i++)
      if (WriteBytes(BatchFile, recs[i].bytes, kRecordSize) != (size_t)kRecordSize)
        BatchWritten = false;
    return BatchWritten;
  }
  TRecordFile rf = {};
  if (!OpenRecordFile(&rf, name, RF_UPDATE)) return false;
  int32_t at = RecordCount(&rf);
  bool ok = at >= 0;
  // With 40 whole records in the file, three new ones go to indexes 40, 41 and 42. A failure
  // midway leaves the earlier ones in place.
  for (int i = 0; ok && i < n; i++) ok = WriteRecordAt(&rf, at + i, recs[i]);
  if (std::fflush(rf.f) != 0) ok = false;
  CloseRecordFile(&rf);
  return ok;
}

bool ScanFromStart(TRecordFile* rf) {
  CadRecord skip = {};
  // Reading the record just before kFirstRecord leaves the position on the first one, ready for
  // ReadNextRecord; a file too short for that gives false.
  return ReadRecordAt(rf, kFirstRecord - 1, &skip);
}

// ---- temporary files ----------------------------------------------------

// GetTempFileNameA with unique number 0 picks a name by creating a file of
// that name that did not exist before: the name is ours only while the file
// is there.  The WorkFile and the CopyBuffer therefore stay on disk, empty
// until used, for the whole run (an empty WorkFile holds no drawing yet);
// were one deleted, a second program started at the same moment would be
// handed the same name and both would write one file.  The LastExitFile
// keeps one fixed name on purpose, so that the next run finds it.
bool InitTempFiles() {
  char dir[MAX_PATH + 1] = {};
  DWORD n = GetTempPathA(sizeof dir, dir);
  if (n == 0 || n > 255) return false;
  char work[260] = {}, copy[260] = {}, last[260] = {};
  if (GetTempFileNameA(dir, "SKETRA", 0, work) == 0) return false;
  // The program does not start without all three: give back only what this
  // call took (a failed call may leave another program's name in its buffer).
  if (GetTempFileNameA(dir, "SKETRA", 0, copy) == 0) {
    DeleteFileA(work);
    return false;
  }
  // A nonzero number only forms the name and creates no file, so a failure has just the other two
  // to delete.
  if (GetTempFileNameA(dir, "SKETRA", 3, last) == 0) {
    DeleteFileA(work);
    DeleteFileA(copy);
    return false;
  }
  // The globals are filled only after all three calls succeeded, so they never hold a partial set.
  std::memcpy(WorkFileName, work, sizeof work);
  std::memcpy(CopyBufferName, copy, sizeof copy);
  std::memcpy(LastExitFileName, last, sizeof last);
  return true;
}

void ReportFailure(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  // The program has no console window: the user reads the report in a box.
  ShowMessage(text, "Warning");
}

void ReportWorkFileError(const char* what) {
  // The reason is that of the last failed library call, so call this directly after the failure.
  int e = errno;  // before anything else can change it
  std::string text = std::string(what) + " the working file " + WorkFileName;
  if (e != 0) text += std::string(": ") + std::strerror(e);
  ShowMessage(text.c_str(), "Error");
}

bool OpenWorkFile(TRecordFile* rf, RecordFileMode mode) {
  // One box per run of failures: two failed opens, a success and another failure show two boxes,
  // not three.
  static bool told = false;
  if (OpenRecordFile(rf, WorkFileName, mode)) {
    told = false;
    return true;
  }
  if (!told) {
    told = true;
    ReportWorkFileError("Cannot open");
  }
  return false;
}

// ---- the entity buffer --------------------------------------------------

void ResetEntityBuffer() {
  PickedEntity keep = Ent.picked;  // the last pick stays readable after a pass
  Ent = EntityBuffer{};
  Ent.picked = keep;
}

bool GatherRecord(const CadRecord& r, int vertex_limit) {
  switch (RecType(r)) {
    case REC_VERTEX: {
      // Vertices past the limit are dropped and the entity still closes normally. The limit must
      // not exceed the size of the arrays in Ent.verts.
      if (Ent.verts.count >= vertex_limit) return false;
      int i = Ent.verts.count++;
      Ent.verts.x[i] = RecInt(r, 3);
      Ent.verts.y[i] = RecInt(r, 7);
      Ent.verts.mark[i] = r.bytes[2] == 1 ? 1 : 0;
      return false;
    }
    case REC_ANGLE:
      // Angle records fill angle1, angle2 and value in order of arrival, and a fourth is ignored.
      // An arc's start and end are thus told apart by order alone.
      if (Ent.angle_count < 3) {
        double v = RecReal(r);
        if (Ent.angle_count == 0) Ent.angle1 = v;
        else if (Ent.angle_count == 1) Ent.angle2 = v;
        else Ent.value = v;
        Ent.angle_count++;
      }
      return false;
    case REC_VALUE:
      Ent.value = RecReal(r);
      return false;
    case REC_TEXT: {
      // The length byte is capped at the 8 text bytes a record holds.
      int n = r.bytes[2] > 8 ? 8 : r.bytes[2];
      // A piece that does not fit is left out whole: at length 250, 8 more would make 258. The
      // terminating zero can fall on index 255.
      if (Ent.text_len + n <= 255) {
        std::memcpy(Ent.text + Ent.text_len, r.bytes + 3, n);
        Ent.text_len = (int16_t)(Ent.text_len + n);
        Ent.text[Ent.text_len] = 0;
      }
      return false;
    }
    default:
      // A record of an unknown type is skipped without ending the entity being gathered.
      if (!IsClosingType(RecType(r))) return false;
      LastClosing = r;
      return true;
  }
}
