// hexscrew04: hexagon head screw with a cross hole through the head.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int hexscrew04_body()
{
    return fst_hexscrew(1);
}

PART_PROGRAM(hexscrew04_body)
