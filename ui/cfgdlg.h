// The settings commands of quorlin: the data directories of "paths.con"
// and the check of the directories at the start of the command loop, the
// small settings of "system.con" (mouse buttons, constrained input, name
// case, beep, backups, timing, catalogue listing, selection window, load
// notice), the key learning of "kbdcodes.con", the window layout of
// "windows.con", the screen fonts of "wfontdef.con", the line ends of the
// drawing, the dimension style of "dwformat.con" and the restore of the
// installation's menu files.
//
// Owns the hook record cfgdlg_host.  Promises: every dialog works on copies
// and stores nothing unless it is left with OK; a settings file is always
// rewritten whole; a stored value outside its range shows, and is stored
// again, as the dialog's replacement; a file that cannot be created is
// reported with message 43 and its path logged, and changes nothing in
// memory but what the command says.
#pragma once
#include <cstdint>

// What these dialogs reach of the layers above: the line-end shape chooser
// of the levels, the dimension module's end shape, the saved millimetre copy
// of the dimension settings and the check of the backup directory.  The
// program fills it; a null member does nothing (a missing chooser keeps the
// shape shown).
struct CfgDlgHost {
    int (*choose_end_shape)();          // 1..5; sys_go_on 0 when left with Back or Cancel
    void (*set_dim_end_shape)(int shape);
    void (*dim_settings_units)(int mode);
    void (*backup_dir_check)();         // may set file_backup_interval to 0
    int (*choose_colour)();             // 1..9; sys_go_on 0 when left with Back or Cancel
};
extern CfgDlgHost cfgdlg_host;

// Fills the directory check dialogs of the core (sys_check_dirs modes 1
// and 2) with the dialogs below.
void cfgdlg_connect();

// Directories: command 111, its list dialog (1 when "paths.con" was
// written) and the dialog of one directory (kind 0..9, 13..28; dir holds
// 180 bytes).
void cfgdlg_paths_cmd();
int cfgdlg_paths_editor();
void cfgdlg_edit_dir(int kind, char* dir, int* mode);
// The directory check of the command loop's start (mode 2) and of the
// editor (1): 1 when the first button was pressed.  The list of the
// directories that could not be created.
struct DirCheckLists;
int cfgdlg_dir_check_dialog(const DirCheckLists* lists, int mode);
void cfgdlg_dir_fail_dialog(int count, const char* list);

// Small settings of "system.con": commands 140, 162, 164, 112, 113, 310, 293.
void cfgdlg_mouse_buttons();
void cfgdlg_constraint_input();
void cfgdlg_name_case();
void cfgdlg_beep();
void cfgdlg_backup_interval();
int cfgdlg_show_key_codes();
void cfgdlg_timing();

// Commands 253, 292, 364 and their files.
enum { CFG_KEY_SLOTS = 58 };
extern const char* const cfgdlg_key_names[CFG_KEY_SLOTS];
int cfgdlg_learn_keys();
void cfgdlg_windows_layout();
int cfgdlg_screen_fonts();
// The writers: 0, or -1 when the file cannot be created (message 43).
int cfgdlg_write_kbdcodes(const int32_t* slots);
int cfgdlg_write_windows(const int32_t* values);   // the thirteen lines
int cfgdlg_write_wfontdef(const int* values);      // the eight settings

// Line ends and the dimension style.  The drawing's line-end code is
// drw_header word 21; its sizes are drw_line_end_size1 and 2 (stored
// divided by the drawing's scale).
enum { DRW_HDR_LINE_END = 21, DRW_HDR_DIM_STYLE = 24 };
// global 1: the drawing's settings (code and sizes unused, may be null);
// 0: a line command's code and sizes (multiplied by the scale), which also
// become the drawing's.
void cfgdlg_line_style(int16_t* code, double* sizes, int global);
void cfgdlg_dimension_style();

// Commands 295, 375, 423, 365.
void cfgdlg_catalogue_view();
void cfgdlg_window_direction();
void cfgdlg_direction_modes(int32_t* modes);
void cfgdlg_load_notice();
void cfgdlg_restore_menus(int32_t caller);
