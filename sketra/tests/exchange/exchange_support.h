// Helpers of the exchange tests: files read back as text, DXF groups and
// entities, drawings made through the store's own appenders.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sketra/store/cadfile.h"
#include "sketra/store/cadfileops.h"

std::string ReadText(const std::string& name);
// The lines of a CR LF text (the last line ends with CR LF too).
std::vector<std::string> CrLfLines(const std::string& text);

typedef std::pair<std::string, std::string> DxfGroup;
struct DxfEntity {
  std::string kind;  // the value of its "  0" group
  std::vector<DxfGroup> groups;  // the groups after it
  // The value of the first group with the code, or "" when there is none.
  std::string Value(const char* code) const;
  bool Has(const char* code) const;
  std::vector<std::string> Values(const char* code) const;
};
// The entities of the ENTITIES section, or of the LTYPE table.
std::vector<DxfEntity> DxfEntities(const std::vector<std::string>& lines);
std::vector<DxfEntity> DxfLineTypes(const std::vector<std::string>& lines);
int CountKind(const std::vector<DxfEntity>& e, const char* kind, const char* layer = nullptr);

// One polyline of the WorkFile as the import or the appenders left it.
struct StoredPolyline {
  std::vector<std::pair<int32_t, int32_t>> v;
  uint8_t type;
};
std::vector<StoredPolyline> StoredPolylines();
struct StoredCircle {
  int32_t x, y;
  double r;
};
std::vector<StoredCircle> StoredCircles();

// A line entity with the closing record's type and width as given.
void AppendTypedLine(const std::vector<std::pair<int32_t, int32_t>>& v, uint8_t type,
                     int16_t width);
void AppendTypedArrow(int32_t tip_x, int32_t tip_y, int32_t tail_x, int32_t tail_y, uint8_t type);
// A drawing with every kind of entity and every line type, for the checks
// by independent readers.
void AppendEveryKind();
