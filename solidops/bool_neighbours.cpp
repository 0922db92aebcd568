// Stand-ins of the group, link, rounding and attribute services until their
// owners define them.
#include "solidops/bool_neighbours.h"

#include "model2d/ent_store.h"

int fillet_rebuild(int*, Point3D*, SolidRecord*, SolidRecord*) { return -1; }
void fillet_invalidate(SolidRecord*, int) {}
SolidRecord* fillet_copy(SolidRecord*) { return nullptr; }
void fillet_take_geometry(SolidRecord*, SolidRecord*) {}
void fillet_transform(SolidRecord*, const Transform3D&) {}
