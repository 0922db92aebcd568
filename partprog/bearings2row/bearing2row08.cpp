// bearing2row08: double-row self-aligning ball bearing, cylindrical bore, class-8 envelope with its own corner radius.
#include "partprog/bearings2row/gen_selfaligning.h"
#include "partprog/runtime/part_runtime.h"

// tapered bore, class-8 envelope
static const SaMember k_member = {0, SA_ENVELOPE_SPLIT};

int bearing2row08_body()
{
    return sa_generate(&k_member);
}

PART_PROGRAM(bearing2row08_body)
