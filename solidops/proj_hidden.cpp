// The faces of a projection in view coordinates and the hidden-line pass
// that splits every drawn edge at the outlines of the faces in front of it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/msg_catalog.h"
#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"
#include "solid3d/view/v3d_view.h"
#include "solidops/proj_view.h"
#include "ui/dlg.h"
#include "core/msg_format.h"

// Grows by one for each face edge that hide_edge tests in full against a drawn edge; nothing in
// this code resets it.
int64_t proj_face_edge_tests = 0;
// Nonzero lets hide_edge skip faces and face edges whose grid boxes miss the tested edge. With 0
// every pair goes through the full crossing test.
int proj_box_reject = 1;

namespace {

// The least view z of a normal for its face to count as turned to the viewer. A face seen edge-on,
// with a value near 0, counts as turned away.
const double kFacing = 0.001;
const double kPi = 3.14159265358979323846;

// Clamping stops short of the int32_t limits, so the callers can still add or subtract 1 without
// overflow. The cast cuts towards zero, and the one unit of widening in the boxes makes up for
// that.
int32_t grid(double v, double add)
{
    double g = v * sol_int_scale + add;
    if (g > 2147483000.0) return 2147483000;
    if (g < -2147483000.0) return -2147483000;
    return (int32_t)g;
}

// The grid box of the segment a-b, one unit wider on every side.
void seg_box(const ProjVertex* a, const ProjVertex* b, int32_t* box)
{
    box[0] = grid(std::min(a->x, b->x), 0) - 1;
    box[1] = grid(std::min(a->y, b->y), 0) - 1;
    box[2] = grid(std::max(a->x, b->x), 0) + 1;
    box[3] = grid(std::max(a->y, b->y), 0) + 1;
}

// Boxes are ordered min x, min y, max x, max y. The comparisons include equality, so boxes that
// only touch still meet and go on to the exact test.
bool boxes_meet(const int32_t* p, const int32_t* q)
{
    return p[0] <= q[2] && q[0] <= p[2] && p[1] <= q[3] && q[1] <= p[3];
}

// Only the third row of the view matrix is needed for the z part. No offset is added, so this is
// right for directions but not for points.
double view_z_of(const Point3D& n)
{
    const double* m = v3d_view_xf.m;
    return m[6] * n.x + m[7] * n.y + m[8] * n.z;
}

Point3D view_dir(const Point3D& n)
{
    const double* m = v3d_view_xf.m;
    return {m[0] * n.x + m[1] * n.y + m[2] * n.z, m[3] * n.x + m[4] * n.y + m[5] * n.z,
            m[6] * n.x + m[7] * n.y + m[8] * n.z};
}

// Solves n.x*x + n.y*y + n.z*z + d = 0 for z; a larger z is nearer the viewer. A face seen edge-on
// has no single depth, and -1e300 puts it behind every point, so it hides nothing.
double face_depth(const ProjFace* f, double x, double y)
{
    if (std::fabs(f->n.z) < 1e-12) return -1e300;
    return (-f->n.x * x - f->n.y * y - f->d) / f->n.z;
}

}  // namespace

// ----------------------------------------------------------- collection

void proj_loop_orient(ProjFace* f)
{
    // The turning angles at the vertices of a ring add up to about +2 pi when it runs
    // counter-clockwise and -2 pi when clockwise. The first loop is the outline and sets
    // f->orient; the holes must then turn the other way, because turn_class takes the face's inner
    // side from this one value.
    for (int l = 0; l < f->n_loops; l++) {
        ProjVertex* first = f->loops[l];
        double sum = 0;
        ProjVertex* v = first;
        do {
            double ax = v->x - v->prev->x, ay = v->y - v->prev->y;
            double bx = v->next->x - v->x, by = v->next->y - v->y;
            double t = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
            // A full reversal can come out as -pi or +pi; both are counted as +pi, so the sum
            // doesn't depend on the sign of a zero.
            if (t <= -kPi) t += 2 * kPi;
            sum += t;
            v = v->next;
        } while (v != first);
        int orient = sum > 0 ? 1 : 0;
        if (l == 0) {
            f->orient = (int16_t)orient;
            continue;
        }
        if (orient != f->orient) continue;
        // A hole turning like its outline is reversed; each edge keeps its
        // flags and curve, which move to the edge's new start vertex.
        std::vector<ProjVertex*> ring;
        v = first;
        do ring.push_back(v), v = v->next;
        while (v != first);
        std::vector<std::pair<uint8_t, int16_t>> edge(ring.size());
        // An edge's data sits at its start vertex. In a ring A, B, C the edge A-B is stored at A;
        // after the reversal it runs from B to A, so B must take A's data. All of it is copied
        // first because the next loop overwrites the flags.
        for (size_t i = 0; i < ring.size(); i++) edge[i] = {ring[i]->prev->flags, ring[i]->prev->curve};
        for (size_t i = 0; i < ring.size(); i++) {
            std::swap(ring[i]->next, ring[i]->prev);
            ring[i]->flags = (uint8_t)((ring[i]->flags & ~(PV_DRAW | PV_CURVE_A | PV_CURVE_B)) |
                                       (edge[i].first & (PV_DRAW | PV_CURVE_A | PV_CURVE_B)));
            ring[i]->curve = edge[i].second;
        }
    }
}

ProjFace* proj_collect_faces(int plain)
{
    ProjFace* head = nullptr;
    ProjFace** tail = &head;
    // Several selected records can share one root. The set lets each root through once, so its
    // faces aren't collected twice.
    std::set<SolidRecord*> done;
    for (SolidRecord* s = sol_list_tail; s; s = s->prev) {
        if (!s->selected) continue;
        SolidRecord* root = s->root ? s->root : s;
        if (!done.insert(root).second || !root->vertices) continue;
        int nv = root->vertex_count;
        std::vector<Point3D> pv(root->vertices, root->vertices + nv);
        for (Point3D& p : pv) v3d_point_to_view(&p);
        // The faces around each vertex, for the silhouettes.
        std::vector<std::vector<const MeshFace*>> around(nv);
        // Every part of the root is entered here, hidden ones too, so a face of a hidden part can
        // still serve as the neighbour that makes an edge an outline. Vertex indices refer to the
        // root's shared vertex array.
        for (SolidRecord* p = root; p; p = p->next_part)
            for (const MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next)
                for (int i = 0; i < f->n_vertices; i++) {
                    int k = f->vertex_index[i];
                    if (k >= 0 && k < nv) around[k].push_back(f);
                }
        // Edges already marked for drawing in this root, keyed by smaller and larger vertex index.
        // Edge 7-3 of one face and 3-7 of its neighbour both give (3, 7), so the shared edge is
        // drawn once.
        std::set<std::pair<int, int>> drawn;
        for (SolidRecord* p = root; p; p = p->next_part) {
            if (p->state_flags & SOL_ST_HIDDEN) continue;
            for (const MeshFace* f = p->faces ? p->faces->next : nullptr; f; f = f->next) {
                double facing = view_z_of(f->normal);
                // Faces turned away are left out unless plain is set: on a closed solid they lie
                // behind faces turned to the viewer, so the hidden-line pass can do without them.
                if (!(facing > kFacing) && !plain) continue;
                if (f->n_loops < 1 || f->n_vertices < 2) continue;
                ProjFace* pf = (ProjFace*)calloc(1, sizeof(ProjFace));
                pf->n_loops = f->n_loops;
                pf->loops = (ProjVertex**)calloc((size_t)f->n_loops, sizeof(ProjVertex*));
                pf->n = view_dir(f->normal);
                pf->part = p;
                int at = 0;
                for (int l = 0; l < f->n_loops; l++) {
                    int n = f->loop_sizes[l];
                    ProjVertex* first = nullptr;
                    ProjVertex* last = nullptr;
                    for (int i = 0; i < n; i++) {
                        int vi = f->vertex_index[at + i], vj = f->vertex_index[at + (i + 1) % n];
                        ProjVertex* v = (ProjVertex*)calloc(1, sizeof(ProjVertex));
                        const Point3D& q = pv[vi];
                        v->x = q.x, v->y = q.y, v->z = q.z;
                        uint8_t ef = f->edge_flags[at + i];
                        int16_t curve = f->edge_surface ? f->edge_surface[at + i] : 0;
                        // The shift keeps these edges out of the chains of the unshifted number,
                        // since proj_add_to_chain groups by curve and part. With a surface_count
                        // of 10, curve 3 becomes 13.
                        if ((ef & EDGE_SWEEP_A) && (ef & EDGE_SWEEP_B)) curve = (int16_t)(curve + p->surface_count);
                        v->curve = curve;
                        bool draw = (ef & EDGE_DRAWN) != 0;
                        if (!draw) {
                            // An edge between a face turned to the viewer and
                            // one turned away is an outline of the solid.
                            const MeshFace* other = nullptr;
                            for (const MeshFace* g : around[vi]) {
                                if (g == f) continue;
                                if (std::find(around[vj].begin(), around[vj].end(), g) != around[vj].end()) {
                                    other = g;
                                    break;
                                }
                            }
                            if (other && ((facing > kFacing) != (view_z_of(other->normal) > kFacing))) draw = true;
                        }
                        // The insertion is tried only for an edge that is to be drawn, so an
                        // undrawn edge doesn't block its twin on the neighbouring face.
                        if (draw && !drawn.insert({std::min(vi, vj), std::max(vi, vj)}).second) draw = false;
                        // PV_CURVE_A and PV_CURVE_B don't affect visibility. They decide at the
                        // end whether the visible piece goes into a chain or is written as a
                        // straight line at once.
                        v->flags = (uint8_t)((draw ? PV_DRAW : 0) | (ef & EDGE_SWEEP_A ? PV_CURVE_B : 0) |
                                             (ef & EDGE_GROUP_MARK ? PV_CURVE_A : 0));
                        if (!first) first = v;
                        else last->next = v, v->prev = last;
                        last = v;
                    }
                    last->next = first;
                    first->prev = last;
                    pf->loops[l] = first;
                    at += n;
                }
                // The outline alone gives the box, as holes lie within it. It is widened by one
                // grid unit like the edge boxes, so rounding can't reject a face that just touches
                // an edge.
                double lo[2] = {1e38, 1e38}, hi[2] = {-1e38, -1e38};
                ProjVertex* v = pf->loops[0];
                do {
                    lo[0] = std::min(lo[0], v->x), lo[1] = std::min(lo[1], v->y);
                    hi[0] = std::max(hi[0], v->x), hi[1] = std::max(hi[1], v->y);
                    v = v->next;
                } while (v != pf->loops[0]);
                pf->box[0] = grid(lo[0], 0) - 1, pf->box[1] = grid(lo[1], 0) - 1;
                pf->box[2] = grid(hi[0], 0) + 1, pf->box[3] = grid(hi[1], 0) + 1;
                ProjVertex* o = pf->loops[0];
                // Sets the constant of the plane equation from one outline vertex, in view
                // coordinates, which is the form face_depth solves.
                pf->d = -(pf->n.x * o->x + pf->n.y * o->y + pf->n.z * o->z);
                // The rings must be closed in both directions before this call, because it walks
                // next and reads prev. Reversing a hole changes neither the box nor the plane.
                proj_loop_orient(pf);
                *tail = pf;
                tail = &pf->next;
            }
        }
    }
    return head;
}

// Frees the faces with their loop arrays and vertices, so no pointer into the list may be used
// afterwards.
void proj_free_faces(ProjFace* list)
{
    while (list) {
        ProjFace* next = list->next;
        for (int l = 0; l < list->n_loops; l++) {
            ProjVertex* first = list->loops[l];
            if (!first) continue;
            // Cutting the ring behind its first vertex gives the walk a null to stop at; otherwise
            // it would come round to freed memory.
            first->prev->next = nullptr;
            while (first) {
                ProjVertex* n = first->next;
                free(first);
                first = n;
            }
        }
        free(list->loops);
        free(list);
        list = next;
    }
}

// ----------------------------------------------------------- hidden lines

int proj_param_class(double x, double y, const ProjVertex* a, const ProjVertex* b, double t)
{
    double g = geo_dist(x, y, a->x, a->y), h = geo_dist(x, y, b->x, b->y);
    bool near_a = g <= sol_tol_dist, near_b = h <= sol_tol_dist;
    if (near_a && near_b) return g >= h ? 2 : 0;
    if (near_b) return 2;
    if (near_a) return 0;
    return t > 0 && t < 1 ? 1 : -1;
}

// Returns 0 when p lies in the face's plane within tolerance, 1 when the plane passes in front of
// p, so the face could hide it, and 2 when p is in front of the plane.
int proj_above_plane(const ProjVertex* p, const ProjFace* face)
{
    double zr = face_depth(face, p->x, p->y);
    if (std::fabs(zr - p->z) <= sol_tol_dist) return 0;
    return zr > p->z ? 1 : 2;
}

namespace {

double angle_at(const ProjVertex* r, const ProjVertex* p)
{
    double a = std::atan2(p->y - r->y, p->x - r->x);
    // Without the snap to 0, a direction a hair below the x axis would become almost 2 pi and
    // compare as far from one a hair above it.
    if (std::fabs(a) < geo_tol_point) return 0;
    if (a < 0) a += 2 * kPi;
    return a;
}

// The classes of the tested edge's neighbours of r against the face's
// wedge at the face vertex f: 1 inside, 2 outside, 3 along the boundary.
void turn_class(const ProjVertex* r, const ProjVertex* f, int orient, int* prev_class, int* next_class)
{
    // All angles are taken at r, which coincides with f in the view. The wedge runs
    // counter-clockwise from al to be. At corner (0,0) of a counter-clockwise square, next lies at
    // 0 and prev at 90 degrees; the swap gives al = 0 and be = 90, so a neighbour at 45 degrees is
    // inside.
    double al = angle_at(r, f->prev), be = angle_at(r, f->next);
    if (orient == 1) std::swap(al, be);
    if (be < al) be += 2 * kPi;
    const ProjVertex* side[2] = {r->prev, r->next};
    int* out[2] = {prev_class, next_class};
    for (int k = 0; k < 2; k++) {
        double g = angle_at(r, side[k]);
        // A wedge across the x axis has its end beyond a full turn, and small angles must be
        // lifted to match. With al = 300 and be = 420 degrees, a neighbour at 30 becomes 390 and
        // counts as inside.
        if (be + geo_tol_point > 2 * kPi && g + 2 * kPi < be + geo_tol_point) g += 2 * kPi;
        if (std::fabs(g - be) <= geo_tol_a360 || std::fabs(g - al) <= geo_tol_a360) *out[k] = 3;
        else if (g <= al || be <= g) *out[k] = 2;
        else *out[k] = 1;
    }
}

// A vertex between a and b at (x, y, z), in order of distance from a;
// null when one lies there already.
ProjVertex* insert_vertex(ProjVertex* a, ProjVertex* b, double x, double y, double z)
{
    double dn = geo_dist(a->x, a->y, x, y);
    ProjVertex* v = a->next;
    // Only points already put between a and b are compared, not the ends themselves; the caller
    // has classed the crossing as lying away from both.
    for (; v != b; v = v->next) {
        double dv = geo_dist(a->x, a->y, v->x, v->y);
        if (std::fabs(dv - dn) < sol_tol_dist) return nullptr;
        if (dv > dn) break;
    }
    ProjVertex* r = (ProjVertex*)calloc(1, sizeof(ProjVertex));
    r->x = x, r->y = y, r->z = z;
    // The new point starts an edge piece of its own, so it carries the curve and flags of the
    // whole edge. Its state stays zero from calloc until record_crossing sets it.
    r->curve = a->curve;
    r->flags = a->flags;
    r->prev = v->prev;
    r->next = v;
    v->prev->next = r;
    v->prev = r;
    return r;
}

// For vertices made by insert_vertex only: r is freed, while the end points of a run in hide_run
// live on the stack.
void unlink_vertex(ProjVertex* r)
{
    r->prev->next = r->next;
    r->next->prev = r->prev;
    free(r);
}

void record_crossing(ProjVertex* a, ProjVertex* b, ProjVertex* s, ProjVertex* t, ProjVertex* work, double x,
                     double y, double za, double zs, int o, int q, const ProjFace* face)
{
    // On entry za is the depth of the tested edge and zs that of the face's edge at the crossing.
    // o and q are classes from proj_param_class: o is 0 or 1 for the tested edge, q is 0, 1 or 2
    // for the face's edge s-t.
    const double tol = sol_tol_dist;
    if (zs + tol < za) {
        // The face's edge lies behind the tested edge here.
        if (o == 0) a->state = PV_VISIBLE;
        return;
    }
    ProjVertex* fv = q == 0 ? s : t;
    // A crossing within s-t has no face vertex, so the scratch vertex is linked into the face's
    // ring for a moment. Its wedge is then the half plane on the inner side of s-t. The last line
    // of the function must take it out again, so no return may come in between.
    if (q == 1) {
        work->x = x, work->y = y, work->z = zs;
        work->prev = s, work->next = t;
        s->next = work, t->prev = work;
        fv = work;
    }
    ProjVertex* r = o == 1 ? insert_vertex(a, b, x, y, za) : a;
    if (r) {
        int pc = 0, nc = 0;
        turn_class(r, fv, face->orient, &pc, &nc);
        // A crossing with the face's edge clearly behind has already returned. So 2 means the
        // edges touch in depth, and 1 means the face's edge is in front.
        int dz = za + tol >= zs ? 2 : 1;
        if (o == 1) {
            bool q1 = q == 1;
            int state = 0;
            // Drops points where visibility doesn't change: a corner that is only touched, or a
            // crossing with neither neighbour inside the wedge. A crossing at t is met again as
            // the start of the next face edge, so it is kept here only when the tested edge runs
            // on along the boundary.
            bool drop = (!q1 && nc == pc && dz == 1) || (q == 2 && nc != 3) || (pc != 1 && nc != 1);
            if (!drop) {
                int level;
                // Level 1 means the tested edge goes into the face, 2 that it leaves it, and 0
                // neither. An edge coming from outside (pc = 2) and going in (nc = 1) behind the
                // face gets level 1 and is hidden from r on.
                if (q1) level = nc == 1 ? 1 : nc == 2 ? 2 : 0;
                else level = nc == 1 ? 1 : ((nc == 2 && pc != 3) || (nc == 3 && pc == 1)) ? 2 : 0;
                if (dz == 1) {
                    state = level == 1 ? PV_HIDDEN : PV_VISIBLE;
                } else if (level != 1) {
                    // When the edges touch in depth, the crossing itself doesn't tell which is in
                    // front. The plane is therefore compared at the neighbouring points: only a
                    // stretch that lies behind it can begin or end being hidden.
                    if (pc == 1 && proj_above_plane(r->prev, face) == 1) state = PV_VISIBLE;
                } else if (proj_above_plane(r->next, face) == 1) {
                    state = PV_HIDDEN;
                } else if (pc == 1 && proj_above_plane(r->prev, face) == 1) {
                    state = PV_VISIBLE;
                }
            }
            // An inserted point survives only if it marks a change, which keeps the list between a
            // and b down to real split points.
            if (state) r->state = (uint8_t)state;
            else unlink_vertex(r);
        } else {
            // At the start of the edge only the way ahead matters, so the class of the previous
            // neighbour is ignored. The result goes straight into a's state.
            bool hidden = nc == 1 && (dz == 1 || proj_above_plane(a->next, face) == 1);
            a->state = hidden ? PV_HIDDEN : PV_VISIBLE;
        }
    }
    if (q == 1) s->next = t, t->prev = s;
}

// Crossings of the ray from p towards -x with one ring: 0 or 1, or -1
// when p lies on the ring (in mode 0 then recorded at p as a crossing).
int ray_parity(ProjVertex* ring, ProjVertex* p, int mode, ProjVertex* work, const ProjFace* face)
{
    const double tol = sol_tol_dist;
    int count = 0;
    ProjVertex* q = ring;
    do {
        ProjVertex* n = q->next;
        double ex = n->x - q->x, ey = n->y - q->y;
        double len = std::sqrt(ex * ex + ey * ey);
        double dist = len > 0 ? std::fabs(ex * (p->y - q->y) - ey * (p->x - q->x)) / len
                              : geo_dist(p->x, p->y, q->x, q->y);
        if (dist >= tol) {
            double minx = std::min(q->x, n->x);
            double lo_y = std::min(q->y, n->y), hi_y = std::max(q->y, n->y);
            double x_end = minx - 1;
            // The ray is followed to one unit left of the edge. Edges almost parallel to it are
            // skipped, which also keeps the division by ey below away from zero.
            if (minx - tol < p->x && p->y >= lo_y - tol && p->y <= hi_y + tol &&
                std::fabs(ey * (x_end - p->x)) > 0.0001) {
                double xc = q->x + (p->y - q->y) * ex / ey;
                if (xc <= p->x - tol && xc > x_end) {
                    int64_t yq = (int64_t)(q->y * sol_int_scale + 0.5), yn = (int64_t)(n->y * sol_int_scale + 0.5);
                    int64_t yp = (int64_t)(p->y * sol_int_scale + 0.5);
                    // Moving the ray off a vertex by one grid unit keeps the parity right. With p
                    // at height 10, edges 0-10 and 10-20 count once together, a peak 0-10-0 not at
                    // all, and a valley 20-10-20 twice.
                    if (yp == yq || yp == yn) yp += 1;
                    if ((yq < yp && yp < yn) || (yn < yp && yp < yq)) count++;
                }
            }
        } else if (len > 0) {
            double t = (ex * (p->x - q->x) + ey * (p->y - q->y)) / (len * len);
            double fx = q->x + t * ex, fy = q->y + t * ey;
            // p is near the edge's infinite line; it is on the edge itself only if its foot point
            // is no farther than the edge's length from either end.
            if (geo_dist(fx, fy, q->x, q->y) <= len + tol && geo_dist(fx, fy, n->x, n->y) <= len + tol) {
                if (mode == 0) {
                    double zs = q->z + t * (n->z - q->z);
                    int cls = proj_param_class(fx, fy, q, n, t);
                    // record_crossing needs a place on the edge, so a foot just beyond an end is
                    // taken as that end.
                    if (cls == -1) cls = t <= 0 ? 0 : 2;
                    record_crossing(p, p->next, q, n, work, fx, fy, p->z, zs, 0, cls, face);
                }
                return -1;
            }
        }
        q = n;
    } while (q != ring);
    return count % 2;
}

}  // namespace

// Returns 0 when the face covers p, 1 when it doesn't, and -1 when p lies on a ring in mode 0,
// where p's state has then been set. Mode 0 needs p linked to both neighbours and a scratch vertex
// in work.
int proj_point_in_face(ProjVertex* p, const ProjFace* face, int mode, ProjVertex* work)
{
    double zr = face_depth(face, p->x, p->y);
    // The depth test comes first because it is cheap: a point in front of the plane can't be
    // covered, whatever the rings say.
    if (p->z > zr + sol_tol_dist) return 1;
    int par = ray_parity(face->loops[0], p, mode, work, face);
    if (par == -1) return mode == 0 ? -1 : 1;
    if (par == 0) return 1;
    for (int l = 1; l < face->n_loops; l++) {
        int h = ray_parity(face->loops[l], p, mode, work, face);
        // A point inside a hole sees past the face. On the rim of a hole, a mode other than 0 goes
        // on as if the point were on the face.
        if (h == 1) return 1;
        if (h == -1 && mode == 0) return -1;
    }
    // The margin keeps a face from hiding points in its own plane, such as the edges it shares
    // with its neighbours.
    return zr > p->z + sol_tol_dist ? 0 : 1;
}

namespace {

// What one pass hands down through the recursion: the scratch vertex for record_crossing and the
// chains that collect visible curved pieces.
struct HiddenPass {
    ProjVertex work;
    ProjChainSet* chains;
};

// Leaves a state only where visibility changes along the edge: hidden, hidden, visible becomes
// hidden, 0, visible. The run search in hide_edge relies on this.
void resolve_states(ProjVertex* a, ProjVertex* b)
{
    int last = 0;
    for (ProjVertex* v = a;; v = v->next) {
        if (v->state) {
            if (v->state == last) v->state = 0;
            else last = v->state;
        }
        if (v == b) break;
    }
}

void hide_edge(ProjVertex* a, ProjVertex* b, const ProjFace* own, const ProjFace* faces, HiddenPass* hp);

// The run from start to end (points of a split edge) as an edge of its
// own, tested against the faces from faces on.
void hide_run(const ProjVertex* start, const ProjVertex* end, const ProjFace* own, const ProjFace* faces,
              HiddenPass* hp)
{
    // Rounding at close crossings can leave pieces no longer than the tolerance, and these are
    // dropped.
    if (geo_dist(start->x, start->y, end->x, end->y) <= sol_tol_dist) return;
    // The run works on copies linked into a ring of two, so the split points of the calling edge
    // stay as they are while its other runs are still to be read.
    ProjVertex a = *start, b = *end;
    a.state = b.state = 0;
    a.next = &b, a.prev = &b;
    b.next = &a, b.prev = &a;
    hide_edge(&a, &b, own, faces, hp);
}

// Takes the edge through the faces one by one. A face that hides it all ends the work, one that
// leaves it all visible passes it on, and one that splits it hands each visible run to hide_run
// for the remaining faces. Only what gets past the last face is output.
void hide_edge(ProjVertex* a, ProjVertex* b, const ProjFace* own, const ProjFace* faces, HiddenPass* hp)
{
    int32_t eb[4];
    seg_box(a, b, eb);
    for (const ProjFace* r = faces; r; r = r->next) {
        if (r == own || (proj_box_reject && !boxes_meet(r->box, eb))) continue;
        // The states belong to one face at a time; one left from the face before would pass for a
        // decision about this one.
        a->state = b->state = 0;
        double ex = b->x - a->x, ey = b->y - a->y;
        for (int l = 0; l < r->n_loops; l++) {
            ProjVertex* s = r->loops[l];
            do {
                ProjVertex* t = s->next;
                int32_t fb[4];
                seg_box(s, t, fb);
                if (!proj_box_reject || boxes_meet(fb, eb)) {
                    proj_face_edge_tests++;
                    double dx = t->x - s->x, dy = t->y - s->y;
                    double k = dx * ey - dy * ex;
                    // k is the cross product of the two directions; near zero they are parallel,
                    // or one is very short, and no crossing is computed.
                    if (std::fabs(k) > sol_tol_dist) {
                        // For an edge (0,0)-(10,0) and a face edge (4,-5)-(4,5), k is -100, m is
                        // 0.4 and pp is 0.5, so they cross at (4,0). The same two fractions give
                        // the depth on each edge.
                        double m = (s->y * dx + a->x * dy - s->x * dy - a->y * dx) / k;
                        double x = a->x + m * ex, y = a->y + m * ey;
                        int o = proj_param_class(x, y, a, b, m);
                        if (o != -1) {
                            double pp = (s->y * ex - a->y * ex - s->x * ey + a->x * ey) / k;
                            int q = proj_param_class(x, y, s, t, pp);
                            // A crossing at b is ignored because visibility beyond b is of no
                            // concern to this edge.
                            if (q != -1 && o != 2) {
                                double za = a->z + m * (b->z - a->z), zs = s->z + pp * (t->z - s->z);
                                record_crossing(a, b, s, t, &hp->work, x, y, za, zs, o, q, r);
                            }
                        }
                    }
                }
                s = t;
            } while (s != r->loops[l]);
        }
        // No crossing has settled the start, so it is tested against the face directly. On -1 its
        // state has already been set through record_crossing.
        if (a->state == PV_UNDECIDED) {
            int in = proj_point_in_face(a, r, 0, &hp->work);
            if (in == 1) a->state = PV_VISIBLE;
            else if (in == 0) a->state = PV_HIDDEN;
        }
        if (a->state == PV_HIDDEN && a->next == b) return;
        if (a->state == PV_VISIBLE && a->next == b) continue;
        // Split (or undecided): the visible runs go on to the faces after r.
        resolve_states(a, b);
        const ProjVertex* open = nullptr;
        bool seen_visible = false;
        for (ProjVertex* v = a;; v = v->next) {
            if (v->state == PV_VISIBLE) {
                if (!open) open = v;
                seen_visible = true;
            } else if (v->state == PV_HIDDEN && v != a) {
                // A hidden point closes the open run. If nothing visible came before it, the edge
                // was visible from a, because resolve_states leaves only changes.
                const ProjVertex* start = open ? open : seen_visible ? nullptr : a;
                if (start) hide_run(start, v, own, r->next, hp);
                open = nullptr;
            }
            if (v == b) break;
        }
        // The last visible run has no hidden point to close it and reaches to b. Passing r->next
        // is enough, since the faces up to r have been dealt with for this edge.
        if (open && open != b) hide_run(open, b, own, r->next, hp);
        while (a->next != b) unlink_vertex(a->next);
        return;
    }
    if (a->flags & (PV_CURVE_A | PV_CURVE_B)) proj_add_to_chain(own->part, a, hp->chains);
    else proj_write_edge(a);
}

}  // namespace

// Returns 1 when done and 0 when the user stops it. Straight edges are stored as they are found,
// so after a stop those already written remain, while the collected chains are not written.
int proj_hidden_edges(ProjFace* list)
{
    proj_prompt(MSG(4655), MSG(4656));
    int n = 0;
    for (ProjFace* f = list; f; f = f->next)
        for (int l = 0; l < f->n_loops; l++) {
            ProjVertex* v = f->loops[l];
            do n += (v->flags & PV_DRAW) ? 1 : 0, v = v->next;
            while (v != f->loops[l]);
        }
    bool progress = n > 256;
    if (progress) {
        char text[128];
        msg_format(text, sizeof text, MSG(5842), "d", n);
        progress_total = n;
        progress_step = n < 1000 ? 25 : n < 3000 ? 10 : n <= 9999 ? 5 : 1;
        dlg_progress_open(1, text);
        progress_total = n;
    }
    ProjChainSet chains;
    HiddenPass hp = {};
    hp.chains = &chains;
    int done = 0, stopped = 0;
    for (ProjFace* f = list; f && !stopped; f = f->next)
        for (int l = 0; l < f->n_loops && !stopped; l++) {
            ProjVertex* v = f->loops[l];
            do {
                // hide_edge puts split points between v and its neighbour while it works, so the
                // real end of the edge is fetched beforehand and passed as b.
                ProjVertex* next = v->next;
                if (v->flags & PV_DRAW) {
                    hide_edge(v, next, f, list, &hp);
                    if (progress && dlg_progress_step(++done)) stopped = 1;
                }
                v = next;
            } while (v != f->loops[l] && !stopped);
        }
    if (progress) dlg_progress_update(0, 0);
    if (stopped) return 0;
    proj_prompt(MSG(4653), MSG(4883));
    proj_write_chains(&chains);
    return 1;
}

// Outputs each edge marked for drawing in full, with no test against the faces, using the same
// chains and line writer as the hidden-line pass.
void proj_plain_edges(ProjFace* list)
{
    ProjChainSet chains;
    for (ProjFace* f = list; f; f = f->next)
        for (int l = 0; l < f->n_loops; l++) {
            ProjVertex* v = f->loops[l];
            do {
                if (v->flags & PV_DRAW) {
                    if (v->flags & (PV_CURVE_A | PV_CURVE_B)) proj_add_to_chain(f->part, v, &chains);
                    else proj_write_edge(v);
                }
                v = v->next;
            } while (v != f->loops[l]);
        }
    proj_write_chains(&chains);
}
