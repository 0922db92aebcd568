/*
 * Defines two dimension settings; dim_tol_size aliases a drw_values entry, so it follows drawing
 * switches.
 */
#include "model2d/dim_style.h"

#include "model2d/view_map.h"

int16_t dim_arrow_style = 3;
double& dim_tol_size = drw_values[DRW_VAL_TOL_SIZE];
