// Marking the parts of a subtree, and cutting a construction tree apart when
// selected parts leave it; the prune follows the links saved before the edit.
#include <cstdlib>
#include <vector>

#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"

namespace {

// The links the prune follows: those saved in the part's back-tree state,
// else its current ones.
void saved_links(SolidRecord* p, const OperandLink** links, int* count)
{
    if (p->backtree_data && p->backtree_data->kind == 1) {
        *links = p->backtree_data->links;
        *count = p->backtree_data->link_count;
    } else {
        *links = p->links;
        *count = p->link_count;
    }
}

// The operand subtrees of the saved links.
std::vector<SolidRecord*> saved_subtrees(SolidRecord* p)
{
    const OperandLink* links;
    int n;
    saved_links(p, &links, &n);
    // The pointers are copied out, so the list does not depend on the link array, which keep_links
    // may free and replace.
    std::vector<SolidRecord*> subs;
    for (int i = 0; i < n; i++)
        if ((links[i].flags & BL_SUBTREE) && links[i].operand) subs.push_back(links[i].operand);
    return subs;
}

// Keeps the current links whose operand's selection is wanted; the number kept.
int keep_links(SolidRecord* p, int want_selected)
{
    int k = 0;
    for (int i = 0; i < p->link_count; i++) {
        SolidRecord* o = p->links[i].operand;
        // A link without an operand counts as unselected. Links of every kind are tested,
        // including the one back to the target that bool_add_links gives a tool.
        bool sel = o && o->selected;
        if (sel == (want_selected != 0)) k++;
    }
    // At 0 the old links are still in place; the split functions then drop them through
    // bool_part_clear_links.
    if (k == 0 || k == p->link_count) return k;
    // With three links, one of them to a selected operand, want_selected 0 gives k = 2 and a new
    // array of those two in their old order.
    OperandLink* a = (OperandLink*)malloc(sizeof(OperandLink) * (size_t)k);
    if (!a) return k;
    int j = 0;
    for (int i = 0; i < p->link_count; i++) {
        SolidRecord* o = p->links[i].operand;
        bool sel = o && o->selected;
        if (sel == (want_selected != 0)) a[j++] = p->links[i];
    }
    free(p->links);
    p->links = a;
    p->link_count = k;
    return k;
}

// Applies the test of keep_links but changes nothing, so a caller can look at the part's own
// selection before any link goes.
int count_links(SolidRecord* p, int want_selected)
{
    int k = 0;
    for (int i = 0; i < p->link_count; i++) {
        SolidRecord* o = p->links[i].operand;
        if ((o && o->selected) == (want_selected != 0)) k++;
    }
    return k;
}

}  // namespace

// Operands are marked before the part itself. A part without BW_RESOLVED stops the walk: it stays
// as it is and nothing below is reached through it.
void bool_mark_subtree_ex(SolidRecord* part, int depth)
{
    if (!part || !(bool_work_flags(part) & BW_RESOLVED)) return;
    for (int i = 0; i < part->link_count; i++) {
        const OperandLink& l = part->links[i];
        if (!(l.flags & BL_SUBTREE) || !l.operand) continue;
        // Only the top part's union operands are passed over; a union further down is followed
        // like any other kind.
        if (depth == 0 && (l.flags & BL_KIND_MASK) == BOOL_UNION) continue;
        bool_mark_subtree_ex(l.operand, depth + 1);
    }
    bool_work_flags(part) |= BW_MARKED;
}

void bool_mark_subtree(SolidRecord* part)
{
    if (!part || !(bool_work_flags(part) & BW_RESOLVED)) return;
    for (int i = 0; i < part->link_count; i++) {
        const OperandLink& l = part->links[i];
        if ((l.flags & BL_SUBTREE) && l.operand) bool_mark_subtree(l.operand);
    }
    bool_work_flags(part) |= BW_MARKED;
}

void bool_split_off_unmarked(SolidRecord* part, int* out_bits, int32_t top_id, int32_t tree_id, int depth)
{
    // The outermost call replaces top_id with the part's own id, so callers may pass 0; the
    // recursion hands that id down.
    if (depth == 0) top_id = part->id;
    std::vector<SolidRecord*> subs = saved_subtrees(part);
    for (SolidRecord* o : subs) bool_split_off_unmarked(o, out_bits, top_id, tree_id, depth + 1);
    if (keep_links(part, 0) == 0) {
        bool_part_clear_links(part, 0, 1);
        if (!part->selected) part->tree_flags |= BT_LEFT_ALONE;
        return;
    }
    part->combo = part->combo_work = tree_id;
    part->root_id_work = part->root_id = top_id;
    part->next_part = nullptr;
    if (out_bits) *out_bits |= 2;
    if (depth == 0) part->tree_flags |= BT_SPLIT_TOP;
}

// Works from the leaves up: operands are pruned first, then the part by its own selection. Bit 1
// of out_bits reports a top part that kept links, bit 2 a tree split off.
void bool_keep_unmarked_links(SolidRecord* part, int* out_bits, int depth)
{
    std::vector<SolidRecord*> subs = saved_subtrees(part);
    for (SolidRecord* o : subs) bool_keep_unmarked_links(o, out_bits, depth + 1);
    int kept = count_links(part, 0);
    if (kept && !part->selected) {
        keep_links(part, 0);
        if (depth == 0 && out_bits) *out_bits |= 1;
        return;
    }
    // A selected part leaves, so each unselected operand heads a tree of its own. With
    // sol_next_combo at 7, two such operands are given 7 and 8, and a number is used up even if
    // the operand ends without links.
    if (kept && part->selected)
        for (SolidRecord* o : subs)
            if (!o->selected) bool_split_off_unmarked(o, out_bits, 0, sol_next_combo++, 0);
    bool_part_clear_links(part, 0, 1);
    if (!part->selected) part->tree_flags |= BT_LEFT_ALONE;
}

void bool_split_off_marked(SolidRecord* part, int32_t top_id, int32_t combo, int depth)
{
    if (depth == 0) top_id = part->id;
    std::vector<SolidRecord*> subs = saved_subtrees(part);
    for (SolidRecord* o : subs) bool_split_off_marked(o, top_id, combo, depth + 1);
    if (keep_links(part, 1) == 0) {
        bool_part_clear_links(part, 0, 0);
        return;
    }
    // Only combo_work changes here and combo keeps its value, whereas bool_split_off_unmarked sets
    // both.
    part->combo_work = combo;
    part->root_id_work = part->root_id = top_id;
    part->next_part = nullptr;
    if (depth == 0) part->tree_flags |= BT_SPLIT_TOP;
}

// The mirror of bool_keep_unmarked_links: a selected part keeps its links to selected operands,
// and an unselected one gives each selected operand a separate tree.
void bool_keep_marked_links(SolidRecord* part, int depth)
{
    std::vector<SolidRecord*> subs = saved_subtrees(part);
    for (SolidRecord* o : subs) bool_keep_marked_links(o, depth + 1);
    int kept = count_links(part, 1);
    if (kept && part->selected) {
        keep_links(part, 1);
        if (depth == 0) part->tree_flags |= BT_SPLIT_TOP;
        return;
    }
    if (kept && !part->selected)
        for (SolidRecord* o : subs)
            if (o->selected) bool_split_off_marked(o, 0, sol_next_combo++, 0);
    // Reached with nothing to keep, or once the selected operands have been split off; either way
    // the part's own links go.
    bool_part_clear_links(part, 0, 0);
}
