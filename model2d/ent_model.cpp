/*
 * Carries an edit of existing entities from marking to commit or cancel, and resets, empties or
 * releases the model. Marking can put a copy of each affected entity on the pending list, joined
 * to its original by twin links; ent_pending_finish then either writes the copies back or files
 * them as one undo step. After a cancel the copies stay listed until ent_pending_clear takes them
 * off. Clearing and release reach the layers above through the ent_host hooks, each of which may
 * be null.
 */
#include "model2d/ent_model.h"

#include <cstdio>
#include <cstdlib>

#include "core/con_menus.h"
#include "core/con_tables.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "model2d/asoc_groups.h"
#include "model2d/asoc_params.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_batch.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_font.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"

EntityNode* ent_pending_head;
EntityNode* ent_pending_tail;

enum { MARK_KEEP_FIRST = 1024, MARK_KEEP_LAST = 4096 };

// ---- pending edits ------------------------------------------------------------

void ent_pending_copy(EntityNode* node)
{
    if (!node) return;
    EntityNode* c = ent_node_copy(node);
    c->state = (uint16_t)(node->state & ~(ENT_ON_SCREEN | ENT_SELECTED));
    ent_undo_stamp_deleted(c);
    ent_set_twin(c, node);
    ent_set_twin(node, c);
    ent_list_push(ENT_LIST_PENDING, c);
}

static void include(EntityNode* n, int copy)
{
    // An entity can be reached both by its own selection and through its run; a second copy would
    // replace the twin link to the first.
    if (n->pending & ENT_PEND_INCLUDED) return;
    if (copy) ent_pending_copy(n);
    n->pending |= ENT_PEND_INCLUDED;
}

void ent_pending_mark_one(EntityNode* node, int copy)
{
    if (!node) return;
    int member = (node->type & (ENT_BLOCK_MEMBER | ENT_GROUP_MEMBER)) != 0;
    int code = node->type & ENT_TYPE_MASK;
    if (member && code != ENT_BLOCK && code != ENT_GROUP) {
        // A plain member brings in its whole run: newer leads to the head, then i from 0 to m
        // covers the head and its m members, 4 nodes for m = 3. A head passed in directly includes
        // only itself.
        EntityNode* head = node->newer;
        while (head && !ent_is_head(head)) head = head->newer;
        if (head) {
            head->pending |= ENT_PEND_CHOSEN;
            int m = ent_int(head, 1);
            EntityNode* n = head;
            for (int i = 0; i <= m && n; i++, n = n->older) include(n, copy);
            return;
        }
    }
    include(node, copy);
}

void ent_pending_mark(int copy)
{
    for (EntityNode* n = ent_list_head; n; n = n->older)
        n->pending &= (uint8_t)~(ENT_PEND_BIT1 | ENT_PEND_INCLUDED | ENT_PEND_CHOSEN);
    for (EntityNode* n = ent_list_head; n; n = n->older)
        if ((n->state & ENT_SELECTED) && !(n->pending & ENT_PEND_INCLUDED)) ent_pending_mark_one(n, copy);
    // After this pass CHOSEN marks the selected entities and the heads of runs entered through a
    // member, while INCLUDED also covers the other members of those runs.
    for (EntityNode* n = ent_list_head; n; n = n->older)
        if (n->state & ENT_SELECTED) n->pending |= ENT_PEND_CHOSEN;
}

void ent_pending_finish(int mode)
{
    // Cancel: each original gets back the content and state saved in its copy. That state was
    // stored without the on-screen and selected bits. Every other mode commits.
    if (mode == -1) {
        static EntityRecord work;
        for (EntityNode* c = ent_pending_head; c; c = c->older) {
            EntityNode* e = ent_twin(c);
            if (!e) continue;
            ent_get(&work, c);
            ent_put(&work, e);
            ent_set_twin(e, nullptr);
            e->state = c->state;
            e->pending &= (uint8_t)~(ENT_PEND_BIT1 | ENT_PEND_INCLUDED | ENT_PEND_CHOSEN);
            if (!ent_is_head(e)) ent_draw_cache(e);
        }
        return;
    }
    if (ent_redo_count) ent_undo_branch();
    for (EntityNode* c = ent_pending_head; c; c = c->older) c->pending |= ENT_PEND_INCLUDED;
    // One step for the whole edit, however many copies it has.
    ent_undo_step++;
    for (EntityNode* c = ent_pending_tail; c;) {
        // Read first, because moving the copy to the undo list changes its links.
        EntityNode* newer = c->newer;
        if (c->pending & ENT_PEND_INCLUDED) {
            c->pending &= (uint8_t)~(ENT_PEND_BIT1 | ENT_PEND_INCLUDED);
            scr_cache_free_words(c);
            c->state = 0;
            ent_list_unlink(c);
            ent_undo_stamp_deleted(c);
            ent_list_push(ENT_LIST_UNDO, c);
            // The copy with the old content is stamped deleted and the live entity created, so the
            // edit is recorded as a replacement.
            if (EntityNode* e = ent_twin(c)) {
                ent_undo_stamp_created(e);
                ent_set_twin(e, nullptr);
            }
            ent_set_twin(c, nullptr);
        }
        c = newer;
    }
    drw_modified = 1;
}

void ent_pending_clear(int free_copies)
{
    EntityNode* c = ent_pending_head;
    while (c) {
        EntityNode* older = c->older;
        EntityNode* t = ent_twin(c);
        // The original is read here, so it must still exist. Its link is cleared only if it still
        // points to this copy, not to a later one.
        if (t && ent_twin(t) == c) ent_set_twin(t, nullptr);
        c->older = c->newer = nullptr;
        c->list = ENT_LIST_NONE;
        if (free_copies) ent_node_free(c);
        c = older;
    }
    ent_pending_head = ent_pending_tail = nullptr;
}

// ---- reference lists ------------------------------------------------------------

void ent_reflist_push(EntityRefList** first, EntityRefList** last, EntityNode* node)
{
    EntityRefList* r = (EntityRefList*)std::calloc(1, sizeof(EntityRefList));
    if (!r) ent_out_of_memory();
    r->node = node;
    r->next = *first;
    if (*first) (*first)->prev = r;
    *first = r;
    if (!*last) *last = r;
}

void ent_reflist_free(EntityRefList* first)
{
    // Frees the cells and their data but not the entities they refer to; the caller's first and
    // last pointers are stale afterwards.
    while (first) {
        EntityRefList* next = first->next;
        std::free(first->data);
        std::free(first);
        first = next;
    }
}

// ---- reset, clear and release -----------------------------------------------------

void drw_reset_transient()
{
    // 1. The input, tracking and dialog state of the layers above, the
    // recorder's word count, batching and every walk left open by a command
    // that ended early (Esc, a refused store).
    if (ent_host.reset_transient) ent_host.reset_transient();
    scr_cache_len = 0;
    if (scr_batching) scr_batch_end(1);
    ent_iter_reset_all();
    // 2.
    if (ent_selected_count) ent_unselect_all();
    // 3.
    scr_mark_free_outside(MARK_KEEP_FIRST, MARK_KEEP_LAST);
    // 4.
    if (ent_host.close_dialogs) ent_host.close_dialogs();
    // 6.
    scr_cache_shrink_buffer();
}

static void free_list(EntityNode** head, EntityNode** tail)
{
    EntityNode* n = *head;
    while (n) {
        EntityNode* older = n->older;
        ent_node_free(n);
        n = older;
    }
    *head = *tail = nullptr;
}

void drw_clear_model(int flags)
{
    // Flag 8 clears 2D only and 0x10 3D only, with 8 winning if both are set. Neither clears both
    // and also resets the undo counters and the open block. Any further bit calls clear_area: the
    // value 1 from drw_release_all does all of this.
    int clear_2d = (flags & 8) || !(flags & 0x10);
    int clear_3d = !(flags & 8);
    if (clear_2d) {
        scr_pick_index_clear();
        free_list(&ent_list_head, &ent_list_tail);
        free_list(&ent_undo_head, &ent_undo_tail);
        ent_undo_journal_empty();
        // Nothing can stay selected, and no walk may go on over freed nodes.
        ent_selected_count = 0;
        ent_iter_reset_all();
    }
    if (clear_3d && ent_host.clear_3d) ent_host.clear_3d();
    if (!(flags & 8) && !(flags & 0x10)) {
        asoc_groups_free();
        ent_undo_step = 0;
        ent_undo_moves = 0;
        blk_open_kind = 0;
        blk_open_head = nullptr;
        ent_redo_count = 0;
        ent_undo_pos = 0;
    }
    if (clear_2d) scr_set_draw_mode(1);
    if ((flags & ~0x18) && ent_host.clear_area) ent_host.clear_area();
}

void drw_release_all(int keep_settings)
{
    // Settings are written first, before anything is torn down.
    if (!keep_settings) con_write_system();
    if (ent_host.close_symbols) ent_host.close_symbols();
    drw_clear_model(1);
    if (ent_host.release_ui) ent_host.release_ui();
    if (ent_host.release_above) ent_host.release_above();
    std::free(scr_font_buf);
    scr_font_buf = nullptr;
    scr_font_size = 0;
    scr_font_current = 0;
    scr_font_forget();
    std::free(msg_text_buf);
    std::free(msg_offsets);
    msg_text_buf = nullptr;
    msg_offsets = nullptr;
    msg_count = 0;
    std::free(cmd_table);
    cmd_table = nullptr;
    cmd_count = 0;
    // menu_area may be the same block as the 2D or 3D area, so that pointer is dropped before the
    // block is freed and can't be left dangling.
    if (menu_area == menu_area_2d) menu_area_2d = nullptr;
    if (menu_area == menu_area_3d) menu_area_3d = nullptr;
    std::free(menu_area);
    menu_area = nullptr;
    menu_area_size = 0;
    scr_cache_release_buffer();
    std::fflush(stdout);
    // The log is closed last, so that the steps above can still write to it.
    if (sys_error_log) std::fclose(sys_error_log);
    sys_error_log = nullptr;
}
