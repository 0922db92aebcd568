// The records a drawing's model keeps beside its solids and that its file
// carries: groups of solids with their members and the solids' memberships,
// the link and merge records of link and merged groups, the attributes of a
// solid and the rounding data of an edge-rounding tool body.  The group,
// link, rounding and attribute operations build on these records; what
// lives here is only the list keeping that the drawing file and the model
// need: linking groups in and out, adding a solid to a group and freeing.
//
// Owns grp_head, grp_tail and grp_last_number.  Promises: a group is in the
// list from grp_head (newest) through next to grp_tail (oldest); a member
// entry and the solid's membership entry are made and dropped together.
#pragma once
#include <cstdint>

#include "solid3d/mesh/sol_xform.h"

struct SolidRecord;
struct SolidGroup;
struct MeshFace;

// Group kinds (a group has exactly one).
enum {
    GRP_NAMED = 0x01, GRP_COPIES = 0x02, GRP_LINK = 0x04, GRP_PART = 0x08, GRP_MERGED = 0x10,
};
// member_flags of a group, copied into its entries: a copy of a member joins
// the group too; choosing the group selects whole combinations.
enum { GRP_MF_COPIES_JOIN = 0x01, GRP_MF_WHOLE = 0x02 };
// state_flags of a group.  GRP_NAME_REFUSED: a link whose part drawing name,
// read from the drawing file, is not one a user could give; such a link is
// neither read nor written until it is pointed at another file.
enum {
    GRP_PICK_HANDLED = 0x01, GRP_DELETE_LATER = 0x04, GRP_WRITE_BACK = 0x08, GRP_NOT_SAVED = 0x10,
    GRP_MARK_A = 0x20, GRP_NAME_REFUSED = 0x40, GRP_MARK_B = 0x80,
};
// aux_flags of a group.
enum { GRP_AUX_DELETION = 0x01, GRP_AUX_ATTACHED = 0x04 };
// State of a member entry and of a membership.
enum { GRP_MEMBER_EXCLUDED = 0x02, GRP_MS_NOT_SAVED = 0x04, GRP_MS_PART_MARKS = 0x0C };
// State of a merge record.
enum { GRP_MERGE_NO_RESULT = 0x02 };

struct GroupMembership;

// A solid's place in a group's list; its membership is the matching entry
// in the solid's list.
struct GroupMember {
    int32_t solid_id;
    SolidRecord* solid;
    uint8_t flags;
    uint8_t state;
    GroupMembership* membership;
    GroupMember* next;
    GroupMember* prev;
};

struct GroupMembership {
    int32_t group_number;
    SolidGroup* group;
    uint8_t flags;
    uint8_t state;
    GroupMember* member;
    GroupMembership* next;
    GroupMembership* prev;
};

struct LinkRecord {
    int32_t first;
    char file_name[180];
    int32_t drawing_count;
    char (*drawings)[180];     // owned, drawing_count names of assemblies using the part
};

struct MergeView {
    Transform3D xf;
    double window[4];
};

struct MergeCounterpart;

struct MergeRecord {
    SolidRecord* result;
    MergeCounterpart* counterparts;   // owned, newest first
    MergeView views[2];   // valid behind flags bits 0 and 1
    int32_t flags;
    int32_t state;
    int32_t result_id;
};

struct SolidGroup {
    char name[120];
    int32_t number;
    int32_t member_count;
    GroupMember* members;  // newest first
    LinkRecord* link;      // kinds 0x04 and 0x08, owned
    MergeRecord* merge;    // kind 0x10, owned
    uint8_t member_flags;
    uint8_t kind;
    uint8_t state_flags;
    uint8_t aux_flags;
    SolidGroup* next;      // older
    SolidGroup* prev;      // newer
};

extern SolidGroup* grp_head;
extern SolidGroup* grp_tail;
extern int32_t grp_last_number;
extern const int grp_rec_size;
// Set by the readers of the 3D section while they read: the group list
// then changes without the drawing counting as changed.
extern int32_t grp_reading;

// A zeroed group; null when memory runs out.
SolidGroup* grp_new();
// Puts a group at the head of the list; numbered non-zero gives it the
// next number (grp_last_number + 1), 0 keeps the one it has.
void grp_link_in(SolidGroup* group, int numbered);
// The group of that number, or null.
SolidGroup* grp_by_number(int32_t number);
// Adds solid to the group given by pointer, or by number when group is
// null; a group pointer with number -1 must be in the list.  With unique a
// solid that is a member already is refused; with count the solid's
// group_count goes up.  1 added, 0 refused.
int grp_add_solid(SolidRecord* solid, SolidGroup* group, int32_t number, int unique, int count);
// Takes a solid out of one group (both entries); nothing when it is none.
void grp_remove_solid(SolidRecord* solid, SolidGroup* group);
// Removes every member of a group.
void grp_clear_members(SolidGroup* group);
// The identical-copies group of a solid, or null (excluded entries count).
SolidGroup* grp_copy_group_of(const SolidRecord* solid);
// The member entry of solid in group, or null.
GroupMember* grp_member_of(const SolidRecord* solid, const SolidGroup* group);
// Unlinks a group, takes its members out and frees it with its records;
// a merged group's counterparts and merged solid go through grp_hooks.
void grp_delete(SolidGroup* group);
// Deletes copy groups with fewer than two members; null.
SolidGroup* grp_purge_copy_groups();
// Mode 1 takes a solid out of every group; mode 0 sets (value 1) or clears
// (0) the excluded mark of its member entries.
void grp_solid_leave_all(SolidRecord* solid, int mode, int value);
// Deletes every group; grp_last_number 0; the drawing's changed state stays.
void grp_free_all();

// What the group list calls above its layer (the merged groups' records).
struct GroupHooks {
    void (*merge_free)(SolidGroup* group);   // counterparts and merged solid
};
extern GroupHooks grp_hooks;

// One attribute of a solid's list, in the order they were added.
struct SolidAttribute {
    uint8_t type;     // 0 text, 1 integer, 2 real
    uint8_t is_name;
    char name[180];
    char* text;       // owned, type 0
    int32_t ivalue;
    double rvalue;
    SolidAttribute* next;
};
enum { SOL_ATTR_TEXT = 0, SOL_ATTR_INTEGER = 1, SOL_ATTR_REAL = 2 };

// Appends a copy of attr (its text copied) and sets the solid's attribute
// bit; -1 when memory runs out.
int sol_attr_append(SolidRecord* solid, const SolidAttribute* attr);
void sol_attr_free(SolidRecord* solid);

// The rounding data of an edge-rounding tool body; the rounding operations
// give the words and records their meaning, the file carries them as they are.
struct RoundingData {
    int32_t flags;        // bit 0: the geometry below is present
    int32_t n_points, n_pairs, n_points2;
    int32_t aux1, aux2;
    Point3D* points;      // n_points
    uint8_t* point_bytes; // n_points
    MeshFace* faces;      // sentinel head
    uint8_t* pair_bytes;  // n_pairs
    int16_t* pair_words;  // n_pairs
    Point3D* points2;     // n_points2
    int32_t n_records, aux3;
    int32_t* records;     // n_records x 10 words; words 1, 3, 5, 7, 8 solid ids
};
void rounding_free(SolidRecord* solid);
