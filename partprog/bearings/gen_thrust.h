// The section view that the single-direction thrust ball bearings share.
//
// x runs along the axis over the bearing's height H: the shaft washer lies
// at 0 <= x <= H/3, the balls' centres at x = H/2, the housing washer at
// 2H/3 <= x <= H; y is the radius.  Every element is written for the upper
// half and at once again with y negated (an arc from a to b becomes the arc
// from 360 - b to 360 - a about the mirrored centre); each washer is
// hatched as one area holding both its halves and the raceway grooves the
// balls cut into it.
#pragma once

#include <cstdint>

// One outline element: a line (x1, y1, x2, y2), an arc (centre, radius,
// start, end) or a three-point arc (x1, y1, x2, y2, x3, y3).
enum ThrustElemKind { THRUST_LINE, THRUST_ARC, THRUST_ARC3P };

struct ThrustElem {
    int32_t kind;
    double v[6];
};

ThrustElem thrust_line(double x1, double y1, double x2, double y2);
ThrustElem thrust_arc(double cx, double cy, double r, double a1, double a2);
ThrustElem thrust_arc3p(double x1, double y1, double x2, double y2, double x3, double y3);
// The element, or its lower copy.
void thrust_write(const ThrustElem* e, bool lower);

struct ThrustView {
    double H, d, d1, D, D1, Dpw, Dw, r;
    double w;          // half width of the grooves at the washers' inner faces
    double theta;      // half angle of the grooves seen from the ball centre, degrees
    double m1, m2;     // diameters of the point marks at x = 0 and at x = H
    ThrustElem housing[9];  // the housing washer's outline
};

// Fills v->housing, the housing washer's outline: its back face line from
// the bore corner up to back_top, the lines of its inner face beside the
// groove, its outside line from the inner face's corner to outside_end, the
// element that closes its back at the outside (back), its bore line, and the
// corner arcs at the back face's bore and of the inner face.  back_first
// puts the back element before the bore line.
void thrust_housing(ThrustView* v, double back_top, double outside_end, ThrustElem back, bool back_first);

// Class-4 contour of the washer at 0 <= x <= H/3 (bore and outside
// diameters given), with the ball groove of half width w and half angle
// theta (degrees) in its inner face at x = H/3; returns its id.
int thrust_washer_contour(double H, double bore, double outside, double r, double Dpw, double Dw, double w,
                          double theta);

// The section up to the point marks: pen (7, 1, 1); the shaft washer, the
// two balls, the housing washer; pen (1, 1, 1); the shaft washer's hatch at
// 45 degrees and the housing washer's at 135; pen (7, 1, 1); the marks
// (H, 0), (0, +-m1/2), (H, +-m2/2).
void thrust_section(const ThrustView* v);
// The end of the view: the edges in the bore chosen by section code
// (in the pen then current; the shaft washer's side first, across the bore
// or the corner pieces only, see brg_face_lines), then pen (1, 1, 7) and the
// balls' centre lines.
void thrust_finish(const ThrustView* v, char code);
