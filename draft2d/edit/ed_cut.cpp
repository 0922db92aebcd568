/*
 * Splits or trims lines and arcs where a straight or circular edge crosses them. ed_cut_at_edge
 * runs the dialogue: it takes the edge, for a trim also a side point, then cuts one selection
 * after another at that edge. For each entity ed_cut_entity chooses cut_line, which walks the
 * points and collects pieces in LinePieces, or cut_arc, which works on angle ranges in degrees.
 * The pieces are stored before the old entity goes: the cutter reports through emptied that it was
 * replaced, and the caller deletes it.
 */
#include "draft2d/edit/ed_cut.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "command/inp_measure.h"
#include "command/inp_point.h"
#include "command/inp_select.h"
#include "command/inp_track.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "draft2d/draw/ed_input.h"
#include "draft2d/edit/ed_pieces.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/scr_cache.h"
#include "model2d/scr_mark.h"
#include "model2d/view_cmds.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kDeg = 180.0 / kPi;

enum { MARK_EDGE = 32005, MARK_SIDE = 32201, OWNER_CUT = 10 };

bool coincide(double x1, double y1, double x2, double y2)
{
    // The tolerance is held against the squared distance, so its reach is the square root: a
    // tolerance of 0.0001 would join points less than 0.01 apart.
    return geo_dist_sq(x1, y1, x2, y2) < geo_tol_point;
}

double deg_pos(double cx, double cy, double x, double y)
{
    double t = ed_deg_of(cx, cy, x, y);
    // A negative angle gets one full turn, so -90 becomes 270 and can be compared with start and
    // end angles that count upwards.
    if (t < 0.0) t += 360.0;
    return t;
}

// Stores a line piece of the collected points (refused when too short).
struct LinePieces {
    EntityRecord* rec;
    EntityNode* node;
    int poly_flag;
    std::vector<double> xy;
    bool unchanged = true;
    void start(double x, double y) { xy.assign({x, y}); }
    // A point on the last one (a crossing at a vertex) is taken once.
    void add(double x, double y)
    {
        size_t n = xy.size();
        if (n >= 2 && coincide(xy[n - 2], xy[n - 1], x, y)) return;
        xy.push_back(x);
        xy.push_back(y);
    }
    void store()
    {
        // The old drawing is dropped once, before the first piece is added. The flag falls even if
        // that piece is then refused, so the entity still counts as replaced.
        if (unchanged) scr_cache_drop(node);
        unchanged = false;
        int n = (int)xy.size() / 2;
        // A single point makes no piece: a split on the first point of a line leaves just that
        // point, since add() drops the crossing as a repeat.
        if (n >= 2 && n <= ENT_MAX_REALS / 2) {
            ed_piece_line(rec, xy.data(), n, poly_flag);
            if (!(n == 2 && coincide(xy[0], xy[1], xy[2], xy[3]))) ent_add(1, 1, rec);
        }
        xy.clear();
    }
};

// Walks the segments with a switch, keep: while it is on, points are collected, and a crossing
// closes the open piece. A split goes on at once from the crossing; a trim turns keep off until
// the next crossing turns it on again.
void cut_line(int mode, uint8_t* emptied, EntityNode* node, const CutEdge* edge, double sx, double sy)
{
    // The static records are shared by all calls, so the function must not be entered again while
    // a cut is under way.
    static EntityRecord src, rec;
    ent_get(&src, node);
    int n = src.ints[0];
    // Fewer than two points, or a count beyond the stored reals, leaves the line alone with
    // emptied still 0.
    if (n < 2 || 2 * n > src.n_reals) return;
    ed_piece_head(&rec, node, 1);
    rec.type = src.type;
    auto P = [&](int k) { return Pt2{src.reals[2 * k], src.reals[2 * k + 1]}; };
    Pt2 p0 = P(0), p1 = P(1);
    double seg_dir = std::atan2(p1.y - p0.y, p1.x - p0.x);
    bool keep = true;
    // The edge is read both ways here and edge->arc decides which counts: v[2] is x2 of a straight
    // edge but the radius of a circular one.
    Seg2 el = {edge->v[0], edge->v[1], edge->v[2], edge->v[3]};
    double mx = edge->v[0], my = edge->v[1], r = edge->v[2];
    if (mode == 1) {
        if (!edge->arc) {
            // The start point's side is found on the perpendicular through the side point: f is
            // where it meets the edge, q the foot of the start point on it. With the edge along
            // the x axis, side point (0, 5) and start (3, -2), f is (0, 0) and q is (0, -2); the
            // angle is 180 and the start is kept.
            double a = geo_seg_angle(&el) + kPi / 2.0;
            Seg2 perp = {sx, sy, sx + std::cos(a), sy + std::sin(a)};
            double fx = sx, fy = sy, qx = p0.x, qy = p0.y;
            ed_reported([&] { geo_isect_lines(&el, &perp, &fx, &fy); });
            geo_foot_point(p0.x, p0.y, &perp, &qx, &qy);
            // A start on the edge has no side of its own, so a point 0.001 along the first segment
            // decides.
            if (coincide(fx, fy, qx, qy))
                geo_foot_point(p0.x + 0.001 * std::cos(seg_dir), p0.y + 0.001 * std::sin(seg_dir), &perp, &qx, &qy);
            double ang = 0;
            geo_angle_between(sx, sy, fx, fy, qx, qy, &ang);
            keep = ang > 90.0;
        } else {
            // The start is kept when it and the side point lie on different sides of the circle:
            // with radius 10, a side point 12 from the centre and a start 4 from it give keep. A
            // start on the circle is judged 0.1 along the first segment.
            bool s_out = geo_dist(sx, sy, mx, my) > r;
            double d0 = geo_dist(p0.x, p0.y, mx, my);
            if (std::fabs(d0 - r) < geo_tol_point)
                d0 = geo_dist(p0.x + 0.1 * std::cos(seg_dir), p0.y + 0.1 * std::sin(seg_dir), mx, my);
            keep = (d0 > r) != s_out;
        }
    }
    LinePieces out{&rec, node, src.n_ints > 1 ? src.ints[1] : 0, {}};
    if (keep) out.start(p0.x, p0.y);
    // A crossing on a vertex can be met by the segment before it and the one after it; pending
    // remembers the first meeting so that the second does not cut again.
    bool pending = false;
    for (int k = 1; k < n; ++k) {
        Pt2 a = P(k - 1), b = P(k);
        Seg2 seg = {a.x, a.y, b.x, b.y};
        if (!edge->arc) {
            double ix = 0, iy = 0;
            uint8_t on = 0;
            bool crossing = false;
            if (ed_reported([&] { geo_isect_line_seg(&el, &seg, &ix, &iy, &on); })) {
                crossing = on;
                // A crossing at a vertex takes the vertex's own coordinates, so the pieces on both
                // sides end exactly there.
                if (on && k > 1 && coincide(ix, iy, a.x, a.y)) {
                    if (pending) crossing = false, pending = false;
                    else ix = a.x, iy = a.y, pending = true;
                } else if (on && coincide(ix, iy, b.x, b.y)) {
                    if (pending) crossing = false, pending = false;
                    else ix = b.x, iy = b.y, pending = true;
                } else if (on && k == 1 && mode == 1 && coincide(ix, iy, a.x, a.y)) {
                    // A trim takes the side of a line starting on the edge
                    // from a point a little along it: no crossing there.
                    crossing = false;
                }
            }
            if (keep) {
                if (!crossing) {
                    out.add(b.x, b.y);
                } else {
                    out.add(ix, iy);
                    out.store();
                    if (mode == 1) keep = false;
                    else out.start(ix, iy), out.add(b.x, b.y);
                }
            } else if (crossing) {
                out.start(ix, iy);
                out.add(b.x, b.y);
                keep = true;
            }
            continue;
        }
        // The edge's whole circle: the kernel leaves the arc's angles aside.
        Pt2 i1{}, i2{};
        uint8_t f1 = 0, f2 = 0;
        ArcGeom circle = {mx, my, r, edge->v[3], edge->v[4]};
        bool met = ed_reported([&] { geo_isect_seg_arc(&seg, &circle, &i1.x, &i1.y, &i2.x, &i2.y, &f1, &f2); });
        bool v1 = met && f1, v2 = met && f2;
        // A point on an end of the segment is that end and a crossing, also
        // where the kernel's strict end test left it off the segment.
        auto vertex_rule = [&](Pt2* p, bool* v) {
            if (coincide(p->x, p->y, a.x, a.y)) {
                if (pending) *v = false, pending = false;
                else if (k == 1 && mode == 1) *v = false;
                else *p = a, *v = true, pending = k > 1;
                return true;
            }
            if (coincide(p->x, p->y, b.x, b.y)) {
                if (pending) *v = false, pending = false;
                else *p = b, *v = true, pending = true;
                return true;
            }
            return false;
        };
        // At most one of the two crossings is fitted to a segment end: the second is tried just
        // when the first lies on neither.
        if (met && !vertex_rule(&i1, &v1)) vertex_rule(&i2, &v2);
        // The code below expects a lone crossing in i1, and with two it takes i1 as the one nearer
        // the segment's start.
        if (!v1 && v2) i1 = i2, v1 = true, v2 = false;
        if (keep) {
            if (!v1) {
                out.add(b.x, b.y);
            } else {
                out.add(i1.x, i1.y);
                out.store();
                if (mode == 1) {
                    keep = false;
                    // The segment passes right through: the part between the crossings goes, and
                    // collecting resumes at the second one.
                    if (v2) out.start(i2.x, i2.y), out.add(b.x, b.y), keep = true;
                } else if (v2) {
                    out.start(i1.x, i1.y);
                    out.add(i2.x, i2.y);
                    out.store();
                    out.start(i2.x, i2.y), out.add(b.x, b.y);
                } else {
                    out.start(i1.x, i1.y), out.add(b.x, b.y);
                }
            }
        } else if (v1 && v2) {
            // Both crossings fall on one segment while keep is off: the stretch between them is
            // kept, and the line is on the removed side again after it.
            out.start(i1.x, i1.y);
            out.add(i2.x, i2.y);
            out.store();
        } else if (v1) {
            out.start(i1.x, i1.y), out.add(b.x, b.y);
            keep = true;
        }
    }
    // The piece still open at the last point is stored here. An uncrossed line on the kept side is
    // thereby stored anew and counts as replaced; one wholly on the removed side has collected
    // nothing and stays.
    if (!out.xy.empty()) out.store();
    *emptied = !out.unchanged;
}

// Joins the held pieces of a cut full circle: the piece that started at 0
// continues the one that ended at 360.
void join_held(EntityRecord* rec, int held_count, const double* held)
{
    if (held_count <= 0) return;
    double s, e;
    if (held_count < 4) {
        ed_arc_pieces_join(held_count, held, &s, &e);
    } else if (std::fabs(held[1]) < geo_tol_a360) {
        // Each pair holds the free angle first and the angle at the seam second. With held = {30,
        // 0, 200, 360}, the pieces 0 to 30 and 200 to 360 become one arc from 200 to 390; the last
        // branch takes the pairs in the other order.
        s = held[2];
        e = held[0] + 360.0;
    } else {
        s = held[0];
        e = held[2] + 360.0;
    }
    rec->reals[3] = s;
    rec->reals[4] = e;
    ed_store_piece(rec);
}

void store_arc(EntityRecord* rec, int full, double a0, double a1, int* held_count, double* held)
{
    // An arc that runs past 360 can give pieces wholly beyond it: 400 to 420 is stored as 40 to
    // 60, while 350 to 370 is left as it is.
    if (a0 > 360.0 && a1 > 360.0) a0 -= 360.0, a1 -= 360.0;
    rec->reals[3] = a0;
    rec->reals[4] = a1;
    ed_store_arc_piece(full, rec, held_count, held);
}

// Both modes turn crossings into angles about the arc's centre. A split uses the crossings on the
// arc itself and stores the ranges between them; a trim uses those of the whole circle, finds the
// range on the side point's side and takes it out of a0 to a1.
void cut_arc(int mode, uint8_t* emptied, EntityNode* node, const CutEdge* edge, double sx, double sy)
{
    static EntityRecord rec;
    double m[5];
    ent_get_reals(node, m, 5);
    double mx = m[0], my = m[1], r = m[2], a0 = m[3], a1 = m[4];
    // Start and end move together, so the length stays: -30 to 60 becomes 330 to 420. The end may
    // therefore pass 360.
    if (a0 < 0.0) a0 += 360.0, a1 += 360.0;
    else if (a0 > 360.0) a0 -= 360.0, a1 -= 360.0;
    // A full circle is cut from 0 to 360 wherever its stored angles began; full then marks that
    // pieces meeting at this seam belong together.
    int full = std::fabs(a1 - a0 - 360.0) < geo_tol_a360;
    if (full) a0 = 0.0, a1 = 360.0;
    double psx = mx + r * std::cos(a0 / kDeg), psy = my + r * std::sin(a0 / kDeg);
    double pex = mx + r * std::cos(a1 / kDeg), pey = my + r * std::sin(a1 / kDeg);
    ArcGeom arc = {mx, my, r, a0, a1};
    Seg2 el = {edge->v[0], edge->v[1], edge->v[2], edge->v[3]};
    ArcGeom ec = {edge->v[0], edge->v[1], edge->v[2], edge->v[3], edge->v[4]};
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    auto at_end = [&](const Pt2& p) {
        return geo_dist(p.x, p.y, psx, psy) < geo_tol_zero || geo_dist(p.x, p.y, pex, pey) < geo_tol_zero;
    };
    ed_piece_head(&rec, node, 1);
    ed_piece_arc(&rec, mx, my, r, a0, a1);
    int held_count = 0;
    double held[4] = {0, 0, 0, 0};
    if (mode == 0) {
        // The crossings that lie on the arc itself; a touching edge gives one.
        uint8_t on[2] = {0, 0};
        bool met;
        if (edge->arc)
            met = ed_reported([&] { geo_isect_arc_arc(&arc, &ec, &x1, &y1, &x2, &y2, &on[0], &on[1]); });
        else
            met = ed_reported([&] { geo_isect_line_arc(&el, &arc, &x1, &y1, &x2, &y2, &on[0], &on[1]); });
        if (!met) return;
        Pt2 pts[2] = {{x1, y1}, {x2, y2}};
        std::vector<double> ts;
        for (int i = 0; i < 2; ++i) {
            if (!on[i]) continue;
            double t = deg_pos(mx, my, pts[i].x, pts[i].y);
            if (at_end(pts[i])) {
                // A crossing at an end adds no cut. On a full circle the end is the seam, which is
                // now a real cut, so clearing full keeps the pieces there apart.
                full = 0;
                continue;
            }
            // The angle is moved by a turn into the arc's range: on an arc from 330 to 420, a
            // crossing at 20 becomes 380.
            if (t < a0) t += 360.0;
            if (t > a1) t -= 360.0;
            ts.push_back(t);
        }
        if (ts.empty()) return;
        scr_cache_drop(node);
        *emptied = 1;
        // The ranges are stored in rising order, each starting where the last ended. A full circle
        // cut at 90 and 270 gives 0 to 90, 90 to 270 and 270 to 360, and the outer two are joined
        // into 270 to 450.
        std::sort(ts.begin(), ts.end());
        double from = a0;
        for (double t : ts) {
            store_arc(&rec, full, from, t, &held_count, held);
            from = t;
        }
        store_arc(&rec, full, from, a1, &held_count, held);
        if (full) join_held(&rec, held_count, held);
        return;
    }
    // The crossings with the arc's whole circle.
    bool met;
    if (edge->arc) met = ed_reported([&] { geo_isect_circles(&arc, &ec, &x1, &y1, &x2, &y2); });
    else met = ed_reported([&] { geo_isect_line_circle(&el, &arc, &x1, &y1, &x2, &y2); });
    if (!met) return;
    Pt2 pts[2] = {{x1, y1}, {x2, y2}};
    // A trim at a touching edge would take away all but nothing of the
    // circle: the arc stays.
    if (coincide(pts[0].x, pts[0].y, pts[1].x, pts[1].y)) return;
    bool valid1 = !at_end(pts[0]), valid2 = !at_end(pts[1]);
    if (!valid1 || !valid2) full = 0;
    if (!valid1 && !valid2) return;
    double t1 = deg_pos(mx, my, pts[0].x, pts[0].y), t2 = deg_pos(mx, my, pts[1].x, pts[1].y);
    if (t2 < t1) std::swap(t1, t2);
    // The direction from the centre into the part on the side point's side.
    double y;
    if (edge->arc) {
        double ex = edge->v[0], ey = edge->v[1];
        // The part of the circle inside the edge's circle faces that circle's centre; a side point
        // outside it turns the direction round by 180.
        y = (ex == mx && ey == my) ? 0.0 : ed_deg_of(mx, my, ex, ey);
        if (geo_dist(sx, sy, ex, ey) > edge->v[2]) y += 180.0;
    } else {
        double fx = mx, fy = my, qx = mx, qy = my;
        geo_foot_point(mx, my, &el, &fx, &fy);
        double a = geo_seg_angle(&el);
        Seg2 perp = {mx, my, mx + std::cos(a + kPi / 2.0), my + std::sin(a + kPi / 2.0)};
        Seg2 par = {sx, sy, sx + std::cos(a), sy + std::sin(a)};
        ed_reported([&] { geo_isect_lines(&perp, &par, &qx, &qy); });
        double b = (qx == mx && qy == my) ? 0.0 : ed_deg_of(mx, my, qx, qy);
        bool centre_on_edge = std::fabs(fx - mx) < geo_tol_point && std::fabs(fy - my) < geo_tol_point;
        y = centre_on_edge ? b : ed_deg_of(mx, my, fx, fy);
        // The side point lies past the edge when its projection q is in the same direction as the
        // foot f and farther away. With the centre at (0, 0) and the edge at x = 3, side point (5,
        // 2) gives y = 0, while (1, 2) and (-4, 2) give 180.
        bool beyond = geo_angle_eq_01(y / kDeg, b / kDeg) &&
                      geo_dist_sq(mx, my, qx, qy) > geo_dist_sq(mx, my, fx, fy);
        if (!beyond) y += 180.0;
    }
    while (y >= 360.0) y -= 360.0;
    geo_norm_deg(&y);
    // The arc may run past 360 where the crossing angles do not, hence the second test a turn
    // higher.
    auto strictly_in = [&](double t) {
        return (t > a0 && t < a1) || (t + 360.0 > a0 && t + 360.0 < a1);
    };
    // A crossing must divide the arc itself; otherwise the arc stays whole, on whichever side it
    // lies.
    if (!strictly_in(t1) && !strictly_in(t2)) return;
    scr_cache_drop(node);
    *emptied = 1;
    // The crossings divide the circle into [t1, t2] and [t2, t1 + 360]; the
    // one holding Y goes.
    double r0 = t1, r1 = t2;
    // With crossings at 40 and 200 and y = 300, the range to remove is 200 to 400.
    if (!(y >= t1 && y <= t2)) r0 = t2, r1 = t1 + 360.0;
    std::vector<std::pair<double, double>> kept = {{a0, a1}};
    // The range is tried a turn lower, as it is and a turn higher, to meet the arc in whichever
    // turn its angles lie. For an arc from 330 to 420 and the range 200 to 400, the middle pass
    // leaves 400 to 420 and the others change nothing.
    for (double shift = -360.0; shift <= 360.0; shift += 360.0) {
        double c0 = r0 + shift, c1 = r1 + shift;
        std::vector<std::pair<double, double>> next;
        for (auto [k0, k1] : kept) {
            if (c1 <= k0 || c0 >= k1) {
                next.push_back({k0, k1});
                continue;
            }
            if (c0 > k0) next.push_back({k0, c0});
            if (c1 < k1) next.push_back({c1, k1});
        }
        kept = next;
    }
    for (auto [k0, k1] : kept) store_arc(&rec, full, k0, k1, &held_count, held);
    if (full) join_held(&rec, held_count, held);
}

}  // namespace

void ed_cut_entity(int mode, uint8_t* emptied, EntityNode* node, const CutEdge* edge, double sx, double sy)
{
    *emptied = 0;
    if (!node) return;
    // The type is compared unmasked, so an entity whose type carries further bits is not cut.
    if (node->type == ENT_LINE) cut_line(mode, emptied, node, edge, sx, sy);
    else if (node->type == ENT_ARC) cut_arc(mode, emptied, node, edge, sx, sy);
    sys_go_on = 1;
}

// The variable stage drives the dialogue: 1 takes a new edge, 2 asks for the side point, 3 selects
// and cuts, 0 ends the command. A split has no stage 2, so stepping back from its selection leads
// straight to the edge.
void ed_cut_at_edge(int mode)
{
    using namespace ed_input;
    CutEdge edge{};
    EntityNode* picked = nullptr;
    bool side_shown = false;
    auto leave_edge = [&] {
        if (side_shown) scr_mark_delete(MARK_SIDE);
        side_shown = false;
        scr_mark_delete(MARK_EDGE);
        // The mark was drawn over the picked edge: the edge is drawn again,
        // or, when a cut replaced it, the drawing.
        if (picked && picked->list == ENT_LIST_MAIN) ent_draw_visible(picked);
        else if (picked) view_redraw();
        picked = nullptr;
    };
    for (;;) {
        // 1: the edge, picked or by two points.
        double px = 0, py = 0;
        inp_switch_allowed = 1;
        int got = ed_pick_one(MSG(326), ED_KIND_LINES | ED_KIND_ARCS | ED_KIND_MEMBERS, &picked, &px, &py);
        inp_switch_allowed = 0;
        if (!got && took_switch()) {
            picked = nullptr;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            bool have = false, again = false;
            while (!have) {
                get_point(MSG(327), 1, &x1, &y1);
                if (!sys_go_on) {
                    again = stepped_back();
                    break;
                }
                scr_set_pen(scr_temp_colour, 1);
                scr_set_ref_point(x1, y1);
                inp_rubber_line(1);
                get_point(MSG(328), 1, &x2, &y2);
                inp_rubber_line(0);
                scr_restore_colour();
                if (sys_go_on) {
                    // Two coinciding points give no direction, so both are asked for again.
                    have = !coincide(x1, y1, x2, y2);
                    continue;
                }
                // Stepping back here asks for the first point again; otherwise have stays false
                // and the command ends.
                if (!stepped_back()) break;
            }
            if (again) continue;   // Delete at the first point: the edge is picked again
            if (!have) return;
            edge = {{x1, y1, x2, y2, 0}, 0};
            ed_mark_segment(MARK_EDGE, edge.v, scr_temp_colour);
        } else if (!got) {
            return;
        } else if ((picked->type & ENT_TYPE_MASK) == ENT_LINE) {
            edge = {{inp_picked_segment[0], inp_picked_segment[1], inp_picked_segment[2], inp_picked_segment[3], 0},
                    0};
            ed_mark_picked(MARK_EDGE, edge.v, 0);
        } else {
            ent_get_reals(picked, edge.v, 5);
            edge.arc = 1;
            ed_mark_picked(MARK_EDGE, edge.v, 1);
        }
        scr_restore_colour();
        double sx = 0, sy = 0;
        int stage = mode == 1 ? 2 : 3;
        while (stage == 2 || stage == 3) {
            if (stage == 2) {
                if (side_shown) scr_mark_delete(MARK_SIDE);
                side_shown = false;
                get_point(MSG(329), 1, &sx, &sy);
                if (!sys_go_on) {
                    stage = stepped_back() ? 1 : 0;
                    break;
                }
                double fx = sx, fy = sy;
                if (edge.arc) {
                    ArcGeom c = {edge.v[0], edge.v[1], edge.v[2], 0.0, 360.0};
                    geo_circle_toward(sx, sy, &c, &fx, &fy);
                } else {
                    Seg2 el = {edge.v[0], edge.v[1], edge.v[2], edge.v[3]};
                    geo_foot_point(sx, sy, &el, &fx, &fy);
                }
                // A point on the edge names no side and is refused; a zero from refuse() ends the
                // command.
                if (geo_dist_sq(sx, sy, fx, fy) < geo_tol_coarse) {
                    if (!refuse(MSG(330))) {
                        stage = 0;
                        break;
                    }
                    continue;
                }
                stage = 3;
                continue;
            }
            if (mode == 1 && !side_shown) {
                scr_mark_box(MARK_SIDE, sx, sy);
                side_shown = true;
            }
            ent_sel_kinds = ED_KIND_LINES | ED_KIND_ARCS;
            sys_go_on = 1;
            inp_select_entities(msg_text(MSG(331)));
            ent_sel_kinds = 0;
            if (!sys_go_on) {
                if (stepped_back()) stage = mode == 1 ? 2 : 1;
                else stage = 0;
                continue;
            }
            // The selection is copied out first because the cuts add and delete entities.
            std::vector<EntityNode*> nodes;
            EntityNode* n = nullptr;
            while (sctmp(1, &n, OWNER_CUT)) nodes.push_back(n);
            // An empty selection is asked for again. After a cut the stage stays 3 too, so the
            // next selection uses the same edge and side point.
            if (nodes.empty()) continue;
            ++ent_undo_step;
            for (EntityNode* e : nodes) {
                // The drawing is dropped up front; an entity that stays is drawn again below.
                scr_cache_drop(e);
                uint8_t emptied = 0;
                ed_cut_entity(mode, &emptied, e, &edge, sx, sy);
                if (emptied) ent_delete(e, 1, 0);
                else ent_draw_visible(e);
            }
        }
        leave_edge();
        if (stage != 1) return;
        sys_go_on = 1;
    }
}
