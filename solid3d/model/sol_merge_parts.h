// The counterparts of a merged group: while the group is switched on, each
// member is shown cut by a private copy of the group's merged solid.  The
// copies are auxiliary solids of the solid list; their entries live in the
// group's merge record.  Dropping them is needed down here, where groups
// are deleted with the model; making them is the merged groups' own work.
//
// Promises: a dropped entry's solid is freed only while it is still in the
// solid list, so freeing the model before its groups is safe; a cursor
// pointing at a freed solid is moved on to the solid after it.
#pragma once

struct SolidRecord;
struct MergeRecord;

struct MergeCounterpart {
    SolidRecord* member;
    SolidRecord* counterpart;
    MergeCounterpart* next;
    MergeCounterpart* prev;
};

// The entry of member, or null.
MergeCounterpart* grp_merge_entry_of(const MergeRecord* merge, const SolidRecord* member);
// Drops the entry of member that was made first (and its counterpart).
void grp_merge_drop_counterpart(SolidRecord* member, MergeRecord* merge, SolidRecord** cursor);
// Drops every entry; counterparts null afterwards.
void grp_merge_drop_all(MergeRecord* merge, SolidRecord** cursor);
