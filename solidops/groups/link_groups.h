// Assembly links: an assembly drawing links some of its solids to part
// drawings, a part drawing marks the one solid it supplies.  The link and
// part-definition groups with their LinkRecord, the drawing's link_mode and
// its transitions, the link commands 402-410 with the link options, the
// hand-over of a link through a Boolean and the adoption of an inserted
// part drawing (link_groups.cpp, link_commands.cpp); the reload of the
// linked solids from their part drawings and their write-back when the
// assembly is saved (link_reload.cpp).
//
// Promises: link and part-definition groups and their records are made only
// by link_group_new; a reload never stops half way: a part drawing that
// cannot be read leaves its link as it was and is listed; a linked solid is
// written back once per change (group_flags SOL_GRP_CHANGED, cleared only
// after a successful write).
#pragma once
#include <cstdint>

#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solidops/groups/link_commands.h"

// The longest part drawing name a link takes.
enum { LINK_NAME_MAX = 175, LINK_NAME_SIZE = 180 };
// link_options bits.
enum {
    LINK_OPT_SAVE_PART = 0x1, LINK_OPT_RELOAD_ASSEMBLY = 0x2, LINK_OPT_PROMPT = 0x4,
    LINK_OPT_SAVE_ASSEMBLY = 0x8, LINK_OPT_RELOAD_PART = 0x10,
};
// Results of link_read_part as reason letters of the failure list.
enum { LINK_READ_NO_FILE = -2, LINK_READ_NO_PART = -3, LINK_READ_BAD_SECTION = -4, LINK_READ_UNITS = -5 };

// ---- Groups and modes (link_groups.cpp)
// A new numbered link group holding solid, file_name its part drawing; with
// list_drawing its drawing list starts with the current drawing's name.
SolidGroup* link_group_new(SolidRecord* solid, const char* file_name, int list_drawing);
// After a successful Boolean: the tool leaves its link group; in a part
// drawing the part definition moves to the result unless that has
// variants.  -1 when the tool has no link or part-definition group.
int link_hand_over(SolidRecord* target_root, SolidRecord* tool_root);
// After a part drawing was inserted (old_head the group head before): its
// part definition becomes a link of this drawing, or an identical copy of
// a solid already linked to the same file; dropped in a part drawing.
void link_adopt_loaded(SolidGroup* old_head, const char* path);
// on 1: only the solids of groups of a kind in kind_mask stay pickable;
// 0 restores what on 1 took.
void link_pickable_only(int on, int kind_mask);
// why 1: link_mode falls to 0 when no link group has a live member.
void link_mode_refresh(int why);
// Checks a part drawing name the user gave and makes it absolute and
// normalised in place (name holds LINK_NAME_SIZE bytes or more): 0, or the
// message refusing it (not a binary drawing name, the current drawing's
// own name, a floppy path, too long).
int link_part_name_refusal(char* name);
// The absolute form of name with ".." resolved and backslashes (out holds
// size bytes): 1, or 0 with out empty.
int link_full_path(const char* name, char* out, int size);
// Whether two part drawing names are the same file: equal once absolute,
// letter case aside.
int link_same_file(const char* a, const char* b);
// A link group read from the drawing file path: its part drawing name passes
// link_part_name_refusal (and is kept as that makes it), or the group is
// marked GRP_NAME_REFUSED and the refusal logged.
void link_name_read(SolidGroup* g, const char* path);

// ---- Commands and dialogs (link_commands.cpp; the commands: link_commands.h)
// Asks what to do with an existing part drawing name: 1 overwrite, 2 link
// it unchanged, 0 Back (go-on set again) or Cancel (go-on cleared).
int link_exists_dlg(const char* name);
// The small notice after an automatic reload, offering the options.
void link_options_prompt();
// The drawing slots' assembly handling around a switch.
void link_slot_leave();
void link_slot_arrive(int units_equal);

// ---- Reload and write-back (link_reload.cpp)
// The solids a reload deletes once their replacements are placed; the
// first node is an empty head.
struct ReplaceNode {
    SolidRecord* solid;
    ReplaceNode* next;
};

// Reloads the link groups from grp_head down to stop (null: all).
// keep_empty also reloads link groups without members (else they go);
// keep_changed keeps the solids changed since they were last written back.
void link_reload_all(int keep_empty, int keep_changed, const char* path, SolidGroup* stop);
// Brings a part drawing up to date from the rewritten 3D section at the
// reader's place (fd the open stream, swapped its byte order).
void link_reload_one(int fd, int swapped, SolidGroup* stop);
// A copy of content takes old's place, placement, groups, hidden and wire
// state; old (a whole combination) is appended behind *tail for deletion.
void link_replace_solid(SolidRecord* old, SolidRecord* content, ReplaceNode** tail);
void link_copy_drawing_names(SolidGroup* dst, const SolidGroup* src);
// Writes every changed linked solid into its part drawing; 1.
int link_save_parts();
// The list of part drawings that could not be read (writing 0) or written
// (writing 1); 1 when read failures were repaired (drop or another file).
int link_failure_dlg(int writing, int count, int longest, char** list, int total, SolidGroup** groups);
// What to do with a link whose part drawing cannot be read: 0 keep, 1 drop,
// 2 link another file (new_name filled).
int link_fix_dlg(const char* file_name, char* new_name, int choice);
