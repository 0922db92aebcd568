// Seam faces of rounding tool bodies: where a tool's strip lies in the face
// of the solid it rounds, the intersection is a run of contact segments
// along the seam.  The solid's face next to the seam is extended past it by
// a flat fin, the fin is cut with the tool's faces of the matching group,
// and when that gives exactly one curve, the curve takes the run's place;
// the drawn edge along the seam goes from the face.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model2d/geo_kernel.h"
#include "solidops/kernel/bool_kernel.h"

namespace {

// One contact segment of a run, with the fin made for it and the curve traced on that fin. The
// piece owns the segments from first to last until replace_run links them into the chain; the
// fin's work face and mesh face hang in the lists of b and of the owner, so fin_remove must unlink
// them before they are freed.
struct SeamPiece {
    MeshFace* seam;
    int32_t start, end;
    uint8_t start_byte, end_byte;
    // Group codes a face of a must have to be cut with the fin: g0 for faces with mesh flag 0x80,
    // g1 for those with 0x40.
    int32_t g1, g0;
    int32_t drawn;
    // Filled in by replace_run and turned round in place by fin_face_new, so after tracing they
    // point along the fin's sides, away from the seam.
    Point3D start_dir, end_dir;
    double fin_length;
    WorkFace* fin_work;
    MeshFace* fin_mesh;
    IsectSegment* first;
    IsectSegment* last;
    SeamPiece* next;
    SeamPiece* prev;
};

const double kDeg = 180.0 / 3.14159265358979323846;

Point3D sub(const Point3D& a, const Point3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3D add(const Point3D& a, const Point3D& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3D mul(const Point3D& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(const Point3D& a, const Point3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double len(const Point3D& a) { return sol_vec_length(a.x, a.y, a.z); }
bool angle_deg(const Point3D& a, const Point3D& b, double* out)
{
    double r;
    // On failure out keeps its old value, so callers either test the result or set a default
    // first.
    if (sol_vec_angle(a.x, a.y, a.z, b.x, b.y, b.z, &r) != 0) return false;
    *out = r * kDeg;
    return true;
}

const Point3D& normal_of(const WorkFace* w) { return w->mesh->normal; }

std::vector<IsectSegment*> ring_of(IsectChain* c)
{
    std::vector<IsectSegment*> out;
    IsectSegment* s = c->first;
    while (s) {
        out.push_back(s);
        // In a closed chain the last segment links back to the first, so the walk stops at c->last
        // and not only at null.
        if (s == c->last) break;
        s = s->next;
    }
    return out;
}

// The start or end direction of a piece at seam vertex v with neighbour w.
int seam_direction(Point3D* out, const Point3D* vx, int32_t w, int32_t v, const Point3D& face_a_normal,
                   IsectSegment* s, int at_end)
{
    // Starts from the seam face's own edge at v. A return of 1 accepts the direction in out; 0
    // tells the caller to use a fallback.
    Point3D d = sub(vx[w], vx[v]);
    *out = d;
    double a1;
    if (!angle_deg(d, face_a_normal, &a1)) return 1;
    IsectSegment* other = at_end ? s->next : s->prev;
    // Stays 0, which passes the test below, when the neighbouring segment is not a flagged one.
    double a2 = 0;
    if (other && (other->flags & SG_TOOL_40) && other->face[0]) angle_deg(d, normal_of(other->face[0]), &a2);
    if (a1 <= 89 && a2 <= 89) return 1;
    if (!other || !(other->flags & SG_TOOL_40)) return 0;
    // The edge leans too far from a face normal, but the neighbour is in the run too: the corner
    // between the two segments at v decides. From 91 degrees up the direction is refused.
    int32_t far = at_end ? other->end_vertex : other->start_vertex;
    int32_t own = at_end ? s->start_vertex : s->end_vertex;
    double at;
    if (sol_vec_angle_at(&vx[own], &vx[v], &vx[far], &at) != 0) return 1;
    if (at * kDeg >= 91) return 0;
    *out = mul(add(sub(vx[own], vx[v]), sub(vx[far], vx[v])), -1);
    return 1;
}

void fin_face_new(SeamPiece* p, SolidRecord* root)
{
    // The change stays in the piece: replace_run negates end_dir again to get the next piece's
    // start direction.
    p->start_dir = mul(p->start_dir, -1);
    p->end_dir = mul(p->end_dir, -1);
    const Point3D* vx = root->vertices;
    // The division needs a direction of non-zero length, which replace_run checks before it
    // traces.
    Point3D e = add(vx[p->end], mul(p->end_dir, p->fin_length / len(p->end_dir)));
    Point3D s = add(vx[p->start], mul(p->start_dir, p->fin_length / len(p->start_dir)));
    int32_t v1 = bool_vertex_add(&e, root);
    int32_t v2 = bool_vertex_add(&s, root);
    // Failures leave fin_mesh null, and that is how seam_trace learns of them.
    if (v1 < 0 || v2 < 0) return;
    MeshFace* f = mesh_face_new(4, 1);
    if (!f) return;
    f->loop_sizes[0] = 4;
    // The loop runs along the seam, out at the end, back along the far side and in at the start.
    // Flags belong to the edge leaving a corner, so index 1 is the side at the end and index 3 the
    // side at the start.
    int32_t loop[4] = {p->start, p->end, v1, v2};
    for (int i = 0; i < 4; i++) f->vertex_index[i] = loop[i];
    f->edge_flags[1] = p->end_byte;
    f->edge_flags[3] = p->start_byte;
    f->owner = p->seam->owner;
    // Opposite to the seam face. The split writes the parts of a WK_SEAM face with the normal
    // flipped, so they come out facing as the seam face does.
    f->normal = mul(p->seam->normal, -1);
    f->flags = FACE_PLANE;
    MeshFace* head = f->owner ? f->owner->faces : nullptr;
    if (head) {
        f->next = head->next;
        head->next = f;
    }
    p->fin_mesh = f;
}

void fin_remove(SeamPiece* p, BoolFaceSet* b)
{
    // Each half is tested on its own, because a trace can fail after the mesh face was made but
    // before the work face was.
    if (p->fin_work) {
        for (WorkFace** at = &b->head; *at; at = &(*at)->next)
            if (*at == p->fin_work) {
                *at = p->fin_work->next;
                break;
            }
        bool_work_face_free(p->fin_work);
        p->fin_work = nullptr;
    }
    if (p->fin_mesh) {
        p->fin_mesh->bool_state = BF_REPLACED;
        SolidRecord* owner = p->fin_mesh->owner;
        for (MeshFace* f = owner && owner->faces ? owner->faces : nullptr; f && f->next; f = f->next)
            if (f->next == p->fin_mesh) {
                f->next = p->fin_mesh->next;
                break;
            }
        mesh_face_free(p->fin_mesh);
        p->fin_mesh = nullptr;
    }
}

bool boxes_meet(const int32_t* a, const int32_t* b)
{
    // Entries 0 to 2 are the lows and 3 to 5 the highs. Boxes that only touch still meet: 0 to 5
    // and 5 to 9 overlap at 5.
    for (int j = 0; j < 3; j++)
        if (a[j] > b[j + 3] || a[j + 3] < b[j]) return false;
    return true;
}

int group_code(const WorkFace* w) { return w->mesh->group & 3; }

int seam_trace(int kind, BoolFaceSet* a, BoolFaceSet* b, SeamPiece* p, SolidRecord* root)
{
    // Every return of 0 from here on leaves the fin in the piece; the caller takes it away with
    // fin_remove.
    fin_face_new(p, root);
    if (!p->fin_mesh) return 0;
    WorkFace* fin = bool_work_face_new(p->fin_mesh, 2, b->box, root->vertices);
    if (!fin) return 0;
    fin->kind |= WK_SEAM;
    p->fin_work = fin;
    // The fin joins b's set before the chaining below, which is given both sets, and stays there
    // when the trace succeeds.
    fin->next = b->head;
    b->head = fin;
    CrossEvent events;
    memset(&events, 0, sizeof events);
    IsectSegment segs, contacts;
    memset(&segs, 0, sizeof segs);
    memset(&contacts, 0, sizeof contacts);
    for (WorkFace* fa = a->head; fa; fa = fa->next) {
        if (!boxes_meet(fa->box, fin->box)) continue;
        int code = group_code(fa);
        // Fins already in a's set are taken whatever their group; other faces need the code that
        // goes with their flag.
        bool take = (fa->kind & WK_SEAM) || ((fa->mesh->flags & 0x80) && code == p->g0) ||
                    ((fa->mesh->flags & 0x40) && code == p->g1);
        if (take) bool_intersect_faces(0, kind, fa, fin, &events, root, &segs, &contacts);
    }
    bool_events_free(&events);
    IsectChain chains;
    memset(&chains, 0, sizeof chains);
    bool_chain_segments(0, root, &chains, &segs, &contacts, a, b);
    bool_segments_free(&segs);
    bool_segments_free(&contacts);
    IsectChain* kept = chains.next;
    if (kept) {
        // A curve that touches another fin or a face of group g1 is refused. The ring is collected
        // once before the loop, so clearing kept does not disturb the walk.
        for (IsectSegment* s : ring_of(kept))
            if (s->face[0] && ((s->face[0]->kind & WK_SEAM) || group_code(s->face[0]) == p->g1)) kept = nullptr;
    }
    // Only a single chain can stand in for the segment; none, a refused one or several all count
    // as failure.
    if (!kept || kept->next) {
        bool_chains_free(&chains);
        return 0;
    }
    chains.next = nullptr;
    const Point3D* vx = root->vertices;
    // The working tolerances are zero while the Boolean runs, so points are compared with the
    // saved one.
    double tol = bool_tol_point_saved;
    Point3D first = kept->first->start, last = kept->last->end;
    int32_t neighbour = p->end == p->fin_mesh->vertex_index[1] ? p->fin_mesh->vertex_index[3] : p->fin_mesh->vertex_index[1];
    // The curve has to run from the start side to the end side to fit the chain's direction. It is
    // turned when it ends at the seam's start vertex, or when it begins neither there nor at the
    // fin's far corner on the start side.
    bool reverse = len(sub(last, vx[p->start])) <= tol ||
                   (len(sub(first, vx[p->start])) > tol && len(sub(first, vx[neighbour])) > tol);
    if (reverse) bool_reverse_chain(kept);
    p->fin_mesh->bool_state |= 0x01;
    p->first = kept->first;
    p->last = kept->last;
    // The segments now belong to the piece, so only the emptied chain record is freed.
    kept->first = kept->last = nullptr;
    free(kept);
    return 1;
}

void free_curve(IsectSegment* first, IsectSegment* last)
{
    for (IsectSegment* s = first; s;) {
        // The successor is read before the segment goes, and the walk ends at last even if that
        // links on to something else.
        IsectSegment* n = s == last ? nullptr : s->next;
        free(s->entries);
        free(s);
        s = n;
    }
}

// Replaces one run of the chain; 1 when its every piece traced.
int replace_run(int kind, BoolFaceSet* a, BoolFaceSet* b, SolidRecord* root, IsectChain* c,
                const std::vector<IsectSegment*>& run, double fin_length)
{
    const Point3D* vx = root->vertices;
    IsectSegment* s0 = run.front();
    int cc = s0->face[0] ? group_code(s0->face[0]) : 0;
    // Code 3 gives g0 = 1 and g1 = 2; code 2 gives 1 and 3. Codes 0 and 1 give g0 = -1, which no
    // face's code equals, so then no face is taken through flag 0x80. The run's first segment
    // decides for all its pieces.
    int g0 = (cc & 1) ? cc - 2 : cc - 1, g1 = (cc & 1) ? cc - 1 : cc + 1;
    int drawn = s0->face[1] ? (s0->face[1]->mesh->flags & 0x01) : 0;
    std::vector<SeamPiece*> pieces;
    bool ok = true;
    for (size_t i = 0; i < run.size() && ok; i++) {
        IsectSegment* s = run[i];
        WorkFace* seam = s->second;
        const Point3D& na = normal_of(s->face[0]);
        Point3D base = {0, 0, 0}, end_dir = {0, 0, 0};
        bool have_base = i > 0;
        // Neighbouring fins share a side: the start direction is the previous piece's end
        // direction, with fin_face_new's sign change undone.
        if (i > 0) base = mul(pieces.back()->end_dir, -1);
        uint8_t sb = 0, eb = 0;
        Point3D p0, p1;
        bool made = false;
        // The face A normal projected into the seam face; false when the line
        // cannot meet its plane.
        auto projected = [&](Point3D* out) {
            Point3D sdir = na;
            double ang;
            const Point3D& n = seam->mesh->normal;
            // A normal already within 1e-4 radians of the seam face's plane is used as it is.
            if (angle_deg(sdir, n, &ang) && std::fabs(ang - 90) <= 1e-4 * kDeg) {
                *out = sdir;
                return true;
            }
            const Point3D& P = vx[s->start_vertex];
            Point3D q = add(P, sdir);
            double nv = dot(n, n);
            if (!(std::fabs(nv) > sol_tol_dist)) return false;
            // Drops the tip of the normal back onto the plane through P: with n = (0,0,1) and a
            // face A normal of (0.6,0,0.8), t is -0.8 and the result (0.6,0,0).
            double t = -dot(n, sub(q, P)) / nv;
            *out = sub(add(q, mul(n, t)), P);
            // A normal square to the seam face projects to nothing and gives no direction.
            return len(*out) > 0;
        };
        if (sol_face_perp_axis(seam->mesh, &p0, &p1)) {
            Point3D r = sub(p1, p0);
            double ang;
            if (angle_deg(r, na, &ang) && ang < 60) {
                if (sol_vec_dir_sign_tol(r.x, r.y, r.z, na.x, na.y, na.z) == 0) r = mul(r, -1);
                if (i == 0) base = r, have_base = true;
            } else if (i == 0) {
                // No usable axis direction at the run's start: the fin leaves
                // along face A's normal laid into the seam face.
                Point3D sdir;
                if (projected(&sdir)) base = sdir, have_base = true;
            }
            end_dir = r;
            made = have_base;
        } else if (seam->mesh->flags & 0x01) {
            Point3D sdir;
            if (projected(&sdir)) {
                int start_ok = 1, end_ok = 0;
                if (i == 0) {
                    int32_t w;
                    start_ok = 0;
                    IsectSegment* prev = s->prev;
                    // The edge of the seam face that leaves the segment's start serves as the
                    // fin's side, unless it leads back along the previous segment of the chain.
                    if (bool_edge_neighbour(&sb, &w, seam, s->start_vertex, s->end_vertex, vx) == 0 &&
                        !(prev && w == prev->start_vertex))
                        start_ok = seam_direction(&base, vx, w, s->start_vertex, na, s, 0);
                }
                int32_t w;
                IsectSegment* next = s->next;
                if (bool_edge_neighbour(&eb, &w, seam, s->end_vertex, s->start_vertex, vx) == 0 &&
                    !(next && w == next->end_vertex))
                    end_ok = seam_direction(&end_dir, vx, w, s->end_vertex, na, s, 1);
                // The end is settled first, from the start direction or else the projected normal,
                // so that a missing start can then copy it. With neither edge usable, both sides
                // follow the projected normal.
                if (!end_ok) end_dir = start_ok ? base : sdir;
                if (i == 0 && !start_ok) base = end_dir;
                made = true;
            }
        }
        if (!made) {
            ok = false;
            break;
        }
        // Zeroed, so the clean-up can tell from the null pointers how far a piece got.
        SeamPiece* p = (SeamPiece*)calloc(1, sizeof(SeamPiece));
        if (!p) {
            ok = false;
            break;
        }
        p->seam = seam->mesh;
        p->start = s->start_vertex;
        p->end = s->end_vertex;
        p->start_byte = sb;
        p->end_byte = eb;
        p->g0 = g0;
        p->g1 = g1;
        p->drawn = drawn;
        p->start_dir = base;
        p->end_dir = end_dir;
        p->fin_length = fin_length;
        // Listed before it is traced, so that a failed trace's fin is removed with the others.
        pieces.push_back(p);
        if (len(p->start_dir) <= 0 || len(p->end_dir) <= 0 || !seam_trace(kind, a, b, p, root)) ok = false;
    }
    if (!ok) {
        // All or nothing: the chain has not been touched yet, so dropping the fins and curves
        // leaves the run as it was. The corner vertices added for the fins stay in the pool.
        for (SeamPiece* p : pieces) {
            fin_remove(p, b);
            if (p->first) free_curve(p->first, p->last);
            free(p);
        }
        return 0;
    }
    for (IsectSegment* s : run) {
        root->vertex_marks[s->start_vertex] |= BV_ON_CUT;
        root->vertex_marks[s->end_vertex] |= BV_ON_CUT;
    }
    // The traced curves one after the other in the run's place.
    IsectSegment* before = run.front()->prev;
    IsectSegment* after = run.back()->next;
    // Counted before any relinking. When the run is the whole ring, before and after are
    // themselves segments about to be freed, so the new curve must close on itself.
    bool whole = run.size() == ring_of(c).size();
    for (size_t i = 0; i + 1 < pieces.size(); i++) {
        pieces[i]->last->next = pieces[i + 1]->first;
        pieces[i + 1]->first->prev = pieces[i]->last;
    }
    IsectSegment* head = pieces.front()->first;
    IsectSegment* tail = pieces.back()->last;
    bool first_in_run = false;
    for (IsectSegment* s : run)
        if (s == c->first) first_in_run = true;
    if (whole) {
        tail->next = head;
        head->prev = tail;
        c->first = head;
        c->last = tail;
    } else {
        before->next = head;
        head->prev = before;
        tail->next = after;
        after->prev = tail;
        if (first_in_run) c->first = head;
        // The old last segment may have been in the run; in a ring the one before the first is the
        // last.
        c->last = c->first->prev;
    }
    for (IsectSegment* s : run) {
        // Noted while the segment still holds its vertices.
        if (s->second) bool_edge_clear_note(s->second, s->start_vertex, s->end_vertex);
        free(s->entries);
        free(s);
    }
    // Only the records go: the curves now belong to the chain, and the fins stay in b's set and in
    // the owner's face list.
    for (SeamPiece* p : pieces) free(p);
    return 1;
}

}  // namespace

int bool_seam_faces(int kind, BoolFaceSet* a, BoolFaceSet* b, SolidRecord* root, IsectChain* chains)
{
    // Checked before anything changes, since replace_run links through the neighbours at both ends
    // of a run, which only a ring is sure to have.
    for (IsectChain* c = chains->next; c; c = c->next)
        if (!c->closed) return 0;
    double d2 = 0;
    for (int j = 0; j < 3; j++) {
        double e = (double)(a->box[j + 3] - a->box[j]) / (double)sol_int_scale;
        d2 += e * e;
    }
    // The diagonal of a's box in model units, so a fin reaches past anything in that box: sides of
    // 3, 4 and 12 give 13.
    double fin_length = std::sqrt(d2);
    int replaced = 0;
    for (IsectChain* c = chains->next; c; c = c->next) {
        std::vector<IsectSegment*> ring = ring_of(c);
        size_t n = ring.size();
        if (!n) continue;
        // The first run starts after a segment without the contact flag.
        size_t start = n;
        // With flags 1 1 0 1 the start is index 3, and the run 3, 0, 1 stays in one piece across
        // the ring's end.
        for (size_t i = 0; i < n; i++)
            if ((ring[i]->flags & SG_TOOL_40) && !(ring[(i + n - 1) % n]->flags & SG_TOOL_40)) {
                start = i;
                break;
            }
        if (start == n) {
            // No start was found, so the segments are all flagged or all unflagged: the first case
            // is one run round the whole ring, the second has nothing to replace.
            bool all = true;
            for (IsectSegment* s : ring) all = all && (s->flags & SG_TOOL_40);
            if (!all) continue;
            start = 0;
        }
        // Collected before any replacement. Runs are separated by at least one unflagged segment,
        // so replacing one frees no segment that another run holds or links to.
        std::vector<std::vector<IsectSegment*>> runs;
        for (size_t k = 0; k < n;) {
            size_t i = (start + k) % n;
            if (!(ring[i]->flags & SG_TOOL_40)) {
                k++;
                continue;
            }
            std::vector<IsectSegment*> run;
            while (k < n && (ring[(start + k) % n]->flags & SG_TOOL_40)) run.push_back(ring[(start + k++) % n]);
            runs.push_back(run);
        }
        for (const auto& run : runs) {
            bool usable = true;
            // A run with a segment lacking its seam face or either contact face is left alone; the
            // chain's other runs are still tried.
            for (IsectSegment* s : run) usable = usable && s->second && s->face[0] && s->face[1];
            if (usable && replace_run(kind, a, b, root, c, run, fin_length)) replaced = 1;
        }
    }
    return replaced;
}
