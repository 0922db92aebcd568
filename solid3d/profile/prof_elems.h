// Small routines of profile elements: to and from 2D entity records,
// scaling, and the convexity test of a polygon of mesh vertices.
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_math.h"
#include "solid3d/profile/prof_types.h"

struct EntityRecord;

// A new element from a stored polyline or arc given by its entity type and
// reals; an empty element of kind 0 for any other entity; null when memory
// runs out.
void prof_elem_from_entity(int type, const double* reals, int n_reals, ProfileElement** out);
// Fills a zeroed record (colour 1, line type 1): a polyline, an arc, or a
// curve's polyline.
void prof_elem_to_entity(EntityRecord* record, const ProfileElement* element);
void prof_elem_scale(ProfileElement* element, double cx, double cy, double factor);
// 1 when the polygon of count vertex indexes (x and y used) is convex.
int mesh_poly_is_convex(const int32_t* indexes, int count, const Point3D* points);
