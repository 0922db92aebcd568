// Deleting, hiding and showing entities (commands 31, 32 and 33): a
// selection pass is one undo step; a block or group goes with its members.  The switch action
// during the delete selection offers to clear the whole drawing, which
// frees the undo list too.
#pragma once

struct EntityNode;

// Sets or clears the hidden bit of node (and its members for a block or
// group head), recording each old head for undo; hidden ones lose their
// screen image, shown ones are drawn.
void ed_set_hidden(EntityNode* node, int hidden);

void ed_delete_cmd();        // 31
void ed_hide_entities();     // 32
// Shows hidden entities again: all of the drawing or of one level, at once
// or window by window, each pass one undo step.
void ed_unhide_entities();   // 33
