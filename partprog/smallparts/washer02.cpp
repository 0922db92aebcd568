// washer02: plain flat washer with side view, front view, section and a
// section for assemblies.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

int washer02_body()
{
    // The solid reads the current layout's places; only the views shift.
    if (part_mode == 1) {
        spt_washer_solid(part_dim(0), part_dim(1), part_dim(2), 0);
        return 0;
    }
    spt_washer_shift_layout();
    spt_washer_view(0);
    return 0;
}

PART_PROGRAM(washer02_body)
