// The small level dialogs: the colour, line-type and line-end choices many
// commands use, the level edit dialog and the automatic-level option
// (command 394).  Back clears sys_go_on and sets inp_back, Cancel sets
// inp_break; a caller tests sys_go_on after a choice.
#pragma once

int lev_choose_colour();     // 1..9
int lev_choose_linetype();   // 1..7
int lev_choose_width();      // line-end shape 1..5
// index -1: a new level.  1 when a level was stored, else 0 (also when
// LEV_MAX levels exist already, which is said).
int lev_edit_dialog(int index);
void lev_auto_option();
