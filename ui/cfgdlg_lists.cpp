// The catalogue listing, the selection window's direction modes, the load
// notice of drawings and the restore of the installation's menu files.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/file_safe.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "ui/cfgdlg.h"
#include "ui/cfgdlg_common.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

// Runs the dialogs of the catalogue view, the selection window and the load notice, and puts the
// user's menu files aside. The dialogs turn stored numbers into button places, keep the choice in
// locals and set the globals on OK, after which con_write_system saves them.
// cfgdlg_direction_modes is opened from cfgdlg_window_direction and changes the array it is given,
// not the globals. The menu restore works file by file, reading, writing a backup and then
// removing, and ends with a list of what was moved.
void cfgdlg_catalogue_view()
{
    static const char* const widths[8] = {"60", "70", "80", "90", "100", "110", "120", "130"};
    static const char* const rows[5] = {"15", "20", "25", "30", "40"};
    static const int row_values[5] = {15, 20, 25, 30, 40};
    int w = cat_view_width, r = cat_view_rows;
    // Goes to the nearest ten, with a 5 going up: 84 gives (84 - 55) / 10 = 2, the button 80, and
    // 85 gives 3, the button 90.
    int width_place = w <= 64 ? 0 : w >= 125 ? 7 : (w - 55) / 10;
    // 5 stands for no row limit, stored as -1. It is no place in rows, so cfg_add_radios marks
    // none of the five and the switch below them is marked instead.
    int rows_place = r == -1 ? 5 : r <= 16 ? 0 : r <= 22 ? 1 : r <= 27 ? 2 : r <= 31 ? 3 : 4;
    int opt[3] = {cat_view_opt1 == 1, cat_view_opt2 == 1, cat_view_opt3 == 1};
    if (rows_place == 5) opt[0] = 0;

    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_text(&f, cfg_msg(MSG(4079)), 50, -1);
    dlg_add_row_break(&f);
    dlg_add_text(&f, cfg_msg(MSG(4080)), 50, -1);
    dlg_add_row_break(&f);
    int width_first = -1;
    for (int k = 0; k < 8; k++) {
        // Eight buttons in two rows of four: k 5 is row 2, place 2. They are added without a break
        // between, so a width's place is its item less width_first.
        int i = dlg_add_button(&f, 2, "", widths[k], 2, k / 4 + 1, 4, k % 4 + 1,
                               k == width_place ? DLG_F_CHECKED : 0, -1);
        if (k == 0) width_first = i;
    }
    dlg_add_row_break(&f);
    dlg_add_text(&f, cfg_msg(MSG(4081)), 50, -1);
    dlg_add_row_break(&f);
    CfgRadios rows_b = cfg_add_radios(&f, rows, 5, 5, rows_place);
    int rows_none = cfg_add_switch(&f, cfg_msg(MSG(4082)), rows_place == 5);
    dlg_add_row_break(&f);
    static const int switch_msgs[3] = {MSG(4083), MSG(4084), MSG(4086)};
    int sw[3];
    for (int k = 0; k < 3; k++)
        sw[k] = cfg_add_switch(&f, cfg_msg(switch_msgs[k]), rows_place != 5 && opt[k],
                               rows_place == 5 ? DLG_F_DISABLED : 0);
    CfgButtons b = cfg_add_buttons(&f);

    // Sets all three switches anew from opt. While disabled they show no mark, though opt keeps
    // its values.
    auto show_switches = [&](bool disabled) {
        for (int k = 0; k < 3; k++)
            dlg_set_button(f, disabled ? DLG_F_DISABLED : opt[k] ? DLG_F_CHECKED : 0, sw[k]);
    };
    // The rows and the switch for no limit share rows_now, which makes them one group where a
    // click on either side releases the other.
    int width_now = width_first + width_place, rows_now = rows_place == 5 ? rows_none : rows_b.item[rows_place];
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item >= width_first && item < width_first + 8) {
            dlg_switch_radio(f, item, &width_now);
        } else if (item == rows_none) {
            dlg_switch_radio(f, item, &rows_now);
            // These values are stored if OK follows, and they are what the switches show when a
            // row count is picked again.
            opt[0] = 0;
            opt[1] = opt[2] = 1;
            show_switches(true);
        } else if (rows_b.place(item) >= 0) {
            dlg_switch_radio(f, item, &rows_now);
            show_switches(false);
        } else if (item == sw[0] || item == sw[1] || item == sw[2]) {
            // The switches depend on one another, so one click may change the others: from 1, 0,
            // 0, turning the first off gives 0, 1, 1, and turning the third off then gives 1, 0, 0
            // again.
            int k = item == sw[0] ? 0 : item == sw[1] ? 1 : 2;
            opt[k] = value != 0;
            if (k == 0 && !opt[0]) opt[1] = opt[2] = 1;
            if (k == 1 && opt[1]) opt[2] = 1;
            if (k == 2 && !opt[2]) opt[0] = 1, opt[1] = 0;
            show_switches(false);
        } else if (item == b.ok) {
            cat_view_opt1 = opt[0];
            cat_view_opt2 = opt[1];
            cat_view_opt3 = opt[2];
            // The reverse of the place: button 3 gives 60 + 30 = 90.
            cat_view_width = 60 + 10 * (width_now - width_first);
            // The test for rows_none must come first, because place() gives -1 for it, which is no
            // index.
            cat_view_rows = rows_now == rows_none ? -1 : row_values[rows_b.place(rows_now)];
            con_write_system();
            *mode = 0;
        }
    });
}

// Lets the user pick one of four modes for each of four directions. Clicks go straight into modes
// and are not taken back on Cancel, so the caller hands in a copy.
void cfgdlg_direction_modes(int32_t* modes)
{
    const char* names[4] = {cfg_msg(MSG(5724)), cfg_msg(MSG(5725)), cfg_msg(MSG(5726)), cfg_msg(MSG(5727))};
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_label(&f, cfg_msg(MSG(6495)), -1, -1);
    CfgRadios group[4];
    int now[4];
    for (int k = 0; k < 4; k++) {
        // Modes count from 1 and places from 0. A mode outside 1 to 4 becomes 1 before it is used
        // as an index.
        if (modes[k] < 1 || modes[k] > 4) modes[k] = 1;
        dlg_add_row_break(&f);
        dlg_add_label(&f, cfg_msg(MSG_SPAN(6497, 4) + k), -1, -1);
        dlg_add_row_break(&f);
        group[k] = cfg_add_radios(&f, names, 4, 1, modes[k] - 1);
        now[k] = group[k].item[modes[k] - 1];
    }
    CfgButtons b = cfg_add_buttons(&f);
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == b.ok) {
            *mode = 0;
            return;
        }
        for (int k = 0; k < 4; k++)
            if (int p = group[k].place(item); p >= 0) {
                dlg_switch_radio(f, item, &now[k]);
                modes[k] = 1 + p;
            }
    });
}

void cfgdlg_window_direction()
{
    int32_t modes[4];
    // The inner dialog changes this copy; the global array is replaced after OK in this dialog.
    memcpy(modes, sel_window_modes, sizeof modes);
    // The preset is used as an index into the six buttons, so the global itself is brought into
    // range first.
    if (sel_window_preset < 0 || sel_window_preset > 5) sel_window_preset = 0;
    int preset = sel_window_preset;
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_text(&f, cfg_msg(MSG(5722)), 50, -1);
    dlg_add_row_break(&f);
    const char* presets[6] = {cfg_msg(MSG(5723)), cfg_msg(MSG(5724)), cfg_msg(MSG(5725)),
                              cfg_msg(MSG(5726)), cfg_msg(MSG(5727)), cfg_msg(MSG(6495))};
    CfgRadios first = cfg_add_radios(&f, presets, 6, 1, preset);
    dlg_add_row_break(&f);
    CfgButtons b = cfg_add_buttons(&f, cfg_msg(MSG(6501)));
    int per_direction = b.first;
    // Preset 5 uses the modes by direction, so the call goes to the button that opens them, as it
    // does in the turn below.
    if (preset == 5) dlg_set_button(f, 6, per_direction);
    int now = first.item[preset];
    bool ok = false;
    cfg_run(f, b.back, [&](int item, int, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (int p = first.place(item); p >= 0) {
            dlg_switch_radio(f, item, &now);
            preset = p;
            dlg_set_button(f, 6, p == 5 ? per_direction : b.ok);
        } else if (item == per_direction) {
            cfgdlg_direction_modes(modes);
            // Back in the inner dialog returns to this one: both flags are reset, or they would
            // count as leaving this dialog as well. After Cancel sys_go_on stays 0, and nothing is
            // stored at the end.
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
            } else if (sys_go_on) {
                dlg_set_button(f, 6, b.ok);
            }
        } else if (item == b.ok) {
            ok = true;
            *mode = 0;
        }
    });
    if (!ok || !sys_go_on) return;
    memcpy(sel_window_modes, modes, sizeof modes);
    sel_window_preset = preset;
    con_write_system();
}

void cfgdlg_load_notice()
{
    // Starts from the stored number, so OK without a click writes it back unchanged; a click makes
    // it 0 or 1.
    int state = dwb_load_notice;
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_label(&f, cfg_msg(MSG(6492)), -1, -1);
    int sw = cfg_add_switch(&f, cfg_msg(MSG(6493)), dwb_load_notice != 0);
    CfgButtons b = cfg_add_buttons(&f);
    bool ok = false;
    cfg_run(f, b.back, [&](int item, int value, const char*, int* mode) {
        if (cfg_back_or_cancel(b, item, mode)) return;
        if (item == sw) state = value ? 1 : 0;
        else if (item == b.ok) ok = true, *mode = 0;
    });
    if (!ok || !sys_go_on) return;
    dwb_load_notice = state;
    con_write_system();
}

// ------------------------------------------------------------ menu restore

// Reads the whole file; false when it cannot be opened or read.
static bool read_whole(const char* path, std::string* out)
{
    // Binary mode matters for the test below: with line ends translated, _read could return fewer
    // bytes than the file's length. It also keeps the backup equal byte for byte.
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return false;
    long size = _filelength(fd);
    out->assign(size > 0 ? (size_t)size : 0, '\0');
    // A length of -1 means failure. An empty file counts as read without a call to _read.
    bool whole = size >= 0 && (size == 0 || _read(fd, out->data(), (unsigned)size) == size);
    _close(fd);
    return whole;
}

// Writes the backup whole beside an older one of that name, which a failed
// write leaves as it was.
static bool write_backup(const char* path, const std::string& content)
{
    return file_safe_write_all(path, content.data(), (unsigned)content.size()) != 0;
}

// Moves the user's own menu files out of the way: each one found is saved under the extension
// "old" and removed. A file that cannot be read or saved is passed over and stays in place.
void cfgdlg_restore_menus(int32_t)
{
    char own[SYS_DIR_SIZE * 2];
    snprintf(own, sizeof own, "%s%s%s", sys_lib_dir, con_cfg_subdir, sys_dir_sep);
    // When the configuration directory is the installation's own, the files found there would be
    // the very ones to go back to, so nothing is done.
    if (strcmp(own, sys_config_dir) == 0) return;
    struct MenuFile {
        const char* pattern;
        int label;
    };
    static const MenuFile files[3] = {{"menu.*", MSG(6905)}, {"menu3.*", MSG(6908)}, {"imenu.*", MSG(6909)}};
    std::vector<std::string> report;
    size_t longest = 0;
    for (const MenuFile& m : files) {
        // path starts empty, and is tested after the search to tell whether a file was found.
        char name[MSG_NAME_SIZE], path[SYS_DIR_SIZE] = "";
        msg_lang_file(name, m.pattern, 1);
        con_locate_file(name, path, 5);
        if (!path[0]) continue;
        // The extension of the file's own name becomes "old".
        std::string backup = path;
        // A dot counts only after the last backslash: "menu.abc" becomes "menu.old", while
        // "a.b\menu" becomes "a.b\menu.old".
        size_t dot = backup.find_last_of('.'), sep = backup.find_last_of('\\');
        if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) backup += ".old";
        else backup = backup.substr(0, dot + 1) + "old";
        std::string content;
        if (!read_whole(path, &content)) continue;
        if (!write_backup(backup.c_str(), content)) continue;
        char line[2 * SYS_DIR_SIZE];
        report.push_back(cfg_msg(m.label));
        msg_format(line, sizeof line, MSG(6906), "s", path);
        report.push_back(line);
        msg_format(line, sizeof line, MSG(6907), "s", backup.c_str());
        report.push_back(line);
        // Three lines were just added for this file, so the last three are the ones to measure.
        for (size_t k = report.size() - 3; k < report.size(); k++)
            if (report[k].size() > longest) longest = report[k].size();
        // Has to follow the backup; both failures above skip it, so the content is not lost.
        remove(path);
        if (m.pattern[0] == 'i') imenu_no_save = 1;
    }
    if (report.empty()) return;
    char* list = nullptr;
    for (size_t k = 0; k < report.size(); k++) dlg_strlist_add(&list, (int)k, report[k].c_str());
    // back() needs a line in the report, which the return on an empty report ensures.
    int column = (int)report.back().size();
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_text(&f, cfg_msg(MSG(6910)), column, -1);
    dlg_add_text(&f, cfg_msg(MSG(6911)), column, -1);
    dlg_add_row_break(&f);
    int n = (int)report.size();
    // The list is at least 40 wide and 6 lines high: one file gives 3 lines and still 6 rows,
    // three files give 9.
    dlg_add_text_list(&f, list, longest < 40 ? 40 : (int)longest, n < 6 ? 6 : n, 0, n, 0, nullptr, -1);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, cfg_msg(MSG(2853)), "", 0, 0, 1, 1, DLG_F_FOCUS, -1);
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    // There is no Back or Cancel here, so the loop is run directly and not by cfg_run; a value of
    // -1 is a turn without an answer.
    while (dlg_run(&mode, f, &item, &value, text))
        if (value != -1 && item == ok) mode = 0;
    // The form was given this list, so it is freed after the dialog has closed.
    free(list);
}
