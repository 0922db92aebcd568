#include "solid3d/input/sol_select.h"

#include "solid3d/model/sol_record.h"

void sol_clear_marks(int mask)
{
    for (SolidRecord* s = sol_list_head; s; s = s->next) {
        if (mask & 1) s->selected = 0;
        if (mask & 2) s->group_flags &= ~(uint32_t)SOL_GRP_FRAME_SHOWN;
        if (mask & 4) {
            if (s->display_flags & SOL_DSP_BLOCKED)
                s->display_flags = (s->display_flags & ~SOL_DSP_BLOCKED) | SOL_DSP_PICKABLE;
            s->state_flags &= ~SOL_ST_SELECTED;
        }
    }
    if (mask & 1) sol_selected_count = 0;
}
