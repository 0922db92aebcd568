// The picks, selections and the storing of a changed entity that the
// attribute, colour, text and symbol editing commands share.
#pragma once
#include <cstdint>
#include <vector>

struct EntityNode;
struct EntityRecord;

// One entity of the kinds (the selection's kind filter) under the options
// (0x4000 blocks and groups whole, 0x400 members one by one): 1 picked, 0
// when the input ended (sys_go_on 0; inp_back or inp_break say how).  A
// pick of nothing, or of a kind the filter leaves out, is asked again.
int ed_pick(int msg, int32_t kinds, int32_t options, EntityNode** node, double* x, double* y);
// The same for any entity the pick gives (the caller checks its kind).
int ed_pick_raw(int msg, int32_t kinds, int32_t options, EntityNode** node, double* x, double* y);
// A selection under the kinds and options: 1, or 0 when the input ended.
int ed_select(int msg, int32_t kinds, int32_t options);
int ed_select_text(const char* prompt, int32_t kinds, int32_t options);
// The selected entities in selection order; unselect 1 unselects them.
std::vector<EntityNode*> ed_selection(int unselect, int owner);
// Replaces the stored entity by the record as one undo step: the old one
// goes to the undo list, the record is stored and drawn.
void ed_replace_entity(EntityNode* old, EntityRecord* e);
// Draws an entity highlighted (on 1) or in its own colours again (0).
void ed_highlight(EntityNode* node, int on);
// The top-level block or group head whose run holds the member (null when
// none does).
EntityNode* ed_head_of(EntityNode* member);
