// Tangency constructions: the arc of a typed radius through a point and
// touching a line or arc (command 19), the line touching two circles
// (command 6), the circle touching three points, lines or circles
// (command 359) and the circle or arc of a typed radius touching two of
// them (commands 287 and 288).  Each repeats until Esc.
#pragma once
#include "model2d/geo_kernel.h"

extern double ed_tangent_radius;   // radius of commands 287 and 288

// The arc of radius r through p touching the line (is_arc 0, the segment
// in e[0..3]) or the circle of the arc (is_arc 1, e = centre, radius): the
// candidate centre nearer to q; long_arc picks the longer of the two arcs
// between p and the touching point.  0 when there is none, else 1 with
// the arc (angles in degrees, counter-clockwise).
int ed_point_tangent_arc(double r, Pt2 p, const double* e, int is_arc, Pt2 q, int long_arc, ArcGeom* out);

// The line touching both circles (c: centre x, y, radius) as the sides of
// the picked points choose it; 0 for nested circles, else 1 with the
// touching points on the first and the second circle.
int ed_tangent_line(const double* c1, Pt2 pick1, const double* c2, Pt2 pick2, Pt2* t1, Pt2* t2);

// One entity of a tangency construction: a point (radius 0), a line (its
// segment) or a circle (centre, radius), and where it was picked.
struct TangentEntity {
    int kind;          // ENT_POINT, ENT_LINE or ENT_ARC
    double v[4];       // point x, y / segment / centre x, y, radius
    Pt2 pick;
};

// The circle through or touching the three entities, found by moving the
// three contact points until every one holds; 0 when it did not converge
// (at most max_passes passes), else 1 with the circle (cx, cy, r).
int ed_circle_touching3(const TangentEntity* e, int max_passes, double* circle);

// The circle of radius r touching both entities that best fits the picked
// points (choice: the point near the centre for two points); 0 when none,
// else 1 with the arc from the touching point on the first entity
// counter-clockwise to the one on the second.
int ed_circle_touching2(const TangentEntity& a, const TangentEntity& b, double r, Pt2 choice, ArcGeom* out);

// A negative angle (degrees) plus 360.
double ed_norm360(double deg);
// Of the two points where the line from z through the circle's centre meets
// the circle (c: centre, radius), the one whose squared distance from z
// differs less from r squared.
void ed_circle_touch_point(Pt2 z, const double* c, double r, Pt2* out);
// The foot of the perpendicular from z on the segment's line.
void ed_line_touch_point(Pt2 z, const double* seg, Pt2* out);

void ed_circle_point_tangent();          // 19
void ed_tangent_lines();                 // 6
int ed_circle_tangent3();                // 359; -1 when it ends by Esc
void ed_circle_two_tangents(int full);   // 287 (0, the arc), 288 (1, the circle)
