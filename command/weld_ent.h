// The small entity service of the symbol commands and of the commands that
// pick points, lines and circles in turn: pick one entity of given kinds,
// read one, store one as its own undo step, and bring the screen up to date.
#pragma once
#include <cstdint>

struct EntityNode;
struct EntityRecord;

// Stores the record as its own undo step (the step counter goes up first),
// drawn and with its extent computed; what ent_add returns.
int weld_ent_add(EntityRecord* e);
// Deletes the entity as its own undo step (the step counter goes up first):
// it moves to the undo list, a head with its members, and leaves the screen.
void weld_ent_delete(EntityNode* node);
// Draws the record with the current pen and drawing mode without storing it
// (a preview).
void weld_ent_draw(EntityRecord* e);
// All screen drawing in copy (1) or exclusive-or (0) mode.
void weld_draw_mode(int mode);
// Copies the stored entity into the record.
void weld_ent_get(EntityRecord* e, const EntityNode* node);
// Picks one entity of the kinds of kind_mask (bit type - 1, none: all but
// texts; 0x4000 admits block and group members) under the prompt, with the
// pick options given (the selection scope bits); where is the preview kind
// of the pick, 0 for the usual one.  The picked point goes to x, y, the
// entity to *node and, for a line, the segment under the cursor (x1, y1, x2,
// y2) to segment.
// The pick's result: 1 an entity; 0 when the input ended (sys_go_on 0).
int weld_ent_pick(const char* prompt, double* x, double* y, EntityNode** node, double* segment, int32_t options,
                  int32_t kind_mask, int where);
// Draws the pending screen segments and flushes the window output.
void weld_flush();
