// Placing an inserted part in the 3D model: a part moved as a whole with its
// stored levels, placed like another solid, and the axis mapping of a
// solid's insertion frame.
//
// Promises: the parts of the placed chain keep their placement consistent
// with their frame points 0..3; stored levels (outside the solid list) are
// moved by their frame points only.
#pragma once
#include <cstdint>

struct SolidRecord;
struct Transform3D;

// param_flags of a part-library root whose placement or representation the
// library changed: the move tool takes it first as its reference.
enum { LIB_ROOT_CHANGED = 0x2 };

// Copies 12 doubles: a Transform3D, or frame points 0..3 of a solid.
void lib_copy_transform(double* destination, const double* source);

// Code 0: the code from the two axes (1 x, 2 y, anything else z) as first
// 1/2/4 plus second 8/16/32, stored in axis_code and applied.  Any other
// code is applied as given and not stored.  Applying: the insertion frame
// points named by the code (first, second) swap contents, then the point
// now in the first one's place is reflected through frame point 4.
void lib_set_axis_map(SolidRecord* solid, int32_t code, int first, int second);

// Moves root, every part of its chain and every stored level by t; shifts
// along the root's own axes are added to the translation first.
void lib_place_part(SolidRecord* root, const Transform3D* t, const double* shifts);
// Places the part as reference is placed (its insertion frame moved onto
// its own origin).
void lib_place_like(SolidRecord* root, const SolidRecord* reference);
// The placement of a solid's insertion frame moved onto its own origin.
void lib_placement_of(const SolidRecord* solid, Transform3D* out);

// The axis mapping for the solid modeller (sol_host).
void lib_place_install();
