/*
 * Gets a solid's contours from the user's selection or from tagged temporary entities, for one
 * profile or for two that must match. Each route has entities selected, lets prof_chain_contours
 * build chains from that selection, then clears it through selection_done before the next round or
 * the return. Outcomes also travel through globals: sys_go_on at 0 means an input was left, while
 * inp_back and inp_break tell a step back from a break. A caller that gets 1 owns the returned
 * chains.
 */
#include "solid3d/profile/prof_pick.h"

#include <vector>

#include "annotate/hatch/hatch_boundary.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "command/inp_track.h"
#include "model2d/view_map.h"
#include "solid3d/model/sol_host.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

enum {
    PICK_SCOPE = 0x4000,
    PICK_KINDS = 0x1d806,
    // This bit is also part of PICK_KINDS, so the selection masks it out when the options dialog
    // is not on offer.
    PICK_SWITCH = 0x10000,
    PENDING_ELEMENT = 0x100,   // made from an edited solid's elements
};

int prof_point_input(const char* prompt, int rubber, double rx, double ry, double* x, double* y)
{
    uint8_t flag = 1;
    inp_point_state = 0;
    sys_go_on = 1;
    if (rubber) {
        inp_last_point[0] = rx;
        inp_last_point[1] = ry;
        scr_set_ref_point(rx, ry);
        inp_rubber_line(1);
    }
    inp_get_point(prompt, 1, &flag, x, y);
    if (rubber) inp_rubber_line(0);
    if (sys_go_on) return SOL_INPUT_POINT;
    // A plain step back is used up here: its flag is cleared and sys_go_on restored, so the caller
    // can go on from the return value alone. After a break the flags stay set for the callers
    // further up.
    if (inp_back && !inp_break) {
        inp_back = 0;
        sys_go_on = 1;
        return SOL_INPUT_BACK;
    }
    return SOL_INPUT_BREAK;
}

int prof_pick_prompt(int kind, int interactive, int after_dialog)
{
    // Kind 6 takes a reference point whatever the setting says. after_dialog changes the text only
    // for kinds 5, 6 and the default, and there only in an interactive call with the point on.
    bool on = prof_pick_ref_point || kind == 6;
    switch (kind) {
    case 1:
    case 3: return !interactive ? MSG(4699) : on ? MSG(3590) : MSG(3654);
    case 2: return !interactive ? MSG(4700) : on ? MSG(3591) : MSG(3655);
    case 4: return !interactive ? MSG(4701) : on ? MSG(3658) : MSG(3670);
    case 5: return !interactive ? MSG(5869) : !on ? MSG(5871) : after_dialog ? MSG(5872) : MSG(5869);
    case 6: return !interactive ? MSG(5921) : !on ? MSG(5925) : after_dialog ? MSG(5927) : MSG(5921);
    default: return !interactive ? MSG(5923) : !on ? MSG(5826) : after_dialog ? MSG(5828) : MSG(5923);
    }
}

static int second_prompt(int kind)
{
    return kind == 4 ? MSG(3659) : kind == 5 ? MSG(5870) : MSG(5924);
}

// The selection given back and the temporary entities gone.
static void selection_done()
{
    if (ent_selected_count > 0) ent_unselect_repaint();
    hatch_drop_temp();
}

void prof_options_dialog()
{
    using namespace ed_input;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    // The dialog works on local copies; the settings are changed and saved only by the OK button,
    // so leaving any other way keeps the old ones.
    int ref = prof_pick_ref_point ? 1 : 0, dir = prof_pick_dir_point ? 1 : 0;
    int b_ref = dlg_add_button(&f, 1, "", msg_text(MSG(4695)), 0, 0, 1, 1, ref ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int b_dir = dlg_add_button(&f, 1, "", msg_text(MSG(4696)), 0, 0, 1, 1,
                               (dir ? DLG_F_CHECKED : 0) | (ref ? 0 : DLG_F_DISABLED), -1);
    DialogButtons b = add_ok_back_cancel(&f, 0);
    char fired_text[DLG_TEXT_SIZE];
    int run = 2, item, value;
    while (dlg_run(&run, f, &item, &value, fired_text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (left_dialog(b, item, fired, &run)) continue;
        if (fired && item == b_ref) {
            ref = value ? 1 : 0;
            // The direction button can be used only while the reference point is on. Switching
            // that off disables the button but keeps the value of dir.
            dlg_set_item_flags(f, b_dir, ref ? 0 : DLG_F_DISABLED);
        } else if (fired && item == b_dir) {
            dir = value ? 1 : 0;
        } else if (fired && item == b.ok) {
            prof_pick_ref_point = ref;
            prof_pick_dir_point = dir;
            con_write_system();
            run = 0;
            continue;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

// The tagged temporary entities of a primitive or an imported part.
static int pick_tagged(int kind, ProfileSolidParams* params, ContourChain** out_chains, int* out_count,
                       int second, int tag, int quiet)
{
    // The builder takes whatever is selected, so an earlier selection would end up in the
    // contours.
    if (ent_selected_count > 0) ent_unselect_repaint();
    uint8_t mode = ent_select_mode;
    ent_select_mode = 1;
    for (EntityNode* e = ent_list_head; e; e = e->older) {
        if (e->deleted_step != -1) continue;
        // Points are never selected as contour parts, even with a matching tag. For the first
        // profile, tag 0 gives the reference point and tag 1 the direction point.
        if ((e->type & ENT_TYPE_MASK) == ENT_POINT) {
            if (!second && e->n_reals >= 2 && (e->sel_tag == 0 || e->sel_tag == 1)) {
                double p[2];
                ent_get_reals(e, p, 2);
                if (e->sel_tag == 0) params->ref_point = Pt2{p[0], p[1]};
                else params->dir_point = Pt2{p[0], p[1]};
            }
        } else if (e->sel_tag == tag) {
            ent_select_toggle(0, e, 0);
        }
    }
    ent_select_mode = mode;
    // No point input is asked for, since the points were taken from the tagged entities above.
    int ok = prof_chain_contours(kind, out_count, out_chains, params, 0, 0, 0) == 0;
    if (ok) {
        selection_done();
        return 1;
    }
    // Contours that the builder refuses are a fault of their maker: the
    // command ends, the drawing keeps what it had.
    if (!quiet) {
        sys_log("internal error c3_1\n");
        if (sol_host.message) sol_host.message("internal error c3_1", 0);
        else dlg_message("internal error c3_1", 0);
    }
    selection_done();
    // Set as after a break by the user, so that code testing these flags ends the command too.
    sys_go_on = 0;
    inp_break = 1;
    return 0;
}

// The entities of an edited solid's elements, selected again.
static void preselect_pending(int kind)
{
    uint8_t mode = ent_select_mode;
    ent_select_mode = 1;
    for (EntityNode* e = ent_list_head; e; e = e->older) {
        if (!(e->flags & PENDING_ELEMENT)) continue;
        // The mark is cleared on every entity that has it, also on deleted ones and for the kinds
        // that select nothing, so it works for one call only.
        e->flags = (int16_t)(e->flags & ~PENDING_ELEMENT);
        if (kind != 4 && kind != 5 && kind != 7 && e->deleted_step == -1) ent_select_toggle(1, e, 0);
    }
    ent_select_mode = mode;
}

// Repeats the selection until the builder accepts it (1) or the user leaves (0). A nonzero tag
// bypasses the prompts and makes a single attempt.
int prof_pick_contours(int interactive, int kind, ProfileSolidParams* params, ContourChain** out_chains,
                       int* out_count, int second, int tag, int quiet)
{
    *out_chains = nullptr;
    *out_count = 0;
    if (tag) return pick_tagged(kind, params, out_chains, out_count, second, tag, quiet);
    if (!interactive && !second) preselect_pending(kind);
    // The options can be reached only from an interactive first selection, and not for kind 6,
    // whose reference point is not optional.
    bool switchable = interactive && !second && kind != 6;
    int after_dialog = 0;
    for (;;) {
        sys_go_on = 1;
        inp_break = inp_back = 0;
        int prompt = second ? second_prompt(kind) : prof_pick_prompt(kind, interactive, after_dialog);
        ent_sel_scope = PICK_SCOPE;
        ent_sel_kinds = switchable ? PICK_KINDS : PICK_KINDS & ~PICK_SWITCH;
        inp_switch_hit = 0;
        inp_switch_allowed = switchable ? 1 : 0;
        inp_select_entities(msg_text(prompt));
        inp_switch_allowed = 0;
        // The switch ends the selection input without contours: what was picked is dropped, the
        // dialog runs, and the selection starts again with a prompt that fits the new settings.
        if (switchable && inp_switch_hit) {
            inp_switch_hit = 0;
            selection_done();
            sys_go_on = 1;
            prof_options_dialog();
            if (inp_break) {
                selection_done();
                return 0;
            }
            // Back in the dialog returns to the selection only, so it must not be seen as a step
            // back out of this function.
            inp_back = 0;
            after_dialog = 1;
            continue;
        }
        if (!sys_go_on) {
            selection_done();
            return 0;
        }
        if (ent_selected_count <= 0) {
            sol_message(MSG(4115), 0);
            // A break can arrive while the message is up; without this test the loop would prompt
            // again.
            if (inp_break) return 0;
            continue;
        }
        int pick_ref = kind == 6 ? 1 : prof_pick_ref_point;
        // Points are asked for only with the first profile of an interactive call.
        int points = interactive && !second;
        sys_go_on = 1;
        int r = prof_chain_contours(kind, out_count, out_chains, params, pick_ref, prof_pick_dir_point, points);
        if (r == 0) {
            selection_done();
            return 1;
        }
        if (inp_break) {
            selection_done();
            return 0;
        }
        // A step back inside the builder, or an error it has shown: the
        // selection again.
        selection_done();
    }
}

ContourChain* prof_chains_interleave(ContourChain* first, ContourChain* second)
{
    // Both lists are gathered before any relinking, because the loop below overwrites the next
    // pointers they are walked by.
    std::vector<ContourChain*> a, b;
    for (ContourChain* c = first->next; c; c = c->next) a.push_back(c);
    for (ContourChain* c = second ? second->next : nullptr; c; c = c->next) b.push_back(c);
    ContourChain* tail = first;
    first->next = nullptr;
    // After the head of first, A1 A2 and B1 B2 become A1 B1 A2 B2. With unequal lengths the rest
    // of the longer list follows in its own order.
    for (size_t i = 0; i < a.size() || i < b.size(); i++) {
        ContourChain* pair[2] = {i < a.size() ? a[i] : nullptr, i < b.size() ? b[i] : nullptr};
        for (ContourChain* c : pair) {
            if (!c) continue;
            c->prev = tail;
            c->next = nullptr;
            tail->next = c;
            tail = c;
        }
    }
    if (second) {
        // The chains of second now belong to first; cutting the link leaves only its head to be
        // freed.
        second->next = nullptr;
        prof_chains_free(second);
    }
    return first;
}

// Each contour of the second profile must match the one at the same position in the first. On
// success the output holds both profiles alternating, so 3 contours each give a count of 6.
int prof_pick_two_profiles(int interactive, int kind, ProfileSolidParams* params, ContourChain** out_chains,
                           int* out_count, int tagged, int quiet)
{
    *out_chains = nullptr;
    *out_count = 0;
    for (;;) {
        ContourChain* first = nullptr;
        int n1 = 0;
        if (!prof_pick_contours(interactive, kind, params, &first, &n1, 0, tagged ? 1 : 0, quiet)) return 0;
        // The second profile keeps the points of the first.
        ProfileSolidParams own = *params;
        ContourChain* second = nullptr;
        int n2 = 0;
        if (!prof_pick_contours(0, kind, &own, &second, &n2, 1, tagged ? 2 : 0, quiet)) {
            // Leaving the second selection gives up the whole pair, and the first profile is still
            // owned here.
            prof_chains_free(first);
            return 0;
        }
        int message = 0;
        // Equal counts come first, as the pairwise walk would stop at the shorter list and miss
        // the surplus.
        if (n1 != n2) {
            message = MSG(4697);
        } else {
            ContourChain* y = second->next;
            for (ContourChain* x = first->next; x && y; x = x->next, y = y->next)
                if (prof_contours_match(kind, x, y) != 0) {
                    message = kind == 5 ? MSG(5875) : MSG(4698);
                    break;
                }
        }
        if (!message) {
            *out_chains = prof_chains_interleave(first, second);
            *out_count = 2 * n1;
            return 1;
        }
        prof_chains_free(first);
        prof_chains_free(second);
        // Tagged entities leave the user nothing to pick differently, so a mismatch ends the
        // command, while a manual pick starts over from the first profile.
        if (tagged) {
            if (!quiet) sol_message(message, 0);
            sys_go_on = 0;
            inp_break = 1;
            return 0;
        }
        sol_message(message, 0);
        if (inp_break) return 0;
    }
}
