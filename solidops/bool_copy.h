// Copying solids and combinations (the one way the system copies a solid).
//
// Modes of bool_copy_solid: 1 takes over the source's state, regenerated
// later; 2 takes over the state, variants copied; 4 identical copy (the
// source gets its copy group first), variants copied; 8 inside the same
// construction ids; 16 bare copy, allowed for a reduced solid; 32 without
// group memberships; 64 as 32 with variants; any other a plain copy.  Every
// mode but 16 refuses a reduced solid (null).  Variant 0 copies the solid or
// its whole combination, 1 this part alone with its links and ids, 2 this
// part alone as a new stand-alone solid, regenerated.
#pragma once
#include "solid3d/model/sol_record.h"

// Copy flags.
enum {
    CF_STATE = 0x1, CF_SELECT = 0x2, CF_SECOND_EDIT = 0x8, CF_NO_MESH = 0x10, CF_IDENTICAL = 0x20,
    CF_SAME_TREE = 0x40, CF_BARE = 0x80, CF_NO_GROUPS = 0x100,
};

SolidRecord* bool_copy_solid(SolidRecord* solid, int variant, int mode);
SolidRecord* bool_copy_parts(SolidRecord* solid, int flags);
SolidRecord* bool_copy_part(SolidRecord* part, int linked, int flags);
void bool_copy_display_state(SolidRecord* copy, SolidRecord* source, int flags);
int bool_copy_feature_ids(SolidRecord* copy, SolidRecord* source);
void bool_copy_variants(SolidRecord* copy, SolidRecord* source);
