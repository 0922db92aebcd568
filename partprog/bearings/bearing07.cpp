// bearing07: single-row angular contact ball bearing; its envelope has the
// rings' corner radius and undivided faces.
// Values: d, D, B, r, a (x of the mark on the axis), the diameters of the
// two mark pairs on both faces.
#include "partprog/bearings/gen_angular_contact.h"
#include "partprog/runtime/part_runtime.h"

static const AngularContactEnvelope k_envelope = {0};

int bearing07_body()
{
    return angular_contact_generate(&k_envelope);
}

PART_PROGRAM(bearing07_body)
