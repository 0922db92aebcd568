// Transform3D, the one affine transform of the 3D part: the placement of a
// solid (p' = m p + t), the view rotation (p' = m (p + t)), the steps of the
// move tool.  Its construction from angles (from frames and axes:
// input/sol_move_xf.h), its inverse, the array and single-point routines and
// the rotation of normals.
//
// v3d_to_pixel reads the fitted window and pixel scales of
// model2d/v3d_values.h.  Promises: rotated normals keep every
// component within [-1, 1]; nothing here touches the view copies of a solid.
#pragma once
#include "model2d/v3d_values.h"
#include "solid3d/mesh/sol_math.h"

struct SolidRecord;

struct Transform3D {
    double m[9];   // row by row
    Point3D t;
};

// Applied about z first, then y, then x; counter-clockwise seen from the
// positive end of each axis.
struct ViewAngles {
    double about_z, about_y, about_x;
    Point3D t;
};

void sol_xf_identity(Transform3D* out);
void sol_xf_from_angles(const ViewAngles* a, Transform3D* out);
// Inverse for use in view form; a singular source is copied unchanged.
void sol_xf_inverse(const Transform3D* src, Transform3D* out);
void sol_xf_apply(Point3D* p, const Transform3D* xf, int count);           // m p + t
void sol_xf_apply_shifted(Point3D* p, const Transform3D* xf, int count);   // m (p + t)
void sol_xf_apply_two(Point3D* p, const Transform3D* a, const Transform3D* b, int count);
void sol_xf_rotate_points(Point3D* p, const Transform3D* xf, int count);   // m p
void sol_xf_rotate_about(Point3D* p, const Transform3D* xf);               // t + m (p - t)
void sol_xf_rotate_about_array(Point3D* p, const Transform3D* xf, int count);
void sol_xf_apply_point(double* xyz, const Transform3D* xf);
int sol_xf_apply_own_point(const SolidRecord* solid, double* x, double* y, double* z);
double sol_xf_depth(double x, double y, double z, const Transform3D* xf);
void sol_xf_rotate_normal(Point3D* v, const Transform3D* xf);
void sol_rotate_face_normals(SolidRecord* solid, const Transform3D* xf);
void sol_apply_transform_normals(SolidRecord* solid);
void sol_transform_by(SolidRecord* solid, const Transform3D* xf);
void sol_apply_transform(SolidRecord* solid);
void v3d_to_pixel(double x, double y, int32_t* column, int32_t* row);
