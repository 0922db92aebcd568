// The mesh generator of the solids built from profiles: the local profile
// path of a solid turned into vertices, faces, circle records and axis
// points.  Kinds 1 to 4 (revolution, extrusion, partial revolution, ruled
// solid between two profiles) are meshed here.
//
// Promises: the generated faces have unit normals out of the material, and
// every loop runs counter-clockwise about its face's normal (holes
// clockwise) whatever the drawing direction of the profile; the placement is
// not applied; mesh_small_arcs is as it was after the call.
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_math.h"

struct SolidRecord;

// One point of a contour's polygon through the stations of a sweep.
struct SweepPoint {
    uint8_t end;          // the record after the last point
    uint8_t ref_first;    // takes the contour's first point's vertices
    uint8_t perp_line;    // starts a segment perpendicular to the axis of a revolution
    uint8_t marks;        // 0x01 starts an element, 0x02 quarter, 0x04 fine, 0x20 arc point
    uint8_t on_axis;      // on the axis of a revolution
    uint8_t point_kind;   // 0x01 starts a straight element, 0x02 arc point
    int16_t element;      // profile element, from 1 over all contours
    int16_t axis_source;  // axis frame index of its faces
    int16_t circle;       // surface record of its circle in a revolution
    int16_t cap_circle;   // surface record of its arc on the start cap
    double x, y;          // the point in the local profile plane
    double dx, dy;        // offset to the second profile (blended revolutions)
    int32_t* station_vertex;
    int32_t* station_normal;
};

// Builds the mesh of the solid's kind from its profile path; returns 0.
// Nothing for the kinds without a profile.
int sol_mesh_generate(SolidRecord* solid, int kind);

// Unit normal (cos a, sin a, 0) of the segment x0, y0, x1, y1: a = its
// direction + 90 degrees with left, - 90 otherwise; in a revolution the
// rise is scaled by c when the segment is neither parallel nor
// perpendicular to the axis.
void mesh_segment_normal(Point3D* out, const double* segment, int left, int revolve, double c);

// 1 when the ring's points (first station vertex of each) turn
// counter-clockwise in the xy plane.
int mesh_ring_is_ccw(const SweepPoint* points, int count, const Point3D* vertices);
// Reverses a ring in place: each point keeps what it describes and takes its
// vertex from its new successor.
void mesh_ring_reverse(SweepPoint* points, int count, int kind);
