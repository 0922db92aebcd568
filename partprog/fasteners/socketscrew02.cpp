// socketscrew02: screw plug with a hexagon head on a collar and a recess in the end face.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int socketscrew02_body()
{
    return fst_screwplug(FST_PLUG_RECESS);
}

PART_PROGRAM(socketscrew02_body)
