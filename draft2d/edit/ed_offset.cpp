/*
 * Makes parallel copies of lines, arcs and contours, where a contour is a group entity whose
 * members lie directly older than it in the entity list. The command loops between a dialog that
 * fills the persistent settings and passes that each pick or build a source, ask for a side point
 * and store the copies. The side travels as q: 0 is left of the direction of travel, 1 is right.
 * Contours are copied member by member, with neighbours joined as they are made and the head's
 * outline rewritten from the result. Kernel calls and input share sys_go_on as their status, so
 * helpers save and restore it around geometry.
 */
#include "draft2d/edit/ed_offset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/draw/ed_offset_path.h"
#include "draft2d/edit/ed_copy.h"
#include "model2d/blk_store.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_mark.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"

using namespace ed_input;

// Hooks supplied from outside. Both pointers are tested before they are called; while
// build_contour is null the dialog disables the new contour choice and the command falls back to a
// single entity.
EdOffsetHost ed_offset_host;
// Outlives the command, so the next call opens the dialog with the last values. A pass in through
// mode also writes the distance it measured in here.
OffsetSettings ed_offset_settings;

namespace {

const double PI = 3.14159265358979323846;
const double DEG_TO_RAD = PI / 180.0;
enum { MARK_CONTOUR_START = 32009 };
// Lines and arcs, group members included.
const int KINDS_SOURCE = 0x5006;
const int MEMBER_BITS = ENT_BLOCK_MEMBER | ENT_GROUP_MEMBER | ENT_MEMBER | ENT_NESTED_HEAD;

int low_type(const EntityRecord* e) { return e->type & ENT_TYPE_MASK; }

// Clamps the stored count so that two reals for each vertex stay inside the record's array,
// whatever ints[0] holds. Callers still have to test for fewer than two vertices before they use a
// segment.
int vertex_count(const EntityRecord* e)
{
    int n = e->ints[0];
    if (n < 0) n = 0;
    if (n > ENT_MAX_REALS / 2) n = ENT_MAX_REALS / 2;
    return n;
}

// Intersection of two lines; false (outputs untouched) when parallel.
bool cross_lines(const Seg2& a, const Seg2& b, double* x, double* y)
{
    // The kernel reports a missing intersection by clearing sys_go_on. The flag is therefore set
    // before the call, read after it and put back, so that parallel lines do not look like a
    // cancelled command to the caller.
    uint8_t kept = sys_go_on;
    sys_go_on = 1;
    double px = *x, py = *y;
    geo_isect_lines(&a, &b, &px, &py);
    bool found = sys_go_on != 0;
    sys_go_on = kept;
    if (found) *x = px, *y = py;
    return found;
}

// An arc record holds centre, radius, start angle and end angle in its first five reals, the
// angles in degrees. The radius may be negative, which marks an arc travelled the other way round,
// so the sign has to survive the round trip through set_arc.
ArcGeom arc_of(const EntityRecord* e) { return {e->reals[0], e->reals[1], e->reals[2], e->reals[3], e->reals[4]}; }

void set_arc(EntityRecord* e, const ArcGeom& g)
{
    e->reals[0] = g.cx, e->reals[1] = g.cy, e->reals[2] = g.r, e->reals[3] = g.a0, e->reals[4] = g.a1;
}

// The full circle under an arc, with a positive radius. Joins intersect with this instead of the
// arc itself, because a neighbour may have to meet the copy beyond its present ends.
ArcGeom circle_of(const EntityRecord* e)
{
    ArcGeom g = arc_of(e);
    g.r = std::fabs(g.r);
    g.a0 = 0, g.a1 = 360;
    return g;
}

// Of the two points the one nearer to (x, y).
void nearer(double x1, double y1, double x2, double y2, double x, double y, double* ox, double* oy)
{
    bool second = geo_dist_sq(x2, y2, x, y) < geo_dist_sq(x1, y1, x, y);
    *ox = second ? x2 : x1;
    *oy = second ? y2 : y1;
}

// Of the two crossings the one nearer to (nx, ny) is returned. Callers pass the line's present
// end, so a join moves that end as little as possible instead of jumping to the far side of the
// circle.
bool line_circle(const Seg2& line, const ArcGeom& c, double nx, double ny, double* x, double* y)
{
    uint8_t kept = sys_go_on;
    sys_go_on = 1;
    double x1 = nx, y1 = ny, x2 = nx, y2 = ny;
    geo_isect_line_circle(&line, &c, &x1, &y1, &x2, &y2);
    bool found = sys_go_on != 0;
    sys_go_on = kept;
    if (found) nearer(x1, y1, x2, y2, nx, ny, x, y);
    return found;
}

// The offset of a polyline's vertices; the moved first and last segments.
// member: a contour member, whose last vertex moves along its segment's own
// normal and which never closes by itself.
void offset_vertices(EntityRecord* e, double d, int q, bool member, Seg2* first, Seg2* last)
{
    int n = vertex_count(e);
    if (n < 2) return;
    double* v = e->reals;
    // A polyline counts as closed when its first and last vertices coincide within the tolerance;
    // there is no closed flag to consult.
    bool closed = !member && geo_dist_sq(v[0], v[1], v[2 * n - 2], v[2 * n - 1]) < geo_tol_point;
    std::vector<Seg2> off((size_t)n - 1);
    double prev = 0, last_raw[2] = {0, 0};
    // Left and right swap when the path doubles back. For (0,0)-(10,0) followed by (10,0)-(0,0)
    // with q 0, the left of the first segment is y > 0 but the left of the second is y < 0; flip
    // turns q into 1 for the second, so both copies lie at y > 0.
    int flip = 0;
    for (int i = 0; i + 1 < n; ++i) {
        Seg2 s = {v[2 * i], v[2 * i + 1], v[2 * i + 2], v[2 * i + 3]};
        double g = geo_seg_angle(&s);
        // A segment running straight back keeps its copy on the same side.
        if (i > 0 && geo_angle_eq(prev + PI, g)) flip ^= 1;
        prev = g;
        ed_seg_offset(&off[(size_t)i], &s, d, q ^ flip);
        double raw = q == 0 ? g + PI / 2 : g - PI / 2;
        last_raw[0] = d * std::cos(raw), last_raw[1] = d * std::sin(raw);
    }
    std::vector<double> out((size_t)2 * n);
    out[0] = off[0].x1, out[1] = off[0].y1;
    for (int i = 1; i + 1 < n; ++i) {
        // The start of the next moved segment is the fallback corner. It stays in place when the
        // two neighbours are parallel, as with collinear segments, where no crossing exists.
        double x = off[(size_t)i].x1, y = off[(size_t)i].y1;
        cross_lines(off[(size_t)i - 1], off[(size_t)i], &x, &y);
        out[2 * i] = x, out[2 * i + 1] = y;
    }
    const Seg2& end = off[(size_t)n - 2];
    if (member) {
        out[2 * n - 2] = v[2 * n - 2] + last_raw[0];
        out[2 * n - 1] = v[2 * n - 1] + last_raw[1];
    } else {
        out[2 * n - 2] = end.x2, out[2 * n - 1] = end.y2;
    }
    // The shared corner is the crossing of the last and first moved segments and is written to
    // both ends, so the copy closes again. For the square (0,0), (10,0), (10,10), (0,10), (0,0)
    // with d 1 and q 0, these are x = 1 and y = 1, and both end vertices become (1,1).
    if (closed && n > 2) {
        double x = out[2 * n - 2], y = out[2 * n - 1];
        if (cross_lines(end, off[0], &x, &y)) {
            out[2 * n - 2] = out[0] = x;
            out[2 * n - 1] = out[1] = y;
        }
    }
    std::copy(out.begin(), out.end(), v);
    *first = off[0];
    *last = end;
}

// One copy of a contour member while the contour is offset.
struct Piece {
    // Set only after the record has been stored. A null node tells the failure path that there is
    // nothing to delete for this piece.
    EntityNode* node = nullptr;
    EntityRecord rec;
    bool arc = false;
    Seg2 first = {0, 0, 0, 0}, last = {0, 0, 0, 0};   // moved first and last segments of a line

    // Both pointers reach into rec and are meaningful for lines only. An arc keeps its centre and
    // radius there, so its ends have to come from geo_arc_end_pt.
    double* start_pt() { return rec.reals; }
    double* end_pt() { return rec.reals + 2 * (vertex_count(&rec) - 1); }
};

// Makes the copies p and n meet; false when they cannot.
bool join(Piece& p, Piece& n)
{
    // The work is split by the kinds of the two pieces. Only the records change, so the caller
    // must write both back to their nodes after a success. Each failing branch returns before it
    // has altered a record.
    double x = 0, y = 0;
    if (!p.arc && !n.arc) {
        double* pe = p.end_pt();
        double* ns = n.start_pt();
        if (cross_lines(p.last, n.first, &x, &y)) {
            ns[0] = pe[0] = x;
            ns[1] = pe[1] = y;
        } else {
            // Parallel neighbours have no crossing, so the first piece's end is pulled onto the
            // second one's start. This keeps the chain connected, and a line-to-line join
            // therefore cannot fail.
            pe[0] = ns[0], pe[1] = ns[1];
        }
        return true;
    }
    if (p.arc && !n.arc) {
        double* ns = n.start_pt();
        if (!line_circle(n.first, circle_of(&p.rec), ns[0], ns[1], &x, &y)) return false;
        ns[0] = x, ns[1] = y;
        // The signed arc is read again here, because circle_of dropped the sign and the angles.
        // Writing that full circle back would lose the arc's extent and direction.
        ArcGeom g = arc_of(&p.rec);
        geo_arc_set_end(&g, x, y, 1);
        set_arc(&p.rec, g);
        return true;
    }
    if (!p.arc && n.arc) {
        double* pe = p.end_pt();
        if (!line_circle(p.last, circle_of(&n.rec), pe[0], pe[1], &x, &y)) return false;
        pe[0] = x, pe[1] = y;
        ArcGeom g = arc_of(&n.rec);
        geo_arc_set_end(&g, x, y, 0);
        set_arc(&n.rec, g);
        return true;
    }
    ArcGeom pg = arc_of(&p.rec), ng = arc_of(&n.rec);
    ArcGeom pc = circle_of(&p.rec), nc = circle_of(&n.rec);
    double ex, ey;
    // The end of the first arc is the reference for choosing between the two crossings, as it is
    // where the pieces met before the offset.
    geo_arc_end_pt(&pg, &ex, &ey, 1);
    uint8_t kept = sys_go_on;
    sys_go_on = 1;
    double x1 = ex, y1 = ey, x2 = ex, y2 = ey;
    geo_isect_circles(&pc, &nc, &x1, &y1, &x2, &y2);
    bool found = sys_go_on != 0;
    sys_go_on = kept;
    if (found) {
        // If no crossing is reported but centres and radii agree, both arcs lie on one circle and
        // an existing end serves as the joint. A full circle joined to itself, from 0 to 360, has
        // its end at its start, so its start point is taken; otherwise the first arc's end is
        // used. Different circles without a crossing fail the join.
        nearer(x1, y1, x2, y2, ex, ey, &x, &y);
    } else if (geo_dist_sq(pc.cx, pc.cy, nc.cx, nc.cy) < geo_tol_point && std::fabs(pc.r - nc.r) < geo_tol_point) {
        if (geo_angle_eq(ng.a1 * DEG_TO_RAD, pg.a0 * DEG_TO_RAD)) geo_arc_end_pt(&pg, &x, &y, 0);
        else x = ex, y = ey;
    } else {
        return false;
    }
    geo_arc_set_end(&ng, x, y, 0);
    geo_arc_set_end(&pg, x, y, 1);
    set_arc(&n.rec, ng);
    set_arc(&p.rec, pg);
    return true;
}

// Refreshes the stored box from the stored record. It has to follow the joins, since each join may
// move the ends of a piece that was already added.
void measure_box(EntityNode* node)
{
    static EntityRecord e;
    ent_get(&e, node);
    ed_measure_record(&e, node->box);
}

// The copy of a chain of members (in chain order): 1 with the copies'
// nodes, the outline written into head; -1 with nothing stored.
int offset_chain(const std::vector<EntityNode*>& chain, bool closed, int fresh, double d, int q, EntityRecord* head,
                 std::vector<EntityNode*>* made)
{
    // Reserving the whole chain up front avoids reallocating, and so copying the large records,
    // while the pieces are added.
    std::vector<Piece> pieces;
    pieces.reserve(chain.size());
    // Undoes a partly built copy by deleting the pieces stored so far, so a failed call leaves no
    // stray members behind. Changes already made to nodes outside pieces would not be covered.
    auto fail = [&] {
        for (Piece& p : pieces)
            if (p.node) ent_delete(p.node, 1, 1);
        return -1;
    };
    for (EntityNode* m : chain) {
        pieces.emplace_back();
        Piece& p = pieces.back();
        ent_get(&p.rec, m);
        int type = low_type(&p.rec);
        if (type == ENT_LINE && vertex_count(&p.rec) >= 2) {
            offset_vertices(&p.rec, d, q, true, &p.first, &p.last);
        } else if (type == ENT_ARC) {
            // The sign of r makes one q work for both directions. With d 2 and q 0, r 10 becomes 8
            // and r -10 becomes -12: both move to the left of travel. With r 5 and d 8 the result
            // is -3; the sign has changed, so the whole copy is refused.
            double r = p.rec.reals[2], r2 = q == 0 ? r - d : r + d;
            // A copy whose radius passes through zero has no place.
            if (r2 == 0 || (r2 > 0) != (r > 0)) {
                pieces.pop_back();
                return fail();
            }
            p.rec.reals[2] = r2;
            p.arc = true;
        } else {
            // Members that are neither usable lines nor arcs are left out, and their neighbours
            // are joined directly. The outline and the member count below therefore follow pieces,
            // not chain.
            pieces.pop_back();
            continue;
        }
        p.rec.type = (int16_t)(p.rec.type & ~MEMBER_BITS);
        if (fresh) {
            ent_head_set_attr(&p.rec);
            p.rec.flags = 0;
        }
        // New entities appear at the list head. Both the return code and a changed head are
        // tested, because the head is taken as the new node; without the second test an older
        // entity could be rewritten or deleted as if it were the copy.
        EntityNode* newest = ent_list_head;
        if (ent_add(0, 0, &p.rec) != 0 || ent_list_head == newest) {
            pieces.pop_back();
            return fail();
        }
        p.node = ent_list_head;
        // A join changes the end of the previous piece as well as the start of this one, so both
        // stored records are rewritten. An earlier end may thus be put twice, once at creation and
        // once here.
        if (pieces.size() >= 2) {
            Piece& prev = pieces[pieces.size() - 2];
            if (!join(prev, p)) return fail();
            ent_put(&prev.rec, prev.node);
            ent_put(&p.rec, p.node);
        }
    }
    if (pieces.empty()) return -1;
    // Closing the ring differs from the joins above: if the last and first pieces cannot meet,
    // they keep their ends and the copy still counts as made.
    if (closed && pieces.size() == 1) {
        // A single closed member meets itself.
        Piece a = pieces.front();
        if (join(a, a)) {
            pieces.front() = a;
            ent_put(&a.rec, a.node);
        }
    } else if (closed) {
        Piece a = pieces.back(), b = pieces.front();
        if (join(a, b)) {
            pieces.back() = a, pieces.front() = b;
            ent_put(&a.rec, a.node);
            ent_put(&b.rec, b.node);
        }
    }
    // The outline: the first copy's start twice, then every copy's end.
    int nr = 0;
    auto put = [&](double x, double y) {
        head->reals[nr++] = x;
        head->reals[nr++] = y;
    };
    double sx, sy;
    Piece& f = pieces.front();
    if (f.arc) {
        ArcGeom g = arc_of(&f.rec);
        geo_arc_end_pt(&g, &sx, &sy, 0);
    } else {
        sx = f.start_pt()[0], sy = f.start_pt()[1];
    }
    put(sx, sy);
    put(sx, sy);
    for (Piece& p : pieces) {
        double ex, ey;
        if (p.arc) {
            ArcGeom g = arc_of(&p.rec);
            geo_arc_end_pt(&g, &ex, &ey, 1);
        } else {
            ex = p.end_pt()[0], ey = p.end_pt()[1];
        }
        put(ex, ey);
    }
    // One more pair of reals follows the points and is counted in n_reals but not in ints[0].
    // Three members give 5 points, so ints[0] is 5, ints[1] is 3 and n_reals is 12. ed_is_contour
    // relies on this relation between points and members.
    put(0.0, 1.0);
    int m = (int)pieces.size();
    head->n_reals = (int16_t)nr;
    if (head->n_ints < 2) head->n_ints = 2;
    head->ints[0] = (int16_t)(m + 2);
    head->ints[1] = (int16_t)m;
    made->clear();
    for (Piece& p : pieces) {
        measure_box(p.node);
        made->push_back(p.node);
    }
    return 1;
}

// The members of a group in chain order (the oldest first).
std::vector<EntityNode*> chain_of(const EntityNode* head)
{
    std::vector<EntityNode*> out;
    // The head stores its member count in ints[1], and the members are the entities directly older
    // than it. The walk meets the newest first, hence the reversal. An unrelated entity stored
    // between the members and the head would be taken for a member.
    int m = ent_int(head, 1);
    EntityNode* n = head->older;
    for (int i = 0; i < m && n; ++i, n = n->older) out.push_back(n);
    std::reverse(out.begin(), out.end());
    return out;
}

// Compares the outline's first point with its last, which is the end of the last member. An
// outline with fewer than two points, or with more points than its reals can hold, is treated as
// open.
bool outline_closed(const EntityRecord* head)
{
    int np = head->ints[0];
    if (np < 2 || 2 * np > head->n_reals) return false;
    return geo_dist_sq(head->reals[0], head->reals[1], head->reals[2 * np - 2], head->reals[2 * np - 1]) < geo_tol_zero;
}

// A closed chain is turned to start at its start member; an open chain
// keeps its order, so that its free ends stay free.
bool start_chain(std::vector<EntityNode*>& chain, EntityNode* start, bool closed)
{
    // A start member that is not in the chain is refused, even for an open chain where the order
    // would not change. For a closed chain A, B, C, D started at C the result is C, D, A, B.
    auto it = std::find(chain.begin(), chain.end(), start);
    if (it == chain.end()) return false;
    if (closed) std::rotate(chain.begin(), it, chain.end());
    return true;
}

// One copy of the members of a contour (in chain order) started at start;
// head's outline tells whether it is closed and is rewritten from the copy.
int offset_members(std::vector<EntityNode*> chain, EntityNode* start, int fresh, double d, int q, EntityRecord* head)
{
    // Closedness must be read first, because offset_chain overwrites the outline in head. The
    // rewritten head then answers the same question for the next copy. The chain is passed by
    // value, so turning it leaves the caller's order alone.
    bool closed = outline_closed(head);
    if (!start_chain(chain, start, closed)) return -1;
    std::vector<EntityNode*> made;
    return offset_chain(chain, closed, fresh, d, q, head, &made);
}

}  // namespace

// ------------------------------------------------------------------ geometry

void ed_offset_polyline(EntityRecord* e, double d, int q)
{
    // The vertices are replaced in place, so repeated calls on one record step outward: three
    // calls with d 5 give copies at 5, 10 and 15. The moved end segments are not needed here.
    Seg2 first, last;
    offset_vertices(e, d, q, false, &first, &last);
}

// Checks the layout that offset_chain and the chaining code write: a group with m members has m +
// 2 outline points and at least two reals for each. Other groups carry no such outline and cannot
// be offset.
int ed_is_contour(const EntityNode* head)
{
    if (!head || (head->type & ENT_TYPE_MASK) != ENT_GROUP) return 0;
    int m = ent_int(head, 1);
    return m >= 1 && m < BLK_GROUP_POINTS_MAX && ent_int(head, 0) == m + 2 && head->n_reals >= 2 * (m + 2);
}

int ed_offset_group(int fresh, EntityRecord* head, EntityRecord* work, EntityNode* head_node, double d, int q,
                    EntityNode* start)
{
    (void)work;
    return offset_members(chain_of(head_node), start, fresh, d, q, head);
}

// ------------------------------------------------------------------ the dialog

void ed_offset_dialog(double* distance, int32_t* segment_only, int32_t* existing, int32_t* fresh, int32_t* through,
                      int32_t* count)
{
    // The three flags become one choice: 1 for an existing contour, 2 for a new one, 0 for a
    // single entity, with existing taking precedence. All edits go to local variables, and the
    // caller's values are written on a valid OK only, so Back and Cancel leave them unchanged.
    bool builder = ed_offset_host.build_contour != nullptr;
    int source = *existing ? 1 : (*fresh && builder) ? 2 : 0;
    int mode = *through == 1 ? 1 : 0;
    int32_t n = *count;
    double dist = *distance;
    int32_t seg = *segment_only ? 1 : 0;
    char t[DLG_TEXT_SIZE];
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, msg_text(MSG(3217)), 50, -1);
    std::snprintf(t, sizeof t, "%d", (int)n);
    int f_count = dlg_add_field(&f, msg_text(MSG(3218)), t, 20, 0, 1, 1, DLG_F_FOCUS, -1);
    std::snprintf(t, sizeof t, "%g", dist);
    int f_dist = dlg_add_field(&f, msg_text(MSG(3219)), t, 20, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(3220)), 50, -1);
    int mode_radio[2];
    for (int k = 0; k < 2; ++k)
        mode_radio[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(3221, 2) + k), 0, 0, 2, k + 1,
                                       k == mode ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, msg_text(MSG(3223)), 50, -1);
    int source_radio[3];
    for (int k = 0; k < 3; ++k) {
        int flags = k == source ? DLG_F_CHECKED : 0;
        if (k == 2 && !builder) flags |= DLG_F_DISABLED;
        source_radio[k] = dlg_add_button(&f, 2, "", msg_text(MSG_SPAN(3224, 3) + k), 0, 0, 3, k + 1, flags, -1);
    }
    dlg_add_row_break(&f);
    // The single segment option applies to source 0 alone. For contours the button is disabled but
    // seg keeps its value, so the tick is still there when the user returns to a single entity.
    auto seg_flags = [&] { return (seg ? DLG_F_CHECKED : 0) | (source != 0 ? DLG_F_DISABLED : 0); };
    int seg_button = dlg_add_button(&f, 2, "", msg_text(MSG(3227)), 0, 0, 1, 1, seg_flags(), -1);
    dlg_add_row_break(&f);
    int pick = dlg_add_button(&f, 3, msg_text(MSG(6091)), "", 0, 0, 1, 1, 0, -1);
    int mode_on = mode_radio[mode], source_on = source_radio[source];
    DialogButtons b = add_ok_back_cancel(&f, 0);

    char fired_text[DLG_TEXT_SIZE];
    // Parses the count field and returns 1 when n was updated. Unreadable text or a number outside
    // 1 to ED_OFFSET_COUNT_MAX leaves n as it was and keeps the dialog open.
    auto take_count = [&](int fired) {
        char text[DLG_TEXT_SIZE];
        if (!field_text(f, f_count, fired, fired_text, text)) return 0;
        int32_t v;
        if (dlg_parse_int(text, &v, msg_text(MSG(3180)))) return 0;
        if (v < 1 || v > ED_OFFSET_COUNT_MAX) {
            dlg_message(msg_text(MSG(3228)), 0);
            return 0;
        }
        n = v;
        return 1;
    };
    auto take_dist = [&](int fired) {
        char text[DLG_TEXT_SIZE];
        if (!field_text(f, f_dist, fired, fired_text, text)) return 0;
        double v;
        if (dlg_parse_real(text, &v, msg_text(MSG(3181)))) return 0;
        dist = v;
        return 1;
    };

    int run = 2, item, value;
    while (dlg_run(&run, f, &item, &value, fired_text)) {
        if (run != 1) continue;
        bool fired = value != -1;
        if (left_dialog(b, item, fired, &run)) continue;
        for (int k = 0; k < 2; ++k)
            if (fired && item == mode_radio[k]) dlg_switch_radio(f, item, &mode_on), mode = k;
        for (int k = 0; k < 3; ++k)
            if (fired && item == source_radio[k]) {
                dlg_switch_radio(f, item, &source_on);
                source = k;
                dlg_set_button(f, seg_flags(), seg_button);
            }
        if (fired && item == seg_button) {
            // Each press turns it over, also when a macro plays the press.
            seg = !seg;
            dlg_set_button(f, seg_flags(), seg_button);
        }
        if (fired && item == pick) {
            char measured[DLG_TEXT_SIZE] = "";
            dlg_pick_distance(measured);
            if (measured[0]) {
                dlg_add_field(&f, nullptr, measured, 0, 0, 0, 0, 0, f_dist);
                dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
            }
            // Measuring is an input of its own and may end with a cancel. The flags are reset so
            // that this ends the measurement and not the dialog around it.
            sys_go_on = 1;
            inp_break = inp_back = 0;
        }
        if (fired && item == f_count && take_count(item)) dlg_focus_next_field(f, 1);
        if (fired && item == f_dist && take_dist(item)) dlg_set_item_flags(f, b.ok, DLG_F_FOCUS);
        // OK reads both fields again instead of relying on n and dist. sys_go_on is tested between
        // the steps because an error message may itself be cancelled, in which case nothing must
        // be written back.
        if (fired && item == b.ok && sys_go_on && take_count(item) && sys_go_on && take_dist(item) && sys_go_on) {
            *count = n;
            *distance = dist;
            *through = mode;
            *existing = source == 1;
            *fresh = source == 2;
            *segment_only = seg;
            run = 0;
            continue;
        }
        if (run) dlg_check_cancel(&run, item, b.back, 1);
    }
}

// ------------------------------------------------------------------ command 62

namespace {

enum { OWNER_CHAIN = 6201, OWNER_SEL = 6202 };

enum Source { SINGLE, EXISTING, FRESH };
// What the command does after a pass: NEXT_PASS starts another with the same settings, TO_DIALOG
// shows the settings again, and END_COMMAND leaves.
enum PassEnd { NEXT_PASS, TO_DIALOG, END_COMMAND };

// The end of a pick or point input: back to the dialog on a step back.
PassEnd ended() { return stepped_back() ? TO_DIALOG : END_COMMAND; }

// A head is newer than its members, so the search runs towards the newer end and stops at the
// first group. It returns null when the list ends without one.
EntityNode* head_above(EntityNode* member)
{
    EntityNode* h = member->newer;
    while (h && (h->type & ENT_TYPE_MASK) != ENT_GROUP) h = h->newer;
    return h;
}

bool same_point(double x1, double y1, double x2, double y2) { return geo_dist_sq(x1, y1, x2, y2) < geo_tol_point; }

// Compares two segments given as x1, y1, x2, y2 in either direction. reversed is written on a
// match only.
bool same_seg(const double* a, const double* b, bool* reversed)
{
    if (same_point(a[0], a[1], b[0], b[1]) && same_point(a[2], a[3], b[2], b[3])) return *reversed = false, true;
    if (same_point(a[0], a[1], b[2], b[3]) && same_point(a[2], a[3], b[0], b[1])) return *reversed = true, true;
    return false;
}

// One source and its copies. run sets picked and contour and then stores the copies; the caller
// must call end afterwards whatever run returned, since the temporary chain and the builder's
// leftovers are released there.
struct Pass {
    OffsetSettings& o;
    Source source;
    EntityNode* picked = nullptr;     // the single entity or the start member
    EntityNode* contour = nullptr;    // the group offset
    EntityNode* chain = nullptr;      // the temporary chain of a new contour
    EntityNode** highlighted = nullptr;
    double point[2] = {0, 0};

    // Only a new contour sets chain, so an existing contour is not deleted here although it also
    // sits in contour. Clearing the pointer makes a second call harmless for the chain.
    void end()
    {
        if (chain) {
            ent_delete(chain, 0, 1);
            chain = nullptr;
        }
        if (source == FRESH) {
            if (ent_selected_count && ed_offset_host.cleanup) ed_offset_host.cleanup();
            scr_mark_delete(MARK_CONTOUR_START);
        }
    }

    PassEnd pick(bool contour_source, EntityNode** node)
    {
        for (;;) {
            double x, y;
            int result = pick_entity(contour_source ? MSG(889) : MSG(888), KINDS_SOURCE, node, &x, &y);
            if (!sys_go_on) return ended();
            // A miss or an entity of another kind asks again; the loop is left by a usable entity
            // or by the user ending the input.
            if (result != 1 || !*node) continue;
            int type = (*node)->type & ENT_TYPE_MASK;
            if (type != ENT_LINE && type != ENT_ARC) continue;
            if (contour_source) {
                EntityNode* h = (*node)->type & ENT_GROUP_MEMBER ? head_above(*node) : nullptr;
                // Only a chain made as a contour has an outline to offset.
                if (!h || !ed_is_contour(h)) {
                    scr_beep();
                    continue;
                }
                contour = h;
            }
            return NEXT_PASS;
        }
    }

    // The new contour: built until the builder gives one, then chained.
    PassEnd build()
    {
        for (;;) {
            double start[2] = {0, 0};
            sys_go_on = 1;
            inp_break = inp_back = 0;
            int done = ed_offset_host.build_contour(start);
            if (done && ent_selected_count > 0) return make_chain(start);
            // The two flags are copied before the cleanup hook runs, so the decision below rests
            // on how the builder ended and not on what the hook does to the flags.
            bool esc = inp_break != 0, back = inp_back != 0;
            if (ent_selected_count && ed_offset_host.cleanup) ed_offset_host.cleanup();
            scr_mark_delete(MARK_CONTOUR_START);
            if (!done && esc) return END_COMMAND;
            if (!done && back) {
                inp_back = 0;
                return TO_DIALOG;
            }
            sys_go_on = 1;
            inp_break = inp_back = 0;
            // Reached when the builder ended without a usable selection and without a break or
            // back. The message may be answered with either; otherwise the builder starts again.
            dlg_message(msg_text(MSG(1017)), 0);
            if (inp_break) return END_COMMAND;
            if (inp_back) {
                inp_back = 0;
                return TO_DIALOG;
            }
        }
    }

    PassEnd make_chain(const double* start)
    {
        // The start piece: the first piece taken.
        EntityNode* piece = nullptr;
        // The lowest sel_tag marks the piece taken first. The list runs from newest to oldest and
        // the test accepts equality, so the older of two equal tags wins. The caller has made sure
        // that something is selected.
        for (EntityNode* n = ent_list_head; n; n = n->older)
            if ((n->state & ENT_SELECTED) && (!piece || n->sel_tag <= piece->sel_tag)) piece = n;
        static EntityRecord pr;
        ent_get(&pr, piece);
        bool given = false;
        double sp[2] = {start[0], start[1]};
        if (low_type(&pr) == ENT_LINE && vertex_count(&pr) >= 2) {
            int n = vertex_count(&pr);
            const double* v = pr.reals;
            // The two end segments are tried, each written from the polyline's outer end inward.
            // With 4 vertices, the second try runs from vertex 3 to vertex 2. The start point must
            // lie within tolerance of the segment; its nearer end then becomes the chain's start
            // and the segment is remembered for finding the member later.
            for (int end = 0; end < 2 && !given; ++end) {
                int i = end == 0 ? 0 : n - 2;
                Seg2 s = end == 0 ? Seg2{v[0], v[1], v[2], v[3]}
                                  : Seg2{v[2 * i + 2], v[2 * i + 3], v[2 * i], v[2 * i + 1]};
                double fx = start[0], fy = start[1];
                if (geo_foot_point(start[0], start[1], &s, &fx, &fy) != 0) continue;
                if (geo_dist_sq(start[0], start[1], fx, fy) >= sol_tol_dist) continue;
                bool nearer_first = geo_dist_sq(s.x1, s.y1, fx, fy) <= geo_dist_sq(s.x2, s.y2, fx, fy);
                sp[0] = nearer_first ? s.x1 : s.x2, sp[1] = nearer_first ? s.y1 : s.y2;
                inp_picked_segment[0] = s.x1, inp_picked_segment[1] = s.y1;
                inp_picked_segment[2] = s.x2, inp_picked_segment[3] = s.y2;
                given = true;
            }
        } else if (low_type(&pr) == ENT_ARC) {
            ArcGeom g = arc_of(&pr);
            double ax, ay, bx, by;
            geo_arc_end_pt(&g, &ax, &ay, 0);
            geo_arc_end_pt(&g, &bx, &by, 1);
            if (same_point(start[0], start[1], ax, ay)) sp[0] = ax, sp[1] = ay, given = true;
            else if (same_point(start[0], start[1], bx, by)) sp[0] = bx, sp[1] = by, given = true;
        }
        static EntityRecord head;
        // Clears the header fields only, up to ints. The counts and the array entries used are set
        // one by one below, so the rest of the static record may hold old data.
        std::memset(&head, 0, offsetof(EntityRecord, ints));
        head.type = ENT_GROUP;
        head.n_ints = 2;
        head.ints[0] = head.ints[1] = 0;
        head.n_text = 0;
        head.n_reals = 2;
        head.reals[0] = sp[0], head.reals[1] = sp[1];
        EntityNode* newest = ent_list_head;
        sys_go_on = 1;
        // The last argument tells whether the start point was matched to the piece. As with
        // ent_add, the list head must also have changed, because it is taken as the new group on
        // the next lines.
        if (!blk_chain_group(&head, 1, given ? 1 : 0) || ent_list_head == newest) {
            sys_go_on = 1;
            dlg_message(msg_text(MSG(1017)), 0);
            if (ed_offset_host.cleanup) ed_offset_host.cleanup();
            scr_mark_delete(MARK_CONTOUR_START);
            return inp_break ? END_COMMAND : TO_DIALOG;
        }
        chain = contour = ent_list_head;
        // The start member repeats the start piece.
        picked = nullptr;
        // Chaining may have turned the piece round. Arcs are therefore compared in their positive
        // form, and lines by both end segments in either direction. When a line matches, the
        // picked segment is replaced by the member's own, because q is worked out from that
        // direction.
        for (EntityNode* m : chain_of(chain)) {
            static EntityRecord mr;
            ent_get(&mr, m);
            if (low_type(&mr) != low_type(&pr)) continue;
            if (low_type(&mr) == ENT_ARC) {
                ArcGeom ma = arc_of(&mr), pa = arc_of(&pr);
                ArcGeom a = geo_arc_positive(&ma), b = geo_arc_positive(&pa);
                if (same_point(a.cx, a.cy, b.cx, b.cy) && std::fabs(a.r - b.r) < geo_tol_a360 &&
                    std::fabs(a.a0 - b.a0) < geo_tol_a360 && std::fabs(a.a1 - b.a1) < geo_tol_a360)
                    picked = m;
            } else if (vertex_count(&mr) >= 2) {
                int n = vertex_count(&mr);
                const double* v = mr.reals;
                double segs[2][4] = {{v[0], v[1], v[2], v[3]}, {v[2 * n - 4], v[2 * n - 3], v[2 * n - 2], v[2 * n - 1]}};
                bool reversed;
                for (auto& s : segs)
                    if (!picked && same_seg(s, inp_picked_segment, &reversed)) {
                        picked = m;
                        // The member's own direction of travel decides the side.
                        std::memcpy(inp_picked_segment, s, sizeof s);
                    }
            }
            if (picked) break;
        }
        // Without a match the first member stands in, with its first segment as the reference for
        // the side.
        if (!picked) {
            std::vector<EntityNode*> members = chain_of(chain);
            if (members.empty()) return TO_DIALOG;
            picked = members.front();
            static EntityRecord mr;
            ent_get(&mr, picked);
            if (low_type(&mr) == ENT_LINE)
                for (int k = 0; k < 4; ++k) inp_picked_segment[k] = mr.reals[k];
        }
        return NEXT_PASS;
    }

    PassEnd run()
    {
        PassEnd r;
        if (source == SINGLE) r = pick(false, &picked);
        else if (source == EXISTING) r = pick(true, &picked);
        else r = build();
        if (r != NEXT_PASS) return r;
        if (source == EXISTING) {
            // Draws the contour highlighted. The pointer is handed to the command, which redraws
            // the contour before the next pass or dialog, so it stays marked only as long as it is
            // in use.
            ent_true_colour = 0;
            ent_redraw(contour);
            ent_true_colour = 1;
            *highlighted = contour;
        }
        // A single source stays marked while the side is asked.
        if (source == SINGLE) ent_repaint_cached(picked, 0);
        get_point(o.through ? MSG(897) : MSG(898), 1, &point[0], &point[1]);
        if (source == SINGLE) ent_repaint_cached(picked, 1);
        if (!sys_go_on) return ended();
        static EntityRecord work;
        ent_get(&work, picked);
        bool arc = low_type(&work) == ENT_ARC;
        // The distance comes from the point and replaces the one in the settings. For an arc of
        // radius 10, a point 13 from the centre gives 3 and a point 6 from it gives 4. For a line
        // it is the distance to the foot of the perpendicular on the picked segment.
        if (o.through) {
            if (arc) {
                o.distance = std::fabs(geo_dist(point[0], point[1], work.reals[0], work.reals[1]) - std::fabs(work.reals[2]));
            } else {
                Seg2 s = {inp_picked_segment[0], inp_picked_segment[1], inp_picked_segment[2], inp_picked_segment[3]};
                double fx = s.x1, fy = s.y1;
                geo_foot_point(point[0], point[1], &s, &fx, &fy);
                o.distance = geo_dist(point[0], point[1], fx, fy);
            }
        }
        work.colour = (int16_t)(work.colour & ~ENT_COLOUR_OPEN);
        work.flags = (int16_t)(work.flags & ~ENT_FLAG_OPEN_EDIT);
        work.type = (int16_t)(work.type & ~MEMBER_BITS);
        int q;
        if (arc) {
            // q 1 means outside for a positive radius. Contour members keep their sign in
            // offset_chain, so it is flipped for a negative one: with r -10, d 2 and a point
            // outside, q becomes 0 and r - d is -12, a larger arc. A single arc is made positive
            // below and needs no flip.
            q = geo_dist(point[0], point[1], work.reals[0], work.reals[1]) > std::fabs(work.reals[2]) ? 1 : 0;
            if (source != SINGLE && work.reals[2] < 0) q ^= 1;
        } else {
            Seg2 s = {inp_picked_segment[0], inp_picked_segment[1], inp_picked_segment[2], inp_picked_segment[3]};
            double g = geo_seg_angle(&s);
            // Two probes one unit to the left and right of the segment's start are compared with
            // the point. For (0,0)-(10,0) and the point (5,3), the squared distances are 29 to
            // (0,1) and 41 to (0,-1), so q is 0, left. A point on the line itself also gives 0.
            double lx = s.x1 + std::cos(g + PI / 2), ly = s.y1 + std::sin(g + PI / 2);
            double rx = s.x1 + std::cos(g - PI / 2), ry = s.y1 + std::sin(g - PI / 2);
            q = geo_dist_sq(point[0], point[1], rx, ry) < geo_dist_sq(point[0], point[1], lx, ly) ? 1 : 0;
        }
        // Cuts the copied record down to a two-vertex line holding the picked segment. The source
        // entity in the drawing is not changed.
        if (source == SINGLE && o.segment_only && !arc) {
            work.n_ints = work.n_ints < 2 ? 2 : work.n_ints;
            work.ints[0] = 2;
            work.n_reals = 4;
            for (int k = 0; k < 4; ++k) work.reals[k] = inp_picked_segment[k];
        }
        // Raised once for a pass, before anything is stored, so that all its copies share one undo
        // step.
        ++ent_undo_step;
        sys_go_on = 1;
        double d = o.distance;
        if (source == SINGLE && !arc) {
            for (int c = 0; c < o.count; ++c) {
                ed_offset_polyline(&work, d, q);
                ent_head_set_attr(&work);
                if (ent_add(1, 1, &work) != 0) break;
            }
        } else if (source == SINGLE) {
            if (work.reals[2] < 0) {
                work.reals[2] = -work.reals[2];
                geo_swap_d(&work.reals[3], &work.reals[4]);
            }
            // Each copy starts from the previous radius, and the loop stops when it is no longer
            // positive. With radius 10 and d 4 towards the inside, copies of 6 and 2 are stored
            // and the next, -2, ends the loop whatever count was asked for.
            for (int c = 0; c < o.count; ++c) {
                work.reals[2] += q == 1 ? d : -d;
                if (!(work.reals[2] > 0)) break;
                ent_head_set_attr(&work);
                if (ent_add(1, 1, &work) != 0) break;
            }
        } else {
            copies(d, q);
        }
        // A cleared flag here means that storing failed, not that the user cancelled. After the
        // message the input flags are reset, so the command carries on with the next pass.
        if (!sys_go_on) {
            sys_go_on = 1;
            dlg_message(msg_text(MSG(900)), 0);
            sys_go_on = 1;
            inp_break = inp_back = 0;
        }
        return NEXT_PASS;
    }

    // Repeats the contour offset count times. head carries the outline from one copy to the next,
    // and a refused copy ends the series while the copies already made remain.
    void copies(double d, int q)
    {
        static EntityRecord head, work;
        ent_get(&head, contour);
        bool free_copies = source == FRESH;
        // Each copy is made from the previous one: a group, or for a new
        // contour the free copies themselves.
        EntityNode* group = contour;
        std::vector<EntityNode*> from;
        EntityNode* start = picked;
        for (int c = 0; c < o.count; ++c) {
            EntityNode* newest = ent_list_head;
            uint8_t kept = sys_go_on;
            int rc = from.empty() ? ed_offset_group(free_copies, &head, &work, group, d, q, start)
                                  : offset_members(from, start, 1, d, q, &head);
            sys_go_on = kept;
            if (rc != 1) {
                dlg_message(msg_text(MSG(1453)), 0);
                sys_go_on = 1;
                inp_break = inp_back = 0;
                return;
            }
            // The copies are the newest entities, the copy of the first
            // member oldest; a closed chain starts at the copy of its start
            // member, an open one is never turned.
            std::vector<EntityNode*> made;
            // The former list head marks the border: whatever is newer was made by this round.
            // offset_chain adds copies in chain order, so reversing the walk restores that order.
            for (EntityNode* n = ent_list_head; n && n != newest; n = n->older) made.push_back(n);
            std::reverse(made.begin(), made.end());
            if (made.empty()) return;
            start = made.front();
            if (!free_copies) {
                head.type = ENT_GROUP;
                // The head has to be added straight after its members, because chain_of finds them
                // as the entities directly older than it. The next round relies on this when it
                // copies this group.
                if (ent_add(0, 0, &head) != 0) return;
                ent_draw_visible(ent_list_head);
                group = ent_list_head;
            } else {
                for (EntityNode* n : made) {
                    if ((n->type & ENT_TYPE_MASK) == ENT_ARC && ent_real(n, 2) < 0) {
                        double a[5];
                        ent_get_reals(n, a, 5);
                        a[2] = -a[2];
                        geo_swap_d(&a[3], &a[4]);
                        ent_set_reals(n, a, 5);
                    }
                    n->type = (int16_t)(n->type & 0xFF);
                    n->kind_mask &= ~GRP_MEMBER_BITS;
                    ent_draw_visible(n);
                }
                from = made;
            }
        }
        if (!free_copies) ent_redraw(contour);
    }
};

}  // namespace

void ed_offset_contour()
{
    OffsetSettings& o = ed_offset_settings;
    // Runs on the first call only; later calls keep the user's last settings. The starting
    // distance is 0.5 in an inch drawing and 5 otherwise.
    if (!o.ready) {
        o.count = 1;
        o.distance = drw_is_inch() ? 0.5 : 5.0;
        o.through = 0;
        o.existing = o.fresh = o.segment_only = 0;
        o.ready = 1;
    }
    EntityNode* highlighted = nullptr;
    auto unhighlight = [&] {
        if (highlighted) ent_redraw(highlighted);
        highlighted = nullptr;
    };
    for (;;) {
        unhighlight();
        sys_go_on = 1;
        ed_offset_dialog(&o.distance, &o.segment_only, &o.existing, &o.fresh, &o.through, &o.count);
        if (!sys_go_on) break;
        PassEnd r = NEXT_PASS;
        // Passes repeat with the same settings until the user steps back to the dialog or ends the
        // command. A fresh Pass is built each time, so no picked entity or chain carries over, and
        // end runs before the result is acted on.
        while (r == NEXT_PASS) {
            unhighlight();
            Pass p{o, o.existing ? EXISTING : o.fresh && ed_offset_host.build_contour ? FRESH : SINGLE};
            p.highlighted = &highlighted;
            r = p.run();
            p.end();
        }
        if (r == END_COMMAND) break;
    }
    // All ways out of the loop come here, so the highlight, the start mark and the colour mode are
    // restored after a cancel as well.
    unhighlight();
    scr_mark_delete(MARK_CONTOUR_START);
    ent_true_colour = 1;
}
