// screwplug01: hexagon head screw plug on a collar, with a pilot.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int screwplug01_body()
{
    return fst_screwplug(FST_PLUG_PILOT);
}

PART_PROGRAM(screwplug01_body)
