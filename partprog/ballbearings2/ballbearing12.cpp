// ballbearing12: single-row ball bearing with shield recesses, snap ring, filling slot and a shield at the face x = B.
#include "partprog/runtime/part_runtime.h"
#include "partprog/shared/bb_generator.h"

// recesses, shield left, shield right, snap-ring groove, inner recess, snap ring,
// filling slot, plain envelope, right shield area in outline order
static const BallBearingSwitches k_switches = {1, 0, 1, 1, 0, 1, 1, 0, 1};
// d, D, B, r, M1, M2 at 0 to 5; d1 12, D1 13, re 14, Dg 15, Ds 16, bg 17, bs 18, ag 19
static const BallBearingInputs k_inputs = {0, 1, 2, 3, 4, 5, 12, 13, 14, 15, 16, 17, 18, 19, -1, -1, -1};

int ballbearing12_body()
{
    return bb_generate(&k_switches, &k_inputs);
}

PART_PROGRAM(ballbearing12_body)
