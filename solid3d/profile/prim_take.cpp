#include "solid3d/profile/prim_take.h"

#include "solid3d/model/sol_record.h"
#include "solid3d/profile/prim_params.h"

namespace {

bool model_has_type(int type)
{
    for (SolidRecord* s = sol_list_head; s; s = s->next)
        if (s->primitive == type + 1) return true;
    return false;
}

}  // namespace

int prim_take_value(char* text, PrimitiveParams* params, int index)
{
    (void)text;
    (void)index;
    if (!model_has_type(params->type)) return -1;
    return 0;
}

int prim_take_values(PrimitiveParams* params, double* values)
{
    (void)values;
    if (!model_has_type(params->type)) return -1;
    return 0;
}

void sol_pick_distance_text(char* text) { text[0] = 0; }
