// The needle roller bearings: an outer ring with a rib at each end, a
// lubrication groove in its outside diameter and a radial hole at its
// mid-plane, one row of needle rollers, a cage end ring beside each end of
// the rollers, and (with inner ring) a plain inner ring.
//
// x runs along the axis from the face x = 0 to x = B, y is the radius.  The
// section view's upper half is cut through the hole, its lower half is not.
#pragma once

#include <cstdint>

// A wall thickness in whole units of length: v truncated toward zero, or
// 0.2 when that leaves 0.2 or less.
double rng_whole_wall(double v);

struct NeedleRecipe {
    int32_t inner_ring;   // with the inner ring (its outside diameter F is
                          // value 12, the second mark diameter value 14);
                          // without it the rollers run on d
    double wall_factor;   // share of the radial height (D - F)/2 that sets
                          // the outer ring's wall under the groove
};

// The whole body of a needle roller bearing program; returns 0.
int needle_generate(const NeedleRecipe* recipe);
