// The representation levels of inserted parts: the preferred level new
// parts are inserted at, the switch of inserted parts between their stored
// levels, and the exchange of one representation for another that the 3D
// undo also uses.
//
// The levels of one inserted part are roots linked through their variant
// records: chain[0] names the next higher level, chain[1] the next lower
// one; exactly one root of the chain is in the solid list, the others are
// reduced to their frame points.  A stored root's next names the one
// after it seen from the root in the list (the walk of the drawing file,
// the copy and the freeing); a chain that only has those walk links (read
// from a file, copied) is walked and switched just the same.
//
// Promises: a swap keeps every root's level bits and its place in the
// chain; the solid in the list keeps the groups, the attributes and a
// colour the user gave it; every switch is one 3D undo step whose entries
// swap the representations back and forth.
#pragma once
#include <cstdint>

struct SolidRecord;

// The representation-level dialog: mode 0 (command 393) with the switch of
// parts in the model, mode 1 (the part dialog) the preferred level only.
void lib_repr_dialog(int mode);

// Action 1 switches every inserted part with stored levels, action 2 the
// parts the user selects, to level 1, 2 or 4 (level index 0, 1, 2).
void lib_switch_variants(int action, int level_index);

// Switches one part (its root in the solid list) to the representation of
// code 4, 8 or 16 (levels 1, 2, 4), or to its highest level below it.
void lib_pick_variant(SolidRecord* root, int code);

// Puts the representation of root new_root into the solid list in place of
// old_root's.
void lib_swap_variant(SolidRecord* new_root, SolidRecord* old_root);

// The 3D undo's exchange of representations (entries of kind 12) through
// the solid modeller's membership hook; the other kinds go on to the hook
// that was there before.
void lib_repr_host_install();
