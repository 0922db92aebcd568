// Cut chains: every closed intersection curve is cut, for each operand, into
// runs of segments on one face, and each run becomes a chain of cut vertices
// on that face, tied to the loop vertices where it meets the face boundary.
// The cut edges get surface records in their owners; a first pass records
// its curves for a repeat pass that leaves some of them out.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model2d/geo_kernel.h"
#include "solidops/kernel/bool_kernel.h"

static double dist(const Point3D& a, const Point3D& b)
{
    return sol_vec_length(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The segments of a ring in order, with their predecessors.
static std::size_t ring_segments(IsectChain* c, IsectSegment** out, std::size_t room)
{
    std::size_t n = 0;
    IsectSegment* s = c->first;
    while (s) {
        if (out && n < room) out[n] = s;
        n++;
        if (s == c->last) break;
        s = s->next;
    }
    return n;
}

static void chain_free(IsectChain* c)
{
    IsectChain head{};
    head.next = c;
    c->next = nullptr;
    bool_chains_free(&head);
}

static void chain_unlink(IsectChain* c)
{
    if (c->prev) c->prev->next = c->next;
    if (c->next) c->next->prev = c->prev;
    c->next = c->prev = nullptr;
}

void bool_cut_chains_free(WorkFace* face)
{
    CutChain* c = face->cut_chains;
    while (c) {
        CutChain* n = c->next;
        CutVertex* v = c->first;
        while (v) {
            CutVertex* w = v->next;
            free(v);
            v = w;
        }
        free(c);
        c = n;
    }
    face->cut_chains = nullptr;
}

// The distance of p from the line through a and b.
static double off_edge(const Point3D& p, const Point3D& a, const Point3D& b)
{
    const double l = dist(a, b);
    if (l == 0) return dist(p, a);
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double px = p.x - a.x, py = p.y - a.y, pz = p.z - a.z;
    return sol_vec_length(py * uz - pz * uy, pz * ux - px * uz, px * uy - py * ux) / l;
}

LoopVertex* bool_chain_loop_vertex(int32_t vertex, WorkFace* face, SolidRecord* root)
{
    if (!face) return nullptr;
    for (int l = 0; l < face->n_loops; l++) {
        LoopVertex* first = face->loops[l];
        if (!first) continue;
        LoopVertex* v = first;
        do {
            if (v->vertex == vertex) return v;
            v = v->next;
        } while (v != first);
    }
    const Point3D* vx = root->vertices;
    const Point3D& p = vx[vertex];
    double tol = geo_tol_point;
    for (int l = 0; l < face->n_loops; l++) {
        LoopVertex* first = face->loops[l];
        if (!first) continue;
        LoopVertex* a = first;
        do {
            LoopVertex* b = a->next;
            const Point3D& pa = vx[a->vertex];
            const Point3D& pb = vx[b->vertex];
            if (dist(p, pa) < tol) return a;
            if (dist(p, pb) < tol) return b;
            // Near an edge's end the sum of distances grows only with the
            // square of the point's distance from the edge, so a point that
            // lies well off the edge there passes it: the point must also lie
            // within the tolerance of the edge's line.
            if (fabs(dist(p, pa) + dist(p, pb) - dist(pa, pb)) < tol && off_edge(p, pa, pb) < tol) {
                LoopVertex* n = (LoopVertex*)calloc(1, sizeof(LoopVertex));
                if (!n) return nullptr;
                n->vertex = vertex;
                n->edge_tag = a->edge_tag;
                n->vertex_byte = a->vertex_byte;
                n->flags = (uint8_t)(LV_INSERTED | LV_END_EDGE | (l == 0 ? LV_OUTER : 0));
                n->prev = a;
                n->next = b;
                a->next = n;
                b->prev = n;
                return n;
            }
            a = b;
        } while (a != first);
    }
    return nullptr;
}

// The loop vertex neighbour of l away from it in one direction, past the
// copies of l made for pinch points.
static const LoopVertex* ring_neighbour(const LoopVertex* l, int forward)
{
    const LoopVertex* x = forward ? l->next : l->prev;
    while (x != l && x->vertex == l->vertex) x = forward ? x->next : x->prev;
    return x;
}

int bool_pinch_side(const IsectSegment* s, const IsectSegment* prev, const LoopVertex* l,
                    const Point3D* vx)
{
    const Point3D& j = vx[s->start_vertex];
    const Point3D& e = vx[s->end_vertex];
    const Point3D& n = vx[ring_neighbour(l, 1)->vertex];
    const Point3D& r = vx[ring_neighbour(l, 0)->vertex];
    const Point3D& q = vx[prev->start_vertex];
    double a1, a2;
    if (sol_vec_angle(e.x - j.x, e.y - j.y, e.z - j.z, n.x - j.x, n.y - j.y, n.z - j.z, &a1) != 0) return 1;
    if (sol_vec_angle(e.x - j.x, e.y - j.y, e.z - j.z, r.x - j.x, r.y - j.y, r.z - j.z, &a2) != 0) return 1;
    if (fabs(a1 - a2) >= 0.001) return a1 >= a2 ? 0 : 1;
    double b1, b2;
    int ok1 = sol_vec_angle(q.x - j.x, q.y - j.y, q.z - j.z, n.x - j.x, n.y - j.y, n.z - j.z, &b1) == 0;
    int ok2 = sol_vec_angle(q.x - j.x, q.y - j.y, q.z - j.z, r.x - j.x, r.y - j.y, r.z - j.z, &b2) == 0;
    return (ok1 && ok2 && b1 < b2) ? 0 : 1;
}

void bool_record_chains(IsectChain* chains, SolidRecord* root)
{
    if (!root->bool_loops) {
        root->bool_loops = (BoolLoop*)calloc(1, sizeof(BoolLoop));
        if (!root->bool_loops) return;
    }
    BoolLoop* tail = root->bool_loops;
    while (tail->next) tail = tail->next;
    for (IsectChain* c = chains->next; c; c = c->next) {
        std::size_t n = ring_segments(c, nullptr, 0);
        BoolLoop* r = (BoolLoop*)calloc(1, sizeof(BoolLoop));
        if (!r) return;
        r->vertices = (int32_t*)malloc(sizeof(int32_t) * (n ? n : 1));
        if (!r->vertices) {
            free(r);
            return;
        }
        r->count = (int16_t)n;
        std::size_t i = 0;
        IsectSegment* s = c->first;
        while (s && i < n) {
            r->vertices[i++] = s->start_vertex;
            s = s->next;
        }
        tail->next = r;
        tail = r;
    }
}

static int16_t surface_add(SolidRecord* owner)
{
    int32_t* s = (int32_t*)realloc(owner->surfaces, sizeof(int32_t) * (size_t)(owner->surface_count + 1));
    if (!s) return 0;
    owner->surfaces = s;
    s[owner->surface_count++] = mesh_surface_record(2, 0);
    return (int16_t)owner->surface_count;
}

static CutVertex* cut_vertex_add(CutChain* c, int32_t vertex)
{
    CutVertex* v = (CutVertex*)calloc(1, sizeof(CutVertex));
    if (!v) return nullptr;
    v->vertex = vertex;
    v->prev = c->last;
    if (c->last) c->last->next = v;
    else c->first = v;
    c->last = v;
    return v;
}

static void tie(CutVertex* cv, LoopVertex* lv, uint8_t end_kind)
{
    cv->lv = lv;
    if (!lv) return;
    lv->cut = cv;
    lv->flags |= (uint8_t)(LV_CHAIN_END | (end_kind & (LV_END_EDGE | LV_END_VERTEX)));
}

// A copy of loop vertex l put right after it in its ring; null when out of
// memory.
static LoopVertex* copy_after(LoopVertex* l)
{
    LoopVertex* c = (LoopVertex*)malloc(sizeof(LoopVertex));
    if (!c) return nullptr;
    *c = *l;
    c->prev = l;
    c->next = l->next;
    l->next->prev = c;
    l->next = c;
    return c;
}

static void pinch_points(IsectSegment** seg, std::size_t n, SolidRecord* root)
{
    LoopVertex* last_copy = nullptr;
    for (std::size_t i = 0; i < n; i++) {
        IsectSegment* s = seg[i];
        IsectSegment* p = seg[(i + n - 1) % n];
        for (int j = 0; j < 2; j++) {
            if (p->face[j] != s->face[j] || !p->cuts[j] || !s->cuts[j]) continue;
            LoopVertex* l = s->lv[j];
            // Both at the vertex, or one put there by a crossing of the other
            // on the same edge: one loop vertex for two chain ends.
            int pinch = l && (s->end_kind[j] & 4) && (p->end_kind[2 + j] & 4) && p->lv[2 + j] == l;
            if (!pinch) {
                uint8_t m = root->vertex_marks[s->start_vertex];
                if (!(m & (BV_MERGED_INTO | BV_MERGED_AWAY))) continue;
                if (!s->lv[j]) s->lv[j] = last_copy;
                if (!p->lv[2 + j]) p->lv[2 + j] = s->lv[j];
                if (!s->lv[j] && !p->lv[2 + j]) {
                    LoopVertex* f = bool_chain_loop_vertex(s->start_vertex, s->face[j], root);
                    s->lv[j] = p->lv[2 + j] = f;
                }
                if (!s->lv[j] || s->lv[j] != p->lv[2 + j]) continue;
                l = s->lv[j];
                s->end_kind[j] |= 4;
                p->end_kind[2 + j] |= 4;
            }
            s->known[j] = p->known[2 + j] = 1;
            LoopVertex* c = copy_after(l);
            if (!c) continue;
            last_copy = c;
            if (bool_pinch_side(s, p, l, root->vertices) == 0) {
                p->lv[2 + j] = c;
                s->lv[j] = l;
            } else s->lv[j] = c;
        }
    }
}

// The loop vertex of a chain end that the events did not give (the curve
// passes from face to face through a corner that this face's own pair never
// met): the face's vertex there, or one put onto the edge it lies on.
static void end_loop_vertex(LoopVertex** slot, uint8_t* end_kind, int32_t vertex, WorkFace* f, SolidRecord* root)
{
    if (*slot) return;
    *slot = bool_chain_loop_vertex(vertex, f, root);
    if (*slot) *end_kind |= (uint8_t)(((*slot)->flags & LV_INSERTED) ? LV_END_EDGE : LV_END_VERTEX);
}

static void cut_chains_of_side(int j, IsectSegment** seg, std::size_t n, SolidRecord* root)
{
    std::size_t start = 0;
    int found = 0;
    for (std::size_t i = 0; i < n && !found; i++) {
        IsectSegment* s = seg[i];
        IsectSegment* p = seg[(i + n - 1) % n];
        if (s->face[j] != p->face[j] || s->lv[j]) {
            start = i;
            found = 1;
        }
    }
    CutChain* chain = nullptr;
    int any_end = 0, along = 0, not_along = 0;
    for (std::size_t k = 0; k < n; k++) {
        IsectSegment* s = seg[(start + k) % n];
        IsectSegment* nx = seg[(start + k + 1) % n];
        WorkFace* f = s->face[j];
        if (!f) continue;
        if (!chain) {
            chain = (CutChain*)calloc(1, sizeof(CutChain));
            if (!chain) return;
            chain->next = f->cut_chains;
            if (f->cut_chains) f->cut_chains->prev = chain;
            f->cut_chains = chain;
            along = not_along = 0;
            if (found) end_loop_vertex(&s->lv[j], &s->end_kind[j], s->start_vertex, f, root);
        }
        CutVertex* v = cut_vertex_add(chain, s->start_vertex);
        if (!v) return;
        v->edge_tag = s->surface[j];
        v->plane = s->cut_plane[j];
        v->vertex_byte = (uint8_t)((j == 0 || (s->flags & SG_CONTACT)) ? 0x89 : 0x88);
        if (s->along[j]) v->flags |= CV_ALONG;
        if (s->along[j]) along = 1;
        else not_along = 1;
        if (s->flags & SG_DIRECTION) {
            v->direction = s->direction;
            v->dir_flags = 1;
        }
        tie(v, s->lv[j], s->end_kind[j]);
        if (v == chain->first) v->flags |= CV_END;
        if (s->face[j] != nx->face[j] || s->lv[2 + j] || nx->lv[j]) {
            end_loop_vertex(&s->lv[2 + j], &s->end_kind[2 + j], s->end_vertex, f, root);
            CutVertex* e = cut_vertex_add(chain, s->end_vertex);
            if (!e) return;
            e->flags = CV_END | CV_LAST;
            e->plane = s->cut_plane[j];
            e->vertex_byte = v->vertex_byte;
            tie(e, s->lv[2 + j], s->end_kind[2 + j]);
            if (along) chain->flags |= CC_ALONG | (not_along ? CC_MIXED : 0);
            chain = nullptr;
            any_end = 1;
        }
    }
    if (!any_end && chain && chain->first) {
        CutVertex* e = cut_vertex_add(chain, chain->first->vertex);
        if (!e) return;
        e->flags = CV_END | CV_LAST;
        e->lv = chain->first->lv;
        e->plane = chain->last->prev ? chain->last->prev->plane : chain->first->plane;
        e->vertex_byte = chain->first->vertex_byte;
        chain->flags |= CC_CLOSED;
        if (along) chain->flags |= CC_ALONG | (not_along ? CC_MIXED : 0);
        seg[start]->face[j]->status |= WS_COORDS;
    }
}

static void surface_records(int j, IsectSegment** seg, std::size_t n)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; i++)
        if (seg[i]->owner[j] != seg[(i + n - 1) % n]->owner[j]) {
            start = i;
            break;
        }
    int16_t rec = 0;
    for (std::size_t k = 0; k < n; k++) {
        IsectSegment* s = seg[(start + k) % n];
        IsectSegment* p = seg[(start + k + n - 1) % n];
        if ((k == 0 || s->owner[j] != p->owner[j]) && s->owner[j]) rec = surface_add(s->owner[j]);
        s->surface[j] = rec;
    }
}

// The angle at the chain end e between the chain's first stretch and the
// way to point n; 4 (more than any angle) when it cannot be formed.
static double end_angle(const CutVertex* e, const Point3D& n, const Point3D* vx)
{
    const CutVertex* k = (e->flags & CV_LAST) ? e->prev : e->next;
    if (!k) return 4;
    const Point3D &j = vx[e->vertex], &q = vx[k->vertex];
    double a;
    if (sol_vec_angle(q.x - j.x, q.y - j.y, q.z - j.z, n.x - j.x, n.y - j.y, n.z - j.z, &a) != 0) return 4;
    return a;
}

// Ends of different curves at one loop vertex (two curves touching the
// face's boundary at the same point): each end gets a loop vertex of its
// own, in the order in which the chains leave the point, so that a trace
// along the boundary meets them as they lie.
static void share_out_loop_vertices(BoolFaceSet* set, const Point3D* vx)
{
    for (WorkFace* w = set->head; w; w = w->next)
        for (CutChain* ch = w->cut_chains; ch; ch = ch->next) {
            CutVertex* ends[2] = {ch->first, ch->last};
            for (CutVertex* e : ends) {
                LoopVertex* l = e ? e->lv : nullptr;
                if (!l || !l->cut || l->cut == e || (ch->flags & CC_CLOSED)) continue;
                LoopVertex* c = copy_after(l);
                if (!c) continue;
                const Point3D& n = vx[ring_neighbour(l, 1)->vertex];
                if (end_angle(e, n, vx) < end_angle(l->cut, n, vx)) {
                    c->cut = e;
                    e->lv = c;
                } else {
                    c->cut = l->cut;
                    l->cut->lv = c;
                    l->cut = e;
                }
            }
        }
}

int bool_build_cut_chains(int kind, BoolFaceSet* a, BoolFaceSet* b, IsectChain* chains, SolidRecord* root,
                          int* repeat)
{
    if (*repeat == -1) {
        BoolLoop* r = root->bool_loops ? root->bool_loops->next : nullptr;
        for (IsectChain* c = chains->next; c;) {
            IsectChain* nc = c->next;
            if (r && (r->flags & 0x01)) {
                IsectSegment* s = c->first;
                while (s) {
                    root->vertex_marks[s->start_vertex] |= BV_REMOVED;
                    if (s == c->last) break;
                    s = s->next;
                }
                chain_unlink(c);
                chain_free(c);
            }
            if (r) r = r->next;
            c = nc;
        }
        sol_free_bool_loops(root);
        *repeat = 0;
    }
    if (bool_seam_faces(kind, a, b, root, chains)) *repeat = 0;
    int ok = 1, closed = 0;
    std::size_t room = 0;
    IsectSegment** seg = nullptr;
    for (IsectChain* c = chains->next; c;) {
        IsectChain* nc = c->next;
        if (!c->closed) {
            chain_unlink(c);
            chain_free(c);
            ok = 0;
            c = nc;
            continue;
        }
        closed++;
        std::size_t n = ring_segments(c, nullptr, 0);
        if (n > room) {
            room = n * 2;
            IsectSegment** g = (IsectSegment**)realloc(seg, sizeof(IsectSegment*) * room);
            if (!g) {
                free(seg);
                return 0;
            }
            seg = g;
        }
        ring_segments(c, seg, room);
        for (std::size_t i = 0; i < n; i++) {
            IsectSegment* s = seg[i];
            if (!(s->flags & SG_CONTACT)) continue;
            for (int j = 0; j < 2; j++) {
                if (!s->lv[j]) s->lv[j] = bool_chain_loop_vertex(s->start_vertex, s->face[j], root);
                if (!s->lv[2 + j]) s->lv[2 + j] = bool_chain_loop_vertex(s->end_vertex, s->face[j], root);
                root->vertex_marks[s->start_vertex] |= BV_ON_CUT;
                root->vertex_marks[s->end_vertex] |= BV_ON_CUT;
                LoopVertex* x = s->lv[j];
                LoopVertex* y = s->lv[2 + j];
                if (x && y && (x->next == y || y->next == x)) s->along[j] = 1;
            }
        }
        pinch_points(seg, n, root);
        for (int j = 0; j < 2; j++) surface_records(j, seg, n);
        for (int j = 0; j < 2; j++) cut_chains_of_side(j, seg, n, root);
        c = nc;
    }
    free(seg);
    share_out_loop_vertices(a, root->vertices);
    share_out_loop_vertices(b, root->vertices);
    if (closed == 1) *repeat = 0;
    if (*repeat == 1) bool_record_chains(chains, root);
    if (bool_phase_keep_chains) {
        IsectChain* k = bool_phase_keep_chains;
        k->next = chains->next;
        if (chains->next) chains->next->prev = k;
        chains->next = nullptr;
    } else bool_chains_free(chains);
    return ok;
}
