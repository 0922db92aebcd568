// The Boolean commands: difference, union and difference keeping the tool
// (selectively near a picked point too), the call by request, the
// combination with an edge-rounding tool body, and taking a combination
// apart.  Each Boolean is one 3D undo step; a refused or failed one leaves
// the model as it was.
#include "solidops/bool_cmd.h"

#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "model2d/ent_store.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solid3d/view/v3d_zbuf.h"
#include "solidops/bool_copy.h"
#include "solidops/bool_run.h"
#include "solidops/bool_tree.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/grp_merged.h"
#include "solidops/groups/link_groups.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"

// Turns picked or requested pairs of solids into runs of bool_run, and does the work around each
// run that keeps links, groups, attributes and display in step with the result. Every path looks
// up both roots and resolves their links first, then lets grp_carry_over take a snapshot list that
// goes to finish_success after a good run and is freed after a failed one. The two interactive
// commands pick through the callbacks held here and open an undo step of their own; the request
// functions open none. sys_go_on and inp_back carry a break-off or a step back from picks, menus
// and dialogs to the command loops.
BoolPickHost bool_pick_host;

namespace {

// One pick; 1 with the solid, 0 when the user broke off or stepped back.
int pick(int message, SolidRecord** out)
{
    *out = nullptr;
    // With no picker installed the command ends as if the user had broken off.
    if (!bool_pick_host.pick) {
        sys_go_on = 0;
        return 0;
    }
    // A callback that returns 1 but leaves no solid counts as no pick, so callers may use *out
    // without a null test whenever this returns 1.
    return bool_pick_host.pick(msg_text(message), out) == 1 && *out ? 1 : 0;
}

// Returns 0 when no callback is set; bool_command then runs a plain Boolean instead of one near a
// point.
int snap_feature(SolidRecord* solid, Point3D* point)
{
    return bool_pick_host.snap_feature ? bool_pick_host.snap_feature(solid, point) : 0;
}

// Attributes pass only for odd kinds, and only to a target that has none, so nothing of the
// target's is overwritten. Callers ask before bool_run and act on the answer after it succeeds.
bool attributes_due(int kind, SolidRecord* tool_root, SolidRecord* target_root)
{
    return (kind & 1) && tool_root->attributes && !sol_attr_has_star_n(tool_root) && !target_root->attributes;
}

// Relies on new solids standing ahead of old_head in the list, so the caller must take the head
// before it copies. A null old_head, from an empty list, makes every solid count as new.
void record_inserts(SolidRecord* old_head)
{
    for (SolidRecord* s = sol_list_head; s && s != old_head; s = s->next) sol_undo_record(1, UNDO_CREATED, s);
}

// The pointer is moved, not copied: the tool's is nulled so that the two roots never share one
// attribute list. The undo record comes first, while both roots still hold their former state.
void hand_over_attributes(SolidRecord* tool_root, SolidRecord* target_root)
{
    sol_undo_record(1, UNDO_ATTRIBUTES, tool_root, target_root);
    target_root->attributes = tool_root->attributes;
    tool_root->attributes = nullptr;
    if (tool_root->solid_flags & SOL_FL_ATTRIBUTES) target_root->solid_flags |= SOL_FL_ATTRIBUTES;
    tool_root->solid_flags &= ~SOL_FL_ATTRIBUTES;
}

// What every successful Boolean leaves on the result (step m of the command).
void finish_success(int kind, int feature, const Point3D* point, SolidRecord* target_root, SolidRecord* tool_root,
                    PartSnapshot* saved, bool assembly)
{
    (void)saved;
    if (target_root->group_flags & SOL_GRP_MEMBER) target_root->group_flags |= SOL_GRP_CHANGED;
    // bool_apply_tool passes assembly as false and so skips this hand-over; the other callers pass
    // true.
    if (assembly && ((tool_root->group_flags & SOL_GRP_MEMBER) || link_mode == 2))
        link_hand_over(target_root, tool_root);
    bool_add_links(kind, feature, point, target_root, tool_root);
    PartSnapshot* list = saved;
    // The second half of a pair: the call with 0 ran before bool_run and took the snapshots, and
    // this one with 1 uses them on the result. It gets a local copy of the list pointer, so a
    // change to that pointer does not reach the caller.
    grp_carry_over(1, target_root, tool_root, &list, feature, point, kind);
}

// Gives all parts of the result the look of its root, since parts that came from the tool may
// differ. Hiding is only ever added, while the shaded-edges bit is copied both ways: a root
// without it clears it on every part.
void result_bits(SolidRecord* target_root)
{
    SolidRecord* r = sol_root_of(target_root);
    bool hidden = (r->state_flags & SOL_ST_HIDDEN) != 0;
    int32_t wire = r->solid_flags & SOL_FL_SHADED_EDGES;
    for (SolidRecord* p = r; p; p = p->next_part) {
        if (hidden) p->state_flags |= SOL_ST_HIDDEN;
        p->solid_flags = (p->solid_flags & ~SOL_FL_SHADED_EDGES) | wire;
    }
}

}  // namespace

namespace {

// The solid's screen rectangle drawn again, the rest of the view left as it
// is: a change of one solid's look costs no render of the whole model.  A
// wire display draws everything anyway.
void redraw_rect_of(SolidRecord* root)
{
    int32_t r[4];
    v3d_solid_screen_rect(root, r);
    // An empty rectangle, such as one of a solid outside the view, sets no partial limit here.
    if (r[2] > r[0] && r[3] > r[1]) {
        memcpy(v3d_clip_rect, r, sizeof r);
        v3d_partial = 1;
    }
    v3d_redraw(1, 0);
}

// While highlighted, a pickable solid is moved to the blocked state, and switching off moves it
// back. A solid that was neither pickable nor blocked gains neither bit, so clearing the highlight
// does not make it pickable.
void look_of(int on, SolidRecord* p)
{
    if (on) {
        p->state_flags |= SOL_ST_SELECTED;
        if (p->display_flags & SOL_DSP_PICKABLE)
            p->display_flags = (p->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_BLOCKED;
    } else {
        p->state_flags &= ~SOL_ST_SELECTED;
        if (p->display_flags & SOL_DSP_BLOCKED)
            p->display_flags = (p->display_flags & ~SOL_DSP_BLOCKED) | SOL_DSP_PICKABLE;
    }
}

}  // namespace

// A solid with no combo_work stands alone and is marked by itself; otherwise every part from the
// root on is marked. Switching off draws nothing, so the caller must redraw or use
// bool_highlight_clear.
void bool_highlight_combination(int on, SolidRecord* solid)
{
    if (!solid) return;
    if (!solid->combo_work) {
        look_of(on, solid);
        if (on) sol_select_highlight(solid);
        return;
    }
    if (on && (v3d_gl_flags & 1) && v3d_display_mode) v3d_drop_image_cache(0);
    SolidRecord* root = sol_root_of(solid);
    for (SolidRecord* p = root; p; p = p->next_part) look_of(on, p);
    if (on) redraw_rect_of(root);
}

// For the paths that stop without a redraw of the whole view, such as a refusal or a step back.
void bool_highlight_clear(SolidRecord* solid)
{
    if (!solid) return;
    bool_highlight_combination(0, solid);
    redraw_rect_of(sol_root_of(solid));
}

// Removes from the given part onwards, so pass the root to remove a whole combination. The next
// pointer is read before sol_remove, after which the part must not be touched.
void bool_free_part_chain(SolidRecord* chain)
{
    while (chain) {
        SolidRecord* next = chain->next_part;
        sol_remove(chain, 1);
        chain = next;
    }
}

SolidRecord* bool_copy_tool_tree(int kind, SolidRecord* tool)
{
    SolidRecord* root = sol_root_of(tool);
    if (!sys_go_on || !root->variants || (!root->variants->chain[0] && !root->variants->chain[1])) return nullptr;
    SolidRecord* head = sol_list_head;
    // Even kinds look for a variant marked 0x20, chain 0 before chain 1, and the first one found
    // is offered in a menu. Without one, or with any choice but '2', the root is copied below.
    if (!(kind & 1)) {
        SolidRecord* marked = nullptr;
        for (int d = 0; d < 2 && !marked; d++)
            for (SolidRecord* v = root->variants->chain[d]; v && !marked; v = v->variants ? v->variants->next : nullptr)
                if (v->solid_flags & 0x20) marked = v;
        if (marked) {
            static const int choices[] = {MSG(5991), MSG(5992)};
            int choice = ngmenu1(2, 0, choices);
            if (!sys_go_on) return nullptr;
            if (choice == '2') {
                SolidRecord* c = bool_copy_solid(marked, 0, 16);
                if (!c) return nullptr;
                for (SolidRecord* p = c; p; p = p->next_part) {
                    // The copy must stand as a solid of its own, so the bits that made it a
                    // variant are cleared on each part.
                    p->edit_flags &= ~SOL_ED_REDUCED;
                    p->solid_flags &= ~SOL_FL_VARIANT_BITS;
                }
                record_inserts(head);
                // Only a copy of several parts has a tree to evaluate. Its old display is dropped
                // before the evaluation.
                if (c->next_part) {
                    bool_drop_display(c, 0);
                    BoolEvalRequest q = {c, 0, 0, 1};
                    bool_eval_tree(&q);
                }
                sol_attr_copy(c, root);
                return c;
            }
        }
    }
    SolidRecord* c = bool_copy_solid(root, 0, 32);
    if (!c) return nullptr;
    for (SolidRecord* p = c; p; p = p->next_part) p->solid_flags &= ~SOL_FL_VARIANT_BITS;
    record_inserts(head);
    sol_attr_copy(c, root);
    return c;
}

// Runs one Boolean per round until the user breaks off. A refused pair ends the command, while a
// failed Boolean reports and goes on to the next round.
void bool_command(int kind, int feature)
{
    bool keep_tool = false;
    // Kind 2 is kind 0 with the tool kept; from here on only keep_tool tells them apart, and
    // bool_run never sees 2.
    if (kind == 2) {
        kind = 0;
        keep_tool = true;
    }
    Point3D point = {0, 0, 0};
    sys_go_on = 1;
    while (sys_go_on) {
        int snapped = 0;
        SolidRecord *tool = nullptr, *target = nullptr;
        // The feature point belongs to the tool for odd kinds and to the target for even ones, so
        // the prompt that asks for a point is the first or the second accordingly.
        int first = (kind & 1) ? (feature ? MSG(5867) : MSG(3838)) : MSG(3836);
        for (;;) {
            if (!pick(first, &tool)) break;
            // A solid refused for its merged group leads back to the same pick, not out of the
            // command.
            if (!grp_refuse_if_merged(tool, 0)) break;
            tool = nullptr;
        }
        if (!tool) return;
        if (feature && (kind & 1)) snapped = snap_feature(tool, &point);
        bool_highlight_combination(1, tool);
        int second = (kind & 1) ? MSG(3839) : (feature ? MSG(5868) : MSG(3837));
        for (;;) {
            if (!pick(second, &target)) break;
            if (!grp_refuse_if_merged(target, 0)) break;
            target = nullptr;
        }
        if (!target) {
            bool_highlight_clear(tool);
            // A step back at the second pick starts again from the first one; sys_go_on must be
            // set again or the outer loop would end.
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
                continue;
            }
            return;
        }
        if (feature && !(kind & 1)) snapped = snap_feature(target, &point);
        // The refusals are decided on the picked solids, before anything is
        // recorded or copied, so that the model stays as it was.
        if (tool == target) {
            bool_highlight_clear(tool);
            sol_message(MSG(3994), 0);
            return;
        }
        // The test for nonzero matters: two solids that stand alone both have 0 here and are not
        // parts of one combination.
        if (tool->combo_work && tool->combo_work == target->combo_work) {
            bool_highlight_clear(tool);
            sol_message(MSG(3993), 0);
            return;
        }
        // The step must be open before bool_copy_tool_tree, which already records the solids it
        // inserts.
        sol_undo_open = ++sol_undo_step;
        SolidRecord* former_root = nullptr;
        SolidRecord* variant_copy = bool_copy_tool_tree(kind, tool);
        bool_highlight_combination(0, tool);
        if (variant_copy) {
            // The original's root is remembered because tool now points to the copy; after success
            // the original is removed unless the tool is to be kept.
            former_root = sol_root_of(tool);
            tool = variant_copy;
        }
        SolidRecord* tool_root = sol_root_of(tool);
        SolidRecord* target_root = sol_root_of(target);
        bool_resolve_links(tool_root);
        bool_resolve_links(target_root);
        uint8_t modified = drw_modified;
        SolidRecord* kept = nullptr;
        // With a variant copy the original stays untouched by the run, so no second copy is
        // needed.
        if (keep_tool && !variant_copy) {
            SolidRecord* head = sol_list_head;
            kept = bool_copy_solid(tool_root, 0, 32);
            if (kept) {
                sol_attr_copy(kept, tool_root);
                record_inserts(head);
            }
        }
        bool attrs = attributes_due(kind, tool_root, target_root);
        // All of these must be recorded before bool_run, which changes the part chains and links
        // they hold.
        sol_undo_record(1, UNDO_PART_CHAIN, tool_root);
        sol_undo_record(1, UNDO_COPY_GROUP, target_root);
        sol_undo_record(1, UNDO_PART_CHAIN, target_root);
        sol_undo_record(1, UNDO_LINKS, tool_root);
        sol_undo_record(1, UNDO_LINKS, target_root);
        bool_drop_display(tool, 0);
        bool_drop_display(target, 0);
        PartSnapshot* saved = nullptr;
        grp_carry_over(0, target_root, tool_root, &saved, 0, nullptr, kind);
        // Without a snapped point there is no piece to keep: a plain Boolean.
        int feature_word = feature && snapped ? 1 : 0;
        if (bool_run(0, feature_word, &point, kind, tool, target)) {
            finish_success(kind, feature_word, &point, target_root, tool_root, saved, true);
            // The variant copy stood in for the tool; keeping the tool keeps
            // the original with its variants.
            if (former_root && !keep_tool) sol_remove(former_root, 0);
            if (attrs) hand_over_attributes(tool_root, target_root);
            drw_modified = 1;
            ent_undo_step++;
            result_bits(target_root);
        } else {
            sol_undo_record(4, 0, nullptr);
            if (kept) bool_free_part_chain(kept);
            if (variant_copy) bool_free_part_chain(variant_copy);
            grp_free_saved_list(saved);
            sol_message(MSG(3953), 0);
            // The flag saved before the run is put back, so a failed Boolean does not by itself
            // mark the drawing as changed.
            drw_modified = modified;
        }
        // Closed after success and failure alike, so that the next round opens a step of its own.
        sol_undo_open = 0;
        bool_refresh_display();
        v3d_redraw(1, 0);
    }
}

namespace {

// A Boolean by request; its parts are drawn again when shown.
int combine_pair(BoolRequest request, bool shown)
{
    // Success and failure both end with this, so the parts whose display was dropped are dealt
    // with either way.
    auto display = [shown] { shown ? bool_refresh_display() : bool_forget_display(); };
    int kind = request.kind;
    bool keep_tool = false;
    if (kind == 2) {
        kind = 0;
        keep_tool = true;
    }
    SolidRecord* tool_root = sol_root_of(request.tool);
    SolidRecord* target_root = sol_root_of(request.target);
    bool_resolve_links(tool_root);
    bool_resolve_links(target_root);
    uint8_t modified = drw_modified;
    SolidRecord* kept = nullptr;
    if (keep_tool) {
        kept = bool_copy_solid(tool_root, 0, 0);
        if (kept) sol_attr_copy(kept, tool_root);
    }
    bool attrs = attributes_due(kind, tool_root, target_root);
    bool_drop_display(request.tool, 0);
    bool_drop_display(request.target, 0);
    PartSnapshot* saved = nullptr;
    grp_carry_over(0, target_root, tool_root, &saved, 0, nullptr, kind);
    if (bool_run(0, 0, nullptr, kind, request.tool, request.target)) {
        finish_success(kind, 0, nullptr, target_root, tool_root, saved, true);
        drw_modified = 1;
        result_bits(target_root);
        if (attrs) hand_over_attributes(tool_root, target_root);
        display();
        return 0;
    }
    grp_free_saved_list(saved);
    if (kept) bool_free_part_chain(kept);
    sol_message(MSG(3953), 0);
    drw_modified = modified;
    display();
    return -1;
}

}  // namespace

// Returns 0 on success and -1 after a failure, which is also reported by a message. No undo
// records of the parts are made here.
int bool_combine_pair(BoolRequest request) { return combine_pair(request, true); }

int bool_combine_unshown(BoolRequest request) { return combine_pair(request, false); }

// Returns 0 or -1 and shows no message of its own. Its undo records go into whatever step the
// caller has open, and on failure the tool is left to the caller. Flag 0x2 asks for a plain
// Boolean; without it the work's point selects the piece.
int bool_apply_tool(const BoolToolWork* work)
{
    int feature = (work->flags & 0x2) ? 0 : 1;
    Point3D point = work->point;
    SolidRecord* tool_root = sol_root_of(work->tool);
    SolidRecord* target_root = sol_root_of(work->target);
    bool_resolve_links(tool_root);
    bool_resolve_links(target_root);
    sol_undo_record(1, UNDO_PART_CHAIN, tool_root);
    sol_undo_record(1, UNDO_COPY_GROUP, target_root);
    sol_undo_record(1, UNDO_PART_CHAIN, target_root);
    sol_undo_record(1, UNDO_LINKS, tool_root);
    sol_undo_record(1, UNDO_LINKS, target_root);
    bool_drop_display(work->tool, 0);
    bool_drop_display(work->target, 0);
    PartSnapshot* saved = nullptr;
    grp_carry_over(0, target_root, tool_root, &saved, 0, nullptr, work->kind);
    if (!bool_run(0, feature, &point, work->kind, work->tool, work->target)) {
        grp_free_saved_list(saved);
        bool_refresh_display();
        return -1;
    }
    finish_success(work->kind, feature, &point, target_root, tool_root, saved, false);
    drw_modified = 1;
    result_bits(target_root);
    bool_refresh_display();
    return 0;
}

void bool_remove_operand_cmd()
{
    sys_go_on = 1;
    while (sys_go_on) {
        // Only combinations can be taken apart: the others are out of picking
        // while the user picks.
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            // Only pickable solids are switched to excluded, so the loop after the pick can
            // restore them without making others pickable.
            SolidRecord* r = sol_root_of(s);
            if ((!s->link_count || r->variants) && (s->display_flags & SOL_DSP_PICKABLE))
                s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_EXCLUDED;
        }
        SolidRecord* picked = nullptr;
        int got = pick(MSG(4000), &picked);
        // Restored before the result is tested, or a break-off would leave these solids out of
        // picking.
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->display_flags & SOL_DSP_EXCLUDED)
                s->display_flags = (s->display_flags & ~SOL_DSP_EXCLUDED) | SOL_DSP_PICKABLE;
        if (!got) return;
        if (!picked->combo_work) {
            sol_message(MSG(4001), 0);
            continue;
        }
        bool_highlight_combination(1, picked);
        uint8_t answer = 1;
        bool copy_member = (picked->solid_flags & SOL_FL_COPY_MEMBER) != 0;
        dlg_ask_yes_no(1, &answer, msg_text(copy_member ? MSG(5976) : MSG(4002)));
        // After a yes the redraw at the end of the round covers the change; any other outcome
        // redraws the solid's rectangle at once.
        if (sys_go_on && answer == 1) bool_highlight_combination(0, picked);
        else bool_highlight_clear(picked);
        if (!sys_go_on) {
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
                continue;
            }
            return;
        }
        if (answer == 1) {
            sol_undo_open = ++sol_undo_step;
            SolidRecord* root = sol_root_of(picked);
            if (copy_member) {
                // Recorded before the root leaves its copy group, so that undo finds the former
                // membership.
                sol_undo_record(1, UNDO_COPY_GROUP, root);
                grp_leave_copy_group(root);
            }
            SolidRecord* after = picked->next_part;
            // Parts of kinds 64 to 67 that follow the picked one are taken out before the
            // dissolving. With a chain root, picked, B, C where B is of kind 65, picked comes to
            // point at C, B is removed and the walk goes on at C.
            for (SolidRecord* p = after; p;) {
                SolidRecord* next = p->next_part;
                if (p->kind >= 64 && p->kind <= 67) {
                    // The chain has no back pointers, so the predecessor is searched from the
                    // root.
                    SolidRecord* before = root;
                    while (before && before->next_part != p) before = before->next_part;
                    if (before) before->next_part = next;
                    p->next_part = nullptr;
                    // The links are recorded before they are cleared, and the part is already out
                    // of the chain when it is removed.
                    sol_undo_record(1, UNDO_LINKS, p);
                    bool_part_clear_links(p, 1, 1);
                    sol_remove(p, 0);
                }
                p = next;
            }
            bool_dissolve(picked);
            sol_undo_open = 0;
            drw_modified = 1;
            ent_undo_step++;
        }
        v3d_redraw(1, 0);
    }
}
