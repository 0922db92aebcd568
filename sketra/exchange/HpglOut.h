// HpglOut: the drawing written as an HP-GL plot file for a pen plotter.
//
// There is no entity writer: while the plot file is open the line slot of
// the output table points to HpglSegment, the file command redraws the
// whole drawing, and every segment any entity draws (text strokes and dash
// pieces included) becomes pen movements; connected segments form one
// pen-down run.  Each segment is also drawn on the screen.  Plotter units
// are 1/1016 inch at the drawing's paper scale; a portrait sheet is turned
// onto the plotter's landscape sheet.  Pen 1 draws thin lines, pen 2 lines
// with a width.
#pragma once
#include <cstdint>

#include "sketra/display/windraw.h"

constexpr int kPlotNameLimit = 200;

// The whole plot: the output begun on the file, the drawing redrawn in plot
// mode (its echo on the canvas), the output ended.  False when the file
// could not be created or written.
bool ExportHpgl(TCanvas* canvas, const char* name);

// Creates the file (truncating it), writes the initialisation of the
// drawing's paper size and puts HpglSegment into the line slot.  False, with
// nothing changed, when the name is longer than kPlotNameLimit or the file
// cannot be created.
bool BeginHpglOutput(const char* name);
void HpglSegment(TCanvas* canvas, int16_t width, double x1, double y1, double x2, double y2);
// Ends the plot, closes the file and puts the screen writer back; false when
// any write or the close failed.
bool EndHpglOutput();
// "," X "," Y of a drawing point, in whole plotter units.
void PlotPoint(double x, double y);
