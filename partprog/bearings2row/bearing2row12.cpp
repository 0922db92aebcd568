// bearing2row12: double-row self-aligning ball bearing, cylindrical bore, plain class-8 envelope.
#include "partprog/bearings2row/gen_selfaligning.h"
#include "partprog/runtime/part_runtime.h"

// tapered bore, class-8 envelope
static const SaMember k_member = {0, SA_ENVELOPE_ARCS_FIRST};

int bearing2row12_body()
{
    return sa_generate(&k_member);
}

PART_PROGRAM(bearing2row12_body)
