// washer01: split spring lock washer.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

// Shifts the dimension layout before either branch, then builds the solid in mode 1 or draws the
// view.
int washer01_body()
{
    spt_washer_shift_layout();
    if (part_mode == 1) {
        spt_washer_solid(part_dim(1), part_dim(2), part_dim(3), 1);
        return 0;
    }
    spt_washer_view(1);
    return 0;
}

PART_PROGRAM(washer01_body)
