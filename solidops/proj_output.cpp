// What a projection finds visible becomes entities: straight edges at once,
// curved edges through chains that are joined end to end and written as
// recognised arcs, polylines or lines.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "solidops/proj_view.h"
#include "ui/inp_state.h"

namespace {

const double kPi = 3.14159265358979323846;
// The most points one polyline entity holds.
const int kPolylineMax = 249;

// A line holds x, y pairs in reals, with the point count and a flag for three or more points in
// ints; an arc leaves n_ints at 0. Colour, line type and level come from the drawing's current
// settings. n_reals must fit the record's reals array.
void store(int type, const double* reals, int n_reals, int n_points)
{
    EntityRecord e;
    // Only the part before ints is cleared; the arrays behind it are valid just as far as n_ints
    // and n_reals say.
    std::memset(&e, 0, offsetof(EntityRecord, ints));
    e.type = (int16_t)type;
    e.colour = (int16_t)drw_header[DRW_HDR_COLOUR];
    e.line_type = (int16_t)drw_header[DRW_HDR_LINETYPE];
    e.level = (int16_t)drw_header[DRW_HDR_LEVEL];
    if (type == ENT_LINE) {
        e.n_ints = 2;
        e.ints[0] = (int16_t)n_points;
        e.ints[1] = (int16_t)(n_points >= 3 ? 1 : 0);
    }
    e.n_reals = (int16_t)n_reals;
    std::memcpy(e.reals, reals, sizeof(double) * (size_t)n_reals);
    ent_add(0, 1, &e);
}

void write_line2(const Pt2& a, const Pt2& b)
{
    double r[4] = {a.x, a.y, b.x, b.y};
    store(ENT_LINE, r, 4, 2);
}

bool same(const Pt2& a, const Pt2& b) { return geo_dist(a.x, a.y, b.x, b.y) < geo_tol_point; }

// A polyline whose points all lie on one straight line is that line's one
// segment, from the smallest to the largest position along it.
bool collapse_line(const Pt2* p, int n, Pt2* out)
{
    int far = 0;
    double best = -1;
    // The point farthest from p[0] gives the steadiest direction for the line. If all points
    // coincide there is no direction and the function returns false.
    for (int i = 1; i < n; i++) {
        double d = geo_dist(p[0].x, p[0].y, p[i].x, p[i].y);
        if (d > best) best = d, far = i;
    }
    if (best <= 0) return false;
    double ux = (p[far].x - p[0].x) / best, uy = (p[far].y - p[0].y) / best;
    double lo = 0, hi = 0;
    for (int i = 0; i < n; i++) {
        double dx = p[i].x - p[0].x, dy = p[i].y - p[0].y;
        double along = dx * ux + dy * uy, across = -dx * uy + dy * ux;
        if (std::fabs(across) > geo_tol_point) return false;
        // lo can go below zero when the points double back past the start: positions 0, 5, -3 give
        // one segment from -3 to 5.
        lo = std::min(lo, along), hi = std::max(hi, along);
    }
    out[0] = {p[0].x + lo * ux, p[0].y + lo * uy};
    out[1] = {p[0].x + hi * ux, p[0].y + hi * uy};
    return true;
}

}  // namespace

void proj_write_edge(const ProjVertex* v)
{
    write_line2({v->x, v->y}, {v->next->x, v->next->y});
}

void proj_write_polyline(const Pt2* p, int n)
{
    if (n < 2) return;
    // A long piece goes out as consecutive polylines sharing their ends.
    while (n > kPolylineMax) {
        proj_write_polyline(p, kPolylineMax);
        // The step is one less than the piece, so the last point is used again. With 300 points
        // the first piece takes 0 to 248 and the second starts at 248 with 52 points.
        p += kPolylineMax - 1;
        n -= kPolylineMax - 1;
    }
    if (n >= 3) {
        Pt2 seg[2];
        if (collapse_line(p, n, seg)) {
            write_line2(seg[0], seg[1]);
            return;
        }
    }
    std::vector<double> r;
    for (int i = 0; i < n; i++) r.push_back(p[i].x), r.push_back(p[i].y);
    store(ENT_LINE, r.data(), (int)r.size(), n);
}

// Walks along the points looking for runs of at least five that fit one circle. Each run becomes
// an arc, and the points between runs go out as polylines that share their end points with the
// arcs.
void proj_fit_arcs(const Pt2* p, int n)
{
    if (n <= 4) {
        proj_write_polyline(p, n);
        return;
    }
    // The largest angle between neighbouring points, seen from the centre, that still passes as an
    // arc. With 36 circle segments and mesh_small_arcs off it is 0.01 + 2 pi / 34, about 0.195
    // radians.
    double limit = mesh_small_arcs ? 0.4014257279586958
                                   : 0.01 + 2 * kPi / (mesh_circle_segs > 3 ? mesh_circle_segs - 2 : 1);
    int written = 0;   // first point not yet written (the end of the last piece)
    int i = 0;
    while (i < n - 4) {
        double c[3];
        // The flag is put back after the call, so a failed trial circle doesn't disturb the
        // caller.
        const uint8_t go_on = sys_go_on;
        int circle = geo_circle_3pts(&p[i], c);
        sys_go_on = go_on;
        if (circle != 1) {
            i++;
            continue;
        }
        double dmin = geo_dist(p[i].x, p[i].y, c[0], c[1]), dmax = dmin;
        int m = 1;
        for (int j = i + 1; j < n; j++) {
            double d = geo_dist(p[j].x, p[j].y, c[0], c[1]);
            double lo = std::min(dmin, d), hi = std::max(dmax, d);
            // The run grows while the distances of all its points from the centre stay within one
            // narrow band.
            if (hi - lo > geo_tol_coarse) break;
            if (j - 1 > i) {
                // The point j - 1 becomes an inner point: the segments on
                // both sides keep nearly one direction.
                double l1 = geo_dist(p[j - 2].x, p[j - 2].y, p[j - 1].x, p[j - 1].y);
                double l2 = geo_dist(p[j - 1].x, p[j - 1].y, p[j].x, p[j].y);
                if (l1 <= 0 || l2 <= 0) break;
                double c1 = (p[j - 1].x - p[j - 2].x) / l1, s1 = (p[j - 1].y - p[j - 2].y) / l1;
                double c2 = (p[j].x - p[j - 1].x) / l2, s2 = (p[j].y - p[j - 1].y) / l2;
                // From a heading along x, a turn of 20 degrees changes the sine by 0.34 and
                // passes; 25 degrees changes it by 0.42 and ends the run.
                if (std::fabs(c1 - c2) > 0.4 || std::fabs(s1 - s2) > 0.4) break;
            }
            dmin = lo, dmax = hi;
            m = j - i + 1;
        }
        if (m < 5) {
            i++;
            continue;
        }
        bool steps_ok = true;
        for (int k = i; k + 1 < i + m && steps_ok; k++) {
            double a1 = std::atan2(p[k].y - c[1], p[k].x - c[0]);
            double a2 = std::atan2(p[k + 1].y - c[1], p[k + 1].x - c[0]);
            // Angles jump at pi: from 3.1 to -3.1 the difference looks like 6.2, but after the
            // negative one is lifted by 2 pi the step is 0.08.
            if (std::fabs(a2 - a1) > limit && ((a1 < 0) != (a2 < 0))) {
                if (a1 < 0) a1 += 2 * kPi;
                else a2 += 2 * kPi;
            }
            if (std::fabs(a2 - a1) > limit) steps_ok = false;
        }
        if (!steps_ok) {
            i++;
            continue;
        }
        double arc[5] = {c[0], c[1], (dmin + dmax) / 2, 0, 360};
        const Pt2& last = p[i + m - 1];
        bool ok = true;
        // A run that starts at the first point and comes back to it keeps 0 to 360 as a full
        // circle. Any other takes its angles from its first, middle and last points.
        if (!(i == 0 && geo_dist(last.x, last.y, p[0].x, p[0].y) <= geo_tol_coarse)) {
            Pt2 three[3] = {p[i], p[i + std::max(1, (m - 1) / 2)], last};
            ArcGeom g = {};
            int kept = sys_go_on;
            // The flag is set to 1 so that a 0 after the call can only come from this fit. A run
            // whose fit fails is written as a polyline.
            sys_go_on = 1;
            geo_arc_3pts_fit(three, &g);
            ok = sys_go_on != 0;
            sys_go_on = kept;
            arc[3] = g.a0, arc[4] = g.a1;
        }
        if (i > written) proj_write_polyline(&p[written], i - written + 1);
        if (ok) store(ENT_ARC, arc, 5, 0);
        else proj_write_polyline(&p[i], m);
        // The next piece starts at the arc's last point, which leaves no gap in the output.
        written = i + m - 1;
        i = written;
    }
    if (n - written >= 2) proj_write_polyline(&p[written], n - written);
}

void proj_add_to_chain(SolidRecord* part, const ProjVertex* v, ProjChainSet* chains)
{
    Pt2 a = {v->x, v->y}, b = {v->next->x, v->next->y};
    ProjGroup* group = nullptr;
    // Edges are joined only within one curve of one part, so curves that happen to touch stay
    // separate.
    for (ProjGroup& g : chains->groups)
        if (g.curve == v->curve && g.part == part) {
            group = &g;
            break;
        }
    if (!group) {
        chains->groups.push_back({v->curve, (uint8_t)(v->flags & PV_CURVE_B ? 3 : 2), part, {}});
        group = &chains->groups.back();
    }
    for (ProjChain& c : group->chains) {
        if (c.closed || c.pts.empty()) continue;
        // The edge may continue the chain at either end and in either direction. It joins the
        // first chain that fits; if it also meets a second one, merge_chains joins the two later.
        bool joined = true;
        if (same(c.pts.back(), a)) c.pts.push_back(b);
        else if (same(c.pts.back(), b)) c.pts.push_back(a);
        else if (same(c.pts.front(), b)) c.pts.push_front(a);
        else if (same(c.pts.front(), a)) c.pts.push_front(b);
        else joined = false;
        if (!joined) continue;
        // A closed chain takes no more edges. The size check keeps a single tiny edge, whose ends
        // are within tolerance, from counting as closed.
        if (c.pts.size() > 2 && same(c.pts.front(), c.pts.back())) c.closed = true;
        return;
    }
    ProjChain c;
    c.pts = {a, b};
    group->chains.push_back(c);
}

namespace {

// Joins the open chains of a group whose ends meet, until none do.
void merge_chains(ProjGroup* g)
{
    // Another round is needed after each join, because the grown chain may now meet one that was
    // passed over before.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < g->chains.size(); i++)
            for (size_t j = i + 1; j < g->chains.size(); j++) {
                ProjChain &x = g->chains[i], &y = g->chains[j];
                if (x.closed || y.closed || x.pts.empty() || y.pts.empty()) continue;
                // If the chains meet front to front or back to back, one is turned round, so the
                // two cases below are enough. The shared point is copied only once.
                if (same(x.pts.front(), y.pts.front()) || same(x.pts.back(), y.pts.back()))
                    std::reverse(y.pts.begin(), y.pts.end());
                if (same(x.pts.back(), y.pts.front())) {
                    x.pts.insert(x.pts.end(), y.pts.begin() + 1, y.pts.end());
                } else if (same(y.pts.back(), x.pts.front())) {
                    x.pts.insert(x.pts.begin(), y.pts.begin(), y.pts.end() - 1);
                } else {
                    continue;
                }
                // The emptied chain stays in place, which keeps the indices of both loops valid;
                // later steps skip it.
                y.pts.clear();
                if (same(x.pts.front(), x.pts.back())) x.closed = true;
                joined = true;
            }
    }
}

}  // namespace

void proj_write_chains(ProjChainSet* chains)
{
    std::vector<Pt2> buf;
    for (ProjGroup& g : chains->groups) {
        merge_chains(&g);
        for (ProjChain& c : g.chains) {
            if (c.pts.empty()) continue;
            // proj_fit_arcs reads its points from one plain array, so each chain is copied into
            // the buffer first.
            buf.assign(c.pts.begin(), c.pts.end());
            if (buf.size() == 2) write_line2(buf[0], buf[1]);
            else proj_fit_arcs(buf.data(), (int)buf.size());
        }
    }
    // Empties the set, so a second call doesn't write the same chains again.
    chains->groups.clear();
}
