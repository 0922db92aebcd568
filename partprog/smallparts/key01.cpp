// key01: square hollow section with radiused corners.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

int key01_body()
{
    double a = part_dim(0);
    return spt_hollow_section(a, a, part_dim(1), part_dim(2), part_dim(5));
}

PART_PROGRAM(key01_body)
