// The transforms of the move tool: rotations about an axis and between two
// directions, the angles of a direction, placements from frames of points,
// and the mirrored frame of a solid.
#pragma once
#include "solid3d/mesh/sol_xform.h"

struct SolidRecord;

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
// The drags along and about an axis, with its angles from sol_dir_angles.
// The turn about the axis (right-handed, -pi..pi) that carries point round
// to target; 0 when either lies on the axis.
double sol_drag_angle(const Point3D* point, const Point3D* target, const Point3D* axis, const double* angles);
// Target moved onto the line through origin along the axis, keeping its
// place along the axis.
void sol_drag_point(Point3D* target, const Point3D* origin, const Point3D* axis, const double* angles);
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
