/*
 * Unlinks counterpart entries from a merge record and removes their solids from the solid list;
 * both drop functions go through drop_entry, while the lookup only reads.
 */
#include "solid3d/model/sol_merge_parts.h"

#include <cstdlib>

#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"

MergeCounterpart* grp_merge_entry_of(const MergeRecord* merge, const SolidRecord* member)
{
    for (MergeCounterpart* e = merge ? merge->counterparts : nullptr; e; e = e->next)
        if (e->member == member) return e;
    return nullptr;
}

static bool in_solid_list(const SolidRecord* s)
{
    // Compares addresses only, so s may point at a record already freed.
    for (const SolidRecord* p = sol_list_head; p; p = p->next)
        if (p == s) return true;
    return false;
}

static void drop_entry(MergeRecord* merge, MergeCounterpart* e, SolidRecord** cursor)
{
    if (e->prev) e->prev->next = e->next;
    else merge->counterparts = e->next;
    if (e->next) e->next->prev = e->prev;
    SolidRecord* c = e->counterpart;
    if (c && in_solid_list(c)) {
        if (cursor && *cursor == c) *cursor = c->next;
        // An auxiliary solid is never removed, so the mark has to come off before sol_remove.
        c->solid_flags &= ~SOL_AUXILIARY;
        sol_remove(c, 1);
    }
    free(e);
}

void grp_merge_drop_counterpart(SolidRecord* member, MergeRecord* merge, SolidRecord** cursor)
{
    if (!merge) return;
    // Runs on to the end: of several entries for member, the one nearest the tail goes.
    MergeCounterpart* last = nullptr;
    for (MergeCounterpart* e = merge->counterparts; e; e = e->next)
        if (e->member == member) last = e;
    if (last) drop_entry(merge, last, cursor);
}

void grp_merge_drop_all(MergeRecord* merge, SolidRecord** cursor)
{
    while (merge && merge->counterparts) drop_entry(merge, merge->counterparts, cursor);
}
