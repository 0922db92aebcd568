// section02: channel with flanges tapered at 8 %.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

// Hands spt_tapered_channel the constants for an 8 % taper, an angle of atan 0.08 = 4.5739213°.
int section02_body()
{
    // 0.920255 is 1 - sin and 0.99681 the cosine of that angle; the arc angles are 90° and 270°
    // plus or minus it.
    static const SptTaperedChannel taper = {0.08,        0.920255,    0.99681,     0,
                                            85.4260787, 274.5739213, 265.4260787, 94.5739213};
    return spt_tapered_channel(&taper);
}

PART_PROGRAM(section02_body)
