// Loaders of the command table and of the two key tables.
#include "core/con_tables.h"

#include <fcntl.h>
#include <io.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/win_boxes.h"
#include "core/msg_format.h"

CommandRecord* cmd_table;
int32_t cmd_count;
KeyBinding* cmd_ctrl_keys;
int32_t cmd_ctrl_key_count;
KeyBinding* cmd_fkeys;
int32_t cmd_fkey_count;
char sys_start_notices[CON_NOTICE_COUNT][CON_NOTICE_SIZE];

// A key file holds at most 26 or 20 distinct keys, so KEY_TABLE_ROOM is never outgrown and, unlike
// the command table, the key table has no growth step.
enum { CMD_TABLE_STEP = 256, KEY_TABLE_ROOM = 1024, KEY_FILE_LIMIT = 16384 };

// Seeks to the end for the length, then back to the start, so that the reading that follows begins
// at the first byte. A failed seek counts as length 0.
static long file_length(int fd)
{
    long length = _lseek(fd, 0, SEEK_END);
    _lseek(fd, 0, SEEK_SET);
    return length < 0 ? 0 : length;
}

// The reader's flags stay as the last file left them. This runs before a file, or its first read
// could return at once, and again after it, because the end of data leaves sys_go_on at 0 and
// interactive input shares that flag.
static void reader_reset()
{
    sys_go_on = 1;
    con_line_no = 0;
    con_error = 0;
}

void con_locate_lang_file(const char* pattern, int mode, char* out)
{
    char name[MSG_NAME_SIZE];
    msg_lang_file(name, pattern, 1);
    con_locate_file(name, out, mode);
    // Mode 4 asks for read permission. The second name is not tested here, so out may name a file
    // that does not open, and the caller's open has to deal with that.
    if (_access(out, 4) != 0) {
        msg_lang_file(name, pattern, 0);
        con_locate_file(name, out, mode);
    }
}

// One command line into rec, checked; prev holds the previous line's numbers
// (INT_MIN before the first line), which fields without a number repeat.
static bool parse_command(const char* line, int32_t prev[7], CommandRecord* rec)
{
    // Bounds in field order: number, kind, undo, switch_policy, nested, level, escfirst. The
    // record keeps kind to nested in one byte each, so their upper bounds must stay within 255 or
    // the casts below would cut the values.
    static const int32_t lo[7] = {-1, 1, 0, 0, 0, 0, 0};
    static const int32_t hi[7] = {INT_MAX, 3, 1, 2, 255, 255, 255};
    char name[CON_LINE_SIZE];
    int pos = 0;
    con_field_text(line, &pos, ';', name);
    int32_t v[7];
    // After a line with number 12 and kind 2, a line that gives 13 and leaves the kind blank takes
    // kind 2 again. A line with too few fields is another matter: it sets con_error and is
    // refused.
    for (int i = 0; i < 7; i++) {
        v[i] = prev[i];
        con_field_int(line, &pos, ';', &v[i]);
    }
    if (con_error)
        return false;
    size_t len = strlen(name);
    if (len == 0 || len > CMD_NAME_MAX)
        return false;
    for (int i = 0; i < 7; i++) {
        // The first line has no previous value to repeat.
        if (v[i] == INT_MIN || v[i] < lo[i] || v[i] > hi[i])
            return false;
    }
    // Kept only after the checks, so the values a later line repeats are known to be in range.
    memcpy(prev, v, sizeof v);
    *rec = CommandRecord{};
    // The record was zeroed just before and a name fills at most 10 of its 12 bytes, so it stays
    // terminated.
    for (size_t i = 0; i < len; i++)
        rec->name[i] = (name[i] >= 'A' && name[i] <= 'Z') ? (char)(name[i] + 32) : name[i];
    rec->number = v[0];
    rec->kind = (uint8_t)v[1];
    rec->undo = (uint8_t)v[2];
    rec->switch_policy = (uint8_t)v[3];
    rec->nested = (uint8_t)v[4];
    rec->level = v[5];
    rec->escfirst = v[6];
    return true;
}

int con_read_command_file(const char* path, CommandRecord** table, int32_t* count,
                          int32_t* bad_line)
{
    *table = nullptr;
    *count = 0;
    *bad_line = 0;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return CON_CMD_NO_FILE;
    int32_t capacity = CMD_TABLE_STEP;
    CommandRecord* recs = (CommandRecord*)malloc(sizeof(CommandRecord) * (size_t)capacity);
    if (!recs)
        sys_fatal_exit("*** Not swap space", 1);
    // The limit exceeds the measured length, so the file is loaded whole whatever its size.
    con_load_text(1, fd, (int32_t)file_length(fd) + 1024);
    reader_reset();
    int result = CON_CMD_OK;
    int32_t n = 0;
    int32_t prev[7] = {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    char line[CON_LINE_SIZE];
    for (;;) {
        // Mode 0 hands over the first word only, so whatever follows a blank on a command line
        // never reaches parse_command.
        con_read_line(0, fd, line);
        if (!sys_go_on)
            break;
        CommandRecord rec;
        // The line number must be taken before the reader_reset below sets it back to 0. One bad
        // line gives up the whole table.
        if (!parse_command(line, prev, &rec)) {
            *bad_line = con_line_no;
            result = CON_CMD_BAD_LINE;
            break;
        }
        if (n >= capacity) {
            capacity += CMD_TABLE_STEP;
            CommandRecord* grown = (CommandRecord*)realloc(recs, sizeof(CommandRecord) * (size_t)capacity);
            if (!grown)
                sys_fatal_exit("*** Not swap space", 1);
            recs = grown;
        }
        recs[n++] = rec;
    }
    reader_reset();
    _close(fd);
    // While an image is loaded, the next con_load_text in mode 1 would end the program, so it is
    // released on good and bad results alike.
    con_load_text(0, fd, 0);
    if (result == CON_CMD_OK && n == 0)
        result = CON_CMD_EMPTY;
    if (result != CON_CMD_OK) {
        free(recs);
        return result;
    }
    // Gives back the unused room. If that fails, recs is still valid and is handed out at its
    // larger size.
    CommandRecord* exact = (CommandRecord*)realloc(recs, sizeof(CommandRecord) * (size_t)n);
    *table = exact ? exact : recs;
    *count = n;
    return CON_CMD_OK;
}

// Key code of a key field, or -1.
static int key_code(const char* field, int fkeys)
{
    if (!fkeys) {
        char c = field[0];
        if (field[1] != 0)
            return -1;
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 1;
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 1;
        return -1;
    }
    int base;
    switch (field[0]) {
    case 'f': case 'F': base = 187; break;
    case 's': case 'S': base = 212; break;
    default: return -1;
    }
    int k = 0;
    // "F3" gives 187 + 3 - 1 = 189 and "S10" gives 212 + 10 - 1 = 221, while "F11" is refused.
    if (sscanf(field + 1, "%d", &k) != 1 || k < 1 || k > 10)
        return -1;
    return base + k - 1;
}

// The command field as a binding holds it: one word of at most 14
// characters; false when nothing is left.
static bool key_command(const char* field, char out[15])
{
    while (*field >= 1 && *field <= 32)
        field++;
    size_t len = strlen(field);
    while (len > 0 && field[len - 1] == ' ')
        len--;
    if (len == 0)
        return false;
    if (len > KEY_COMMAND_MAX)
        len = KEY_COMMAND_MAX;
    // Zeroing from the first blank or tab to the end drops a second word and keeps the array
    // zero-filled: "  zoom all" ends as "zoom" and eleven zero bytes.
    memset(out, 0, 15);
    memcpy(out, field, len);
    if (char* p = strchr(out, ' ')) memset(p, 0, (size_t)(out + 15 - p));
    if (char* p = strchr(out, '\t')) memset(p, 0, (size_t)(out + 15 - p));
    return true;
}

int con_read_key_file(const char* path, int fkeys, KeyBinding** table, int32_t* count)
{
    *table = nullptr;
    *count = 0;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -1;
    KeyBinding* keys = (KeyBinding*)malloc(sizeof(KeyBinding) * KEY_TABLE_ROOM);
    if (!keys)
        sys_fatal_exit("*** Not swap space", 1);
    con_load_text(1, fd, KEY_FILE_LIMIT);
    reader_reset();
    int32_t n = 0;
    bool faulty = false;
    char line[CON_LINE_SIZE], field[CON_LINE_SIZE];
    for (;;) {
        con_read_line(1, fd, line);
        if (!sys_go_on)
            break;
        int pos = 0;
        KeyBinding kb = {};
        int code = -1;
        if (con_next_field(line, field, &pos, ';') == 0)
            code = key_code(field, fkeys);
        // The tests run in this order because each con_next_field moves pos on: the command field
        // is fetched only after the key field gave a code.
        if (code < 0 || con_next_field(line, field, &pos, ';') != 0 || !key_command(field, kb.command)) {
            msg_log(MSG(3578), "sd", path, con_line_no);
            sys_log("\n");
            faulty = true;
            continue;
        }
        bool bound = false;
        for (int32_t i = 0; i < n; i++)
            bound = bound || keys[i].code == code;
        // The first line for a key wins; a later one is logged and skipped, and makes the result
        // 1.
        if (bound) {
            msg_log(fkeys ? MSG(3580) : MSG(3577), "sd", path, con_line_no);
            sys_log("\n");
            faulty = true;
            continue;
        }
        // Each key code is bound once, so the table never passes 26 or 20.
        kb.code = (uint8_t)code;
        keys[n++] = kb;
    }
    reader_reset();
    _close(fd);
    con_load_text(0, fd, 0);
    if (n == 0) {
        free(keys);
    } else {
        KeyBinding* exact = (KeyBinding*)realloc(keys, sizeof(KeyBinding) * (size_t)n);
        *table = exact ? exact : keys;
        *count = n;
    }
    return faulty ? 1 : 0;
}

void con_load_commands()
{
    char path[SYS_DIR_SIZE];
    char text[2 * SYS_DIR_SIZE];
    con_locate_lang_file("commands.*", 0, path);
    int32_t bad_line = 0;
    // The failure cases need no break, since each ends the program; only a loaded table goes on to
    // the key files.
    switch (con_read_command_file(path, &cmd_table, &cmd_count, &bad_line)) {
    case CON_CMD_NO_FILE:
        msg_format(text, sizeof text, MSG(3562), "s", path);
        win_fatal_box(text);
    case CON_CMD_BAD_LINE:
        msg_format(text, sizeof text, MSG(4104), "sd", path, bad_line);
        sys_fatal_exit(text, 3);
    case CON_CMD_EMPTY:
        msg_format(text, sizeof text, MSG(4103), "s", path);
        sys_fatal_exit(text, 3);
    default:
        break;
    }

    struct KeyFile {
        const char* pattern;
        int fkeys;
        KeyBinding** table;
        int32_t* count;
        int notice_msg;
        int notice_slot;
    } files[] = {
        {"ctrlk.*", 0, &cmd_ctrl_keys, &cmd_ctrl_key_count, MSG(3579), CON_NOTICE_CTRL_KEYS},
        {"fkeys.*", 1, &cmd_fkeys, &cmd_fkey_count, MSG(3581), CON_NOTICE_FKEYS},
    };
    for (const KeyFile& f : files) {
        con_locate_lang_file(f.pattern, 3, path);
        // Only faulty lines leave a notice. A key file that does not open gives -1 and just an
        // empty table, and start-up goes on.
        if (con_read_key_file(path, f.fkeys, f.table, f.count) == 1)
            msg_format(sys_start_notices[f.notice_slot], CON_NOTICE_SIZE, f.notice_msg, "s*", path);
    }
}
