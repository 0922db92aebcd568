// Several open drawings.  All drawing code works on one set of globals, the
// current drawing; a slot record keeps the 2D globals of an open drawing
// that is not current (its entity and undo lists, undo counters, levels,
// parameter groups, views, construction lines and settings).  Switching
// copies the globals into the current slot and the target slot back.
//
// Owns drw_slots, drw_slot_current, drw_slot_last, drw_slot_pending,
// drw_prev_name, drw_file_name and cmd_switch_mode (the executor sets it;
// the deferred switch and command 229 read it).
// Promises: while one drawing is open no slot record exists and
// drw_slot_last is 0; an index outside 0..drw_slot_last makes a switch or
// close do nothing; slots are told apart by index, never by name.
// Calls up into the drawing files, the 3D view, the window title and the
// list dialog go through drw_slot_host; a null member does nothing (a null
// list chooser chooses nothing).
#pragma once
#include <cstdint>

#include "model2d/lev_table.h"
#include "model2d/view_map.h"

struct EntityNode;
struct ParamGroup;

enum { DRW_NAME_SIZE = 256, DRW_SLOT_MAX = 32 };

// The saved context of one drawing.  file_name and modified come first:
// the command loop reads them of every slot that is not current.
struct DrawingSlot {
    char file_name[DRW_NAME_SIZE];
    int32_t modified;
    int32_t undo_moves, undo_step, undo_pos, redo_count;
    EntityNode *list_head, *list_tail, *undo_head, *undo_tail;
    double cons_vert[100], cons_horz[100], cons_ang1[30], cons_ang2[30];
    int32_t cons_counts[4];
    double settings[DRW_VALUE_COUNT];
    int32_t header[DRW_HEADER_COUNT];
    ViewWindow memories[9];
    ViewWindow zoom_rect, zoom_prev, zoom_req, zoom_copy;
    int32_t cv_corners[4];
    double extents[4];
    ViewWindow canvas, canvas_old;
    double max_ratio, px_size, pick_size, px_per_cv_x, px_per_cv_y;
    int32_t canvas_w, canvas_h, cv_step_x, cv_step_y;
    int16_t cv_org[2];
    ParamGroup* group_table;
    int32_t group_count, group_capacity;
    int32_t pen_colour, pen_linetype;   // the pen of the view context (scopes 0 and 2)
    LevelEntry levels[LEV_TABLE_ROOM];
};

struct DrwSlotHost {
    void (*autosave)(const char* name);   // backup copies and backup.con
    void (*save_as)(int mode);            // 2: the drawing that is left, before a switch
    void (*warn_duplicate_names)();
    void (*set_title)(const char* name);
    // The 3D globals of a drawing beside its slot: the size of a context
    // record, saving (0) or restoring (1) them, emptying the 3D model (with
    // a fresh undo list when new_undo is 1) and whether the 3D view is shown.
    int (*context_3d_size)();
    void (*context_3d)(void* record, int direction);
    void (*model_3d_reset)(int new_undo);
    int (*view_3d_shown)();
    void (*context_3d_free)(void* record);  // frees a context record with what it owns
    void (*leave_3d)();                   // leaves the 3D view, the requested window applied
    void (*switch_view)(int kind);        // the view kind follows the new drawing
    void (*reset_caches)();               // every pixel cache dropped
    void (*redraw)(int rebuild);          // 0 the view redrawn, 1 rebuilt after leaving 3D
    void (*settings_for_units)();         // dimension, text and tolerance settings, paper lengths
    // The assembly handling of a switch: before leaving and after arriving
    // (units_equal 0 when the drawing switched to has other units).
    void (*links_leave)();
    void (*links_arrive)(int units_equal);
    int (*pick_from_list)(int title, const char* const* lines, int count);   // index, -1 none
    void (*beep)();
    void (*end_input)();                  // sys_go_on 0, inp_break 1
};
extern DrwSlotHost drw_slot_host;

extern char drw_file_name[DRW_NAME_SIZE];
extern char drw_prev_name[DRW_NAME_SIZE];
extern DrawingSlot* drw_slots[DRW_SLOT_MAX];
extern void* drw_slot_contexts[DRW_SLOT_MAX];   // the 3D context beside each slot
extern int drw_slot_current, drw_slot_last;     // last is 0 while one drawing is open
extern int drw_slot_pending;                    // the switch at the end of the command, -1 none
// -8 the running command refuses a switch, -1 switch after the command,
// 256 its point input accepts a switch, 2 a switch was made during it.
extern int cmd_switch_mode;
enum { CMD_SWITCH_ACCEPTED = 256 };

// The size of a record for drw_slot_save_restore.
extern const int drw_slot_record_size;
// Direction 0 saves the globals into the record, 1 restores them.  Scope 1
// includes the level table; scope 2 leaves out the undo counters and the
// entity and undo lists.  Restoring sets the settings for the drawing's
// units.
void drw_slot_save_restore(void* record, int direction, int scope);

// 0 or 8: a new slot for a drawing about to be loaded (the new drawing is
// empty and current); 1: switch to slot; 2 or 4: close the current drawing
// and make slot current (4 without redrawing).
void drw_slot_op(int operation, int slot, int leave_3d);
// Only the entity and undo lists are switched, for storing entities into
// another open drawing; the caller switches back the same way.
void drw_slot_switch_lists(int slot);
// Another drawing than the current one; with nothing chosen: beep, input
// ended, 0.
int drw_choose_slot();
// Every open drawing, the current one marked ">": the chosen index, -1 none.
int drw_list_slots();
// The line of a slot in the lists: three marker characters and its name.
void drw_slot_line(char* out, int size, int slot);
void drw_switch_cmd();       // command 229
void drw_switch_pending();   // after every command
