// Regeneration: a solid's mesh and display data are derived from its stored
// data and rebuilt from them at any time, one solid or the whole model; the
// construction-tree states an interactive edit of a combination saves and
// restores; and the two commands that regenerate and explain.
//
// Owns sol_regen_override.  Promises: sol_regen_all refuses (message 4917,
// nothing changed) while any solid is under an edit, holds a state or is
// selected, unless the override is set; a solid whose mesh fails keeps what
// its generator left and the others go on.
#pragma once

struct SolidRecord;

// Set by the projection command of the 3D operations while it runs.
extern int sol_regen_override;

int sol_regen(SolidRecord* solid);          // 1
int sol_regen_all(int only_selected);       // 0
// type 0 this part, 1 its combination, 2 every solid; kind 0 drop, 1 save
// links, 2 save geometry, 3 restore; flags bit 0 clears selected, bit 1
// keeps tree_flags 0x0002, bit 2 records undo of dropped link states.
void backtree(SolidRecord* solid, int type, int kind, int flags);
void sol_backtree_save_geom(SolidRecord* part, int type);   // 2 save, 3 restore
void sol_cmd_regen_timed();   // command 329
void sol_cmd_msg_only();      // command 382
