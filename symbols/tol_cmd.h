// Command 418: one geometric tolerance symbol (a tolerance frame of up to
// five rows, a datum identifier or a datum target) composed in a dialog
// with a sample picture, a picture menu of the characteristic and modifier
// symbols and nine memory slots, kept in "tol.con", and placed with its
// leader and a dragged preview.
#pragma once

void tol_frame_cmd();

// Squares the segment (x1, y1) - (x2, y2) onto the horizontal or the
// vertical through its first point when its direction lies strictly within
// tol degrees of that axis.
void tol_snap_axis(double* x1, double* y1, double* x2, double* y2, double tol);

// A typed text reaches a cell cut to this length.
enum { TOL_FIELD_KEEP = 8 };
