// CirData: circle and arc entities.  Owns the chord cache of the last arc
// approximated.
#pragma once
#include <cstdint>

#include "sketra/display/windraw.h"

struct ChordCache {
  double cx, cy, r, start, end;  // key
  int16_t count;                 // points
  int32_t x[256], y[256];        // offsets from the centre
};
extern ChordCache Chords;

bool AppendCircle(int32_t cx, int32_t cy, uint8_t type, double radius);
bool AppendArc(int32_t cx, int32_t cy, uint8_t type, double radius, double start, double end);
void DrawArcWithType(TCanvas* canvas, double cx, double cy, double radius, double start,
                     double end, uint8_t type);
void DrawArcCore(TCanvas* canvas, double cx, double cy, double radius, double start, double end,
                 int32_t width);
bool BoxTouchesView(int32_t left, int32_t top, int32_t right, int32_t bottom);
bool PickArc(int32_t* x, int32_t* y);
// The arc or circle held in the EntityBuffer, with the closing record's type.
void DrawBufferedArc(TCanvas* canvas);
void CirDataStart();

// Last point accepted by a tool (the tangent snap draws from it).
extern int32_t LastPointX, LastPointY;
