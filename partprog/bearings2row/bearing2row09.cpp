// bearing2row09: double-row angular-contact ball bearing, class-8 envelope with its own corner radius and divided faces.
#include "partprog/bearings2row/gen_angular.h"
#include "partprog/runtime/part_runtime.h"

// split envelope
static const AngularMember k_member = {1};

int bearing2row09_body()
{
    return angular_generate(&k_member);
}

PART_PROGRAM(bearing2row09_body)
