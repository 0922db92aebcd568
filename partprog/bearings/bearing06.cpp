// bearing06: single-row angular contact ball bearing; its envelope has the
// corner radius of value 16 and faces divided at the mark diameters.
// Values: d, D, B, r, a (x of the mark on the axis), the diameters of the
// two mark pairs on both faces.
#include "partprog/bearings/gen_angular_contact.h"
#include "partprog/runtime/part_runtime.h"

static const AngularContactEnvelope k_envelope = {1};

int bearing06_body()
{
    return angular_contact_generate(&k_envelope);
}

PART_PROGRAM(bearing06_body)
