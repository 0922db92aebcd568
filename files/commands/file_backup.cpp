// Automatic backups and crash recovery: a numbered binary copy of the
// current drawing in the backup directory every file_backup_interval edit
// steps, and the index "backup.con" there that lists every open drawing with
// its copy.  An index found at start-up means the last run did not end
// normally: the user may re-open every listed drawing, from its copy where
// the copy holds changes its own file lacks.
#include <windows.h>

#include <io.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/util_fname.h"
#include "files/commands/file_cmds.h"
#include "files/formats/dwb_file.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_store.h"
#include "model2d/scr_output.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

namespace {

enum { BACKUP_NAME = 180, BACKUP_ROOM = 40, BACKUP_RECOVER_MAX = 32 };

struct BackupEntry {
    char name[BACKUP_NAME];
    char backup[BACKUP_NAME];
    int32_t steps_at_backup;
    int32_t unsaved_backup;
    int32_t was_current;
    int32_t in_use;
};

BackupEntry table[BACKUP_ROOM];

bool exists(const char* name) { return _access(name, 0) == 0; }
bool read_write(const char* name) { return _access(name, 6) == 0; }

std::string index_path() { return std::string(sys_backup_dir) + "backup.con"; }

const char* slot_name(int i)
{
    if (i == drw_slot_current || !drw_slots[i])
        return drw_file_name;
    return drw_slots[i]->file_name;
}

void copy_name(char* to, const char* from) { std::snprintf(to, BACKUP_NAME, "%s", from); }

void say_with(int n, const char* text)
{
    char line[600];
    msg_format(line, sizeof line, n, "s*", text);
    dlg_message_firm(line);
}

// The number of a backup file's name ("<dir>\12.dwb" is 12); 0 when it has
// none.
long backup_number(const char* backup)
{
    const char* base = std::strrchr(backup, '\\');
    base = base ? base + 1 : backup;
    if (!std::isdigit((unsigned char)base[0]))
        return 0;
    char* end = nullptr;
    long n = std::strtol(base, &end, 10);
    return end && (*end == '.' || *end == 0) && n > 0 ? n : 0;
}

// The full form of a path (a directory keeps its trailing "\\"); false when
// there is none.
bool full_path(const char* path, std::string* out)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path[0] ? path : ".\\", sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full)
        return false;
    *out = full;
    return true;
}

bool same_path(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

bool has_parent_step(const char* path)
{
    for (const char* p = std::strstr(path, ".."); p; p = std::strstr(p + 1, ".."))
        if ((p == path || p[-1] == '\\' || p[-1] == '/') && (p[2] == 0 || p[2] == '\\' || p[2] == '/'))
            return true;
    return false;
}

// A backup line as the index holds it: a copy this program makes, "<number>.dwb"
// in the backup directory, given bare or with the backup directory before
// it.  The copy's name as it is used (the backup directory and the bare
// name), or "" for a line that names any other file.
std::string own_copy(const char* line)
{
    const char* slash = std::strrchr(line, '\\');
    if (const char* s = std::strrchr(line, '/'); s && (!slash || s > slash))
        slash = s;
    const char* base = slash ? slash + 1 : line;
    size_t digits = std::strspn(base, "0123456789");
    if (digits == 0 || digits > 9 || base[0] == '0' || _stricmp(base + digits, ".dwb") != 0)
        return "";
    if (slash) {
        std::string dir(line, (size_t)(base - line)), want, got;
        if (has_parent_step(dir.c_str()) || !full_path(sys_backup_dir, &want) || !full_path(dir.c_str(), &got) ||
            !same_path(want, got))
            return "";
    }
    return std::string(sys_backup_dir) + base;
}

// Whether a drawing's name lies in one of the drawing directories.
bool in_drawing_dirs(const char* name)
{
    std::string full;
    if (has_parent_step(name) || !full_path(name, &full))
        return false;
    for (const char* d : {sys_drawing_dir, sys_drawing_dir1, sys_drawing_dir2}) {
        std::string dir;
        if (!full_path(d, &dir))
            continue;
        if (dir.back() != '\\')
            dir += '\\';
        if (full.size() > dir.size() && _strnicmp(full.c_str(), dir.c_str(), dir.size()) == 0)
            return true;
    }
    return false;
}

bool drawing_extension(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    return dot && !std::strpbrk(dot, "\\/") && (_stricmp(dot, ".dwb") == 0 || _stricmp(dot, ".dwa") == 0);
}

bool same_entry(const BackupEntry& a, const BackupEntry& b)
{
    return std::strcmp(a.name, b.name) == 0 && std::strcmp(a.backup, b.backup) == 0 &&
           a.unsaved_backup == b.unsaved_backup && a.was_current == b.was_current;
}

} // namespace

int32_t file_backup_count;
int32_t file_backup_next = 1;
int32_t file_backup_suspend;

int file_backup_write_index(const char* path)
{
    static const int heads[6] = {MSG(53), MSG(3862), MSG(3863), MSG(3864), MSG(52), MSG(3865)};
    std::vector<std::string> lines;
    for (int n : heads)
        lines.push_back(msg_text(n));
    lines.push_back("");
    for (int i = 0; i < file_backup_count; ++i) {
        lines.push_back(table[i].name);
        lines.push_back(table[i].backup);
        lines.push_back(std::to_string(table[i].unsaved_backup));
        lines.push_back(std::to_string(table[i].was_current));
        lines.push_back("");
    }
    std::vector<const char*> texts;
    for (const std::string& l : lines)
        texts.push_back(l.c_str());
    if (file_write_lines_safe(path, texts.data(), (int)texts.size()))
        return 1;
    say_with(MSG(3867), path);
    file_backup_interval = 0;
    return -1;
}

int file_backup_dir_check()
{
    if (file_backup_interval == 0)
        return 2;
    int msg = 0;
    char dir[SYS_DIR_SIZE];
    std::snprintf(dir, sizeof dir, "%s", sys_backup_dir);
    if (std::strcmp(sys_backup_dir, sys_drawing_dir) == 0)
        msg = MSG(3868);
    else if (std::strcmp(sys_backup_dir, sys_drawing_dir1) == 0)
        msg = MSG(3869);
    else if (std::strcmp(sys_backup_dir, sys_drawing_dir2) == 0)
        msg = MSG(3870);
    else {
        size_t n = std::strlen(dir);
        if (n > 1 && dir[n - 1] == '\\')
            dir[n - 1] = 0;
        if (dir[0] && !read_write(dir))
            msg = MSG(3871);
    }
    if (!msg)
        return 0;
    say_with(msg, msg == MSG(3871) ? dir : sys_backup_dir);
    file_backup_interval = 0;
    return -1;
}

namespace {

// A box of the backups shown again after a menu or panel choice ended it:
// the command in progress ends now.
void hand_over_interrupt()
{
    if (!inp_interrupt_pending)
        return;
    inp_interrupt_pending = 0;
    sys_go_on = 0;
    inp_interrupted = 1;
}

} // namespace

int file_autosave(const char* saved_name)
{
    if (file_backup_suspend)
        return -1;
    if (file_backup_interval == 0) {
        scr_line_flush(0, 0, 0);
        hand_over_interrupt();
        return 0;
    }
    if (file_backup_dir_check() == -1) {
        hand_over_interrupt();
        return -1;
    }
    int32_t steps = ent_undo_step + ent_undo_moves;
    for (int i = 0; i < file_backup_count; ++i)
        table[i].in_use = 0;
    BackupEntry fresh[BACKUP_ROOM] = {};
    int count = 0;
    const char* write_to = nullptr;
    char current_backup[BACKUP_NAME] = "";
    for (int s = 0; s <= drw_slot_last && count < BACKUP_ROOM; ++s) {
        const char* name = slot_name(s);
        BackupEntry& e = fresh[count++];
        copy_name(e.name, name);
        bool is_new = true;
        for (int i = 0; i < file_backup_count; ++i)
            if (std::strcmp(table[i].name, name) == 0) {
                copy_name(e.backup, table[i].backup);
                e.steps_at_backup = table[i].steps_at_backup;
                e.unsaved_backup = table[i].unsaved_backup;
                table[i].in_use = 1;
                is_new = false;
                break;
            }
        if (is_new) {
            std::snprintf(e.backup, sizeof e.backup, "%s%d.dwb", sys_backup_dir, (int)file_backup_next++);
            e.steps_at_backup = 0;
            e.unsaved_backup = 0;
        }
        bool saved = saved_name && std::strcmp(saved_name, name) == 0;
        if (s == drw_slot_current) {
            e.was_current = 1;
            copy_name(current_backup, e.backup);
            if (saved) {
                e.unsaved_backup = 0;
                e.steps_at_backup = steps;
            } else if (steps - e.steps_at_backup > file_backup_interval && steps != 0 && !is_new) {
                e.unsaved_backup = 1;
                e.steps_at_backup = steps;
                write_to = current_backup;
            }
        } else {
            e.was_current = 0;
            if (saved)
                e.unsaved_backup = 0;
        }
    }
    bool changed = count != file_backup_count;
    for (int i = 0; i < file_backup_count; ++i)
        if (!table[i].in_use) {
            std::remove(table[i].backup);
            changed = true;
        }
    for (int i = 0; !changed && i < count; ++i)
        changed = !same_entry(fresh[i], table[i]);
    std::memcpy(table, fresh, sizeof fresh);
    file_backup_count = count;
    if (changed && file_backup_write_index(index_path().c_str()) < 0) {
        hand_over_interrupt();
        return -1;
    }
    if (write_to) {
        dwb_write(DWB_WRITE_WHOLE | DWB_WRITE_BACKUP, write_to, 0, 0);
        scr_line_flush(0, 0, 0);
    }
    hand_over_interrupt();
    return 0;
}

namespace {

// The records of the index, four lines each; false when it cannot be read.
struct IndexRecord {
    std::string name, backup;
    int unsaved, current;
};

bool read_index(const char* path, std::vector<IndexRecord>* out)
{
    std::vector<std::string> all, lines;
    if (!file_read_lines(path, &all))
        return false;
    // The lines that are neither blank nor comments, as the index writes them.
    for (std::string& line : all) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        lines.push_back(line);
    }
    for (size_t i = 0; i + 3 < lines.size(); i += 4) {
        IndexRecord r;
        r.name = lines[i];
        r.backup = lines[i + 1];
        r.unsaved = std::atoi(lines[i + 2].c_str());
        r.current = std::atoi(lines[i + 3].c_str());
        out->push_back(r);
    }
    return true;
}

bool unnamed(const char* name) { return std::strstr(name, "NONAME") != nullptr; }

// The name a listed drawing is recovered under: its own when it is a
// drawing's name in a drawing directory (or the unnamed drawing's); one
// outside comes back from its copy under its bare name in the drawing
// directory, or unnamed when that name is taken, so that saving it replaces
// nothing.  "" when a drawing outside has no newer copy to come back from.
std::string recovered_name(const IndexRecord& r)
{
    const char* name = r.name.c_str();
    if (unnamed(name) || (drawing_extension(name) && !fio_is_device_name(name) && in_drawing_dirs(name)))
        return r.name;
    if (!r.unsaved)
        return "";
    const char* slash = std::strrchr(name, '\\');
    if (const char* s = std::strrchr(name, '/'); s && (!slash || s > slash))
        slash = s;
    std::string base = slash ? slash + 1 : name;
    if (!drawing_extension(base.c_str()))
        base += ".dwb";
    std::string moved = std::string(sys_drawing_dir) + base;
    if (base.size() > 4 && !std::strpbrk(base.c_str(), ":*?<>|\" ") && !fio_is_device_name(base.c_str()) &&
        in_drawing_dirs(moved.c_str()) && !exists(moved.c_str()))
        return moved;
    return "NONAME";
}

void log_kept(const IndexRecord& r)
{
    if (sys_error_log) {
        std::fprintf(sys_error_log, "backup of %s kept in %s\n", r.name.c_str(), r.backup.c_str());
        std::fflush(sys_error_log);
    }
}

void reset_input()
{
    sys_go_on = 1;
    inp_break = inp_back = inp_pending_key = inp_key_ready = 0;
    inp_switch_hit = inp_switch2_hit = inp_interrupted = 0;
}

int recover_at_start()
{
    std::string path = index_path();
    int dir = file_backup_dir_check();
    if (dir == -1 || dir == 2 || !exists(path.c_str()))
        return 1;
    if (!read_write(path.c_str())) {
        // No recovery, and no backups this run: the index is not ours to
        // replace.
        say_with(MSG(3858), path.c_str());
        file_backup_suspend = 1;
        reset_input();
        return 1;
    }
    // A menu or panel choice does not answer the question (no would delete
    // every copy): it is asked again until its own buttons or keys answer.
    uint8_t yes = 0;
    dlg_ask_yes_no_firm(1, &yes, msg_text(MSG(3860)));
    if (!sys_go_on)
        yes = 0;
    inp_interrupt_pending = 0;
    reset_input();
    std::vector<IndexRecord> records;
    read_index(path.c_str(), &records);
    file_backup_count = 0;
    int counted = 0;
    for (IndexRecord& r : records) {
        // The index is a text file anyone may edit: it deletes and names
        // only the copies this program makes, and the drawings it recovers
        // go into the drawing directories.
        std::string copy = own_copy(r.backup.c_str());
        if (copy.empty()) {
            msg_log(MSG(7680), "s", r.backup.c_str());
            continue;
        }
        long number = backup_number(copy.c_str());
        if (number + 1 > file_backup_next)
            file_backup_next = (int32_t)(number + 1);
        ++counted;
        if (!yes) {
            std::remove(copy.c_str());
            continue;
        }
        if (file_backup_count >= BACKUP_RECOVER_MAX) {
            log_kept(r);
            continue;
        }
        std::string name = recovered_name(r);
        if (name.empty()) {
            // Nothing newer than the drawing's own file, which lies outside:
            // it is not opened, and its copy holds nothing to keep.
            msg_log(MSG(7681), "s", r.name.c_str());
            std::remove(copy.c_str());
            continue;
        }
        if (name != r.name)
            msg_log(MSG(7682), "ss", r.name.c_str(), name.c_str());
        BackupEntry& e = table[file_backup_count++];
        e = {};
        copy_name(e.name, name.c_str());
        copy_name(e.backup, copy.c_str());
        e.unsaved_backup = r.unsaved;
        e.was_current = r.current;
    }
    if (counted == 0)
        return 1;
    if (yes && file_backup_count == 0) {
        // Nothing listed is opened again: the start goes on as without an
        // index.
        std::remove(path.c_str());
        return 1;
    }
    file_start_blank = 1;
    if (!yes) {
        file_backup_count = 0;
        std::remove(path.c_str());
        return 1;
    }
    file_backup_suspend = 1;
    int current = -1, opened = 0;
    for (int i = 0; i < file_backup_count; ++i) {
        BackupEntry& e = table[i];
        int open_mode;
        if (!exists(e.backup) || _access(e.backup, 4) != 0 || e.unsaved_backup == 0) {
            std::snprintf(file_open_name, sizeof file_open_name, "%s", e.name);
            open_mode = OPEN_ALLOW_EXISTING | (i == 0 ? 2 : 6) | (std::strstr(e.name, "NONAME") ? OPEN_NONAME : 0);
            e.unsaved_backup = 0;
        } else {
            std::snprintf(file_open_name, sizeof file_open_name, "%s", e.backup);
            std::snprintf(file_open_rename, sizeof file_open_rename, "%s", e.name);
            open_mode = OPEN_MODIFIED | OPEN_ALLOW_EXISTING | (i == 0 ? 2 : 6);
        }
        file_open_cmd(open_mode);
        file_open_rename[0] = 0;
        ++opened;
        if (e.was_current)
            current = drw_slot_current;
        reset_input();
    }
    if (opened > 1 && current >= 0 && current != drw_slot_current)
        drw_slot_op(1, current, 0);
    file_backup_suspend = 0;
    return -1;
}

} // namespace

int file_recover_backups(int mode, const char* name)
{
    if (mode == 0)
        return recover_at_start();
    if (mode == 1) {
        for (int i = 0; i < file_backup_count; ++i) {
            if (!name || std::strcmp(table[i].name, name) != 0)
                continue;
            if (table[i].backup[0])
                std::remove(table[i].backup);
            for (int k = i; k + 1 < file_backup_count; ++k)
                table[k] = table[k + 1];
            --file_backup_count;
            if (file_backup_interval != 0 && !file_backup_suspend)
                file_backup_write_index(index_path().c_str());
            break;
        }
        return 1;
    }
    for (int i = 0; i < file_backup_count; ++i)
        std::remove(table[i].backup);
    file_backup_count = 0;
    std::string path = index_path();
    if (exists(path.c_str()) && !file_backup_suspend)
        std::remove(path.c_str());
    return 1;
}
