/*
 * Makes blocks and groups from a selection, and opens and closes them for editing in place. A
 * block is stored as copies of the selected entities, then its attributes, then its head, so the
 * members lie on the older side of the head, which holds their count; the selected entities are
 * deleted only afterwards. A group is chained by blk_chain_group from a start point instead.
 * Opening strips the member bits and marks the entities as open; closing preselects these and
 * builds a new run from the final selection. blk_open_kind and blk_open_head carry the state from
 * opening to closing.
 */
#include "draft2d/edit/blk_make_cmd.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/blk_attrs.h"
#include "draft2d/edit/ed_block_texts.h"
#include "draft2d/edit/ed_select.h"
#include "model2d/asoc_links.h"
#include "model2d/blk_export.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

using namespace ed_input;

namespace {

// Reference point markers count up from MARK_REF, and attribute markers begin at 32600, which
// leaves 32501 to 32599 for the points. FLAG_CLOSING marks what was open when a closing began;
// FLAG_WAS_OPEN notes the open flag while a group is being chained.
enum {
    MARK_BASE = 32500,
    MARK_REF = 32501,
    OWNER_SEL = 13101,
    OWNER_COPY = 13102,
    OWNER_OPEN = 13201,
    OWNER_CLOSE = 13202,
    OWNER_CLOSE_RUN = 13203,
    KINDS_BLOCK = 0x587F,
    KINDS_GROUP = 0x5006,
    FLAG_CLOSING = 0x400,
    FLAG_WAS_OPEN = 0x200,
    COLOUR_REF_POINT = 65,
};

const double PI = 3.14159265358979323846;

bool any_visible()
{
    for (EntityNode* n = ent_list_head; n; n = n->older)
        if (!(n->type & ENT_HIDDEN)) return true;
    return false;
}

int low(const EntityNode* n) { return n->type & ENT_TYPE_MASK; }

// Callers pass the whole type word, so an entity that carries a member or hidden bit does not
// match.
bool plain_kind(int type)
{
    return type == ENT_LINE || type == ENT_ARC || type == ENT_SYMBOL || type == ENT_ARROW || type == ENT_HATCH ||
           type == ENT_TEXT;
}

// A record copied for a new block: no links, the given level.
void copy_record(EntityRecord* r, const EntityNode* n, int level)
{
    ent_get(r, n);
    r->n_links = 0;
    r->level = (int16_t)level;
    r->flags = (int16_t)(r->flags & ~((int)ENT_FLAG_OPEN_EDIT | FLAG_CLOSING | FLAG_WAS_OPEN));
    // Only the low byte of the colour is taken over, less the open bit, so that the marks of an
    // open edit do not pass into the new block.
    r->colour = (int16_t)(r->colour & 0xFF & ~ENT_COLOUR_OPEN);
}

// A selected block or group copied member by member, its head last with
// the nested bit; the number of entities stored.
int copy_run(EntityNode* head, int level, int owner)
{
    static EntityRecord r;
    int count = 0;
    EntityNode* m = head;
    while (getb3(1, &m, owner)) {
        copy_record(&r, m, level);
        // The nested head counts like its members: a block of 3 members adds 4 to the count of the
        // block around it. open_block relies on this when it counts back.
        if (m == head) r.type = (int16_t)(r.type | ENT_NESTED_HEAD);
        if (ent_add(0, 1, &r) == 0) count++;
    }
    return count;
}

// Callers pass the number of points with the base point included, one more than the markers set
// from MARK_REF on. With 0 only the base marker goes.
void clear_ref_marks(int n)
{
    scr_mark_delete(MARK_BASE);
    for (int i = 0; i < n; i++) scr_mark_delete(MARK_REF + i);
}

// Entities stored after stop are deleted for good.
void drop_newer(EntityNode* stop)
{
    while (ent_list_head && ent_list_head != stop) ent_delete(ent_list_head, 1, 1);
}

// The text holds two zero-terminated strings, the value and then the attribute's name. With "12",
// zero, "PART", zero, n_text is 8, the first string ends at 2 and the name starts at 3. Without a
// second string the result is empty.
std::string rec_name(const EntityRecord& e)
{
    int a = (int)strnlen(e.text, (size_t)e.n_text);
    if (a + 1 >= e.n_text) return "";
    return std::string(e.text + a + 1);
}

// What blk_make_cmd does next: begin again at the base or start point, ask for the selection
// again, or leave. A stored block or group also gives NEXT_START, so the command repeats.
enum Next { NEXT_START, NEXT_SELECT, NEXT_END };

// The block from the selection: members, attributes and the head.
Next store_block(const std::vector<double>& typed, const BlkAttrDef* defs, int n_defs, const char* name_attr)
{
    std::vector<EntityNode*> sel = ed_selection(1, OWNER_SEL);
    // The newest entity before anything is stored; on cancel drop_newer deletes back to it, which
    // removes the copies made so far.
    EntityNode* stop = ent_list_head;
    const int level = drw_header[1];
    // Points found in the selection go into this copy, so a second try at selecting starts from
    // the typed points alone.
    std::vector<double> pts = typed;
    int members = 0, attrs = 0;
    static EntityRecord r;
    for (EntityNode* n : sel) {
        if (low(n) == ENT_POINT && !(n->type & ENT_MEMBER)) {
            // Selected points become reference points after the typed ones.
            if ((int)pts.size() / 2 <= BLK_MAX_REF_POINTS) {
                pts.push_back(ent_real(n, 0));
                pts.push_back(ent_real(n, 1));
            }
            continue;
        }
        if (ent_is_head(n)) {
            members += copy_run(n, level, OWNER_COPY);
            continue;
        }
        if (!plain_kind(n->type)) continue;
        copy_record(&r, n, level);
        if (ent_add(0, 1, &r) == 0) members++;
    }
    std::vector<EntityRecord> records;
    std::vector<uint8_t> values;
    // The copies are already stored at this point. Hidden attributes are stacked from the base
    // point, the first typed pair.
    int rc = blk_ask_attr_values(msg_text(MSG(4)), &records, defs, n_defs, &values, BLK_ASK_NAME_HEAD, typed[0],
                                 typed[1]);
    // The markers go whether or not the input was confirmed, since the records are either stored
    // as entities below or dropped.
    for (size_t i = 0; i < records.size(); i++) scr_mark_delete(BLK_ATTR_MARK + (int)i);
    // Only 2 confirms the attributes. Otherwise the selected entities, still in place, are
    // redrawn, and a step back returns to the selection.
    if (rc != 2) {
        drop_newer(stop);
        for (EntityNode* n : sel) ent_redraw(n);
        return stepped_back() ? NEXT_SELECT : NEXT_END;
    }
    sys_go_on = 1;
    std::string name;
    for (EntityRecord& a : records) {
        a.n_links = 0;
        if (a.colour & ENT_COLOUR_OPEN) {
            a.colour = (int16_t)(a.colour & ~ENT_COLOUR_OPEN);
            a.ints[4] = 0;
        }
        // The value of this attribute becomes the name of the block; it is not stored as a member.
        if (rec_name(a) == name_attr) {
            name = std::string(a.text);
            continue;
        }
        a.type = ENT_ATTRIBUTE;
        // An attribute counts in both numbers: 5 plain entities and 2 attributes give 7 members
        // and 2 attributes.
        if (ent_add(1, 1, &a) == 0) members++, attrs++;
    }
    EntityRecord head;
    std::memset(&head, 0, sizeof head);
    head.type = ENT_BLOCK;
    head.colour = 1, head.line_type = 1;
    head.level = (int16_t)level;
    head.n_ints = 8;
    // ints[0] counts the points with the base point. A base point and two reference points give 3
    // here and 8 reals: three pairs, then 0.0 and 1.0.
    head.ints[0] = (int16_t)(pts.size() / 2);
    head.ints[1] = (int16_t)members;
    head.ints[2] = (int16_t)attrs;
    // The name is cut at 80 bytes; n_text includes the closing zero.
    int len = (int)name.size() > 80 ? 80 : (int)name.size();
    std::memcpy(head.text, name.data(), (size_t)len);
    head.text[len] = 0;
    head.n_text = (int16_t)(len + 1);
    for (double v : pts) head.reals[head.n_reals++] = v;
    head.reals[head.n_reals++] = 0.0;
    head.reals[head.n_reals++] = 1.0;
    // The head must be stored last: open_block finds the members by walking from it towards older
    // entities.
    ent_add(0, 1, &head);
    EntityNode* fresh = ent_list_head;
    for (EntityNode* n : sel) ent_delete(n, 0, 0);
    ent_draw_visible(fresh);
    return NEXT_START;
}

// The group from the selection, chained from the start point.
Next store_group(double bx, double by)
{
    char name[PROMPT_EDIT_SIZE + 2] = "", desc[PROMPT_EDIT_SIZE + 2] = "";
    int plain = 1;
    blk_read_toggled(MSG(1272), MSG(1273), name, &plain);
    // The switch key clears plain, and then a description is asked after the name.
    const int with_desc = !plain;
    if (sys_go_on && with_desc) {
        scr_prompt_clear();
        prompt_append(msg_text(MSG(1274)));
        prompt_read_text(0, desc);
    }
    if (!sys_go_on) {
        ent_unselect_repaint();
        return stepped_back() ? NEXT_SELECT : NEXT_END;
    }
    name[80] = desc[80] = 0;
    EntityRecord head;
    std::memset(&head, 0, sizeof head);
    head.type = ENT_GROUP;
    head.colour = 1, head.line_type = 1;
    head.level = (int16_t)drw_header[1];
    head.n_ints = 8;
    ed_block_set_texts(&head, name, desc);
    head.reals[0] = bx, head.reals[1] = by;
    head.n_reals = 2;
    con_error = 0;
    // Success needs both a true result and a new entity at the list head; otherwise the message is
    // shown and the selection asked again.
    EntityNode* before = ent_list_head;
    if (!blk_chain_group(&head, 1, 1) || ent_list_head == before) {
        ent_unselect_repaint();
        sys_go_on = 1;
        dlg_message(msg_text(MSG(1275)), 1);
        if (inp_break) return NEXT_END;
        // Both are reset so that the way the message was closed is not read as leaving or stepping
        // back in the next selection.
        sys_go_on = 1, inp_back = 0;
        return NEXT_SELECT;
    }
    EntityNode* fresh = ent_list_head;
    for (EntityNode* n : ed_selection(1, OWNER_SEL)) ent_delete(n, 0, 0);
    ent_draw_visible(fresh);
    return NEXT_START;
}

}  // namespace

// Members are older than their head, so the walk goes towards newer entities and ends at the first
// one without the member bit, or at the newest. Null gives null.
EntityNode* blk_run_head(EntityNode* n)
{
    while (n && (n->type & ENT_MEMBER) && n->newer) n = n->newer;
    return n;
}

// Gives the end of the entity nearest to the pick; on equal distance the first end wins. Arcs are
// read as centre, radius and two angles in degrees, everything else as a chain of points. For a
// line from (0, 0) to (10, 0) picked at (3, 1), the squared distances are 10 and 50, so (0, 0) is
// returned.
void blk_nearer_end(const EntityNode* node, double px, double py, double* x, double* y)
{
    auto d2 = [](double ax, double ay, double bx, double by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); };
    if (low(node) == ENT_ARC) {
        double cx = ent_real(node, 0), cy = ent_real(node, 1), r = std::fabs(ent_real(node, 2));
        double a0 = ent_real(node, 3) * PI / 180, a1 = ent_real(node, 4) * PI / 180;
        double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
        double x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
        bool first = d2(px, py, x0, y0) <= d2(px, py, x1, y1);
        *x = first ? x0 : x1, *y = first ? y0 : y1;
        return;
    }
    int n = ent_int(node, 0);
    // An entity that gives no usable point count has it derived from its reals, two per point.
    if (n < 2) n = node->n_reals / 2;
    // The picked segment: the one nearest to the pick.
    int best = 0;
    double best_d = 1e300;
    for (int i = 0; i + 1 < n; i++) {
        double ax = ent_real(node, 2 * i), ay = ent_real(node, 2 * i + 1);
        double bx = ent_real(node, 2 * i + 2), by = ent_real(node, 2 * i + 3);
        double vx = bx - ax, vy = by - ay, l = vx * vx + vy * vy;
        // A segment of no length would divide by zero, so its first point is used.
        double t = l > 0 ? ((px - ax) * vx + (py - ay) * vy) / l : 0;
        // Clamped to the segment: for (0, 0) to (10, 0) and a pick at (12, 3), t is 1.2 and
        // becomes 1, which gives a squared distance of 13.
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        double d = d2(px, py, ax + t * vx, ay + t * vy);
        if (d < best_d) best_d = d, best = i;
    }
    // The ends compared are those of the picked segment, so an inner corner of a chain can be the
    // result.
    double ax = ent_real(node, 2 * best), ay = ent_real(node, 2 * best + 1);
    double bx = ent_real(node, 2 * best + 2), by = ent_real(node, 2 * best + 3);
    bool first = d2(px, py, ax, ay) <= d2(px, py, bx, by);
    *x = first ? ax : bx, *y = first ? ay : by;
}

// Returns 0 when nothing was picked, and then x, y and node are left unset; callers must test the
// result before using them.
int blk_pick_end(double* x, double* y, EntityNode** node)
{
    EntityNode* n = nullptr;
    double px, py;
    if (!ed_pick(MSG(1267), KINDS_GROUP, 0, &n, &px, &py)) return 0;
    blk_nearer_end(n, px, py, x, y);
    if (n->type & ENT_MEMBER) {
        EntityNode* o = n;
        while (o && (o->type & ENT_MEMBER)) o = o->older;
        if (o) n = o;
    }
    *node = n;
    return 1;
}

// The outer loop asks for the base point and reference points of a block, or the start entity of a
// group; the inner one repeats the selection until something is stored or the user goes back or
// leaves. Points typed for a block survive a return to the selection.
void blk_make_cmd(int group)
{
    if (!any_visible()) {
        dlg_message(msg_text(MSG(6660)), 1);
        return;
    }
    static BlkAttrDef defs[127];
    int n_defs = blk_load_attr_defs(defs);
    std::string name_attr = blk_name_attr(defs, n_defs);
    for (;;) {
        double bx = 0, by = 0;
        std::vector<double> pts;
        EntityNode* start = nullptr;
        if (!group) {
            get_point(MSG(1266), 1, &bx, &by);
            if (!sys_go_on) return;
            scr_mark_box(MARK_BASE, bx, by);
            pts = {bx, by};
            bool restart = false;
            while ((int)pts.size() / 2 <= BLK_MAX_REF_POINTS) {
                double x = bx, y = by;
                inp_drag_state = 1;
                get_point(MSG(1268), 1, &x, &y);
                // Read before it is reset, because after a failed get_point the value 2 means the
                // points are finished, which is neither a step back nor an abort.
                int drag = inp_drag_state;
                inp_drag_state = 0;
                if (sys_go_on) {
                    scr_mark_plus(MARK_REF + (int)pts.size() / 2 - 1, x, y);
                    pts.push_back(x);
                    pts.push_back(y);
                    continue;
                }
                if (drag == 2) {
                    sys_go_on = 1;
                    break;
                }
                if (stepped_back()) {
                    // With only the base point left, a step back asks for the base point anew;
                    // otherwise it takes away the last reference point.
                    if (pts.size() <= 2) {
                        restart = true;
                        break;
                    }
                    pts.resize(pts.size() - 2);
                    // The size is already reduced here: going from three points to two deletes
                    // MARK_REF + 1, the marker of the second reference point.
                    scr_mark_delete(MARK_REF + (int)pts.size() / 2 - 1);
                    continue;
                }
                clear_ref_marks((int)pts.size() / 2);
                return;
            }
            if (restart) {
                clear_ref_marks(0);
                continue;
            }
        } else {
            if (!blk_pick_end(&bx, &by, &start)) return;
            ed_highlight(start, 1);
        }
        Next next = NEXT_SELECT;
        while (next == NEXT_SELECT) {
            ent_unselect_repaint();
            if (!ed_select(MSG(1269), group ? KINDS_GROUP : KINDS_BLOCK, 0x4000)) {
                next = stepped_back() ? NEXT_START : NEXT_END;
                break;
            }
            if (!group && ent_selected_count <= 0) {
                next = NEXT_START;
                break;
            }
            // The start entity must belong to the group. It is tested first, since the toggle
            // would deselect it if the user had picked it too.
            if (group && start && !(start->state & ENT_SELECTED)) ent_select_toggle(0, start, 0);
            // A new undo step is begun before anything is stored, so copies, head and deletions
            // fall into one step.
            ++ent_undo_step;
            if (ent_redo_count) ent_undo_branch();
            next = group ? store_group(bx, by) : store_block(pts, defs, n_defs, name_attr.c_str());
            drw_modified = 1;
        }
        clear_ref_marks((int)pts.size() / 2);
        // Storing the group may have deleted the start entity, so the highlight is taken off only
        // while it is still in the main list.
        if (start && start->list == ENT_LIST_MAIN) ed_highlight(start, 0);
        ent_unselect_repaint();
        if (next == NEXT_END) return;
    }
}

namespace {

// The colour bit gives the open look, and the flag is what close_cmd later searches the list for.
void mark_open(EntityNode* n)
{
    n->colour = (int16_t)(n->colour | ENT_COLOUR_OPEN);
    n->flags = (int16_t)(n->flags | ENT_FLAG_OPEN_EDIT);
    ent_undo_stamp_created(n);
}

// Walks from the head through as many older entities as its count says, turning direct members
// into top-level entities. Nested blocks keep their own members. The reference points come back as
// point entities, so they can be moved or deleted before closing.
void open_block(EntityNode* head)
{
    static EntityRecord links;
    std::memset(&links, 0, sizeof links);
    asoc_links_get(&links, head);
    int left = ent_int(head, 1);
    EntityNode* n = head->older;
    while (left > 0 && n) {
        EntityNode* next = n->older;
        left--;
        n->type = (int16_t)(n->type & ~(ENT_MEMBER | ENT_BLOCK_MEMBER));
        n->kind_mask &= ~BLK_MEMBER_BITS;
        if (low(n) == ENT_BLOCK || low(n) == ENT_GROUP) {
            // A nested block or group becomes a top-level one with its run.
            n->type = (int16_t)(n->type & ~ENT_NESTED_HEAD);
            mark_open(n);
            int inner = ent_int(n, 1);
            EntityNode* m = next;
            // The outer count includes nested runs, so left falls here as well. Of 7 members, a
            // nested block of 3 uses up 4, its head and its members, and 3 remain. These inner
            // entities keep their member bits.
            for (int i = 0; i < inner && m; i++, left--) {
                mark_open(m);
                if (!ent_is_head(m) && !(m->type & ENT_NESTED_HEAD)) ent_redraw(m);
                m = m->older;
            }
            blk_compute_bbox(n);
            next = m;
        } else {
            mark_open(n);
            if (n->type == ENT_ATTRIBUTE) {
                // Dropped from the cache before the type changes. close_block recognises the
                // attributes to store again by the open type.
                scr_cache_drop(n);
                n->type = ENT_ATTRIBUTE_OPEN;
            }
            ent_redraw(n);
        }
        n = next;
    }
    int points = ent_int(head, 0);
    // Starts at 1 because point 0 is the base point, which stays in the head's record and is read
    // from there on closing.
    for (int i = 1; i < points; i++) {
        EntityRecord p;
        std::memset(&p, 0, sizeof p);
        p.type = ENT_POINT;
        p.colour = COLOUR_REF_POINT;
        p.line_type = 1;
        p.level = head->level;
        p.flags = ENT_FLAG_OPEN_EDIT;
        p.reals[0] = ent_real(head, 2 * i), p.reals[1] = ent_real(head, 2 * i + 1);
        p.n_reals = 2;
        // The points carry the links of the head, which were read before the walk.
        p.n_links = links.n_links;
        std::memcpy(p.links, links.links, sizeof(int16_t) * (size_t)links.n_links);
        ent_add(1, 1, &p);
    }
    blk_open_kind = 1;
}

void open_group(EntityNode* head)
{
    std::vector<EntityNode*> run;
    // The run is collected first, since the loop below strips the member bits that tie it
    // together.
    EntityNode* m = head;
    while (getb3(0, &m, OWNER_OPEN)) run.push_back(m);
    for (EntityNode* n : run) {
        n->type = (int16_t)(n->type & ~(ENT_MEMBER | ENT_GROUP_MEMBER));
        n->kind_mask &= ~GRP_MEMBER_BITS;
        mark_open(n);
        ent_redraw(n);
    }
    blk_open_kind = 2;
}

void open_cmd()
{
    EntityNode* head = nullptr;
    for (;;) {
        double px, py;
        if (!ed_pick_raw(MSG(1018), 0x5800, 0x4000, &head, &px, &py)) return;
        // Only a top-level head opens: a block nested in another is opened
        // after the one around it.
        if (head->type == ENT_BLOCK || head->type == ENT_GROUP) break;
        scr_prompt_clear();
        prompt_print(msg_text(MSG(1019)));
    }
    ++ent_undo_step;
    if (ent_redo_count) ent_undo_branch();
    // Saved before the first change, so that undo can bring back the closed head.
    ent_undo_save(head);
    head->colour = (int16_t)(head->colour | ENT_COLOUR_OPEN);
    blk_open_head = head;
    const bool block = head->type == ENT_BLOCK;
    if (block) open_block(head);
    else open_group(head);
    // Cleared only now, because open_block reads the member count from the head.
    ent_data(head)[1] = 0;
    ent_undo_stamp_created(head);
    drw_modified = 1;
    dlg_message(msg_text(block ? MSG(1020) : MSG(1021)), 1);
}

// Saved as it was while open: colour bit and flag set for the copy.
void save_as_open(EntityNode* n)
{
    int16_t c = n->colour, f = n->flags;
    n->colour = (int16_t)(c | ENT_COLOUR_OPEN);
    n->flags = (int16_t)(f | ENT_FLAG_OPEN_EDIT);
    ent_undo_save(n);
    n->colour = c, n->flags = f;
}

// The block rebuilt from the selection: 0 done.
int close_block(EntityNode* old, std::vector<EntityNode*>& sel, std::vector<EntityNode*>& moved)
{
    static EntityRecord rec, r;
    ent_get(&rec, old);
    rec.colour = (int16_t)(rec.colour & ~ENT_COLOUR_OPEN);
    ent_undo_save(old);
    const int level = rec.level;
    std::vector<double> pts = {rec.reals[0], rec.reals[1]};
    int members = 0, attrs = 0;
    std::vector<EntityNode*> opened_attrs;
    for (EntityNode* n : sel) {
        if (n->type == ENT_ATTRIBUTE_OPEN) {
            opened_attrs.push_back(n);
            continue;
        }
        // close_cmd has already taken the open colour off, so an entity that was open is saved
        // with it put back; undo then returns to the open state.
        if (n->flags & ENT_FLAG_OPEN_EDIT) save_as_open(n);
        else ent_undo_save(n);
        n->flags = (int16_t)(n->flags & ~FLAG_CLOSING);
        if (n->type == ENT_POINT) {
            if ((int)pts.size() / 2 <= BLK_MAX_REF_POINTS) {
                pts.push_back(ent_real(n, 0));
                pts.push_back(ent_real(n, 1));
            }
        } else if (ent_is_head(n)) {
            members += copy_run(n, level, OWNER_CLOSE_RUN);
        } else if (plain_kind(n->type)) {
            copy_record(&r, n, level);
            if (ent_add(0, 1, &r) == 0) members++;
        }
    }
    for (EntityNode* n : opened_attrs) {
        ent_get(&r, n);
        r.flags = (int16_t)(r.flags & ~((int)ENT_FLAG_OPEN_EDIT | FLAG_CLOSING));
        r.colour = (int16_t)(r.colour & 0xFF & ~ENT_COLOUR_OPEN);
        r.type = ENT_ATTRIBUTE;
        // The open look is put back on the entity before it is deleted; the copy in r has already
        // lost it.
        n->colour = (int16_t)(n->colour | ENT_COLOUR_OPEN);
        n->flags = (int16_t)(n->flags | ENT_FLAG_OPEN_EDIT);
        ent_delete(n, 1, 0);
        moved.push_back(n);
        if (ent_add(0, 1, &r) == 0) members++, attrs++;
    }
    rec.ints[0] = (int16_t)(pts.size() / 2);
    rec.ints[1] = (int16_t)members;
    rec.ints[2] = (int16_t)attrs;
    rec.n_reals = 0;
    for (double v : pts) rec.reals[rec.n_reals++] = v;
    rec.reals[rec.n_reals++] = 0.0;
    rec.reals[rec.n_reals++] = 1.0;
    rec.flags = 0;
    ent_add(0, 1, &rec);
    ent_data(old)[1] = 0;
    ent_delete(old, 1, 1);
    // The open flag goes from the whole list. FLAG_CLOSING stays, and since it was cleared on the
    // selected entities above, it now marks those left out of the block.
    for (EntityNode* n = ent_list_head; n; n = n->older) n->flags = (int16_t)(n->flags & (FLAG_CLOSING));
    return 0;
}

int close_group(EntityNode* old, std::vector<EntityNode*>& sel)
{
    // Notes which entities were open, so that after the chaining the right form can be saved for
    // undo.
    for (EntityNode* n : sel) {
        if (n->flags & ENT_FLAG_OPEN_EDIT) n->flags = (int16_t)(n->flags | FLAG_WAS_OPEN);
        else n->flags = (int16_t)(n->flags & ~FLAG_WAS_OPEN);
    }
    double x, y;
    EntityNode* picked = nullptr;
    int result = 0;
    if (!blk_pick_end(&x, &y, &picked)) {
        // Codes from 32 up make close_cmd restore the open state without a message; here the user
        // simply left the pick.
        result = 32;
    } else {
        static EntityRecord rec;
        ent_get(&rec, old);
        rec.colour = (int16_t)(rec.colour & ~ENT_COLOUR_OPEN);
        rec.reals[0] = x, rec.reals[1] = y;
        rec.n_reals = 2;
        rec.flags = 0;
        // The chain takes the selection as it stands.
        for (EntityNode* n : sel)
            if (!(n->state & ENT_SELECTED)) ent_select_toggle(0, n, 0);
        con_error = 0;
        if (blk_chain_group(&rec, 1, 1)) {
            ent_undo_save(old);
            ent_data(old)[1] = 0;
            ent_delete(old, 1, 1);
            for (EntityNode* n : sel) {
                n->flags = (int16_t)(n->flags & ~FLAG_CLOSING);
                if (n->flags & FLAG_WAS_OPEN) save_as_open(n);
                else ent_undo_save(n);
            }
        } else {
            // A failure without an error code still has to be nonzero, as 0 means done.
            result = con_error ? con_error : 1;
        }
    }
    for (EntityNode* n = ent_list_head; n; n = n->older) n->flags = (int16_t)(n->flags & ~FLAG_WAS_OPEN);
    return result;
}

// Shows the open entities in their normal look and preselects them, lets the user change the
// selection, then rebuilds the block or group from it. If the selection is left or the rebuilding
// fails, the open marks are put back and blk_open_kind is unchanged, so the next call tries to
// close again.
void close_cmd()
{
    con_error = 0;
    ent_unselect_all();
    ent_true_colour = 0;
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        if (!(n->flags & ENT_FLAG_OPEN_EDIT)) {
            n->flags = (int16_t)(n->flags & ~FLAG_CLOSING);
            continue;
        }
        if (n->type & ENT_HIDDEN) n->type = (int16_t)(n->type & ~ENT_HIDDEN);
        else scr_cache_drop(n);
        // Members of a nested block are not selected singly; their head stands for them and
        // copy_run brings them along.
        if (!(n->type & ENT_BLOCK_MEMBER)) ent_select_toggle(0, n, 0);
        n->colour = (int16_t)(n->colour & ~ENT_COLOUR_OPEN);
        n->flags = (int16_t)(n->flags | FLAG_CLOSING);
        ent_draw_visible(n);
    }
    ent_true_colour = 1;
    const bool block = blk_open_kind == 1;
    inp_sel_closing_open = 1;
    if (!ed_select(block ? MSG(1015) : MSG(1016), block ? KINDS_BLOCK : 0x0006, block ? 0x4800 : 0x4000)) {
        for (EntityNode* n = ent_list_head; n; n = n->older) {
            // The closing mark is taken off the whole list before the open test, so none is left
            // for the next attempt.
            n->flags = (int16_t)(n->flags & ~FLAG_CLOSING);
            if (!(n->flags & ENT_FLAG_OPEN_EDIT)) continue;
            n->colour = (int16_t)(n->colour | ENT_COLOUR_OPEN);
            if (!ent_is_head(n)) ent_redraw(n);
        }
        ent_unselect_repaint();
        return;
    }
    ++ent_undo_step;
    if (ent_redo_count) ent_undo_branch();
    EntityNode* old = blk_open_head;
    std::vector<EntityNode*> sel;
    {
        EntityNode* n = nullptr;
        while (sctmp(0, &n, OWNER_CLOSE)) sel.push_back(n);
    }
    std::vector<EntityNode*> moved;
    int result = block ? close_block(old, sel, moved) : close_group(old, sel);
    // Taken before the deletions below, while the newest entity is the head just stored.
    EntityNode* fresh = ent_list_head;
    for (EntityNode* n : sel) {
        // Opened attributes were already deleted by close_block and must not be deleted again.
        if (n->list != ENT_LIST_MAIN) continue;
        if (n->state & ENT_SELECTED) ent_select_toggle(0, n, 0);
        if (result == 0) ent_delete(n, ent_is_head(n) ? 0 : 1, 1);
        else ent_redraw(n);
    }
    ent_unselect_all();
    if (result != 0) {
        for (EntityNode* n = ent_list_head; n; n = n->older) {
            n->flags = (int16_t)(n->flags & ~FLAG_CLOSING);
            if (!(n->flags & ENT_FLAG_OPEN_EDIT)) continue;
            n->colour = (int16_t)(n->colour | ENT_COLOUR_OPEN);
            ent_redraw(n);
        }
        if (result < 32) {
            dlg_message(msg_text(MSG(1017)), 1);
            if (inp_back) inp_back = 0;
            sys_go_on = 1;
        }
        return;
    }
    // The entities of the block left out become ordinary ones.
    for (EntityNode* n = ent_list_head; n; n = n->older) {
        n->flags = (int16_t)(n->flags & ~ENT_FLAG_OPEN_EDIT);
        // Still set only on entities that were open but not in the final selection.
        if (!(n->flags & FLAG_CLOSING)) continue;
        n->flags = (int16_t)(n->flags & ~FLAG_CLOSING);
        save_as_open(n);
        ent_undo_stamp_created(n);
        ent_redraw(n);
    }
    ent_draw_visible(fresh);
    // Reset only after success; from here the next call opens again.
    blk_open_kind = 0;
    blk_open_head = nullptr;
    drw_modified = 1;
}

}  // namespace

// One command does both: with nothing open it opens a block or group, otherwise it closes the open
// one.
void blk_edit_in_place_cmd()
{
    if (blk_open_kind == 0) open_cmd();
    else close_cmd();
}
