#include "sketra/store/cadedit.h"

#include <cstdio>
#include <vector>

#include "sketra/display/CirData.h"
#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/display/WinMath.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"
#include "sketra/store/cadpass.h"
#include "sketra/store/cadselect.h"

namespace {

constexpr int kBlock = kPassBlock;

// Collects records and appends them to a record file in blocks.
struct Appender {
  FILE* f = nullptr;
  std::vector<CadRecord> pending;
  bool ok = true;
  explicit Appender(const char* name, bool fresh) {
    f = std::fopen(name, fresh ? "w+b" : "r+b");
    ok = f != nullptr;
    if (f && !fresh) {
      // Whole records only: a torn tail is overwritten.
      std::fseek(f, 0, SEEK_END);
      long size = std::ftell(f);
      ok = size >= 0 && std::fseek(f, size - size % kRecordSize, SEEK_SET) == 0;
    }
  }
  void Add(const CadRecord& r) {
    pending.push_back(r);
    if (pending.size() >= (size_t)kBlock) Flush();
  }
  void Flush() {
    if (ok && !pending.empty() &&
        WriteBytes(f, pending.data(), pending.size() * kRecordSize) != pending.size() * kRecordSize)
      ok = false;
    pending.clear();
  }
  bool Close() {
    Flush();
    if (f && std::fclose(f) != 0) ok = false;
    f = nullptr;
    return ok;
  }
  ~Appender() { Close(); }
};

bool IsVertex(const CadRecord& r) { return RecType(r) == REC_VERTEX; }
bool Selected(const CadRecord& r) { return IsVertex(r) && r.bytes[2] == 1; }

void SetPoint(CadRecord* r, int32_t x, int32_t y) {
  SetRecInt(r, 3, x);
  SetRecInt(r, 7, y);
}

// A vertex turned about a centre, or scaled from it, in whole units.
struct PointMap {
  virtual ~PointMap() = default;
  virtual bool Map(int32_t x, int32_t y, int32_t* nx, int32_t* ny) const = 0;
};

struct Turn : PointMap {
  double cx, cy, angle;
  Turn(double x, double y, double a) : cx(x), cy(y), angle(a) {}
  bool Map(int32_t x, int32_t y, int32_t* nx, int32_t* ny) const override {
    double px = x, py = y;
    RotatePoint(&px, &py, angle, cx, cy);
    return RealToInt32(nx, px) && RealToInt32(ny, py);
  }
};

struct Grow : PointMap {
  double cx, cy, factor;
  Grow(double x, double y, double f) : cx(x), cy(y), factor(f) {}
  bool Map(int32_t x, int32_t y, int32_t* nx, int32_t* ny) const override {
    return RealToInt32(nx, cx + factor * (x - cx)) && RealToInt32(ny, cy + factor * (y - cy));
  }
};

// True when every selected vertex of the WorkFile maps into range.
bool SelectionMaps(const PointMap& m) {
  bool in_range = true;
  EachRecord(WorkFileName, false, [&](CadRecord& r) {
    int32_t x = 0, y = 0;
    if (in_range && Selected(r) && !m.Map(RecInt(r, 3), RecInt(r, 7), &x, &y)) in_range = false;
    return false;
  });
  if (!in_range) ShowMessage(kCoordinateOutOfRange, "Warning");
  return in_range;
}

}  // namespace

void MoveSelection(int32_t dx, int32_t dy) {
  bool ok = EachRecord(WorkFileName, true, [&](CadRecord& r) {
    if (!Selected(r)) return false;
    SetPoint(&r, (int32_t)((uint32_t)RecInt(r, 3) + (uint32_t)dx),
             (int32_t)((uint32_t)RecInt(r, 7) + (uint32_t)dy));
    return true;
  });
  if (!ok) ReportFailure(kRewriteFailed);
}

void MirrorSelection(int axis, int32_t mirror_x, int32_t mirror_y) {
  // The angle records after a mirrored vertex: one (a text's rotation) is
  // mirrored in place; two (an arc's start and end) also change places, so
  // that the arc still runs counter-clockwise from its start to its end.
  bool flag = false;
  CadRecord* waiting = nullptr;  // the first angle record, kept in the block
  double waiting_angle = 0;
  auto mirrored = [axis](double a) { return AddAngles(axis == 0 ? 180 - a : 360 - a, 0); };
  auto settle = [&]() {
    if (waiting) SetRecReal(waiting, waiting_angle);
    waiting = nullptr;
  };
  bool ok = true;
  FILE* f = std::fopen(WorkFileName, "r+b");
  if (!f) return;
  std::vector<CadRecord> block(kBlock);
  long at = (long)kFirstRecord * kRecordSize;
  for (;;) {
    if (std::fseek(f, at, SEEK_SET) != 0) break;
    size_t n = std::fread(block.data(), kRecordSize, kBlock, f);
    if (n == 0) break;
    for (size_t i = 0; i < n; i++) {
      CadRecord& r = block[i];
      uint8_t t = RecType(r);
      if (t == REC_VERTEX) {
        settle();
        if (r.bytes[2] == 1) {
          flag = true;
          if (axis == 0) SetRecInt(&r, 3, (int32_t)(2 * (int64_t)mirror_x - RecInt(r, 3)));
          else SetRecInt(&r, 7, (int32_t)(2 * (int64_t)mirror_y - RecInt(r, 7)));
        }
      } else if (t == REC_ANGLE && flag) {
        double a = mirrored(RecReal(r));
        if (!waiting) {
          waiting = &r;
          waiting_angle = a;
        } else {
          SetRecReal(&r, waiting_angle);
          SetRecReal(waiting, a);
          waiting = nullptr;
        }
      } else {
        settle();
        flag = false;
      }
    }
    // An angle record that ends a full block may have its partner in the
    // next one: it is read again at the start of that block.
    size_t done = n;
    bool full = n == (size_t)kBlock;
    if (waiting && full) done = (size_t)(waiting - block.data());
    else settle();
    waiting = nullptr;
    if (std::fseek(f, at, SEEK_SET) != 0 ||
        WriteBytes(f, block.data(), done * kRecordSize) != done * kRecordSize) {
      ok = false;
      break;
    }
    at += (long)done * kRecordSize;
    if (!full) break;
  }
  if (std::fclose(f) != 0) ok = false;
  if (!ok) ReportFailure(kRewriteFailed);
}

bool RotateSelection(int32_t cx, int32_t cy, double angle) {
  Turn m(cx, cy, angle);
  if (!SelectionMaps(m)) return false;
  bool flag = false;
  bool ok = EachRecord(WorkFileName, true, [&](CadRecord& r) {
    uint8_t t = RecType(r);
    if (t == REC_VERTEX && r.bytes[2] == 1) {
      int32_t x = 0, y = 0;
      m.Map(RecInt(r, 3), RecInt(r, 7), &x, &y);
      SetPoint(&r, x, y);
      flag = true;
      return true;
    }
    if (t == REC_ANGLE && flag) {
      SetRecReal(&r, AddAngles(RecReal(r), angle));
      return true;
    }
    if (t != REC_VERTEX) flag = false;
    return false;
  });
  if (!ok) ReportFailure(kRewriteFailed);
  return ok;
}

bool ScaleSelection(int32_t cx, int32_t cy, double factor) {
  Grow m(cx, cy, factor);
  if (!SelectionMaps(m)) return false;
  bool flag = false;
  bool ok = EachRecord(WorkFileName, true, [&](CadRecord& r) {
    uint8_t t = RecType(r);
    if (t == REC_VERTEX && r.bytes[2] == 1) {
      int32_t x = 0, y = 0;
      m.Map(RecInt(r, 3), RecInt(r, 7), &x, &y);
      SetPoint(&r, x, y);
      flag = true;
      return true;
    }
    if (t == REC_VALUE && flag) {
      SetRecReal(&r, RecReal(r) * factor);
      return true;
    }
    if (t != REC_VERTEX && t != REC_ANGLE) flag = false;
    return false;
  });
  if (!ok) ReportFailure(kRewriteFailed);
  return ok;
}

void SetSelectionLineType(uint8_t type) {
  bool selected = false;
  bool ok = EachRecord(WorkFileName, true, [&](CadRecord& r) {
    uint8_t t = RecType(r);
    if (Selected(r)) selected = true;
    if (!IsClosingType(t)) return false;
    bool change = selected && (t == REC_ARROW || t == REC_ARC || t == REC_LINE || t == REC_CIRCLE);
    selected = false;
    if (change) r.bytes[4] = type;
    return change;
  });
  if (!ok) ReportFailure(kRewriteFailed);
}

bool CopySelectionToBuffer(bool unselect) {
  Appender out(CopyBufferName, true);
  std::vector<CadRecord> entity;
  bool selected = false;
  bool read = EachRecord(WorkFileName, false, [&](CadRecord& r) {
    uint8_t t = RecType(r);
    if (t >= REC_VERTEX && t <= REC_TEXT) {
      if (entity.size() < 255) entity.push_back(r);
      else entity.back() = r;
      if (Selected(r)) selected = true;
    } else if (IsClosingType(t)) {
      if (entity.size() < 255) entity.push_back(r);
      else entity.back() = r;
      if (selected)
        for (const CadRecord& e : entity) out.Add(e);
      entity.clear();
      selected = false;
    }
    return false;
  });
  bool ok = out.Close() && read;
  if (!ok) ReportFailure(kAddRecordFailed);
  if (unselect) SetAllSelection(0);
  return ok;
}

namespace {

// Appends the CopyBuffer `copies` times to the WorkFile, reading it from its
// start for each copy; `place` changes each record of copy k (vertices and
// angles) and may refuse it (a coordinate out of range).
template <typename Place>
void AppendCopies(int32_t copies, Place place) {
  if (copies <= 0) return;
  FILE* in = std::fopen(CopyBufferName, "rb");
  if (!in) {
    ReportFailure(kAddRecordFailed);
    return;
  }
  Appender out(WorkFileName, false);
  std::vector<CadRecord> block(kBlock);
  bool ok = out.ok;
  for (int32_t k = 0; ok && k < copies; k++) {
    if (std::fseek(in, 0, SEEK_SET) != 0) ok = false;
    size_t n = 0;
    while (ok && (n = std::fread(block.data(), kRecordSize, kBlock, in)) > 0) {
      for (size_t i = 0; ok && i < n; i++) {
        CadRecord r = block[i];
        if (!place(k, &r)) ok = false;
        else out.Add(r);
      }
      if (n < (size_t)kBlock) break;
    }
  }
  std::fclose(in);
  if (!out.Close() || !ok) ReportFailure(kAddRecordFailed);
}

bool Shift(CadRecord* r, int64_t dx, int64_t dy) {
  if (!IsVertex(*r)) return true;
  int64_t x = RecInt(*r, 3) + dx, y = RecInt(*r, 7) + dy;
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
  SetPoint(r, (int32_t)x, (int32_t)y);
  return true;
}

}  // namespace

void CopySelection(int32_t dx, int32_t dy) {
  if (!CopySelectionToBuffer(true)) return;
  AppendCopies(1, [&](int32_t, CadRecord* r) { return Shift(r, dx, dy); });
}

void ArraySelection(int32_t dx, int32_t dy, int32_t count_x, int32_t count_y) {
  if (!CopySelectionToBuffer(true)) return;
  if (count_x <= 0 || count_y <= 0) return;
  // Copy k is column k / count_y, row k % count_y, the source (0, 0) left out.
  AppendCopies(count_x * count_y - 1, [&](int32_t k, CadRecord* r) {
    int32_t i = (k + 1) / count_y, j = (k + 1) % count_y;
    return Shift(r, (int64_t)i * dx, (int64_t)j * dy);
  });
}

void PolarArraySelection(int32_t cx, int32_t cy, int32_t count, double step) {
  // The copies are made of what the CopyBuffer holds, so that is what is
  // checked: every vertex in it at every angle, in one pass over the
  // buffer, before the selection is let go or a copy is written.
  if (!CopySelectionToBuffer(false)) return;
  bool in_range = true;
  bool read = EachRecord(
      CopyBufferName, false,
      [&](CadRecord& r) {
        int32_t x = 0, y = 0;
        for (int32_t k = 1; in_range && IsVertex(r) && k <= count; k++)
          in_range = Turn(cx, cy, k * step).Map(RecInt(r, 3), RecInt(r, 7), &x, &y);
        return false;
      },
      0);
  if (!read) {
    ReportFailure(kAddRecordFailed);
    return;
  }
  if (!in_range) {
    ShowMessage(kCoordinateOutOfRange, "Warning");
    return;
  }
  SetAllSelection(0);
  AppendCopies(count, [&](int32_t k, CadRecord* r) {
    double a = (k + 1) * step;
    if (RecType(*r) == REC_ANGLE) SetRecReal(r, AddAngles(RecReal(*r), a));
    if (!IsVertex(*r)) return true;
    int32_t x = 0, y = 0;
    if (!Turn(cx, cy, a).Map(RecInt(*r, 3), RecInt(*r, 7), &x, &y)) return false;
    SetPoint(r, x, y);
    return true;
  });
}

void SimplifySelection(TCanvas* canvas) {
  if (!CopySelectionToBuffer(false)) return;
  // The simpler entities are appended as the buffer is read: the buffer is
  // read whole first, entity by entity, so the appenders may open the
  // WorkFile between entities.
  FILE* in = std::fopen(CopyBufferName, "rb");
  if (!in) return;
  ResetEntityBuffer();
  CadRecord r = {};
  while (std::fread(r.bytes, 1, kRecordSize, in) == (size_t)kRecordSize) {
    if (!GatherRecord(r, kMaxVertices)) continue;
    const VertexList& v = Ent.verts;
    VertexList chain = v;
    chain.count = (int16_t)(v.count + 1);  // the appenders' count
    uint8_t type = r.bytes[4];
    switch (RecType(r)) {
      case REC_ARROW:
        if (v.count >= 2) AppendArrow(v.x[1], v.y[1], v.x[0], v.y[0]);
        if (v.count > 2) {
          VertexList rest = {};
          for (int i = 1; i < v.count; i++) rest.x[i - 1] = v.x[i], rest.y[i - 1] = v.y[i];
          rest.count = v.count;  // v.count - 1 vertices, + 1
          AppendVertexChain(rest, 2, false);
        }
        break;
      case REC_LINE: AppendVertexChain(chain, type, false); break;
      case REC_ARC:
        if (v.count == 1) AppendArc(v.x[0], v.y[0], type, Ent.value, Ent.angle1, Ent.angle2);
        break;
      case REC_CIRCLE:
        if (v.count == 1) AppendCircle(v.x[0], v.y[0], type, Ent.value);
        break;
      case REC_TEXTEND:
        if (v.count == 1) AppendText(Ent.text, v.x[0], v.y[0], Ent.angle1, type, false);
        break;
      case REC_DIMENSION: ExplodeDimension(canvas); break;
      default: break;
    }
    ResetEntityBuffer();
  }
  std::fclose(in);
  DeleteSelected(canvas);
}
