// Opening drawings: by name or dialog, into the current or a new drawing
// window, foreign files through the converter programs, and the new drawing
// made when the name names no file.
#include <windows.h>

#include <direct.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>

#include "command/cmd_loop.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/util_fname.h"
#include "core/util_pack.h"
#include "core/util_text.h"
#include "files/commands/file_cmds.h"
#include "files/dwb/dwb_convert.h"
#include "files/formats/dwa_file.h"
#include "files/formats/dwa_text.h"
#include "files/formats/dwb_file.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/view_cmds.h"
#include "model2d/view_map.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "core/msg_format.h"

char file_name_buf[256];
char file_open_rename[256];
uint8_t file_start_blank;

namespace {

enum { DWB_MAGIC = 100146, NAME_SIZE = 256 };

bool exists(const char* name) { return _access(name, 0) == 0; }
bool readable(const char* name) { return _access(name, 4) == 0; }
bool writable(const char* name) { return _access(name, 6) == 0; }

void say(int n) { dlg_message(msg_text(n), 0); }

void say_name(int n, const char* name)
{
    char text[600];
    msg_format(text, sizeof text, n, "s*", name);
    dlg_message(text, 0);
}

void prompt_notice(int n)
{
    scr_prompt_clear();
    prompt_print(msg_text(n));
    scr_prompt_cursor_off();
}

bool contains_noname(const char* s) { return std::strstr(s, "NONAME") != nullptr; }

// The name of open slot i (the current one lives in drw_file_name).
const char* slot_name(int i)
{
    if (i == drw_slot_current || !drw_slots[i])
        return drw_file_name;
    return drw_slots[i]->file_name;
}

// The first four bytes of a file: 1 read, 0 not.
int first_word(const char* name, uint32_t* word)
{
    int fd = _open(name, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return 0;
    int ok = _read(fd, word, 4) == 4;
    _close(fd);
    return ok;
}

// When the file was last written (0 when it does not exist).
unsigned long long write_stamp(const char* name)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, &a))
        return 0;
    return ((unsigned long long)a.ftLastWriteTime.dwHighDateTime << 32) | a.ftLastWriteTime.dwLowDateTime;
}

// The drawing's own name of the file opened: a text, DXF or IGES file's
// name with ".dwb" in place of its extension (in any case), a name
// without one with ".dwb" added.
void own_name_of(char* out, char* name)
{
    const char* sep = std::strrchr(name, '\\');
    const char* dot = std::strrchr(sep ? sep + 1 : name, '.');
    if (dot && (_stricmp(dot, ".dxf") == 0 || _stricmp(dot, ".igs") == 0 || _stricmp(dot, ".iges") == 0 ||
                _stricmp(dot, ".dwa") == 0)) {
        std::snprintf(out, FIO_NAME_SIZE, "%.*s.dwb", (int)(dot - name), name);
        return;
    }
    fio_dwb_name(out, name);
}

void reset_undo_state()
{
    ent_undo_step = ent_undo_moves = ent_redo_count = ent_undo_pos = 0;
}

// The content of an existing file before anything of the current drawing
// is touched: the byte order of a binary drawing (an old-format one is
// converted first), the magic number of a text drawing, and the whole-file
// check of both.  1 may be read (swap set), 0 refused after its message.
int check_content(char* name, int kind, int* swap)
{
    *swap = 0;
    if (kind == 0) {
        uint32_t word = 0;
        first_word(name, &word);
        if (word == DWB_MAGIC) {
            *swap = 0;
        } else if (uint32_t w = word; util_swap32(&w) == DWB_MAGIC) {
            *swap = 1;
        } else {
            if (!writable(name)) {
                say(MSG(79));
                return 0;
            }
            // A file that the converter leaves as it was is no drawing of
            // any version (an empty file, another program's file): it is
            // told as damaged, not as an old drawing that failed.
            unsigned long long before = write_stamp(name);
            prompt_notice(MSG(536));
            int converted = file_convert_old(1, 1, name);
            scr_prompt_clear();
            if (converted != 1) {
                if (write_stamp(name) == before)
                    say_name(MSG(1720), name);
                else
                    say(MSG(79));
                return 0;
            }
        }
        return dwb_file_check_for_read(name, *swap, 0, 1) == 1;
    }
    DwaText t;
    int32_t magic = 0;
    if (!dwa_text_load(&t, name) || !dwa_take_int(&t, &magic) || magic != DWB_MAGIC) {
        say(MSG(1742));
        return 0;
    }
    return dwa_file_check(name, 0);
}

// A file damaged among its entities, opened over the drawing shown: 1 when
// the user wants the part before the damage in its place.  The default
// answer keeps the drawing shown.
int replace_by_part(const char* name)
{
    char first[600], text[700];
    msg_format(first, sizeof first, MSG(7635), "s", name);
    std::snprintf(text, sizeof text, "%s %s", first, msg_text(MSG(7636)));
    uint8_t yes = 0;
    dlg_ask_yes_no(0, &yes, text);
    return yes && sys_go_on;
}

} // namespace

void file_convert_prompt_notice(int message)
{
    if (message == MSG(536))
        prompt_notice(message);
    else
        prompt_print(msg_text(message));
}

int file_is_floppy_path(const char* path)
{
    if (std::strlen(path) <= 2 || path[1] != ':')
        return 0;
    char c = path[0];
    return c == 'a' || c == 'A' || c == 'b' || c == 'B';
}

namespace {

// name relative to the current directory equals the full path s.
bool same_in_cwd(const char* name, const char* s)
{
    if (!std::strstr(s, name) || name[0] == '.' || name[0] == '\\' || (name[0] && name[1] == ':'))
        return false;
    char dir[MAX_PATH];
    if (!_getcwd(dir, sizeof dir) || std::strlen(dir) < 3)
        return false;
    char full[MAX_PATH + NAME_SIZE];
    size_t n = std::strlen(dir);
    std::snprintf(full, sizeof full, "%s%s%s", dir, dir[n - 1] == '\\' ? "" : "\\", name);
    util_norm_path(full);
    return std::strcmp(full, s) == 0;
}

} // namespace

int file_find_open_drawing(const char* name, int* out_slot)
{
    for (int i = 0; i <= drw_slot_last; ++i) {
        const char* s = slot_name(i);
        if (std::strcmp(s, name) == 0 || same_in_cwd(name, s) || same_in_cwd(s, name)) {
            *out_slot = i;
            return 0;
        }
    }
    return 1;
}

void file_warn_duplicate_names()
{
    for (int i = 0; i < drw_slot_last; ++i)
        for (int j = i + 1; j <= drw_slot_last; ++j)
            if (std::strcmp(slot_name(i), slot_name(j)) == 0) {
                const char* lines[2] = {msg_text(MSG(6)), msg_text(MSG(7))};
                dlg_message_lines(2, lines);
                return;
            }
}

void file_open_cmd(int mode_in)
{
    const int modified_bit = mode_in & OPEN_MODIFIED ? 1 : 0;
    const bool noname_bit = mode_in & OPEN_NONAME;
    const bool allow_existing = mode_in & OPEN_ALLOW_EXISTING;
    int mode = mode_in & 0x0f;
    if (mode == 0 && file_start_blank == 0) {
        file_start_blank = sys_start_mode == 2 && file_open_name[0] ? 2 : 1;
        if (file_start_blank == 2)
            std::snprintf(file_name_buf, sizeof file_name_buf, "%s", file_open_name);
    }
    bool blank = mode == 0 && file_start_blank == 1;
    // An assembly would save a modified part first; without assembly links
    // mode 7 is mode 6.
    if (mode == 7)
        mode = 6;
    bool new_slot = false, damaged = false;
    if (mode == 5 || mode == 6) {
        new_slot = true;
        mode = mode == 5 ? 1 : 2;
        if (drw_slot_last >= DRW_SLOT_MAX - 1) {
            say(MSG(7290));
            return;
        }
    }
    sys_go_on = 1;
    inp_pending_key = inp_back = inp_break = 0;
    if (mode != 0 && !new_slot) {
        file_save_as(0);
        if (!sys_go_on)
            goto end;
    }
    for (;;) {
        bool noname = false, failed = false;
        if (mode == 1) {
            char keep_buf[NAME_SIZE], keep_name[NAME_SIZE];
            std::memcpy(keep_buf, file_name_buf, NAME_SIZE);
            std::memcpy(keep_name, drw_file_name, NAME_SIZE);
            if (dlg_file_select(1, file_name_buf, msg_text(MSG(2114))) != 1 || !sys_go_on) {
                std::memcpy(file_name_buf, keep_buf, NAME_SIZE);
                std::memcpy(drw_file_name, keep_name, NAME_SIZE);
                if (drw_loaded)
                    return;
                // The first drawing of the run was refused and no other
                // chosen: the start goes on with the default drawing, as a
                // start without a drawing does.
                file_start_blank = 1;
                blank = true;
                mode = 0;
                sys_go_on = 1;
                inp_pending_key = inp_back = inp_break = 0;
                continue;
            }
        } else if (noname_bit || blank) {
            std::snprintf(file_name_buf, sizeof file_name_buf, "NONAME");
            noname = true;
        } else if (mode == 2) {
            std::snprintf(file_name_buf, sizeof file_name_buf, "%s", file_open_name);
        }
        mode = noname ? 0 : 1;

        // A rename request NEW=FILE opens FILE under the name NEW.
        char new_name[NAME_SIZE] = "";
        bool rename = false;
        if (!noname) {
            char* eq = std::strrchr(file_name_buf, '=');
            if (file_open_rename[0]) {
                // The name given apart: the file name may hold any character.
                std::snprintf(new_name, sizeof new_name, "%s", file_open_rename);
                rename = true;
            } else if (eq && eq != file_name_buf && eq[1]) {
                *eq = 0;
                std::snprintf(new_name, sizeof new_name, "%s", file_name_buf);
                std::memmove(file_name_buf, eq + 1, std::strlen(eq + 1) + 1);
                rename = true;
            }
            file_open_rename[0] = 0;
            if (rename) {
                if (!fio_check_drawing_name(new_name, 1)) {
                    say_name(MSG(75), new_name);
                    failed = true;
                } else if (!allow_existing && exists(new_name)) {
                    say_name(MSG(76), new_name);
                    failed = true;
                }
            }
        }

        int kind = 0, swap = 0;
        bool present = false;
        if (!failed) {
            if (!fio_check_drawing_name(file_name_buf, 1)) {
                say(MSG(77));
                if (std::strlen(file_name_buf) < 150)
                    say_name(MSG(7291), file_name_buf);
                failed = true;
            } else {
                kind = fio_drawing_kind;
                present = !noname && exists(file_name_buf);
                if (present && !readable(file_name_buf)) {
                    say(MSG(78));
                    failed = true;
                } else if (!noname && kind != 0 && !present) {
                    say_name(MSG(1333), file_name_buf);
                    failed = true;
                }
            }
        }
        // A foreign file is converted into a drawing of the conversion's own
        // folder and read from there; the name stays the foreign file's.
        const int given_kind = kind;
        FileConversion conv = {};
        if (!failed && (kind == 3 || kind == 4)) {
            failed = !file_convert_foreign(kind, 0, file_name_buf, &conv);
            kind = 0;
            present = !failed;
        } else if (!failed && present) {
            failed = !check_content(file_name_buf, kind, &swap);
            // Only the part before the damage can be read: the drawing shown
            // is kept unless the user wants that part in its place.
            if (!failed && dwb_check_partial && drw_loaded && !new_slot && !replace_by_part(file_name_buf))
                failed = true;
        }
        if (failed) {
            scr_prompt_clear();
            sys_go_on = 1;
            inp_break = inp_back = inp_pending_key = 0;
            mode = 1;
            continue;
        }

        // A drawing open already is not loaded twice.
        char own[FIO_NAME_SIZE + 8];
        own_name_of(own, file_name_buf);
        int slot = -1;
        bool is_current = std::strcmp(own, drw_file_name) == 0;
        if (new_slot && (is_current || (drw_slot_last > 0 && file_find_open_drawing(own, &slot) == 0))) {
            file_conversion_end(&conv);
            if (sys_go_on)
                say(MSG(2828));
            drw_slot_pending = -1;
            cmd_switch_mode = 0;
            file_warn_duplicate_names();
            return;
        }
        if (!new_slot && drw_slot_last > 0 && !is_current && file_find_open_drawing(own, &slot) == 0 &&
            slot != drw_slot_current) {
            file_conversion_end(&conv);
            say_name(MSG(2829), own);
            if (sys_go_on) {
                drw_slot_op(1, slot, 0);
                drw_slot_pending = -1;
                cmd_switch_mode = 0;
                file_warn_duplicate_names();
                return;
            }
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
                mode = 1;
                continue;
            }
            goto end;
        }

        int prev_slot = drw_slot_current;
        if (!present) {
            if (rename)
                say(MSG(80));
            if (new_slot)
                drw_slot_op(0, 0, 0);
            lev_reset();
            win_clear_drawing();
            win_flush();
            sys_go_on = 1;
            file_new_drawing(blank ? 1 : 0);
            if (cmd_host.switch_view)
                cmd_host.switch_view(-1, 0, 0);
            if (new_slot && !sys_go_on) {
                drw_slot_op(2, prev_slot, 0);
                std::snprintf(file_name_buf, sizeof file_name_buf, "%s", drw_file_name);
            } else {
                fio_dwb_name(drw_file_name, file_name_buf);
                reset_undo_state();
                drw_modified = (uint8_t)modified_bit;
                win_set_title(drw_file_name);
            }
        } else {
            scr_prompt_clear();
            prompt_print(msg_text(MSG(83)));
            if (new_slot)
                drw_slot_op(0, 0, 0);
            own_name_of(drw_file_name, file_name_buf);
            // With the back buffer the area keeps its picture until the
            // reader knows where the drawing is shown: a drawing saved in
            // the 3D view replaces it without an empty area between.
            const int read_mode = !new_slot && view_backbuffer && kind == 0 ? 2 : 0;
            if (!new_slot)
                view_reset_caches(read_mode == 2 ? 2 : 1);
            drw_clear_model(read_mode == 2 ? 0 : 1);
            ent_unselect_all();
            file_reset_drawing();
            ent_undo_step = -1;
            if (conv.output[0])
                dwb_read(conv.output, read_mode, -1, 0);
            else if (kind == 0)
                dwb_read(file_name_buf, read_mode, swap, 0);
            else
                dwa_read(file_name_buf);
            // A drawing read only up to damage was renamed by the reader and
            // stays modified, so that nothing read is lost unasked.
            damaged = dwb_read_incomplete != 0;
            drw_modified = damaged ? 1 : (uint8_t)modified_bit;
            reset_undo_state();
            if (rename) {
                std::snprintf(drw_file_name, sizeof drw_file_name, "%s", new_name);
                std::snprintf(file_name_buf, sizeof file_name_buf, "%s", new_name);
            } else if (given_kind == 0 || damaged) {
                std::snprintf(file_name_buf, sizeof file_name_buf, "%s", drw_file_name);
            }
            // A drawing read from a text drawing or a foreign file keeps that
            // file's name in file_name_buf: it was not read from its own
            // ".dwb", so a save that would replace a ".dwb" of that name asks.
            win_set_title(drw_file_name);
            if (conv.output[0] && sys_go_on && !damaged) {
                // A foreign drawing is shown whole, and what the converter
                // could not convert is told.
                view_zoom_extents(0);
                file_conversion_report(&conv, file_name_buf);
            }
            file_conversion_end(&conv);
            // A read broken off in a new window closes that window again, so
            // that the next round does not open one more.
            if (new_slot && !sys_go_on) {
                drw_slot_op(2, prev_slot, 0);
                std::snprintf(file_name_buf, sizeof file_name_buf, "%s", drw_file_name);
            }
        }
        if (sys_go_on)
            break;
        file_start_blank = 1;
        blank = false;
        sys_go_on = 1;
        inp_break = inp_back = inp_pending_key = 0;
        mode = 1;
    }
end:
    if (sys_go_on)
        drw_modified = damaged ? 1 : (uint8_t)modified_bit;
    drw_loaded = 1;
    file_warn_duplicate_names();
    if (cmd_host.autosave)
        cmd_host.autosave(nullptr);
}
