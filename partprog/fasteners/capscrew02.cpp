// capscrew02: socket head cap screw with a plain hexagon socket.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int capscrew02_body()
{
    return fst_capscrew(FST_SOCKET_PLAIN);
}

PART_PROGRAM(capscrew02_body)
