// bearing2row04: double-row spherical roller bearing, cylindrical bore with rounded corners.
#include "partprog/bearings2row/gen_spherical.h"
#include "partprog/runtime/part_runtime.h"

// tapered bore
static const SphericalMember k_member = {0};

int bearing2row04_body()
{
    return spherical_generate(&k_member);
}

PART_PROGRAM(bearing2row04_body)
