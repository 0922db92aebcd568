/*
 * Keeps a journal of edits to solids as a doubly linked chain, where sol_undo_list points at the
 * last entry still in effect. sol_undo_record discards the undone entries beyond that point and
 * appends a snapshot of the solid. sol_undo_redo walks the chain by whole steps and calls
 * sol_undo_apply, which exchanges stored values with the solid's, so one entry serves both undo
 * and redo. Afterwards the touched combinations are rebuilt and the view is redrawn. Deleted
 * solids stay allocated in the deleted list while an entry may still bring them back.
 */
#include "solid3d/model/sol_undo.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "solid3d/model/sol_edit.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/profile/prim_cmds.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"

UndoStep3D* sol_undo_list;
int32_t sol_undo_step;
int32_t sol_undo_open;

namespace {

template <typename T> T* copy_of(const T* src, int n)
{
    if (!src || n <= 0) return nullptr;
    T* d = (T*)malloc((size_t)n * sizeof(T));
    if (d) memcpy(d, src, (size_t)n * sizeof(T));
    return d;
}

bool in_list(SolidRecord* head, const SolidRecord* s)
{
    for (SolidRecord* r = head; r; r = r->next)
        if (r == s) return true;
    return false;
}

// The caller must know that the solid is in the deleted list, since a null neighbour is taken to
// mean an end of that list.
void unlink_deleted(SolidRecord* s)
{
    if (s->prev) s->prev->next = s->next;
    else sol_deleted_head = s->next;
    if (s->next) s->next->prev = s->prev;
    else sol_deleted_tail = s->prev;
    s->next = s->prev = nullptr;
}

SolidRecord* solid_by_id(int32_t id)
{
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->id == id) return s;
    return nullptr;
}

// The zeroed entry at the old end has no solid and is never undone; reaching it means that nothing
// is left to undo.
UndoStep3D* bottom_entry() { return (UndoStep3D*)calloc(1, sizeof(UndoStep3D)); }

// Frees every entry newer than e.
void free_newer(UndoStep3D* e)
{
    UndoStep3D* n = e->newer;
    while (n) {
        UndoStep3D* next = n->newer;
        sol_undo_free_step(n);
        n = next;
    }
    e->newer = nullptr;
}

// The first link carrying a point, or -1.
int point_link(const SolidRecord* s)
{
    for (int i = 0; i < s->link_count && s->links; i++)
        if (s->links[i].flags & 1) return i;
    return -1;
}

// A saved link state equal to the part's current links.
bool links_unchanged(const SolidRecord* s)
{
    const BacktreeState* b = s->backtree_data;
    if (s->backtree_state != 1 || !b) return true;
    if (b->link_count != s->link_count || b->combo != s->combo || b->root_id != s->root_id) return false;
    for (int i = 0; i < b->link_count; i++)
        if (b->links[i].flags != s->links[i].flags || b->links[i].operand_id != s->links[i].operand_id)
            return false;
    return true;
}

// Takes the snapshot. The entry owns its copies, and the slot numbers are a contract: contours put
// in slot 2 here are exchanged by apply_profile and freed by sol_undo_free_step from that same
// slot.
void fill_entry(UndoStep3D* e, int kind, SolidRecord* s, const void* extra)
{
    switch (kind) {
    case UNDO_LINKS:
        e->data[0].i = s->link_count;
        e->data[1].i = s->root_id;
        e->data[2].p = copy_of(s->links, s->link_count);
        break;
    case UNDO_BACKTREE_LINKS: {
        const BacktreeState* b = s->backtree_data;
        // Stored as a plain UNDO_LINKS entry, so applying and freeing need no case of their own.
        // The links, root and combination come from the saved state, not from the part as it is
        // now.
        e->kind = UNDO_LINKS;
        e->data[0].i = b ? b->link_count : 0;
        e->data[1].i = b ? b->root_id : 0;
        e->data[2].p = b ? copy_of(b->links, b->link_count) : nullptr;
        if (b) e->combo = b->combo;
        break;
    }
    case UNDO_PLACEMENT:
    case UNDO_PART_PLACEMENT: {
        // A placement passed in extra is stored in place of the current one, which suits a solid
        // that has already moved.
        e->data[0].p = copy_of(extra ? (const Transform3D*)extra : &s->placement, 1);
        int k = point_link(s);
        e->data[1].i = k;
        if (k >= 0) {
            e->data[2].d = s->links[k].point.x;
            e->data[3].d = s->links[k].point.y;
            e->data[4].d = s->links[k].point.z;
        }
        break;
    }
    case UNDO_CREATED:
    case UNDO_DELETED: e->data[0].i = s->id; break;
    case UNDO_PROFILE: {
        // A rounding tool gets null contours and elements, and apply_profile skips both for it, so
        // its own are not replaced by null.
        bool tool = sol_is_kind(s, SOL_ROUNDING_TOOL) != 0;
        e->data[0].i = s->contour_len;
        e->data[1].i = s->contour_count;
        e->data[2].p = tool ? nullptr : copy_of(s->contours, s->contour_len);
        ProfileElement* elems = nullptr;
        if (!tool) prof_elems_copy(&elems, s->profile_elems);
        e->data[3].p = elems;
        e->data[4].i = s->param_count;
        e->data[5].i = s->param_flags & 1;
        e->data[6].p = copy_of(s->params, s->param_count);
        const ProfileSolidParams& p = s->profile_params;
        double head[5] = {p.ref_point.x, p.ref_point.y, p.dir_point.x, p.dir_point.y, p.extent};
        memcpy(e->profile_head, head, sizeof head);
        e->profile_tail[0] = p.kind6_angle;
        e->profile_tail[1] = p.kind6_length;
        break;
    }
    case UNDO_COLOUR: e->data[0].i = s->colour; break;
    case UNDO_HIDDEN: e->data[0].i = s->state_flags & SOL_ST_HIDDEN; break;
    case UNDO_PART_CHAIN: {
        // The chain is counted first to size the arrays. If one allocation fails all are dropped
        // and n becomes 0, which makes apply_chain do nothing.
        int n = 0;
        for (SolidRecord* p = s->root ? s->root : s; p; p = p->next_part) n++;
        SolidRecord** parts = (SolidRecord**)malloc((size_t)n * sizeof(SolidRecord*));
        int32_t* ids = (int32_t*)malloc((size_t)n * sizeof(int32_t));
        int32_t* combos = (int32_t*)malloc((size_t)n * sizeof(int32_t));
        SolidRecord** roots = (SolidRecord**)malloc((size_t)n * sizeof(SolidRecord*));
        SolidRecord** nexts = (SolidRecord**)malloc((size_t)n * sizeof(SolidRecord*));
        if (!parts || !ids || !combos || !roots || !nexts) {
            free(parts), free(ids), free(combos), free(roots), free(nexts);
            n = 0;
            parts = roots = nexts = nullptr;
            ids = combos = nullptr;
        }
        int k = 0;
        for (SolidRecord* p = s->root ? s->root : s; p && k < n; p = p->next_part, k++) {
            parts[k] = p;
            ids[k] = p->root_id;
            combos[k] = p->combo;
            roots[k] = p->root;
            nexts[k] = p->next_part;
        }
        e->data[0].i = n;
        e->data[1].p = parts;
        e->data[2].p = ids;
        e->data[3].p = combos;
        e->data[4].p = roots;
        e->data[5].p = nexts;
        break;
    }
    case UNDO_COPY_GROUP:
    case UNDO_LINK_GROUP:
        e->data[0].p = sol_host.membership ? sol_host.membership(kind, s, nullptr, 0) : nullptr;
        break;
    case UNDO_VARIANT: e->data[0].p = (void*)extra; break;
    case UNDO_ATTRIBUTES:
        // No copy is needed: applying swaps the attribute lists of these two records, and a second
        // swap undoes the first.
        e->data[0].p = s;
        e->data[1].p = s->root;
        break;
    default: break;
    }
}

void regen(SolidRecord* s) { sol_regen(s); }

void invalidate_rounding(SolidRecord* s)
{
    if (sol_is_kind(s, SOL_ROUNDING_TOOL) && sol_host.rounding_invalidate) sol_host.rounding_invalidate(s);
}

template <typename T> void swap_values(T& a, T& b)
{
    T t = a;
    a = b;
    b = t;
}

void apply_links(UndoStep3D* e, SolidRecord* s)
{
    int32_t count = s->link_count, root_id = s->root_id;
    OperandLink* links = s->links;
    s->link_count = e->data[0].i;
    s->links = (OperandLink*)e->data[2].p;
    s->root_id = s->root_id_work = e->data[1].i;
    e->data[0].i = count;
    e->data[1].i = root_id;
    e->data[2].p = links;
    // The root is found by id among the live solids. If it is gone, or the id is 0, the part
    // becomes its own root with id 0.
    SolidRecord* root = s->root_id ? solid_by_id(s->root_id) : nullptr;
    if (root) {
        s->root = root;
    } else {
        s->root = s;
        s->root_id = s->root_id_work = 0;
    }
    if (s->link_count == 0) s->next_part = nullptr;
    s->pick_flags &= ~0x04;
    regen(s);
    if (s->link_count == 0 && sol_host.merge_rebuild) sol_host.merge_rebuild(s, 0);
}

void apply_placement(UndoStep3D* e, SolidRecord* s)
{
    Transform3D* copy = (Transform3D*)e->data[0].p;
    if (copy) swap_values(*copy, s->placement);
    int k = e->data[1].i;
    // The link count may have changed since the recording, so the saved index is checked again.
    if (k >= 0 && k < s->link_count && s->links) {
        Point3D& p = s->links[k].point;
        swap_values(p.x, e->data[2].d);
        swap_values(p.y, e->data[3].d);
        swap_values(p.z, e->data[4].d);
    }
    invalidate_rounding(s);
    regen(s);
    if (e->kind == UNDO_PART_PLACEMENT && s->link_count > 0 && (s->solid_flags & SOL_FL_COPY_MEMBER) && s->root)
        s->root->tree_flags |= SOL_TREE_REEVALUATE;
}

// Creation and deletion share this: the list that holds the solid decides. Undoing a creation
// parks it, redoing brings it back, and a deletion runs the other way round.
void apply_presence(SolidRecord* s)
{
    if (in_list(sol_list_head, s)) {
        // sol_remove with mode 0 journals the deletion; during a walk this would add an entry and
        // free the ones still open for redo.
        int32_t open = sol_undo_open;
        sol_undo_open = 0;   // applying records nothing
        sol_remove(s, 0);
        sol_undo_open = open;
    } else if (in_list(sol_deleted_head, s)) {
        unlink_deleted(s);
        sol_insert(s, 0);
        s->selected = 0;
        s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
        // The geometry was freed when the solid was parked, so it has to be made again.
        regen(s);
        if ((s->solid_flags & SOL_FL_MERGED) && sol_host.merge_rebuild) sol_host.merge_rebuild(s, 0);
        if (sol_host.group_leave_all) sol_host.group_leave_all(s, 0, 0);
    }
}

void apply_profile(UndoStep3D* e, SolidRecord* s)
{
    int code;
    double before, after;
    // The attachment value is read on both sides of the exchange. Going from 10 to 4 gives a shift
    // of -6; a zero code means no shift.
    prim_attach_point(s, &code, &before);
    swap_values(s->contour_len, e->data[0].i);
    swap_values(s->contour_count, e->data[1].i);
    if (!sol_is_kind(s, SOL_ROUNDING_TOOL)) {
        int32_t* c = s->contours;
        s->contours = (int32_t*)e->data[2].p;
        e->data[2].p = c;
        ProfileElement* p = s->profile_elems;
        s->profile_elems = (ProfileElement*)e->data[3].p;
        e->data[3].p = p;
    }
    swap_values(s->param_count, e->data[4].i);
    int flag = s->param_flags & 1;
    // Only bit 0 belongs to the entry: flags 6 with a stored 1 become 7, and the entry keeps 0 for
    // the way back.
    s->param_flags = (s->param_flags & ~1) | (e->data[5].i & 1);
    e->data[5].i = flag;
    double* params = s->params;
    s->params = (double*)e->data[6].p;
    e->data[6].p = params;
    ProfileSolidParams& p = s->profile_params;
    double* head[5] = {&p.ref_point.x, &p.ref_point.y, &p.dir_point.x, &p.dir_point.y, &p.extent};
    for (int k = 0; k < 5; k++) swap_values(*head[k], e->profile_head[k]);
    swap_values(p.kind6_angle, e->profile_tail[0]);
    swap_values(p.kind6_length, e->profile_tail[1]);
    s->selected = 0;
    prim_attach_point(s, &code, &after);
    regen(s);
    invalidate_rounding(s);
    // A primitive on another solid follows the change of its offset.
    if (code && after != before) sol_edit_shift(s, code, after - before);
    if (s->solid_flags & SOL_FL_COPY_MEMBER) {
        if (s->link_count == 0) {
            if (sol_host.sync_copies) sol_host.sync_copies(s);
        } else {
            s->tree_flags |= SOL_TREE_PROFILE_EDIT;
        }
    }
    if (s->link_count == 0 && sol_host.merge_rebuild) sol_host.merge_rebuild(s, 1);
}

void apply_chain(UndoStep3D* e)
{
    int n = e->data[0].i;
    SolidRecord** parts = (SolidRecord**)e->data[1].p;
    int32_t* ids = (int32_t*)e->data[2].p;
    int32_t* combos = (int32_t*)e->data[3].p;
    SolidRecord** roots = (SolidRecord**)e->data[4].p;
    SolidRecord** nexts = (SolidRecord**)e->data[5].p;
    // The loop runs over the saved array, not along next_part, because next_part itself changes on
    // the way.
    for (int k = 0; k < n && parts; k++) {
        SolidRecord* p = parts[k];
        swap_values(p->root_id, ids[k]);
        p->root_id_work = p->root_id;
        swap_values(p->combo, combos[k]);
        p->combo_work = p->combo;
        swap_values(p->root, roots[k]);
        swap_values(p->next_part, nexts[k]);
    }
}

void apply_attributes(UndoStep3D* e)
{
    SolidRecord* part = (SolidRecord*)e->data[0].p;
    SolidRecord* root = (SolidRecord*)e->data[1].p;
    if (!part || !root) return;
    swap_values(part->attributes, root->attributes);
    // The attribute flag follows the list each record now holds, and a root that is a group member
    // is marked as changed.
    for (SolidRecord* s : {part, root}) {
        if (s->attributes) s->solid_flags |= SOL_FL_ATTRIBUTES;
        else s->solid_flags &= ~SOL_FL_ATTRIBUTES;
        SolidRecord* r = s->root ? s->root : s;
        if (r->group_flags & SOL_GRP_MEMBER) r->group_flags |= SOL_GRP_CHANGED;
    }
}

}  // namespace

void sol_undo_apply(UndoStep3D* e, UndoTouched* touched)
{
    SolidRecord* s = e->solid;
    if (!s) return;
    if (e->kind == UNDO_VARIANT) {
        SolidRecord* alt = (SolidRecord*)e->data[0].p;
        // The host exchanges the two variants. The entry then points at the one put aside, so
        // applying it again changes back. Without an exchange the entry keeps naming the same
        // solids.
        void* replaced = sol_host.membership ? sol_host.membership(UNDO_VARIANT, s, alt, 1) : nullptr;
        if (alt && replaced) {
            e->data[0].p = s;
            e->solid = s = alt;
            e->solid_id = alt->id;
            e->combo = alt->combo;
        }
    }
    // After an exchange of variants e->combo already equals the solid's own number, so this swap
    // has no effect then.
    int32_t combo = s->combo;
    s->combo = s->combo_work = e->combo;
    e->combo = combo;
    switch (e->kind) {
    case UNDO_LINKS: apply_links(e, s); break;
    case UNDO_PLACEMENT:
    case UNDO_PART_PLACEMENT: apply_placement(e, s); break;
    case UNDO_CREATED:
    case UNDO_DELETED: apply_presence(s); break;
    case UNDO_PROFILE: apply_profile(e, s); break;
    case UNDO_COLOUR: swap_values(s->colour, e->data[0].i); break;
    case UNDO_HIDDEN: {
        int was = s->state_flags & SOL_ST_HIDDEN;
        s->state_flags = (s->state_flags & ~SOL_ST_HIDDEN) | (e->data[0].i & SOL_ST_HIDDEN);
        e->data[0].i = was;
        if (sol_host.merge_set_flag) sol_host.merge_set_flag(s, (s->state_flags & SOL_ST_HIDDEN) ? 1 : 0);
        break;
    }
    case UNDO_PART_CHAIN: apply_chain(e); break;
    case UNDO_COPY_GROUP:
    case UNDO_LINK_GROUP:
        if (sol_host.membership) e->data[0].p = sol_host.membership(e->kind, s, e->data[0].p, 1);
        break;
    case UNDO_ATTRIBUTES: apply_attributes(e); break;
    case UNDO_ROUNDING:
        if (sol_host.rounding_invalidate) sol_host.rounding_invalidate(s);
        break;
    default: break;
    }
    // Reported after the change, so the combination is the one the solid belongs to now.
    if (touched) *touched = UndoTouched{e->solid_id, s->combo, e->kind};
}

void sol_undo_rebuild_touched(const UndoTouched* touched, int count)
{
    // Reduces the touched entries to distinct combinations: 7, 7, 0, 9 gives 7 and 9, so a
    // combination edited several times in a step is not rebuilt for each edit.
    std::vector<int32_t> combos;
    for (int i = 0; i < count; i++) {
        int k = touched[i].kind;
        bool counts = k == 1 || k == 2 || k == 3 || k == 4 || k == 5 || k == 7 || k == 12;
        if (!counts || touched[i].combo <= 0) continue;
        bool seen = false;
        for (int32_t c : combos) seen = seen || c == touched[i].combo;
        if (!seen) combos.push_back(touched[i].combo);
    }
    if (combos.empty()) return;
    auto root_of_combo = [](int32_t c) -> SolidRecord* {
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->combo == c && s->root_id == s->id) return s;
        return nullptr;
    };
    // A copy follows its root: only one member of a copy group is rebuilt.
    for (size_t i = 0; i < combos.size(); i++) {
        SolidRecord* root = combos[i] > 0 ? root_of_combo(combos[i]) : nullptr;
        // A root marked SOL_FL_COPIES_DONE was already reached through another member of its
        // group; sol_undo_redo clears the marks at its end.
        if (!root || !(root->solid_flags & SOL_FL_COPY_MEMBER) || (root->solid_flags & SOL_FL_COPIES_DONE)) continue;
        if (!sol_host.copy_members) continue;
        SolidRecord* members[64];
        int n = sol_host.copy_members(root, members, 64);
        for (int m = 0; m < n; m++) {
            members[m]->solid_flags |= SOL_FL_COPIES_DONE;
            // -1 strikes a member's combination from the list, since the loops look up positive
            // numbers only.
            for (int32_t& c : combos)
                if (c == members[m]->combo) c = -1;
        }
    }
    int total = 0;
    for (int32_t c : combos) {
        SolidRecord* root = c > 0 ? root_of_combo(c) : nullptr;
        if (root && sol_host.count_operands) total += sol_host.count_operands(root);
    }
    if (sol_host.progress_begin) sol_host.progress_begin(total);
    for (int32_t c : combos) {
        SolidRecord* root = c > 0 ? root_of_combo(c) : nullptr;
        if (root && sol_host.rebuild_solid) sol_host.rebuild_solid(root);
    }
    if (sol_host.progress_begin) dlg_progress_update(0, 0);
}

void sol_undo_free_step(UndoStep3D* e)
{
    if (!e) return;
    switch (e->kind) {
    case UNDO_LINKS: free(e->data[2].p); break;
    case UNDO_PLACEMENT:
    case UNDO_PART_PLACEMENT: free(e->data[0].p); break;
    case UNDO_CREATED:
    case UNDO_DELETED:
        // The entry owns its solid only while that is parked; a live one is left alone. When a
        // created and a deleted entry name the same solid, the first to go frees it and the second
        // no longer finds it in the list.
        if (e->solid && in_list(sol_deleted_head, e->solid)) {
            unlink_deleted(e->solid);
            sol_remove(e->solid, 3);
        }
        break;
    case UNDO_PROFILE:
        free(e->data[6].p);
        free(e->data[2].p);
        prof_elems_free((ProfileElement*)e->data[3].p);
        break;
    case UNDO_PART_CHAIN:
        for (int k = 1; k <= 5; k++) free(e->data[k].p);
        break;
    default: break;
    }
    free(e);
}

// Call this only when no journal entry can still bring these solids back. Unlinking comes first
// because sol_remove with mode 3 does not touch a list, and the loop would not advance.
void sol_undo_free_deleted()
{
    while (sol_deleted_head) {
        SolidRecord* s = sol_deleted_head;
        unlink_deleted(s);
        sol_remove(s, 3);
    }
    sol_deleted_head = sol_deleted_tail = nullptr;
}

static void reset_journal()
{
    UndoStep3D* e = sol_undo_list;
    if (e) {
        free_newer(e);
        while (e) {
            UndoStep3D* older = e->older;
            sol_undo_free_step(e);
            e = older;
        }
    }
    sol_undo_list = bottom_entry();
    sol_undo_open = sol_undo_step = 0;
    sol_undo_free_deleted();
}

// Forgets entries without applying them, so the edits stay in the model. With steps 3, 4, 4 a
// count of 0 drops both 4s, the whole newest step, and a count of 1 drops one.
static void drop_entries(int count)
{
    UndoStep3D* cur = sol_undo_list;
    if (!cur || !sol_undo_open) return;
    free_newer(cur);
    int32_t step = cur->step;
    int dropped = 0;
    while (cur && cur->older) {   // the bottom entry stays
        if (count == 0 ? cur->step != step : dropped >= count) break;
        UndoStep3D* older = cur->older;
        older->newer = nullptr;
        sol_undo_free_step(cur);
        cur = older;
        dropped++;
    }
    sol_undo_list = cur;
    // Only the bottom entry is left: recording closes, and parked solids can go because no entry
    // is left to restore them.
    if (cur && !cur->older) {
        sol_undo_open = sol_undo_step = 0;
        sol_undo_free_deleted();
    }
}

// Type 1 records, 3 empties the journal, and 4 drops entries with kind as the count. The result is
// 0 in each case, so callers do not learn whether an entry was made.
int sol_undo_record(int type, int kind, SolidRecord* s, const void* extra)
{
    if (type == 3) {
        reset_journal();
        return 0;
    }
    if (type == 4) {
        drop_entries(kind);
        return 0;
    }
    if (type != 1 || !s) return 0;
    if (kind == UNDO_PART_CHAIN && s->link_count == 0) return 0;
    if (kind == UNDO_BACKTREE_LINKS && links_unchanged(s)) return 0;
    if (!sol_undo_open) return 0;
    if (!sol_undo_list) sol_undo_list = bottom_entry();
    UndoStep3D* e = (UndoStep3D*)calloc(1, sizeof(UndoStep3D));
    if (!e || !sol_undo_list) {
        free(e);
        return 0;
    }
    e->step = sol_undo_step;
    e->kind = kind;
    e->solid = s;
    e->solid_id = s->id;
    e->combo = s->combo;
    fill_entry(e, kind, s, extra);
    // A new edit ends redo. With A and B in effect and C undone, recording D frees C and leaves A,
    // B, D.
    free_newer(sol_undo_list);
    e->older = sol_undo_list;
    sol_undo_list->newer = e;
    sol_undo_list = e;
    return 0;
}

// Since sol_undo_list names the last entry in effect, undo applies and then steps back, while redo
// steps forward and then applies. With steps 1, 2, 2, undo takes the second 2, then the first, and
// stops at 1; redo takes them in the opposite order.
void sol_undo_redo(int redo)
{
    UndoStep3D* cur = sol_undo_list;
    std::vector<UndoTouched> touched;
    if (!redo) {
        if (!cur || !cur->older) {
            sol_message(MSG(2817), 0);
        } else {
            int32_t step = cur->step;
            while (cur->older && cur->step == step) {
                touched.push_back({});
                sol_undo_apply(cur, &touched.back());
                cur = cur->older;
            }
            sol_undo_list = cur;
        }
    } else {
        if (!cur || !cur->newer) {
            sol_message(MSG(2818), 0);
        } else {
            int32_t step = cur->newer->step;
            while (cur->newer && cur->newer->step == step) {
                cur = cur->newer;
                touched.push_back({});
                sol_undo_apply(cur, &touched.back());
            }
            sol_undo_list = cur;
        }
    }
    if (!touched.empty()) {
        // Rebuilding waits until the whole step is applied, so it sees the final links and
        // placements.
        sol_undo_rebuild_touched(touched.data(), (int)touched.size());
        v3d_project_all();
        v3d_redraw(1, 1);
        v3d_show_buffer(1);
        drw_modified = 1;
        ent_undo_step++;
    }
    // This runs even when there was nothing to undo, so the selection is dropped either way.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        s->tree_flags &= ~(0x1000u | 0x2000u | 0x4000u);
        s->solid_flags &= ~SOL_FL_COPIES_DONE;
        s->selected = 0;
        s->edit_flags &= ~SOL_ED_HELD;
    }
    sol_selected_count = 0;
}
