// Making blocks (command 131) and groups (134), the pick of a group's
// start point, and the editing of a block or group in place (command 132):
// opened, its members are free entities marked as belonging to it; run
// again, the block or group is rebuilt from the entities the user selects.
#pragma once

struct EntityNode;

void blk_make_cmd(int group);
// A line or arc picked: the end nearer to the pick (of the picked segment
// of a polyline).  For a member, node is the first entity older than its
// run.  1, or 0 when the input ended.
int blk_pick_end(double* x, double* y, EntityNode** node);
// The nearer end of a line's segment or an arc to (px, py).
void blk_nearer_end(const EntityNode* node, double px, double py, double* x, double* y);
// The top-level head of the run a member belongs to (the entity itself
// when it is no member).
EntityNode* blk_run_head(EntityNode* n);
void blk_edit_in_place_cmd();
