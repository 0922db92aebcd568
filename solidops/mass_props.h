// Integral properties of one solid: volume, centre of gravity, the integral
// of x^2 + y^2 over the volume (for moments of inertia about the z axis) and
// the surface area.  Volume, centre and moment come from one midpoint rule:
// N slices across y, N grid lines along z in each slice, the extent along a
// grid line taken exactly from the boundary crossings.
//
// Owns nothing that outlives a call except the progress window settings.
// Promises: the solid is only read; lengths are in drawing units and
// results in their powers; a stopped integration returns 0 with a partial
// integral that callers discard.
#pragma once
#include <cstdint>
#include <vector>

#include "solid3d/mesh/sol_math.h"

struct SolidRecord;
struct MeshFace;

// The crossings of one slice with its grid lines, kept per grid index
// (grid position X_k = x0 + dx + ... + dx, k additions).  Walking the
// indices upwards and each bucket stably sorted by z gives the crossings in
// the order of one list sorted by x and then z.
struct SliceCrossings {
    double x0 = 0, dx = 0;
    std::vector<double> grid;                 // X_k, by repeated addition
    std::vector<std::vector<double>> z;       // per index, insertion order
    std::vector<int32_t> used;                // indices with crossings
};

// Prepares the grid of one integration: positions from x0 by dx up to past
// x_last.
void mass_slice_grid(SliceCrossings* list, double x0, double dx, double x_last);

// Integrates one solid (a stand-alone solid or a combination's root; the
// whole part chain counts) at accuracy n.  moment 0: *integral is the
// volume and *centre the centre of gravity; moment 1: *integral is the
// integral of x^2 + y^2, centre left 0.  index and count (1-based) choose the
// progress text.  1 when it ran to its end, 0 when the user stopped it.
int mass_integrate(int accuracy, SolidRecord* solid, double* integral, Point3D* centre, int moment,
                   int index, int count);

// The slice plane at height y against one triangle / every face polygon of
// the solid / one segment (x0s <= x1s) of the slice.
void mass_slice_triangle(double x0, double dx, double y, const Point3D* triangle, SliceCrossings* list);
void mass_slice_faces(SolidRecord* solid, double x0, double dx, double y, SliceCrossings* list);
void mass_slice_segment(const Point3D* a, const Point3D* b, double x0, double dx, double y,
                        SliceCrossings* list);
// Measures one slice and empties the list: *sum is the slice integral, and
// in volume mode *centroid its centroid's x and z (valid when *sum > 0).
void mass_slice_sum(SliceCrossings* list, double dy, double dx, double* sum, Point3D* centroid,
                    const Point3D* origin, double y, int moment);

// Surface area of the solid's part chain (from the triangles, or from the
// face polygons when tessellation fails).
double mass_solid_area(SolidRecord* solid);
double mass_solid_area_fallback(SolidRecord* root);
// Area of one triangle lying in the face's plane.
double mass_triangle_area(const MeshFace* face, const Point3D* triangle);
// Area of one face polygon (all loops) by horizontal strips.
double mass_face_area_strips(const MeshFace* face, const Point3D* vertices);

// Puts mass_slice_triangle into the solid modeller's host record.
void mass_host_install();
