// Corners between two lines or arcs: the plain corner (command 50, both
// trimmed or extended to their crossing), the chamfer (52, a segment across
// the corner of two lines) and the fillet (53, a tangent arc of a radius).
// ed_corner runs the pick cycles; the construction and the store below also
// serve the contour builder through ed_corner_pair, which keeps the old
// entities and marks its pieces as temporary.
#pragma once
#include <cstdint>

#include "model2d/geo_kernel.h"

struct EntityNode;
struct EntityRecord;

struct CornerSide {
    EntityNode* node;
    int is_arc;
    Seg2 seg;        // the picked segment of a line (A = point k-1, B = point k)
    ArcGeom arc;
    int seg_no;      // k; 1 for an arc
    double px, py;   // pick point
    int keep;        // only extended, never cut back
    int end_flag;    // 1 the new point replaces the first end / start angle
    int ext;         // result: 0 cut or unchanged, 1 extended at the first end, 2 at the second
};

struct CornerRequest {
    CornerSide s[2];
    int choice;      // which of two crossings of arcs forms the corner
    int variant;     // chamfer: 1 distance and angle; fillet of two arcs: 1 enclosing
    double sizes[2];
    // Results of the construction.
    double cx, cy;   // the corner crossing found by ed_corner_sides
    Seg2 chamfer;
    ArcGeom fillet;
};

// Fillet radius and chamfer sizes of the run (first use: 1 in millimetre
// drawings, 0.1 in inch drawings).
extern double ed_fillet_sizes[2], ed_chamfer_sizes[2];

// The angle (degrees, 0..360, raised by 360 where the arc runs past 360) of
// the point about the arc's centre; with clamp an angle outside the arc
// becomes the nearer end angle.
double ed_arc_angle_of(const ArcGeom* arc, double x, double y, int clamp);
// The corner crossing and both end flags; 0 when there is no crossing.  A
// radius above 0 lets a fillet look for the crossing of offset curves.
int ed_corner_sides(CornerRequest* rq, double radius);
// Parallel of a line at d toward the point, or the circle enlarged by d when
// the point lies outside it (else reduced).
void ed_offset_curve(const void* geom, double x, double y, double d, int kind, void* out);
int ed_corner_line_end(Seg2* seg, double x, double y, int keep, int end_flag);
int ed_corner_arc_end(ArcGeom* arc, double x, double y, int keep, int end_flag);
// mode 1 fillet, 3 plain corner; 1 built.
int ed_corner_fillet(CornerRequest* rq, int mode);
int ed_corner_chamfer(CornerRequest* rq);
// code 1 fillet, 2 chamfer, 3 plain corner, 4 plain corner of the pair routine.
void ed_corner_store(int code, CornerRequest* rq);
int ed_corner_pair(double p1x, double p1y, double p2x, double p2y, EntityNode* e1, EntityNode* e2, const Seg2* seg1,
                   const Seg2* seg2, int k1, int k2);
// Fills the request by picks and the size input; 0 when the two have no
// crossing, else 1; sys_go_on 0 on Esc.
int ed_corner_pick(int mode, CornerRequest* rq);
void ed_corner(int mode);
