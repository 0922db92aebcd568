// Which faces of a mesh need the general tessellator: a convex face of one
// loop is split into triangles by its readers, every other face is
// tessellated once and keeps its triangles.
#pragma once

#include "solid3d/mesh/sol_math.h"

struct MeshFace;

// Clears the face's tessellation bits and sets both again when it has more
// than one loop or is not convex; returns 1.
int mesh_face_classify(MeshFace* face, const Point3D* vertices);
// 1 convex, 0 not (also for several loops, or a normal without a component
// above 0.5 in magnitude).
int mesh_face_is_convex(const MeshFace* face, const Point3D* vertices);
