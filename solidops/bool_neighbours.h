// Services of the groups, assembly links, edge rounding and solid attributes
// that the combined solids call.  Until their owners fill them, each answers
// as a model without groups, links, rounding features or attributes would.
//
// Promises: every call is safe with null arguments; none changes the model.
#pragma once
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solidops/groups/grp_merged.h"

struct PartSnapshot;
struct SolidGroup;

// Group bookkeeping around a Boolean: phase 0 saves (saved receives the
// list, null when there is nothing to keep), phase 1 carries it over; 1.
int grp_carry_over(int phase, SolidRecord* target_root, SolidRecord* tool_root, PartSnapshot** saved,
                   int feature, const Point3D* point, int kind);
void grp_free_saved_list(PartSnapshot* list);
int grp_sync_copies(SolidRecord* part);                  // -1 no copy group
SolidGroup* grp_new_copy_group(SolidRecord* solid);
SolidGroup* grp_leave_copy_group(SolidRecord* solid);
void grp_delete_copy_group(SolidGroup* group);
void grp_clear_stale_copy_bits();
// Joins the copy to the groups of the part the copy flags allow.
void grp_copy_memberships(SolidRecord* copy, SolidRecord* part, int flags);
int link_hand_over(SolidRecord* target_root, SolidRecord* tool_root);   // -1
int fillet_rebuild(int* open, Point3D* ref_point, SolidRecord* tool, SolidRecord* target);   // -1
void fillet_invalidate(SolidRecord* solid, int record_undo);
SolidRecord* fillet_copy(SolidRecord* tool);   // null: copied as any other part
void attr_copy_list(SolidRecord* target, SolidRecord* source);
int attr_has_star_n(SolidRecord* solid);
