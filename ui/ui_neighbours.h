// Settings, tables and services of other modules that the user interface
// reads or calls.  Until their owners define them, ui_neighbours.cpp holds
// stand-ins with the start-up values, so that the screen comes up and takes
// input on its own; a stand-in is removed when its owner defines the name.
#pragma once
#include <cstdint>

#include "core/con_menus.h"
#include "core/con_tables.h"
#include "core/layout_files.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"

struct XEventRec;

extern int win_coord_mode;            // readout of the status panel: 1 absolute, 2 relative, 3 polar

// Command loop, interactive input and macros.
extern uint8_t inp_break, inp_back, inp_pending_key, inp_key_ready, inp_interrupted;
extern uint8_t inp_enter_ends, inp_drag_input, inp_point_active, inp_measuring;
extern int inp_context;
extern int inp_track_flags;
enum { CMD_PENDING_SIZE = 256 };
extern char cmd_pending_text[CMD_PENDING_SIZE];
extern uint8_t cmd_startup_interrupted, cmd_imenu_reloaded;
extern int cmd_nested;
extern int mac_playing, mac_recording;
// Runs the command bound to a function key (or the pending menu text for
// 186) while an input waits; the stand-in runs nothing.  Returns 0.
int cmd_run_hot_key(int code);
// The quit command (window closed by its frame); the stand-in clears sys_go_on.
void cmd_quit_or_close(int mode);
// Waits through evt_get_input mode 1 and returns the low byte of the key.
int inp_wait_key();
// Key symbol of a key event -> the program's key code (0 for none).
int inp_translate_key(const XEventRec* event, int release, int state);
// 1 for 32..126 and the national letters 128..185.
int inp_is_text_key(int code);
// A message box, file dialog or panel is open while a macro is recorded:
// hot keys are refused.
extern uint8_t inp_dialog_open;
// Runs a function key's command in the middle of an input (cmd_run_hot_key).
int inp_run_hot_key(int code);

// Drawing model, drafting and 3D view values.
extern uint8_t drw_modified;
extern uint8_t scr_clear_suppressed;
extern double ed_last_x, ed_last_y, ed_last_radius;
extern int v3d_active;
extern uint8_t asoc_state_flags;      // parameter-group code active: first key replaces
extern double inp_pointer_world[2];   // world position of the pointer
extern double view_user_origin[2];

// The drawing context around previews and canvases: the stand-ins save the
// view and pen values of the 2D display (the whole drawing slot comes with
// the drawing slots); direction 0 saves into the record, 1 restores.
extern const int drw_slot_record_size;
void drw_slot_save_restore(void* record, int direction, int scope);
struct XDrawableRec;
struct DrwScreenSlot {
    int32_t px_w, px_h;
    double aspect, aspect_inv;
    XDrawableRec* drawing_window;
    XDrawableRec* cur_drawable;
};
void drw_slot_screen(DrwScreenSlot* record, int direction);

// The level table: colour and line type of each level (list rows of levels).
struct LevelEntry {
    char name[20];
    int16_t colour;
    int16_t line_type;
    int16_t number;
};
extern LevelEntry* lev_table;
