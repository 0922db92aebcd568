// Stand-ins of the group, link, rounding and attribute services until their
// owners define them.
#include "solidops/bool_neighbours.h"

int fillet_rebuild(int*, Point3D*, SolidRecord*, SolidRecord*) { return -1; }
void fillet_invalidate(SolidRecord*, int) {}
SolidRecord* fillet_copy(SolidRecord*) { return nullptr; }
void fillet_take_geometry(SolidRecord*, SolidRecord*) {}
void fillet_transform(SolidRecord*, const Transform3D&) {}
void attr_copy_list(SolidRecord*, SolidRecord*) {}
int attr_has_star_n(SolidRecord*) { return 0; }
