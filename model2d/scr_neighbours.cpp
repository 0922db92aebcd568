#include "model2d/scr_neighbours.h"


// Stand-ins for the neighbours' settings until their owners define them:
// each definition here goes when its owner's module defines the name.
int16_t dim_arrow_kind = 1;
double dim_line2_factor = 0.7;
int32_t plot_fine_fill;


