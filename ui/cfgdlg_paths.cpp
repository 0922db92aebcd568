// The directory settings editor of "paths.con" and the dialogs of the
// directory check.
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_trust.h"
#include "core/util_text.h"
#include "ui/cfgdlg.h"
#include "ui/cfgdlg_common.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "core/msg_format.h"

namespace {

// The 31 directories of paths.con in the order of their lines (1 to 27,
// then 39 to 42), and the 11 file modes of lines 28 to 38.
char* const line_dirs[31] = {
    sys_drawing_dir, sys_drawing_dir1, sys_drawing_dir2, sys_block_dir, sys_block_dir1, sys_block_dir2,
    sys_symbol_dir, sys_symbol_dir1, sys_symbol_dir2, sys_part_dir, sys_part_dir1, sys_part_dir2,
    sys_help_dir, sys_plot_dir, sys_prn_dir, sys_las_dir, sys_icon_dir, sys_macro_dir, sys_macro_dir1,
    sys_panel_dir1, sys_panel_dir2, sys_panel_block_dir1, sys_panel_block_dir2, sys_panel_symbol_dir1,
    sys_panel_symbol_dir2, sys_panel_part_dir1, sys_panel_part_dir2, sys_data_dir, sys_backup_dir,
    sys_config_dir, sys_catalogue_dir,
};
int* const line_modes[11] = {
    &sys_drawing_mode, &sys_drawing_mode1, &sys_drawing_mode2, &sys_block_mode, &sys_block_mode1,
    &sys_block_mode2, &sys_symbol_mode, &sys_symbol_mode1, &sys_symbol_mode2, &sys_spare_mode1,
    &sys_spare_mode2,
};

// Index into line_dirs of paths.con line n (1..27, 39..42).
int dir_of_line(int n) { return n <= 27 ? n - 1 : n - 12; }

// The rows of the list: line of the directory, label message, description
// kind.
struct Row {
    // line is the line number in paths.con, label the message shown in the list, and kind selects
    // the text of the edit dialog and its special rule for kind 27.
    int line, label, kind;
};
const Row rows[26] = {
    {1, MSG(2618), 0},   {2, MSG(2619), 1},   {3, MSG(2620), 2},   {4, MSG(2621), 3},   {5, MSG(2622), 4},
    {6, MSG(2623), 5},   {7, MSG(2624), 6},   {8, MSG(2625), 7},   {9, MSG(2626), 8},   {10, MSG(2628), 9},
    {13, MSG(2629), 13}, {17, MSG(3092), 14}, {18, MSG(3105), 15}, {19, MSG(3110), 16}, {20, MSG(3111), 17},
    {21, MSG(3112), 18}, {22, MSG(3113), 19}, {23, MSG(3114), 20}, {24, MSG(3115), 21}, {25, MSG(3116), 22},
    {26, MSG(3117), 23}, {27, MSG(3118), 24}, {39, MSG(3855), 25}, {40, MSG(3872), 26}, {41, MSG(3857), 27},
    {42, MSG(5664), 28},
};
enum { ROW_BACKUP = 23 };

// Maps a kind to its message: 0 to 24 count up from 3354, 25 to 27 count up from 3855, and 28 has
// a message of its own. Kind 26, for example, gives 3855 + 26 - 25 = 3856.
int description_of(int kind)
{
    if (kind <= 24) return MSG_SPAN(3354, 25) + kind;
    if (kind <= 27) return MSG_SPAN(3855, 3) + kind - 25;
    return MSG(5664);
}

// The editor's working copy. Edits change this and not the live directories, so leaving the list
// without OK drops them.
struct Copies {
    char dirs[31][SYS_DIR_SIZE];
    int modes[11];
};

// The list entry of a row.
std::string row_text(int r, const char* dir)
{
    std::string label = cfg_msg(rows[r].label);
    // The first nine rows pad or cut the label to 18 characters and the path to 70; the others
    // give the label 34 and show the path in full. The cut affects the display, not the stored
    // path.
    if (r < 9) {
        label.resize(18, ' ');
        return label + " " + std::string(dir).substr(0, 70);
    }
    label.resize(34, ' ');
    return label + " " + dir;
}

// Builds the entries in row order, so the value dlg_run reports for the list is an index into
// rows. The caller owns the heap block and must free it.
char* build_list(const Copies& c)
{
    char* list = nullptr;
    for (int r = 0; r < 26; r++)
        dlg_strlist_add(&list, r, row_text(r, c.dirs[dir_of_line(rows[r].line)]).c_str());
    return list;
}

void write_paths(const Copies& c)
{
    auto dir = [&](int line) { con_write_line(c.dirs[dir_of_line(line)]); };
    auto dirs = [&](int from, int to) {
        for (int n = from; n <= to; n++) dir(n);
    };
    auto empty = [] { con_write_line(""); };
    con_write_msg_line(MSG(3095));
    empty();
    con_write_msg_line(MSG(3096));
    // Each statement from here on writes a group of directories, a blank line and then the heading
    // of the group that follows.
    dirs(1, 3), empty(), con_write_msg_line(MSG(3097));
    dirs(4, 6), empty(), con_write_msg_line(MSG(3098));
    dirs(7, 9), empty(), con_write_msg_line(MSG(3099));
    dirs(10, 12), empty(), con_write_msg_line(MSG(3100));
    dir(13), empty(), con_write_msg_line(MSG(3102)), dir(14);
    dirs(15, 16), empty(), con_write_msg_line(MSG(3103)), dir(17);
    empty(), con_write_msg_line(MSG(3101));
    static const int groups[5] = {MSG(3106), MSG(3107), MSG(3108), MSG(3109), MSG(3104)};
    for (int g = 0; g < 5; g++) dirs(18 + 2 * g, 19 + 2 * g), empty(), con_write_msg_line(groups[g]);
    for (int m = 0; m < 11; m++) {
        char word[12];
        con_perm_mode(word, 1, c.modes[m]);
        con_write_line(word);
    }
    empty();
    con_write_msg_line(MSG(3852)), dir(39);
    con_write_msg_line(MSG(3853)), dir(40);
    con_write_msg_line(MSG(3854)), dir(41);
    con_write_msg_line(MSG(5663)), dir(42);
}

// Text of message n formatted with one text.
std::string with_text(int n, const char* text)
{
    char line[2 * SYS_DIR_SIZE];
    msg_format(line, sizeof line, n, "s*", text);
    return line;
}

// The two informing checks of a directory being entered.
void inform_about(const char* dir)
{
    char stripped[SYS_DIR_SIZE];
    // Statuses other than 1 and 2 pass without a message. Neither message refuses the directory,
    // but the caller looks at sys_go_on afterwards, since the box may have been cancelled.
    int status = sys_dir_status(stripped, dir, 6);
    if (status == 1) dlg_message(with_text(MSG(2638), dir).c_str(), 0);
    else if (status == 2) dlg_message(with_text(MSG(3128), dir).c_str(), 0);
}

}   // namespace

// ------------------------------------------------------------ one directory

void cfgdlg_edit_dir(int kind, char* dir, int*)
{
    // The installation's own configuration directory, which the user's may
    // not be.
    char lib_cfg[SYS_DIR_SIZE];
    snprintf(lib_cfg, sizeof lib_cfg, "%s%s", sys_lib_dir, con_cfg_subdir);
    // The entered text goes through util_norm_path before it is compared with this one, so a path
    // built from the mark needs the same treatment to match.
    if (strcmp(sys_lib_dir, sys_cur_dir_mark) == 0) util_norm_path(lib_cfg);

    // The field starts from a normalized copy; dir itself stays untouched until an entry is
    // accepted.
    char shown[SYS_DIR_SIZE];
    snprintf(shown, sizeof shown, "%s", dir);
    util_norm_path(shown);
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    dlg_add_text(&f, cfg_msg(description_of(kind)), 50, -1);
    dlg_add_row_break(&f);
    int field = dlg_add_field(&f, cfg_msg(MSG(3127)), shown, 30, 0, 1, 1, DLG_F_FOCUS, -1);
    dlg_add_row_break(&f);
    int chooser = dlg_add_button(&f, 3, cfg_msg(MSG(5319)), "", 0, 0, 1, 1, 0, -1);
    CfgButtons b = cfg_add_buttons(&f);

    // Starts as a control character that no typed directory equals, so the first entry is checked.
    // Pressing OK again on the same text then skips the messages.
    std::string checked = "\x01";   // the text of the last check in the field
    // The entered text as OK and Enter read it: "*" for no directory, else
    // without one trailing '\'; false when it is refused.
    auto read_entry = [&](const char* answer, std::string* text, size_t* entered) {
        char t[DLG_TEXT_SIZE];
        snprintf(t, sizeof t, "%s", answer);
        util_norm_path(t);
        // An empty field or one that starts with a blank means no directory. The length is taken
        // before the trailing '\' goes, because the caller needs it to decide about the separator.
        if (!t[0] || t[0] == ' ') snprintf(t, sizeof t, "*");
        *text = t;
        *entered = text->size();
        if (t[0] == '*') return true;
        // A lone '\' is kept, as it names the root and would otherwise become an empty text.
        if (text->size() > 1 && text->back() == '\\') text->pop_back();
        if (kind == 27 && _stricmp(text->c_str(), lib_cfg) == 0) {
            dlg_message(cfg_msg(MSG(4340)), 0);
            return false;
        }
        return true;
    };
    cfg_run(f, b.back, [&](int item, int, const char* answer, int* mode_out) {
        if (cfg_back_or_cancel(b, item, mode_out)) return;
        if (item == chooser) {
            dlg_set_button(f, 0, chooser);
            char chosen[256] = "";
            snprintf(chosen, sizeof chosen, "%s", sys_cur_dir_mark);
            dlg_file_select(11, chosen, cfg_msg(MSG(5320)));
            // Passing the index of the field rewrites that item instead of adding one. When the
            // selection was cancelled the typed text stays.
            if (sys_go_on) dlg_add_field(&f, nullptr, chosen, 0, 0, 0, 0, DLG_F_FOCUS, field);
            return;
        }
        if (item != field && item != b.ok) return;
        // Enter in the field delivers the text with the answer; a press of OK does not, so the
        // text has to be fetched from the field.
        char text_now[DLG_TEXT_SIZE] = "";
        if (item == field) snprintf(text_now, sizeof text_now, "%s", answer);
        else dlg_get_value(f, nullptr, text_now, DLG_WHAT_TEXT, field);
        std::string text;
        size_t entered;
        if (!read_entry(text_now, &text, &entered)) return;   // the dialog stays
        // No directory is held as the current directory mark while editing; the list editor turns
        // it into "*" when it writes the file.
        if (text[0] == '*') {
            snprintf(dir, SYS_DIR_SIZE, "%s", sys_cur_dir_mark);
        } else {
            // checked is set before sys_go_on is tested, so a cancelled message leaves the dialog
            // open and is not repeated for the same text.
            if (text != checked) {
                inform_about(text.c_str());
                checked = text;
                if (!sys_go_on) return;
            }
            // Stored paths end in a separator. An entry "C:\work" gets one added, "C:\work\" loses
            // its own and gets it back, and a single character such as "\" stays as it is.
            if (entered > 1) text += sys_dir_sep;
            // A path that would not fit with its terminating NUL is not stored: dir keeps its old
            // value and the dialog stays open.
            if (text.size() >= SYS_DIR_SIZE) return;
            snprintf(dir, SYS_DIR_SIZE, "%s", text.c_str());
        }
        *mode_out = 0;   // the file mode goes back as it came
    });
    // Drops the two characters of the mark from the front of a longer path. The mark alone
    // remains, since it stands for no directory. The ranges overlap, hence memmove.
    if (strncmp(dir, sys_cur_dir_mark, 2) == 0 && dir[2]) memmove(dir, dir + 2, strlen(dir + 2) + 1);
}

// ------------------------------------------------------------ the list

int cfgdlg_paths_editor()
{
    Copies c;
    // An empty directory is held as the mark, so the list shows something and OK can recognize it.
    for (int i = 0; i < 31; i++) snprintf(c.dirs[i], SYS_DIR_SIZE, "%s", line_dirs[i][0] ? line_dirs[i] : sys_cur_dir_mark);
    for (int m = 0; m < 11; m++) c.modes[m] = *line_modes[m];

    char* list = build_list(c);
    DialogForm* f = dlg_new(cfg_msg(MSG(2852)));
    int chooser = dlg_add_choice_list(&f, list, cfg_msg(MSG(3093)), 57, 10, 0, 26, 0, 0, 0, -1);
    dlg_add_row_break(&f);
    int ok = dlg_add_button(&f, 3, cfg_msg(MSG(2853)), "", 0, 0, 2, 1, DLG_F_FOCUS, -1);
    int cancel = dlg_add_button(&f, 3, cfg_msg(MSG(2837)), "", 0, 0, 2, 2, 0, -1);
    int written = 0, mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        // A turn without an answer is passed over, except when a step back is pending, which the
        // last two branches below handle.
        if (value == -1 && !inp_back) continue;
        if (value != -1 && item == chooser && value >= 0 && value < 26) {
            const Row& row = rows[value];
            char* target = c.dirs[dir_of_line(row.line)];
            int* file_mode = row.line <= 9 ? &c.modes[row.line - 1] : nullptr;
            // The backup and the three drawing directories before the edit.
            const int guarded[4] = {dir_of_line(40), 0, 1, 2};
            char before[4][SYS_DIR_SIZE];
            for (int g = 0; g < 4; g++) snprintf(before[g], SYS_DIR_SIZE, "%s", c.dirs[guarded[g]]);
            // True when the backup directory, entry 0, equals one of the three drawing
            // directories. Two that are both unset hold the same mark and count as equal.
            auto same_as_drawing = [&](const char (*d)[SYS_DIR_SIZE]) {
                for (int g = 1; g < 4; g++)
                    if (strcmp(d[0], d[g]) == 0) return true;
                return false;
            };
            // A clash that existed before the edit is accepted, so the user can still change other
            // rows.
            bool was_same = same_as_drawing(before);
            // Repeats the edit while it creates a clash. With backup "D:\a\" and drawing "D:\b\",
            // changing the drawing directory to "D:\a\" brings the message, puts "D:\b\" back and
            // opens the edit dialog again.
            for (;;) {
                int kept = file_mode ? *file_mode : 0;
                cfgdlg_edit_dir(row.kind, target, file_mode ? file_mode : &kept);
                char now[4][SYS_DIR_SIZE];
                for (int g = 0; g < 4; g++) snprintf(now[g], SYS_DIR_SIZE, "%s", c.dirs[guarded[g]]);
                if (!sys_go_on || was_same || !same_as_drawing(now)) break;
                dlg_message(cfg_msg(MSG(3866)), 0);
                for (int g = 0; g < 4; g++) snprintf(c.dirs[guarded[g]], SYS_DIR_SIZE, "%s", before[g]);
                if (!sys_go_on) break;
            }
            // A step back out of the edit dialog returns to the list, so both flags are reset. A
            // cancel leaves sys_go_on at 0 and closes the list as well.
            if (inp_back) {
                inp_back = 0;
                sys_go_on = 1;
            }
            if (!sys_go_on) {
                mode = 0;
                continue;
            }
            // The list item keeps a pointer to the entries, so the new block must be handed to the
            // form before the next dlg_run. The first visible row is read back to keep the scroll
            // position.
            free(list);
            list = build_list(c);
            int32_t top = 0;
            dlg_get_value(f, &top, nullptr, DLG_WHAT_TOP, chooser);
            dlg_add_choice_list(&f, list, cfg_msg(MSG(3093)), 57, 10, top, 26, 0, -1, 0, chooser);
            continue;
        }
        if (value != -1 && item == cancel) {
            sys_go_on = 0;
            inp_break = 1;
            mode = 0;
        } else if (value != -1 && item == ok && sys_go_on) {
            // The form closes even when the file cannot be begun or finished; written then stays 0
            // and the caller skips its check.
            mode = 0;
            for (auto& d : c.dirs)
                if (strcmp(d, sys_cur_dir_mark) == 0) snprintf(d, SYS_DIR_SIZE, "*");
            if (cfg_begin_file("paths.con") == 0) {
                write_paths(c);
                written = cfg_end_file("paths.con") == 0;
            }
        } else if (!sys_go_on && inp_back) {
            inp_back = 0;
            sys_go_on = 1;
        } else if (inp_back) {
            mode = 0;
        }
    }
    free(list);
    return written;
}

// Reads the new file into the live directories so that sys_check_dirs tests what was entered, then
// puts the old ones back. The running session thus goes on with the directories it had.
void cfgdlg_paths_cmd()
{
    if (cfgdlg_paths_editor() != 1) return;
    static char kept[31][SYS_DIR_SIZE];
    for (int i = 0; i < 31; i++) memcpy(kept[i], line_dirs[i], SYS_DIR_SIZE);
    con_read_paths(0);
    sys_check_dirs(1);
    if (sys_go_on) dlg_message(cfg_msg(MSG(3094)), 0);
    for (int i = 0; i < 31; i++) memcpy(line_dirs[i], kept[i], SYS_DIR_SIZE);
}

// ------------------------------------------------------------ the directory check

namespace {

// A label and the list of a directory list, 4 to 8 rows shown.
void add_dir_list(DialogForm** f, int label, int count, const char* list)
{
    if (!count) return;
    dlg_add_label(f, cfg_msg(label), -1, -1);
    dlg_add_row_break(f);
    // Shows 2 entries in 4 rows, 6 in 6 and 20 in 8; the full count is passed, so the rest can be
    // scrolled to.
    dlg_add_text_list(f, list, 50, count < 4 ? 4 : count > 8 ? 8 : count, 0, count, 0, nullptr, -1);
    dlg_add_row_break(f);
}

// A text that may hold a long path as labels of at most 78 characters,
// broken at blanks (a longer word in pieces).
void add_lines(DialogForm** f, const std::string& text)
{
    std::string rest = text;
    while (!rest.empty()) {
        // The search starts at index 78, so a blank found there still leaves a label of 78
        // characters, which fits the 80 of DlgLabel.
        size_t cut = rest.size() <= 78 ? rest.size() : rest.rfind(' ', 78);
        // A cut of 0, from a leading blank, would remove nothing and never end the loop, so it
        // becomes a cut by length.
        if (cut == std::string::npos || cut == 0) cut = rest.size() < 78 ? rest.size() : 78;
        dlg_add_label(f, rest.substr(0, cut).c_str(), -1, -1);
        dlg_add_row_break(f);
        rest.erase(0, cut);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    }
}

// Runs a dialog of the directory check to its end: 1 when the first button
// was pressed.  One interrupted by a menu choice is shown again.
template <class Build> int run_check(Build build)
{
    for (;;) {
        DialogForm* f = dlg_new(cfg_msg(MSG(2885)));
        // build adds the contents and returns the index of the first button, which it must place
        // at position 1 of a row of 3. It runs again for each new showing, so what it reads has to
        // stay valid.
        int first = build(&f);
        int back = dlg_add_button(&f, 3, cfg_msg(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
        int cancel = dlg_add_button(&f, 3, cfg_msg(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
        int pressed = 0, mode = 2, item, value;
        char text[DLG_TEXT_SIZE];
        while (dlg_run(&mode, f, &item, &value, text)) {
            if (value == -1) continue;
            if (item == first) pressed = 1, mode = 0;
            else if (item == back) sys_go_on = 0, inp_back = 1, mode = 0;
            else if (item == cancel) sys_go_on = 0, inp_break = 1, mode = 0;
        }
        // Back and cancel return 0 and leave their flags set for the caller.
        if (pressed || !inp_key_ready) return pressed;
        // A menu choice ended it: the choice is dropped and the check shown
        // again.
        inp_key_ready = 0;
        cmd_pending_text[0] = 0;
        sys_go_on = 1;
        inp_break = inp_back = 0;
    }
}

}   // namespace

// Returns 1 when the user agreed; the dialog itself creates nothing. The first button has a
// different label when there are directories to create.
int cfgdlg_dir_check_dialog(const DirCheckLists* lists, int)
{
    return run_check([&](DialogForm** f) {
        add_dir_list(f, MSG(4341), lists->create_count, lists->create_list);
        add_dir_list(f, MSG(4342), lists->report_count, lists->report_list);
        if (sys_config_status != 0) {
            std::string state = with_text(sys_config_status == 1 ? MSG(4348) : MSG(4345), sys_config_dir);
            add_lines(f, state);
            if (sys_config_status == -1) dlg_add_label(f, cfg_msg(MSG(4346)), -1, -1);
            dlg_add_row_break(f);
        }
        const char* first = cfg_msg(lists->create_count ? MSG(4343) : MSG(2853));
        return dlg_add_button(f, 3, first, "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    });
}

// The answer is not used, but a back or cancel still reaches the caller through the flags.
void cfgdlg_dir_fail_dialog(int count, const char* list)
{
    run_check([&](DialogForm** f) {
        add_dir_list(f, MSG(4350), count, list);
        return dlg_add_button(f, 3, cfg_msg(MSG(2853)), "", 0, 0, 3, 1, DLG_F_FOCUS, -1);
    });
}

// A command line of a configuration file that is not the user's own, shown
// with the file it comes from; No unless the user chooses to run it.
static int command_question(const char* path, const char* line)
{
    uint8_t yes = 0;
    const char* lines[2] = {line, path};
    dlg_ask_yes_no_list(0, &yes, msg_text(MSG(8000)), lines, 2);
    // A box left by back or cancel counts as No. The answer has to be worked out before the flags
    // are reset; the reset lets the caller carry on after a refusal.
    int run = sys_go_on && !inp_back && yes;
    sys_go_on = 1;
    inp_back = 0;
    return run;
}

// Fills the core's function pointers with these dialogs. It has to run before a directory check or
// a command question that should use them.
void cfgdlg_connect()
{
    sys_command_ask = command_question;
    sys_dir_dialogs.check = cfgdlg_dir_check_dialog;
    sys_dir_dialogs.failed = cfgdlg_dir_fail_dialog;
}
