// Commands 306 and 312: the chosen solids as a 2D view, and the placement
// of the new view in the drawing.
#include <cstdlib>
#include <set>
#include <vector>

#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/edit/ed_transform.h"
#include "files/commands/file_cmds.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "solid3d/input/sol_hover.h"
#include "solid3d/model/sol_host.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/bool_cmd.h"
#include "solidops/groups/grp_merged.h"
#include "solidops/proj_view.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"

// 1 while proj_to_2d_cmd is running, 0 otherwise.
int proj_running = 0;

namespace {

// Collects the entities in front of old_head, newest first. old_head must still be in the list; if
// it is null, or no longer found, the whole list is returned.
std::vector<EntityNode*> new_entities(EntityNode* old_head)
{
    std::vector<EntityNode*> out;
    for (EntityNode* n = ent_list_head; n && n != old_head; n = n->older) out.push_back(n);
    return out;
}

void move_all(const std::vector<EntityNode*>& nodes, double dx, double dy)
{
    // One record serves as the work copy for all nodes; the shifted reals are written back into
    // the node one by one.
    EntityRecord* rec = new EntityRecord;
    for (EntityNode* n : nodes) {
        scr_cache_drop(n);
        ent_get(rec, n);
        ed_ent_translate(rec, dx, dy);
        for (int i = 0; i < rec->n_reals; ++i) ent_set_real(n, i, rec->reals[i]);
        // A box value of 1e37 or more is taken as not set and stays as it is; otherwise both
        // corners move along with the entity.
        if (n->box[0] < 1e37) n->box[0] += dx, n->box[2] += dx, n->box[1] += dy, n->box[3] += dy;
        ent_draw_visible(n);
    }
    delete rec;
}

// A point after a message: 1 taken, 2 Enter without a point, 0 Esc or
// step back.
int ask_point(int msg, double* x, double* y)
{
    uint8_t flag = 1;
    inp_point_state = 0;
    sys_go_on = 1;
    uint8_t kept = inp_enter_ends;
    inp_enter_ends = 1;
    inp_get_point(msg_text(msg), 1, &flag, x, y);
    // Must be read before the old value is put back: a 2 here tells that Enter ended the input.
    int enter = inp_enter_ends == 2;
    inp_enter_ends = kept;
    if (sys_go_on) return 1;
    // Enter also arrives with sys_go_on cleared, so it is set again; otherwise the caller would
    // take Enter for a cancel.
    if (enter && !inp_break && !inp_back) {
        sys_go_on = 1;
        return 2;
    }
    return 0;
}

void discard(const std::vector<EntityNode*>& nodes)
{
    for (EntityNode* n : nodes) ent_delete(n, 1, 1);
    view_redraw();
}

}  // namespace

// Returns 1 when another projection is wanted, with the 3D view back on. On 0 the command ends and
// sys_go_on is 0 on every path.
int proj_place_view(EntityNode* old_head)
{
    v3d_switch_view(2, 0, 1);
    view_redraw();
    std::vector<EntityNode*> nodes = new_entities(old_head);
    // Drawn with their pixel caches, so that later repaints show them.
    for (EntityNode* n : nodes) {
        scr_cache_free(n);
        ent_draw_visible(n);
    }
    double x = 0, y = 0;
    int got = ask_point(MSG(4526), &x, &y);
    if (got == 0) {
        discard(nodes);
        sys_go_on = 0;
        v3d_switch_view(3, 0, 1);
        return 0;
    }
    // The point serves directly as the shift, so Enter and the point 0, 0 both leave the view
    // where it was created.
    if (got == 1 && (x != 0 || y != 0)) move_all(nodes, x, y);
    for (;;) {
        int choice = file_choice3_dialog(1, 0, 0);
        if (!sys_go_on) break;
        if (choice == 0) {
            view_redraw();
            break;
        }
        if (choice == -1) {
            discard(nodes);
            break;
        }
        double x0, y0, x1, y1;
        // Enter ends the moving here too, but leaves sys_go_on set and so leads on to the menu,
        // while Esc goes straight back to 3D. The entities stay in both cases.
        if (ask_point(MSG(4527), &x0, &y0) != 1) break;
        scr_set_ref_point(x0, y0);
        inp_rubber_line(1);
        int to = ask_point(MSG(4528), &x1, &y1);
        inp_rubber_line(0);
        if (to != 1) break;
        // A later move gets an undo step of its own; the first placement belongs to the step
        // opened by proj_to_2d_cmd.
        ++ent_undo_step;
        move_all(nodes, x1 - x0, y1 - y0);
    }
    if (!sys_go_on) {
        v3d_switch_view(3, 0, 1);
        return 0;
    }
    static const int choices[] = {MSG(4580), MSG(4581), MSG(4582)};
    // The menu answers with the digit of the choice; Esc there brings the
    // 3D view back as it does before the menu.
    int c = ngmenu1(3, 0, choices) - '0';
    // 1 returns to 3D for another round and 2 returns to 3D and ends; with another answer the
    // command ends in the 2D view.
    if (!sys_go_on) c = 2;
    if (c == 1 || c == 2) v3d_switch_view(3, 0, 1);
    if (c == 1) return 1;
    sys_go_on = 0;
    return 0;
}

void proj_prompt(int first, int second)
{
    scr_prompt_clear();
    prompt_print(msg_text(first));
    prompt_print(msg_text(second));
    // The work that follows takes no input until it ends.
    win_show_now();
}

// Works in two passes, because the selected part of a combination may come later in the list than
// its other parts. Returns the solids hidden here, for proj_show_others.
std::vector<SolidRecord*> proj_hide_others()
{
    // A combination is projected whole when any of its parts is selected.
    std::set<SolidRecord*> projected;
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->selected) projected.insert(sol_root_of(s));
    std::vector<SolidRecord*> hidden;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (projected.count(sol_root_of(s))) {
            s->state_flags &= ~SOL_ST_SELECTED;
            continue;
        }
        // The projection data of a solid left out is released even if it was hidden already;
        // proj_show_others builds it anew with sol_project.
        std::free(s->proj_vertices);
        s->proj_vertices = nullptr;
        sol_free_edge_list(s);
        // Solids that were hidden before stay out of the list, so they are not shown afterwards.
        if (s->state_flags & SOL_ST_HIDDEN) continue;
        s->state_flags |= SOL_ST_HIDDEN;
        hidden.push_back(s);
    }
    return hidden;
}

void proj_show_others(const std::vector<SolidRecord*>& hidden)
{
    for (SolidRecord* s : hidden) {
        s->state_flags &= ~SOL_ST_HIDDEN;
        sol_project(s);
        sol_update_display(s);
    }
}

void proj_to_2d_cmd(int plain)
{
    double kept_wide = geo_tol_near;
    // The tolerance is changed for the whole command; the loop is left by break or by its
    // condition, so the restoring lines at the end are reached.
    geo_tol_near = 0.001;
    proj_running = 1;
    sys_go_on = 1;
    while (sys_go_on) {
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 0;
        sol_selected_count = 0;
        int got = bool_pick_host.select ? bool_pick_host.select(msg_text(MSG(4446)), 18) : -1;
        if (!bool_pick_host.select) sys_go_on = 0;
        if (!sys_go_on) break;
        // Nothing was picked but the command was not ended, so the selection is asked for again.
        if (got <= 0) continue;
        // Selected members of merged groups that are on are projected with
        // the faces their merged solids cut into them.
        int attached = grp_merge_attach(1);
        proj_prompt(MSG(4653), MSG(4654));
        std::vector<SolidRecord*> hidden = proj_hide_others();
        ProjFace* faces = proj_collect_faces(plain);
        // Has to be taken before the edges are created, since proj_place_view recognises the new
        // view as what lies in front of this node.
        EntityNode* old_head = ent_list_head;
        ++ent_undo_step;
        int done = 1;
        if (plain) {
            proj_plain_edges(faces);
        } else {
            done = proj_hidden_edges(faces);
        }
        proj_free_faces(faces);
        proj_show_others(hidden);
        // Switched off only if it was switched on above, and before a failed projection can start
        // the next round.
        if (attached) grp_merge_attach(0);
        for (SolidRecord* s = sol_list_head; s; s = s->next) s->selected = 0;
        sol_selected_count = 0;
        // Without a finished projection there is nothing to place; the 3D view is redrawn and the
        // selection starts over.
        if (!done) {
            v3d_redraw(1, 0);
            continue;
        }
        int again = proj_place_view(old_head);
        if (!again) break;
        sys_go_on = 1;
        v3d_redraw(1, 0);
    }
    proj_running = 0;
    geo_tol_near = kept_wide;
}
