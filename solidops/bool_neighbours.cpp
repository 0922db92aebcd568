// Stand-ins of the group, link, rounding and attribute services until their
// owners define them.
#include "solidops/bool_neighbours.h"

int grp_carry_over(int phase, SolidRecord*, SolidRecord*, PartSnapshot** saved, int, const Point3D*, int)
{
    if (phase == 0 && saved) *saved = nullptr;
    return 1;
}
void grp_free_saved_list(PartSnapshot*) {}
int grp_sync_copies(SolidRecord*) { return -1; }
SolidGroup* grp_new_copy_group(SolidRecord*) { return nullptr; }
SolidGroup* grp_leave_copy_group(SolidRecord*) { return nullptr; }
void grp_delete_copy_group(SolidGroup*) {}
void grp_clear_stale_copy_bits() {}
void grp_copy_memberships(SolidRecord*, SolidRecord*, int) {}
int link_hand_over(SolidRecord*, SolidRecord*) { return -1; }
int fillet_rebuild(int*, Point3D*, SolidRecord*, SolidRecord*) { return -1; }
void fillet_invalidate(SolidRecord*, int) {}
SolidRecord* fillet_copy(SolidRecord*) { return nullptr; }
void fillet_take_geometry(SolidRecord*, SolidRecord*) {}
void fillet_transform(SolidRecord*, const Transform3D&) {}
void attr_copy_list(SolidRecord*, SolidRecord*) {}
int attr_has_star_n(SolidRecord*) { return 0; }
