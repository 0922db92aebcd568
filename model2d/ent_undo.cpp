#include "model2d/ent_undo.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/msg_catalog.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"

enum { OWNER_SAVE_RUN = 201 };

// ---- the versions of each step ------------------------------------------------
//
// Every stamp goes through ent_undo_stamp_created, ent_undo_stamp_deleted or
// ent_undo_note, which keep, per step, the nodes stamped with it: undo and
// redo then touch the versions of the step they move, not the drawing.  A
// step of more than STEP_NODES_MOST versions (a drawing stored in one step)
// is found by a scan of both lists instead, as is every step before the
// journal was last reset (the lists exchanged whole).  A node noted may have
// been freed or stamped anew since: it counts for a step only while it is in
// the entity or undo list with that step as one of its stamps (a freed node
// stays in its slab until the store is empty, when the journal empties too).
namespace {

enum { STEP_NODES_MOST = 16384 };

struct StepNodes {
    std::vector<EntityNode*> nodes;
    bool scan = false;   // too many: the step is found by a scan
};

std::unordered_map<int32_t, StepNodes> journal;
int32_t journal_from = 1;   // steps below it are found by a scan
int32_t cached_step = -1;
StepNodes* cached;

StepNodes* step_nodes(int32_t step, bool make)
{
    if (step == cached_step && cached) return cached;
    auto it = journal.find(step);
    if (it == journal.end()) {
        if (!make) return nullptr;
        it = journal.emplace(step, StepNodes()).first;
    }
    cached_step = step;
    cached = &it->second;
    return cached;
}

}  // namespace

void ent_undo_note(EntityNode* n, int32_t step)
{
    if (!n || step < journal_from) return;
    StepNodes* s = step_nodes(step, true);
    if (s->scan) return;
    if (s->nodes.size() >= STEP_NODES_MOST) {
        s->scan = true;
        std::vector<EntityNode*>().swap(s->nodes);
        return;
    }
    s->nodes.push_back(n);
}

void ent_undo_stamp_created(EntityNode* n)
{
    if (!n) return;
    n->created_step = ent_undo_step;
    n->deleted_step = -1;
    ent_undo_note(n, ent_undo_step);
}

void ent_undo_stamp_deleted(EntityNode* n)
{
    if (!n) return;
    n->deleted_step = ent_undo_step;
    ent_undo_note(n, ent_undo_step);
}

void ent_undo_journal_reset()
{
    journal.clear();
    cached = nullptr;
    cached_step = -1;
    journal_from = ent_undo_step + 1;
}

void ent_undo_journal_empty()
{
    journal.clear();
    cached = nullptr;
    cached_step = -1;
    journal_from = 1;
}

static int stamped(const EntityNode* n, int32_t i) { return n->created_step == i || n->deleted_step == i; }

// The nodes of the lists stamped with step i, each once; false when the step
// must be found by a scan.
static bool step_versions(int32_t i, std::vector<EntityNode*>* out)
{
    out->clear();
    if (i < journal_from) return false;
    StepNodes* s = step_nodes(i, false);
    if (!s) return true;
    if (s->scan) return false;
    for (EntityNode* n : s->nodes)
        if ((n->list == ENT_LIST_MAIN || n->list == ENT_LIST_UNDO) && stamped(n, i)) out->push_back(n);
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
    // What is no longer stamped with the step goes from its note.
    s->nodes.assign(out->begin(), out->end());
    return true;
}

int ent_undo_branch()
{
    int32_t p = ent_undo_pos;
    int32_t step = ent_undo_step;
    ent_undo_pos = ent_undo_step;
    ent_redo_count = 0;
    auto mend = [p](EntityNode* n) {
        if (n->list == ENT_LIST_MAIN) {
            if (n->deleted_step > p) n->deleted_step = -1;
        } else if (n->created_step >= p) {
            ent_list_unlink(n);
            ent_node_free(n);
        } else if (n->deleted_step >= p) {
            n->deleted_step = -1;
        }
    };
    // The versions stamped with step p or later, from the notes of those
    // steps when every one has them.
    std::vector<EntityNode*> versions, some;
    bool noted = true;
    for (int32_t k = p; noted && k <= step; k++) {
        noted = step_versions(k, &some);
        versions.insert(versions.end(), some.begin(), some.end());
    }
    if (noted) {
        std::sort(versions.begin(), versions.end());
        versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
        for (EntityNode* n : versions) mend(n);
    } else {
        for (EntityNode* n = ent_list_head; n; n = n->older) mend(n);
        for (EntityNode* n = ent_undo_head; n;) {
            EntityNode* older = n->older;
            mend(n);
            n = older;
        }
    }
    for (int32_t k = p; k <= step; k++) step_versions(k, &some);   // drops what is no longer stamped
    ent_undo_step = ent_undo_pos = step + 1;
    return ent_undo_pos;
}

EntityNode* ent_undo_copy(EntityNode* node)
{
    EntityNode* c = ent_node_copy(node);
    ent_undo_stamp_deleted(c);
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
    ent_undo_stamp_created(node);
}

static int open_head_kind(const EntityNode* n)
{
    if (!(n->colour & ENT_COLOUR_OPEN)) return 0;
    return n->type == ENT_BLOCK ? 1 : (n->type == ENT_GROUP ? 2 : 0);
}

// The versions of step i that leave the entity list and those that come
// back, newest first, each with its transient mark (no other node carries
// one outside an undo or redo); also the open block or group head among
// the entities that stay (the one nearest the tail).  The noted versions of
// the step stand for a scan of both lists where the journal has them; the
// open head is looked for only while a block or group is open for editing
// (only the editing commands give a head the open mark, and closing takes
// it away again).
static std::vector<EntityNode*> leaving, returning;
static EntityNode* staying_open;

static void scan_step(int32_t i)
{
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

static void mark_step(int32_t i)
{
    leaving.clear();
    returning.clear();
    staying_open = nullptr;
    static std::vector<EntityNode*> versions;
    if (!step_versions(i, &versions)) {
        scan_step(i);
        return;
    }
    for (EntityNode* n : versions) {
        if (n->list == ENT_LIST_MAIN) {
            n->state |= ENT_OUT_MARK;
            leaving.push_back(n);
        } else {
            n->state |= ENT_BACK_MARK;
            returning.push_back(n);
        }
    }
    // Both lists are in the order of their links at the head, newest first.
    auto newer_first = [](const EntityNode* a, const EntityNode* b) { return a->order > b->order; };
    std::sort(leaving.begin(), leaving.end(), newer_first);
    std::sort(returning.begin(), returning.end(), newer_first);
    if (blk_open_kind || blk_open_head)
        for (EntityNode* n = ent_list_head; n; n = n->older)
            if (!(n->state & ENT_OUT_MARK) && open_head_kind(n)) staying_open = n;
}

namespace {

// The canvas box of an image that was erased.
struct Erased {
    int16_t x0, y0, x1, y1;
};

// Erasing an image also erases the pixels it shared with other entities (the
// lines of a hatch end on its boundary): every entity on the screen whose
// image meets an erased box is drawn again from its cache, oldest first.
// The pick index finds them near the boxes; a list walk where it cannot.
void redraw_under(const std::vector<Erased>& erased)
{
    if (erased.empty()) return;
    auto meets = [&](const EntityNode* e) {
        if (ent_is_head(e) || !(e->state & ENT_ON_SCREEN)) return false;
        for (const Erased& b : erased)
            if (!(e->px_box[2] < b.x0 || e->px_box[0] > b.x1 || e->px_box[3] < b.y0 || e->px_box[1] > b.y1)) return true;
        return false;
    };
    static std::vector<EntityNode*> under, some;
    under.clear();
    bool indexed = erased.size() <= 64;
    for (size_t k = 0; indexed && k < erased.size(); k++) {
        const int16_t box[4] = {erased[k].x0, erased[k].y0, erased[k].x1, erased[k].y1};
        indexed = scr_cache_meeting(box, &some);
        under.insert(under.end(), some.begin(), some.end());
    }
    if (indexed) {
        std::sort(under.begin(), under.end(), [](const EntityNode* a, const EntityNode* b) { return a->order < b->order; });
        under.erase(std::unique(under.begin(), under.end()), under.end());
        under.erase(std::remove_if(under.begin(), under.end(), [&](const EntityNode* e) { return !meets(e); }), under.end());
    } else {
        under.clear();
        for (EntityNode* e = ent_list_tail; e; e = e->newer)
            if (meets(e)) under.push_back(e);
    }
    for (EntityNode* e : under) scr_cache_replay(SCR_REPLAY_OWN, e);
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
