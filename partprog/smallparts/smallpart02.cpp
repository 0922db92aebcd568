// smallpart02: round-ended feather key with one counterbored hole at mid-length.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

int smallpart02_body()
{
    return spt_feather_key(SPT_KEY_CENTRED);
}

PART_PROGRAM(smallpart02_body)
