// Blocks and groups in the entity list: a head entity (ENT_BLOCK or
// ENT_GROUP) followed, towards the tail, by the run of its members; the
// head's integers[1] counts them.  A block or group inside a block keeps its
// own head (type bit ENT_NESTED_HEAD) and run inside the outer run.
//
// Owns the head's box and member bits (blk_compute_bbox), the dissolving of
// a broken head, the group chain builder, the check and repair of the runs
// (command 366) and the quantity and value records of the parts list.
// Promises: a head whose run is broken is dissolved, never left claiming
// entities that are not its members; the repair never writes a file.
#pragma once
#include <cstdint>
#include <vector>

struct EntityNode;
struct EntityRecord;

enum {
    BLK_MEMBER_BITS = 0x4800,    // type and kind-mask bits of a block's members
    GRP_MEMBER_BITS = 0x5000,    // the same for a group's
    BLK_MAX_REF_POINTS = 32,
    BLK_GROUP_POINTS_MAX = 253,  // from this many elements a group keeps only its base point
};

// 1 when the type word without the hidden bit is exactly ENT_BLOCK or ENT_GROUP.
int blk_is_top_head(const EntityNode* node);

// The head's box from its members and the member bits on them: 0, or 1 (the
// run is broken) or 2 (a member lacks its member bit while a drawing loads)
// after dissolving the head.
int blk_compute_bbox(EntityNode* head);
// Deletes the head for good and frees its members: nested block heads and
// attributes are deleted, the others become free entities drawn anew.
void blk_dissolve(EntityNode* head);

// Builds a group from the selected entities (head: the group's head record,
// base point in reals 0 and 1 for modes 1 and 2).  points: the head lists
// every element's start.  mode 0 no start point, 1 start at the base point,
// 2 as 1 with lines of more than two points split and the head not stored.
// 1 built; 0 when the chain does not close (sys_go_on cleared, con_error 1).
int blk_chain_group(EntityRecord* head, int points, int mode);

// Command 366: checks every block and group run, repairs it and rebuilds the
// heads in memory.  The problem bits found (0 for a sound drawing).
int blk_check_repair();
// The attribute counts of the blocks of one run, from its head.
void blk_recount_attrs(EntityNode* head);

// The quantity of a block (mode 0, head) or of a linked set (mode 1, link id).
int blk_quantity(int mode, int link_id, EntityNode* head);
