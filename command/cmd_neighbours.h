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

// The drawing model: the open drawings.
#include "model2d/drw_slots.h"

// Help viewer.
#include "command/help_viewer.h"

// Macros.
#include "command/mac.h"

// Graphic panels.
#include "command/panel_menu.h"
