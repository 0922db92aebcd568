// Face-face intersection: the boundary of each face of a pair is cut with the
// plane of the other, the crossing events are sorted along the line where the
// planes meet, and the stretches inside both faces become crossing or contact
// segments.  The phase routine runs the whole intersection phase.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solidops/kernel/bool_kernel.h"

// Zeroed at the start of each bool_intersect_operands call, so the counts describe the latest run
// and do not add up over several.
BoolPhaseStats bool_last_phase;
IsectChain* bool_phase_keep_chains = nullptr;

static double axis_coord(const Point3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
static double dist(const Point3D& a, const Point3D& b)
{
    return sol_vec_length(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Vertex numbers start at 0, so the two edge ends must be -1 here; zeroed memory alone would name
// a real vertex.
static EdgeContext empty_context()
{
    EdgeContext c;
    memset(&c, 0, sizeof c);
    c.first = c.second = -1;
    return c;
}

// Takes the cross product of the two normals, which runs along the line where the planes meet, and
// returns the axis of its largest component: 0, 1 or 2. Normals (0,0,1) and (1,0,0) give (0,1,0),
// hence 1. Events sorted on that axis stay well apart because the line advances fastest along it.
// Returns -1 for planes too near parallel to have a usable line.
int bool_plane_relation(const WorkPlane* a, const WorkPlane* b)
{
    double cx = a->n.y * b->n.z - a->n.z * b->n.y;
    double cy = a->n.z * b->n.x - a->n.x * b->n.z;
    double cz = a->n.x * b->n.y - a->n.y * b->n.x;
    double ax = fabs(cx), ay = fabs(cy), az = fabs(cz);
    if (ax + ay + az < 3.0 * sol_tol_dist) return -1;
    if (ay <= ax && az <= ax) return 0;
    if (ay >= ax && ay >= az) return 1;
    if (az >= ax && ay <= az) return 2;
    // For ordinary numbers one of the tests above holds, ties going to the lower axis, so this is
    // reached only when a component is not a number.
    return 0;
}

// Inserts one event into the list, kept in rising order of its coordinate on the axis. The head is
// a sentinel that carries no event, so an inserted event always has a prev. Returns null when
// memory runs out, and callers go on without the event.
static CrossEvent* event_new(int side, int axis, const Point3D& point, CrossEvent* head, LoopVertex* lv,
                             int end_type, int32_t vertex, int contact, const EdgeContext& ctx,
                             CrossEvent* partner)
{
    CrossEvent* e = (CrossEvent*)calloc(1, sizeof(CrossEvent));
    if (!e) return nullptr;
    int k = side, o = 1 - side;
    // The side is a bit mask, 1 for the first face and 2 for the second. bool_pair_events toggles
    // its state with it and sets 3 when two events are joined.
    e->side = (uint8_t)(side == 0 ? 1 : 2);
    e->contact[k] = (uint8_t)contact;
    e->lv[k] = lv;
    e->vertex[k] = vertex;
    // The other face has no part in this event yet: its vertex is -1, and its end_kind stays 0,
    // which segment_new reads as no loop vertex at this end.
    e->vertex[o] = -1;
    e->ctx[o] = empty_context();
    e->end_kind[k] = (uint8_t)(end_type == 1 ? 2 : 4);
    e->ctx[k] = ctx;
    e->point = point;
    if (partner) {
        // Partners are two events of one face at the same point. The link goes both ways so that
        // merge_events can give both the other face's data.
        e->partner = partner;
        partner->partner = e;
    }
    double c = axis_coord(point, axis);
    CrossEvent* at = head->next;
    CrossEvent* before = head;
    // The strict comparison puts a new event before those already at the same coordinate.
    while (at && axis_coord(at->point, axis) < c) {
        before = at;
        at = at->next;
    }
    e->prev = before;
    e->next = at;
    before->next = e;
    if (at) at->prev = e;
    return e;
}

// Empties the list but leaves the head usable. Partners are list members themselves, so they are
// freed by the walk and not through the partner links.
void bool_events_free(CrossEvent* head)
{
    CrossEvent* e = head->next;
    while (e) {
        CrossEvent* n = e->next;
        free(e);
        e = n;
    }
    head->next = head->prev = nullptr;
}

// Classes each corner of the ring: 8 where a side has almost no length, 4 where the boundary runs
// straight on, 1 convex and 2 reflex. The sign array holds the signs of the face normal's
// components, with 0 for those too small to rely on.
void bool_loop_convexity(LoopVertex* start, const int* sign, const Point3D* vertices)
{
    double tol = sol_tol_dist, sum = 0.0;
    LoopVertex* v = start;
    do {
        const Point3D& pv = vertices[v->vertex];
        const Point3D& pp = vertices[v->prev->vertex];
        const Point3D& pn = vertices[v->next->vertex];
        Point3D u = {pp.x - pv.x, pp.y - pv.y, pp.z - pv.z};
        Point3D w = {pn.x - pv.x, pn.y - pv.y, pn.z - pv.z};
        double lu = sol_vec_length(u.x, u.y, u.z), lw = sol_vec_length(w.x, w.y, w.z);
        if (lu * lw <= tol) v->convexity = 8;
        else {
            double c = (u.x * w.x + u.y * w.y + u.z * w.z) / (lu * lw);
            if (c > 1.0 - tol) {
                // a spike: left as it is
            } else if (c < -1.0 + tol) v->convexity = 4;
            else {
                double a = acos(c);
                const double cr[3] = {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
                int s = 1;
                // The turn is read from the first component that is large enough in the cross
                // product and also has a sign in the normal; if none qualifies, s stays 1.
                for (int i = 0; i < 3; i++) {
                    if (fabs(cr[i]) < tol || sign[i] == 0) continue;
                    s = ((cr[i] > 0) == (sign[i] > 0)) ? 1 : -1;
                    break;
                }
                v->convexity = (uint8_t)(s == 1 ? 1 : 2);
                // Adds up the signed turning angles. A negative total means the ring runs opposite
                // to the assumed direction, and the swap below makes 1 convex for either
                // direction. A counter-clockwise square with normal +z first gets 2 at its four
                // corners and a sum of -2 pi, and the swap makes them all 1.
                sum += (3.14159265358979323846 - a) * s;
            }
        }
        v = v->next;
    } while (v != start);
    if (sum < 0.0) {
        v = start;
        do {
            if (v->convexity == 1) v->convexity = 2;
            else if (v->convexity == 2) v->convexity = 1;
            v = v->next;
        } while (v != start);
    }
}

// The rotation row of a face's plane (see bool_align_rotation_row), made
// once for the face: each face meets many others.
static int face_row(WorkFace* f, double* row)
{
    // The row is kept on the face, so a change to the plane's normal after the first call has no
    // effect unless row_made is cleared too.
    if (!f->row_made) {
        f->row_have = (uint8_t)bool_align_rotation_row(&f->plane.n, f->row);
        f->row_made = 1;
    }
    for (int i = 0; i < 3; i++) row[i] = f->row[i];
    return f->row_have;
}

// Cuts the boundary of f with the plane of p and adds the events for f to the list. An odd number
// of events passed along the line means inside f, so places where the line touches or follows the
// boundary must give events that keep this count right.
void bool_face_crossings(int side, WorkFace* f, WorkFace* p, CrossEvent* events, SolidRecord* root,
                         int axis)
{
    const Point3D* vx = root->vertices;
    double row[3];
    int have_row = face_row(p, row);
    // A vertex of p's first loop gives the height of the plane, so that loop must exist and not be
    // empty.
    double h = bool_height(row, have_row, &vx[p->loops[0]->vertex]);
    double tol = geo_tol_point;
    int sign[3];
    const double nc[3] = {f->plane.n.x, f->plane.n.y, f->plane.n.z};
    for (int i = 0; i < 3; i++) sign[i] = fabs(nc[i]) < sol_tol_dist ? 0 : (nc[i] > 0 ? 1 : -1);
    EdgeContext none = empty_context();
    for (int l = 0; l < f->n_loops; l++) {
        LoopVertex* first = f->loops[l];
        if (!first) continue;
        int above = 0, below = 0, on = 0;
        LoopVertex* v = first;
        // The sides of the whole loop are set before any event is made, because the second walk
        // looks back at the previous vertex and ahead over several. Side 1 is above the plane, 2
        // below, and 0 within geo_tol_point of it.
        do {
            double z = bool_height(row, have_row, &vx[v->vertex]);
            v->side = (uint8_t)(z > h + tol ? 1 : z >= h - tol ? 0 : 2);
            if (v->side == 1) above = 1;
            else if (v->side == 2) below = 1;
            else on = 1;
            v = v->next;
        } while (v != first);
        // Goes on only when the loop has vertices in at least two of the three classes. A loop
        // wholly on one side gives no events, and neither does one lying entirely in the plane.
        if (!((above && (below || on)) || (below && on))) continue;
        // The convexity codes describe the ring by itself. For loops after the first the test is
        // turned round, since a convex corner of a hole is a reflex corner of the face around it.
        auto reflex = [l](const LoopVertex* x) { return l == 0 ? x->convexity == 2 : x->convexity == 1; };
        v = first;
        do {
            LoopVertex* n = v->next;
            LoopVertex* pv = v->prev;
            const Point3D& P = vx[v->vertex];
            if ((v->side == 1 && n->side == 2) || (v->side == 2 && n->side == 1)) {
                const Point3D& N = vx[n->vertex];
                Point3D d = {N.x - P.x, N.y - P.y, N.z - P.z};
                // The change in signed distance from the plane along the whole edge, so t is the
                // fraction of the edge at the crossing. For the plane z = 0, an edge from z = 2 to
                // z = -2 has w = -4 and t = 0.5.
                double w = d.x * p->plane.n.x + d.y * p->plane.n.y + d.z * p->plane.n.z;
                if (fabs(w) > sol_tol_dist) {
                    double t = -(p->plane.d + p->plane.n.x * P.x + p->plane.n.y * P.y + p->plane.n.z * P.z) / w;
                    Point3D q = {P.x + d.x * t, P.y + d.y * t, P.z + d.z * t};
                    event_new(side, axis, q, events, v, 1, -1, 0, none, nullptr);
                }
            } else if (v->side == 0 && ((pv->side == 1 && n->side == 2) || (pv->side == 2 && n->side == 1))) {
                // The boundary passes through the plane at a corner. Both edges here have an end
                // on the plane and fail the test above, so the crossing is counted once. A corner
                // that only touches, with both neighbours on the same side, gives no event.
                event_new(side, axis, P, events, v, 0, v->vertex, 0, none, nullptr);
                root->vertex_marks[v->vertex] |= BV_ON_CUT;
            } else if (v->side == 0 && n->side == 0) {
                // Convexity is needed only where an edge lies in the plane, so it is worked out on
                // first need, for the whole loop at once; 0 means not yet set.
                if (v->convexity == 0) bool_loop_convexity(first, sign, vx);
                MeshFace* adj = nullptr;
                bool_face_of_edge(side, f->mesh, v->vertex, n->vertex, &adj, root);
                // Looks for the first vertex after this edge that is off the plane, to learn on
                // which side the face lies. The test on the loop above ensures there is one.
                LoopVertex* t = n->next;
                while (t->side == 0 && t != n) t = t->next;
                LoopVertex* before_t = t->prev;
                int rt = reflex(before_t);
                EdgeContext ctx;
                ctx.adjacent = adj;
                ctx.first = v->vertex;
                ctx.second = n->vertex;
                ctx.side = t->side;
                // If the boundary leaves the plane at a reflex corner, it goes to the side away
                // from the face's interior along this edge. With t above (1) and such a corner,
                // the face lies below (2).
                if (rt) ctx.side = t->side == 1 ? 2 : t->side == 2 ? 1 : t->side;
                ctx.valid = 1;
                ctx.reflex = rt;
                ctx.point = vx[t->vertex];
                // L and U are the ends with the lower and higher coordinate on the axis. The
                // contact flag and context go on the event at L, since bool_pair_events applies
                // them to the stretch that starts there.
                int n_upper = axis_coord(vx[n->vertex], axis) > axis_coord(P, axis);
                LoopVertex* L = n_upper ? v : n;
                LoopVertex* U = n_upper ? n : v;
                CrossEvent* e = event_new(side, axis, vx[L->vertex], events, L, 0, L->vertex, 1, ctx, nullptr);
                // Tells whether the line was already inside the face, or on its boundary, just
                // before L: the corner there is reflex, or the neighbouring edge also lies in the
                // plane. One event would then turn inside to outside, so a second at the same
                // point turns it back.
                int open = L == v ? (reflex(v) || pv->side == 0) : (rt || n->next->side == 0);
                if (open && e) event_new(side, axis, vx[L->vertex], events, L, 0, L->vertex, 1, ctx, e);
                // When the next edge beyond U also lies in the plane, its own events at this point
                // end the stretch, so none are added here.
                int run_on = U == n ? n->next->side == 0 : pv->side == 0;
                if (!run_on) {
                    int ur = U == n ? rt : reflex(v);
                    CrossEvent* u1 = nullptr;
                    // At a reflex upper end the line runs on into the face. With a crossing at 0
                    // and a reflex-ended edge from 1 to 3, the events are 0, 1, 3, 3 and then the
                    // exit: a crossing stretch to 1 is closed only by its own exit, while the pair
                    // at 3 ends the contact and reopens the inside as an ordinary stretch.
                    if (ur) u1 = event_new(side, axis, vx[U->vertex], events, U, 0, U->vertex, 0, none, nullptr);
                    event_new(side, axis, vx[U->vertex], events, U, 0, U->vertex, 0, none, u1);
                }
            }
            v = n;
        } while (v != first);
    }
}

// Finds the neighbour of v in the face's boundary on the side away from w, with the byte of the
// edge leading to it. A vertex byte belongs to the edge that leaves its vertex, so the backward
// choice takes the previous vertex's byte. Returns -1, with both outputs untouched, if v is not in
// the face.
int bool_edge_neighbour(uint8_t* byte, int32_t* out, WorkFace* face, int32_t v, int32_t w,
                        const Point3D* vertices)
{
    for (int l = 0; l < face->n_loops; l++) {
        LoopVertex* first = face->loops[l];
        if (!first) continue;
        LoopVertex* x = first;
        do {
            if (x->vertex == v) {
                if (x->next->vertex == w) {
                    *out = x->prev->vertex;
                    *byte = x->prev->vertex_byte;
                    return 0;
                }
                if (x->prev->vertex == w) {
                    *out = x->next->vertex;
                    *byte = x->vertex_byte;
                    return 0;
                }
                // Here w is not next to v but may lie partway along one of its edges. A point is
                // on an edge when its distances to the two ends add up to the edge's length. With
                // v at (0,0), next at (10,0) and w at (4,0), 6 + 4 - 10 = 0, so the previous
                // vertex is taken; it is also the choice when neither edge fits.
                const Point3D& V = vertices[v];
                const Point3D& W = vertices[w];
                const Point3D& N = vertices[x->next->vertex];
                const Point3D& P = vertices[x->prev->vertex];
                double a = dist(W, V);
                if (fabs(dist(N, W) + a - dist(N, V)) >= geo_tol_zero &&
                    fabs(dist(P, W) + a - dist(P, V)) < geo_tol_zero) {
                    *out = x->next->vertex;
                    *byte = x->vertex_byte;
                } else {
                    *out = x->prev->vertex;
                    *byte = x->prev->vertex_byte;
                }
                return 0;
            }
            x = x->next;
        } while (x != first);
    }
    return -1;
}

// Joins event p into q, which belongs to the other face and lies at the same point. The index o is
// p's face and k is q's. The caller frees p afterwards, so whatever p or q knows must also reach
// the partner that stays in the list.
static void merge_events(CrossEvent* q, CrossEvent* p, SolidRecord* root, int kind)
{
    int o = p->side == 1 ? 0 : 1;
    int k = 1 - o;
    auto take = [o](CrossEvent* dst, const CrossEvent* src) {
        dst->end_kind[o] = src->end_kind[o];
        dst->lv[o] = src->lv[o];
        dst->vertex[o] = src->vertex[o];
        dst->contact[o] = src->contact[o];
        dst->ctx[o] = src->ctx[o];
    };
    take(q, p);
    if (q->partner) take(q->partner, p);
    else if (p->partner) {
        CrossEvent* x = p->partner;
        x->end_kind[k] = q->end_kind[k];
        x->lv[k] = q->lv[k];
        x->vertex[k] = q->vertex[k];
        x->contact[k] = q->contact[k];
        x->ctx[k] = q->ctx[k];
    }
    if (kind == 3) return;
    // When the shared point is a corner of both faces under two numbers, the second face's number
    // wins. Only the loop vertices held by q and its partner are renumbered here; the pair is
    // stored in root->bool_pairs.
    int32_t va = q->vertex[0], vb = q->vertex[1];
    if (va < 0 || vb < 0 || va == vb) return;
    root->vertex_marks[vb] |= BV_MERGED_INTO;
    root->vertex_marks[va] |= BV_MERGED_AWAY;
    CrossEvent* both[2] = {q, q->partner};
    for (CrossEvent* e : both) {
        if (!e) continue;
        if (e->lv[0]) e->lv[0]->vertex = vb;
        e->vertex[0] = vb;
    }
    int32_t n = bool_map_count(root);
    for (int i = 0; i < n; i++)
        if (root->bool_pairs[2 * i] == va && root->bool_pairs[2 * i + 1] == vb) return;
    // The map's capacity is not stored but follows from its count: the smallest of 8, 16, 32 and
    // so on that holds n pairs. At n = 8 the room is full and grows to 16; at n = 9 room comes out
    // as 16 and nothing is allocated. Other code that resizes the map must keep to this.
    int32_t room = 8;
    while (room < n) room *= 2;
    if (n == 0 || n == room) {
        int32_t* m = (int32_t*)realloc(root->bool_pairs, sizeof(int32_t) * 2 * (size_t)(n == 0 ? 8 : room * 2));
        if (!m) return;
        root->bool_pairs = m;
    }
    root->bool_pairs[2 * n] = va;
    root->bool_pairs[2 * n + 1] = vb;
    bool_map_count(root) = n + 1;
}

// For a joined event the second face's vertex comes first, in line with merge_events. The result
// is -1 when the point lies inside an edge.
static int32_t event_vertex(const CrossEvent* e)
{
    if (e->side == 3) return e->vertex[1] >= 0 ? e->vertex[1] : e->vertex[0];
    return e->vertex[e->side - 1];
}

// Returns -1 when the array cannot grow, and the record then keeps its old entries intact.
static int entry_add(IsectSegment* rec, const ContactEntry& e)
{
    if (rec->n_entries >= rec->cap_entries) {
        int cap = rec->cap_entries ? rec->cap_entries * 2 : 4;
        ContactEntry* a = (ContactEntry*)realloc(rec->entries, sizeof(ContactEntry) * (size_t)cap);
        if (!a) return -1;
        rec->entries = a;
        rec->cap_entries = cap;
    }
    rec->entries[rec->n_entries++] = e;
    return 0;
}

// Turns the stretch from s to e into a segment, or into a contact record when the contact flag is
// set. The four-element arrays run start of a, start of b, end of a, end of b.
static void segment_new(WorkFace* a, WorkFace* b, CrossEvent* s, CrossEvent* e, IsectSegment* segs,
                        IsectSegment* contacts, int contact, const EdgeContext* ctx, SolidRecord* root)
{
    // Drops stretches of almost no length, such as those between doubled events at one point.
    if (dist(s->point, e->point) <= geo_tol_point) return;
    int32_t sv = event_vertex(s), ev = event_vertex(e);
    LoopVertex* lv[4] = {s->end_kind[0] ? s->lv[0] : nullptr, s->end_kind[1] ? s->lv[1] : nullptr,
                         e->end_kind[0] ? e->lv[0] : nullptr, e->end_kind[1] ? e->lv[1] : nullptr};
    uint8_t kinds[4] = {s->end_kind[0], s->end_kind[1], e->end_kind[0], e->end_kind[1]};
    if (!contact) {
        IsectSegment* g = (IsectSegment*)calloc(1, sizeof(IsectSegment));
        if (!g) return;
        g->start = s->point;
        g->end = e->point;
        g->start_vertex = sv;
        g->end_vertex = ev;
        memcpy(g->lv, lv, sizeof lv);
        memcpy(g->end_kind, kinds, sizeof kinds);
        g->face[0] = a;
        g->face[1] = b;
        g->owner[0] = a->owner;
        g->owner[1] = b->owner;
        for (int i = 0; i < 4; i++) g->touch[i] = -1;
        if ((a->kind & WK_TANGENT_EDGES) && sv >= 0 && ev >= 0) {
            uint8_t byte;
            int32_t nb;
            if (bool_edge_neighbour(&byte, &nb, a, sv, ev, root->vertices) == 0) {
                const Point3D& q = root->vertices[nb];
                // Points from the neighbouring corner on face a to the start of the segment;
                // SG_DIRECTION tells readers that the field is set.
                g->direction = Point3D{g->start.x - q.x, g->start.y - q.y, g->start.z - q.z};
                g->flags |= SG_DIRECTION;
            }
        }
        g->next = segs->next;
        g->prev = segs;
        if (segs->next) segs->next->prev = g;
        segs->next = g;
        return;
    }
    ContactEntry en;
    memset(&en, 0, sizeof en);
    memcpy(en.lv, lv, sizeof lv);
    memcpy(en.end_kind, kinds, sizeof kinds);
    en.owner[0] = a->owner;
    en.owner[1] = b->owner;
    en.face[0] = a;
    en.face[1] = b;
    en.ctx[0] = ctx[0];
    en.ctx[1] = ctx[1];
    // Several face pairs can meet along the same stretch. They share one contact record, found by
    // its end points in either order, and each pair adds an entry to it.
    for (IsectSegment* r = contacts->next; r; r = r->next) {
        int same = dist(r->start, s->point) < sol_tol_dist && dist(r->end, e->point) < sol_tol_dist;
        int rev = dist(r->start, e->point) < sol_tol_dist && dist(r->end, s->point) < sol_tol_dist;
        if (!same && !rev) continue;
        if (rev && !same) {
            // The entry's ends follow the record's own direction.
            LoopVertex* t0 = en.lv[0];
            LoopVertex* t1 = en.lv[1];
            en.lv[0] = en.lv[2];
            en.lv[1] = en.lv[3];
            en.lv[2] = t0;
            en.lv[3] = t1;
            uint8_t k0 = en.end_kind[0], k1 = en.end_kind[1];
            en.end_kind[0] = en.end_kind[2];
            en.end_kind[1] = en.end_kind[3];
            en.end_kind[2] = k0;
            en.end_kind[3] = k1;
        }
        entry_add(r, en);
        return;
    }
    IsectSegment* g = (IsectSegment*)calloc(1, sizeof(IsectSegment));
    if (!g) return;
    g->flags = SG_CONTACT;
    g->start = s->point;
    g->end = e->point;
    g->start_vertex = sv;
    g->end_vertex = ev;
    for (int i = 0; i < 4; i++) g->touch[i] = -1;
    // A contact record always has at least one entry, so it is thrown away if the first cannot be
    // stored.
    if (entry_add(g, en) != 0) {
        free(g);
        return;
    }
    g->next = contacts->next;
    g->prev = contacts;
    if (contacts->next) contacts->next->prev = g;
    contacts->next = g;
}

// Relies on the sentinel head for a non-null prev. The partner's link back is cleared so that it
// does not point at freed memory.
static void event_unlink(CrossEvent* e)
{
    e->prev->next = e->next;
    if (e->next) e->next->prev = e->prev;
    if (e->partner && e->partner->partner == e) e->partner->partner = nullptr;
    free(e);
}

// Joins coincident events of the two faces, then walks along the line and hands each stretch
// inside both faces to segment_new. Returns 1 if there was a crossing stretch, 2 for a contact and
// 3 for both; a stretch that segment_new drops as too short still counts.
int bool_pair_events(int kind, WorkFace* a, WorkFace* b, CrossEvent* events, SolidRecord* root,
                     IsectSegment* segs, IsectSegment* contacts)
{
    // Only neighbours in the list from different faces are joined. A joined event has side 3, so
    // it takes no further part, and q is fetched first because p may be freed.
    for (CrossEvent* p = events->next; p && p->next;) {
        CrossEvent* q = p->next;
        if (dist(p->point, q->point) <= geo_tol_point &&
            ((p->side == 1 && q->side == 2) || (p->side == 2 && q->side == 1))) {
            merge_events(q, p, root, kind);
            q->side = 3;
            event_unlink(p);
        }
        p = q;
    }
    int bits = 0, s = 0;
    CrossEvent* start = nullptr;
    EdgeContext ctx[2] = {empty_context(), empty_context()};
    uint8_t contact[2] = {0, 0};
    for (CrossEvent* e = events->next; e; e = e->next) {
        // Bit 1 of the state means inside a and bit 2 inside b. With events of a at 0 and 4 and of
        // b at 1 and 6, the state goes 1, 3, 2, 0 and gives one stretch from 1 to 4.
        s ^= e->side;
        if (s == 3) start = e;
        else if (start) {
            int c = contact[0] || contact[1];
            segment_new(a, b, start, e, segs, contacts, c, ctx, root);
            bits |= c ? 2 : 1;
            start = nullptr;
        }
        // Runs after the segment is made, because an event's contact flag and context describe the
        // stretch that follows it, not the one it ends.
        for (int k = 0; k < 2; k++)
            if (e->side & (1 << k)) {
                ctx[k] = e->ctx[k];
                contact[k] = e->contact[k];
            }
    }
    return bits;
}

// Faces of an edge-rounding tool body lying on the faces they were built
// against: 1 when the pair is intersected the ordinary way.
static int tangent_pair(WorkFace* a, WorkFace* b)
{
    const FaceOrigin* o = a->mesh->origin;
    if (!o || !b->owner) return 1;
    int id = b->owner->id, grp = b->mesh->group;
    return !((o->solid_a == id && o->value_a == grp) || (o->solid_b == id && o->value_b == grp));
}

// Makes the events of face a by hand from its edge marked 0x40, if that edge lies on b's plane
// within the coarse tolerance, rather than by cutting a's boundary. Leaves the event list empty
// when no such edge qualifies.
static void tangent_contact(int kind, WorkFace* a, WorkFace* b, SolidRecord* root, CrossEvent* events)
{
    if (!(a->kind & WK_TANGENT_EDGES)) return;
    const Point3D* vx = root->vertices;
    double row[3];
    int have_row = face_row(b, row);
    double h = bool_height(row, have_row, &vx[b->loops[0]->vertex]);
    uint8_t side = (uint8_t)(kind == 0 ? 2 : 1);
    LoopVertex* first = a->loops[0];
    LoopVertex* v = first;
    do {
        v->side = side;
        // These values stay on the loop. bool_face_crossings works out convexity only where it
        // finds 0, so later pairs with this face use 1 for every corner of its first loop.
        v->convexity = 1;
        v = v->next;
    } while (v != first);
    int s_on = 0, e_on = 0;
    LoopVertex* last = nullptr;
    v = first;
    do {
        if (v->vertex_byte & 0x40) {
            double z0 = bool_height(row, have_row, &vx[v->vertex]);
            double z1 = bool_height(row, have_row, &vx[v->next->vertex]);
            if (fabs(z0 - h) <= bool_tol_coarse_saved) s_on = 1;
            if (fabs(z1 - h) <= bool_tol_coarse_saved) e_on = 1;
            if (s_on && e_on) {
                v->side = 0;
                v->next->side = 0;
            }
            last = v;
        }
        v = v->next;
    } while (v != first);
    if (!(s_on && e_on) || !last) return;
    const Point3D& P = vx[last->vertex];
    const Point3D& N = vx[last->next->vertex];
    // The axis comes from the edge's longest extent instead of the two planes, so its ends are
    // well separated in the sorted list.
    double d[3] = {fabs(N.x - P.x), fabs(N.y - P.y), fabs(N.z - P.z)};
    int axis = 0;
    if (d[1] > d[axis]) axis = 1;
    if (d[2] > d[axis]) axis = 2;
    MeshFace* adj = nullptr;
    bool_face_of_edge(0, a->mesh, last->vertex, last->next->vertex, &adj, root);
    EdgeContext ctx;
    memset(&ctx, 0, sizeof ctx);
    ctx.adjacent = adj;
    ctx.first = last->vertex;
    ctx.second = last->next->vertex;
    ctx.side = side;
    ctx.valid = 1;
    LoopVertex* far = last->next->next;
    ctx.point = vx[far->vertex];
    int n_upper = axis_coord(N, axis) > axis_coord(P, axis);
    LoopVertex* L = n_upper ? last : last->next;
    LoopVertex* U = n_upper ? last->next : last;
    // The lower event opens the contact stretch and the upper one closes it, the same pattern
    // bool_face_crossings uses for an edge with convex ends.
    event_new(0, axis, vx[L->vertex], events, L, 0, L->vertex, 1, ctx, nullptr);
    event_new(0, axis, vx[U->vertex], events, U, 0, U->vertex, 0, empty_context(), nullptr);
    bool_face_crossings(1, b, a, events, root, axis);
}

// Handles one pair, using the event list as scratch space that is empty again on return. The
// result is that of bool_pair_events, or 0 for parallel planes or when a's boundary gives no
// events; b is then not cut at all.
int bool_intersect_faces(int ordinary, int kind, WorkFace* a, WorkFace* b, CrossEvent* events,
                         SolidRecord* root, IsectSegment* segs, IsectSegment* contacts)
{
    bool_events_free(events);
    if (ordinary && (a->kind & WK_TANGENT_REF) && !(b->kind & WK_TANGENT_REF) && !tangent_pair(a, b)) {
        tangent_contact(kind, a, b, root, events);
    } else {
        int axis = bool_plane_relation(&a->plane, &b->plane);
        if (axis < 0) return 0;
        bool_face_crossings(0, a, b, events, root, axis);
        if (!events->next) return 0;
        bool_face_crossings(1, b, a, events, root, axis);
    }
    int bits = bool_pair_events(kind, a, b, events, root, segs, contacts);
    bool_events_free(events);
    return bits;
}

void bool_segments_free(IsectSegment* head)
{
    IsectSegment* s = head->next;
    while (s) {
        IsectSegment* n = s->next;
        free(s->entries);
        free(s);
        s = n;
    }
    head->next = nullptr;
}

// A box holds its three low values and then its three high ones. Boxes that merely touch count as
// overlapping, so a high of 10 meets a low of 10.
static int boxes_overlap(const int32_t* a, const int32_t* b)
{
    for (int j = 0; j < 3; j++)
        if (a[j] > b[j + 3] || b[j] > a[j + 3]) return 0;
    return 1;
}

// The faces of a set by the cells of a grid across the two widest axes of
// the set's box: near gives the faces in the cells a box reaches whose own
// boxes meet it, in the order of the set's list, so that pairs are taken as
// a walk of the whole list takes them.  One grid is made again for each
// Boolean, its arrays kept.
class FaceGrid {
public:
    void make(const BoolFaceSet* set)
    {
        faces_.clear();
        first_.clear();
        stamp_ = 0;
        for (WorkFace* f = set->head; f; f = f->next) faces_.push_back(f);
        // A small set gets no grid. The empty first_ tells near to return the whole list, without
        // testing any boxes.
        if (faces_.size() < kSmall) return;
        boxes_.resize(faces_.size());
        for (size_t i = 0; i < faces_.size(); i++) std::copy(faces_[i]->box, faces_[i]->box + 6, boxes_[i].b);
        int32_t lo[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, hi[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
        for (const WorkFace* f : faces_)
            for (int j = 0; j < 3; j++) lo[j] = std::min(lo[j], f->box[j]), hi[j] = std::max(hi[j], f->box[j + 3]);
        int order[3] = {0, 1, 2};
        // The widths are taken in 64 bits because the difference of two 32-bit values may not fit
        // in 32.
        std::sort(order, order + 3, [&](int x, int y) { return (int64_t)hi[x] - lo[x] > (int64_t)hi[y] - lo[y]; });
        // The added 1 keeps a flat box from giving zero width, and keeps the highest coordinate
        // inside the last cell.
        const double wide[2] = {(double)hi[order[0]] - lo[order[0]] + 1, (double)hi[order[1]] - lo[order[1]] + 1};
        // About one cell a face, shared between the axes by their widths.
        double across = std::sqrt((double)faces_.size() * wide[0] / wide[1]);
        // For 100 faces and widths of 400 and 100, across is 20 and the other axis gets 100 / 20 =
        // 5 cells.
        cells_[0] = std::clamp((int)across, 1, 512);
        cells_[1] = std::clamp((int)((double)faces_.size() / cells_[0]), 1, 512);
        for (int k = 0; k < 2; k++) {
            axis_[k] = order[k];
            lo_[k] = lo[order[k]];
            step_[k] = wide[k] / cells_[k];
        }
        first_.assign((size_t)(cells_[0] * cells_[1]) + 1, 0);
        // The first pass counts the faces of each cell and the second stores them. Counts of 2, 0
        // and 1 become first_ = 0, 2, 2, 3, so the faces of cell c lie from first_[c] up to
        // first_[c + 1]. A face is entered in every cell its box reaches.
        for (int pass = 0; pass < 2; pass++) {
            for (uint32_t i = 0; i < faces_.size(); i++) {
                int c0[2] = {0, 0}, c1[2] = {-1, -1};
                if (!span(boxes_[i].b, c0, c1)) continue;
                for (int y = c0[1]; y <= c1[1]; y++)
                    for (int x = c0[0]; x <= c1[0]; x++) {
                        size_t cell = (size_t)(y * cells_[0] + x);
                        if (pass == 0) first_[cell + 1]++;
                        else entries_[fill_[cell]++] = i;
                    }
            }
            if (pass == 0) {
                for (size_t c = 1; c < first_.size(); c++) first_[c] += first_[c - 1];
                entries_.assign(first_.back(), 0);
                fill_.assign(first_.begin(), first_.end() - 1);
            }
        }
        seen_.assign(faces_.size(), 0);
    }
    void near(const int32_t* box, std::vector<WorkFace*>& out)
    {
        out.clear();
        if (first_.empty()) {
            out = faces_;
            return;
        }
        int c0[2] = {0, 0}, c1[2] = {-1, -1};
        if (!span(box, c0, c1)) return;
        // A face in several cells is picked once: seen_ holds the stamp of the last query that met
        // it. Raising the stamp first means the zeros from make never match, and seen_ need not be
        // cleared for each query.
        ++stamp_;
        picked_.clear();
        for (int y = c0[1]; y <= c1[1]; y++)
            for (int x = c0[0]; x <= c1[0]; x++) {
                size_t cell = (size_t)(y * cells_[0] + x);
                for (uint32_t e = first_[cell]; e < first_[cell + 1]; e++) {
                    uint32_t i = entries_[e];
                    if (seen_[i] == stamp_) continue;
                    seen_[i] = stamp_;
                    if (boxes_overlap(box, boxes_[i].b)) picked_.push_back(i);
                }
            }
        // Faces are gathered cell by cell, so sorting their indices brings back the order of the
        // list.
        std::sort(picked_.begin(), picked_.end());
        for (uint32_t i : picked_) out.push_back(faces_[i]);
    }

private:
    static constexpr size_t kSmall = 32;
    // The cells a box reaches on both axes; false when it lies beside the grid.
    bool span(const int32_t* box, int* c0, int* c1) const
    {
        for (int k = 0; k < 2; k++) {
            double from = ((double)box[axis_[k]] - lo_[k]) / step_[k];
            double to = ((double)box[axis_[k] + 3] - lo_[k]) / step_[k];
            if (to < 0 || from >= cells_[k]) return false;
            c0[k] = from < 0 ? 0 : (int)from;
            c1[k] = to >= cells_[k] ? cells_[k] - 1 : (int)to;
        }
        return true;
    }
    std::vector<WorkFace*> faces_;
    struct Box {
        int32_t b[6];
    };
    std::vector<Box> boxes_;   // of the faces, in their order: read for every face of each cell
    int axis_[2] = {0, 1}, cells_[2] = {1, 1};
    double lo_[2] = {0, 0}, step_[2] = {1, 1};
    std::vector<uint32_t> first_, fill_, entries_, seen_, picked_;
    uint32_t stamp_ = 0;
};

// Intersects the faces of the two sets, links the segments into chains and passes these to
// bool_build_cut_chains, whose result it returns. Without chains the result is 0 and that routine
// is not called.
int bool_intersect_operands(int kind, int* repeat, BoolFaceSet* a, BoolFaceSet* b, SolidRecord* root)
{
    CrossEvent events;
    memset(&events, 0, sizeof events);
    IsectChain chains;
    memset(&chains, 0, sizeof chains);
    IsectSegment segs, contacts;
    memset(&segs, 0, sizeof segs);
    memset(&contacts, 0, sizeof contacts);
    memset(&bool_last_phase, 0, sizeof bool_last_phase);
    {
        // Static so that their storage carries over from one call to the next, which means two
        // runs must not overlap. The grid keeps copies of b's boxes, so it is made again each
        // time.
        static FaceGrid grid;
        static std::vector<WorkFace*> near;
        grid.make(b);
        for (WorkFace* fa = a->head; fa; fa = fa->next) {
            grid.near(fa->box, near);
            // The boxes are tested again because near returns the faces of a small set unfiltered.
            for (WorkFace* fb : near)
                if (boxes_overlap(fa->box, fb->box))
                    bool_intersect_faces(1, kind, fa, fb, &events, root, &segs, &contacts);
        }
    }
    bool_events_free(&events);
    // Runs after all pairs are done, when the contact records have all their entries, and before
    // the contacts are chained.
    bool_find_adjacent_faces(a, b, &contacts);
    bool_chain_segments(kind, root, &chains, &segs, &contacts, a, b);
    for (IsectChain* c = chains.next; c; c = c->next) {
        bool_last_phase.chains++;
        if (c->closed) bool_last_phase.closed++;
    }
    int result = 0;
    if (chains.next) result = bool_build_cut_chains(kind, a, b, &chains, root, repeat);
    // Clears mark bits 0x20 and 0x40 on every vertex and keeps the others of the low byte, whether
    // or not any chains were found.
    for (int i = 0; i < root->vertex_count; i++) root->vertex_marks[i] &= 0x9f;
    return result;
}
