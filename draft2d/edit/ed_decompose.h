// Decompose (command 40): polylines into single segments, arrow lines into
// a line and the V outlines of their arrowheads, hatches into segments,
// multi-line texts into one text a line, symbols and dimensions into their
// elements, blocks and groups into free members.  Each selection is one
// undo step; the pieces carry no links.
#pragma once

struct EntityNode;

// Breaks one stored entity into its pieces (drawn at once) and removes it;
// its present version is saved for undo first.
void ed_decompose_node(EntityNode* node);
void ed_decompose();   // 40
