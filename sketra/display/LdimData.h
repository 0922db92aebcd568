// LdimData: linear dimensions, stored as three points and a kind and drawn
// from them with the current settings.
#pragma once
#include <cstdint>
#include <string>

#include "sketra/display/WinMath.h"
#include "sketra/display/windraw.h"

enum : uint8_t { DIM_ALIGNED = 0, DIM_HORIZONTAL = 1, DIM_VERTICAL = 2 };

struct DimGeometry {
  IntPoint q[11];  // q0..q3 and q6..q10 are used
  double text_angle;
};

bool AppendDimension(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     uint8_t kind);
DimGeometry DimensionGeometry(IntPoint p0, IntPoint p1, IntPoint p2, uint8_t kind,
                              std::string* text);
void DrawDimension(TCanvas* canvas, IntPoint p0, IntPoint p1, IntPoint p2, uint8_t kind);
// The dimension held in the EntityBuffer, as the redraw draws it.
void DrawBufferedDimension(TCanvas* canvas);
bool PickDimension(int32_t* x, int32_t* y, int32_t a, int32_t b);
void ExplodeDimension(TCanvas* canvas);
