// The mesh generator of the solids joined from a circle and a rectangle
// (transition pieces), swept with a twist or along a helix, and revolved
// while blending from one profile into another: triangles for every side
// face, one plane cap at each end.
//
// Promises: every face normal points out of the material and every loop
// runs counter-clockwise about it; no triangle has two corners on one
// vertex; the solid keeps the eight default frame points and one empty
// surface record; mesh_circle_segs and mesh_small_arcs are as they were
// after a call.  A sweep needing more than 16384 mesh points sets bit 0x40
// of op_word2 and leaves the solid without a new mesh.
#pragma once

struct SolidRecord;

// Kinds 5, 6 and 7; 0 when the mesh was made, -1 otherwise.
int mesh_generate_two_profile(SolidRecord* solid, int kind);
