// needlebearing04: needle roller bearing with inner ring.  Values: d, D, B,
// r, the envelope's corner radius re, the mark diameter da (also the widest
// bore of the cage end rings), the inner ring's outside diameter F (12) and
// a second mark diameter (14).
#include "partprog/rings/rng_needle.h"
#include "partprog/runtime/part_runtime.h"

// inner ring, wall share of the radial height
static const NeedleRecipe k_recipe = {1, 0.3};

int needlebearing04_body()
{
    return needle_generate(&k_recipe);
}

PART_PROGRAM(needlebearing04_body)
