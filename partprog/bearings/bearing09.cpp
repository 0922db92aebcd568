// bearing09: single-row cylindrical roller bearing, the inner ring without
// ribs; the inner ring's corner radius is value 13, the envelope's value 14,
// its faces divided at the mark diameters (values 4 and 5).
#include "partprog/bearings/gen_cylindrical.h"
#include "partprog/runtime/part_runtime.h"

// left rib, inner radius value, divided envelope faces, envelope radius value
static const CylindricalRecipe k_recipe = {0, 13, 1, 14};

int bearing09_body()
{
    return cylindrical_generate(&k_recipe);
}

PART_PROGRAM(bearing09_body)
