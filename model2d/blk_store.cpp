/*
 * Keeps blocks and groups in order within the entity list, where a head is followed by its
 * members: the next older entities, as many as its integer 1 says, nested heads and their members
 * included. The code computes a head's box and marks its members, dissolves a run, chains lines
 * and arcs into a group, repairs counts and member bits, and reads quantities. blk_check_repair
 * ties much of this together: it mends block runs, then group runs, and has blk_compute_bbox redo
 * the heads, which dissolves a run that still does not hold.
 */
#include "model2d/blk_store.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_output.h"
#include "model2d/view_cmds.h"

namespace {

enum { OWNER_CHAIN_SEL = 311, OWNER_CHAIN_GROUP = 312 };
enum { FLAG_REMOVE = 0x200 };

int low7(const EntityNode* n) { return n->type & ENT_TYPE_MASK; }

// An index past the entity's integers is ignored, though the drawing counts as modified all the
// same. The value is narrowed to 16 bits.
void set_int(EntityNode* n, int index, int value)
{
    if (index < n->n_ints) ent_data(n)[index] = (int16_t)value;
    drw_modified = 1;
}

}  // namespace

// True only when no type bit but the hidden one is added to the code. A head carrying member bits
// lies inside another run and does not end it.
int blk_is_top_head(const EntityNode* n)
{
    int t = n->type & ~ENT_HIDDEN;
    return t == ENT_BLOCK || t == ENT_GROUP;
}

// ---- the head's box -------------------------------------------------------------

int blk_compute_bbox(EntityNode* head)
{
    // Returns 0 with the box set, 1 when the list or another top head cuts the run short, 2 when
    // an entity lacks its member bits during loading. After 1 or 2 the head has been dissolved,
    // and the caller must not go on using it.
    int n = ent_int(head, 1);
    if (n < 1) {
        head->box[0] = head->box[2] = ent_real(head, 0);
        head->box[1] = head->box[3] = ent_real(head, 1);
        return 0;
    }
    EntityNode* m = head->older;
    if (!m || blk_is_top_head(m)) {
        blk_dissolve(head);
        return 1;
    }
    int bits = low7(head) == ENT_BLOCK ? BLK_MEMBER_BITS : GRP_MEMBER_BITS;
    // Starts inside out, so the first known box replaces it. If no member contributes, it stays
    // that way and reads as not known by the test in the loop.
    double box[4] = {1e38, 1e38, -1e38, -1e38};
    for (int i = 0; i < n; i++, m = m->older) {
        if (!m || blk_is_top_head(m)) {
            blk_dissolve(head);
            return 1;
        }
        // Missing member bits count as an error only while loading; at other times the lines below
        // simply set them.
        if (drw_loading && !(m->type & (ENT_BLOCK_MEMBER | ENT_GROUP_MEMBER))) {
            blk_dissolve(head);
            return 2;
        }
        m->type = (int16_t)(m->type | bits);
        m->kind_mask |= bits;
        int t = low7(m);
        // A nested head adds nothing itself: its members belong to this run too and come up in
        // their turn.
        if (t == ENT_BLOCK || t == ENT_GROUP) continue;
        // An attribute that is not shown must not widen the box.
        if (t == ENT_ATTRIBUTE && ent_int(m, 4) == 0) continue;
        if (m->box[0] > m->box[2] || m->box[1] > m->box[3]) continue;   // not known
        if (m->box[0] < box[0]) box[0] = m->box[0];
        if (m->box[1] < box[1]) box[1] = m->box[1];
        if (m->box[2] > box[2]) box[2] = m->box[2];
        if (m->box[3] > box[3]) box[3] = m->box[3];
    }
    std::memcpy(head->box, box, sizeof box);
    return 0;
}

// Removes the head together with the attributes and nested block heads of its run; the other
// members stay in the drawing as free entities and are drawn anew. A head without members is left
// alone.
void blk_dissolve(EntityNode* head)
{
    int n = ent_int(head, 1);
    if (n < 1) return;
    // Fetched before the head is deleted, as its link cannot be relied on afterwards; next in the
    // loop serves the same purpose.
    EntityNode* m = head->older;
    ent_delete(head, 1, 1);
    for (int i = 0; i < n && m; i++) {
        // The count may be too high, which is one reason for dissolving, so the run also ends at a
        // top head or at an entity without member bits.
        if (blk_is_top_head(m) || !(m->type & (ENT_MEMBER | ENT_BLOCK_MEMBER))) break;
        EntityNode* next = m->older;
        int t = low7(m);
        if (t == ENT_BLOCK || t == ENT_ATTRIBUTE) {
            ent_delete(m, 1, 1);
        } else {
            m->type = (int16_t)(m->type & ~(ENT_MEMBER | ENT_GROUP_MEMBER | ENT_BLOCK_MEMBER));
            m->kind_mask &= ~0x5800;
            scr_cache_drop(m);
            // Set to 0 for this one redraw only, then put back.
            uint8_t keep = ent_true_colour;
            ent_true_colour = 0;
            ent_draw_cache(m);
            ent_true_colour = keep;
        }
        m = next;
    }
    drw_modified = 1;
}

// ---- the group chain ------------------------------------------------------------

namespace {

// A line or arc with its end points. These keep the stored direction even when the chain runs
// through the element backwards; only kind records that.
struct Element {
    EntityRecord rec;
    double sx, sy, ex, ey;
    int order;      // 0 not taken
    int kind;       // 0 line, 2 arc; +1 reversed
};

// Compares squares, which saves the root; a distance equal to the tolerance still counts as near.
bool near_pt(double x0, double y0, double x1, double y1)
{
    double dx = x0 - x1, dy = y0 - y1;
    return dx * dx + dy * dy <= geo_tol_point * geo_tol_point;
}

// Takes lines and arcs and ignores everything else. The copy loses its links and all type bits
// above the code, so the chained entities start without old member bits.
void add_element(std::vector<Element>& els, const EntityRecord& src, int split)
{
    EntityRecord r = src;
    r.colour = (int16_t)(r.colour & ~ENT_COLOUR_OPEN);
    r.flags = (int16_t)(r.flags & 0xFF);
    r.n_links = 0;
    int t = r.type & ENT_TYPE_MASK;
    r.type = (int16_t)t;
    // A line of 4 points becomes 3 lines of two points, the middle one taking reals 2 to 5. The
    // inner call passes split 0 and so goes no deeper.
    if (t == ENT_LINE && split && r.ints[0] > 2 && r.ints[1] == 0) {
        int np = r.ints[0];
        for (int i = 0; i + 1 < np; i++) {
            EntityRecord s = r;
            s.n_ints = 2;
            s.ints[0] = 2;
            s.ints[1] = 0;
            s.n_reals = 4;
            for (int k = 0; k < 4; k++) s.reals[k] = r.reals[2 * i + k];
            add_element(els, s, 0);
        }
        return;
    }
    Element e{};
    e.rec = r;
    if (t == ENT_LINE) {
        int np = r.ints[0];
        if (np < 1) return;
        e.sx = r.reals[0];
        e.sy = r.reals[1];
        e.ex = r.reals[2 * np - 2];
        e.ey = r.reals[2 * np - 1];
        e.kind = 0;
    } else if (t == ENT_ARC) {
        // Brings the arc to a positive radius by swapping its angles, before the end points are
        // worked out from them.
        if (e.rec.reals[2] < 0) {
            e.rec.reals[2] = -e.rec.reals[2];
            std::swap(e.rec.reals[3], e.rec.reals[4]);
        }
        const double* a = e.rec.reals;
        const double d = 3.14159265358979323846 / 180.0;
        e.sx = a[0] + a[2] * std::cos(a[3] * d);
        e.sy = a[1] + a[2] * std::sin(a[3] * d);
        e.ex = a[0] + a[2] * std::cos(a[4] * d);
        e.ey = a[1] + a[2] * std::sin(a[4] * d);
        e.kind = 2;
    } else {
        return;
    }
    els.push_back(e);
}

// Orders the elements from (x, y); 1 when every element was taken.
int chain_from(std::vector<Element>& els, double x, double y, double* end_x, double* end_y)
{
    // From the current point the first free element starting there is taken; only if there is
    // none, one that ends there, reversed. A choice is never undone, so at a fork the order of els
    // decides. On entry each order must be 0 and bit 0 of each kind clear.
    int taken = 0, n = (int)els.size();
    while (taken < n) {
        int found = -1;
        for (int i = 0; i < n && found < 0; i++)
            if (!els[i].order && near_pt(els[i].sx, els[i].sy, x, y)) found = i;
        if (found >= 0) {
            els[found].order = ++taken;
            x = els[found].ex;
            y = els[found].ey;
            continue;
        }
        for (int i = 0; i < n && found < 0; i++)
            if (!els[i].order && near_pt(els[i].ex, els[i].ey, x, y)) found = i;
        // A dead end: the point reached is still handed back, and blk_chain_group can start again
        // from it.
        if (found < 0) break;
        els[found].order = ++taken;
        els[found].kind++;
        x = els[found].sx;
        y = els[found].sy;
    }
    *end_x = x;
    *end_y = y;
    return taken == n;
}

}  // namespace

// Mode 0 finds its own start; other modes start at the head's reals 0 and 1. Mode 2 also splits
// lines of several points and fills the head without adding it. Nothing is added to the drawing
// before the chain is complete, so a failure leaves no partial group.
int blk_chain_group(EntityRecord* head, int points, int mode)
{
    std::vector<Element> els;
    EntityNode* s = nullptr;
    while (sctmp(0, &s, OWNER_CHAIN_SEL)) {
        if (s->type == ENT_GROUP) {
            EntityNode* m = s;
            while (getb3(0, &m, OWNER_CHAIN_GROUP)) {
                EntityRecord r;
                ent_get(&r, m);
                add_element(els, r, mode == 2);
            }
            continue;
        }
        EntityRecord r;
        ent_get(&r, s);
        add_element(els, r, mode == 2);
    }
    // The oldest entity first: the chain then follows the drawing's order.
    std::vector<Element> rev(els.rbegin(), els.rend());
    els.swap(rev);
    if (els.empty()) {
        sys_go_on = 0;
        con_error = 1;
        return 0;
    }
    double x = mode ? head->reals[0] : els[0].sx, y = mode ? head->reals[1] : els[0].sy;
    double ex = 0, ey = 0;
    int ok = chain_from(els, x, y, &ex, &ey);
    // The first element may lie in the middle of an open chain. With (1,0)-(2,0) and (0,0)-(1,0)
    // the first try stops at (2,0); the second starts there and takes both reversed, ending at
    // (0,0). Orders and reversal bits must be cleared in between.
    if (!ok && mode == 0) {
        for (Element& e : els) {
            e.order = 0;
            e.kind &= ~1;
        }
        x = ex;
        y = ey;
        ok = chain_from(els, x, y, &ex, &ey);
    }
    if (!ok) {
        sys_go_on = 0;
        con_error = 1;
        return 0;
    }
    int n = (int)els.size();
    // Pointers into els, which must not grow from here on. A complete chain has the orders 1 to n
    // once each, so every place is filled.
    std::vector<Element*> chain(n);
    for (Element& e : els) chain[e.order - 1] = &e;
    for (Element* e : chain) {
        EntityRecord r = e->rec;
        if (e->kind == 1) {
            int np = r.ints[0];
            // Reads from e->rec and writes to r, so no point is overwritten before it has been
            // used.
            for (int i = 0; i < np; i++) {
                r.reals[2 * i] = e->rec.reals[2 * (np - 1 - i)];
                r.reals[2 * i + 1] = e->rec.reals[2 * (np - 1 - i) + 1];
            }
        } else if (e->kind == 3) {
            // The counterpart of the step in add_element: a reversed arc is stored with a negative
            // radius and swapped angles.
            r.reals[2] = -r.reals[2];
            std::swap(r.reals[3], r.reals[4]);
        }
        ent_add(0, 1, &r);
    }
    double bx = x, by = y;
    if (mode == 0) {
        // Without a start point the first element's start is the base.
        bx = (chain[0]->kind & 1) ? chain[0]->ex : chain[0]->sx;
        by = (chain[0]->kind & 1) ? chain[0]->ey : chain[0]->sy;
    }
    int nr = 0;
    head->reals[nr++] = bx;
    head->reals[nr++] = by;
    int np = 1;
    // With 3 elements the base, 3 starts and the end make np = 5 points, and the two closing
    // values bring n_reals to 12. Without points, or with too many elements, only the base is
    // kept: np = 1 and 4 reals.
    if (points && n < BLK_GROUP_POINTS_MAX) {
        for (Element* e : chain) {
            head->reals[nr++] = (e->kind & 1) ? e->ex : e->sx;
            head->reals[nr++] = (e->kind & 1) ? e->ey : e->sy;
        }
        head->reals[nr++] = ex;
        head->reals[nr++] = ey;
        np = n + 2;
    }
    head->reals[nr++] = 0.0;
    head->reals[nr++] = 1.0;
    head->n_reals = (int16_t)nr;
    if (head->n_ints < 8) head->n_ints = 8;
    head->ints[0] = (int16_t)np;
    head->ints[1] = (int16_t)n;
    head->n_links = 0;
    // Added after its elements, because a head's members are the entities older than it.
    if (mode != 2) ent_add(0, 1, head);
    return 1;
}

// ---- check and repair -----------------------------------------------------------

namespace {

// remaining counts the entities left in the run, including the one being visited; a new entry
// therefore starts at its member count plus one.
struct OpenHead {
    EntityNode* head;
    int remaining;
};

// A head whose only member is going would be left empty, so it goes too. Working outwards, the
// first head with at least 2 members ends the search, since it keeps something.
void mark_enclosing(std::vector<OpenHead>& stack, int level)
{
    for (int i = level; i >= 0; i--) {
        EntityNode* h = stack[i].head;
        if (ent_int(h, 1) >= 2) break;
        h->flags = (int16_t)(h->flags | FLAG_REMOVE);
    }
}

void delete_marked()
{
    for (EntityNode* n = ent_list_head; n;) {
        EntityNode* next = n->older;
        if (n->flags & FLAG_REMOVE) ent_delete(n, 1, 1);
        n = next;
    }
}

void drop_undo_history()
{
    // Relies on ent_list_unlink to move ent_undo_head on; the node is freed only after it is out
    // of the list.
    while (ent_undo_head) {
        EntityNode* n = ent_undo_head;
        ent_list_unlink(n);
        ent_node_free(n);
    }
    ent_undo_step = ent_undo_pos = ent_redo_count = ent_undo_moves = 0;
    blk_open_kind = 0;
    blk_open_head = nullptr;
}

// Handles one kind of head, keeping the open runs on a stack with the outermost at index 0. total
// must be the length of the list, as it limits how far a count may reach. problems collects bits:
// 1 and 2 for too large a count in an inner or outermost head, 4 for an unmarked entity inside a
// run, 16 for member bits outside one, 32 for a nested head outside one.
void repair_pass(int head_code, int member_bit, int total, int* problems, int* repaired)
{
    std::vector<OpenHead> stack;
    int pending = 0;
    int left = total;
    for (EntityNode* e = ent_list_head; e;) {
        EntityNode* next = e->older;
        int was_open = !stack.empty();
        EntityNode* outermost = was_open ? stack[0].head : nullptr;
        if ((e->type | ENT_HIDDEN) == (head_code | ENT_HIDDEN)) {
            int claim = ent_int(e, 1) + 1;
            // A run may reach neither past the list's end nor past any run around it. A head with
            // 5 members claims 6 places; with room for 4 its count becomes 3.
            int room = left;
            for (const OpenHead& o : stack)
                if (o.remaining < room) room = o.remaining;
            if (claim > room) {
                claim = room;
                // There is room for the head alone, so it would have no members and is marked for
                // removal.
                if (room < 2) {
                    e->flags = (int16_t)(e->flags | FLAG_REMOVE);
                    if (!stack.empty()) mark_enclosing(stack, (int)stack.size() - 1);
                    claim = 1;
                    pending = 1;
                }
                set_int(e, 1, claim - 1);
                *problems |= stack.empty() ? 2 : 1;
            }
            stack.push_back({e, claim});
            if (!was_open) outermost = e;
        } else if (stack.empty() && low7(e) == head_code) {
            *problems |= 32;
            // The head carries further type bits but stands in no open run. next was read
            // beforehand, so the walk goes on.
            ent_delete(e, 1, 1);
            e = nullptr;
        } else if (!stack.empty() && !(e->type & member_bit)) {
            for (int i = 0; i < (int)stack.size(); i++) {
                EntityNode* h = stack[i].head;
                // A head with 5 members has remaining 3 when its third member is visited, so its
                // count becomes 5 - 3 + 1 = 3. Setting remaining to 1 closes the run after this
                // entity.
                int count = ent_int(h, 1) - stack[i].remaining + 1;
                stack[i].remaining = 1;
                if (count < 1) {
                    h->flags = (int16_t)(h->flags | FLAG_REMOVE);
                    if (i > 0) mark_enclosing(stack, i - 1);
                    count = 0;
                    pending = 1;
                }
                set_int(h, 1, count);
            }
            // The run now ends with this entity: it becomes the last member.
            e->type = (int16_t)(e->type | ENT_MEMBER | member_bit);
            e->kind_mask |= ENT_MEMBER | member_bit;
            *problems |= 4;
        } else if (stack.empty() && (e->type & member_bit)) {
            e->type = (int16_t)(e->type & ~(member_bit | ENT_MEMBER));
            e->kind_mask &= ~(member_bit | ENT_MEMBER);
            // Other entities live on without the bits, but an attribute outside a run is marked
            // for removal.
            if ((e->type & 0xFF) == ENT_ATTRIBUTE) {
                e->flags = (int16_t)(e->flags | FLAG_REMOVE);
                pending = 1;
            }
            *problems |= 16;
        }
        left--;
        int open_now = !stack.empty();
        // Each open run counts this entity, because a head's count includes the members of the
        // heads nested in it.
        for (OpenHead& o : stack) o.remaining--;
        while (!stack.empty() && stack.back().remaining <= 0) stack.pop_back();
        // Deleting waits until the outermost run is closed, since the stack holds pointers to its
        // heads. An outermost head that is itself to be removed is dropped first, so that the
        // recount does not touch it.
        if (open_now && stack.empty() && *problems) {
            if (outermost && (outermost->flags & FLAG_REMOVE)) outermost = nullptr;
            if (pending) delete_marked();
            *repaired = 1;
            if (head_code == ENT_BLOCK && outermost) blk_recount_attrs(outermost);
        }
        if (stack.empty()) pending = 0;
        e = next;
    }
}

}  // namespace

// Writes to integer 2 of the head and of each block nested in it the number of its own attributes.
// Each attribute counts for the innermost open block: an outer block with one attribute and a
// nested block with another both get 1.
void blk_recount_attrs(EntityNode* head)
{
    struct Level {
        EntityNode* head;
        int remaining, count;
    };
    std::vector<Level> levels;
    for (EntityNode* m = head; m; m = m->older) {
        if (low7(m) == ENT_BLOCK) levels.push_back({m, ent_int(m, 1) + 1, 0});
        else if (low7(m) == ENT_ATTRIBUTE && !levels.empty()) levels.back().count++;
        for (Level& l : levels) l.remaining--;
        while (!levels.empty() && levels.back().remaining <= 0) {
            set_int(levels.back().head, 2, levels.back().count);
            levels.pop_back();
        }
        if (levels.empty()) break;
    }
    // Blocks still open when the list ends get the count reached so far.
    for (Level& l : levels) set_int(l.head, 2, l.count);
}

int blk_check_repair()
{
    int total = 0;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        // delete_marked removes whatever carries this flag, so old settings have to be cleared
        // first.
        n->flags = (int16_t)(n->flags & ~FLAG_REMOVE);
        total++;
    }
    int problems = 0, repaired = 0;
    repair_pass(ENT_BLOCK, ENT_BLOCK_MEMBER, total, &problems, &repaired);
    // Counted again, as the block pass may have deleted entities.
    total = 0;
    for (EntityNode* n = ent_list_head; n; n = n->older) total++;
    repair_pass(ENT_GROUP, ENT_GROUP_MEMBER, total, &problems, &repaired);
    // Removals still marked (a stray attribute outside every run) go now.
    delete_marked();
    if (problems) {
        std::string text = msg_text(MSG(5341));
        const int bits[5] = {1, 2, 4, 16, 32};
        // The bits found are listed by value: problems 5 adds " 1 4" to the message.
        for (int b : bits)
            if (problems & b) text += " " + std::to_string(b);
        if (ent_host.message) ent_host.message(text.c_str(), 0);
        repaired = 1;
    }
    if (repaired) {
        sys_go_on = 1;
        if (view_host.prompt_print) view_host.prompt_print(msg_text(MSG(5339)));
        // Every head gets its box and member bits again, oldest first, as a
        // drawing being read does; the undo history does not survive.
        std::vector<EntityNode*> heads;
        for (EntityNode* n = ent_list_tail; n; n = n->newer)
            if (ent_is_head(n)) heads.push_back(n);
        uint8_t loading = drw_loading;
        // Makes blk_compute_bbox dissolve a run whose entities lack member bits instead of setting
        // the bits itself.
        drw_loading = 1;
        // Dissolving removes only the head and entities older than it, which this order has
        // already passed, so no later pointer in heads is affected.
        for (EntityNode* h : heads) blk_compute_bbox(h);
        drw_loading = loading;
        drop_undo_history();
        drw_modified = 1;
        view_redraw();
    }
    return problems;
}

// ---- quantities -----------------------------------------------------------------

namespace {

// May return 0 or less; blk_quantity raises that to 1. A real is cut towards zero, 2.9 to 2, and a
// text gives its leading integer, so "12 pcs" is 12 and "abc" is 0.
int attr_quantity(const EntityNode* a)
{
    int kind = ent_int(a, 5);
    int q = 0;
    if ((kind & 7) == 0) {
        q = ent_int(a, 6);
    } else if ((kind & 7) == 1) {
        q = a->n_reals > 0 ? (int)std::trunc(ent_real(a, a->n_reals - 1)) : 0;
    } else {
        char buf[ENT_MAX_TEXT + 1];
        ent_text_first(buf, a);
        if (std::sscanf(buf, "%d", &q) != 1) q = 0;
    }
    return q;
}

bool is_attr(const EntityNode* n) { return (n->type & 0x3F) == ENT_ATTRIBUTE; }

}  // namespace

// Mode 0 looks among the head's own members, any other mode in the whole list for the newest match
// with link_id, ignoring head. Without a quantity attribute, or with a null head in mode 0, the
// answer is 1.
int blk_quantity(int mode, int link_id, EntityNode* head)
{
    const EntityNode* found = nullptr;
    if (mode == 0) {
        for (EntityNode* m = head ? head->older : nullptr; m && (m->type & ENT_MEMBER) && !found;) {
            int t = low7(m);
            if (t == ENT_BLOCK || t == ENT_GROUP) {
                // Steps over the nested head and its whole run, so a quantity belonging to a
                // nested block is not taken for this one.
                int skip = ent_int(m, 1);
                m = m->older;
                for (int i = 0; i < skip && m; i++) m = m->older;
                continue;
            }
            if (is_attr(m) && (ent_int(m, 5) & 0x200)) found = m;
            m = m->older;
        }
    } else {
        for (EntityNode* m = ent_list_head; m && !found; m = m->older)
            if (is_attr(m) && m->n_links >= 4 && ent_links(m)[1] == link_id && (ent_int(m, 5) & 0x200))
                found = m;
    }
    int q = found ? attr_quantity(found) : 1;
    return q < 1 ? 1 : q;
}
