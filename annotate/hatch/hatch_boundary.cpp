/*
 * Collects the lines and arcs of a contour as selected entities and packs them into one boundary
 * record. Building starts by clearing old marks and then either searches the contour from a point
 * inside or runs a picking loop, in which each pick is selected under a rising tag and corners
 * replace their sources by trimmed pieces. Selection state and mark flags on the entity list carry
 * the result from step to step. Assembling reads what is selected, so it has to come before the
 * cleanup, which unselects or deletes those entities and brings hidden originals back.
 */
#include "annotate/hatch/hatch_boundary.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "annotate/hatch/hatch_cmd.h"
#include "annotate/hatch/hatch_section.h"
#include "command/cmd_loop.h"
#include "command/inp_measure.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_arc3p.h"
#include "draft2d/draw/ed_circle.h"
#include "draft2d/draw/ed_polyline.h"
#include "draft2d/edit/ed_corner.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/menus.h"
#include "ui/prompt.h"

// When set, a pick on a line with more than two points takes just the picked segment, as a
// temporary copy. The options menu sets and clears it, and run() restores the caller's value at
// its end.
uint8_t hatch_pick_segment;

namespace {

// TEMP_STATE is the state bit by which hatch_drop_temp finds what it has to delete.
enum { OWNER_WINDOW = 0x3711, TEMP_STATE = 0x20 };

int low7(const EntityNode* n) { return n->type & ENT_TYPE_MASK; }
bool is_line_or_arc(const EntityNode* n) { return low7(n) == ENT_LINE || low7(n) == ENT_ARC; }

void erase(EntityNode* n)
{
    // A head is repainted as a whole, while a single entity is erased by replaying its cached
    // image, provided that it is on the screen.
    if (!n) return;
    if (ent_is_head(n)) ent_repaint_cached(n, -3);
    else if (n->state & ENT_ON_SCREEN) scr_cache_replay(SCR_REPLAY_ERASE, n);
}

void select(EntityNode* n, int tag, int on)
{
    // ent_select_mode tells the toggle whether to select or unselect. It is shared, so the old
    // value is put back. Unselecting calls in this code pass tag 0.
    uint8_t kept = ent_select_mode;
    ent_select_mode = (uint8_t)on;
    ent_select_toggle(1, n, tag);
    ent_select_mode = kept;
}

// Gone for good: its image erased, no undo step.
void drop(EntityNode* n)
{
    if (!n) return;
    // The order matters: erasing replays the cached image, so it must come before the cache entry
    // is dropped, and unselecting needs the node still in place. The pointer must not be used
    // after this call.
    erase(n);
    if (n->state & ENT_SELECTED) select(n, 0, 0);
    scr_cache_drop(n);
    ent_delete(n, 1, 1);
}

void clear_marks(EntityNode* n) { n->flags = (int16_t)(n->flags & ~HATCH_MARKS); }

// Compares addresses without reading through n, so it may be asked about a node that has already
// been deleted.
bool on_list(const EntityNode* n)
{
    for (EntityNode* e = ent_list_head; e; e = e->older)
        if (e == n) return true;
    return false;
}

// What a pick remembers of the first entity of a corner.
struct CornerPick {
    EntityNode* node = nullptr;
    double x = 0, y = 0;
    // Tells which of seg and geom holds the element: remember() fills one and leaves the other at
    // its initial value.
    bool arc = false;
    Seg2 seg{};
    ArcGeom geom{};
    // Number of the picked segment within its line, counted from 1; an arc leaves it at 1.
    int k = 1;
};

// For a line this reads the segment index of the latest pick, so it has to be called before the
// user picks again.
CornerPick remember(EntityNode* n, double x, double y)
{
    CornerPick c;
    c.node = n, c.x = x, c.y = y;
    c.arc = low7(n) == ENT_ARC;
    if (c.arc) {
        double r[5];
        ent_get_reals(n, r, 5);
        c.geom = {r[0], r[1], r[2], r[3], r[4]};
    } else {
        int k = inp_picked_segment_index > 0 ? inp_picked_segment_index : 1;
        int pts = ent_int(n, 0);
        // A line of pts points has pts - 1 segments, and a larger index is cut to the last.
        // Segment k starts at real 2k - 2: in a line of four points, segment 2 uses reals 2 to 5.
        if (k > pts - 1) k = pts - 1 > 0 ? pts - 1 : 1;
        c.k = k;
        c.seg = {ent_real(n, 2 * k - 2), ent_real(n, 2 * k - 1), ent_real(n, 2 * k), ent_real(n, 2 * k + 1)};
    }
    return c;
}

// Where the two picked elements cross (the solution nearer to the first
// pick when there are two).
bool crossing(const CornerPick& a, const CornerPick& b, double* x, double* y)
{
    // The geometry routines report a missing crossing through sys_go_on. It is set before the
    // call, read as the result and then restored, so that a failed crossing does not look like a
    // cancelled input.
    uint8_t kept = sys_go_on, f1 = 0, f2 = 0;
    bool found = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    sys_go_on = 1;
    if (!a.arc && !b.arc) {
        uint8_t on = 0;
        geo_isect_segs(&a.seg, &b.seg, x, y, &on);
        found = sys_go_on != 0;
    } else {
        if (a.arc && b.arc) geo_isect_arc_arc_h(&a.geom, &b.geom, &x1, &y1, &x2, &y2, &f1, &f2);
        else if (a.arc) geo_isect_line_arc_h(&b.seg, &a.geom, &x1, &y1, &x2, &y2, &f1, &f2);
        else geo_isect_line_arc_h(&a.seg, &b.geom, &x1, &y1, &x2, &y2, &f1, &f2);
        found = sys_go_on != 0;
        // The first solution wins when both are equally far from the first pick.
        bool second = geo_dist_sq(x2, y2, a.x, a.y) < geo_dist_sq(x1, y1, a.x, a.y);
        *x = second ? x2 : x1, *y = second ? y2 : y1;
    }
    sys_go_on = kept;
    return found;
}

// Holds the state of one contour while it is picked: the caller's buffers, the picks, the corner
// that waits for its second entity and the start point. run() is the loop that calls the other
// methods.
struct Builder {
    // Kind 1 is hatching. The other kinds work as kind 2, with variant 0 to 4 selecting their
    // prompt and their options menu.
    int kind = 1, variant = 0, again = 0;
    uint8_t* cross = nullptr;
    double* values = nullptr;
    EntityRecord* work = nullptr;
    EntityRecord* boundary = nullptr;
    const uint8_t* pattern = nullptr;
    double pattern_scale = 1;
    int pattern_flag = 0;
    std::vector<EntityNode*> picks;   // in the order of picking
    // The last tag given out. Tags rise with each pick, and the pieces of a corner inherit the tag
    // of their source.
    int tag = 0;
    // True between the two picks of a corner, while first holds the entity picked first.
    bool pending = false;
    CornerPick first;
    bool start_set = false;

    bool hatching() const { return kind == 1; }

    // The section mode goes before everything else, then the request for the second corner entity.
    int prompt() const
    {
        if (hatch_section_mode == 1) return MSG(5830);
        if (pending) return MSG(2076);
        if (hatching()) return again && !pattern_flag ? MSG(735) : MSG(736);
        static const int offset[5] = {MSG(1451), MSG(3590), MSG(3591), MSG(3627), MSG(3628)};
        return offset[variant];
    }

    // The first call fixes the start point and later ones are ignored until a step back clears
    // start_set. The point goes to the caller through values[0] and values[1]; hatching uses these
    // two for angle and spacing, so it must not get here.
    void set_start(double x, double y)
    {
        if (kind != 2 || start_set) return;
        start_set = true;
        values[0] = x, values[1] = y;
        scr_mark_box(HATCH_MARK_START, x, y);
    }

    // The end of the picked segment or arc nearer to the point.
    void start_from_pick(EntityNode* n, double px, double py)
    {
        if (kind != 2 || start_set) return;
        CornerPick c = remember(n, px, py);
        double ax, ay, bx, by;
        if (c.arc) {
            geo_arc_end_pt(&c.geom, &ax, &ay, 0);
            geo_arc_end_pt(&c.geom, &bx, &by, 1);
        } else {
            ax = c.seg.x1, ay = c.seg.y1, bx = c.seg.x2, by = c.seg.y2;
        }
        // At equal distance the first end is taken.
        if (geo_dist_sq(ax, ay, px, py) <= geo_dist_sq(bx, by, px, py)) set_start(ax, ay);
        else set_start(bx, by);
    }

    void take(EntityNode* n)
    {
        select(n, ++tag, 1);
        picks.push_back(n);
    }

    void pick_new(EntityNode* n, double px, double py)
    {
        // A copy is made just for a line of more than two points, as a line of two points is its
        // own segment.
        if (hatch_pick_segment && low7(n) == ENT_LINE && ent_int(n, 0) > 2 && inp_picked_segment_index > 0) {
            EntityRecord* e = new EntityRecord;
            // Clears the record up to its integer array; the integers and reals that count are set
            // one by one below.
            std::memset(e, 0, offsetof(EntityRecord, ints));
            ent_copy_head(e, n);
            e->type = ENT_LINE;
            e->flags = (int16_t)(n->flags | HATCH_MARK_SEGMENT);
            e->n_ints = 2, e->ints[0] = 2, e->ints[1] = 0, e->n_reals = 4;
            for (int i = 0; i < 4; ++i) e->reals[i] = inp_picked_segment[i];
            EntityNode* head = ent_list_head;
            // The copy replaces the line if it was really added and became the newest entity;
            // otherwise the whole line is taken.
            if (ent_add(1, 1, e) == 0 && ent_list_head != head) n = ent_list_head;
            delete e;
        }
        // This works on the copy too: it has two points, so remember() cuts a picked index such as
        // 3 back to 1.
        start_from_pick(n, px, py);
        take(n);
    }

    // The corner of the pending entity with the second one.
    void corner(EntityNode* second, double px, double py)
    {
        CornerPick b = remember(second, px, py);
        double cx, cy;
        if (!crossing(first, b, &cx, &cy)) {
            dlg_message(msg_text(MSG(2079)), 1);
            end_corner();
            return;
        }
        EntityNode* src[2] = {first.node, second};
        // The tags are saved before the sources are unselected, since the pieces take them over.
        int16_t tags[2] = {first.node->sel_tag, second->sel_tag};
        // The marks are set before the corner is made, because they are how the new pieces are
        // matched to their sources afterwards.
        first.node->flags = (int16_t)(first.node->flags | HATCH_MARK_FIRST);
        second->flags = (int16_t)(second->flags | HATCH_MARK_SECOND);
        // Originals of the drawing get the hidden mark, by which hatch_contour_cleanup shows them
        // again. Temporary sources do not need it, because they are deleted.
        for (EntityNode* s : src)
            if (!(s->flags & (HATCH_MARK_PIECE | HATCH_MARK_SEGMENT))) s->flags = (int16_t)(s->flags | HATCH_MARK_HIDDEN);
        EntityNode* head = ent_list_head;
        uint8_t standalone = ed_cmd_standalone;
        ed_cmd_standalone = 0;
        int ok = ed_corner_pair(first.x, first.y, px, py, first.node, second, first.arc ? nullptr : &first.seg,
                                b.arc ? nullptr : &b.seg, first.k, b.k);
        ed_cmd_standalone = standalone;
        sys_go_on = 1;
        if (!ok) {
            for (EntityNode* s : src) s->flags = (int16_t)(s->flags & ~(HATCH_MARK_FIRST | HATCH_MARK_SECOND | HATCH_MARK_HIDDEN));
            end_corner();
            return;
        }
        // The pieces take the place of their sources in the contour.
        std::vector<EntityNode*> made;
        // New entities stand in front of the remembered head. They are collected first, because
        // drop() changes the list that is being walked.
        for (EntityNode* e = ent_list_head; e && e != head; e = e->older) made.push_back(e);
        bool replaced[2] = {false, false};
        for (EntityNode* e : made) {
            int from = (e->flags & HATCH_MARK_FIRST) ? 0 : (e->flags & HATCH_MARK_SECOND) ? 1 : -1;
            // A new entity without either mark belongs to neither source and is not part of the
            // contour.
            if (from < 0) {
                drop(e);
                continue;
            }
            e->flags = (int16_t)(e->flags & ~(HATCH_MARK_FIRST | HATCH_MARK_SECOND));
            e->flags = (int16_t)(e->flags | HATCH_MARK_PIECE);
            select(e, tags[from], 1);
            ent_redraw(e);
            // The first piece takes the place of its source, and further pieces of the same source
            // go to the end. If picks hold A, B, C and the corner of A and B gives one piece each,
            // the result is A's piece, B's piece, C.
            if (!replaced[from]) {
                replaced[from] = true;
                for (EntityNode*& p : picks)
                    if (p == src[from]) p = e;
            } else {
                picks.push_back(e);
            }
        }
        for (int i = 0; i < 2; ++i) {
            EntityNode* s = src[i];
            s->flags = (int16_t)(s->flags & ~(HATCH_MARK_FIRST | HATCH_MARK_SECOND));
            // A source that got no piece stays selected and in the picks.
            if (!replaced[i]) continue;
            if (s->flags & (HATCH_MARK_PIECE | HATCH_MARK_SEGMENT)) {
                drop(s);
            } else {
                select(s, 0, 0);
                erase(s);
            }
        }
        // Erasing the sources may have taken parts of other selected entities off the screen, so
        // these are painted again.
        for (EntityNode* e = ent_list_head; e; e = e->older)
            if ((e->state & ENT_SELECTED) && (e->state & ENT_ON_SCREEN)) ent_repaint_cached(e, ent_true_colour);
        pending = false;
    }

    void end_corner() { pending = false; }

    // One pick back: the newest pick unselected, a temporary one deleted.
    bool step_back()
    {
        while (!picks.empty() && !on_list(picks.back())) picks.pop_back();
        // Entries whose node has left the list were discarded just before. The result tells
        // whether picks remain, so it is false as well when this call removed the last one, and
        // run() then leaves its loop.
        if (picks.empty()) return false;
        EntityNode* n = picks.back();
        picks.pop_back();
        select(n, 0, 0);
        if (n->flags & (HATCH_MARK_SEGMENT | HATCH_MARK_PIECE)) {
            // The mark is read before drop() because the node is gone afterwards. Erasing a
            // segment copy also wipes that part of the line below it, hence the redraw.
            bool copy = n->flags & HATCH_MARK_SEGMENT;
            drop(n);
            if (copy) redraw_polylines();
        }
        return !picks.empty();
    }

    void redraw_polylines()
    {
        for (EntityNode* e = ent_list_head; e; e = e->older)
            if (low7(e) == ENT_LINE && !(e->flags & HATCH_MARKS) && (e->state & ENT_ON_SCREEN)) ent_draw_visible(e);
    }

    // A line or an arc drawn into the contour.
    void add_figure(int arc)
    {
        // The head before drawing is compared with the one after it, which shows whether the
        // drawing command added anything. Just the newest entity is taken.
        EntityNode* head = ent_list_head;
        uint8_t standalone = ed_cmd_standalone;
        ed_cmd_standalone = 0;
        sys_go_on = 1;
        if (arc) ed_arc_3points(0);
        else ed_lines_input(0);
        ed_cmd_standalone = standalone;
        // Leaving the drawing command must not end the picking, so its break and step back are
        // cleared here.
        sys_go_on = 1, inp_break = 0, inp_back = 0;
        if (ent_list_head == head || !ent_list_head) return;
        EntityNode* n = ent_list_head;
        // The mark makes the drawn figure temporary: a step back or the cleanup deletes it.
        n->flags = (int16_t)(n->flags | HATCH_MARK_PIECE);
        // An arc starts at the end nearer to the point already in values, a line at its first
        // point.
        if (kind == 2 && !start_set) {
            if (low7(n) == ENT_ARC) start_from_pick(n, values[0], values[1]);
            else set_start(ent_real(n, 0), ent_real(n, 1));
        }
        take(n);
    }

    void options()
    {
        static const int hatch_items[5] = {MSG(740), MSG(741), MSG(742), MSG(1643), MSG(1644)};
        static const int offset_items[5] = {MSG(1452), MSG(741), MSG(742), MSG(1643), MSG(1644)};
        static const int variant_items[3] = {MSG(3593), MSG(741), MSG(742)};
        const int* items = hatching() ? hatch_items : variant ? variant_items : offset_items;
        sys_go_on = 1;
        // With a variant there are two choices, so the two that switch the picking of segments
        // cannot be reached.
        int choice = ngmenu1(variant ? 2 : 4, 1, items);
        if (!sys_go_on) {
            sys_go_on = 1, inp_back = 0, inp_break = 0;
            return;
        }
        if (choice >= '1' && choice <= '4') choice -= '0';
        if (choice == 1) add_figure(0);
        else if (choice == 2) add_figure(1);
        else if (choice == 3) hatch_pick_segment = 1;
        else if (choice == 4) hatch_pick_segment = 0;
    }

    // New angle and spacing for the last hatch, which is made again.
    void rehatch()
    {
        if (!hatch_ask_settings(MSG(737), MSG(738), MSG(739), cross)) {
            if (!inp_break) sys_go_on = 1, inp_back = 0;   // a step back keeps the last hatch
            return;
        }
        // The newest entity of the list is taken for the last hatch and deleted before the new one
        // is made.
        if (EntityNode* last = ent_list_head) {
            erase(last);
            ent_delete(last, 0, 1);
        }
        // These are the slots in which hatch_assemble_boundary stores angle and spacing. The
        // contour behind them stays, so the hatch can be made again without picking.
        boundary->reals[0] = hatch_angle;
        boundary->reals[1] = hatch_spacing;
        values[0] = hatch_angle, values[1] = hatch_spacing;
        *cross += 1;
        ++ent_undo_step;
        hatch_fill_boundary(cross, work, boundary, pattern, pattern_scale, pattern_flag);
        *cross = 0;
    }

    void window(const double* rect)
    {
        EntityNode* n = nullptr;
        ent_sel_kinds = 0x6;
        while (srd(0, 2, rect, &n, OWNER_WINDOW)) {
            // Entities already in the contour are skipped, so they do not get a second tag. Those
            // found are taken whole: neither the segment setting nor the start point applies here.
            if (!is_line_or_arc(n) || (n->state & ENT_SELECTED)) continue;
            take(n);
        }
        ent_sel_kinds = 0;
    }

    // Each round asks for one pick. An unselected entity joins the contour; a selected one becomes
    // the first of a corner, and the next pick names the second. The loop ends with Enter, a
    // break, or a step back with no picks left.
    void run()
    {
        uint8_t kept_segment = hatch_pick_segment;
        for (;;) {
            sys_go_on = 1;
            // While a corner waits for its second entity both switches are off, as the options or
            // a new hatch could change the list under the remembered node.
            inp_switch2_allowed = !pending;
            inp_switch_allowed = hatching() && again && !pattern_flag && !pending && hatch_section_mode != 1;
            inp_enter_ends = 1;
            ent_sel_kinds = 0x4006;
            ent_sel_scope = hatching() ? 4 : 0;
            int result = 0;
            double rect[4], x = 0, y = 0;
            EntityNode* n = nullptr;
            uint8_t flag = 1;
            inp_pick_entity(msg_text(prompt()), 0, &flag, &result, rect, &x, &y, &n);
            inp_switch_allowed = inp_switch2_allowed = 0;
            if (inp_enter_ends == 2) {
                // Enter with a waiting corner gives up that corner and not the whole contour.
                if (pending) {
                    end_corner();
                    continue;
                }
                break;
            }
            inp_enter_ends = 0;
            if (!sys_go_on) {
                // A switch also arrives as an ended input, so both are tested before the step back
                // and the break.
                if (inp_switch_hit) {
                    inp_switch_hit = 0;
                    rehatch();
                    if (inp_break) break;
                    continue;
                }
                if (inp_switch2_hit) {
                    inp_switch2_hit = 0;
                    options();
                    continue;
                }
                if (inp_back && !inp_break) {
                    if (pending) {
                        end_corner();
                        continue;
                    }
                    if (step_back()) continue;
                    if (kind == 2 && start_set) scr_mark_delete(HATCH_MARK_START), start_set = false;
                    break;   // nothing left: the command steps back
                }
                break;
            }
            if (result == 2) {
                window(rect);
                continue;
            }
            if (result != 1 || !n) continue;
            if (pending) {
                // The second entity has to be in the contour already and must differ from the
                // first. After a wrong pick the corner keeps waiting.
                if (!(n->state & ENT_SELECTED)) dlg_message(msg_text(MSG(2078)), 1);
                else if (n == first.node) dlg_message(msg_text(MSG(2077)), 1);
                else corner(n, x, y);
                sys_go_on = 1;
                continue;
            }
            if (n->state & ENT_SELECTED) {
                first = remember(n, x, y);
                pending = true;
                continue;
            }
            pick_new(n, x, y);
        }
        hatch_pick_segment = kept_segment;
        // After Enter inp_enter_ends is still 2 and the start mark stays on the screen; every
        // other way out removes it.
        if (kind == 2 && inp_enter_ends != 2) scr_mark_delete(HATCH_MARK_START);
    }
};

// Arc box from its ends and the quadrant points it passes.
void arc_box(const double* a, double* box)
{
    // The box is only widened, so it must hold valid limits or an inverted start box on entry.
    ArcGeom g = {a[0], a[1], a[2], a[3], a[4]};
    g = geo_arc_positive(&g);
    auto add = [&](double x, double y) {
        if (x < box[0]) box[0] = x;
        if (y < box[1]) box[1] = y;
        if (x > box[2]) box[2] = x;
        if (y > box[3]) box[3] = y;
    };
    const double d = 3.14159265358979323846 / 180;
    // An end angle below the start is raised by a full turn, so the loop over quadrants can run
    // upwards.
    double a1 = g.a1 < g.a0 ? g.a1 + 360 : g.a1;
    add(g.cx + g.r * std::cos(g.a0 * d), g.cy + g.r * std::sin(g.a0 * d));
    add(g.cx + g.r * std::cos(a1 * d), g.cy + g.r * std::sin(a1 * d));
    // From 30 to 200 degrees the quadrant points 90 and 180 are added; from 300 to 60, taken as
    // 420, it is 360 alone.
    for (double q = std::ceil(g.a0 / 90) * 90; q < a1; q += 90) add(g.cx + g.r * std::cos(q * d), g.cy + g.r * std::sin(q * d));
}

}  // namespace

int hatch_build_boundary(int inside, int kind, int again, uint8_t* cross, double* values, EntityRecord* work,
                         EntityRecord* boundary, const uint8_t* pattern, double pattern_scale, int pattern_flag)
{
    Builder b;
    b.kind = kind, b.again = again, b.cross = cross, b.values = values, b.work = work, b.boundary = boundary;
    b.pattern = pattern, b.pattern_scale = pattern_scale, b.pattern_flag = pattern_flag;
    // Kinds 3 to 6 become variants 1 to 4 of kind 2: kind 5, for example, gives variant 3.
    if (kind >= 3 && kind <= 6) b.variant = kind - 2, b.kind = 2;
    // Marks left from an earlier contour would make ordinary entities look temporary, and the
    // cleanup would delete them.
    for (EntityNode* e = ent_list_head; e; e = e->older) clear_marks(e);
    if (inside) {
        hatch_find_contour(b.variant, 0);
        return 1;
    }
    b.run();
    return 1;
}

void hatch_contour_cleanup(int inside)
{
    // The entities are collected first, because drop() and select() change the list and the states
    // that the search relies on.
    std::vector<EntityNode*> selected;
    for (EntityNode* e = ent_list_head; e; e = e->older)
        if (e->state & ENT_SELECTED) selected.push_back(e);
    bool copies = false;
    std::vector<std::array<double, 4>> boxes;
    for (EntityNode* e : selected) {
        // The box is copied now, since the node is deleted a few lines further down.
        if (inside) boxes.push_back({e->box[0], e->box[1], e->box[2], e->box[3]});
        erase(e);
        // A contour found from inside consists of temporary pieces, so all of it goes. After
        // picking, just the marked entities are deleted, and the originals are unselected and
        // redrawn.
        if (inside || (e->flags & (HATCH_MARK_SEGMENT | HATCH_MARK_PIECE))) {
            copies |= (e->flags & HATCH_MARK_SEGMENT) != 0;
            drop(e);
        } else {
            select(e, 0, 0);
            ent_redraw(e);
        }
    }
    // The second pass covers what is not selected: hidden originals come back, and temporary
    // entities that dropped out of the contour are gathered and deleted after the walk.
    std::vector<EntityNode*> gone;
    for (EntityNode* e = ent_list_head; e; e = e->older) {
        if (e->flags & HATCH_MARK_HIDDEN) {
            erase(e);
            e->flags = (int16_t)(e->flags & (0xFF | 0x800));
            ent_redraw(e);
        } else if (e->flags & (HATCH_MARK_SEGMENT | HATCH_MARK_PIECE)) {
            gone.push_back(e);
        }
        e->flags = (int16_t)(e->flags & ~(HATCH_MARK_FIRST | HATCH_MARK_SECOND));
    }
    for (EntityNode* e : gone) drop(e);
    // Pieces found from a point inside lay over the lines they follow:
    // what their erasing took away is drawn again.
    if (inside && !boxes.empty())
        for (EntityNode* e = ent_list_head; e; e = e->older) {
            // Each visible line or arc whose box meets one of the deleted pieces is drawn once;
            // touching boxes count as meeting.
            if ((e->type & ENT_HIDDEN) || !(e->state & ENT_ON_SCREEN) || !is_line_or_arc(e)) continue;
            for (const auto& b : boxes)
                if (e->box[0] <= b[2] && b[0] <= e->box[2] && e->box[1] <= b[3] && b[1] <= e->box[3]) {
                    ent_draw_visible(e);
                    break;
                }
        }
    // Segment copies lay on lines of more than two points, so these lines are redrawn to close the
    // gaps left by erasing the copies.
    if (copies)
        for (EntityNode* e = ent_list_head; e; e = e->older)
            if (low7(e) == ENT_LINE && ent_int(e, 0) > 2) ent_redraw(e);
}

void hatch_drop_temp()
{
    // Collected before deleting, so that the walk does not step through removed nodes. Nothing is
    // erased from the screen here; a cached image is just forgotten.
    std::vector<EntityNode*> temp;
    for (EntityNode* e = ent_list_head; e; e = e->older)
        if (e->state & TEMP_STATE) temp.push_back(e);
    for (EntityNode* e : temp) {
        e->state = (uint16_t)(e->state & ~TEMP_STATE);
        if (e->state & ENT_SELECTED) select(e, 0, 0);   // the selection count stays true
        if (ent_cache(e)) scr_cache_drop(e);
        ent_delete(e, 1, 1);
    }
}

// Packs the selected lines and arcs into b and returns 0, or -1 when they do not fit. After two
// leading zeros the integers hold 2 and the point count for a line or 3 for an arc, closed by a 0;
// the reals hold angle, spacing and then the coordinates. A line of two points and an arc give the
// integers 0, 0, 2, 2, 3, 0 and 2 + 4 + 5 = 11 reals.
int hatch_assemble_boundary(EntityRecord* b, double angle, double spacing)
{
    std::memset(b, 0, offsetof(EntityRecord, ints));
    b->type = ENT_HATCH_BOUNDARY;
    b->colour = (int16_t)drw_header[DRW_HDR_COLOUR];
    b->line_type = (int16_t)drw_header[DRW_HDR_LINETYPE];
    b->level = (int16_t)drw_header[DRW_HDR_LEVEL];
    b->ints[0] = b->ints[1] = 0;
    b->reals[0] = angle, b->reals[1] = spacing;
    int ni = 2, nr = 2;
    bool section = hatch_section_mode == 1;
    bool complex = false;
    auto add = [&](EntityNode* n) {
        if (complex) return;
        if (low7(n) == ENT_LINE) {
            int pts = ent_int(n, 0);
            // The point count is limited to the coordinates the entity really has, and a line left
            // with fewer than two points is skipped.
            if (2 * pts > n->n_reals) pts = n->n_reals / 2;
            if (pts < 2) return;
            // The limits are tested before anything is written. They leave room for the closing 0,
            // which is stored even after an overflow.
            if (nr + 2 * pts > 500 || ni + 2 > 248) {
                complex = true;
                return;
            }
            b->ints[ni++] = 2, b->ints[ni++] = (int16_t)pts;
            ent_get_reals(n, b->reals + nr, 2 * pts);
            // For a section the box and the perimeter are accumulated over all elements. They are
            // not reset here, so they must be set up before the call.
            if (section) {
                for (int k = 0; k < pts; ++k) {
                    double x = b->reals[nr + 2 * k], y = b->reals[nr + 2 * k + 1];
                    double* box = hatch_section.box;
                    if (x < box[0]) box[0] = x;
                    if (y < box[1]) box[1] = y;
                    if (x > box[2]) box[2] = x;
                    if (y > box[3]) box[3] = y;
                    if (k > 0)
                        hatch_section.perimeter += geo_dist(b->reals[nr + 2 * k - 2], b->reals[nr + 2 * k - 1], x, y);
                }
            }
            nr += 2 * pts;
        } else if (low7(n) == ENT_ARC) {
            // An arc takes five reals, so the last possible start is 495, which fills the reals up
            // to 500.
            if (nr >= 496 || ni + 1 > 248) {
                complex = true;
                return;
            }
            b->ints[ni++] = 3;
            ent_get_reals(n, b->reals + nr, 5);
            if (section) {
                const double* a = b->reals + nr;
                hatch_section.perimeter += std::fabs(a[4] - a[3]) * std::fabs(a[2]) * 3.14159265358979323846 / 180;
                arc_box(a, hatch_section.box);
            }
            nr += 5;
        }
    };
    for (EntityNode* e = ent_list_head; e && !complex; e = e->older) {
        if (!(e->state & ENT_SELECTED)) continue;
        // A head stands for its members, which follow it in the list; they are added whether or
        // not they are selected themselves. The elements come in list order and not by their tags.
        if (ent_is_head(e)) {
            int members = ent_int(e, 1);
            EntityNode* m = e->older;
            for (int i = 0; i < members && m; ++i, m = m->older) add(m);
        } else {
            add(e);
        }
    }
    b->ints[ni++] = 0;
    b->n_ints = (int16_t)ni;
    b->n_reals = (int16_t)nr;
    return complex ? -1 : 0;
}
