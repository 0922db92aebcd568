// slotscrew02: slotted screw with a cylindrical head.
#include "partprog/fasteners/fst_recipes.h"
#include "partprog/runtime/part_runtime.h"

int slotscrew02_body()
{
    double d = part_dim(0), L = part_dim(1), b = part_dim(2), P = part_dim(9);
    // The catalogue's thread lengths for long screws; each rule works on the
    // result of the one before.
    double b2 = (L > 40 && d != 16 && d != 20) ? 38 : b;
    if (d == 16 && L > 45) b2 = 38;
    if (d == 20 && L > 55) b2 = 46;
    if (L - b2 <= 2.5 * P + 1) b2 = L - 3 * P;
    return fst_slotscrew_headed(FST_SLOT_CYLINDER, b2);
}

PART_PROGRAM(slotscrew02_body)
