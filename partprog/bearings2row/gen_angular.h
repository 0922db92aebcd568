// The double-row angular-contact ball bearing: rows at x = B/4 and 3B/4, the
// outer ring shouldered between the rows and cut back to the balls' top
// towards both faces, the inner ring shouldered at the faces.
#pragma once

#include <cstdint>

struct AngularMember {
    int32_t split_envelope;  // class-8 envelope with radius ra (input 15) and
                             // faces divided at M1 and M2, else a plain one
};

// The whole generator of the double-row angular-contact programs; returns 0.
int angular_generate(const AngularMember* m);
