// The vector kernel of the solid modeller: 3D points and vectors, planes,
// distance and direction tests, cross products, angles, the foot of a
// perpendicular, three planes, a determinant, and the extent of the model
// with the integer scale derived from it.
//
// Owns sol_model_extent and sol_int_scale.  Promises: the routines keep no
// state; they compare with the tolerance globals of model2d/geo_kernel.h at
// every call (sol_tol_dist, geo_tol_point, geo_tol_coarse, geo_tol_zero);
// an int result of -1 means a degenerate input.  Angles are radians.
#pragma once
#include <cstdint>

struct MeshFace;

struct Point3D {
    double x, y, z;
};

// The points p with n.p + d = 0; n need not be of unit length.
struct Plane3D {
    Point3D n;
    double d;
};

extern double sol_model_extent;   // largest absolute coordinate (mm); 150000 when empty
extern int32_t sol_int_scale;     // integer units per drawing unit

double sol_vec_length(double x, double y, double z);
int sol_pt_near(const Point3D* a, const Point3D* b, double limit);   // 1 when closer (strictly)
int sol_pt_same(const Point3D* a, const Point3D* b);                 // closer than sol_tol_dist
// c = a x b, written always; -1 when |c.x| + |c.y| + |c.z| < 3 sol_tol_dist.
int sol_vec_cross(const Point3D* a, const Point3D* b, Point3D* c);
// n = (p0 - p1) x (p2 - p1), not normalised; -1 as sol_vec_cross.
int sol_plane_normal(const Point3D* p0, const Point3D* p1, const Point3D* p2, Point3D* n);
// 1 same direction, 0 opposite, -1 perpendicular or a null vector.
int sol_vec_dir_sign(double ax, double ay, double az, double bx, double by, double bz);
int sol_vec_dir_sign_tol(double ax, double ay, double az, double bx, double by, double bz);
// Angle 0..pi; -1 (out untouched) when |a| |b| < 1e-5.
int sol_vec_angle(double ax, double ay, double az, double bx, double by, double bz, double* out);
int sol_vec_angle_at(const Point3D* p, const Point3D* apex, const Point3D* q, double* out);
// Foot of the perpendicular from p on the line ab (not clamped); returns 0.
int sol_pt_project_line(const Point3D* a, const Point3D* b, const Point3D* p, Point3D* f);
// Common point of three planes; -1 (out untouched) when the normals are dependent.
int sol_three_planes_point(const Plane3D* p1, const Plane3D* p2, const Plane3D* p3, Point3D* out);
double sol_det3(double a, double b, double c, double d, double e, double f, double g, double h,
                double i);
// Largest distance from the axis ab to a vertex of the owner's faces of the
// face's group; -1 when there is none.
int sol_face_axis_radius(double* out, const MeshFace* face, const Point3D* a, const Point3D* b,
                         const Point3D* vertices);
// 1 when the face lies on a cylinder or cone and its normal is perpendicular
// to that surface's axis (written to a and b).
int sol_face_perp_axis(const MeshFace* face, Point3D* a, Point3D* b);
// Sets sol_model_extent and sol_int_scale from the in-use vertices and the
// frames of every solid of the list.
void sol_model_box();
// 1 suppresses every pickable combination, 0 restores them.
void sol_suppress_selected(int mode);
