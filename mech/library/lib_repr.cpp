/*
 * Exchanges a library part in the model for another stored level of the same part, and runs the
 * dialog that starts this. The dialog either saves the preferred level or calls
 * lib_switch_variants, which gathers the marked roots and passes each to lib_pick_variant. That
 * chooses the level, records the undo entry and calls lib_swap_variant, which moves groups,
 * attributes and list membership from one root to the other. Undo reaches the same swap through
 * the membership hook of sol_host, so lib_repr_host_install has to run before a switch can be
 * undone.
 */
#include "mech/library/lib_repr.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "mech/calc/calc_dlg.h"
#include "mech/library/lib_import3d.h"
#include "mech/library/lib_place3d.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_regen.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_groups.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

// display_flags of the parts offered while the user picks the parts to
// switch.
const int32_t kSwitchOffer = 0x4000;
// Level codes by level index 0, 1, 2.
const int kLevelCodes[3] = {4, 8, 16};
// More roots than any part program offers levels: a guard against a broken
// chain that runs in a circle.
const int kChainLimit = 64;

int level_bits(const SolidRecord* s) { return s->solid_flags & SOL_FL_VARIANT_BITS; }

bool has_neighbour(const SolidRecord* s)
{
    return s->variants && (s->variants->chain[0] || s->variants->chain[1]);
}

// The roots of a chain one way from the root in the list (way 0 upwards,
// 1 downwards), nearest first.
std::vector<SolidRecord*> roots_one_way(SolidRecord* root, int way)
{
    std::vector<SolidRecord*> out;
    // The first step takes the link of the wanted direction; later steps prefer next, which leads
    // away from the root in the list, and fall back on the same direction's link.
    SolidRecord* v = root->variants ? root->variants->chain[way] : nullptr;
    while (v && v != root && (int)out.size() < kChainLimit) {
        if (std::find(out.begin(), out.end(), v) != out.end()) break;
        out.push_back(v);
        if (!v->variants) break;
        v = v->variants->next ? v->variants->next : v->variants->chain[way];
    }
    return out;
}

// Every root of the chain of the root in the list, by level from the
// lowest.
std::vector<SolidRecord*> chain_by_level(SolidRecord* root)
{
    std::vector<SolidRecord*> all = {root};
    for (int way = 0; way < 2; ++way)
        for (SolidRecord* v : roots_one_way(root, way))
            if (std::find(all.begin(), all.end(), v) == all.end()) all.push_back(v);
    // The level bits 4, 8 and 16 sort as plain numbers. The sort is stable, so between roots with
    // equal bits the one in the list stays first.
    std::stable_sort(all.begin(), all.end(),
                     [](const SolidRecord* a, const SolidRecord* b) { return level_bits(a) < level_bits(b); });
    return all;
}

// The walk links of a chain made to start at its new root in the list;
// the level links stay as they are.
void centre_chain(SolidRecord* old_root, SolidRecord* new_root)
{
    std::vector<SolidRecord*> all = chain_by_level(old_root);
    // A new root that cannot be reached from the old one leaves the links untouched.
    if (std::find(all.begin(), all.end(), new_root) == all.end()) return;
    for (SolidRecord* s : all)
        if (!s->variants) s->variants = (SolidVariants*)calloc(1, sizeof(SolidVariants));
    size_t centre = std::find(all.begin(), all.end(), new_root) - all.begin();
    for (size_t i = 0; i < all.size(); ++i) {
        SolidVariants* v = all[i]->variants;
        if (!v) continue;
        v->chain[0] = i + 1 < all.size() ? all[i + 1] : nullptr;
        v->chain[1] = i > 0 ? all[i - 1] : nullptr;
        // next points away from the centre and ends there. With levels 4, 8, 16 and the centre at
        // 4, the root of 8 leads to 16 and 16 to null; with the centre at 8, both neighbours end
        // at once.
        v->next = i > centre ? v->chain[0] : i < centre ? v->chain[1] : nullptr;
    }
}

// Touches the part's membership in named groups and leaves other kinds of group alone. The part
// stays a member while it is excluded, so the mark can be lifted when its level returns.
void set_member_excluded(SolidRecord* part, bool excluded)
{
    for (GroupMembership* ms = part->groups; ms; ms = ms->next)
        if (ms->group && (ms->group->kind & GRP_NAMED) && ms->member) {
            if (excluded) ms->member->state |= GRP_MEMBER_EXCLUDED;
            else ms->member->state &= ~GRP_MEMBER_EXCLUDED;
        }
}

bool one_colour(const SolidRecord* root)
{
    for (const SolidRecord* p = root; p; p = p->next_part)
        if (p->colour != root->colour) return false;
    return true;
}

// Out of the solid list, reduced to its frame points, its list links
// cleared.
void take_out(SolidRecord* s)
{
    // A solid without a predecessor moves the list head only if it is the head itself, and
    // likewise for the tail, so a solid outside the list does not disturb either end.
    if (s->prev) s->prev->next = s->next;
    else if (sol_list_head == s) sol_list_head = s->next;
    if (s->next) s->next->prev = s->prev;
    else if (sol_list_tail == s) sol_list_tail = s->prev;
    s->next = s->prev = nullptr;
    sol_remove(s, 4);
    s->next = s->prev = nullptr;
}

void clear_all_marks()
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 0;
    sol_selected_count = 0;
}

// The hook that was installed before this one; null when there was none.
void* (*earlier_membership)(int kind, SolidRecord* solid, void* recorded, int apply);

// Kind 12: the solid's representation comes back in place of the recorded
// one, which is returned to be recorded in its turn.
void* variant_membership(int kind, SolidRecord* solid, void* recorded, int apply)
{
    if (kind != UNDO_VARIANT)
        return earlier_membership ? earlier_membership(kind, solid, recorded, apply) : nullptr;
    // Without apply nothing is exchanged and the recorded pointer goes back unchanged.
    if (!apply) return recorded;
    SolidRecord* in_model = (SolidRecord*)recorded;
    if (!solid || !in_model || solid == in_model) return nullptr;
    lib_swap_variant(solid, in_model);
    return in_model;
}

}  // namespace

// Brings nw into the solid list in place of old. Both chains of parts stay allocated; old becomes
// a stored level that a later swap can bring back. Null or identical arguments change nothing.
void lib_swap_variant(SolidRecord* nw, SolidRecord* old)
{
    if (!nw || !old || nw == old) return;
    // The groups pass from old to new.
    std::vector<SolidGroup*> groups;
    // The groups are collected first because leaving a group alters the membership list this loop
    // walks.
    for (GroupMembership* ms = old->groups; ms; ms = ms->next)
        if (ms->group) groups.push_back(ms->group);
    for (SolidGroup* g : groups) {
        if (g->kind & GRP_COPIES) {
            grp_leave_copy_group(old);
            grp_join_copy_group(nw, g);
            continue;
        }
        grp_remove_solid(old, g);
        grp_add_solid(nw, g, 0, 0, 1);
        // The merged mark moves along with the membership, so just one of the two roots carries
        // it.
        if ((g->kind & GRP_MERGED) && (old->solid_flags & SOL_FL_MERGED)) {
            old->solid_flags &= ~SOL_FL_MERGED;
            nw->solid_flags |= SOL_FL_MERGED;
        }
    }
    old->group_count = 0;
    // The attributes stay with the representation in the model.
    std::swap(old->attributes, nw->attributes);
    // The pointers were exchanged above, so the flag of each root is set again from what it now
    // holds.
    for (SolidRecord* s : {old, nw}) {
        if (s->attributes) s->solid_flags |= SOL_FL_ATTRIBUTES;
        else s->solid_flags &= ~SOL_FL_ATTRIBUTES;
    }
    // The root's own memberships have passed to nw; the remaining parts of old keep theirs and are
    // marked excluded instead.
    for (SolidRecord* p = old->next_part; p; p = p->next_part) {
        set_member_excluded(p, true);
        p->solid_flags &= ~SOL_FL_MERGED;
    }
    // A colour the user gave the part carries over.
    bool recolour = one_colour(nw) && one_colour(old);
    // The colour is handed over when both parts are of a single colour; a part with several
    // colours keeps its own.
    int32_t colour = old->colour;
    nw->param_flags |= LIB_ROOT_CHANGED;
    for (SolidRecord* p = nw; p; p = p->next_part) {
        // A stored level has been reduced to its frame points, so its body is regenerated before
        // it enters the list.
        p->edit_flags &= ~SOL_ED_REDUCED;
        sol_regen(p);
        sol_insert(p, 0);
        if (recolour) p->colour = colour;
        p->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
        p->selected = 1;
        if (p != nw) set_member_excluded(p, false);
    }
    for (SolidRecord* p = old; p; p = p->next_part) {
        p->selected = 0;
        take_out(p);
    }
    // Comes last and starts from old, whose links still describe the chain as it was before the
    // swap.
    centre_chain(old, nw);
}

// Takes the level with exactly this code, or else the nearest one below it. With levels 4 and 16
// stored, 16 in the model and code 8 wanted, level 4 is taken. With levels 8 and 16 and code 4
// nothing lies below, and the part stays as it is.
void lib_pick_variant(SolidRecord* root, int code)
{
    if (!root) return;
    if (!has_neighbour(root)) {
        // A part with no other level carries no level bits.
        root->solid_flags &= ~SOL_FL_VARIANT_BITS;
        return;
    }
    if (root->solid_flags & code) return;
    int current = level_bits(root);
    SolidRecord* exact = nullptr;
    // The root itself competes as the nearest lower level. At level 4 with code 16 it starts at
    // distance 12, and a stored level 8 at distance 8 beats it.
    SolidRecord* lower = current < code ? root : nullptr;
    int distance = current < code ? code - current : INT_MAX;
    for (int way = 0; way < 2 && !exact; ++way)
        for (SolidRecord* v : roots_one_way(root, way)) {
            int bits = level_bits(v);
            if (bits == code) {
                exact = v;
                break;
            }
            if (bits < code && code - bits < distance) {
                lower = v;
                distance = code - bits;
            }
        }
    SolidRecord* target = exact ? exact : lower;
    if (!target || target == root) return;
    // Recorded before the swap, as the pair of the root going out and the root coming in, which is
    // the order variant_membership expects for the way back.
    sol_undo_record(1, UNDO_VARIANT, root, target);
    lib_swap_variant(target, root);
}

// Action 1 takes each solid that has stored levels; any other action lets the user pick. A level
// index outside 0..2 is clamped, so 5 means code 16.
void lib_switch_variants(int action, int level_index)
{
    int code = kLevelCodes[std::clamp(level_index, 0, 2)];
    if (action == 1) {
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->variants) s->selected = 1;
    } else {
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (s->variants) {
                for (SolidRecord* p = s; p; p = p->next_part) p->display_flags |= kSwitchOffer;
            }
        }
        // For the time of the picking, pickable solids that are not on offer are turned to
        // excluded; the loop after sol_select turns them back.
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (!(s->display_flags & kSwitchOffer) && (s->display_flags & SOL_DSP_PICKABLE))
                s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_EXCLUDED;
        sol_select(msg_text(MSG(5989)), 18, 0, 1);
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (s->display_flags & SOL_DSP_EXCLUDED)
                s->display_flags = (s->display_flags & ~SOL_DSP_EXCLUDED) | SOL_DSP_PICKABLE;
            s->display_flags &= ~kSwitchOffer;
        }
    }
    // When the user breaks off, the marks are dropped before an undo step is opened.
    if (!sys_go_on) {
        clear_all_marks();
        return;
    }
    // One of several identical copies stands for all of them.
    std::vector<SolidGroup*> visited;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!s->selected) continue;
        // Marks on dependent parts are dropped, since a switch works on whole parts through their
        // root.
        if (s->root && s->root != s) {
            s->selected = 0;
            continue;
        }
        SolidGroup* g = grp_copy_group_of(s);
        if (!g || std::find(visited.begin(), visited.end(), g) != visited.end()) continue;
        visited.push_back(g);
        for (GroupMember* m = g->members; m; m = m->next)
            if (m->solid) m->solid->selected = 1;
    }
    // The marked roots in list order, taken before the list changes under
    // the switch.
    std::vector<SolidRecord*> roots;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected && (!s->root || s->root == s)) roots.push_back(s);
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 0;
    // One step number is opened around the loop, so the switches of all roots are undone together.
    sol_undo_open = ++sol_undo_step;
    for (SolidRecord* r : roots) lib_pick_variant(r, code);
    sol_undo_open = 0;
    // Runs once after the last switch, when the new bodies are in the list.
    bool_rebuild_all(nullptr, nullptr, 1, 1);
    // lib_swap_variant leaves the new parts marked as selected, which is cleared here.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
        s->selected = 0;
    }
    sol_selected_count = 0;
    v3d_redraw(1, 1);
}

void lib_repr_dialog(int mode)
{
    CalcForm c(msg_text(MSG(2852)));
    auto radios = [&](int* items, int checked) {
        // The three labels are consecutive messages, 5983 to 5985, in the order of the level
        // indices.
        for (int i = 0; i < 3; ++i)
            items[i] = dlg_add_button(&c.form, 2, "", msg_text(MSG(5983) + i), 0, 0, 3, i + 1,
                                      i == checked ? DLG_F_CHECKED : 0, -1);
        dlg_add_row_break(&c.form);
    };
    auto push = [&](int message, int count, int position, int flags) {
        return dlg_add_button(&c.form, 3, msg_text(message), "", 0, 0, count, position, flags, -1);
    };
    // lib_repr_level holds 1, 2 or 4 for the indices 0, 1 and 2; any other value shows as the
    // third button.
    int checked = lib_repr_level == 1 ? 0 : lib_repr_level == 2 ? 1 : 2;
    dlg_add_text(&c.form, msg_text(MSG(5982)), 50, -1);
    // In mode 1 the target buttons and both switch buttons are not created and keep -1. The loop
    // below handles negative items first, so these never match a fired item.
    int preferred[3], target[3] = {-1, -1, -1};
    radios(preferred, checked);
    int switch_all = -1, switch_selected = -1;
    if (mode != 1) {
        dlg_add_text(&c.form, msg_text(MSG(5986)), 50, -1);
        radios(target, checked);
        switch_all = push(MSG(5987), 2, 1, 0);
        switch_selected = push(MSG(5988), 2, 2, 0);
        dlg_add_row_break(&c.form);
    }
    int ok = push(MSG(2853), 3, 1, DLG_F_FOCUS);
    int back = push(MSG(2839), 3, 2, 0);
    int cancel = push(MSG(2837), 3, 3, 0);

    int preferred_index = checked, target_index = checked;
    int preferred_item = preferred[checked], target_item = target[checked];
    bool accepted = false;
    int action = 0;
    while (c.turn()) {
        const int item = c.item;
        if (item < 0) {   // nothing fired (the first turn shows the form)
            c.end_pass(back);
            continue;
        }
        if (item == cancel) {
            c.cancel();
            break;
        }
        if (item == back) {
            c.back();
            break;
        }
        if (item == ok || item == switch_all || item == switch_selected) {
            accepted = item == ok;
            // The switch buttons leave the preferred level unsaved, even if its radio button was
            // changed.
            action = item == switch_all ? 1 : item == switch_selected ? 2 : 0;
            c.close();
            break;
        }
        for (int i = 0; i < 3; ++i) {
            if (item == preferred[i]) {
                dlg_switch_radio(c.form, item, &preferred_item);
                preferred_index = i;
            } else if (item == target[i]) {
                dlg_switch_radio(c.form, item, &target_item);
                target_index = i;
            }
        }
        c.end_pass(back);
    }
    // Acts after the form has closed, because a switch may ask the user to pick in the model.
    if (accepted) {
        lib_repr_level = preferred_index == 0 ? 1 : preferred_index == 1 ? 2 : 4;
        con_write_system();
    } else if (action) {
        lib_switch_variants(action, target_index);
    }
}

void lib_repr_host_install()
{
    // A second call must not store the hook as its own predecessor, or kinds other than
    // UNDO_VARIANT would recurse without end.
    if (sol_host.membership == variant_membership) return;
    earlier_membership = sol_host.membership;
    sol_host.membership = variant_membership;
}
