// The group visibility commands: 398 hides or shows the solids of named
// groups, 399 shades them or shows them as wire in shaded views, 400
// suppresses or frees them, 284 shows hidden solids again, all of them or
// those of chosen groups.
//
// Work bit (bool_work_flags) 0x100 marks the solids of the groups clicked;
// it is cleared by every pass.
#pragma once
#include "solidops/groups/grp_commands.h"

enum { GW_SHOW_MARK = 0x100 };
// The commands of the common dialog.
enum { GRP_VIS_HIDE = 398, GRP_VIS_WIRE = 399, GRP_VIS_SUPPRESS = 400 };

// Applies a command's first (1: show, shaded, free) or second action (2:
// hide, wire, suppress) to the whole combinations of the marked solids;
// true when something changed.  The marks are cleared.
bool grp_apply_visibility(int command, int action);
// Shows every hidden solid (all) or the marked ones, as one undo step;
// non-zero when some solid was shown.
int grp_show_marked(int all);
