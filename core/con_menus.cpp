// Menu files and the icon menu file.
#include "core/con_menus.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_text.h"
#include "core/win_boxes.h"
#include "core/msg_format.h"

// Turns the text menu files into flat byte areas, and the icon menu file into heap tables that can
// be written back. con_load_menus reads the 2D set and then the 3D set through con_read_menu_file
// and publishes the areas in the globals below; con_read_imenu does the same for sheets, commands
// and panels. Both readers work through the shared line reader state (con_line_no, con_error,
// sys_go_on), so they reset it before and after and cannot be nested. con_write_imenu saves the
// icon tables, drops their pixmaps or frees them, by flag bits.
char* menu_area;
int32_t menu_area_size;
// After con_load_menus this is the same allocation as menu_area, so only one of the two may be
// freed.
char* menu_area_2d;
int32_t menu_area_2d_size;
char* menu_area_3d;
int32_t menu_area_3d_size;

IconSheet* icon_sheets;
// May be null; releasing a sheet then forgets its pixmap pointer without a call.
void (*con_free_sheet_pixmap)(XDrawableRec* pixmap);
int32_t icon_sheet_count;
IconCommand* icon_commands;
int32_t icon_command_count;
IconPanelDef* icon_panels;
int32_t icon_panel_count;
int32_t icon_sizes[3] = {23, 35, 40};
int32_t pal_coloured_icons = 1;
int win_status_group;
int win_status_icons;
int32_t imenu_no_save;
char imenu_bad_path[240];

enum { MENU_FILE_LIMIT = 16384, MENU_EMPTY_AREA = 128 };

// Reads byte by byte, lowest first, because the texts of varying length in an area leave the
// numbers unaligned. The bytes 2C 01 00 00 give 300.
int32_t menu_get_int(const char* area, int32_t off)
{
    const unsigned char* p = (const unsigned char*)area + off;
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

static void menu_put_int(char* area, int32_t off, int32_t v)
{
    unsigned char* p = (unsigned char*)area + off;
    for (int i = 0; i < 4; i++)
        p[i] = (unsigned char)((uint32_t)v >> (8 * i));
}

// A growing byte area.
struct ByteArea {
    // Moves when the area grows, so code that fills an area keeps offsets and adds data again
    // after each reserve.
    char* data;
    // Bytes in use, and bytes allocated.
    int32_t size, cap;
};

// Appends n zeroed bytes and returns their offset, not a pointer, since a later call may move the
// block.
static int32_t area_reserve(ByteArea* a, int32_t n)
{
    if (a->size + n > a->cap) {
        // The extra 8192 bytes keep most small appends from calling realloc: a first request for
        // 20 bytes allocates 8212.
        int32_t cap = a->size + n + 8192;
        char* grown = (char*)realloc(a->data, (size_t)cap);
        if (!grown)
            sys_fatal_exit("*** Not swap space", 1);
        a->data = grown;
        a->cap = cap;
    }
    int32_t at = a->size;
    // realloc leaves new bytes undefined; the zeros serve as string ends for area_text and as
    // defaults for header fields not yet written.
    memset(a->data + at, 0, (size_t)n);
    a->size += n;
    return at;
}

// Appends a string with its end mark, which is the last zero byte from area_reserve. With
// translate set, each character goes through cp_input_table, indexed as unsigned so that codes
// above 127 do not turn negative.
static void area_text(ByteArea* a, const char* text, bool translate)
{
    int32_t n = (int32_t)strlen(text) + 1;
    int32_t at = area_reserve(a, n);
    for (int32_t i = 0; i < n - 1; i++)
        a->data[at + i] = translate ? (char)cp_input_table[(unsigned char)text[i]] : text[i];
}

// The ';' fields of a line; the number of fields (at most max).
static int split_fields(const char* line, char (*fields)[CON_LINE_SIZE], int max)
{
    int pos = 0, n = 0;
    char field[CON_LINE_SIZE];
    while (con_next_field(line, field, &pos, ';') == 0) {
        // Fields past max are not stored but still counted, so a line of seven fields gives 7 with
        // max 5. Slots with no field on this line keep their old contents.
        if (n < max)
            memcpy(fields[n], field, sizeof field);
        n++;
    }
    return n;
}

// Accepts a leading number and ignores what follows it, so "12x" reads as 12. *v may already be
// overwritten when the range test fails, so use it only after true.
static bool parse_int(const char* text, int32_t lo, int32_t hi, int32_t* v)
{
    return sscanf(text, "%d", v) == 1 && *v >= lo && *v <= hi;
}

// Works in two passes: the first appends blocks and items to a growing area, the second resolves
// item targets to block offsets, which may point forward in the file. On CON_MENU_OK the caller
// owns the area; otherwise it stays null. line_out gets the last line read, and target, which must
// hold CON_LINE_SIZE bytes, gets the name of a block that was not found.
int con_read_menu_file(const char* path, char** area_out, int32_t* size_out, int32_t* line_out, char* target)
{
    *area_out = nullptr;
    *size_out = 0;
    *line_out = 0;
    target[0] = 0;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return CON_MENU_NO_FILE;
    con_load_text(1, fd, MENU_FILE_LIMIT);
    sys_go_on = 1;
    con_line_no = 0;
    con_error = 0;
    ByteArea area = {};
    bool bad = false;
    char line[CON_LINE_SIZE];
    char f[5][CON_LINE_SIZE];
    for (;;) {
        // Only here, between blocks, does con_error mean a normal end; inside a block the same
        // error makes the file bad. A file without blocks therefore ends as CON_MENU_OK with size
        // 0.
        con_read_line(1, fd, line);
        if (con_error)
            break;   // the end of the file after a complete block
        int32_t count = 0;
        // The field count is tested first, because f[1] could still hold text from an earlier
        // line.
        if (split_fields(line, f, 5) != 2 || !f[0][0] || !parse_int(f[1], 1, MENU_ITEMS_MAX, &count)) {
            bad = true;
            break;
        }
        int32_t block = area_reserve(&area, MENU_BLOCK_NAME);
        // Block names stay untranslated, as do the target names of items, so that strcmp can match
        // them in the second pass.
        area_text(&area, f[0], false);
        // The first item follows the fixed header and the name with its end mark: a name of four
        // letters puts it at MENU_BLOCK_NAME + 5, counted from the start of the block.
        menu_put_int(area.data, block + MENU_BLOCK_FIRST, MENU_BLOCK_NAME + (int32_t)strlen(f[0]) + 1);
        menu_put_int(area.data, block + MENU_BLOCK_COUNT, count);
        for (int32_t k = 0; k < count && !bad; k++) {
            con_read_line(1, fd, line);
            int32_t type = 0;
            // An item needs four fields and a type from 1 to 4. Type 3 may lack a label, but its
            // fourth field must begin with a digit from 1 to 4; the other types need a label.
            bad = con_error || split_fields(line, f, 5) < 4 || !parse_int(f[2], 1, 4, &type) ||
                  (type != 3 && !f[0][0]) || (type == 3 && (f[3][0] < '1' || f[3][0] > '4'));
            if (bad)
                break;
            int32_t item = area_reserve(&area, MENU_ITEM_LABEL);
            area_text(&area, f[0], true);
            area_text(&area, f[3], false);
            // The size is known only after both texts are appended. It goes through the offset,
            // since area_text may have moved the data.
            menu_put_int(area.data, item + MENU_ITEM_SIZE, area.size - item);
            menu_put_int(area.data, item + MENU_ITEM_TYPE, type);
            // Type 4 items are the ones stored as not enabled.
            menu_put_int(area.data, item + MENU_ITEM_ENABLED, type != 4);
        }
        if (bad)
            break;
        // Set last, once all items are in; the second pass steps from block to block by this size.
        menu_put_int(area.data, block + MENU_BLOCK_SIZE, area.size - block);
    }
    *line_out = con_line_no;
    _close(fd);
    con_load_text(0, fd, 0);
    sys_go_on = 1;
    // Reaching the end of the file has itself set con_error, so it is cleared for the next reader.
    con_error = 0;
    if (bad) {
        free(area.data);
        return CON_MENU_BAD;
    }
    // Link every type-1 item to the first block of its target's name.
    for (int32_t b = 0; b < area.size; b += menu_get_int(area.data, b + MENU_BLOCK_SIZE)) {
        int32_t item = b + menu_get_int(area.data, b + MENU_BLOCK_FIRST);
        for (int32_t k = menu_get_int(area.data, b + MENU_BLOCK_COUNT); k > 0; k--) {
            // Items of the other types keep -1, which cannot be a block offset.
            int32_t link = -1;
            if (menu_get_int(area.data, item + MENU_ITEM_TYPE) == 1) {
                const char* label = area.data + item + MENU_ITEM_LABEL;
                // The target name is the second string of the item, right after the end mark of
                // the label.
                const char* want = label + strlen(label) + 1;
                // The search starts at the first block and stops at the first match, so of two
                // blocks with the same name the earlier one is linked. The link is an offset and
                // stays valid when the area moves.
                for (int32_t s = 0; s < area.size && link < 0; s += menu_get_int(area.data, s + MENU_BLOCK_SIZE))
                    if (strcmp(area.data + s + MENU_BLOCK_NAME, want) == 0)
                        link = s;
                if (link < 0) {
                    // want points into the area, so it is copied out before the area is freed.
                    snprintf(target, CON_LINE_SIZE, "%s", want);
                    free(area.data);
                    return CON_MENU_NO_LINK;
                }
            }
            menu_put_int(area.data, item + MENU_ITEM_LINK, link);
            item += menu_get_int(area.data, item + MENU_ITEM_SIZE);
        }
    }
    // Gives back the spare capacity. If realloc fails, the old block is still valid and is
    // returned instead; an empty area skips the call, as its size would be 0.
    char* exact = area.size ? (char*)realloc(area.data, (size_t)area.size) : area.data;
    *area_out = exact ? exact : area.data;
    *size_out = area.size;
    return CON_MENU_OK;
}

// Called with 0 once the 2D set is in place, before the 3D set is read, and with 1 when either set
// is in error. A good 2D set followed by a bad 3D set thus calls it twice. May be null.
void (*con_menus_loaded_hook)(int in_error);

void con_load_menus()
{
    const char* patterns[2] = {"menu.*", "menu3.*"};
    for (int set = 0; set < 2; set++) {
        char path[SYS_DIR_SIZE], target[CON_LINE_SIZE], text[2 * SYS_DIR_SIZE];
        con_locate_lang_file(patterns[set], 3, path);
        char* area = nullptr;
        int32_t size = 0, line = 0;
        int result = con_read_menu_file(path, &area, &size, &line, target);
        if (result == CON_MENU_NO_FILE) {
            msg_format(text, sizeof text, MSG(3562), "s", path);
            win_fatal_box(text);
        }
        if (result != CON_MENU_OK) {
            if (result == CON_MENU_BAD)
                msg_log(MSG(3575), "sd", path, line);
            else
                msg_log(MSG(3574), "ss", path, target);
            sys_log("\n");
            // A set in error still gets a zeroed area that is not null, with size 0, so a walk
            // bounded by the size ends at once.
            area = (char*)calloc(MENU_EMPTY_AREA, 1);
            if (set == 0) {
                menu_area = menu_area_2d = area;
                menu_area_size = menu_area_2d_size = 0;
                // A bad 2D set ends the loop before the 3D set is read, so the 3D globals are
                // cleared here.
                menu_area_3d = nullptr;
                menu_area_3d_size = 0;
            } else {
                menu_area_3d = area;
                menu_area_3d_size = 0;
            }
            int slot = set == 0 ? CON_NOTICE_MENU_2D : CON_NOTICE_MENU_3D;
            msg_format(sys_start_notices[slot], CON_NOTICE_SIZE, MSG(3576), "s", path);
            if (con_menus_loaded_hook) con_menus_loaded_hook(1);
            return;   // a set in error leaves the later sets absent
        }
        if (set == 0) {
            menu_area = menu_area_2d = area;
            menu_area_size = menu_area_2d_size = size;
            if (con_menus_loaded_hook) con_menus_loaded_hook(0);
        } else {
            menu_area_3d = area;
            menu_area_3d_size = size;
        }
    }
}

// The icon menu reader: one value line at a time, the first fault ends it.
struct ImenuReader {
    int fd;
    char line[CON_LINE_SIZE];
    int pos;
    int fault_msg;           // the message of the fault's kind, 0 none
    char fault_path[240];    // for a sheet that cannot be read
};

// Starts the field position again at the front of the new line; the im_int calls that follow take
// its fields from left to right.
static bool im_line(ImenuReader* r)
{
    con_read_line(1, r->fd, r->line);
    r->pos = 0;
    return !con_error;
}

// Takes the next field of the current line and stores it only when it lies from lo to hi. A value
// out of range records fault_msg for the log; a con_error does not, so then only the general
// message with the line number appears.
static bool im_int(ImenuReader* r, int32_t lo, int32_t hi, int32_t* v, int fault_msg = 0)
{
    int32_t x = lo - 1;
    if (lo == INT32_MIN) x = 0;
    con_field_int(r->line, &r->pos, ';', &x);
    if (con_error)
        return false;
    if (x < lo || x > hi) {
        r->fault_msg = fault_msg;
        return false;
    }
    *v = x;
    return true;
}

static bool im_count_line(ImenuReader* r, int32_t lo, int32_t hi, int32_t* v)
{
    return im_line(r) && im_int(r, lo, hi, v);
}

static void free_sheet_pixmap(XDrawableRec* pixmap)
{
    if (con_free_sheet_pixmap) con_free_sheet_pixmap(pixmap);
}

// Also works on tables that were only partly read: calloc left the groups and numbers not yet
// reached null, and free accepts null. Inner arrays go before the arrays that hold their pointers,
// and the counts drop to 0 with the pointers.
static void imenu_release()
{
    for (int32_t p = 0; p < icon_panel_count && icon_panels; p++) {
        for (int32_t g = 0; g < icon_panels[p].group_count && icon_panels[p].groups; g++)
            free(icon_panels[p].groups[g].numbers);
        free(icon_panels[p].groups);
    }
    free(icon_panels);
    free(icon_commands);
    for (int32_t s = 0; s < icon_sheet_count && icon_sheets; s++)
        if (icon_sheets[s].pixmap_made && icon_sheets[s].pixmap)
            free_sheet_pixmap(icon_sheets[s].pixmap);
    free(icon_sheets);
    icon_panels = nullptr;
    icon_commands = nullptr;
    icon_sheets = nullptr;
    icon_panel_count = icon_command_count = icon_sheet_count = 0;
    win_status_icons = 0;
}

// Sheets, commands and panels must come in this order, since each part is checked against the one
// before. It stops at the first fault and leaves the partly filled tables for the caller to
// release.
static bool read_imenu_body(ImenuReader* r)
{
    if (!im_line(r))
        return false;
    for (int i = 0; i < 3; i++) {
        con_field_int(r->line, &r->pos, ';', &icon_sizes[i]);
        if (con_error) return false;
    }
    if (!im_line(r)) return false;
    con_field_int(r->line, &r->pos, ';', &pal_coloured_icons);
    if (con_error) return false;

    int32_t n = 0;
    if (!im_count_line(r, 1, 1024, &n)) return false;
    icon_sheets = (IconSheet*)calloc((size_t)n, sizeof(IconSheet));
    // The count is set as soon as the table exists, so that imenu_release also covers a fault in
    // the middle of the loop.
    icon_sheet_count = n;
    for (int32_t s = 0; s < n; s++) {
        IconSheet* sh = &icon_sheets[s];
        char name[CON_LINE_SIZE];
        int32_t index = 0;
        if (!im_line(r)) return false;
        // The index is read to step over it but not compared; a sheet's number is its position in
        // the file.
        con_field_int(r->line, &r->pos, ';', &index);
        con_field_text(r->line, &r->pos, ';', name);
        if (con_error || !im_int(r, 1, 1024, &sh->columns) || !im_int(r, 1, 1024, &sh->rows))
            return false;
        // An extension in the file is replaced: "tools.bmp" becomes "tools.dwb" in the icon
        // directory.
        if (char* dot = strrchr(name, '.')) *dot = 0;
        // The 4 is the length of ".dwb". A path of at most 239 characters fits fault_path with its
        // end mark.
        if (strlen(sys_icon_dir) + strlen(name) + 4 > 239)
            return false;
        snprintf(sh->path, sizeof sh->path, "%s%s.dwb", sys_icon_dir, name);
        if (_access(sh->path, 4) != 0) {
            // A missing picture sheet makes the icon menu unusable, like any
            // other fault of the file, but is no reason to stop the program.
            r->fault_msg = MSG(9);
            snprintf(r->fault_path, sizeof r->fault_path, "%s", sh->path);
            return false;
        }
        sh->present = 1;
    }

    if (!im_count_line(r, 1, 16378, &n)) return false;
    icon_commands = (IconCommand*)calloc((size_t)n, sizeof(IconCommand));
    icon_command_count = n;
    for (int32_t c = 0; c < n; c++) {
        IconCommand* ic = &icon_commands[c];
        char command[CON_LINE_SIZE], label[CON_LINE_SIZE];
        if (!im_line(r) || !im_int(r, 0, icon_command_count, &ic->number, MSG(3566)) ||
            !im_int(r, 0, icon_sheet_count - 1, &ic->sheet, MSG(3567)))
            return false;
        // The sheet number has just been checked, so it can index the table; its size bounds the
        // picture position. A sheet of 20 columns allows columns 0 to 19.
        const IconSheet& sh = icon_sheets[ic->sheet];
        if (!im_int(r, 0, sh.columns - 1, &ic->column, MSG(3568)) ||
            !im_int(r, 0, sh.rows - 1, &ic->row, MSG(3568)) ||
            !im_int(r, 0, 1, &ic->flag, MSG(3569)))
            return false;
        con_field_text(r->line, &r->pos, ';', command);
        con_field_text(r->line, &r->pos, ';', label);
        if (con_error) return false;
        snprintf(ic->command, sizeof ic->command, "%.9s", command);
        snprintf(ic->label, sizeof ic->label, "%.39s", label);
        // Translated after the cut to 39 characters; write_imenu_file maps the label back through
        // cp_output_table.
        for (char* p = ic->label; *p; p++) *p = (char)cp_input_table[(unsigned char)*p];
    }

    if (!im_count_line(r, 1, 1024, &n)) return false;
    icon_panels = (IconPanelDef*)calloc((size_t)n, sizeof(IconPanelDef));
    icon_panel_count = n;
    int32_t group = 0;
    if (!im_count_line(r, 0, icon_panel_count - 1, &group)) return false;
    win_status_group = group;
    for (int32_t p = 0; p < icon_panel_count; p++) {
        IconPanelDef* pd = &icon_panels[p];
        int32_t index = 0, groups = 0;
        char name[CON_LINE_SIZE];
        if (!im_line(r) || !im_int(r, INT32_MIN, INT32_MAX, &index)) return false;
        // Unlike sheets, panels must be numbered by position: the third one has to carry 2.
        if (index != p) {
            r->fault_msg = MSG(3570);
            return false;
        }
        if (!im_int(r, 0, 511, &pd->columns) || !im_int(r, 1, 511, &groups)) return false;
        // The name is optional; without it the zeroed field stays empty, and the writer then
        // leaves the name out too.
        if (con_next_field(r->line, name, &r->pos, ';') == 0)
            snprintf(pd->name, sizeof pd->name, "%.80s", name);
        pd->groups = (IconGroup*)calloc((size_t)groups, sizeof(IconGroup));
        pd->group_count = groups;
        for (int32_t g = 0; g < groups; g++) {
            IconGroup* ig = &pd->groups[g];
            int32_t count = 0;
            // The count and its numbers share one line, so the loop below goes on reading from the
            // same position.
            if (!im_count_line(r, 1, 511, &count)) return false;
            ig->numbers = (int32_t*)calloc((size_t)count, sizeof(int32_t));
            ig->count = count;
            for (int32_t k = 0; k < count; k++) {
                int32_t num = 0;
                if (!im_int(r, 0, icon_command_count - 1, &num, MSG(3566))) return false;
                bool known = false;
                // Being in range is not enough: some command must carry this number.
                for (int32_t c = 0; c < icon_command_count && !known; c++)
                    known = icon_commands[c].number == num;
                if (!known) {
                    r->fault_msg = MSG(3565);
                    return false;
                }
                ig->numbers[k] = num;
            }
            // The first number of a group is its current one, which is why the writer puts the
            // current number first.
            ig->current = ig->numbers[0];
        }
    }
    return true;
}

// Returns -1 when the file cannot be opened, 0 when it was read and 1 when it has a fault. After a
// fault the tables are released, so no partly read icon menu stays behind.
int con_read_imenu_file(const char* path)
{
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return -1;
    long length = _lseek(fd, 0, SEEK_END);
    _lseek(fd, 0, SEEK_SET);
    // The buffer is sized from the file, 5000 bytes giving a limit of 6024; a failed length query
    // counts as 0.
    con_load_text(1, fd, (int32_t)(length < 0 ? 0 : length) + 1024);
    sys_go_on = 1;
    con_line_no = 0;
    con_error = 0;
    ImenuReader r = {};
    r.fd = fd;
    bool good = read_imenu_body(&r);
    if (!good) {
        msg_log(MSG(3564), "sd", path, con_line_no);
        sys_log("\n");
        // The message for an unreadable sheet takes a path as its argument, the other kinds are
        // plain text.
        if (r.fault_msg == MSG(9)) {
            msg_log(MSG(9), "s", r.fault_path);
            sys_log("\n");
        } else if (r.fault_msg) {
            sys_log("%s\n", msg_text(r.fault_msg));
        }
        imenu_release();
        icon_sizes[0] = 30;
        icon_sizes[1] = 35;
        icon_sizes[2] = 40;
    } else {
        win_status_icons = 1;
    }
    _close(fd);
    con_load_text(0, fd, 0);
    return good ? 0 : 1;
}

// Reads the icon menu again from the start: defaults are set and the old tables freed first, since
// the reader overwrites the table pointers without freeing them. A missing or faulty file is
// logged and leaves a start notice, and the program goes on without an icon menu.
void con_read_imenu()
{
    icon_sizes[0] = 23;
    icon_sizes[1] = 35;
    icon_sizes[2] = 40;
    if (win_status_icons || icon_sheets || icon_commands || icon_panels)
        con_write_imenu(4);
    char path[SYS_DIR_SIZE];
    con_locate_lang_file("imenu.*", 3, path);
    int result = con_read_imenu_file(path);
    if (result < 0) {
        win_status_icons = 0;
        sys_log("%s\n%s\n", msg_text(MSG(3573)), msg_text(MSG(4335)));
        msg_format(sys_start_notices[CON_NOTICE_IMENU], CON_NOTICE_SIZE, MSG(4665), "s", path);
    } else if (result > 0) {
        sys_log("%s\n%s\n", msg_text(MSG(3573)), msg_text(MSG(4335)));
        msg_format(sys_start_notices[CON_NOTICE_IMENU], CON_NOTICE_SIZE, MSG(3572), "s", path);
        // Set only for a file that exists but has a fault, not for a missing one.
        snprintf(imenu_bad_path, sizeof imenu_bad_path, "%s", path);
    }
    con_line_no = 0;
    con_error = 0;
    sys_go_on = 1;
}

// Writes to the user's path, with the value lines in the order in which read_imenu_body takes
// them; a change to one needs the same change in the other.
static void write_imenu_file()
{
    char name[MSG_NAME_SIZE], path[SYS_DIR_SIZE];
    msg_lang_file(name, "imenu.*", 1);
    snprintf(path, sizeof path, "%s", con_user_path(name));
    if (con_begin_write_told(path) != 0)
        return;
    auto msgs = [](std::initializer_list<int> list) { for (int m : list) con_write_msg_line(m); };
    auto empty = [] { fio_text_newline(fio_out_fd, 0); };
    msgs({MSG(2860), MSG(3637), MSG(5940), MSG(5941), MSG(4324)});
    empty();
    msgs({MSG(2861), MSG(2862)});
    con_write_fmt("%d;%d;%d", icon_sizes[0], icon_sizes[1], icon_sizes[2]);
    empty();
    msgs({MSG(2863)});
    con_write_fmt("%d", pal_coloured_icons);
    empty();
    msgs({MSG(2864), MSG(2865), MSG(2866)});
    empty();
    con_write_fmt("%d", icon_sheet_count);
    for (int32_t s = 0; s < icon_sheet_count; s++) {
        char sheet[240];
        const char* base = icon_sheets[s].path + strlen(sys_icon_dir);
        // The icon directory and the extension are taken off, because the reader adds both again.
        // A path outside that directory is kept whole.
        if (strncmp(icon_sheets[s].path, sys_icon_dir, strlen(sys_icon_dir)) != 0)
            base = icon_sheets[s].path;
        snprintf(sheet, sizeof sheet, "%s", base);
        if (char* dot = strrchr(sheet, '.')) *dot = 0;
        con_write_fmt("%d;%s;%d;%d", s, sheet, icon_sheets[s].columns, icon_sheets[s].rows);
    }
    empty();
    msgs({MSG(2867), MSG(2868), MSG(2869)});
    empty();
    con_write_fmt("%d", icon_command_count);
    for (int32_t c = 0; c < icon_command_count; c++) {
        const IconCommand& ic = icon_commands[c];
        char label[40];
        snprintf(label, sizeof label, "%s", ic.label);
        for (char* p = label; *p; p++) *p = (char)cp_output_table[(unsigned char)*p];
        con_write_fmt("%d;%d;%d;%d;%d;%s;%s", c, ic.sheet, ic.column, ic.row, ic.flag, ic.command, label);
    }
    empty();
    msgs({MSG(2870), MSG(2871)});
    con_write_fmt("%d", icon_panel_count);
    empty();
    msgs({MSG(2872)});
    con_write_fmt("%d", win_status_group);
    empty();
    msgs({MSG(2873), MSG(2874), MSG(2875), MSG(2876)});
    empty();
    for (int32_t p = 0; p < icon_panel_count; p++) {
        const IconPanelDef& pd = icon_panels[p];
        char comment[CON_LINE_SIZE];
        msg_format(comment, sizeof comment, MSG(2877), "d", p);
        con_write_line(comment);
        if (pd.name[0])
            con_write_fmt("%d;%d;%d;%s", p, pd.columns, pd.group_count, pd.name);
        else
            con_write_fmt("%d;%d;%d", p, pd.columns, pd.group_count);
        empty();
        for (int32_t g = 0; g < pd.group_count; g++) {
            const IconGroup& ig = pd.groups[g];
            char line[CON_LINE_SIZE * 4];
            int len = snprintf(line, sizeof line, "%d;%d", ig.count, ig.current);
            if (ig.count > 1)
                len += snprintf(line + len, sizeof line - (size_t)len, ";");
            // The current number is already written, so it is skipped here. Numbers 5, 7, 9 with 7
            // current give "3;7;5;9", and the next read makes 7 current again.
            for (int32_t k = 0; k < ig.count; k++) {
                if (ig.numbers[k] == ig.current)
                    continue;
                len += snprintf(line + len, sizeof line - (size_t)len, "%d", ig.numbers[k]);
                if (k != ig.count - 1)
                    len += snprintf(line + len, sizeof line - (size_t)len, ";");
            }
            fio_text_puts(fio_out_fd, line);
            fio_text_newline(fio_out_fd, 0);
        }
        empty();
    }
    con_end_write_told(path);
}

// Bit 1 saves the file, bit 2 drops the pixmaps but keeps the tables, bit 4 frees everything. The
// steps run in that order, so a call with 1 and 4 together saves before the data is gone.
int con_write_imenu(int flags)
{
    // After a failed read all counts are 0, so the empty tables do not overwrite the user's file.
    if ((flags & 1) && !imenu_no_save && icon_sheet_count > 0 && icon_command_count > 0 && icon_panel_count > 0)
        write_imenu_file();
    if (flags & 2) {
        for (int32_t s = 0; s < icon_sheet_count; s++) {
            if (icon_sheets[s].pixmap_made && icon_sheets[s].pixmap)
                free_sheet_pixmap(icon_sheets[s].pixmap);
            // Pointer and mark are cleared so that a release under bit 4, now or later, does not
            // free the pixmap a second time.
            icon_sheets[s].pixmap = nullptr;
            icon_sheets[s].pixmap_made = 0;
        }
    }
    if (flags & 4)
        imenu_release();
    return 0;
}
