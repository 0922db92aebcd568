#include "draft2d/edit/ed_select.h"

#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"

int ed_pick(int msg, int32_t kinds, int32_t options, EntityNode** node, double* x, double* y)
{
    for (;;) {
        if (!ed_pick_raw(msg, kinds, options, node, x, y)) return 0;
        if (!*node || !((*node)->kind_mask & kinds)) continue;
        // Blocks and groups whole: a member stands for its outermost head.
        if ((options & 0x4000) && ((*node)->type & ENT_MEMBER)) *node = ed_head_of(*node);
        if (!*node) continue;
        return 1;
    }
}

int ed_pick_raw(int msg, int32_t kinds, int32_t options, EntityNode** node, double* x, double* y)
{
    for (;;) {
        int result = 0;
        double rect[4];
        uint8_t flag = 1;
        *node = nullptr;
        ent_sel_kinds = kinds;
        ent_sel_scope = options;
        sys_go_on = 1;
        inp_pick_entity(msg_text(msg), 0, &flag, &result, rect, x, y, node);
        ent_sel_kinds = 0;
        ent_sel_scope = 0;
        if (!sys_go_on) return 0;
        if (result == 1 && *node) return 1;
    }
}

int ed_select(int msg, int32_t kinds, int32_t options) { return ed_select_text(msg_text(msg), kinds, options); }

int ed_select_text(const char* prompt, int32_t kinds, int32_t options)
{
    ent_sel_kinds = kinds;
    ent_sel_scope = options;
    sys_go_on = 1;
    inp_select_entities(prompt);
    ent_sel_kinds = 0;
    ent_sel_scope = 0;
    return sys_go_on ? 1 : 0;
}

std::vector<EntityNode*> ed_selection(int unselect, int owner)
{
    std::vector<EntityNode*> nodes;
    EntityNode* n = nullptr;
    while (sctmp(unselect, &n, owner)) nodes.push_back(n);
    return nodes;
}

void ed_replace_entity(EntityNode* old, EntityRecord* e)
{
    ++ent_undo_step;
    ent_delete(old, 0, 0);
    ent_add(1, 1, e);
}

void ed_highlight(EntityNode* node, int on)
{
    if (!node) return;
    ent_true_colour = on ? 0 : 1;
    ent_redraw(node);
    ent_true_colour = 1;
}

EntityNode* ed_head_of(EntityNode* member)
{
    // The nearest newer top-level head, when its run reaches the member.
    EntityNode* head = nullptr;
    int steps = 0;
    for (EntityNode* n = member->newer; n; n = n->newer) {
        ++steps;
        if (blk_is_top_head(n)) {
            if (ent_int(n, 1) >= steps) head = n;
            break;
        }
    }
    return head;
}
