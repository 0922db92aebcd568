// Mirror and axis scale (command 61): the selected entities are mirrored
// about an axis, or their distance from it scaled by a factor (-1 is the
// mirror).  The axis is a picked line segment or two points; the selected
// entities are kept beside the mirrored ones or replaced by them.  Each
// selection is one undo step.
#pragma once

struct EntityNode;
struct Seg2;

extern int ed_mirror_keep;   // 1 the selected entities stay, 0 they are replaced

// Stores the mirrored form of the node (a block or group member by member,
// its head last); replacing (keep 0) deletes the node for undo.  Kept
// entities leave the mirrored ones with their geometry links only.
void ed_mirror_entity(int keep, const Seg2* axis, EntityNode* node, double k);

// 1 when the factor is allowed: not within (-0.01, 0.01), not 1, within
// -1000..1000.
int ed_mirror_factor_ok(double k);

void ed_mirror();   // 61
