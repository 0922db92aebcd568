// What happens at a node of the contour walk: the turn measure, the choice
// of the next element and the contacts of elements that touch or overlap
// without crossing.
#include <cmath>

#include "annotate/hatch/hatch_contour.h"
#include "draft2d/draw/ed_offset_path.h"
#include "draft2d/edit/ed_transform.h"
#include "model2d/geo_kernel.h"

namespace {

// Decides which boundary element the contour walk takes next at a node. hatch_choose_branch
// measures how far along the current element a candidate is met, stands in short straight lines
// for arcs near the node and compares turns from hatch_turn_angle. The caller passes the same best
// and found for the candidates of one step, so found has to be 0 before the first. hatch_contact
// gives the node where two elements share an end or lie on one another, and it may trim the
// candidate that the choice then works on. Arc angles stay ascending throughout; the sign of the
// radius carries the direction of travel.
const double kPi = 3.14159265358979323846;
const double kDeg = 180 / kPi;

double dsq(Pt2 a, Pt2 b) { return geo_dist_sq(a.x, a.y, b.x, b.y); }
double dist(Pt2 a, Pt2 b) { return geo_dist(a.x, a.y, b.x, b.y); }
Pt2 arc_pt(const ArcGeom& a, int which)
{
    Pt2 p;
    geo_arc_end_pt(&a, &p.x, &p.y, which);
    return p;
}
double turn(Pt2 a, Pt2 b, Pt2 c)
{
    double t;
    hatch_turn_angle(&t, a, b, c);
    return t;
}
// dir is in radians, unlike the arc angles, which are in degrees.
Pt2 along(Pt2 p, double dir, double len) { return {p.x + len * std::cos(dir), p.y + len * std::sin(dir)}; }
bool full_circle(const ArcGeom& a) { return std::fabs(a.a1 - a.a0 - 360) < geo_tol_a360; }

// The point moved sideways by off towards the centre (seen from the node).
Pt2 towards(Pt2 p, Pt2 node, Pt2 centre, double off)
{
    // Turning by -a puts p level with the node, so the centre's side is just a comparison of y.
    // With the node at (0,0), p at (-50,0), the centre at (0,20) and off 0.5, the result is
    // (-50,0.5).
    double a = std::atan2(p.y - node.y, p.x - node.x);
    double px = p.x, py = p.y, cx = centre.x, cy = centre.y;
    dim_rotate_about(&px, &py, -a, node.x, node.y);
    dim_rotate_about(&cx, &cy, -a, node.x, node.y);
    py += cy > node.y ? off : -off;
    dim_rotate_about(&px, &py, a, node.x, node.y);
    return {px, py};
}
// Point reflection through the node: it carries a bent half of a line over to the other side, so
// that the line stays straight through the node.
Pt2 mirror(Pt2 p, Pt2 node) { return {2 * node.x - p.x, 2 * node.y - p.y}; }

double bend_factor() { return drw_header[DRW_HDR_UNITS] == 1 ? 254.0 : 10.0; }

Pt2 foot(Pt2 p, const Seg2& line)
{
    Pt2 f = p;
    geo_foot_point(p.x, p.y, &line, &f.x, &f.y);
    return f;
}

}  // namespace

// Turns the path about p0 until p0 to p1 points along +x, then reads the direction of p1 to p2.
// For (0,0), (10,0), (10,5) that direction is 90, so the result is 270, a left turn.
void hatch_turn_angle(double* result, Pt2 p0, Pt2 p1, Pt2 p2)
{
    double a = std::atan2(p1.y - p0.y, p1.x - p0.x);
    dim_rotate_about(&p1.x, &p1.y, -a, p0.x, p0.y);
    dim_rotate_about(&p2.x, &p2.y, -a, p0.x, p0.y);
    // A p2 on the line through p0 and p1 is settled by length alone. Near a reversal atan2 jumps
    // between -180 and 180 on a tiny change of y, which would give 0 one time and 360 the next.
    if (std::fabs(p2.y - p0.y) >= geo_tol_point) *result = std::atan2(p2.y - p1.y, p2.x - p1.x) * kDeg + 180;
    else *result = std::fabs(p2.x - p0.x) > std::fabs(p1.x - p0.x) ? 180 : 0;
}

int hatch_choose_branch(const ContourElement* current, const ContourElement* candidate, Pt2 node,
                        ContourCandidate* best, uint8_t* found, Pt2 w, int side)
{
    const bool cur_arc = current->kind == CONTOUR_ARC, cand_arc = candidate->kind == CONTOUR_ARC;
    const double k = bend_factor();
    // The current element.
    ArcGeom A = current->arc;
    bool cw = false;
    Pt2 ts{}, te{};
    if (cur_arc) {
        // From here A has a positive radius and cw remembers the direction. ts and te are start
        // and end in the direction of travel, so they swap for a clockwise arc.
        if (A.r < 0) A.r = -A.r, cw = true;
        ts = arc_pt(A, cw ? 1 : 0), te = arc_pt(A, cw ? 0 : 1);
    }
    Pt2 ac = {A.cx, A.cy};
    // The candidate.
    ArcGeom D = geo_arc_positive(&candidate->arc);
    Seg2 S = candidate->seg;
    Pt2 cs{}, ce{}, dc = {D.cx, D.cy};
    double node_angle = 0;
    bool seam = false;
    Pt2 far = {S.x2, S.y2};
    if (cand_arc) {
        cs = arc_pt(D, 0), ce = arc_pt(D, 1);
        node_angle = hatch_arc_angle(&D, node.x, node.y);
        // On a full circle both ends lie at one point, where the node angle may come out as 0 or
        // as 360; either one counts as the seam.
        seam = full_circle(D) && (std::fabs(node_angle) < geo_tol_a360 || std::fabs(node_angle - 360) < geo_tol_a360);
        far = cs;
    }
    // Distance of the node along the current element.
    double d;
    if (cur_arc) {
        double na = hatch_arc_angle(&A, node.x, node.y);
        // Degrees travelled from the arc's start. On an arc from 30 to 120 a node at 100 gives 70
        // counter-clockwise and 20 clockwise. Distances compare only within one step, where the
        // current element, and so the unit, is the same.
        d = cw ? std::fabs(A.a1 - na) : std::fabs(na - A.a0);
    } else {
        d = dist(w, node);
    }
    // A node farther along than the best one cannot win, so the work below is skipped. The slack
    // lets near ties through to the full comparison at the end.
    if (*found && best->distance + geo_tol_end < d) return 0;
    // Tangency at the node.
    bool touch = false;
    if (cur_arc && cand_arc) {
        Pt2 p;
        geo_circle_toward(A.cx, A.cy, &D, &p.x, &p.y);
        touch = dist(p, node) < geo_tol_near;
        if (!touch) {
            geo_circle_toward(D.cx, D.cy, &A, &p.x, &p.y);
            touch = dist(p, node) < geo_tol_near;
        }
    } else if (cur_arc) {
        // A line is tangent to a circle where the foot of the perpendicular from the centre lies
        // on the circle, so the foot falling on the node proves tangency.
        touch = dist(foot(ac, S), node) < geo_tol_near;
    } else if (cand_arc) {
        touch = dist(foot(dc, current->seg), node) < geo_tol_near;
    }
    // Incoming representations.
    Seg2 inc[2];
    int n_inc = 1;
    if (cur_arc) {
        // Direction of travel at the node: the radius direction turned a quarter, left for
        // counter-clockwise and right for clockwise.
        double theta = std::atan2(node.y - A.cy, node.x - A.cx) + (cw ? -kPi / 2 : kPi / 2);
        double kc = std::fabs(k / A.r);
        // True when the region lies on the centre's side of the current arc: to the left of a
        // counter-clockwise arc or to the right of a clockwise one.
        bool inside = (side == 1 && !cw) || (side == 0 && cw);
        bool at_te = dsq(node, te) < geo_tol_end;
        // In the middle of an arc whose inside faces the region, a tangent element matters only if
        // it enters the circle. A tangent line stays outside, a circle whose centre lies straight
        // beyond the node touches from outside, and a larger one encloses the arc. What passes is
        // a circle of about the same radius or smaller touching from within.
        if (touch && inside && !at_te) {
            if (!cand_arc) return 0;
            if (std::fabs(turn(ac, node, dc) - 180) < geo_tol_deg) return 0;
            if (D.r > A.r + geo_tol_point) return 0;
        }
        // The walk has just left this point; taking it as a node would stop it from advancing.
        if (dsq(node, ts) < geo_tol_end) return 0;
        if (!at_te) {
            Pt2 behind = along(node, theta, -50), ahead = along(node, theta, 50);
            if (touch) {
                Pt2 b1 = towards(behind, node, ac, kc), a2 = towards(ahead, node, ac, kc);
                inc[0] = {b1.x, b1.y, mirror(b1, node).x, mirror(b1, node).y};
                inc[1] = {mirror(a2, node).x, mirror(a2, node).y, a2.x, a2.y};
                n_inc = 2;
            } else {
                inc[0] = {behind.x, behind.y, ahead.x, ahead.y};
            }
        } else {
            // At the end of the arc there is nothing beyond the node, so the line stops there. Its
            // length of 100 equals its distance to the node, which is how the later test tells an
            // end from a passage.
            Pt2 st = along(node, theta, -100);
            if (touch) st = towards(st, node, ac, kc);
            inc[0] = {st.x, st.y, node.x, node.y};
        }
    } else {
        inc[0] = current->seg;
    }
    // Outgoing representations.
    Seg2 out[2];
    int n_out = 1;
    if (cand_arc) {
        // Counter-clockwise tangent of the candidate at the node; whether the walk follows it or
        // runs against it is settled per variant.
        double phi = std::atan2(node.y - D.cy, node.x - D.cx) + kPi / 2;
        double kd = std::fabs(k / D.r);
        bool at_cs = dsq(node, cs) < geo_tol_end, at_ce = dsq(node, ce) < geo_tol_end;
        Pt2 back = along(node, phi, -50), fwd = along(node, phi, 50);
        // Away from its ends the candidate can be left both ways. At a plain crossing one line
        // through the node is enough, but at a tangency or a seam the two halves are kept apart,
        // because each bends on its own or belongs to a different end of the arc.
        if (seam || (!at_cs && !at_ce)) {
            if (seam || touch) {
                if (touch) back = towards(back, node, dc, kd), fwd = towards(fwd, node, dc, kd);
                out[0] = {back.x, back.y, node.x, node.y};
                out[1] = {node.x, node.y, fwd.x, fwd.y};
                n_out = 2;
            } else {
                out[0] = {back.x, back.y, fwd.x, fwd.y};
            }
        } else if (at_ce) {
            Pt2 st = along(node, phi, -100);
            if (touch) st = towards(st, node, dc, kd);
            out[0] = {st.x, st.y, node.x, node.y};
        } else {
            Pt2 en = along(node, phi, 100);
            if (touch) en = towards(en, node, dc, kd);
            out[0] = {node.x, node.y, en.x, en.y};
        }
        // Travel on a clockwise arc runs against the tangent used for the halves, so they are
        // swapped to keep each incoming variant paired with its proper half.
        if (touch && cw && n_out == 2) std::swap(out[0], out[1]);
    } else {
        out[0] = S;
    }
    // Two segments: a node at the start of the current one is no node.
    if (!cur_arc && !cand_arc) {
        Pt2 st = {current->seg.x1, current->seg.y1};
        if (dsq(node, st) < geo_tol_point) return 0;
    }
    double key = 0;
    if (cand_arc) {
        // The sign tells whether the centre lies ahead of the node as seen from the current point.
        // A radius of 5 gives -0.2 with the centre straight ahead and 0.2 with it back towards
        // that point. The key counts only when both turn comparisons tie.
        double g = turn(w, node, dc);
        key = g > 90 && g < 270 ? -1 / D.r : 1 / D.r;
    }
    ContourCandidate c{};
    c.node = node;
    c.distance = d;
    bool taken = false;
    // Without this case the general path would cut the circle at the node angle, although the
    // contour goes on over the same circle.
    if (seam && cur_arc && dsq(ac, dc) < sol_tol_dist && std::fabs(A.r - D.r) < sol_tol_dist &&
        dsq(node, cs) < sol_tol_dist) {
        // The same full circle reached at its seam: it goes on whole.
        c.geom.kind = CONTOUR_ARC;
        c.geom.arc = D;
        if (cw) c.geom.arc.r = -D.r;
        c.turn = turn({out[0].x1, out[0].y1}, node, {out[1].x2, out[1].y2});
        c.far_end = cs;
        taken = true;
    }
    if (!taken) {
        struct Variant {
            bool valid;
            double turn;
            ContourElement geom;
            Pt2 far;
        } v[2];
        int n_var = n_inc > n_out ? n_inc : n_out;
        for (int i = 0; i < n_var; ++i) {
            Variant& r = v[i];
            r.valid = true, r.turn = 0;
            r.geom = *candidate;
            if (cand_arc) r.geom.arc = D;
            r.far = far;
            Seg2 in = inc[i < n_inc ? i : 0], o = out[i < n_out ? i : 0];
            bool reversed = false;
            // Afterwards a line with one end at the node starts there. The flip is remembered
            // because travel along the candidate then runs clockwise, which the radius sign has to
            // show.
            if (dsq(node, {o.x2, o.y2}) < geo_tol_point) {
                o = {o.x2, o.y2, o.x1, o.y1};
                reversed = true;
            }
            Seg2 I = {in.x1, in.y1, node.x, node.y};
            Pt2 ostart = {o.x1, o.y1}, oend = {o.x2, o.y2};
            // The line passes through the node, so both directions are open. The probe tests the
            // half towards its start: if that half is on the region's side it is taken, otherwise
            // the other one.
            if (dsq(node, ostart) >= geo_tol_end) {
                Seg2 probe = {node.x, node.y, o.x1, o.y1};
                int L = ed_seg_turns_left(&I, &probe);
                if (L != side) {
                    r.turn = turn({I.x1, I.y1}, node, oend);
                    if (cand_arc) {
                        r.far = ce;
                        // The arc is cut at the node and the part towards its end is kept,
                        // travelled counter-clockwise. An arc from 0 to 90 met at 30 becomes 30 to
                        // 90.
                        r.geom.arc.a0 = node_angle;
                        if (reversed) r.geom.arc.r = -r.geom.arc.r;
                    } else {
                        r.far = oend;
                    }
                } else {
                    r.turn = turn({I.x1, I.y1}, node, ostart);
                    if (cand_arc) {
                        r.far = cs;
                        // Here the part before the node is kept. The same arc becomes 0 to 30 with
                        // a negative radius, so it is travelled from 30 down to 0.
                        r.geom.arc.a1 = node_angle;
                        if (!reversed) r.geom.arc.r = -r.geom.arc.r;
                    } else {
                        r.far = ostart;
                    }
                }
            } else {
                int L = ed_seg_turns_left(&I, &o);
                double dd;
                if (cur_arc) {
                    Pt2 is = {in.x1, in.y1};
                    dd = dist(node, is);
                    if (dd < geo_tol_point) dd = dist(node, {in.x2, in.y2});
                } else {
                    dd = d;
                }
                double in_len = geo_seg_len(&in);
                bool away = (L == 0 && side == 1) || (L == 1 && side == 0);
                // The current element goes on past the node when its line is longer than the way
                // to the node. A candidate leaving on the side away from the region is then no
                // branch. For a segment of length 10 started at the current point, a node at 4
                // falls under this test and one at 10 does not, since a corner may turn either
                // way.
                if (in_len - geo_tol_end > dd && away) {
                    r.valid = false;
                } else {
                    r.turn = turn({I.x1, I.y1}, node, oend);
                    if (cand_arc) {
                        if (reversed) {
                            r.geom.arc.r = -r.geom.arc.r;
                            r.far = cs;
                            // With one variant the node is already an end of the arc and no cut is
                            // needed; with two the node may lie within it.
                            if (n_var == 2) r.geom.arc.a1 = node_angle;
                        } else {
                            r.far = ce;
                            if (n_var == 2) r.geom.arc.a0 = node_angle;
                        }
                    } else {
                        r.far = oend;
                    }
                }
            }
            if (cand_arc) {
                ArcGeom& g = r.geom.arc;
                // A cut at the seam can leave 0 to 0 or 360 to 360, an arc of no length; it stands
                // for the whole circle and is written as 0 to 360.
                if (std::fabs(g.a0) < geo_tol_a360 && std::fabs(g.a1) < geo_tol_a360) g.a1 = 360;
                else if (std::fabs(g.a0 - 360) < geo_tol_a360 && std::fabs(g.a1 - 360) < geo_tol_a360) g.a0 = 0;
            } else {
                r.geom.seg = {node.x, node.y, r.far.x, r.far.y};
            }
        }
        // Of two valid variants the one turning hardest towards the region wins: the larger turn
        // with the region on the left, the smaller with it on the right. n_var is tested before
        // v[1] is read, because with a single variant v[1] has not been filled in.
        int pick = -1;
        if (n_var == 2 && v[0].valid && v[1].valid && v[0].turn != v[1].turn) {
            bool first = side == 1 ? v[0].turn > v[1].turn : v[0].turn < v[1].turn;
            pick = first ? 0 : 1;
        } else if (v[0].valid) {
            pick = 0;
        } else if (n_var == 2 && v[1].valid) {
            pick = 1;
        }
        if (pick < 0) return 0;
        c.geom = v[pick].geom;
        c.turn = v[pick].turn;
        c.far_end = v[pick].far;
    }
    c.raw_turn = c.turn;
    if (touch) c.turn = c.turn <= 90 ? 0 : c.turn < 270 ? 180 : 360;
    c.key = key;
    // Against the best of the step.
    if (!cur_arc && !cand_arc && std::fabs(c.turn) < geo_tol_a360) return 0;
    if (*found) {
        const ContourCandidate& b = *best;
        bool wins = false;
        // Order of comparison: the nearer node first, then the snapped turn, the raw turn and last
        // the curvature key. On a full tie the newer candidate replaces the best, so the order in
        // which candidates are offered can matter.
        if (c.distance + geo_tol_point < b.distance) {
            wins = true;
        } else if (std::fabs(c.distance - b.distance) >= geo_tol_point) {
            return 0;
        } else {
            const double t = geo_tol_a360;
            int by_turn, by_raw;
            if (side == 1) {
                by_turn = c.turn > b.turn + t ? 1 : std::fabs(c.turn - b.turn) <= 2 * t ? 0 : -1;
                by_raw = c.raw_turn > b.raw_turn + t ? 1 : std::fabs(c.raw_turn - b.raw_turn) <= t ? 0 : -1;
            } else {
                by_turn = c.turn < b.turn - t ? 1 : std::fabs(c.turn - b.turn) <= t ? 0 : -1;
                by_raw = c.raw_turn < b.raw_turn - t ? 1 : std::fabs(c.raw_turn - b.raw_turn) <= t ? 0 : -1;
            }
            if (by_turn != 0) wins = by_turn > 0;
            else if (by_raw != 0) wins = by_raw > 0;
            else wins = c.key > b.key - t;
        }
        if (!wins) return 0;
    }
    *best = c;
    *found = 1;
    return 1;
}

// ------------------------------------------------------------ contacts

void hatch_contact(const ContourElement* current, ContourElement* candidate, Pt2* node, uint8_t* found, Pt2 w)
{
    *found = 0;
    *node = {0, 0};
    const bool e_arc = current->kind == CONTOUR_ARC, d_arc = candidate->kind == CONTOUR_ARC;
    ArcGeom E = current->arc, D = candidate->arc;
    if (e_arc) E.r = std::fabs(E.r);
    // The candidate's arc is written back with a positive radius even when no contact is found;
    // the caller must not expect its old sign afterwards.
    if (d_arc) D = geo_arc_positive(&D), candidate->arc = D;
    Pt2 a0, a1, b0, b1;
    if (e_arc) a0 = arc_pt(E, 0), a1 = arc_pt(E, 1);
    else a0 = {current->seg.x1, current->seg.y1}, a1 = {current->seg.x2, current->seg.y2};
    if (d_arc) b0 = arc_pt(D, 0), b1 = arc_pt(D, 1);
    else b0 = {candidate->seg.x1, candidate->seg.y1}, b1 = {candidate->seg.x2, candidate->seg.y2};
    const double te = geo_tol_end;
    // K and P: the current element's start meets the candidate's start or end. Q and R: the same
    // for the current element's end.
    bool K = dist(a0, b0) < te, P = dist(a0, b1) < te, Q = dist(a1, b0) < te, R = dist(a1, b1) < te;
    bool one_circle = e_arc && d_arc && geo_dist_sq(E.cx, E.cy, D.cx, D.cy) < te && std::fabs(E.r - D.r) < te;
    auto at_w = [&](Pt2 p) { return dsq(p, w) < te; };
    auto set = [&](Pt2 p) { *node = p, *found = 1; };
    double beta0 = 0, beta1 = 0;
    if (one_circle) {
        beta0 = hatch_arc_angle(&E, b0.x, b0.y);
        beta1 = hatch_arc_angle(&E, b1.x, b1.y);
        // An end lying on the seam may be measured as 0; as 360 it stays above the start angle,
        // which the overlap comparisons rely on.
        if (beta1 < geo_tol_a360) beta1 = 360;
    }
    // Arcs of one circle that overlap.
    auto arc_overlap = [&]() {
        // A candidate wholly within the current arc adds nothing to the boundary.
        if (beta0 > E.a0 && beta1 < E.a1) return;
        // The candidate runs on past the end. With the current arc 30 to 90 and the candidate 60
        // to 120, the node is at 90 and the candidate is cut to 90 to 120. If the walk already
        // stands at that end there is no new node.
        if (beta0 >= E.a0 && beta1 > E.a1) {
            if (at_w(a1)) return;
            set(a1), candidate->arc.a0 = E.a1;
            return;
        }
        // The mirror case at the start: a candidate from 0 to 60 against 30 to 90 gives the node
        // at 30 and keeps 0 to 30.
        if (beta0 < E.a0 && beta1 <= E.a1) {
            if (at_w(a0)) return;
            set(a0), candidate->arc.a1 = E.a0;
            return;
        }
        if (beta0 < E.a0 && beta1 > E.a1 && at_w(a0)) {
            if (hatch_arc_angle(&E, w.x, w.y) <= E.a0) set(a1), candidate->arc.a0 = E.a1;
            else set(a0), candidate->arc.a1 = E.a0;
        }
        // Any other overlap has no node on the boundary: no contact.
    };
    if (!K && !P && !Q && !R) {
        if (!e_arc && !d_arc) {
            const Seg2& es = current->seg;
            // Both ends of the candidate must lie on the line of the current segment; otherwise
            // there is no overlap to handle here.
            if (dsq(b0, foot(b0, es)) >= te || dsq(b1, foot(b1, es)) >= te) return;
            double ang = geo_seg_angle(&es);
            Pt2 r0 = b0, r1 = b1, ra1 = a1, rw = w;
            dim_rotate_about(&r0.x, &r0.y, -ang, a0.x, a0.y);
            dim_rotate_about(&r1.x, &r1.y, -ang, a0.x, a0.y);
            dim_rotate_about(&ra1.x, &ra1.y, -ang, a0.x, a0.y);
            dim_rotate_about(&rw.x, &rw.y, -ang, a0.x, a0.y);
            // In this frame the current segment starts at a0 and runs along +x, so far is the
            // candidate's end farther on in the direction of travel.
            Pt2 far = r0.x > r1.x ? r0 : r1, near = r0.x > r1.x ? r1 : r0;
            // Only an overlap reaching past the current end leads on. A current segment from 0 to
            // 10 with a candidate from 6 to 15 gives the node at 10 and cuts the candidate to 10
            // to 15.
            if (!(far.x > ra1.x + te)) return;
            Pt2 n = {ra1.x, rw.y}, start = {ra1.x, near.y};
            dim_rotate_about(&n.x, &n.y, ang, a0.x, a0.y);
            dim_rotate_about(&start.x, &start.y, ang, a0.x, a0.y);
            dim_rotate_about(&far.x, &far.y, ang, a0.x, a0.y);
            set(n);
            candidate->seg = {start.x, start.y, far.x, far.y};
            return;
        }
        if (one_circle) arc_overlap();
        return;
    }
    bool at_start = K || P, at_end = Q || R;
    if (one_circle) {
        // A full circle has its start and end at the seam. If just one end of the current arc lies
        // there, the seam is the node.
        if (full_circle(D) && K != Q) {
            set(b0);
            return;
        }
        bool inside0 = beta0 > E.a0 && beta0 < E.a1, inside1 = beta1 > E.a0 && beta1 < E.a1;
        if ((inside0 || inside1) && !(at_start && at_end)) {
            // The arcs share an end where the walk stands and also overlap, so the shared point is
            // no progress; the node has to come from the other end of the overlap.
            if (at_w(at_start ? a0 : a1)) {
                arc_overlap();
                return;
            }
        }
    }
    if (at_start && at_end) {
        if (!e_arc || !d_arc) return;
        double ea = hatch_arc_angle(&E, a0.x, a0.y), da = hatch_arc_angle(&D, b0.x, b0.y);
        // Arcs joined at both ends are different paths when their start angles differ, such as 0
        // to 180 and 180 to 360. The node is then the joint where the walk does not stand.
        if (std::fabs(ea - da) > geo_tol_deg) set(at_w(a0) ? a1 : a0);
        return;
    }
    Pt2 n = at_start ? a0 : a1;
    Pt2 d_touch = at_start ? (K ? b0 : b1) : (Q ? b0 : b1);
    if (!e_arc && !d_arc) {
        bool exception = false;
        if (at_w(n)) {
            Pt2 other = at_start ? a1 : a0;
            const Seg2& ds = candidate->seg;
            if (dsq(other, foot(other, ds)) < geo_tol_point && geo_seg_len(&current->seg) > geo_seg_len(&ds)) {
                // The candidate lies along the current element from its
                // start: the node is the current element's other end.
                exception = true;
                n = other;
            } else {
                return;
            }
        }
        // Directions leaving the contact along each element (computed at
        // the contact itself, also for the exception).
        Pt2 c = at_start ? a0 : a1, e_other = at_start ? a1 : a0;
        // Exact comparison works here because d_touch is a copy of b0 or b1.
        Pt2 d_other = (d_touch.x == b0.x && d_touch.y == b0.y) ? b1 : b0;
        double de = std::atan2(e_other.y - c.y, e_other.x - c.x);
        double dd = std::atan2(d_other.y - d_touch.y, d_other.x - d_touch.x);
        bool same = geo_angle_eq(de, dd) != 0;
        // Equal directions mean the two lie on one another. A current segment from 0 to 10 and a
        // candidate from 10 to 4 both leave the contact at 10 towards 0, so there is no corner and
        // no node. The exception needs just that overlap, so its test is the reverse.
        if (exception ? !same : same) return;
        set(n);
        return;
    }
    if (at_w(n)) return;
    if (e_arc && d_arc && one_circle) {
        double th_e = hatch_arc_angle(&E, n.x, n.y), th_d = hatch_arc_angle(&D, n.x, n.y);
        const double t = geo_tol_a360;
        // Two arcs of one circle that both start, or both end, at the contact cover the same
        // stretch beside it. 0 to 90 and 0 to 60 overlap, while 0 to 90 and 90 to 150 join end to
        // start and do give a node.
        if (std::fabs(E.a0 - th_e) < t && std::fabs(D.a0 - th_d) < t) return;
        if (std::fabs(E.a1 - th_e) < t && std::fabs(D.a1 - th_d) < t) return;
        if (std::fabs(E.a0 - D.a0) < geo_tol_end && th_e > E.a0 + t && th_d > D.a0 + t) return;
        // An end angle past 360 is brought back a turn before comparing, so 450 and 90 count as
        // the same end.
        double e1 = E.a1 > 360 + t ? E.a1 - 360 : E.a1, d1 = D.a1 > 360 + t ? D.a1 - 360 : D.a1;
        if (std::fabs(e1 - d1) < t && th_e < E.a1 - t && th_d < D.a1 - t) return;
    }
    set(n);
}

void hatch_arc_box(const ArcGeom* arc, double* box)
{
    ArcGeom g = geo_arc_positive(arc);
    if (g.a0 == 0 && g.a1 == 360) {
        box[0] = g.cx - g.r, box[1] = g.cy - g.r, box[2] = g.cx + g.r, box[3] = g.cy + g.r;
        return;
    }
    // The box starts from the two ends and is widened to each extreme point of the circle that the
    // arc passes. Angles may exceed 360, so each quadrant is tested one turn later as well: an arc
    // from 300 to 450 reaches the right side at 360 and the top at 450.
    Pt2 s = arc_pt(g, 0), e = arc_pt(g, 1);
    box[0] = std::fmin(s.x, e.x), box[1] = std::fmin(s.y, e.y);
    box[2] = std::fmax(s.x, e.x), box[3] = std::fmax(s.y, e.y);
    auto in = [&](double a) { return a >= g.a0 && a <= g.a1; };
    if (in(0) || in(360)) box[2] = g.cx + g.r;
    if (in(90) || in(450)) box[3] = g.cy + g.r;
    if (in(180) || in(540)) box[0] = g.cx - g.r;
    if (in(270) || in(630)) box[1] = g.cy - g.r;
}

void hatch_cand_end(const ContourCandidate* c, double* x, double* y)
{
    // An arc's far end depends on its direction of travel, so the point stored at the choice is
    // used instead of the angles.
    if (c->geom.kind == CONTOUR_ARC) *x = c->far_end.x, *y = c->far_end.y;
    else *x = c->geom.seg.x2, *y = c->geom.seg.y2;
}
