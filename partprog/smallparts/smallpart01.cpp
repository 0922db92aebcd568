// smallpart01: round-ended feather key with counterbored holes at a fixed pitch.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

int smallpart01_body()
{
    return spt_feather_key(SPT_KEY_PITCHED);
}

PART_PROGRAM(smallpart01_body)
