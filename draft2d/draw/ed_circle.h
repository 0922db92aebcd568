// Circles and arcs by centre, radius and points (commands 11 to 16).  Each
// command repeats until Esc; every stored figure is one undo step and
// becomes the "last circle" whose radius and angles are the defaults of the
// next one.
//
// Owns inp_last_radius, ed_last_arc_start, ed_last_arc_end and
// ed_cmd_standalone.  ed_arc_center with ed_cmd_standalone 0 is the arc
// drawer of the entity selection: it draws one figure and adds no undo step.
#pragma once
#include <cstdint>

extern double inp_last_radius;                  // radius of the last circle
extern double ed_last_arc_start, ed_last_arc_end;   // its angles (degrees)
extern uint8_t ed_cmd_standalone;               // 1 when run as a command

// The arc angles (degrees) put in order: the end raised by 360 when not
// above the start; a sweep of 360 (within tol) becomes the circle 0, 360;
// a negative start raises both by 360.
void ed_arc_normalise(double* a0, double* a1, double tol);
// The centre of the circle of radius r through p1 and p2 nearer to q; 0
// when there is none (the points farther apart than 2r or coinciding).
int ed_centre_2pts(double r, double x1, double y1, double x2, double y2, double qx, double qy,
                   double* cx, double* cy);
// Stores an ENT_ARC with the current attributes; 0 stored, -1 refused.
// Updates the values of the last circle.
int ed_store_arc(double cx, double cy, double r, double a0, double a1);

void ed_circle_centre(int full);        // 11 full circle, 12 arc
void ed_arc_center(int full);           // 13 full circle, 14 arc
void ed_circle_2pts_radius(int full);   // 15 full circle, 16 arc
