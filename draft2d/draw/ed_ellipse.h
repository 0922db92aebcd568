// The ellipse (command 22): an ellipse or elliptic arc stored as one
// polyline.  The centre is given or taken from a picked circle or arc (the
// ellipse then replaces it and keeps its attributes); the first semi-axis
// by a point or a typed length, the second by a point, a length or a tilt
// angle; then the start and end directions.
#pragma once

enum { ED_ELLIPSE_MAX_POINTS = 256 };

// The points (x, y pairs, at most ED_ELLIPSE_MAX_POINTS) of the ellipse
// about (cx, cy) with the first axis in direction a (radians), semi-axis A
// and the shape angle s (the second semi-axis is A sin s), from the polar
// direction a0 to a1 (radians; equal or more than a turn apart: the whole
// ellipse).  Fine steps near the ends of the first axis, coarse ones near
// the second: a whole ellipse has about 82 points.
void ed_ellipse_points(double* pts, double a, double a0, double a1, double s, double cx, double cy, double A,
                       int* count);

// Command 22; 1, or 0 when it ended early on a degenerate axis.
int ed_ellipse();
