// smallpart05: plain round-ended feather key.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

int smallpart05_body()
{
    return spt_feather_key(SPT_KEY_PLAIN);
}

PART_PROGRAM(smallpart05_body)
