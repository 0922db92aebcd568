#include "model2d/dim_style.h"

int16_t dim_arrow_style = 3;
double dim_tol_size = 0.5;
