// The construction tree of combined solids: replay, rebuild after edits and
// reading, dissolving, relinking after reading, and the display upkeep of
// the parts around an evaluation.
#include "solidops/bool_tree.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_driver.h"
#include "solidops/bool_interf.h"
#include "solidops/bool_run.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/grp_merged.h"
#include "ui/dlg.h"
#include "core/msg_format.h"

// A value above 0 replaces the count handed to bool_progress_begin, so the window opens by this
// number; bool_rebuild_all decides by its own count and does not read it.
int bool_progress_preset;


namespace {

// progress_running is 1 only between eval_progress_open and bool_progress_end, so ticks and ends
// without a window do nothing.
int progress_running, progress_count;

// Kinds 64 to 67 inclusive are the bodies eval_node hands to fillet_rebuild before their Boolean,
// and the only ones allowed to vanish without failing the whole tree.
bool is_tool_body(const SolidRecord* s) { return s->kind >= 64 && s->kind <= 67; }

void show_text(const char* text)
{
    if (sol_host.message) sol_host.message(text, 0);
    else dlg_message(text, 0);
}

std::vector<SolidRecord*> tree_parts(int32_t tree_id)
{
    // The result is a snapshot: callers may clear combo or next_part on the parts while looping
    // over it, as bool_dissolve does.
    std::vector<SolidRecord*> out;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->combo == tree_id) out.push_back(s);
    return out;
}

// The parts of every tree with a queued part, by tree, in list order: one
// walk of the list serves a whole rebuild.
using TreeIndex = std::unordered_map<int32_t, std::vector<SolidRecord*>>;

TreeIndex queued_trees(SolidRecord* stop_solid)
{
    // The first walk makes an empty entry per queued tree and stops at stop_solid. The second
    // walks the whole list, so a tree with one queued part before the stop is still gathered
    // complete, with its unqueued parts and those behind the stop.
    TreeIndex queued;
    for (SolidRecord* s = sol_list_head; s && s != stop_solid; s = s->next)
        if (bool_work_flags(s) & BW_QUEUED) queued[s->combo];
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->combo) {
            auto at = queued.find(s->combo);
            if (at != queued.end()) at->second.push_back(s);
        }
    return queued;
}

// Points the links of a tree's parts at their operands.  An operand is
// looked for among the parts of its own tree (ids are unique in the list),
// and in the whole list only when it is not one of them.
void resolve_tree_links(const std::vector<SolidRecord*>& parts)
{
    std::unordered_map<int32_t, SolidRecord*> by_id;
    for (SolidRecord* s : parts) by_id.emplace(s->id, s);
    for (SolidRecord* s : parts) {
        // Links already resolved keep their pointers. Code that gives a part new operand ids must
        // clear BW_RESOLVED, or the old operands stay in use.
        if (bool_work_flags(s) & BW_RESOLVED) continue;
        for (int i = 0; i < s->link_count; i++) {
            int32_t id = s->links[i].operand_id;
            auto at = by_id.find(id);
            // An id found nowhere leaves a null operand, which eval_node turns into a failure.
            s->links[i].operand = at != by_id.end() ? at->second : bool_find_solid_by_id(id);
        }
        bool_work_flags(s) |= BW_RESOLVED;
    }
}

// The progress window of an evaluation over n Booleans, its step 20 per
// cent up to 23, 10 below 32, else 5.
void eval_progress_open(int n)
{
    char text[128];
    msg_format(text, sizeof text, MSG(5843), "d", n);
    progress_total = n;
    progress_step = n <= 23 ? 20 : n < 32 ? 10 : 5;
    // Cleared again only by bool_progress_end, so each opening needs that call, also when the
    // evaluation fails.
    op_busy = 1;   // the drawing area waits for the evaluation's end
    dlg_progress_open(1, text);
    progress_total = n;
    progress_running = 1;
    progress_count = 0;
}

// One node of the tree: its operand subtrees first, then the node itself is
// combined into its partner.  A tree is never deeper than its parts: links
// that lead round in a circle (a damaged file) fail the evaluation.
int eval_node(SolidRecord* node, int* r, int depth_left)
{
    // Returns 1 when the node is done, 2 when it is a rounding tool that vanished, -1 on failure.
    // In *r, bit 1 says a tool's geometry was remade or thrown away, bit 2 that a tool vanished.
    // The depth starts at the number of parts: a straight line of three parts uses 3, 2, 1, while
    // a circle comes down to 0 and fails.
    if (depth_left <= 0) return -1;
    int rc = 1, kind = -1, feature_index = -1;
    int32_t feature = 0;
    Point3D point = {0, 0, 0};
    SolidRecord* partner = nullptr;
    // Subtree links are evaluated as they are met, in link order, while the link to the partner is
    // only remembered. The node must hold the result of all its own operands before it is combined
    // into the partner.
    for (int i = 0; i < node->link_count && rc == 1; i++) {
        OperandLink* l = &node->links[i];
        // The position of the link is kept too, so a point moved by fillet_rebuild can be written
        // back to the same link.
        if (l->word3 & BL_POINT) {
            feature = l->word3;
            point = l->point;
            feature_index = i;
        }
        if (l->flags & BL_SUBTREE) {
            if (!l->operand) {
                rc = -1;
                break;
            }
            int sub = eval_node(l->operand, r, depth_left - 1);
            l = &node->links[i];
            // A vanished tool does not stop the evaluation: its link is only marked here, and
            // drop_dropped_links takes it out when bool_commit_tree runs. Removing it now would
            // shift the links this loop is still counting through.
            if (sub == -1) rc = -1;
            else if (sub == 2) l->word3 |= BL_DROPPED;
        } else {
            kind = l->flags & BL_KIND_MASK;
            partner = l->operand;
        }
    }
    // The root has no partner link, so kind stays -1 and it ends here with its operands already
    // applied to it.
    if (kind == -1 || rc != 1) return rc;
    if (!partner) return -1;
    // A nonzero tick ends the evaluation as a failure, before this node's Boolean is started.
    if (progress_running && bool_progress_tick()) return -1;
    if (is_tool_body(node)) {
        // A rounding along an open path keeps the point of its piece; a
        // closed loop is applied whole.
        int open = (feature & BL_POINT) ? 1 : 0;
        int fr = fillet_rebuild(&open, &point, node, partner);
        if (fr == 1) {
            *r |= 1;
            // Both the local word and the link are updated: bool_run below uses the new values at
            // once, and the next evaluation starts from the stored ones.
            feature = open ? (feature | BL_POINT) : (feature & ~BL_POINT);
            if (feature_index >= 0) {
                OperandLink& l = node->links[feature_index];
                l.point = point;
                l.word3 = feature;
            }
        }
        bool failed = fr == -1;
        // bool_run is tried only when fillet_rebuild did not fail. If the Boolean fails, the
        // tool's geometry is freed and its counts set to zero together, so no count refers to
        // freed data.
        if (!failed && !bool_run(0, feature, &point, kind, node, partner)) {
            failed = true;
            fillet_invalidate(node, 0);
            sol_free_geometry(node, 2);
            node->vertex_count = node->surface_count = node->frame_point_count = 0;
            *r |= 1;
        }
        if (!failed) return rc;
        // A tool with its partner link alone can be left out. One with further links has operands
        // of its own that would be lost with it, so the evaluation fails instead.
        if (node->link_count > 1) return -1;
        node->tree_flags |= BT_VANISHED;
        *r |= 2;
        // bool_run did not join this tool to the target, so it is put on the chain by hand;
        // bool_commit_tree can then record and number it with the other parts.
        bool_append_chain(sol_root_of(partner), node);
        return 2;
    }
    // Other bodies have no way to vanish: one failed Boolean, also one whose operands do not meet,
    // fails the tree.
    if (!bool_run(0, feature, &point, kind, node, partner)) rc = -1;
    return rc;
}

void set_display_due(SolidRecord* p)
{
    // The pointers are set to null as well as freed, because bool_refresh_display reads null as
    // the sign that a projection has to be made.
    sol_free_edge_list(p);
    free(p->proj_vertices);
    p->proj_vertices = nullptr;
    free(p->proj_frame_points);
    p->proj_frame_points = nullptr;
    bool_work_flags(p) |= BW_DISPLAY_DUE;
}

void make_alone(SolidRecord* p)
{
    // next_part is left as it is; callers that take the part out of a chain must mend the chain
    // themselves.
    free(p->links);
    p->links = nullptr;
    p->link_count = 0;
    p->root = p;
    p->combo = p->combo_work = p->root_id = p->root_id_work = 0;
}

// Keeps only the links without the dropped bit.
void drop_dropped_links(SolidRecord* p)
{
    // Links are packed in place and the array keeps its size. With links 0, 1, 2 and link 1
    // dropped, link 2 moves to slot 1 and the count becomes 2.
    int k = 0;
    for (int i = 0; i < p->link_count; i++)
        if (!(p->links[i].word3 & BL_DROPPED)) p->links[k++] = p->links[i];
    p->link_count = k;
    // A part with no link left belongs to no tree, so its tree ids go too.
    if (!k) make_alone(p);
}

// Chains the parts that did not vanish, in their order.
void chain_without_vanished(const std::vector<SolidRecord*>& parts)
{
    // A vanished part is stepped over but keeps its own next_part; bool_commit_tree clears that
    // before removing the part.
    SolidRecord* last = nullptr;
    for (SolidRecord* p : parts) {
        if (p->tree_flags & BT_VANISHED) continue;
        if (last) last->next_part = p;
        last = p;
    }
    if (last) last->next_part = nullptr;
}

// The evaluation of one tree whose parts are given in list order.
int eval_tree(const BoolEvalRequest* q, const std::vector<SolidRecord*>& tree)
{
    // Returns 1 when the whole tree was combined, 2 when it succeeded without some rounding tools,
    // which have then been removed, and -1 on failure.
    SolidRecord* part = q->part;
    if (!part) return -1;
    if (!part->root_id || !part->combo) {
        show_text("Internal error v3_3");
        part->link_count = 0;
        return -1;
    }
    SolidRecord* root = nullptr;
    int parts = (int)tree.size();
    // The parts are taken back to the uncombined state, each its own root and chained to nothing,
    // because the Booleans build the chain anew. root_id is left alone here: the part whose
    // root_id is its own id is the top of the tree.
    for (SolidRecord* s : tree) {
        s->root_id_work = s->combo_work = 0;
        s->root = s;
        s->next_part = nullptr;
        s->tree_flags &= ~BT_IN_ROOT_POOL;
        if (s->root_id == s->id) root = s;
    }
    if (!root) {
        show_text("Internal error v3_4");
        return -1;
    }
    if (q->progress) bool_progress_begin(bool_count_operands(root));
    // Must come before eval_node, which follows the operand pointers and not the ids.
    resolve_tree_links(tree);
    if (q->drop_display)
        for (SolidRecord* s : tree) set_display_due(s);
    int r = 0;
    // The number of parts is the greatest depth a tree without circles can have.
    int rc = eval_node(root, &r, parts);
    // Display and progress window are finished before the result is looked at, so a failed
    // evaluation also leaves op_busy cleared.
    if (q->drop_display) bool_refresh_display();
    if (q->progress) bool_progress_end();
    if ((q->clear_scratch & 1) && (r & 1))
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->tree_flags &= ~BT_SCRATCH;
    if (r & 2) {
        // A failure outweighs vanished tools: the links are changed for good only when the rest of
        // the tree succeeded.
        if (rc == -1) return -1;
        bool_commit_tree(root);
        return 2;
    }
    return rc;
}

}  // namespace

// Works on this part alone; links of other parts that name it stay, which is why bool_dissolve
// calls it for each part of the tree. With clear_next 0 the chain can still be walked afterwards.
void bool_part_clear_links(SolidRecord* p, int clear_next, int reset_root)
{
    p->combo_work = p->combo = p->root_id_work = p->root_id = 0;
    if (clear_next) p->next_part = nullptr;
    if (reset_root) p->root = p;
    p->link_count = 0;
    free(p->links);
    p->links = nullptr;
}

// A walk of the whole list per call, null when no part has the id. resolve_tree_links therefore
// asks its own index first.
SolidRecord* bool_find_solid_by_id(int32_t id)
{
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->id == id) return s;
    return nullptr;
}

// Resolves the whole tree of the part, not just its own links; a part in no tree is left
// untouched.
void bool_resolve_links(SolidRecord* part)
{
    if (!part || !part->combo) return;
    resolve_tree_links(tree_parts(part->combo));
}

// Does nothing when tail_chain is already on the chain, since linking it again would close a
// circle: with A, B, C chained, appending B returns at A. Parts chained behind tail_chain come
// along with it.
void bool_append_chain(SolidRecord* chain, SolidRecord* tail_chain)
{
    if (!chain || !tail_chain || chain == tail_chain) return;
    SolidRecord* p = chain;
    while (p->next_part) {
        if (p->next_part == tail_chain) return;
        p = p->next_part;
    }
    p->next_part = tail_chain;
}

// Given a part, it follows the chain from its root; given null, it goes by tree id through the
// list, which also works when the chain is not built.
void bool_drop_display(SolidRecord* part, int32_t tree_id)
{
    if (part) {
        for (SolidRecord* p = sol_root_of(part); p; p = p->next_part) set_display_due(p);
        return;
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->combo == tree_id) set_display_due(s);
}

void bool_refresh_display()
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        int32_t& w = bool_work_flags(s);
        if (!(w & BW_DISPLAY_DUE)) {
            // BW_QUEUED is cleared on both paths, so no part stays queued after a refresh.
            w &= ~BW_QUEUED;
            continue;
        }
        w &= ~(BW_DISPLAY_DUE | BW_QUEUED);
        // The root is projected before any other part of its tree is displayed. The null tests
        // spare a second projection when several parts share one root.
        SolidRecord* r = sol_root_of(s);
        if (!r->proj_vertices) sol_project(r);
        if (s != r && !s->proj_frame_points) sol_project(s);
        sol_update_display(s);
    }
}

// Only the marks go; projections freed by set_display_due are not made again here.
void bool_forget_display()
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) bool_work_flags(s) &= ~(BW_DISPLAY_DUE | BW_QUEUED);
}

// Gives 0 for any part that is not the root of its tree. Each subtree link stands for one Boolean:
// a root with two tools, one of them with a tool of its own, gives 2 + 1 = 3.
int bool_count_operands(SolidRecord* part)
{
    if (!part || !part->link_count || part->root_id != part->id) return 0;
    int n = 0;
    for (SolidRecord* p = part; p; p = p->next_part)
        for (int i = 0; i < p->link_count; i++)
            if (p->links[i].flags & BL_SUBTREE) n++;
    return n;
}

void bool_progress_begin(int n)
{
    // The preset replaces n before the threshold is tested: 16 Booleans run without a window, 17
    // open one.
    if (bool_progress_preset > 0) n = bool_progress_preset;
    progress_running = 0;
    progress_count = 0;
    if (n > 16) eval_progress_open(n);
}

int bool_progress_tick()
{
    if (!progress_running) return 0;
    return dlg_progress_step(++progress_count);
}

void bool_progress_end()
{
    // Without this test, a small evaluation that opened no window would clear an op_busy it did
    // not set.
    if (!progress_running) return;
    progress_running = 0;
    dlg_progress_update(0, 0);
    op_busy = 0;
}

int bool_eval_tree(const BoolEvalRequest* q)
{
    if (!q->part) return -1;
    // A part without tree ids goes on with an empty list; eval_tree reports it before the list is
    // read.
    return eval_tree(q, q->part->root_id && q->part->combo ? tree_parts(q->part->combo) : std::vector<SolidRecord*>());
}

int bool_commit_tree(SolidRecord* root)
{
    // Makes the loss of vanished tools permanent. The order matters: record for undo, drop the
    // links, carry the change to identical copies, rebuild the chains, and only then remove the
    // vanished parts, whose flags all the earlier steps still read.
    int opened = 0;
    // Joins an undo step that is already open; otherwise opens one of its own and closes it at the
    // end.
    if (!sol_undo_open) {
        sol_undo_open = ++sol_undo_step;
        opened = 1;
    }
    sol_undo_record(1, UNDO_PART_CHAIN, root);
    std::vector<SolidRecord*> chain;
    for (SolidRecord* p = root; p; p = p->next_part) {
        // The position on the chain is what translates an operand of this tree into the matching
        // part of a copy.
        bool_chain_index(p) = (int32_t)chain.size();
        chain.push_back(p);
    }
    for (SolidRecord* p : chain) {
        if (p->tree_flags & BT_VANISHED) continue;
        sol_undo_record(1, UNDO_LINKS, p);
        drop_dropped_links(p);
    }
    // Identical copies take the same shape: their parts match the root's by
    // position in the chain.
    if (grp_copy_group_of(root) && sol_host.copy_members) {
        SolidRecord* members[64];
        int n = sol_host.copy_members(root, members, 64);
        for (int m = 0; m < n; m++) {
            SolidRecord* mr = members[m];
            sol_undo_record(1, UNDO_PART_CHAIN, mr);
            std::vector<SolidRecord*> own;
            for (SolidRecord* p = mr; p; p = p->next_part) own.push_back(p);
            // The shorter of the two chains sets the limit, so parts without a counterpart are
            // left as they are.
            for (size_t k = 0; k < own.size() && k < chain.size(); k++) {
                SolidRecord* p = own[k];
                if (chain[k]->tree_flags & BT_VANISHED) {
                    // The counterpart in the copy vanishes too and is picked up by the list walk
                    // at the end.
                    p->tree_flags |= BT_VANISHED;
                    continue;
                }
                sol_undo_record(1, UNDO_LINKS, p);
                free(p->links);
                p->links = nullptr;
                p->link_count = chain[k]->link_count;
                if (p->link_count) {
                    p->links = (OperandLink*)malloc(sizeof(OperandLink) * (size_t)p->link_count);
                    for (int i = 0; i < p->link_count; i++) {
                        // The link is taken over with its flags, word and point, then turned to
                        // the copy's own part. If the link names the part at position 2 of this
                        // chain, the copy's link gets own[2] and its id; without such a part it
                        // gets null and id 0.
                        p->links[i] = chain[k]->links[i];
                        SolidRecord* to = chain[k]->links[i].operand;
                        int at = to ? bool_chain_index(to) : -1;
                        SolidRecord* mine = at >= 0 && at < (int)own.size() ? own[at] : nullptr;
                        p->links[i].operand = mine;
                        p->links[i].operand_id = mine ? mine->id : 0;
                    }
                } else {
                    make_alone(p);
                }
            }
            if (mr->link_count) chain_without_vanished(own);
        }
    }
    if (root->link_count) {
        chain_without_vanished(chain);
    } else {
        // With its last link gone the root stands alone, so nothing may stay chained to it.
        root->next_part = nullptr;
    }
    // Gathered first and removed afterwards, so the walk does not have to step on from a part that
    // has just been removed.
    std::vector<SolidRecord*> gone;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->tree_flags & BT_VANISHED) gone.push_back(s);
    for (SolidRecord* s : gone) {
        // The part is cut loose from chain and root before sol_remove, so that it goes as a single
        // part.
        s->tree_flags &= ~BT_VANISHED;
        if (is_tool_body(s)) fillet_invalidate(s, 0);
        s->next_part = nullptr;
        s->root = s;
        sol_remove(s, 0);
    }
    if (opened) sol_undo_open = 0;
    return 0;
}

int bool_rebuild_solid(SolidRecord* part, int32_t tree_id, int dissolve_on_failure, int progress, int sync_copies,
                       int* out)
{
    // Returns the code of bool_eval_tree. On -1 the tree is either dissolved or kept with its ids
    // for another try, and the merge step is skipped in both cases.
    if (!part) return -1;
    bool_drop_display(nullptr, tree_id);
    int32_t last_root_id = 0;
    for (SolidRecord* s : tree_parts(tree_id)) {
        // sol_regen runs on each part before the evaluation; bool_rebuild_all has no such step of
        // its own. The root id is noted on the way for the failure case below.
        sol_regen(s);
        last_root_id = s->root_id;
    }
    sol_model_box();
    BoolEvalRequest q = {part, 0, progress, 1};
    int rc = bool_eval_tree(&q);
    bool_refresh_display();
    SolidRecord* root = sol_root_of(part);
    if (sync_copies && rc != -1 && (root->solid_flags & SOL_FL_COPY_MEMBER)) grp_sync_copies(root);
    if (rc == 2) sol_message(MSG(6719), 0);
    if (rc == -1 && dissolve_on_failure) {
        bool_dissolve(part);
        sol_message(MSG(19), 0);
        return rc;
    }
    if (rc == -1) {
        // Puts the noted root id back on all parts, as the next evaluation finds the top of the
        // tree by it.
        for (SolidRecord* s : tree_parts(tree_id)) s->root_id = last_root_id;
        return rc;
    }
    int m = grp_merge_apply(sync_copies, root);
    // *out is written only for -1 or 1, so the caller has to set it beforehand.
    if (out && (m == -1 || m == 1)) *out = m;
    return rc;
}

void bool_rebuild_all(SolidRecord* stop_solid, SolidGroup* stop_group, int selected_only, int progress)
{
    // The cuts of merged groups are made again below: all of them, or only
    // those of the selected members.
    for (SolidGroup* g = grp_next_merged(nullptr, stop_group); g; g = grp_next_merged(g, stop_group)) {
        if (!selected_only) {
            grp_merge_drop_all(g->merge, nullptr);
            continue;
        }
        for (GroupMember* m = g->members; m; m = m->next)
            if (m->solid && !(m->state & GRP_MEMBER_EXCLUDED) && m->solid->selected)
                grp_merge_drop_counterpart(m->solid, g->merge, nullptr);
    }
    // Sets or clears the mark on each part before stop_solid, so marks from an earlier run do not
    // count. With selected_only a single selected part is enough: queued_trees brings in the rest
    // of its tree.
    for (SolidRecord* s = sol_list_head; s && s != stop_solid; s = s->next) {
        int32_t& w = bool_work_flags(s);
        if (s->combo && (!selected_only || s->selected)) w |= BW_QUEUED;
        else w &= ~BW_QUEUED;
    }
    int synced = 0;
    for (SolidRecord* s = sol_list_head; s && s != stop_solid; s = s->next) {
        if (!(bool_work_flags(s) & BW_QUEUED) || s->root_id != s->id) continue;
        // The first root met of a group of identical copies leads; its members are marked done and
        // take their shape from grp_sync_copies instead of being evaluated.
        if (!(s->solid_flags & SOL_FL_COPY_MEMBER) || (s->solid_flags & SOL_FL_COPIES_DONE)) continue;
        if (!sol_host.copy_members) continue;
        SolidRecord* members[64];
        int n = sol_host.copy_members(s, members, 64);
        for (int m = 0; m < n; m++) members[m]->solid_flags |= SOL_FL_COPIES_DONE;
        // The Booleans of the copies come off the progress total: a root with 3 operands and 4
        // copies takes off 12.
        synced += bool_count_operands(s) * n;
    }
    int shown = 0;
    if (progress) {
        int n = 0;
        for (SolidRecord* s = sol_list_head; s && s != stop_solid; s = s->next)
            if (bool_work_flags(s) & BW_QUEUED)
                for (int i = 0; i < s->link_count; i++)
                    if (s->links[i].flags & BL_SUBTREE) n++;
        n += grp_merge_count(0, 0, nullptr) - synced;
        if (n > 16) {
            eval_progress_open(n);
            shown = 1;
        }
    }
    int note = 0, partial = 0, evaluated = 0;
    // Identical copies follow their tree's evaluation with parts of their
    // own: after them the index is taken again.
    TreeIndex trees = queued_trees(stop_solid);
    for (SolidRecord* s = sol_list_head; s && s != stop_solid; s = s->next) {
        if (!(bool_work_flags(s) & BW_QUEUED)) continue;
        // A tree missing from the index means it was emptied after a copy root was handled, so it
        // is taken again from the parts still queued.
        if (!trees.count(s->combo)) trees = queued_trees(stop_solid);
        const std::vector<SolidRecord*> tree = trees[s->combo];
        SolidRecord* root = s;
        for (SolidRecord* p : tree) {
            // All parts of the tree leave the queue here, so the tree is evaluated once, whichever
            // of its parts is met first.
            bool_work_flags(p) &= ~BW_QUEUED;
            if (p->root_id == p->id) root = p;
        }
        // Comes before the test for finished copies, so these are marked for display too although
        // their own evaluation is skipped.
        for (SolidRecord* p : tree) set_display_due(p);
        if (root->solid_flags & SOL_FL_COPIES_DONE) continue;
        BoolEvalRequest q = {root, 0, 0, 0};
        int rc = root->root_id && root->combo ? eval_tree(&q, tree) : bool_eval_tree(&q);
        evaluated = 1;
        if (rc == 2) partial = 1;
        if (rc == -1) {
            bool_dissolve(root);
            // Remembered for the last loop, where a solid whose tree failed leaves its merged
            // groups instead of being merged again. The root has lost its links by then, so they
            // could not tell the case.
            bool_work_flags(root) |= BW_EVAL_FAILED;
            note = MSG(19);
            if (root->solid_flags & SOL_FL_COPY_MEMBER) {
                if (SolidGroup* g = grp_copy_group_of(root)) grp_delete_copy_group(g);
                note = MSG(5979);
            }
        } else if (root->solid_flags & SOL_FL_COPY_MEMBER) {
            grp_sync_copies(root);
        }
        if (root->solid_flags & SOL_FL_COPY_MEMBER) trees.clear();
    }
    if (shown) bool_progress_end();
    // These bits are cleared through the whole list, also from stop_solid on.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        s->solid_flags &= ~SOL_FL_COPIES_DONE;
        s->tree_flags &= ~BT_SCRATCH;
    }
    if (evaluated) bool_refresh_display();
    for (SolidRecord* s = sol_list_head; s && s != stop_solid; s = s->next) {
        // Only roots go on: a part combined into another has its shape there.
        if (s->root != s && s->root) continue;
        if (!(s->solid_flags & SOL_FL_MERGED) || (selected_only && !s->selected)) continue;
        if (bool_work_flags(s) & BW_EVAL_FAILED) {
            bool_work_flags(s) &= ~BW_EVAL_FAILED;
            grp_leave_merged_groups(s);
        } else if (s->link_count) {
            grp_merge_apply(0, s);
        } else {
            grp_merge_rebuild(0, s);
        }
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) bool_work_flags(s) &= ~BW_EVAL_FAILED;
    // One message per rebuild, however many trees failed; the last failure decides which.
    if (note) sol_message(note, 0);
    if (partial) sol_message(MSG(6719), 0);
    grp_clear_stale_copy_bits();
}

void bool_dissolve(SolidRecord* part)
{
    if (!part) return;
    int32_t tree_id = part->combo;
    // The parts are collected before any is cleared, since clearing wipes both the tree id and the
    // chain by which they are found.
    std::vector<SolidRecord*> parts;
    if (tree_id) parts = tree_parts(tree_id);
    else
        for (SolidRecord* p = sol_root_of(part); p; p = p->next_part) parts.push_back(p);
    for (SolidRecord* p : parts) {
        // Recorded before bool_part_clear_links frees the links.
        sol_undo_record(1, UNDO_LINKS, p);
        bool_part_clear_links(p, 1, 1);
        sol_free_edge_list(p);
        p->tree_flags &= ~BT_IN_ROOT_POOL;
        // Lets the links be resolved afresh if the part is later put in a tree again.
        bool_work_flags(p) &= ~BW_RESOLVED;
        sol_regen(p);
        sol_update_display(p);
    }
}

int grp_chain_walk(SolidRecord* node)
{
    // Operand subtrees are chained first, then the node goes behind its partner. For a root R with
    // tools A and C, where A has a tool B, this gives A-B, then R-A-B, then R-A-B-C. The next_part
    // pointers must be null beforehand, or old chains mix in. A missing partner gives -1.
    SolidRecord* partner = nullptr;
    for (int i = 0; i < node->link_count; i++) {
        OperandLink& l = node->links[i];
        if (l.flags & BL_SUBTREE) {
            if (l.operand && grp_chain_walk(l.operand) < 0) return -1;
        } else {
            if (!l.operand) return -1;
            partner = l.operand;
        }
    }
    if (partner) bool_append_chain(partner, node);
    return 1;
}

int bool_relink_chain(SolidRecord* part)
{
    if (!part || !part->link_count) {
        if (part) part->root = part;
        return 0;
    }
    std::vector<SolidRecord*> chain;
    // Without a chain the parts are gathered from the list by tree id, and the given part becomes
    // root of them all.
    if (!part->next_part) {
        SolidRecord* last = part;
        part->root = part;
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (s == part || s->combo != part->combo) continue;
            last->next_part = s;
            s->next_part = nullptr;
            last = s;
        }
        for (SolidRecord* p = part; p; p = p->next_part) {
            p->root = part;
            p->root_id_work = p->root_id = part->id;
            p->combo_work = part->combo;
        }
    }
    for (SolidRecord* p = part; p; p = p->next_part) chain.push_back(p);
    for (SolidRecord* p : chain) {
        if (bool_work_flags(p) & BW_RESOLVED) continue;
        for (int i = 0; i < p->link_count; i++) {
            // Operands are looked for on this chain only, without falling back on the whole list;
            // an id not on it leaves null.
            p->links[i].operand = nullptr;
            for (SolidRecord* q : chain)
                if (q->id == p->links[i].operand_id) p->links[i].operand = q;
        }
        bool_work_flags(p) |= BW_RESOLVED;
    }
    // The gathered order served only to find the parts; grp_chain_walk chains them again in the
    // order the links are evaluated.
    for (SolidRecord* p : chain) p->next_part = nullptr;
    grp_chain_walk(part);
    return 1;
}

void bool_relink_variants(SolidRecord* part)
{
    if (!part) return;
    bool_relink_chain(part);
    if (!part->variants) return;
    // Each variant in both chains carries links of its own and is relinked like the part itself.
    for (int d = 0; d < 2; d++)
        for (SolidRecord* v = part->variants->chain[d]; v; v = v->variants ? v->variants->next : nullptr) {
            bool_relink_chain(v);
            if (!v->variants) break;
        }
}

// ----------------------------------------------------------- host record

static void host_rebuild_all(int only_selected) { bool_rebuild_all(nullptr, nullptr, only_selected, 1); }
static void host_rebuild_solid(SolidRecord* root)
{
    if (root) bool_rebuild_solid(root, root->combo, 1, 0, 1, nullptr);
}

// The branch of a part as the 3D input marks it (pick_flags 0x10): the part
// with its operand subtrees, or the part alone when exclusive.
static void host_mark_subtree(SolidRecord* part, int exclusive)
{
    if (!part) return;
    if (exclusive) {
        part->pick_flags |= 0x10;
        return;
    }
    // The subtree is marked through resolved operands. A part still unresolved after this call
    // belongs to no tree and is marked alone.
    bool_resolve_links(part);
    if (!(bool_work_flags(part) & BW_RESOLVED)) {
        part->pick_flags |= 0x10;
        return;
    }
    bool_mark_subtree(part);
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (bool_work_flags(s) & BW_MARKED) {
            // BW_MARKED is only a carrier: it is turned into the pick flag and cleared, so the
            // next marking starts without it.
            bool_work_flags(s) &= ~BW_MARKED;
            s->pick_flags |= 0x10;
        }
}

static SolidRecord* host_copy_solid(SolidRecord* solid, int variant, int mode)
{
    return bool_copy_solid(solid, variant, mode);
}

// What pruning a chain changes on its parts beside their links (which the
// back-tree state keeps): put back when the copies are made.
struct PartTreeState {
    SolidRecord* part;
    SolidRecord* root;
    SolidRecord* next_part;
    int32_t combo, combo_work, root_id, root_id_work, tree_flags;
};

static int index_of(SolidRecord* const* parts, int count, const SolidRecord* s)
{
    for (int i = 0; s && i < count; i++)
        if (parts[i] == s) return i;
    return -1;
}

// The copies take the pruned links of their parts; roots and operands are
// turned from the parts to their copies.  0, -3 (a root) or -4 (an operand
// that is not one of the parts).
static int relink_copies(SolidRecord* const* parts, int count, SolidRecord** copies)
{
    // parts and copies run in parallel: copies[i] was made from parts[i] and may be null. Until
    // this pass the copies still name roots and operands among the original parts.
    for (int i = 0; i < count; i++) {
        SolidRecord* c = copies[i];
        if (!c) continue;
        // A copy whose links were all pruned becomes a solid of its own.
        if (!c->link_count) {
            make_alone(c);
            continue;
        }
        int top = -1;
        // The root is found by id among the parts: if parts[0] has id 40, a copy with root_id 40
        // gets copies[0] as its root.
        for (int j = 0; j < count && top < 0; j++)
            if (parts[j]->id == c->root_id) top = j;
        if (top < 0 || !copies[top]) return -3;
        c->root_id = c->root_id_work = copies[top]->id;
        c->root = copies[top];
        c->combo = c->combo_work;
        for (int k = 0; k < c->link_count; k++) {
            OperandLink& l = c->links[k];
            int at = index_of(parts, count, l.operand);
            if (at < 0 || !copies[at]) return -4;
            l.operand = copies[at];
            l.operand_id = copies[at]->id;
        }
        bool_work_flags(c) |= BW_RESOLVED;
    }
    return 0;
}

static int host_parts_stand_in(SolidRecord* const* parts, int count, SolidRecord** copies)
{
    // The original tree is pruned for a moment, copied part by part and put back; only then are
    // the copies evaluated. Returns 0, or the negative code of relink_copies, in which case all
    // copies are removed again.
    if (count <= 0) return 0;
    SolidRecord* root = sol_root_of(parts[0]);
    bool_resolve_links(root);
    // Must be taken before backtree and the pruning, which work on the original parts themselves.
    std::vector<PartTreeState> kept;
    for (SolidRecord* p = root; p; p = p->next_part)
        kept.push_back({p, p->root, p->next_part, p->combo, p->combo_work, p->root_id, p->root_id_work,
                        (int32_t)p->tree_flags});
    backtree(root, 1, 1, 2);
    const int32_t combo = sol_next_combo;
    sol_next_combo += 2;
    // The new tree id goes into combo_work of the originals before copying; relink_copies later
    // makes it the combo of the copies.
    for (const PartTreeState& k : kept) k.part->combo_work = combo;
    bool_keep_marked_links(root, 0);
    for (int i = 0; i < count; i++) {
        copies[i] = bool_copy_solid(parts[i], 1, 32);
        if (!copies[i]) continue;
        copies[i]->tree_flags &= ~BT_IN_ROOT_POOL;
    }
    // Has to run while the originals are still pruned, because operands are matched by pointer
    // against the given parts; its result is acted on only after the originals are restored.
    int rc = relink_copies(parts, count, copies);
    // The parts as they were: chain and ids, then their links.
    for (const PartTreeState& k : kept) {
        k.part->root = k.root;
        k.part->next_part = k.next_part;
        k.part->combo = k.combo, k.part->combo_work = k.combo_work;
        k.part->root_id = k.root_id, k.part->root_id_work = k.root_id_work;
        k.part->tree_flags = (uint32_t)k.tree_flags;
    }
    // The selection is kept across the second backtree call, so restoring the links leaves it as
    // it was.
    std::vector<int32_t> selected;
    for (const PartTreeState& k : kept) selected.push_back(k.part->selected);
    backtree(root, 1, 3, 3);
    for (size_t i = 0; i < kept.size(); i++) kept[i].part->selected = selected[i];
    if (rc < 0) {
        for (int i = 0; i < count; i++)
            if (copies[i]) {
                // Each copy is cut loose before removal, and its slot set to null so the caller is
                // not left with a pointer to a removed solid.
                copies[i]->next_part = nullptr;
                copies[i]->root = copies[i];
                sol_remove(copies[i], 1);
                copies[i] = nullptr;
            }
        return rc;
    }
    for (int i = 0; i < count; i++) {
        SolidRecord* c = copies[i];
        if (!c) continue;
        c->next_part = nullptr;
        sol_regen(c);
    }
    // Every trimmed tree evaluated from its top.
    for (int i = 0; i < count; i++) {
        SolidRecord* c = copies[i];
        // Only tops are evaluated; the other combined copies are reached through their links.
        if (!c || !c->link_count || c->root != c) continue;
        BoolEvalRequest q = {c, 1, 0, 1};
        // A tree that fails is dissolved into single solids, and the call as a whole still returns
        // 0.
        if (bool_eval_tree(&q) == -1) bool_dissolve(c);
    }
    for (int i = 0; i < count; i++) {
        SolidRecord* c = copies[i];
        if (!c) continue;
        c->state_flags |= SOL_ST_SELECTED;
        // Copies without links took no part in an evaluation, so their projection and display are
        // made here.
        if (!c->link_count) {
            sol_project(c);
            sol_update_display(c);
        }
    }
    return 0;
}

void bool_host_install()
{
    sol_host.copy_solid = host_copy_solid;
    sol_host.mark_subtree = host_mark_subtree;
    sol_host.rebuild_all = host_rebuild_all;
    sol_host.rebuild_solid = host_rebuild_solid;
    // Differs from rebuild_solid in what a failure does: here the tree is kept and progress may be
    // shown, there the tree is dissolved and no progress is asked for.
    sol_host.reevaluate = [](SolidRecord* root) { return bool_rebuild_solid(root, root->combo, 0, 1, 1, nullptr); };
    sol_host.count_operands = bool_count_operands;
    sol_host.progress_begin = bool_progress_begin;
    sol_host.interf_forget = bool_interf_forget_solid;
    sol_host.free_work_lists = bool_free_work_lists;
    sol_host.ops_context = bool_interf_context;
    sol_host.ops_context_free = bool_interf_context_free;
    sol_host.ops_forget = bool_interf_forget;
    sol_host.combine = [](SolidRecord* target, SolidRecord* tool, int kind) {
        return bool_combine_pair({target, tool, kind});
    };
    sol_host.refuse_if_merged = [](SolidRecord* s) { return grp_refuse_if_merged(s, 0); };
    sol_host.expand_selection = grp_expand_selection;
    sol_host.delete_parts = bool_delete_parts;
    sol_host.parts_stand_in = host_parts_stand_in;
    grp_host_install();
    grp_merged_host_install();
    fillet_install();
}
