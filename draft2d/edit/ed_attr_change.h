// Colour, line type and level of stored entities, changed in place and
// recorded for undo: command 43 (the nine colours), 430 (the three special
// colours), 44 (line type) and 42 (level with its colour and line type).
// Members of blocks and groups may be chosen one by one for colour and
// line type; their head and the other members are recorded unchanged.
#pragma once

// The colour of an entity whose flags word has the open-edit bit 0x800 also
// gets bit 0x40.
int ed_colour_value(int colour, int flags);

void ed_change_colour(int mode);     // 0: command 43, 1: command 430
int ed_special_colour_dialog();      // 25, 26 or 27
void ed_change_linetype();           // 44
void ed_change_level();              // 42
