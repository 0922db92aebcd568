/*
 * Runs the interactive commands that act on the 3D view or on a selection of solids, all steered
 * by the shared input state: a step that is broken off clears sys_go_on, and inp_back without
 * inp_break means one step back. The centring commands move the view's origin and window together,
 * and the measuring commands loop over picked points with temporary markers. The selection
 * commands share one pattern: sol_select marks solids, a walk or a pass over the list changes
 * them, then the view is redrawn and ent_undo_step goes up. Colour, hide and delete open one
 * journal step around their changes by setting sol_undo_open and closing it with 0. An entry must
 * be recorded before the field it covers is changed, because it holds the previous value.
 */
#include "solid3d/model/sol_view_cmds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "command/lev_dialogs.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "draft2d/draw/ed_input.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_cmds.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/input/sol_point.h"
#include "solid3d/input/sol_select.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/mesh/sol_xform.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/model/sol_undo.h"
#include "solid3d/view/v3d_view.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

double v3d_spin_step[2] = {1.0, 0.2};

namespace {

// Radians in one degree; the spin steps are kept in degrees and the angles given to
// sol_xf_from_angles are in radians.
const double kDeg = 0.017453292519943295;

// The point becomes the centre of rotation; the picture stays where it is.
void centre_on(const Point3D& c)
{
    // The old view position of the point has to be taken before the translation is overwritten.
    // Afterwards the point sits at the view's origin, so shifting the window by that old position
    // leaves everything at the same place on the screen. If the point was seen at (12, 5), a
    // window from 0 to 100 across becomes -12 to 88.
    Point3D v = c;
    v3d_point_to_view(&v);
    v3d_set_window(v3d_window[0] - v.x, v3d_window[1] - v.y, v3d_window[2] - v.x, v3d_window[3] - v.y);
    v3d_view_xf.t = {-c.x, -c.y, -c.z};
    v3d_project_all();
    v3d_history_push(1);
    sol_model_box();
}

// A point in space; false when the input was broken off.
bool ask_point(int message, Point3D* p)
{
    sol_input_point(msg_text(message), &p->x, &p->y, &p->z);
    return sys_go_on != 0;
}

// A result shown in the prompt line until the user presses a key.
void show_result(const char* text) { dlg_message(text, 1); }

}  // namespace

void v3d_cmd_centre_model()
{
    // The box holds the three minima first and the three maxima after them, so entry k pairs with
    // entry k + 3. Extents of -10 to 30 in X give a centre of 10. With no extents there is nothing
    // to centre on, and the view stays untouched.
    double box[6];
    if (!v3d_world_extents(box)) {
        dlg_message(msg_text(MSG(4899)), 0);
        return;
    }
    centre_on({(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2});
}

void v3d_cmd_centre_point()
{
    PromptSave kept;
    prompt_save_restore(&kept, 0);
    Point3D c;
    if (ask_point(MSG(4164), &c)) centre_on(c);
    // Restored on both ways out, so a broken-off input also gives the earlier prompt back.
    prompt_save_restore(&kept, 1);
}

void sol_cmd_distance()
{
    // Set at the start because a flag left at 0 would skip the loop; from then on the loop repeats
    // until one of the two inputs is broken off.
    sys_go_on = 1;
    while (sys_go_on) {
        Point3D a, b;
        if (!ask_point(MSG(4226), &a)) break;
        int first = v3d_marker(0, 1, 1, &a);
        // When the second input is broken off, control still reaches the removal of the first
        // marker below, and only then does the loop condition end the command.
        if (ask_point(MSG(4227), &b)) {
            int second = v3d_marker(0, 1, 1, &b);
            // The differences are signed and run from the first point to the second. Points (1, 1,
            // 0) and (4, 5, 0) show the length 5 and the differences 3, 4 and 0.
            double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            char text[200];
            msg_format(text, sizeof text, MSG(4228), "ffff", sol_vec_length(dx, dy, dz), dx, dy, dz);
            show_result(text);
            v3d_marker(second, 0, 0, nullptr);
        }
        v3d_marker(first, 0, 0, nullptr);
    }
}

void sol_cmd_point_coords()
{
    sys_go_on = 1;
    while (sys_go_on) {
        Point3D p;
        if (!ask_point(MSG(4151), &p)) break;
        // Coordinates within the zero tolerance are set to exactly 0, so rounding noise does not
        // show up as a tiny value or a minus sign. The marker below is placed with the cleaned
        // values.
        for (double* c : {&p.x, &p.y, &p.z})
            if (std::fabs(*c) < geo_tol_zero) *c = 0;
        int marker = v3d_marker(0, 1, 1, &p);
        char text[200];
        msg_format(text, sizeof text, MSG(4152), "fff", p.x, p.y, p.z);
        show_result(text);
        v3d_marker(marker, 0, 0, nullptr);
    }
}

// ------------------------------------------------------------ spin

void v3d_spin_frame(const double* steps)
{
    // The first step goes into the second angle and the second step into the third, both turned
    // into radians: 1.0 becomes about 0.01745. The first angle stays 0.
    ViewAngles a = {0, steps[0] * kDeg, steps[1] * kDeg, {0, 0, 0}};
    Transform3D turn;
    sol_xf_from_angles(&a, &turn);
    // The images of the unit axes turned: the view rotation becomes the
    // turn applied after it.
    double m[9];
    // The product is collected in a separate array because each result needs a whole column of the
    // old view matrix; writing in place would mix turned and unturned values. The translation is
    // left alone, so the spin goes round the current centre of rotation.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) {
            double sum = 0;
            for (int k = 0; k < 3; k++) sum += turn.m[3 * r + k] * v3d_view_xf.m[3 * k + c];
            m[3 * r + c] = sum;
        }
    memcpy(v3d_view_xf.m, m, sizeof m);
}

namespace {

// The two steps; false when the user left the dialog.
bool spin_dialog()
{
    using namespace ed_input;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(6085)), 50, -1);
    dlg_add_row_break(&f);
    int field[2];
    char t[64];
    for (int k = 0; k < 2; k++) {
        snprintf(t, sizeof t, "%g", v3d_spin_step[k]);
        field[k] = dlg_add_field(&f, msg_text(MSG_SPAN(6086, 2) + k), t, 10, 0, 0, 0, k == 0 ? DLG_F_FOCUS : 0, -1);
    }
    DialogButtons b = add_ok_back_cancel(&f, 0);
    // The dialog works on copies. The kept steps change only when OK finds both values good, so
    // leaving the dialog in another way keeps the steps of the last spin.
    double steps[2] = {v3d_spin_step[0], v3d_spin_step[1]};
    char fired_text[DLG_TEXT_SIZE];
    // Checks field k, storing its number in steps[k], with -40 and 40 as limits. The typed text is
    // passed on only when that very field fired; on OK the fired item is the button.
    auto take = [&](int k, int fired, int advance) {
        char text[DLG_TEXT_SIZE];
        if (fired == field[k]) snprintf(text, sizeof text, "%s", fired_text);
        char range[200];
        msg_format(range, sizeof range, MSG(6088), "s", msg_text(MSG_SPAN(6086, 2) + k));
        return dlg_check_real_field(f, fired, field[k], msg_text(MSG_SPAN(6086, 2) + k), &steps[k], range, text,
                                    -40, 40, 3, advance, 0) != 0;
    };
    bool taken = false;
    int run = 2, item, value;
    while (dlg_run(&run, f, &item, &value, fired_text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (left_dialog(b, item, fired, &run)) continue;
        for (int k = 0; k < 2; k++)
            if (fired && item == field[k]) take(k, item, 1);
        if (fired && item == b.ok && sys_go_on) {
            // Both fields are checked again on OK, since a value may have been typed without its
            // field having fired. The second is looked at only when the first passed.
            if (take(0, item, 0) && sys_go_on && take(1, item, 0) && sys_go_on) {
                v3d_spin_step[0] = steps[0];
                v3d_spin_step[1] = steps[1];
                taken = true;
                run = 0;
                continue;
            }
            // A refused value may have cleared the flag; it is set again so the dialog stays open
            // for a correction.
            sys_go_on = 1;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
    return taken;
}

}  // namespace

void v3d_cmd_spin()
{
    // Bit 0 of both flags is needed, otherwise the command ends with a message before the dialog
    // opens.
    if (!(v3d_gl_flags & 1) || !(v3d_rot_shaded & 1)) {
        dlg_message(msg_text(MSG(6089)), 0);
        return;
    }
    if (!spin_dialog()) return;
    scr_prompt_clear();
    prompt_print(msg_text(MSG(6090)));
    scr_prompt_cursor_off();
    for (int frame = 1;; frame++) {
        v3d_spin_frame(v3d_spin_step);
        v3d_project_all();
        view_redraw_any(1);
        v3d_show_buffer(1);
        // Esc is polled at frames 10, 20, 30 and so on, so the spin can run up to nine frames past
        // the key press. The rotation reached is not turned back here.
        if (frame % 10 == 0 && inp_key_pressed(27)) break;
    }
    scr_prompt_clear();
    scr_prompt_cursor_off();
    v3d_redraw(2, 1);
}

// ------------------------------------------------------------ colour, wire, hide

namespace {

enum { WALK_COLOUR = 282, WALK_HIDE = 283, WALK_WIRE = 401 };

// The root of a combination whose member changed is marked for its groups.
void mark_changed_root(SolidRecord* s)
{
    // A solid without a root stands for itself. The changed mark is set only on a root that
    // belongs to a group.
    SolidRecord* root = s->root ? s->root : s;
    if (root->group_flags & SOL_GRP_MEMBER) root->group_flags |= SOL_GRP_CHANGED;
}

}  // namespace

void sol_cmd_colour()
{
    for (;;) {
        int colour = lev_choose_colour();
        scr_prompt_cursor_off();
        if (!sys_go_on) return;
        char prompt[200];
        msg_format(prompt, sizeof prompt, MSG(3647), "d", colour);
        // Kept across the inner loop, so each new selection starts in the mode the last one ended
        // with.
        int mode = 0;
        for (;;) {
            // The merged results can be picked for the colour of their groups.
            sol_aux_pickable(1, nullptr);
            mode = sol_select(prompt, 19, mode, 0);
            // Switched off right after the selection and before the test for a break, so the
            // merged results do not stay pickable on any way out. The merge_mark hook is passed
            // only when the selection was completed.
            sol_aux_pickable(0, sys_go_on ? sol_host.merge_mark : nullptr);
            if (!sys_go_on) break;
            sol_undo_step++;
            sol_undo_open = sol_undo_step;
            SolidRecord* s;
            while (sctmp3(1, &s, WALK_COLOUR)) {
                // Recorded before the assignment; the other way round the entry would hold the new
                // colour and undo would change nothing.
                sol_undo_record(1, UNDO_COLOUR, s);
                s->colour = colour;
                mark_changed_root(s);
                drw_modified = 1;
            }
            sol_undo_open = 0;
            v3d_redraw(1, 0);
            ent_undo_step++;
        }
        // Back from the selection chooses the colour again.
        if (!(inp_back && !inp_break)) return;
        sys_go_on = 1;
        inp_back = 0;
    }
}

void sol_cmd_wire_flag()
{
    scr_prompt_clear();
    // Display mode 0 has to be left before the command can go on. A refusal ends it, while consent
    // switches to mode 1 and writes the system settings, so the change outlasts this command.
    if (v3d_display_mode == 0) {
        char question[300];
        snprintf(question, sizeof question, "%s %s", msg_text(MSG(6487)), msg_text(MSG(6488)));
        uint8_t yes = 0;
        dlg_ask_yes_no(1, &yes, question);
        if (!sys_go_on || !yes) return;
        v3d_display_mode = 1;
        con_write_system();
        v3d_redraw(2, 1);
    }
    bool any_shown = false;
    for (SolidRecord* s = sol_list_head; s && !any_shown; s = s->next)
        if (!(s->state_flags & SOL_ST_HIDDEN)) any_shown = true;
    if (!any_shown) {
        dlg_message(msg_text(MSG(6489)), 0);
        return;
    }
    static const int choices[2] = {MSG(6481), MSG(6482)};
    for (;;) {
        // The menu answers with the digit of the choice.
        int choice = ngmenu1(2, 0, choices) - '0';
        // A key other than 1 or 2 falls outside the range after the subtraction and ends the
        // command: '2' gives 2, '0' gives 0.
        if (!sys_go_on || choice < 1 || choice > 2) return;
        bool set = choice == 1;
        // Only the candidates can be picked while selecting.
        bool candidate = false;
        // Solids already in the wanted state swap their pickable flag for the excluded one. Those
        // that were not pickable before are not marked, so the pass after the selection does not
        // make them pickable.
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            bool has = (s->solid_flags & SOL_FL_SHADED_EDGES) != 0;
            if (has != set) candidate = true;
            else if (s->display_flags & SOL_DSP_PICKABLE)
                s->display_flags = (s->display_flags & ~SOL_DSP_PICKABLE) | SOL_DSP_EXCLUDED;
        }
        if (candidate) sol_select(msg_text(set ? MSG(6483) : MSG(6484)), 18, 0, 0);
        // Undone before the outcome of the selection is looked at, since every branch below may
        // leave or restart the loop and would otherwise strand solids as unpickable.
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->display_flags & SOL_DSP_EXCLUDED)
                s->display_flags = (s->display_flags & ~SOL_DSP_EXCLUDED) | SOL_DSP_PICKABLE;
        if (!candidate) {
            dlg_message(msg_text(set ? MSG(6485) : MSG(6486)), 0);
            sys_go_on = 1;
            continue;
        }
        if (!sys_go_on) {
            // Back chooses again; Cancel or Esc ends.
            if (inp_back && !inp_break) {
                sys_go_on = 1;
                inp_back = 0;
                continue;
            }
            return;
        }
        bool changed = false;
        SolidRecord* s;
        while (sctmp3(1, &s, WALK_WIRE)) {
            // Parts are skipped and the root acts for them: the inner loop carries its new state
            // down the next_part chain. Toggling each part by itself could leave a combination
            // with mixed states.
            if (s->root && s->root != s) continue;
            // The new state is the opposite of the old one. As only solids lacking the wanted
            // state could be picked, this comes to the same as the menu choice.
            bool had = (s->solid_flags & SOL_FL_SHADED_EDGES) != 0;
            if (sol_host.merge_set_wire) sol_host.merge_set_wire(s, had ? 0 : 1);
            for (SolidRecord* p = s; p; p = p->next_part) {
                if (had) p->solid_flags &= ~SOL_FL_SHADED_EDGES;
                else p->solid_flags |= SOL_FL_SHADED_EDGES;
            }
            changed = true;
        }
        v3d_redraw(1, 1);
        // The option is kept in the drawing file: quitting asks to save it.
        if (changed) {
            drw_modified = 1;
            ent_undo_step++;
        }
    }
}

void sol_cmd_hide()
{
    for (;;) {
        sol_select(msg_text(MSG(3648)), 18, 0, 0);
        if (!sys_go_on) return;
        sol_undo_step++;
        sol_undo_open = sol_undo_step;
        SolidRecord* s;
        while (sctmp3(1, &s, WALK_HIDE)) {
            if (sol_host.merge_set_flag) sol_host.merge_set_flag(s, 1);
            // The entry comes before the hidden flag is set, so that it holds the state to go back
            // to.
            sol_undo_record(1, UNDO_HIDDEN, s);
            free(s->proj_vertices);
            // Cleared together with the free, so no later use or second free meets the old
            // pointer.
            s->proj_vertices = nullptr;
            sol_free_edge_list(s);
            s->state_flags |= SOL_ST_HIDDEN;
            // Hidden solids stay hidden in the drawing file, as hidden
            // entities do: the drawing has changed.
            drw_modified = 1;
        }
        sol_undo_open = 0;
        v3d_redraw(1, 1);
        ent_undo_step++;
    }
}

// ------------------------------------------------------------ delete

namespace {

enum { WALK_DELETE = 281, TREE_WHOLE = 0x04 };

// Whether every part of the solid's combination is selected.
bool whole_combination_selected(const SolidRecord* s)
{
    // Scans the whole solid list for the same combination number. The caller asks only for solids
    // with a number other than 0, since 0 stands for solids in no combination.
    for (SolidRecord* p = sol_list_head; p; p = p->next)
        if (p->combo == s->combo && !p->selected) return false;
    return true;
}

void unselect(SolidRecord* s)
{
    s->selected = 0;
    s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
}

}  // namespace

void sol_cmd_delete()
{
    int mode = 0;
    for (;;) {
        // S takes single parts: the delete cuts them out of their
        // combination and evaluates what remains (31: S, A, B, N, windows).
        mode = sol_select(msg_text(MSG(3646)), 31, mode, 1);
        if (!sys_go_on) {
            // Back has nothing earlier to return to here, so the selection simply starts again in
            // the same mode. Another break ends the command.
            if (inp_back && !inp_break) {
                sys_go_on = 1;
                inp_back = 0;
                continue;
            }
            break;
        }
        // Put back at the end of the pass if no solid went, so a selection that deletes nothing
        // does not make the drawing count as changed.
        const uint8_t kept_modified = drw_modified;
        // Auxiliary solids are never deleted.
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if ((s->solid_flags & SOL_AUXILIARY) && s->selected) unselect(s);
        // A combination whose parts are all selected goes whole.
        for (SolidRecord* s = sol_list_head; s; s = s->next)
            if (s->combo && s->selected && whole_combination_selected(s))
                s->tree_flags |= TREE_WHOLE;
        // Rounding features of parts that go are deleted with them.
        if (sol_host.fillet_invalidate_refs) sol_host.fillet_invalidate_refs(0, 1, nullptr);
        sol_undo_step++;
        sol_undo_open = sol_undo_step;
        bool removed = false, parts_left = false;
        for (SolidRecord* s = sol_list_head; s;) {
            // The successor is read first, because sol_remove takes the solid out of the list that
            // is being walked.
            SolidRecord* next = s->next;
            if (s->selected) {
                // Lone solids and marked combinations go at once; other parts wait for the cut.
                // With parts A, B and C all selected, each carries the mark and goes here. With
                // only A and B selected, neither does, and both are left to delete_parts.
                if (!s->combo || (s->tree_flags & TREE_WHOLE)) {
                    unselect(s);
                    s->tree_flags &= ~TREE_WHOLE;
                    sol_remove(s, 0);
                    removed = true;
                } else {
                    parts_left = true;
                }
            }
            s = next;
        }
        // Single parts are cut out of their combinations, which are
        // evaluated again without them.
        int failed = 0, note_copies = 0;
        if (parts_left && sol_host.delete_parts) {
            failed = sol_host.delete_parts(&note_copies);
            // Set again after the hook, so the removals that follow are recorded in the same step
            // whatever the hook left here.
            sol_undo_open = sol_undo_step;
            for (SolidRecord* s = sol_list_head; s;) {
                SolidRecord* next = s->next;
                // Parts still selected after the hook are the ones to take out of the list.
                if (s->selected) {
                    unselect(s);
                    sol_remove(s, 0);
                }
                s = next;
            }
            removed = true;
        } else if (parts_left) {
            // Without the hook, parts cannot be cut out: they stay, and the pass ends with a beep.
            sol_beep();
        }
        sol_undo_open = 0;
        if (removed && sol_host.merge_after_delete) sol_host.merge_after_delete();
        if (failed) {
            // The parts of a combination that stays whole show as picked.
            for (SolidRecord* s = sol_list_head; s; s = s->next) {
                s->selected = 0;
                if (s->state_flags & SOL_ST_EVAL_FAILED)
                    s->state_flags = (s->state_flags & ~SOL_ST_EVAL_FAILED) | SOL_ST_PICKED_PART;
                else
                    s->state_flags &= ~(SOL_ST_SELECTED | SOL_ST_PICKED_PART);
            }
            sol_selected_count = 0;
            // Drawn before the message, so the failed parts can be seen while it is read; the loop
            // that follows takes the marks off again.
            v3d_redraw(1, 1);
            sol_message(MSG(4909), 0);
        }
        for (SolidRecord* s = sol_list_head; s; s = s->next) {
            unselect(s);
            s->tree_flags &= ~TREE_WHOLE;
        }
        sol_selected_count = 0;
        v3d_redraw(1, 1);
        if (removed) {
            drw_modified = 1;
            ent_undo_step++;
        } else {
            drw_modified = kept_modified;
        }
        if (note_copies) sol_message(MSG(5980), 0);
    }
    sol_model_box();
}
