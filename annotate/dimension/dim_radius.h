// Radius and diameter dimensions of circles and arcs: a leader through the
// centre with the value text, arrowheads on the circle and, for the radius,
// an optional centre line; the circle itself is kept in the record (its
// first element) for later runs.  The same runs serve regeneration
// (params->regenerate, the circle in geom[0..4] and the absolute text point
// in offset), binding (asoc_param_mode) and the dimension editor (option 8).
//
// Promises: Esc stores nothing of the dimension in progress; a regenerating
// run asks for no input and makes exactly one dimension; the text never
// reads upside down.
#pragma once
#include "annotate/dimension/dim_entity.h"

// options: 2 thread sign (diameter), 8 edit run, 16 hidden kind.
void dim_radius(int options, DimRegenParams* params);
void dim_diameter(int options, DimRegenParams* params);

// The geometry of one placement, for the creators and their tests: the
// record (text placed, counts at 4 integers and 7 + 2 lines reals) gets the
// circle element, the leader elements and the kind code for the text point
// (px, py).  flags: 1 diameter, 2 text in the line, 4 horizontal text,
// 8 centre line (radius), 16 no connecting line (diameter), 32 hidden kind.
// *angle receives the leader direction (radians).
void dim_radius_build(EntityRecord* rec, const double* circle, double px, double py, int flags, double* angle);
