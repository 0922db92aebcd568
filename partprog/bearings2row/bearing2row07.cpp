// bearing2row07: double-row spherical roller bearing, tapered bore 1 in 12.
#include "partprog/bearings2row/gen_spherical.h"
#include "partprog/runtime/part_runtime.h"

// tapered bore
static const SphericalMember k_member = {1};

int bearing2row07_body()
{
    return spherical_generate(&k_member);
}

PART_PROGRAM(bearing2row07_body)
