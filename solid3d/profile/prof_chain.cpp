/*
 * Loose lines and arcs become contours here: they are copied into linked chains, joined, checked
 * for self-crossing, arranged as one outer contour with holes, and given a reference point or an
 * axis. prof_chain_elements drives these steps in that order and frees the chains on failure. The
 * check leaves a polygon on each element, and the arrangement reads those polygons, so the check
 * has to come first. A chain list begins with a head that holds no contour, and a chain keeps its
 * elements between two empty end elements. Finished chains can also be matched in pairs or written
 * out as profile elements.
 */
#include "solid3d/profile/prof_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "solid3d/mesh/mesh_arcs.h"
#include "solid3d/mesh/sol_math.h"
#include "solid3d/model/sol_host.h"

static const double PI = 3.14159265358979323846;
static const double TOL = 0.0001;   // touching and crossing of polygon edges

// A code without a case, 0 included, gives message 0.
int prof_error_message(int error)
{
    switch (error) {
    case PROF_ERR_CONTOURS: return MSG(4686);
    case PROF_ERR_OPEN: return MSG(4687);
    case PROF_ERR_OPEN_MANY: return MSG(4688);
    case PROF_ERR_CROSS: return MSG(4689);
    case PROF_ERR_NESTING: return MSG(4690);
    case PROF_ERR_SIDES: return MSG(4691);
    case PROF_ERR_THREE: return MSG(4692);
    case PROF_ERR_INNER_NESTED: return MSG(5837);
    case PROF_ERR_SHAPE: return MSG(5873);
    case PROF_ERR_ANGLES: return MSG(5874);
    case PROF_ERR_ON_AXIS: return MSG(6006);
    default: return 0;
    }
}

static double dist(Pt2 a, Pt2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

static bool meet(Pt2 a, Pt2 b)
{
    return dist(a, b) < geo_tol_coarse;
}

// ---- element records -----------------------------------------------------

static void arc_ends(ChainElement* e)
{
    double r = e->geom[2], a0 = e->geom[3] * PI / 180, a1 = e->geom[4] * PI / 180;
    // A reversed arc keeps its negative radius: its start lies at a0 on the
    // circle of |r| as well.
    double ar = std::fabs(r);
    e->start = Pt2{e->geom[0] + ar * std::cos(a0), e->geom[1] + ar * std::sin(a0)};
    e->end = Pt2{e->geom[0] + ar * std::cos(a1), e->geom[1] + ar * std::sin(a1)};
}

// Kind 2 is a line, with x1, y1, x2, y2 in geom. start and end repeat the two points so that
// joining need not look at the kind.
ChainElement prof_chain_line(double x1, double y1, double x2, double y2)
{
    ChainElement e;
    memset(&e, 0, sizeof(e));
    e.kind = 2;
    e.geom[0] = x1;
    e.geom[1] = y1;
    e.geom[2] = x2;
    e.geom[3] = y2;
    e.start = Pt2{x1, y1};
    e.end = Pt2{x2, y2};
    return e;
}

// Kind 3 is an arc: geom holds the centre, the radius and two angles in degrees. The result has a
// positive radius and a second angle not below the first. Radius -5 from 90 to 0 becomes radius 5
// from 0 to 90; 270 to 90 becomes 270 to 450, a sweep of 180.
ChainElement prof_chain_arc(const ArcGeom* arc)
{
    ChainElement e;
    memset(&e, 0, sizeof(e));
    e.kind = 3;
    ArcGeom a = *arc;
    if (a.r < 0) {
        std::swap(a.a0, a.a1);
        a.r = -a.r;
    }
    if (a.a1 < a.a0) a.a1 += 360.0;
    e.geom[0] = a.cx;
    e.geom[1] = a.cy;
    e.geom[2] = a.r;
    e.geom[3] = a.a0;
    e.geom[4] = a.a1;
    arc_ends(&e);
    return e;
}

// Turns the direction and keeps the shape. An arc swaps its angles and negates its radius, so a
// negative radius marks an arc that runs from its larger angle to its smaller one. Turning twice
// restores the element.
static void elem_reverse(ChainElement* e)
{
    if (e->kind == 2) {
        std::swap(e->geom[0], e->geom[2]);
        std::swap(e->geom[1], e->geom[3]);
    } else {
        std::swap(e->geom[3], e->geom[4]);
        e->geom[2] = -e->geom[2];
    }
    std::swap(e->start, e->end);
    // The polygon has to follow, because chains are also reversed after the check has made it.
    if (e->poly) std::reverse(e->poly, e->poly + e->n_poly);
}

// ---- chains ---------------------------------------------------------------

static ChainElement* sentinel()
{
    return (ChainElement*)calloc(1, sizeof(ChainElement));
}

// The two empty end elements let link_after insert at either end, or into an empty chain, without
// a special case. When memory runs out the result is null and nothing stays allocated.
static ContourChain* chain_new()
{
    ContourChain* c = (ContourChain*)calloc(1, sizeof(ContourChain));
    if (!c) return nullptr;
    c->first = sentinel();
    c->last = sentinel();
    if (!c->first || !c->last) {
        free(c->first);
        free(c->last);
        free(c);
        return nullptr;
    }
    c->first->next = c->last;
    c->last->prev = c->first;
    return c;
}

static bool chain_empty(const ContourChain* c)
{
    return c->first->next == c->last;
}

// The copy starts without a polygon and without links. chain_free frees the polygon of each
// element, so a shared pointer would be freed twice.
static ChainElement* elem_copy(const ChainElement* src)
{
    ChainElement* e = (ChainElement*)malloc(sizeof(ChainElement));
    if (!e) return nullptr;
    *e = *src;
    e->poly = nullptr;
    e->n_poly = 0;
    e->next = e->prev = nullptr;
    return e;
}

// at may be the first end element but not the last one, because at->next is written through.
static void link_after(ChainElement* at, ChainElement* e)
{
    e->prev = at;
    e->next = at->next;
    at->next->prev = e;
    at->next = e;
}

// start, end and closed are stored results, so they have to be renewed after the elements change.
// An empty chain keeps its old values.
static void chain_ends(ContourChain* c)
{
    if (chain_empty(c)) return;
    c->start = c->first->next->start;
    c->end = c->last->prev->end;
    c->closed = dist(c->start, c->end) < geo_tol_coarse;
}

static void chain_free(ContourChain* c)
{
    // Starting at the first end element and running to the null link frees both end elements along
    // with the real ones.
    ChainElement* e = c->first;
    while (e) {
        ChainElement* next = e->next;
        free(e->poly);
        free(e);
        e = next;
    }
    free(c);
}

// Takes the head as well, since it is a chain like the others.
void prof_chains_free(ContourChain* chains)
{
    while (chains) {
        ContourChain* next = chains->next;
        chain_free(chains);
        chains = next;
    }
}

void prof_chain_reverse(ContourChain* c)
{
    std::vector<ChainElement*> list;
    // The elements are collected first because link_after overwrites the links this walk depends
    // on.
    for (ChainElement* e = c->first->next; e != c->last; e = e->next) list.push_back(e);
    c->first->next = c->last;
    c->last->prev = c->first;
    for (ChainElement* e : list) {
        elem_reverse(e);
        link_after(c->first, e);   // each in front: the order turns
    }
    // The bounds need no change, since the same points are covered; only the ends and the
    // direction swap.
    std::swap(c->start, c->end);
    c->clockwise = !c->clockwise;
}

static int chain_elements(const ContourChain* c)
{
    int n = 0;
    for (ChainElement* e = c->first->next; e != c->last; e = e->next) n++;
    return n;
}

// Element k of the chain becomes its first (a closed ring turned).
static void chain_rotate(ContourChain* c, int k)
{
    // Each step moves the first element to the back: A B C D with k = 2 becomes C D A B. In an
    // open chain this would put elements side by side that do not touch.
    for (int i = 0; i < k; i++) {
        ChainElement* e = c->first->next;
        if (e == c->last) return;
        e->prev->next = e->next;
        e->next->prev = e->prev;
        link_after(c->last->prev, e);
    }
    chain_ends(c);
}

// ---- geometry tests -------------------------------------------------------

int prof_seg_cross(const Seg2* a, const Seg2* b)
{
    double d1x = a->x2 - a->x1, d1y = a->y2 - a->y1;
    double d2x = b->x2 - b->x1, d2y = b->y2 - b->y1;
    double cr = d2x * d1y - d2y * d1x;
    double lb = std::hypot(d2x, d2y);
    // Parallel segments: only the start of a is tested against b, so the order of the arguments
    // matters. On one line, a from 0 to 10 and b from 3 to 5 give 0, but swapped they give 1.
    // prof_chain_check therefore asks both ways.
    if (std::fabs(cr) <= TOL) {
        double fx, fy;
        if (geo_foot_point(a->x1, a->y1, b, &fx, &fy) != 0) {
            fx = b->x1;
            fy = b->y1;
        }
        if (std::hypot(a->x1 - fx, a->y1 - fy) >= TOL) return 0;
        // On b's line, a point lies between b's ends when it is no farther from either end than b
        // is long.
        return std::hypot(fx - b->x1, fy - b->y1) <= lb + TOL &&
               std::hypot(fx - b->x2, fy - b->y2) <= lb + TOL;
    }
    // a->p1 + t d1 = b->p1 + u d2
    double ex = b->x1 - a->x1, ey = b->y1 - a->y1;
    // For a from (0,0) to (10,0) and b from (4,-2) to (4,2), t is 16 / 40 = 0.4 and the crossing
    // point is (4,0).
    double t = (ex * d2y - ey * d2x) / (d1x * d2y - d1y * d2x);
    double px = a->x1 + t * d1x, py = a->y1 + t * d1y;
    auto on = [&](const Seg2* s, double par) {
        return std::hypot(px - s->x1, py - s->y1) < TOL || std::hypot(px - s->x2, py - s->y2) < TOL ||
               (par >= 0 && par < 1);
    };
    // Divides by the larger component of b, so an upright or level b causes no division by zero.
    // In the example above u is (0 + 2) / 4 = 0.5.
    double u = std::fabs(d2x) >= std::fabs(d2y) ? (px - b->x1) / d2x : (py - b->y1) / d2y;
    return on(a, t) && on(b, u);
}

// Counts the edges crossed by a ray from p towards smaller x; an odd count means inside. The
// result is 1 inside, 0 outside and -1 when p lies within TOL of an edge, so a caller has to
// compare with 1 instead of testing for nonzero.
int prof_point_in_polygon(const Pt2* poly, int n, const Pt2* p)
{
    int crossings = 0;
    double sc = sol_int_scale;
    int64_t iy = (int64_t)std::llround(p->y * sc);
    for (int i = 0; i < n; i++) {
        Pt2 a = poly[i], b = poly[(i + 1) % n];
        double len = dist(a, b);
        Seg2 s = {a.x, a.y, b.x, b.y};
        double fx, fy;
        if (len > 0 && geo_foot_point(p->x, p->y, &s, &fx, &fy) == 0 &&
            std::hypot(p->x - fx, p->y - fy) < TOL && dist(*p, a) <= len + TOL && dist(*p, b) <= len + TOL)
            return -1;
        double ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y), xlo = std::min(a.x, b.x);
        if (p->y < ylo - TOL || p->y > yhi + TOL || p->x <= xlo - TOL) continue;
        double dy = b.y - a.y;
        if (std::fabs(dy) <= TOL) continue;   // an edge without height crosses no ray
        double xc = a.x + (p->y - a.y) * (b.x - a.x) / dy;
        if (!(xc <= p->x - TOL && xc > xlo - 1)) continue;
        int64_t y0 = (int64_t)std::llround(a.y * sc), y1 = (int64_t)std::llround(b.y * sc);
        int64_t lo = std::min(y0, y1), hi = std::max(y0, y1);
        // A ray through a corner must not count both edges that meet there, so the height moves up
        // one integer step. With edges from 0 to 10 and from 10 to 20 and p at 10, t is 11 and
        // only the second edge counts.
        int64_t t = (iy == y0 || iy == y1) ? iy + 1 : iy;
        if (lo < t && t < hi) crossings++;
    }
    return crossings % 2;
}

// ---- the check of one chain ----------------------------------------------

static void elem_polygon(ChainElement* e)
{
    // A repeated check replaces the old polygon. If memory runs out, n_poly stays 0 and the loops
    // over the points skip the element.
    free(e->poly);
    e->poly = nullptr;
    e->n_poly = 0;
    if (e->kind == 2) {
        e->poly = (Pt2*)malloc(2 * sizeof(Pt2));
        if (!e->poly) return;
        e->poly[0] = e->start;
        e->poly[1] = e->end;
        e->n_poly = 2;
        return;
    }
    ArcGeom a = {e->geom[0], e->geom[1], std::fabs(e->geom[2]), e->geom[3], e->geom[4]};
    int flags = 0;
    // A first angle above the second marks a reversed arc. The angles are put in rising order for
    // mesh_arc_points, and flag 2 is passed only in this case.
    if (a.a0 > a.a1) {
        std::swap(a.a0, a.a1);
        flags = 2;
    }
    // Room for mesh_circle_segs + 2 points of two doubles each, so 34 points at the 32 segments
    // that prof_chain_check sets.
    std::vector<double> buf(2 * ((size_t)mesh_circle_segs + 2));
    int cnt = 0;
    mesh_arc_points(flags, &cnt, buf.data(), &a, nullptr, mesh_small_arc_ref(), 0);
    e->poly = (Pt2*)malloc((size_t)cnt * sizeof(Pt2));
    if (!e->poly) return;
    memcpy(e->poly, buf.data(), (size_t)cnt * sizeof(Pt2));
    e->n_poly = cnt;
}

// The closed ring of a chain: each element polygon without its last point.
static void chain_ring(const ContourChain* c, std::vector<Pt2>* ring)
{
    // The dropped last point of an element is the start of the next one; keeping it would put
    // edges of almost no length into the ring.
    ring->clear();
    for (ChainElement* e = c->first->next; e != c->last; e = e->next)
        for (int i = 0; i + 1 < e->n_poly; i++) ring->push_back(e->poly[i]);
}

// Scales a length to whole units and cuts off the fraction: 12.5 becomes 125000, or 3175000 with
// inch drawings. Values out of range stop at plus or minus INT32_MAX, which also covers the 1e300
// start values of a chain without points.
static int32_t to_int(double v)
{
    double s = v * (drw_is_inch() ? 254000.0 : 10000.0);
    if (s > 2147483647.0) return INT32_MAX;
    if (s < -2147483647.0) return -INT32_MAX;
    return (int32_t)s;
}

// One polygon edge with its widened box. contour and index let the pair tests skip edges of the
// same contour or neighbours in a ring.
struct Edge {
    Seg2 s;
    double xlo, xhi, ylo, yhi;
    int contour, index;
};

static Edge make_edge(Pt2 a, Pt2 b, int contour, int index)
{
    Edge e;
    e.s = Seg2{a.x, a.y, b.x, b.y};
    // The box grows by 10 * TOL, or 0.001, on each side, so edges that only touch within TOL still
    // reach the exact test.
    e.xlo = std::min(a.x, b.x) - 10 * TOL;
    e.xhi = std::max(a.x, b.x) + 10 * TOL;
    e.ylo = std::min(a.y, b.y) - 10 * TOL;
    e.yhi = std::max(a.y, b.y) + 10 * TOL;
    e.contour = contour;
    e.index = index;
    return e;
}

// Runs test on every pair of edges whose boxes meet (the earlier edge of
// the list first); true at the first pair for which it is true.
template <typename F> static bool any_pair(std::vector<Edge>& edges, F test)
{
    // Sorting indices instead of the edges keeps their list order, which decides which edge test
    // gets first.
    std::vector<int> order(edges.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = (int)i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return edges[a].xlo < edges[b].xlo; });
    for (size_t i = 0; i < order.size(); i++) {
        const Edge& a = edges[order[i]];
        for (size_t j = i + 1; j < order.size(); j++) {
            const Edge& b = edges[order[j]];
            // The edges are sorted by left side, so once one begins to the right of a, the rest do
            // too and the inner loop can stop.
            if (b.xlo > a.xhi) break;
            if (b.ylo > a.yhi || a.ylo > b.yhi) continue;
            bool first_a = order[i] < order[j];
            if (test(first_a ? a : b, first_a ? b : a)) return true;
        }
    }
    return false;
}

// Makes the element polygons, then sets the bounds and the direction and looks for self-crossing.
// Returns 0 or PROF_ERR_CROSS. The polygons stay on the elements for prof_chain_min_corner and
// prof_contours_arrange; after a later change of shape they would be out of date.
int prof_chain_check(ContourChain* c)
{
    // mesh_circle_segs is shared with the mesh code. The coarser 32 holds only during this check,
    // so a return added before the restoring line would leave it changed.
    int saved = mesh_circle_segs;
    mesh_circle_segs = 32;
    ChainElement* temp = nullptr;
    // An open chain is closed by a temporary line, so that bounds, direction and crossings are
    // those of a ring. The line is unlinked and freed below, and the chain itself stays open.
    if (!c->closed && !chain_empty(c)) {
        ChainElement line = prof_chain_line(c->end.x, c->end.y, c->start.x, c->start.y);
        temp = elem_copy(&line);
        if (temp) link_after(c->last->prev, temp);
    }
    double xlo = 1e300, ylo = 1e300, xhi = -1e300, yhi = -1e300;
    for (ChainElement* e = c->first->next; e != c->last; e = e->next) {
        elem_polygon(e);
        for (int i = 0; i < e->n_poly; i++) {
            xlo = std::min(xlo, e->poly[i].x);
            ylo = std::min(ylo, e->poly[i].y);
            xhi = std::max(xhi, e->poly[i].x);
            yhi = std::max(yhi, e->poly[i].y);
        }
    }
    c->min_x = to_int(xlo);
    c->min_y = to_int(ylo);
    c->max_x = to_int(xhi);
    c->max_y = to_int(yhi);
    std::vector<Pt2> ring;
    chain_ring(c, &ring);
    int n = (int)ring.size();
    double sum = 0;
    for (int i = 0; i < n; i++) {
        Pt2 p = ring[(i + n - 1) % n], q = ring[i], r = ring[(i + 1) % n];
        double ax = q.x - p.x, ay = q.y - p.y, bx = r.x - q.x, by = r.y - q.y;
        // Adds the signed turn at each corner. A counterclockwise square gives four times +90, or
        // 360 degrees, and a clockwise one -360, so the sign tells the direction.
        sum += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    }
    c->clockwise = sum < 0;
    int error = 0;
    // In a triangle each edge is a neighbour of the other two, so no pair would be left to test.
    if (n > 3) {
        std::vector<Edge> edges;
        for (int i = 0; i < n; i++) edges.push_back(make_edge(ring[i], ring[(i + 1) % n], 0, i));
        bool crossed = any_pair(edges, [&](const Edge& a, const Edge& b) {
            int d = std::abs(a.index - b.index);
            // Neighbours share a corner and would count as touching. A difference of n - 1 is the
            // last edge against the first.
            if (d <= 1 || d == n - 1) return false;
            return prof_seg_cross(&a.s, &b.s) || prof_seg_cross(&b.s, &a.s);
        });
        if (crossed) error = PROF_ERR_CROSS;
    }
    if (temp) {
        temp->prev->next = temp->next;
        temp->next->prev = temp->prev;
        free(temp->poly);
        free(temp);
    }
    mesh_circle_segs = saved;
    return error;
}

// Only lowers the two values it is given, so the caller can run it over several chains and get one
// common corner. It reads the polygons, so prof_chain_check has to run before it.
void prof_chain_min_corner(double* min_x, double* min_y, const ContourChain* c)
{
    for (ChainElement* e = c->first->next; e != c->last; e = e->next)
        for (int i = 0; i < e->n_poly; i++) {
            if (e->poly[i].x < *min_x) *min_x = e->poly[i].x;
            if (e->poly[i].y < *min_y) *min_y = e->poly[i].y;
        }
}

// ---- arrangement ----------------------------------------------------------

static bool box_holds(const std::vector<Pt2>& ring, Pt2 p)
{
    // A quick test ahead of the exact one. The margin of 1 keeps points on the border in, so
    // prof_point_in_polygon still gets to report them as -1.
    double xlo = 1e300, ylo = 1e300, xhi = -1e300, yhi = -1e300;
    for (Pt2 q : ring) {
        xlo = std::min(xlo, q.x);
        ylo = std::min(ylo, q.y);
        xhi = std::max(xhi, q.x);
        yhi = std::max(yhi, q.y);
    }
    return p.x >= xlo - 1 && p.x <= xhi + 1 && p.y >= ylo - 1 && p.y <= yhi + 1;
}

static int inside(const std::vector<Pt2>& ring, Pt2 p)
{
    if (!box_holds(ring, p)) return 0;
    return prof_point_in_polygon(ring.data(), (int)ring.size(), &p);
}

// Asks the two axis points; 0, or -1 when the user left.
static int ask_axis(ProfileSolidParams* params)
{
    // Back at the second point, or two points that nearly coincide, starts again with the first
    // one. Back at the first point leaves. params changes only when both points are accepted.
    for (;;) {
        double x1, y1, x2, y2;
        if (!sol_host.point_input) return -1;
        int st = sol_host.point_input(msg_text(MSG(3596)), 0, 0, 0, &x1, &y1);
        if (st != SOL_INPUT_POINT) return -1;
        st = sol_host.point_input(msg_text(MSG(3597)), 1, x1, y1, &x2, &y2);
        if (st == SOL_INPUT_BACK) continue;
        if (st != SOL_INPUT_POINT) return -1;
        if (std::hypot(x2 - x1, y2 - y1) < geo_tol_coarse) {
            sol_message(MSG(4694), 0);
            continue;
        }
        params->ref_point = Pt2{x1, y1};
        params->dir_point = Pt2{x2, y2};
        return 0;
    }
}

// Moves the outer contour to the front, gives it role 1 and the holes role 0, and checks how they
// lie to each other and to the axis. Returns 0, a positive error code, or -1 when the user left.
// Mode 0 uses no axis, 1 takes the one already in params, and 2 asks for it.
int prof_contours_arrange(ProfileSolidParams* params, ContourChain* head, int count, int mode)
{
    std::vector<ContourChain*> list;
    for (ContourChain* c = head->next; c; c = c->next) list.push_back(c);
    if (count >= 2) {
        int bx = 0, by = 0;
        for (size_t i = 1; i < list.size(); i++) {
            if ((int64_t)list[i]->max_x - list[i]->min_x > (int64_t)list[bx]->max_x - list[bx]->min_x)
                bx = (int)i;
            if ((int64_t)list[i]->max_y - list[i]->min_y > (int64_t)list[by]->max_y - list[by]->min_y)
                by = (int)i;
        }
        // The outer contour must be both the widest and the tallest. Boxes of 100 by 20 and 50 by
        // 40 fail, as neither can hold the other.
        if (bx != by) return PROF_ERR_NESTING;
        ContourChain* outer = list[bx];
        // The outer contour to the front of the list.
        if (head->next != outer) {
            outer->prev->next = outer->next;
            if (outer->next) outer->next->prev = outer->prev;
            outer->next = head->next;
            outer->prev = head;
            head->next->prev = outer;
            head->next = outer;
        }
        // The vector follows the linked list, so index 0 is the outer contour in all the tests
        // below.
        list.erase(list.begin() + bx);
        list.insert(list.begin(), outer);
        outer->role = 1;
        int64_t ox = (int64_t)outer->max_x - outer->min_x, oy = (int64_t)outer->max_y - outer->min_y;
        for (size_t i = 1; i < list.size(); i++) {
            list[i]->role = 0;
            // Equal size fails too: a hole as wide or as tall as the outer contour would touch or
            // cross it.
            if ((int64_t)list[i]->max_x - list[i]->min_x >= ox ||
                (int64_t)list[i]->max_y - list[i]->min_y >= oy)
                return PROF_ERR_NESTING;
        }
        std::vector<Edge> edges;
        for (size_t ci = 0; ci < list.size(); ci++) {
            int k = 0;
            for (ChainElement* e = list[ci]->first->next; e != list[ci]->last; e = e->next)
                for (int i = 0; i + 1 < e->n_poly; i++)
                    edges.push_back(make_edge(e->poly[i], e->poly[i + 1], (int)ci, k++));
        }
        bool crossed = any_pair(edges, [&](const Edge& a, const Edge& b) {
            if (a.contour == b.contour) return false;
            const Edge& early = a.contour < b.contour ? a : b;
            const Edge& late = a.contour < b.contour ? b : a;
            return prof_seg_cross(&early.s, &late.s) != 0;
        });
        if (crossed) return PROF_ERR_CROSS;
        std::vector<std::vector<Pt2>> rings(list.size());
        for (size_t i = 0; i < list.size(); i++) chain_ring(list[i], &rings[i]);
        for (size_t i = 1; i < list.size(); i++) {
            const ChainElement* e = list[i]->first->next;
            if (e == list[i]->last || e->n_poly < 1) return PROF_ERR_NESTING;
            // One point of each hole is enough, because crossings were ruled out above. Comparing
            // with 1 also rejects a hole whose first point lies on the outer contour (-1).
            if (inside(rings[0], e->poly[0]) != 1) return PROF_ERR_NESTING;
        }
        if (list.size() >= 3) {
            for (size_t i = 1; i < list.size(); i++)
                for (size_t j = 1; j < list.size(); j++) {
                    // Each ordered pair is tried, since either hole may be the one that holds the
                    // other.
                    if (i == j) continue;
                    const ChainElement* e = list[i]->first->next;
                    if (inside(rings[j], e->poly[0]) == 1) return PROF_ERR_INNER_NESTED;
                }
        }
    } else if (count == 1) {
        list[0]->role = 1;
    }
    if (mode == 2 && ask_axis(params) != 0) return -1;
    if (mode == 1 || mode == 2) {
        Pt2 r = params->ref_point, q = params->dir_point;
        double len = dist(r, q);
        // An axis without length has no sides, and the division below needs a positive length.
        if (!(len > 0)) return PROF_ERR_SIDES;
        double ux = (q.x - r.x) / len, uy = (q.y - r.y) / len;
        bool plus = false, minus = false, near = false;
        for (ContourChain* c : list)
            for (ChainElement* e = c->first->next; e != c->last; e = e->next)
                for (int i = 0; i < e->n_poly; i++) {
                    // d is the signed distance from the axis, positive on its left. For an axis
                    // from (0,0) to (10,0), the point (3,5) gives 5 and (3,-5) gives -5. A contour
                    // with points on both sides would sweep through itself.
                    double d = ux * (e->poly[i].y - r.y) - uy * (e->poly[i].x - r.x);
                    if (d > 0.0001) plus = true;
                    if (d < -0.0001) minus = true;
                    if (std::fabs(d) < geo_tol_coarse) near = true;
                }
        if (plus && minus) return PROF_ERR_SIDES;
        // Only an axis the user has just given must keep clear of the contour; in mode 1 a contour
        // may touch the axis.
        if (mode == 2 && near) return PROF_ERR_ON_AXIS;
    }
    return 0;
}

// ---- shapes of transition pieces ------------------------------------------

static double sweep_deg(const ChainElement* e)
{
    // The absolute value makes a reversed arc, whose angles fall, give the same sweep.
    return std::fabs(e->geom[4] - e->geom[3]);
}

static double line_dir(const ChainElement* e)
{
    return std::atan2(e->end.y - e->start.y, e->end.x - e->start.x);
}

static bool is_circle(const ContourChain* c)
{
    const ChainElement* e = c->first->next;
    return e != c->last && e->next == c->last && e->kind == 3 && std::fabs(sweep_deg(e) - 360) <= 0.001;
}

static bool right_angle(double a, double b)
{
    return geo_angle_eq(a, b + PI / 2) || geo_angle_eq(a, b - PI / 2);
}

// 0, PROF_ERR_SHAPE or PROF_ERR_ANGLES for one contour of a transition piece.
static int transition_shape(const ContourChain* c, const ContourChain* first)
{
    // A circle goes only with a circle. first is null while the first contour itself is examined.
    if (is_circle(c)) return first && !is_circle(first) ? PROF_ERR_SHAPE : 0;
    if (first && is_circle(first)) return PROF_ERR_SHAPE;
    std::vector<const ChainElement*> el;
    for (const ChainElement* e = c->first->next; e != c->last; e = e->next) el.push_back(e);
    int lines = 0;
    for (size_t i = 0; i < el.size(); i++) {
        if (el[i]->kind == 2) {
            lines++;
        } else {
            // Apart from circles, a contour needs four lines, with or without quarter arcs at the
            // corners. Two arcs in a row fail, and the index wraps so that the last element is
            // tested against the first. A rounded rectangle passes with 8 elements.
            if (std::fabs(sweep_deg(el[i]) - 90) > 0.001) return PROF_ERR_SHAPE;
            if (el[(i + 1) % el.size()]->kind == 3) return PROF_ERR_SHAPE;
        }
    }
    if (lines != 4) return PROF_ERR_SHAPE;
    const ChainElement* prev = nullptr;
    // The extra step returns to the first element, so the corner between the last line and a
    // leading first line is tested too.
    for (size_t i = 0; i < el.size() + 1; i++) {
        const ChainElement* e = el[i % el.size()];
        if (e->kind != 2) continue;
        if (prev && !right_angle(line_dir(e), line_dir(prev))) return PROF_ERR_ANGLES;
        prev = e;
    }
    if (first) {
        const ChainElement* a = nullptr;
        const ChainElement* b = nullptr;
        for (const ChainElement* e = first->first->next; e != first->last && !a; e = e->next)
            if (e->kind == 2) a = e;
        for (const ChainElement* e : el)
            if (e->kind == 2) {
                b = e;
                break;
            }
        if (a && b) {
            double da = line_dir(a), db = line_dir(b);
            // Both contours are rectangular by now, so one line of each fixes how they lie.
            // Directions of 0 and 90 degrees pass, 0 and 45 do not.
            if (!(geo_angle_eq(da, db) || geo_angle_eq(da, db + PI) || right_angle(da, db)))
                return PROF_ERR_ANGLES;
        }
    }
    return 0;
}

// ---- matching of two profiles ---------------------------------------------

static double norm_deg(double a)
{
    // fmod keeps the sign, so -90 needs the added 360 to become 270; 450 becomes 90.
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

// Lines are compared by direction and arcs by their two angles; lengths and radii may differ. The
// direction of travel counts: an arc from 0 to 90 is not the same as one from 90 to 0.
int prof_elems_same_shape(const ChainElement* a, const ChainElement* b)
{
    if (a->kind != b->kind) return 0;
    if (a->kind == 2) {
        double d = line_dir(a) - line_dir(b);
        // Brings the difference into -PI..PI, so the directions PI and -PI, which both point left,
        // compare as equal.
        d = std::remainder(d, 2 * PI);
        return std::fabs(d) <= 0.001 ? 1 : 0;
    }
    auto same = [](double x, double y) {
        double d = std::fabs(norm_deg(x) - norm_deg(y));
        // The second test catches angles on both sides of zero: 359.9995 and 0 differ by 359.9995,
        // which is within 0.001 of a full turn.
        return d <= 0.001 || std::fabs(d - 360) <= 0.001;
    };
    return same(a->geom[3], b->geom[3]) && same(a->geom[4], b->geom[4]) ? 1 : 0;
}

int prof_contours_match(int kind, ContourChain* first, ContourChain* second)
{
    int n = chain_elements(first), m = chain_elements(second);
    if (kind == 5) return n == m ? 1 : 0;
    if (n != m) return 1;
    if (n == 1 && is_circle(first) && is_circle(second)) return 0;
    // The comparison depends on direction, so both contours must run the same way first. This
    // changes the second chain even when no match is found, and it relies on the clockwise flags
    // from prof_chain_check.
    if (first->clockwise != second->clockwise) prof_chain_reverse(second);
    std::vector<ChainElement*> a, b;
    for (ChainElement* e = first->first->next; e != first->last; e = e->next) a.push_back(e);
    for (ChainElement* e = second->first->next; e != second->last; e = e->next) b.push_back(e);
    for (int i = 0; i < n; i++)
        for (int r = 0; r < n; r++) {
            bool ok = true;
            // Compares all n elements in step from the two starting places. With A B C D and C D A
            // B the match comes at r = 2, and the second chain is then turned by 2 so that equal
            // elements share a position.
            for (int k = 0; k < n && ok; k++) ok = prof_elems_same_shape(a[(i + k) % n], b[(r + k) % n]);
            if (ok) {
                chain_rotate(first, i);
                chain_rotate(second, r);
                return 0;
            }
        }
    return 1;
}

// ---- the builder ----------------------------------------------------------

static ContourChain* chain_up(const ChainElement* src, int n)
{
    // Works on copies, so the caller's elements and their used marks stay as they are.
    ContourChain* head = chain_new();
    if (!head) return nullptr;
    std::vector<ChainElement> el(src, src + n);
    for (ChainElement& e : el) e.used = 0;
    ContourChain* tail = head;
    for (;;) {
        ContourChain* c = chain_new();
        if (!c) break;
        bool attached;
        // Passes repeat until nothing more fits, since an element early in the array may touch the
        // chain only after a later one was added.
        do {
            attached = false;
            for (ChainElement& e : el) {
                if (e.used) continue;
                ChainElement* cp = nullptr;
                if (chain_empty(c)) {
                    cp = elem_copy(&e);
                    if (cp) link_after(c->first, cp);
                } else {
                    Pt2 s = c->first->next->start, t = c->last->prev->end;
                    // 1 and 2 put the element in front, 3 and 4 at the back; 2 and 4 turn it
                    // first. To a chain ending at (10,0), a line from (20,5) to (10,0) fits as
                    // case 4 and the chain then ends at (20,5).
                    int how = meet(e.end, s) ? 1 : meet(e.start, s) ? 2 : meet(e.start, t) ? 3
                                                                     : meet(e.end, t)  ? 4 : 0;
                    if (!how) continue;
                    cp = elem_copy(&e);
                    if (!cp) continue;
                    if (how == 2 || how == 4) elem_reverse(cp);
                    if (how <= 2) link_after(c->first, cp);
                    else link_after(c->last->prev, cp);
                }
                if (!cp) continue;
                e.used = 1;
                attached = true;
            }
        } while (attached);
        // Nothing was left to start a chain with, so the empty one is dropped and the list is
        // complete.
        if (chain_empty(c)) {
            chain_free(c);
            break;
        }
        chain_ends(c);
        c->prev = tail;
        tail->next = c;
        tail = c;
    }
    return head;
}

static void join_open(ContourChain* head)
{
    // Joins open chains whose ends meet. An absorbed chain gets role -1 and is unlinked only in
    // the second loop, so the links stay valid while both loops here still walk along them.
    for (ContourChain* c = head->next; c; c = c->next) {
        if (c->role == -1 || c->closed) continue;
        for (ContourChain* o = c->next; o; o = o->next) {
            if (o->role == -1 || o->closed) continue;
            // Turns one or both chains until the end of c meets the start of o. When c's start
            // meets o's end, both are reversed.
            if (!meet(c->end, o->start)) {
                if (meet(c->end, o->end)) prof_chain_reverse(o);
                else if (meet(c->start, o->start)) prof_chain_reverse(c);
                else if (meet(c->start, o->end)) {
                    prof_chain_reverse(c);
                    prof_chain_reverse(o);
                }
            }
            if (meet(c->end, o->start)) {
                ChainElement* e = o->first->next;
                while (e != o->last) {
                    ChainElement* next = e->next;
                    link_after(c->last->prev, e);
                    e = next;
                }
                // o is emptied because c now owns its elements; otherwise chain_free would free
                // them a second time.
                o->first->next = o->last;
                o->last->prev = o->first;
                c->end = o->end;
                o->role = -1;
            }
            c->closed = dist(c->start, c->end) < geo_tol_coarse;
            if (c->closed) break;
        }
    }
    for (ContourChain* c = head->next; c;) {
        ContourChain* next = c->next;
        if (c->role == -1) {
            c->prev->next = c->next;
            if (c->next) c->next->prev = c->prev;
            chain_free(c);
        }
        c = next;
    }
}

// The axis of a revolution from its one open contour.
static int open_axis(ContourChain* c, ProfileSolidParams* params, int pick_ref, int interactive)
{
    if (interactive && pick_ref) {
        sol_mark_plus(1, c->start.x, c->start.y);
        sol_mark_plus(2, c->end.x, c->end.y);
        double x = 0, y = 0;
        int st = sol_host.point_input ? sol_host.point_input(msg_text(MSG(4116)), 0, 0, 0, &x, &y)
                                      : SOL_INPUT_BREAK;
        sol_mark_delete(1);
        sol_mark_delete(2);
        if (st != SOL_INPUT_POINT) return -1;
        Pt2 p = {x, y};
        // The chosen end becomes the start of the contour, and with it the reference point of the
        // axis.
        if (dist(p, c->end) < dist(p, c->start)) prof_chain_reverse(c);
    } else {
        // Without a pick the axis points towards larger x, or larger y when both ends have nearly
        // the same x. A contour from (50,0) to (10,5) is reversed and starts at (10,5).
        bool reverse = std::fabs(c->end.x - c->start.x) < geo_tol_coarse ? c->end.y < c->start.y
                                                                          : c->end.x < c->start.x;
        if (reverse) prof_chain_reverse(c);
    }
    params->ref_point = c->start;
    params->dir_point = c->end;
    return 0;
}

// The reference point of an extrusion-like profile.
static int reference_point(ProfileSolidParams* params, double min_x, double min_y, int pick_ref,
                           int pick_dir)
{
    // Without a pick the lower left corner of all contours is used. The 10 only sets the direction
    // along x.
    if (!pick_ref) {
        params->ref_point = Pt2{min_x, min_y};
        params->dir_point = Pt2{min_x + 10, min_y};
        return 0;
    }
    for (;;) {
        double x, y, dx, dy;
        int st = sol_host.point_input ? sol_host.point_input(msg_text(MSG(3677)), 0, 0, 0, &x, &y)
                                      : SOL_INPUT_BREAK;
        if (st != SOL_INPUT_POINT) return -1;
        params->ref_point = Pt2{x, y};
        params->dir_point = Pt2{x + 10, y};
        if (!pick_dir) return 0;
        st = sol_host.point_input(msg_text(MSG(3595)), 1, x, y, &dx, &dy);
        // Back at the direction asks for the reference point again.
        if (st == SOL_INPUT_BACK) continue;
        if (st != SOL_INPUT_POINT) return -1;
        params->dir_point = Pt2{dx, dy};
        return 0;
    }
}

// Frees the whole list and returns -1, so callers can leave with one statement. Error 0 or -1, as
// when the user left, shows no message.
static int fail(ContourChain* head, int error)
{
    prof_chains_free(head);
    if (error > 0) sol_message(prof_error_message(error), 0);
    return -1;
}

int prof_chain_elements(int kind, const ChainElement* elems, int n, int* out_count,
                        ContourChain** out_chains, ProfileSolidParams* params, int pick_ref,
                        int pick_dir, int interactive)
{
    *out_count = 0;
    *out_chains = nullptr;
    // On success the caller receives this list and has to free it with prof_chains_free. On
    // failure out_chains stays null and the count 0.
    ContourChain* head = chain_up(elems, n);
    if (!head) return -1;
    join_open(head);
    int count = 0;
    bool open_before = false;
    double min_x = 1e38, min_y = 1e38;
    for (ContourChain* c = head->next; c; c = c->next, count++) {
        // count is the number of contours before this one. Kind 1 takes a single contour; 2, 4, 5
        // and 6 need closed ones; 3 and 7 accept an open contour only when it is alone; 4, 5 and 7
        // take at most two.
        if (kind == 1 && count >= 1) return fail(head, PROF_ERR_CONTOURS);
        if ((kind == 2 || kind == 4 || kind == 5 || kind == 6) && !c->closed) return fail(head, PROF_ERR_OPEN);
        if ((kind == 3 || kind == 7) && count >= 1 && (!c->closed || open_before))
            return fail(head, PROF_ERR_OPEN_MANY);
        if ((kind == 4 || kind == 5 || kind == 7) && count >= 2) return fail(head, PROF_ERR_THREE);
        // Must come before the corner is taken, because it makes the polygons.
        int e = prof_chain_check(c);
        if (e) return fail(head, e);
        prof_chain_min_corner(&min_x, &min_y, c);
        if (!c->closed) open_before = true;
    }
    if (count == 0) return fail(head, 0);
    bool revolution = kind == 1 || kind == 3 || kind == 7;
    bool first_closed = head->next->closed;
    // Only a closed contour of a revolution needs a separate axis; an open one gives its own
    // through its ends. Without interaction the axis already in params is used.
    int mode = revolution && first_closed ? (interactive ? 2 : 1) : 0;
    int e = prof_contours_arrange(params, head, count, mode);
    if (e) return fail(head, e);
    if (interactive && (kind == 2 || kind == 4 || kind == 5 || kind == 6) &&
        reference_point(params, min_x, min_y, pick_ref, pick_dir) != 0)
        return fail(head, 0);
    if (kind == 5) {
        ContourChain* first = head->next;
        e = transition_shape(first, nullptr);
        if (!e && first->next) e = transition_shape(first->next, first);
        if (e) return fail(head, e);
    }
    // An open contour of these kinds is alone in the list, so head->next is still the one tested
    // above.
    if (revolution && !first_closed && open_axis(head->next, params, pick_ref, interactive) != 0)
        return fail(head, 0);
    *out_count = count;
    *out_chains = head;
    return 0;
}

// Writes the chains as a list of elements and a block of words. Word 0 is the number of contours;
// each contour follows with its closed mark, element count, first element id and one flag word per
// element. Contours of 4 and 1 elements fill words 1 to 7 and 8 to 11, with first ids 1 and 5.
void prof_contours_from_chains(const ContourChain* head, ProfileElement** out_elements,
                               int32_t** out_contours, int32_t* out_words)
{
    int nc = 0, ne = 0;
    for (const ContourChain* c = head ? head->next : nullptr; c; c = c->next) {
        nc++;
        ne += chain_elements(c);
    }
    int32_t words = prof_contour_words(nc, ne);
    int32_t* w = (int32_t*)calloc((size_t)words, sizeof(int32_t));
    ProfileElement* list = nullptr;
    *out_elements = nullptr;
    *out_contours = w;
    *out_words = w ? words : 0;
    if (!w) return;
    w[0] = nc;
    int pos = 1, made = 0, ci = 0;
    for (const ContourChain* c = head->next; c; c = c->next, ci++) {
        w[pos] = c->closed ? 1 : 0;
        w[pos + 1] = chain_elements(c);
        w[pos + 2] = made + 1;
        int at = pos + 3;
        // The first contour counts as outer and should run counterclockwise, the others clockwise.
        // A contour running the other way is not turned; its elements get the reverse flag.
        int orient = ci == 0 ? (c->clockwise ? PROF_FLAG_REVERSE : 0) : (c->clockwise ? 0 : PROF_FLAG_REVERSE);
        for (const ChainElement* e = c->first->next; e != c->last; e = e->next) {
            ProfileElement* p = (ProfileElement*)calloc(1, sizeof(ProfileElement));
            if (!p) break;
            p->id = ++made;
            int32_t flag = orient;
            if (e->kind == 2) {
                p->kind = PROF_POLYLINE;
                p->n_points = 2;
                p->points = (Pt2*)malloc(2 * sizeof(Pt2));
                if (p->points) {
                    p->points[0] = Pt2{e->geom[0], e->geom[1]};
                    p->points[1] = Pt2{e->geom[2], e->geom[3]};
                }
            } else {
                p->kind = PROF_ARC;
                p->arc = (ArcGeom*)malloc(sizeof(ArcGeom));
                if (p->arc) {
                    *p->arc = ArcGeom{e->geom[0], e->geom[1], e->geom[2], e->geom[3], e->geom[4]};
                    // A stored arc has a positive radius, so the turn moves into a flag: radius -5
                    // from 90 to 0 is written as radius 5 from 0 to 90 with PROF_FLAG_ARC_FLIPPED.
                    if (p->arc->r < 0) {
                        p->arc->r = -p->arc->r;
                        std::swap(p->arc->a0, p->arc->a1);
                        flag |= PROF_FLAG_ARC_FLIPPED;
                    }
                }
            }
            // Each element goes in front, so the finished list runs from the highest id down to 1;
            // find elements by id, not by position.
            p->next = list;
            list = p;
            w[at++] = flag;
        }
        pos = at;
    }
    *out_elements = list;
}
