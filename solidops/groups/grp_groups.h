// Groups of solids above the group list itself (solid3d/model/sol_groups.h
// keeps the records, the list and the two-way membership entries): the
// identical-copy groups that keep copies of one solid alike, the carry-over
// of a Boolean, an edit or a deletion onto the other copies, the named
// groups with their manager and visibility commands, and merged groups.
//
// Promises: every call is safe with null arguments; a change made to one
// identical copy is replayed on every other live copy in its own placement.
#pragma once
#include <cstdint>

#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"

// The saved bookkeeping of one part of a chain around a Boolean or a
// deletion, in chain order; the first entry of a deletion's list also holds
// the copy group, the tree counter and the part count.
struct PartSnapshot {
    SolidRecord* solid;
    OperandLink* links;        // owned copy (carry-over of a Boolean only)
    int32_t link_count;
    int32_t ids[4];            // combo_work, combo, root_id_work, root_id
    SolidRecord* root;
    SolidRecord* next_part;
    int32_t part_count;        // first entry of a deletion's list
    SolidGroup* copy_group;    // first entry of a deletion's list
    int32_t counter;           // the tree counter (sol_next_combo) when saved (idem)
    int32_t was_selected;
    int32_t index;             // position in the chain, 0 the root
    PartSnapshot* next;
};

// What a deletion keeps between its phases.
struct ReplicateState {
    PartSnapshot* head;
};

// tree_flags bits of identical copies.
enum {
    GRP_TREE_REPROFILED = 0x4000,   // scratch: re-profiled during the current copy
    GRP_TREE_KEEP_FRAME = 0x8000,   // a carried-over Boolean keeps the copy's frame
    GRP_TREE_ROUNDING_NEW = 0x40000,
};
// Mode bits of grp_copy_construction.
enum { GRP_CC_FRAMES = 0x1, GRP_CC_FEATURE_POINTS = 0x2, GRP_CC_CARRY = 0x4 };
// display_flags bits of the settling of picks on identical copies.
enum {
    GRP_DSP_WHOLE = 0x40, GRP_DSP_PICK_START = 0x80, GRP_DSP_IN_GROUP = 0x100, GRP_DSP_VISITED = 0x200,
    GRP_DSP_UNPICKABLE = 0x400,
};

// ---- Memberships (grp_members.cpp)
// Bit 0x1: a named group has a live member; 0x2: a stand-alone solid or a
// combination root has attributes.
int grp_any_named_or_attr();
// The link or part-definition group of a solid, or null.
SolidGroup* link_group_of(const SolidRecord* solid);
// The copy joins the groups of part whose entry flags allow copies (0x1).
void grp_copy_memberships(SolidRecord* copy, SolidRecord* part, int flags);
// Fills the solid modeller's host entries the groups own.
void grp_host_install();

// ---- Identical copies (grp_copies.cpp)
SolidGroup* grp_new_copy_group(SolidRecord* solid);
int grp_join_copy_group(SolidRecord* solid, SolidGroup* group);
SolidGroup* grp_leave_copy_group(SolidRecord* solid);   // the group left, or null
void grp_delete_copy_group(SolidGroup* group);
void grp_clear_stale_copy_bits();
// dst takes the construction and geometry of src in its own placement;
// -1 when src has no vertices.
int grp_copy_construction(SolidRecord* dst, SolidRecord* src, int mode);
int grp_sync_copies(SolidRecord* part);            // -1 no copy group
int grp_adopt_tree_parts(SolidRecord* root);       // 0 null, -1 no tree id
// Group bookkeeping around a Boolean: phase 0 saves (saved receives the
// list, null when there is nothing to keep), phase 1 carries the Boolean
// over onto the other copies of the target and releases the list; 1.
int grp_carry_over(int phase, SolidRecord* target_root, SolidRecord* tool_root, PartSnapshot** saved,
                   int feature, const Point3D* point, int kind);
void grp_swap_snapshot(PartSnapshot* list);
void grp_free_saved_list(PartSnapshot* list);
// A deletion of parts of a copy replayed on the other copies: phase 0
// before, 1 after, 2 after when the root itself goes; 0.
int grp_replicate_tree(int phase, int deleted_marks, SolidRecord* root, ReplicateState* state);
void grp_expand_selection();
// Command 395: grp_commands.h.

// ---- Named groups, visibility, merged groups: grp_manager.cpp,
// grp_visibility.cpp, grp_merged.cpp.
