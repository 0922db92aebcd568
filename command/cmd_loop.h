// The command loop of quorlin: the one place where the program waits for a
// command (cmd_main_loop), the nested loop a command may open, hot keys in
// the middle of an input (cmd_run_hot_key), the executor that applies a
// command record's policies (cmd_execute), the dispatcher, the small flag
// commands and the quit and close command.
//
// Owns the texts and flags below.  Promises: the loop never returns and no
// failure leaves it; the program ends only in cmd_quit_or_close (exit code
// 0, after "dwformat.con" and "system.con" are written) or by a fatal exit.
// cmd_current, cmd_switch_mode and cur_drawable are restored after every
// command, so a hot-key command leaves the interrupted command's values.
// Every command number 0..445 reaches the function the program's dispatch
// table names; a function not built yet says so on the prompt line.
#pragma once
#include <cstdint>

enum {
    CMD_TEXT_MAX = 77,        // characters of a typed command text
    CMD_TEXT_SIZE = 256,      // buffers that also take menu and macro texts
    CMD_NAME_SIZE = 12,
    CMD_NUMBER_COUNT = 446,   // command numbers 0..445 of the dispatch table
    CMD_HELP = 210, CMD_HELP_COMMAND = 222, CMD_HELP_INPUT = 223,
    CMD_SWITCH2 = 220, CMD_SWITCH = 221, CMD_REDO = 234, CMD_UNDO = 235,
    CMD_DRAWINGS = 229,       // the drawing switch
    CMD_SOLID_EDIT = 285,     // its name pre-fills the nested loop of mode 1
    CMD_PENDING_MENU_TEXT = 64,  // inp_pending_key: run cmd_menu_text next
};

extern char cmd_last_text[CMD_TEXT_SIZE];   // last text that ran: Enter repeats it
extern char cmd_menu_text[CMD_TEXT_SIZE];   // runs at pending key 64 (escape-first)
extern char cmd_last_name[CMD_NAME_SIZE];   // name of the last dispatched command
extern int cmd_current;                     // help topic of the running command
extern uint8_t cmd_open_request;            // a file list asks to open a drawing: 1 or 2
extern uint8_t cmd_hot_running;             // a hot-key command runs
extern uint8_t cmd_hot_help_running;        // ... and it is one of the help commands
extern uint8_t cmd_unknown_seen;            // a word that is no command was typed

// The services of the layers above the command loop, filled by the program
// before the loop starts.  A null member does nothing (recover_backups then
// answers 1; save_as leaves the drawing unsaved and clears sys_go_on).
struct CmdHost {
    void (*run)(int number);                               // the dispatch table, 0..445
    void (*file_open)(int mode);                           // file_open_cmd
    int (*recover_backups)(int mode, const char* name);    // file_recover_backups
    void (*autosave)(const char* name);                    // file_autosave
    void (*save_as)(int mode);                             // file_save_as
    void (*warn_duplicate_names)();                        // file_warn_duplicate_names
    void (*switch_view)(int kind, int flag_a, int flag_b); // v3d_switch_view
    char* file_name_buf;                                   // the open and save name, 256 bytes
};
extern CmdHost cmd_host;

// The loop: its start (directories, start-up actions, the first drawing)
// and one pass each; cmd_main_loop runs the start and then passes for ever.
[[noreturn]] void cmd_main_loop();
void cmd_main_loop_start();
void cmd_main_loop_pass();
// Runs commands until one whose record ends the nested loop is entered;
// returns 1.  Mode 1 is the profile edit of a solid.
int cmd_nested_loop(int mode);
// Runs the command bound to a hot-key code (186: the pending "_" text; a
// control key: its binding) in the middle of an input; returns 0.
int cmd_run_hot_key(int code);
// 1 when the control key's binding is the drawing switch, which a point
// input that accepts a switch of drawings runs as a hot key.
int cmd_ctrl_key_switches_drawing(int code);

// Runs one command text (index -1: looked up by name with its prefixes; 0
// and up: that command, the text passed on as it is).  hot 1: from a hot key
// or a macro's command record.  The result of cmd_dispatch; 0 when nothing
// ran or for a prefixed command; 1 when the view check refused it.
int cmd_execute(const char* text, int index, int hot);
// Command number of a name (folded to lower case in place), or -1.
int cmd_find(char* text);
// 0 refused (message shown), 1 go on, 2 end the nested loop.
int v3d_check_cmd_view(int number, int refuse, int in_3d);
// Runs command number with its fixed arguments: 1 when it counts as done,
// 0 for undo and redo and for a word that is neither command nor keyword.
int cmd_dispatch(int number, char* text);
int cmd_unknown_word(const char* text);

// The flag commands: end the running input like Esc; the two switches.
void cmd_break();
void cmd_input_switch();
void cmd_input_switch2();
// 0: quit the program; 1: close the current drawing (the program ends with
// the last one).  Returns, with sys_go_on clear, when the user cancelled.
void cmd_quit_or_close(uint8_t close);
// The system asks whether the session may end: quit, and when the user
// cancels leave inp_break and inp_back clear.
void cmd_session_end();
// Connects the inputs of the user interface to the loop: their hot keys and
// the closing of the main window, and the system's end of the session.
void cmd_connect_input();

// A command function that is not built yet.  Run by the dispatcher it shows
// "<command name>: not built yet" on the prompt line (once per command) and
// logs it; elsewhere it only logs "<function>: not built yet".  The call is
// kept, the function name and its arguments written with format, in
// cmd_not_built_call.
void cmd_not_built(const char* function, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Shows and logs "<what>: not built yet" wherever it runs (and keeps call,
// or what, in cmd_not_built_call).
void cmd_not_built_show(const char* what, const char* call = nullptr);
extern char cmd_not_built_call[128];
