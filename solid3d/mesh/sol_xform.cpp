/*
 * Moves arrays of points by a 3x3 matrix and an offset, and turns view coordinates into pixels.
 * The offset is added after the matrix in one family of routines and before it in the other, so a
 * transform has to go to the routine of its own form. The solid routines run vertices and frame
 * points through the first form, then rotate the face normals without the offset. Points are
 * overwritten in place, so a second call moves them again.
 */
#include "solid3d/mesh/sol_xform.h"

#include <cmath>

#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"


static void mul(const double* m, const Point3D& p, Point3D* out)
{
    // Built in a local first because callers pass the same point as input and output; writing x
    // straight away would spoil the sums for y and z.
    Point3D r = {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
                 m[6] * p.x + m[7] * p.y + m[8] * p.z};
    *out = r;
}

void sol_xf_identity(Transform3D* out)
{
    *out = Transform3D{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
}

void sol_xf_from_angles(const ViewAngles* v, Transform3D* out)
{
    double a = v->about_z, b = v->about_y, w = v->about_x;
    if (std::fabs(a) < sol_tol_dist && std::fabs(b) < sol_tol_dist && std::fabs(w) < sol_tol_dist) {
        sol_xf_identity(out);
    } else {
        // With about_z at 90 degrees and the others 0, the rows become (0, -1, 0), (1, 0, 0), (0,
        // 0, 1), so the point (1, 0, 0) goes to (0, 1, 0).
        double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        double cw = std::cos(w), sw = std::sin(w);
        double* m = out->m;
        m[0] = ca * cb;
        m[1] = -sa * cb;
        m[2] = sb;
        m[3] = ca * sb * sw + sa * cw;
        m[4] = ca * cw - sa * sb * sw;
        m[5] = -cb * sw;
        m[6] = sa * sw - ca * sb * cw;
        m[7] = sa * sb * cw + ca * sw;
        m[8] = cb * cw;
    }
    out->t = v->t;
}

// Divides the cofactors by the determinant and negates the offset. The inverse of m p + t is
// inv(m) (p - t), so the result belongs in sol_xf_apply_shifted and not in sol_xf_apply.
void sol_xf_inverse(const Transform3D* src, Transform3D* out)
{
    Transform3D s = *src;
    *out = s;
    const double* m = s.m;
    double det = sol_det3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
    // Written as a negated comparison so that a NaN determinant also stops here, before the
    // divisions.
    if (!(std::fabs(det) > 1e-7)) return;
    double* r = out->m;
    r[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    r[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    r[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    r[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    r[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    r[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    r[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    r[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    r[8] = (m[0] * m[4] - m[1] * m[3]) / det;
    out->t = Point3D{-s.t.x, -s.t.y, -s.t.z};
}

void sol_xf_apply(Point3D* p, const Transform3D* xf, int count)
{
    for (int i = 0; i < count; i++) {
        mul(xf->m, p[i], &p[i]);
        p[i].x += xf->t.x;
        p[i].y += xf->t.y;
        p[i].z += xf->t.z;
    }
}

void sol_xf_apply_shifted(Point3D* p, const Transform3D* xf, int count)
{
    for (int i = 0; i < count; i++) {
        Point3D q = {p[i].x + xf->t.x, p[i].y + xf->t.y, p[i].z + xf->t.z};
        mul(xf->m, q, &p[i]);
    }
}

void sol_xf_apply_two(Point3D* p, const Transform3D* a, const Transform3D* b, int count)
{
    sol_xf_apply_shifted(p, a, count);
    sol_xf_apply(p, b, count);
}

void sol_xf_rotate_points(Point3D* p, const Transform3D* xf, int count)
{
    for (int i = 0; i < count; i++) mul(xf->m, p[i], &p[i]);
}

void sol_xf_rotate_about(Point3D* p, const Transform3D* xf)
{
    Point3D d = {p->x - xf->t.x, p->y - xf->t.y, p->z - xf->t.z};
    mul(xf->m, d, p);
    p->x += xf->t.x;
    p->y += xf->t.y;
    p->z += xf->t.z;
}

void sol_xf_rotate_about_array(Point3D* p, const Transform3D* xf, int count)
{
    for (int i = 0; i < count; i++) sol_xf_rotate_about(&p[i], xf);
}

void sol_xf_apply_point(double* xyz, const Transform3D* xf)
{
    Point3D p = {xyz[0], xyz[1], xyz[2]};
    sol_xf_apply(&p, xf, 1);
    xyz[0] = p.x;
    xyz[1] = p.y;
    xyz[2] = p.z;
}

int sol_xf_apply_own_point(const SolidRecord* solid, double* x, double* y, double* z)
{
    if (solid->edit_flags & SOL_ED_HELD) {
        Point3D p = {*x, *y, *z};
        sol_xf_apply(&p, &solid->placement, 1);
        *x = p.x;
        *y = p.y;
        *z = p.z;
    }
    return 0;
}

// Leaves the offset out: it would add the same amount for each point, so comparisons of depth
// under one transform still hold.
double sol_xf_depth(double x, double y, double z, const Transform3D* xf)
{
    return xf->m[6] * x + xf->m[7] * y + xf->m[8] * z;
}

static double clamp1(double v)
{
    return v > 1 ? 1 : (v < -1 ? -1 : v);
}

void sol_xf_rotate_normal(Point3D* v, const Transform3D* xf)
{
    mul(xf->m, *v, v);
    v->x = clamp1(v->x);
    v->y = clamp1(v->y);
    v->z = clamp1(v->z);
}

void sol_rotate_face_normals(SolidRecord* solid, const Transform3D* xf)
{
    if (!solid->faces) return;
    // The walk starts at the second record; the normal in the first one stays as it is.
    for (MeshFace* f = solid->faces->next; f; f = f->next) sol_xf_rotate_normal(&f->normal, xf);
}

void sol_apply_transform_normals(SolidRecord* solid)
{
    sol_rotate_face_normals(solid, &solid->placement);
}

void sol_transform_by(SolidRecord* solid, const Transform3D* xf)
{
    if (solid->vertices) sol_xf_apply(solid->vertices, xf, solid->vertex_count);
    if (solid->frame_points) sol_xf_apply(solid->frame_points, xf, solid->frame_point_count);
    sol_rotate_face_normals(solid, xf);
}

void sol_apply_transform(SolidRecord* solid)
{
    Transform3D xf = solid->placement;
    sol_transform_by(solid, &xf);
}

// A far point must not wrap around: the pixel is held to the int32 range.
static int32_t to_int32(double v)
{
    // Negated so that NaN lands here too and gives 0; converting NaN or an out-of-range double to
    // int32_t is undefined behaviour in C++.
    if (!(v > -2147483647.0)) return v != v ? 0 : -2147483647;
    if (v > 2147483647.0) return 2147483647;
    return (int32_t)v;
}

// Rows run against y. With a window edge at 10, a scale of 4 and view_px_h at 600, the coordinate
// 12.5 gives 2.5 * 4 + 0.5 = 10.5, cut to 10: column 10 for x, row 590 for y.
void v3d_to_pixel(double x, double y, int32_t* column, int32_t* row)
{
    *column = to_int32(std::trunc((x - v3d_fit_window[0]) * v3d_scale_x + 0.5));
    *row = to_int32((double)view_px_h - std::trunc((y - v3d_fit_window[1]) * v3d_scale_y + 0.5));
}
