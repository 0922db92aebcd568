// Names of other modules that the command loop reads or calls, whose owners
// (the drawing slots, the automatic level, the view commands, the help
// viewer, the graphic panels and the point input) are not built yet.
// cmd_neighbours.cpp holds stand-ins: values of a program with one empty
// drawing, and functions that log or say that they are not built yet.  Each
// goes when its owner defines the name.
#pragma once
#include <cstdint>

#include "model2d/ent_model.h"   // the per-command reset and the release at the end
#include "model2d/ent_store.h"   // the undo step counter
#include "model2d/view_cmds.h"   // view_busy
#include "ui/cfgdlg.h"          // the menu restore at start-up
#include "ui/dlg.h"             // the dialogs the loop and quit show

// The drawing model: the drawing slots and the view commands.
enum { DRW_NAME_SIZE = 256, DRW_SLOT_MAX = 32 };
extern char drw_file_name[DRW_NAME_SIZE];
extern int cmd_switch_mode;        // -8 no drawing switch, -1 switch after the command, 0 none
void drw_switch_pending();

// The open drawings.  A slot record begins with these two fields: the file
// name and the modified flag of a drawing that is not the current one (the
// current drawing's are drw_file_name and drw_modified).
struct DrawingSlot {
    char file_name[DRW_NAME_SIZE];
    int32_t modified;
};
extern DrawingSlot* drw_slots[DRW_SLOT_MAX];
extern int drw_slot_current, drw_slot_last;   // last is 0 while one drawing is open
int drw_choose_slot();
// Operation 1 makes slot current (the stand-in moves the names and modified
// flags); 0, 2, 4 and 8 open and close slots.
void drw_slot_op(int operation, int slot, int leave_3d);

// Help viewer.
void help_show(int topic, int mode);
void help_show_upgrades();

// Macros.
#include "command/mac.h"

// Graphic panels.
extern uint8_t file_preset_active;
int cmd_run_panel(const char* name);
