// DxfOut: the drawing written as an ASCII DXF file of the old two-section
// kind (header version AC1009) that other CAD programs read.
//
// Lines become POLYLINE entities, arcs and circles ARC entities, texts TEXT
// entities, all on layer "0"; arrows and dimensions are written as what
// their drawing sends to the output table, which the export switches to its
// own writers: each segment a LINE, each text a TEXT, on layer "WHITE".
// Lengths are written in inches, every number with 6 decimals, every line
// ended by CR LF.
#pragma once
#include <cstdint>

#include "sketra/display/windraw.h"

// Writes the drawing of the WorkFile; false when a file could not be opened
// or written (the screen writers are back in the output table either way).
bool ExportDxf(TCanvas* canvas, const char* name);

// Creates the file and puts the DXF writers into the output table.
bool BeginDxfOutput(const char* name);
// Closes the file and puts the screen writers back; false when any write or
// the close failed.
bool EndDxfOutput();
void DxfLine(TCanvas* canvas, int16_t width, double x1, double y1, double x2, double y2);
void DxfText(TCanvas* canvas, const char* text, int32_t cx, int32_t cy, double angle,
             uint8_t type, uint8_t highlight);
// The entity held in the EntityBuffer, with the closing record just read.
void DxfPolyline();
void DxfArc();
void DxfTextEntity();
