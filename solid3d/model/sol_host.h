// Calls of the solid modeller into the services it does not own: the 3D
// operations, the catalogue's attributes and the part library above it, and,
// until its owner fills it, the interactive point input; the message box
// and the markers of the 2D view may be redirected (the tests do).
//
// Owns sol_host.  Promises: every member may be null; a null member does
// nothing and answers as described (no groups, no attributes, no
// interference sets, no axis mapping, no undo entry, no point), the message
// and marker members when null call dlg_message and scr_mark_* themselves.
#pragma once
#include <cstdint>

struct SolidRecord;
struct Point3D;
struct Plane3D;
struct Transform3D;

// How a point input ended.
enum { SOL_INPUT_BREAK = 0, SOL_INPUT_POINT = 1, SOL_INPUT_BACK = 2 };

struct SolHost {
    // 3D operations.
    void (*free_work_lists)(SolidRecord* solid);             // bool_free_work_lists
    // Drops both interference sets when the solid is in one of them.
    void (*interf_forget)(SolidRecord* solid);
    void (*group_leave_all)(SolidRecord* solid, int mode, int flag);   // grp_solid_leave_all
    void (*free_rounding)(SolidRecord* solid);               // rounding record, arrays, faces
    // mass_slice_triangle: one triangle of a face to the slicing integration.
    void (*slice_triangle)(const Point3D* a, const Point3D* b, const Point3D* c,
                           const Point3D* triangle, void* accumulator);
    // Catalogue: the list operations of a solid's attributes.  A copy
    // replaces the target's list with the source's; star_n answers 1 when a
    // text of the list is "*N" or "*n" (a Boolean's tool then hands on
    // nothing).  Null: lists are freed by the store itself, copies get none.
    void (*attr_free_list)(SolidRecord* solid);
    void (*attr_copy_list)(SolidRecord* target, SolidRecord* source);
    int (*attr_has_star_n)(SolidRecord* solid);
    // The key "E" of the selection: the user chooses an attribute value and
    // the solids bearing it get edit_flags 0x80 (attr_select_cmd (1)).
    void (*attr_select)(int selection_mode);
    // Part library: lib_set_axis_map (solid, code, 0, 0).
    void (*axis_map)(SolidRecord* solid, int32_t code);
    // Re-evaluation of combinations: bool_rebuild_all (null, null, only
    // selected, 1), one combination from its root, its operand count, and
    // the 3D progress bar over a total.
    void (*rebuild_all)(int only_selected);
    void (*rebuild_solid)(SolidRecord* root);
    // The same without taking a combination apart that cannot be evaluated
    // (bool_rebuild_solid (root, its combination, 0, 1, 1)): -1 then, with
    // the tree as it was, for the caller to put back what it changed.
    int (*reevaluate)(SolidRecord* root);
    int (*count_operands)(SolidRecord* root);
    void (*progress_begin)(int total);
    // The identical copies of a copy-group root (not excluded, not the root
    // itself) into out; the number written.
    int (*copy_members)(SolidRecord* root, SolidRecord** out, int room);
    // Groups: grp_merge_rebuild (solid, mode), grp_merge_set_flag (solid,
    // hidden, 1), grp_sync_copies; fillet_invalidate (solid, 0).
    void (*merge_rebuild)(SolidRecord* solid, int mode);
    void (*merge_set_flag)(SolidRecord* solid, int hidden);
    // The counterparts of a merged member follow its wire state in shaded
    // views (grp_merge_set_flag (on, 0, solid)).
    void (*merge_set_wire)(SolidRecord* solid, int on);
    // After solids were deleted: a merged group that is on and has no live
    // member left is switched off.
    void (*merge_after_delete)();
    void (*sync_copies)(SolidRecord* solid);
    void (*rounding_invalidate)(SolidRecord* solid);
    // The rounding features: the edit of a picked feature body (its size
    // dialog; null beeps), the invalidation of the features that refer to
    // a part (mode 0) or the marking of those whose parts are selected
    // (mode 1), a moved feature body's cache following it, and the point
    // where a line meets a plane (-1 when the line runs along it).
    void (*fillet_edit)(SolidRecord* tool);
    void (*fillet_invalidate_refs)(int record_undo, int mode, SolidRecord* part);
    void (*fillet_transform)(SolidRecord* tool, const Transform3D* xf);
    int (*fillet_line_plane)(Point3D* out, const Plane3D* plane, const Point3D* p, double dx, double dy,
                             double dz);
    // The memberships the undo journal swaps (kinds 11 copy group, 12
    // part-library variant, 13 link group): with apply 0 the current one
    // (kind 12: the given alternative) for a new entry; with apply 1 the
    // solid takes the recorded one and the previous one is returned.
    void* (*membership)(int kind, SolidRecord* solid, void* recorded, int apply);
    // The 3D operations' share of a drawing's 3D state (groups and the
    // interference sets and results): saved into a new record (direction
    // 0, the record returned) or restored from one (1, the record kept);
    // freed; dropped from the live state (the model forgotten).
    void* (*ops_context)(void* record, int direction);
    void (*ops_context_free)(void* record);
    void (*ops_forget)();
    // The groups of the model counted by kind bit: named (1), identical
    // copies (2), merged (0x10), links (4), part definitions (8), in this
    // order into counts.
    void (*group_counts)(int32_t counts[5]);
    // The keys the solid selection offers: bit 0x1 when a named group has a
    // member that is not excluded, 0x2 when a stand-alone solid or a
    // combination root carries attributes.
    int (*named_or_attr)();
    // The group choice of the solid selection: the user chooses a named
    // group; its live members that are not hidden get pick_flags 0x20 (and
    // the later parts of a solid with variants); 1 with the group's member
    // flags, 0 when none was chosen (the step-back and break flags as the
    // dialog left them).
    int (*choose_group)(int* member_flags);
    // In place of dlg_message: text, mode (0 box, 1 prompt line).
    void (*message)(const char* text, int mode);
    // In place of scr_mark_plus and scr_mark_delete.
    void (*mark_plus)(int id, double x, double y);
    void (*mark_delete)(int id);
    // Point input in the drawing plane under the prompt text; with rubber a
    // rubber-band line runs from (rx, ry).  Returns SOL_INPUT_POINT with the
    // point, SOL_INPUT_BACK for the step-back key, SOL_INPUT_BREAK for Esc
    // (the go-on flag cleared).  Null: SOL_INPUT_BREAK.
    int (*point_input)(const char* prompt, int rubber, double rx, double ry, double* x, double* y);
    // The 3D inputs: a copy of a solid or combination root (bool_copy_solid
    // with its two modes; null: none made); the branch of a part marked
    // with pick_flags 0x10 (bool_mark_subtree, exclusive: without the
    // operands linked to the part itself); null marks the part alone.
    SolidRecord* (*copy_solid)(SolidRecord* solid, int mode1, int mode2);
    // Automatic backups wait while this flag of the drawing files is set
    // (file_backup_suspend); null: there are none to hold.
    int32_t* backup_suspend;
    void (*mark_subtree)(SolidRecord* part, int exclusive);
    // A solid placed on another one is combined with it at the end of the
    // placement: bool_combine_pair ({target, tool, kind}), 0 or -1 after
    // its own message.  Null: the solid stays beside the other one.
    int (*combine)(SolidRecord* target, SolidRecord* tool, int kind);
    // grp_refuse_if_merged (solid, 0): 1, after its message, when the solid
    // may not be changed because a merged group that is on holds it.
    int (*refuse_if_merged)(SolidRecord* solid);
    // grp_expand_selection: a selection that takes the whole of an
    // identical copy takes the same parts of the group's other copies.
    void (*expand_selection)();
    // The delete command's cut of selected parts out of their combinations
    // (bool_delete_parts): 1 when some combination stays whole because it
    // cannot be evaluated without them; *note_copies as it says there.
    int (*delete_parts)(int* note_copies);
    // grp_merge_mark: a picked merged result selects its group's result
    // and the members' counterparts (the colour command colours them all).
    void (*merge_mark)(SolidRecord* solid);
    // Parts of one combination that move without the rest of it are shown
    // by copies: the count given parts (of one chain) copied into copies,
    // in their order, as a combination of their own trimmed to the links
    // among them and evaluated (copies that cannot be evaluated together
    // stand alone); the move removes them again.  A copy that could not be
    // made is null.  0; -3 when a copy's root, -4 when an operand of a copy
    // is not among the parts (a damaged tree): no copy is left.  Null:
    // parts cannot move alone.
    int (*parts_stand_in)(SolidRecord* const* parts, int count, SolidRecord** copies);
};
extern SolHost sol_host;

// The attribute operations through sol_host (nothing, and 0, when unset).
void sol_attr_copy(SolidRecord* target, SolidRecord* source);
int sol_attr_has_star_n(SolidRecord* solid);
// Shows message number of the catalogue (dlg_message, or sol_host.message).
void sol_message(int number, int mode);
// A '+' marker at a point of the drawing and its removal.
void sol_mark_plus(int id, double x, double y);
void sol_mark_delete(int id);
