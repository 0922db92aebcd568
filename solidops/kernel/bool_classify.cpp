// Classification of contact segments: whether a stretch along an edge of one
// operand lying in a face of the other belongs to the result, which faces it
// cuts and which of the faces meeting at the edge takes part.  A positive
// code discards the segment, a negative one keeps it.
#include <cmath>

#include "model2d/geo_kernel.h"
#include "solidops/kernel/bool_kernel.h"

// Gives contact segments a signed code and copies the chosen faces and end data into those it
// keeps. bool_find_adjacent_faces must go over the list first, because a segment with one entry is
// judged against r->adjacent and is not kept while that is null. bool_classify_contact then
// branches on the number of entries and on whether they show different faces for each operand, and
// the lowest bit of kind selects between two sets of rules. The height and normal tests supply the
// yes/no answers behind those rules.
void bool_find_adjacent_faces(BoolFaceSet* a, BoolFaceSet* b, IsectSegment* contacts)
{
    for (IsectSegment* r = contacts->next; r; r = r->next) {
        // Segments with more entries get no adjacent face here; bool_classify_contact looks one up
        // itself when all entries share a face of one operand.
        if (r->n_entries != 1) continue;
        ContactEntry& e = r->entries[0];
        if (e.ctx[1].side == 0) r->adjacent = bool_find_work_face(a, e.ctx[0].adjacent);
        else {
            r->adjacent = bool_find_work_face(b, e.ctx[1].adjacent);
            if (e.face[0] && (e.face[0]->kind & WK_TOOL_40)) {
                r->flags |= SG_TOOL_40;
                r->second = e.face[1];
            }
        }
    }
}

// Operand 0's half comes from entry i and operand 1's half from entry j, so the two faces need not
// have met in one entry. With i = 2 and j = 0, face[0], the SA and EA ends, owner[0] and touch[0]
// and touch[2] come from entry 2, the rest from entry 0.
void bool_take_entries(int i, int j, IsectSegment* r)
{
    const ContactEntry& ei = r->entries[i];
    const ContactEntry& ej = r->entries[j];
    r->face[0] = ei.face[0];
    r->face[1] = ej.face[1];
    r->lv[END_SA] = ei.lv[END_SA];
    r->lv[END_EA] = ei.lv[END_EA];
    r->lv[END_SB] = ej.lv[END_SB];
    r->lv[END_EB] = ej.lv[END_EB];
    r->end_kind[END_SA] = ei.end_kind[END_SA];
    r->end_kind[END_EA] = ei.end_kind[END_EA];
    r->end_kind[END_SB] = ej.end_kind[END_SB];
    r->end_kind[END_EB] = ej.end_kind[END_EB];
    r->owner[0] = ei.owner[0];
    r->owner[1] = ej.owner[1];
    r->touch[0] = ei.ctx[0].first;
    r->touch[2] = ei.ctx[0].second;
    r->touch[1] = ej.ctx[1].first;
    r->touch[3] = ej.ctx[1].second;
}

// Compares signs on the first axis where both normals exceed 1e-4, so it is meaningful for
// near-parallel planes only. (0,0,1) against (0,0,-1) skips x and y and gives 0; normals with no
// common axis, such as (1,0,0) and (0,1,0), also give 0.
int bool_normals_agree(const WorkFace* f, const WorkFace* g)
{
    const double a[3] = {f->plane.n.x, f->plane.n.y, f->plane.n.z};
    const double b[3] = {g->plane.n.x, g->plane.n.y, g->plane.n.z};
    for (int i = 0; i < 3; i++)
        if (fabs(a[i]) > 1e-4 && fabs(b[i]) > 1e-4) return (a[i] > 0) == (b[i] > 0) ? 1 : 0;
    return 0;
}

static double plane_height(const WorkFace* f, const Point3D& p)
{
    double row[3];
    int have = bool_align_rotation_row(&f->plane.n, row);
    return bool_height(row, have, &p);
}

// Measures against the plane of the other operand's face in entry a. The answer is 1 when the
// point of entry b is higher by more than the tolerance and not reflex, or not higher and reflex.
static int height_test_cross(int a, int b, IsectSegment* r, int c)
{
    const ContactEntry& ea = r->entries[a];
    const ContactEntry& eb = r->entries[b];
    const WorkFace* f = ea.face[1 - c];
    int higher = plane_height(f, eb.ctx[c].point) > plane_height(f, ea.ctx[1 - c].point) + sol_tol_dist;
    return higher == (eb.ctx[c].reflex == 0);
}

// Here the plane and both points belong to the same operand c, and the sense is the reverse of
// height_test_cross: a higher, non-reflex point gives 0.
static int height_test_same(int a, int b, IsectSegment* r, int c)
{
    const ContactEntry& ea = r->entries[a];
    const ContactEntry& eb = r->entries[b];
    const WorkFace* f = ea.face[c];
    int higher = plane_height(f, eb.ctx[c].point) > plane_height(f, ea.ctx[c].point) + sol_tol_dist;
    return (eb.ctx[c].reflex == 0) ^ higher;
}

// Combines the side codes of up to two entries that share this face but differ in the other
// operand's face. A set flag needs one side of 1 for the answer 1, a clear flag needs both: with n
// = 4 and sides 1 and 2 the answer is 1 or 2 respectively. Zero means undecided.
static int entry_side(int n, IsectSegment* r, int flag, int k, int m, const WorkFace* face)
{
    int rc = -1, bc = -1, found2 = 0;
    const WorkFace* a = nullptr;
    int i = 0;
    for (; i < n; i++)
        if (r->entries[i].face[k] == face) {
            rc = r->entries[i].ctx[k].side;
            a = r->entries[i].face[m];
            break;
        }
    for (i = 0; i < n; i++)
        if (r->entries[i].face[k] == face && r->entries[i].face[m] != a) {
            bc = r->entries[i].ctx[k].side;
            found2 = 1;
            break;
        }
    if (flag == 0 && rc == 2 && !found2) return 2;
    if (n == 3 && !found2) return 0;
    int ans = ((flag && (rc == 1 || bc == 1)) || (rc == 1 && bc == 1)) ? 1 : 2;
    if (n == 2 && ans == 2) return 0;
    return ans;
}

// Stores the address of the plane inside the current face, so it must run before r->face[x] is
// replaced, and the work face must outlive the segment.
static void plane_of(IsectSegment* r, int x)
{
    r->cut_plane[0] = r->cut_plane[1] = &r->face[x]->plane;
}

static void mark(IsectSegment* r)
{
    if (r->face[0] && (r->face[0]->kind & WK_TOOL_40)) r->flags |= SG_TOOL_40;
}

// Depends on r->adjacent, which may be null; such a segment comes back with a positive code on
// either path.
static int classify_one(int even, IsectSegment* r)
{
    const ContactEntry& e0 = r->entries[0];
    WorkFace* w = r->adjacent;
    if (e0.ctx[0].valid) {
        int e = e0.ctx[0].side;
        // Set before the side test, so a segment discarded with 3 or 4 still carries these two
        // flags.
        r->cuts[1] = 1;
        r->along[0] = 1;
        if (even ? e == 1 : e != 1) return even ? 4 : 3;
        bool_take_entries(0, 0, r);
        plane_of(r, 0);
        if (!w) return 2;
        r->face[0] = w;
        return even ? -10 : -9;
    }
    if (!w) return 2;
    r->cuts[0] = 1;
    r->along[1] = 1;
    int f = bool_normals_agree(w, e0.face[0]);
    int g1 = e0.ctx[1].side == 1;
    if (even) {
        if (g1 && !f) return 7;
        if (g1 && f) {
            bool_take_entries(0, 0, r);
            plane_of(r, 1);
            r->face[1] = w;
            mark(r);
            return -13;
        }
        if (f) return 8;
        bool_take_entries(0, 0, r);
        mark(r);
        return -14;
    }
    if (g1 && f) return 5;
    if (g1) {
        bool_take_entries(0, 0, r);
        plane_of(r, 1);
        r->face[1] = w;
        mark(r);
        return -11;
    }
    if (!f) return 6;
    bool_take_entries(0, 0, r);
    // The one place where classification alters a work face; it is reached for odd kinds only.
    w->status = WS_KEEP_ALL;
    mark(r);
    return -12;
}

int bool_classify_contact(int kind, IsectSegment* r, BoolFaceSet* a, BoolFaceSet* b, SolidRecord* root)
{
    (void)root;
    r->cuts[0] = r->cuts[1] = 0;
    int n = r->n_entries;
    if (n < 1) return 2;
    int even = (kind & 1) == 0;
    int s = 0;
    for (int i = 0; i < n; i++) s += r->entries[i].ctx[0].valid + r->entries[i].ctx[1].valid;
    const ContactEntry& e0 = r->entries[0];
    if (n == 2 && s == 2) {
        const ContactEntry& e1 = r->entries[1];
        if (e0.ctx[0].valid) {
            int c = e0.ctx[0].side;
            // Two entries on the same side leave nothing to choose between, so the segment is
            // discarded.
            if (c == e1.ctx[0].side) return 13;
            r->cuts[1] = 1;
            r->along[0] = 1;
            if (even) {
                // An even kind takes entry 0 when its side is 1 and entry 1 otherwise; the odd
                // kind below picks the opposite entry.
                bool_take_entries(c != 1 ? 1 : 0, 0, r);
                return -4;
            }
            bool_take_entries(c == 1 ? 1 : 0, 0, r);
            return -2;
        }
        int c = e0.ctx[1].side;
        if (c == e1.ctx[1].side) return 14;
        r->cuts[0] = 1;
        r->along[1] = 1;
        bool_take_entries(0, c == 1 ? 1 : 0, r);
        return even ? -8 : -6;
    }
    if (n == 1) return classify_one(even, r);

    int fa = 0, lb = 0;
    // Zero doubles as "no different face", since entry 0 cannot differ from itself. Otherwise the
    // index of the last differing entry remains.
    for (int i = 0; i < n; i++) {
        if (r->entries[i].face[0] != e0.face[0]) fa = i;
        if (r->entries[i].face[1] != e0.face[1]) lb = i;
    }
    if (fa == 0) {
        WorkFace* w = bool_find_work_face(a, e0.ctx[0].adjacent);
        if (!w) return 13;
        int o = bool_normals_agree(w, e0.face[1]);
        int t = height_test_cross(0, 0, r, 0);
        int q = o == !t;
        int rr = height_test_cross(0, 0, r, 1) == !q;
        // The choice comes down to the second height test: lb survives when that test gives 1 and
        // falls back to entry 0 when it gives 0, for either value of q.
        if ((q && rr) || (!q && !rr)) lb = 0;
        int code;
        if (even) {
            if (t) return 16;
            code = -23;
        } else {
            if (!t) return 15;
            code = -22;
        }
        bool_take_entries(0, lb, r);
        plane_of(r, 0);
        r->face[0] = w;
        return code;
    }
    if (lb != 0) {
        int last = n - 1;
        int m = height_test_same(0, fa, r, 0);
        int o = height_test_same(0, lb, r, 1);
        // The flags are crossed: the height test on operand 1 steers the sides of operand 0's
        // faces, and the one on operand 0 steers v and x.
        int t = entry_side(n, r, o, 0, 1, e0.face[0]);
        int u = entry_side(n, r, o, 0, 1, r->entries[last].face[0]);
        int v = entry_side(n, r, m, 1, 0, e0.face[1]);
        int x = entry_side(n, r, m, 1, 0, r->entries[last].face[1]);
        if (t == u) return 9;
        r->along[0] = r->along[1] = 1;
        if (t && u) {
            bool_take_entries(t == 1 ? (even ? 0 : fa) : (even ? fa : 0), v == 1 ? lb : 0, r);
            // Since t and u differ, one is 1 and the other 2. An even kind yields -17 for t = 1
            // and -18 for t = 2; an odd kind adds 2, giving -15 and -16.
            return (((2 * kind) & 3) + (t == 1 ? 1 : 0)) - 18;
        }
        // Exactly one of t and u is zero from here on. After the swap t holds the nonzero answer,
        // w the entry it belongs to and fa the opposite entry.
        int w = 0;
        if (t == 0) {
            t = u;
            w = fa;
            fa = 0;
        }
        int y = v ? v : x;
        if (t == 1 && y == 1) {
            if (even) return 10;
            bool_take_entries(fa, v ? lb : 0, r);
            r->cut_plane[0] = &r->entries[v ? 0 : lb].face[1]->plane;
            r->cut_plane[1] = &r->entries[w].face[0]->plane;
            return -19;
        }
        if (t == 2) {
            if (!even) return 11;
            bool_take_entries(fa, v ? lb : 0, r);
            return -20;
        }
        if (y != 2) return 1;
        if (even) return 12;
        bool_take_entries(fa, v ? 0 : lb, r);
        return -21;
    }
    WorkFace* w = bool_find_work_face(b, e0.ctx[1].adjacent);
    if (!w) return 14;
    int o = bool_normals_agree(w, e0.face[0]);
    int t = height_test_cross(0, 0, r, 1);
    int q = o == !t;
    // Picks fa when the height test equals q, otherwise entry 0.
    int i = height_test_cross(0, 0, r, 0) != !q ? fa : 0;
    if (even) {
        if (t && q) return 18;
        if (!t && q) return 19;
        bool_take_entries(i, 0, r);
        if (t) {
            plane_of(r, 1);
            r->face[1] = w;
            return -26;
        }
        return -27;
    }
    if (t && q) {
        bool_take_entries(i, 0, r);
        plane_of(r, 1);
        r->face[1] = w;
        return -25;
    }
    if (!t && q) {
        bool_take_entries(i, 0, r);
        return -24;
    }
    return t ? 17 : 19;
}
