// Layout and key files read by the user-interface start-up: "patch.con",
// "windows.con", "kbdcodes.con", and the list of floating icon panels
// "flicons.con".
//
// Owns the window-layout values, the patch bits and the two key tables.
// Promises: after each reader every value lies in its accepted range; a
// missing or short "windows.con" leaves a working layout (palette mode 2).
#pragma once
#include <cstdint>

extern int sys_patch_flags;
extern int win_mode;                  // -1 / -2 as stored; 2 when windows.con is missing
extern int win_margin_x, win_margin_y;
extern int win_pos_x, win_pos_y;
extern int pal_base_pixel_mode;
extern int win_keep_position;
extern int dlg_place_mode;
extern int dlg_offset_x, dlg_offset_y;
extern int win_close_protocol;
extern uint8_t icon_windows_restore;
// The palette mode windows.con gives (0..2; 2 whatever the file says, and
// for a missing or short file); the colour set-up takes it over, with 32
// system colour cells once the file was read.
extern int32_t win_palette_mode;

enum { INP_KEYS = 58, FLICONS_MAX = 255 };
extern int32_t inp_keysym_table[INP_KEYS];
extern int32_t inp_keycode_table[INP_KEYS];
extern const int32_t inp_keysym_builtin[INP_KEYS];

void con_read_patch();
void con_read_windows();
void con_read_kbdcodes();

// One floating icon panel of "flicons.con".
struct FloatingPanel {
    int32_t x, y;        // screen position of the panel window
    int32_t panel;       // panel number
    int32_t flags;       // creation flags
};

// Reads "flicons.con" (only while icon_windows_restore is 1) into out (room
// for FLICONS_MAX) and deletes the file; the number of panels to reopen, 0
// when the list is faulty.
int con_read_flicons_list(FloatingPanel* out);
// Writes the list (count 0 while icon_windows_restore is 0); -1 when the file
// cannot be written.
int con_write_flicons_list(const FloatingPanel* panels, int count);
