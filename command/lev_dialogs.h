// The small level dialogs: the colour, line-type and line-end choices many
// commands use, the level edit dialog and the automatic-level option
// (command 394).  Back clears sys_go_on and sets inp_back, Cancel sets
// inp_break; a caller tests sys_go_on after a choice.
#pragma once

int lev_choose_colour();     // 1..9
int lev_choose_linetype();   // 1..7
int lev_choose_end_shape();  // line-end shape 1..5
inline int lev_choose_width() { return lev_choose_end_shape(); }
// The level list (type 1: with the buttons that make, edit and delete
// levels and set the current colour and line type; the chosen level
// becomes current; 2 and 3: a plain choice, 3 with its own heading).  The
// index chosen, 0 when none was.  During macro playback a recorded level
// name is taken instead.
int lev_choose(int type);
// Command 226: the current level, chosen from the list.
void lev_set_current_cmd();
// index -1: a new level.  1 when a level was stored, else 0 (also when
// LEV_MAX levels exist already, which is said).
int lev_edit_dialog(int index);
void lev_auto_option();
