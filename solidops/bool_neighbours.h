// Services of the groups, edge rounding and solid attributes
// that the combined solids call.  Until their owners fill them, each answers
// as a model without groups, links, rounding features or attributes would.
//
// Promises: every call is safe with null arguments; none changes the model.
#pragma once
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/groups/grp_merged.h"

struct SolidGroup;

int fillet_rebuild(int* open, Point3D* ref_point, SolidRecord* tool, SolidRecord* target);   // -1
void fillet_invalidate(SolidRecord* solid, int record_undo);
SolidRecord* fillet_copy(SolidRecord* tool);   // null: copied as any other part
// The edge-rounding side of an identical copy: a rounding feature body
// takes another's geometry, and its feature data follow a placement.
void fillet_take_geometry(SolidRecord* dst, SolidRecord* src);
void fillet_transform(SolidRecord* tool, const Transform3D& xf);
