// smallpart04: sealing ring of rounded section and its groove; width,
// section and groove radius from the section series.
#include "partprog/runtime/part_runtime.h"
#include "partprog/smallparts/spt_recipes.h"

int smallpart04_body()
{
    // Series 2 and 3 by exact value; every other value is the largest section.
    double series = part_dim(1), w = 6.7, s = 3.9, rg = 0.5;
    if (series == 2) {
        w = 2.7;
        s = 1.5;
        rg = 0.2;
    } else if (series == 3) {
        w = 4.0;
        s = 2.3;
        rg = 0.3;
    }
    double d = part_dim(0);
    return spt_sealing_ring(d, d + 2 * s, w, rg);
}

PART_PROGRAM(smallpart04_body)
