// The single-row cylindrical roller bearings whose outer ring has a rib on
// each side of the rollers: rollers as long as their diameter, their size,
// pitch and number from d and D alone, centred between the faces.  The
// inner ring is flat under the rollers and falls in a slope to the face
// x = B; towards x = 0 it has either a rib or the same slope.
//
// x runs along the axis from the face x = 0 to x = B, y is the radius.
#pragma once

#include <cstdint>

struct CylindricalRecipe {
    int32_t left_rib;     // the inner ring's rib at x = 0 (else a slope)
    int32_t r1_value;     // value holding the inner ring's corner radius, -1: the rings' radius r
    int32_t split_envelope;  // class-8 faces divided at the mark diameters
    int32_t re_value;     // value holding the envelope's corner radius, -1: r
};

// The whole body of such a program (values d, D, B, r and the two mark
// diameters at 0 to 5); returns 0.
int cylindrical_generate(const CylindricalRecipe* recipe);
