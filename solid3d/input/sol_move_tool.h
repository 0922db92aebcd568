// The interactive move tool that places new and selected solids.
#pragma once

struct SolidRecord;

// Runs the tool on the selected solids under the message's prompt; 1 when
// the user committed a move.  Until the tool takes pointer input the solids
// stay where they are, unselected, and no move is committed.
int sol_move_interactive(int message, int mode, int undo_flags, SolidRecord* base);
