// The interference contact test: the surfaces of two solids intersected
// with the Boolean kernel's face pairs and contact classification, without
// cut chains and without changing a face; touching faces of one surface of
// revolution are contact pairs, not interference.  Also the point-in-face
// test of the containment check.
#include "solidops/kernel/bool_contact.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "solid3d/mesh/sol_math.h"

// Intersects the faces of two solids pair by pair and reports whether any segment survives as real
// interference. bool_contact_test drives the work: pairs found coaxial are remembered as contact
// pairs and their segments dropped, the contact segments are classified, and what remains is
// checked once more against the remembered pairs before being recorded. Vertex marks in the shared
// SolidRecord carry the discarded ends to the final decision and are cleared before returning. The
// point-in-face routines take no part in that flow and keep no state.
int32_t bool_contact_own_vertices;

namespace {

// The first three values are the minima and the last three the maxima. Boxes that merely touch
// count as overlapping: spans 0..10 and 10..20 pass, because the comparison is strict.
bool boxes_overlap(const int32_t* a, const int32_t* b)
{
    for (int k = 0; k < 3; k++)
        if (a[k] > b[k + 3] || b[k] > a[k + 3]) return false;
    return true;
}

// Both bits of the mask are required; a face with only one of them set does not qualify.
bool analytic(const MeshFace* f) { return (f->flags & 0x22) == 0x22; }

// Faces without an owner share the id 0, so within one group they count as members of the same
// pair side.
int32_t owner_id(const MeshFace* f) { return f->owner ? f->owner->id : 0; }

bool is_member(const ContactPair* p, int side, const MeshFace* f)
{
    return p->group[side] == f->group && p->owner[side] == owner_id(f);
}

// Unlinks and frees the segments absent from the snapshot, together with their entry arrays. The
// head is a sentinel owned by the caller and is never freed.
void drop_new(IsectSegment* head, const std::unordered_set<IsectSegment*>& before)
{
    IsectSegment* prev = head;
    for (IsectSegment* s = head->next; s;) {
        IsectSegment* next = s->next;
        if (!before.count(s)) {
            prev->next = next;
            // The first real segment has a null prev rather than a pointer to the sentinel.
            if (next) next->prev = prev == head ? nullptr : prev;
            free(s->entries);
            free(s);
        } else {
            prev = s;
        }
        s = next;
    }
}

std::unordered_set<IsectSegment*> members(IsectSegment* head)
{
    std::unordered_set<IsectSegment*> out;
    for (IsectSegment* s = head->next; s; s = s->next) out.insert(s);
    return out;
}

}  // namespace

// Prepends to the list and returns the new head. If allocation fails the old list comes back
// unchanged, so the pair simply goes unrecorded.
ContactPair* bool_contact_pair_new(ContactPair* list, const MeshFace* f, const MeshFace* g)
{
    ContactPair* p = (ContactPair*)calloc(1, sizeof(ContactPair));
    if (!p) return list;
    p->group[0] = f->group;
    p->group[1] = g->group;
    p->owner[0] = owner_id(f);
    p->owner[1] = owner_id(g);
    p->next = list;
    return p;
}

void bool_contact_pairs_free(ContactPair* list)
{
    while (list) {
        ContactPair* n = list->next;
        free(list);
        list = n;
    }
}

// The result is inverted with respect to the name: 0 means the pair is in the list, in either
// order of the faces, and 1 means it is not.
int bool_pair_recorded(const ContactPair* list, const MeshFace* f, const MeshFace* g)
{
    for (const ContactPair* p = list; p; p = p->next)
        if ((is_member(p, 0, f) && is_member(p, 1, g)) || (is_member(p, 0, g) && is_member(p, 1, f))) return 0;
    return 1;
}

// Finds a recorded pair that has one of the segment's faces on one side, then looks round the
// vertices of the segment's other face for a face of the pair's opposite side. One such neighbour
// is enough for 1. A missing face, or two faces that both fail the analytic test, gives 0.
int bool_segment_on_contact(const ContactPair* list, const IsectSegment* s, SolidRecord* root, int list_flag)
{
    const MeshFace *f = nullptr, *g = nullptr;
    if (!list_flag) {
        f = s->face[0] ? s->face[0]->mesh : nullptr;
        g = s->face[1] ? s->face[1]->mesh : nullptr;
    } else if (s->n_entries == 1) {
        f = s->entries[0].face[0] ? s->entries[0].face[0]->mesh : nullptr;
        g = s->entries[0].face[1] ? s->entries[0].face[1]->mesh : nullptr;
    }
    if (!f || !g || (!analytic(f) && !analytic(g))) return 0;
    for (const ContactPair* p = list; p; p = p->next) {
        int partner = -1;
        const MeshFace* look = nullptr;
        for (int side = 0; side < 2 && partner < 0; side++) {
            if (is_member(p, side, f)) partner = 1 - side, look = g;
            else if (is_member(p, side, g)) partner = 1 - side, look = f;
        }
        if (partner < 0) continue;
        for (int i = 0; i < look->n_vertices; i++) {
            int32_t v = look->vertex_index[i];
            const BoolWork* round = bool_faces_round(root, v);
            if (!round) continue;
            const BoolWork& w = *round;
            for (int k = 0; k < w.count; k++)
                if (w.faces[k]->group == p->group[partner] && owner_id(w.faces[k]) == p->owner[partner]) return 1;
        }
    }
    return 0;
}

// Returns 1 inside, 0 outside and -1 within tolerance of an edge. The coordinate dropped is z for
// plane 0, y for plane 1 and x otherwise. For the square 0..4 and the point (1,2), the edge at x =
// 4 flips inside to 1 and the edge at x = 0 does not, so the result is 1.
int bool_point_in_loop_3d(const int32_t* loop, int n, const Point3D* p, const Point3D* vx, int plane)
{
    auto uv = [plane](const Point3D& q, double& u, double& v) {
        if (plane == 0) u = q.x, v = q.y;
        else if (plane == 1) u = q.z, v = q.x;
        else u = q.y, v = q.z;
    };
    double px, py;
    uv(*p, px, py);
    double tol = sol_tol_dist > 0 ? sol_tol_dist : 1e-9;
    int inside = 0;
    for (int i = 0; i < n; i++) {
        double x1, y1, x2, y2;
        uv(vx[loop[i]], x1, y1);
        uv(vx[loop[(i + 1) % n]], x2, y2);
        double ex = x2 - x1, ey = y2 - y1, len2 = ex * ex + ey * ey;
        if (len2 > 0) {
            double s = ((px - x1) * ex + (py - y1) * ey) / len2;
            if (s >= 0 && s <= 1) {
                double cx = x1 + ex * s - px, cy = y1 + ey * s - py;
                if (std::sqrt(cx * cx + cy * cy) <= tol) return -1;
            }
        } else if (std::fabs(px - x1) <= tol && std::fabs(py - y1) <= tol) {
            // A zero-length edge is compared as a point, since the projection above would divide
            // by zero.
            return -1;
        }
        // Treating one end as strict and the other as not counts a vertex level with the point
        // once, and also ensures ey is nonzero before the division.
        if ((y1 > py) != (y2 > py) && px < x1 + (py - y1) * ex / ey) inside ^= 1;
    }
    return inside;
}

// Loop 0 is the outer boundary and later loops are holes, so being inside a hole means outside the
// face. Loops lie end to end in vertex_index: with sizes 4 and 3 the second starts at index 4.
int bool_point_in_face(const MeshFace* f, const Point3D* vx, const Point3D* p, int plane)
{
    int at = 0;
    for (int l = 0; l < f->n_loops; l++) {
        int k = f->loop_sizes[l];
        int r = bool_point_in_loop_3d(f->vertex_index + at, k, p, vx, plane);
        at += k;
        if (l == 0) {
            if (r != 1) return r;
        } else {
            if (r == 1) return 0;
            if (r == -1) return -1;
        }
    }
    return 1;
}

// Returns 0 for no interference, 1 when at least one segment is kept, and 2 when nothing is kept
// but discarded contacts cover all the vertices in use that are examined.
int bool_contact_test(BoolFaceSet* a, BoolFaceSet* b, SolidRecord* root)
{
    CrossEvent events;
    memset(&events, 0, sizeof events);
    IsectSegment segs, contacts;
    memset(&segs, 0, sizeof segs);
    memset(&contacts, 0, sizeof contacts);
    ContactPair* pairs = nullptr;
    for (WorkFace* f = a->head; f; f = f->next)
        for (WorkFace* g = b->head; g; g = g->next) {
            if (!boxes_overlap(f->box, g->box)) continue;
            // A pair of groups already known to be in contact is not intersected again.
            if (pairs && analytic(f->mesh) && analytic(g->mesh) && !bool_pair_recorded(pairs, f->mesh, g->mesh))
                continue;
            // The snapshots let drop_new remove just the segments this face pair adds, leaving
            // those of earlier pairs in place.
            auto seg_before = members(&segs);
            auto con_before = members(&contacts);
            bool_intersect_faces(0, 0, f, g, &events, root, &segs, &contacts);
            bool made = members(&segs).size() != seg_before.size() || members(&contacts).size() != con_before.size();
            if (made && bool_interf_coaxial(f->mesh, g->mesh, root->vertices, root->vertices) == 1) {
                pairs = bool_contact_pair_new(pairs, f->mesh, g->mesh);
                drop_new(&segs, seg_before);
                drop_new(&contacts, con_before);
            }
        }
    bool_events_free(&events);
    // Must precede the classification, which reads the adjacent face of one-entry segments.
    bool_find_adjacent_faces(a, b, &contacts);
    bool discarded = false;
    for (IsectSegment* r = contacts.next; r; r = r->next) {
        // Kind 0 takes the even rules, which leave the status of the work faces alone.
        if (bool_classify_contact(0, r, a, b, root) <= 0) continue;
        r->flags |= SG_DISCARDED;
        for (int32_t v : {r->start_vertex, r->end_vertex})
            if (v >= 0 && v < root->vertex_count) root->vertex_marks[v] |= BV_REMOVED;
        discarded = true;
    }
    int kept = 0;
    IsectSegment* heads[2] = {&segs, &contacts};
    for (int list = 0; list < 2; list++) {
        IsectSegment* s = heads[list]->next;
        while (s) {
            IsectSegment* next = s->next;
            // The list index doubles as list_flag: 0 reads the segment's own faces, 1 those of its
            // single entry.
            if (!(s->flags & SG_DISCARDED) && pairs && bool_segment_on_contact(pairs, s, root, list))
                s->flags |= SG_DISCARDED;
            if (!(s->flags & SG_DISCARDED)) {
                // Before the first kept segment is recorded, its start point goes in alone with
                // code 3.
                if (!kept) bool_interf_record(&s->start, nullptr, 3, 0);
                bool_interf_record(&s->start, &s->end, 0, 0);
                kept++;
            }
            free(s->entries);
            free(s);
            s = next;
        }
    }
    int result = kept ? 1 : 0;
    if (discarded && !kept) {
        // An own-vertex count that is zero, negative or beyond the record falls back to all
        // vertices.
        int32_t n = bool_contact_own_vertices > 0 && bool_contact_own_vertices <= root->vertex_count
                        ? bool_contact_own_vertices
                        : root->vertex_count;
        // Requiring any keeps a range without vertices in use from passing as fully covered.
        bool all = true, any = false;
        for (int32_t i = 0; i < n; i++)
            if (root->vertex_marks[i] & BV_IN_USE) {
                any = true;
                if (!(root->vertex_marks[i] & BV_REMOVED)) all = false;
            }
        if (all && any) result = 2;
    }
    // Runs over all vertices, not just the first n, because segment ends beyond n may have been
    // marked too.
    for (int32_t i = 0; i < root->vertex_count; i++)
        root->vertex_marks[i] &= (uint8_t)~(BV_REMOVED | BV_MERGED_INTO | BV_MERGED_AWAY);
    bool_contact_pairs_free(pairs);
    return result;
}
