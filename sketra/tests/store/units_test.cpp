/*
 * Checks the conversions between typed text, inches, millimetres, pixels and the stored integer
 * units, 10000 to the inch, together with snapping, pattern matching, line type masks and the
 * start-up values. Parsing, formatting and grid snapping take their settings from the global
 * Header, so tests set the unit, decimals or grid before the calls. MatchPattern leaves its values
 * in the global MatchResult, which the next match writes again.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "sketra/store/cadfile.h"
#include "sketra/store/cadmain.h"
#include "sketra/tests/sketra_fixture.h"

using UnitsTest = SketraTest;

// A foot is 120000 units, so 5'-6-1/2 is 600000 + 60000 + 5000 = 665000. A leading minus covers
// the whole length, not just the feet. What cannot be used after a valid start is dropped: 5x
// reads as 5 inches and 1/0 as 1 inch.
TEST_F(UnitsTest, ParseLengthArchitect) {
  Header.unit = 0;
  struct Case {
    const char* text;
    int32_t units;
  } cases[] = {
      {"5'-6-1/2", 665000}, {"5'6-1/2", 665000}, {"6-1/2", 65000}, {"5'1/2", 605000},
      {"1/2", 5000},        {"5'6", 660000},     {"6\"", 60000},   {"5'", 600000},
      {"6", 60000},         {"-5'6", -660000},   {"1/0", 10000},   {"5x", 50000},
      {"-1/2", -5000},      {"abc", kLengthError},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLength(c.text), c.units) << c.text;
}

// Here the whole text has to fit: 1/0 is an error, although feet and inches take it as 1.
TEST_F(UnitsTest, ParseLengthMetricAndInches) {
  Header.unit = 2;
  EXPECT_EQ(ParseLength("25.4"), 10000);
  EXPECT_EQ(ParseLength("1\""), 10000);  // the mark makes it inches
  EXPECT_EQ(ParseLength("abc"), kLengthError);
  EXPECT_EQ(ParseLength("1/0"), kLengthError);
  EXPECT_EQ(ParseLength("1.2.3"), kLengthError);
  Header.unit = 1;
  EXPECT_EQ(ParseLength("1.5"), 15000);
  Header.unit = 4;
  EXPECT_EQ(ParseLength("1"), 393701);  // 393700.787.. to the nearest unit
}

// Lengths go to the nearest sixteenth and carry over: 11.99 is 191.84 sixteenths, rounded to 192,
// which is 12 inches and so 1'. Fractions are reduced, 8/16 to 1/2, and zero inches are left out
// after feet.
TEST_F(UnitsTest, FormatFeetInches) {
  struct Case {
    double inches;
    const char* text;
  } cases[] = {{0, "0\""},     {66.5, "5'-6-1/2\""}, {60, "5'"},        {6, "6\""},
               {0.5, "1/2\""}, {11.99, "1'"},        {-66, "-5'-6\""}, {0.0625, "1/16\""}};
  for (const Case& c : cases) EXPECT_EQ(FormatFeetInches(c.inches), c.text) << c.inches;
}

TEST_F(UnitsTest, FormatLengthUsesUnitAndDecimals) {
  Header.unit = 1;
  Header.decimals = 3;
  EXPECT_EQ(FormatLength(15000), "1.500");
  Header.unit = 2;
  Header.decimals = 2;
  EXPECT_EQ(FormatLength(10000), "25.40");
  // Decimals are still 2 here, but feet and inches are written with a fraction and do not use
  // them.
  Header.unit = 0;
  EXPECT_EQ(FormatLength(665000), "5'-6-1/2\"");
  EXPECT_EQ(FormatFixed(1.5, 3), "1.500");
}

// A tie goes to the even neighbour, unlike in SnapToGrid, where it goes outwards. 3.5 mm is no
// tie: 1377.95 goes up to 1378.
TEST_F(UnitsTest, ConversionsRoundHalfToEven) {
  EXPECT_EQ(InchesToUnits(0.15625), 1562);  // 1562.5
  EXPECT_EQ(InchesToUnits(0.00005), 0);      // 0.5
  EXPECT_EQ(InchesToUnits(0.00025), 2);      // 2.5
  EXPECT_EQ(MillimetresToUnits(3.5), 1378);
}

TEST_F(UnitsTest, MatchPatternFillsSlots) {
  const char* const pats[] = {"%g", ",", "%d", "%2A", "%c"};
  // The result counts the values filled, not the patterns: the comma has no slot, so five patterns
  // give 4. Slots are numbered from 1.
  EXPECT_EQ(MatchPattern(" 1.5 , 42 PD;", pats, 5), 4);
  EXPECT_DOUBLE_EQ(MatchResult[1].real, 1.5);
  EXPECT_EQ(MatchResult[2].integer, 42);
  EXPECT_EQ(MatchResult[3].text, "PD");
  EXPECT_EQ(MatchResult[4].text, ";");
  // A literal that does not fit stops the match; earlier slots stay.
  EXPECT_EQ(MatchPattern("7;", pats, 5), 1);
  EXPECT_EQ(MatchResult[2].text, "");
  // An integer beyond the 32-bit range is held at the nearer end of it.
  const char* const ints[] = {"%d", ",", "%d"};
  // Both numbers still count as matched, so the result does not tell the caller that a value was
  // cut.
  EXPECT_EQ(MatchPattern("-99999999999,99999999999", ints, 3), 2);
  EXPECT_EQ(MatchResult[1].integer, INT32_MIN);
  EXPECT_EQ(MatchResult[2].integer, INT32_MAX);
}

TEST_F(UnitsTest, SnapToGridGoesAwayFromOffsetAtHalf) {
  Header.SnapMode = 3;
  Header.grid_x = Header.grid_y = 5000;
  struct Case {
    int32_t in, out;
  } cases[] = {{2499, 0}, {2500, 5000}, {-2500, -5000}, {-2499, 0}, {7600, 10000}};
  for (const Case& c : cases) {
    int32_t x = c.in, y = c.in;
    SnapToGrid(&x, &y, true);
    EXPECT_EQ(x, c.out) << c.in;
    EXPECT_EQ(y, c.out) << c.in;
  }
  // 2600 would snap to 5000, so an unchanged value shows that the false argument, and later mode
  // 6, switch the grid off.
  int32_t x = 2600, y = 2600;
  SnapToGrid(&x, &y, false);
  EXPECT_EQ(x, 2600);
  Header.SnapMode = 6;
  SnapToGrid(&x, &y, true);
  EXPECT_EQ(x, 2600);
  Header.SnapMode = 3;
  Header.grid_x = 0;  // a spacing of 0 is taken as 1, in the header too
  SnapToGrid(&x, &y, true);
  EXPECT_EQ(Header.grid_x, 1);
  EXPECT_EQ(x, 2600);
}

// The result is the number of steps without its sign, 1 for -7500 too, while v keeps the sign. A
// step of 0 gives 7 for 7, as a step of 1 would.
TEST_F(UnitsTest, RoundToStepAndAngleSnap) {
  int32_t v = 7500;
  EXPECT_EQ(RoundToStep(&v, 15000), 1);
  EXPECT_EQ(v, 15000);
  v = -7500;
  EXPECT_EQ(RoundToStep(&v, 15000), 1);
  EXPECT_EQ(v, -15000);
  v = 7;
  EXPECT_EQ(RoundToStep(&v, 0), 7);

  // 7.4 and 7.5 degrees at distance 100000 from the base point.
  int32_t x = 99167, y = 12880;  // 7.40 degrees
  SnapToAngleStep(0, 0, &x, &y, 15);
  EXPECT_EQ(x, 100000);
  EXPECT_EQ(y, 0);
  x = 99144;
  y = 13053;  // 7.50 degrees
  SnapToAngleStep(0, 0, &x, &y, 15);
  EXPECT_NEAR(x, 96593, 1);  // the distance is kept: 99999.6 here
  EXPECT_NEAR(y, 25882, 1);
}

// Type numbers start at 1, so type 12 is at index 11. 0x0555 read from the other end is 0xAAA0; an
// empty mask is stored as all ones.
TEST_F(UnitsTest, LineTypeMaskReversesBits) {
  SetLineTypeMask(12, 0x0001);
  EXPECT_EQ(Header.line_types[11].mask, 0x8000);
  SetLineTypeMask(12, 0);
  EXPECT_EQ(Header.line_types[11].mask, 0xFFFF);
  SetLineTypeMask(12, 0x0555);
  EXPECT_EQ(Header.line_types[11].mask, 0xAAA0);
}

// 110000 units over 1100 pixels make 100 a pixel, so pixel 550 is 1000 + 55000. PixelToDrawingY
// returns y with its sign turned, hence the minus; row 0 is the top, -5000 + 85000 = 80000.
TEST_F(UnitsTest, PixelToDrawing) {
  SetView(1000, -5000, 110000, 85000, 1100, 850);
  EXPECT_EQ(PixelToDrawingX(0), 1000);
  EXPECT_EQ(PixelToDrawingX(550), 56000);
  EXPECT_EQ(-PixelToDrawingY(850), -5000);
  EXPECT_EQ(-PixelToDrawingY(0), 80000);
}

TEST_F(UnitsTest, StartUpValues) {
  EXPECT_EQ(CurrentDrawingName, "noname.cad");
  EXPECT_EQ(SavedSnapMode, 3);
  EXPECT_EQ(FractionDenominator, 16);
  // Header default 120000, then the line module's own start width.
  EXPECT_EQ(Header.views[0].zoom, 125000.0);
  EXPECT_EQ(Header.views[1].zoom, 120000.0);
  // Negative because views keep the centre's y with its sign turned, as PixelToDrawingY returns
  // it.
  EXPECT_EQ(Header.views[0].cy, -42500);
  EXPECT_EQ(ReverseVideo, 1);
}
