/*
 * Cuts the members of a merged group by copies of the group's one merged solid, and takes the cuts
 * back when the group is switched off or a member leaves. Each cut member has its own copy, the
 * counterpart, in the group's merge record; the flag SOL_FL_MERGED on the member tells the rest of
 * the code to cut it. A merged solid must be taken before the group can be switched on, and the
 * group must be off before that solid is given back or the group deleted. Command 411 drives these
 * steps through the list dialog, and the modeller reaches the cuts through hooks.
 */
#include "solidops/groups/grp_merged.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/grp_manager.h"
#include "ui/inp_state.h"

namespace {

// Also asks for the merge record, so is_on and the callers can read g->merge once this is true.
bool is_merged(const SolidGroup* g) { return g && (g->kind & GRP_MERGED) && g->merge; }
bool is_on(const SolidGroup* g) { return is_merged(g) && (g->merge->state & GRP_MERGE_ON); }

void stand_alone(SolidRecord* s)
{
    s->combo = s->combo_work = s->root_id = s->root_id_work = 0;
    s->root = s;
}

// Runs each time a counterpart is handed out, not only when it is made. It clears the hidden bit,
// which cut_one sets again when the member is hidden.
void set_up_counterpart(SolidRecord* c)
{
    c->state_flags &= ~SOL_ST_HIDDEN;
    c->combo = c->combo_work = c->root_id = c->root_id_work = 0;
    c->solid_flags |= SOL_AUXILIARY | SOL_FL_SUPPRESSED;
    c->group_flags |= SOL_GRP_NOT_SAVED;
    c->root = c;
}

bool member_of(const SolidRecord* s, const SolidGroup* g)
{
    for (const GroupMembership* ms = s->groups; ms; ms = ms->next)
        if (ms->group == g) return true;
    return false;
}

// Cuts p by the counterparts of its groups that are on: the result of
// grp_merge_apply for one solid; *made when some cut succeeded.
int cut_one(SolidRecord* p, bool* made)
{
    int result = 0;
    // The groups are collected first, so the cuts do not depend on the membership list while it is
    // walked.
    std::vector<SolidGroup*> groups;
    for (GroupMembership* ms = p->groups; ms; ms = ms->next)
        if (is_on(ms->group) && ms->group->merge->result) groups.push_back(ms->group);
    for (SolidGroup* g : groups) {
        MergeRecord* m = g->merge;
        // A counterpart made just now has the merged solid's mesh already;
        // one kept from an earlier cut is generated again.
        const bool kept = grp_merge_entry_of(m, p) != nullptr;
        // This call adds a missing entry to the record, so kept has to be determined before it.
        SolidRecord* c = grp_merge_counterpart(p, m->result, m, 1);
        if (!c) continue;
        // A kept one stands where the merged solid stood when it was made:
        // the merged solid moves with the members that move.
        if (kept) c->placement = m->result->placement;
        // Regenerating comes after the placement is set, so the mesh is built where the merged
        // solid stands now.
        if (kept || !c->vertices) sol_regen(c);
        bool_drop_display(c, -1);
        bool_drop_display(p, -1);
        int r = bool_run(1, 0, nullptr, BOOL_DIFFERENCE, c, p);
        // The run works on c as an operand; afterwards it must stand outside the combination
        // again, with no combination numbers, itself as root and no following part.
        c->combo = c->combo_work = c->root_id = c->root_id_work = 0;
        c->root = c;
        c->next_part = nullptr;
        if (r) {
            // The counterpart shows the faces of the cut, so it follows the member's shaded edges
            // and hidden state.
            if (p->solid_flags & SOL_FL_SHADED_EDGES) c->solid_flags |= SOL_FL_SHADED_EDGES;
            if (p->state_flags & SOL_ST_HIDDEN) c->state_flags |= SOL_ST_HIDDEN;
            result = 1;
            *made = true;
        } else {
            // Without its entry, the next attempt copies the merged solid afresh.
            grp_merge_drop_counterpart(p, m, nullptr);
            result = -1;
        }
    }
    // The last group that was tried decides: a success followed by a failure gives -1, although
    // made is already true and the display is refreshed.
    return result;
}

}  // namespace

// ------------------------------------------------------------ counterparts and cuts

SolidRecord* grp_merge_counterpart(SolidRecord* member, SolidRecord* merged, MergeRecord* m, int create)
{
    if (!m) return nullptr;
    // An existing entry is answered even with create 0. It may hold a null counterpart, which the
    // caller then gets.
    if (MergeCounterpart* e = grp_merge_entry_of(m, member)) {
        if (e->counterpart) set_up_counterpart(e->counterpart);
        return e->counterpart;
    }
    if (!create || !merged) return nullptr;
    MergeCounterpart* e = (MergeCounterpart*)calloc(1, sizeof(MergeCounterpart));
    if (!e) return nullptr;
    SolidRecord* c = bool_copy_solid(merged, 0, 0);
    // The entry is linked in only after the copy succeeded, so a failure leaves the record
    // unchanged.
    if (!c) {
        free(e);
        return nullptr;
    }
    sol_attr_copy(c, merged);
    e->member = member;
    e->counterpart = c;
    // New entries go to the head of the doubly linked list; calloc has already left their prev
    // null.
    e->next = m->counterparts;
    if (m->counterparts) m->counterparts->prev = e;
    m->counterparts = e;
    set_up_counterpart(c);
    return c;
}

// Gives 1 for a cut, -1 for a failed one and 0 when nothing was due. With also_copies, the last
// copy with a nonzero result overrides the result of s. The drawing's changed mark is put back at
// the end, so callers that make a real change set it themselves.
int grp_merge_apply(int also_copies, SolidRecord* s)
{
    if (!s) return 0;
    const uint8_t kept = drw_modified;
    bool made = false;
    int result = 0;
    if (s->solid_flags & SOL_FL_MERGED) result = cut_one(s, &made);
    if (also_copies)
        if (SolidGroup* copies = grp_copy_group_of(s))
            for (GroupMember* m = copies->members; m; m = m->next) {
                SolidRecord* p = m->solid;
                if (!p || p == s || (m->state & GRP_MEMBER_EXCLUDED) || !(p->solid_flags & SOL_FL_MERGED)) continue;
                int r = cut_one(p, &made);
                if (r) result = r;
                // Copies without links are set up as single solids here; s itself is left to the
                // caller, as grp_merge_rebuild does.
                if (p->link_count == 0) stand_alone(p);
            }
    if (made) bool_refresh_display();
    drw_modified = kept;
    return result;
}

// Makes s stand alone without looking at its links. The calls from the toggle and the member edit
// come only with solids whose link_count is 0; linked ones go through bool_rebuild_solid.
int grp_merge_rebuild(int also_copies, SolidRecord* s)
{
    if (!s) return 0;
    const uint8_t kept = drw_modified;
    int r = grp_merge_apply(also_copies, s);
    stand_alone(s);
    drw_modified = kept;
    return r;
}

// Sets the state and the members' flags first and then, with rebuild, regenerates the live
// members. Returns 1 when at least one rebuild reported success, else 0; without rebuild it is 0
// too, so that value then says nothing about failure.
int grp_merge_toggle(int on, int rebuild, int force_clear, SolidGroup* g)
{
    if (!is_merged(g)) return 0;
    MergeRecord* m = g->merge;
    if (on) {
        m->state |= GRP_MERGE_ON;
        for (GroupMember* e = g->members; e; e = e->next)
            if (e->solid) e->solid->solid_flags |= SOL_FL_MERGED;
        if (m->result) m->result->solid_flags |= SOL_FL_SUPPRESSED;
    } else {
        // The group must be off before the members are counted below, so that grp_merge_count sees
        // only the other groups. A member of two groups that were on then counts 1 and keeps its
        // flag; a member of this one alone counts 0 and loses it.
        m->state &= ~GRP_MERGE_ON;
        grp_merge_drop_all(m, nullptr);
        for (GroupMember* e = g->members; e; e = e->next) {
            SolidRecord* s = e->solid;
            if (!s) continue;
            if (!force_clear && grp_merge_count(1, 0, s) > 0) continue;
            s->solid_flags &= ~SOL_FL_MERGED;
        }
        // The merged solid stays in the record, but hidden, not pickable and without its edge
        // list.
        if (SolidRecord* r = m->result) {
            r->state_flags |= SOL_ST_HIDDEN;
            r->solid_flags |= SOL_FL_SUPPRESSED;
            r->display_flags &= ~SOL_DSP_PICKABLE;
            sol_free_edge_list(r);
        }
    }
    if (!rebuild) return 0;
    std::vector<SolidRecord*> live;
    for (GroupMember* e = g->members; e; e = e->next)
        if (e->solid && !(e->state & GRP_MEMBER_EXCLUDED)) live.push_back(e->solid);
    // The progress total: the operands of linked members, plus one cut for each group that is on
    // when switching on. A linked solid with 3 operands in 2 such groups adds 5.
    int n = 0;
    for (SolidRecord* s : live) {
        if (s->link_count) n += bool_count_operands(s);
        if (on) n += grp_merge_count(1, 0, s);
    }
    bool_progress_begin(n);
    bool some = false;
    for (SolidRecord* s : live) {
        int r = 0;
        if (s->link_count) {
            bool_rebuild_solid(s, s->combo, 0, 0, 0, &r);
        } else {
            // An unlinked member without a cut keeps -1, so plain regeneration does not count as
            // success.
            r = -1;
            // The flag is saved and set again around sol_regen, since the test below relies on it
            // to decide whether the member is cut.
            const int32_t merged = s->solid_flags & SOL_FL_MERGED;
            sol_regen(s);
            s->solid_flags |= merged;
            stand_alone(s);
            bool_drop_display(s, -1);
            if (s->solid_flags & SOL_FL_MERGED) r = grp_merge_rebuild(0, s);
        }
        // Failures (-1) and nothing done (0) are not counted. grp_merge_switch takes a total of 0
        // after switching on as a failed merge.
        if (r == 1) some = true;
    }
    bool_progress_end();
    bool_refresh_display();
    return some ? 1 : 0;
}

void grp_leave_merged_groups(SolidRecord* s)
{
    if (!s) return;
    // Removing a solid from a group changes the list walked here, so the groups are collected
    // beforehand.
    std::vector<SolidGroup*> groups;
    for (GroupMembership* ms = s->groups; ms; ms = ms->next)
        if (ms->group && (ms->group->kind & GRP_MERGED)) groups.push_back(ms->group);
    for (SolidGroup* g : groups) {
        // Its cut goes with it.
        if (g->merge) grp_merge_drop_counterpart(s, g->merge, nullptr);
        grp_remove_solid(s, g);
    }
}

// With one set, counts the groups of s that are on, without looking at its flag. Otherwise it adds
// this up over the flagged solids in the list: one solid in two such groups and another in one
// give 3.
int grp_merge_count(int one, int, SolidRecord* s)
{
    if (one) {
        int n = 0;
        for (GroupMembership* ms = s ? s->groups : nullptr; ms; ms = ms->next)
            if (is_on(ms->group)) n++;
        return n;
    }
    int n = 0;
    for (SolidRecord* p = sol_list_head; p; p = p->next)
        if (p->solid_flags & SOL_FL_MERGED) n += grp_merge_count(1, 0, p);
    return n;
}

// Membership alone is not enough: the group must be on and the solid flagged as merged.
int grp_in_active_merge(SolidRecord* s, SolidGroup* g)
{
    return s && (s->solid_flags & SOL_FL_MERGED) && is_on(g) && member_of(s, g) ? 1 : 0;
}

// Passes a display state of a member on to its counterparts; hidden chooses which bit is meant,
// not its value. Parts that are not roots are ignored.
void grp_merge_set_flag(int set, int hidden, SolidRecord* s)
{
    if (!s || sol_root_of(s) != s || !(s->solid_flags & SOL_FL_MERGED)) return;
    for (GroupMembership* ms = s->groups; ms; ms = ms->next) {
        if (!is_on(ms->group)) continue;
        MergeCounterpart* e = grp_merge_entry_of(ms->group->merge, s);
        SolidRecord* c = e ? e->counterpart : nullptr;
        if (!c) continue;
        // The two bits live in different words, so a reference picks the word and the set or clear
        // is written once.
        int32_t& word = hidden ? c->state_flags : c->solid_flags;
        const int32_t bit = hidden ? (int32_t)SOL_ST_HIDDEN : (int32_t)SOL_FL_SHADED_EDGES;
        if (set) word |= bit;
        else word &= ~bit;
    }
}

// When s is the merged solid or one of its counterparts, selects that whole set, so they are
// handled together. The search ends with the first group that holds s.
void grp_merge_mark(SolidRecord* s)
{
    for (SolidGroup* g = grp_head; g; g = g->next) {
        if (!is_merged(g) || !g->merge->result) continue;
        MergeRecord* m = g->merge;
        bool holds = m->result == s;
        for (MergeCounterpart* e = m->counterparts; e && !holds; e = e->next) holds = e->counterpart == s;
        if (!holds) continue;
        m->result->selected = 1;
        for (MergeCounterpart* e = m->counterparts; e; e = e->next)
            if (e->counterpart) e->counterpart->selected = 1;
        return;
    }
}

// With on, hangs the counterparts of selected members onto the members' part chains; with 0, takes
// them off again. The two calls belong together, and GRP_AUX_ATTACHED remembers which groups need
// the second one even if the selection has changed since.
int grp_merge_attach(int on)
{
    int attached = 0;
    for (SolidGroup* g = grp_head; g; g = g->next) {
        if (!is_merged(g)) continue;
        if (on) {
            for (GroupMember* m = g->members; m; m = m->next) {
                SolidRecord* p = m->solid;
                if (!p || (m->state & GRP_MEMBER_EXCLUDED) || !p->selected || !grp_in_active_merge(p, g)) continue;
                MergeCounterpart* e = grp_merge_entry_of(g->merge, p);
                if (!e || !e->counterpart) continue;
                g->aux_flags |= GRP_AUX_ATTACHED;
                e->counterpart->selected = 1;
                // Appending at the end keeps the member's own parts first. A member of two groups
                // ends as its parts, then the first counterpart, then the second.
                SolidRecord* last = p;
                while (last->next_part) last = last->next_part;
                last->next_part = e->counterpart;
                e->counterpart->next_part = nullptr;
                attached = 1;
            }
        } else if (g->aux_flags & GRP_AUX_ATTACHED) {
            g->aux_flags &= ~GRP_AUX_ATTACHED;
            for (GroupMember* m = g->members; m; m = m->next) {
                if (!m->solid || (m->state & GRP_MEMBER_EXCLUDED)) continue;
                // The chain is cut before its first auxiliary part, which also detaches the
                // counterparts of other groups behind it; their own links are cleared when those
                // groups come up.
                for (SolidRecord* p = m->solid; p; p = p->next_part)
                    if (p->next_part && (p->next_part->solid_flags & SOL_AUXILIARY)) {
                        p->next_part = nullptr;
                        break;
                    }
            }
            for (MergeCounterpart* e = g->merge->counterparts; e; e = e->next)
                if (e->counterpart) e->counterpart->next_part = nullptr;
        }
    }
    return attached;
}

int grp_refuse_if_merged(SolidRecord* s, int quiet)
{
    if (!s) return 0;
    SolidRecord* r = sol_root_of(s);
    if (r->solid_flags & SOL_FL_MERGED) {
        sol_message(MSG(6056), 0);
        return 1;
    }
    // A solid that is not merged itself is still refused when a live member of its copy group is.
    if (SolidGroup* copies = grp_copy_group_of(r))
        for (GroupMember* m = copies->members; m; m = m->next)
            if (m->solid && !(m->state & GRP_MEMBER_EXCLUDED) && (m->solid->solid_flags & SOL_FL_MERGED)) {
                if (!quiet) sol_message(MSG(6057), 0);
                return 1;
            }
    return 0;
}

// Walks the merged groups step by step: null for after starts at the head, stop itself is not
// returned, and a null stop runs to the end. It tests only the kind, so a caller must check the
// merge record itself.
SolidGroup* grp_next_merged(SolidGroup* after, SolidGroup* stop)
{
    for (SolidGroup* g = after ? after->next : grp_head; g && g != stop; g = g->next)
        if (g->kind & GRP_MERGED) return g;
    return nullptr;
}

// ------------------------------------------------------------ members

void grp_edit_merged_members(SolidGroup* g)
{
    MergeRecord* m = g->merge;
    // The present members are preselected as whole combinations, so what the user leaves selected
    // is the new membership.
    grp_select_members(g, 2);
    sol_select(msg_text(MSG(6073)), 18, 0, 0);
    // On cancel the memberships are untouched and only the selection is cleared; the calling
    // dialog sets sys_go_on again.
    if (!sys_go_on) {
        sol_selected_count = 0;
        grp_select_members(g, 0);
        return;
    }
    const bool on = is_on(g);
    // Removal below changes the member list, so the leavers are gathered first.
    std::vector<SolidRecord*> gone;
    for (GroupMember* e = g->members; e; e = e->next)
        if (e->solid && !(e->state & GRP_MEMBER_EXCLUDED) && !e->solid->selected) gone.push_back(e->solid);
    for (SolidRecord* s : gone) {
        SolidRecord* root = sol_root_of(s);
        // The flag is read before it may be cleared below. Only members that are really being cut
        // are marked for a rebuild; in a group that is off, the membership just changes.
        if ((root->solid_flags & SOL_FL_MERGED) && on) {
            bool_work_flags(root) |= GW_MERGE_REMOVED;
            drw_modified = 1;
        }
        grp_remove_solid(root, g);
        // Counted after the removal, so this group no longer contributes and the flag stays only
        // for another group that is on.
        if (grp_merge_count(1, 0, root) == 0) root->solid_flags &= ~SOL_FL_MERGED;
    }
    std::vector<SolidRecord*> joining;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected && !(s->solid_flags & SOL_AUXILIARY)) {
            SolidRecord* root = sol_root_of(s);
            // Several selected parts can share one root; the search keeps that root from joining
            // twice.
            if (!member_of(root, g) && std::find(joining.begin(), joining.end(), root) == joining.end())
                joining.push_back(root);
        }
    for (SolidRecord* root : joining) {
        grp_add_solid(root, g, 0, 1, 1);
        // Checks that the joining really happened before the solid is flagged and marked for
        // cutting.
        if (!member_of(root, g)) continue;
        drw_modified = 1;
        if (on) {
            root->solid_flags |= SOL_FL_MERGED;
            bool_work_flags(root) |= GW_MERGE_ADDED;
        }
    }
    const int32_t due = GW_MERGE_ADDED | GW_MERGE_REMOVED;
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (bool_work_flags(s) & due) {
            n += bool_count_operands(s);
            // Leavers add only their operands to the progress total; for the others each group
            // that is on adds a cut.
            if (!(bool_work_flags(s) & GW_MERGE_REMOVED)) n += grp_merge_count(1, 0, s);
        }
    bool_progress_begin(n);
    bool rebuilt = false;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        int32_t& w = bool_work_flags(s);
        if (!(w & due)) continue;
        const bool removed = (w & GW_MERGE_REMOVED) != 0;
        // The marks are work bits and are cleared before the rebuild, so none stays behind for the
        // next command.
        w &= ~due;
        drw_modified = 1;
        rebuilt = true;
        // The counterpart goes before the solid is regenerated, so it cannot take part in the new
        // cuts.
        if (removed) grp_merge_drop_counterpart(s, m, nullptr);
        if (s->link_count) {
            bool_rebuild_solid(s, s->combo, 0, 0, 0, nullptr);
        } else if (removed) {
            const int32_t merged = s->solid_flags & SOL_FL_MERGED;
            sol_regen(s);
            s->solid_flags |= merged;
            stand_alone(s);
            bool_drop_display(s, -1);
            // Still cut by the other groups that are on.
            if (merged) grp_merge_rebuild(0, s);
        } else {
            // An unlinked newcomer is cut from the mesh it has, without being regenerated first.
            grp_merge_rebuild(0, s);
        }
    }
    bool_progress_end();
    if (rebuilt) bool_refresh_display();
    sol_selected_count = 0;
    grp_select_members(g, 0);
}

// ------------------------------------------------------------ actions of command 411

int grp_merge_take(SolidGroup* g, SolidRecord* picked)
{
    if (!is_merged(g) || !picked) return 0;
    MergeRecord* m = g->merge;
    if (m->result) {
        grp_say(MSG(6075));
        return -1;
    }
    SolidRecord* s = sol_root_of(picked);
    // Only a single solid qualifies: without links, group memberships or variants, and not
    // auxiliary.
    if (s->link_count || s->groups || s->variants || (s->solid_flags & SOL_AUXILIARY)) {
        grp_say(MSG(6077));
        return 0;
    }
    sol_undo_open = ++sol_undo_step;
    // The copy is made first, so a failure leaves the original in the drawing. The removal falls
    // within the open undo step.
    SolidRecord* c = bool_copy_solid(s, 0, 0);
    if (c) {
        sol_remove(s, 0);
        c->state_flags |= SOL_ST_HIDDEN;
        c->solid_flags |= SOL_AUXILIARY | SOL_FL_SUPPRESSED;
        c->display_flags &= ~SOL_DSP_PICKABLE;
        sol_free_edge_list(c);
        // The pointers are nulled after freeing, so later code does not use or free these arrays
        // again.
        free(c->proj_vertices);
        c->proj_vertices = nullptr;
        free(c->proj_frame_points);
        c->proj_frame_points = nullptr;
        m->result = c;
        m->result_id = c->id;
        drw_modified = 1;
    }
    sol_undo_open = 0;
    return c ? 1 : 0;
}

// Puts the merged solid back into the drawing as a normal solid. The group must be off, because
// its members are cut by copies of this solid while it is on.
int grp_merge_give_back(SolidGroup* g)
{
    if (!is_merged(g)) return 0;
    MergeRecord* m = g->merge;
    SolidRecord* s = m->result;
    if (!s) {
        grp_say(MSG(6079));
        return 0;
    }
    if (m->state & GRP_MERGE_ON) {
        grp_say(MSG(6080));
        return 0;
    }
    s->state_flags &= ~SOL_ST_HIDDEN;
    s->solid_flags &= ~(SOL_AUXILIARY | SOL_FL_SUPPRESSED);
    s->display_flags |= SOL_DSP_PICKABLE;
    sol_regen(s);
    // The record lets go of the solid and its counterparts before the solid is replaced by its
    // copy.
    m->result = nullptr;
    grp_merge_drop_all(m, nullptr);
    // A copy enters the drawing in place of the stored solid, and its creation is recorded in a
    // new undo step, which is closed before the stored one is removed.
    sol_undo_open = ++sol_undo_step;
    if (SolidRecord* c = bool_copy_solid(s, 0, 0)) {
        sol_undo_record(1, UNDO_CREATED, c);
        sol_project(c);
        sol_build_edge_list(c);
        sol_update_display(c);
    }
    sol_undo_open = 0;
    sol_remove(s, 1);
    drw_modified = 1;
    return 1;
}

// Returns 1 when the group changed state. Without a merged solid or a live member it gives a
// message and changes nothing.
int grp_merge_switch(SolidGroup* g)
{
    if (!is_merged(g)) return 0;
    if (!g->merge->result) {
        grp_say(MSG(6079));
        return 0;
    }
    if (!grp_has_live_member(g)) {
        grp_say(MSG(6081));
        return 0;
    }
    int changed = 1;
    if (g->merge->state & GRP_MERGE_ON) {
        grp_merge_toggle(0, 1, 0, g);
    } else if (!grp_merge_toggle(1, 1, 0, g)) {
        grp_say(MSG(6084));
        grp_merge_toggle(0, 1, 0, g);
        changed = 0;
    }
    drw_modified = 1;
    return changed;
}

int grp_merge_delete(SolidGroup* g)
{
    if (!is_merged(g)) return 0;
    if (g->merge->state & GRP_MERGE_ON) {
        grp_say(MSG(6080));
        return 0;
    }
    // The auxiliary mark is taken off before the solid is removed, and the record forgets it
    // before the group goes. After a return of 1, g must not be used.
    if (SolidRecord* r = g->merge->result) {
        r->solid_flags &= ~SOL_AUXILIARY;
        sol_remove(r, 1);
        g->merge->result = nullptr;
    }
    grp_merge_drop_all(g->merge, nullptr);
    grp_delete(g);
    drw_modified = 1;
    return 1;
}

// ------------------------------------------------------------ command 411

int grp_merged_name_dlg(SolidGroup* g) { return grp_name_dialog(GRP_MERGED, g); }

namespace {

// The order must match kMergedButtons: the dialog hands the button's index to merged_perform as k.
enum { M_TOGGLE, M_MEMBERS, M_NEW, M_RENAME, M_DELETE, M_TAKE, M_GIVE_BACK };

const GrpListButton kMergedButtons[] = {
    {MSG(6063), MSG(6083), 0}, {MSG(5885), MSG(6072), 0}, {MSG(6060), 0, 1},         {MSG(6061), MSG(6069), 1},
    {MSG(6062), MSG(6070), 1}, {MSG(6064), MSG(6074), 2}, {MSG(6065), MSG(6078), 2},
};

void merged_entry(const SolidGroup* g, char* out, size_t room)
{
    // The mark is 0 without a merged solid, + when on and - when off, so a group named Holes that
    // is off reads "- Holes". The mark and the blank are what list mode 2 expects.
    char state = !g->merge || !g->merge->result ? '0' : (g->merge->state & GRP_MERGE_ON) ? '+' : '-';
    snprintf(out, room, "%c %s", state, g->name);
}

void redraw_view() { v3d_redraw(1, 1); }

void take_merged_solid(SolidGroup* g)
{
    if (g->merge->result) {
        grp_say(MSG(6075));
        return;
    }
    int taken = 0;
    GrpDialogsHidden hidden;
    // A refused solid lets the user pick again; a taken one, a group that already has one, or a
    // cancelled pick ends the loop.
    while (!taken) {
        SolidRecord* s = nullptr;
        sol_pick(msg_text(MSG(6076)), &s, 2, 0);
        if (!sys_go_on || !s) break;
        taken = grp_merge_take(g, s);
    }
    // Clears the traces of the cancelled pick, so that the list dialog goes on instead of ending
    // too.
    if (!taken) {
        sys_go_on = 1;
        inp_break = inp_back = 0;
    }
    redraw_view();
}

void switch_group(SolidGroup* g)
{
    // A switch that will be refused runs with the dialogs still visible, since it only shows a
    // message.
    if (!g->merge->result || !grp_has_live_member(g)) {
        grp_merge_switch(g);   // says why not
        return;
    }
    GrpDialogsHidden hidden;
    grp_merge_switch(g);
    redraw_view();
}

bool merged_perform(int k, SolidGroup* g)
{
    switch (k) {
    case M_NEW: return grp_merged_name_dlg(nullptr) != 0;
    case M_RENAME: return grp_merged_name_dlg(g) != 0;
    case M_DELETE:
        // Tested before the question, so the user is not asked to confirm a deletion that would be
        // refused.
        if (g->merge && (g->merge->state & GRP_MERGE_ON)) {
            grp_say(MSG(6080));
            return false;
        }
        if (!grp_ask(MSG(6071), g->name)) return false;
        return grp_merge_delete(g) != 0;
    case M_MEMBERS: {
        GrpDialogsHidden hidden;
        grp_edit_members(g, 1);
        // A cancelled selection ends only the member edit, not the manager.
        sys_go_on = 1;
        inp_break = 0;
        return true;
    }
    case M_TAKE:
        if (!g->merge) return false;
        take_merged_solid(g);
        return true;
    case M_GIVE_BACK:
        if (!g->merge) return false;
        if (g->merge->result && !(g->merge->state & GRP_MERGE_ON)) {
            GrpDialogsHidden hidden;
            grp_merge_give_back(g);
            redraw_view();
        } else {
            grp_merge_give_back(g);   // says why not
        }
        return true;
    case M_TOGGLE:
        if (!g->merge) return false;
        switch_group(g);
        return true;
    }
    return false;
}

}  // namespace

void grp_merged_cmd()
{
    // Toggle is both the default and the instant button, so while it is highlighted a click on a
    // group switches it at once.
    static const GrpListLayout layout = {GRP_MERGED, MSG(6059), 45, 50, 6, 2, kMergedButtons, 7, M_TOGGLE, M_TOGGLE,
                                     merged_entry, merged_perform};
    grp_list_dialog(layout);
}

void grp_merged_host_install()
{
    // The hooks take the solid first while the functions here take it last, so the wrappers
    // reorder the arguments; the fixed 1 or 0 chooses between the hidden and the shaded edges bit.
    sol_host.merge_rebuild = [](SolidRecord* s, int mode) { grp_merge_rebuild(mode, s); };
    sol_host.merge_set_flag = [](SolidRecord* s, int hidden) { grp_merge_set_flag(hidden, 1, s); };
    sol_host.merge_set_wire = [](SolidRecord* s, int on) { grp_merge_set_flag(on, 0, s); };
    // After a deletion, groups that are on but have no live member left are switched off. There is
    // nothing to rebuild, and force_clear takes the flag from the members still listed without
    // asking about other groups.
    sol_host.merge_after_delete = [] {
        for (SolidGroup* g = grp_head; g; g = g->next)
            if (is_on(g) && !grp_has_live_member(g)) grp_merge_toggle(0, 0, 1, g);
    };
    sol_host.choose_group = grp_choose_for_selection;
    sol_host.merge_mark = grp_merge_mark;
    grp_hooks.merge_free = [](SolidGroup* g) { grp_merge_drop_all(g->merge, nullptr); };
}
