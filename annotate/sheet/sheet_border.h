// The drawing sheet: the paper edge and the inner frame drawn as lines
// (command 66), and the grid values of the drawing with the grid display
// switch (command 65).
//
// Promises: the border and its inner frame are one undo step; the grid
// values change only when OK finds all six fields within 0.001 .. 10000.
#pragma once

void sheet_draw_border();    // command 66
void sheet_grid_dialog();    // command 65

// The closed rectangle (x0, y0) .. (x1, y1) as the ten reals of a
// five-point polyline.
void sheet_rectangle(double x0, double y0, double x1, double y1, double* reals);
