// bar05: circular bar.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_shape.h"

// Puts one full circle into a shape, which mode 1 makes a prism and other modes draw as a stock
// view.
int bar05_body()
{
    double D = part_dim(0), length = part_dim(2);
    SptShape sh;
    sh.arc(0, 0, D / 2, 0, 360);
    if (part_mode == 1)
        spt_prism(sh, length, 1);
    else
        spt_stock_view(sh, {0, 0}, D);
    return 0;
}

PART_PROGRAM(bar05_body)
