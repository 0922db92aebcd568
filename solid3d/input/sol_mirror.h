// Mirror copies of solids (command 432): the mirror plane is given by a
// frame plane of a part or of a combination, by a face or by three points
// and shown as a flat plane solid; each selection then is copied and the
// copies mirrored across the plane, one 3D undo step a selection.  The
// selected solids stay as they are; the plane solid goes at the end.
//
// Owns sol_mirror_plane_kind, the kind chosen last (0..3), offered first.
// Promises: a copy that cannot be generated or evaluated takes every copy
// of its pass with it (message 6671) and leaves no undo entry behind.
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_math.h"

struct MeshFace;
struct SolidRecord;

extern int32_t sol_mirror_plane_kind;

void sol_cmd_mirror();   // command 432
// 1 with kind 1..4; 0 when cancelled.
int sol_choose_plane_kind(int* kind);
// '1', '2' or '3' (the plane across the x and y, x and z, y and z axes), -1
// when left with Back (inp_back) or Cancel.
int sol_choose_frame_plane();
// 1 with the plane (and its plane solid shown), 0 when broken off.
int sol_mirror_plane(Plane3D* plane, int kind);
// The flat solid that shows a plane: the face's first loop, or the
// parallelogram of p0, p1, p2.
SolidRecord* sol_new_plane_solid(const MeshFace* face, const Point3D* p0, const Point3D* p1, const Point3D* p2);
// Copies of the selected solids (their whole combinations) mirrored; 1, or
// 0 after message 6671 with the copies taken away again.
int sol_mirror_selected(const Plane3D* plane);
void sol_mirror_part(SolidRecord* part, const Plane3D* plane);
void sol_mirror_points(Point3D* points, const Plane3D* plane, int count);
