#include "solid3d/input/sol_move_tool.h"

#include "solid3d/input/sol_select.h"
#include "solid3d/model/sol_record.h"

int sol_move_interactive(int message, int mode, int undo_flags, SolidRecord* base)
{
    (void)message, (void)mode, (void)undo_flags, (void)base;
    for (SolidRecord* s = sol_list_head; s; s = s->next) s->state_flags &= ~SOL_ST_SELECTED;
    sol_clear_marks(1);
    return 0;
}
