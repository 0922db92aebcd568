/*
 * Keeps the group list and, across it, two lists per joining: the group's member entries and the
 * solid's membership entries, each pointing at its partner. grp_add_solid builds such a pair and
 * drop_pair dissolves it, mending both lists before freeing. Deleting a group first empties it
 * through grp_clear_members, then frees its link and merge records. A solid's attribute list and
 * rounding data are kept here too, apart from the groups.
 */
#include "solid3d/model/sol_groups.h"

#include <cstdlib>
#include <cstring>

#include "solid3d/mesh/mesh_data.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_record.h"

SolidGroup* grp_head;
SolidGroup* grp_tail;
int32_t grp_last_number;
int32_t grp_reading;
const int grp_rec_size = (int)sizeof(SolidGroup);
GroupHooks grp_hooks;

// Reached from grp_link_in and grp_delete only; adding or removing members leaves drw_modified
// alone.
static void changed()
{
    if (!grp_reading) drw_modified = 1;
}

SolidGroup* grp_new()
{
    return (SolidGroup*)calloc(1, sizeof(SolidGroup));
}

void grp_link_in(SolidGroup* g, int numbered)
{
    if (!g) return;
    // With grp_last_number at 4 the group becomes number 5. A group that keeps its own number does
    // not move the counter.
    if (numbered) g->number = ++grp_last_number;
    g->prev = nullptr;
    g->next = grp_head;
    if (grp_head) grp_head->prev = g;
    else grp_tail = g;
    grp_head = g;
    changed();
}

SolidGroup* grp_by_number(int32_t number)
{
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (g->number == number) return g;
    return nullptr;
}

// Compares addresses and never reads through the pointer it is given, so a pointer to a group
// already freed can be tested.
static bool in_list(const SolidGroup* group)
{
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (g == group) return true;
    return false;
}

GroupMember* grp_member_of(const SolidRecord* solid, const SolidGroup* group)
{
    for (GroupMembership* ms = solid ? solid->groups : nullptr; ms; ms = ms->next)
        if (ms->group == group) return ms->member;
    return nullptr;
}

// Refusals and both allocations come before the first change to a list, so an answer of 0 leaves
// solid and group as they were.
int grp_add_solid(SolidRecord* solid, SolidGroup* group, int32_t number, int unique, int count)
{
    if (!solid) return 0;
    if (group && number == -1 && !in_list(group)) return 0;
    if (!group) group = grp_by_number(number);
    if (!group) return 0;
    if (unique && grp_member_of(solid, group)) return 0;
    GroupMember* member = (GroupMember*)calloc(1, sizeof(GroupMember));
    GroupMembership* ms = (GroupMembership*)calloc(1, sizeof(GroupMembership));
    if (!member || !ms) {
        free(member);
        free(ms);
        return 0;
    }
    member->membership = ms;
    ms->member = member;
    // Taken over at the moment of joining; a later change of the group's member_flags does not
    // reach entries already made.
    member->flags = ms->flags = group->member_flags;
    ms->group = group;
    ms->group_number = group->number;
    member->solid = solid;
    member->solid_id = solid->id;
    // Without count, group_count must already include this joining, because drop_pair empties the
    // solid's list once the count falls to 0.
    if (count) ++solid->group_count;
    ms->next = solid->groups;
    if (solid->groups) solid->groups->prev = ms;
    solid->groups = ms;
    if (group->kind & GRP_LINK) solid->group_flags |= SOL_GRP_MEMBER;
    ++group->member_count;
    member->next = group->members;
    if (group->members) group->members->prev = member;
    group->members = member;
    return 1;
}

// Takes a member entry out of its group's list; the count follows.
static void unlink_member(SolidGroup* g, GroupMember* m)
{
    if (!g || !m) return;
    if (m->prev) m->prev->next = m->next;
    else if (g->members == m) g->members = m->next;
    if (m->next) m->next->prev = m->prev;
    if (g->member_count > 0) --g->member_count;
    if (g->member_count == 0) g->members = nullptr;
}

// Unlinks and frees both entries of one joining; the counts follow.
static void drop_pair(SolidRecord* solid, GroupMembership* ms)
{
    GroupMember* m = ms->member;
    unlink_member(ms->group, m);
    if (ms->prev) ms->prev->next = ms->next;
    else if (solid->groups == ms) solid->groups = ms->next;
    if (ms->next) ms->next->prev = ms->prev;
    if (solid->group_count > 0) --solid->group_count;
    if (solid->group_count == 0) solid->groups = nullptr;
    free(m);
    free(ms);
}

// Drops the first joining found; a solid added twice with unique 0 needs a second call.
void grp_remove_solid(SolidRecord* solid, SolidGroup* group)
{
    if (!solid || !group) return;
    GroupMembership* ms = solid->groups;
    while (ms && ms->group != group) ms = ms->next;
    if (!ms) return;
    drop_pair(solid, ms);
    if (group->kind & GRP_LINK)
        solid->group_flags &= ~(uint32_t)(SOL_GRP_MEMBER | SOL_GRP_CHANGED | SOL_GRP_CHANGE_READ);
}

void grp_clear_members(SolidGroup* group)
{
    if (!group) return;
    // drop_pair takes the head out of the list and frees it, which is what moves this loop on; m
    // must not be used after it.
    while (group->members) {
        GroupMember* m = group->members;
        SolidRecord* s = m->solid;
        if (s && m->membership) {
            if (group->kind & GRP_MERGED) s->solid_flags &= ~SOL_FL_MERGED;
            drop_pair(s, m->membership);
        } else {
            group->members = m->next;
            free(m);
        }
    }
    group->members = nullptr;
    group->member_count = 0;
}

// New memberships go in front, so among several copy groups the one joined last is found.
SolidGroup* grp_copy_group_of(const SolidRecord* solid)
{
    for (GroupMembership* m = solid ? solid->groups : nullptr; m; m = m->next)
        if (m->group && (m->group->kind & GRP_COPIES)) return m->group;
    return nullptr;
}

static void unlink_group(SolidGroup* g)
{
    if (g->prev) g->prev->next = g->next;
    else if (grp_head == g) grp_head = g->next;
    if (g->next) g->next->prev = g->prev;
    else if (grp_tail == g) grp_tail = g->prev;
    g->next = g->prev = nullptr;
}

// With model_going the merged solid is only let go of, not removed, and the merge hook is not
// called.
static void free_group(SolidGroup* g, bool model_going)
{
    unlink_group(g);
    grp_clear_members(g);
    if (g->link) free(g->link->drawings);
    free(g->link);
    if (g->merge) {
        if (model_going) {
            g->merge->result = nullptr;
        } else {
            if (grp_hooks.merge_free) grp_hooks.merge_free(g);
            // Read after the hook, which is handed the group and may already have dealt with the
            // result. The record lets go of the solid before sol_remove runs, so it cannot be
            // reached from here meanwhile.
            if (SolidRecord* merged = g->merge->result) {
                g->merge->result = nullptr;
                merged->solid_flags &= ~SOL_AUXILIARY;
                sol_remove(merged, 1);
            }
        }
    }
    free(g->merge);
    free(g);
}

void grp_delete(SolidGroup* g)
{
    if (!g) return;
    free_group(g, false);
    changed();
}

SolidGroup* grp_purge_copy_groups()
{
    for (SolidGroup* g = grp_head; g;) {
        // Fetched first, because grp_delete frees g. A copy group with one member goes, one with
        // two stays.
        SolidGroup* next = g->next;
        if ((g->kind & GRP_COPIES) && g->member_count < 2) grp_delete(g);
        g = next;
    }
    return nullptr;
}

void grp_solid_leave_all(SolidRecord* solid, int mode, int value)
{
    if (!solid) return;
    if (mode == 1) {
        // Pops the solid's entries from the front. Their prev pointers need no mending, since the
        // whole list goes; the group's side is unlinked properly because its other members stay.
        while (GroupMembership* ms = solid->groups) {
            unlink_member(ms->group, ms->member);
            solid->groups = ms->next;
            free(ms->member);
            free(ms);
        }
        solid->groups = nullptr;
        solid->group_count = 0;
        return;
    }
    // Any mode but 1 keeps the joinings and marks the group's entry only; the state of the
    // membership is untouched.
    for (GroupMembership* ms = solid->groups; ms; ms = ms->next)
        if (GroupMember* m = ms->member) {
            if (value) m->state |= GRP_MEMBER_EXCLUDED;
            else m->state &= ~GRP_MEMBER_EXCLUDED;
        }
}

void grp_free_all()
{
    while (grp_head) free_group(grp_head, true);
    grp_tail = nullptr;
    grp_last_number = 0;
}

// The entry is linked in only when complete, so -1 leaves the solid's list and flags as they were.
int sol_attr_append(SolidRecord* solid, const SolidAttribute* attr)
{
    SolidAttribute* a = (SolidAttribute*)malloc(sizeof(SolidAttribute));
    if (!a) return -1;
    *a = *attr;
    a->next = nullptr;
    // A name that fills all 180 bytes is cut to 179 characters and a terminator.
    a->name[sizeof a->name - 1] = 0;
    if (attr->text) {
        size_t n = strlen(attr->text) + 1;
        // Until here the entry shares the caller's text pointer from the struct copy; with its own
        // copy, sol_attr_free can free it without touching the caller's.
        a->text = (char*)malloc(n);
        if (!a->text) {
            free(a);
            return -1;
        }
        memcpy(a->text, attr->text, n);
    }
    // Walking the address of the link lets an empty list and the end of a long one be handled
    // alike.
    SolidAttribute** at = &solid->attributes;
    while (*at) at = &(*at)->next;
    *at = a;
    solid->solid_flags |= SOL_FL_ATTRIBUTES;
    return 0;
}

void sol_attr_free(SolidRecord* solid)
{
    while (solid->attributes) {
        SolidAttribute* a = solid->attributes;
        solid->attributes = a->next;
        free(a->text);
        free(a);
    }
    solid->solid_flags &= ~SOL_FL_ATTRIBUTES;
}

void rounding_free(SolidRecord* solid)
{
    RoundingData* r = solid->rounding;
    if (!r) return;
    free(r->points);
    free(r->point_bytes);
    mesh_faces_free(r->faces);
    free(r->pair_bytes);
    free(r->pair_words);
    free(r->points2);
    free(r->records);
    free(r);
    // Lets a second call find nothing to free.
    solid->rounding = nullptr;
}
