// The contour search: preparation of the drawing, the pick and the point
// inside, the walk from node to node, the pieces, dead ends, retries, the
// options dialog and the clean-up.
#include "annotate/hatch/hatch_contour.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "annotate/hatch/hatch_boundary.h"
#include "annotate/hatch/hatch_section.h"
#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

// Finds a closed contour through the lines and arcs of the drawing, starting from a picked element
// and a point inside it, and leaves the pieces of that contour in the drawing as new, selected
// entities. Polylines are first swapped for two-point lines; a Search then takes the pick, builds
// an Index of the candidates and walks from node to node until it returns to its first node, meets
// a dead end or is stopped. Failed attempts are taken back and may be repeated with elements left
// out or coarser tolerances. The swapped polylines return at the end. The global sys_go_on carries
// cancellation between the steps.
uint8_t hatch_contour_scan_all;
HatchContourStats hatch_contour_stats;

namespace {

// These bits belong to different words: MODE_ values are tested in the mode argument, SET_ASIDE
// and PIECE in an entity's flags, TEMP_STATE in its state. MODE_STEPWISE and TEMP_STATE share a
// value without being related.
enum {
    MODE_STEPWISE = 0x20,
    MODE_WHOLE = 0x40,
    SET_ASIDE = 0x100,
    PIECE = 0x200,
    TEMP_STATE = 0x20,
    MARK_POINT = 31999,
    MARK_START = 31998,
    STEP_LIMIT = 1024,
    EXCLUDE_MAX = 1000,
    RETRY_MAX = 512,
};

int low7(const EntityNode* n) { return n->type & ENT_TYPE_MASK; }

// Esc during the walk.  Asking the window system costs far more than a
// step, so the keyboard is asked at most every 20 ms.
bool escape_pressed(bool now)
{
    // The time stamp is shared by both kinds of call, so a forced query at the start of an attempt
    // also begins a new 20 ms interval for the polling inside the walk.
    static ULONGLONG last;
    ULONGLONG t = GetTickCount64();
    if (!now && t - last < 20) return false;
    last = t;
    return inp_key_pressed(27) != 0;
}
bool hidden(const EntityNode* n) { return (n->type & ENT_HIDDEN) != 0; }
// Hidden entities fail here, and that is how set_entity_aside keeps an entity out of the pick, the
// index and the nearest-element search of trace.
bool walkable(const EntityNode* n)
{
    int t = n->type & 0xFF;
    return !hidden(n) && (t == ENT_LINE || t == ENT_ARC);
}
double dsq(Pt2 a, Pt2 b) { return geo_dist_sq(a.x, a.y, b.x, b.y); }

// Boxes are stored as x min, y min, x max, y max whatever the direction of the segment: (5,1) to
// (2,4) gives 2, 1, 5, 4.
void box_of_seg(const Seg2& s, double* b)
{
    b[0] = std::fmin(s.x1, s.x2), b[1] = std::fmin(s.y1, s.y2);
    b[2] = std::fmax(s.x1, s.x2), b[3] = std::fmax(s.y1, s.y2);
}
void widen(double* b, double by) { b[0] -= by, b[1] -= by, b[2] += by, b[3] += by; }
// The comparisons include equality, so boxes that merely touch overlap, and the flat box of a
// horizontal or vertical line can still be met.
bool overlap(const double* a, const double* b) { return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3]; }

void element_box(const ContourElement& e, double* b)
{
    if (e.kind == CONTOUR_ARC) hatch_arc_box(&e.arc, b);
    else box_of_seg(e.seg, b);
}

void erase(EntityNode* n)
{
    if (n && (n->state & ENT_ON_SCREEN)) scr_cache_replay(SCR_REPLAY_ERASE, n);
}

// Gone for good, with its image.
void drop(EntityNode* n)
{
    // The order matters: the image is erased while the node still says it is on screen, the
    // selection is released while the node still exists, and the deletion comes last. The caller
    // must not use the pointer afterwards.
    erase(n);
    if (n->state & ENT_SELECTED) {
        uint8_t kept = ent_select_mode;
        ent_select_mode = 0;
        ent_select_toggle(0, n, 0);
        ent_select_mode = kept;
    }
    scr_cache_drop(n);
    ent_delete(n, 1, 1);
}

// The tolerances of an accuracy level.
void set_level(int level)
{
    // The tables are in millimetres and are divided by 25.4 unless the units field is 1; level 1
    // then gives 0.1 / 25.4 = 0.0039. Levels 1 and 2 differ in the end tolerance alone. The
    // results are globals, so finish puts level 0 back.
    static const double near_mm[3] = {0.01, 0.1, 0.1}, end_mm[3] = {0.001, 0.01, 0.1};
    double div = drw_header[DRW_HDR_UNITS] == 1 ? 1.0 : 25.4;
    if (level < 0 || level > 2) level = 0;
    geo_tol_near = near_mm[level] / div;
    geo_tol_end = end_mm[level] / div;
}

// One element a walk may meet: a polyline segment or an arc.
struct Item {
    EntityNode* node;
    int seg;   // segment index from 0; -1 an arc
    double box[4];
};

// The candidates by their boxes: a grid over the drawing whose cells list
// the items in the order of the entity list (newest first), so that a
// query hands them over in that order too.
struct Index {
    std::vector<Item> items;
    std::vector<std::vector<int>> cells;
    // Holds per item the stamp of the last query that met it. An item lies in several cells when
    // its box spans them, and the stamp keeps it from being reported twice without clearing the
    // array for each query.
    std::vector<uint32_t> seen;
    uint32_t stamp = 0;
    double x0 = 0, y0 = 0, cw = 1, ch = 1;
    int nx = 1, ny = 1;

    void build(EntityNode* head)
    {
        items.clear();
        for (EntityNode* e = head; e; e = e->older) {
            if (!walkable(e)) continue;
            if (low7(e) == ENT_ARC) {
                double r[5];
                ent_get_reals(e, r, 5);
                ArcGeom a = {r[0], r[1], r[2], r[3], r[4]};
                Item it{e, -1, {}};
                hatch_arc_box(&a, it.box);
                items.push_back(it);
            } else {
                // The stored point count is limited by the reals the entity has, so a count that
                // is too large cannot lead the loop past the coordinates.
                int pts = std::min(ent_int(e, 0), e->n_reals / 2);
                for (int k = 0; k + 1 < pts; ++k) {
                    Seg2 s = {ent_real(e, 2 * k), ent_real(e, 2 * k + 1), ent_real(e, 2 * k + 2), ent_real(e, 2 * k + 3)};
                    Item it{e, k, {}};
                    box_of_seg(s, it.box);
                    items.push_back(it);
                }
            }
        }
        seen.assign(items.size(), 0);
        stamp = 0;
        // The box starts inverted so that the first item sets all four sides. With no items it
        // stays inverted, the cell sizes come out negative, and the tests below set them to 1.
        double b[4] = {1e300, 1e300, -1e300, -1e300};
        for (const Item& it : items) {
            b[0] = std::fmin(b[0], it.box[0]), b[1] = std::fmin(b[1], it.box[1]);
            b[2] = std::fmax(b[2], it.box[2]), b[3] = std::fmax(b[3], it.box[3]);
        }
        // The number of cells grows with the number of items, about one cell per item: 900 items
        // give 31 by 31 cells. The cap of 256 a side bounds the memory for large drawings.
        int side = (int)std::sqrt((double)items.size()) + 1;
        if (side > 256) side = 256;
        nx = ny = side;
        x0 = b[0], y0 = b[1];
        cw = (b[2] - b[0]) / nx, ch = (b[3] - b[1]) / ny;
        // Written as a negated comparison so that zero width, as when all items lie on one
        // vertical line, is caught before range divides by it.
        if (!(cw > 0)) cw = 1;
        if (!(ch > 0)) ch = 1;
        cells.assign((size_t)nx * ny, {});
        for (int i = 0; i < (int)items.size(); ++i) {
            int c[4];
            range(items[i].box, c);
            for (int y = c[1]; y <= c[3]; ++y)
                for (int x = c[0]; x <= c[2]; ++x) cells[(size_t)y * nx + x].push_back(i);
        }
    }

    void range(const double* b, int* c) const
    {
        // The limits are tested before the cast, since converting a double beyond the range of int
        // is undefined. The negated test also sends a NaN to cell 0. An item on the far edge
        // computes to n and lands in cell n - 1; a box outside the grid falls into the border
        // cells, where the overlap test sorts it out.
        auto clampi = [](double v, int n) {
            if (!(v > 0)) return 0;
            return v >= n - 1 ? n - 1 : (int)v;
        };
        c[0] = clampi((b[0] - x0) / cw, nx), c[1] = clampi((b[1] - y0) / ch, ny);
        c[2] = clampi((b[2] - x0) / cw, nx), c[3] = clampi((b[3] - y0) / ch, ny);
    }

    // The items whose boxes overlap the box, newest first.
    void query(const double* box, std::vector<int>* out)
    {
        out->clear();
        // The plain scan bypasses the grid and gives the same items in the same order, so the two
        // ways can be compared.
        if (hatch_contour_scan_all) {
            for (int i = 0; i < (int)items.size(); ++i)
                if (overlap(items[i].box, box)) out->push_back(i);
            return;
        }
        if (items.empty()) return;
        // When the counter wraps to 0 it would equal the cleared entries and hide items never met,
        // so the array is reset and counting restarts at 1.
        if (++stamp == 0) std::fill(seen.begin(), seen.end(), 0), stamp = 1;
        int c[4];
        range(box, c);
        for (int y = c[1]; y <= c[3]; ++y)
            for (int x = c[0]; x <= c[2]; ++x)
                for (int i : cells[(size_t)y * nx + x])
                    if (seen[i] != stamp) {
                        seen[i] = stamp;
                        if (overlap(items[i].box, box)) out->push_back(i);
                    }
        // The cells deliver items in cell order. Item numbers were given in list order, so sorting
        // by number restores newest first, the order in which step offers the candidates.
        std::sort(out->begin(), out->end());
    }
};

// WALK_CLOSED: back at the first node, or a full circle that meets nothing. WALK_DEAD: no
// continuation. WALK_LIMIT: more than STEP_LIMIT steps. WALK_BROKEN: Esc. WALK_RESULT: the
// stepwise dialogue ended the walk and its answer is in result.
enum WalkEnd { WALK_CLOSED, WALK_DEAD, WALK_LIMIT, WALK_BROKEN, WALK_RESULT };

// State of one search, in three lifetimes. The set-aside list and closed_any last for the whole
// search, the start_ fields for one pick, and the walk state is copied from the start_ fields at
// the beginning of each attempt. That copy is what lets a retry begin from the same place without
// asking the user again.
struct Search {
    int mode = 0, tag = 0;
    bool stepwise = false, whole = false, boundary = true;
    int msg_first = 0, msg_further = 0, msg_point = 0;
    std::vector<EntityNode*> set_aside;
    // Chosen in the options dialog and used for one contour: attempts sets both back to 0 when it
    // finishes normally.
    uint8_t retry = 0, level = 0;
    // The vector gives the number of exclusions and the set the quick lookup; exclude and
    // clear_excl must change both together.
    std::vector<std::pair<EntityNode*, int>> excl;
    std::set<std::pair<EntityNode*, int>> excl_set;
    Index index;
    // What hatch_find_contour returns: 1 finished, 0 Esc, 2 step back, 3 when x was typed. Values
    // other than 1 come from confirm, thus from the stepwise mode.
    int result = 1;

    // The saved start of a pick.
    EntityNode* picked = nullptr;
    // Counted like Item::seg, from 0 with -1 for an arc, so that the two can be compared directly.
    int picked_seg = -1;
    ContourElement start{};
    Pt2 start_point{};
    double start_box[4]{};
    bool start_full = false;
    // 1 when the inside lies to the left of the direction of travel, else 0. For an arc walked
    // counter-clockwise the left is the inside of the circle.
    int side = 0;
    int start_colour = 0, start_line_type = 0;
    bool probe = false;   // stepwise: the first step asks only the picked element
    Pt2 mark_s{};

    // Walk state.
    ContourElement cur{};
    // w is the point reached so far, first_node the first node found, which closes the contour
    // when met again, and dead_point the far end of the element last accepted.
    Pt2 w{}, first_node{}, dead_point{};
    double box[4]{};
    int steps = 0;
    bool full = false;
    int colour = 0, line_type = 0;
    EntityNode* last_node = nullptr;
    // -2 means that no candidate has been accepted in this attempt; -1 cannot serve for that, as
    // it stands for an arc.
    int last_seg = -2, last_colour = 0, last_line_type = 0;
    int pick_no = 0;          // contour picks so far, failed ones too
    bool closed_any = false;  // a contour was found

    bool excluded(EntityNode* n, int seg) const { return !excl_set.empty() && excl_set.count({n, seg}) != 0; }
    void exclude(EntityNode* n, int seg)
    {
        if (excl.size() >= EXCLUDE_MAX) return;
        excl.push_back({n, seg});
        excl_set.insert({n, seg});
    }
    void clear_excl() { excl.clear(), excl_set.clear(); }

    void choose_prompts()
    {
        if (hatch_section_mode == 1) msg_first = MSG(5831), msg_further = MSG(4119), msg_point = MSG(5832);
        else if (boundary) msg_first = MSG(2127), msg_further = MSG(2130), msg_point = MSG(2128);
        else msg_first = MSG(4117), msg_further = MSG(4119), msg_point = MSG(4118);
    }

    // Callers pass entities that are not hidden yet, which is why finish may clear ENT_HIDDEN on
    // the whole list without revealing something that was hidden before. The on-screen bit is
    // cleared here, so an image must be erased before this call.
    void set_entity_aside(EntityNode* n)
    {
        scr_cache_drop(n);
        n->state = (uint16_t)(n->state & ~ENT_ON_SCREEN);
        n->flags = (int16_t)(n->flags | SET_ASIDE);
        n->type = (int16_t)(n->type | ENT_HIDDEN);
        set_aside.push_back(n);
    }

    // Every polyline of three or more points goes aside for two-point lines.
    void prepare()
    {
        // Old marks are cleared first, because finish deletes every entity that carries this one;
        // a leftover mark would cost the user an entity.
        for (EntityNode* e = ent_list_head; e; e = e->older) e->pending &= (uint8_t)~ENT_PEND_CONTOUR;
        std::vector<EntityNode*> polylines;
        for (EntityNode* e = ent_list_head; e; e = e->older)
            if (!hidden(e) && low7(e) == ENT_LINE && ent_int(e, 0) >= 3) polylines.push_back(e);
        for (EntityNode* p : polylines) {
            int pts = std::min(ent_int(p, 0), p->n_reals / 2);
            std::vector<double> xy(2 * pts);
            ent_get_reals(p, xy.data(), 2 * pts);
            set_entity_aside(p);
            for (int k = 0; k + 1 < pts; ++k) {
                EntityRecord e;
                // Clears just the fields before ints. The rest of the record stays unset, so
                // n_ints and n_reals must not claim more values than are filled in below.
                std::memset(&e, 0, offsetof(EntityRecord, ints));
                e.type = ENT_LINE;
                e.colour = p->colour, e.line_type = p->line_type, e.level = p->level;
                // The polyline was set aside a few lines above and now carries SET_ASIDE, which
                // its copies must not inherit.
                e.flags = (int16_t)(p->flags & ~SET_ASIDE);
                e.n_ints = 2, e.ints[0] = 2, e.ints[1] = 0, e.n_reals = 4;
                for (int i = 0; i < 4; ++i) e.reals[i] = xy[2 * k + i];
                EntityNode* head = ent_list_head;
                // A new entity becomes the head of the list. The comparison makes sure that the
                // mark, and with it the later deletion, goes to the new line and not to an older
                // entity when nothing was added. A polyline of 4 points yields 3 marked lines.
                if (ent_add(1, 1, &e) == 0 && ent_list_head != head) ent_list_head->pending |= ENT_PEND_CONTOUR;
            }
        }
    }

    // Step 12: the drawing given back.
    void finish()
    {
        scr_mark_delete(MARK_POINT);
        scr_mark_delete(MARK_START);
        // The temporary lines go before the polylines they stand for are shown and redrawn.
        hatch_drop_flagged();
        for (EntityNode* n : set_aside) {
            n->flags = (int16_t)(n->flags & ~SET_ASIDE);
            n->type = (int16_t)(n->type & ~ENT_HIDDEN);
            ent_draw_visible(n);
        }
        set_aside.clear();
        set_level(0);
    }

    // Picks until an element of the boundary is taken: 1 taken, 0 the
    // search ends.
    int pick(EntityNode** n, double* px, double* py)
    {
        for (;;) {
            ent_sel_kinds = 0x4006;
            ent_sel_scope = 0;
            inp_switch_allowed = inp_switch2_allowed = 1;
            // Enter may end the picking once a contour has been found, and then in boundary mode
            // alone; the other modes stop after one contour anyway.
            inp_enter_ends = closed_any && boundary ? 1 : 0;
            int res = 0;
            double rect[4];
            uint8_t flag = 1;
            sys_go_on = 1;
            inp_pick_entity(msg_text(closed_any ? msg_further : msg_first), 0, &flag, &res, rect, px, py, n);
            inp_switch_allowed = inp_switch2_allowed = 0;
            // The two switch keys also arrive as a stop. Each hit must be cleared and sys_go_on
            // raised again before the pick goes on; a stop without a hit ends the search.
            if (!sys_go_on) {
                if (inp_switch2_hit) {
                    inp_switch2_hit = 0;
                    sys_go_on = 1;
                    hatch_contour_options(&retry, &level, mode);
                    if (!sys_go_on) return 0;
                    continue;
                }
                if (inp_switch_hit) {
                    inp_switch_hit = 0;
                    sys_go_on = 1;
                    // Leaving leave_out by a stop ends the search; elements already left out are
                    // in set_aside and finish brings them back.
                    if (!leave_out()) return 0;
                    continue;
                }
                return 0;
            }
            if (res == 1 && *n && walkable(*n)) return 1;
        }
    }

    // Elements picked one by one are left out of the search until Enter.
    bool leave_out()
    {
        for (;;) {
            ent_sel_kinds = 0x4006;
            ent_sel_scope = 0;
            inp_enter_ends = 1;
            int res = 0;
            double rect[4], x, y;
            EntityNode* n = nullptr;
            uint8_t flag = 1;
            sys_go_on = 1;
            inp_pick_entity(msg_text(MSG(2132)), 0, &flag, &res, rect, &x, &y, &n);
            // Enter is reported by the value changing from 1 to 2 and is tested before sys_go_on,
            // so that it counts as being done and not as a cancel.
            if (inp_enter_ends == 2) {
                inp_enter_ends = 0;
                sys_go_on = 1;
                return true;
            }
            inp_enter_ends = 0;
            if (!sys_go_on) return false;
            if (res == 1 && n && walkable(n)) {
                // Must come before set_entity_aside, which clears the on-screen bit that erase
                // looks at.
                erase(n);
                set_entity_aside(n);
            }
        }
    }

    // The element of an entity: an arc, or segment k (from 1) of a line;
    // false when the line has no such segment.
    bool element_of(EntityNode* n, int k, ContourElement* e, double* ebox)
    {
        EntityRecord rec;
        ent_get(&rec, n);
        start_colour = rec.colour, start_line_type = rec.line_type;
        picked = n;
        *e = ContourElement{};
        if (low7(n) == ENT_ARC) {
            e->kind = CONTOUR_ARC;
            ArcGeom a = {rec.reals[0], rec.reals[1], rec.reals[2], rec.reals[3], rec.reals[4]};
            e->arc = geo_arc_positive(&a);
            // A sweep of 360 degrees within the tolerance counts as a full circle. Such a start
            // may close on its own when nothing crosses it.
            start_full = std::fabs(e->arc.a1 - e->arc.a0 - 360) < geo_tol_a360;
            for (int i = 0; i < 4; ++i) ebox[i] = n->box[i];
            picked_seg = -1;
            return true;
        }
        e->kind = CONTOUR_SEG;
        int pts = std::min((int)rec.ints[0], rec.n_reals / 2);
        // A segment number past the end means the last segment: for a two-point line any k above 1
        // becomes 1. With fewer than two points k drops below 1 and the element is refused.
        if (k > pts - 1) k = pts - 1;
        if (k < 1) return false;
        e->seg = {rec.reals[2 * k - 2], rec.reals[2 * k - 1], rec.reals[2 * k], rec.reals[2 * k + 1]};
        box_of_seg(e->seg, ebox);
        start_full = false;
        picked_seg = k - 1;
        return true;
    }

    // Steps 3 to 6; 0 when the search ends, -1 to pick again.
    int start_of(EntityNode* n, double pick_x, double pick_y)
    {
        ContourElement e{};
        double ebox[4];
        if (!element_of(n, inp_picked_segment_index > 0 ? inp_picked_segment_index : 1, &e, ebox)) return -1;
        // The point inside.
        for (;;) {
            Pt2 p{};
            uint8_t flag = 1;
            sys_go_on = 1;
            inp_point_state = 0;
            inp_get_point(msg_text(msg_point), 1, &flag, &p.x, &p.y);
            if (!sys_go_on) return 0;
            // begin refuses a point lying on the element, because no side can be told from it; the
            // user is then asked for another point with the same pick.
            if (begin(e, ebox, p, {pick_x, pick_y})) break;
            dlg_message(msg_text(MSG(2129)), 1);
            if (!sys_go_on) return 0;
        }
        return 1;
    }

    // The start of the walk from element e (box ebox) of the picked
    // entity and the point inside p; false when p lies on the element.
    bool begin(const ContourElement& e, const double* ebox, Pt2 p, Pt2 pk)
    {
        Pt2 f{};
        {
            start = e;
            if (e.kind == CONTOUR_ARC) {
                geo_circle_toward(p.x, p.y, &e.arc, &f.x, &f.y);
                side = geo_dist(p.x, p.y, e.arc.cx, e.arc.cy) < e.arc.r ? 1 : 0;
                double fa = hatch_arc_angle(&e.arc, f.x, f.y);
                if (start_full) {
                    // The full circle is cut open at the foot point, so that the walk goes once
                    // round from there and ends where it began.
                    start.arc.a0 = fa, start.arc.a1 = fa + 360;
                    start_box[0] = e.arc.cx - e.arc.r, start_box[1] = e.arc.cy - e.arc.r;
                    start_box[2] = e.arc.cx + e.arc.r, start_box[3] = e.arc.cy + e.arc.r;
                } else {
                    start.arc.a0 = fa;
                    hatch_arc_box(&start.arc, start_box);
                }
            } else {
                f = {e.seg.x1, e.seg.y1};
                geo_foot_point(p.x, p.y, &e.seg, &f.x, &f.y);
                // Turning p by minus the angle of the segment about its first point makes the
                // segment horizontal, and the y value then tells the side. For (0,0) to (0,10) and
                // p at (-3,5) the turned point is (5,3), and 3 > 0 gives side 1, the left.
                double rx = p.x, ry = p.y;
                dim_rotate_about(&rx, &ry, -geo_seg_angle(&e.seg), e.seg.x1, e.seg.y1);
                side = ry > e.seg.y1 ? 1 : 0;
                start.seg = {f.x, f.y, e.seg.x2, e.seg.y2};
                box_of_seg(start.seg, start_box);
            }
            // geo_tol_point is compared with squared distances here and elsewhere in the search,
            // unlike geo_tol_end, which is compared with a plain distance.
            if (dsq(f, p) < geo_tol_point) return false;
        }
        start_point = f;
        probe = false;
        if (stepwise) {
            Pt2 a, b;
            if (e.kind == CONTOUR_ARC) geo_arc_end_pt(&e.arc, &a.x, &a.y, 0), geo_arc_end_pt(&e.arc, &b.x, &b.y, 1);
            else a = {e.seg.x1, e.seg.y1}, b = {e.seg.x2, e.seg.y2};
            // The stepwise walk begins at the end of the element that lies nearer to the pick; on
            // a tie the second end is taken.
            bool second = dsq(b, pk) <= dsq(a, pk);
            Pt2 s = second ? b : a;
            // From the second end the element is walked backwards, which swaps left and right. For
            // (0,0) to (10,0) with the inside above, side is 1; starting at (10,0) the walk runs
            // to the left, the inside is on its right, and side becomes 0.
            if (second) side = !side;
            Pt2 q;
            if (e.kind == CONTOUR_ARC) {
                // The auxiliary segment comes from the side of the inside point along the radius:
                // from the centre, or from the centre mirrored in s. With centre (0,0), s at
                // (10,0) and the point outside the circle, q is (20,0).
                if (geo_dist(p.x, p.y, e.arc.cx, e.arc.cy) < e.arc.r) q = {e.arc.cx, e.arc.cy};
                else q = {2 * s.x - e.arc.cx, 2 * s.y - e.arc.cy};
            } else {
                double dir = geo_seg_angle(&e.seg);
                Seg2 line = e.seg;
                // The normal on the side of the point.
                double cross = (line.x2 - line.x1) * (p.y - line.y1) - (line.y2 - line.y1) * (p.x - line.x1);
                double nd = dir + (cross > 0 ? 1 : -1) * 3.14159265358979323846 / 2;
                q = {s.x + 10 * std::cos(nd), s.y + 10 * std::sin(nd)};
            }
            start.kind = CONTOUR_SEG;
            start.seg = {q.x, q.y, s.x, s.y};
            // The walk starts halfway along the auxiliary segment and not at s, because step
            // discards nodes that coincide with the current point and s has to be found as the
            // first node.
            start_point = {(q.x + s.x) / 2, (q.y + s.y) / 2};
            start_full = false;
            // The box is that of the picked element, not of the auxiliary segment.
            for (int i = 0; i < 4; ++i) start_box[i] = ebox[i];
            probe = true;
            mark_s = s;
        }
        scr_mark_box(MARK_POINT, p.x, p.y);
        if (stepwise) scr_mark_box(MARK_START, mark_s.x, mark_s.y);
        else scr_prompt_clear(), prompt_print(msg_text(MSG(2283)));
        return true;
    }

    // The stretch from the start of the piece to the current point.
    EntityNode* piece(Pt2 from, bool lone)
    {
        EntityRecord e;
        std::memset(&e, 0, offsetof(EntityRecord, ints));
        e.colour = (int16_t)colour, e.line_type = (int16_t)line_type, e.level = 0;
        e.flags = PIECE;
        if (cur.kind == CONTOUR_SEG) {
            if (dsq(from, w) < geo_tol_point) return nullptr;
            e.type = ENT_LINE;
            e.n_ints = 2, e.ints[0] = 2, e.ints[1] = 0, e.n_reals = 4;
            e.reals[0] = from.x, e.reals[1] = from.y, e.reals[2] = w.x, e.reals[3] = w.y;
        } else {
            ArcGeom a = cur.arc;
            // A negative radius marks an arc walked clockwise. The entity is stored with a
            // positive radius and counter-clockwise angles, so the point reached becomes its start
            // angle: walking clockwise from 90 to 30 degrees on an arc with a1 = 90 stores 30 to
            // 90.
            bool cw = a.r < 0;
            a.r = std::fabs(a.r);
            if (lone) {
                a.a0 = 0, a.a1 = 360;
            } else {
                double t = hatch_arc_angle(&a, w.x, w.y);
                if (cw) a.a0 = t;
                else a.a1 = t;
                if (std::fabs(a.a1 - a.a0) < geo_tol_a360) return nullptr;
            }
            e.type = ENT_ARC;
            e.n_reals = 5;
            e.reals[0] = a.cx, e.reals[1] = a.cy, e.reals[2] = a.r, e.reals[3] = a.a0, e.reals[4] = a.a1;
        }
        return store_piece(&e);
    }

    // In boundary mode the pieces are selected with the number of the pick, so those of one
    // contour share a number; the other modes use the caller's tag. The global colour and
    // selection modes are changed for the moment and restored.
    EntityNode* store_piece(EntityRecord* e)
    {
        EntityNode* head = ent_list_head;
        uint8_t kept_true = ent_true_colour, kept_mode = ent_select_mode;
        if (boundary) ent_true_colour = 0;
        int ok = ent_add(1, 1, e);
        ent_true_colour = kept_true;
        // Without a new head there is no piece, and going on would select and change an unrelated
        // entity.
        if (ok != 0 || ent_list_head == head) return nullptr;
        EntityNode* n = ent_list_head;
        ent_select_mode = 1;
        if (boundary) {
            ent_select_toggle(0, n, pick_no);
        } else {
            ent_select_toggle(1, n, tag);
            n->created_step = -1;
            n->state = (uint16_t)(n->state | TEMP_STATE);
        }
        ent_select_mode = kept_mode;
        return n;
    }

    // Stepwise: the user confirms the piece.  -1 go on, else the result.
    int confirm(bool dead)
    {
        inp_set_cursor_kind(0);
        if (dead) {
            // The rest of the element up to where it ends.
            Pt2 from = w;
            // piece ends its stretch at w, so w is moved to the dead end for this call and put
            // back afterwards.
            w = dead_point;
            EntityNode* n = piece(from, false);
            if (n) n->flags = 0;
            w = from;
        }
        scr_prompt_clear();
        prompt_print(msg_text(MSG(4120)));
        prompt_print(msg_text(dead ? MSG(4123) : MSG(4121)));
        prompt_append(msg_text(MSG(4122)));
        for (;;) {
            uint8_t ch = 0;
            inp_enter_ends = 1;
            prompt_read_key(0, &ch);
            int ends = inp_enter_ends;
            inp_enter_ends = 0;
            if (ends == 2) return sys_go_on = 1, 1;
            if (!sys_go_on) {
                if (inp_back && !inp_break) return inp_back = 0, sys_go_on = 1, 2;
                return 0;   // Esc
            }
            if (ch == ' ') return dead ? 1 : -1;
            if (ch == 'x' || ch == 'X') return 3;
            scr_beep();
        }
    }

    // One step of the walk: the best continuation of the current element.
    bool step(ContourCandidate* best)
    {
        uint8_t found = 0;
        std::vector<int> ids;
        // The first stepwise step comes from the auxiliary segment, which could meet other
        // elements at the same end; asking the picked element alone makes the walk set out along
        // it.
        if (probe) {
            for (int i = 0; i < (int)index.items.size(); ++i)
                if (index.items[i].node == picked && index.items[i].seg == picked_seg) ids.push_back(i);
        } else {
            index.query(box, &ids);
        }
        ContourElement cur_k = cur;
        // The intersections get a positive radius, while cur keeps its sign for
        // hatch_choose_branch and hatch_contact, which are handed cur itself.
        if (cur_k.kind == CONTOUR_ARC) cur_k.arc.r = std::fabs(cur_k.arc.r);
        for (int id : ids) {
            const Item& it = index.items[id];
            if (hidden(it.node) || excluded(it.node, it.seg)) continue;
            ContourElement d{};
            if (it.seg < 0) {
                double r[5];
                ent_get_reals(it.node, r, 5);
                ArcGeom a = {r[0], r[1], r[2], r[3], r[4]};
                d.kind = CONTOUR_ARC, d.arc = geo_arc_positive(&a);
            } else {
                int k = it.seg;
                d.kind = CONTOUR_SEG;
                d.seg = {ent_real(it.node, 2 * k), ent_real(it.node, 2 * k + 1), ent_real(it.node, 2 * k + 2),
                         ent_real(it.node, 2 * k + 3)};
            }
            ++hatch_contour_stats.candidates;
            Pt2 pts[2];
            int n = 0;
            uint8_t f1 = 0, f2 = 0;
            sys_go_on = 1;
            if (cur.kind == CONTOUR_SEG && d.kind == CONTOUR_SEG) {
                uint8_t on = 0;
                geo_isect_segs_tol(&cur.seg, &d.seg, &pts[0].x, &pts[0].y, &on);
                if (sys_go_on && on) n = 1;
            } else if (cur.kind == CONTOUR_SEG) {
                geo_isect_line_arc_h(&cur.seg, &d.arc, &pts[0].x, &pts[0].y, &pts[1].x, &pts[1].y, &f1, &f2);
            } else if (d.kind == CONTOUR_SEG) {
                geo_isect_line_arc_h(&d.seg, &cur_k.arc, &pts[0].x, &pts[0].y, &pts[1].x, &pts[1].y, &f1, &f2);
            } else {
                geo_isect_arc_arc_h(&cur_k.arc, &d.arc, &pts[0].x, &pts[0].y, &pts[1].x, &pts[1].y, &f1, &f2);
            }
            // The intersection routines report failure through sys_go_on. It counts as no node and
            // the flag is raised again, else it would look like a cancel by the user.
            if (!sys_go_on) n = 0, f1 = f2 = 0;
            sys_go_on = 1;
            bool have[2] = {n == 1, false};
            if (cur.kind != CONTOUR_SEG || d.kind != CONTOUR_SEG) have[0] = f1, have[1] = f2;
            // Two results at the same place, as for a line touching a circle, are one node; the
            // second is kept.
            if (have[0] && have[1] && dsq(pts[0], pts[1]) < geo_tol_point) have[0] = false;
            bool dropped_at_w = false;
            // A node at the current point is the one the walk has just reached; accepting it again
            // would make a step without progress.
            for (int i = 0; i < 2; ++i)
                if (have[i] && geo_dist(pts[i].x, pts[i].y, w.x, w.y) < geo_tol_end) have[i] = false, dropped_at_w = true;
            bool any = false;
            for (int i = 0; i < 2; ++i) {
                if (!have[i]) continue;
                any = true;
                offer(&d, pts[i], best, &found, it);
            }
            // When the intersection leaves no node, hatch_contact is asked for one. Two segments
            // whose sole node was the current point are passed over, since their meeting point is
            // already known.
            if (!any && !(dropped_at_w && cur.kind == CONTOUR_SEG && d.kind == CONTOUR_SEG)) {
                Pt2 node;
                uint8_t touch = 0;
                hatch_contact(&cur, &d, &node, &touch, w);
                if (touch) offer(&d, node, best, &found, it);
            }
        }
        probe = false;
        return found != 0;
    }

    void offer(const ContourElement* d, Pt2 node, ContourCandidate* best, uint8_t* found, const Item& it)
    {
        // A refused candidate must leave the last_ fields alone. A later accepted one overwrites
        // them, so after the loop in step they describe the element that the walk takes.
        if (!hatch_choose_branch(&cur, d, node, best, found, w, side)) return;
        last_node = it.node, last_seg = it.seg;
        last_colour = it.node->colour, last_line_type = it.node->line_type;
        // In boundary mode the dead end is not followed while elements are excluded; attempts
        // shows it after a pass without exclusions.
        if (!(boundary && !excl.empty())) hatch_cand_end(best, &dead_point.x, &dead_point.y);
    }

    WalkEnd walk()
    {
        for (;;) {
            ContourCandidate best{};
            ++hatch_contour_stats.steps;
            bool found = step(&best);
            bool closed = false, lone = false;
            Pt2 from = w;
            if (found) {
                full = false;
                // On a triangle ABC started on side AB, step 1 finds B without storing a piece, as
                // it began in the middle of a side. Step 2 notes B as first_node and stores BC,
                // step 3 stores CA, and step 4 reaches B again, stores AB and closes.
                if (steps == 1) first_node = w;
                ++steps;
                w = best.node;
                // Three steps are the fewest that can close, as for a chord and its arc: to one
                // corner, to the other and back.
                if (steps >= 3 && dsq(w, first_node) < geo_tol_point) closed = true;
                if (steps > STEP_LIMIT) return WALK_LIMIT;
            } else if (full) {
                // A full circle that meets nothing is a contour by itself. The first node found
                // clears full, so this cannot happen later in the walk.
                closed = lone = true;
            } else {
                if (stepwise) {
                    int r = confirm(true);
                    result = r;
                    return WALK_RESULT;
                }
                return WALK_DEAD;
            }
            if (steps >= 2 || lone) {
                piece(from, lone);
                if (stepwise) {
                    int r = confirm(false);
                    if (r >= 0) {
                        result = r;
                        return WALK_RESULT;
                    }
                }
            }
            if (closed) return WALK_CLOSED;
            // cur and the colours change after the piece has been stored, because piece describes
            // the element just walked and not the next one.
            cur = best.geom;
            element_box(cur, box);
            // The margin lets elements that miss the current one by a small gap into the query:
            // 0.1 mm at level 0, 1 mm at levels 1 and 2.
            widen(box, 10 * geo_tol_near);
            colour = last_colour, line_type = last_line_type;
            if (escape_pressed(false)) {
                sys_go_on = 0, inp_break = 1;
                return WALK_BROKEN;
            }
        }
    }

    void drop_newer(EntityNode* head)
    {
        // Collected first, since drop deletes the node whose older link the loop would still need.
        std::vector<EntityNode*> made;
        for (EntityNode* e = ent_list_head; e && e != head; e = e->older) made.push_back(e);
        for (EntityNode* e : made) drop(e);
    }

    // The cross through the dead end, in XOR: a second one erases it.
    void cross(Pt2 p)
    {
        scr_set_draw_mode(0);
        scr_set_pen(5, 2);
        scr_consline_horz(p.y);
        scr_consline_vert(p.x);
        scr_set_draw_mode(1);
        scr_set_pen(drw_header[DRW_HDR_COLOUR], drw_header[DRW_HDR_LINETYPE]);
    }

    // Steps 7 to 10 for one picked contour; false when the search ends.
    bool attempts()
    {
        bool show_dead_end = false;
        clear_excl();
        for (;;) {
            set_level(level);
            // The pass that shows the dead end runs without exclusions, for only then does offer
            // keep dead_point up to date in boundary mode.
            if (show_dead_end) clear_excl();
            cur = start;
            w = start_point;
            for (int i = 0; i < 4; ++i) box[i] = start_box[i];
            widen(box, 10 * geo_tol_near);
            full = start_full;
            probe = stepwise;
            steps = 0;
            last_node = nullptr, last_seg = -2;
            colour = start_colour, line_type = start_line_type;
            dead_point = start_point;
            sys_go_on = 1;
            ++hatch_contour_stats.attempts;
            if (escape_pressed(true)) {
                sys_go_on = 0, inp_break = 1;
                return false;
            }
            // Entities newer than this head are the pieces of this attempt. Those of a closed
            // contour stay; a stepwise end or Esc also leaves them, and hatch_select_contour
            // decides about them.
            EntityNode* head = ent_list_head;
            WalkEnd end = walk();
            if (end == WALK_RESULT) return false;
            if (end == WALK_CLOSED) {
                closed_any = true;
                break;
            }
            if (end == WALK_BROKEN) return false;
            bool again = false;
            if (show_dead_end && excl.empty()) {
                cross(dead_point);
                dlg_message(msg_text(MSG(2280)), 1);
                cross(dead_point);
                sys_go_on = 1;
            }
            bool retry_on = end == WALK_DEAD && retry && !show_dead_end;
            // A retry that would leave out the picked element itself stops.
            bool own = last_node == picked && last_seg == picked_seg;
            // The element last accepted led into the dead end, so the next pass leaves it out and
            // takes another branch at that node.
            if (retry_on && last_seg != -2 && !own && excl.size() < EXCLUDE_MAX) exclude(last_node, last_seg);
            else retry_on = false;
            if (end == WALK_LIMIT) {
                scr_prompt_clear();
                prompt_append(msg_text(MSG(2277)));
                prompt_print(msg_text(MSG(2278)));
                prompt_wait_key();
                level = 0;
            } else if (show_dead_end) {
            } else if (retry_on && excl.size() <= RETRY_MAX) {
                again = true;
            } else {
                scr_prompt_clear();
                prompt_print(msg_text(MSG(2131)));
                char t[200];
                // Levels run from 0 to 2 inside and are shown as 1 to 3. At the last one another
                // message is used and the options key is not offered.
                msg_format(t, sizeof t, level < 2 ? MSG(2279) : MSG(2282), "d", level + 1);
                prompt_append(t);
                inp_switch_allowed = level < 2;
                inp_switch2_allowed = 1;
                uint8_t ch = 0;
                prompt_read_key(2, &ch);
                inp_switch_allowed = inp_switch2_allowed = 0;
                if (inp_switch2_hit) {
                    inp_switch2_hit = 0;
                    sys_go_on = 1;
                    show_dead_end = true;
                    scr_prompt_clear(), prompt_print(msg_text(MSG(2283)));
                    again = true;
                } else if (inp_switch_hit) {
                    inp_switch_hit = 0;
                    sys_go_on = 1;
                    hatch_contour_options(&retry, &level, mode);
                    if (sys_go_on) {
                        scr_prompt_clear(), prompt_print(msg_text(MSG(2283)));
                        again = true;
                    }
                } else {
                    level = 0;
                }
            }
            drop_newer(head);
            if (!again) break;
        }
        scr_mark_delete(MARK_POINT);
        scr_mark_delete(MARK_START);
        retry = 0, level = 0;
        return sys_go_on != 0;
    }

    // The walk without a user, for the benchmark and the tests.
    int trace(Pt2 pick, Pt2 inside, int retry_on)
    {
        boundary = true;
        choose_prompts();
        prepare();
        hatch_contour_stats = {};
        EntityNode* closest = nullptr;
        int closest_k = 1;
        // The nearest element stands in for the user's pick. An arc is measured to its full
        // circle, whatever its angles.
        double closest_d = 1e300;
        for (EntityNode* e = ent_list_head; e; e = e->older) {
            if (!walkable(e)) continue;
            if (low7(e) == ENT_ARC) {
                double d = std::fabs(geo_dist(pick.x, pick.y, ent_real(e, 0), ent_real(e, 1)) - std::fabs(ent_real(e, 2)));
                if (d < closest_d) closest_d = d, closest = e, closest_k = 1;
                continue;
            }
            int pts = std::min(ent_int(e, 0), e->n_reals / 2);
            for (int k = 1; k < pts; ++k) {
                double x1 = ent_real(e, 2 * k - 2), y1 = ent_real(e, 2 * k - 1);
                double x2 = ent_real(e, 2 * k), y2 = ent_real(e, 2 * k + 1);
                double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
                // The foot of the pick is held within the segment: for (0,0) to (10,0) and a pick
                // at (13,4), t is 1.3, becomes 1, and the distance is 5. A segment without length
                // gives t = 0 and avoids the division.
                double t = l2 > 0 ? ((pick.x - x1) * dx + (pick.y - y1) * dy) / l2 : 0;
                t = t < 0 ? 0 : t > 1 ? 1 : t;
                double d = geo_dist(pick.x, pick.y, x1 + t * dx, y1 + t * dy);
                if (d < closest_d) closest_d = d, closest = e, closest_k = k;
            }
        }
        // -1 means that no walk took place: no element was found, or the inside point lies on it.
        // After a walk the result is the number of selected pieces in the drawing.
        int count = -1;
        ContourElement e{};
        double ebox[4];
        if (closest && element_of(closest, closest_k, &e, ebox) && begin(e, ebox, inside, pick)) {
            clear_excl();
            index.build(ent_list_head);
            retry = (uint8_t)(retry_on ? 1 : 0), level = 0;
            attempts();
            count = 0;
            for (EntityNode* n = ent_list_head; n; n = n->older) count += (n->state & ENT_SELECTED) && (n->flags & PIECE);
        }
        finish();
        return count;
    }

    int run()
    {
        stepwise = (mode & MODE_STEPWISE) != 0;
        // Stepwise wins when both bits are set; boundary mode is what remains when neither is.
        whole = !stepwise && (mode & MODE_WHOLE) != 0;
        boundary = !stepwise && !whole;
        choose_prompts();
        prepare();
        hatch_contour_stats = {};
        result = 1;
        for (;;) {
            EntityNode* n = nullptr;
            double px = 0, py = 0;
            if (!pick(&n, &px, &py)) break;
            int started = start_of(n, px, py);
            if (started < 0) continue;
            if (!started) break;
            clear_excl();
            // Built after the pick, when elements the user left out are already hidden, and anew
            // for each pick because the pieces of earlier contours are in the drawing by then.
            index.build(ent_list_head);
            bool go = attempts();
            ++pick_no;
            // Boundary mode goes on picking further contours, also after a failed one, until
            // attempts or pick reports the end.
            if (!stepwise && !whole && go) continue;
            break;
        }
        finish();
        return result;
    }
};

}  // namespace

int hatch_find_contour(int mode, int tag)
{
    Search s;
    s.mode = mode, s.tag = tag;
    return s.run();
}

int hatch_contour_trace(double pick_x, double pick_y, double inside_x, double inside_y, int retry)
{
    Search s;
    return s.trace({pick_x, pick_y}, {inside_x, inside_y}, retry);
}

void hatch_drop_flagged()
{
    // Marked nodes are gathered before the first deletion so that the walk along the list does not
    // read a deleted node.
    std::vector<EntityNode*> marked;
    for (EntityNode* e = ent_list_head; e; e = e->older)
        if (e->pending & ENT_PEND_CONTOUR) marked.push_back(e);
    for (EntityNode* e : marked) {
        e->pending &= (uint8_t)~ENT_PEND_CONTOUR;
        drop(e);
    }
}

// Both outputs are set to 0 first and change as buttons are pressed. Leaving by the back key puts
// sys_go_on down, which the callers must test before they use the values.
void hatch_contour_options(uint8_t* retry, uint8_t* level, int mode)
{
    *retry = 0, *level = 0;
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(2981)), 46, -1);
    dlg_add_text(&f, msg_text(MSG(2982)), 46, -1);
    dlg_add_row_break(&f);
    // Stepwise mode has no automatic retry, so its two buttons are shown disabled; the accuracy
    // can still be chosen.
    int off = (mode & MODE_STEPWISE) ? DLG_F_DISABLED : 0;
    int retry_b[2];
    for (int k = 0; k < 2; ++k)
        retry_b[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(2983, 2) + k), 0, 0, 2, k + 1,
                                    off | (k == 1 ? DLG_F_CHECKED : 0), -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(2985)), 46, -1);
    dlg_add_row_break(&f);
    int level_b[3];
    for (int k = 0; k < 3; ++k)
        level_b[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(2986, 3) + k), 0, 0, 3, k + 1,
                                    k == 0 ? DLG_F_CHECKED : 0, -1);
    // These hold the button now checked in each group, which dlg_switch_radio is given together
    // with the new one. They must start with the buttons created as checked: the second for retry,
    // the first for the level.
    int retry_on = retry_b[1], level_on = level_b[0];
    ed_input::DialogButtons b = ed_input::add_ok_back_cancel(&f, DLG_F_FOCUS);
    int run = 2, item;
    bool fired;
    char text[DLG_TEXT_SIZE];
    sys_go_on = 1;
    while (ed_input::next_item(f, b, &run, &item, &fired, text)) {
        if (fired) {
            // The first of the two buttons turns the retry on, hence the comparison k == 0.
            for (int k = 0; k < 2; ++k)
                if (item == retry_b[k]) dlg_switch_radio(f, item, &retry_on), *retry = (uint8_t)(k == 0);
            for (int k = 0; k < 3; ++k)
                if (item == level_b[k]) dlg_switch_radio(f, item, &level_on), *level = (uint8_t)k;
            if (item == b.ok) run = 0;
        }
        if (run && inp_back) {
            sys_go_on = 0, run = 0;
            continue;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

// Runs a search on behalf of a selection already under way: the selected entities are released,
// the contour is sought, unwanted pieces are removed, and the old selection returns with its tags.
void hatch_select_contour(int tag, int variant)
{
    std::vector<std::pair<EntityNode*, int16_t>> kept;
    for (EntityNode* e = ent_list_head; e; e = e->older)
        if (e->state & ENT_SELECTED) kept.push_back({e, e->sel_tag});
    uint8_t mode = ent_select_mode;
    ent_select_mode = 0;
    for (auto& k : kept) ent_select_toggle(1, k.first, 0);
    int32_t kinds = ent_sel_kinds, scope = ent_sel_scope;
    int options = inp_sel_options;
    uint8_t ends = inp_enter_ends;
    // Taken before the search, so whatever is newer afterwards was made by it. This entity
    // survives the search, which sets original entities aside but does not delete them.
    EntityNode* head = ent_list_head;
    int r = hatch_find_contour(variant ? MODE_STEPWISE : MODE_WHOLE, tag);
    auto drop_since = [&]() {
        std::vector<EntityNode*> made;
        for (EntityNode* e = ent_list_head; e && e != head; e = e->older) made.push_back(e);
        for (EntityNode* e : made) drop(e);
    };
    if (sys_go_on) {
        // A step back removes the newest piece alone, and the comparison with head protects the
        // user's own entities when no piece was made. Result 3 and a cancelled search remove all
        // the pieces, while 1 keeps them.
        if (r == 2 && ent_list_head && ent_list_head != head) drop(ent_list_head);
        else if (r == 3) drop_since();
    } else {
        drop_since();
    }
    ent_select_mode = 1;
    for (auto& k : kept) ent_select_toggle(1, k.first, k.second);
    // The caller's mode is put back after the selection, since selecting the kept entities again
    // needs mode 1.
    ent_select_mode = mode;
    ent_sel_kinds = kinds, ent_sel_scope = scope, inp_sel_options = options;
    inp_enter_ends = ends;
}
