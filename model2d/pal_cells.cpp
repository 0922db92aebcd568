#include "model2d/pal_cells.h"

// Before the first colour set-up both maps are the identity, so that output
// made before the screen is up (or without it) keeps its colour numbers.
#define Q_ROW(b) b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7
#define Q_ROW64(b) Q_ROW(b), Q_ROW(b + 8), Q_ROW(b + 16), Q_ROW(b + 24), Q_ROW(b + 32), Q_ROW(b + 40), \
    Q_ROW(b + 48), Q_ROW(b + 56)
int32_t pal_cell_of_colour[256] = {Q_ROW64(0), Q_ROW64(64), Q_ROW64(128), Q_ROW64(192)};
int32_t pal_pixel_of_cell[256] = {Q_ROW64(0), Q_ROW64(64), Q_ROW64(128), Q_ROW64(192)};
int32_t scr_colour_count = 39;
#undef Q_ROW64
#undef Q_ROW
