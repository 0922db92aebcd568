// The two cell maps of the colour table, which every drawing output reads:
// colour index -> colour cell, and colour cell -> pixel value.  The colour
// set-up of the user interface (ui/pal_colours) fills them; before it runs
// both are the identity, so that output made without a screen keeps its
// colour numbers.
#pragma once
#include <cstdint>

extern int32_t pal_cell_of_colour[256];
extern int32_t pal_pixel_of_cell[256];
// Colour indexes the screen accepts (the colour table's slots).
extern int32_t scr_colour_count;
