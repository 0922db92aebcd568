// bar01: circular tube.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_shape.h"

// Puts two concentric circles, the inner of radius D / 2 - s, into one shape for the solid or the
// 2D view.
int bar01_body()
{
    double D = part_dim(0), s = part_dim(1), length = part_dim(4);
    SptShape sh;
    sh.arc(0, 0, D / 2, 0, 360).arc(0, 0, D / 2 - s, 0, 360);
    if (part_mode == 1)
        spt_prism(sh, length, 1);
    else
        spt_stock_view(sh, {0, 0}, D);
    return 0;
}

PART_PROGRAM(bar01_body)
