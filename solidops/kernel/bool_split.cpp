// Face splitting and result faces: each face an intersection curve crosses
// is walked from its cut chains to its boundary and back, keeping the part
// on the wanted side of the cutting face; the closed outlines are nested into
// outer boundaries with their holes and written as new faces of the owner.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solidops/kernel/bool_kernel.h"

namespace {

struct Builder {
    LoopVertex* first = nullptr;
    LoopVertex* last = nullptr;
    int outer = 0;
    int nodes = 0;
};

struct Coords {
    Point3D* p = nullptr;
    int n = 0, cap = 0;
    int add(const Point3D& q)
    {
        if (n + 4 > cap) {
            int c = cap + 128;
            Point3D* g = (Point3D*)realloc(p, sizeof(Point3D) * (size_t)c);
            if (!g) return -1;
            p = g;
            cap = c;
        }
        p[n] = q;
        return n++;
    }
};

double dist(const Point3D& a, const Point3D& b) { return sol_vec_length(a.x - b.x, a.y - b.y, a.z - b.z); }

void ring_free(LoopVertex* r)
{
    if (!r) return;
    LoopVertex* v = r;
    do {
        LoopVertex* n = v->next;
        free(v);
        v = n;
    } while (v && v != r);
}

void loops_free(OutLoop* head)
{
    OutLoop* l = head->next;
    while (l) {
        OutLoop* n = l->next;
        ring_free(l->ring);
        free(l);
        l = n;
    }
    head->next = nullptr;
}

void builder_add(Builder& b, int32_t vertex, int32_t work, int16_t tag, uint8_t byte, uint8_t flags)
{
    LoopVertex* n = (LoopVertex*)calloc(1, sizeof(LoopVertex));
    if (!n) return;
    n->vertex = vertex;
    n->work_index = work;
    n->edge_tag = tag;
    n->vertex_byte = byte;
    n->flags = flags;
    if (!b.first) {
        b.first = b.last = n;
        n->next = n->prev = n;
    } else {
        n->prev = b.last;
        n->next = b.first;
        b.last->next = n;
        b.first->prev = n;
        b.last = n;
    }
    b.nodes++;
}

OutLoop* loop_append(OutLoop* head, LoopVertex* ring, uint8_t code)
{
    OutLoop* l = (OutLoop*)calloc(1, sizeof(OutLoop));
    if (!l) {
        ring_free(ring);
        return nullptr;
    }
    l->ring = ring;
    l->code = code;
    l->count = 1;
    OutLoop* t = head;
    while (t->next) t = t->next;
    t->next = l;
    return l;
}

void add_cut(Builder& b, CutVertex* v, int forward)
{
    const CutVertex* src = forward ? v : v->prev;
    builder_add(b, v->vertex, v->work_index, src ? src->edge_tag : 0, src ? src->vertex_byte : 0x89, 0);
    v->flags |= CV_CONSUMED;
    if (v->lv) v->lv->flags |= LV_CONSUMED;
}

void add_loop_vertex(Builder& b, LoopVertex* l, int forward)
{
    const LoopVertex* src = forward ? l : l->prev;
    builder_add(b, l->vertex, l->work_index, src->edge_tag, src->vertex_byte, (uint8_t)(l->flags & LV_FROM_NOTE));
    l->flags |= LV_CONSUMED;
    if (l->cut) l->cut->flags |= CV_CONSUMED;
    if (l->flags & LV_OUTER) b.outer = 1;
}

// The neighbour of a loop vertex in a direction, passing one node of the same vertex.
LoopVertex* step(LoopVertex* l, int forward)
{
    LoopVertex* n = forward ? l->next : l->prev;
    if (n->vertex == l->vertex && n != l) n = forward ? n->next : n->prev;
    return n;
}

int chain_side(CutVertex* v, CutChain* c, uint8_t* marks, const Point3D* vx, int keep, int forward,
               int* err)
{
    LoopVertex* l = v->lv;
    if (!l) {
        *err = 1;
        return -1;
    }
    const WorkPlane* pl = (v == c->first || !v->prev) ? v->plane : v->prev->plane;
    if (!pl) {
        *err = 1;
        return -1;
    }
    Point3D n = pl->n;
    if (v->flags & CV_REVERSED) n = Point3D{-n.x, -n.y, -n.z};
    const Point3D& p = vx[l->vertex];
    const Point3D& nn = vx[step(l, 1)->vertex];
    const Point3D& q = vx[step(l, 0)->vertex];
    int e = sol_vec_dir_sign(n.x, n.y, n.z, nn.x - p.x, nn.y - p.y, nn.z - p.z);
    int f = sol_vec_dir_sign(n.x, n.y, n.z, q.x - p.x, q.y - p.y, q.z - p.z);
    int answer;
    if (l->flags & LV_END_EDGE) {
        if (e == -1) answer = keep == f;
        else answer = keep != e;
    } else if ((e == 1 && f == 0) || (e == 0 && f == 1)) {
        answer = keep != e;
    } else if ((e == -1) != (f == -1)) {
        // one edge runs on in the cutting plane (along a face the other
        // operand shares): the other edge's side decides
        answer = e == -1 ? keep == f : keep != e;
    } else {
        CutVertex* k = v == c->first ? v->next : v->prev;
        double a1, a2;
        if (k && sol_vec_angle_at(&vx[k->vertex], &p, &nn, &a1) == 0 &&
            sol_vec_angle_at(&vx[k->vertex], &p, &q, &a2) == 0) {
            if (keep != (e == 1 && f == 1)) answer = a1 <= a2;
            else answer = a1 >= a2;
        } else answer = 0;
    }
    (void)forward;
    // the boundary on the other side is discarded up to the next chain end
    LoopVertex* x = answer ? l->prev : l->next;
    while (x != l && !(x->flags & (LV_CONSUMED | LV_CHAIN_END))) {
        x->flags |= LV_CONSUMED;
        if (!(x->flags2 & 0x01)) marks[x->vertex] |= BV_DISCARD;
        if (x->flags2 & 0x02) break;
        x = answer ? x->prev : x->next;
    }
    return answer;
}

double turning(const Point3D* c, const CutChain* ch)
{
    int n = 0;
    for (const CutVertex* v = ch->first; v && v != ch->last; v = v->next) n++;
    if (n < 3) return 0;
    const CutVertex** a = (const CutVertex**)malloc(sizeof(CutVertex*) * (size_t)n);
    if (!a) return 0;
    int i = 0;
    for (const CutVertex* v = ch->first; v && v != ch->last; v = v->next) a[i++] = v;
    double sum = 0;
    for (i = 0; i < n; i++) {
        const Point3D& p = c[a[(i + n - 1) % n]->work_index];
        const Point3D& q = c[a[i]->work_index];
        const Point3D& r = c[a[(i + 1) % n]->work_index];
        double t1 = atan2(q.y - p.y, q.x - p.x), t2 = atan2(r.y - q.y, r.x - q.x);
        double d = t2 - t1;
        while (d > 3.14159265358979323846) d -= 2 * 3.14159265358979323846;
        while (d < -3.14159265358979323846) d += 2 * 3.14159265358979323846;
        sum += d;
    }
    free(a);
    return sum;
}

int chain_orientation(const CutChain* ch, const Point3D* c, const WorkPlane* face)
{
    int t = turning(c, ch) > 0;
    const CutVertex* v = ch->first;
    Point3D d = v->dir_flags ? v->direction : (v->plane ? v->plane->n : Point3D{1, 0, 0});
    d = Point3D{d.x * 10, d.y * 10, d.z * 10};
    bool_align_points(&face->n, &d, 1);
    const Point3D& a = c[v->work_index];
    const Point3D& b = c[v->next->work_index];
    double th1 = atan2(d.y, d.x), th2 = atan2(b.y - a.y, b.x - a.x);
    return sin(th1 - th2) > 0 ? !t : t;
}

int face_coords(WorkFace* w, Coords& c, const Point3D* vx)
{
    c.n = 0;
    for (CutChain* ch = w->cut_chains; ch; ch = ch->next)
        for (CutVertex* v = ch->first; v; v = v->next) {
            v->work_index = c.add(vx[v->vertex]);
            if (v->work_index < 0) return -1;
        }
    for (int l = 0; l < w->n_loops; l++) {
        LoopVertex* first = w->loops[l];
        LoopVertex* v = first;
        do {
            if ((v->flags & (LV_END_EDGE | LV_END_VERTEX)) && v->cut) v->work_index = v->cut->work_index;
            else {
                v->work_index = c.add(vx[v->vertex]);
                if (v->work_index < 0) return -1;
            }
            v = v->next;
        } while (v != first);
    }
    bool_align_points(&w->plane.n, c.p, c.n);
    return 0;
}

int32_t grid_y(double v)
{
    return (int32_t)(v * (double)sol_int_scale + 0.5);
}

int point_in_loop(int32_t work, const LoopVertex* ring, const Point3D* c)
{
    const Point3D& p = c[work];
    double t = sol_tol_dist;
    int32_t yp = grid_y(p.y);
    int crossed = 0;
    const LoopVertex* v = ring;
    do {
        const Point3D& a = c[v->work_index];
        const Point3D& b = c[v->next->work_index];
        double ex = b.x - a.x, ey = b.y - a.y, len = sqrt(ex * ex + ey * ey);
        if (len > 0) {
            double dline = fabs((p.x - a.x) * ey - (p.y - a.y) * ex) / len;
            if (dline < t) {
                double u = ((p.x - a.x) * ex + (p.y - a.y) * ey) / len;
                double fx = a.x + ex * u / len, fy = a.y + ey * u / len;
                double da = sqrt((fx - a.x) * (fx - a.x) + (fy - a.y) * (fy - a.y));
                double db = sqrt((fx - b.x) * (fx - b.x) + (fy - b.y) * (fy - b.y));
                if (da <= len + t && db <= len + t) return -1;
                v = v->next;
                continue;
            }
        }
        double minx = a.x < b.x ? a.x : b.x;
        double miny = a.y < b.y ? a.y : b.y, maxy = a.y < b.y ? b.y : a.y;
        if (minx < p.x + t && p.y < maxy + t && p.y > miny - t) {
            double far = minx - 1;
            if (fabs((far - p.x) * (b.y - a.y)) > 1e-4 && fabs(ey) > 0) {
                double xc = a.x + (p.y - a.y) * ex / ey;
                if (xc <= p.x - t && xc > far) {
                    int32_t ya = grid_y(a.y), yb = grid_y(b.y);
                    int32_t lo = ya < yb ? ya : yb, hi = ya < yb ? yb : ya;
                    int32_t y = yp;
                    if (y == ya || y == yb) y = yp + 1;
                    if (y > lo && y < hi) crossed++;
                }
            }
        }
        v = v->next;
    } while (v != ring);
    return crossed % 2;
}

int loop_inside(const OutLoop* p, const OutLoop* q, const Point3D* c)
{
    const LoopVertex* v = p->ring;
    do {
        int r = point_in_loop(v->work_index, q->ring, c);
        if (r != -1) return r;
        v = v->next;
    } while (v != p->ring);
    v = q->ring;
    do {
        int r = point_in_loop(v->work_index, p->ring, c);
        if (r != -1) return !r;
        v = v->next;
    } while (v != q->ring);
    return 0;
}

void drop_loop(OutLoop* l, uint8_t* marks)
{
    const LoopVertex* v = l->ring;
    do {
        marks[v->vertex] |= BV_DISCARD;
        v = v->next;
    } while (v != l->ring);
    l->code = 0;
    l->dropped = 1;
    l->attached = 1;
}

// A ring without vertices repeated in a row; null when fewer than three stay.
LoopVertex* ring_clean(LoopVertex* r, int* n)
{
    *n = 0;
    if (!r) return nullptr;
    int guard = 0;
    LoopVertex* v = r;
    for (;;) {
        LoopVertex* nx = v->next;
        if (nx != v && nx->vertex == v->vertex) {
            if (nx == r) r = nx->next == nx ? nx : nx->next;
            v->next = nx->next;
            nx->next->prev = v;
            if (r == nx) r = v;
            free(nx);
            if (++guard > 1000000) break;
            continue;
        }
        v = nx;
        if (v == r) break;
    }
    v = r;
    do {
        (*n)++;
        v = v->next;
    } while (v != r);
    return r;
}

int write_face(OutLoop* l, MeshFace* src, uint8_t* marks, int flip)
{
    std::vector<OutLoop*> parts((size_t)l->count);
    std::vector<int> sizes((size_t)l->count);
    int np = 0, total = 0;
    for (OutLoop* x = l; x && np < l->count; x = x->next) {
        if (x != l && x->dropped) continue;
        int n;
        x->ring = ring_clean(x->ring, &n);
        if (n < 3) {
            if (x == l) return 0;
            np++;
            sizes[np - 1] = 0;
            parts[np - 1] = x;
            continue;
        }
        parts[np] = x;
        sizes[np] = n;
        np++;
        total += n;
    }
    int nl = 0;
    for (int i = 0; i < np; i++) nl += sizes[i] >= 3;
    MeshFace* f = mesh_face_new(total, nl);
    if (!f) return -1;
    if (src->origin) {
        f->origin = (FaceOrigin*)malloc(sizeof(FaceOrigin));
        if (f->origin) *f->origin = *src->origin;
    }
    f->next = src->next;
    src->next = f;
    f->bool_state = BF_MADE;
    f->flags = (uint8_t)((src->flags & ~FACE_TESS_DONE) | FACE_TESS_TODO);
    f->axis_index = src->axis_index;
    f->group = src->group;
    f->owner = src->owner;
    f->normal = flip ? Point3D{-src->normal.x, -src->normal.y, -src->normal.z} : src->normal;
    int at = 0, li = 0;
    for (int i = 0; i < np; i++) {
        if (sizes[i] < 3) continue;
        f->loop_sizes[li++] = (int16_t)sizes[i];
        LoopVertex* v = parts[i]->ring;
        do {
            f->vertex_index[at] = v->vertex;
            marks[v->vertex] |= BV_ON_CUT;
            f->edge_flags[at] = (uint8_t)(v->vertex_byte | ((v->flags & LV_FROM_NOTE) ? 0x10 : 0));
            f->edge_surface[at] = v->edge_tag;
            at++;
            v = v->next;
        } while (v != parts[i]->ring);
    }
    return 0;
}

void move_before(OutLoop* head, OutLoop* p, OutLoop* q)
{
    OutLoop* a = head;
    while (a->next != p) a = a->next;
    a->next = p->next;
    a = head;
    while (a->next != q) a = a->next;
    a->next = p;
    p->next = q;
}

void move_after(OutLoop* head, OutLoop* p, OutLoop* q)
{
    OutLoop* a = head;
    while (a->next != p) a = a->next;
    a->next = p->next;
    p->next = q->next;
    q->next = p;
}

// Twice the area a ring encloses in the face's plane coordinates.
static double ring_area(const LoopVertex* r, const Point3D* c)
{
    double a = 0;
    const LoopVertex* v = r;
    do {
        const Point3D &p = c[v->work_index], &q = c[v->next->work_index];
        a += p.x * q.y - q.x * p.y;
        v = v->next;
    } while (v != r);
    return a;
}

// Turns a ring round; each edge keeps its data on its new first vertex.
static void ring_reverse(LoopVertex* r)
{
    std::vector<LoopVertex*> ring;
    LoopVertex* v = r;
    do {
        ring.push_back(v);
        v = v->next;
    } while (v != r);
    const size_t n = ring.size();
    std::vector<LoopVertex> data;
    for (LoopVertex* x : ring) data.push_back(*x);
    for (size_t i = 0; i < n; i++) {
        const LoopVertex& before = data[(i + n - 1) % n];
        ring[i]->edge_tag = before.edge_tag;
        ring[i]->vertex_byte = before.vertex_byte;
        ring[i]->flags = (uint8_t)((ring[i]->flags & ~LV_FROM_NOTE) | (before.flags & LV_FROM_NOTE));
        std::swap(ring[i]->next, ring[i]->prev);
    }
}

// A boundary without holes that passes one vertex more than once, each time
// between two pieces of the face that only touch there (a figure of eight),
// is written as one face per piece: a single loop cannot give each piece's
// corner there a vertex of its own.  A stretch that runs to a vertex and
// straight back is no piece and is left out.  A boundary whose pieces turn
// opposite ways (one enclosed by another) stays one loop.
static int write_pieces(OutLoop* l, MeshFace* src, uint8_t* marks, int flip, const Point3D* c)
{
    int n = 0;
    if (l->count != 1 || !(l->ring = ring_clean(l->ring, &n)) || n < 6) return write_face(l, src, marks, flip);
    std::vector<LoopVertex*> ring;
    LoopVertex* v = l->ring;
    do {
        ring.push_back(v);
        v = v->next;
    } while (v != l->ring);
    // Each vertex met again closes the piece since its last visit.
    // The vertices open so far are all different (a vertex met again closes
    // its piece): each is found by its place in the open stretch.
    std::vector<std::vector<LoopVertex*>> pieces;
    std::vector<LoopVertex*> open;
    std::unordered_map<int32_t, size_t> open_at;
    open_at.reserve(ring.size());
    for (LoopVertex* x : ring) {
        auto it = open_at.find(x->vertex);
        if (it != open_at.end()) {
            const size_t k = it->second;
            for (size_t j = k; j < open.size(); j++) open_at.erase(open[j]->vertex);
            pieces.emplace_back(open.begin() + (long)k, open.end());
            open.resize(k);
        }
        open_at[x->vertex] = open.size();
        open.push_back(x);
    }
    if (pieces.empty()) return write_face(l, src, marks, flip);
    pieces.push_back(open);
    auto link = [](const std::vector<LoopVertex*>& r) {
        for (size_t i = 0; i < r.size(); i++) {
            r[i]->next = r[(i + 1) % r.size()];
            r[(i + 1) % r.size()]->prev = r[i];
        }
    };
    const double whole = ring_area(l->ring, c);
    std::vector<size_t> kept;
    bool apart = whole != 0;
    for (size_t i = 0; i < pieces.size() && apart; i++) {
        if (pieces[i].size() < 3) continue;
        link(pieces[i]);
        const double a = ring_area(pieces[i][0], c);
        apart = a != 0 && (a > 0) == (whole > 0);
        kept.push_back(i);
    }
    int rc = 0;
    if (apart && kept.size() > 1)
        for (size_t i : kept) {
            OutLoop piece = *l;
            piece.ring = pieces[i][0];
            piece.next = nullptr;
            link(pieces[i]);
            if (write_face(&piece, src, marks, flip) != 0) rc = -1;
        }
    link(ring);
    l->ring = ring[0];
    return apart && kept.size() > 1 ? rc : write_face(l, src, marks, flip);
}

// Loops of one face that meet at a vertex (holes touching each other or the
// boundary at a corner) become one loop passing that vertex twice, so that
// the face is one piece of surface on either side of the corner; a hole is
// turned to run against the boundary first.
static void join_touching_loops(OutLoop* l, const Point3D* c)
{
    std::vector<OutLoop*> group;
    OutLoop* x = l;
    for (int i = 0; x && i < l->count; x = x->next) {
        if (x != l && x->dropped) continue;
        group.push_back(x);
        i++;
    }
    const double outer = ring_area(l->ring, c);
    for (size_t i = 0; i < group.size(); i++)
        for (size_t j = i + 1; j < group.size(); j++) {
            OutLoop *a = group[i], *b = group[j];
            if (!a->ring || !b->ring || b->dropped) continue;
            LoopVertex *p = a->ring, *q = nullptr;
            do {
                LoopVertex* r = b->ring;
                do {
                    if (r->vertex == p->vertex) q = r;
                    r = r->next;
                } while (!q && r != b->ring);
                if (!q) p = p->next;
            } while (!q && p != a->ring);
            if (!q) continue;
            // holes run against the boundary
            if (a != l && (ring_area(a->ring, c) > 0) == (outer > 0)) ring_reverse(a->ring);
            if ((ring_area(b->ring, c) > 0) == (outer > 0)) ring_reverse(b->ring);
            // p's edge now runs on along b, q's along a: each takes the other's data
            std::swap(p->edge_tag, q->edge_tag);
            std::swap(p->vertex_byte, q->vertex_byte);
            uint8_t note = (uint8_t)(p->flags & LV_FROM_NOTE);
            p->flags = (uint8_t)((p->flags & ~LV_FROM_NOTE) | (q->flags & LV_FROM_NOTE));
            q->flags = (uint8_t)((q->flags & ~LV_FROM_NOTE) | note);
            LoopVertex *pn = p->next, *qn = q->next;
            p->next = qn;
            qn->prev = p;
            q->next = pn;
            pn->prev = q;
            b->ring = nullptr;
            b->dropped = 1;
            b->attached = 1;
            l->count--;
        }
}

int nest_loops(int holes_before_inner, int promoted, int nesting, WorkFace* w, const Point3D* c,
               OutLoop* head, uint8_t* marks)
{
    auto in = [c](OutLoop* p, OutLoop* q) { return loop_inside(p, q, c); };
    if (promoted)
        for (OutLoop* l = head->next; l && l->code == 1; l = l->next)
            for (OutLoop* o = head->next; o; o = o->next)
                if (o != l && !o->dropped && o->code == 1 && in(l, o)) {
                    l->code = 0;
                    break;
                }
    if (nesting) {
        for (OutLoop* q = head->next; q; q = q->next) {
            if (q->code != 4) continue;
            for (OutLoop* s = head->next; s; s = s->next)
                if (s != q && !s->dropped && s->code == 1 && in(q, s)) drop_loop(s, marks);
            q->code = 2;
        }
        for (int guard = 0; guard < 10000; guard++) {
            for (OutLoop* q = head->next; q; q = q->next) {
                if (q->code != 2 || q->dropped) continue;
                int k0 = 0, k1 = 0, k2 = 0;
                for (OutLoop* s = head->next; s; s = s->next) {
                    if (s == q || s->dropped || !in(q, s)) continue;
                    if (s->code == 0) k0++;
                    else if (s->code == 1 && s->outer) k1++;
                    else k2++;
                }
                if ((k2 == 0 && k1 == 0) || k0 > 0) q->code = (k2 == 0 && k0 == 0) ? 1 : 2;
                else q->code = k2 == 0 ? 8 : 0;
            }
            int moved = 0;
            for (OutLoop* q = head->next; q && !moved; q = q->next) {
                if (q->code != 2 || q->dropped) continue;
                for (OutLoop* p = q->next; p; p = p->next)
                    if (!p->dropped && p->code != 0 && in(p, q)) {
                        move_before(head, p, q);
                        moved = 1;
                        break;
                    }
            }
            if (!moved) break;
        }
        for (OutLoop* q = head->next; q; q = q->next) {
            if (q->code != 8 || q->dropped) continue;
            int dropped = 0;
            for (OutLoop* s = head->next; s; s = s->next)
                if (s != q && !s->dropped && s->code == 1 && in(q, s)) {
                    drop_loop(s, marks);
                    dropped++;
                }
            if (dropped) {
                q->code = 1;
                q->count = 1;
            }
        }
        for (int guard = 0; guard < 10000; guard++) {
            int moved = 0;
            for (OutLoop* q = head->next; q && !moved; q = q->next) {
                if (q->code == 0 || q->dropped) continue;
                for (OutLoop* p = head->next; p; p = p->next)
                    if (p != q && p->code == 0 && !p->attached && !p->dropped && in(p, q)) {
                        move_after(head, p, q);
                        p->attached = 1;
                        q->count++;
                        moved = 1;
                        break;
                    }
            }
            if (!moved) break;
        }
        for (OutLoop* p = head->next; p; p = p->next) {
            if (p->code != 0 || p->attached || p->dropped) continue;
            if (p->inner) drop_loop(p, marks);
            else {
                p->code = 1;
                p->count = 1;
            }
        }
    }
    if (holes_before_inner)
        for (OutLoop* q = head->next; q; q = q->next) {
            if (q->code == 0 || q->dropped || q->count <= 2) continue;
            std::vector<OutLoop*> holes;
            OutLoop* h = q->next;
            for (int i = 1; i < q->count && h; h = h->next) {
                if (h->dropped) continue;
                holes.push_back(h);
                i++;
            }
            for (OutLoop* a : holes) {
                if (!a->inner || a->dropped) continue;
                for (OutLoop* b : holes)
                    if (b != a && !b->inner && !b->dropped && in(a, b)) {
                        drop_loop(a, marks);
                        q->count--;
                        break;
                    }
            }
        }
    for (OutLoop* l = head->next; l; l = l->next)
        if (l->code != 0 && !l->dropped) join_touching_loops(l, c);
    w->mesh->bool_state = BF_REPLACED;
    int rc = 0;
    for (OutLoop* l = head->next; l; l = l->next)
        if (l->code != 0 && !l->dropped)
            if (bool_write_face(l, w->mesh, marks, (w->kind & WK_SEAM) ? 1 : 0, c) != 0) rc = -1;
    loops_free(head);
    return rc;
}

// A loop vertex on a stretch that runs along the face's edge takes no part as
// a chain end; 0x01 keeps its vertex when the boundary beside it is dropped,
// 0x02 stops that dropping where a chain end used to be.
void block(LoopVertex* l)
{
    if (!l) return;
    l->flags2 |= 0x01;
    if (l->flags & LV_CHAIN_END) {
        l->flags2 |= 0x02;
        l->flags &= (uint8_t)~LV_CHAIN_END;
    }
}

CutVertex* copy_cut(const CutVertex* v)
{
    CutVertex* c = (CutVertex*)malloc(sizeof(CutVertex));
    if (!c) return nullptr;
    *c = *v;
    c->flags = (uint8_t)(v->flags & ~(CV_END | CV_LAST | CV_CONSUMED));
    c->next = c->prev = nullptr;
    return c;
}

// Cuts a chain that partly runs along the face's edges into pieces that do
// not; the chain itself stays in the list as a record of the pieces. Returns
// the last piece (the chain when none was made), or null when out of memory.
CutChain* split_mixed_chain(CutChain* ch)
{
    if ((ch->flags & CC_CLOSED) && !(ch->first->flags & CV_ALONG) && ch->last->prev &&
        !(ch->last->prev->flags & CV_ALONG)) {
        CutVertex* a = ch->first;
        while (a && a != ch->last && !(a->flags & CV_ALONG)) a = a->next;
        if (!a || a == ch->last) return ch;
        CutVertex* copy = copy_cut(a);
        if (!copy) return nullptr;
        // drop the repeated last vertex and close the ring
        CutVertex* rep = ch->last;
        CutVertex* tail = rep->prev;
        tail->next = ch->first;
        ch->first->prev = tail;
        ch->first->flags &= (uint8_t)~CV_END;
        if (rep->lv && rep->lv->cut == rep) rep->lv->cut = ch->first;
        free(rep);
        // open it at the along-edge vertex
        CutVertex* before = a->prev;
        before->next = copy;
        copy->prev = before;
        copy->next = nullptr;
        a->prev = nullptr;
        a->flags |= CV_END;
        copy->flags |= CV_END | CV_LAST;
        ch->first = a;
        ch->last = copy;
    }
    CutVertex* v = ch->first;
    while (v && v != ch->last && (v->flags & CV_ALONG)) {
        block(v->lv);
        v = v->next;
    }
    ch->flags |= CC_PIECES;
    CutChain* at = ch;
    while (v && v != ch->last) {
        CutChain* piece = (CutChain*)calloc(1, sizeof(CutChain));
        if (!piece) return nullptr;
        piece->prev = at;
        piece->next = at->next;
        if (at->next) at->next->prev = piece;
        at->next = piece;
        at = piece;
        for (;;) {
            CutVertex* c = copy_cut(v);
            if (!c) return nullptr;
            if (!piece->first) {
                piece->first = c;
                c->flags |= CV_END;
            } else {
                piece->last->next = c;
                c->prev = piece->last;
            }
            piece->last = c;
            if (c->lv) c->lv->cut = c;
            if (c != piece->first && ((v->flags & CV_ALONG) || v == ch->last)) {
                c->flags |= CV_END | CV_LAST;
                break;
            }
            if (v == ch->last) break;
            v = v->next;
        }
        if (!(piece->last->flags & CV_LAST)) piece->last->flags |= CV_END | CV_LAST;
        // the along-edge vertices up to the next stretch
        while (v && v != ch->last && (v->flags & CV_ALONG)) {
            block(v->lv);
            v = v->next;
        }
    }
    if (ch->last->prev && (ch->last->prev->flags & CV_ALONG)) block(ch->last->lv);
    return at;
}

void mark_chain_ends(CutChain* ch)
{
    if (ch->first->lv) {
        ch->first->lv->flags |= LV_CHAIN_END;
        ch->first->lv->cut = ch->first;
    }
    if (ch->last->lv) {
        ch->last->lv->flags |= LV_CHAIN_END;
        ch->last->lv->cut = ch->last;
    }
}

// Two loop vertices at one point of the face (copies made for chain ends).
bool same_place(const LoopVertex* a, const LoopVertex* b, const Point3D* c)
{
    return c[a->work_index].x == c[b->work_index].x && c[a->work_index].y == c[b->work_index].y;
}

// 1 when a traced ring that runs from rim in direction d along a hole of
// the face encloses the face's material there (a piece of its own), 0 when
// it goes round the hole.
int piece_inside(const WorkFace* w, const LoopVertex* rim, int d, LoopVertex* ring, const Point3D* c)
{
    for (int l = 0; l < w->n_loops; l++) {
        const LoopVertex* v = w->loops[l];
        bool here = false;
        do {
            here = v == rim;
            v = v->next;
        } while (!here && v != w->loops[l]);
        if (!here) continue;
        // the material lies left of a hole's clockwise run
        const bool material_left = (ring_area(w->loops[l], c) < 0) == (d == 1);
        return material_left == (ring_area(ring, c) > 0);
    }
    return 0;
}

int split_face(int side, int kind, WorkFace* w, const Point3D* c, SolidRecord* root)
{
    int even = (kind & 1) == 0, fin = (w->kind & WK_SEAM) != 0;
    int keep = (side == 0 && even && !fin) || fin;
    uint8_t* marks = root->vertex_marks;
    const Point3D* vx = root->vertices;
    int all_along = 1, any = 0;
    for (CutChain* ch = w->cut_chains; ch; ch = ch->next) {
        any = 1;
        if (!(ch->flags & CC_ALONG) || (ch->flags & CC_MIXED)) all_along = 0;
    }
    if (!any) return 0;
    if (all_along) {
        for (int l = 0; l < w->n_loops; l++) {
            LoopVertex* v = w->loops[l];
            do {
                marks[v->vertex] |= BV_DISCARD;
                v = v->next;
            } while (v != w->loops[l]);
        }
        w->mesh->bool_state = BF_REPLACED;
        return 0;
    }
    // A curve that leaves the face's boundary at a vertex and comes back to
    // it without crossing it (a hole touching another at a corner) is a loop
    // of its own beside that boundary, which keeps all its vertices.
    for (CutChain* ch = w->cut_chains; ch; ch = ch->next)
        if (ch->flags == 0 && ch->first != ch->last && ch->first->vertex == ch->last->vertex && ch->first->lv &&
            ch->last->lv) {
            ch->flags |= CC_CLOSED;
            for (CutVertex* e : {ch->first, ch->last}) {
                e->lv->flags &= (uint8_t)~LV_CHAIN_END;
                e->lv->cut = nullptr;
                e->lv = nullptr;
            }
        }
    // Stretches along the face's own edges are not cut: every chain that
    // runs along an edge is cut into the pieces that leave it, and the chain
    // ends of the face are then exactly the ends of the chains to trace.
    for (CutChain* ch = w->cut_chains; ch; ch = ch->next)
        if (!(ch->flags & CC_PIECES) && ((ch->flags & CC_MIXED) || (ch->flags & (CC_ALONG | CC_CLOSED)) == CC_ALONG)) {
            CutChain* last = split_mixed_chain(ch);
            if (!last) return -1;
            ch = last;
        }
    for (int l = 0; l < w->n_loops; l++) {
        LoopVertex* v = w->loops[l];
        do {
            v->flags &= (uint8_t)~LV_CHAIN_END;
            v = v->next;
        } while (v != w->loops[l]);
    }
    for (CutChain* ch = w->cut_chains; ch; ch = ch->next)
        if (ch->flags == 0) mark_chain_ends(ch);
    OutLoop head{};
    int promoted = 0, other = 0, nesting = 0, holes = 0, holes_before_inner = 0, pieces = 0, rings = 0;
    // A trace adds each loop and cut vertex once: more means a runaway walk.
    int limit = 8;
    for (CutChain* ch = w->cut_chains; ch; ch = ch->next)
        for (CutVertex* v = ch->first; v; v = v->next) limit++;
    for (int l = 0; l < w->n_loops; l++) {
        LoopVertex* v = w->loops[l];
        do {
            limit++;
            v = v->next;
        } while (v != w->loops[l]);
    }
    for (CutChain* ch = w->cut_chains; ch; ch = ch->next) {
        if (ch->flags & CC_PIECES) continue;
        if ((ch->flags & CC_CLOSED) && (ch->flags & CC_ALONG)) {
            for (CutVertex* v = ch->first; v; v = v->next)
                if (v->lv) v->lv->flags |= LV_CONSUMED;
            continue;
        }
        if (ch->flags & CC_CLOSED) {
            int o = chain_orientation(ch, c, &w->plane);
            Builder b;
            for (CutVertex* v = ch->first; v && v != ch->last; v = v->next) add_cut(b, v, 1);
            uint8_t code = (side == 0 && even) ? (o ? 4 : 0) : (o ? 0 : 2);
            if (code == 0) holes++;
            rings++;
            loop_append(&head, b.first, code);
            nesting = 1;
            continue;
        }
        if (ch->flags != 0 || (ch->first->flags & CV_CONSUMED)) continue;
        Builder b;
        CutVertex* start = ch->first;
        CutChain* cur = ch;
        CutVertex* at = start;
        int forward = 1, err = 0;
        LoopVertex* rim = nullptr;   // where the trace first runs along a boundary loop
        int rim_d = 0;
        for (;;) {
            chain_side(at, cur, marks, vx, keep, forward, &err);
            if (err) break;
            CutVertex* v = at;
            while (v && !(v != at && (v->flags & CV_END))) {
                add_cut(b, v, forward);
                v = forward ? v->next : v->prev;
            }
            if (!v || !v->lv) {
                err = 1;
                break;
            }
            int d = chain_side(v, cur, marks, vx, keep, !forward, &err);
            if (err) break;
            LoopVertex* l = v->lv;
            add_loop_vertex(b, l, d);
            LoopVertex* x = d ? l->next : l->prev;
            if (!rim && !same_place(x, l, c)) rim = l, rim_d = d;
            while (!(x->flags & LV_CHAIN_END) && b.nodes <= limit) {
                add_loop_vertex(b, x, d);
                LoopVertex* y = d ? x->next : x->prev;
                if (!rim && !same_place(y, x, c)) rim = x, rim_d = d;
                x = y;
            }
            if (b.nodes > limit || !x->cut) {
                err = 1;
                break;
            }
            CutVertex* next = x->cut;
            if (next == start) break;
            if (next->flags & CV_CONSUMED) {
                err = 1;
                break;
            }
            cur = nullptr;
            for (WorkFace* f = w; f && !cur; f = nullptr)
                for (CutChain* k = f->cut_chains; k; k = k->next)
                    if (k->first == next || k->last == next) {
                        cur = k;
                        break;
                    }
            if (!cur) {
                err = 1;
                break;
            }
            forward = !(next->flags & CV_LAST);
            at = next;
        }
        if (err) {
            ring_free(b.first);
            loops_free(&head);
            return -1;
        }
        uint8_t code = 1;
        // a trace along holes only is a boundary of its own where it
        // encloses the part kept (a sliver between a hole and the other
        // operand's boundary), a hole where it goes round a hole
        const int inside = rim && !b.outer ? piece_inside(w, rim, rim_d, b.first, c) : -1;
        if (b.outer) other++;
        else if (side == 0 && even && !fin && inside != 0) promoted++;
        else if (inside == 1) other++, pieces++;
        else {
            code = 0;
            other++;
            nesting = 1;
            holes++;
        }
        if (!b.outer && !(side == 0 && even && !fin && inside != 0) && inside != 1) code = 0;
        if (!b.outer) nesting = 1;
        loop_append(&head, b.first, code);
    }
    for (int l = 0; l < w->n_loops; l++) {
        LoopVertex* first = w->loops[l];
        int touched = 0;
        LoopVertex* v = first;
        do {
            if (v->flags & LV_CONSUMED) touched = 1;
            v = v->next;
        } while (v != first);
        if (touched) continue;
        // a loop that runs along the other operand's faces all the way
        // round bounds a part of the face that lies on them, which goes as
        // a face wholly on them goes
        int along = 1;
        v = first;
        do {
            if (!(v->flags2 & 0x01)) along = 0;
            v = v->next;
        } while (v != first && along);
        // where the only traces are pieces of their own, the boundary
        // lies on the side of their curves that goes
        const bool beyond = l == 0 && pieces && !holes && !rings;
        if ((promoted && !other) || along || beyond) {
            v = first;
            do {
                marks[v->vertex] |= BV_DISCARD;
                v = v->next;
            } while (v != first);
            continue;
        }
        Builder b;
        v = first;
        do {
            add_loop_vertex(b, v, 1);
            v = v->next;
        } while (v != first);
        OutLoop* o = loop_append(&head, b.first, l == 0 ? 1 : 0);
        if (!o) continue;
        if (l == 0) o->outer = 1;
        else {
            o->inner = 1;
            if (holes) holes_before_inner = 1;
            holes++;
            nesting = 1;
        }
    }
    return nest_loops(holes_before_inner, promoted, nesting, w, c, &head, marks);
}

void apply_cut_notes(WorkFace* w, SolidRecord* root)
{
    auto map = [root](int32_t v) {
        for (int i = 0; i < bool_map_count(root); i++)
            if (root->bool_pairs[2 * i] == v) return root->bool_pairs[2 * i + 1];
        return v;
    };
    for (int k = 0; k < w->n_notes; k++) {
        int32_t a = map(w->notes[k].a), b = map(w->notes[k].b), v = map(w->notes[k].v);
        LoopVertex* found = nullptr;
        for (int l = 0; l < w->n_loops && !found; l++) {
            LoopVertex* x = w->loops[l];
            do {
                int32_t m = map(x->vertex);
                if (!(x->flags & LV_INSERTED) && (m == a || m == b)) {
                    found = x;
                    break;
                }
                x = x->next;
            } while (x != w->loops[l]);
        }
        if (!found) continue;
        LoopVertex* nx = found->next;
        while (nx->flags & LV_INSERTED) nx = nx->next;
        int32_t mn = map(nx->vertex);
        LoopVertex* l = found;
        if (!(mn == a || mn == b)) {
            l = found->prev;
            while (l->flags & LV_INSERTED) l = l->prev;
        }
        // on the edge after l, in order of distance
        const Point3D* vx = root->vertices;
        double dv = dist(vx[l->vertex], vx[v]);
        LoopVertex* at = l;
        int skip = 0;
        while (at->next->flags & LV_INSERTED) {
            double di = dist(vx[l->vertex], vx[at->next->vertex]);
            if (fabs(di - dv) <= geo_tol_point) {
                skip = 1;
                break;
            }
            if (di > dv) break;
            at = at->next;
        }
        if (skip) continue;
        LoopVertex* n = (LoopVertex*)calloc(1, sizeof(LoopVertex));
        if (!n) continue;
        n->vertex = v;
        n->edge_tag = l->edge_tag;
        n->vertex_byte = l->vertex_byte;
        n->flags = (uint8_t)(LV_INSERTED | LV_FROM_NOTE | (l->flags & LV_OUTER));
        n->prev = at;
        n->next = at->next;
        at->next->prev = n;
        at->next = n;
    }
    free(w->notes);
    w->notes = nullptr;
    w->n_notes = 0;
}

// A loop vertex of another face can be tied to a cut vertex of this face's
// chains: before the chains go, such a vertex lets go of its cut vertex.
void untie_chains(WorkFace* w)
{
    for (CutChain* ch = w->cut_chains; ch; ch = ch->next)
        for (CutVertex* v = ch->first; v; v = v->next)
            if (v->lv && v->lv->cut == v) v->lv->cut = nullptr;
}

}  // namespace

void bool_split_faces(int side, int kind, BoolFaceSet* set, SolidRecord* root, int* result)
{
    Coords c;
    for (WorkFace* w = set->head; w; w = w->next) {
        if (w->status && *result == 1) {
            if (w->status & WS_NOTES) apply_cut_notes(w, root);
            if (w->status & WS_KEEP_ALL) bool_face_mark_cut(w, root);
            if (w->cut_chains) {
                if (face_coords(w, c, root->vertices) != 0 ||
                    split_face(side, kind, w, c.p, root) != 0)
                    *result = 2;
            }
        }
        untie_chains(w);
        bool_cut_chains_free(w);
    }
    free(c.p);
}

int bool_write_face(OutLoop* l, MeshFace* src, uint8_t* marks, int flip, const Point3D* c)
{
    return write_pieces(l, src, marks, flip, c);
}

namespace {

// The other ends of a corner's two edges.
struct CornerEnds {
    int32_t before, after;
};

bool share_an_edge(const CornerEnds& a, const CornerEnds& b)
{
    return a.before == b.before || a.before == b.after || a.after == b.before || a.after == b.after;
}

// Joins in up (a root for each corner) the corners of one vertex that
// share an edge, corner by corner: the fans round the vertex.
void join_fans(const CornerEnds* cs, size_t m, std::vector<size_t>& up)
{
    static std::vector<std::pair<int32_t, size_t>> ends;   // the other end of a corner's edge, the corner
    up.resize(m);
    for (size_t i = 0; i < m; i++) up[i] = i;
    auto root_of = [&up](size_t x) {
        while (up[x] != x) x = up[x] = up[up[x]];
        return x;
    };
    ends.clear();
    for (size_t i = 0; i < m; i++) {
        ends.push_back({cs[i].before, i});
        ends.push_back({cs[i].after, i});
    }
    std::sort(ends.begin(), ends.end());
    for (size_t i = 1; i < ends.size(); i++)
        if (ends[i].first == ends[i - 1].first) up[root_of(ends[i].second)] = root_of(ends[i - 1].second);
    for (size_t i = 0; i < m; i++) up[i] = root_of(i);
}

// Bit e set when the pairs of four corners in the bits of e, (0 1) (0 2)
// (0 3) (1 2) (1 3) (2 3), join all four.
constexpr uint64_t four_joined()
{
    uint64_t joined = 0;
    for (int e = 0; e < 64; e++) {
        const int pair[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
        int reached = 1;
        for (int round = 0; round < 3; round++)
            for (int k = 0; k < 6; k++)
                if ((e >> k & 1) && ((reached >> pair[k][0] | reached >> pair[k][1]) & 1))
                    reached |= 1 << pair[k][0] | 1 << pair[k][1];
        if (reached == 15) joined |= 1ull << e;
    }
    return joined;
}

// 1 when the corners of a vertex, in any order, form one fan: every corner
// is reached from the first through corners that share an edge, which is
// when join_fans gives them all one root.  Up to 64 corners (nearly every
// vertex has four or six) the fan is grown as a set of bits, each corner
// reached looked at against those not reached yet.
bool one_fan(const CornerEnds* cs, size_t m)
{
    if (m == 4) {
        // The vertex of four faces of a grid: its six pairs at once.
        const int e = share_an_edge(cs[0], cs[1]) | share_an_edge(cs[0], cs[2]) << 1 |
                      share_an_edge(cs[0], cs[3]) << 2 | share_an_edge(cs[1], cs[2]) << 3 |
                      share_an_edge(cs[1], cs[3]) << 4 | share_an_edge(cs[2], cs[3]) << 5;
        static constexpr uint64_t joined = four_joined();
        return joined >> e & 1;
    }
    if (m > 64) {
        static std::vector<size_t> up;
        join_fans(cs, m, up);
        for (size_t i = 1; i < m; i++)
            if (up[i] != up[0]) return false;
        return true;
    }
    const uint64_t all = m == 64 ? ~0ull : (1ull << m) - 1;
    uint64_t reached = 1, todo = 1;
    while (todo && reached != all) {
        const CornerEnds& c = cs[__builtin_ctzll(todo)];
        todo &= todo - 1;
        for (uint64_t rest = all & ~reached; rest; rest &= rest - 1) {
            const int j = __builtin_ctzll(rest);
            if (share_an_edge(c, cs[j])) reached |= 1ull << j, todo |= 1ull << j;
        }
    }
    return reached == all;
}

}  // namespace

void bool_split_pinched_vertices(SolidRecord* root)
{
    const int32_t n = root->vertex_count;
    auto each_corner = [root, n](auto fn) {
        for (SolidRecord* p = root; p; p = p->next_part)
            for (MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
                if ((f->bool_state & 7) == BF_REPLACED) continue;
                int at = 0;
                for (int l = 0; l < f->n_loops; l++) {
                    const int k = f->loop_sizes[l];
                    for (int i = 0; i < k; i++) {
                        const int32_t v = f->vertex_index[at + i];
                        if (v >= 0 && v < n)
                            fn(v, f, at + i,
                               CornerEnds{f->vertex_index[at + (i == 0 ? k - 1 : i - 1)],
                                          f->vertex_index[at + (i + 1 == k ? 0 : i + 1)]});
                    }
                    at += k;
                }
            }
    };
    // The ends of the corners of each vertex in one walk of the faces: the
    // first eight in a row of the vertex's own (one line of memory), those
    // after in a list sorted by vertex.  The arrays are kept for the next
    // result: every Boolean ends here.
    constexpr int32_t row = 8;
    struct More {
        int32_t v;
        CornerEnds c;
    };
    static std::vector<int32_t> count;
    static std::vector<CornerEnds> rows;
    static std::vector<More> more;
    count.assign((size_t)n, 0);
    if (rows.size() < (size_t)n * row) rows.resize((size_t)n * row);
    more.clear();
    each_corner([](int32_t v, MeshFace*, int, const CornerEnds& c) {
        const int32_t k = count[(size_t)v]++;
        if (k < row) rows[(size_t)v * row + (size_t)k] = c;
        else more.push_back(More{v, c});
    });
    std::sort(more.begin(), more.end(), [](const More& a, const More& b) { return a.v < b.v; });
    // One fan keeps the vertex as it is; so does a vertex of fewer than four
    // corners.  A vertex of more than a row takes its list's part, the next
    // one (those of the vertices before it are taken).
    static std::vector<int32_t> pinched;
    static std::vector<CornerEnds> all;
    pinched.clear();
    size_t next = 0;
    for (int32_t v = 0; v < n; v++) {
        const size_t m = (size_t)count[(size_t)v];
        if (m < 4) continue;
        const CornerEnds* cs = &rows[(size_t)v * row];
        if (m > row) {
            all.assign(cs, cs + row);
            for (; next < more.size() && more[next].v == v; next++) all.push_back(more[next].c);
            cs = all.data();
        }
        if (!one_fan(cs, m)) pinched.push_back(v);
    }
    if (pinched.empty()) return;
    // The corners of the pinched vertices with their faces, in the order of a
    // second walk of the faces (made before any corner is changed, so that it
    // finds what the first did), are split as they lie, vertex by vertex.
    struct Corner {
        MeshFace* face;
        int at;
        CornerEnds c;
    };
    static std::vector<int32_t> which, fill;
    static std::vector<Corner> corners;
    which.assign((size_t)n, -1);
    fill.resize(pinched.size() + 1);
    fill[0] = 0;
    for (size_t k = 0; k < pinched.size(); k++) {
        which[(size_t)pinched[k]] = (int32_t)k;
        fill[k + 1] = fill[k] + count[(size_t)pinched[k]];
    }
    corners.resize((size_t)fill[pinched.size()]);
    each_corner([](int32_t v, MeshFace* f, int at, const CornerEnds& c) {
        if (which[(size_t)v] >= 0) corners[(size_t)fill[(size_t)which[(size_t)v]]++] = Corner{f, at, c};
    });
    static std::vector<size_t> up;
    static std::vector<std::pair<size_t, int32_t>> fans;    // a fan's root and its vertex
    size_t lo = 0;
    for (int32_t v : pinched) {
        const size_t m = (size_t)count[(size_t)v];
        const Corner* cs = &corners[lo];
        all.clear();
        for (size_t i = 0; i < m; i++) all.push_back(cs[i].c);
        join_fans(all.data(), m, up);
        fans.clear();
        for (size_t i = 0; i < m; i++) {
            const size_t r = up[i];
            size_t k = 0;
            while (k < fans.size() && fans[k].first != r) k++;
            if (k == fans.size()) {
                int32_t copy = v;
                if (!fans.empty()) {
                    Point3D q = root->vertices[v];
                    copy = bool_vertex_add(&q, root);
                    if (copy < 0) return;
                }
                fans.push_back({r, copy});
            }
            if (fans[k].second == v) continue;
            MeshFace* f = cs[i].face;
            f->vertex_index[cs[i].at] = fans[k].second;
            f->flags = (uint8_t)((f->flags & ~FACE_TESS_DONE) | FACE_TESS_TODO);
            free(f->triangles);
            f->triangles = nullptr;
        }
        lo += m;
    }
}

namespace {

bool apart(const Point3D& a, const Point3D& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }

double snap_tolerance(const Point3D& p) { return 1e-12 * (1 + std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z)); }

// The vertices of a pool in a grid of cells far wider than the reach (the
// largest snap tolerance of any of them), by the positions they had when
// entered: the vertices near a point are looked for in the cells its reach
// overlaps, nearly always its own one.  A cell is found in a hashed table by
// a 64-bit mix of its numbers, its low bits the first slot tried and its
// high 32 kept in the slot: two cells that meet on one slot with the same
// high bits share its list, which then holds vertices beyond the reach of
// any that looks in it (as lists do anyway), never too few.  The arrays are
// kept for the next result, as every Boolean ends with a snap.
class SnapGrid {
public:
    // false when a position is not finite (the grid is not made).
    bool make(const Point3D* vx, int32_t n)
    {
        reach_ = 0;
        for (int32_t i = 0; i < n; i++) {
            const double tol = snap_tolerance(vx[i]);
            if (!std::isfinite(tol)) return false;
            reach_ = std::max(reach_, tol);
        }
        per_cell_ = 1 / (1024 * reach_);
        // Twice the reach, against the rounding of the cell numbers.
        wide_ = 2 * reach_;
        size_t room = 64;
        while (room < 2 * (size_t)n) room *= 2;
        slots_.assign(room, Slot{0, -1});
        next_.resize((size_t)n);
        unsure_.clear();
        mixed_.clear();
        // The vertices a block at a time: the mixes of a block's cells
        // first, their slots fetched ahead, then the slots filled (the
        // order of the lists is the order of the vertices all the same).
        constexpr int32_t block = 32;
        uint64_t mixes[block];
        const size_t last = slots_.size() - 1;
        for (int32_t b = 0; b < n; b += block) {
            const int32_t e = std::min(n, b + block);
            for (int32_t i = b; i < e; i++) {
                const Point3D& p = vx[i];
                const Key lo = key_of(p.x - wide_, p.y - wide_, p.z - wide_),
                          hi = key_of(p.x + wide_, p.y + wide_, p.z + wide_);
                // The cell of a point lies between those of the ends of its
                // reach (the cell numbers grow with the coordinates): their
                // own when they are one.
                Key k = lo;
                if (!(lo == hi)) {
                    k = key_of(p.x, p.y, p.z);
                    unsure_.push_back(i);
                }
                const uint64_t m = mix_of(k);
                mixes[i - b] = m;
                __builtin_prefetch(&slots_[(size_t)m & last]);
            }
            for (int32_t i = b; i < e; i++) {
                const uint64_t m = mixes[i - b];
                const size_t at = slot_of(m);
                Slot& s = slots_[at];
                if (s.head >= 0 && apart(vx[s.head], vx[i])) mixed_.push_back(at);
                s.tag = (uint32_t)(m >> 32);
                next_[(size_t)i] = s.head;
                s.head = i;
            }
        }
        std::sort(mixed_.begin(), mixed_.end());
        mixed_.erase(std::unique(mixed_.begin(), mixed_.end()), mixed_.end());
        return true;
    }
    // Calls fn(vertex) for every vertex that may have one within its reach,
    // as entered, that is not a copy of it, and for some more: a vertex whose
    // reach stays in its own cell, in a list of copies of one point, has no
    // such neighbour.
    template <typename Fn> void each_unsure(Fn fn) const
    {
        for (int32_t i : unsure_) fn(i);
        for (size_t at : mixed_)
            for (int32_t j = slots_[at].head; j >= 0; j = next_[(size_t)j]) fn(j);
    }
    double reach() const { return reach_; }
    // Calls fn(vertex) for every vertex entered within the reach of p, and
    // for some beyond it.
    template <typename Fn> void each_near(const Point3D& p, Fn fn) const
    {
        const Key lo = key_of(p.x - wide_, p.y - wide_, p.z - wide_), hi = key_of(p.x + wide_, p.y + wide_, p.z + wide_);
        for (int64_t x = lo.x; x <= hi.x; x++)
            for (int64_t y = lo.y; y <= hi.y; y++)
                for (int64_t z = lo.z; z <= hi.z; z++)
                    for (int32_t j = slots_[slot_of(mix_of(Key{x, y, z}))].head; j >= 0; j = next_[(size_t)j]) fn(j);
    }

private:
    struct Key {
        int64_t x, y, z;
        bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    // The number of the cell of coordinate c: truncated, as the numbers
    // need only grow with c (the cell round 0 is twice as wide).
    int64_t cell_of(double c) const { return (int64_t)(c * per_cell_); }
    Key key_of(double x, double y, double z) const { return Key{cell_of(x), cell_of(y), cell_of(z)}; }
    static uint64_t mix_of(const Key& k)
    {
        uint64_t h = (uint64_t)k.x * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t)k.y * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= (uint64_t)k.z * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return h ^ (h >> 29);
    }
    // The slot of the cell of mix m (its low bits the first slot tried, its
    // high ones kept), or the empty one where it would go.
    size_t slot_of(uint64_t m) const
    {
        const size_t last = slots_.size() - 1;
        const uint32_t tag = (uint32_t)(m >> 32);
        size_t at = (size_t)m & last;
        while (slots_[at].head >= 0 && slots_[at].tag != tag) at = (at + 1) & last;
        return at;
    }
    struct Slot {
        uint32_t tag;
        int32_t head;   // the cell's list of vertices, -1 for an empty slot
    };
    double reach_ = 0, per_cell_ = 0, wide_ = 0;
    std::vector<Slot> slots_;
    std::vector<int32_t> next_;
    std::vector<int32_t> unsure_;   // vertices whose reach leaves their cell
    std::vector<size_t> mixed_;     // the slots of lists of vertices not all copies of one
};

}  // namespace

// The snap is a sweep along x: each vertex in turn, in the order of a sort
// by x, gives its position to every later vertex up to the first one past
// its tolerance in x that lies within the tolerance in y and z.  Done
// vertex by vertex that costs the square of the vertices in one plane
// across x (every circle of a solid turned about x); the same snaps are
// found here from the grid.  A vertex that no other lies near, apart from
// its copies, takes part in no snap until it has moved; a vertex that has
// not moved lies no lower in x than the one whose turn it is, so that the
// grid finds it.  The few that moved are looked at one by one.
void bool_snap_copies(SolidRecord* root)
{
    const int32_t n = root->vertex_count;
    Point3D* vx = root->vertices;
    if (n < 2) return;
    static std::vector<int32_t> order;
    auto sort_by_x = [&]() {
        order.resize((size_t)n);
        for (int32_t i = 0; i < n; i++) order[(size_t)i] = i;
        std::sort(order.begin(), order.end(), [vx](int32_t a, int32_t b) { return vx[a].x < vx[b].x; });
    };
    static SnapGrid grid;
    if (!grid.make(vx, n)) {
        // A position that is not finite: the sweep vertex by vertex.
        sort_by_x();
        for (size_t i = 0; i < order.size(); i++) {
            const Point3D p = vx[order[i]];
            const double tol = snap_tolerance(p);
            for (size_t j = i + 1; j < order.size() && vx[order[j]].x - p.x <= tol; j++) {
                Point3D& q = vx[order[j]];
                if (std::fabs(q.y - p.y) <= tol && std::fabs(q.z - p.z) <= tol && apart(p, q)) q = p;
            }
        }
        return;
    }
    // The vertices with one within the reach, as entered, that is not a copy
    // of it, looked for among those the grid cannot rule out.
    static std::vector<int32_t> close;
    close.clear();
    const double reach = grid.reach();
    grid.each_unsure([&](int32_t i) {
        const Point3D& p = vx[i];
        bool near = false;
        grid.each_near(p, [&](int32_t j) {
            const Point3D& q = vx[j];
            if (std::fabs(q.x - p.x) <= reach && std::fabs(q.y - p.y) <= reach && std::fabs(q.z - p.z) <= reach &&
                apart(p, q))
                near = true;
        });
        if (near) close.push_back(i);
    });
    if (close.empty()) return;
    static std::vector<uint8_t> close_by, moved;
    close_by.assign((size_t)n, 0);
    for (int32_t i : close) close_by[(size_t)i] = 1;
    sort_by_x();
    static std::vector<int32_t> at;
    static std::vector<double> xs;
    at.resize((size_t)n);
    xs.resize((size_t)n);
    for (int32_t k = 0; k < n; k++) at[(size_t)order[(size_t)k]] = k, xs[(size_t)k] = vx[order[(size_t)k]].x;
    moved.assign((size_t)n, 0);
    std::vector<int32_t> moved_list, snaps;
    for (int32_t k = 0; k < n; k++) {
        const int32_t v = order[(size_t)k];
        if (!close_by[(size_t)v] && !moved[(size_t)v] && moved_list.empty()) continue;
        const Point3D p = vx[v];
        const double tol = snap_tolerance(p);
        // The sweep of this vertex ends at the first later one past its
        // tolerance in x: a vertex that has not moved lies where the sort
        // put it, one that has moved lies no higher.
        int32_t end = (int32_t)(std::partition_point(xs.begin() + k + 1, xs.end(),
                                                     [&](double x) { return x - p.x <= tol; }) -
                                xs.begin());
        while (end < n && moved[(size_t)order[(size_t)end]] && vx[order[(size_t)end]].x - p.x <= tol) end++;
        auto takes = [&](int32_t j) {
            const Point3D& q = vx[j];
            return at[(size_t)j] > k && at[(size_t)j] < end && std::fabs(q.y - p.y) <= tol &&
                   std::fabs(q.z - p.z) <= tol && apart(p, q);
        };
        snaps.clear();
        if (close_by[(size_t)v] || moved[(size_t)v])
            grid.each_near(p, [&](int32_t j) {
                if (!moved[(size_t)j] && takes(j)) snaps.push_back(j);
            });
        // A moved vertex the sweep has passed is taken by no later turn:
        // it leaves the list.
        size_t kept = 0;
        for (size_t i = 0; i < moved_list.size(); i++) {
            const int32_t j = moved_list[i];
            if (at[(size_t)j] <= k) continue;
            moved_list[kept++] = j;
            if (takes(j)) snaps.push_back(j);
        }
        moved_list.resize(kept);
        for (int32_t j : snaps) {
            vx[j] = p;
            if (!moved[(size_t)j]) moved[(size_t)j] = 1, moved_list.push_back(j);
        }
    }
}
