// bearing08: single-row cylindrical roller bearing, the inner ring with a rib
// at x = 0; one corner radius r for the rings and the envelope, whose faces
// are divided at the mark diameters (values 4 and 5).
#include "partprog/bearings/gen_cylindrical.h"
#include "partprog/runtime/part_runtime.h"

// left rib, inner radius value, divided envelope faces, envelope radius value
static const CylindricalRecipe k_recipe = {1, -1, 1, -1};

int bearing08_body()
{
    return cylindrical_generate(&k_recipe);
}

PART_PROGRAM(bearing08_body)
