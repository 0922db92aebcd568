#include "solid3d/mesh/sol_xform.h"

#include <cmath>

#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"

double v3d_fit_window[4];
double v3d_scale_x = 1, v3d_scale_y = 1;

static const double PI = 3.14159265358979323846;

static void mul(const double* m, const Point3D& p, Point3D* out)
{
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

void sol_xf_inverse(const Transform3D* src, Transform3D* out)
{
    Transform3D s = *src;
    *out = s;
    const double* m = s.m;
    double det = sol_det3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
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

void v3d_to_pixel(double x, double y, int32_t* column, int32_t* row)
{
    *column = (int32_t)std::trunc((x - v3d_fit_window[0]) * v3d_scale_x + 0.5);
    *row = view_px_h - (int32_t)std::trunc((y - v3d_fit_window[1]) * v3d_scale_y + 0.5);
}

void sol_xf_axis_angle(Transform3D* out, const Point3D* direction, double angle)
{
    sol_xf_identity(out);
    double len = sol_vec_length(direction->x, direction->y, direction->z);
    if (!(len > 0)) return;
    double x = clamp1(direction->x / len), y = clamp1(direction->y / len), z = clamp1(direction->z / len);
    double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    double* m = out->m;
    m[0] = c + x * x * k;
    m[1] = x * y * k - z * s;
    m[2] = x * z * k + y * s;
    m[3] = y * x * k + z * s;
    m[4] = c + y * y * k;
    m[5] = y * z * k - x * s;
    m[6] = z * x * k - y * s;
    m[7] = z * y * k + x * s;
    m[8] = c + z * z * k;
}

void sol_xf_axis_rotation(Transform3D* out, const Point3D* axis, double angle)
{
    Point3D d = {axis[1].x - axis[0].x, axis[1].y - axis[0].y, axis[1].z - axis[0].z};
    sol_xf_axis_angle(out, &d, angle);
    out->t = axis[0];
}

void sol_xf_transpose(Transform3D* out, const Transform3D* in)
{
    Transform3D s = *in;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++) out->m[r * 3 + c] = s.m[c * 3 + r];
    out->t = Point3D{0, 0, 0};
}

int sol_rotation_between(const Point3D* a, const Point3D* b, Point3D* axis, double* angle)
{
    double g = sol_vec_length(a->x, a->y, a->z) * sol_vec_length(b->x, b->y, b->z);
    if (g < sol_tol_dist) return -1;
    double k = (a->x * b->x + a->y * b->y + a->z * b->z) / g;
    if (k + sol_tol_dist >= 1) {
        *angle = 0;
        return 1;
    }
    if (k - sol_tol_dist > -1) {
        *angle = std::acos(k);
        sol_vec_cross(a, b, axis);
        return 0;
    }
    *angle = PI;
    if (std::fabs(a->z) > geo_tol_coarse) *axis = Point3D{100, 0, -100 * a->x / a->z};
    else if (std::fabs(a->y) > geo_tol_coarse) *axis = Point3D{100, -100 * a->x / a->y, 0};
    else *axis = Point3D{-100 * a->y / a->x, 100, 0};
    return 2;
}

static double acos_snapped(double k)
{
    if (k > 1 - sol_tol_dist) return 0;
    if (k < sol_tol_dist - 1) return PI;
    return std::acos(k);
}

void sol_dir_angles(double* angles, const Point3D* axis)
{
    angles[0] = angles[1] = 0;
    Point3D v = {axis[1].x - axis[0].x, axis[1].y - axis[0].y, axis[1].z - axis[0].z};
    double len = sol_vec_length(v.x, v.y, v.z);
    if (len < sol_tol_dist) return;
    double s2 = len * len - v.z * v.z;
    double s = s2 > 0 ? std::sqrt(s2) : 0;
    if (s >= sol_tol_dist) {
        double az = acos_snapped(v.x / s);
        if (std::fabs(az) < geo_tol_a360) az = 0;
        double tilt = acos_snapped(v.z / len);
        az = std::fabs(az);
        tilt = std::fabs(tilt);
        if (v.y < 0) az = -az;
        angles[0] = az;
        angles[1] = tilt;
    } else {
        angles[1] = v.z >= 0 ? 0 : PI;
    }
    static const double snaps[4] = {PI, -PI, PI / 2, -PI / 2};
    for (int i = 0; i < 2; i++) {
        if (std::fabs(angles[i]) < geo_tol_len) angles[i] = 0;
        for (double t : snaps)
            if (std::fabs(angles[i] - t) < geo_tol_len) angles[i] = t;
    }
}

void sol_xf_from_frame(const Point3D* frame, Transform3D* out, double length)
{
    for (int j = 0; j < 3; j++) {
        out->m[0 + j] = (frame[j + 1].x - frame[0].x) / length;
        out->m[3 + j] = (frame[j + 1].y - frame[0].y) / length;
        out->m[6 + j] = (frame[j + 1].z - frame[0].z) / length;
    }
    out->t = frame[0];
}

double sol_frame_axis_length()
{
    return drw_is_inch() ? 2.0 : 50.0;
}

void sol_xf_from_frame_points(SolidRecord* solid)
{
    if (!solid->frame_points || solid->frame_point_count < 4) return;
    Point3D f[4] = {solid->frame_points[0], solid->frame_points[1], solid->frame_points[2],
                    solid->frame_points[3]};
    if (solid->solid_flags & SOL_FL_MIRRORED) {
        Point3D t = f[2];
        f[2] = f[3];
        f[3] = t;
    }
    sol_xf_from_frame(f, &solid->placement, sol_frame_axis_length());
}

void sol_frame_mirror(SolidRecord* solid, int flag)
{
    Point3D* p = solid->frame_points;
    if (!p) return;
    if (solid->frame_point_count > 3) {
        Point3D t = p[2];
        p[2] = p[3];
        p[3] = t;
    }
    if (flag && solid->frame_point_count > 7) {
        Point3D t = p[6];
        p[6] = p[7];
        p[7] = t;
    }
}
