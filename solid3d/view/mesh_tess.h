// The triangles of a mesh: faces that need it are tessellated once by the
// GLU polygon tessellator and keep their triangles; every reader walks a
// face's triangles the one way mesh_face_triangles does.
//
// Owns the builder state of one tessellation and mesh_tess_failed.
// Promises: a face's triangles index the vertices of its solid's root; no
// new vertex is ever made; a GLU error is logged ("TESS error") and the
// triangles made so far stay.  Not re-entrant.
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_math.h"

struct MeshFace;
struct SolidRecord;

extern int mesh_tess_failed;

// Tessellates one face over vertices and stores its triangles.
void mesh_tessellate_glu(MeshFace* face, const Point3D* vertices);
// Classifies and tessellates every face of every part of the solid's
// combination; -1 when the tessellator reported an error, else 0.
int mesh_tessellate_all(SolidRecord* solid);
// The sum of the triangle areas of one part's faces.
double mesh_surface_area(SolidRecord* part);
// Every triangle of the combination to the slicing integration (sol_host).
void mesh_slice_triangles(SolidRecord* solid, const Point3D* a, const Point3D* b, const Point3D* c,
                          void* accumulator);
// Calls fn for each triangle (three vertex indexes) of a face: its stored
// triangles when valid, otherwise the split of its vertex list.  All of a
// face's triangles turn the same way round, so that one that has no area
// to speak of (three corners on a line) is turned with the others.
void mesh_face_triangles(const MeshFace* face, void (*fn)(void* ctx, int a, int b, int c), void* ctx);
