// ballbearing05: single-row ball bearing with seals in both faces and a recessed inner ring.
#include "partprog/shared/bb_generator.h"
#include "partprog/runtime/part_runtime.h"

// seal recesses, seal left, seal right, snap-ring groove, inner recess, snap ring,
// filling slot, plain envelope, right seal area in outline order
static const BallBearingSwitches k_switches = {1, 1, 1, 0, 1, 0, 0, 0, 0};
// d2 9, d2min 11, d2max 12, D2 13, re 14; d1 derived
static const BallBearingInputs k_inputs = {0, 1, 2, 3, 4, 5, -1, 13, 14, -1, -1, -1, -1, -1, 9, 11, 12};

int ballbearing05_body()
{
    return bb_generate(&k_switches, &k_inputs);
}

PART_PROGRAM(ballbearing05_body)
