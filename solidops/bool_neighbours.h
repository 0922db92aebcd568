// Services of the groups, edge rounding and solid attributes
// that the combined solids call.  Until their owners fill them, each answers
// as a model without groups, links, rounding features or attributes would.
//
// Promises: every call is safe with null arguments; none changes the model.
#pragma once
#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solidops/groups/grp_groups.h"
#include "solidops/fillet/fillet.h"
#include "solidops/groups/grp_merged.h"

struct SolidGroup;

