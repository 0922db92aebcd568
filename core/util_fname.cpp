#include "core/util_fname.h"

#include <direct.h>
#include <fcntl.h>
#include <io.h>

#include <cstring>

#include "core/sys_paths.h"
#include "core/sys_start.h"
#include "core/util_text.h"

uint8_t fio_drawing_kind;
uint8_t fio_block_kind;
int32_t fio_drawing_file_mode;
int32_t fio_block_file_mode;
int32_t fio_symbol_file_mode;
int32_t fio_archive_file_mode;
int name_case_mode;

namespace {

enum Record { REC_NEVER, REC_FLAG_ONE, REC_FLAG_SET, REC_ALWAYS };

struct Ext {
    const char* ext;
    int kind;
};

// One file kind: its extensions, the directories of its prefixes and of
// plain names, and where its permission goes.
struct NameKind {
    const Ext* exts;
    int ext_count;
    const char* alt1;          // '@' (null: the prefix is an ordinary character)
    const char* alt2;          // '#'
    const char* dir;           // plain names (null: none)
    const int* mode;           // permissions of dir, alt1, alt2
    const int* mode1;
    const int* mode2;
    Record record;
    int32_t* mode_out;
    uint8_t* kind_out;
    bool dollar_keeps_dir;     // drawings: a '$' name keeps its directory
    int cwd_limit;             // characters of the current directory for '@' / '#'
};

const Ext drawing_exts[] = {{"dwb", 0}, {"dwa", 1}, {"dxf", 3}, {"igs", 4}};
const Ext block_exts[] = {{"bkb", 0}, {"bka", 1}, {"dxf", 3}};
const Ext sym_exts[] = {{"sym", 0}};
const Ext psa_exts[] = {{"psa", 0}};
const Ext pdt_exts[] = {{"pdt", 0}};
const Ext ims_exts[] = {{"ims", 0}};
const Ext arc_exts[] = {{"arc", 0}};
const Ext mcr_exts[] = {{"mcr", 0}};
const Ext glm_exts[] = {{"glm", 0}};
const Ext dwb_exts[] = {{"dwb", 0}};
const Ext plt_exts[] = {{"plt", 0}};
const Ext prn_exts[] = {{"prn", 0}};
const Ext las_exts[] = {{"las", 0}};

#define EXTS(a) a, (int)(sizeof a / sizeof a[0])

char* bare_name(char* name)
{
    char* slash = std::strrchr(name, '\\');
    return slash ? slash + 1 : name;
}

// The part of a name that Windows compares with its device names: up to the
// first '.' or ':', without trailing blanks, in lower case.
void device_stem(const char* bare, char* out, size_t size)
{
    size_t n = std::strcspn(bare, ".:");
    while (n > 0 && bare[n - 1] == ' ')
        --n;
    if (n >= size)
        n = 0;
    for (size_t i = 0; i < n; ++i)
        out[i] = (char)((bare[i] >= 'A' && bare[i] <= 'Z') ? bare[i] - 'A' + 'a' : bare[i]);
    out[n] = 0;
}

bool fits(size_t len)
{
    return len <= FIO_NAME_MAX;
}

// Replaces name[0 .. skip) by prefix; false (name unchanged) when too long.
bool put_in_front(char* name, size_t skip, const char* prefix)
{
    size_t p = std::strlen(prefix), n = std::strlen(name);
    if (!fits(n - skip + p))
        return false;
    std::memmove(name + p, name + skip, n - skip + 1);
    std::memcpy(name, prefix, p);
    return true;
}

// The current directory and a backslash, or empty when it is longer than
// limit characters.
void current_dir_prefix(char* out, int limit)
{
    char cwd[FIO_NAME_SIZE];
    out[0] = 0;
    if (_getcwd(cwd, limit + 1) && std::strlen(cwd) + 1 <= (size_t)FIO_NAME_MAX) {
        std::strcpy(out, cwd);
        size_t n = std::strlen(out);
        if (n == 0 || out[n - 1] != '\\')
            std::strcat(out, "\\");
    }
}

bool readable(const char* path)
{
    return path[0] && _access(path, 4) == 0;
}

int check_name(char* name, const NameKind& k, int flag)
{
    util_norm_path(name);
    char* bare = bare_name(name);
    char* dot = std::strrchr(bare, '.');
    if (!bare[0] || dot == bare)
        return 0;

    bool ok = false;
    if (!dot) {
        const char* ext = k.exts[0].ext;
        if (!fits(std::strlen(name) + 1 + std::strlen(ext)))
            return 0;
        std::strcat(name, ".");
        std::strcat(name, ext);
        if (k.kind_out)
            *k.kind_out = (uint8_t)k.exts[0].kind;
        ok = true;
    } else {
        for (int i = 0; i < k.ext_count; ++i)
            if (std::strcmp(dot + 1, k.exts[i].ext) == 0) {
                if (k.kind_out)
                    *k.kind_out = (uint8_t)k.exts[i].kind;
                ok = true;
            }
    }

    bool record = k.record == REC_ALWAYS || (k.record == REC_FLAG_ONE && flag == 1) ||
                  (k.record == REC_FLAG_SET && flag != 0);
    bool dollar = k.dollar_keeps_dir && std::strchr(name, '$');
    if (dollar) {
        // The name is taken as it stands and records no permission.
    } else if (k.alt1 && (name[0] == '@' || name[0] == '#')) {
        bool first = name[0] == '@';
        const char* alt = first ? k.alt1 : k.alt2;
        char cwd[FIO_NAME_SIZE];
        if (!alt[0]) {
            current_dir_prefix(cwd, k.cwd_limit);
            alt = cwd;
        }
        if (!put_in_front(name, 1, alt))
            return 0;
        if (record && k.mode_out)
            *k.mode_out = first ? *k.mode1 : *k.mode2;
    } else if (k.dir && name[0] != '@' && name[0] != '#') {
        if (!std::strchr(name, '\\') && !std::strchr(name, ':') && !std::strchr(name, '/'))
            if (!put_in_front(name, 0, k.dir))
                return 0;
        if (record && k.mode_out)
            *k.mode_out = *k.mode;
    }

    if (fio_name_has_char(name, ' ') || std::strpbrk(name, "*?<>") || fio_is_device_name(name))
        ok = false;
    if (!ok)
        return 0;
    fio_fold_name_case(1, name);
    if (name[0] == '.' && name[1] == '\\')
        std::memmove(name, name + 2, std::strlen(name + 2) + 1);
    return 1;
}

NameKind plain_kind(const Ext* exts, int count, const char* dir)
{
    NameKind k = {};
    k.exts = exts;
    k.ext_count = count;
    k.dir = dir;
    return k;
}

NameKind prefixed_kind(const Ext* exts, int count, const char* dir, const char* alt1,
                       const char* alt2)
{
    NameKind k = plain_kind(exts, count, dir);
    k.alt1 = alt1;
    k.alt2 = alt2;
    k.cwd_limit = 79;
    return k;
}

NameKind with_modes(NameKind k, const int* mode, const int* mode1, const int* mode2,
                    Record record, int32_t* out)
{
    k.mode = mode;
    k.mode1 = mode1;
    k.mode2 = mode2;
    k.record = record;
    k.mode_out = out;
    return k;
}

} // namespace

int fio_is_device_name(const char* path)
{
    static const char* const devices[] = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"};
    const char* slash = std::strrchr(path, '\\');
    const char* bare = slash ? slash + 1 : path;
    if (const char* s = std::strrchr(bare, '/'))
        bare = s + 1;
    char stem[16];
    device_stem(bare, stem, sizeof stem);
    for (const char* d : devices)
        if (std::strcmp(stem, d) == 0)
            return 1;
    // COM1 to COM9 and LPT1 to LPT9.
    return std::strlen(stem) == 4 && (std::strncmp(stem, "com", 3) == 0 || std::strncmp(stem, "lpt", 3) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

int fio_check_drawing_name(char* name, int flag)
{
    NameKind k = with_modes(prefixed_kind(EXTS(drawing_exts), sys_drawing_dir, sys_drawing_dir1,
                                          sys_drawing_dir2),
                            &sys_drawing_mode, &sys_drawing_mode1, &sys_drawing_mode2,
                            REC_FLAG_ONE, &fio_drawing_file_mode);
    k.kind_out = &fio_drawing_kind;
    k.dollar_keeps_dir = true;
    return check_name(name, k, flag);
}

int fio_check_block_name(char* name, int flag)
{
    NameKind k = with_modes(prefixed_kind(EXTS(block_exts), sys_block_dir, sys_block_dir1,
                                          sys_block_dir2),
                            &sys_block_mode, &sys_block_mode1, &sys_block_mode2, REC_FLAG_ONE,
                            &fio_block_file_mode);
    k.kind_out = &fio_block_kind;
    return check_name(name, k, flag);
}

int fio_check_symbol_name(char* name, int flag)
{
    NameKind k = with_modes(prefixed_kind(EXTS(sym_exts), sys_symbol_dir, sys_symbol_dir1,
                                          sys_symbol_dir2),
                            &sys_symbol_mode, &sys_symbol_mode1, &sys_symbol_mode2,
                            REC_FLAG_SET, &fio_symbol_file_mode);
    return check_name(name, k, flag);
}

int fio_check_part_name(char* name, int kind)
{
    NameKind k = kind == 0 ? prefixed_kind(EXTS(psa_exts), sys_part_dir, sys_part_dir1, sys_part_dir2)
                           : prefixed_kind(EXTS(pdt_exts), sys_part_dir, sys_part_dir1, sys_part_dir2);
    return check_name(name, k, 0);
}

int fio_check_ims_name(char* name, int flag)
{
    int ok = check_name(name, plain_kind(EXTS(ims_exts), nullptr), flag);
    if (ok && flag == 0) {
        int fd = _open(name, _O_RDWR | _O_BINARY);
        if (fd >= 0) {
            _close(fd);
        } else {
            char found[SYS_DIR_SIZE] = {};
            con_locate_file(bare_name(name), found, 1);
            std::strcpy(name, found);
        }
    }
    return ok;
}

int fio_check_archive_name(char* name)
{
    NameKind k = with_modes(prefixed_kind(EXTS(arc_exts), sys_drawing_dir, sys_drawing_dir1,
                                          sys_drawing_dir2),
                            &sys_drawing_mode, &sys_drawing_mode1, &sys_drawing_mode2,
                            REC_ALWAYS, &fio_archive_file_mode);
    if (name[0] == '#')
        k.cwd_limit = 159;
    return check_name(name, k, 1);
}

int fio_check_macro_name(char* name, int flag)
{
    int ok = check_name(name, plain_kind(EXTS(mcr_exts), nullptr), flag);
    if (!ok || std::strchr(name, '\\'))
        return ok;
    char path[FIO_NAME_SIZE * 2];
    std::strcpy(path, sys_macro_dir);
    std::strcat(path, name);
    if (flag == 0 && !readable(path)) {
        char second[FIO_NAME_SIZE * 2];
        std::strcpy(second, sys_macro_dir1);
        std::strcat(second, name);
        if (readable(second))
            std::strcpy(path, second);
    }
    if (!fits(std::strlen(path)))
        return 0;
    std::strcpy(name, path);
    return 1;
}

int fio_check_glm_name(char* name)
{
    return check_name(name, plain_kind(EXTS(glm_exts), nullptr), 0);
}

int fio_check_panel_name(char* name)
{
    return check_name(name, plain_kind(EXTS(dwb_exts), nullptr), 0);
}

int fio_check_plot_name(char* name)
{
    return check_name(name, plain_kind(EXTS(plt_exts), sys_plot_dir), 0);
}

int fio_check_prn_name(char* name)
{
    return check_name(name, plain_kind(EXTS(prn_exts), sys_prn_dir), 0);
}

int fio_check_las_name(char* name)
{
    return check_name(name, plain_kind(EXTS(las_exts), sys_las_dir), 0);
}

int fio_name_has_char(const char* name, char c)
{
    const char* slash = std::strrchr(name, '\\');
    return std::strchr(slash ? slash + 1 : name, c) != nullptr && c != 0;
}

void fio_dwb_name(char* out, char* name)
{
    const char* slash = std::strrchr(name, '\\');
    const char* dot = std::strrchr(slash ? slash + 1 : name, '.');
    if (!dot) {
        if (fits(std::strlen(name) + 4))
            std::strcat(name, ".dwb");
        std::strcpy(out, name);
        return;
    }
    std::strcpy(out, name);
    char* ext = out + (dot - name);
    if (std::strcmp(ext, ".dwa") == 0)
        ext[3] = 'b';
    else if (std::strcmp(ext, ".dxf") == 0)
        std::memcpy(ext + 2, "wb", 2);
}

namespace {

const char* const known_exts[] = {
    "dwb", "dwa", "dxf", "sym", "bkb", "bka", "pre", "ipt", "arc", "mac", "mai", "pcf", "plt", "prn", "las",
};

bool same_ignoring_case(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        char x = (*a >= 'A' && *a <= 'Z') ? (char)(*a + 32) : *a;
        char y = (*b >= 'A' && *b <= 'Z') ? (char)(*b + 32) : *b;
        if (x != y)
            return false;
    }
    return *a == *b;
}

} // namespace

void fio_fold_name_case(int flag, char* name)
{
    if (name_case_mode == 0)
        return;
    char* bare = bare_name(name);
    char* dot = std::strrchr(bare, '.');
    const char* known = nullptr;
    if (dot)
        for (const char* e : known_exts)
            if (same_ignoring_case(dot + 1, e))
                known = e;
    int mode;
    if (known && std::strcmp(known, "pre") == 0)
        mode = 1;
    else if (name_case_mode == 3)
        mode = flag == 1 ? 1 : 2;
    else
        mode = name_case_mode;
    if (known)
        *dot = 0;
    util_lower_name(mode, bare);
    if (known) {
        *dot = '.';
        std::strcpy(dot + 1, known);
    }
}

void util_lower_name(int mode, char* text)
{
    if (mode != 1 && mode != 2)
        return;
    size_t n = strnlen(text, 80);
    char save = text[n];
    text[n] = 0;
    if (sys_lang == 2) {
        util_change_case(text, mode == 1 ? 1 : 0);
    } else {
        for (size_t i = 0; i < n; ++i) {
            char c = text[i];
            if (mode == 1 && c >= 'A' && c <= 'Z')
                text[i] = (char)(c + 32);
            else if (mode == 2 && c >= 'a' && c <= 'z')
                text[i] = (char)(c - 32);
        }
    }
    text[n] = save;
}
