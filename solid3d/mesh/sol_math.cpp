/*
 * Gives the modeller its vector and plane arithmetic and two operations over the whole solid list,
 * the extent of the model and the suppression of solids. The small routines build on each other:
 * distances feed the point tests and the projection on a line, which in turn serves the radius
 * search over a group of faces. Results go out through pointers, with the int return telling
 * whether they can be used. Only the extent and the integer scale are kept between calls, and
 * sol_model_box sets them together.
 */
#include "solid3d/mesh/sol_math.h"

#include <cmath>

#include "model2d/geo_kernel.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"

double sol_model_extent = 150000.0;
int32_t sol_int_scale = 10000;

static const double PI = 3.14159265358979323846;

double sol_vec_length(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

static double dist(const Point3D* a, const Point3D* b)
{
    return sol_vec_length(a->x - b->x, a->y - b->y, a->z - b->z);
}

int sol_pt_near(const Point3D* a, const Point3D* b, double limit)
{
    return dist(a, b) < limit ? 1 : 0;
}

int sol_pt_same(const Point3D* a, const Point3D* b)
{
    return dist(a, b) < sol_tol_dist ? 1 : 0;
}

int sol_vec_cross(const Point3D* a, const Point3D* b, Point3D* c)
{
    // The product is completed in a local, so c may be the same point as a or b.
    Point3D r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *c = r;
    return std::fabs(r.x) + std::fabs(r.y) + std::fabs(r.z) < 3 * sol_tol_dist ? -1 : 0;
}

int sol_plane_normal(const Point3D* p0, const Point3D* p1, const Point3D* p2, Point3D* n)
{
    // Both edges start at the middle point, which fixes the sign: (1,0,0), (0,0,0), (0,1,0) give
    // +z. Points running counter-clockwise as seen from +z therefore give a normal towards -z.
    Point3D a = {p0->x - p1->x, p0->y - p1->y, p0->z - p1->z};
    Point3D b = {p2->x - p1->x, p2->y - p1->y, p2->z - p1->z};
    return sol_vec_cross(&a, &b, n);
}

static int dir_sign(double ax, double ay, double az, double bx, double by, double bz, double null_limit,
                    double cos_limit)
{
    double g = sol_vec_length(ax, ay, az) * sol_vec_length(bx, by, bz);
    // The product of the two lengths is tested before the division, so a null vector yields -1 and
    // no quotient by zero.
    if (g < null_limit) return -1;
    double k = (ax * bx + ay * by + az * bz) / g;
    if (k > cos_limit) return 1;
    if (k < -cos_limit) return 0;
    return -1;
}

int sol_vec_dir_sign(double ax, double ay, double az, double bx, double by, double bz)
{
    return dir_sign(ax, ay, az, bx, by, bz, 1e-5, 1e-5);
}

int sol_vec_dir_sign_tol(double ax, double ay, double az, double bx, double by, double bz)
{
    return dir_sign(ax, ay, az, bx, by, bz, sol_tol_dist, geo_tol_coarse);
}

int sol_vec_angle(double ax, double ay, double az, double bx, double by, double bz, double* out)
{
    double g = sol_vec_length(ax, ay, az) * sol_vec_length(bx, by, bz);
    if (g < 1e-5) return -1;
    double k = (ax * bx + ay * by + az * bz) / g;
    // Rounding can push the cosine slightly past 1 or -1, where acos has no value, so both ends
    // are cut off. Angles below about 0.0045 radians come out as 0 as a result.
    if (k + 1e-5 > 1) *out = 0;
    else if (k - 1e-5 >= -1) *out = std::acos(k);
    else *out = PI;
    return 0;
}

int sol_vec_angle_at(const Point3D* p, const Point3D* apex, const Point3D* q, double* out)
{
    return sol_vec_angle(p->x - apex->x, p->y - apex->y, p->z - apex->z, q->x - apex->x,
                         q->y - apex->y, q->z - apex->z, out);
}

int sol_pt_project_line(const Point3D* a, const Point3D* b, const Point3D* p, Point3D* f)
{
    // Coincident a and b give no direction, so p is its own foot and its distance from the axis
    // counts as 0. This also keeps d1 from being zero in the division below.
    if (sol_pt_same(a, b)) {
        *f = *p;
    } else if (sol_pt_same(p, a)) {
        *f = *a;
    } else if (sol_pt_same(p, b)) {
        *f = *b;
    } else {
        double d1 = dist(b, a), d2 = dist(p, a), d3 = dist(b, p);
        // The law of cosines gives the foot as a fraction of ab. For a (0,0,0), b (10,0,0) and p
        // (4,3,0) it is (25 + 100 - 45) / 200 = 0.4, so the foot is (4,0,0).
        double s = (d2 * d2 + d1 * d1 - d3 * d3) / (2 * d1 * d1);
        Point3D r = {a->x + s * (b->x - a->x), a->y + s * (b->y - a->y), a->z + s * (b->z - a->z)};
        *f = r;
    }
    return 0;
}

double sol_det3(double a, double b, double c, double d, double e, double f, double g, double h,
                double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

int sol_three_planes_point(const Plane3D* p1, const Plane3D* p2, const Plane3D* p3, Point3D* out)
{
    const Point3D &n1 = p1->n, &n2 = p2->n, &n3 = p3->n;
    double det = sol_det3(n1.x, n1.y, n1.z, n2.x, n2.y, n2.z, n3.x, n3.y, n3.z);
    if (det == 0 || !std::isfinite(det)) return -1;
    // Cramer's rule needs n.p = -d, hence the changed signs: planes with the axes as normals and d
    // of -1, -2 and -3 meet at (1,2,3).
    double d1 = -p1->d, d2 = -p2->d, d3 = -p3->d;
    double dx = sol_det3(d1, n1.y, n1.z, d2, n2.y, n2.z, d3, n3.y, n3.z);
    double dy = sol_det3(n1.x, d1, n1.z, n2.x, d2, n2.z, n3.x, d3, n3.z);
    double dz = sol_det3(n1.x, n1.y, d1, n2.x, n2.y, d2, n3.x, n3.y, d3);
    Point3D r = {dx / det, dy / det, dz / det};
    // A very small determinant can still overflow the quotients, so they are checked before out is
    // written.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z)) return -1;
    *out = r;
    return 0;
}

int sol_face_axis_radius(double* out, const MeshFace* face, const Point3D* a, const Point3D* b,
                         const Point3D* vertices)
{
    // Starting below zero lets a vertex lying on the axis count with distance 0, while -1 remains
    // the sign that no vertex was found.
    double best = -1;
    const SolidRecord* owner = face->owner;
    if (owner && owner->faces && vertices) {
        // The walk begins after the head record of the face list, which is never examined.
        for (const MeshFace* f = owner->faces->next; f; f = f->next) {
            if (f->group != face->group) continue;
            for (int i = 0; i < f->n_vertices; i++) {
                const Point3D* p = &vertices[f->vertex_index[i]];
                Point3D foot;
                sol_pt_project_line(a, b, p, &foot);
                double d = dist(p, &foot);
                if (d > best) best = d;
            }
        }
    }
    *out = best;
    return best < 0 ? -1 : 0;
}

int sol_face_perp_axis(const MeshFace* face, Point3D* a, Point3D* b)
{
    if ((face->flags & (FACE_CURVED | FACE_RULED)) != (FACE_CURVED | FACE_RULED)) return 0;
    const SolidRecord* owner = face->owner;
    if (!owner || !owner->frame_points || owner->frame_point_count <= 0) return 0;
    int k = face->axis_index;
    // Indices 1 and 2 are served by the same axis as 0, from frame point 0 to frame point 1. Other
    // indices pair point k with k + 1, so k + 1 must exist too.
    if (k == 1 || k == 2) k = 0;
    if (k < 0 || k + 1 >= owner->frame_point_count) return 0;
    *a = owner->frame_points[k];
    *b = owner->frame_points[k + 1];
    double angle;
    if (sol_vec_angle(face->normal.x, face->normal.y, face->normal.z, b->x - a->x, b->y - a->y,
                      b->z - a->z, &angle) != 0)
        return 0;
    // The tolerance is in radians, about 0.06 degrees. By this point a and b are written even if
    // the answer is 0.
    return std::fabs(angle - PI / 2) < 0.001 ? 1 : 0;
}

static void take(const Point3D& p, double* hi, double* lo)
{
    const double c[3] = {p.x, p.y, p.z};
    for (double v : c) {
        if (v > *hi) *hi = v;
        if (v < *lo) *lo = v;
    }
}

void sol_model_box()
{
    // One pair of limits serves x, y and z together, since only the largest absolute coordinate is
    // wanted.
    double hi = -1e38, lo = 1e38;
    bool seen = false;
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        for (int i = 0; i < s->vertex_count; i++) {
            if (!s->vertex_marks || !(s->vertex_marks[i] & 1)) continue;
            if (s->vertices) {
                take(s->vertices[i], &hi, &lo);
                seen = true;
            }
            // Projected points widen the limits but do not set seen, so they alone do not make the
            // model count as non-empty.
            if (s->proj_vertices) take(s->proj_vertices[i], &hi, &lo);
        }
        int nf = s->frame_point_count < 8 ? s->frame_point_count : 8;
        for (int i = 0; i < nf; i++) {
            if (s->frame_points) {
                take(s->frame_points[i], &hi, &lo);
                seen = true;
            }
            if (s->proj_frame_points) take(s->proj_frame_points[i], &hi, &lo);
        }
    }
    int inch = drw_is_inch();
    // The inch scale is 25.4 times the metric one, so a millimetre has the same number of integer
    // units in both.
    int32_t full = inch ? 254000 : 10000;
    if (!seen) {
        sol_int_scale = full;
        sol_model_extent = 150000.0;
        return;
    }
    double e = hi > std::fabs(lo) ? hi : std::fabs(lo);
    if (inch) e *= 25.4;
    sol_model_extent = e;
    // Beyond 150000 mm the scale shrinks in proportion: a metric extent of 300000 gives 150000 /
    // 300000 * 10000 = 5000. The largest scaled coordinate thus stays near 1.5e9, inside 32 bits.
    sol_int_scale = e < 150000 ? full : (int32_t)(150000 / e * full);
}

void sol_suppress_selected(int mode)
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (mode == 1) {
            // Only a solid without links or the root of a combination starts a walk; the other
            // parts are reached through next_part and change together with it.
            bool stand_alone = s->link_count == 0 || s->root == s;
            if (!stand_alone || !(s->display_flags & SOL_DSP_PICKABLE) ||
                (s->display_flags & SOL_DSP_SUPPRESS_B))
                continue;
            for (SolidRecord* p = s; p; p = p->next_part) {
                p->display_flags = (p->display_flags & ~SOL_DSP_PICKABLE) | 0x8004;
                p->solid_flags |= SOL_FL_SUPPRESSED;
            }
        } else {
            s->display_flags &= ~SOL_DSP_SUPPRESS_B;
            if (!(s->display_flags & SOL_DSP_SUPPRESS_A)) continue;
            // Restoring may begin at any part that carries the mark, so it goes back to the root
            // to cover the whole chain.
            for (SolidRecord* p = s->root ? s->root : s; p; p = p->next_part) {
                p->display_flags = (p->display_flags & ~0x8004) | SOL_DSP_PICKABLE;
                p->solid_flags &= ~SOL_FL_SUPPRESSED;
            }
        }
    }
}
