// What the groups answer about memberships to the rest of the model: the
// selection menus' question, the link group of a solid, the memberships a
// copy takes over, and the solid modeller's host entries of the groups.
#include <cstdint>

#include "solid3d/model/sol_host.h"
#include "solidops/bool_copy.h"
#include "solidops/groups/grp_groups.h"

// Returns a bit set that callers can test: 1 when a named group has a member that is not excluded,
// 2 when a solid carries attributes. With both found it gives 3. Each search stops at its first
// hit.
int grp_any_named_or_attr()
{
    int bits = 0;
    // The inner break leaves only the member loop, so the loop condition tests bit 1 to end the
    // walk over the groups.
    for (SolidGroup* g = grp_head; g && !(bits & 1); g = g->next)
        if (g->kind & GRP_NAMED)
            for (GroupMember* m = g->members; m; m = m->next)
                if (!(m->state & GRP_MEMBER_EXCLUDED)) {
                    bits |= 1;
                    break;
                }
    // A linked solid counts only when it is its own root, so attributes on the other parts of a
    // combination are passed over.
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if ((s->link_count == 0 || s->root == s) && s->attributes) {
            bits |= 2;
            break;
        }
    return bits;
}

// Gives the first link or part group in the solid's membership list; a null solid gives null.
SolidGroup* link_group_of(const SolidRecord* solid)
{
    for (GroupMembership* m = solid ? solid->groups : nullptr; m; m = m->next)
        if (m->group && (m->group->kind & (GRP_LINK | GRP_PART))) return m->group;
    return nullptr;
}

void grp_copy_memberships(SolidRecord* copy, SolidRecord* part, int flags)
{
    if (!copy || !part) return;
    bool identical = (flags & (CF_IDENTICAL | CF_SAME_TREE)) != 0;
    for (GroupMembership* ms = part->groups; ms; ms = ms->next) {
        SolidGroup* g = ms->group;
        // Link, part and merged memberships are never taken over here.
        if (!g || (g->kind & (GRP_LINK | GRP_PART | GRP_MERGED))) continue;
        bool copies = (g->kind & GRP_COPIES) != 0;
        bool option = (g->member_flags & GRP_MF_COPIES_JOIN) != 0;
        // An identical copy joins copy groups and groups with the join option; other copies join
        // only groups with the option that are not copy groups. A plain named group without the
        // option is therefore joined by neither.
        if (identical ? (copies || option) : (option && !copies)) grp_add_solid(copy, g, 0, 1, 1);
    }
}

namespace {

// Leaves out root itself and writes at most room entries, so a return equal to room can mean that
// more exist.
int copy_members(SolidRecord* root, SolidRecord** out, int room)
{
    SolidGroup* g = grp_copy_group_of(root);
    int n = 0;
    for (GroupMember* m = g ? g->members : nullptr; m && n < room; m = m->next)
        if (m->solid && m->solid != root && !(m->state & GRP_MEMBER_EXCLUDED)) out[n++] = m->solid;
    return n;
}

void group_counts(int32_t counts[5])
{
    static const int kinds[5] = {GRP_NAMED, GRP_COPIES, GRP_MERGED, GRP_LINK, GRP_PART};
    for (int k = 0; k < 5; ++k) counts[k] = 0;
    for (SolidGroup* g = grp_head; g; g = g->next)
        for (int k = 0; k < 5; ++k)
            if (g->kind & kinds[k]) ++counts[k];
}

// The undo journal's copy-group (11) and link-group (13) memberships, kept
// as group numbers so that a group deleted meanwhile is simply not found.
void* membership(int kind, SolidRecord* solid, void* recorded, int apply)
{
    if (!solid || (kind != 11 && kind != 13)) return nullptr;
    // The group number travels in the pointer value, and null stands for no group. With apply 0
    // the present number is only read.
    SolidGroup* now = kind == 11 ? grp_copy_group_of(solid) : link_group_of(solid);
    void* previous = (void*)(intptr_t)(now ? now->number : 0);
    if (!apply) return previous;
    SolidGroup* back = recorded ? grp_by_number((int32_t)(intptr_t)recorded) : nullptr;
    // Also covers a solid that has no group and gets none. When the recorded group is gone, back
    // is null and the solid just leaves its present group.
    if (back == now) return previous;
    if (kind == 11) {
        if (now) grp_leave_copy_group(solid);
        if (back) {
            // The copy takes the attributes its group's members bear.
            grp_join_copy_group(solid, back);
            for (GroupMember* m = back->members; m; m = m->next)
                if (m->solid && m->solid != solid && !(m->state & GRP_MEMBER_EXCLUDED)) {
                    sol_attr_copy(solid, m->solid);
                    SolidRecord* root = solid->root ? solid->root : solid;
                    if (root->group_flags & SOL_GRP_MEMBER) root->group_flags |= SOL_GRP_CHANGED;
                    break;
                }
        }
    } else {
        if (now) grp_remove_solid(solid, now);
        if (back) grp_add_solid(solid, back, 0, 1, 1);
    }
    return previous;
}

void sync_copies(SolidRecord* solid) { grp_sync_copies(solid); }

}  // namespace

void grp_host_install()
{
    sol_host.group_leave_all = grp_solid_leave_all;
    sol_host.copy_members = copy_members;
    sol_host.group_counts = group_counts;
    sol_host.named_or_attr = grp_any_named_or_attr;
    sol_host.membership = membership;
    sol_host.sync_copies = sync_copies;
}
