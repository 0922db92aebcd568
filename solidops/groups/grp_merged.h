// Merged groups: one merged solid applied to every member while the group
// is switched on.  Each member is shown as itself minus a private copy of
// the merged solid (its counterpart, sol_merge_parts.h) without changing
// its construction; switching off removes the counterparts and rebuilds
// the members whole.  The merged solid is a hidden auxiliary copy of a
// solid the user gave the group, and can be given back.  Command 411
// manages the groups; Booleans and edits refuse members of a group that is
// on (grp_refuse_if_merged).
//
// Solid bits used: solid_flags 0x200 (SOL_FL_MERGED) member of a group that
// is on; the work bits below while members are edited.  Promises: the
// drawing's changed state is left as it was by the rebuilds; a member whose
// cut fails keeps no counterpart.
#pragma once
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_merge_parts.h"
#include "solid3d/model/sol_record.h"
#include "solidops/groups/grp_commands.h"

// merge state bits (MergeRecord.state).
enum { GRP_MERGE_ON = 0x01 };
// Work bits (bool_work_flags) while the members of a merged group change.
enum { GW_MERGE_ADDED = 0x200, GW_MERGE_REMOVED = 0x400 };

// Switches g on or off; with rebuild the members are rebuilt.  1 when some
// member was rebuilt with a merged result.
int grp_merge_toggle(int on, int rebuild, int force_clear, SolidGroup* g);
// grp_merge_apply, then s stands alone; the changed state kept.
int grp_merge_rebuild(int also_copies, SolidRecord* s);
// Cuts s (and with also_copies its live identical copies) by the
// counterparts of its groups that are on: 1 the last cut made succeeded,
// -1 it failed, 0 none was made.
int grp_merge_apply(int also_copies, SolidRecord* s);
// The counterpart of member, set up afresh; made with create when missing.
SolidRecord* grp_merge_counterpart(SolidRecord* member, SolidRecord* merged, MergeRecord* m, int create);
// s out of every merged group.
void grp_leave_merged_groups(SolidRecord* s);
// With one: the number of groups that are on holding s; without: the
// number of such memberships over all solids with SOL_FL_MERGED.
int grp_merge_count(int one, int ignored, SolidRecord* s);
// 1 when s has SOL_FL_MERGED and is a member of g, merged and on.
int grp_in_active_merge(SolidRecord* s, SolidGroup* g);
// The counterparts of root s follow it: hidden (hidden 1) or wire in
// shaded views (hidden 0), set or cleared.
void grp_merge_set_flag(int set, int hidden, SolidRecord* s);
// Selects the merged solid and every counterpart of the first merged group
// holding s as one or the other.
void grp_merge_mark(SolidRecord* s);
// Counterparts of selected members hang on their part chains (on 1) or are
// taken off again (0); 1 when some counterpart was attached.
int grp_merge_attach(int on);
// 1 refused (message 6056, or 6057 for an identical copy of such a solid
// unless quiet), 0 allowed.
int grp_refuse_if_merged(SolidRecord* s, int quiet);
// The next merged group after `after` (from the head when null), stopping
// before stop.
SolidGroup* grp_next_merged(SolidGroup* after, SolidGroup* stop);

// The name dialog of a merged group (new when g is null): 1 accepted, 0
// Back or Cancel.
int grp_merged_name_dlg(SolidGroup* g);
// The actions of command 411 on a merged group, each with its message when
// refused.  Take: the picked solid's copy becomes the hidden merged solid
// and the solid goes (undoable); 1 taken, 0 refused (a solid with
// combinations, groups or variants), -1 the group has one already.  Give
// back: the merged solid becomes an ordinary solid again; 1 done.  Switch:
// on or off; 0 when refused or when switching on cut no member.  Delete:
// the group with its merged solid and counterparts; 0 while it is on.
int grp_merge_take(SolidGroup* g, SolidRecord* picked);
int grp_merge_give_back(SolidGroup* g);
int grp_merge_switch(SolidGroup* g);
int grp_merge_delete(SolidGroup* g);
// Fills the solid modeller's hooks of the named and merged groups (the
// group choice of the selection, the counterparts following their members).
void grp_merged_host_install();
// The member editing of a merged group (the named groups' selection).
void grp_edit_merged_members(SolidGroup* g);
