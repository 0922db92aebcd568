#include "command/cmd_neighbours.h"

#include <cstdio>
#include <cstring>

#include "command/cmd_loop.h"
#include "core/con_reader.h"
#include "core/sys_start.h"
#include "ui/inp_state.h"
#include "ui/ui_neighbours.h"

// Stand-ins for names other modules own: each definition here goes when
// its owner's module defines the name.

char drw_file_name[DRW_NAME_SIZE];
int cmd_switch_mode;
DrawingSlot* drw_slots[DRW_SLOT_MAX];
int drw_slot_current;
int drw_slot_last;

void drw_switch_pending() { cmd_switch_mode = 0; }

int drw_choose_slot() { return drw_slot_current == 0 ? 1 : 0; }

void drw_slot_op(int operation, int slot, int leave_3d)
{
    bool other = slot >= 0 && slot <= drw_slot_last && slot != drw_slot_current;
    if (operation != 1 || !other || !drw_slots[slot] || !drw_slots[drw_slot_current]) {
        cmd_not_built(__func__, "(%d, %d, %d)", operation, slot, leave_3d);
        return;
    }
    DrawingSlot* left = drw_slots[drw_slot_current];
    snprintf(left->file_name, sizeof left->file_name, "%s", drw_file_name);
    left->modified = drw_modified;
    snprintf(drw_file_name, sizeof drw_file_name, "%s", drw_slots[slot]->file_name);
    drw_modified = (uint8_t)drw_slots[slot]->modified;
    drw_slot_current = slot;
}


void help_show(int topic, int mode) { cmd_not_built(__func__, "(%d, %d)", topic, mode); }
void help_show_upgrades() { cmd_not_built(__func__, "()"); }

uint8_t file_preset_active;

int cmd_run_panel(const char* name)
{
    char what[CMD_TEXT_SIZE + 1];
    snprintf(what, sizeof what, "@%s", name);
    cmd_not_built_show(what);
    return 0;
}
