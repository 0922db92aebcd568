// Deleting single parts of combinations, the delete command's share of the
// 3D operations: the selected parts of each combination are cut out of its
// construction tree and what is left is evaluated again.
//
// Promises: a combination whose remaining tree cannot be evaluated gets its
// links back and is evaluated as it was; its parts are marked (state_flags
// 0x10) and lose their selection, so that none of them is deleted; every
// link state saved here is dropped again, recorded for undo when changed.
#include <algorithm>
#include <vector>

#include "solid3d/input/sol_hover.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/grp_merged.h"

namespace {

// Cuts the selected parts out of the root's tree; false when what is left
// cannot be evaluated (the tree then as it was).
bool cut_parts(SolidRecord* root, int* note_copies)
{
    const int32_t kept_next = sol_next_combo;
    backtree(root, 1, 1, 2);
    sol_undo_record(1, UNDO_PART_CHAIN, root);
    ReplicateState copies = {};
    grp_replicate_tree(0, 0, root, &copies);
    // The saved link states give the links back; the chain is kept here.
    struct Place {
        SolidRecord *part, *root, *next;
        int32_t combo, root_id;
    };
    std::vector<Place> chain;
    for (SolidRecord* p = root; p; p = p->next_part) chain.push_back({p, p->root, p->next_part, p->combo, p->root_id});
    int bits = 0;
    bool_keep_unmarked_links(root, &bits, 0);
    bool ok = true;
    if (bits & 2)
        for (const Place& c : chain) {
            SolidRecord* p = c.part;
            if (!(p->tree_flags & BT_SPLIT_TOP)) continue;
            p->tree_flags &= ~BT_SPLIT_TOP;
            if (bool_rebuild_solid(p, p->combo, 0, 1, 0, nullptr) == -1) {
                ok = false;
                break;
            }
        }
    if (ok && (bits & 1)) {
        ok = bool_rebuild_solid(root, root->combo, 0, 1, 0, nullptr) != -1;
        if (ok) {
            grp_replicate_tree(1, 1, root, &copies);
            if (root->group_flags & SOL_GRP_MEMBER) root->group_flags |= SOL_GRP_CHANGED;
        }
    } else if (ok) {
        // Nothing is left to combine with: the root stands alone.
        bool_part_clear_links(root, 1, 1);
        sol_regen(root);
        if (root->selected && (root->solid_flags & SOL_FL_COPY_MEMBER)) {
            *note_copies = 1;
            grp_replicate_tree(2, 1, root, &copies);
        } else {
            grp_replicate_tree(1, 1, root, &copies);
        }
        if (root->group_flags & SOL_GRP_MEMBER) root->group_flags |= SOL_GRP_CHANGED;
        if (!(root->tree_flags & BT_LEFT_ALONE)) grp_merge_rebuild(1, root);
    }
    grp_free_saved_list(copies.head);
    if (ok) {
        backtree(root, 2, 0, 6);
        return true;
    }
    bool_progress_end();
    sol_next_combo = kept_next;
    backtree(root, 2, 3, 3);
    for (const Place& c : chain) {
        SolidRecord* p = c.part;
        p->tree_flags &= ~(BT_SPLIT_TOP | BT_LEFT_ALONE);
        p->root = c.root, p->next_part = c.next;
        p->combo = p->combo_work = c.combo;
        p->root_id = p->root_id_work = c.root_id;
        bool_work_flags(p) &= ~BW_RESOLVED;
    }
    if (bool_rebuild_solid(root, root->combo, 0, 0, 0, nullptr) != -1)
        for (SolidRecord* p = root; p; p = p->next_part) p->state_flags |= SOL_ST_EVAL_FAILED;
    return false;
}

}  // namespace

int bool_delete_parts(int* note_copies)
{
    std::vector<SolidRecord*> roots;
    int total = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!s->selected || !s->combo) continue;
        SolidRecord* r = sol_root_of(s);
        if (std::find(roots.begin(), roots.end(), r) != roots.end()) continue;
        roots.push_back(r);
        total += bool_count_operands(r);
    }
    bool_progress_begin(total);
    int failed = 0;
    for (SolidRecord* r : roots)
        if (!cut_parts(r, note_copies)) failed = 1;
    bool_progress_end();
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(s->tree_flags & BT_LEFT_ALONE)) continue;
        s->tree_flags &= ~BT_LEFT_ALONE;
        sol_regen(s);
        sol_update_display(s);
        grp_merge_rebuild(1, s);
    }
    return failed;
}
