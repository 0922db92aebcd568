// hexscrew06: hexagon head screw threaded to three pitches from the head.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int hexscrew06_body()
{
    return fst_hexscrew(0);
}

PART_PROGRAM(hexscrew06_body)
