// Intersection chains: the kept segments get vertices of the result, the
// vertices go into the loops of the faces whose edges they lie on, faces
// that must take a vertex without being cut get cut notes, and the segments
// are joined end to end into chains.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solidops/kernel/bool_kernel.h"

static double dist(const Point3D& a, const Point3D& b)
{
    return sol_vec_length(a.x - b.x, a.y - b.y, a.z - b.z);
}

void bool_reverse_segment(IsectSegment* s)
{
    int32_t v = s->start_vertex;
    s->start_vertex = s->end_vertex;
    s->end_vertex = v;
    Point3D p = s->start;
    s->start = s->end;
    s->end = p;
    for (int k = 0; k < 2; k++) {
        uint8_t b = s->known[k];
        s->known[k] = s->known[2 + k];
        s->known[2 + k] = b;
        LoopVertex* l = s->lv[k];
        s->lv[k] = s->lv[2 + k];
        s->lv[2 + k] = l;
        uint8_t e = s->end_kind[k];
        s->end_kind[k] = s->end_kind[2 + k];
        s->end_kind[2 + k] = e;
    }
}

// The segments of a chain in order (a ring ends where it began).
template <class F> static void each_segment(IsectChain* c, F f)
{
    IsectSegment* s = c->first;
    while (s) {
        IsectSegment* n = s->next;
        f(s);
        if (s == c->last || n == c->first) break;
        s = n;
    }
}

void bool_reverse_chain(IsectChain* c)
{
    IsectSegment* first = c->first;
    IsectSegment* last = c->last;
    each_segment(c, [](IsectSegment* s) {
        bool_reverse_segment(s);
        IsectSegment* t = s->next;
        s->next = s->prev;
        s->prev = t;
    });
    c->first = last;
    c->last = first;
    if (!c->closed) {
        c->first->prev = nullptr;
        c->last->next = nullptr;
    }
}

void bool_chains_free(IsectChain* head)
{
    IsectChain* c = head->next;
    while (c) {
        IsectChain* n = c->next;
        each_segment(c, [](IsectSegment* s) {
            free(s->entries);
            free(s);
        });
        free(c);
        c = n;
    }
    head->next = nullptr;
}

namespace {

// Items by where they lie, in cells of four point tolerances: the points
// within the tolerance of a point lie in at most two cells each way.  The
// cells are found by a hash of their place in a table of open addressing;
// two cells of one hash share their items, which only adds candidates that
// the caller's own distance test turns away.
template <class T> class PointCells {
public:
    explicit PointCells(double tol) : cell_(4 * tol) {}
    void add(const Point3D& p, const T& item)
    {
        if (2 * (items_.size() + 1) > keys_.size()) grow();
        const size_t at = slot(key(cell_of(p.x), cell_of(p.y), cell_of(p.z)));
        items_.push_back({item, heads_[at]});
        heads_[at] = (int32_t)items_.size() - 1;
    }
    bool empty() const { return items_.empty(); }
    // f(item) for the items of the cells that can hold a point within tol
    // of p, until f returns false.
    template <class F> void near(const Point3D& p, double tol, F f) const
    {
        if (items_.empty()) return;
        const int64_t x0 = cell_of(p.x - tol), x1 = cell_of(p.x + tol), y0 = cell_of(p.y - tol), y1 = cell_of(p.y + tol);
        const int64_t z0 = cell_of(p.z - tol), z1 = cell_of(p.z + tol);
        for (int64_t x = x0; x <= x1; x++)
            for (int64_t y = y0; y <= y1; y++)
                for (int64_t z = z0; z <= z1; z++) {
                    const uint64_t k = key(x, y, z);
                    const size_t at = probe(k);
                    for (int32_t i = keys_[at] == k ? heads_[at] : -1; i >= 0; i = items_[(size_t)i].second)
                        if (!f(items_[(size_t)i].first)) return;
                }
    }

private:
    static constexpr uint64_t kEmpty = ~(uint64_t)0;
    int64_t cell_of(double v) const { return (int64_t)std::floor(v / cell_); }
    static uint64_t key(int64_t x, int64_t y, int64_t z)
    {
        uint64_t h = (uint64_t)x * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t)y * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= (uint64_t)z * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        h ^= h >> 29;
        return h == kEmpty ? h - 1 : h;
    }
    // The slot that holds cell key k, or the empty one where it would go.
    size_t probe(uint64_t k) const
    {
        size_t at = (size_t)(k >> 32) & (keys_.size() - 1);
        while (keys_[at] != k && keys_[at] != kEmpty) at = (at + 1) & (keys_.size() - 1);
        return at;
    }
    // The slot of cell key k, made when it is new.
    size_t slot(uint64_t k)
    {
        const size_t at = probe(k);
        if (keys_[at] == kEmpty) {
            keys_[at] = k;
            heads_[at] = -1;
        }
        return at;
    }
    void grow()
    {
        std::vector<uint64_t> keys(std::move(keys_));
        std::vector<int32_t> heads(std::move(heads_));
        keys_.assign(std::max<size_t>(64, 2 * keys.size()), kEmpty);
        heads_.assign(keys_.size(), -1);
        for (size_t i = 0; i < keys.size(); i++)
            if (keys[i] != kEmpty) heads_[slot(keys[i])] = heads[i];
    }
    double cell_;
    std::vector<uint64_t> keys_;
    std::vector<int32_t> heads_;
    std::vector<std::pair<T, int32_t>> items_;   // an item and the next of its cell
};

// The ends of the segments already chained: what a chain passes through is
// found near the point instead of along every chain.
class ChainedEnds {
public:
    explicit ChainedEnds(double tol) : cells_(tol) {}
    void add(IsectSegment* s, const Point3D* vx)
    {
        if (s->start_vertex >= 0) cells_.add(vx[s->start_vertex], s);
        if (s->end_vertex >= 0 && s->end_vertex != s->start_vertex) cells_.add(vx[s->end_vertex], s);
    }
    // The vertex of a chained segment's end within tol of p: -1 when there
    // is none, -2 when ends of more than one vertex are (the caller then
    // takes the first along the chains).
    int32_t find(const Point3D& p, double tol, const Point3D* vx) const
    {
        int32_t found = -1;
        cells_.near(p, tol, [&](const IsectSegment* s) {
            for (int32_t v : {s->start_vertex, s->end_vertex}) {
                if (v < 0 || v == found || !(dist(vx[v], p) < tol)) continue;
                if (found >= 0) {
                    found = -2;
                    return false;
                }
                found = v;
            }
            return true;
        });
        return found;
    }

private:
    PointCells<const IsectSegment*> cells_;
};

// The vertices the segments still to be chained carry at their ends, each
// under its place in the search order: the crossing segments in list order,
// then the contact segments, a segment's start before its end.  The first
// of them within the tolerance after a given place is found near the point
// instead of along the lists.
class WaitingEnds {
public:
    WaitingEnds(double tol, IsectSegment* segs, IsectSegment* contacts, const Point3D* vx) : cells_(tol)
    {
        int64_t at = 0;
        for (IsectSegment* head : {segs, contacts})
            for (IsectSegment* s = head->next; s; s = s->next, at++) {
                if (s->start_vertex >= 0) cells_.add(vx[s->start_vertex], Entry{2 * at, s->start_vertex});
                if (s->end_vertex >= 0) cells_.add(vx[s->end_vertex], Entry{2 * at + 1, s->end_vertex});
            }
    }
    // The vertex of the first end within tol of p whose place is past
    // the segment at place `after`; -1 when none is.
    int32_t find(const Point3D& p, double tol, const Point3D* vx, int64_t after) const
    {
        int64_t best = INT64_MAX;
        int32_t found = -1;
        cells_.near(p, tol, [&](const Entry& e) {
            if (e.place > 2 * after + 1 && e.place < best && dist(vx[e.vertex], p) < tol) {
                best = e.place;
                found = e.vertex;
            }
            return true;
        });
        return found;
    }

private:
    struct Entry {
        int64_t place;
        int32_t vertex;
    };
    PointCells<Entry> cells_;
};

}  // namespace

static int find_chain_end(int32_t* vertex, IsectChain** chain, int* type, const Point3D& p,
                          IsectChain* chains, SolidRecord* root, const WaitingEnds* waiting_ends, int64_t place,
                          const ChainedEnds* ends)
{
    *chain = nullptr;
    *type = 0;
    const Point3D* vx = root->vertices;
    if (*vertex >= 0) {
        for (IsectChain* c = chains->next; c; c = c->next)
            if (!c->closed && c->first->start_vertex == *vertex) {
                *chain = c;
                *type = 1;
                return 0;
            }
        for (IsectChain* c = chains->next; c; c = c->next)
            if (!c->closed && c->last->end_vertex == *vertex) {
                *chain = c;
                *type = 2;
                return 0;
            }
        return 0;
    }
    double tol = geo_tol_point;
    for (IsectChain* c = chains->next; c; c = c->next)
        if (!c->closed && dist(vx[c->first->start_vertex], p) < tol) {
            *chain = c;
            *type = 1;
            *vertex = c->first->start_vertex;
            return 0;
        }
    for (IsectChain* c = chains->next; c; c = c->next)
        if (!c->closed && dist(vx[c->last->end_vertex], p) < tol) {
            *chain = c;
            *type = 2;
            *vertex = c->last->end_vertex;
            return 0;
        }
    // the ends of the segments after this one in its list, and for a
    // crossing segment those of the contact segments
    const int32_t waiting = waiting_ends->find(p, tol, vx, place);
    if (waiting >= 0) {
        *vertex = waiting;
        return 0;
    }
    // A point that a chain passes through already, not at its ends (two
    // curves touching there: the walls of solids that touch along a line
    // crossed where the line is), is that chain's vertex: a vertex of its
    // own there would keep the faces round the point from meeting at it, so
    // that the way the surfaces close round it hung on which curve was
    // chained first.
    const int32_t nearby = ends ? ends->find(p, tol, vx) : -2;
    if (nearby >= 0) *vertex = nearby;
    if (nearby != -2) return 0;
    for (IsectChain* c = chains->next; c && *vertex < 0; c = c->next)
        each_segment(c, [&](IsectSegment* s) {
            if (*vertex < 0 && dist(vx[s->start_vertex], p) < tol) *vertex = s->start_vertex;
            if (*vertex < 0 && dist(vx[s->end_vertex], p) < tol) *vertex = s->end_vertex;
        });
    return 0;
}

static IsectChain* chain_new(IsectChain* head, IsectSegment* s)
{
    IsectChain* c = (IsectChain*)calloc(1, sizeof(IsectChain));
    if (!c) return nullptr;
    c->first = c->last = s;
    s->next = s->prev = nullptr;
    c->next = head->next;
    c->prev = head;
    if (head->next) head->next->prev = c;
    head->next = c;
    return c;
}

static void append_tail(IsectChain* c, IsectSegment* s)
{
    s->prev = c->last;
    s->next = nullptr;
    c->last->next = s;
    c->last = s;
}

static void put_head(IsectChain* c, IsectSegment* s)
{
    s->next = c->first;
    s->prev = nullptr;
    c->first->prev = s;
    c->first = s;
}

static void link_segment(IsectChain* head, IsectChain* cs, IsectChain* ce, int s, int e, IsectSegment* g)
{
    if (!cs) s = 0;
    if (!ce) e = 0;
    if (s == 0 && e == 0) {
        chain_new(head, g);
        return;
    }
    if (e == 0) {
        if (s == 2) append_tail(cs, g);
        else {
            bool_reverse_segment(g);
            put_head(cs, g);
        }
        return;
    }
    if (s == 0) {
        if (e == 1) put_head(ce, g);
        else {
            bool_reverse_segment(g);
            append_tail(ce, g);
        }
        return;
    }
    if (cs == ce) {
        if (s == 1 || e == 2) bool_reverse_segment(g);
        g->prev = cs->last;
        g->next = cs->first;
        cs->last->next = g;
        cs->first->prev = g;
        cs->last = g;
        cs->closed = 1;
        return;
    }
    if (s == e) bool_reverse_chain(e == 2 ? ce : cs);
    else if (s == 1 && e == 2) {
        bool_reverse_chain(cs);
        bool_reverse_chain(ce);
    }
    append_tail(cs, g);
    g->next = ce->first;
    ce->first->prev = g;
    cs->last = ce->last;
    ce->prev->next = ce->next;
    if (ce->next) ce->next->prev = ce->prev;
    free(ce);
}

void bool_note_face_cut(int side, int32_t a, int32_t b, int32_t v, WorkFace* face, SolidRecord* root,
                        BoolFaceSet* set)
{
    MeshFace* m = nullptr;
    if (bool_face_of_edge(side, face->mesh, a, b, &m, root) != 0) return;
    WorkFace* w = bool_find_work_face(set, m);
    if (!w) return;
    CutNote* n = (CutNote*)realloc(w->notes, sizeof(CutNote) * (size_t)(w->n_notes + 1));
    if (!n) return;
    w->notes = n;
    n[w->n_notes++] = CutNote{a, b, v};
    w->status |= WS_NOTES;
}

static int32_t far_end(const Point3D& p, const Point3D* vx, IsectChain* chains, WorkFace* face, int side)
{
    for (IsectChain* c = chains->next; c; c = c->next) {
        int32_t found = -1;
        bool done = false;
        each_segment(c, [&](IsectSegment* s) {
            if (done || s->face[side] != face) return;
            if (s->start_vertex >= 0 && dist(vx[s->start_vertex], p) < sol_tol_dist) {
                s->known[side] = 1;
                found = s->end_vertex;
                done = true;
            } else if (s->end_vertex >= 0 && dist(vx[s->end_vertex], p) < sol_tol_dist) {
                s->known[2 + side] = 1;
                found = s->start_vertex;
                done = true;
            }
        });
        if (done) return found;
    }
    return -1;
}

static void insert_after(LoopVertex* at, LoopVertex* n)
{
    n->prev = at;
    n->next = at->next;
    at->next->prev = n;
    at->next = n;
}

static void insert_loop_vertex(LoopVertex** slot, int32_t* vertex, int32_t other, SolidRecord* root,
                               IsectChain* chains, uint8_t* known, WorkFace* face, int side, BoolFaceSet* set)
{
    LoopVertex* l = *slot;
    if (!l) return;
    LoopVertex* n = (LoopVertex*)calloc(1, sizeof(LoopVertex));
    if (!n) return;
    n->vertex = *vertex;
    n->edge_tag = l->edge_tag;
    n->vertex_byte = l->vertex_byte;
    n->flags = (uint8_t)(LV_INSERTED | (l->flags & LV_OUTER));
    const Point3D* vx = root->vertices;
    const Point3D& np = vx[*vertex];
    if (l->next->flags & LV_INSERTED) {
        double dl = dist(vx[l->vertex], np);
        LoopVertex* i = l->next;
        for (;;) {
            double di = dist(vx[l->vertex], vx[i->vertex]);
            if (fabs(dl - di) <= geo_tol_point) {
                LoopVertex* o = l;
                while (o->flags & LV_INSERTED) o = o->prev;
                LoopVertex* q = o->next;
                while (q->flags & LV_INSERTED) q = q->next;
                int32_t fe = far_end(vx[i->vertex], vx, chains, face, side);
                double a_other = 0.0, a_this = 0.0;
                if (fe >= 0) sol_vec_angle_at(&vx[o->vertex], &vx[i->vertex], &vx[fe], &a_other);
                if (other >= 0) sol_vec_angle_at(&vx[o->vertex], &vx[i->vertex], &vx[other], &a_this);
                *vertex = i->vertex;
                if (a_other >= a_this) insert_after(i->prev, n);
                else insert_after(i, n);
                *known = 1;
                *slot = n;
                bool_note_face_cut(side, o->vertex, q->vertex, i->vertex, face, root, set);
                return;
            }
            if (dl < di) {
                insert_after(i->prev, n);
                *slot = n;
                return;
            }
            if (!(i->next->flags & LV_INSERTED)) {
                insert_after(i, n);
                *slot = n;
                return;
            }
            i = i->next;
        }
    }
    insert_after(l, n);
    *slot = n;
}

static void contact_notes(IsectSegment* g, BoolFaceSet* a, BoolFaceSet* b, SolidRecord* root)
{
    BoolFaceSet* sets[2] = {a, b};
    for (int i = 0; i < 2; i++) {
        if (g->cuts[i]) continue;
        int32_t first = g->touch[i], second = g->touch[2 + i];
        for (int end = 0; end < 2; end++) {
            if (g->end_kind[2 * end + i] & 4) continue;
            int32_t v = end == 0 ? g->start_vertex : g->end_vertex;
            WorkFace* take = nullptr;
            for (int k = 0; k < g->n_entries && !take; k++)
                if (g->entries[k].face[i] != g->face[i]) take = g->entries[k].face[i];
            for (int k = 0; k < g->n_entries && !take; k++) {
                MeshFace* adj = g->entries[k].ctx[i].adjacent;
                if (adj && g->face[i] && adj != g->face[i]->mesh) take = bool_find_work_face(sets[i], adj);
            }
            if (!take) continue;
            CutNote* n = (CutNote*)realloc(take->notes, sizeof(CutNote) * (size_t)(take->n_notes + 1));
            if (!n) continue;
            take->notes = n;
            n[take->n_notes++] = CutNote{first, second, v};
            take->status |= WS_NOTES;
        }
    }
    (void)root;
}

static void unlink_segment(IsectSegment* s)
{
    if (s->prev) s->prev->next = s->next;
    if (s->next) s->next->prev = s->prev;
    s->next = s->prev = nullptr;
}

// An end that the events put on a face edge but that lies on an end of that
// edge (the other operand's face meets the corner exactly, its own pair
// never saw the corner as a vertex) takes the corner's vertex, and is an end
// at that vertex of the face: a new vertex there would leave the result open
// between the two, and a curve touching the face's boundary there is a
// pinch point.
static void snap_to_corner(IsectSegment* g, int at_end, const Point3D* p, int32_t* vertex, const Point3D* vx)
{
    for (int side = 0; side < 2; side++) {
        int k = (at_end ? 2 : 0) + side;
        LoopVertex* l = g->lv[k];
        if (!(g->end_kind[k] & 2) || !l) continue;
        // the edge's two ends and the vertices put onto it already
        for (LoopVertex* c = l;; c = c->next) {
            const Point3D& q = vx[c->vertex];
            double dx = q.x - p->x, dy = q.y - p->y, dz = q.z - p->z;
            bool here = std::sqrt(dx * dx + dy * dy + dz * dz) < geo_tol_point;
            if (c->flags & LV_INSERTED) {
                // another curve's vertex on this edge: the insertion orders the two
                if (here && *vertex < 0) *vertex = c->vertex;
            } else if (*vertex >= 0 ? c->vertex == *vertex : here) {
                *vertex = c->vertex;
                g->lv[k] = c;
                g->end_kind[k] = (uint8_t)((g->end_kind[k] & ~2) | 4);
                break;
            }
            if (c != l && !(c->flags & LV_INSERTED)) break;
            if (c->next == l) break;
        }
    }
}

// A vertex of the first operand that an event pair merged into the
// second's: the second's.  An event that met no partner at that point (one
// of a doubled pair) still carries the first's, which would otherwise go
// into the second operand's faces, where the merge never reaches.
static int32_t merged_vertex(const SolidRecord* root, int32_t v)
{
    if (v < 0 || !(root->vertex_marks[v] & BV_MERGED_AWAY)) return v;
    for (int m = 0; m < bool_map_count((SolidRecord*)root); m++)
        if (root->bool_pairs[2 * m] == v) return root->bool_pairs[2 * m + 1];
    return v;
}

void bool_chain_segments(int kind, SolidRecord* root, IsectChain* chains, IsectSegment* segs,
                         IsectSegment* contacts, BoolFaceSet* a, BoolFaceSet* b)
{
    for (IsectSegment* r = contacts->next; r; r = r->next) {
        int code = bool_classify_contact(kind, r, a, b, root);
        if (bool_last_phase.n_codes < 64) bool_last_phase.codes[bool_last_phase.n_codes++] = code;
        if (code > 0) r->flags |= SG_DISCARDED;
    }
    BoolFaceSet* sets[2] = {a, b};
    IsectSegment* heads[2] = {segs, contacts};
    ChainedEnds ends(geo_tol_point);
    for (IsectChain* c = chains->next; c; c = c->next) each_segment(c, [&](IsectSegment* s) { ends.add(s, root->vertices); });
    const WaitingEnds waiting(geo_tol_point, segs, contacts, root->vertices);
    int64_t place = -1;
    for (int list = 0; list < 2; list++) {
        IsectSegment* head = heads[list];
        while (head->next) {
            IsectSegment* g = head->next;
            place++;
            if (!g->cut_plane[0] && g->face[1]) g->cut_plane[0] = &g->face[1]->plane;
            if (!g->cut_plane[1] && g->face[0]) g->cut_plane[1] = &g->face[0]->plane;
            if (g->flags & SG_DISCARDED) {
                unlink_segment(g);
                free(g->entries);
                free(g);
                bool_last_phase.discarded++;
                continue;
            }
            int contact = (g->flags & SG_CONTACT) != 0;
            if (!contact) g->cuts[0] = g->cuts[1] = 1;
            IsectChain *cs = nullptr, *ce = nullptr;
            int ts = 0, te = 0;
            g->start_vertex = merged_vertex(root, g->start_vertex);
            g->end_vertex = merged_vertex(root, g->end_vertex);
            find_chain_end(&g->start_vertex, &cs, &ts, g->start, chains, root, &waiting, place, &ends);
            snap_to_corner(g, 0, &g->start, &g->start_vertex, root->vertices);
            if (g->start_vertex < 0) g->start_vertex = bool_vertex_add(&g->start, root);
            find_chain_end(&g->end_vertex, &ce, &te, g->end, chains, root, &waiting, place, &ends);
            snap_to_corner(g, 1, &g->end, &g->end_vertex, root->vertices);
            if (g->end_vertex < 0) g->end_vertex = bool_vertex_add(&g->end, root);
            if (g->start_vertex < 0 || g->end_vertex < 0) {
                unlink_segment(g);
                free(g->entries);
                free(g);
                continue;
            }
            for (int k = 0; k < 4; k++) {
                if (!(g->end_kind[k] & 2)) continue;
                int side = k & 1;
                int32_t* v = k < 2 ? &g->start_vertex : &g->end_vertex;
                int32_t other = k < 2 ? g->end_vertex : g->start_vertex;
                insert_loop_vertex(&g->lv[k], v, other, root, chains, &g->known[k], g->face[side], side,
                                   sets[side]);
            }
            if (contact) contact_notes(g, a, b, root);
            unlink_segment(g);
            if (contact) bool_last_phase.contact++;
            else bool_last_phase.crossing++;
            link_segment(chains, cs, ce, ts, te, g);
            ends.add(g, root->vertices);
            for (int k = 0; k < 2; k++)
                if (g->face[k]) g->face[k]->status = (uint8_t)(g->face[k]->n_loops > 1 ? 3 : 1);
        }
    }
    segs->next = contacts->next = nullptr;
}
