/*
 * Lengthens a picked line or arc until it meets a boundary, which counts as an endless line or a
 * full circle. Two geometry functions compute the new shape and return 0 or a message number. The
 * command picks one boundary and applies it to target after target, building each result in a
 * record that is added as a new entity. Stepping back from the targets returns to the choice of
 * boundary.
 */
#include "draft2d/edit/ed_extend.h"

#include <cmath>
#include <cstring>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_entity.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/view_cmds.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"

using namespace ed_input;

namespace {

enum { MARK_BOUNDARY = 32005, PIECE_ROOM = 256 };

// A boundary arc counts as its whole circle, and the sign of its radius is dropped.
ArcGeom circle_of(const double* c) { return {c[0], c[1], std::fabs(c[2]), 0.0, 360.0}; }

}  // namespace

// k numbers the segments from 1, so segment k joins points k-1 and k. out needs room for n points.
// new_line tells the caller to add the result beside the target instead of replacing it.
int ed_extend_line(const ExtendBoundary* b, const double* xy, int n, int k, double px, double py, double* out,
                   int* out_n, int* new_line)
{
    *new_line = 0;
    if (n < 2 || k < 1 || k > n - 1) return MSG(923);
    const double* A = &xy[2 * (k - 1)];
    const double* B = &xy[2 * k];
    Seg2 ab = {A[0], A[1], B[0], B[1]};
    double l = geo_seg_len_sq(&ab);
    double x = 0, y = 0;
    if (!b->is_circle) {
        Seg2 bl = {b->seg[0], b->seg[1], b->seg[2], b->seg[3]};
        uint8_t on = 0;
        if (!ed_reported([&] { geo_isect_line_seg(&bl, &ab, &x, &y, &on); })) return MSG(923);
        // Both distances below the segment's length mean that the crossing lies on the segment, so
        // there is nothing to extend. On a segment from 0 to 10, a crossing at 4 gives 16 and 36
        // against 100 and is refused, while one at 13 gives 169 and passes. The tolerance also
        // refuses an end already on the boundary.
        if (geo_dist_sq(x, y, A[0], A[1]) < l + sol_tol_dist && geo_dist_sq(x, y, B[0], B[1]) < l + sol_tol_dist)
            return MSG(923);
    } else {
        ArcGeom c = circle_of(b->circle);
        double x1, y1, x2, y2;
        uint8_t f1 = 0, f2 = 0;
        if (!ed_reported([&] { geo_isect_seg_arc(&ab, &c, &x1, &y1, &x2, &y2, &f1, &f2); }) || (f1 && f2))
            return MSG(923);
        // A set flag rules its crossing out, and the other one is used. With neither set, the
        // crossing nearer the pick wins.
        if (f1) x = x2, y = y2;
        else if (f2) x = x1, y = y1;
        else if (geo_dist_sq(px, py, x1, y1) < geo_dist_sq(px, py, x2, y2)) x = x1, y = y1;
        else x = x2, y = y2;
    }
    double da = geo_dist_sq(x, y, A[0], A[1]), db = geo_dist_sq(x, y, B[0], B[1]);
    // The end nearer the crossing is the one to move. Only the free ends of the polyline can move
    // in place, so this needs the first segment and its first point; the next case is the mirror
    // of it at the last point.
    if (k == 1 && da < db) {
        std::memcpy(out, xy, sizeof(double) * 2 * (size_t)n);
        out[0] = x, out[1] = y;
        *out_n = n;
        return 0;
    }
    if (k == n - 1 && db < da) {
        std::memcpy(out, xy, sizeof(double) * 2 * (size_t)n);
        out[2 * (n - 1)] = x, out[2 * (n - 1) + 1] = y;
        *out_n = n;
        return 0;
    }
    // An inner corner cannot move without bending the neighbouring segment, so the extension
    // becomes a separate two-point line from the crossing to that corner.
    const double* e = da < db ? A : B;
    out[0] = x, out[1] = y, out[2] = e[0], out[3] = e[1];
    *out_n = 2;
    *new_line = 1;
    return 0;
}

int ed_extend_arc(const ExtendBoundary* b, const double* arc, double px, double py, double* out)
{
    ArcGeom c = {arc[0], arc[1], std::fabs(arc[2]), arc[3], arc[4]};
    // A negative radius means that the angles are stored the other way round; the result has a
    // positive radius and angles that run from start to end.
    if (arc[2] < 0) geo_swap_d(&c.a0, &c.a1);
    double a0 = c.a0, a1 = c.a1;
    // The working angles come down a turn when the start is above 360. c.a0 and c.a1 keep the
    // stored values, and the difference is added back at the end.
    if (a0 > 360.0) a0 -= 360.0, a1 -= 360.0;
    double x1, y1, x2, y2;
    Seg2 bl = {b->seg[0], b->seg[1], b->seg[2], b->seg[3]};
    ArcGeom bc = circle_of(b->circle);
    int ok = ed_reported([&] {
        if (!b->is_circle) geo_isect_line_circle(&bl, &c, &x1, &y1, &x2, &y2);
        else geo_isect_circles(&bc, &c, &x1, &y1, &x2, &y2);
    });
    if (!ok) return MSG(923);
    double t1 = ed_deg_of(c.cx, c.cy, x1, y1), t2 = ed_deg_of(c.cx, c.cy, x2, y2);
    geo_norm_deg(&t1);
    geo_norm_deg(&t2);
    if (t2 < t1) geo_swap_d(&t1, &t2);
    double sx = c.cx + c.r * std::cos(a0 * 3.14159265358979323846 / 180.0);
    double sy = c.cy + c.r * std::sin(a0 * 3.14159265358979323846 / 180.0);
    double ex = c.cx + c.r * std::cos(a1 * 3.14159265358979323846 / 180.0);
    double ey = c.cy + c.r * std::sin(a1 * 3.14159265358979323846 / 180.0);
    // The arc end nearer the pick moves; a tie moves the start.
    bool end_moves = geo_dist_sq(px, py, ex, ey) < geo_dist_sq(px, py, sx, sy);
    bool stepped = false;
    // An arc that runs past 360 needs its crossings a turn higher. For an arc from 300 to 400 with
    // crossings at 90 and 200, they become 200 and 450, and the end moves to 450.
    if (end_moves && a1 > 360.0 && a1 - 360.0 < t1) {
        double n1 = t2, n2 = t1 + 360.0;
        t1 = n1, t2 = n2;
        stepped = true;
    }
    // The crossings are placed on either side of the arc, t1 before the start and t2 after the
    // end. For an arc from 10 to 80 with crossings at 100 and 200, they become -160 and 100: a
    // moving end stops at 100, a moving start at -160.
    if (!stepped) {
        if (t2 <= a0) {
            double n1 = t2, n2 = t1 + 360.0;
            t1 = n1, t2 = n2;
        } else if (t1 >= a1) {
            double n1 = t2 - 360.0, n2 = t1;
            t1 = n1, t2 = n2;
        }
    }
    if (end_moves) {
        // When one crossing is on the arc and the other lies before the start, the end goes almost
        // all the way round to that other one. For an arc from 10 to 80 with crossings at 5 and
        // 50, the end moves to 365. The branch below does the same for the start.
        if (a0 <= t2 && t2 <= a1 && t1 <= a0 && t1 + 360.0 > a1) t1 = t2 = t1 + 360.0;
    } else {
        if (a0 <= t1 && t1 < a1 && t2 >= a1 && t2 - 360.0 < a0) t1 = t2 = t2 - 360.0;
    }
    double s = c.a0, e = c.a1;
    if (end_moves && t2 > a1) e = t2 + (c.a1 - a1), s = c.a0;
    else if (!end_moves && t1 < a0) s = t1 + (c.a0 - a0), e = c.a1;
    else return MSG(922);
    // A negative start is raised a turn together with the end: -160 to 80 becomes 200 to 440. A
    // span of 359.99 or more is stored as a full circle from 0 to 360.
    if (s < 0.0) s += 360.0, e += 360.0;
    if (e - s >= 359.99) s = 0.0, e = 360.0;
    out[0] = c.cx, out[1] = c.cy, out[2] = c.r, out[3] = s, out[4] = e;
    return 0;
}

// ------------------------------------------------------------------ command

void ed_extend_to_boundary()
{
    static EntityRecord e;
    static double xy[2 * PIECE_ROOM], out[2 * PIECE_ROOM];
    for (;;) {
        // The boundary.
        ExtendBoundary b = {};
        EntityNode* bnode = nullptr;
        double px = 0, py = 0;
        inp_switch_allowed = 1;
        int picked = ed_pick_one(MSG(917), ED_KIND_LINES | ED_KIND_ARCS | ED_KIND_MEMBERS, &bnode, &px, &py);
        inp_switch_allowed = 0;
        if (took_switch()) {
            double p[4];
            int stage = 0;
            // The switch lets the user give the boundary as two points. Stepping back at either
            // point starts again with the first.
            while (stage < 2) {
                if (stage == 1) {
                    scr_set_ref_point(p[0], p[1]);
                    inp_rubber_line(1);
                }
                get_point(stage ? MSG(919) : MSG(918), 1, &p[2 * stage], &p[2 * stage + 1]);
                inp_rubber_line(0);
                if (sys_go_on) {
                    inp_last_point[0] = p[2 * stage], inp_last_point[1] = p[2 * stage + 1];
                    // A second point too close to the first gives the boundary no direction, so it
                    // is asked for again.
                    if (stage == 1 && geo_dist(p[0], p[1], p[2], p[3]) < geo_tol_point) continue;
                    ++stage;
                    continue;
                }
                if (!stepped_back()) return;
                stage = 0;
            }
            std::memcpy(b.seg, p, sizeof p);
            // With no entity behind the boundary, unmark only removes the mark.
            bnode = nullptr;
            ed_mark_segment(MARK_BOUNDARY, b.seg, scr_temp_colour);
        } else if (!picked) {
            if (stepped_back()) continue;
            return;
        } else if ((bnode->type & ENT_TYPE_MASK) == ENT_ARC) {
            b.is_circle = 1;
            ent_get_reals(bnode, b.circle, 5);
            ed_mark_picked(MARK_BOUNDARY, b.circle, 1);
        } else {
            std::memcpy(b.seg, inp_picked_segment, sizeof b.seg);
            ed_mark_picked(MARK_BOUNDARY, b.seg, 0);
        }
        auto unmark = [&]() {
            scr_mark_delete(MARK_BOUNDARY);
            // A boundary in the main list can be redrawn by itself; one from another list needs
            // the whole view redrawn.
            if (bnode && bnode->list == ENT_LIST_MAIN) ent_redraw(bnode);
            else if (bnode) view_redraw();
        };
        // The targets.
        for (;;) {
            EntityNode* t = nullptr;
            if (!ed_pick_one(MSG(920), ED_KIND_LINES | ED_KIND_ARCS, &t, &px, &py)) {
                unmark();
                if (stepped_back()) break;
                return;
            }
            bool is_arc = (t->type & ENT_TYPE_MASK) == ENT_ARC;
            int k = inp_picked_segment_index;
            // The boundary cannot be extended to itself. Arcs are compared by centre alone, since
            // circles about one centre have no separate crossings whatever their radii.
            if (is_arc ? (b.is_circle && ent_real(t, 0) == b.circle[0] && ent_real(t, 1) == b.circle[1])
                       : (!b.is_circle && std::memcmp(inp_picked_segment, b.seg, sizeof b.seg) == 0)) {
                if (!refuse(MSG(921))) {
                    unmark();
                    return;
                }
                continue;
            }
            // One undo step covers a target's new entity and the removal of its old one.
            ++ent_undo_step;
            ed_piece_head(&e, t, 1);
            int msg, new_line = 0;
            if (is_arc) {
                double arc[5];
                ent_get_reals(t, arc, 5);
                msg = ed_extend_arc(&b, arc, px, py, out);
                if (!msg) ed_piece_arc(&e, out[0], out[1], out[2], out[3], out[4]);
            } else {
                int n = ent_int(t, 0);
                if (n > PIECE_ROOM) n = PIECE_ROOM;
                if (2 * n > t->n_reals) n = t->n_reals / 2;
                ent_get_reals(t, xy, 2 * n);
                int m = 0;
                msg = ed_extend_line(&b, xy, n, k, px, py, out, &m, &new_line);
                if (!msg) ed_piece_line(&e, out, m, ent_int(t, 1));
            }
            if (msg) {
                if (!refuse(msg)) {
                    unmark();
                    return;
                }
                continue;
            }
            // The target stays as it is here, with the new line beside it.
            if (new_line) {
                ent_add(1, 1, &e);
                continue;
            }
            scr_cache_drop(t);
            // The old entity goes only after the new one was added, so a failed add keeps the
            // target.
            if (ent_add(1, 1, &e) == 0) ent_delete(t, 1, 0);
        }
    }
}
