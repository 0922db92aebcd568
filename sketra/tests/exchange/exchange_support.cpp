/*
 * Gives the exchange tests both ends of an export or import. An exported file is read as text,
 * split into lines, paired into groups of code and value, and gathered into entities that tests
 * query by code. In the other direction, records are appended to the work file to make a drawing,
 * or read from it and folded back into polylines and circles. Both of these work on WorkFileName,
 * so a test needs an open drawing first.
 */
#include "sketra/tests/exchange/exchange_support.h"

#include <cstdio>

#include "sketra/display/CirData.h"
#include "sketra/display/LdimData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/TextData.h"
#include "sketra/tests/sketra_fixture.h"

std::string ReadText(const std::string& name) {
  std::vector<uint8_t> b = ReadBytes(name);
  return std::string(b.begin(), b.end());
}

// An unterminated last line is marked so that it cannot pass for a proper one: "A\r\nB" gives "A"
// and "B<no CR LF>". A final CR LF adds no empty line.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      out.push_back(text.substr(at));
      out.back().append("<no CR LF>");
      break;
    }
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// Codes are compared with their padding, so "  8" matches and "8" does not. An empty result may
// also be an empty value; Has tells the two apart.
std::string DxfEntity::Value(const char* code) const {
  for (const DxfGroup& g : groups)
    if (g.first == code) return g.second;
  return "";
}

bool DxfEntity::Has(const char* code) const {
  for (const DxfGroup& g : groups)
    if (g.first == code) return true;
  return false;
}

std::vector<std::string> DxfEntity::Values(const char* code) const {
  std::vector<std::string> out;
  for (const DxfGroup& g : groups)
    if (g.first == code) out.push_back(g.second);
  return out;
}

// The entities between the group (2, name) and the next "  0" ENDSEC or
// ENDTAB.
static std::vector<DxfEntity> EntitiesAfter(const std::vector<std::string>& lines,
                                            const char* name) {
  std::vector<DxfEntity> out;
  size_t i = 0;
  while (i + 1 < lines.size() && !(lines[i] == "  2" && lines[i + 1] == name)) i += 2;
  // Codes stand at even indexes, so both loops step by two. When the name is not found, i is
  // already at the end and the result is empty.
  for (i += 2; i + 1 < lines.size(); i += 2) {
    const std::string &code = lines[i], &value = lines[i + 1];
    if (code == "  0") {
      if (value == "ENDSEC" || value == "ENDTAB") break;
      out.push_back(DxfEntity{value, {}});
    } else if (!out.empty()) {
      // Groups before the first "  0" belong to no entity and are dropped, as the " 70" group at
      // the head of the LTYPE table is.
      out.back().groups.push_back({code, value});
    }
  }
  return out;
}

std::vector<DxfEntity> DxfEntities(const std::vector<std::string>& lines) {
  return EntitiesAfter(lines, "ENTITIES");
}

std::vector<DxfEntity> DxfLineTypes(const std::vector<std::string>& lines) {
  return EntitiesAfter(lines, "LTYPE");
}

int CountKind(const std::vector<DxfEntity>& e, const char* kind, const char* layer) {
  int n = 0;
  for (const DxfEntity& x : e)
    if (x.kind == kind && (!layer || x.Value("  8") == layer)) n++;
  return n;
}

std::vector<StoredPolyline> StoredPolylines() {
  std::vector<StoredPolyline> out;
  StoredPolyline cur = {};
  for (const CadRecord& r : ReadAllRecords(WorkFileName)) {
    if (RecType(r) == REC_VERTEX) {
      cur.v.push_back({RecInt(r, 3), RecInt(r, 7)});
    } else if (IsClosingType(RecType(r))) {
      if (RecType(r) == REC_LINE) {
        cur.type = r.bytes[4];
        out.push_back(cur);
      }
      // Cleared after a closing record of any type, or the vertices of an arc would run into the
      // next line.
      cur = {};
    }
  }
  return out;
}

// Nothing is cleared between entities: a circle's own vertex and radius come before its closing
// record and overwrite what earlier entities left.
std::vector<StoredCircle> StoredCircles() {
  std::vector<StoredCircle> out;
  StoredCircle cur = {};
  for (const CadRecord& r : ReadAllRecords(WorkFileName)) {
    if (RecType(r) == REC_VERTEX) cur.x = RecInt(r, 3), cur.y = RecInt(r, 7);
    if (RecType(r) == REC_VALUE) cur.r = RecReal(r);
    if (RecType(r) == REC_CIRCLE) out.push_back(cur);
  }
  return out;
}

void AppendTypedLine(const std::vector<std::pair<int32_t, int32_t>>& v, uint8_t type,
                     int16_t width) {
  std::vector<CadRecord> recs;
  for (const auto& p : v) recs.push_back(MakeVertex(p.first, p.second, 0));
  // The count includes the closing record itself: three vertices give 4. It is stored in one byte,
  // which limits a line to 254 vertices.
  recs.push_back(MakeClosing(REC_LINE, (uint8_t)(v.size() + 1), type, width));
  ASSERT_TRUE(AppendRecords(WorkFileName, recs.data(), (int)recs.size()));
}

// Takes the tip first, while AppendArrow takes the tail first.
void AppendTypedArrow(int32_t tip_x, int32_t tip_y, int32_t tail_x, int32_t tail_y,
                      uint8_t type) {
  CadRecord recs[3] = {MakeVertex(tip_x, tip_y, 0), MakeVertex(tail_x, tail_y, 0),
                       MakeClosing(REC_ARROW, 3, type, 0)};
  ASSERT_TRUE(AppendRecords(WorkFileName, recs, 3));
}

void AppendEveryKind() {
  for (int t = 1; t <= 11; t++) {
    int32_t y = 5000 + t * 5000;
    AppendTypedLine({{5000, y}, {45000, y}, {50000, y + 3000}}, (uint8_t)t, t == 11 ? 120 : 0);
    ASSERT_TRUE(AppendArc(70000, y, (uint8_t)t, 2000, 30, 300));
  }
  ASSERT_TRUE(AppendCircle(90000, 20000, 1, 8000));
  ASSERT_TRUE(AppendCircle(90000, 50000, 4, 5000));
  // The literal of the third text is split after \xF1 because a hex escape takes in all hex digits
  // that follow, here the 0 of "0.5".
  for (int k = 1; k <= 5; k++)
    ASSERT_TRUE(AppendText(k == 3 ? "45\xF8 \xF1" "0.5" : "Sketra 123", 60000, 60000 + k * 4000,
                           k * 10.0, (uint8_t)k, false));
  ASSERT_TRUE(AppendArrow(10000, 70000, 30000, 75000));
  AppendTypedArrow(40000, 70000, 55000, 80000, 3);
  ASSERT_TRUE(AppendDimension(10000, 80000, 40000, 80000, 25000, 84000, DIM_HORIZONTAL));
  ASSERT_TRUE(AppendDimension(80000, 60000, 80000, 80000, 85000, 70000, DIM_VERTICAL));
  ASSERT_TRUE(AppendDimension(60000, 5000, 80000, 15000, 72000, 5000, DIM_ALIGNED));
}
