// section03: channel with flanges tapered at 10 %.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

// Hands spt_tapered_channel the constants for a 10 % taper, an angle of atan 0.1 = 5.7105932°.
int section03_body()
{
    // 0.900497 is 1 - sin and 0.99503 the cosine of that angle; the arc angles are 90° and 270°
    // plus or minus it.
    static const SptTaperedChannel taper = {0.1,         0.900497,    0.99503,     1,
                                            84.2894068, 275.7105932, 264.2894068, 95.7105932};
    return spt_tapered_channel(&taper);
}

PART_PROGRAM(section03_body)
