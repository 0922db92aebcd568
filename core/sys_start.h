// Program entry and start-up sequence of quorlin, and the one way any module
// ends the program on an unrecoverable error.
//
// Owns the version values, the command-line results and the error log.
// Promises: the error log ("errors" in the current directory) is open before
// the installation is looked up or any configuration file is read, and every
// log line of every module goes to it; the start-up runs once, in a fixed
// order, on the program's only thread.
#pragma once
#include <cstdint>
#include <cstdio>

// Values set first, before anything is read.
extern char sys_version_text[8];    // banner, window title, help texts
extern int sys_version_number;      // line 28 of "system.con"
extern int sys_menu_version;        // an older "system.con" restores the menus
extern int sys_upgrade_version;     // an older "system.con" shows the upgrades text
extern int sys_build_date;          // number in the registry value name "Path %d"
extern int sys_file_mode;           // permission of every file the program creates
extern int sys_flags;               // start-up actions for the command loop: 4, 1, 2
extern int scr_native_dash;         // 1 when the system draws dashed lines itself

// Command-line results.  Each argument is at most 255 characters; the two
// that are paths at most 179.
enum { SYS_ARG_MAX = 255, SYS_PATH_MAX = 179 };
extern uint8_t opt_noblock;         // "-noblock": dissolve the first drawing's blocks
extern uint8_t opt_noasoc;          // "-noasoc": drop its bindings and its 3D part
extern uint8_t opt_nopalette;       // "-nopalette": palette mode 2
extern char sys_conf_path[SYS_PATH_MAX + 1];   // "-confpath" directory, empty when none
extern char file_open_name[SYS_PATH_MAX + 1];  // first drawing, empty when none
extern uint8_t sys_start_mode;      // 1 new drawing, 2 open file_open_name
extern int sys_argc;
extern char** sys_argv;
extern FILE* sys_error_log;         // standard error reopened onto "errors"; null when
                                    // the log could not be created (or before it is)
extern int sys_lang;                // language number from "lang.con"

// The Win32 entry point: splits the command text (what follows the program's
// own name) into the argument vector and runs sys_main.  Blanks split words,
// each blank on its own (two blanks make an empty word); blanks inside double
// quotes do not, and the quotes themselves are dropped, with backslashes
// before a quote read as Windows programs read them.
[[noreturn]] void win_entry(struct HINSTANCE__* instance, struct HINSTANCE__* prev_instance,
                            const char* cmd_text, int show);

// The program's instance handle, kept by win_entry for the window layer's
// cursor, icon and class resources.
extern struct HINSTANCE__* win_instance;

// The argument vector of a command text as win_entry builds it: element 0 is
// "Quorlin", element *argc is null.  The vector and its words are allocated.
char** sys_split_command(const char* cmd_text, int* argc);

// The start-up steps that belong to the layers above the core: the program
// fills this record before it calls win_entry.  A step left null is skipped,
// but for run: without it the start-up ends at the command loop.
struct SysStartSteps {
    void (*reset_events)();   // first of all: the windowing layer's event ring
    void (*init_3d)();        // step 2: the 3D record sizes and an empty 3D model
    void (*clear_drawing)();  // step 11: the current drawing's name
    void (*clear_input)();    // step 14: the input flags, open request and switch flags
    void (*clear_model)();    // steps 14 and 19: the entity and undo lists
    void (*load_fonts)();     // step 19: the default stroke font (its absence ends the program)
    void (*clear_selection)();// step 19: no entity selected
    void (*start_screen)();   // step 20: the main window and the user interface
    void (*run)();            // step 21: the command loop; returns when the program ends
};
extern SysStartSteps sys_start_steps;

// Runs the start-up sequence and then the program; never returns.
[[noreturn]] void sys_main(int argc, char** argv);

// Takes the command-line options (start-up step 6): sets the option flags,
// sys_conf_path, file_open_name and sys_start_mode; ends the program through
// sys_usage for "-help", a "-confpath" without a directory, an unknown option
// or an argument that is too long.
void sys_take_options(int argc, char** argv);

// 1 on Windows NT, 0 on Windows 95/98; refuses Win32s with the fatal box.
int win_version_is_nt();

// Prints the usage text on standard output and ends with exit code 0; with
// flag 1 the line "unknown argument <text>" comes first.
[[noreturn]] void sys_usage(int flag, const char* text);

// Ends the program.  The text goes to the error log for every kind.  Kinds 0
// to 3 (low byte) then show it in the error box and end with exit code 1;
// kinds 4 to 255 end without a box, with the kind as the exit code.
[[noreturn]] void sys_fatal_exit(const char* text, int kind);

// Ends the program as sys_fatal_exit with the catalogue's text of a
// message; the fallback stands in where the catalogue has no text (not yet
// loaded).
[[noreturn]] void sys_fatal_message(int message, const char* fallback, int kind);

// Ends the program on memory that cannot be had (message 3429).
[[noreturn]] void sys_out_of_memory();

// Language number of "lang.con" (start-up step 13): 0 when the file does not
// open, its first value word when that is 0..2, otherwise 1.
int sys_read_lang();

// Where the start-up stops while the rest of the program is being built: the
// line "start-up stopped before <stage>: not built yet" goes to the error log
// and the program ends with exit code 0.
[[noreturn]] void sys_startup_stop_here(const char* stage);

// printf-style line to the error log; nothing when there is no log.
void sys_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
