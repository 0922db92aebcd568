/*
 * Hands out entities of the linked list one per call, so a command can loop over the selection, a
 * window, a link id, a block's run or a stretch of the list. Each walk lives in its own slot of
 * ent_iter_state: a call checks the caller, starts the walk if the slot is free, then yields a
 * node or clears the slot. ent_list_head is the newest entity, older leads away from it, and a
 * head is followed by its members. A loop left early keeps its slot taken until ent_iter_reset_all
 * runs.
 */
#include "model2d/ent_iter.h"

#include <cstdio>

#include "core/con_reader.h"
#include "core/sys_start.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"

EntIterState ent_iter_state;
uint8_t ent_sel_members;
int32_t ent_sel_scope;
int32_t ent_sel_kinds;
uint8_t ent_sel_hidden;
int32_t inp_region_mode;

static char iter_message[64];

// Another call site may not continue an unfinished walk.
static void check_owner(EntIterSlot* s, const char* name, int owner)
{
    // Owner 0 marks a free slot, so no caller may pass 0 as its id: the slot would look free at
    // the next call and the walk would start over.
    if (s->owner != 0 && s->owner != owner) {
        std::snprintf(iter_message, sizeof iter_message, " - %s %d %d", name, (int)s->owner, owner);
        sys_fatal_exit(iter_message, 1);
    }
}

static int end_walk(EntIterSlot* s)
{
    *s = {};
    return 0;
}

static int end_walk_active(EntIterSlot* s)
{
    *s = {};
    ent_walk_active = 0;
    return 0;
}

void ent_iter_reset_all()
{
    ent_iter_state = {};
    ent_walk_active = 0;
}

static int selected(const EntityNode* n) { return (n->state & ENT_SELECTED) != 0; }

static int sctmp_walk(EntIterSlot* s, int unselect, EntityNode** out, int owner, int skip_members)
{
    if (!s->owner) {
        s->owner = owner;
        s->cursor = ent_list_head;
        // With members skipped this count is only an upper bound. If a block, its 3 members and a
        // line are selected it is 5; returning the block and the line leaves 3, and the end of the
        // list closes the walk.
        s->remaining = ent_selected_count;
    }
    if (s->remaining <= 0) return end_walk(s);
    while (EntityNode* n = s->cursor) {
        // Behind a selected head the cursor jumps over the whole run of members, so a block or
        // group comes out once.
        if (selected(n) && skip_members && !ent_sel_members) {
            EntityNode* c = n->older;
            while (c && (c->type & ENT_MEMBER)) c = c->older;
            s->cursor = c;
        } else {
            s->cursor = n->older;
        }
        if (!selected(n)) continue;
        if (unselect) {
            n->state &= (uint16_t)~ENT_SELECTED;
            n->sel_tag = 0;
            if (ent_selected_count > 0) ent_selected_count--;
        }
        if (s->remaining > 0) s->remaining--;
        *out = n;
        return 1;
    }
    return end_walk(s);
}

int sctmp(int unselect, EntityNode** out, int owner)
{
    check_owner(&ent_iter_state.sctmp, "sctmp", owner);
    return sctmp_walk(&ent_iter_state.sctmp, unselect, out, owner, 1);
}

int sctmp_all(int unselect, EntityNode** out, int owner)
{
    check_owner(&ent_iter_state.sctmp_all, "sctmp", owner);
    return sctmp_walk(&ent_iter_state.sctmp_all, unselect, out, owner, 0);
}

// ---- srd ------------------------------------------------------------------------

static int top_head(const EntityNode* n) { return n->type == ENT_BLOCK || n->type == ENT_GROUP; }

static EntityNode* srd_next(EntityNode* n)
{
    EntityNode* c = n->older;
    // With 0x400 heads are stepped over and members come out singly; without it a run is
    // represented by its head alone.
    if (ent_sel_scope & 0x400) {
        while (c && top_head(c)) c = c->older;
    } else {
        while (c && (c->type & ENT_MEMBER)) c = c->older;
    }
    return c;
}

static int kind_enabled(int t)
{
    // Indexed by entity type: ent_sel_kinds 0x5 takes types 1 (0x1) and 3 (0x4). A type whose
    // entry is 0 can't be enabled by any filter.
    static const int32_t bits[14] = {0, 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0, 0, 0x800, 0x1000, 0};
    if (t == ENT_BLOCK && (ent_sel_scope & 0x400)) return 1;
    if (t < 1 || t > 12) return 0;
    return (ent_sel_kinds & bits[t]) != 0;
}

// Whether the node's drawing puts any point inside r.
static int probe(EntityNode* n, const double* r)
{
    // The window takes the place of the view while the entity is drawn with output off, so the
    // drawing code itself reports a hit. Both globals must be put back before returning, or later
    // drawing would be clipped to the window or lost.
    ViewWindow kept = view_canvas;
    view_canvas = {r[0], r[1], r[2], r[3]};
    scr_draw_real = 0;
    scr_probe_hit = 0;
    ent_draw_node(n, 0);
    scr_draw_real = 1;
    view_canvas = kept;
    return scr_probe_hit;
}

static int box_inside(const double* b, const double* r)
{
    return b[0] > r[0] && b[1] > r[1] && b[2] < r[2] && b[3] < r[3];
}

static int boxes_disjoint(const double* b, const double* r)
{
    // Boxes that merely touch are not disjoint, and box_inside is strict too, so an entity on the
    // window's border is decided by the probe in modes 2 and 4.
    return b[0] > r[2] || b[1] > r[3] || b[2] < r[0] || b[3] < r[1];
}

static int region_taken(EntityNode* n, const double* r)
{
    const double* b = n->box;
    switch (inp_region_mode) {
    case 1: return box_inside(b, r);
    case 2:
        if (box_inside(b, r)) return 1;
        return !boxes_disjoint(b, r) && probe(n, r);
    case 3:
        if (boxes_disjoint(b, r) || (b[0] < r[0] && b[1] < r[1]) || (b[2] > r[2] && b[3] > r[3])) return 1;
        return !box_inside(b, r) && probe(n, r);
    case 4:
        // For an ordinary box this is the exact opposite of mode 2: an entity is taken by one of
        // the two modes and refused by the other.
        if (boxes_disjoint(b, r)) return 1;
        return !box_inside(b, r) && !probe(n, r);
    default: return 0;
    }
}

int srd(int heads, int filter_mode, const double* rect, EntityNode** out, int owner)
{
    EntIterSlot* s = &ent_iter_state.srd;
    check_owner(s, "srd", owner);
    if (!s->owner) {
        s->owner = owner;
        s->started = 0;
        s->cursor = nullptr;
    }
    for (;;) {
        EntityNode* n;
        if (!s->started) {
            s->started = 1;
            n = ent_list_head;
            if (n && (ent_sel_scope & 0x400) && (n->type & ENT_TYPE_MASK) == ENT_BLOCK) {
                n = n->older;
                while (n && top_head(n)) n = n->older;
            }
        } else {
            n = s->cursor ? srd_next(s->cursor) : nullptr;
        }
        // Stored before the tests, so that a refused node still moves the walk on; continue would
        // otherwise test the same node forever.
        s->cursor = n;
        if (!n) return end_walk(s);
        if ((n->type & ENT_HIDDEN) && !ent_sel_hidden) continue;
        int t = (ent_sel_scope & 0x400) ? (n->type & ENT_TYPE_MASK) : n->type;
        if (filter_mode == 2 && !kind_enabled(t)) continue;
        if ((n->type & ENT_MEMBER) && !(ent_sel_scope & 0x400)) continue;
        if (blk_open_kind && n == blk_open_head) continue;
        // This test may draw the entity, so it comes after the cheap flag and kind tests.
        if (!region_taken(n, rect)) continue;
        int low = n->type & 0xFF;
        if (!heads && (low == ENT_BLOCK || low == ENT_GROUP)) continue;
        *out = n;
        return 1;
    }
}

// ---- link and list walks ----------------------------------------------------------

static int has_link(const EntityNode* n, int id)
{
    const int16_t* l = (const int16_t*)(ent_data_bytes(n) + 2 * ent_links_off(n));
    // Links are groups of four 16-bit words with the id in the second. With n_links 8 the ids are
    // l[1] and l[5]; an incomplete group at the end is not read.
    for (int k = 0; k + 3 < n->n_links; k += 4)
        if (l[k + 1] == id) return 1;
    return 0;
}

static EntityNode* next_top_level(EntityNode* n)
{
    while (n && (n->type & ENT_MEMBER)) n = n->older;
    return n;
}

// The next top-level entity of a walk over the entity list, or null when
// the walk is over (its owner cleared).
static EntityNode* next_of_walk(EntIterSlot* s, const char* name, int owner)
{
    check_owner(s, name, owner);
    if (!s->owner) {
        s->owner = owner;
        s->cursor = next_top_level(ent_list_head);
    }
    EntityNode* n = s->cursor;
    if (!n) {
        end_walk(s);
        return nullptr;
    }
    s->cursor = next_top_level(n->older);
    return n;
}

int getbas(int link_id, EntityNode** out, int owner)
{
    // The out pointer is written for each node examined, so after a 0 it may hold an entity
    // without the link.
    while (EntityNode* n = next_of_walk(&ent_iter_state.getbas, "getbas", owner)) {
        *out = n;
        if (has_link(n, link_id)) return 1;
    }
    return 0;
}

int getb1(int heads, EntityNode** out, int owner)
{
    while (EntityNode* n = next_of_walk(&ent_iter_state.getb1, "getb1", owner)) {
        if (!heads && top_head(n)) continue;
        *out = n;
        return 1;
    }
    return 0;
}

int getb2(int direction, EntityNode** out, int owner)
{
    EntIterSlot* s = &ent_iter_state.getb2;
    // Comes before the owner check, so any call site may abandon the walk.
    if (direction == -1) return end_walk_active(s);
    check_owner(s, "getb2", owner);
    EntityNode* n;
    if (!s->owner) {
        s->owner = owner;
        // In this slot remaining holds the direction, not a count.
        s->remaining = direction;
        ent_walk_active = 1;
        n = direction ? ent_list_head : ent_list_tail;
    } else {
        if (s->last) return end_walk_active(s);
        n = s->cursor ? (s->remaining ? s->cursor->older : s->cursor->newer) : nullptr;
    }
    s->cursor = n;
    if (!n) return end_walk_active(s);
    // Once the far end of the list has been reached the next call stops, even if entities have
    // been added beyond it meanwhile.
    if (s->started && n == (s->remaining ? ent_list_tail : ent_list_head)) s->last = 1;
    s->started = 1;
    *out = n;
    return 1;
}

static int member_count(const EntityNode* head) { return ent_int(head, 1); }

// A walk over a block or group run, started on its head: the head's member
// count of members (and the head itself with head_flag), from the last
// member towards the head (getb3) or from the head towards the last member
// (getb4).
static int run_walk(EntIterSlot* s, const char* name, int head_flag, EntityNode** node, int owner, int from_last)
{
    check_owner(s, name, owner);
    if (!s->owner) {
        EntityNode* head = node ? *node : nullptr;
        if (!head) return 0;
        s->owner = owner;
        int m = member_count(head);
        // With 3 members and head_flag 1 this is 4: getb3 yields members 3, 2, 1 and the head,
        // getb4 the same nodes in reverse. With head_flag 0 it is 3 and the head is left out. The
        // node pointer is read as the head only on the first call.
        s->remaining = m + (head_flag ? 1 : 0);
        EntityNode* c = head;
        if (from_last) {
            for (int i = 0; i < m && c->older; i++) c = c->older;
        } else if (!head_flag && m > 0) {
            c = head->older;
        }
        s->cursor = c;
    }
    if (s->remaining <= 0 || !s->cursor) return end_walk(s);
    EntityNode* n = s->cursor;
    s->cursor = from_last ? n->newer : n->older;
    s->remaining--;
    *node = n;
    return 1;
}

int getb3(int head_flag, EntityNode** node, int owner)
{
    return run_walk(&ent_iter_state.getb3, "getb3", head_flag, node, owner, 1);
}

int getb4(int head_flag, EntityNode** node, int owner)
{
    return run_walk(&ent_iter_state.getb4, "getb4", head_flag, node, owner, 0);
}

int getb44(EntityNode** node, int owner)
{
    EntIterSlot* s = &ent_iter_state.getb44;
    if (!sys_go_on) return end_walk(s);
    check_owner(s, "getb44", owner);
    if (!s->owner) {
        EntityNode* head = node ? *node : nullptr;
        if (!head) return 0;
        s->owner = owner;
        s->remaining = ent_int(head, 2);
        s->cursor = s->remaining > 0 ? head->older : head;
    }
    if (s->remaining <= 0) return end_walk(s);
    while (EntityNode* n = s->cursor) {
        // The attribute count normally ends the walk; this check keeps a count that is too high
        // from running into the entities after the block.
        if (!(n->type & ENT_MEMBER)) break;
        s->cursor = n->older;
        if ((n->type & 0xFF) != ENT_ATTRIBUTE) continue;
        s->remaining--;
        *node = n;
        return 1;
    }
    return end_walk(s);
}

static int walk_to_stop(EntIterSlot* s, const char* name, EntityNode** node, EntityNode* stop, int owner,
                        int write_end)
{
    if (!node) {
        ent_walk_active = 0;
        return 0;
    }
    check_owner(s, name, owner);
    if (!s->owner) {
        s->owner = owner;
        s->cursor = *node;
        ent_walk_active = 1;
    }
    EntityNode* n = s->cursor;
    // The stop node itself is not returned, and a null stop walks to the end of the list. getb6
    // also leaves the caller's pointer on the node where the walk ended, or null.
    if (!n || n == stop) {
        if (write_end) *node = n;
        return end_walk_active(s);
    }
    s->cursor = n->older;
    *node = n;
    return 1;
}

int getb5(EntityNode** node, EntityNode* stop, int owner)
{
    return walk_to_stop(&ent_iter_state.getb5, "getb5", node, stop, owner, 0);
}

int getb6(EntityNode** node, EntityNode* stop, int owner)
{
    return walk_to_stop(&ent_iter_state.getb6, "getb6", node, stop, owner, 1);
}
