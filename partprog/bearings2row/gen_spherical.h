// The double-row spherical roller bearing: one outer ring with a spherical
// raceway, an inner ring with two inclined raceways, side ribs and a middle
// rib, and two rows of crowned rollers tilted by alpha.  Cylindrical bore
// with rounded corners, or tapered 1 in 12 with sharp corners.
#pragma once

#include <cstdint>

struct SphericalMember {
    int32_t tapered;  // tapered bore: d/2 + B/24 at x = 0 down to d/2 at x = B
};

// The whole generator of the spherical roller bearing programs; returns 0.
int spherical_generate(const SphericalMember* m);
