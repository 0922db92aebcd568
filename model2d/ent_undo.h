// Undo and redo of 2D edits.  Every version of an entity is an EntityNode
// stamped with the undo step at which it came into being (created step) and
// the step at which it was replaced or deleted (deleted step, -1 while
// current); current versions are in the entity list, the others wait in the
// undo list.  Undoing a step swaps the versions stamped with it between the
// two lists; redoing swaps them back.
//
// How a command records a change: advance ent_undo_step once (the command
// executor does it for commands that ask for it); new entities are stamped
// by ent_add, removed ones by ent_delete; an entity changed in place is
// saved first with ent_undo_save (or ent_undo_record_change when only head
// fields change).  A change while redo steps are pending discards them
// (ent_undo_branch); the store operations do that themselves.
// Promises: versions are moved, never copied, by undo and redo; nothing but
// a branch or a model reset frees versions; with nothing to undo or redo
// the lists and counters stay as they are.
#pragma once
#include <cstdint>

struct EntityNode;
struct EntityRecord;

// 0 undo, 1 redo; in the 3D view the 3D undo takes it.  Messages 2817
// (nothing to undo) and 2818 (nothing to redo).
void ent_undo_redo(int redo);
int ent_undo_branch();                        // the new ent_undo_pos
void ent_undo_save(EntityNode* node);         // a head with members: its whole run
EntityNode* ent_undo_copy(EntityNode* node);
// After an in-place change of head fields: old carries the head before it.
void ent_undo_record_change(EntityNode* node, const EntityRecord* old);
