// bar03: square bar.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

// Passes one side length as both height and width to the shared bar recipe.
int bar03_body()
{
    double a = part_dim(0);
    return spt_rectangular_bar(a, a, part_dim(2));
}

PART_PROGRAM(bar03_body)
