// Command, control-key and function-key tables, loaded once at start-up
// from "commands.*", "ctrlk.*" and "fkeys.*" of the current language.
//
// Owns cmd_table, cmd_ctrl_keys, cmd_fkeys and the start-up notices.
// Promises: after con_load_commands the command table holds at least one
// record (the program ends otherwise), names are lower case, 1 to 10
// characters; the key tables hold at most one binding per key code and are
// never changed afterwards.  A notice slot that is not empty holds a text
// for the user that the user-interface start-up shows once.
#pragma once
#include <cstdint>

// One line of the command file; the record's position in cmd_table is the
// command number of the dispatcher, the number field its help topic.
struct CommandRecord {
    int32_t number;         // -1 and up
    uint8_t kind;           // 1 any view, 2 the 2D view, 3 the 3D view
    uint8_t undo;           // 1: opens a 2D undo step first
    uint8_t switch_policy;  // 0 no drawing switch, 1 after it, 2 free
    uint8_t nested;         // bit 1 refused in the nested loop, 2 ends it
    int32_t level;          // automatic level, 0 none
    int32_t escfirst;       // not 0: runs escape-first from keys and "_"
    char name[12];          // 1 to 10 characters, lower case
};
static_assert(sizeof(CommandRecord) == 28, "CommandRecord is 28 bytes");

// A key and the command text it runs.
struct KeyBinding {
    uint8_t code;           // Ctrl+A..Z 1..26, F1..F10 187..196, Shift 212..221
    char command[15];       // one word of at most 14 characters, zero-filled
};
static_assert(sizeof(KeyBinding) == 16, "KeyBinding is 16 bytes");

enum {
    CMD_NAME_MAX = 10,
    KEY_COMMAND_MAX = 14,
    CON_NOTICE_COUNT = 8,
    CON_NOTICE_SIZE = 160,
    CON_NOTICE_CTRL_KEYS = 2,   // slot of the Ctrl-key file
    CON_NOTICE_FKEYS = 3,       // slot of the function-key file
};

extern CommandRecord* cmd_table;
extern int32_t cmd_count;
extern KeyBinding* cmd_ctrl_keys;
extern int32_t cmd_ctrl_key_count;
extern KeyBinding* cmd_fkeys;
extern int32_t cmd_fkey_count;
extern char sys_start_notices[CON_NOTICE_COUNT][CON_NOTICE_SIZE];

// Results of con_read_command_file.
enum {
    CON_CMD_OK = 0,
    CON_CMD_NO_FILE = -1,
    CON_CMD_BAD_LINE = 1,   // *bad_line holds the line number
    CON_CMD_EMPTY = 2,
};

// Reads a command file into a new table (*table, *count; freed on failure).
int con_read_command_file(const char* path, CommandRecord** table, int32_t* count,
                          int32_t* bad_line);

// Reads a key file (fkeys 0: Ctrl-key file, 1: function-key file) into a new
// table; faulty lines are logged and skipped.  -1 when the file does not
// open (table empty), 1 when some line was faulty, else 0.
int con_read_key_file(const char* path, int fkeys, KeyBinding** table, int32_t* count);

// The language file of pattern in the current language, the English one
// when that cannot be read, located with mode.  out holds 180 bytes.
void con_locate_lang_file(const char* pattern, int mode, char* out);

// Loads the three files; a missing or faulty command file ends the program.
void con_load_commands();
