// Installation, configuration and data directories, and the paths file
// "paths.con".
//
// Owns every directory text of the program and the file modes of paths.con.
// Promises:
//  - a directory text is a prefix: it ends with '\' or is empty (the current
//    directory), so a path is the directory followed directly by the name;
//  - no text here, nor any path built from them, is longer than 179
//    characters: what would be longer is refused (left empty) and logged,
//    never cut;
//  - sys_bin_dir and sys_lib_dir are set once at start-up (sys_find_install);
//    the data directories by con_read_paths, at start-up and after the paths
//    editor saved; the configuration directory exists (or is the current
//    directory) before any configuration file is located.
#pragma once

enum { SYS_DIR_SIZE = 180 };   // a directory or path text and its NUL

extern char sys_bin_dir[SYS_DIR_SIZE];     // installation + "\bin\", empty when unknown
extern char sys_lib_dir[SYS_DIR_SIZE];     // installation + "\lib\", empty when unknown
extern const char con_cfg_subdir[];        // "cfg": shipped default ".con" files under lib
extern char sys_config_dir[SYS_DIR_SIZE];  // user configuration directory
extern char sys_cur_dir_mark[3];           // ".\": the current directory
extern char sys_dir_sep[2];                // "\"
extern int sys_config_status;              // 0 fine, 1 created, -1 not creatable
extern char con_path_buf[SYS_DIR_SIZE];    // shared con_locate_file result of the readers

// The directories of paths.con, lines 1 to 27 and 39 to 42 (line 41 is
// sys_config_dir above).
extern char sys_drawing_dir[SYS_DIR_SIZE], sys_drawing_dir1[SYS_DIR_SIZE], sys_drawing_dir2[SYS_DIR_SIZE];
extern char sys_block_dir[SYS_DIR_SIZE], sys_block_dir1[SYS_DIR_SIZE], sys_block_dir2[SYS_DIR_SIZE];
extern char sys_symbol_dir[SYS_DIR_SIZE], sys_symbol_dir1[SYS_DIR_SIZE], sys_symbol_dir2[SYS_DIR_SIZE];
extern char sys_part_dir[SYS_DIR_SIZE], sys_part_dir1[SYS_DIR_SIZE], sys_part_dir2[SYS_DIR_SIZE];
extern char sys_help_dir[SYS_DIR_SIZE];
extern char sys_plot_dir[SYS_DIR_SIZE], sys_prn_dir[SYS_DIR_SIZE], sys_las_dir[SYS_DIR_SIZE];
extern char sys_icon_dir[SYS_DIR_SIZE];
extern char sys_macro_dir[SYS_DIR_SIZE], sys_macro_dir1[SYS_DIR_SIZE];
extern char sys_panel_dir1[SYS_DIR_SIZE], sys_panel_dir2[SYS_DIR_SIZE];
extern char sys_panel_block_dir1[SYS_DIR_SIZE], sys_panel_block_dir2[SYS_DIR_SIZE];
extern char sys_panel_symbol_dir1[SYS_DIR_SIZE], sys_panel_symbol_dir2[SYS_DIR_SIZE];
extern char sys_panel_part_dir1[SYS_DIR_SIZE], sys_panel_part_dir2[SYS_DIR_SIZE];
extern char sys_data_dir[SYS_DIR_SIZE];
extern char sys_backup_dir[SYS_DIR_SIZE];
extern char sys_catalogue_dir[SYS_DIR_SIZE];

// File modes of paths.con, lines 28 to 38.
extern int sys_drawing_mode, sys_drawing_mode1, sys_drawing_mode2;
extern int sys_block_mode, sys_block_mode1, sys_block_mode2;
extern int sys_symbol_mode, sys_symbol_mode1, sys_symbol_mode2;
extern int sys_spare_mode1, sys_spare_mode2;

// Sets sys_bin_dir and sys_lib_dir from the registry; both stay empty (the
// current directory) when the installation is unknown or unreadable.
int sys_find_install();

// Installation path from the registry into out (100 bytes).  1 when found,
// else 0 with out empty and a line in the error log.
int win_reg_install_path(char* out);

// sys_bin_dir + name + ".exe" and 1 when that file exists, else 0 with out
// empty: a program missing from the installation is never looked for
// elsewhere.  out holds 100 bytes.
int sys_program_path(const char* name, char* out);

// sys_config_dir + name in one static buffer, overwritten by the next call;
// empty when the path would be too long.
const char* con_user_path(const char* name);

// Where to read the configuration file name from (mode 0, 1, 2, 3 or 5), with
// the first-run copy of a shipped default where the mode says so.  out holds
// SYS_DIR_SIZE bytes; a path that would be too long gives an empty text (the
// caller's open fails and it keeps its built-in values).  Other modes leave
// out untouched.
void con_locate_file(const char* name, char* out, int mode);

// Reads "paths.con" and sets the directories; flag 1 also takes the file
// modes (start-up), flag 0 leaves them.
void con_read_paths(int flag);

// Resolves a paths.con directory in place: "*" gives empty, a leading '?'
// (and one '\' after it) is replaced by the base directory (0 none, 1 bin,
// 2 lib).  0, or -1 when the result would be too long (path then empty).
int con_expand_path(char* path, int base);

// Direction 0: the file mode of the permission word in text: 384 (octal
// 0600) for each of the six words of paths.con, and 384 too for any other
// text (the reader of paths.con logs those).  Direction 1: writes the word
// for mode into text (11 bytes) and returns 0.
int con_perm_mode(char* text, int direction, int mode);

// Copies dir into out: ".\" gives empty, otherwise a trailing '\' is removed
// when dir is longer than one character.
void sys_dir_strip(char* out, const char* dir);

// 0 for the current directory (empty) or a usable directory, 1 when it does
// not exist, 2 when access (0 existence, 4 read) is refused.  out receives
// the stripped directory (SYS_DIR_SIZE bytes).
int sys_dir_status(char* out, const char* dir, int access);

// Creates each missing directory of the NUL-separated list (count texts) and
// clears the read-only attribute of each; the ones where this failed come
// back as a new list (*out_list allocated, null when *out_count is 0).
void sys_make_dir(int count, const char* list, int* out_count, char** out_list);

// The two lists of the directory check (modes 1 and 2): the directories to
// create (missing) and the ones to report (the program cannot create them),
// each NUL-separated with duplicates dropped.  Freed with sys_dir_lists_free.
struct DirCheckLists {
    int create_count;
    int create_size;       // bytes used in create_list
    char* create_list;
    int report_count;
    int report_size;
    char* report_list;
};
void sys_dir_check_lists(int mode, DirCheckLists* out);
void sys_dir_lists_free(DirCheckLists* lists);

// The two dialogs of the directory check, filled by the user interface.
// check shows the lists and the configuration directory's state and
// returns 1 when the first button (create, or OK) was pressed; failed lists
// the directories that could not be created.  While null, the check is
// logged and answered with no button, so nothing is created unasked.
struct SysDirDialogs {
    int (*check)(const DirCheckLists* lists, int mode);
    void (*failed)(int count, const char* list);
};
extern SysDirDialogs sys_dir_dialogs;

// Mode 0 (start-up): makes sure the configuration directory exists.  Modes 1
// (after the paths editor) and 2 (start of the command loop): checks all
// directories and lets the user create the missing ones.  Result 1.
int sys_check_dirs(int mode);
