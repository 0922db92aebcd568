// LineData: line, polyline and arrow entities, line types, the small figures
// built from segments, and the grid, paper frame and origin cross.
#pragma once
#include <cstdint>

#include "sketra/display/windraw.h"
#include "sketra/store/cadfile.h"

extern const char* const LineTypeNames[10];

extern int32_t ArrowLength, ArrowHalfWidth, ThinPenWidth;
// Whether the last solid segment asked for a pen wider than the thinnest;
// the plot writer chooses its pen from it.
extern uint8_t PlotPenThick;

// Entry of line type n; an out-of-range type reads as type 1.
const LineTypeEntry& LineTypeOf(int type);

void DrawLineWithType(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      uint8_t type, int16_t width);
void DrawSolidSegment(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t width);
void DrawPatternedSegment(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          uint8_t type);
void DrawBox(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t type);
void DrawVertexMarker(TCanvas* canvas, int32_t x, int32_t y);
void DrawArrowHead(TCanvas* canvas, int32_t tail_x, int32_t tail_y, int32_t tip_x, int32_t tip_y,
                   uint8_t type);
void DrawRotatedRect(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx,
                     int32_t cy, double angle, int32_t width);
void DrawRotatedSegment(TCanvas* canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t cx, int32_t cy, double angle, int32_t width);
void DrawGridAndPaper(TCanvas* canvas);

// Appenders report their failures themselves and return whether every
// record was written.
bool AppendLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t type);
bool AppendVertexChain(const VertexList& list, uint8_t type, bool as_polyline);
bool AppendArrow(int32_t tail_x, int32_t tail_y, int32_t tip_x, int32_t tip_y);
bool AppendArrowRecords(const VertexList& list);

// Start-up state of this module: the width of the current view.
void LineDataStart();

