// hexnut02: hex nut chamfered at 30° on both faces.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int hexnut02_body()
{
    return fst_hexnut_both_faces();
}

PART_PROGRAM(hexnut02_body)
