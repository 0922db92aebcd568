/*
 * Runs the delete and hide commands as loops: pick, collect the picked nodes, open an undo step,
 * then change the nodes one by one. Both loops share the picking and collecting helpers. The undo
 * step advances only once there is something to change, so an empty pick leaves no empty step
 * behind. A zero sys_go_on after a pick ends either command.
 */
#include "draft2d/edit/ed_delete.h"

#include <vector>

#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

namespace {

enum { OWNER_DELETE = 3101, OWNER_HIDE = 3201, OWNER_HIDE_RUN = 3202 };

// The selection of delete and hide: every kind, blocks and groups whole.
// whole_bindings: a pick on a member of a parameter group takes the whole
// group, as the transform commands do (the input clears it on return).
int select_all_kinds(int msg, int whole_bindings)
{
    // Scope and kinds are globals that hold for this one selection; both go back to 0 afterwards
    // so that they do not narrow a later one.
    ent_sel_scope = 0x4000;
    ent_sel_kinds = 0x58FF;
    inp_sel_options = whole_bindings ? 1 : 0;
    sys_go_on = 1;
    int rc = inp_select_entities(msg_text(msg));
    ent_sel_kinds = 0;
    ent_sel_scope = 0;
    return rc;
}

std::vector<EntityNode*> take_selection(int owner)
{
    // The nodes are gathered before any is touched, so the walk never runs over a list that is
    // being changed.
    std::vector<EntityNode*> nodes;
    EntityNode* n = nullptr;
    while (sctmp(1, &n, owner)) nodes.push_back(n);
    return nodes;
}

void set_one(EntityNode* n, int hidden)
{
    // The copy must be taken before the type bit changes, since undo needs the record as it was.
    EntityRecord old;
    ent_get(&old, n);
    if (hidden) n->type = (int16_t)(n->type | ENT_HIDDEN);
    else n->type = (int16_t)(n->type & ~ENT_HIDDEN);
    ent_undo_record_change(n, &old);
    if (hidden) scr_cache_drop(n);
    else ent_draw_visible(n);
    drw_modified = 1;
}

}  // namespace

void ed_set_hidden(EntityNode* node, int hidden)
{
    if (!node) return;
    set_one(node, hidden);
    if (!ent_is_head(node)) return;
    EntityNode* m = node;
    std::vector<EntityNode*> members;
    while (getb4(0, &m, OWNER_HIDE_RUN)) members.push_back(m);
    for (EntityNode* e : members) set_one(e, hidden);
}

void ed_delete_cmd()
{
    for (;;) {
        inp_switch_allowed = 1;
        select_all_kinds(MSG(298), 1);
        inp_switch_allowed = 0;
        // The switch is tested before sys_go_on, and the flag is set to 1 again so that the test
        // after the question sees only what the question did.
        if (inp_switch_hit) {
            sys_go_on = 1;
            inp_switch_hit = 0;
            scr_prompt_clear();
            uint8_t yes = 0;
            dlg_ask_yes_no(0, &yes, msg_text(MSG(2878)));
            // Abandoning the question ends the command, while answering no goes back to picking.
            if (!sys_go_on) break;
            if (!yes) continue;
            ++ent_undo_step;
            ent_unselect_all();
            drw_clear_model(9);
            if (ent_host.draw_grid) ent_host.draw_grid();
            drw_modified = 1;
            break;
        }
        if (!sys_go_on) break;
        std::vector<EntityNode*> nodes = take_selection(OWNER_DELETE);
        if (nodes.empty()) continue;
        ++ent_undo_step;
        for (EntityNode* n : nodes) ent_delete(n, 0, 0);
    }
    // Reached on every way out, because the loop is left by break alone.
    ent_true_colour = 1;
}

void ed_hide_entities()
{
    for (;;) {
        select_all_kinds(MSG(313), 0);
        if (!sys_go_on) return;
        std::vector<EntityNode*> nodes = take_selection(OWNER_HIDE);
        if (nodes.empty()) continue;
        ++ent_undo_step;
        drw_modified = 1;
        for (EntityNode* n : nodes) ed_set_hidden(n, 1);
    }
}
