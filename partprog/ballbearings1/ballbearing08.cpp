// ballbearing08: single-row ball bearing with a snap-ring groove, no snap ring.
#include "partprog/shared/bb_generator.h"
#include "partprog/runtime/part_runtime.h"

// seal recesses, seal left, seal right, snap-ring groove, inner recess, snap ring,
// filling slot, plain envelope, right seal area in outline order
static const BallBearingSwitches k_switches = {0, 0, 0, 1, 0, 0, 0, 0, 0};
// d1 12, re 14, D3 15, D4 16, b3 17, b4 18, a3 19, D2 24
static const BallBearingInputs k_inputs = {0, 1, 2, 3, 4, 5, 12, 24, 14, 15, 16, 17, 18, 19, -1, -1, -1};

int ballbearing08_body()
{
    return bb_generate(&k_switches, &k_inputs);
}

PART_PROGRAM(ballbearing08_body)
