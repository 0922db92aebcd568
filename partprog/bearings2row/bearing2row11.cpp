// bearing2row11: double-row self-aligning ball bearing, tapered bore, plain class-8 envelope.
#include "partprog/bearings2row/gen_selfaligning.h"
#include "partprog/runtime/part_runtime.h"

// tapered bore, class-8 envelope
static const SaMember k_member = {1, SA_ENVELOPE_LINES_FIRST};

int bearing2row11_body()
{
    return sa_generate(&k_member);
}

PART_PROGRAM(bearing2row11_body)
