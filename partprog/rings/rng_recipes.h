// Drawing steps the plain ring, sleeve and bush programs share: the split
// wall in section, the joint in the end view, the outline views, arcs with
// their mirror image below the axis.
//
// In the side views x runs along the ring's axis and y is the radius; in the
// end views the axis is at the origin.
#pragma once

// Fixed angles of a joint through the wall, in radians.
constexpr double RNG_RAD45 = 0.7853981633974485;
constexpr double RNG_RAD38 = 0.6632251157578454;
constexpr double RNG_RAD35 = 0.6108652381980154;

// The arc, then the same arc with its centre below the axis and its angles
// mirrored (start 360 - a2, end 360 - a1).
void rng_arc_pair(double cx, double cy, double r, double a1, double a2);

// The four corner arcs and four sides of one piece of wall in section: x
// from a to b, radius from y_in to y_out, corners rounded by rr.  lower: the
// piece below the axis, every y negated and the arcs' angles mirrored.
void rng_wall_piece(double a, double b, double y_out, double y_in, double rr, int lower);

// A wall split at xm into two pieces along x0..x1, in section: upper left,
// upper right, lower left, lower right, each drawn with pen (7, 0, 1) and
// hatched at 45 with pen (1, 0, 1); the spacing follows hatch_size, set
// after the first piece's outline.
void rng_split_section(double x0, double xm, double x1, double y_out, double y_in, double rr,
                       double hatch_size);

// End view of a ring cut through once: two full circles (radius r1, then
// r2) and the joint, below the axis with pen (7, 0, 1) and above it with the
// far-side pen (1, 1, 4).  The joint steps from radius r_step at 35 degrees
// to r_mid, and an arc runs from radius r_arc at 45 degrees through r_mid at
// 38 degrees to r_mid at 35 degrees.
void rng_joint_end_view(double r1, double r2, double r_step, double r_arc, double r_mid);

// Outline side view from x = 0 to L with pen (7, 0, 1): the polyline
// (0, y_end), (0, y_edge), (L, y_edge), (L, y_end) and its mirror image;
// with closed, also the faces from the axis to y_face at both ends, each
// with its mirror image.
void rng_outline_view(double L, double y_end, double y_edge, int closed, double y_face);

// Class 1 body of a ring x 0..L, radius y_in..y_out, its outer and inner
// lines carrying a vertex at mid-length; revolved a full turn.
void rng_ring_body(double L, double y_in, double y_out);
