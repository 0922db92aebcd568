// ballbearing02: single-row ball bearing with a snap-ring groove and a seal in the face x = B.
#include "partprog/shared/bb_generator.h"
#include "partprog/runtime/part_runtime.h"

// seal recesses, seal left, seal right, snap-ring groove, inner recess, snap ring,
// filling slot, plain envelope, right seal area in outline order
static const BallBearingSwitches k_switches = {1, 0, 1, 1, 0, 0, 0, 0, 0};
// as ballbearing01, plus D3 15, b3 17, a3 19
static const BallBearingInputs k_inputs = {0, 1, 2, 3, 4, 5, 12, 13, 14, 15, -1, 17, -1, 19, -1, -1, -1};

int ballbearing02_body()
{
    return bb_generate(&k_switches, &k_inputs);
}

PART_PROGRAM(ballbearing02_body)
