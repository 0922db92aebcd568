#include "solid3d/model/sol_groups.h"

#include <cstdlib>
#include <cstring>

#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"

SolidGroup* grp_head;
SolidGroup* grp_tail;
int32_t grp_last_number;
const int grp_rec_size = (int)sizeof(SolidGroup);

SolidGroup* grp_new()
{
    return (SolidGroup*)calloc(1, sizeof(SolidGroup));
}

void grp_link_in(SolidGroup* g, int32_t number)
{
    if (number > 0) g->number = number;
    g->prev = nullptr;
    g->next = grp_head;
    if (grp_head) grp_head->prev = g;
    else grp_tail = g;
    grp_head = g;
}

SolidGroup* grp_by_number(int32_t number)
{
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (g->number == number) return g;
    return nullptr;
}

int grp_add_solid(SolidRecord* solid, SolidGroup* group, int32_t number, int check, int flag)
{
    if (!group) group = grp_by_number(number);
    if (!group || !solid) return -1;
    if (check)
        for (GroupMembership* m = solid->groups; m; m = m->next)
            if (m->group == group) return 0;
    GroupMember* member = (GroupMember*)calloc(1, sizeof(GroupMember));
    GroupMembership* ms = (GroupMembership*)calloc(1, sizeof(GroupMembership));
    if (!member || !ms) {
        free(member);
        free(ms);
        return -1;
    }
    member->solid_id = solid->id;
    member->solid = solid;
    member->flags = (uint8_t)flag;
    // Members in the order they joined.
    if (group->members_tail) group->members_tail->next = member;
    else group->members = member;
    group->members_tail = member;
    ms->number = group->number;
    ms->group = group;
    GroupMembership** to = &solid->groups;
    while (*to) to = &(*to)->next;
    *to = ms;
    solid->group_flags |= SOL_GRP_MEMBER;
    return 0;
}

static void drop_membership(SolidRecord* solid, SolidGroup* group)
{
    for (GroupMembership** m = &solid->groups; *m; m = &(*m)->next)
        if ((*m)->group == group) {
            GroupMembership* gone = *m;
            *m = gone->next;
            free(gone);
            break;
        }
    if (!solid->groups) solid->group_flags &= ~SOL_GRP_MEMBER;
}

void grp_remove_solid(SolidRecord* solid, SolidGroup* group)
{
    if (!solid || !group) return;
    GroupMember* before = nullptr;
    for (GroupMember** m = &group->members; *m; before = *m, m = &(*m)->next)
        if ((*m)->solid == solid) {
            GroupMember* gone = *m;
            *m = gone->next;
            if (group->members_tail == gone) group->members_tail = before;
            free(gone);
            break;
        }
    drop_membership(solid, group);
}

void grp_clear_members(SolidGroup* group)
{
    while (group->members) {
        GroupMember* m = group->members;
        group->members = m->next;
        if (m->solid) drop_membership(m->solid, group);
        free(m);
    }
    group->members_tail = nullptr;
}

SolidGroup* grp_copy_group_of(const SolidRecord* solid)
{
    for (GroupMembership* m = solid ? solid->groups : nullptr; m; m = m->next)
        if (m->group && (m->group->kind & GRP_COPIES)) return m->group;
    return nullptr;
}

void grp_delete(SolidGroup* g)
{
    if (!g) return;
    grp_clear_members(g);
    if (g->prev) g->prev->next = g->next;
    else if (grp_head == g) grp_head = g->next;
    if (g->next) g->next->prev = g->prev;
    else if (grp_tail == g) grp_tail = g->prev;
    if (g->link) free(g->link->assemblies);
    free(g->link);
    free(g->merge);
    free(g);
}

void grp_purge_copy_groups()
{
    for (SolidGroup* g = grp_head; g;) {
        SolidGroup* next = g->next;
        int n = 0;
        for (GroupMember* m = g->members; m; m = m->next) ++n;
        if ((g->kind & GRP_COPIES) && n < 2) grp_delete(g);
        g = next;
    }
}

void grp_solid_leave_all(SolidRecord* solid, int mode, int flag)
{
    if (mode == 1) {
        while (solid->groups) grp_remove_solid(solid, solid->groups->group);
        return;
    }
    for (GroupMembership* ms = solid->groups; ms; ms = ms->next)
        for (GroupMember* m = ms->group ? ms->group->members : nullptr; m; m = m->next)
            if (m->solid == solid) {
                if (flag) m->state |= GRP_MEMBER_EXCLUDED;
                else m->state &= ~GRP_MEMBER_EXCLUDED;
            }
}

void grp_free_all()
{
    while (grp_head) grp_delete(grp_head);
    grp_last_number = 0;
}

int attr_append(SolidRecord* solid, const SolidAttribute* attr)
{
    SolidAttribute* a = (SolidAttribute*)malloc(sizeof(SolidAttribute));
    if (!a) return -1;
    *a = *attr;
    a->next = nullptr;
    a->name[sizeof a->name - 1] = 0;
    if (attr->text) {
        size_t n = strlen(attr->text) + 1;
        a->text = (char*)malloc(n);
        if (!a->text) {
            free(a);
            return -1;
        }
        memcpy(a->text, attr->text, n);
    }
    SolidAttribute** at = &solid->attributes;
    while (*at) at = &(*at)->next;
    *at = a;
    solid->solid_flags |= SOL_FL_ATTRIBUTES;
    return 0;
}

void attr_free_list(SolidRecord* solid)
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
    solid->rounding = nullptr;
}
