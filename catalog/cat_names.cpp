/*
 * Settles the names a catalogue works with: a drawing file or free text for an item, the archive
 * file, and a pair of directories. Each question runs in a dialog and writes the caller's buffer
 * only once an answer is accepted. Giving up shows in the global sys_go_on, not in the return
 * value, so callers must test that flag before they use a name. The file questions loop until the
 * name passes its checks or the user gives up.
 */
#include "catalog/cat_names.h"

#include <io.h>
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "catalog/attributes/cat_files.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_fname.h"
#include "core/util_text.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/menus.h"

namespace {

// Mode 0 tests existence only, so a directory of that name counts too.
bool file_exists(const char* path) { return _access(path, 0) == 0; }

// A text for the item: '*' and the text typed (kind 3 offers the present one).
int ask_text(char* name, int kind)
{
    char text[DLG_TEXT_SIZE] = "";
    // A leading '_' is left out of the offer: "_Bolt" offers "Bolt", and accepting it stores
    // "*Bolt".
    if (kind == 3) std::snprintf(text, sizeof text, "%s", name[0] == '_' ? name + 1 : name);
    int32_t iv = 0;
    double rv = 0;
    dlg_enter_value(1, kind == 3, msg_text(MSG(3008)), text, &iv, &rv, 0, &iv);
    if (!sys_go_on) return 0;
    std::snprintf(name, CAT_PATH_SIZE, "*%s", text);
    return 0;
}

}   // namespace

// Skips one leading mark, then turns each run of blanks and dots into a single '_' and drops such
// a run at the start. "_Hex bolt. M8" gives "Hex_bolt_M8".
std::string cat_item_file_proposal(const char* item_name)
{
    const char* p = item_name;
    if (*p == '_' || *p == '*') p++;
    std::string out;
    for (; *p; p++) {
        char c = *p;
        if (c == ' ' || c == '.') {
            if (out.empty() || out.back() == '_') continue;
            c = '_';
        }
        out += c;
    }
    return out;
}

// Returns 1 only when the second entry of the kind 1 menu was carried through; a drawing, a text
// and giving up all return 0. Kinds 2 and 3 skip the menu and go straight to the file and the
// text.
int cat_choose_item_name(char* name, int kind)
{
    int choice = kind == 2 ? 1 : kind == 3 ? 3 : 0;
    if (kind == 0) {
        static const int entries[] = {MSG(3006), MSG(3007)};
        int c = ngmenu1(2, 0, entries) - '0';
        if (!sys_go_on) return 0;
        choice = c == 2 ? 3 : 1;
    } else if (kind == 1) {
        static const int entries[] = {MSG(3006), MSG(3523), MSG(3007)};
        int c = ngmenu1(3, 0, entries) - '0';
        if (!sys_go_on) return 0;
        choice = c == 2 ? 2 : c == 3 ? 3 : 1;
    }
    if (choice == 3) return ask_text(name, kind);
    if (choice == 2) {
        char buffer[CAT_PATH_SIZE] = "";
        dlg_file_select(DLG_FILE_ALL | 1, buffer, msg_text(MSG(5342)));
        std::memcpy(name, buffer, 4 + sizeof(char*));
        return sys_go_on ? 1 : 0;
    }
    for (;;) {
        // The copies below stop at CAT_PATH_SIZE, so the spare bytes always leave room for the
        // second zero set after the text.
        char file[CAT_PATH_SIZE + 8];
        if (kind == 2) {
            std::string offer = cat_item_file_proposal(name);
            std::snprintf(file, CAT_PATH_SIZE, "%s", offer.c_str());
            file[std::strlen(file) + 1] = 0;
            dlg_file_select(20, file, msg_text(MSG(5719)));
        } else {
            std::snprintf(file, CAT_PATH_SIZE, "%s", name);
            file[std::strlen(file) + 1] = 0;
            dlg_file_select(1, file, msg_text(MSG(5719)));
        }
        if (!sys_go_on) return 0;
        if (!fio_check_drawing_name(file, 0) || fio_drawing_kind != 0) {
            cat_show(MSG(170));
            continue;
        }
        // A missing file is only reported: Back returns to the selection, any other answer keeps
        // the name. The flags are reset so that leaving the message does not count as giving up.
        // Kind 2 takes a new name without this message.
        if (kind != 2 && !file_exists(file)) {
            dlg_message(cat_msg(MSG(1802), file).c_str(), 0);
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
                continue;
            }
            sys_go_on = 1;
            inp_break = 0;
        }
        std::snprintf(name, CAT_PATH_SIZE, "%s", file);
        return 0;
    }
}

// Returns 1 if the accepted name differs from current, and 0 if it is equal or the user gave up,
// in which case out is untouched.
int cat_choose_archive_name(const char* current, char* out, int same_ok)
{
    char name[CAT_PATH_SIZE + 8];
    std::snprintf(name, CAT_PATH_SIZE, "%s", current);
    for (;;) {
        util_change_case(name, 1);
        util_fix_noname(name);
        size_t n = std::strlen(name);
        // "parts.arc" is offered as "parts"; a name that is nothing but ".arc" stays whole.
        if (n > 4 && !std::strcmp(name + n - 4, ".arc")) name[n - 4] = 0;
        name[std::strlen(name) + 1] = 0;
        dlg_file_select(17, name, msg_text(MSG(4020)));
        if (!sys_go_on) return 0;
        if (!fio_check_archive_name(name)) {
            dlg_message(msg_text(MSG(5652)), 1);
            continue;
        }
        // File names are the same whatever their case.
        if (same_ok && !strcasecmp(name, current)) break;
        if (file_exists(name)) {
            uint8_t yes = 0;
            dlg_ask_yes_no(0, &yes, cat_msg(MSG(5515), name).c_str());
            if (!sys_go_on) return 0;
            if (!yes) continue;
            // Mode 2 asks for write permission, so a read-only file is refused even after a yes.
            if (_access(name, 2) != 0) {
                cat_show_path(MSG(1341), name);
                continue;
            }
        }
        break;
    }
    std::snprintf(out, CAT_PATH_SIZE, "%s", name);
    return std::strcmp(name, current) != 0;
}

// An empty directory stays empty, since a lone backslash would mean the root of the drive.
std::string cat_dir_with_slash(const char* dir)
{
    std::string d = dir;
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}

// Both buffers must hold CAT_PATH_SIZE characters.
void cat_dir_pair_dialog(char* first, char* second)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    int i_first = dlg_add_field(&f, msg_text(MSG(3516)), "", 30, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    int i_second = dlg_add_field(&f, msg_text(MSG(3517)), "", 30, 0, 1, 1, 0, -1);
    dlg_add_row_break(&f);
    CatDialogEnd b = cat_dialog_end(&f);
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1) continue;
        if (inp_back && value == -1) {
            sys_go_on = 0;
            mode = 0;
            continue;
        }
        if (cat_dialog_round(&mode, item, value, b)) continue;
        char a[DLG_TEXT_SIZE] = "", z[DLG_TEXT_SIZE] = "";
        dlg_get_value(f, nullptr, a, DLG_WHAT_TEXT, i_first);
        dlg_get_value(f, nullptr, z, DLG_WHAT_TEXT, i_second);
        // Finishing the second field counts as OK.
        bool ok = item == b.ok || item == i_second;
        if (item == i_first) {
            if (!z[0]) {
                // Passing i_second instead of -1 refills the existing field, so an empty second
                // directory takes over the first. z follows, keeping the local copy in step with
                // the form.
                dlg_add_field(&f, msg_text(MSG(3517)), a, 30, 0, 1, 1, 0, i_second);
                std::snprintf(z, sizeof z, "%s", a);
            }
            dlg_focus_next_field(f, 0);
        }
        if (ok) {
            if (!a[0] || !z[0]) {
                cat_show(MSG(2961));
                cat_take_back();
            } else {
                std::snprintf(first, CAT_PATH_SIZE, "%s", cat_dir_with_slash(a).c_str());
                std::snprintf(second, CAT_PATH_SIZE, "%s", cat_dir_with_slash(z).c_str());
                mode = 0;
            }
        }
    }
}
