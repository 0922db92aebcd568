// hexscrew08: bolt with a hexagon head chamfered at 30° on the top.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int hexscrew08_body()
{
    return fst_bolt(FST_HEAD_HEX);
}

PART_PROGRAM(hexscrew08_body)
