/*
 * Builds the rotation matrices and placements of a move and converts points to and from a frame
 * whose z runs along an axis. Matrices are stored by rows with axis vectors as columns, and a
 * rotation about a line keeps its pivot in t. The two drag functions rely on the azimuth and tilt
 * from sol_dir_angles, so axis and angles must belong together when passed to them.
 */
#include "solid3d/input/sol_move_xf.h"

#include <cmath>

#include "model2d/geo_kernel.h"
#include "solid3d/model/sol_record.h"

static const double PI = 3.14159265358979323846;

static double clamp1(double v)
{
    return v > 1 ? 1 : (v < -1 ? -1 : v);
}

void sol_xf_axis_angle(Transform3D* out, const Point3D* direction, double angle)
{
    // Identity is written first so that a null direction leaves a valid transform that turns
    // nothing.
    sol_xf_identity(out);
    double len = sol_vec_length(direction->x, direction->y, direction->z);
    if (!(len > 0)) return;
    double x = clamp1(direction->x / len), y = clamp1(direction->y / len), z = clamp1(direction->z / len);
    double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    double* m = out->m;
    // Axis-angle formula for a unit axis. For +z and 90 degrees c = 0, s = 1, k = 1, so m[1] = -1,
    // m[3] = 1 and m[8] = 1: +x is carried to +y.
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
    // Here t is the fixed point of the turn, not a shift to add after it.
    out->t = axis[0];
}

void sol_xf_transpose(Transform3D* out, const Transform3D* in)
{
    // The copy lets out and in be the same transform.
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
    // The tolerance also catches a cosine rounded above 1, so acos below gets an argument strictly
    // inside -1..1. The axis is left unwritten in this case.
    if (k + sol_tol_dist >= 1) {
        *angle = 0;
        return 1;
    }
    if (k - sol_tol_dist > -1) {
        *angle = std::acos(k);
        // The cross product is not of unit length; sol_xf_axis_angle normalises it.
        sol_vec_cross(a, b, axis);
        return 0;
    }
    *angle = PI;
    // Opposite vectors have a null cross product, so a perpendicular is made by dividing by a
    // component that is not near zero. For a = (1, 0, 2) it is (100, 0, -50), whose dot product
    // with a is 100 - 100 = 0.
    if (std::fabs(a->z) > geo_tol_coarse) *axis = Point3D{100, 0, -100 * a->x / a->z};
    else if (std::fabs(a->y) > geo_tol_coarse) *axis = Point3D{100, -100 * a->x / a->y, 0};
    else *axis = Point3D{-100 * a->y / a->x, 100, 0};
    return 2;
}

static double acos_snapped(double k)
{
    // Rounding can push a cosine past 1 or -1, where acos gives NaN; values near the ends become
    // exact angles.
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
    // Squared length of the xy part; rounding can make it slightly negative for an axis along z,
    // hence the test before the root.
    double s2 = len * len - v.z * v.z;
    double s = s2 > 0 ? std::sqrt(s2) : 0;
    if (s >= sol_tol_dist) {
        double az = acos_snapped(v.x / s);
        if (std::fabs(az) < geo_tol_a360) az = 0;
        double tilt = acos_snapped(v.z / len);
        az = std::fabs(az);
        tilt = std::fabs(tilt);
        // acos gives 0..pi only, so the sign of y selects the half turn: (0, -1, 0) gives azimuth
        // -pi/2 and tilt pi/2.
        if (v.y < 0) az = -az;
        angles[0] = az;
        angles[1] = tilt;
    } else {
        // Along z the azimuth is undefined and stays 0; the tilt alone tells up from down.
        angles[1] = v.z >= 0 ? 0 : PI;
    }
    static const double snaps[4] = {PI, -PI, PI / 2, -PI / 2};
    for (int i = 0; i < 2; i++) {
        if (std::fabs(angles[i]) < geo_tol_len) angles[i] = 0;
        for (double t : snaps)
            if (std::fabs(angles[i] - t) < geo_tol_len) angles[i] = t;
    }
}

// A point relative to the axis start, turned by -angles[0] about z and then
// -angles[1] about y: the axis lies along +z there.
static Point3D into_axis_frame(const Point3D& p, const Point3D* axis, const double* angles)
{
    // For an axis along +x the angles are 0 and pi/2, and a point one unit along it becomes (0, 0,
    // 1).
    Point3D v = {p.x - axis[0].x, p.y - axis[0].y, p.z - axis[0].z};
    double c = std::cos(angles[0]), s = std::sin(angles[0]);
    Point3D q = {c * v.x + s * v.y, c * v.y - s * v.x, v.z};
    double ct = std::cos(angles[1]), st = std::sin(angles[1]);
    return Point3D{ct * q.x - st * q.z, q.y, st * q.x + ct * q.z};
}

static Point3D out_of_axis_frame(const Point3D& q, const Point3D* axis, const double* angles)
{
    // Exact inverse of into_axis_frame: the tilt is undone first, then the azimuth, and the axis
    // start is added last.
    double ct = std::cos(angles[1]), st = std::sin(angles[1]);
    Point3D r = {ct * q.x + st * q.z, q.y, ct * q.z - st * q.x};
    double c = std::cos(angles[0]), s = std::sin(angles[0]);
    return Point3D{c * r.x - s * r.y + axis[0].x, s * r.x + c * r.y + axis[0].y, r.z + axis[0].z};
}

double sol_drag_angle(const Point3D* point, const Point3D* target, const Point3D* axis, const double* angles)
{
    Point3D p = into_axis_frame(*point, axis, angles), q = into_axis_frame(*target, axis, angles);
    // Heights along the axis are ignored, and a point on the axis has no direction around it to
    // measure.
    if (std::hypot(p.x, p.y) < sol_tol_dist || std::hypot(q.x, q.y) < sol_tol_dist) return 0;
    return std::atan2(p.x * q.y - p.y * q.x, p.x * q.x + p.y * q.y);
}

void sol_drag_point(Point3D* target, const Point3D* origin, const Point3D* axis, const double* angles)
{
    Point3D q = into_axis_frame(*target, axis, angles), o = into_axis_frame(*origin, axis, angles);
    // Only the height along the axis survives from the target; the sideways position comes from
    // origin.
    q.x = o.x, q.y = o.y;
    *target = out_of_axis_frame(q, axis, angles);
}

void sol_xf_from_frame(const Point3D* frame, Transform3D* out, double length)
{
    for (int j = 0; j < 3; j++) {
        // The axis points lie length away from the origin point, so the division gives unit
        // columns: 50 / 50 = 1 in millimetres. Length must not be zero.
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
    // The swap is done on the local copy, so the solid's own points keep their order.
    if (solid->solid_flags & SOL_FL_MIRRORED) {
        Point3D t = f[2];
        f[2] = f[3];
        f[3] = t;
    }
    sol_xf_from_frame(f, &solid->placement, sol_frame_axis_length());
}

void sol_frame_mirror(SolidRecord* solid, int flag)
{
    // Works in place, so a second call with the same flag restores the order.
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
