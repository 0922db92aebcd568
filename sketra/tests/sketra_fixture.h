// Shared test support: a fresh model with an empty WorkFile, a known view,
// and recording writers for the two output slots.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"

struct RecordedSegment {
  int16_t width;
  double x1, y1, x2, y2;
};
struct RecordedText {
  std::string text;
  int32_t cx, cy;
  double angle;
  uint8_t type;
};
extern std::vector<RecordedSegment> Segments;
extern std::vector<RecordedText> Texts;

// The visible window: world x from left, world y from bottom, the given
// size, on a device of pw x ph pixels.
void SetView(int32_t left, int32_t bottom, int32_t width, int32_t height, uint16_t pw,
             uint16_t ph);
void RecordOutput();  // both slots record into Segments / Texts

std::vector<CadRecord> ReadAllRecords(const char* name);  // from index 180
std::vector<uint8_t> ReadBytes(const std::string& name);
void WriteBytesTo(const std::string& name, const std::vector<uint8_t>& bytes);
std::string TestPath(const std::string& leaf);  // in the test's working folder

class SketraTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
