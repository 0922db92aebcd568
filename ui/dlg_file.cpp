// The file selection dialog: directories and matching files of one
// directory side by side, changed by the directory list, a typed path, the
// drive button and four shortcuts, filtered by a typed wildcard name; the
// drawing and block dialogs remember their directories and list positions.
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_text.h"
#include "ui/dlg_macro.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

// The hooks through which the dialogs reach the rest of the program. A hook may be null, so
// callers test it before use and have a fallback or skip the step.
DlgStdHost dlg_std_host;
// Indexed by Kind::group. An empty string means that nothing is remembered and the configured
// directory is used.
char dlg_file_last_dirs[2][260];
// The first index is Kind::group. The second is 0 for the directory list and 1 for the file list,
// and the value is the first visible row.
int32_t dlg_file_last_tops[2][2];

namespace {

bool ends_with_sep(const std::string& s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

bool readable_dir(const std::string& dir)
{
    std::string d = dir.empty() ? "." : dir;
    // A trailing separator is dropped before the query, except after a colon: "C:\work\" becomes
    // "C:\work", but "C:\" stays because "C:" would mean the drive's current directory.
    if (d.size() > 1 && ends_with_sep(d) && d[d.size() - 2] != ':') d.pop_back();
    DWORD a = GetFileAttributesA(d.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool writable_dir(const std::string& dir)
{
    std::string d = dir.empty() ? "." : dir;
    DWORD a = GetFileAttributesA(d.c_str());
    // readable_dir is asked first, because a failed query returns all bits set and says nothing
    // about the directory.
    return readable_dir(dir) && !(a & FILE_ATTRIBUTE_READONLY);
}

// A NUL-separated list of the names, or null for none.
char* join_list(const std::vector<std::string>& names)
{
    // The list has no extra NUL at its end, so its count must travel with it: "ab" and "c" take 3
    // + 2 = 5 bytes. The block comes from malloc and is released with free.
    if (names.empty()) return nullptr;
    size_t n = 0;
    for (const std::string& s : names) n += s.size() + 1;
    char* list = (char*)malloc(n);
    char* p = list;
    for (const std::string& s : names) {
        memcpy(p, s.c_str(), s.size() + 1);
        p += s.size() + 1;
    }
    return list;
}

std::string cwd()
{
    char buf[260] = "";
    GetCurrentDirectoryA(256, buf);
    return buf;
}

// Message n with its one name, or with two.
std::string message(int n, const char* a, const char* b = nullptr)
{
    char line[600];
    if (b) msg_format(line, sizeof line, n, "ss*", a, b);
    else msg_format(line, sizeof line, n, "s*", a);
    return line;
}

// Compares without regard to case, as Windows does for file names.
bool ieq(const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) == 0; }

// A single bracket is an ordinary character in a file name; only both together count as a
// wildcard.
bool has_wild(const std::string& s)
{
    return s.find_first_of("*?") != std::string::npos ||
           (s.find('[') != std::string::npos && s.find(']') != std::string::npos);
}

std::string extension_of(const std::string& name)
{
    size_t dot = name.rfind('.');
    size_t sep = name.find_last_of("\\:");
    // A dot before the last separator belongs to a directory, so "C:\v1.2\part" has no extension.
    // The result includes the dot.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return "";
    return name.substr(dot);
}

// What the kind asks of the dialog.
struct Kind {
    int kind = 0;          // after the variants
    int group = -1;        // 0 drawings, 1 blocks: remembered
    bool save = false;
    bool all = false;
    bool shortcuts = false;
    bool types = false;
    bool dxf_disabled = false;
    // Set through dlg_link_list_field in build; run also copies the clicked file into the
    // remembered name.
    bool linked = false;   // a clicked file fills the name field
    bool absolute = false; // step 8
    bool no_macro = false;
    std::string pattern = "*";
    std::string start;
    // True while the start directory is the configured one, which is also the first shortcut.
    // build checks that shortcut's button only in this case.
    bool start_own = true;
    std::string name;      // prefilled name
    std::string cut[4];    // shortcut directories
};

// An unset directory stands for the current one, so a shortcut never has an empty text.
std::string setting(const char* dir) { return dir[0] ? dir : sys_cur_dir_mark; }

// The library shortcut is a subdirectory when that one can be used, otherwise the library
// directory itself. Kind 6 needs cfg only to be readable; the others need demo to be free of the
// read-only attribute.
std::string lib_shortcut(int kind)
{
    std::string lib = sys_lib_dir;
    if (kind == 6) {
        char p[260];
        snprintf(p, sizeof p, "%scfg\\", sys_lib_dir);
        util_norm_path(p);
        return readable_dir(p) ? p : setting(sys_lib_dir);
    }
    std::string demo = lib + "demo\\";
    return writable_dir(demo) ? demo : setting(sys_lib_dir);
}

// Keeps the separator, so dir_part and name_part joined give the path again: "C:\d\a.dwb" gives
// "C:\d\" and "a.dwb", and "C:a.dwb" gives "C:" and "a.dwb".
std::string dir_part(const std::string& path)
{
    size_t sep = path.find_last_of("\\:");
    return sep == std::string::npos ? "" : path.substr(0, sep + 1);
}

std::string name_part(const std::string& path)
{
    size_t sep = path.find_last_of("\\:");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string without_ext(const std::string& name) { return name.substr(0, name.size() - extension_of(name).size()); }

// Turns the caller's kind into the settings of one dialog. Variants are first mapped to a base
// kind, then the flags, the pattern and the shortcuts follow from it, and the start directory is
// chosen last. It reads buffer, so it must run before dlg_file_select clears it.
Kind prepare(int kind, const char* buffer)
{
    Kind k;
    k.all = (kind & DLG_FILE_ALL) != 0;
    int base = kind & 0x3ff;
    std::string given = buffer;
    // For kinds 18 and 19 the caller puts the extension behind the first string's NUL: "x", NUL,
    // ".abc" gives the pattern "*.abc". The second string is read for every kind, so it must be
    // there and be terminated.
    std::string after_nul = buffer + strlen(buffer) + 1;
    // Several kinds are variants of another: 14 acts as 10 and 15 as 1, both with the dxf type
    // disabled, and 20 and 21 act as 1 with a proposed name. The later tests see only the mapped
    // number, except where they look at kind itself.
    if (base == 14) base = 10, k.dxf_disabled = true;
    if (base == 15) base = 1, k.dxf_disabled = true;
    if (base == 20) base = 1, k.name = without_ext(name_part(given));
    if (base == 21) {
        base = 1;
        k.save = true;
        k.name = without_ext(name_part(given));
        if (!dir_part(given).empty()) k.start = dir_part(given), k.start_own = false;
    }
    if (base >= 16 && base <= 18) {
        // The name given is proposed; a library or catalogue name without
        // its own ending, which the caller's name check puts back.
        k.name = name_part(given);
        const char* own = base == 16 ? ".pdt" : base == 17 ? ".arc" : "";
        std::string ext = extension_of(k.name);
        // The ending is dropped only when it is the kind's own and something is left before it.
        // For kind 16, "gear.pdt" becomes "gear", while "gear.old" and a bare ".pdt" stay.
        if (own[0] && k.name.size() > ext.size() && _stricmp(ext.c_str(), own) == 0) k.name = without_ext(k.name);
    }
    if (base == 5 || base == 13) base = 0;
    k.kind = base;
    if (base == 10 || base == 12) k.save = true;
    if (base == 1 || base == 10) k.group = 0;
    if (base == 3 || base == 12) k.group = 1;
    k.types = k.group >= 0;
    int b = base;
    k.shortcuts = (b >= 1 && b <= 4) || b == 6 || b == 7 || b == 9 || b == 10 || b == 12 || b == 16 || b == 17;
    k.linked = ((b >= 1 && b <= 9) || (kind & 0x3ff) == 15 || (kind & 0x3ff) == 20 || (kind & 0x3ff) == 21) && !k.all;
    k.absolute = (b >= 1 && b <= 4) || (b >= 6 && b <= 8) || b == 10 || b == 12 || b == 16 || b == 17;
    // For these kinds dlg_file_select neither takes its answer from a playing macro nor records
    // one event for the selection.
    k.no_macro = b == 8 || b == 9 || b == 11;
    switch (b) {
    case 1: case 10: k.pattern = "*.dwb"; break;
    case 2: k.pattern = "*.sym"; break;
    case 3: case 12: k.pattern = "*.bkb"; break;
    case 4: k.pattern = "*.psa"; break;
    case 6: k.pattern = "*.ims"; break;
    case 7: case 17: k.pattern = "*.arc"; break;
    case 9: k.pattern = "*.dwb"; break;
    case 16: k.pattern = "*.pdt"; break;
    case 18: case 19: k.pattern = "*" + after_nul; break;
    default: break;
    }
    std::string own = sys_cur_dir_mark;
    const char *d0 = nullptr, *d1 = nullptr, *d2 = nullptr;
    switch (b) {
    case 1: case 7: case 9: case 10: case 17: d0 = sys_drawing_dir, d1 = sys_drawing_dir1, d2 = sys_drawing_dir2; break;
    case 2: d0 = sys_symbol_dir, d1 = sys_symbol_dir1, d2 = sys_symbol_dir2; break;
    case 3: case 12: d0 = sys_block_dir, d1 = sys_block_dir1, d2 = sys_block_dir2; break;
    case 4: case 16: d0 = sys_part_dir, d1 = sys_part_dir1, d2 = sys_part_dir2; break;
    default: break;
    }
    if (d0) {
        own = setting(d0);
        k.cut[0] = own;
        k.cut[1] = lib_shortcut(b);
        k.cut[2] = setting(d1);
        // The first shortcut is also the default start directory, the second comes from the
        // library, and the last two are the alternative directories.
        k.cut[3] = setting(d2);
    } else if (b == 6) {
        own = setting(sys_config_dir);
        k.cut[0] = own;
        k.cut[1] = lib_shortcut(6);
        k.cut[2] = k.cut[3] = sys_cur_dir_mark;
    } else if (b == 18 || b == 19) {
        own = setting(sys_catalogue_dir);
    }
    // Later lines win over earlier ones: the configured directory, then the remembered one, then
    // for kind 10 the current drawing's directory. Kind 11 starts in the directory given, and
    // kinds 16 and 17 in that of the given path if it has one.
    if (k.start.empty()) {
        k.start = own;
        if (k.group >= 0 && dlg_file_last_dirs[k.group][0]) k.start = dlg_file_last_dirs[k.group], k.start_own = false;
        if (b == 10 && dlg_std_host.current_drawing) {
            const char* cur = dlg_std_host.current_drawing();
            if (cur && cur[0] && !dir_part(cur).empty()) k.start = dir_part(cur), k.start_own = false;
        }
        if (b == 11) k.start = given.empty() ? sys_cur_dir_mark : given, k.start_own = false;
        if ((b == 16 || b == 17) && !dir_part(given).empty()) k.start = dir_part(given), k.start_own = false;
    }
    return k;
}

// The dialog of one call.
// The extensions of the three file types of a save dialog.
const char* const kTypeExts[3] = {".dwb", ".dxf", ".igs"};

// dlg_file_select sets k, home and dir, then calls list, build and run in that order. build needs
// the listed names for its two list items, and every later change of directory or pattern goes
// through list and refill again.
struct FileDialog {
    Kind k;
    DialogForm* form = nullptr;
    // The trailing separator is a rule that other methods rely on: they append a name or
    // subdirectory to dir without checking.
    std::string dir;        // absolute, with a trailing separator
    // Listing drives and resolving paths change the process's working directory for a moment; this
    // is the directory they return to.
    std::string home;       // the working directory at the start
    std::string drive;
    std::string name;       // the remembered name
    std::string path;       // the result
    char* dirs = nullptr;
    char* files = nullptr;
    int ndirs = 0, nfiles = 0;
    int type_choice = 0;    // 0 own pattern, 1 dxf, 2 igs
    // The checked shortcut, or -1 when the directory was reached another way.
    int cut_selected = -1;
    int i_cut[4] = {-1, -1, -1, -1};
    int i_type[3] = {-1, -1, -1};
    // An index of -1 marks an item that was not built. Kind 11 has no name field, so i_name stays
    // -1 and is tested before use.
    int i_drive = -1, i_drive_label = -1, i_dir = -1, i_name = -1, i_dirs = -1, i_files = -1;
    int i_ok = -1, i_back = -1, i_cancel = -1;
    // The pattern prepare chose. k.pattern changes with a typed wildcard or another file type, and
    // this one brings the first type back.
    std::string own_pattern;
    char* drive_list = nullptr;
    int drive_count = 0;

    // all_list is not released here, because its ownership passes to the caller through buffer.
    ~FileDialog()
    {
        free(dirs);
        free(files);
        free(drive_list);
    }

    // The old lists are freed before the new ones are read. The form was given these pointers, so
    // refill has to follow before the dialog runs on.
    void list()
    {
        free(dirs);
        free(files);
        dirs = files = nullptr;
        ndirs = nfiles = 0;
        dlg_file_list_dir(dir.c_str(), k.pattern.c_str(), &dirs, &files, &ndirs, &nfiles, 1);
    }

    void refill(bool reset_top)
    {
        int t0 = 0, t1 = 0;
        // The remembered rows belong to the old content, so a new directory or pattern asks for
        // the top instead.
        if (!reset_top && k.group >= 0) t0 = dlg_file_last_tops[k.group][0], t1 = dlg_file_last_tops[k.group][1];
        dlg_add_choice_list(&form, dirs, msg_text(MSG(2843)), 20, 10, t0, ndirs, 0, 2, -1, i_dirs);
        dlg_add_choice_list(&form, files, msg_text(MSG(2844)), files_width, 10, t1, nfiles, 0, 2, -1, i_files);
    }

    // The file list is 20 characters wide, wider for the longest name the
    // dialog opens with (the part libraries' names reach 21), up to 32.
    int files_width = 20;
    void fit_files_width()
    {
        // Runs once in build and later refills reuse the width. Names of 12 and 27 characters give
        // 27, and one of 40 is held to 32.
        for (int i = 0; i < nfiles; i++)
            files_width = std::max(files_width, (int)strlen(dlg_strlist_entry(files, nfiles, i)));
        files_width = std::min(files_width, 32);
    }

    // Writes the current directory, drive and name back into the form. The focus goes to the
    // directory field when that entry was refused, otherwise to the name field.
    void fields(int focus_dir)
    {
        dlg_add_field(&form, nullptr, dir.c_str(), 0, 0, 0, 0, focus_dir ? DLG_F_FOCUS : 0, i_dir);
        dlg_file_drive_of(dir.c_str(), drive_buf);
        drive = drive_buf;
        dlg_add_label(&form, drive.c_str(), 20, i_drive_label);
        if (i_name >= 0) dlg_add_field(&form, nullptr, name.c_str(), 0, 0, 0, 0, focus_dir ? 0 : DLG_F_FOCUS, i_name);
    }
    char drive_buf[260] = "";

    void remember_dir()
    {
        if (k.group >= 0) snprintf(dlg_file_last_dirs[k.group], sizeof dlg_file_last_dirs[0], "%s", dir.c_str());
    }

    // Enters a new directory; false (message shown) when it cannot be read.
    bool enter(std::string to, int cut)
    {
        char p[600];
        snprintf(p, sizeof p, "%s", to.c_str());
        util_norm_path(p);
        if (strlen(p) > DLG_FILE_PATH_MAX || !readable_dir(p)) {
            dlg_message(message(MSG(2849), p).c_str(), 0);
            fields(1);
            // The click may have marked the new shortcut already, so the earlier one is checked
            // again.
            if (k.shortcuts) select_cut(cut_selected);
            return false;
        }
        char abs[300];
        snprintf(abs, sizeof abs, "%s", p);
        // abs is a copy, so the message can still show the path as it was asked for.
        if (dlg_file_abs_dir(abs, home.c_str()) < 0) {
            dlg_message(message(MSG(2849), p).c_str(), 0);
            fields(1);
            if (k.shortcuts) select_cut(cut_selected);
            return false;
        }
        dir = abs;
        if (!ends_with_sep(dir)) dir += '\\';
        if (k.shortcuts) select_cut(cut);
        list();
        refill(true);
        // The remembered rows of the old directory mean nothing in the new one, so both are
        // cleared along with the refill from the top.
        if (k.group >= 0) dlg_file_last_tops[k.group][0] = dlg_file_last_tops[k.group][1] = 0;
        remember_dir();
        fields(0);
        return true;
    }

    void select_cut(int c)
    {
        // A value of -1 matches no button, so all four are unchecked.
        cut_selected = c;
        for (int i = 0; i < 4; i++)
            if (i_cut[i] >= 0) dlg_set_button(form, i == c ? DLG_F_CHECKED : 0, i_cut[i]);
    }

    void build(const char* prompt)
    {
        form = dlg_new(msg_text(MSG(2842)));
        dlg_add_label(&form, prompt ? prompt : "", -1, -1);
        if (k.shortcuts) {
            dlg_add_label(&form, msg_text(MSG(2846)), -1, -1);
            static const char* captions[4] = {"    ", "    ", "  1.", "  2."};
            for (int i = 0; i < 4; i++) {
                int pair = i / 2 * 2;
                // Shortcuts 0 and 1 form one pair, 2 and 3 the other. A pair shares a row only if
                // both texts together have at most 26 characters, and both buttons of the pair
                // reach the same decision.
                bool two = k.cut[pair].size() + k.cut[pair + 1].size() <= 26;
                i_cut[i] = dlg_add_button(&form, 2, captions[i], k.cut[i].c_str(), 0, 0, two ? 2 : 1,
                                          two ? i % 2 + 1 : 1, i == 0 && k.start_own ? DLG_F_CHECKED : 0, -1);
            }
            cut_selected = k.start_own ? 0 : -1;
        }
        if (k.types) {
            dlg_add_label(&form, msg_text(MSG(2845)), -1, -1);
            i_type[0] = dlg_add_button(&form, 2, "", own_pattern.c_str(), 0, 0, 4, 1, DLG_F_CHECKED, -1);
            i_type[1] = dlg_add_button(&form, 2, "", "*.dxf", 0, 0, 4, 3, k.dxf_disabled ? DLG_F_DISABLED : 0, -1);
            i_type[2] = dlg_add_button(&form, 2, "", "*.igs", 0, 0, 4, 4, k.group == 1 ? DLG_F_DISABLED : 0, -1);
        }
        dlg_add_row_break(&form);
        i_drive = dlg_add_button(&form, 3, msg_text(MSG(5297)), "", 0, 0, 1, 1, 0, -1);
        dlg_file_drive_of(dir.c_str(), drive_buf);
        i_drive_label = dlg_add_label(&form, drive_buf, 20, -1);
        dlg_attach_label(&form, i_drive_label, i_drive);
        i_dir = dlg_add_field(&form, msg_text(MSG(2847)), dir.c_str(), 35, 0, 1, 1, 0, -1);
        // With kind 11 a directory is the answer, so there is no name field and the OK button gets
        // the focus instead.
        if (k.kind != 11) i_name = dlg_add_field(&form, msg_text(MSG(2848)), name.c_str(), 35, 0, 1, 1, DLG_F_FOCUS, -1);
        int t0 = 0, t1 = 0;
        if (k.group >= 0) {
            // The files may have changed since the row was remembered, so it is limited to a full
            // last page of ten: 25 entries and row 20 give 15, and 4 entries give 0.
            t0 = std::max(0, std::min(dlg_file_last_tops[k.group][0], ndirs - 10));
            t1 = std::max(0, std::min(dlg_file_last_tops[k.group][1], nfiles - 10));
        }
        i_dirs = dlg_add_choice_list(&form, dirs, msg_text(MSG(2843)), 20, 10, t0, ndirs, 0, 2, 1, -1);
        fit_files_width();
        i_files = dlg_add_choice_list(&form, files, msg_text(MSG(2844)), files_width, 10, t1, nfiles, 0, 2, 2, -1);
        dlg_add_row_break(&form);
        i_ok = dlg_add_button(&form, 3, msg_text(k.all ? MSG(3521) : MSG(2853)), "", 0, 0, 3, 1,
                              k.kind == 11 ? DLG_F_FOCUS : 0, -1);
        i_back = dlg_add_button(&form, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
        i_cancel = dlg_add_button(&form, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
        if (k.linked && i_name >= 0) dlg_link_list_field(form, i_files, i_name);
    }

    // The path of a name in the current directory.
    std::string join(const std::string& n) const
    {
        std::string d = dir;
        std::string h = home;
        if (!ends_with_sep(h)) h += '\\';
        // A file in the working directory gets the current-directory mark instead of its full
        // path. make_absolute can expand it again for the kinds that want that.
        if (ieq(d, h)) return std::string(sys_cur_dir_mark) + n;
        return d + n;
    }

    // A name chosen or typed: 1 the dialog ends, 0 it goes on.
    int take_name(std::string n)
    {
        if (n.empty()) {
            dlg_message(msg_text(MSG(2903)), 0);
            return 0;
        }
        // A save name may not begin with a dot, apart from the prefix ".\", which the separator
        // test further down deals with.
        if (k.save && n[0] == '.' && !(n.size() > 1 && n[1] == '\\')) {
            dlg_message(msg_text(MSG(1)), 0);
            return 0;
        }
        // A wildcard is not a file but a new filter: the lists are read again and the dialog stays
        // open. It must not carry a path, since it applies to the directory shown.
        if (has_wild(n)) {
            if (n.find_first_of("\\:") != std::string::npos) {
                dlg_message(msg_text(MSG(2850)), 0);
                return 0;
            }
            k.pattern = n;
            list();
            refill(true);
            return 0;
        }
        // Only a bare name is accepted here; directories are changed through the directory field.
        if (n.find_first_of("\\:") != std::string::npos) {
            dlg_message(msg_text(MSG(4916)), 0);
            name.clear();
            fields(0);
            return 0;
        }
        if (k.kind == 9 && n.find('.') == std::string::npos) n += ".dwb";
        // A bare name is a file of the type chosen (saved as one, or the
        // foreign file opened), not a drawing.
        if (k.types && type_choice > 0 && n.find('.') == std::string::npos) n += kTypeExts[type_choice];
        std::string p = join(n);
        if (p.size() > DLG_FILE_PATH_MAX) {
            dlg_message(message(MSG(2849), p.c_str()).c_str(), 0);
            return 0;
        }
        // Kinds 8 and 9 do not return a file but show it on the spot, and the dialog stays open
        // for the next one.
        if (k.kind == 8 || k.kind == 9) {
            if (_access(p.c_str(), 4) != 0) {
                dlg_message(message(MSG(2896), p.c_str()).c_str(), 0);
                return 0;
            }
            // Recording is still on here because these kinds are marked no_macro. Each file shown
            // therefore becomes an event of its own.
            if (mac_recording) dlg_mac_record_event(14, p.c_str(), nullptr, 0);
            if (k.kind == 8) dlg_view_text_file(p.c_str(), 1);
            else dlg_drawing_preview(p.c_str(), 0);
            // Back in the viewer only closes the viewer. A break, or an open request left by the
            // preview, ends this dialog as well; path stays empty then, so run does not report a
            // choice.
            if (!sys_go_on && inp_back && !inp_break) {
                sys_go_on = 1;
                inp_back = 0;
            }
            return sys_go_on ? 0 : 1;
        }
        path = p;
        return 1;
    }

    int take_all()
    {
        if (!nfiles) {
            dlg_message(msg_text(MSG(3522)), 0);
            return 0;
        }
        std::vector<std::string> paths;
        // The entries are turned into paths first, as the returned list has to stand without the
        // directory.
        for (int i = 0; i < nfiles; i++) paths.push_back(join(dlg_strlist_entry(files, nfiles, i)));
        all_list = join_list(paths);
        all_count = nfiles;
        return 1;
    }
    // Set by take_all and handed to the caller of dlg_file_select, who has to free it.
    char* all_list = nullptr;
    int all_count = 0;

    void type_chosen(int t)
    {
        // A click on the type already chosen changes nothing, so a wildcard typed by the user
        // stays in force.
        if (t == type_choice) return;
        for (int i = 0; i < 3; i++) dlg_set_button(form, i == t ? DLG_F_CHECKED : 0, i_type[i]);
        type_choice = t;
        static const char* pats[3] = {nullptr, "*.dxf", "*.igs"};
        k.pattern = t ? pats[t] : own_pattern;
        list();
        refill(true);
        // The proposed save name follows the type: "plan.dwb" becomes "plan.dxf" for type 1. Going
        // back to the own type of a block dialog is left out, because kTypeExts[0] is the drawing
        // ending and not that of blocks.
        if (k.save && !name.empty() && !(t == 0 && k.group == 1)) {
            name = without_ext(name) + kTypeExts[t];
            fields(0);
        }
    }

    // Called for each event before it is handled, so that a redraw by fields puts back what the
    // user has typed and not an older name.
    void read_name()
    {
        if (i_name < 0) return;
        char t[DLG_TEXT_SIZE] = "";
        dlg_get_value(form, nullptr, t, DLG_WHAT_TEXT, i_name);
        name = t;
    }

    void remember_tops()
    {
        if (k.group < 0 || !form) return;
        int32_t t = 0;
        // The stored row is replaced only when the form gives a value; otherwise the previous one
        // stays.
        if (dlg_get_value(form, &t, nullptr, DLG_WHAT_TOP, i_dirs) > 0) dlg_file_last_tops[k.group][0] = t;
        if (dlg_get_value(form, &t, nullptr, DLG_WHAT_TOP, i_files) > 0) dlg_file_last_tops[k.group][1] = t;
    }

    // The input loop: true when a path (or the list) was chosen.
    bool run()
    {
        int mode = 2, item, value;
        char text[DLG_TEXT_SIZE];
        bool chosen = false;
        while (dlg_run(&mode, form, &item, &value, text)) {
            if (mode != 1) continue;
            read_name();
            bool fired = value != -1;
            // Cancel and Back are tested before everything else, and either one stops the loop by
            // setting mode to 0.
            if ((fired && item == i_cancel) || item == DLG_ITEM_CANCEL) {
                sys_go_on = 0;
                inp_break = 1;
                mode = 0;
            } else if ((fired && item == i_back) || inp_back || item == DLG_ITEM_BACK) {
                sys_go_on = 0;
                inp_back = 1;
                mode = 0;
            } else if (fired && k.types && (item == i_type[0] || item == i_type[1] || item == i_type[2])) {
                type_chosen(item == i_type[0] ? 0 : item == i_type[1] ? 1 : 2);
            } else if (fired && item == i_drive) {
                // A result of 1 means newdir is filled, 0 that the drive could not be entered, and
                // -1 that the user left the list. Only the first changes the directory.
                char d[300] = "", newdir[300] = "";
                int r = dlg_file_choose_drive(drive_list, drive_count, d, newdir, home.c_str());
                if (r == 1) enter(newdir, -1);
                else if (r == 0) dlg_message(msg_text(MSG(5298)), 0);
                if (r == -1 && !inp_break) sys_go_on = 1, inp_back = 0;
            } else if (fired && k.shortcuts && (item == i_cut[0] || item == i_cut[1] || item == i_cut[2] || item == i_cut[3])) {
                int c = item == i_cut[0] ? 0 : item == i_cut[1] ? 1 : item == i_cut[2] ? 2 : 3;
                enter(k.cut[c], c);
            } else if (fired && item == i_dir) {
                std::string t = text;
                if (t.empty()) {
                    dlg_message(msg_text(MSG(2903)), 0);
                    fields(1);
                } else {
                    // A path with a leading backslash or a drive letter is taken as it is;
                    // anything else is appended to the current directory. In "C:\work\", the text
                    // "parts" leads to "C:\work\parts".
                    bool rooted = t[0] == '\\' || (t.size() > 1 && t[1] == ':');
                    enter(rooted ? t : dir + t, -1);
                }
            } else if (fired && item == i_dirs) {
                // An entry of the directory list is relative to dir. The entry for the parent
                // works the same way, as enter resolves the joined path.
                enter(dir + text, -1);
            } else if (fired && (item == i_files || item == i_name || item == i_ok)) {
                if (k.all && item == i_ok) {
                    if (take_all()) mode = 0, chosen = true;
                } else if (k.kind == 11 && item == i_ok) {
                    path = dir;
                    mode = 0;
                    chosen = true;
                } else {
                    // A click in the file list takes the clicked text, while OK and the name field
                    // take the name read at the top of the loop.
                    std::string n = item == i_files ? std::string(text) : name;
                    if (item == i_files && k.linked) name = n;
                    if (take_name(n)) {
                        mode = 0;
                        // take_name also returns 1 when a viewed file ended the dialog. No path
                        // was set then, and this keeps it from counting as a choice.
                        chosen = !path.empty();
                    }
                }
                if (!sys_go_on) mode = 0;
            }
            if (mode) remember_tops();
            if (mode) dlg_check_cancel(&mode, item, i_back, 1);
        }
        // A choice counts only if nothing has stopped the program state in the meantime.
        return chosen && sys_go_on;
    }
};

// Step 8: a path in the working directory written in full.
void make_absolute(std::string& p)
{
    // A path with a separator is already located, unless it begins with ".\". In C:\work, both
    // "a.dwb" and ".\a.dwb" become "C:\work\a.dwb".
    if (p.find('\\') != std::string::npos && p.compare(0, 2, ".\\") != 0) return;
    std::string n = p.compare(0, 2, ".\\") == 0 ? p.substr(2) : p;
    std::string w = cwd();
    // The path stays relative when the working directory or the joined result is too long; the
    // limits are 59 characters for the one and 159 for the other.
    if (w.size() < 3 || w.size() > 59) return;
    if (!ends_with_sep(w)) w += '\\';
    if (w.size() + n.size() > 159) return;
    p = w + n;
}

bool first_call = true;

}   // namespace

int dlg_file_name_matches(const char* name, const char* pattern) { return util_wild_match(name, pattern); }

int dlg_file_list_dir(const char* dir, const char* pattern, char** dirs, char** files, int* dir_count,
                      int* file_count, int want_dirs)
{
    *dirs = *files = nullptr;
    *dir_count = *file_count = 0;
    // An empty or null directory leaves just "*", which lists the current directory. If the search
    // cannot start, the function returns -1 with null lists and zero counts.
    std::string spec = dir ? dir : "";
    if (!spec.empty() && !ends_with_sep(spec)) spec += '\\';
    spec += '*';
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(spec.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return -1;
    std::vector<std::string> ds, fs;
    do {
        char n[MAX_PATH + 1];
        snprintf(n, sizeof n, "%s", fd.cFileName);
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Only the entry for the directory itself is left out, so the one for the parent stays
            // in the list. The continue goes on to the loop condition and so still fetches the
            // next entry.
            if (!want_dirs || !strcmp(n, ".")) continue;
            util_norm_path(n);
            if (strlen(n) < DLG_FILE_NAME_MAX) ds.push_back(n);
        } else {
            util_fix_noname(n);
            // The pattern is applied to files only; directories are listed whatever the filter is.
            if (strlen(n) < DLG_FILE_NAME_MAX && dlg_file_name_matches(n, pattern)) fs.push_back(n);
        }
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    // One sort after listing, in byte order.
    auto bytewise = [](const std::string& a, const std::string& b) { return strcmp(a.c_str(), b.c_str()) < 0; };
    // Byte order puts capitals before small letters, so "Z" comes before "a".
    std::sort(ds.begin(), ds.end(), bytewise);
    std::sort(fs.begin(), fs.end(), bytewise);
    *dirs = join_list(ds);
    *files = join_list(fs);
    *dir_count = (int)ds.size();
    *file_count = (int)fs.size();
    return 1;
}

// Makes dir absolute by entering it and asking Windows where it is, then goes back to return_to.
// The result is written into the same buffer, which needs 257 bytes. It returns -1 with the
// working directory unchanged if dir cannot be entered.
int dlg_file_abs_dir(char* dir, const char* return_to)
{
    size_t n = strlen(dir);
    // A drive's root keeps its separator: "C:" alone names the drive's
    // current directory, not its root.
    if (n > 1 && dir[n - 1] == '\\' && !(n == 3 && dir[1] == ':')) dir[n - 1] = 0;
    if (!SetCurrentDirectoryA(dir)) return -1;
    char buf[260] = "";
    GetCurrentDirectoryA(256, buf);
    snprintf(dir, 257, "%s", buf);
    SetCurrentDirectoryA(return_to);
    return 0;
}

void dlg_file_drive_of(const char* path, char* drive)
{
    const char* c = strchr(path, ':');
    if (!c) {
        drive[0] = 0;
        return;
    }
    // The colon is included: "C:\work" gives "C:". A path without a colon gives an empty text.
    size_t n = c - path + 1;
    memcpy(drive, path, n);
    drive[n] = 0;
}

void dlg_file_drives(char** list, int* count)
{
    *list = nullptr;
    *count = 0;
    // Bit 0 stands for A, so bit 2 yields "C:". The list grows entry by entry, and FileDialog
    // frees the finished one.
    DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; i++)
        if (mask & (1u << i)) {
            char d[3] = {(char)('A' + i), ':', 0};
            dlg_strlist_add(list, (*count)++, d);
        }
}

// Returns 1 with dir set to the drive's current directory, 0 if the drive cannot be entered, and
// -1 if nothing was chosen. drive needs four bytes, and the working directory is back at return_to
// afterwards.
int dlg_file_choose_drive(const char* list, int count, char* drive, char* dir, const char* return_to)
{
    DialogForm* f = dlg_new(msg_text(MSG(5296)));
    int i_list = dlg_add_choice_list(&f, list, "", 6, 6, 0, count, 0, 1, 1, -1);
    dlg_add_row_break(&f);
    int i_back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 1, 1, 0, -1);
    int mode = 2, item, value, result = -1;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        if (value != -1 && item == i_back) {
            sys_go_on = 0;
            inp_back = 1;
            mode = 0;
        } else if (value != -1 && item == i_list) {
            snprintf(drive, 4, "%s", text);
            mode = 0;
            if (!SetCurrentDirectoryA(drive)) {
                result = 0;
            } else {
                char buf[260] = "";
                GetCurrentDirectoryA(256, buf);
                size_t n = strlen(buf);
                // A drive's root already ends in a separator; other directories get one here.
                if (n && buf[n - 1] != '\\') strcat(buf, "\\");
                strcpy(dir, buf);
                SetCurrentDirectoryA(return_to);
                result = 1;
            }
        }
        if (mode) dlg_check_cancel(&mode, item, i_back, 1);
    }
    if (!sys_go_on) {
        // Back closes only this list, so its flags are reset for the file dialog. A break is left
        // standing and ends that dialog too.
        result = -1;
        if (inp_back) sys_go_on = 1, inp_back = 0;
    }
    return result;
}

// Writes the answer into buffer, which also holds the input. A single choice is a path, empty if
// none was made. With DLG_FILE_ALL it is a 4-byte count followed directly by a pointer to the
// list, which the caller frees. The return value is 1 even after a cancel, so callers have to look
// at buffer or sys_go_on.
int dlg_file_select(int kind, char* buffer, const char* prompt)
{
    if (first_call) {
        first_call = false;
        dlg_file_last_dirs[0][0] = dlg_file_last_dirs[1][0] = 0;
    }
    FileDialog d;
    d.k = prepare(kind, buffer);
    d.own_pattern = d.k.pattern;
    d.name = d.k.name;
    // Cleared only after prepare has read the caller's name, so that leaving without a choice
    // gives an empty path.
    buffer[0] = 0;
    int played = 0;
    // A playing macro can supply the answer, and then no dialog is shown. A supplied wildcard is
    // no answer: playing stops, two messages appear and the dialog opens as usual.
    if (mac_playing && !d.k.no_macro) {
        char supplied[256] = "";
        played = dlg_mac_next_event(6, supplied, nullptr);
        if (played >= 1) {
            if (d.k.all && !has_wild(supplied)) {
                // A directory answers the all-files choice: its drawings.
                d.dir = supplied;
                if (!ends_with_sep(d.dir)) d.dir += '\\';
                d.list();
                int32_t n = d.take_all() ? d.all_count : 0;
                char* list = n ? d.all_list : nullptr;
                memcpy(buffer, &n, 4);
                memcpy(buffer + 4, &list, sizeof list);
                dlg_mac_confirm_stop(played);
                return 1;
            }
            if (!has_wild(supplied) && !strchr(supplied, '[')) {
                snprintf(buffer, DLG_FILE_PATH_MAX + 1, "%s", supplied);
                dlg_mac_confirm_stop(played);
                return 1;
            }
            dlg_mac_stop_playing();
            dlg_message(msg_text(MSG(5801)), 0);
            dlg_message(msg_text(MSG(5802)), 0);
            sys_go_on = 1;
            // The messages may have left a stop or a pending key behind, which would end the
            // dialog as soon as it opened.
            inp_break = inp_back = inp_pending_key = 0;
        }
    }
    int recording = d.k.no_macro ? 0 : mac_recording;
    // Recording is suspended while the dialog runs, and its outcome is recorded as one event at
    // the end. The early return below has to restore both values as well.
    if (recording) inp_dialog_open = 1, mac_recording = 0;
    d.home = cwd();
    dlg_file_drives(&d.drive_list, &d.drive_count);
    char start[300];
    snprintf(start, sizeof start, "%s", d.k.start.c_str());
    // A start directory that is gone is reported and replaced by the working directory. start_own
    // is then false, so no shortcut is shown as checked.
    if (!readable_dir(start) || dlg_file_abs_dir(start, d.home.c_str()) < 0) {
        dlg_message(message(MSG(3339), d.k.start.c_str()).c_str(), 0);
        if (!sys_go_on) {
            if (recording) inp_dialog_open = 0, mac_recording = recording;
            dlg_mac_confirm_stop(played);
            return 0;
        }
        snprintf(start, sizeof start, "%s", d.home.c_str());
        d.k.start_own = false;
    }
    d.dir = start;
    if (!ends_with_sep(d.dir)) d.dir += '\\';
    d.list();
    d.build(prompt);
    bool chosen = d.run();
    std::string result;
    if (chosen && !d.k.all) {
        result = d.path;
        // This comes before the copy into buffer and before the recording, so the macro holds the
        // same path the caller gets.
        if (d.k.absolute) make_absolute(result);
        snprintf(buffer, DLG_FILE_PATH_MAX + 1, "%s", result.c_str());
    }
    if (d.k.all) {
        int32_t n = chosen ? d.all_count : 0;
        char* list = chosen ? d.all_list : nullptr;
        // The list can be complete and still not count, when a stop came in after it was built. It
        // is freed here because the caller gets a null pointer.
        if (!chosen) free(d.all_list);
        memcpy(buffer, &n, 4);
        memcpy(buffer + 4, &list, sizeof list);
    }
    if (recording) {
        inp_dialog_open = 0;
        mac_recording = recording;
        // For the all-files choice the directory is recorded and not the list. On playback the
        // branch above reads that directory again, so the files found then are used.
        dlg_mac_record_event(6, d.k.all ? d.dir.c_str() : buffer, nullptr, 0);
    }
    inp_dialog_open = 0;
    dlg_mac_confirm_stop(played);
    return 1;
}
