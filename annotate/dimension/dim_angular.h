// Angular dimensions between two picked lines: an arc about their crossing
// through the text position, arrowheads on the two rays, extension lines
// where the lines do not reach the arc, and the value in degrees.  At the
// second pick the switch actions choose the other (reflex) angle and the
// supplement; a position on the far side of the vertex dimensions the
// opposite angle; the placement menu continues on an existing angular
// dimension's arc or moves the text onto a leader.
//
// Promises: Esc stores nothing of the dimension in progress; the arc radius
// is never below three text heights; each stored dimension is one undo step.
#pragma once
#include "annotate/dimension/dim_entity.h"

// options: 16 hidden kind.  params is not used (no regeneration).
void dim_angular(int options, DimRegenParams* params);
