// bar02: rectangular bar, H high and B wide.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

int bar02_body()
{
    return spt_rectangular_bar(part_dim(1), part_dim(0), part_dim(3));
}

PART_PROGRAM(bar02_body)
