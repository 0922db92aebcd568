// Edge chains: a picked mesh edge grown into all consecutive facet edges
// between the same two faces (a face known by its group and its owner),
// the chains of a pick joined into one path, and a chain named by its
// faces and ordinal and found again when the feature is rebuilt.
#include <climits>
#include <cstdlib>
#include <vector>

#include "solid3d/input/sol_hover.h"
#include "solidops/bool_driver.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_merged.h"

namespace {

// Gives 0 for a null face as well as for a face without an owner, so fillet_add_edge_at can take
// both ids even when its face search has failed and left the pointers null.
int owner_id(const MeshFace* f) { return f && f->owner ? f->owner->id : 0; }

// One side of a chain is the pair of group and owner id; a face with the same group number in
// another part does not match. f must not be null.
bool face_is(const MeshFace* f, int group, int part) { return f->group == group && owner_id(f) == part; }

// Compares face pointers, so another facet of the same group does not count as a match.
bool in_list(const BoolWork& w, const MeshFace* f)
{
    for (int i = 0; i < w.count; i++)
        if (w.faces[i] == f) return true;
    return false;
}

// Takes away the one bit and keeps the rest of each mark, because scan_start reads bit 0x01 of the
// same byte.
void clear_visited(SolidRecord* root)
{
    for (int i = 0; i < root->vertex_count; i++) root->vertex_marks[i] &= (uint8_t)~FV_VISITED;
}

// The zeroed memory leaves links and sections null, which lets nodes_free release a node that
// never got its sections.
FilletChainNode* node_new(int a, int b, MeshFace* f1, MeshFace* f2)
{
    FilletChainNode* n = (FilletChainNode*)calloc(1, sizeof(FilletChainNode));
    if (!n) return nullptr;
    n->vertex_a = a, n->vertex_b = b, n->face1 = f1, n->face2 = f2;
    return n;
}

// Null is an empty list. The link is read before its node is freed.
void nodes_free(FilletChainNode* first)
{
    for (FilletChainNode* n = first; n;) {
        FilletChainNode* next = n->next;
        free(n->section_a);
        free(n->section_b);
        free(n);
        n = next;
    }
}

// The first start edge of a chain between (g1, part1) and (g2, part2) met
// when scanning the part's faces of the search group, vertex by vertex.
int scan_start(SolidRecord* root, SolidRecord* part, int search_group, int g1, int part1, int g2, int part2,
               int* v_out, int* w_out, MeshFace** q_out, MeshFace** r_out)
{
    const BoolWork* index = root->bool_work;
    // The first record of the face list is passed over; the scan begins with the one after it.
    for (MeshFace* f = part->faces ? part->faces->next : nullptr; f; f = f->next) {
        if (f->group != search_group) continue;
        for (int i = 0; i < f->n_vertices; i++) {
            int v = f->vertex_index[i];
            if (v < 0 || v >= root->vertex_count) continue;
            // Bit 0x01 must be set and the vertex not yet visited. The visited marks make a
            // repeated call move on to the next chain, so a caller that counts chains must not
            // clear them between calls.
            if (!(root->vertex_marks[v] & 0x01) || (root->vertex_marks[v] & FV_VISITED)) continue;
            const BoolWork& list = index[v];
            for (int a = 0; a < list.count; a++) {
                MeshFace* q = list.faces[a];
                if (!face_is(q, g1, part1)) continue;
                for (int b = 0; b < list.count; b++) {
                    MeshFace* r = list.faces[b];
                    // Both sides may name the same group and part, and then one facet would match
                    // as q and as r.
                    if (r == q || !face_is(r, g2, part2)) continue;
                    int w;
                    if (fillet_common_edge(q, r, v, &w) == 0) {
                        // Both ends are marked here because the walk marks the edges it steps
                        // onto, not its start edge. A chain of a single edge would otherwise be
                        // found again by the next scan.
                        root->vertex_marks[v] |= FV_VISITED;
                        root->vertex_marks[w] |= FV_VISITED;
                        *v_out = v, *w_out = w, *q_out = q, *r_out = r;
                        return 0;
                    }
                }
            }
        }
    }
    return -1;
}

// first and last must not be null. The chain takes over the node list on success; when the
// allocation fails the nodes still belong to the caller, who frees them. The side of face1 becomes
// the search side, the one whose faces scan_start later runs through.
FilletChain* chain_new(int kind, double angle, const Point3D& centre, FilletChainNode* first, FilletChainNode* last)
{
    FilletChain* c = (FilletChain*)calloc(1, sizeof(FilletChain));
    if (!c) return nullptr;
    c->kind = kind;
    c->angle = angle;
    c->centre = centre;
    c->first_node = first;
    c->last_node = last;
    c->start_vertex = first->vertex_a;
    c->end_vertex = last->vertex_b;
    c->part1 = first->face1->owner;
    c->part2 = first->face2->owner;
    c->group1 = first->face1->group;
    c->group2 = first->face2->group;
    c->search_part = owner_id(first->face1);
    c->search_group = first->face1->group;
    return c;
}

// Also works after fillet_order_chains has closed the list to a ring: the link from the last chain
// back to the first is overwritten, and the stale prev of the first chain is reset by the next
// ordering.
void append_chain(FilletWork* work, FilletChain* c)
{
    c->prev = work->last_chain;
    c->next = nullptr;
    if (work->last_chain) work->last_chain->next = c;
    else work->first_chain = c;
    work->last_chain = c;
    work->flags |= FW_ACCEPTED;
}

// Looks along next_part from the root; null means that no part of the combination has this id.
SolidRecord* find_part(SolidRecord* root, int id)
{
    for (SolidRecord* p = root; p; p = p->next_part)
        if (p->id == id) return p;
    return nullptr;
}

}  // namespace

// ------------------------------------------------------------ loops

int fillet_loop_neighbours(const MeshFace* f, int v, int* prev, int* next)
{
    int at = 0;
    // vertex_index holds the loops one behind the other, and at is where loop l begins. The first
    // place where v occurs decides.
    for (int l = 0; l < f->n_loops; l++) {
        int n = f->loop_sizes[l];
        // The modulo closes the loop: with n = 4 and i = 0 the previous vertex is at position (0 +
        // 4 - 1) % 4 = 3 and the next one at 1.
        for (int i = 0; i < n; i++)
            if (f->vertex_index[at + i] == v) {
                *prev = f->vertex_index[at + (i + n - 1) % n];
                *next = f->vertex_index[at + (i + 1) % n];
                return 0;
            }
        at += n;
    }
    return -1;
}

// Walks past v, away from avoid: with neighbours 3 and 7 and avoid 7 the result is 3. When avoid
// is neither neighbour, the next vertex is taken. If v is not on the face, *out is v itself and
// the result -1.
int fillet_loop_other_neighbour(int* out, const MeshFace* f, int v, int avoid)
{
    int p, n;
    if (fillet_loop_neighbours(f, v, &p, &n) != 0) {
        *out = v;
        return -1;
    }
    *out = n == avoid ? p : n;
    return 0;
}

// The direction of the edge does not matter, since neighbouring faces may run through it in
// opposite ways. A face without v gives 0.
int fillet_face_has_edge(const MeshFace* f, int v, int w)
{
    int p, n;
    if (fillet_loop_neighbours(f, v, &p, &n) != 0) return 0;
    return p == w || n == w;
}

// Tries the vertex before v in q first, then the one after it, so the former wins if q and r share
// both edges. *w is written on success only.
int fillet_common_edge(const MeshFace* q, const MeshFace* r, int v, int* w)
{
    int p, s;
    if (fillet_loop_neighbours(q, v, &p, &s) != 0) return -1;
    if (fillet_face_has_edge(r, v, p)) {
        *w = p;
        return 0;
    }
    if (fillet_face_has_edge(r, v, s)) {
        *w = s;
        return 0;
    }
    return -1;
}

// Takes the first two different faces that stand in the lists of both vertices. Both vertex
// numbers must be valid, as they index the array directly.
int fillet_edge_faces(const BoolWork* index, MeshFace** f1, MeshFace** f2, int e1, int e2)
{
    const BoolWork& l1 = index[e1];
    const BoolWork& l2 = index[e2];
    MeshFace* a = nullptr;
    MeshFace* b = nullptr;
    for (int i = 0; i < l1.count && !b; i++) {
        MeshFace* f = l1.faces[i];
        if (!in_list(l2, f)) continue;
        if (!a) a = f;
        else if (f != a) b = f;
    }
    if (!a || !b) return -1;
    // Standing in both lists does not prove that a face has the edge: e1 and e2 may be opposite
    // corners of a quad. Hence the test of the loops themselves.
    if (!fillet_face_has_edge(a, e1, e2) || !fillet_face_has_edge(b, e1, e2)) {
        MeshFace* c = nullptr;
        MeshFace* d = nullptr;
        for (int i = 0; i < l1.count && !c; i++) {
            MeshFace* f = l1.faces[i];
            if (f != a && f != b && in_list(l2, f)) c = f;
        }
        if (!c) return -1;
        for (int i = 0; i < l1.count && !d; i++) {
            MeshFace* f = l1.faces[i];
            if (f != c && in_list(l2, f)) d = f;
        }
        if (!d) return -1;
        a = c, b = d;
    }
    *f1 = a, *f2 = b;
    return 0;
}

// ------------------------------------------------------------ the walk

int fillet_walk_chain(uint8_t* marks, const BoolWork* index, int a, int b, int c, int d, MeshFace* face1,
                      MeshFace* face2, FilletChainNode** first, FilletChainNode** last, int part1, int part2,
                      int mode)
{
    // Starts from edge (a, b) between face1 and face2 and steps from vertex to vertex while both
    // sides keep their group and owner. Mode 1 builds the node list; otherwise nothing is built
    // and the walk looks for edge (c, d), giving 1 when it steps onto it. The result is 0 at the
    // normal end and -1 on failure, with the nodes freed and *first and *last untouched.
    int g1 = face1->group, g2 = face2->group;
    FilletChainNode* head = nullptr;
    FilletChainNode* tail = nullptr;
    if (mode == 1) {
        head = tail = node_new(a, b, face1, face2);
        if (!head) return -1;
    }
    // A chain has at most as many edges as there are vertex uses around it;
    // a mesh that loops without closing stops the walk.
    long guard = 0;
    // Direction 1 goes on from b, direction 2 from a. g is the vertex reached and p the one before
    // it; A and B are the facets on the two sides of the last edge.
    for (int dir = 1; dir <= 2; dir++) {
        int g = dir == 1 ? b : a, p = dir == 1 ? a : b;
        MeshFace* A = face1;
        MeshFace* B = face2;
        bool closed = false;
        for (;;) {
            // Back at the start, so the chain is closed. For a loop 1-2-3-4 started at (1, 2) the
            // nodes are (1,2), (2,3), (3,4), (4,1), and the chain starts and ends at vertex 1.
            if (dir == 1 && g == a) {
                closed = true;
                break;
            }
            if (++guard > 1000000) {
                nodes_free(head);
                return -1;
            }
            const BoolWork& list = index[g];
            MeshFace* a2 = nullptr;
            MeshFace* b2 = nullptr;
            // Looks around g for a further facet on each side. The else matters when both sides
            // are the same group and part: one facet then cannot serve as a2 and b2 at once.
            for (int i = 0; i < list.count && !(a2 && b2); i++) {
                MeshFace* f = list.faces[i];
                if (!a2 && f != A && face_is(f, g1, part1)) a2 = f;
                else if (!b2 && f != B && face_is(f, g2, part2)) b2 = f;
            }
            int n;
            // Both sides change facet at g, so the next edge is the one the two new facets share.
            if (a2 && b2) {
                if (fillet_common_edge(a2, b2, g, &n) != 0) {
                    nodes_free(head);
                    return -1;
                }
            } else if (a2) {
                // Only the first side changes facet. B carries on, and the next edge is the one B
                // has at g besides the edge just walked.
                if (fillet_loop_other_neighbour(&n, B, g, p) != 0) {
                    nodes_free(head);
                    return -1;
                }
                // The new facet must also touch the far vertex n. If it does not, the edge of B
                // leaves the first side there and the chain ends at g.
                if (!in_list(index[n], a2)) break;
                b2 = B;
            } else if (b2) {
                if (fillet_loop_other_neighbour(&n, A, g, p) != 0) {
                    nodes_free(head);
                    return -1;
                }
                if (!in_list(index[n], b2)) break;
                a2 = A;
            } else {
                break;
            }
            if (mode == 1) {
                // Nodes keep one sense along the chain: going backwards the new edge is stored as
                // (n, g) and put in front, so each vertex_b equals the vertex_a of the next node.
                FilletChainNode* x = dir == 1 ? node_new(g, n, a2, b2) : node_new(n, g, a2, b2);
                if (!x) {
                    nodes_free(head);
                    return -1;
                }
                if (dir == 1) {
                    x->prev = tail;
                    tail->next = x;
                    tail = x;
                } else {
                    x->next = head;
                    head->prev = x;
                    head = x;
                }
            } else if ((g == c && n == d) || (g == d && n == c)) {
                // The start edge is not compared here; the caller has to test it before the walk.
                // Marks set so far stay for the caller to clear.
                return 1;
            }
            // Set in both modes, since scan_start must not begin again on a chain already walked.
            marks[g] |= FV_VISITED;
            marks[n] |= FV_VISITED;
            p = g, g = n, A = a2, B = b2;
        }
        // A closed chain already holds all its edges; walking backwards from a would add them a
        // second time.
        if (closed) break;
    }
    if (mode == 1) *first = head, *last = tail;
    return 0;
}

// ------------------------------------------------------------ picked edges

int fillet_index_target(FilletWork* work, SolidRecord* root)
{
    // A second call is harmless: the flag says that this work has built its index already.
    if (work->flags & FW_OWN_INDEX) return 0;
    if (bool_index_faces(root, nullptr) != 0) {
        // A failed build may leave some lists behind, so they are released before returning, and
        // the flag stays unset.
        bool_free_work_lists(root);
        return -1;
    }
    work->flags |= FW_OWN_INDEX;
    return 0;
}

// Finds the lists through work->target, so it has to run before the target is changed or cleared.
// Without the flag it does nothing.
void fillet_drop_index(FilletWork* work)
{
    if (!(work->flags & FW_OWN_INDEX) || !work->target) return;
    bool_free_work_lists(work->target);
    work->flags &= (uint8_t)~FW_OWN_INDEX;
}

// Returns 0 when the chain was added, INT_MAX when the solid belongs to another combination than
// the earlier picks, else a reason code. chain_count is not raised here, unlike in
// fillet_refind_chain; fillet_order_chains sets it.
int fillet_add_edge_at(FilletWork* work, SolidRecord* solid, int e1, int e2)
{
    SolidRecord* root = sol_root_of(solid);
    if (work->target && root != work->target) return INT_MAX;
    if (grp_refuse_if_merged(root, 0)) return 2;
    bool built = false;
    if (!(work->flags & FW_OWN_INDEX)) {
        if (fillet_index_target(work, root) != 0) return 1;
        work->target = root;
        built = true;
    }
    FilletChainNode* first = nullptr;
    FilletChainNode* last = nullptr;
    int code = 0;
    MeshFace* f1 = nullptr;
    MeshFace* f2 = nullptr;
    double angle = 0;
    int kind = 0;
    Point3D centre = {0, 0, 0};
    // The range test has to come first, because fillet_edge_faces uses both numbers as indices.
    if (e1 < 0 || e2 < 0 || e1 >= root->vertex_count || e2 >= root->vertex_count ||
        fillet_edge_faces(root->bool_work, &f1, &f2, e1, e2) != 0) {
        code = 1;
    } else if (f1->group == 0 || f2->group == 0) {
        code = 8;
    }
    if (!code) {
        int convex = fillet_edge_convexity(root, f1, f2, e1, e2, &angle);
        // The first chain sets the convexity for the work and later ones must agree with it, as
        // one tool is either added or taken away as a whole.
        if (convex < 0) code = 6;
        else if (work->chain_count > 0 && convex != work->convexity) code = 4;
        else work->convexity = convex;
    }
    if (!code) {
        kind = fillet_chain_kind(root, f1, f2, &centre);
        // Variant 1 accepts the kinds FK_PLANES (0) and FK_CYLINDER (1), variant 0 also
        // FK_REVOLVED (2). FK_OBLIQUE (4) and FK_NONE (8) are refused in both.
        if (work->variant == 1 && kind > 1) code = 5;
        else if (work->variant == 0 && kind > 2) code = 9;
    }
    int p1 = owner_id(f1), p2 = owner_id(f2);
    if (!code) {
        clear_visited(root);
        if (fillet_walk_chain(root->vertex_marks, root->bool_work, e1, e2, 0, 0, f1, f2, &first, &last, p1, p2, 1) != 0)
            code = 32;
    }
    int ordinal = 0;
    if (!code) {
        // The walk just made has marked the picked chain. Without clearing, the scan would skip
        // the very chain it is to find.
        clear_visited(root);
        SolidRecord* part = f1->owner;
        for (;;) {
            int v, w;
            MeshFace* q;
            MeshFace* r;
            if (scan_start(root, part, f1->group, f1->group, p1, f2->group, p2, &v, &w, &q, &r) != 0) {
                code = 32;
                break;
            }
            // The walk in mode 2 does not report its own start edge, so that case is caught here.
            if ((v == e1 && w == e2) || (v == e2 && w == e1)) break;
            int found = fillet_walk_chain(root->vertex_marks, root->bool_work, v, w, e1, e2, q, r, nullptr, nullptr,
                                          p1, p2, 2);
            if (found < 0) {
                code = 32;
                break;
            }
            if (found == 1) break;
            // Counts the chains between the same two faces that the scan meets before the picked
            // one: if it is the third, ordinal is 2. fillet_refind_chain repeats the same scan, so
            // the scan order must stay the same in both.
            ordinal++;
        }
        clear_visited(root);
    }
    FilletChain* chain = nullptr;
    if (!code) {
        chain = chain_new(kind, angle, centre, first, last);
        if (!chain) code = 32;
    }
    if (!code) {
        chain->ordinal = ordinal;
        for (FilletChain* c = work->first_chain; c; c = c->next) {
            // Two chains between the same faces can be distinct, so the ends are compared too, in
            // either direction.
            bool ends = (c->start_vertex == chain->start_vertex && c->end_vertex == chain->end_vertex) ||
                        (c->start_vertex == chain->end_vertex && c->end_vertex == chain->start_vertex);
            bool same = c->part1 == chain->part1 && c->part2 == chain->part2 && c->group1 == chain->group1 &&
                        c->group2 == chain->group2;
            bool swapped = c->part1 == chain->part2 && c->part2 == chain->part1 && c->group1 == chain->group2 &&
                           c->group2 == chain->group1;
            // Another edge of a closed chain has other ends but is the same chain.
            bool on_it = false;
            for (FilletChainNode* n = c->first_node; n && !on_it; n = n->next)
                on_it = (n->vertex_a == e1 && n->vertex_b == e2) || (n->vertex_a == e2 && n->vertex_b == e1);
            if ((ends || on_it) && (same || swapped)) {
                code = 3;
                break;
            }
            // After an ordering the list is a ring without a null end; last_chain is where it
            // stops.
            if (c == work->last_chain) break;
        }
    }
    if (code) {
        // Frees the chain record alone; its nodes are the list at first, released by the next
        // call.
        if (chain) free(chain);
        nodes_free(first);
        // An index built by this call goes again with the target, so the next pick may choose
        // another solid. One built earlier stays, as accepted chains still use it.
        if (built) {
            bool_free_work_lists(root);
            work->flags &= (uint8_t)~FW_OWN_INDEX;
            work->target = nullptr;
        }
        return code;
    }
    append_chain(work, chain);
    return 0;
}

// ------------------------------------------------------------ the path

void fillet_chain_reverse(FilletChain* chain)
{
    // Swaps the ends and links of each node, then the two list ends: (1,2), (2,3) becomes (3,2),
    // (2,1). The chain's own start_vertex and end_vertex are not touched; fillet_order_chains sets
    // them itself.
    for (FilletChainNode* n = chain->first_node; n;) {
        FilletChainNode* next = n->next;
        int t = n->vertex_a;
        n->vertex_a = n->vertex_b;
        n->vertex_b = t;
        n->next = n->prev;
        n->prev = next;
        n = next;
    }
    FilletChainNode* f = chain->first_node;
    chain->first_node = chain->last_node;
    chain->last_node = f;
}

// Joins the picked chains end to end, keeping the direction of the first pick and turning others
// where needed. On success the list is a ring in path order. A chain that cannot be joined gives
// -1.
int fillet_order_chains(FilletWork* work)
{
    FilletChain* head = work->first_chain;
    if (!head) return -1;
    // The picked list runs from first_chain along next (a ring after an
    // earlier ordering is cut first).
    if (work->last_chain) work->last_chain->next = nullptr;
    head->prev = nullptr;
    std::vector<FilletChain*> picked;
    for (FilletChain* c = head; c; c = c->next) picked.push_back(c);
    for (FilletChain* c : picked) c->order_flags = 0;
    work->flags &= (uint8_t)~FW_CLOSED;
    if (picked.size() == 1) {
        FilletChain* c = picked[0];
        c->start_flags = FE_FREE;
        c->end_flags = FE_FREE;
        // One chain that ends where it starts is a closed path and has no free ends.
        if (c->start_vertex == c->end_vertex) {
            c->start_flags = c->end_flags = 0;
            work->flags |= FW_CLOSED;
        }
        c->next = c->prev = c;
        work->first_chain = work->last_chain = c;
        work->chain_count = 1;
        return 0;
    }
    // Orientation as placed: start and end vertex of each chain in the path.
    struct Placed {
        FilletChain* c;
        int s, e;
        bool reversed;
    };
    std::vector<Placed> path;
    path.push_back({picked[0], picked[0]->start_vertex, picked[0]->end_vertex, false});
    std::vector<bool> placed(picked.size(), false);
    placed[0] = true;
    // Side 0 extends the front until nothing fits, then side 1 the back. With picks 5-6, 7-6 and
    // 4-5 the front takes 4-5; the back takes 7-6 turned round, and the path runs 4, 5, 6, 7.
    for (int side = 0; side < 2; side++) {
        bool grew = true;
        while (grew) {
            grew = false;
            int free_vertex = side == 0 ? path.front().s : path.back().e;
            for (size_t i = 1; i < picked.size(); i++) {
                if (placed[i]) continue;
                FilletChain* c = picked[i];
                int touch = side == 0 ? c->end_vertex : c->start_vertex;
                int other = side == 0 ? c->start_vertex : c->end_vertex;
                Placed p;
                if (touch == free_vertex) p = {c, c->start_vertex, c->end_vertex, false};
                else if (other == free_vertex) p = {c, c->end_vertex, c->start_vertex, true};
                else continue;
                if (side == 0) path.insert(path.begin(), p);
                else path.push_back(p);
                placed[i] = true;
                grew = true;
                break;
            }
        }
    }
    // Up to here orientations exist only in path, so on failure the chains still have their own
    // vertices and nodes.
    for (size_t i = 0; i < picked.size(); i++) {
        if (!placed[i]) {
            // The picked list stays as it was.
            for (size_t k = 0; k < picked.size(); k++) {
                picked[k]->prev = k ? picked[k - 1] : nullptr;
                picked[k]->next = k + 1 < picked.size() ? picked[k + 1] : nullptr;
            }
            work->first_chain = picked.front();
            work->last_chain = picked.back();
            return -1;
        }
    }
    size_t n = path.size();
    for (size_t i = 0; i < n; i++) {
        Placed& p = path[i];
        p.c->start_vertex = p.s;
        p.c->end_vertex = p.e;
        p.c->order_flags = (uint8_t)(FO_PLACED | (p.reversed ? FO_REVERSED : 0));
        p.c->start_flags = i == 0 ? FE_FREE : 0;
        p.c->end_flags = i + 1 == n ? FE_FREE : 0;
        // The modulo links the last chain to the first even when the path is open. Loops over the
        // chains therefore need chain_count or last_chain to stop.
        p.c->next = path[(i + 1) % n].c;
        p.c->prev = path[(i + n - 1) % n].c;
    }
    // The ends of the path meet, so the two ends marked free above are not free after all.
    if (path.front().s == path.back().e) {
        path.front().c->start_flags &= (uint8_t)~FE_FREE;
        path.back().c->end_flags &= (uint8_t)~FE_FREE;
        work->flags |= FW_CLOSED;
    }
    work->first_chain = path.front().c;
    work->last_chain = path.back().c;
    for (Placed& p : path)
        if (p.reversed) fillet_chain_reverse(p.c);
    work->chain_count = (int32_t)n;
    return 0;
}

// Records for each free end the id of the part that owns the face met there. Needs the index of
// the target and a current chain_count, and so runs after fillet_order_chains.
void fillet_end_faces(FilletWork* work)
{
    SolidRecord* root = work->target;
    FilletChain* c = work->first_chain;
    for (int i = 0; c && i < work->chain_count; i++, c = c->next) {
        c->start_end_part = c->end_end_part = 0;
        int id1 = c->part1 ? c->part1->id : 0, id2 = c->part2 ? c->part2->id : 0;
        for (int end = 0; end < 2 && root && root->bool_work; end++) {
            if (!((end ? c->end_flags : c->start_flags) & FE_FREE)) continue;
            int v = end ? c->last_node->vertex_b : c->first_node->vertex_a;
            const BoolWork& list = root->bool_work[v];
            for (int k = 0; k < list.count; k++) {
                MeshFace* f = list.faces[k];
                // Facets of the chain's own two faces also meet at the end vertex and are passed
                // over. The first other face decides; if there is none the id stays 0.
                if (face_is(f, c->group1, id1) || face_is(f, c->group2, id2)) continue;
                (end ? c->end_end_part : c->start_end_part) = owner_id(f);
                break;
            }
        }
    }
}

// Finds a chain from its stored reference, not from vertex numbers. The result is 0 or an error
// code whose numbers differ from those of fillet_add_edge_at: unequal convexity is 7 here and 4
// there. An index built here stays with the work even on failure.
int fillet_refind_chain(FilletWork* work, const int32_t* ref)
{
    SolidRecord* root = work->target;
    if (!root) return 1;
    if (fillet_index_target(work, root) != 0) return 1;
    clear_visited(root);
    SolidRecord* part = find_part(root, ref[FR_SEARCH_PART]);
    if (!part) return 1;
    FilletChainNode* first = nullptr;
    FilletChainNode* last = nullptr;
    int v = 0, w = 0;
    MeshFace* q = nullptr;
    MeshFace* r = nullptr;
    int code = 0;
    // Runs ordinal + 1 rounds: for ordinal 2 the first two chains are built and dropped and the
    // third is kept. The visited marks carry over from round to round, which is what moves the
    // scan forward.
    for (int i = 0; i <= ref[FR_ORDINAL]; i++) {
        nodes_free(first);
        first = last = nullptr;
        if (scan_start(root, part, ref[FR_SEARCH_GROUP], ref[FR_GROUP1], ref[FR_PART1], ref[FR_GROUP2],
                       ref[FR_PART2], &v, &w, &q, &r) != 0) {
            code = 2;
            break;
        }
        if (fillet_walk_chain(root->vertex_marks, root->bool_work, v, w, 0, 0, q, r, &first, &last, ref[FR_PART1],
                              ref[FR_PART2], 1) != 0) {
            first = nullptr;
            code = 3;
            break;
        }
    }
    clear_visited(root);
    // Reached with a negative ordinal, when the loop has not run at all.
    if (!code && !first) code = 5;
    double angle = 0;
    Point3D centre = {0, 0, 0};
    int kind = 0;
    if (!code) {
        // v, w, q and r still describe the start edge of the last round. It need not be the edge
        // once picked, so a closed chain may now begin at another vertex.
        int convex = fillet_edge_convexity(root, q, r, v, w, &angle);
        if (convex < 0) code = 6;
        else if (work->chain_count > 0 && convex != work->convexity) code = 7;
        else work->convexity = convex;
    }
    if (!code) {
        kind = fillet_chain_kind(root, q, r, &centre);
        if (work->variant == 1 && kind > 1) code = 8;
        else if (work->variant == 0 && kind > 2) code = 9;
    }
    FilletChain* chain = code ? nullptr : chain_new(kind, angle, centre, first, last);
    // Covers a failed allocation too, where code is still 0 and 5 is returned.
    if (!chain) {
        nodes_free(first);
        return code ? code : 5;
    }
    chain->ordinal = ref[FR_ORDINAL];
    append_chain(work, chain);
    // Raised at once, so that the next reference is checked against the convexity of this chain.
    work->chain_count++;
    return 0;
}
