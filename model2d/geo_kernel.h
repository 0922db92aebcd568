// Plane geometry of the drawing model: points, angles, distances, straight
// lines, circle and arc intersections, circles and arcs through three points,
// arc ends and the normal form of arcs.
//
// The kernels keep no state.  They read the tolerance globals below at every
// call (other operations may change them for the length of one operation)
// and write no global but sys_go_on, each exactly as its comment says.
// Angles passed between kernels are radians unless a kernel says degrees;
// angles of ArcGeom are degrees.  An arc given with a negative radius is
// handed back exactly as it came.
#pragma once
#include <cstdint>

struct EntityRecord;

struct Pt2 {
    double x, y;
};

// A segment, or where a kernel says so the infinite line through it.  The
// reals of a line entity can be passed in place.
struct Seg2 {
    double x1, y1, x2, y2;
};

// Centre, radius, start and end angle (degrees), the order of the reals of
// an arc entity.  r >= 0: counter-clockwise from a0 to a1, a0 <= a1;
// r < 0: the angles are swapped.  A full circle is 0..360.
struct ArcGeom {
    double cx, cy, r, a0, a1;
};

// Tolerances; start-up values, set for the drawing's units by the file code.
extern double geo_tol_point;    // points closer than this coincide
extern double geo_tol_near;     // a point this close to an entity lies on it
extern double geo_tol_coarse;   // spacing of the points of a circle through three points
extern double geo_tol_zero;     // determinant of parallel lines; touching
extern double sol_tol_dist;     // spacing of the points of an arc through three points
extern double geo_tol_end;      // end tests of bounded segments
extern double geo_tol_angle;    // equality of angles (sine and cosine difference)
extern double geo_tol_a360;     // degrees: arc ranges, full-circle test
extern double geo_tol_deg;      // degrees: a sweep this close to 360 is a full circle
extern double geo_tol_len;      // smallest shift component of a move; snapping of direction angles

// The 35 integers of the current drawing; [4] is the unit flag (1 mm, 0 inch).
enum { DRW_HEADER_COUNT = 35, DRW_HDR_LINETYPE = 0, DRW_HDR_LEVEL = 1, DRW_HDR_COLOUR = 2,
       DRW_HDR_UNITS = 4 };
// Fields of drw_header that belong to texts: the fonts of dimension texts
// and of texts, the justification of texts.
enum { DRW_HDR_DIM_FONT = 14, DRW_HDR_TEXT_FONT = 15, DRW_HDR_TEXT_JUSTIFY = 16 };
extern int32_t drw_header[DRW_HEADER_COUNT];

// Angle tests (radians): 1 when sine and cosine differ by at most 0.1,
// geo_tol_angle or 0.001.
int geo_angle_eq_01(double a, double b);
int geo_angle_eq(double a, double b);
int geo_angle_eq_001(double a, double b);
// 1 when the two points lie on the same side of the line.
int geo_same_side(double x1, double y1, double x2, double y2, const Seg2* line);

double geo_seg_angle(const Seg2* s);   // atan2 from the first to the second point, 0 when zero length
double geo_sqr(double v);
double geo_seg_len(const Seg2* s);
double geo_seg_len_sq(const Seg2* s);
double geo_dist_sq(double x1, double y1, double x2, double y2);
double geo_dist(double x1, double y1, double x2, double y2);

// Intersections of two lines A and B (see the reporting of each).
void geo_isect_lines(const Seg2* a, const Seg2* b, double* x, double* y);    // sys_go_on 1 / 0 parallel
int geo_isect_lines2(const Seg2* a, const Seg2* b, double* x, double* y);    // 0, -1 parallel
// Bounded A and B: sys_go_on 1 unless parallel (then untouched, flag 0).
void geo_isect_segs(const Seg2* a, const Seg2* b, double* x, double* y, uint8_t* on_both);
// Infinite A, bounded B: sys_go_on 1 / 0 parallel (flag untouched then).
void geo_isect_line_seg(const Seg2* a, const Seg2* b, double* x, double* y, uint8_t* on_seg);
// Bounded A and B, strict end tests with geo_tol_end: sys_go_on 1 / 0 parallel.
void geo_isect_segs_tol(const Seg2* a, const Seg2* b, double* x, double* y, uint8_t* on_both);

// Foot of the perpendicular from (x, y) onto the infinite line: 0, or -1
// with the outputs unchanged when the line is (nearly) a point.
int geo_foot_point(double x, double y, const Seg2* line, double* fx, double* fy);
void geo_norm_deg(double* deg);   // +360 when negative, at most twice
// Unsigned angle (degrees 0..180) at the centre between the two points.
void geo_angle_between(double x1, double y1, double cx, double cy, double x2, double y2,
                       double* deg);
// Rotates n points about the origin by angle (radians), then moves them.
void geo_rotate_pts(int n, double dx, double dy, double angle, Pt2* pts);
void geo_swap_d(double* a, double* b);
void geo_swap_i(int* a, int* b);
int ent_text_nonblank(const EntityRecord* e);
int drw_is_inch();

// Line with circle or arc; the points go to (x1, y1) and (x2, y2).
void geo_isect_line_circle(const Seg2* line, const ArcGeom* c, double* x1, double* y1,
                           double* x2, double* y2);   // sys_go_on 1 cross, unchanged touch, 0 miss
int geo_isect_line_circ2(const Seg2* line, const ArcGeom* c, double* x1, double* y1,
                         double* x2, double* y2);     // 0 cross or touch, -1 miss
void geo_isect_line_arc(const Seg2* line, const ArcGeom* arc, double* x1, double* y1,
                        double* x2, double* y2, uint8_t* f1, uint8_t* f2);
void geo_isect_seg_arc(const Seg2* seg, const ArcGeom* arc, double* x1, double* y1,
                       double* x2, double* y2, uint8_t* f1, uint8_t* f2);
void geo_isect_line_arc_h(const Seg2* seg, const ArcGeom* arc, double* x1, double* y1,
                          double* x2, double* y2, uint8_t* f1, uint8_t* f2);
// Two circles or arcs.
void geo_isect_circles(const ArcGeom* c1, const ArcGeom* c2, double* x1, double* y1,
                       double* x2, double* y2);       // sys_go_on 0 miss, else unchanged
int geo_isect_circ_circ2(const ArcGeom* c1, const ArcGeom* c2, double* x1, double* y1,
                         double* x2, double* y2);     // 0 meet, -1 miss
void geo_isect_arc_arc(const ArcGeom* a1, const ArcGeom* a2, double* x1, double* y1,
                       double* x2, double* y2, uint8_t* f1, uint8_t* f2);
void geo_isect_arc_arc_h(const ArcGeom* a1, const ArcGeom* a2, double* x1, double* y1,
                         double* x2, double* y2, uint8_t* f1, uint8_t* f2);
// Where the tangents from (x, y) touch the circle; as geo_isect_circles.
void geo_tangent_pts(const ArcGeom* c, double x, double y, double* x1, double* y1,
                     double* x2, double* y2);
// The circle's point toward (x, y); 1 when the point is on the centre.
int geo_circle_toward(double x, double y, const ArcGeom* c, double* ox, double* oy);

// Through three points (pts[0..2]); out receives cx, cy, r.
int geo_circle_3pts(const Pt2* pts, double* out);    // 1 (sys_go_on 1), -1 (sys_go_on kept)
int geo_circle_3pts2(const Pt2* pts, double* out);   // 0, -1
void geo_arc_3pts(const Pt2* pts, ArcGeom* out);     // sys_go_on 1 / 0
void geo_arc_3pts_fit(const Pt2* pts, ArcGeom* out); // also fails on nearly collinear points
// which 0 sets a0, 1 sets a1 to the direction of (x, y) from the centre.
void geo_arc_set_end(ArcGeom* arc, double x, double y, int which);
void geo_arc_end_pt(const ArcGeom* arc, double* x, double* y, int which);
// Direction (degrees) of a point seen from the arc's centre, in the arc's own
// angle range: a point at 0 degrees counts as 360 for an arc ending at 360,
// and a point before the start of an arc that passes 360 counts one turn on.
// The arc's angles are read as stored (give it a positive radius).
double hatch_arc_angle(const ArcGeom* arc, double x, double y);
// The equivalent form of an arc: positive radius, angles swapped back.
ArcGeom geo_arc_positive(const ArcGeom* arc);
// Normal form of the angles; 1 when the arc became the full circle.
int geo_arc_norm(ArcGeom* arc);
