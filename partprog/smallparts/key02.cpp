// key02: rectangular hollow section with radiused corners.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

int key02_body()
{
    return spt_hollow_section(part_dim(0), part_dim(1), part_dim(2), part_dim(3), part_dim(6));
}

PART_PROGRAM(key02_body)
