// bearing10: single-row cylindrical roller bearing, the inner ring without
// ribs; one corner radius r for the rings and the envelope, whose faces are
// undivided.
#include "partprog/bearings/gen_cylindrical.h"
#include "partprog/runtime/part_runtime.h"

// left rib, inner radius value, divided envelope faces, envelope radius value
static const CylindricalRecipe k_recipe = {0, -1, 0, -1};

int bearing10_body()
{
    return cylindrical_generate(&k_recipe);
}

PART_PROGRAM(bearing10_body)
