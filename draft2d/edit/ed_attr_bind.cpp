/*
 * Ties ordinary entities and attribute texts together by a shared link id, and moves such a tie to
 * another set of entities. Both commands loop until the input ends, with one undo step for each
 * pass that gets a selection. The move marks the old set, takes the link off its non-attribute
 * entities, then settles each entity by whether it was chosen again. In both, the order of undo
 * copy and link change decides what undo restores.
 */
#include "draft2d/edit/ed_attr_bind.h"

#include "draft2d/edit/blk_attrs.h"
#include "model2d/blk_export.h"

#include <cstdio>
#include <cstring>

#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/edit/ed_select.h"
#include "draft2d/edit/ed_text_edit.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_links.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

int (*ed_attr_values)(const char* prompt, std::vector<EntityRecord>* records, int mode, double x, double y) =
    ed_attr_values_prompt;

namespace {

enum {
    MARK_ATTR = 32600,
    OWNER_ATTACH = 20501,
    OWNER_ATTACH_NEW = 20502,
    OWNER_REBIND = 20801,
    OWNER_REBIND_NEW = 20802,
    KINDS_BOUND = 0x7F,
    OLD_BINDING = 0x400,    // flags word: belonged to the binding being moved
};

// The bit is borrowed from a word that stays with the entity, so the rebind clears it on entry and
// on exit; a leftover would make an unrelated entity count as part of the old binding.
void clear_flag_marks()
{
    for (EntityNode* n = ent_list_head; n; n = n->older) n->flags = (int16_t)(n->flags & ~OLD_BINDING);
}

void append_tuple(EntityNode* n, int id)
{
    const int16_t t[4] = {0, (int16_t)id, 2, 0};
    asoc_links_append(4, t, n);
}

bool is_attr(const EntityNode* n) { return (n->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE; }

}  // namespace

int ed_attr_values_prompt(const char* prompt, std::vector<EntityRecord>* records, int mode, double x, double y)
{
    static BlkAttrDef defs[127];
    // The static buffer is refilled on each call, and the values bytes are dropped at return: the
    // caller gets just the records and the return code.
    int n = blk_load_attr_defs(defs);
    std::vector<uint8_t> values;
    return blk_ask_attr_values(prompt, records, defs, n, &values, mode, x, y);
}

void ed_attach_attributes()
{
    for (;;) {
        if (!ed_select(MSG(2495), KINDS_BOUND, 0)) return;
        if (ent_selected_count <= 0) {
            scr_beep();
            continue;
        }
        // The placement point: the newest selected entity's first point.
        EntityNode* first = nullptr;
        for (EntityNode* n = ent_list_head; n && !first; n = n->older)
            if (n->state & ENT_SELECTED) first = n;
        double x = first ? ent_real(first, 0) : 0, y = first ? ent_real(first, 1) : 0;
        EntityNode* newest = ent_list_head;
        ++ent_undo_step;
        std::vector<EntityRecord> records;
        // A null hook counts as code 0 with no records. Texts are stored only for code 2, but the
        // selection is linked whenever sys_go_on still holds.
        int rc = ed_attr_values ? ed_attr_values("", &records, 0, x, y) : 0;
        ent_true_colour = 1;
        // The id is only proposed here. With a last id of 11, texts and entities get 12, and the
        // header moves to 12 once the pass is kept; after Esc the number is free again.
        int id = drw_header[DRW_HDR_LAST_ID] + 1;
        if (rc == 2 && sys_go_on) {
            for (size_t j = 0; j < records.size(); j++) {
                scr_mark_delete(MARK_ATTR + (int)j);
                EntityRecord& e = records[j];
                e.n_links = 4;
                e.links[0] = 0, e.links[1] = (int16_t)id, e.links[2] = 2, e.links[3] = 0;
                if (e.colour & ENT_COLOUR_OPEN) {
                    e.colour = (int16_t)(e.colour & ~ENT_COLOUR_OPEN);
                    e.ints[4] = 0;
                }
                ent_add(1, 1, &e);
            }
        }
        if (sys_go_on) {
            drw_header[DRW_HDR_LAST_ID] = id;
            for (EntityNode* n : ed_selection(1, OWNER_ATTACH)) {
                ent_redraw(n);
                // Saved before the tuple goes on, so that undo brings back the entity without this
                // link.
                ent_undo_save(n);
                append_tuple(n, id);
                ent_undo_stamp_created(n);
            }
            drw_modified = 1;
            continue;
        }
        // Left with Esc: nothing of this pass stays.
        for (size_t j = 0; j < records.size(); j++) scr_mark_delete(MARK_ATTR + (int)j);
        // Gathered first, because deleting during the walk would change the list under the
        // iterator.
        std::vector<EntityNode*> made;
        EntityNode* n = nullptr;
        while (getb6(&n, newest, OWNER_ATTACH_NEW)) made.push_back(n);
        for (EntityNode* e : made) ent_delete(e, 1, 1);
        ent_unselect_repaint();
        return;
    }
}

void ed_rebind_attributes()
{
    clear_flag_marks();
    for (;;) {
        // An entity with fewer than ASOC_TUPLE link words cannot hold a whole tuple; it gets mark
        // A, and the others lose it, before asoc_mark runs.
        for (EntityNode* n = ent_list_head; n; n = n->older) {
            if (n->n_links >= ASOC_TUPLE) n->state = (uint16_t)(n->state & ~ENT_ASOC_MARK_A);
            else n->state = (uint16_t)(n->state | ENT_ASOC_MARK_A);
        }
        asoc_mark(1);
        asoc_view_active = 1;
        int kept_options = inp_sel_options;
        ent_sel_kinds = 0xFF;
        ent_sel_scope = 0;
        inp_sel_options = 2;
        sys_go_on = 1;
        int id = inp_select_entities(msg_text(MSG(2530)));
        inp_sel_options = kept_options;
        ent_sel_kinds = 0;
        ent_true_colour = 1;
        asoc_mark(2);
        if (!sys_go_on) break;
        if (id < 0 || ent_selected_count <= 0) {
            ent_unselect_repaint();
            continue;
        }
        ++ent_undo_step;
        if (ent_redo_count) ent_undo_branch();
        // Copied to a vector because the selection is dropped before the new set is asked for.
        // Attribute texts keep their tuple throughout; the other entities lose theirs for now, and
        // ENT_ASOC_MARK_B remembers the whole set in case no new one is given.
        std::vector<EntityNode*> old = ed_selection(0, OWNER_REBIND);
        for (EntityNode* n : old) {
            n->flags = (int16_t)(n->flags | OLD_BINDING);
            if (is_attr(n)) scr_cache_drop(n);
            else asoc_links_drop_id(id, n);
            n->state = (uint16_t)(n->state | ENT_ASOC_MARK_B);
        }
        ent_unselect_all();
        ed_select(MSG(2495), KINDS_BOUND, 0);
        ent_true_colour = 1;
        if (sys_go_on && ent_selected_count > 0) {
            for (EntityNode* n : ed_selection(1, OWNER_REBIND_NEW)) {
                if (is_attr(n)) {
                    // An attribute text stays only in its own binding.
                    if (n->flags & OLD_BINDING) {
                        // Taking the bit off keeps this text out of the deletion below.
                        n->flags = (int16_t)(n->flags & ~OLD_BINDING);
                        n->state = (uint16_t)(n->state & ~ENT_ASOC_MARK_B);
                    }
                    ent_draw_visible(n);
                    continue;
                }
                ent_redraw(n);
                if (n->flags & OLD_BINDING) {
                    // Chosen again: the tuple dropped above returns, so the binding is unchanged
                    // and no undo copy is made.
                    append_tuple(n, id);
                    n->flags = (int16_t)(n->flags & ~OLD_BINDING);
                } else {
                    ent_undo_save(n);
                    append_tuple(n, id);
                    ent_undo_stamp_created(n);
                }
            }
            std::vector<EntityNode*> left;
            for (EntityNode* n = ent_list_head; n; n = n->older)
                if (n->flags & OLD_BINDING) left.push_back(n);
            for (EntityNode* n : left) {
                n->flags = (int16_t)(n->flags & ~OLD_BINDING);
                if (is_attr(n)) {
                    // Deleted at this step: undo brings it back bound.
                    ent_delete(n, 1, 0);
                    continue;
                }
                // The tuple is already gone at this point. It is put back just so that the undo
                // copy contains it, and then dropped again; otherwise undo would restore the
                // entity unbound.
                append_tuple(n, id);
                ent_undo_save(n);
                asoc_links_drop_id(id, n);
                ent_undo_stamp_created(n);
            }
            drw_modified = 1;
        } else {
            ent_unselect_repaint();
            // No new set was given, so the old binding is restored: entities get their tuple back,
            // while texts still have theirs and are just drawn.
            for (EntityNode* n = ent_list_head; n; n = n->older) {
                if (!(n->state & ENT_ASOC_MARK_B)) continue;
                if (is_attr(n)) {
                    ent_draw_visible(n);
                } else {
                    ent_redraw(n);
                    append_tuple(n, id);
                }
                n->flags = (int16_t)(n->flags & ~OLD_BINDING);
            }
        }
        for (EntityNode* n = ent_list_head; n; n = n->older) n->state = (uint16_t)(n->state & ~ENT_ASOC_MARK_B);
        // A step back returns to the choice of a binding instead of leaving the command.
        if (inp_back && !inp_break) {
            sys_go_on = 1, inp_back = 0;
            continue;
        }
        if (!sys_go_on) break;
    }
    clear_flag_marks();
}
