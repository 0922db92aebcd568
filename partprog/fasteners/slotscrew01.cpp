// slotscrew01: slotted screw with a hemispherical head.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int slotscrew01_body()
{
    double L = part_dim(1), b = part_dim(2), P = part_dim(9);
    // A thread that would reach the head stops three pitches short of it.
    double b2 = L - b <= 2 ? L - 3 * P : b;
    return fst_slotscrew_headed(FST_SLOT_HALF_SPHERE, b2);
}

PART_PROGRAM(slotscrew01_body)
