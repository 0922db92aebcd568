// ballbearing06: single-row ball bearing with contact seals in both faces (second library row set).
#include "partprog/shared/bb_generator.h"
#include "partprog/runtime/part_runtime.h"

// seal recesses, seal left, seal right, snap-ring groove, inner recess, snap ring,
// filling slot, plain envelope, right seal area in outline order
static const BallBearingSwitches k_switches = {1, 1, 1, 0, 0, 0, 0, 0, 0};
// d, D, B, r, da, Da at 0 to 5; d1 12, D2 13, re 14
static const BallBearingInputs k_inputs = {0, 1, 2, 3, 4, 5, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1, -1};

int ballbearing06_body()
{
    return bb_generate(&k_switches, &k_inputs);
}

PART_PROGRAM(ballbearing06_body)
