// read_hp: HP-GL plot files read into the drawing.
//
// Every pen-down path becomes one polyline and every circle command a
// circle, in the current line type, appended to the drawing in the
// WorkFile; only the commands a plot of lines and circles needs are
// understood, everything else is passed over.  The pen position, the
// relative mode and the last circle are kept from one import to the next.
// Promises: a path longer than a polyline holds is appended in pieces that
// join (each next piece starts at the last vertex of the one before); the
// path still pen-down at the end of the file is appended too; a position
// further than kImportLimit units from the origin is dropped, so the pen
// position can never overflow; an append that fails ends the import (the
// appender has said so).
#pragma once
#include <cstdint>
#include <string>

#include "sketra/store/cadfile.h"

constexpr int kPathVertices = 254;
constexpr int32_t kImportLimit = kCoordinateLimit;

// False, after the box "**** Cannot read File ****", when the file cannot
// be opened.
bool ImportHpgl(const char* name);
void HpglCommand(const std::string& token);
void StartPath(int32_t x, int32_t y);
void AddPathVertex(int32_t x, int32_t y);
void FlushPath();
void AddImportedCircle(int32_t x, int32_t y, int32_t r);
// Plotter units (1/1016 inch) to InternalUnits, to the nearest unit.
int32_t PlotterToUnits(double v);
// The kept plot state, back to its start-up values.
void ResetPlotState();
