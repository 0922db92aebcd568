// cadedit: transforming and copying the selected entities, by passes over
// the WorkFile.  A transformation rewrites the selected vertex records and
// the angle and value records that belong to them; copies go through the
// CopyBuffer, which takes the selected entities whole and is appended back,
// transformed, as often as the command asks.
//
// Promises: rotate, scale and the polar array check every new coordinate
// before anything is written, so a coordinate out of range changes nothing
// (a box says so); a failed pass reports once, on the standard output and in
// a box; the records are read and written in blocks, never one file call a
// record.
#pragma once
#include <cstdint>

#include "sketra/display/windraw.h"

void MoveSelection(int32_t dx, int32_t dy);
void MirrorSelection(int axis, int32_t mirror_x, int32_t mirror_y);
bool RotateSelection(int32_t cx, int32_t cy, double angle);
bool ScaleSelection(int32_t cx, int32_t cy, double factor);
void SetSelectionLineType(uint8_t type);
bool CopySelectionToBuffer(bool unselect);
void CopySelection(int32_t dx, int32_t dy);
void ArraySelection(int32_t dx, int32_t dy, int32_t count_x, int32_t count_y);
void PolarArraySelection(int32_t cx, int32_t cy, int32_t count, double step);
void SimplifySelection(TCanvas* canvas);

constexpr const char* kCoordinateOutOfRange = "Coordinate out of range";
