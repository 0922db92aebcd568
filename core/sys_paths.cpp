// Installation, configuration and data directories, and "paths.con".
#include "core/sys_paths.h"

#include "core/con_reader.h"
#include "core/sys_start.h"
#include "core/util_text.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <cstring>

// Finds the installation directories in the registry, reads the working directories from
// "paths.con", and checks or creates them. sys_find_install must run before con_read_paths, which
// puts sys_bin_dir or sys_lib_dir in place of a leading '?'; sys_check_dirs then works on the
// expanded results. The directory globals are the shared state, and an empty one stands for the
// current directory. File names are appended to them without a separator, so a directory that is
// not empty must end in a backslash. Paths that do not fit their buffer become empty instead of
// being cut.
char sys_bin_dir[SYS_DIR_SIZE];
char sys_lib_dir[SYS_DIR_SIZE];
const char con_cfg_subdir[] = "cfg";
char sys_config_dir[SYS_DIR_SIZE];
// The other spelling of the current directory. sys_dir_strip turns it into the empty text, and
// sys_check_dirs falls back to it when the configuration directory cannot be made.
char sys_cur_dir_mark[3] = ".\\";
char sys_dir_sep[2] = "\\";
// 1 when the start-up check created the configuration directory, -1 when it could not, 0
// otherwise. sys_check_dirs sets it in mode 0 and clears it after the next check.
int sys_config_status;
char con_path_buf[SYS_DIR_SIZE];

char sys_drawing_dir[SYS_DIR_SIZE], sys_drawing_dir1[SYS_DIR_SIZE], sys_drawing_dir2[SYS_DIR_SIZE];
char sys_block_dir[SYS_DIR_SIZE], sys_block_dir1[SYS_DIR_SIZE], sys_block_dir2[SYS_DIR_SIZE];
char sys_symbol_dir[SYS_DIR_SIZE], sys_symbol_dir1[SYS_DIR_SIZE], sys_symbol_dir2[SYS_DIR_SIZE];
char sys_part_dir[SYS_DIR_SIZE], sys_part_dir1[SYS_DIR_SIZE], sys_part_dir2[SYS_DIR_SIZE];
char sys_help_dir[SYS_DIR_SIZE];
char sys_plot_dir[SYS_DIR_SIZE], sys_prn_dir[SYS_DIR_SIZE], sys_las_dir[SYS_DIR_SIZE];
char sys_icon_dir[SYS_DIR_SIZE];
char sys_macro_dir[SYS_DIR_SIZE], sys_macro_dir1[SYS_DIR_SIZE];
char sys_panel_dir1[SYS_DIR_SIZE], sys_panel_dir2[SYS_DIR_SIZE];
char sys_panel_block_dir1[SYS_DIR_SIZE], sys_panel_block_dir2[SYS_DIR_SIZE];
char sys_panel_symbol_dir1[SYS_DIR_SIZE], sys_panel_symbol_dir2[SYS_DIR_SIZE];
char sys_panel_part_dir1[SYS_DIR_SIZE], sys_panel_part_dir2[SYS_DIR_SIZE];
char sys_data_dir[SYS_DIR_SIZE];
char sys_backup_dir[SYS_DIR_SIZE];
char sys_catalogue_dir[SYS_DIR_SIZE];

// 384 is octal 600, read and write for the owner.
int sys_drawing_mode = 384, sys_drawing_mode1 = 384, sys_drawing_mode2 = 384;
int sys_block_mode = 384, sys_block_mode1 = 384, sys_block_mode2 = 384;
int sys_symbol_mode = 384, sys_symbol_mode1 = 384, sys_symbol_mode2 = 384;
int sys_spare_mode1 = 384, sys_spare_mode2 = 384;

static_assert(SYS_DIR_SIZE == SYS_PATH_MAX + 1);

enum { BASE_NONE = 0, BASE_BIN = 1, BASE_LIB = 2 };

// The 42 value lines of paths.con in file order: a directory with the base
// of its leading '?', or a file mode.
struct PathsLine {
    // Exactly one of dir and mode is set; con_read_paths tells the two kinds of line apart by dir.
    char* dir;
    int base;
    int* mode;
};
// The position of an entry is its line in the file. Moving one, or adding one in the middle, would
// give every later line of existing files to the wrong variable.
static const PathsLine paths_lines[] = {
    {sys_drawing_dir, BASE_NONE, nullptr},
    {sys_drawing_dir1, BASE_NONE, nullptr},
    {sys_drawing_dir2, BASE_NONE, nullptr},
    {sys_block_dir, BASE_LIB, nullptr},
    {sys_block_dir1, BASE_LIB, nullptr},
    {sys_block_dir2, BASE_LIB, nullptr},
    {sys_symbol_dir, BASE_LIB, nullptr},
    {sys_symbol_dir1, BASE_LIB, nullptr},
    {sys_symbol_dir2, BASE_LIB, nullptr},
    // The part libraries and their programs are installed beside the
    // program, and the shipped "?\" names that place from any working
    // directory.
    {sys_part_dir, BASE_BIN, nullptr},
    {sys_part_dir1, BASE_NONE, nullptr},
    {sys_part_dir2, BASE_NONE, nullptr},
    {sys_help_dir, BASE_LIB, nullptr},
    {sys_plot_dir, BASE_NONE, nullptr},
    {sys_prn_dir, BASE_NONE, nullptr},
    {sys_las_dir, BASE_NONE, nullptr},
    {sys_icon_dir, BASE_LIB, nullptr},
    {sys_macro_dir, BASE_LIB, nullptr},
    {sys_macro_dir1, BASE_LIB, nullptr},
    {sys_panel_dir1, BASE_LIB, nullptr},
    {sys_panel_dir2, BASE_LIB, nullptr},
    {sys_panel_block_dir1, BASE_LIB, nullptr},
    {sys_panel_block_dir2, BASE_LIB, nullptr},
    {sys_panel_symbol_dir1, BASE_LIB, nullptr},
    {sys_panel_symbol_dir2, BASE_LIB, nullptr},
    {sys_panel_part_dir1, BASE_BIN, nullptr},
    {sys_panel_part_dir2, BASE_BIN, nullptr},
    {nullptr, 0, &sys_drawing_mode},
    {nullptr, 0, &sys_drawing_mode1},
    {nullptr, 0, &sys_drawing_mode2},
    {nullptr, 0, &sys_block_mode},
    {nullptr, 0, &sys_block_mode1},
    {nullptr, 0, &sys_block_mode2},
    {nullptr, 0, &sys_symbol_mode},
    {nullptr, 0, &sys_symbol_mode1},
    {nullptr, 0, &sys_symbol_mode2},
    {nullptr, 0, &sys_spare_mode1},
    {nullptr, 0, &sys_spare_mode2},
    {sys_data_dir, BASE_LIB, nullptr},
    {sys_backup_dir, BASE_NONE, nullptr},
    {sys_config_dir, BASE_BIN, nullptr},
    {sys_catalogue_dir, BASE_NONE, nullptr},
};
enum { PATHS_LINES = sizeof paths_lines / sizeof paths_lines[0] };
static_assert(PATHS_LINES == 42);

// The words accepted without a log entry. con_perm_mode gives the same mode for each of them.
static const char* const perm_words[] = {
    "-rw-rw-rw-", "-rw-r--r--", "-rw-rw-r--", "-rw-rw----", "-rw-r-----", "-rw-------",
};

// a + b + c into out (size bytes).  A result that does not fit is refused:
// out becomes empty and the result is false.
static bool path_join(char* out, size_t size, const char* a, const char* b, const char* c = "")
{
    // The lengths are taken before anything is written. A sum equal to size is refused as well,
    // because the NUL needs a byte: 99 characters fit a size of 100, 100 do not.
    size_t la = strlen(a), lb = strlen(b), lc = strlen(c);
    if (la + lb + lc >= size) {
        out[0] = '\0';
        return false;
    }
    // memmove lets out be the same buffer as a. b and c must not lie in out, since writing a could
    // overwrite them.
    memmove(out, a, la);
    memmove(out + la, b, lb);
    memmove(out + la + lb, c, lc);
    out[la + lb + lc] = '\0';
    return true;
}

static bool path_copy(char* out, size_t size, const char* text) { return path_join(out, size, text, ""); }

// An empty path counts as not readable here, although an empty directory elsewhere means the
// current one. A refused path_join therefore fails this test too.
static bool readable(const char* path) { return path[0] != '\0' && _access(path, 4) == 0; }
static bool exists(const char* path) { return path[0] != '\0' && _access(path, 0) == 0; }

// ---------------------------------------------------------------- installation

// Reads a text value of at most 99 characters; a longer one is refused.
static bool reg_read_text(HKEY key, const char* name, char* out)
{
    // One byte more than the query may fill, so the terminator written at buf[size] stays inside
    // even for a full 100 bytes. Longer data makes the query fail.
    char buf[101] = {};
    DWORD type = 0, size = 100;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
        return false;
    // The text of a REG_EXPAND_SZ value is taken as stored; variables in it are not expanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // The registry can hold a text without its NUL, so one is set here. Such a text of 100
    // characters is then refused by the length test, since out holds 100 bytes.
    buf[size] = '\0';
    if (strlen(buf) > 99) return false;
    strcpy(out, buf);
    return true;
}

int win_reg_install_path(char* out)
{
    out[0] = '\0';
    HKEY key;
    // The key ending in "en" is preferred and the one without it is the fallback. Only one is
    // opened, so each way out below closes one key.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quorlin\\Quorlin\\en", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS &&
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quorlin\\Quorlin", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        sys_log("Program is not registered, reinstall!\n");
        return 0;
    }
    char name[32];
    snprintf(name, sizeof name, "Path %d", sys_build_date);
    // The value named after this build is tried first and the plain "Path" second. out stays empty
    // unless one of them is read.
    if (!reg_read_text(key, name, out) && !reg_read_text(key, "Path", out)) {
        sys_log("Error in register, reinstall!\n");
        RegCloseKey(key);
        out[0] = '\0';
        return 0;
    }
    RegCloseKey(key);
    return 1;
}

// An installation directory that cannot be read is forgotten, so that files
// are looked for in the current directory instead.
static void keep_if_readable(char* dir)
{
    if (dir[0] == '\0') return;
    char copy[SYS_DIR_SIZE];
    strcpy(copy, dir);
    size_t n = strlen(copy);
    // The test is made on a copy without the trailing backslash, because the directory itself must
    // keep its own for joining. A root such as "C:\" is left whole, as "C:" would mean the current
    // directory of that drive.
    if (n > 1 && copy[n - 1] == '\\' && copy[n - 2] != ':') copy[n - 1] = '\0';
    if (!readable(copy)) dir[0] = '\0';
}

int sys_find_install()
{
    sys_go_on = 1;
    con_error = 0;
    // Both are emptied first, so a failed registry lookup leaves no directory of an earlier call
    // behind.
    sys_bin_dir[0] = sys_lib_dir[0] = '\0';
    char path[100];
    if (win_reg_install_path(path)) {
        util_norm_path(path);
        // The added backslashes make the results ready for file names: "D:\app" gives
        // "D:\app\bin\" and "D:\app\lib\".
        path_join(sys_bin_dir, sizeof sys_bin_dir, path, "\\bin\\");
        path_join(sys_lib_dir, sizeof sys_lib_dir, path, "\\lib\\");
    }
    // Each directory is judged by itself, so one may be kept while the other is emptied. The
    // return value is 0 in either case; callers see the outcome in the two directories.
    keep_if_readable(sys_bin_dir);
    keep_if_readable(sys_lib_dir);
    return 0;
}

int sys_program_path(const char* name, char* out)
{
    // out must hold this many bytes too, since the joined path is copied without a further check.
    enum { SIZE = 100 };
    char path[SIZE];
    // Only the installation's own programs are started: a bare name would
    // be looked up on the search path, where any program of that name may lie.
    if (sys_bin_dir[0] && path_join(path, SIZE, sys_bin_dir, name, ".exe") && exists(path)) {
        strcpy(out, path);
        return 1;
    }
    out[0] = '\0';
    return 0;
}

// ---------------------------------------------------------------- configuration files

const char* con_user_path(const char* name)
{
    // The result lies in one static buffer that the next call overwrites, so a caller that needs
    // it longer must copy it. It is empty when the path does not fit.
    static char path[SYS_DIR_SIZE];
    path_join(path, sizeof path, sys_config_dir, name);
    return path;
}

// Copies the file from to the new file to.  A copy that cannot be made
// whole is removed again, so that a half-written file is never taken for
// the user's own.
static void copy_file(const char* from, const char* to)
{
    if (to[0] == '\0') return;
    int in = _open(from, _O_RDONLY | _O_BINARY);
    if (in < 0) return;
    long size = _filelength(in);
    // An empty file still asks for one byte, as malloc(0) may return null and would look like a
    // failure. A negative size, the error of _filelength, leaves data null and ends the copy.
    char* data = size >= 0 ? static_cast<char*>(malloc(size > 0 ? size : 1)) : nullptr;
    bool ok = data && _read(in, data, size) == size;
    _close(in);
    if (ok) {
        int out = _open(to, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, sys_file_mode);
        if (out >= 0) {
            ok = _write(out, data, size) == size;
            // _close stands first so that the file is closed even after a failed write. Its own
            // failure counts as well, and the removal below needs the file closed.
            ok = _close(out) == 0 && ok;
            if (!ok) _unlink(to);
        }
    }
    free(data);
}

// out must hold SYS_DIR_SIZE bytes. The path given back need not exist, since a copy may fail or
// have no source, so callers still test the file.
void con_locate_file(const char* name, char* out, int mode)
{
    char lib[SYS_DIR_SIZE], cfg_dir[SYS_DIR_SIZE], cfg[SYS_DIR_SIZE];
    switch (mode) {
    case 0:
        // Mode 0 prefers the file in the library directory and copies nothing. The configuration
        // path is the answer when that file cannot be read.
        if (path_join(lib, sizeof lib, sys_lib_dir, name) && readable(lib))
            strcpy(out, lib);
        else
            path_join(out, SYS_DIR_SIZE, sys_config_dir, name);
        break;
    case 1:
    case 3:
        // Modes 1 and 3 answer with the user's own file and create it from an installed one when
        // it does not exist. The source is the "cfg" directory below the library directory; mode 3
        // also tries the library directory itself.
        path_join(out, SYS_DIR_SIZE, sys_config_dir, name);
        // An existing file is never overwritten. An empty out is a path that did not fit, and
        // there is nothing to copy to.
        if (out[0] == '\0' || exists(out)) break;
        if (path_join(cfg_dir, sizeof cfg_dir, sys_lib_dir, con_cfg_subdir, sys_dir_sep) &&
            path_join(cfg, sizeof cfg, cfg_dir, name) && readable(cfg))
            copy_file(cfg, out);
        else if (mode == 3 && path_join(lib, sizeof lib, sys_lib_dir, name) && readable(lib))
            copy_file(lib, out);
        break;
    case 2:
        // Mode 2 takes the name as it stands, so a bare name lies in the current directory.
        path_copy(out, SYS_DIR_SIZE, name);
        if (out[0] == '\0' || exists(out)) break;
        if (path_join(lib, sizeof lib, sys_lib_dir, name) && readable(lib)) copy_file(lib, out);
        break;
    case 5:
        path_join(out, SYS_DIR_SIZE, sys_config_dir, name);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- paths.con

int con_expand_path(char* path, int base)
{
    // A leading '*' names the current directory, whatever follows it.
    if (path[0] == '*') {
        path[0] = '\0';
        return 0;
    }
    util_norm_path(path);
    if (path[0] != '?') return 0;
    const char* rest = path + 1;
    // The prefix already ends in a backslash, so the one after '?' is dropped: with "D:\app\lib\"
    // the text "?\icons\" becomes "D:\app\lib\icons\". With no base, or an empty one, it becomes
    // the relative "icons\".
    if (*rest == '\\') rest++;
    const char* prefix = base == BASE_BIN ? sys_bin_dir : base == BASE_LIB ? sys_lib_dir : "";
    // rest points into path, so the result is built in a second buffer. When it does not fit, path
    // becomes empty and -1 is returned.
    char joined[SYS_DIR_SIZE];
    bool ok = path_join(joined, sizeof joined, prefix, rest);
    strcpy(path, joined);
    return ok ? 0 : -1;
}

static bool perm_word_known(const char* text)
{
    for (const char* w : perm_words)
        if (strcmp(text, w) == 0) return true;
    return false;
}

int con_perm_mode(char* text, int direction, int mode)
{
    // Direction 1 writes the word for mode into text, which needs at least 11 bytes. Any other
    // direction gives the mode and leaves text alone.
    if (direction == 1) {
        strcpy(text, mode == 384 ? "-rw-rw-rw-" : "-rw-rw----");
        return 0;
    }
    // Every word gives read and write for the owner: a file saved without
    // them could not be read back.
    return 384;
}

void con_read_paths(int flag)
{
    // The lines are gathered here first and assigned at the end. Without a file, or after its
    // early end, the remaining directories become empty and the remaining modes 384.
    char dirs[PATHS_LINES][SYS_DIR_SIZE] = {};
    int modes[PATHS_LINES];
    for (int& m : modes) m = 384;

    char path[SYS_DIR_SIZE];
    // Mode 2 looks in the current directory and, when no "paths.con" is there, first copies the
    // one of the library directory. sys_lib_dir must be known by now.
    con_locate_file("paths.con", path, 2);
    int fd = readable(path) ? _open(path, _O_RDONLY | _O_BINARY) : -1;
    if (fd >= 0) {
        con_load_text(1, fd, 4096);
        sys_go_on = 1;
        con_line_no = 0;
        con_error = 0;
        bool early_end = false;
        for (int i = 0; i < PATHS_LINES; i++) {
            const PathsLine& line = paths_lines[i];
            char text[SYS_DIR_SIZE];
            con_read_line(line.dir ? 1 : 0, fd, text);
            // sys_go_on drops to 0 when no further line can be read. The lines taken so far are
            // kept.
            if (!sys_go_on) {
                early_end = true;
                break;
            }
            if (line.dir) {
                strcpy(dirs[i], text);
            } else {
                modes[i] = con_perm_mode(text, 0, 0);
                if (!perm_word_known(text))
                    sys_log("file paths.con : unknown permission %s on line %d, -rw-rw-rw- used\n", text, con_line_no);
            }
        }
        con_load_text(0, fd, 0);
        _close(fd);
        // A short file is accepted, so the end-of-data state is cleared before later code can take
        // it for an error.
        if (early_end) {
            sys_go_on = 1;
            con_error = 0;
            con_line_no = 0;
        }
    }

    for (int i = 0; i < PATHS_LINES; i++) {
        const PathsLine& line = paths_lines[i];
        if (!line.dir) {
            // The directories are assigned on every call, the modes only with flag 1.
            if (flag == 1) *line.mode = modes[i];
            continue;
        }
        if (con_expand_path(dirs[i], line.base) != 0)
            sys_log("file paths.con : directory of line %d too long, current directory used\n", i + 1);
        strcpy(line.dir, dirs[i]);
    }
    // Stands after the loop, which has just written sys_config_dir from the file; sys_conf_path,
    // when given, wins over that line.
    if (sys_conf_path[0] != '\0') strcpy(sys_config_dir, sys_conf_path);
}

// ---------------------------------------------------------------- directories

void sys_dir_strip(char* out, const char* dir)
{
    if (strcmp(dir, sys_cur_dir_mark) == 0) {
        out[0] = '\0';
        return;
    }
    path_copy(out, SYS_DIR_SIZE, dir);
    size_t n = strlen(out);
    // "data\" becomes "data", the form the directory calls below are given. A lone backslash
    // stays, as removing it would turn the root into the current directory.
    if (n > 1 && out[n - 1] == '\\') out[n - 1] = '\0';
}

// Gives 0 when the directory is usable, 1 when it does not exist and 2 when the wanted access is
// refused. out keeps the stripped name in each case, and the callers put that name in their lists.
int sys_dir_status(char* out, const char* dir, int access)
{
    sys_dir_strip(out, dir);
    // The current directory needs no check.
    if (out[0] == '\0') return 0;
    if (_access(out, 0) != 0) return 1;
    if (access != 0 && _access(out, access) != 0) return 2;
    return 0;
}

// Appends text to a NUL-separated list; with unique set, a text already in
// the list is not added again.
static void strlist_add(char** list, int* count, int* size, const char* text, bool unique)
{
    // The texts lie one behind the other, so each step goes past a text and its NUL. The
    // comparison is exact: names that differ only in case are both listed.
    if (unique) {
        const char* p = *list;
        for (int i = 0; i < *count; i++, p += strlen(p) + 1)
            if (strcmp(p, text) == 0) return;
    }
    int n = static_cast<int>(strlen(text)) + 1;
    // size counts the bytes including each NUL: "a" and then "bc" give 2 and then 5. The first
    // call passes a null list, for which realloc works like malloc.
    char* grown = static_cast<char*>(realloc(*list, *size + n));
    if (!grown) sys_fatal_exit("*** Not swap space", 1);
    memcpy(grown + *size, text, n);
    *list = grown;
    *size += n;
    (*count)++;
}

static bool clear_read_only(const char* dir)
{
    // The attributes are read first so that only the read-only bit changes. False means that
    // either the reading or the setting failed.
    DWORD attr = GetFileAttributesA(dir);
    return attr != INVALID_FILE_ATTRIBUTES && SetFileAttributesA(dir, attr & ~FILE_ATTRIBUTE_READONLY);
}

void sys_make_dir(int count, const char* list, int* out_count, char** out_list)
{
    *out_count = 0;
    *out_list = nullptr;
    int size = 0;
    const char* p = list;
    for (int i = 0; i < count; i++, p += strlen(p) + 1) {
        // Only the last part of the path is created, so its parent must exist. An existing
        // directory goes straight to the clearing of its read-only mark, and a failure there puts
        // it in the failed list too.
        bool ok = exists(p) || CreateDirectoryA(p, nullptr);
        ok = ok && clear_read_only(p);
        if (!ok) strlist_add(out_list, out_count, &size, p, false);
    }
}

void sys_dir_check_lists(int mode, DirCheckLists* out)
{
    *out = DirCheckLists{};
    // The configuration directory takes part only in mode 1. In other modes its place is empty,
    // which sys_dir_status answers with 0.
    const char* const to_create[] = {
        sys_drawing_dir, sys_drawing_dir1, sys_drawing_dir2, sys_block_dir, sys_block_dir1, sys_block_dir2,
        sys_symbol_dir, sys_symbol_dir1, sys_symbol_dir2, sys_plot_dir, sys_prn_dir, sys_las_dir,
        sys_macro_dir, sys_macro_dir1, sys_backup_dir, sys_catalogue_dir, mode == 1 ? sys_config_dir : "",
    };
    // access 0: the icon directory only has to exist; 4: the others are read.
    struct Report { const char* dir; int access; };
    const Report to_report[] = {
        {sys_icon_dir, 0}, {sys_part_dir, 4}, {sys_part_dir1, 4}, {sys_part_dir2, 4}, {sys_help_dir, 4},
        {sys_panel_dir1, 4}, {sys_panel_dir2, 4}, {sys_panel_block_dir1, 4}, {sys_panel_block_dir2, 4},
        {sys_panel_symbol_dir1, 4}, {sys_panel_symbol_dir2, 4}, {sys_panel_part_dir1, 4},
        {sys_panel_part_dir2, 4}, {sys_data_dir, 4},
    };
    char dir[SYS_DIR_SIZE];
    // Directories of the program often share one path, so a name is listed once. With access 0 the
    // status can only be 0 or 1, which means that this list holds directories that do not exist.
    for (const char* d : to_create)
        if (sys_dir_status(dir, d, 0) != 0)
            strlist_add(&out->create_list, &out->create_count, &out->create_size, dir, true);
    for (const Report& r : to_report)
        if (sys_dir_status(dir, r.dir, r.access) != 0)
            strlist_add(&out->report_list, &out->report_count, &out->report_size, dir, true);
}

void sys_dir_lists_free(DirCheckLists* lists)
{
    // free accepts the null lists of a check that found nothing, and the reset lets the structure
    // be freed again without harm.
    free(lists->create_list);
    free(lists->report_list);
    *lists = DirCheckLists{};
}

static void log_list(const char* what, int count, const char* list)
{
    for (int i = 0; i < count; i++, list += strlen(list) + 1) sys_log("  %s %s\n", what, list);
}

SysDirDialogs sys_dir_dialogs;

// Without the dialogs the check is logged and answered with no button.
static int dir_check_dialog(const DirCheckLists* lists, int mode)
{
    // The dialog is a pointer that may be unset. Its return value is the button, and only 1 makes
    // sys_check_dirs create directories.
    if (sys_dir_dialogs.check) return sys_dir_dialogs.check(lists, mode);
    sys_log("directory check without its dialog: %d to create, %d to report, configuration directory %s\n",
            lists->create_count, lists->report_count,
            sys_config_status == 1 ? "created" : sys_config_status == -1 ? "not creatable" : "fine");
    log_list("create", lists->create_count, lists->create_list);
    log_list("report", lists->report_count, lists->report_list);
    return 0;
}

static void dir_fail_dialog(int count, const char* list)
{
    if (sys_dir_dialogs.failed) return sys_dir_dialogs.failed(count, list);
    sys_log("directory failure without its dialog: %d not created\n", count);
    log_list("failed", count, list);
}

int sys_check_dirs(int mode)
{
    if (mode == 0) {
        char dir[SYS_DIR_SIZE];
        sys_config_status = 0;
        // Only status 1, a directory that does not exist, leads to creation. The call also leaves
        // the stripped name in dir, which is the one-entry list handed to sys_make_dir.
        if (sys_config_dir[0] != '\0' && sys_dir_status(dir, sys_config_dir, 0) == 1) {
            int failed;
            char* list;
            sys_make_dir(1, dir, &failed, &list);
            free(list);
            sys_config_status = failed ? -1 : 1;
            // Later joins then give ".\name", so the configuration files are looked for in the
            // current directory.
            if (failed) strcpy(sys_config_dir, sys_cur_dir_mark);
        }
        return 1;
    }

    DirCheckLists lists;
    sys_dir_check_lists(mode, &lists);
    // The command loop's check also tells what became of the configuration
    // directory at start: made, or not makeable.
    if (lists.create_count || lists.report_count || (mode == 2 && sys_config_status != 0)) {
        int button = dir_check_dialog(&lists, mode);
        // Nothing is created without button 1. The failed list belongs to this block and is freed
        // after its dialog, while the two check lists live until the end.
        if (button == 1 && lists.create_count) {
            int failed;
            char* list;
            sys_make_dir(lists.create_count, lists.create_list, &failed, &list);
            if (failed) dir_fail_dialog(failed, list);
            free(list);
        }
    }
    sys_dir_lists_free(&lists);
    // The outcome of the start-up check is told once; clearing it keeps the next mode 2 check from
    // opening the dialog for it again.
    sys_config_status = 0;
    return 1;
}
