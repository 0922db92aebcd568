// ballbearing16: open single-row ball bearing.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/bb_generator.h"

// recesses, shield left, shield right, snap-ring groove, inner recess, snap ring,
// filling slot, plain envelope, right shield area in outline order
static const BallBearingSwitches k_switches = {0, 0, 0, 0, 0, 0, 0, 1, 1};
// d, D, B, r, M1, M2 at 0 to 5; d1 and D1 from the ball size
static const BallBearingInputs k_inputs = {0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

int ballbearing16_body()
{
    return bb_generate(&k_switches, &k_inputs);
}

PART_PROGRAM(ballbearing16_body)
