#include "model2d/scr_neighbours.h"

// Stand-ins for the neighbours' settings until their owners define them:
// each definition here goes when its owner's module defines the name.
int32_t pal_pixel_of_cell[256] = {
#define Q_ROW(b) b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7
#define Q_ROW64(b) Q_ROW(b), Q_ROW(b + 8), Q_ROW(b + 16), Q_ROW(b + 24), Q_ROW(b + 32), Q_ROW(b + 40), \
    Q_ROW(b + 48), Q_ROW(b + 56)
    Q_ROW64(0), Q_ROW64(64), Q_ROW64(128), Q_ROW64(192)};
int32_t pal_cell_of_colour[256] = {Q_ROW64(0), Q_ROW64(64), Q_ROW64(128), Q_ROW64(192)};
#undef Q_ROW64
#undef Q_ROW
int32_t scr_colour_count = 39;
uint8_t inp_rubber_line_on;
int16_t dim_arrow_kind = 1;
double dim_line2_factor = 0.7;
int32_t plot_dim_flags;
int32_t plot_fine_fill;
int32_t plot_output_mode;
