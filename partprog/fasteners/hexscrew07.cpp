// hexscrew07: bolt with a square head chamfered at 25° on the top.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int hexscrew07_body()
{
    return fst_bolt(FST_HEAD_SQUARE);
}

PART_PROGRAM(hexscrew07_body)
