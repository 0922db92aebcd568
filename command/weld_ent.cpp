/*
 * Thin wrappers over the entity store, the picker and the screen, for commands that work on one
 * entity at a time. Storing and deleting raise the undo step before the store is touched. The pick
 * repeats until it has an entity of an admitted kind or the input ends, handing its filter over in
 * globals that it clears after each try.
 */
#include "command/weld_ent.h"

#include "command/inp_measure.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_output.h"
#include "ui/win_screen.h"

int weld_ent_add(EntityRecord* e)
{
    ++ent_undo_step;
    return ent_add(1, 1, e);
}

void weld_ent_delete(EntityNode* node)
{
    ++ent_undo_step;
    ent_delete(node, 0, 0);
}

void weld_ent_draw(EntityRecord* e) { ent_draw_record(e); }

void weld_draw_mode(int mode) { scr_set_draw_mode(mode ? 1 : 0); }

void weld_ent_get(EntityRecord* e, const EntityNode* node) { ent_get(e, node); }

int weld_ent_pick(const char* prompt, double* x, double* y, EntityNode** node, double* segment, int32_t options,
                  int32_t kind_mask, int where)
{
    // No kinds named: everything but texts.
    if ((kind_mask & 0x3FFF) == 0) kind_mask |= 191;
    for (;;) {
        int result = 0;
        double rect[4];
        uint8_t flag = 1;
        *node = nullptr;
        // The filter takes the low ten kind bits; the test after the pick uses the whole mask, so
        // kinds 11 to 14 are decided there.
        ent_sel_kinds = kind_mask & 0x3FF;
        ent_sel_scope = (kind_mask | options) & 0x4000;
        sys_go_on = 1;
        inp_pick_entity(prompt, where ? where : 191, &flag, &result, rect, x, y, node);
        ent_sel_kinds = 0;
        ent_sel_scope = 0;
        if (!sys_go_on) return 0;
        if (result != 1 || !*node) continue;
        int type = (*node)->type & ENT_TYPE_MASK;
        bool head = type == ENT_BLOCK || type == ENT_GROUP;
        if (type < 1 || type > 14 || !((kind_mask & (1 << (type - 1))) || (head && (kind_mask & 0x4000))))
            continue;
        if (((*node)->type & ENT_MEMBER) && !(kind_mask & 0x4000)) continue;
        if (segment) {
            // No segment index came with the line: its first segment stands in, the two points in
            // reals 0 to 3.
            if (type == ENT_LINE && inp_picked_segment_index < 1) {
                inp_picked_segment_index = 1;
                for (int i = 0; i < 4; ++i) inp_picked_segment[i] = ent_real(*node, i);
            }
            for (int i = 0; i < 4; ++i) segment[i] = inp_picked_segment[i];
        }
        return 1;
    }
}

void weld_flush()
{
    scr_line_flush(0, 0, 0);
    win_flush();
}
