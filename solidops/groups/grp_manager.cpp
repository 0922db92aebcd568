/*
 * Lets the user name, list, choose and edit solid groups through dialogs, and turns group
 * membership into a selection in the drawing and back. One list dialog serves any layout: it shows
 * the groups, keeps the pressed button and the chosen group, and calls the layout's perform
 * function once it has what the action needs. Control passes between these pieces through shared
 * flags: sys_go_on at zero ends the current step, while inp_back and inp_break tell a step back
 * from a break. Selection works on the global solid list with temporary work bits, which have to
 * be clear again before the next call.
 */
#include "solidops/groups/grp_manager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_merged.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

namespace {

const int kNameRoom = 119;   // characters a group's name keeps

// Owns the run value that a dialog loop hands to dlg_run. It starts at 2, and the loops act on an
// event only while it is 1. close() sets it to 0 and runs the form one last time to end it; a
// second close() does nothing. The form must not be used after that, so the loops break at once.
struct Closed {
    int run = 2;
    void close(DialogForm* f)
    {
        if (!run) return;
        run = 0;
        int i, v;
        char t[DLG_TEXT_SIZE];
        dlg_run(&run, f, &i, &v, t);
    }
};

// Uses a mode variable of its own, so the run value of the surrounding loop is left as it was.
void redraw_form(DialogForm* f)
{
    int m = 4, i, v;
    char t[DLG_TEXT_SIZE];
    dlg_run(&m, f, &i, &v, t);
}

// self is left out of the comparison, so a group can be confirmed under its present name; with a
// null self each group of the kind is compared. The comparison is case-sensitive and limited to
// the given kind, so groups of different kinds may share a name.
bool name_taken(uint8_t kind, const SolidGroup* self, const char* name)
{
    for (SolidGroup* g = grp_head; g; g = g->next)
        if (g != self && (g->kind & kind) && std::strncmp(g->name, name, sizeof g->name) == 0) return true;
    return false;
}

// Back and Cancel of a dialog: the step-back or the break flag, as the
// command loop takes them.
void leave(bool back)
{
    // Clearing sys_go_on is what stops the callers; the second flag only says which way the user
    // left.
    sys_go_on = 0;
    (back ? inp_back : inp_break) = 1;
}

}  // namespace

// ------------------------------------------------------------ shared pieces

bool grp_has_live_member(const SolidGroup* g)
{
    // A null group has no live member. Excluded entries and entries whose solid is null do not
    // count, so a group with entries can still give false.
    for (const GroupMember* m = g ? g->members : nullptr; m; m = m->next)
        if (!(m->state & GRP_MEMBER_EXCLUDED) && m->solid) return true;
    return false;
}

// Walks from the tail to the head, the same order as the list dialog. Counting goes on past the
// end of the array but storing does not: with room 2 and three matches, two are stored, n reaches
// 3 and 2 is returned.
int grp_list_of_kind(uint8_t kind, bool live_only, SolidGroup** out, int room)
{
    int n = 0;
    for (SolidGroup* g = grp_tail; g; g = g->prev)
        if ((g->kind & kind) && (!live_only || grp_has_live_member(g))) {
            if (n < room) out[n] = g;
            n++;
        }
    return n < room ? n : room;
}

void grp_say(int number, const char* name)
{
    char text[400];
    // Without a name the catalogue text is copied through "%s", so a percent sign in it is not
    // read as a format.
    if (name) msg_format(text, sizeof text, number, "s*", name);
    else snprintf(text, sizeof text, "%s", msg_text(number));
    if (sol_host.message) sol_host.message(text, 0);
    else dlg_message(text, 0);
}

bool grp_ask(int number, const char* name)
{
    char text[400];
    msg_format(text, sizeof text, number, "s*", name);
    uint8_t yes = 0;
    dlg_ask_yes_no(0, &yes, text);
    // An answer counts as yes only while sys_go_on is still set, so breaking off the question is a
    // refusal.
    return yes == 1 && sys_go_on;
}

// Hides the dialogs for the lifetime of the object, so that the user can work in the drawing area.
// The two saved pointers belong to this hiding and are handed back by the destructor; keep the
// object in a block that ends before the dialog is used again.
GrpDialogsHidden::GrpDialogsHidden()
{
    saved[0] = saved[1] = nullptr;
    dlg_hide_all(0, (XDrawableRec**)&saved[0], (XDrawableRec**)&saved[1]);
    win_set_drawable(drawing_area_window);
}

GrpDialogsHidden::~GrpDialogsHidden()
{
    scr_prompt_clear();
    dlg_hide_all(1, (XDrawableRec**)&saved[0], (XDrawableRec**)&saved[1]);
}

// ------------------------------------------------------------ name dialog

int grp_name_dialog(uint8_t kind, SolidGroup* g)
{
    const bool named = kind == GRP_NAMED;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    if (named) dlg_add_text(&f, msg_text(MSG(5881)), 40, -1);
    int field = dlg_add_field(&f, msg_text(named ? MSG(5895) : MSG(6067)), g ? g->name : "", 30, 0, 0, 0,
                              DLG_F_FOCUS, -1);
    int copies = -1, whole = -1;
    if (named) {
        // A new group starts with the first box checked and the second clear; an existing one
        // shows its bits 0x1 and 0x2.
        bool c = g ? (g->member_flags & 0x1) != 0 : true;
        bool w = g ? (g->member_flags & 0x2) != 0 : false;
        dlg_add_row_break(&f);
        copies = dlg_add_button(&f, 1, msg_text(MSG(5898)), "", 0, 0, 0, 0, c ? DLG_F_CHECKED : 0, -1);
        whole = dlg_add_button(&f, 1, msg_text(MSG(5899)), "", 0, 0, 0, 0, w ? DLG_F_CHECKED : 0, -1);
    }
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 3, 1, 0, -1);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    Closed c;
    int item, value, accepted = 0;
    char fired[DLG_TEXT_SIZE];
    while (dlg_run(&c.run, f, &item, &value, fired)) {
        if (c.run != 1) continue;
        if (value != -1 && (item == back || item == cancel)) {
            leave(item == back);
            c.close(f);
            break;
        }
        // The name arrives in two ways: confirming the field delivers it in fired, while the OK
        // button has to read it from the form. A valid name confirmed in the field only moves the
        // focus to OK, so a group is created or changed by OK alone.
        if (value != -1 && (item == ok || item == field)) {
            char text[DLG_TEXT_SIZE] = "";
            if (item == field) snprintf(text, sizeof text, "%s", fired);
            else dlg_get_value(f, nullptr, text, DLG_WHAT_TEXT, field);
            // Cut before the check, so that the comparison with other names sees the shortened
            // text and not the longer one typed.
            text[kNameRoom] = 0;
            if (int refused = grp_name_check(kind, g, text)) {
                grp_say(refused);
            } else if (item == field) {
                dlg_set_button(f, DLG_F_FOCUS, ok);
                redraw_form(f);
            } else {
                uint8_t bits = 0;
                if (named) {
                    DialogItem* a = dlg_item_at(f, copies);
                    DialogItem* b = dlg_item_at(f, whole);
                    if (a && (a->flags & DLG_F_CHECKED)) bits |= 0x1;
                    if (b && (b->flags & DLG_F_CHECKED)) bits |= 0x2;
                }
                // A new group is made only after the name has passed, so a refused or cancelled
                // dialog leaves no group behind.
                SolidGroup* to = g ? g : grp_new();
                if (to) {
                    snprintf(to->name, sizeof to->name, "%s", text);
                    // Replaces the two low bits and keeps the others: 0x5 with only the second box
                    // checked becomes 0x4 | 0x2 = 0x6.
                    if (named) to->member_flags = (uint8_t)((to->member_flags & ~0x3) | bits);
                    // Only a new group gets a kind, a number and a place in the list; a renamed
                    // one keeps all three. The fields are filled before the group is linked in, so
                    // the list does not hold a half-made entry.
                    if (!g) {
                        to->kind = kind;
                        if (kind == GRP_MERGED) to->merge = (MergeRecord*)calloc(1, sizeof(MergeRecord));
                        to->number = ++grp_last_number;
                        grp_link_in(to, 0);
                    }
                    drw_modified = 1;
                    accepted = 1;
                }
                c.close(f);
                break;
            }
            // The dialog stays open here, so a flag cleared by the refusal message must not end
            // the command.
            sys_go_on = 1;
        }
        if (c.run) dlg_check_cancel(&c.run, item, back, 1);
    }
    return accepted;
}

int grp_name_dlg(SolidGroup* g) { return grp_name_dialog(GRP_NAMED, g); }

// Returns 0 for a usable name, otherwise the number of the message that tells why not, ready for
// grp_say. The empty name is tested first, and the wording depends on the kind.
int grp_name_check(uint8_t kind, const SolidGroup* self, const char* text)
{
    const bool named = kind == GRP_NAMED;
    if (!text[0]) return named ? MSG(5896) : MSG(6068);
    if (name_taken(kind, self, text)) return named ? MSG(5897) : MSG(6066);
    return 0;
}

// Empties the group but keeps it in the list. When no member is live it only tells the user and
// returns 0, leaving any excluded entries in place.
int grp_remove_all_members(SolidGroup* g)
{
    if (!grp_has_live_member(g)) {
        grp_say(MSG(5903), g->name);
        return 0;
    }
    grp_clear_members(g);
    drw_modified = 1;
    return 1;
}

// ------------------------------------------------------------ group choice

SolidGroup* grp_choose_dlg()
{
    SolidGroup* list[1024];
    int n = grp_list_of_kind(GRP_NAMED, true, list, 1024);
    // Null is also returned after Back or Cancel, but only then has leave() cleared sys_go_on;
    // with no group to offer the flags stay untouched.
    if (n == 0) return nullptr;
    char* entries = nullptr;
    // Entry i stands for list[i], so the value the dialog reports serves directly as an index.
    for (int i = 0; i < n; i++) dlg_strlist_add(&entries, i, list[i]->name);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(5881)), 40, -1);
    int li = dlg_add_choice_list(&f, entries, "", 40, 8, 0, n, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 2, 1, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    Closed c;
    int item, value;
    char fired[DLG_TEXT_SIZE];
    SolidGroup* chosen = nullptr;
    while (dlg_run(&c.run, f, &item, &value, fired)) {
        if (c.run != 1) continue;
        if (value != -1 && (item == back || item == cancel)) {
            leave(item == back);
            c.close(f);
            break;
        }
        // A click on an entry is the whole choice; there is no OK button.
        if (value != -1 && item == li && value >= 0 && value < n) {
            chosen = list[value];
            c.close(f);
            break;
        }
        if (c.run) dlg_check_cancel(&c.run, item, back, 1);
    }
    free(entries);
    return chosen;
}

// Marks the visible live members of the chosen group with pick flag 0x20 and returns 1. On 0
// nothing is marked and *member_flags is not written, so the caller must not read it then.
int grp_choose_for_selection(int* member_flags)
{
    SolidGroup* g = grp_choose_dlg();
    if (!g) return 0;
    for (GroupMember* m = g->members; m; m = m->next) {
        SolidRecord* s = m->solid;
        if (!s || (m->state & GRP_MEMBER_EXCLUDED) || (s->state_flags & SOL_ST_HIDDEN)) continue;
        s->pick_flags |= 0x20;
        // A member with variants takes the parts after it in its chain along, whether or not they
        // are members or hidden.
        if (s->variants)
            for (SolidRecord* p = s->next_part; p; p = p->next_part) p->pick_flags |= 0x20;
    }
    *member_flags = g->member_flags;
    return 1;
}

// ------------------------------------------------------------ selection

void grp_select_members(SolidGroup* g, int mode)
{
    // Mode 0 undoes a selection and does not look at g. Solids that were blocked while selected
    // become pickable again; unselected ones are skipped with their display flags unchanged.
    if (mode == 0) {
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (!s->selected && !(s->state_flags & (SOL_ST_SELECTED | SOL_ST_PICKED_PART))) continue;
            s->selected = 0;
            s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
            if (s->display_flags & SOL_DSP_BLOCKED)
                s->display_flags = (s->display_flags & ~SOL_DSP_BLOCKED) | SOL_DSP_PICKABLE;
        }
        sol_selected_count = 0;
        v3d_redraw(1, 1);
        return;
    }
    // First pass: marks the live members, so that the later passes can test membership by a bit
    // instead of searching the group.
    for (GroupMember* m = g ? g->members : nullptr; m; m = m->next)
        if (!(m->state & GRP_MEMBER_EXCLUDED) && m->solid) bool_work_flags(m->solid) |= GW_MEMBER;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(bool_work_flags(s) & GW_MEMBER)) continue;
        SolidRecord* root = sol_root_of(s);
        // Several members can share one root; the bit makes sure each chain is examined once.
        if (bool_work_flags(root) & GW_ROOT_SEEN) continue;
        bool_work_flags(root) |= GW_ROOT_SEEN;
        bool all = true;
        for (SolidRecord* p = root; p; p = p->next_part) all = all && (bool_work_flags(p) & GW_MEMBER);
        // A chain counts as whole when all its parts are members, or in any case in mode 2. With
        // two of three parts in the group, mode 1 picks those two singly, while mode 2 makes the
        // third a member for this call and picks all three as a whole.
        if (all || mode == 2)
            for (SolidRecord* p = root; p; p = p->next_part)
                bool_work_flags(p) |= GW_WHOLE | (mode == 2 ? GW_MEMBER : 0);
    }
    const int kept = sol_select_mode;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (bool_work_flags(s) & GW_MEMBER) {
            // sol_select_apply works under the global mode, so it is set for each solid: 0 for a
            // whole combination, 1 for a single part. The user's own mode is put back below.
            sol_select_mode = (bool_work_flags(s) & GW_WHOLE) ? 0 : 1;
            sol_select_apply(s->combo_work, s, 1, 1, 0);
            sol_selected_count = 1;
        }
    }
    // A leftover GW_ROOT_SEEN would make the next call skip that chain, and a leftover GW_MEMBER
    // would select a solid outside the group.
    for (SolidRecord* s = sol_list_head; s; s = s->next) bool_work_flags(s) &= ~(GW_MEMBER | GW_WHOLE | GW_ROOT_SEEN);
    sol_select_mode = kept;
    v3d_redraw(1, 1);
}

void grp_edit_members(SolidGroup* g, int merged)
{
    if (!g) return;
    if (merged) {
        grp_edit_merged_members(g);
        return;
    }
    // The present members are selected first and the user alters that selection; the difference
    // afterwards gives the removals and additions.
    grp_select_members(g, 1);
    sol_select(msg_text(MSG(5894)), 31, 0, 0);
    // After a break the comparison is skipped and the members stay as they were; the selection is
    // still cleared at the end.
    if (sys_go_on) {
        // Removals are collected first, because grp_remove_solid changes the member list this loop
        // walks.
        std::vector<SolidRecord*> gone;
        for (GroupMember* m = g->members; m; m = m->next)
            if (!(m->state & GRP_MEMBER_EXCLUDED) && m->solid && !m->solid->selected) gone.push_back(m->solid);
        for (SolidRecord* s : gone) grp_remove_solid(s, g);
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->selected && s->variants)
                for (SolidRecord* p = s->next_part; p; p = p->next_part) p->selected = 1;
        bool changed = !gone.empty();
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (!s->selected) continue;
            s->selected = 0;
            s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
            bool member = false;
            // The solid's own list of groups tells whether it already belongs to g, so a kept
            // member is not entered twice.
            for (GroupMembership* ms = s->groups; ms && !member; ms = ms->next) member = ms->group == g;
            if (member) continue;
            grp_add_solid(s, g, 0, 1, 1);
            changed = true;
        }
        if (changed) drw_modified = 1;
    }
    sol_selected_count = 0;
    grp_select_members(g, 0);
}

// ------------------------------------------------------------ the list dialog

namespace {

// State of an open list dialog. Row i of the list is groups[i] and buttons[k] is the form index of
// layout button k, with -1 for none. armed is a button waiting for the user to pick a group, and
// chosen a group picked earlier. The layout is held by reference and must outlive the dialog;
// entries is freed by fill() and at the end of grp_list_dialog.
struct ListState {
    const GrpListLayout& layout;
    DialogForm* f = nullptr;
    char* entries = nullptr;
    std::vector<SolidGroup*> groups;
    std::vector<int> buttons;   // form indexes
    int list = -1, prompt = -1, cancel = -1;
    int highlighted = -1;       // layout index
    int armed = -1;
    SolidGroup* chosen = nullptr;

    explicit ListState(const GrpListLayout& l) : layout(l) {}

    void fill()
    {
        free(entries);
        entries = nullptr;
        groups.clear();
        for (SolidGroup* g = grp_tail; g; g = g->prev)
            if (g->kind & layout.kind) groups.push_back(g);
        if (groups.empty()) {
            // An empty list still shows one blank row. As groups stays empty, a click on that row
            // finds no group.
            dlg_strlist_add(&entries, 0, "   ");
        } else {
            for (size_t i = 0; i < groups.size(); i++) {
                char line[160];
                layout.entry(groups[i], line, sizeof line);
                dlg_strlist_add(&entries, (int)i, line);
            }
        }
    }
    int first_without_group() const
    {
        // With no groups the buttons that need one are disabled, so the highlight goes to the
        // first that works without.
        for (int k = 0; k < layout.count; k++)
            if (!layout.buttons[k].prompt) return k;
        return 0;
    }
    void build()
    {
        fill();
        f = dlg_new(msg_text(MSG(2852)));
        dlg_add_label(&f, msg_text(layout.label), layout.label_width, -1);
        list = dlg_add_choice_list(&f, entries, "", layout.list_width, layout.list_rows, 0,
                                   groups.empty() ? 1 : (int)groups.size(), layout.list_mode, 1, 1, -1);
        prompt = dlg_add_label(&f, msg_text(MSG(2995)), 55, -1);
        highlighted = groups.empty() ? first_without_group() : layout.default_button;
        int row = -1;
        buttons.assign((size_t)layout.count, -1);
        // One turn more than there are buttons: the last adds Cancel, on the row of the last
        // button.
        for (int k = 0; k <= layout.count; k++) {
            const bool is_cancel = k == layout.count;
            int r = is_cancel ? layout.buttons[layout.count - 1].row : layout.buttons[k].row;
            if (r != row) {
                dlg_add_row_break(&f);
                row = r;
            }
            // Counts the buttons on this row and the place of button k among them, from 1. In the
            // table of command 390, the second button gets place 2 of 3, and Cancel, sharing row 2
            // with the last button, place 2 of 2.
            int in_row = 0, at = 0;
            for (int j = 0; j <= layout.count; j++) {
                int rj = j == layout.count ? layout.buttons[layout.count - 1].row : layout.buttons[j].row;
                if (rj != r) continue;
                in_row++;
                if (j <= k) at = in_row;
            }
            int flags = 0;
            if (!is_cancel && k == highlighted) flags |= DLG_F_FOCUS;
            if (!is_cancel && groups.empty() && layout.buttons[k].prompt) flags |= DLG_F_DISABLED;
            int idx = dlg_add_button(&f, 3, msg_text(is_cancel ? MSG(2837) : layout.buttons[k].message), "", 0, 0,
                                     in_row, at, flags, -1);
            if (is_cancel) cancel = idx;
            else buttons[(size_t)k] = idx;
        }
        dlg_set_form_flag(f, 1);
    }
    void set_prompt(int message)
    {
        dlg_add_label(&f, msg_text(message), 55, prompt);
    }
    void highlight(int k)
    {
        highlighted = k;
        if (k >= 0) dlg_set_item_flags(f, buttons[(size_t)k], DLG_F_FOCUS);
    }
    // After a change of the list: new entries, buttons enabled as the list
    // asks, the highlighted button kept.
    void rebuild()
    {
        fill();
        // The change may have deleted the chosen group, so the pointer is dropped before it can be
        // used again.
        chosen = nullptr;
        dlg_add_choice_list(&f, entries, "", layout.list_width, layout.list_rows, 0,
                            groups.empty() ? 1 : (int)groups.size(), layout.list_mode, 1, 1, list);
        for (int k = 0; k < layout.count; k++) {
            if (!layout.buttons[k].prompt) continue;
            dlg_set_item_flags(f, buttons[(size_t)k], groups.empty() ? DLG_F_DISABLED : 0);
        }
        if (groups.empty()) highlight(first_without_group());
        else if (highlighted >= 0) highlight(highlighted);
    }
    SolidGroup* only_group() const
    {
        // Gives a group only when the whole list holds exactly one and it is of this kind. One
        // further group of any kind gives null, and the user is asked to pick.
        if (grp_head && grp_head == grp_tail && (grp_head->kind & layout.kind)) return grp_head;
        return nullptr;
    }
};

}  // namespace

// Accepts both orders of work: pick a group and then press a button, or press a button, which arms
// it, and then pick the group.
void grp_list_dialog(const GrpListLayout& layout)
{
    ListState st(layout);
    st.build();
    Closed c;
    int item, value;
    char fired[DLG_TEXT_SIZE];
    // Performs action k on g; false when the command ends.
    auto perform = [&](int k, SolidGroup* g) {
        // The return value says whether the list must be rebuilt, not whether the action
        // succeeded.
        bool changed = layout.perform(k, g);
        if (inp_back) {
            // A step back in a sub-dialog returns to the list.
            inp_back = 0;
            sys_go_on = 1;
        }
        // A break in a sub-dialog leaves sys_go_on at zero and ends the whole command; a step back
        // was cleared just above.
        if (!sys_go_on) return false;
        st.armed = -1;
        st.set_prompt(MSG(2995));
        if (changed) st.rebuild();
        redraw_form(st.f);
        return true;
    };
    while (dlg_run(&c.run, st.f, &item, &value, fired)) {
        if (c.run != 1) continue;
        bool go_on = true;
        if (value != -1 && item == st.cancel) {
            leave(false);
            go_on = false;
        } else if (value != -1 && item == st.list) {
            SolidGroup* g = value >= 0 && value < (int)st.groups.size() ? st.groups[(size_t)value] : nullptr;
            if (g) {
                st.chosen = g;
                // A waiting button takes precedence. Otherwise a click on a group acts at once
                // only while the layout's instant button is the highlighted one; in other cases it
                // just sets the group for the next button.
                if (st.armed >= 0) go_on = perform(st.armed, g);
                else if (layout.instant >= 0 && st.highlighted == layout.instant) go_on = perform(layout.instant, g);
            }
        } else if (value != -1) {
            int k = -1;
            for (int j = 0; j < layout.count; j++)
                if (st.buttons[(size_t)j] == item) k = j;
            if (k >= 0) {
                // Any button press cancels an earlier one that was still waiting for a group.
                st.armed = -1;
                st.highlight(k);
                SolidGroup* g = st.chosen ? st.chosen : st.only_group();
                // A zero prompt marks an action that needs no group, so it runs with null even if
                // one is chosen.
                if (!layout.buttons[k].prompt) {
                    go_on = perform(k, nullptr);
                } else if (g) {
                    go_on = perform(k, g);
                } else {
                    st.armed = k;
                    st.set_prompt(layout.buttons[k].prompt);
                    redraw_form(st.f);
                }
            }
        }
        if (!go_on) {
            c.close(st.f);
            break;
        }
        if (c.run) dlg_check_cancel(&c.run, item, -1, 0);
    }
    free(st.entries);
}

// ------------------------------------------------------------ command 390

namespace {

// These values index kNamedButtons and are the cases of named_perform, so all three must keep the
// same order.
enum { A_NEW, A_RENAME, A_DELETE, A_MEMBERS, A_CLEAR, A_SHOW };

// Each row gives the button text, the prompt shown while it waits for a group, and the dialog row.
const GrpListButton kNamedButtons[] = {
    {MSG(5882), 0, 0},         {MSG(5883), MSG(5888), 0}, {MSG(5884), MSG(5889), 0},
    {MSG(5885), MSG(5890), 1}, {MSG(5886), MSG(5891), 1}, {MSG(5887), MSG(5892), 2},
};

void named_entry(const SolidGroup* g, char* out, size_t room) { snprintf(out, room, "%s", g->name); }

bool named_perform(int k, SolidGroup* g)
{
    switch (k) {
    case A_NEW: return grp_name_dlg(nullptr) != 0;
    case A_RENAME: return grp_name_dlg(g) != 0;
    case A_DELETE:
        if (!grp_ask(MSG(5901), g->name)) return false;
        grp_delete(g);
        drw_modified = 1;
        // True makes the dialog rebuild its list, which also drops its pointers to the deleted
        // group.
        return true;
    case A_MEMBERS: {
        GrpDialogsHidden hidden;
        grp_edit_members(g, 0);
        // Esc in the selection leaves the members as they were and the
        // list open.
        sys_go_on = 1;
        inp_break = 0;
        return false;
    }
    case A_CLEAR:
        if (grp_ask(MSG(5902), g->name)) grp_remove_all_members(g);
        // The list shows names only, so clearing the members changes no entry and needs no
        // rebuild.
        return false;
    case A_SHOW:
        if (!grp_has_live_member(g)) {
            grp_say(MSG(5900), g->name);
            return false;
        }
        {
            // The members stay selected while the message is up, and mode 0 then clears them. The
            // block ends before the flags are reset, so the dialogs are back by then.
            GrpDialogsHidden hidden;
            grp_select_members(g, 1);
            scr_prompt_clear();
            char text[400];
            msg_format(text, sizeof text, MSG(5893), "s", g->name);
            dlg_message(text, 1);
            scr_prompt_clear();
            scr_prompt_cursor_off();
            grp_select_members(g, 0);
        }
        sys_go_on = 1;
        inp_break = 0;
        return false;
    }
    return false;
}

}  // namespace

void grp_manager_cmd()
{
    // The count 6 must match kNamedButtons, since the dialog indexes the table up to it.
    static const GrpListLayout layout = {GRP_NAMED, MSG(5904), 45, 50, 8, 0, kNamedButtons, 6, A_MEMBERS, A_SHOW,
                                     named_entry, named_perform};
    grp_list_dialog(layout);
}
