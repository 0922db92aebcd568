// The dimension settings the screen output draws with: the arrowhead style
// of dimensions and the height of a dimension's tolerance lines.  They are
// settings of the dimensions of the current drawing (the dimension module
// edits them); they live here because the output below it reads them.
#pragma once
#include <cstdint>

extern int16_t dim_arrow_style;   // arrowhead style 1..5 (DrawingHeader field 24)
extern double& dim_tol_size;      // tolerance lines' height in text heights (a value of the drawing)
