#include "model2d/ent_undo.h"

#include <vector>

#include "core/msg_catalog.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"

enum { OWNER_SAVE_RUN = 201 };

int ent_undo_branch()
{
    int32_t p = ent_undo_pos;
    int32_t step = ent_undo_step;
    ent_undo_pos = ent_undo_step;
    ent_redo_count = 0;
    for (EntityNode* n = ent_list_head; n; n = n->older)
        if (n->deleted_step > p) n->deleted_step = -1;
    for (EntityNode* n = ent_undo_head; n;) {
        EntityNode* older = n->older;
        if (n->created_step >= p) {
            ent_list_unlink(n);
            ent_node_free(n);
        } else if (n->deleted_step >= p) {
            n->deleted_step = -1;
        }
        n = older;
    }
    ent_undo_step = ent_undo_pos = step + 1;
    return ent_undo_pos;
}

EntityNode* ent_undo_copy(EntityNode* node)
{
    EntityNode* c = ent_node_copy(node);
    c->deleted_step = ent_undo_step;
    ent_list_push(ENT_LIST_UNDO, c);
    return c;
}

void ent_undo_save(EntityNode* node)
{
    if (!node) return;
    if (ent_redo_count) ent_undo_branch();
    if (ent_is_head(node) && ent_int(node, 1) != 0) {
        EntityNode* m = node;
        while (getb4(1, &m, OWNER_SAVE_RUN)) ent_undo_copy(m);
        return;
    }
    ent_undo_copy(node);
}

void ent_undo_record_change(EntityNode* node, const EntityRecord* old)
{
    if (!node || !old) return;
    if (ent_redo_count) ent_undo_branch();
    EntityNode* c = ent_undo_copy(node);
    // Only head fields changed: the data (and its counts) are the node's.
    ent_copy_head(c, old);
    node->created_step = ent_undo_step;
    node->deleted_step = -1;
}

static int stamped(const EntityNode* n, int32_t i) { return n->created_step == i || n->deleted_step == i; }

static int open_head_kind(const EntityNode* n)
{
    if (!(n->colour & ENT_COLOUR_OPEN)) return 0;
    return n->type == ENT_BLOCK ? 1 : (n->type == ENT_GROUP ? 2 : 0);
}

// One scan of both lists for step i: the versions that leave the entity
// list and those that come back, newest first, each with its transient
// mark; the marks of the others are cleared.  Also the open block or group
// head among the entities that stay (the one nearest the tail).
static std::vector<EntityNode*> leaving, returning;
static EntityNode* staying_open;

static void mark_step(int32_t i)
{
    leaving.clear();
    returning.clear();
    staying_open = nullptr;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (stamped(n, i)) {
            n->state |= ENT_OUT_MARK;
            leaving.push_back(n);
        } else {
            if (n->state & ENT_OUT_MARK) n->state &= (uint16_t)~ENT_OUT_MARK;
            if (open_head_kind(n)) staying_open = n;
        }
    }
    for (EntityNode* n = ent_undo_head; n; n = n->older) {
        if (stamped(n, i)) {
            n->state |= ENT_BACK_MARK;
            returning.push_back(n);
        } else if (n->state & ENT_BACK_MARK) {
            n->state &= (uint16_t)~ENT_BACK_MARK;
        }
    }
}

namespace {

// The canvas box of an image that was erased.
struct Erased {
    int16_t x0, y0, x1, y1;
};

// Erasing an image also erases the pixels it shared with other entities (the
// lines of a hatch end on its boundary): every entity on the screen whose
// image meets an erased box is drawn again from its cache.
void redraw_under(const std::vector<Erased>& erased)
{
    if (erased.empty()) return;
    for (EntityNode* e = ent_list_tail; e; e = e->newer) {
        if (ent_is_head(e) || !(e->state & ENT_ON_SCREEN)) continue;
        for (const Erased& b : erased) {
            if (e->px_box[2] < b.x0 || e->px_box[0] > b.x1 || e->px_box[3] < b.y0 || e->px_box[1] > b.y1) continue;
            scr_cache_replay(SCR_REPLAY_OWN, e);
            break;
        }
    }
}

}  // namespace

void ent_undo_redo(int redo)
{
    if (ent_host.view_3d && ent_host.view_3d()) {
        if (ent_host.undo_3d) ent_host.undo_3d(redo);
        else ent_message(redo ? MSG(2818) : MSG(2817), 1);   // an empty 3D journal
        return;
    }
    int32_t i = ent_redo_count ? ent_undo_pos : ent_undo_step;
    if (redo) i++;
    for (;;) {
        if (!redo && i < 1) {
            ent_message(MSG(2817), 1);
            return;
        }
        if (redo && i > ent_undo_step) {
            ent_message(MSG(2818), 1);
            return;
        }
        mark_step(i);
        if (!leaving.empty() || !returning.empty()) break;
        i += redo ? 1 : -1;
    }
    ent_undo_moves++;
    ent_undo_pos = i;

    // Versions of the step leave the entity list, newest first ...
    std::vector<Erased> erased;
    for (EntityNode* n : leaving) {
        if (n->state & ENT_ON_SCREEN) {
            if (!ent_is_head(n)) erased.push_back({n->px_box[0], n->px_box[1], n->px_box[2], n->px_box[3]});
            scr_cache_drop(n);
        }
        n->state = 0;
        ent_list_unlink(n);
        ent_list_push(ENT_LIST_UNDO, n);
    }
    // ... and the others come back, drawn in their own colours.
    uint8_t kept_colour = ent_true_colour;
    ent_true_colour = 1;
    for (EntityNode* n : returning) {
        n->state &= (uint16_t)~ENT_BACK_MARK;
        ent_list_unlink(n);
        ent_list_push(ENT_LIST_MAIN, n);
        ent_draw_visible(n);
    }
    ent_true_colour = kept_colour;
    redraw_under(erased);

    // Undo and redo also step into and out of editing a block or group: the
    // open head nearest the tail wins, and the entities that came back lie
    // nearer the head than those that stayed, the first of them deepest.
    EntityNode* open = staying_open;
    for (size_t k = 0; !open && k < returning.size(); k++)
        if (open_head_kind(returning[k])) open = returning[k];
    blk_open_kind = open ? open_head_kind(open) : 0;
    blk_open_head = open;
    if (!redo) ent_undo_pos--;
    ent_redo_count = ent_undo_step - ent_undo_pos;
    if (ent_redo_count < 0) ent_redo_count = 0;
    drw_modified = 1;
}
