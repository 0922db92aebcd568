// bearing2row10: double-row angular-contact ball bearing, plain class-8 envelope.
#include "partprog/bearings2row/gen_angular.h"
#include "partprog/runtime/part_runtime.h"

// split envelope
static const AngularMember k_member = {0};

int bearing2row10_body()
{
    return angular_generate(&k_member);
}

PART_PROGRAM(bearing2row10_body)
