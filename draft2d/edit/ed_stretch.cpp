/*
 * Shifts what lies on one side of a cut line, or inside a window, so that lines crossing the
 * border are stretched. ed_stretch gathers the shift, the cut and the side and then replaces the
 * selected entities in one pass. The direction and window commands instead share a drag:
 * PendingStretch collects the entities, drag() turns targets into shifts, ed_stretch_drag applies
 * them in place, and finish() keeps or takes back the result. The choice of vertices is made once,
 * at the first target, and stays in the list's flags. The shifts are increments from the previous
 * target, so none may be applied twice or left out.
 */
#include "draft2d/edit/ed_stretch.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_copy.h"
#include "draft2d/edit/ed_dimstretch.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_links.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

using namespace ed_input;

namespace {

enum { OWNER_APPLY = 6301, OWNER_MARK = 6302, OWNER_FINISH = 6303, OWNER_AFTER = 6304 };
enum { MARK_SHIFT = 32005, MARK_CUT = 32006, MARK_SIDE = 32007 };
// MARK_DIR_SIDE and MARK_WINDOW share one id, which works because they belong to two different
// commands and each command deletes its marks when it ends.
enum { MARK_DIR_CUT = 32001, MARK_DIR_SIDE = 32002, MARK_WINDOW = 32002, MARK_BASE = 32003 };
const double PI = 3.14159265358979323846;
const double RAD_TO_DEG = 57.29577951308232;
const double BOX_UNSET = 1e38;

// Points, lines, arcs, symbols, hatches, texts and dimensions.
const int KINDS_CUT = 239;
// Every entity type 1 to 8 and the members of blocks and groups.
const int KINDS_DRAG = 0x40FF;
const int KINDS_LINES = 0x02;

// The kind of the dimension is its last integer, so the count is checked against both limits
// before it serves as an index.
bool linear_dim(const EntityRecord* e)
{
    return e->n_ints >= 5 && e->n_ints <= ENT_MAX_INTS && ed_dim_linear_kind(e->ints[e->n_ints - 1]);
}

// 1 for a positive offset, 0 for a negative one, 2 for one within the tolerance. The 2 keeps
// rounding noise along an axis from passing for a side.
int axis_class(double d)
{
    if (d > geo_tol_zero) return 1;
    if (d < -geo_tol_zero) return 0;
    return 2;
}

// Has to be paired with end_mark, which sets back the draw mode and colour changed here. An older
// mark with the same id is removed first.
void begin_mark(int id, int colour)
{
    scr_mark_delete(id);
    scr_set_draw_mode(0);
    scr_set_pen(colour, 1);
    scr_mark_begin(id, 0);
}

void end_mark()
{
    scr_mark_end();
    scr_set_draw_mode(1);
    scr_restore_colour();
}

// A fresh point with the rubber band from a first one.
void point_from(int msg, const double* from, double* x, double* y)
{
    scr_set_ref_point(from[0], from[1]);
    // The rubber band is switched off again whatever way the input ends, so callers can return
    // without cleaning up.
    inp_rubber_line(1);
    get_point(msg, 1, x, y);
    inp_rubber_line(0);
}

// The side point: asked again while it lies on the line.  0 when the input
// ended.
int side_point(const Seg2* cut, double* s)
{
    for (;;) {
        get_point(MSG(884), 1, &s[0], &s[1]);
        if (!sys_go_on) return 0;
        double fx = s[0], fy = s[1];
        geo_foot_point(s[0], s[1], cut, &fx, &fy);
        if (geo_dist_sq(s[0], s[1], fx, fy) >= geo_tol_point) return 1;
        if (!refuse(MSG(885))) return 0;
    }
}

// The second point of a line: asked again while it coincides with the
// first (message 873).  0 when the input ended.
int second_point(int msg, const double* first, double* p)
{
    for (;;) {
        point_from(msg, first, &p[0], &p[1]);
        if (!sys_go_on) return 0;
        if (geo_dist_sq(first[0], first[1], p[0], p[1]) >= geo_tol_point) return 1;
        if (!refuse(MSG(873))) return 0;
    }
}

}  // namespace

// ------------------------------------------------------------------ command 63

int ed_side_classes(const Seg2* cut, double x, double y, uint8_t* cx, uint8_t* cy)
{
    // The signs of the offset from the foot tell the side. For a vertical cut at x = 5 the point
    // (8,2) has its foot at (5,2) and gives classes 1 and 2, while (3,2) gives 0 and 2. Points on
    // the same side share the direction of the offset, so comparing the pair is enough. On failure
    // cx and cy are left untouched.
    double fx = x, fy = y;
    if (geo_foot_point(x, y, cut, &fx, &fy) != 0) return -1;
    *cx = (uint8_t)axis_class(x - fx);
    *cy = (uint8_t)axis_class(y - fy);
    return 0;
}

// Replaces each selected entity by a changed copy. Lines are tested vertex by vertex and
// dimensions have their own routine; the other kinds move whole, without a test against the cut.
// The classes cx and cy must come from ed_side_classes with this same cut.
void ed_stretch_apply(const Seg2* cut, double dx, double dy, double sx, double sy, uint8_t cx, uint8_t cy)
{
    // Saved because the calls in the loop work with the same input state, and the caller should
    // find the flag as it was.
    uint8_t kept = sys_go_on;
    static EntityRecord work;
    EntityNode* n = nullptr;
    while (sctmp(1, &n, OWNER_APPLY)) {
        ent_get(&work, n);
        ent_delete(n, 0, 0);
        int type = work.type & ENT_TYPE_MASK;
        if (type == ENT_LINE) {
            int count = work.ints[0];
            if (count > ENT_MAX_REALS / 2) count = ENT_MAX_REALS / 2;
            for (int i = 0; i < count; ++i) {
                uint8_t px = 0, py = 0;
                if (ed_side_classes(cut, work.reals[2 * i], work.reals[2 * i + 1], &px, &py) != 0) continue;
                // With a vertical cut at x = 5, the side to its right and a shift of (10,0), a
                // line from (0,0) to (8,0) becomes (0,0) to (18,0). A vertex on the cut has
                // classes 2 and 2 and stays.
                if (px == cx && py == cy) work.reals[2 * i] += dx, work.reals[2 * i + 1] += dy;
            }
        } else if (type == ENT_DIMENSION) {
            Seg2 c = *cut;
            ed_dim_stretch(&c, &work, dx, dy, sx, sy, 0);
        } else {
            ed_ent_translate(&work, dx, dy);
        }
        // The marks of open editing are taken out of the record before it is stored and put back
        // on the new node. That node is reached through ent_list_head, so nothing may be added
        // between ent_add and that access.
        bool open_member = (work.flags & ENT_FLAG_OPEN_EDIT) != 0;
        if (open_member) {
            work.flags = (int16_t)(work.flags & ~ENT_FLAG_OPEN_EDIT);
            work.colour = (int16_t)(work.colour & ~ENT_COLOUR_OPEN);
        }
        asoc_links_keep_geom(0, &work);
        if (!open_member) {
            ent_add(1, 1, &work);
        } else if (ent_add(0, 1, &work) == 0) {
            EntityNode* fresh = ent_list_head;
            fresh->colour = (int16_t)(fresh->colour | ENT_COLOUR_OPEN);
            fresh->flags = (int16_t)(fresh->flags | ENT_FLAG_OPEN_EDIT);
            ent_draw_visible(fresh);
        }
    }
    sys_go_on = kept;
}

void ed_stretch()
{
    double p1[2] = {0, 0}, p2[2] = {0, 0}, a[2] = {0, 0}, b[2] = {0, 0}, s[2] = {0, 0};
    Seg2 cut = {0, 0, 0, 0};
    uint8_t cx = 2, cy = 2;
    int step = 1;
    // After an ended input, a step back leads to the given step and anything else to -1, which
    // leaves the loop.
    auto back_to = [&](int to) { step = stepped_back() ? to : -1; };
    while (step > 0) {
        switch (step) {
        case 1:
            // Steps delete the mark they are about to set, so returning to one by a step back also
            // clears its old mark.
            scr_mark_delete(MARK_SHIFT);
            get_point(MSG(880), 1, &p1[0], &p1[1]);
            step = sys_go_on ? 2 : -1;
            break;
        case 2: {
            scr_mark_delete(MARK_SHIFT);
            scr_set_pen(scr_temp_colour, 1);
            point_from(MSG(881), p1, &p2[0], &p2[1]);
            if (!sys_go_on) {
                back_to(1);
                break;
            }
            begin_mark(MARK_SHIFT, scr_temp_colour);
            double seg[4] = {p1[0], p1[1], p2[0], p2[1]};
            scr_segment(seg);
            // Two equal points are accepted as a shift of zero, but they give the arrowhead no
            // direction.
            if (p1[0] != p2[0] || p1[1] != p2[1]) scr_draw_arrowhead('3', 1, seg, 0.015 * ed_view_width());
            end_mark();
            step = 3;
            break;
        }
        case 3:
            scr_mark_delete(MARK_CUT);
            get_point(MSG(882), 1, &a[0], &a[1]);
            if (!sys_go_on) {
                back_to(2);
                break;
            }
            step = 4;
            break;
        case 4: {
            scr_mark_delete(MARK_CUT);
            // A cut line without length has no sides.
            if (!second_point(MSG(883), a, b)) {
                back_to(3);
                break;
            }
            cut = {a[0], a[1], b[0], b[1]};
            begin_mark(MARK_CUT, scr_temp_colour);
            double seg[4] = {a[0], a[1], b[0], b[1]};
            scr_segment(seg);
            end_mark();
            step = 5;
            break;
        }
        case 5:
            scr_mark_delete(MARK_SIDE);
            if (!side_point(&cut, s)) {
                back_to(4);
                break;
            }
            // The classes of the side point are fixed here once, and the vertices of the selected
            // lines are later compared with them.
            ed_side_classes(&cut, s[0], s[1], &cx, &cy);
            ed_mark_box(MARK_SIDE, s[0], s[1]);
            step = 6;
            break;
        default:
            ent_sel_scope = 0;
            ent_sel_kinds = KINDS_CUT;
            sys_go_on = 1;
            inp_select_entities(msg_text(MSG(886)));
            // Cleared before the result is tested, so that a cancelled selection leaves no filter
            // behind for the next one.
            ent_sel_kinds = 0;
            if (!sys_go_on) {
                back_to(5);
                break;
            }
            ++ent_undo_step;
            ed_stretch_apply(&cut, p2[0] - p1[0], p2[1] - p1[1], s[0], s[1], cx, cy);
            for (int id : {MARK_SIDE, MARK_CUT, MARK_SHIFT}) scr_mark_delete(id);
            inp_rubber_line(0);
            scr_restore_colour();
            step = 1;
            break;
        }
    }
    for (int id : {MARK_SIDE, MARK_CUT, MARK_SHIFT}) scr_mark_delete(id);
    inp_rubber_line(0);
    scr_restore_colour();
}

// ------------------------------------------------------------------ the drag engine

namespace {

// The low eight bits of a hold the choice, one bit per test line, and share the word with
// ED_STRETCH_PREPARED. Code that clears a choice must mask those bits and leave the rest.
uint8_t chosen_of(const EntityRefList* r) { return (uint8_t)(r->a & 0xFF); }
void add_chosen(EntityRefList* r, int bits) { r->a |= bits & 0xFF; }

// The array has r->b entries, one per vertex or three for a dimension, and is null when b is 0.
// Loops must therefore run to b.
int32_t* flags_of(EntityRefList* r) { return (int32_t*)r->data; }

// Lines and block heads are moved vertex by vertex.
bool has_vertices(int type) { return type == ENT_LINE || type == ENT_BLOCK; }

// The stored count is held between 0 and what the reals of a record can carry, so it can serve as
// a loop bound and an allocation size.
int vertex_count(const EntityRecord* e)
{
    int n = e->ints[0];
    if (n < 0) n = 0;
    if (n > ENT_MAX_REALS / 2) n = ENT_MAX_REALS / 2;
    return n;
}

void prepare(EntityRefList* r, const EntityRecord* e)
{
    // An entry used before keeps its array and its count and has its choices cleared. The entry
    // must still belong to the same node, as the array is not resized.
    if (r->a & ED_STRETCH_PREPARED) {
        r->a = ED_STRETCH_PREPARED;
        if (r->data) std::memset(r->data, 0, sizeof(int32_t) * (size_t)r->b);
        return;
    }
    int type = e->type & ENT_TYPE_MASK;
    int count = has_vertices(type) ? vertex_count(e) : type == ENT_DIMENSION ? 3 : 0;
    std::free(r->data);
    r->data = count ? std::calloc((size_t)count, sizeof(int32_t)) : nullptr;
    if (count && !r->data) ent_out_of_memory();
    r->b = count;
    r->a = ED_STRETCH_PREPARED;
}

// The y of a point after the turn that lays the test line along +x.
double turned_y(double x, double y, const double* line, double a)
{
    // The turn is about the line's start, so afterwards the line lies at y = line[1] and comparing
    // with it gives the side. For the line (0,0) to (0,10), a is -90 degrees and the point (3,5)
    // turns to (5,-3), below the line.
    dim_rotate_about(&x, &y, a, line[0], line[1]);
    return y;
}

// Whether the record reaches past the line into the side of S by more than
// geo_tol_point: measured from its drawing, turned, without output.
bool reaches(const EntityRecord* e, const double* line, double a, int side)
{
    static EntityRecord turned;
    // Only this copy is turned; the entity keeps its position. The angle is converted because
    // ed_ent_rotate is given degrees here while turned_y works in radians.
    turned = *e;
    ed_ent_rotate(&turned, line[0], line[1], a * RAD_TO_DEG);
    double box[4];
    ed_measure_record(&turned, box);
    // After the turn the box's lowest and highest y tell how far the drawing reaches to either
    // side. Touching the line within the tolerance does not count.
    if (side == 0) return box[1] < line[1] - geo_tol_point;
    return box[3] > line[1] + geo_tol_point;
}

// Adds one bit to whatever lies on the side of S and leaves the other bits alone, so it can run
// several times over one list with different lines. The entries must have been prepared, since the
// flag arrays are written here.
void classify(EntityRefList* list, const double* line, double sx, double sy, int bit)
{
    static EntityRecord work;
    double a = -std::atan2(line[3] - line[1], line[2] - line[0]);
    // The test treats the line as endless: just its start and direction enter. A point exactly on
    // it counts as side 1.
    int side = turned_y(sx, sy, line, a) >= line[1] ? 1 : 0;
    for (EntityRefList* r = list; r; r = r->next) {
        ent_get(&work, r->node);
        int type = work.type & ENT_TYPE_MASK;
        if (type == ENT_GROUP) continue;
        if (has_vertices(type)) {
            int32_t* f = flags_of(r);
            for (int i = 0; i < r->b; ++i) {
                int on = turned_y(work.reals[2 * i], work.reals[2 * i + 1], line, a) >= line[1] ? 1 : 0;
                // One vertex on the side is enough to choose the entity, while the vertex flags
                // record which of them will move.
                if (on == side) f[i] |= bit, add_chosen(r, bit);
            }
            continue;
        }
        if (type == ENT_DIMENSION && r->b == 3) {
            uint8_t got = 0;
            int rc = ed_dim_stretch_classify(line, &work, sx, sy, bit, &got, flags_of(r));
            add_chosen(r, got);
            // A dimension that is not linear is turned down with 1 and is then judged by the reach
            // of its drawing like the remaining types.
            if (rc == 0) continue;
        }
        if (reaches(&work, line, a, side)) add_chosen(r, bit);
    }
}

}  // namespace

int ed_dim_stretch_classify(const double* line, const EntityRecord* e, double sx, double sy, int bit, uint8_t* chosen,
                            int32_t* flags)
{
    if (!linear_dim(e)) return 1;
    // Three points decide: the first at reals 0 and 1, the others four reals apart, at 9 and 13
    // when ints[1] is 1 and otherwise at 13 and 17.
    int i1 = e->ints[1] == 1 ? 9 : 13, i2 = i1 + 4;
    double pts[3][2] = {{e->reals[0], e->reals[1]}, {e->reals[i1], e->reals[i1 + 1]}, {e->reals[i2], e->reals[i2 + 1]}};
    double a = -std::atan2(line[3] - line[1], line[2] - line[0]);
    int side = turned_y(sx, sy, line, a) >= line[1] ? 1 : 0;
    for (int k = 0; k < 3; ++k) {
        int on = turned_y(pts[k][0], pts[k][1], line, a) >= line[1] ? 1 : 0;
        // Bits are only added to flags and chosen, so the caller has to clear them beforehand.
        // flags needs room for three entries.
        if (on == side) flags[k] |= bit, *chosen = (uint8_t)(*chosen | bit);
    }
    return 0;
}

// The first call chooses and shifts, later calls shift the same choice again, and the end call
// takes the pictures off without touching coordinates. line is a cut for form 0 and two opposite
// corners of a window for form 1, with S on the side to move or inside the window.
void ed_stretch_drag(const double* line, double dx, double dy, double sx, double sy, EntityRefList* list, int mode,
                     int form)
{
    static EntityRecord work;
    // The choice is made from the geometry before any shift. Made anew at later targets, it would
    // let vertices change sides as they are dragged across the line.
    if (mode == ED_DRAG_FIRST) {
        for (EntityRefList* r = list; r; r = r->next) {
            ent_get(&work, r->node);
            prepare(r, &work);
        }
        if (form == 0) {
            classify(list, line, sx, sy, 0x01);
        } else {
            double x0 = line[0], y0 = line[1], x1 = line[2], y1 = line[3];
            const double sides[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
            // Each window side is one test line with its own bit, and a vertex inside passes all
            // four: 1 + 2 + 4 + 8 = 15. For the window (0,0) to (10,10), the vertex (12,5) fails
            // the right side, gets 13 and is cleared.
            for (int k = 0; k < 4; ++k) classify(list, sides[k], sx, sy, 1 << k);
            for (EntityRefList* r = list; r; r = r->next) {
                if (chosen_of(r) != 15) r->a &= ~0xFF;
                int32_t* f = flags_of(r);
                for (int i = 0; i < r->b; ++i)
                    if (f[i] != 15) f[i] = 0;
            }
        }
        scr_set_draw_mode(1);
        ent_true_colour = 1;
        for (EntityRefList* r = list; r; r = r->next)
            if (chosen_of(r) && !ent_is_head(r->node)) scr_cache_drop(r->node);
        scr_set_draw_mode(0);
        ent_true_colour = 0;
    }
    for (EntityRefList* r = list; r; r = r->next) {
        // Bit 1 serves both forms, because in a window the surviving value 15 contains it.
        if (!(chosen_of(r) & 0x01)) continue;
        EntityNode* n = r->node;
        int type = n->type & ENT_TYPE_MASK;
        if (type == ENT_GROUP) continue;
        // The last picture is replayed from its cache before the words are freed. This has to
        // precede ent_put, after which the record no longer describes the old position.
        if (ent_cache(n)) {
            scr_cache_replay(SCR_REPLAY_OWN, n);
            scr_cache_free_words(n);
        }
        n->state = (uint16_t)(n->state & ~ENT_ON_SCREEN);
        // At the end the coordinates are already final, so dx and dy are not used.
        if (mode == ED_DRAG_END) continue;
        ent_get(&work, n);
        if (type == ENT_DIMENSION && r->b == 3) {
            ed_dim_stretch_flags(&work, dx, dy, flags_of(r), 0x01);
        } else if (has_vertices(type)) {
            int32_t* f = flags_of(r);
            // The flags were sized at the first call, so both their count and the record's current
            // count limit the loop.
            for (int i = 0; i < r->b && i < vertex_count(&work); ++i)
                if (f[i] & 0x01) work.reals[2 * i] += dx, work.reals[2 * i + 1] += dy;
        } else {
            ed_ent_translate(&work, dx, dy);
        }
        // The node is changed in place, unlike in ed_stretch_apply, so the list keeps pointing to
        // the same nodes throughout the drag. A block head gets its moved vertices but no picture
        // of its own.
        ent_put(&work, n);
        if (type != ENT_BLOCK) ent_draw_cache(n);
    }
}

// ------------------------------------------------------------------ commands 211 and 376

namespace {

// The state of one drag edit, used in the order prepare(), drag(), finish(). It owns the list
// between first and last and remembers drw_modified for the case that the edit is given up.
struct PendingStretch {
    EntityRefList* first = nullptr;
    EntityRefList* last = nullptr;
    uint8_t kept_modified = 0;

    void prepare()
    {
        kept_modified = drw_modified;
        EntityNode* n = nullptr;
        while (sctmp(0, &n, OWNER_MARK)) n->pending |= ENT_PEND_DRAGGED;
        ent_pending_mark(0);
        // The list is built from the pending bits of the first marking, so it has to come before
        // ent_pending_clear and the second marking. Block heads enter as well when they are merely
        // included, so that their own vertices can follow.
        for (EntityNode* e = ent_list_head; e; e = e->older)
            if ((e->pending & ENT_PEND_CHOSEN) || ((e->pending & ENT_PEND_INCLUDED) && ent_is_head(e)))
                ent_reflist_push(&first, &last, e);
        ent_pending_clear(0);
        ent_pending_mark(1);
    }

    void finish()
    {
        // The drag state left by drag() decides between keeping and taking back. It is reset
        // below, so a caller that needs the answer must read it before this call.
        bool keep = inp_drag_state == 2;
        if (keep && ent_selected_count) {
            EntityNode* n = nullptr;
            while (sctmp(1, &n, OWNER_FINISH)) {
                scr_cache_drop(n);
                if (ent_is_head(n)) continue;
                static EntityRecord work;
                ent_get(&work, n);
                // The extents start inside out, so that the first thing drawn replaces all four
                // values. Drawing into the cache then measures the entity, and the result becomes
                // its new box.
                scr_extents[0] = scr_extents[1] = BOX_UNSET;
                scr_extents[2] = scr_extents[3] = -BOX_UNSET;
                scr_track_ext = 1;
                ent_set_record_pen(&work);
                scr_cache_begin(n);
                ent_draw_record(&work);
                scr_cache_end();
                scr_track_ext = 0;
                std::memcpy(n->box, scr_extents, sizeof n->box);
            }
            // Heads are passed over in the loop above; their boxes are computed here, after the
            // others have been renewed.
            for (EntityNode* e = ent_list_head; e; e = e->older)
                if (ent_is_head(e) && (e->pending & ENT_PEND_CHOSEN)) blk_compute_bbox(e);
        }
        ent_pending_finish(keep ? 1 : -1);
        if (keep) {
            sys_go_on = 1;
        } else {
            // The entities came back from their copies, unselected.
            int still = 0;
            // Counted over the whole list, since the selection is forgotten only when no entity
            // still carries the bit.
            for (EntityNode* e = ent_list_head; e; e = e->older) still += (e->state & ENT_SELECTED) != 0;
            if (!still) ent_selection_forget();
        }
        inp_drag_state = 0;
        ent_pending_clear(1);
        for (EntityNode* e = ent_list_head; e; e = e->older) e->pending &= (uint8_t)~ENT_PEND_DRAGGED;
        ent_reflist_free(first);
        first = last = nullptr;
        // A drag that was given up leaves the drawing as modified or unmodified as it was before.
        drw_modified = keep ? 1 : kept_modified;
    }
};

enum Form { CUT_LINE = 0, WINDOW = 1 };

// The direction of command 211 and the constraint it puts on targets.
struct Direction {
    int choice = 1;   // 1 horizontal, 2 vertical, 3 along a line
    // In radians. The cut of command 211 is drawn at right angles to it, and line is the
    // constraint used for choice 3.
    double angle = 0;
    Seg2 line = {0, 0, 1, 0};
};

double foot_x(const Seg2& l, double x, double y, double* fy)
{
    double fx = x;
    *fy = y;
    geo_foot_point(x, y, &l, &fx, fy);
    return fx;
}

// The drag of both commands: targets until Enter, Esc or the step back;
// the entities of the pending edit follow.  form 0 with dir, form 1 without.
void drag(PendingStretch& pe, const double* line, const double* s, const double* base, int form, const Direction* dir)
{
    // No target equals this start value, so the first one is not mistaken for a repetition.
    double last_target[2] = {1e38, 1e38};
    double prev[2] = {base[0], base[1]};
    double f0[2] = {base[0], base[1]};
    // Along a line the shifts are measured between feet, so the base point is projected in the
    // same way as the targets will be.
    if (dir && dir->choice == 3) f0[0] = foot_x(dir->line, base[0], base[1], &f0[1]);
    uint8_t kept_drag = inp_drag_input;
    bool first = true;
    for (;;) {
        inp_drag_state = first ? 0 : 1;
        inp_drag_input = 1;
        int kept_mode = inp_cursor_mode;
        uint8_t kept_hold = inp_constraint_hold;
        if (form == WINDOW) {
            // A window drag takes the previous target as the last point. The cursor mode and the
            // constraint hold are changed for this prompt alone and put back after it.
            inp_last_point[0] = prev[0], inp_last_point[1] = prev[1];
            if (inp_cursor_mode != 0) inp_cursor_mode = 1;
            inp_constraint_hold = 0;
        }
        double t[2];
        get_point(MSG(862), 1, &t[0], &t[1]);
        if (form == WINDOW) {
            // The old mode returns, except that a mode switched on during the prompt is kept: 0
            // before and nonzero now gives 1, while 2 before gives 2 again.
            inp_cursor_mode = inp_cursor_mode != 0 && kept_mode == 0 ? 1 : kept_mode;
            inp_constraint_hold = kept_hold;
        }
        inp_drag_input = kept_drag;
        // Only the value 2 outlives the prompt, as the sign that the drag is to be kept.
        if (inp_drag_state != 2) inp_drag_state = 0;
        if (!sys_go_on) break;
        double dx, dy;
        if (form == WINDOW) {
            // Shifts count from the previous target because the entities have already moved there.
            // From base (0,0), the targets (5,0) and (8,0) give 5 and then 3.
            dx = t[0] - prev[0], dy = t[1] - prev[1];
            prev[0] = t[0], prev[1] = t[1];
        } else if (dir->choice == 1) {
            // The other coordinate stays at the base point's value, so the target compared and
            // marked below lies on the constraint as well.
            t[1] = prev[1];
            dx = t[0] - prev[0], dy = 0;
            prev[0] = t[0];
        } else if (dir->choice == 2) {
            t[0] = prev[0];
            dx = 0, dy = t[1] - prev[1];
            prev[1] = t[1];
        } else {
            double f1[2];
            f1[0] = foot_x(dir->line, t[0], t[1], &f1[1]);
            t[0] = f1[0], t[1] = f1[1];
            dx = f1[0] - f0[0], dy = f1[1] - f0[1];
            f0[0] = f1[0], f0[1] = f1[1];
        }
        // Compared after the constraint, so a cursor that moved only across the allowed direction
        // causes no redrawing. Nothing is lost by skipping, as the shift is then zero.
        if (t[0] == last_target[0] && t[1] == last_target[1]) continue;
        last_target[0] = t[0], last_target[1] = t[1];
        // The base mark is hidden while the entities are redrawn, then shown again and moved to
        // the target.
        scr_mark_show(MARK_BASE, 0);
        if (first) {
            ed_stretch_drag(line, dx, dy, s[0], s[1], pe.first, ED_DRAG_FIRST, form);
        } else {
            scr_set_draw_mode(0);
            ent_true_colour = 0;
            ed_stretch_drag(line, dx, dy, s[0], s[1], pe.first, ED_DRAG_LATER, form);
        }
        scr_set_draw_mode(1);
        ent_true_colour = 1;
        scr_mark_show(MARK_BASE, 1);
        scr_mark_move_to(MARK_BASE, t[0], t[1]);
        first = false;
    }
    inp_drag_input = kept_drag;
    scr_set_draw_mode(0);
    ent_true_colour = 0;
    // Runs however the drag ended, to take off the last dragged pictures. finish() or
    // redraw_selection() draws the entities again afterwards.
    ed_stretch_drag(line, 0, 0, s[0], s[1], pe.first, ED_DRAG_END, form);
    scr_set_draw_mode(1);
    ent_true_colour = 1;
}

// Everything still selected unselected and drawn again in its own colours.
void redraw_selection()
{
    EntityNode* n = nullptr;
    while (sctmp(1, &n, OWNER_AFTER)) {
        scr_cache_drop(n);
        ent_draw_cache(n);
    }
}

void select_members(int msg)
{
    // Stays set after the return because the drag that follows still works on members. The callers
    // set it back to 0 on each way out.
    ent_sel_members = 1;
    ent_sel_scope = 0x400;
    ent_sel_kinds = KINDS_DRAG;
    sys_go_on = 1;
    inp_select_entities(msg_text(msg));
    ent_sel_kinds = 0;
    ent_sel_scope = 0;
}

void base_mark(const double* p) { ed_mark_box(MARK_BASE, p[0], p[1]); }

// The dimension value factor: a stretched dimension shows its new value
// through it, so a factor other than 1 is said first.  0 when the command
// is to end.
int factor_is_one_or_confirmed(bool may_go_on)
{
    // Without a value factor function the factor counts as 1 and no message appears.
    double f = ed_dim_host.value_factor ? ed_dim_host.value_factor() : 1.0;
    if (std::fabs(f - 1.0) <= geo_tol_coarse) return 1;
    sys_go_on = 1;
    dlg_message(msg_text(MSG(3425)), 0);
    // With may_go_on false the command ends even after the message is confirmed, which is how the
    // window command uses it.
    return may_go_on && sys_go_on;
}

// The direction menu and, for choice 3, the direction line.  0 when the
// command is to end.
int choose_direction(Direction* d)
{
    for (;;) {
        static const int items[4] = {MSG(2672), MSG(2673), MSG(2674), MSG(2675)};
        sys_go_on = 1;
        int c = ngmenu1(3, 1, items);
        if (!sys_go_on) return 0;
        // The menu's answer may be a digit character or a plain number; '2' and 2 both mean
        // vertical.
        if (c >= '1' && c <= '3') c -= '0';
        if (c < 1 || c > 3) continue;
        d->choice = c;
        if (c == 1) {
            d->angle = 0;
            d->line = {0, 0, 1, 0};
            return 1;
        }
        if (c == 2) {
            d->angle = PI / 2;
            d->line = {0, 0, 0, 1};
            return 1;
        }
        EntityNode* node = nullptr;
        double x, y;
        // While this is set, the pick can be switched to giving the direction by two points. It is
        // cleared right after the pick, before any way out.
        inp_switch_allowed = 1;
        int result = pick_entity(MSG(2676), KINDS_LINES, &node, &x, &y);
        inp_switch_allowed = 0;
        if (took_switch()) {
            double p[2], q[2];
            get_point(MSG(2677), 1, &p[0], &p[1]);
            if (sys_go_on && second_point(MSG(2678), p, q)) {
                d->line = {p[0], p[1], q[0], q[1]};
                d->angle = std::atan2(q[1] - p[1], q[0] - p[0]);
                return 1;
            }
            if (stepped_back()) continue;
            return 0;
        }
        if (!sys_go_on) {
            if (stepped_back()) continue;
            return 0;
        }
        if (result != 1 || !node) continue;
        // The picked segment gives the direction, so in a line of many segments the place of the
        // pick matters. A segment without length has no direction and leads back to the menu.
        d->line = {inp_picked_segment[0], inp_picked_segment[1], inp_picked_segment[2], inp_picked_segment[3]};
        if (geo_seg_len_sq(&d->line) < geo_tol_point) continue;
        d->angle = geo_seg_angle(&d->line);
        return 1;
    }
}

void dir_cut_mark(const double* q, double angle)
{
    double t = 0.1 * ed_view_width();
    // A quarter turn from the direction. At a view width of 200 and angle 0 the mark runs from 20
    // below q to 20 above it.
    double ux = t * std::cos(angle + PI / 2), uy = t * std::sin(angle + PI / 2);
    begin_mark(MARK_DIR_CUT, scr_temp_colour);
    double seg[4] = {q[0] - ux, q[1] - uy, q[0] + ux, q[1] + uy};
    scr_segment(seg);
    end_mark();
}

}  // namespace

void ed_stretch_dir()
{
    if (!factor_is_one_or_confirmed(true)) return;
    Direction dir;
    double q[2] = {0, 0}, s[2] = {0, 0}, base[2] = {0, 0}, cutline[4] = {0, 0, 0, 0};
    // Steps run from the direction (2) over cut point, side and selection to the base point with
    // the drag (6). A step back lowers the number by one, and -1 leaves the loop.
    int step = 2;
    while (step > 0) {
        if (step == 2) {
            for (int id : {MARK_DIR_CUT, MARK_DIR_SIDE}) scr_mark_delete(id);
            step = choose_direction(&dir) ? 3 : -1;
        } else if (step == 3) {
            for (int id : {MARK_DIR_CUT, MARK_DIR_SIDE}) scr_mark_delete(id);
            get_point(MSG(2679), 1, &q[0], &q[1]);
            if (!sys_go_on) {
                step = stepped_back() ? 2 : -1;
                continue;
            }
            double t = 0.1 * ed_view_width();
            // The length is just for display, since the side tests extend the line at both ends.
            // These values must match the mark drawn by dir_cut_mark.
            cutline[0] = q[0] - t * std::cos(dir.angle + PI / 2);
            cutline[1] = q[1] - t * std::sin(dir.angle + PI / 2);
            cutline[2] = q[0] + t * std::cos(dir.angle + PI / 2);
            cutline[3] = q[1] + t * std::sin(dir.angle + PI / 2);
            dir_cut_mark(q, dir.angle);
            step = 4;
        } else if (step == 4) {
            scr_mark_delete(MARK_DIR_SIDE);
            Seg2 cut = {cutline[0], cutline[1], cutline[2], cutline[3]};
            if (!side_point(&cut, s)) {
                step = stepped_back() ? 3 : -1;
                continue;
            }
            ed_mark_box(MARK_DIR_SIDE, s[0], s[1]);
            step = 5;
        } else if (step == 5) {
            select_members(MSG(886));
            if (!sys_go_on) {
                ent_sel_members = 0;
                step = stepped_back() ? 4 : -1;
                continue;
            }
            step = 6;
        } else {
            get_point(MSG(2680), 1, &base[0], &base[1]);
            if (!sys_go_on) {
                if (stepped_back()) {
                    redraw_selection();
                    ent_sel_members = 0;
                    step = 5;
                    continue;
                }
                step = -1;
                continue;
            }
            // Set before the drag, which hides, shows and moves this mark at each target.
            base_mark(base);
            PendingStretch pe;
            pe.prepare();
            drag(pe, cutline, s, base, CUT_LINE, &dir);
            // Read before finish(), which resets the drag state.
            bool kept = inp_drag_state == 2;
            pe.finish();
            // Asked only when the drag was not kept, because stepped_back() also takes the step
            // back out of the input state.
            bool back = !kept && stepped_back();
            redraw_selection();
            ent_sel_members = 0;
            scr_mark_delete(MARK_BASE);
            if (kept) {
                sys_go_on = 1;
                // After a kept stretch the direction stays in force and the next cut point is
                // asked for.
                step = 3;
            } else if (back) {
                step = 5;
            } else {
                step = -1;
            }
        }
    }
    redraw_selection();
    ent_sel_members = 0;
    for (int id : {MARK_DIR_CUT, MARK_DIR_SIDE, MARK_BASE}) scr_mark_delete(id);
    ent_true_colour = 1;
}

void ed_stretch_window()
{
    if (!factor_is_one_or_confirmed(false)) return;
    bool after_back = false;
    uint8_t kept_window_only = inp_sel_window_only;
    for (;;) {
        // The selection, by its window unless the last pass stepped back.
        inp_sel_window_only = after_back ? 0 : 1;
        select_members(MSG(5730));
        // Put back at once, whether or not the selection succeeded, so that the setting does not
        // reach other selections.
        inp_sel_window_only = kept_window_only;
        if (!sys_go_on) {
            ent_sel_members = 0;
            if (stepped_back()) {
                after_back = false;
                continue;
            }
            break;
        }
        // Copied before the next prompt, because the corners serve both as the border drawn now
        // and as the test lines of the drag.
        double w[4] = {inp_sel_last_window[0], inp_sel_last_window[1], inp_sel_last_window[2],
                       inp_sel_last_window[3]};
        // The centre lies on the inner side of all four borders whichever two opposite corners
        // were given, so it can stand in for the side point.
        double s[2] = {(w[0] + w[2]) / 2, (w[1] + w[3]) / 2};
        begin_mark(MARK_WINDOW, 10);
        double sides[4][4] = {{w[0], w[1], w[2], w[1]}, {w[2], w[1], w[2], w[3]}, {w[2], w[3], w[0], w[3]},
                              {w[0], w[3], w[0], w[1]}};
        for (auto& side : sides) scr_segment(side);
        end_mark();
        double base[2];
        get_point(MSG(2680), 1, &base[0], &base[1]);
        bool back = false;
        if (sys_go_on) {
            base_mark(base);
            PendingStretch pe;
            pe.prepare();
            drag(pe, w, s, base, WINDOW, nullptr);
            bool kept = inp_drag_state == 2;
            pe.finish();
            back = !kept && stepped_back();
            if (kept) sys_go_on = 1;
        } else {
            back = stepped_back();
        }
        // After a step back the selection is left as it stands, since the next pass returns to it
        // without demanding a window.
        if (!back) redraw_selection();
        for (int id : {MARK_BASE, MARK_WINDOW}) scr_mark_delete(id);
        ent_sel_members = 0;
        // An ended input leaves the loop unless it was a step back. A kept drag has set sys_go_on
        // again above and so starts another round.
        if (!sys_go_on && !back) break;
        after_back = back;
    }
    redraw_selection();
    ent_sel_members = 0;
    for (int id : {MARK_BASE, MARK_WINDOW}) scr_mark_delete(id);
    ent_true_colour = 1;
}
