/*
 * Runs the interactive picking of solids and keeps the result in the records of the sol_list_head
 * list, not in a list of its own. sol_select handles one key per round: a pick at the pointer goes
 * straight to sol_select_apply, while windows, groups and attributes first set a hit mark in
 * pick_flags, and apply_marked then takes what is marked. Changes made in the loop are noted under
 * a step number before they happen, so Delete can put back one step at a time. During the loop the
 * pickable bit of solids already dealt with is parked as a blocked bit, and the end of the loop
 * returns it. sctmp3 later walks the same records by their selected field.
 */
#include "solid3d/input/sol_select.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/mac.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "model2d/drw_slots.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/edge_list.h"
#include "solid3d/view/v3d_view.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

int32_t sol_select_mode;

// 0 means that no walk is open, so a caller_id must not be 0: with it the walk would count as
// closed and start again at the list head on each call.
static int sctmp3_owner;
static SolidRecord* sctmp3_cursor;

// Working bits in pick_flags. PK_HIT carries the answer of a window, group or attribute choice to
// apply_marked, PK_BRANCH the parts that sol_mark_branch chose, and PK_WHOLE and PK_SEEN live only
// within one run of apply_marked.
enum { PK_BRANCH = 0x10, PK_HIT = 0x20, PK_WHOLE = 0x40, PK_SEEN = 0x80 };

// ------------------------------------------------------------ marks

void sol_clear_marks(int mask)
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (mask & 1) s->selected = 0;
        if (mask & 2) s->group_flags &= ~(uint32_t)SOL_GRP_FRAME_SHOWN;
        if (mask & 4) {
            if (s->display_flags & SOL_DSP_BLOCKED)
                s->display_flags = (s->display_flags & ~SOL_DSP_BLOCKED) | SOL_DSP_PICKABLE;
            s->state_flags &= ~SOL_ST_SELECTED;
        }
    }
    if (mask & 1) sol_selected_count = 0;
}

// Parks the pickable bit instead of just clearing it. A solid that was not pickable before gets no
// blocked bit, so unblock later leaves it unpickable.
static void block(SolidRecord* s)
{
    if (s->display_flags & SOL_DSP_PICKABLE) s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_BLOCKED;
}

static void unblock(SolidRecord* s)
{
    if (s->display_flags & SOL_DSP_BLOCKED) s->display_flags = (s->display_flags & ~SOL_DSP_BLOCKED) | SOL_DSP_PICKABLE;
}

int sol_any_named_or_attr() { return sol_host.named_or_attr ? sol_host.named_or_attr() : 0; }

// ------------------------------------------------------------ iterator

int sctmp3(int unselect, SolidRecord** solid, int caller_id)
{
    // The first call opens the walk, and later calls with the same caller_id carry on from the
    // cursor. The walk closes itself only at the end of the list, so a caller that stops early
    // leaves it open until sol_input_reset.
    if (!sctmp3_owner) {
        sctmp3_owner = caller_id;
        sctmp3_cursor = sol_list_head;
    } else if (sctmp3_owner != caller_id) {
        char text[64];
        snprintf(text, sizeof text, " - sctmp3 %d %d", sctmp3_owner, caller_id);
        sys_fatal_exit(text, 1);
    }
    // A negative count breaks the walk off: the count goes to 0, the walk is closed and no solid
    // is handed out, whatever the selected fields say.
    if (sol_selected_count < 0) {
        sol_selected_count = 0;
        sctmp3_owner = 0;
        *solid = nullptr;
        return 0;
    }
    while (sctmp3_cursor) {
        SolidRecord* s = sctmp3_cursor;
        // The cursor moves on before the solid is returned, so the caller may unlink the returned
        // solid. The solid after it must stay in the list until the next call.
        sctmp3_cursor = s->next;
        if (s->selected != 0) {
            if (unselect) {
                s->selected = 0;
                s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
                if (sol_selected_count > 0) sol_selected_count--;
            }
            *solid = s;
            return 1;
        }
    }
    sctmp3_owner = 0;
    *solid = nullptr;
    return 0;
}

void sol_input_reset()
{
    sctmp3_owner = 0;
    sctmp3_cursor = nullptr;
    sol_hover_forget();
}

// ------------------------------------------------------------ prompt

void sol_select_prompt(const char* text, int options, int adding, int have_selection)
{
    scr_prompt_clear();
    prompt_append(text);
    if (have_selection) {
        prompt_append(",");
        prompt_append(msg_text(MSG(3653)));
        prompt_append(", ");
        prompt_print(msg_text(adding ? MSG(5876) : MSG(5877)));
    } else {
        prompt_print(" ");
    }
    // The second line: the mode, the option keys, groups, attributes and
    // the windows.
    if (options & 0xd) {
        // The mode is named only where the options offer more than whole combinations (1 parts, 4
        // and 8 the two kinds of branch). The mask drops the 8 for copies, so mode 10 shows the
        // same text as mode 2.
        int m = sol_select_mode & 7;
        int n = m == 1 ? MSG(4911) : m == 2 ? MSG(4908) : m == 4 ? MSG(4910) : MSG(4907);
        prompt_append(msg_text(n));
    }
    if (options & 2) prompt_append(msg_text(MSG(4445)));
    if (options & 0xd) prompt_append(msg_text(MSG(4912)));
    if (options & 1) prompt_append(msg_text(MSG(4913)));
    if (options & 4) prompt_append(msg_text(MSG(4914)));
    if (options & 8) prompt_append(msg_text(MSG(4915)));
    int g = sol_any_named_or_attr();
    if (g & 1) prompt_append(msg_text(MSG(5878)));
    if (g & 2) prompt_append(msg_text(MSG(6571)));
    prompt_append((options & 0x10) ? msg_text(MSG(6480)) : " ");
    scr_prompt_cursor_off();
}

// ------------------------------------------------------------ one hit

struct SelectUndoNode {
    // The fields hold the values from before the change, and adding tells which state the loop was
    // in then. The solid is held by pointer, so it has to outlive the loop.
    SolidRecord* solid;
    int32_t step, state, display, selected, adding;
};
using UndoList = std::vector<SelectUndoNode>;   // oldest first

static void note(SolidRecord* s, int step, UndoList* undo, int adding)
{
    // A null list means that no step back is wanted, as in calls through the public
    // sol_select_apply.
    if (!undo) return;
    undo->push_back(SelectUndoNode{s, step, s->state_flags & (SOL_ST_SELECTED | SOL_ST_PICKED_PART),
                                   s->display_flags & (SOL_DSP_PICKABLE | SOL_DSP_BLOCKED), s->selected, adding});
}

void sol_select_highlight(SolidRecord* s)
{
    // Only the solid's own edges change their look: it is drawn again over
    // itself, and the rest of the picture stays.
    if (!s) return;
    sol_draw_edges(s, 0);
    win_flush();
}

// A whole solid carries SOL_ST_SELECTED and loses the part mark, while a single part or branch
// member only gains SOL_ST_PICKED_PART. Taking out clears both bits, so whole has no effect there.
// The 1 in selected only says yes; sol_select gives the final numbers at its end.
static void take(SolidRecord* s, int adding, bool whole)
{
    if (adding) {
        if (whole) s->state_flags = (s->state_flags | SOL_ST_SELECTED) & ~SOL_ST_PICKED_PART;
        else s->state_flags |= SOL_ST_PICKED_PART;
        s->selected = 1;
    } else {
        s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
        s->selected = 0;
    }
}

static void sol_select_apply(int combo, SolidRecord* s, int adding, int batch, int step, UndoList* undo)
{
    (void)combo;
    SolidRecord* root = sol_root_of(s);
    int mode = sol_select_mode & 7;
    // A member of a combination is handled through all parts from the root on. Mode 0 touches
    // every part, mode 1 just the picked one, modes 2 and 4 those that sol_mark_branch has marked.
    if (s->combo_work != 0) {
        if (mode == 2 || mode == 4) sol_mark_branch(s, mode);
        for (SolidRecord* p = root; p; p = p->next_part) {
            bool touched = mode == 0 || (mode == 1 && p == s) || ((mode == 2 || mode == 4) && (p->pick_flags & PK_BRANCH));
            if (!touched) continue;
            note(p, step, undo, adding);
            // The hit marks go together with the change. apply_marked relies on this: once one
            // part has been applied in mode 0, the other parts are no longer marked and are not
            // taken a second time.
            p->pick_flags &= ~(PK_HIT | PK_BRANCH);
            if (mode == 0) {
                take(p, adding, true);
                // Only a whole combination is blocked here. After a pick of a part or branch its
                // parts stay pickable, so that more of the same combination can be picked.
                block(p);
            } else {
                take(p, adding, false);
            }
        }
        if (!batch) v3d_redraw(1, 0);
        return;
    }
    note(s, step, undo, adding);
    s->pick_flags &= ~PK_HIT;
    if (adding) {
        take(s, 1, true);
        if (s->solid_flags & SOL_AUXILIARY) s->state_flags |= SOL_ST_PICKED_PART;
        block(s);
    } else {
        take(s, 0, true);
        // Blocked after removal too: in the removing state a solid that is already out must not be
        // offered again. sol_select sets the blocks anew when the state changes.
        block(s);
    }
    if (!batch) sol_select_highlight(s);
}

void sol_select_apply(int combo, SolidRecord* s, int adding, int batch, int step)
{
    sol_select_apply(combo, s, adding, batch, step, nullptr);
}

// Looks at the solids themselves, because sol_selected_count is not kept exact while the
// sol_select loop runs.
static bool any_selected()
{
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected != 0) return true;
    return false;
}

// ------------------------------------------------------------ windows

int sol_visible_box(const SolidRecord* s, int32_t* box)
{
    // Each edge has four pixel values, x and y of both ends, and bit 1 of its flags marks it as
    // visible. The result is smallest x, smallest y, largest x, largest y. When 0 is returned, box
    // has not been written.
    const EdgeList* e = s->edges;
    if (!e || !e->pixels) return 0;
    bool any = false;
    for (int i = 0; i < e->n_edges; i++) {
        if (!(e->flags[i] & 1)) continue;
        const int16_t* p = e->pixels + 4 * i;
        for (int k = 0; k < 2; k++) {
            int32_t x = p[2 * k], y = p[2 * k + 1];
            if (!any) box[0] = box[2] = x, box[1] = box[3] = y, any = true;
            box[0] = std::min(box[0], x), box[2] = std::max(box[2], x);
            box[1] = std::min(box[1], y), box[3] = std::max(box[3], y);
        }
    }
    return any ? 1 : 0;
}

// Needs a solid with an edge list; sol_window_mark makes sure of it by asking only after
// sol_visible_box has found an edge.
static bool crossing(const SolidRecord* s, const int32_t* r)
{
    const EdgeList* e = s->edges;
    for (int i = 0; i < e->n_edges; i++) {
        if (!(e->flags[i] & 1)) continue;
        const int16_t* p = e->pixels + 4 * i;
        int32_t seg[4] = {p[0], p[1], p[2], p[3]};
        // A cheap comparison of the segment's box with the window first, so that the exact test
        // runs only for edges that come near it.
        bool overlap = std::max(seg[0], seg[2]) >= r[0] && std::min(seg[0], seg[2]) <= r[2] &&
                       std::max(seg[1], seg[3]) >= r[1] && std::min(seg[1], seg[3]) <= r[3];
        if (overlap && v3d_seg_meets_rect(seg, r)) return true;
    }
    return false;
}

void sol_window_mark(const int32_t* rect, int rule)
{
    // Rows counted from the top, as the edge pixels are.
    int32_t r[4] = {std::min(rect[0], rect[2]), view_px_h - std::max(rect[1], rect[3]), std::max(rect[0], rect[2]),
                    view_px_h - std::min(rect[1], rect[3])};
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(s->display_flags & SOL_DSP_PICKABLE) || (s->state_flags & SOL_ST_HIDDEN)) continue;
        int32_t b[4] = {0, 0, 0, 0};
        bool edges = sol_visible_box(s, b) != 0;
        bool inside = edges && b[0] >= r[0] && b[2] <= r[2] && b[1] >= r[1] && b[3] <= r[3];
        // Boxes that merely touch the window count as apart, while inside accepts a box that
        // reaches up to the window's border.
        bool apart = edges && (r[0] >= b[2] || r[1] >= b[3] || r[2] <= b[0] || r[3] <= b[1]);
        bool hit = false;
        // Apart compares only boxes, so rules 3 and 4 need the edges as well. A window drawn in
        // the empty middle of a large face is not apart from the solid, yet no edge crosses it,
        // and rule 4 takes that solid. A solid without visible edges is hit by rules 1, 3 and 4,
        // but not by 2.
        switch (rule) {
        case 1: hit = inside || !edges; break;
        case 2: hit = edges && (inside || crossing(s, r)); break;
        case 3: hit = !edges || apart || (!inside && crossing(s, r)); break;
        case 4: hit = !edges || apart || (!inside && !crossing(s, r)); break;
        default: break;
        }
        if (hit) s->pick_flags |= PK_HIT;
    }
}

static int select_window(int key)
{
    static const int messages[4] = {MSG(6477), MSG(6479), MSG(6476), MSG(6478)};
    static const char keys[4] = {'I', 'O', 'R', 'U'};
    static const int rules[4] = {2, 4, 1, 3};
    int k = 0;
    while (k < 3 && keys[k] != key) k++;
    PromptSave saved;
    prompt_save_restore(&saved, 0);
    scr_prompt_clear();
    prompt_print(msg_text(messages[k]));
    double world[4];
    int pixels[4] = {};
    inp_get_rectangle(world, pixels, 0, 0, 0, 0, 0);
    prompt_save_restore(&saved, 1);
    // A step back out of the rectangle only drops the window, and the selection goes on. Any other
    // break leaves sys_go_on at 0, which ends the loop in sol_select.
    if (!sys_go_on) {
        if (inp_back) inp_back = 0, sys_go_on = 1;
        return 0;
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->pick_flags &= ~PK_HIT;
    int32_t rect[4] = {pixels[0], pixels[1], pixels[2], pixels[3]};
    sol_window_mark(rect, rules[k]);
    if ((sol_select_mode & 7) == 0) {
        bool fill = key == 'I' || key == 'U';
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            if (s->root != s || s->link_count == 0) continue;
            int hit = 0, all = 0;
            for (SolidRecord* p = s; p; p = p->next_part) all++, hit += (p->pick_flags & PK_HIT) != 0;
            if (hit == 0 || hit == all) continue;
            for (SolidRecord* p = s; p; p = p->next_part)
                p->pick_flags = fill ? (p->pick_flags | PK_HIT) : (p->pick_flags & ~PK_HIT);
        }
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->pick_flags & PK_HIT) return 1;
    return 0;
}

// Takes every solid marked 0x20; 1 when something was taken.
static int apply_marked(int options, int* step, int adding, UndoList* undo, bool group_ext, int group_flags)
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(s->pick_flags & PK_HIT)) continue;
        SolidRecord* root = sol_root_of(s);
        // The mark on the root lets each combination be examined once, however many of its parts
        // are hit.
        if (root->pick_flags & PK_SEEN) continue;
        root->pick_flags |= PK_SEEN;
        bool all = true;
        for (SolidRecord* p = root; p; p = p->next_part) all = all && (p->pick_flags & PK_HIT);
        if (all)
            for (SolidRecord* p = root; p; p = p->next_part) p->pick_flags |= PK_WHOLE;
    }
    // The step is opened before the changes so that they are noted under its number, and taken
    // back below if nothing was applied. Otherwise Delete would meet a step without entries.
    ++*step;
    // sol_select_apply reads its mode from the global, so it is set for each solid here and put
    // back after the loop.
    int kept = sol_select_mode;
    int applied = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (!(s->pick_flags & PK_HIT)) continue;
        int mode;
        // A fully marked combination goes as a whole. For a partly marked one the options decide:
        // single parts come first, then branches without own operands, then branches. If none is
        // allowed, only bit 2 of the group flags lets it go as a whole; without that bit it is
        // left out.
        if (s->pick_flags & PK_WHOLE) mode = 0;
        else if (options & 1) mode = 1;
        else if (options & 8) mode = 4;
        else if (options & 4) mode = 2;
        else if (group_flags & 2) mode = 0;
        else continue;
        sol_select_mode = mode | (group_ext ? 8 : 0);
        // Batch mode holds back the drawing, so that many solids cost a single redraw at the end.
        sol_select_apply(s->combo_work, s, adding, 1, *step, undo);
        applied++;
    }
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->pick_flags &= ~(PK_HIT | PK_WHOLE | PK_SEEN);
    sol_select_mode = kept;
    if (applied) v3d_redraw(1, 0);
    else --*step;
    return applied ? 1 : 0;
}

// ------------------------------------------------------------ the loop

static void undo_step(UndoList* undo, int step, int* adding)
{
    int n = 0;
    SolidRecord* last = nullptr;
    // Goes from the newest entry back. If a step has noted a solid twice, the older entry is
    // written last and the state from before the step wins.
    while (!undo->empty() && undo->back().step == step) {
        SelectUndoNode u = undo->back();
        undo->pop_back();
        SolidRecord* s = u.solid;
        s->selected = u.selected;
        s->state_flags = (s->state_flags & ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART | SOL_ST_HIDDEN | SOL_ST_HIDDEN_REPLACE)) |
                         u.state | (s->state_flags & SOL_ST_HIDDEN);
        s->display_flags = (s->display_flags & ~(SOL_DSP_PICKABLE | SOL_DSP_BLOCKED)) | u.display;
        *adding = u.adding;
        last = s;
        n++;
    }
    // One changed solid is drawn over itself; several need the whole picture.
    if (n == 1) sol_select_highlight(last);
    else if (n > 1) v3d_redraw(1, 0);
}

// Bits of options: 1 allows parts (S), 2 all (A), 4 and 8 the branches (B and N), 0x10 the windows
// (I, O, R, U). The loop ends with Enter once something is selected, or as soon as sys_go_on is 0.
// Returned is the mode in force at the end, which the caller can't read from sol_select_mode, as
// that gets its old value back.
int sol_select(const char* text, int options, int start_mode, int flags)
{
    int adding = 1;
    // A selection left from before is kept and extended, and X is allowed from the start.
    int have = sol_selected_count != 0;
    UndoList undo;
    int step = 0;
    int kept_context = inp_context;
    inp_context = 104;
    inp_set_cursor_kind(2);
    int kept_mode = sol_select_mode;
    sol_select_mode = start_mode;
    // Any flag besides 4 asks for the extension to copies: flags 4 gives false, flags 5 true.
    bool group_ext = (flags & ~4) != 0;
    sol_select_prompt(text, options, adding, have);
    sys_go_on = 1;
    bool reprint = false;
    for (;;) {
        v3d_clear_first = 0;
        v3d_partial = 0;
        if (sol_selected_count < 2 || reprint) sol_select_prompt(text, options, adding, have);
        reprint = false;
        if (group_ext && (sol_select_mode & 7)) sol_select_mode |= 8;
        // Lets Enter be accepted. The real number is counted after the loop.
        if (have) sol_selected_count = 1;
        sol_option_items(1, options, adding);
        int x, y, key;
        v3d_get_pointer(&x, &y, &key, HOVER_SOLID);
        sol_option_items(0, options, adding);
        // An option letter can also arrive as pending text, a brace followed by the letter. It
        // replaces the key, and the break flags are reset so that the round goes on as if the
        // letter had been typed.
        if (cmd_pending_text[0] == '{' && cmd_pending_text[1]) {
            key = (unsigned char)cmd_pending_text[1];
            cmd_pending_text[0] = 0;
            inp_break = 0, inp_key_ready = 0;
            sys_go_on = 1;
        }
        // The 8 was set for the pointer input. It is taken off so that the tests below see the
        // plain mode, and put back just for the pick itself.
        sol_select_mode &= ~8;
        if (key >= 32 && key <= 126 && mac_recording) mac_record_note(text, "", "");
        int was_adding = adding;
        bool go_on = true;
        int up = key < 128 ? toupper(key) : key;
        if (up == 13 || up == 10) {
            if (sol_selected_count != 0) go_on = false;
            else sol_beep();
        } else if (up == 27) {
            sys_go_on = 0, inp_break = 1;
        } else if (up == ' ') {
            SolidRecord* s = sol_hover.solid;
            // The solid under the pointer is normally known from hovering. If not, it is searched
            // for at the pointer, with y turned into rows from the top.
            if (!s) {
                sol_hover_solid(x, view_px_h - y);
                s = sol_hover.solid;
            }
            if (s) sol_hover_solid_mark(0);
            if (!s) {
                sol_message(MSG(288), 0);
                // With flag 4 a rounding tool is refused as a single part, but can still be taken
                // along with its combination.
                reprint = true;
            } else if ((flags & 4) && (sol_select_mode & 7) == 1 && sol_is_kind(s, SOL_ROUNDING_TOOL)) {
                sol_message(MSG(6664), 0);
                reprint = true;
            } else {
                step++;
                if (group_ext) sol_select_mode |= 8;
                sol_select_apply(s->combo_work, s, adding, 0, step, &undo);
                sol_select_mode &= ~8;
                if (adding) {
                    have = 1;
                } else {
                    have = any_selected();
                    // With nothing left to remove, the loop returns to adding.
                    if (!have) adding = 1, reprint = true;
                }
            }
        } else if (up == 'A') {
            if (!(options & 2)) {
                sol_beep();
            } else {
                step++;
                for (SolidRecord* s = sol_list_head; s; s = s->next) {
                    // Noted before the test for hidden solids. For one that is skipped, the step
                    // back simply writes the same values again.
                    note(s, step, &undo, adding);
                    if (adding) {
                        if ((s->state_flags & SOL_ST_HIDDEN) ||
                            ((s->solid_flags & SOL_AUXILIARY) && (s->solid_flags & SOL_FL_SUPPRESSED)))
                            continue;
                        take(s, 1, true);
                        block(s);
                    } else {
                        take(s, 0, true);
                        unblock(s);
                    }
                }
                if (adding) have = 1;
                else adding = 1, have = 0;
                v3d_redraw(1, 0);
                reprint = true;
            }
        } else if (up == 'B' || up == 'N') {
            // While removing, branches may be used even where the options forbid them for adding.
            bool allowed = (options & (up == 'B' ? 4 : 8)) || !adding;
            if (!allowed) {
                sol_beep();
            } else {
                sol_hover_clear();
                sol_select_mode = up == 'B' ? 2 : 4;
                reprint = true;
            }
        } else if (up == 'S') {
            if (!(options & 1)) {
                sol_beep();
            } else {
                sol_hover_clear();
                sol_select_mode = 1;
                reprint = true;
            }
        } else if (up == 'T') {
            sol_hover_clear();
            sol_select_mode = 0;
            reprint = true;
        } else if (up == 'X') {
            if (!have) {
                sol_beep();
            } else {
                adding = !adding;
                // A branch mode does not carry over into removing: it starts with single parts
                // where these are allowed, otherwise with whole combinations.
                if (!adding && (sol_select_mode & 7) != 0) sol_select_mode = (options & 1) ? 1 : 0;
                reprint = true;
            }
        } else if (up == 'E') {
            // The catalogue marks the solids of the chosen attribute value
            // with edit_flags 0x80; a step back in its dialogs takes none,
            // and without marks nothing is taken.
            bool take = true;
            if (sol_host.attr_select) {
                sol_host.attr_select(1);
                if (inp_back) inp_back = 0, sys_go_on = 1, take = false;
            }
            // Runs in any case, so that no attribute mark stays behind when the choice was broken
            // off.
            for (SolidRecord* s = sol_list_head; s; s = s->next) {
                if (!(s->edit_flags & SOL_ED_ATTR_MARK)) continue;
                s->edit_flags &= ~SOL_ED_ATTR_MARK;
                if (!take || !sys_go_on || (s->state_flags & SOL_ST_HIDDEN)) continue;
                for (SolidRecord* p = s; p; p = p->next_part) p->pick_flags |= PK_HIT;
            }
            if (take && sys_go_on) {
                if (apply_marked(options, &step, adding, &undo, group_ext, 0)) {
                    if (adding) have = 1;
                    else if (!(have = any_selected())) adding = 1;
                } else {
                    sol_beep();
                }
            }
            reprint = true;
        } else if (up == 'W') {
            int member_flags = 0;
            if (!(sol_any_named_or_attr() & 1) || !sol_host.choose_group) {
                sol_message(MSG(5879), 0);
            } else if (!sol_host.choose_group(&member_flags)) {
                if (inp_back) inp_back = 0, sys_go_on = 1;
                else if (sys_go_on) sol_message(MSG(5880), 0);
            } else if (apply_marked(options, &step, adding, &undo, group_ext, member_flags)) {
                if (adding) have = 1;
                else if (!(have = any_selected())) adding = 1;
            }
            reprint = true;
        } else if (up == 'I' || up == 'O' || up == 'R' || up == 'U') {
            if (!(options & 0x10)) {
                sol_beep();
            } else {
                sol_hover_clear();
                if (select_window(up) && apply_marked(options, &step, adding, &undo, group_ext, 0)) {
                    if (adding) have = 1;
                    else if (!(have = any_selected())) adding = 1;
                }
                reprint = true;
            }
        } else if (up == 127) {
            // With no step left to take back, Delete leaves the selection, and inp_back tells the
            // caller that it was a step back.
            if (step == 0) {
                inp_back = 1, sys_go_on = 0;
            } else {
                undo_step(&undo, step, &adding);
                step--;
                have = any_selected();
                if (!have) adding = 1;
                reprint = true;
            }
        } else if (key < 32) {
            // Another control key ends the selection and is left in inp_pending_key for whoever
            // reads it next.
            sys_go_on = 0, inp_break = 1, inp_pending_key = (uint8_t)key;
        } else if (key >= 128) {
            inp_run_hot_key(key);
            reprint = true;
        } else {
            sol_beep();
        }
        // After a change of state the blocks are turned round: while adding the selected solids
        // are blocked, while removing the others are.
        if (adding != was_adding) {
            for (SolidRecord* s = sol_list_head; s; s = s->next) {
                bool sel = s->selected != 0;
                if (adding ? sel : !sel) block(s);
                else unblock(s);
            }
        }
        mac_confirm_stop(0);
        v3d_clear_first = 1;
        if (!sys_go_on || !go_on) break;
    }
    sol_hover_clear();
    inp_context = kept_context;
    inp_set_cursor_kind(0);
    sol_selected_count = 0;
    // Before the result is worked out, so that neither outcome leaves a solid unpickable for the
    // next command.
    for (SolidRecord* s = sol_list_head; s; s = s->next) unblock(s);
    if (sys_go_on) {
        int n = 0;
        // Numbers follow the list order, not the order of picking, and replace the plain 1 from
        // take.
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->selected != 0) s->selected = ++n;
        sol_selected_count = n;
    } else {
        bool any = false;
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            // Remembers whether there was anything to clear, so that a break without a selection
            // costs no redraw.
            any = any || s->selected != 0 || (s->state_flags & (SOL_ST_SELECTED | SOL_ST_PICKED_PART));
            s->selected = 0;
            s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
        }
        if (any) v3d_redraw(1, 0);
    }
    int final_mode = sol_select_mode;
    sol_select_mode = kept_mode;
    if (group_ext && sol_host.expand_selection) sol_host.expand_selection();
    return final_mode;
}
