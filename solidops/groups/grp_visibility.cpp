// Hiding, showing, shading and suppressing the solids of named groups
// (commands 398, 399, 400) and showing hidden solids again (284).  Every
// change works on whole combinations; merged counterparts follow their
// members; auxiliary solids are never touched.
#include "solidops/groups/grp_visibility.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_store.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_tree.h"
#include "solidops/groups/grp_manager.h"
#include "solidops/groups/grp_merged.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

// Each chain is handled once per pass, however many of its parts are marked. grp_apply_visibility
// and grp_show_marked both clear this bit from every solid before they return; a bit left behind
// would make the next pass skip that chain.
const uint32_t kChainDone = 0x400;   // tree_flags: a combination handled in this pass

void redraw_form(DialogForm* f)
{
    int m = 4, i, v;
    char t[DLG_TEXT_SIZE];
    dlg_run(&m, f, &i, &v, t);
}

// Does nothing when run is already 0, so a form is not closed twice. Otherwise run goes to 0
// first, and the dlg_run call made with it ends the dialog; the caller's loop must not go on using
// the form after this.
void close_form(DialogForm* f, int* run)
{
    if (!*run) return;
    *run = 0;
    int i, v;
    char t[DLG_TEXT_SIZE];
    dlg_run(run, f, &i, &v, t);
}

bool hidden(const SolidRecord* s) { return (s->state_flags & SOL_ST_HIDDEN) != 0; }
bool auxiliary(const SolidRecord* s) { return (s->solid_flags & SOL_AUXILIARY) != 0; }

// Only sets marks; nothing changes on screen until grp_apply_visibility or grp_show_marked
// consumes them. Excluded members, members without a solid and auxiliary solids are passed over,
// so an empty group marks nothing.
void mark_members(const SolidGroup* g)
{
    for (const GroupMember* m = g->members; m; m = m->next)
        if (!(m->state & GRP_MEMBER_EXCLUDED) && m->solid && !auxiliary(m->solid))
            bool_work_flags(m->solid) |= GW_SHOW_MARK;
}

// The reverse of hide_part, which frees the projection and the edge list; both are made again
// here. The hidden bit is cleared first, and the old edge list is freed before a new one is built
// so that none is left over from an earlier display.
void show_part(SolidRecord* p)
{
    p->state_flags &= ~SOL_ST_HIDDEN;
    sol_project(p);
    sol_free_edge_list(p);
    sol_build_edge_list(p);
    sol_update_display(p);
}

void hide_part(SolidRecord* p)
{
    // The pointers are set to null after the free because the solid stays in the list while
    // hidden, and a second hide_part on it must find nothing to free.
    free(p->proj_vertices);
    p->proj_vertices = nullptr;
    free(p->proj_frame_points);
    p->proj_frame_points = nullptr;
    sol_free_edge_list(p);
    p->state_flags |= SOL_ST_HIDDEN;
}

// Opens the step at the first real change, so a pass that alters nothing uses up no step number.
// All chains changed in one pass share that step; the caller sets sol_undo_open back to 0 at the
// end.
void open_undo_step(bool* opened)
{
    if (*opened) return;
    sol_undo_open = ++sol_undo_step;
    *opened = true;
}

bool any_hidden_solid()
{
    // Hidden auxiliary solids do not count, since the show commands never show them; counting them
    // would keep command 284 offering solids it cannot bring back.
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (hidden(s) && !auxiliary(s)) return true;
    return false;
}

}  // namespace

// Walks the solid list for marked solids, gathers the whole chain of each from its root, and
// changes the chain only if at least one part is not yet in the wanted state. A chain already
// there costs no undo record, no redraw and no changed state of the drawing.
bool grp_apply_visibility(int command, int action)
{
    bool changed = false, opened = false;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(bool_work_flags(s) & GW_SHOW_MARK)) continue;
        // The mark is cleared before the test for a finished chain, so that further marked parts
        // of the same chain lose their marks as well.
        bool_work_flags(s) &= ~GW_SHOW_MARK;
        if (s->tree_flags & kChainDone) continue;
        SolidRecord* root = sol_root_of(s);
        std::vector<SolidRecord*> chain;
        for (SolidRecord* p = root; p; p = p->next_part) {
            // Auxiliary parts get the done bit too but stay out of the vector, so they are neither
            // tested nor changed.
            p->tree_flags |= kChainDone;
            if (!auxiliary(p)) chain.push_back(p);
        }
        // One differing part is enough to change the chain. With three parts of which one is
        // hidden, action 1 finds that one and shows the chain, and action 2 finds the other two
        // and hides it; either way the parts end up alike.
        auto some = [&](auto test) { return std::any_of(chain.begin(), chain.end(), test); };
        const bool first = action == 1;
        if (command == GRP_VIS_HIDE) {
            if (first && some([](SolidRecord* p) { return hidden(p); })) {
                open_undo_step(&opened);
                grp_merge_set_flag(0, 1, root);
                for (SolidRecord* p : chain) {
                    // The undo record is taken before show_part changes the solid, so that it
                    // holds the state to return to. The hiding branch keeps the same order.
                    sol_undo_record(1, UNDO_HIDDEN, p);
                    show_part(p);
                }
                changed = true;
            } else if (!first && some([](SolidRecord* p) { return !hidden(p); })) {
                open_undo_step(&opened);
                grp_merge_set_flag(1, 1, root);
                for (SolidRecord* p : chain) {
                    sol_undo_record(1, UNDO_HIDDEN, p);
                    hide_part(p);
                }
                changed = true;
            }
        } else if (command == GRP_VIS_WIRE) {
            auto wire = [](SolidRecord* p) { return (p->solid_flags & SOL_FL_SHADED_EDGES) != 0; };
            if (first && some(wire)) {
                // Wire and suppression changes are plain flag changes here: no undo step is opened
                // and no sol_undo_record is made, unlike hiding.
                grp_merge_set_flag(0, 0, root);
                for (SolidRecord* p : chain) p->solid_flags &= ~SOL_FL_SHADED_EDGES;
                changed = true;
            } else if (!first && some([&](SolidRecord* p) { return !wire(p); })) {
                grp_merge_set_flag(1, 0, root);
                for (SolidRecord* p : chain) p->solid_flags |= SOL_FL_SHADED_EDGES;
                changed = true;
            }
        } else {
            auto suppressed = [](SolidRecord* p) { return (p->solid_flags & SOL_FL_SUPPRESSED) != 0; };
            if (first && some(suppressed)) {
                for (SolidRecord* p : chain) {
                    p->solid_flags &= ~SOL_FL_SUPPRESSED;
                    p->display_flags &= ~SOL_DSP_EXCLUDED;
                    // A freed solid joins the set that grp_restrict_cmd marks while its dialog is
                    // open, unless it is hidden; suppressing takes it out again.
                    if (!hidden(p)) p->state_flags |= SOL_ST_PICKED_PART;
                }
                changed = true;
            } else if (!first && some([&](SolidRecord* p) { return !suppressed(p); })) {
                for (SolidRecord* p : chain) {
                    p->solid_flags |= SOL_FL_SUPPRESSED;
                    p->state_flags &= ~SOL_ST_PICKED_PART;
                }
                changed = true;
            }
        }
    }
    if (opened) sol_undo_open = 0;
    // Runs over the whole list, because the done bit was also given to auxiliary and unmarked
    // parts.
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->tree_flags &= ~kChainDone;
    // Hidden, wire and suppressed solids are kept so in the drawing file.
    if (changed) drw_modified = 1;
    return changed;
}

// Solids that stand alone are shown directly; a solid in a combination brings back its whole chain
// from the root, once. Auxiliary solids are skipped in both cases, and with all set the marks are
// ignored but still cleared.
int grp_show_marked(int all)
{
    sol_undo_open = ++sol_undo_step;
    bool any = false, alone = false;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!hidden(s) || auxiliary(s) || !(all || (bool_work_flags(s) & GW_SHOW_MARK))) continue;
        if (s->link_count == 0) {
            grp_merge_set_flag(0, 1, s);
            sol_undo_record(1, UNDO_HIDDEN, s);
            show_part(s);
            any = alone = true;
            continue;
        }
        SolidRecord* root = sol_root_of(s);
        // The other hidden parts of a chain come up later in the same list walk; the bit on the
        // root stops them from being recorded and shown again.
        if (root->tree_flags & kChainDone) continue;
        grp_merge_set_flag(0, 1, root);
        for (SolidRecord* p = root; p; p = p->next_part) {
            p->tree_flags |= kChainDone;
            if (auxiliary(p)) continue;
            sol_undo_record(1, UNDO_HIDDEN, p);
            show_part(p);
        }
        any = true;
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        bool_work_flags(s) &= ~GW_SHOW_MARK;
        s->tree_flags &= ~kChainDone;
    }
    sol_undo_open = 0;
    if (alone) ent_undo_step++;
    if (any) drw_modified = 1;
    return any ? 1 : 0;
}

// ------------------------------------------------------------ 398, 399, 400

namespace {

// State shared between the group list and its text: groups and state run in parallel, and entry i
// of the list is groups[i]. The list is owned here through a raw pointer, so an Entries must not
// be copied.
struct Entries {
    std::vector<SolidGroup*> groups;
    std::vector<int> state;   // 0 untouched, 1 first action, 2 second
    char* list = nullptr;
    int width = 20;

    ~Entries() { free(list); }
    // Builds the text anew from state, for example "+ Bolts" after the first action, "- Bolts"
    // after the second and two blanks before an untouched name. The form does not follow by
    // itself: the caller must add the choice list again and redraw.
    void fill()
    {
        free(list);
        list = nullptr;
        for (size_t i = 0; i < groups.size(); i++) {
            char line[160];
            char mark = state[i] == 1 ? '+' : state[i] == 2 ? '-' : ' ';
            snprintf(line, sizeof line, "%c %s", mark, groups[i]->name);
            dlg_strlist_add(&list, (int)i, line);
        }
    }
};

void redraw_hidden()
{
    // The object lives until the function returns, so it spans the redraw. Inside this function
    // its name covers the helper hidden().
    GrpDialogsHidden hidden;
    v3d_redraw(1, 1);
}

// One dialog serves commands 398, 399 and 400; the command only selects the label and what
// grp_apply_visibility does. Each click acts at once, and the dialog stays open for further groups
// until it is cancelled.
void group_dialog(int command)
{
    SolidGroup* found[1024];
    int n = grp_list_of_kind(GRP_NAMED, true, found, 1024);
    if (n == 0) {
        grp_say(MSG(5998));
        return;
    }
    Entries e;
    e.groups.assign(found, found + n);
    e.state.assign((size_t)n, 0);
    size_t longest = 0;
    for (SolidGroup* g : e.groups) longest = std::max(longest, strlen(g->name));
    // Two columns go to the mark and the blank before the name. A longest name of 5 gives width
    // 20, one of 30 gives 32, and one of 50 is held at 40.
    e.width = std::clamp((int)longest + 2, 20, 40);
    // Three groups get 5 rows, six get 6 and twenty get 8, the last with more entries than rows.
    const int rows = n <= 4 ? 5 : n <= 8 ? n : 8;
    e.fill();
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int radio[2];
    radio[0] = dlg_add_button(&f, 2, msg_text(MSG(5994)), "", 2, 1, 0, 0, DLG_F_CHECKED, -1);
    radio[1] = dlg_add_button(&f, 2, msg_text(MSG(5995)), "", 2, 2, 0, 0, 0, -1);
    int radio_on = radio[0];
    dlg_add_row_break(&f);
    const int label = command == GRP_VIS_HIDE ? MSG(5993) : command == GRP_VIS_WIRE ? MSG(5999) : MSG(6002);
    dlg_add_label(&f, msg_text(label), -1, -1);
    int li = dlg_add_choice_list(&f, e.list, "", e.width, rows, 0, n, 2, 1, 1, -1);
    dlg_add_row_break(&f);
    int all = dlg_add_button(&f, 3, msg_text(MSG(6007)), "", 0, 0, 2, 1, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    int run = 2, item, value;
    char fired[DLG_TEXT_SIZE];
    while (dlg_run(&run, f, &item, &value, fired)) {
        if (run != 1) continue;
        if (value != -1 && item == cancel) {
            sys_go_on = 0;
            inp_break = 1;
            close_form(f, &run);
            break;
        }
        int action = 0;
        if (value != -1 && (item == radio[0] || item == radio[1])) {
            dlg_switch_radio(f, item, &radio_on);
            redraw_form(f);
        } else if (value != -1 && item == li && value >= 0 && value < n) {
            mark_members(e.groups[(size_t)value]);
            int& st = e.state[(size_t)value];
            // The radio choice counts only for a group's first click; after that each click
            // reverses the last action. With the second button on, a fresh group goes 0 to 2, then
            // 1, then 2 again.
            action = st == 0 ? (radio_on == radio[0] ? 1 : 2) : st == 1 ? 2 : 1;
            st = action;
        } else if (value != -1 && item == all) {
            // Marks through the group list itself, so groups that did not fit into found are
            // reached too. This button applies the first action whatever the radio buttons say,
            // and the states are set to match.
            for (SolidGroup* g = grp_head; g; g = g->next)
                if (g->kind & GRP_NAMED) mark_members(g);
            std::fill(e.state.begin(), e.state.end(), 1);
            action = 1;
        }
        if (action) {
            if (grp_apply_visibility(command, action)) {
                ent_undo_step++;
                redraw_hidden();
            }
            e.fill();
            // Passing li as the last argument puts the new text in the place of the existing list
            // item, so the index tested in the loop stays valid.
            dlg_add_choice_list(&f, e.list, "", e.width, rows, 0, n, 2, 1, 1, li);
            redraw_form(f);
        }
        if (run) dlg_check_cancel(&run, item, -1, 0);
    }
}

}  // namespace

void grp_hide_cmd() { group_dialog(GRP_VIS_HIDE); }

void grp_display_cmd() { group_dialog(GRP_VIS_WIRE); }

void grp_restrict_cmd()
{
    // For the time of the dialog the bit marks the solids that are neither suppressed, hidden nor
    // auxiliary. It is set before the first redraw, kept up to date by grp_apply_visibility, and
    // taken from every solid afterwards.
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if ((s->solid_flags & SOL_FL_SUPPRESSED) || hidden(s) || auxiliary(s)) s->state_flags &= ~SOL_ST_PICKED_PART;
        else s->state_flags |= SOL_ST_PICKED_PART;
    }
    v3d_redraw(1, 1);
    group_dialog(GRP_VIS_SUPPRESS);
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->state_flags &= ~SOL_ST_PICKED_PART;
    v3d_redraw(1, 1);
}

// ------------------------------------------------------------ 284

void grp_unhide_cmd()
{
    if (!any_hidden_solid()) {
        grp_say(MSG(3651));
        return;
    }
    SolidGroup* found[1024];
    int n = grp_list_of_kind(GRP_NAMED, true, found, 1024);
    if (n == 0) {
        // Without named groups there is nothing to choose from, so every hidden solid is shown
        // without a dialog.
        if (grp_show_marked(1)) v3d_redraw(1, 1);
        return;
    }
    char* list = nullptr;
    for (int i = 0; i < n; i++) dlg_strlist_add(&list, i, found[i]->name);
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(5907)), 40, -1);
    int li = dlg_add_choice_list(&f, list, "", 40, 8, 0, n, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int show_all = dlg_add_button(&f, 3, msg_text(MSG(5905)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    int back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
    int cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    int run = 2, item, value;
    char fired[DLG_TEXT_SIZE];
    bool all_after = false;
    while (dlg_run(&run, f, &item, &value, fired)) {
        if (run != 1) continue;
        if (value != -1 && (item == back || item == cancel || item == show_all)) {
            // Showing everything is only noted here and done after the form is closed and the list
            // freed.
            if (item == show_all) all_after = true;
            else {
                sys_go_on = 0;
                (item == back ? inp_back : inp_break) = 1;
            }
            close_form(f, &run);
            break;
        }
        if (value != -1 && item == li && value >= 0 && value < n) {
            mark_members(found[value]);
            if (grp_show_marked(0)) redraw_hidden();
            else grp_say(MSG(5908), found[value]->name);
            // Once the last hidden solid is back the dialog has no more use, so it says so and
            // closes itself.
            if (!any_hidden_solid()) {
                grp_say(MSG(5906));
                close_form(f, &run);
                break;
            }
        }
        if (run) dlg_check_cancel(&run, item, back, 1);
    }
    free(list);
    if (all_after && grp_show_marked(1)) v3d_redraw(1, 1);
}
