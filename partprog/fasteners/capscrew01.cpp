// capscrew01: socket head cap screw with a hexagon socket notched at its corners.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int capscrew01_body()
{
    return fst_capscrew(FST_SOCKET_NOTCHED);
}

PART_PROGRAM(capscrew01_body)
