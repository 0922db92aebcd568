// Housekeeping of the entity store: pending edits (a command that changes
// entities in place first keeps a copy of each, then either restores them
// all or commits the copies as the undo versions of one new step), lists of
// entity references, the per-command reset, emptying the model and the
// release at program end.
//
// Owns the pending-edit list and EntityRefList.  Promises: a pending-edit
// copy is never in the entity list, and after a commit it lives on in the
// undo list as an ordinary saved version; drw_reset_transient leaves no walk
// of an iterator open, keeps the temporary marks with ids 1024..4096 (in
// their order) and frees every other mark.
#pragma once
#include <cstdint>

struct EntityNode;

extern EntityNode* ent_pending_head;
extern EntityNode* ent_pending_tail;

// One reference to an entity with an owned data block (stretch commands).
struct EntityRefList {
    EntityNode* node;
    EntityRefList* next;
    EntityRefList* prev;
    int32_t a, b;
    void* data;          // owned, freed with the record
};

void ent_pending_mark(int copy);
void ent_pending_mark_one(EntityNode* node, int copy);
void ent_pending_copy(EntityNode* node);
void ent_pending_finish(int mode);    // -1 cancel, other values commit
void ent_pending_clear(int free_copies);

void ent_reflist_push(EntityRefList** first, EntityRefList** last, EntityNode* node);
void ent_reflist_free(EntityRefList* first);

// Run by the command executor before every command.
void drw_reset_transient();
// Flags: 8 the 2D entities only, 0x10 (without 8) the 3D model only,
// anything else both, the parameter groups and the step counters.
void drw_clear_model(int flags);
// At program end: keep_settings 0 writes "system.con" first.
void drw_release_all(int keep_settings);
