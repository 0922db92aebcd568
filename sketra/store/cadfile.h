// cadfile: the drawing file and the working file.
//
// Owns the in-memory CadHeader (`Header`, the store of every drawing
// setting), the names of the three temporary files, and the EntityBuffer
// (`Ent`), the one current entity that a pass over the records gathers.
// Promises:
//  - a ".cad" file and the WorkFile share one layout: the 1981-byte header,
//    then 11-byte records, record k at byte 11*k, the first drawing record
//    at index 180 (byte 1980, over the header's last byte);
//  - the header and the records are written and read field by field,
//    little-endian, so the layout does not depend on the compiler;
//  - the drawing is never held in memory: every pass opens the record file,
//    reads it once and closes it again (TRecordFile).
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int kHeaderSize = 1981;
constexpr int kRecordSize = 11;
constexpr int32_t kFirstRecord = 180;
constexpr int kViewSlots = 17;
constexpr int kLineTypes = 32;
constexpr int kMaxVertices = 256;

enum : uint8_t {
  REC_DELETED = 0,
  REC_VERTEX = 1,
  REC_ANGLE = 2,
  REC_VALUE = 3,
  REC_TEXT = 4,
  REC_ARROW = 5,
  REC_ARC = 6,
  REC_LINE = 7,
  REC_DIMENSION = 8,
  REC_TEXTEND = 9,
  REC_CIRCLE = 19,
};

bool IsClosingType(uint8_t type);

struct ViewSlot {
  double zoom;  // ViewZoom: visible width in InternalUnits
  int32_t cx;   // ViewCentreX
  int32_t cy;   // ViewCentreY, stored negated
};

struct LineTypeEntry {
  int32_t period;  // 0 = solid
  int32_t width;   // pen width in InternalUnits
  int16_t count;   // pattern positions used, 0..6
  int32_t pos[6];
  uint16_t mask;   // screen on/off mask
};

// A pattern is laid out along a line or arc only when its period is at least
// kMinLinePeriod units and the length holds at most kMaxLinePeriods periods;
// otherwise the line or arc is drawn solid, so that no drawing of one element
// runs for long whatever the drawing file holds.
// The farthest a stored point lies from the origin on either axis: within
// it, the geometry drawn around a point (dimension lines, extension lines,
// arrows) stays inside the range of a coordinate.
constexpr int32_t kCoordinateLimit = 1200000000;
// The least drawing scale: at it the largest sheet (46.811 inches) still
// measures well inside the range of a coordinate.
constexpr double kMinScale = 0.0005;
constexpr double kMinLinePeriod = 10;
constexpr double kMaxLinePeriods = 10000;
inline bool PatternTooFine(double period, double length) {
  return !(period >= kMinLinePeriod) || length / period > kMaxLinePeriods;
}

struct CadHeader {
  double version;
  int32_t EntityStamp;
  double unit_size;
  uint8_t reserved20[8];
  uint8_t line_type;      // current line type of new lines, arcs, circles
  uint8_t text_size;      // current text size class 1..5
  uint8_t SnapMode;
  uint8_t grid_shown;
  int32_t grid_x, grid_y;
  int32_t grid_off_x, grid_off_y;
  ViewSlot views[kViewSlots];
  LineTypeEntry line_types[kLineTypes];  // line type n is line_types[n - 1]
  int32_t text_heights[5];
  int32_t reserved1492;
  uint8_t reserved1496[8];
  int32_t grid_work[2];
  int32_t extent[4];  // min x, min y, max x, max y
  uint8_t text_slant;
  uint8_t unit;       // unit of measure 0..5
  int16_t decimals;
  double scale;
  uint8_t paper;
  uint8_t dim_aligned;
  int32_t paper_x, paper_y;
  uint8_t portrait;
  uint8_t slashed_zero;
  uint8_t fast_display;
  uint8_t print_fit;
  uint8_t reserved1554[417];
  char end_marker[10];
};

extern CadHeader Header;

// View slot 0 is the current view.
inline double& ViewZoom() { return Header.views[0].zoom; }

void SetHeaderDefaults(CadHeader* h);
void EncodeHeader(const CadHeader& h, uint8_t out[kHeaderSize]);
void DecodeHeader(const uint8_t in[kHeaderSize], CadHeader* h);

struct CadRecord {
  uint8_t bytes[kRecordSize];
};
uint8_t RecType(const CadRecord& r);
int32_t RecInt(const CadRecord& r, int at);
double RecReal(const CadRecord& r);  // bytes 3..10
int16_t RecWord(const CadRecord& r, int at);
void SetRecInt(CadRecord* r, int at, int32_t v);
void SetRecReal(CadRecord* r, double v);
void SetRecWord(CadRecord* r, int at, int16_t v);
CadRecord MakeVertex(int32_t x, int32_t y, uint8_t mark);
CadRecord MakeReal(uint8_t type, double v);
CadRecord MakeClosing(uint8_t type, uint8_t count, uint8_t kind, int16_t width);

// An open file of fixed-size records.
struct TRecordFile {
  FILE* f;
  int32_t pos;       // index of the next record
  uint8_t writing;   // the last operation was a write
};
enum RecordFileMode { RF_UPDATE, RF_CREATE, RF_READ };
bool OpenRecordFile(TRecordFile* rf, const char* name, RecordFileMode mode);
void CloseRecordFile(TRecordFile* rf);
int32_t RecordCount(TRecordFile* rf);  // byte length / 11, remainder dropped
bool ReadRecordAt(TRecordFile* rf, int32_t index, CadRecord* buf);
bool ReadNextRecord(TRecordFile* rf, CadRecord* buf);
bool WriteRecordAt(TRecordFile* rf, int32_t index, const CadRecord& buf);
bool SeekRecord(TRecordFile* rf, int32_t index);
bool AppendRecords(const char* name, const CadRecord* recs, int n);
// Many appends to one file in a row (an import): from BeginAppendBatch to
// EndAppendBatch the file stays open and AppendRecords to it adds to its
// buffer, where each call would otherwise open, write and close it.  Nothing
// else may read or write the file meanwhile.  End flushes and closes it and
// says whether every append since Begin was written.
bool BeginAppendBatch(const char* name);
bool EndAppendBatch();
// Positions the file so that the next read delivers record 180.
bool ScanFromStart(TRecordFile* rf);
// Every write of the record layer fails once this many more have succeeded
// (negative: never).  Lets the tests fail a save or an append mid-way.
void SetWriteFaultAfter(int writes);
// fwrite through the fault countdown; every file writer of the store uses it.
size_t WriteBytes(FILE* f, const void* p, size_t n);

// The temporary files, fixed once at start-up.
extern char WorkFileName[260];
extern char CopyBufferName[260];
extern char LastExitFileName[260];
// Takes unique names for the WorkFile and the CopyBuffer by creating both
// (empty) and leaves them in place until the end of the run, so that no
// other program is given the same names; the LastExitFile name is fixed.
// The names change only when the call succeeds.
bool InitTempFiles();

constexpr const char* kAddRecordFailed = "CANNOT ADD RECORD DISK FULL OR ERROR ** SAVE NOW **";
constexpr const char* kRewriteFailed = "DISK FULL OR ERROR ** SAVE NOW **";
// Reports a failed write of the drawing on the standard output and in a
// message box.
void ReportFailure(const char* text);
// Reports that `what` ("Cannot create", "Cannot read" ...) the WorkFile
// failed, with the system's text for the error the failing call left.
void ReportWorkFileError(const char* what);
// Opens the WorkFile for a pass over the drawing.  A WorkFile that cannot be
// opened ends the pass with the system's text for the error; the report is
// given once until a pass opens the file again, so that the repaints behind
// the message box do not stack up boxes of their own.
bool OpenWorkFile(TRecordFile* rf, RecordFileMode mode);

// Vertex i (counting from 1) is at index i - 1.  A gathered list counts its
// vertices; a list handed to the line appenders counts vertices + 1.
struct VertexList {
  int32_t x[kMaxVertices];
  int32_t y[kMaxVertices];
  uint8_t mark[kMaxVertices];
  int16_t count;  // gathered lists: the vertices; appenders: vertices + 1
};

struct PickedEntity {
  uint8_t kind;
  int32_t index;
  int32_t v[10];
};

struct EntityBuffer {
  double angle1, angle2;
  double value;
  char text[256];
  int16_t text_len;
  VertexList verts;
  uint8_t reserved1;
  uint8_t has_selected;
  int32_t selected_count;
  uint8_t aux;
  uint8_t reserved2;
  PickedEntity picked;
  int16_t angle_count;
};

extern EntityBuffer Ent;
// The closing record that the current pass read last.
extern CadRecord LastClosing;

void ResetEntityBuffer();
// Gathers one data record into Ent (vertex limit 255 or 256).  Returns true
// for a closing record, which the caller acts on.
bool GatherRecord(const CadRecord& r, int vertex_limit);
