// What kind of edge lies between two faces, whether it is convex or
// concave and how wide it opens, from the mesh alone; and the line and
// plane routines the tool construction, the interference check and the
// seam faces share.
#include <cmath>
#include <cstdlib>

#include "model2d/geo_kernel.h"
#include "solidops/fillet/fillet.h"

namespace {

const double kPi = 3.14159265358979323846;
// Radians, about 0.057 degrees: the slack for taking two directions as parallel or square to each
// other.
const double kAngleTol = 0.001;

double dot(const Point3D& a, const Point3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3D sub(const Point3D& a, const Point3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Solves n·(p + t·d) + plane.d = 0 for t. With n = (0,0,1), plane.d = -5, p.z = 2 and direction
// (0,0,1), t = (5 - 2) / 1 = 3 and the hit is at z = 5. t is not limited to 0..1, so for a segment
// the hit may lie beyond either end; out stays untouched on -1.
int line_plane(Point3D* out, const Plane3D* pl, const Point3D* p, double dx, double dy, double dz)
{
    double nv = pl->n.x * dx + pl->n.y * dy + pl->n.z * dz;
    // Written as a negated test so that a NaN is refused along with a direction parallel to the
    // plane.
    if (!(std::fabs(nv) > sol_tol_dist)) return -1;
    double t = (-pl->d - dot(pl->n, *p)) / nv;
    *out = {p->x + t * dx, p->y + t * dy, p->z + t * dz};
    return 0;
}

// A cut point list: sentinel head, sorted ascending on one coordinate.
struct CutPoint {
    Point3D p;
    CutPoint* next;
    CutPoint* prev;
};

double coord(const Point3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Keeps the list ascending by walking past strictly smaller coordinates, so a point equal to one
// already there lands in front of it. The head's own point is never read.
void cut_insert(CutPoint* head, const Point3D& p, int axis)
{
    CutPoint* c = (CutPoint*)calloc(1, sizeof(CutPoint));
    if (!c) return;
    c->p = p;
    CutPoint* at = head;
    while (at->next && coord(at->next->p, axis) < coord(p, axis)) at = at->next;
    c->next = at->next;
    c->prev = at;
    if (at->next) at->next->prev = c;
    at->next = c;
}

// The head belongs to the caller and is not freed; only the nodes behind it are.
void cut_free(CutPoint* head)
{
    for (CutPoint* c = head->next; c;) {
        CutPoint* n = c->next;
        free(c);
        c = n;
    }
    head->next = nullptr;
}

// 1 is above the plane along u, 2 below, 0 within sol_tol_dist of it. A crossing is therefore a 1
// and a 2 on opposite sides, in either order.
int side_of(const Point3D& u, double h0, const Point3D& v)
{
    double h = dot(u, v);
    if (h > h0 + sol_tol_dist) return 1;
    if (std::fabs(h - h0) <= sol_tol_dist) return 0;
    return 2;
}

// The points where the face's loops cross the mid plane.
void face_cut_points(const Plane3D* pi, const Point3D& mid, const MeshFace* f, const Point3D* vx, int axis,
                     CutPoint* head)
{
    const Point3D& u = pi->n;
    double h0 = dot(u, mid);
    // Loops lie one after another in vertex_index; at is where the current one starts, and the
    // modulo below wraps inside that loop only.
    int at = 0;
    for (int l = 0; l < f->n_loops; l++) {
        int n = f->loop_sizes[l];
        for (int i = 0; i < n; i++) {
            const Point3D& vi = vx[f->vertex_index[at + i]];
            const Point3D& vj = vx[f->vertex_index[at + (i + 1) % n]];
            const Point3D& vo = vx[f->vertex_index[at + (i + n - 1) % n]];
            const Point3D& vk = vx[f->vertex_index[at + (i + 2) % n]];
            int si = side_of(u, h0, vi), sj = side_of(u, h0, vj), so = side_of(u, h0, vo), sk = side_of(u, h0, vk);
            // Both ends are clearly off the plane, so the crossing is inside the edge and has to
            // be computed.
            if ((si == 1 && sj == 2) || (si == 2 && sj == 1)) {
                Point3D d = sub(vj, vi);
                Point3D x;
                if (std::fabs(dot(u, d)) > sol_tol_dist && line_plane(&x, pi, &vi, d.x, d.y, d.z) == 0)
                    cut_insert(head, x, axis);
            } else if (si == 0 && ((so == 1 && sj == 2) || (so == 2 && sj == 1))) {
                // The loop passes through the plane exactly at a vertex. Neither adjoining edge
                // meets the test above, so the point is recorded once, here. A loop that only
                // touches the plane has both neighbours on one side and adds nothing, which keeps
                // the count even.
                cut_insert(head, vi, axis);
            } else if (si == 0 && sj == 0 && ((so == 1 && sk == 2) || (so == 2 && sk == 1))) {
                // An edge lying in the plane counts as one crossing if the loop goes on to the
                // other side. For sides 1, 0, 0, 2 only the first 0 matches, since at the second
                // the previous vertex is 0.
                cut_insert(head, vi, axis);
            }
        }
        at += n;
    }
}

// The far end of the span of the face's section through the mid plane that
// starts at the edge's midpoint.
int span_end(const Plane3D* pi, const Point3D& mid, const MeshFace* f, const Point3D* vx, Point3D* out)
{
    // The sorting axis follows the line where the mid plane meets the face.
    Point3D dir;
    // Fails when the face is parallel to the mid plane, as there is then no section line to sort
    // along.
    if (sol_vec_cross(&pi->n, &f->normal, &dir) != 0) return -1;
    double ax = std::fabs(dir.x), ay = std::fabs(dir.y), az = std::fabs(dir.z);
    // The largest component of the direction changes fastest along the line, so that one
    // coordinate is enough to order the points.
    int axis = (ax >= ay && ax >= az) ? 0 : (ay >= az ? 1 : 2);
    CutPoint head = {};
    face_cut_points(pi, mid, f, vx, axis, &head);
    int count = 0;
    for (CutPoint* c = head.next; c; c = c->next) count++;
    int rc = -1;
    // Sorted crossings pair up as enter and leave, the face lying between the two of each pair.
    // With points at 0, 4, 7, 9 and the midpoint at 7, the pairs are (0,4) and (7,9) and the
    // answer is 9. An odd count cannot be paired and gives -1.
    for (CutPoint* c = (count & 1) ? nullptr : head.next; c; c = c->next ? c->next->next : nullptr) {
        CutPoint* d = c->next;
        if (!d) break;
        if (sol_pt_near(&c->p, &mid, geo_tol_point)) {
            *out = d->p;
            rc = 0;
            break;
        }
        if (sol_pt_near(&d->p, &mid, geo_tol_point)) {
            *out = c->p;
            rc = 0;
            break;
        }
    }
    cut_free(&head);
    return rc;
}

}  // namespace

int fillet_line_plane(Point3D* out, const Plane3D* plane, const Point3D* p, double dx, double dy, double dz)
{
    return line_plane(out, plane, p, dx, dy, dz);
}

int fillet_segment_plane(Point3D* out, const Plane3D* plane, const Point3D* p, const Point3D* q)
{
    return line_plane(out, plane, p, q->x - p->x, q->y - p->y, q->z - p->z);
}

int fillet_segment_plane2(Point3D* out, const Plane3D* plane, const Point3D* p, const Point3D* q)
{
    return fillet_segment_plane(out, plane, p, q);
}

// The plane is square to the edge at its midpoint, with its normal running from a to b.
void fillet_edge_mid_plane(Point3D* mid, Plane3D* out, const Point3D* a, const Point3D* b)
{
    *mid = {(a->x + b->x) / 2, (a->y + b->y) / 2, (a->z + b->z) / 2};
    fillet_plane_through(out, b, a, mid);
}

// The unit normal runs from q to p and the plane passes through r. If p and q coincide the normal
// stays zero, and line_plane then returns -1 for any direction.
void fillet_plane_through(Plane3D* out, const Point3D* p, const Point3D* q, const Point3D* r)
{
    Point3D d = sub(*p, *q);
    double len = sol_vec_length(d.x, d.y, d.z);
    if (len > 0) d = {d.x / len, d.y / len, d.z / len};
    out->n = d;
    out->d = -dot(d, *r);
}

// Sorts a face pair into plane with plane, or plane with a curved face whose axis is judged
// against the plane's normal. centre is written only for FK_CYLINDER and FK_REVOLVED; the other
// results leave it as it was.
int fillet_chain_kind(SolidRecord* target, MeshFace* f1, MeshFace* f2, Point3D* centre)
{
    (void)target;
    const int curved = FACE_CURVED | FACE_RULED;
    if ((f1->flags & FACE_PLANE) && (f2->flags & FACE_PLANE)) return FK_PLANES;
    MeshFace* p = nullptr;
    MeshFace* s = nullptr;
    // Both curved bits must be set; a face with just one of them ends as FK_NONE.
    if ((f1->flags & FACE_PLANE) && (f2->flags & curved) == curved) p = f1, s = f2;
    else if ((f2->flags & FACE_PLANE) && (f1->flags & curved) == curved) p = f2, s = f1;
    else return FK_NONE;
    const SolidRecord* owner = s->owner;
    if (!owner || !owner->frame_points || owner->frame_point_count <= 0) return FK_NONE;
    int k = s->axis_index;
    // Axis indices 1 and 2 share the axis of index 0, the line from frame point 0 to frame point
    // 1.
    if (k == 1 || k == 2) k = 0;
    if (k < 0 || k + 1 >= owner->frame_point_count) return FK_NONE;
    Point3D a0 = owner->frame_points[k], a1 = owner->frame_points[k + 1];
    Point3D v = sub(a1, a0);
    double phi;
    if (sol_vec_angle(p->normal.x, p->normal.y, p->normal.z, v.x, v.y, v.z, &phi) != 0) return FK_NONE;
    // The axis must run along the plane's normal, either way round. A tilted one is accepted only
    // as FK_OBLIQUE, and only if the curved face's normal is square to the axis.
    if (std::fabs(phi) >= kAngleTol && std::fabs(phi - kPi) >= kAngleTol) {
        double side;
        if (phi < kPi / 2 + kAngleTol &&
            sol_vec_angle(s->normal.x, s->normal.y, s->normal.z, v.x, v.y, v.z, &side) == 0 &&
            std::fabs(side - kPi / 2) < kAngleTol)
            return FK_OBLIQUE;
        return FK_NONE;
    }
    double psi;
    if (sol_vec_angle(p->normal.x, p->normal.y, p->normal.z, s->normal.x, s->normal.y, s->normal.z, &psi) != 0)
        return FK_NONE;
    // A wall whose normal is square to the plane's normal runs parallel to the axis; any other
    // slope is FK_REVOLVED.
    int kind = std::fabs(psi - kPi / 2) < kAngleTol ? FK_CYLINDER : FK_REVOLVED;
    Plane3D pl;
    const Point3D* vx = target && target->root ? target->root->vertices : nullptr;
    if (!vx && p->owner && p->owner->root) vx = p->owner->root->vertices;
    if (!vx || p->n_vertices < 1) return FK_NONE;
    Point3D first = vx[p->vertex_index[0]];
    pl.n = p->normal;
    pl.d = -dot(p->normal, first);
    // The centre is where the axis, extended if need be, meets the plane of the flat face.
    if (fillet_segment_plane2(centre, &pl, &a0, &a1) != 0) return FK_NONE;
    return kind;
}

// Measures the opening in the plane square to the edge, between the directions from its midpoint
// across each face. Far ends at (4,0,0) and (0,3,0) from a midpoint at the origin give pi/2. angle
// is written only on success; -1 means failure.
int fillet_edge_convexity(SolidRecord* target, MeshFace* f1, MeshFace* f2, int a, int b, double* angle)
{
    SolidRecord* root = target->root ? target->root : target;
    const Point3D* vx = root->vertices;
    if (!vx) return -1;
    Point3D mid;
    Plane3D pi;
    fillet_edge_mid_plane(&mid, &pi, &vx[a], &vx[b]);
    Point3D d1, d2;
    if (span_end(&pi, mid, f1, vx, &d1) != 0) return -1;
    if (span_end(&pi, mid, f2, vx, &d2) != 0) return -1;
    Point3D u1 = sub(d1, mid), u2 = sub(d2, mid);
    double open;
    if (sol_vec_angle(u1.x, u1.y, u1.z, u2.x, u2.y, u2.z, &open) != 0) return -1;
    // Tests whether the second face leaves the edge towards the first face's normal or away from
    // it, which the opening angle alone cannot tell.
    int sign = sol_vec_dir_sign_tol(f1->normal.x, f1->normal.y, f1->normal.z, u2.x, u2.y, u2.z);
    if (sign < 0) return -1;
    *angle = open;
    return sign;
}
