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
// Every stamp goes through ent_undo_stamp_created, ent_undo_stamp_deleted
// (or ent_undo_note for a stamp copied with a node), which keep the versions
// of each step, so that an undo or redo costs what the step changed; code
// that exchanges the entity and undo lists whole calls
// ent_undo_journal_reset (the steps before it are then found by a scan).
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

// What the last undo or redo did to mend the picture: the pixels its
// erasing changed, the index entries read to find the entities near them,
// the entities offered for those pixels and those replayed.
struct EntUndoCounts {
    int64_t changed, read, offered, replayed;
};
extern EntUndoCounts ent_undo_counts;

// The stamps: created step = ent_undo_step and deleted step -1; deleted
// step = ent_undo_step; a stamp of step the node already carries.
void ent_undo_stamp_created(EntityNode* node);
void ent_undo_stamp_deleted(EntityNode* node);
void ent_undo_note(EntityNode* node, int32_t step);
// The lists were exchanged whole: the notes go, and the steps so far are
// found by scanning.  Empty: the store holds no node.
void ent_undo_journal_reset();
void ent_undo_journal_empty();
