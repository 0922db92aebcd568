// needlebearing05: needle roller bearing without inner ring, the rollers
// running on the shaft diameter d.  Values: d, D, B, r, the envelope's corner
// radius re, the mark diameter da (also the widest bore of the cage end
// rings).
#include "partprog/rings/rng_needle.h"
#include "partprog/runtime/part_runtime.h"

// inner ring, wall share of the radial height
static const NeedleRecipe k_recipe = {0, 0.25};

int needlebearing05_body()
{
    return needle_generate(&k_recipe);
}

PART_PROGRAM(needlebearing05_body)
