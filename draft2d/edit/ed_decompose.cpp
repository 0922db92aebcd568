/*
 * Breaks stored entities into simpler ones. ed_decompose repeats a selection, opens one undo step
 * for it and hands each entity to ed_decompose_node, which copies it into a record, stores the
 * pieces built from that copy and then deletes the source. Symbols and dimensions are decoded from
 * parallel lists of ints, reals and strings whose cursors have to advance together. Blocks and
 * groups are not rebuilt from pieces: their members are released where they stand, and the head is
 * deleted.
 */
#include "draft2d/edit/ed_decompose.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "model2d/blk_store.h"
#include "model2d/dim_style.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"

namespace {

enum { OWNER_SEL = 81, OWNER_BLOCK = 105, OWNER_GROUP = 106, OWNER_ATTRS = 107 };
const double PI = 3.14159265358979323846;

// A piece with the source's level and flags, the given colour and line type.
EntityRecord piece(const EntityRecord& src, int type, int colour, int line_type)
{
    EntityRecord r = {};
    r.type = (int16_t)type;
    r.colour = (int16_t)colour;
    r.line_type = (int16_t)line_type;
    r.level = src.level;
    r.flags = src.flags;
    return r;
}

void put(EntityRecord* r) { ent_add(1, 1, r); }

// A line, arrow line or hatch: ints (count, code), the first n_ints of them.
void simple_piece(const EntityRecord& src, int type, int colour, int lt, int count, int code, int n_ints,
                  const double* reals, int n_reals)
{
    // The counts come from the source's data, so a negative or oversized one drops the piece
    // before the copy could overrun the record.
    if (count < 0 || n_reals < 0 || n_reals > ENT_MAX_REALS) return;
    EntityRecord r = piece(src, type, colour, lt);
    r.n_ints = (int16_t)n_ints;
    r.ints[0] = (int16_t)count;
    r.ints[1] = (int16_t)(n_ints > 1 ? code : 0);
    r.n_reals = (int16_t)n_reals;
    std::memcpy(r.reals, reals, sizeof(double) * n_reals);
    put(&r);
}

void line_piece(const EntityRecord& src, int colour, int lt, const double* pts, int n, int flag = 0)
{
    simple_piece(src, ENT_LINE, colour, lt, n, flag, 2, pts, 2 * n);
}

// The V of an arrowhead: tip at (x, y), the frame turned by angle (radians).
void vee(const EntityRecord& src, int colour, int lt, double x, double y, double size, double angle)
{
    // Half the width is 0.176 of the length: size 4 gives length 5 and the points (5, 0.88), (0,
    // 0), (5, -0.88) before turning.
    double l = 1.25 * size, w = 0.176 * l;
    Pt2 p[3] = {{l, w}, {0, 0}, {l, -w}};
    geo_rotate_pts(3, x, y, angle, p);
    double pts[6] = {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y};
    line_piece(src, colour, lt, pts, 3);
}

void arrow_vees(const EntityRecord& src, int colour, int lt, const double* pts, int n, int code, double s_start,
                double s_end)
{
    if (n < 2) return;
    // A nonzero last digit asks for a head at the end, a value above 10 for one at the start: 1
    // gives the end, 20 the start, 101 both and 10 none. Each head is turned towards the
    // neighbouring point, or by 0 when the two points are equal.
    if (code % 10 != 0) {
        double dx = pts[2 * n - 4] - pts[2 * n - 2], dy = pts[2 * n - 3] - pts[2 * n - 1];
        vee(src, colour, lt, pts[2 * n - 2], pts[2 * n - 1], s_end, (dx || dy) ? std::atan2(dy, dx) : 0);
    }
    if (code > 10) {
        double dx = pts[2] - pts[0], dy = pts[3] - pts[1];
        vee(src, colour, lt, pts[0], pts[1], s_start, (dx || dy) ? std::atan2(dy, dx) : 0);
    }
}

void arc_piece(const EntityRecord& src, int colour, int lt, const double* a)
{
    EntityRecord r = piece(src, ENT_ARC, colour, lt);
    r.n_reals = 5;
    std::memcpy(r.reals, a, sizeof(double) * 5);
    put(&r);
}

// One-line text: reals (x, y, s2..s6, x, y), ints (3, 1, length, font, -1).
void text_piece(const EntityRecord& src, int type, int colour, int lt, const char* s, double x, double y,
                const double* style, int font, double height)
{
    EntityRecord r = piece(src, type, colour, lt);
    // The length counts the terminating zero; a text that does not fit is dropped.
    int len = (int)std::strlen(s) + 1;
    if (len > ENT_MAX_TEXT) return;
    std::memcpy(r.text, s, (size_t)len);
    r.n_text = (int16_t)len;
    r.n_ints = 5;
    r.ints[0] = 3;
    r.ints[1] = 1;
    r.ints[2] = (int16_t)len;
    r.ints[3] = (int16_t)font;
    r.ints[4] = -1;
    r.n_reals = 9;
    r.reals[0] = x;
    r.reals[1] = y;
    for (int k = 0; k < 5; k++) r.reals[2 + k] = style[k];
    // This overrides the first style value just copied, so the height passed in wins.
    r.reals[2] = height;
    r.reals[7] = x;
    r.reals[8] = y;
    if (ent_text_nonblank(&r)) put(&r);
}

// The j-th zero-terminated string of the text from offset *pos.
const char* next_string(const EntityRecord& e, int* pos)
{
    // Past the end the caller gets an empty string and *pos stays where it is.
    if (*pos >= e.n_text) return "";
    const char* s = e.text + *pos;
    *pos += (int)strnlen(s, (size_t)(e.n_text - *pos)) + 1;
    return s;
}

void texts_of(const EntityRecord& e, int type, int lines, int first_pos, double factor2)
{
    int pos = 0;
    for (int j = 0; j < lines; j++) {
        const char* s = next_string(e, &pos);
        // Lines after the first are scaled by factor2. With first_pos 7, the third line takes its
        // position from reals 11 and 12.
        double h = e.reals[2] * (j > 0 ? factor2 : 1.0);
        int pi = first_pos + 2 * j;
        if (pi + 1 >= e.n_reals) break;
        text_piece(e, type, e.colour, e.line_type, s, e.reals[pi], e.reals[pi + 1], e.reals + 2, e.ints[3], h);
    }
}

// Three cursors walk the elements: i over the ints, ri over the reals and tpos over the strings.
// Each element has to move them by its own size, or the following ones would read foreign data.
void symbol(const EntityRecord& e)
{
    int i = 3;
    // A leading entry 4, -1 means that the elements carry their own colour and line type in two
    // extra ints; 4 with another value gives one line type for all.
    int own = e.n_ints > 4 && e.ints[3] == 4 && e.ints[4] == -1;
    int colour = e.colour, lt = e.line_type;
    if (!own && e.n_ints > 4 && e.ints[3] == 4) lt = e.ints[4];
    // The element reals begin after ints[0] pairs and two more values: with 3 pairs, at real 8.
    int ri = 2 * e.ints[0] + 2;
    int tpos = 0;
    next_string(e, &tpos);   // the symbol's name
    while (i < e.n_ints && e.ints[i] != 0) {
        int code = e.ints[i];
        int nint = code == 1 ? 3 : code == 2 ? 1 : 2;
        if (code == 5) nint = 3;
        if (i + nint > e.n_ints) break;
        if (own) {
            colour = e.ints[i + nint];
            lt = e.ints[i + nint + 1];
        }
        const double* r = e.reals + ri;
        // The reals an element needs are worked out before they are read: an arrow of 3 points
        // needs 8, its points and two head sizes.
        int need = code == 1 ? 2 * e.ints[i + 1] : code == 5 ? 2 * e.ints[i + 1] + 2 : code == 6 ? 2 * e.ints[i + 1] : 6;
        if (need < 0 || ri + need > ENT_MAX_REALS) break;   // element data beyond the record
        switch (code) {
        case 1: line_piece(e, colour, lt, r, e.ints[i + 1], e.ints[i + 2]); ri += 2 * e.ints[i + 1]; break;
        case 2: arc_piece(e, colour, lt, r); ri += 5; break;
        case 3: {
            const char* s = next_string(e, &tpos);
            // The fifth style value is derived as 1.5 times the height: height 2 gives 3.
            double st[5] = {r[2], r[3], r[4], r[5], 1.5 * r[2]};
            text_piece(e, ENT_TEXT, colour, lt, s, r[0], r[1], st, e.ints[i + 1], r[2]);
            ri += 6;
            break;
        }
        case 5: {
            int n = e.ints[i + 1];
            simple_piece(e, ENT_ARROW, colour, lt, n, e.ints[i + 2], 2, r, 2 * n + 2);
            ri += 2 * n + 2;
            break;
        }
        case 6: {
            int c = e.ints[i + 1];
            simple_piece(e, ENT_HATCH, colour, lt, c, 0, 1, r, 2 * c);
            ri += 2 * c;
            break;
        }
        // The string is read just to keep tpos in step for later texts.
        case 10: next_string(e, &tpos); break;
        default: break;
        }
        i += nint + (own ? 2 : 0);
    }
}

void dimension(const EntityRecord& e)
{
    texts_of(e, ENT_TEXT, e.ints[1], 7, dim_tol_size);
    // The text positions start at real 7, one pair per line, so with two lines the element data
    // begin at real 11.
    int ri = 2 * e.ints[1] + 7;
    // The text height serves as head size, and the arrow code comes from the setting in force at
    // this moment, not from the record.
    double s = e.reals[2];
    int kind = dim_arrow_style;
    for (int i = 4; i < e.n_ints && e.ints[i] > 0; i++) {
        const double* r = e.reals + ri;
        int code = e.ints[i];
        int n8 = code == 8 && i + 1 < e.n_ints ? e.ints[i + 1] : 0;
        // Code 8 needs two reals for each of its points; the other codes are covered by a flat 8,
        // the most that one of them uses.
        if (n8 < 0 || n8 > 4 * ENT_MAX_REALS || ri + (code == 8 ? 2 * n8 : 8) > ENT_MAX_REALS) break;
        auto arrow = [&](int n, int c) {
            double pts[8];
            std::memcpy(pts, r, sizeof(double) * 2 * n);
            pts[2 * n] = pts[2 * n + 1] = s;
            simple_piece(e, ENT_ARROW, e.colour, e.line_type, n, c, 2, pts, 2 * n + 2);
        };
        switch (code) {
        case 1: line_piece(e, e.colour, e.line_type, r, 2); ri += 4; break;
        case 2: line_piece(e, e.colour, e.line_type, r, 3); ri += 6; break;
        case 3: arrow(2, kind); ri += 4; break;
        case 4: arrow(3, kind); ri += 6; break;
        // Multiplying by 101 repeats a one-digit style in the hundreds: 1 becomes 101, which
        // arrow_vees reads as a head at both ends.
        case 5: arrow(2, kind * 101); ri += 4; break;
        case 6:
        case 7: {
            arc_piece(e, e.colour, e.line_type, r);
            // The tip sits on the arc at its start angle for code 6 and at its end angle for 7,
            // with the head a quarter turn off the radius. A start at 90 degrees puts the tip
            // straight above the centre.
            double a = (code == 6 ? r[3] : r[4]) * PI / 180;
            vee(e, e.colour, e.line_type, r[0] + r[2] * std::cos(a), r[1] + r[2] * std::sin(a), s,
                code == 6 ? a - PI / 2 : a + PI / 2);
            ri += 5;
            break;
        }
        case 8: {
            // The increment consumes the point count, which the loop would otherwise take for a
            // code.
            int n = i + 1 < e.n_ints ? e.ints[++i] : 0;
            line_piece(e, e.colour, e.line_type, r, n);
            ri += 2 * n;
            break;
        }
        case 9: arc_piece(e, e.colour, e.line_type, r); ri += 5; break;
        // Codes 10 to 13 yield no piece, but their reals are skipped so that the next element
        // starts at the right place.
        case 10: ri += 3; break;
        case 11: ri += 8; break;
        case 12: ri += 1; break;
        case 13: ri += 4; break;
        default: ri += 2; break;
        }
    }
}

// Walks the members from the head and takes the membership bits off them in place. Members of a
// compound nested in a block go on belonging to it and are just counted past.
void free_block_members(EntityNode* head, int group)
{
    std::vector<EntityNode*> nested_ends;
    EntityNode* m = head;
    int nested_left = 0;
    EntityNode* nested_head = nullptr;
    while (getb4(0, &m, group ? OWNER_GROUP : OWNER_BLOCK)) {
        ent_undo_stamp_created(m);
        // With a nested count of 3 the next three nodes are passed over, and the third triggers
        // the box of the nested head.
        if (nested_left > 0) {
            // A member of a nested compound keeps its marks.
            if (--nested_left == 0 && nested_head) blk_compute_bbox(nested_head);
            continue;
        }
        int bits = group ? GRP_MEMBER_BITS : BLK_MEMBER_BITS;
        m->type = (int16_t)(m->type & ~bits);
        m->kind_mask &= ~bits;
        // An arc in a group may have a negative radius; set free, it gets the positive one with
        // its angles exchanged: -5, 30, 120 becomes 5, 120, 30.
        if (group && (m->type & ENT_TYPE_MASK) == ENT_ARC && ent_real(m, 2) < 0) {
            double a0 = ent_real(m, 3), a1 = ent_real(m, 4);
            ent_set_real(m, 2, -ent_real(m, 2));
            ent_set_real(m, 3, a1);
            ent_set_real(m, 4, a0);
        }
        int t = m->type & ENT_TYPE_MASK;
        if (!group && (t == ENT_BLOCK || t == ENT_GROUP)) {
            m->type = (int16_t)(m->type & ~ENT_NESTED_HEAD);
            nested_head = m;
            nested_left = ent_int(m, 1);
            // Without members no later node would trigger the box, so it is computed at once.
            if (nested_left == 0) blk_compute_bbox(m);
        }
        // Freed members of a block with types 14 to 63 are deleted; the rest are drawn as entities
        // of their own.
        if (!group && m->type >= 14 && m->type <= 63) ent_delete(m, 1, 1);
        else ent_draw_visible(m);
    }
}

}  // namespace

void ed_decompose_node(EntityNode* node)
{
    // The state is saved before anything changes.
    ent_undo_save(node);
    EntityRecord e;
    ent_get(&e, node);
    scr_cache_drop(node);
    int t = e.type & ENT_TYPE_MASK;
    switch (t) {
    case ENT_LINE:
        // A line of 4 points becomes 3 pieces of two points each.
        for (int i = 0; i + 1 < e.ints[0]; i++) line_piece(e, e.colour, e.line_type, e.reals + 2 * i, 2);
        break;
    case ENT_ARC: {
        EntityRecord r = e;
        put(&r);
        break;
    }
    case ENT_SYMBOL: symbol(e); break;
    case ENT_ARROW: {
        int n = e.ints[0];
        line_piece(e, e.colour, e.line_type, e.reals, n);
        arrow_vees(e, e.colour, e.line_type, e.reals, n, e.ints[1], e.reals[2 * n], e.reals[2 * n + 1]);
        break;
    }
    case ENT_HATCH:
        // Four reals are the two ends of one hatch line; an incomplete rest is ignored.
        for (int i = 0; i + 3 < e.n_reals; i += 4) line_piece(e, e.colour, e.line_type, e.reals + i, 2);
        break;
    case ENT_TEXT: texts_of(e, ENT_TEXT, e.ints[1], 7, 1.0); break;
    case ENT_DIMENSION: dimension(e); break;
    case ENT_BLOCK:
    case ENT_GROUP: {
        if (t == ENT_BLOCK) {
            EntityNode* a = node;
            std::vector<EntityNode*> attrs;
            while (getb44(&a, OWNER_ATTRS)) attrs.push_back(a);
            // The attributes are all collected before the first is deleted, so the walk does not
            // run over removed nodes.
            for (EntityNode* n : attrs) {
                scr_cache_drop(n);
                ent_delete(n, 1, 1);
            }
            // The head's count no longer covers the removed attributes.
            ent_data(node)[1] = (int16_t)(ent_int(node, 1) - (int)attrs.size());
        }
        free_block_members(node, t == ENT_GROUP);
        // The head gives up its type after the member walk, which starts from it. This branch
        // returns on its own because the shared delete below would remove the head a second time.
        node->type = 1;
        ent_cache_release(node);
        node->state = 0;
        ent_delete(node, 1, 1);
        return;
    }
    default: return;
    }
    ent_delete(node, 1, 1);
}

void ed_decompose()
{
    for (;;) {
        ent_sel_scope = 0x4000;
        ent_sel_kinds = 0x18FA;   // lines, symbols, arrows, hatches, texts, dimensions, blocks, groups
        sys_go_on = 1;
        inp_select_entities(msg_text(MSG(940)));
        ent_sel_kinds = 0;
        ent_sel_scope = 0;
        if (!sys_go_on || ent_selected_count <= 0) {
            ent_unselect_all();
            return;
        }
        // One undo step covers the whole selection.
        ent_undo_step++;
        if (ent_redo_count) ent_undo_branch();
        // The nodes are listed first, as decomposing adds and deletes entities.
        std::vector<EntityNode*> nodes;
        EntityNode* n = nullptr;
        while (sctmp(1, &n, OWNER_SEL)) nodes.push_back(n);
        for (EntityNode* s : nodes) ed_decompose_node(s);
    }
}
