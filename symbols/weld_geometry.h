// The geometry of a welding symbol: one WeldSymbolState turned into the
// entities of the symbol (arrow, reference line, the texts and library
// symbols of both sides, the mark at the knee, the identification line and
// the tail), all through the builders of weld_service.h, so weld_add_mode
// decides whether they are stored or only drawn.
#pragma once
#include "symbols/weld_state.h"

// Builds the symbol from its own copy of the record.  1 when every symbol
// asked for was placed, 0 when one was not (the rest is still built).
int weld_build_symbol(WeldSymbolState s);

// One symbol of a library file (relative to the symbol directory) centred
// at p, mirrored about the horizontal first when lower, scaled about p
// unless scale is 0, in the pen; the drag origin moves to origin.  False
// (after its message) when the file, the library or the number fails.
bool weld_place_symbol(const char* file, int number, Pt2 p, bool lower, Pt2 origin, double scale, WeldPen pen);
