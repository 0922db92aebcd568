/*
 * Replaces one stored line or arc by new records that cover what is left of it or its new shape.
 * The functions on plain coordinates decide whether and where a cut is possible and write the
 * resulting points or angles to the caller's arrays. The command loops prompt and pick, pass the
 * picked segment and points to those functions, and change the store only when they succeed.
 * Pieces are built from the old node's head, so that node is deleted after they are stored; the
 * break mark command works on a full copy and deletes first. An ended input goes through back(),
 * which tells a step back from leaving the command.
 */
#include "draft2d/edit/ed_split.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/draw/ed_lines.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/asoc_links.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"

using namespace ed_input;

namespace {

// PIECE_ROOM counts points, so a coordinate buffer needs twice as many doubles. BREAK_MAX also
// bounds the mark ids 32000 + i of the break command, which thus end at 32022.
enum { OWNER_ARCS = 20, PIECE_ROOM = 256, BREAK_MAX = 23, MARK_COLOUR = 13 };

// The distance stays squared and is compared directly with geo_tol_point, so that tolerance acts
// as a squared length here.
double dsq(const double* p, double x, double y) { return geo_dist_sq(p[0], p[1], x, y); }

// Points 0..k-1 then f (left out when it lies on point k-1); f then points
// k..n-1 (f left out when it lies on point k).
void two_pieces(const double* xy, int n, int k, double f1x, double f1y, double f2x, double f2y, double* a, int* na,
                double* b, int* nb)
{
    // With n = 4, k = 2 and both feet at f inside the middle segment, a becomes P0, P1, f and b
    // becomes f, P2, P3. A split passes the same foot twice, a gap passes two different ones.
    int m = 0;
    for (int i = 0; i < k && m < PIECE_ROOM; ++i, ++m) a[2 * m] = xy[2 * i], a[2 * m + 1] = xy[2 * i + 1];
    // A foot lying on point k-1 would add a last segment without length, so the piece then simply
    // ends at that point. The callers have excluded the line's own ends, which would leave a piece
    // of one point.
    if (dsq(&xy[2 * (k - 1)], f1x, f1y) >= geo_tol_point && m < PIECE_ROOM) a[2 * m] = f1x, a[2 * m + 1] = f1y, ++m;
    *na = m;
    m = 0;
    if (dsq(&xy[2 * k], f2x, f2y) >= geo_tol_point) b[0] = f2x, b[1] = f2y, m = 1;
    for (int i = k; i < n && m < PIECE_ROOM; ++i, ++m) b[2 * m] = xy[2 * i], b[2 * m + 1] = xy[2 * i + 1];
    *nb = m;
}

int foot(const double* xy, int k, double x, double y, double* fx, double* fy)
{
    Seg2 s = {xy[2 * (k - 1)], xy[2 * (k - 1) + 1], xy[2 * k], xy[2 * k + 1]};
    return geo_foot_point(x, y, &s, fx, fy) == 0;
}

// Tests the ends of the whole line and not those of the picked segment, so a cut at an inner
// vertex is allowed.
bool at_line_end(const double* xy, int n, double x, double y)
{
    return dsq(xy, x, y) < geo_tol_point || dsq(&xy[2 * (n - 1)], x, y) < geo_tol_point;
}

// The record's points, reals and polyline flag of a line node.
int line_points(const EntityNode* node, double* xy)
{
    int n = ent_int(node, 0);
    // The stored count is held first to the room of xy and then to the reals the node has, so the
    // copy neither overruns the buffer nor reads past the record.
    if (n > PIECE_ROOM) n = PIECE_ROOM;
    if (2 * n > node->n_reals) n = node->n_reals / 2;
    ent_get_reals(node, xy, 2 * n);
    return n;
}

void store_line_piece(const EntityNode* node, const double* xy, int n)
{
    // The record is shared between calls, so it must be filled and stored in one go. The head
    // comes from node, which therefore has to exist still; the second integer of the line is
    // carried over to each piece.
    static EntityRecord e;
    ed_piece_head(&e, node, 1);
    ed_piece_line(&e, xy, n, ent_int(node, 1));
    ed_store_piece(&e);
}

void store_arc_piece(const EntityNode* node, const double* arc)
{
    static EntityRecord e;
    ed_piece_head(&e, node, 1);
    ed_piece_arc(&e, arc[0], arc[1], arc[2], arc[3], arc[4]);
    ed_store_piece(&e);
}

void arc_of(const EntityNode* node, double* arc)
{
    // The arc functions expect angles that rise from a0 to a1. A stored radius of -5 from 90 to 30
    // degrees becomes radius 5 from 30 to 90.
    ent_get_reals(node, arc, 5);
    if (arc[2] < 0) {
        arc[2] = -arc[2];
        geo_swap_d(&arc[3], &arc[4]);
    }
}

// The step-back key ended the input: taken back and 1; Esc: 0.
int back() { return stepped_back(); }

}  // namespace

int ed_split_line(const double* xy, int n, int k, double qx, double qy, double* a, int* na, double* b, int* nb)
{
    // Segment k joins points k-1 and k, so k = 0 or k = n would read outside the array.
    if (n < 2 || k < 1 || k > n - 1) return 0;
    double fx, fy;
    if (!foot(xy, k, qx, qy, &fx, &fy)) return 0;
    if (at_line_end(xy, n, fx, fy)) return 0;
    // The foot, not q itself, becomes the shared end. For (0,0), (10,0), (10,10) with k = 1 and q
    // = (4,3) the pieces are (0,0), (4,0) and (4,0), (10,0), (10,10).
    two_pieces(xy, n, k, fx, fy, fx, fy, a, na, b, nb);
    return 1;
}

int ed_split_arc(const double* arc, double qx, double qy, double* a, double* b)
{
    double a0 = arc[3], a1 = arc[4];
    // An arc that starts beyond a full turn is brought down by one turn, both angles together, so
    // that its length stays the same.
    if (a0 > 360.0) a0 -= 360.0, a1 -= 360.0;
    double q = ed_deg_of(arc[0], arc[1], qx, qy);
    geo_norm_deg(&q);
    // Angles below the start are read as one turn later. For an arc from 300 to 420 a point at 30
    // degrees becomes 390 and lies inside; the second piece, 390 to 420, is then written as 30 to
    // 60.
    if (q < a0) q += 360.0;
    if (!(q > a0 && q < a1)) return 0;
    const double m[5] = {arc[0], arc[1], arc[2], a0, q};
    std::memcpy(a, m, sizeof m);
    double s = q, e = a1;
    if (s > 360.0 && e > 360.0) s -= 360.0, e -= 360.0;
    const double w[5] = {arc[0], arc[1], arc[2], s, e};
    std::memcpy(b, w, sizeof w);
    return 1;
}

int ed_gap_line(const double* xy, int n, int k, const double* p1, const double* p2, double* a, int* na, double* b,
                int* nb)
{
    // A bad point count or segment number gives the same result as a foot beyond the segment.
    if (n < 2 || k < 1 || k > n - 1) return -2;
    double f[2][2];
    if (!foot(xy, k, p1[0], p1[1], &f[0][0], &f[0][1]) || !foot(xy, k, p2[0], p2[1], &f[1][0], &f[1][1])) return -2;
    // This test comes before the range test, so a foot at the line's first or last point is
    // reported as -1 even if the other foot lies outside the segment.
    for (auto& p : f)
        if (at_line_end(xy, n, p[0], p[1])) return -1;
    const double* A = &xy[2 * (k - 1)];
    const double* B = &xy[2 * k];
    // A foot inside the segment is no farther from either end than the segment is long. On a
    // segment from 0 to 10 a foot at 12 is 144 from A, squared, against 100; a foot at -3 fails
    // from B with 169.
    double len = geo_dist_sq(A[0], A[1], B[0], B[1]) + sol_tol_dist;
    for (auto& p : f)
        if (dsq(A, p[0], p[1]) > len || dsq(B, p[0], p[1]) > len) return -2;
    // The points may be given in either order, but the first piece must end at the foot nearer to
    // A. Feet at 7 and 3 on a segment from 0 to 10 leave 0 to 3 and 7 to 10.
    if (dsq(A, f[1][0], f[1][1]) < dsq(A, f[0][0], f[0][1])) std::swap(f[0], f[1]);
    two_pieces(xy, n, k, f[0][0], f[0][1], f[1][0], f[1][1], a, na, b, nb);
    return 1;
}

int ed_gap_arc(const double* arc, const double* p1, const double* p2, double* out)
{
    ArcGeom c = {arc[0], arc[1], std::fabs(arc[2]), arc[3], arc[4]};
    double g[2][2];
    // Both points are first brought onto the circle, so that they need not lie on the arc exactly
    // and only their angles count below.
    geo_circle_toward(p1[0], p1[1], &c, &g[0][0], &g[0][1]);
    geo_circle_toward(p2[0], p2[1], &c, &g[1][0], &g[1][1]);
    double a0 = arc[3], a1 = arc[4];
    if (a0 < 0.0) a0 += 360.0, a1 += 360.0;
    else if (a0 > 360.0) a0 -= 360.0, a1 -= 360.0;
    bool full = std::fabs(a1 - a0 - 360.0) < geo_tol_a360;
    double t[2];
    for (int i = 0; i < 2; ++i) {
        t[i] = ed_deg_of(c.cx, c.cy, g[i][0], g[i][1]);
        if (t[i] < 0.0) t[i] += 360.0;
        // An arc from 300 to 420 passes 360, so an angle of 30, below 420 - 360 = 60, is counted
        // as 390. An angle of 350 stays as it is.
        if (a1 > 360.0 && t[i] < a1 - 360.0) t[i] += 360.0;
    }
    if (t[1] < t[0]) geo_swap_d(&t[0], &t[1]);
    // On a full circle a point may fall on the start angle, hence the tolerance. On an open arc
    // both must lie strictly inside, since a gap reaching an end is refused.
    bool inside = full ? (t[0] + geo_tol_angle >= a0 && a1 + geo_tol_angle >= t[1]) : (a0 < t[0] && t[1] < a1);
    if (!inside) return 0;
    const double pieces[2][2] = {{a0, t[0]}, {t[1], a1}};
    int held_count = 0, count = 0;
    double held[4];
    for (const auto& p : pieces) {
        // A piece that is held back is not written here; after the loop the held ones are offered
        // for joining into one arc. On a circle from 0 to 360 with a gap from 100 to 200, the
        // pieces 0 to 100 and 200 to 360 meet at the start angle.
        if (ed_arc_piece_hold(full, p[0], p[1], &held_count, held)) continue;
        // A remainder shorter than the tolerance is dropped, so the result may be a single arc, or
        // 0 when nothing is left.
        if (std::fabs(p[1] - p[0]) < geo_tol_a360) continue;
        const double m[5] = {c.cx, c.cy, c.r, p[0], p[1]};
        std::memcpy(&out[5 * count++], m, sizeof m);
    }
    double s, e;
    if (ed_arc_pieces_join(held_count, held, &s, &e) && std::fabs(e - s) >= geo_tol_a360) {
        const double m[5] = {c.cx, c.cy, c.r, s, e};
        std::memcpy(&out[5 * count++], m, sizeof m);
    }
    return count ? count : 0;
}

// 1.5 mm on paper: three tenths of the 5 mm overhang of axis lines.
double ed_break_size() { return 0.3 * ed_axis_overhang(); }

int ed_break_span(const double* seg, const double* pts, int n, double t, double* span, int* n_span, int room)
{
    Seg2 ab = {seg[0], seg[1], seg[2], seg[3]};
    double phi = geo_seg_angle(&ab);
    std::vector<Pt2> feet;
    for (int i = 0; i < n; ++i) {
        Pt2 f = {pts[2 * i], pts[2 * i + 1]};
        geo_foot_point(pts[2 * i], pts[2 * i + 1], &ab, &f.x, &f.y);
        feet.push_back(f);
    }
    Pt2 ends[2] = {{seg[0], seg[1]}, {seg[2], seg[3]}};
    // Turning the segment to run along x makes position along it a plain x value, so sorting, the
    // fit test and the zig-zag offsets need no further trigonometry. The turn is about the origin,
    // so y is constant but not zero.
    geo_rotate_pts(2, 0, 0, -phi, ends);
    if (!feet.empty()) geo_rotate_pts((int)feet.size(), 0, 0, -phi, feet.data());
    // Points may be given in any order, but the span has to run from a to b without doubling back.
    std::stable_sort(feet.begin(), feet.end(), [](const Pt2& a, const Pt2& b) { return a.x < b.x; });
    std::vector<Pt2> out = {ends[0]};
    int marks = 0;
    for (const Pt2& f : feet) {
        // A mark that would touch or pass an end of the segment is left out and not counted; the
        // other marks are still made.
        if (!(f.x - t > ends[0].x && f.x + t < ends[1].x)) continue;
        // For a foot at x = 10 and t = 2 the four points are (8, y), (9, y + 3), (11, y - 3) and
        // (12, y).
        out.push_back({f.x - t, f.y});
        out.push_back({f.x - t / 2, f.y + 1.5 * t});
        out.push_back({f.x + t / 2, f.y - 1.5 * t});
        out.push_back({f.x + t, f.y});
        ++marks;
    }
    out.push_back(ends[1]);
    geo_rotate_pts((int)out.size(), 0, 0, phi, out.data());
    // If the room is too small the span is cut off, and the result is 0 marks so that the caller
    // does not use the incomplete span.
    int m = std::min((int)out.size(), room);
    for (int i = 0; i < m; ++i) span[2 * i] = out[i].x, span[2 * i + 1] = out[i].y;
    *n_span = m;
    return m == (int)out.size() ? marks : 0;
}

// ------------------------------------------------------------------ commands

void ed_split_at_point()
{
    static double xy[2 * PIECE_ROOM], a[2 * PIECE_ROOM], b[2 * PIECE_ROOM];
    for (;;) {
        EntityNode* node = nullptr;
        double px, py;
        if (!ed_pick_one(MSG(912), ED_KIND_LINES | ED_KIND_ARCS, &node, &px, &py)) {
            if (back()) continue;
            return;
        }
        // The segment index belongs to the pick just made, so it is taken before the next prompt.
        int k = inp_picked_segment_index;
        double qx = 0, qy = 0;
        get_point(MSG(913), 1, &qx, &qy);
        if (!sys_go_on) {
            if (back()) continue;
            return;
        }
        ++ent_undo_step;
        if ((node->type & ENT_TYPE_MASK) == ENT_ARC) {
            double arc[5], p1[5], p2[5];
            arc_of(node, arc);
            if (!ed_split_arc(arc, qx, qy, p1, p2)) {
                if (!refuse(MSG(915))) return;
                continue;
            }
            scr_cache_drop(node);
            store_arc_piece(node, p1);
            store_arc_piece(node, p2);
        } else {
            int n = line_points(node, xy), na = 0, nb = 0;
            if (!ed_split_line(xy, n, k, qx, qy, a, &na, b, &nb)) {
                if (!refuse(MSG(914))) return;
                continue;
            }
            scr_cache_drop(node);
            store_line_piece(node, a, na);
            store_line_piece(node, b, nb);
        }
        // Deleted last because both pieces take their head from this node.
        ent_delete(node, 1, 0);
    }
}

// Runs in three stages: first point, second point, pick. A step back removes the mark of the point
// being given up and lowers the stage by one, while p1 and p2 live outside the loop and keep their
// values. After a cut or a refusal the marks go and the next pass starts with new points.
void ed_cut_gap()
{
    static double xy[2 * PIECE_ROOM], a[2 * PIECE_ROOM], b[2 * PIECE_ROOM];
    double p1[2] = {0, 0}, p2[2] = {0, 0};
    int stage = 0;
    for (;;) {
        if (stage == 0) {
            get_point(MSG(933), 1, &p1[0], &p1[1]);
            if (!sys_go_on) {
                if (back()) continue;
                return;
            }
            inp_last_point[0] = p1[0], inp_last_point[1] = p1[1];
            scr_mark_plus(32005, p1[0], p1[1]);
            stage = 1;
        }
        if (stage == 1) {
            get_point(MSG(934), 1, &p2[0], &p2[1]);
            if (!sys_go_on) {
                scr_mark_delete(32005);
                if (back()) {
                    stage = 0;
                    continue;
                }
                return;
            }
            // Two points that coincide would make a gap without width, so the second one is asked
            // for again while the first keeps its mark.
            if (geo_dist_sq(p1[0], p1[1], p2[0], p2[1]) < geo_tol_point) {
                if (!refuse(MSG(2815))) {
                    scr_mark_delete(32005);
                    return;
                }
                continue;
            }
            scr_mark_xcross(32006, p2[0], p2[1]);
            stage = 2;
        }
        EntityNode* node = nullptr;
        double px, py;
        int picked = ed_pick_one(MSG(935), ED_KIND_LINES | ED_KIND_ARCS, &node, &px, &py);
        if (!picked) {
            scr_mark_delete(32006);
            if (back()) {
                stage = 1;
                continue;
            }
            scr_mark_delete(32005);
            return;
        }
        int k = inp_picked_segment_index;
        ++ent_undo_step;
        int msg = 0;
        if ((node->type & ENT_TYPE_MASK) == ENT_ARC) {
            // Room for three arcs of five reals: up to two written directly and one joined from
            // held pieces.
            double arc[5], out[15];
            arc_of(node, arc);
            int count = ed_gap_arc(arc, p1, p2, out);
            if (count == 0) {
                msg = MSG(938);
            } else {
                scr_cache_drop(node);
                for (int i = 0; i < count; ++i) store_arc_piece(node, &out[5 * i]);
                ent_delete(node, 1, 0);
            }
        } else {
            int n = line_points(node, xy), na = 0, nb = 0;
            int rc = ed_gap_line(xy, n, k, p1, p2, a, &na, b, &nb);
            if (rc == -1) msg = MSG(936);
            else if (rc == -2) msg = MSG(937);
            else {
                scr_cache_drop(node);
                store_line_piece(node, a, na);
                store_line_piece(node, b, nb);
                ent_delete(node, 1, 0);
            }
        }
        scr_mark_delete(32006);
        scr_mark_delete(32005);
        stage = 0;
        if (msg && !refuse(msg)) return;
    }
}

// Collects up to 23 points on one picked segment, then puts the zig-zag span in its place within
// the same line. The points are kept with their marks so that each can be taken back singly; the
// drawing stays unchanged until the list is closed.
void ed_break_marks()
{
    static EntityRecord e;
    static double span[2 * 2 * PIECE_ROOM];
    for (;;) {
        EntityNode* node = nullptr;
        double px, py;
        if (!ed_pick_one(MSG(942), ED_KIND_LINES, &node, &px, &py)) {
            if (back()) continue;
            return;
        }
        int k = inp_picked_segment_index;
        double seg[4];
        std::memcpy(seg, inp_picked_segment, sizeof seg);
        ed_mark_segment(31999, seg, MARK_COLOUR);
        double pts[2 * BREAK_MAX];
        int count = 0;
        bool ended = false, abandoned = false;
        while (count < BREAK_MAX) {
            inp_drag_state = 1;
            double x = 0, y = 0;
            get_point(MSG(943), 1, &x, &y);
            int drag = inp_drag_state;
            inp_drag_state = 0;
            if (sys_go_on) {
                pts[2 * count] = x, pts[2 * count + 1] = y;
                scr_mark_plus(32000 + count, x, y);
                ++count;
                continue;
            }
            // An input that ended with drag state 2 closes the list of points. It also cleared
            // sys_go_on, which is set again so that the edit can go on.
            if (drag == 2) {
                sys_go_on = 1;
                break;
            }
            if (back()) {
                // With no point left, the step back gives up the picked line and returns to the
                // pick. Otherwise the last point goes: with three points, mark 32002 is deleted
                // and two remain.
                if (count == 0) {
                    abandoned = true;
                    break;
                }
                scr_mark_delete(32000 + --count);
                continue;
            }
            ended = true;
            break;
        }
        auto clear_marks = [&]() {
            for (int i = 0; i < count; ++i) scr_mark_delete(32000 + i);
            scr_mark_delete(31999);
        };
        if (ended || abandoned) {
            clear_marks();
            ent_redraw(node);
            if (ended) return;
            continue;
        }
        ent_get(&e, node);
        ++ent_undo_step;
        int n_span = 0;
        int marks = ed_break_span(seg, pts, count, ed_break_size(), span, &n_span, PIECE_ROOM * 2);
        int n = e.n_ints > 0 ? e.ints[0] : 0;
        clear_marks();
        // The new line must stay below 512 reals. The sum counts the segment's two old points as
        // well as the span that replaces them, so it is slightly stricter than the true size.
        if (marks > 0 && e.n_reals + 2 * n_span < 512 && k >= 1 && k <= n - 1) {
            static double xy[ENT_MAX_REALS];
            int m = 0;
            // The span already holds points k-1 and k as its ends, so the copy stops at k-2 and
            // resumes at k+1. A two-point line with one mark becomes the six points of the span.
            for (int i = 0; i <= k - 2; ++i, ++m) xy[2 * m] = e.reals[2 * i], xy[2 * m + 1] = e.reals[2 * i + 1];
            for (int i = 0; i < n_span; ++i, ++m) xy[2 * m] = span[2 * i], xy[2 * m + 1] = span[2 * i + 1];
            for (int i = k + 1; i < n; ++i, ++m) xy[2 * m] = e.reals[2 * i], xy[2 * m + 1] = e.reals[2 * i + 1];
            ed_piece_line(&e, xy, m, e.n_ints > 1 ? e.ints[1] : 0);
            // The replacing line takes no links over from the old one. The old node can be deleted
            // before the new one is stored, since e is a complete copy.
            e.n_links = 0;
            scr_cache_drop(node);
            ent_delete(node, 1, 0);
            ed_store_piece(&e);
        } else {
            ent_redraw(node);
        }
    }
}

void ed_arcs_to_circles()
{
    static EntityRecord e;
    for (;;) {
        ent_sel_kinds = ED_KIND_ARCS;
        sys_go_on = 1;
        inp_select_entities(msg_text(MSG(925)));
        ent_sel_kinds = 0;
        if (!sys_go_on) return;
        // The nodes are gathered before anything changes, because the loop below adds and deletes
        // entities and must not do so during the walk over the selection.
        std::vector<EntityNode*> nodes;
        EntityNode* n = nullptr;
        while (sctmp(1, &n, OWNER_ARCS)) nodes.push_back(n);
        if (nodes.empty()) continue;
        ++ent_undo_step;
        for (EntityNode* a : nodes) {
            if ((a->type & ENT_TYPE_MASK) != ENT_ARC) continue;
            scr_cache_drop(a);
            double arc[5];
            arc_of(a, arc);
            // An arc that is already practically a full circle is not replaced but drawn again, as
            // its picture was dropped above.
            if (arc[4] - arc[3] >= 359.99) {
                ent_draw_visible(a);
                continue;
            }
            ed_piece_head(&e, a, 1);
            ed_piece_arc(&e, arc[0], arc[1], arc[2], 0.0, 360.0);
            ent_add(1, 1, &e);
            ent_delete(a, 1, 0);
        }
    }
}
