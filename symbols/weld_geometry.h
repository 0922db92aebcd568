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
