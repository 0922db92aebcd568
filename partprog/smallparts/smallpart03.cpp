// smallpart03: sealing ring of rounded section and its groove, every size
// from the row.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

int smallpart03_body()
{
    return spt_sealing_ring(part_dim(0), part_dim(2), part_dim(4), part_dim(5));
}

PART_PROGRAM(smallpart03_body)
