// The one Boolean of the system: difference (target minus tool), union and
// join of two combinations, the result left on the target's root.
#pragma once
#include "solid3d/mesh/mesh_data.h"
#include "solid3d/model/sol_record.h"

enum { BOOL_DIFFERENCE = 0, BOOL_UNION = 1, BOOL_JOIN = 4 };

// 1 success; 0 failure, also when the operands do not meet (both unchanged).
int bool_run(int detach_tool, int feature, const Point3D* feature_point, int kind, SolidRecord* tool,
             SolidRecord* target);
// Records a finished Boolean: one link on each root (the target's names the
// tool as an operand subtree, the tool's names its partner with the feature
// word and point); both get work flag 0x4.  -1 when memory runs out.
int bool_add_links(int kind, int feature, const Point3D* feature_point, SolidRecord* target_root,
                   SolidRecord* tool_root);
void bool_flip_normals(SolidRecord* chain);
// Twice the area of the loop of k vertices from at, signed about the face's
// normal (positive when the loop turns counter-clockwise about it).
double bool_loop_along_normal(const MeshFace* face, int at, int k, const Point3D* vertices);
void bool_remove_outside(int keep_new, SolidRecord* root);
// The curve of a rounding tool's first pass nearest to the feature point is
// the one kept: every other curve record is left out on the repeat pass.
void bool_pick_group_near(SolidRecord* target_root, const Point3D* feature_point);
