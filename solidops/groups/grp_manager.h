// Named groups of solids and the dialogs that manage them: command 390
// (create, rename, delete, edit the members by selecting, remove all
// members, show the members), the name dialog, the group choice of the
// solid selection, and the member selection shared with merged groups.
// The list dialog of command 390 is also the frame of command 411's
// (grp_list_dialog).
//
// Work bits (bool_work_flags) used while members are selected, cleared
// afterwards: 0x20 member, 0x40 whole combination, 0x80 root examined.
// Promises: a group shown in a choice list has a live member; every
// membership change marks the drawing changed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "solid3d/model/sol_groups.h"
#include "solid3d/model/sol_record.h"
#include "solidops/groups/grp_commands.h"

enum { GW_MEMBER = 0x20, GW_WHOLE = 0x40, GW_ROOT_SEEN = 0x80 };

// New named group (g null) or rename and member flags of g: 1 accepted.
int grp_name_dlg(SolidGroup* g);
// The chosen named group with a live member, or null (none, Back, Cancel).
SolidGroup* grp_choose_dlg();
// The group choice of the solid selection (the modeller's hook): marks the
// chosen group's live, shown members with pick_flags 0x20; 1 with its
// member flags, 0 none chosen.
int grp_choose_for_selection(int* member_flags);
// Mode 1 or 2 selects the live members in the 3D view (2 always whole
// combinations); mode 0 clears the whole solid selection.
void grp_select_members(SolidGroup* g, int mode);
// Lets the user change the members by selecting (merged 1 for a merged
// group).
void grp_edit_members(SolidGroup* g, int merged);

// Shared pieces of the group commands.
bool grp_has_live_member(const SolidGroup* g);
// The groups of a kind, oldest first; with live only those with a live
// member.
int grp_list_of_kind(uint8_t kind, bool live_only, SolidGroup** out, int room);
// A message (catalogue number), formatted with a group's name when given.
void grp_say(int number, const char* name = nullptr);
// The yes/no question of a catalogue number formatted with a name, yes
// the default: true for yes.
bool grp_ask(int number, const char* name);
// The check of a typed name: 0 valid, else the message that refuses it
// (empty, or the name of another group of the kind).
int grp_name_check(uint8_t kind, const SolidGroup* self, const char* text);
// Takes every solid out of g: 1; 0 with message 5903 when g has no live
// member, unchanged.
int grp_remove_all_members(SolidGroup* g);
// The name dialog of both kinds; 1 accepted.
int grp_name_dialog(uint8_t kind, SolidGroup* g);

// The list dialog of the group managers: a list of the groups of one kind
// with a prompt label and rows of action buttons.  An action button with a
// chosen group acts on it at once, otherwise it is armed and the next
// click on an entry performs it; a click while the instant button is the
// highlighted one performs that button's action at once.
struct GrpListButton {
    int message;   // caption
    int prompt;    // shown while armed; 0: acts without a group
    int row;       // 0, 1, 2 ...
};
struct GrpListLayout {
    uint8_t kind;
    int label, label_width, list_width, list_rows;
    int list_mode;   // of the choice list: 2 entries begin with a state mark and a blank
    const GrpListButton* buttons;
    int count;
    int default_button;   // with groups; without them the first button without a prompt
    int instant;          // -1 none
    // The entry of a group into out.
    void (*entry)(const SolidGroup* g, char* out, size_t room);
    // Performs action k (g null for an action without a group); true when
    // the list must be rebuilt.
    bool (*perform)(int k, SolidGroup* g);
};
void grp_list_dialog(const GrpListLayout& layout);

// Hides the dialogs while the user works in the 3D view, and shows them
// again.
struct GrpDialogsHidden {
    void* saved[2];
    GrpDialogsHidden();
    ~GrpDialogsHidden();
};
