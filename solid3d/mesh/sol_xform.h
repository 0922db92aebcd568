// Transform3D, the one affine transform of the 3D part: the placement of a
// solid (p' = m p + t), the view rotation (p' = m (p + t)), the steps of the
// move tool.  Its construction from angles, from frames and from an axis, its
// inverse, the array and single-point routines and the rotation of normals.
//
// Owns v3d_fit_window, v3d_scale_x and v3d_scale_y, which the projection
// sets and v3d_to_pixel reads.  Promises: rotated normals keep every
// component within [-1, 1]; nothing here touches the view copies of a solid.
#pragma once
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

extern double v3d_fit_window[4];   // x0, y0, x1, y1 of the fitted view window
extern double v3d_scale_x, v3d_scale_y;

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

// Rotation by angle about the line through axis[0] and axis[1]; t = axis[0],
// to be applied with sol_xf_rotate_about.
void sol_xf_axis_rotation(Transform3D* out, const Point3D* axis, double angle);
// The same about a direction through the origin, t = 0.
void sol_xf_axis_angle(Transform3D* out, const Point3D* direction, double angle);
void sol_xf_transpose(Transform3D* out, const Transform3D* in);
// -1 a null vector, 1 already parallel (angle 0), 2 opposite (angle pi about
// a perpendicular axis), 0 rotation by angle about axis = a x b.
int sol_rotation_between(const Point3D* a, const Point3D* b, Point3D* axis, double* angle);
// angles[0] about z, angles[1] the tilt from +z, of the direction axis[1] - axis[0].
void sol_dir_angles(double* angles, const Point3D* axis);
// Column j of m = (frame[j + 1] - frame[0]) / length, t = frame[0].
void sol_xf_from_frame(const Point3D* frame, Transform3D* out, double length);
// A solid's placement from its frame points 0..3 (2 and 3 swapped for a
// mirrored solid); nothing when it has fewer than 4.
void sol_xf_from_frame_points(SolidRecord* solid);
// Swaps frame points 2 and 3 and, with flag, 6 and 7 (when there are more
// than 3 resp. 7).
void sol_frame_mirror(SolidRecord* solid, int flag);
// Axis length of a placement frame: 50 in a millimetre drawing, 2 in inches.
double sol_frame_axis_length();
