// Point commands (7 to 10): single points, points spaced along a circle or
// an arc, and points dividing the distance between two points.  Every
// figure is stored as one undo step; each command repeats until Esc.
#pragma once

// The points of a line from (x1, y1) to (x2, y2) into out (x, y pairs, at
// most max points): count > 0 divides it into count - 1 equal parts, ends
// included; otherwise the first point and then one every spacing while not
// beyond 1.001 of the length.  Returns the number of points.
int ed_points_line(double x1, double y1, double x2, double y2, int count, double spacing, double* out,
                   int max);
// The number of points of the arc of radius r over theta radians whose
// chords are about the spacing s (at least 2).
int ed_points_arc_count(double r, double theta, double s);

void ed_points_cmd();            // 7
void ed_points_on_arc();         // 8
void ed_points_on_line(int count);   // 9 (1) by a number, 10 (0) by a spacing
