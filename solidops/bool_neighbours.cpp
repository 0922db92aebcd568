// Stand-ins of the group, link, rounding and attribute services until their
// owners define them.
#include "solidops/bool_neighbours.h"

#include "model2d/ent_store.h"

int link_hand_over(SolidRecord*, SolidRecord*) { return -1; }
int fillet_rebuild(int*, Point3D*, SolidRecord*, SolidRecord*) { return -1; }
void fillet_invalidate(SolidRecord*, int) {}
SolidRecord* fillet_copy(SolidRecord*) { return nullptr; }
void fillet_take_geometry(SolidRecord*, SolidRecord*) {}
void fillet_transform(SolidRecord*, const Transform3D&) {}
void attr_copy_list(SolidRecord*, SolidRecord*) {}
int attr_has_star_n(SolidRecord*) { return 0; }

int attr_form_to_list(const SolidAttribute* entries, SolidRecord* solid)
{
    if (!solid) return 0;
    int n = 0;
    for (const SolidAttribute* a = entries; a; a = a->next)
        if (attr_append(solid, a) == 0) n++;
    if (n) drw_modified = 1;
    return n;
}
