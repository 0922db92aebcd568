/*
 * Converts lengths between InternalUnits of 0.0001 inch and the unit of measure in Header.unit, as
 * numbers and as text, and snaps points and angles. Typed text goes to ParseLength, which tries
 * one form after another with MatchPattern and reads the numbers from the shared MatchResult, so a
 * trial overwrites the one before it; FormatLength goes the opposite way. Grid snapping takes its
 * steps from Header, and the pixel conversions take the visible area from ScreenWindow.
 * StartDrawingModel gives Header and the settings their starting values and reserves the temporary
 * files, so it has to run before the rest is used.
 */
#include "sketra/store/cadmain.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sketra/display/CirData.h"
#include "sketra/display/LineData.h"
#include "sketra/display/WinMath.h"
#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"
#include "sketra/store/cadselect.h"

// Indexed by Header.unit, so the order has to match the cases in LengthToUnits and FormatLength.
const char* const UnitCaptions[6] = {
    "Architect (Feet/Inches)", "Engineering (Inches)", "Metric  (milimeters)",
    "Metric (centimeters)",    "Metric (Meters)",      "Metric (Kilometers)"};

// FormatFeetInches counts in sixteenths whatever stands here, so another value would print a wrong
// fraction.
int32_t FractionDenominator = 16;
std::string CurrentDrawingName = "noname.cad";
uint8_t SavedSnapMode = 3;
// StartDrawingModel sets these again from a table of its own, so a new starting value has to go
// into both.
double DimSizeInches[7] = {0.125, 0.025, 0.25, 0.062, 0.437, 0.062, 0.125};
uint8_t UndoEnabled = 0;
uint8_t IconBarShown = 1;
// Slots 1 to 10 are used and slot 0 stays free, so the count MatchPattern returns is also the
// number of the last filled slot.
MatchSlot MatchResult[11];

TMessageShower MessageShower = nullptr;
std::string LastMessageText, LastMessageCaption;

void ShowMessage(const char* text, const char* caption) {
  // Both texts are kept before the call, so the last message can be read back even while
  // MessageShower is null.
  LastMessageText = text;
  LastMessageCaption = caption;
  if (MessageShower) MessageShower(text, caption);
}

// ---- conversions ----------------------------------------------------------

// The factors of the units table, not recomputed from 25.4.
static const double kUnitsPerMm = 393.7007874016;
static const double kUnitsPerCm = 3937.007874016;
static const double kUnitsPerM = 393700.7874016;
static const double kUnitsPerKm = 393700787.4016;

int32_t InchesToUnits(double inches) { return RoundEvenI32(inches * 10000); }
double UnitsToInches(int32_t units) { return units * 0.0001; }
// For 25.4 the product lies a hair above 10000, and the rounding brings it to exactly one inch.
int32_t MillimetresToUnits(double v) { return RoundEvenI32(v * kUnitsPerMm); }
int32_t CentimetresToUnits(double v) { return RoundEvenI32(v * kUnitsPerCm); }
int32_t MetresToUnits(double v) { return RoundEvenI32(v * kUnitsPerM); }
int32_t KilometresToUnits(double v) { return RoundEvenI32(v * kUnitsPerKm); }
double UnitsToMillimetres(double u) { return u * 0.00254; }
double UnitsToCentimetres(double u) { return u * 0.000254; }
double UnitsToMetres(double u) { return u * 0.00000254; }
double UnitsToKilometres(double u) { return u * 0.00000000254; }

int32_t LengthToUnits(double value) {
  switch (Header.unit) {
    case 2: return MillimetresToUnits(value);
    case 3: return CentimetresToUnits(value);
    case 4: return MetresToUnits(value);
    case 5: return KilometresToUnits(value);
    // Units 0 and 1 both take a plain number as inches, so 1.5 gives 15000.
    default: return InchesToUnits(value);
  }
}

// ---- formatting -----------------------------------------------------------

static void Keep40(std::string* s) {
  if (s->size() > 40) s->resize(40);
}

std::string FormatFixed(double value, int decimals) {
  char buf[64];
  // Precision is held to 0..15, and snprintf cuts a very large value to the 63 characters that fit
  // instead of running past the buffer.
  std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals > 15 ? 15 : decimals, value);
  return buf;
}

std::string FormatFeetInches(double x) {
  // Zero has no feet, inches or fraction, so the steps below would build an empty text for it.
  if (x == 0) return "0\"";
  bool negative = x < 0;
  double ax = std::fabs(x);
  double whole = std::trunc(ax);
  int64_t feet = (int64_t)std::trunc(ax / 12);
  int64_t inches = (int64_t)whole % 12;
  int64_t sixteenths = (int64_t)RoundEven((ax - whole) * 16);
  // Rounding can fill up a whole inch, and that inch a whole foot: 11.99 has 15.84 sixteenths,
  // which round to 16, so 11 inches become 12 and the result is 1' rather than 11-16/16".
  if (sixteenths == 16) {
    sixteenths = 0;
    inches++;
    if (inches == 12) {
      inches = 0;
      feet++;
    }
  }
  std::string s = negative ? "-" : "";
  if (feet != 0) {
    s += std::to_string(feet) + "'";
    if (inches != 0 || sixteenths != 0) s += "-";
    Keep40(&s);
  }
  if (inches != 0) {
    s += std::to_string(inches);
    Keep40(&s);
  }
  int64_t den = FractionDenominator;
  // Reduces the fraction: 8/16 ends as 1/2, so 30.5 inches read 2'-6-1/2". With no sixteenths the
  // denominator halves down to 1, and the test after the loop then leaves the fraction out.
  while (sixteenths % 2 == 0 && den % 2 == 0 && den > 0) {
    sixteenths /= 2;
    den /= 2;
  }
  if (den > 1) {
    if (inches != 0) s += "-";
    s += std::to_string(sixteenths) + "/" + std::to_string(den) + "\"";
  } else if (inches != 0) {
    s += "\"";
  }
  Keep40(&s);
  return s;
}

std::string FormatLength(double length) {
  if (Header.unit == 0) return FormatFeetInches(length * 0.0001);
  double v = 0;
  switch (Header.unit) {
    case 1: v = length * 0.0001; break;
    case 2: v = UnitsToMillimetres(length); break;
    case 3: v = UnitsToCentimetres(length); break;
    case 4: v = UnitsToMetres(length); break;
    case 5: v = UnitsToKilometres(length); break;
    default: v = 0; break;
  }
  // In unit 2 with two decimals, 10000 units become 25.4 and print as 25.40. Feet and inches have
  // returned earlier and ignore the decimals.
  return FormatFixed(v, Header.decimals);
}

// ---- parsing --------------------------------------------------------------

// A whole text as a real number, as the reader of typed numbers takes it.
static bool ReadReal(const std::string& t, double* v) {
  if (t.empty()) return false;
  const char* s = t.c_str();
  char* end = nullptr;
  double d = std::strtod(s, &end);
  // The number has to reach the end of the text, so a trailing blank fails and callers trim first.
  // A value too large for a double comes back as infinity and is refused.
  if (end == s || *end != 0 || !std::isfinite(d)) return false;
  // strtod also takes hex, "inf" and exponents; a typed length is digits,
  // points and a sign only.
  for (const char* p = s; *p; p++)
    if (!(*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9') || *p == 'e' ||
          *p == 'E' || *p == ' '))
      return false;
  *v = d;
  return true;
}

bool HasFootOrInchMark(const std::string& t) {
  return t.find('"') != std::string::npos || t.find('\'') != std::string::npos;
}

static void TrimBlanks(std::string* s) {
  // The comparisons below go through unsigned char because a plain char may be signed, and letters
  // beyond ASCII would then count as blanks.
  size_t a = 0, b = s->size();
  while (a < b && (unsigned char)(*s)[a] <= ' ') a++;
  while (b > a && (unsigned char)(*s)[b - 1] <= ' ') b--;
  *s = s->substr(a, b - a);
}

static size_t NumberRun(const std::string& s, bool points) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') i++;
  size_t digits = i;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || (points && s[i] == '.'))) i++;
  // A lone minus sign gives 0, that is, no number. Several points are let through here, as in
  // 1.2.3, and left for ReadReal to refuse.
  return i == digits ? 0 : i;
}

int MatchPattern(const std::string& input, const char* const* patterns, int count) {
  // Results of the previous call are lost here, so a caller has to use them before it matches
  // again.
  for (int i = 1; i <= 10; i++) MatchResult[i] = MatchSlot{};
  std::string rest = input;
  int slot = 1;
  for (int p = 0; p < count; p++) {
    TrimBlanks(&rest);
    const char* pat = patterns[p];
    if (pat[0] != '%') {
      size_t n = std::strlen(pat);
      if (rest.compare(0, n, pat) != 0) break;
      rest.erase(0, n);
      continue;
    }
    if (slot > 10) break;
    MatchSlot& r = MatchResult[slot];
    if (std::strcmp(pat, "%g") == 0 || std::strcmp(pat, "%d") == 0) {
      bool real = pat[1] == 'g';
      size_t n = NumberRun(rest, real);
      if (n == 0) break;
      r.text = rest.substr(0, n);
      double v = 0;
      if (!ReadReal(r.text, &v)) break;
      // The value is clamped before the cast, since converting a double outside the 32-bit range
      // is undefined; 3000000000 becomes 2147483647.
      if (real) r.real = v;
      else if (v >= 2147483647.0) r.integer = INT32_MAX;
      else if (v <= -2147483648.0) r.integer = INT32_MIN;
      else r.integer = (int32_t)v;
      slot++;
      rest.erase(0, n);
    } else if (std::strcmp(pat, "%2A") == 0) {
      size_t n = 0;
      while (n < rest.size() && ((rest[n] >= 'A' && rest[n] <= 'Z') || (rest[n] >= 'a' && rest[n] <= 'z'))) n++;
      r.text = rest.substr(0, n);
      slot++;
      rest.erase(0, n);
    } else if (std::strcmp(pat, "%c") == 0 || std::strcmp(pat, "%1s") == 0) {
      // At the end of the text this still fills a slot, with an empty string, so ParseLength
      // compares the character as well as the count.
      r.text = rest.substr(0, 1);
      slot++;
      if (!rest.empty()) rest.erase(0, 1);
    }
  }
  // Literals are not counted, and a mismatch ends the loop. A full count therefore proves that the
  // literals between the numbers matched too, but says nothing about text left over after the last
  // pattern.
  return slot - 1;
}

// The later parts of a feet-and-inches length are added to a positive first
// part and subtracted from a negative one.
static int32_t BySign(double a, int32_t first, int32_t later) {
  // For -5'6 the first part is -600000 and the later one 60000, giving -660000; plain addition
  // would shorten the length to -540000.
  return a >= 0 ? first + later : first - later;
}

int32_t ParseLength(const std::string& text) {
  // A foot or inch mark overrides a metric unit: in unit 2, 25.4 and 1" both give 10000.
  if (Header.unit != 0 && !HasFootOrInchMark(text)) {
    std::string t = text;
    TrimBlanks(&t);
    double v = 0;
    if (!ReadReal(t, &v)) return kLengthError;
    return LengthToUnits(v);
  }
  // The forms are tried from long to short, because leftover text does not fail a match: the plain
  // form alone would read 3-1/2 as 3. The form with '- comes before its twin, which would take
  // that dash as a minus sign.
  static const char* const feet_dash_frac[] = {"%g", "'-", "%g", "-", "%g", "/", "%g"};
  static const char* const feet_frac_plain[] = {"%g", "'", "%g", "-", "%g", "/", "%g"};
  static const char* const inch_frac[] = {"%g", "-", "%g", "/", "%g"};
  static const char* const feet_frac[] = {"%g", "'", "%g", "/", "%g"};
  static const char* const frac[] = {"%g", "/", "%g"};
  static const char* const feet_inch[] = {"%g", "'", "%g"};
  static const char* const mark[] = {"%g", "%1s"};
  static const char* const plain[] = {"%g"};
  auto f = [](int i) { return MatchResult[i].real; };
  for (auto list : {feet_dash_frac, feet_frac_plain}) {
    // All four numbers must be there, and the denominator must be positive, as it divides below.
    // The text 2'-6-1/2 gives 240000 + 60000 + 5000 = 305000.
    if (MatchPattern(text, list, 7) == 4 && f(4) > 0)
      return BySign(f(1), InchesToUnits(f(1) * 12),
                    InchesToUnits(f(2)) + InchesToUnits(f(3) / f(4)));
  }
  if (MatchPattern(text, inch_frac, 5) == 3 && f(3) > 0)
    return BySign(f(1), InchesToUnits(f(1)), InchesToUnits(f(2) / f(3)));
  if (MatchPattern(text, feet_frac, 5) == 3 && f(3) > 0)
    return BySign(f(1), InchesToUnits(f(1) * 12), InchesToUnits(f(2) / f(3)));
  if (MatchPattern(text, frac, 3) == 2 && f(2) > 0)
    return f(1) >= 0 ? InchesToUnits(f(1) / f(2)) : -InchesToUnits(std::fabs(f(1)) / f(2));
  if (MatchPattern(text, feet_inch, 3) == 2)
    return BySign(f(1), InchesToUnits(f(1) * 12), InchesToUnits(f(2)));
  if (MatchPattern(text, mark, 2) == 2) {
    if (MatchResult[2].text == "\"") return InchesToUnits(f(1));
    if (MatchResult[2].text == "'") return InchesToUnits(f(1) * 12);
  }
  if (MatchPattern(text, plain, 1) == 1) return InchesToUnits(f(1));
  return kLengthError;
}

// ---- snapping -------------------------------------------------------------

static int32_t SnapAxis(int32_t v, int32_t s, int32_t o) {
  // Half a step is added to the distance from the grid offset before the truncating division, with
  // negative distances mirrored so that both sides round alike. With v = 127, step 50 and offset
  // 2, the distance 125 becomes 150 and the result 152. The step must be above 0, which SnapToGrid
  // sees to.
  int64_t h = (int64_t)RoundEven(s / 2.0);
  int64_t d = (int64_t)v - o;
  if (d > 0) d = (d + h) / s * s;
  else d = -((-d + h) / s) * s;
  int64_t r = d + o;
  return r > INT32_MAX ? INT32_MAX : r < INT32_MIN ? INT32_MIN : (int32_t)r;
}

void SnapToGrid(int32_t* x, int32_t* y, bool enabled) {
  if (Header.SnapMode != 3 || !enabled) return;
  // A step of zero or less would break the division in SnapAxis; the corrected step stays in
  // Header.
  if (Header.grid_x <= 0) Header.grid_x = 1;
  if (Header.grid_y <= 0) Header.grid_y = 1;
  *x = SnapAxis(*x, Header.grid_x, Header.grid_off_x);
  *y = SnapAxis(*y, Header.grid_y, Header.grid_off_y);
}

int32_t RoundToStep(int32_t* value, int32_t step) {
  int64_t div = step > 0 ? step : 1;
  // Rounds the magnitude and puts the sign back afterwards: -130 with step 50 gives (130 + 25) /
  // 50 = 3, so the value becomes -150 and the unsigned count 3 is returned.
  int64_t half = step / 2;
  int64_t mag = *value < 0 ? -(int64_t)*value : *value;
  int64_t n = (mag + half) / div;
  // Only a negative step, whose half is negative too, can bring the count below zero.
  if (n < 0) n = 0;
  int64_t r = n * div;
  *value = (int32_t)(*value < 0 ? -r : r);
  return (int32_t)n;
}

void SnapToAngleStep(int32_t bx, int32_t by, int32_t* x, int32_t* y, double step) {
  double a = DirectionAngle(bx, by, *x, *y);
  // Angles are rounded as whole thousandths so that RoundToStep can work on integers: 43.2 with a
  // step of 15 goes from 43200 to 45000, that is 45. The point is then rebuilt at its old distance
  // from the base.
  int32_t milli = RoundEvenI32(a * 1000);
  RoundToStep(&milli, RoundEvenI32(step * 1000));
  double snapped = milli / 1000.0;
  double r = Distance(bx, by, *x, *y);
  double px = bx + r, py = by;
  RotatePoint(&px, &py, snapped, bx, by);
  *x = RoundEvenI32(px);
  *y = RoundEvenI32(py);
}

void SetLineTypeMask(int type, uint16_t pattern) {
  if (type < 1 || type > kLineTypes) return;
  uint16_t mask = 0;
  for (int i = 0; i < 16; i++)
    if (pattern & (1u << i)) mask |= (uint16_t)(1u << (15 - i));
  // The loop has reversed the bit order, so 0x0001 is stored as 0x8000. An empty pattern becomes
  // all ones, since a mask of 0 would have no position switched on.
  Header.line_types[type - 1].mask = mask == 0 ? 0xFFFF : mask;
}

int32_t PixelToDrawingX(int16_t px) {
  // Without a paint width there is nothing to divide by, so the left edge is returned. Otherwise
  // pixel 250 of 500 over a width of 50000 from 1000 gives 26000.
  if (ScreenWindow.PaintWidth == 0) return ScreenWindow.Left;
  return RoundEvenI32((double)px / ScreenWindow.PaintWidth * ScreenWindow.Width + ScreenWindow.Left);
}

int32_t PixelToDrawingY(int16_t py) {
  if (ScreenWindow.PaintHeight == 0) return ScreenWindow.Top;
  return RoundEvenI32((double)py / ScreenWindow.PaintHeight * ScreenWindow.Height + ScreenWindow.Top);
}

bool IsEven(int16_t v) { return v % 2 == 0; }

// ---- start-up -------------------------------------------------------------

bool StartDrawingModel() {
  SetHeaderDefaults(&Header);
  // The line module's own start value of the view width comes after the
  // header defaults and wins over them.
  LineDataStart();
  // These repeat the initial values of the globals, so a second call puts changed settings back as
  // well.
  FractionDenominator = 16;
  CurrentDrawingName = "noname.cad";
  SavedSnapMode = 3;
  OutputMode = 0;
  static const double dims[7] = {0.125, 0.025, 0.25, 0.062, 0.437, 0.062, 0.125};
  for (int i = 0; i < 7; i++) DimSizeInches[i] = dims[i];
  UndoEnabled = 0;
  IconBarShown = 1;
  SelectedCount = 0;
  RotatedPrint = 0;
  SetColourScheme(CLR_BLACK);
  SetScreenWriters();
  CirDataStart();
  // Comes last and alone decides the result; on false the settings above are in place, but the
  // temporary file names are not.
  return InitTempFiles();
}
