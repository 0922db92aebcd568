// cadmain: units, lengths and the drawing globals.
//
// Owns the start-up values of the settings that the CadHeader does not
// store, the pattern matcher's result slots, and the program's message box
// entry (so that the model reports without a window).
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kLengthError = 1200000000;

int32_t InchesToUnits(double inches);
double UnitsToInches(int32_t units);
int32_t MillimetresToUnits(double v);
int32_t CentimetresToUnits(double v);
int32_t MetresToUnits(double v);
int32_t KilometresToUnits(double v);
double UnitsToMillimetres(double units);
double UnitsToCentimetres(double units);
double UnitsToMetres(double units);
double UnitsToKilometres(double units);
int32_t LengthToUnits(double value);

std::string FormatLength(double length);
std::string FormatFeetInches(double inches);
std::string FormatFixed(double value, int decimals);
int32_t ParseLength(const std::string& text);
bool HasFootOrInchMark(const std::string& text);

struct MatchSlot {
  std::string text;
  double real;
  int32_t integer;
};
extern MatchSlot MatchResult[11];  // slots 1..10
int MatchPattern(const std::string& input, const char* const* patterns, int count);

void SnapToGrid(int32_t* x, int32_t* y, bool enabled);
int32_t RoundToStep(int32_t* value, int32_t step);
void SnapToAngleStep(int32_t bx, int32_t by, int32_t* x, int32_t* y, double step);
void SetLineTypeMask(int type, uint16_t pattern);
int32_t PixelToDrawingX(int16_t px);
int32_t PixelToDrawingY(int16_t py);
bool IsEven(int16_t v);

extern const char* const UnitCaptions[6];
extern int32_t FractionDenominator;
extern std::string CurrentDrawingName;
extern uint8_t SavedSnapMode;
extern double DimSizeInches[7];
extern uint8_t UndoEnabled;
extern uint8_t IconBarShown;

// Start-up of the model, before any window exists: header defaults, the
// temporary files, the settings above, and the start state of the display
// modules.  False when the temporary files cannot be named.
bool StartDrawingModel();

// Message boxes: the main window installs its own shower; without one the
// text is only kept in LastMessageText / LastMessageCaption.
typedef void (*TMessageShower)(const char* text, const char* caption);
extern TMessageShower MessageShower;
extern std::string LastMessageText, LastMessageCaption;
void ShowMessage(const char* text, const char* caption);
