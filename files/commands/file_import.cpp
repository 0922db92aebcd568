// The batch conversion dialog between drawings and DXF or IGES files, its
// reader options, the questions about existing outputs and the start of
// the reader programs.
#include "files/commands/file_cmds.h"
#include "files/commands/file_import.h"

#include <windows.h>

#include <io.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_text.h"
#include "files/dwb/dwb_convert.h"
#include "files/exchange/dxf_export.h"
#include "model2d/drw_slots.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "ui/inp_state.h"
#include "ui/prompt.h"
#include "core/msg_format.h"

namespace {

// BLANK_MARK stands for a blank inside a path while a command is one line, so that a real blank
// can only separate words; END_MARK closes that line. WORDS_MAX counts the arguments after the
// program, so a split command has up to 17 words.
enum { WORDS_MAX = 16, BLANK_MARK = 2, END_MARK = 1 };

std::string text_of(int n, const char* arg)
{
    char buf[600];
    msg_format(buf, sizeof buf, n, "s*", arg);
    return buf;
}

void box(const std::string& text) { dlg_message(text.c_str(), 0); }

// Both slashes count as a separator here, but with_sep adds only a backslash and without_sep
// removes only a backslash.
bool ends_with_sep(const std::string& s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

std::string with_sep(std::string s)
{
    if (!ends_with_sep(s))
        s += '\\';
    return s;
}

// Takes off one trailing backslash. A lone "\" stays, since an empty text would no longer name the
// root directory.
std::string without_sep(std::string s)
{
    if (s.size() > 1 && s.back() == '\\')
        s.pop_back();
    return s;
}

// A null path gives an empty text. imp_command_words turns the marks back into blanks, so "C:\my
// files\a.dxf" travels through the command line as one word.
std::string marked(const char* path)
{
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == ' ')
            c = BLANK_MARK;
    return s;
}

bool is_dir(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// For a directory _access tells no more than that it exists, which is why the read-only attribute
// is tested by itself.
bool dir_writable(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_READONLY) &&
           _access(path.c_str(), 2) == 0;
}

// The write time of a file, 0 when it does not exist.
int64_t write_time(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d))
        return 0;
    // The two halves make one 64-bit number. The run only compares two such times for equality and
    // with 0, so their unit does not matter.
    return ((int64_t)d.ftLastWriteTime.dwHighDateTime << 32) | d.ftLastWriteTime.dwLowDateTime;
}

std::string cwd()
{
    char buf[260] = "";
    GetCurrentDirectoryA(256, buf);
    return buf;
}

// A typed directory made a path: as it stands when it begins with a
// backslash or a drive, else under the working directory.
std::string rooted(const std::string& text, const std::string& work)
{
    // "sub" under the working directory "C:\work" becomes "C:\work\sub", while "\sub" and "D:sub"
    // stay as typed. A text that begins with "/" does not count as rooted and is put under the
    // working directory too.
    if ((!text.empty() && text[0] == '\\') || (text.size() > 1 && std::isalpha((unsigned char)text[0]) && text[1] == ':'))
        return text;
    return with_sep(work) + text;
}

// util_norm_path changes its buffer in place, so the text goes through a local copy that holds 599
// characters. The trailing backslash goes last, after the path has its normal form.
std::string normalised(std::string s)
{
    char buf[600];
    std::snprintf(buf, sizeof buf, "%s", s.c_str());
    util_norm_path(buf);
    return without_sep(buf);
}

std::string absolute(std::string dir, const std::string& work)
{
    char buf[600];
    std::snprintf(buf, sizeof buf, "%s", dir.c_str());
    // The buffer is changed in place. A negative result means no absolute form was found, and the
    // caller then goes on with the directory as it was given.
    if (dlg_file_abs_dir(buf, work.c_str()) < 0)
        return dir;
    return buf;
}

// The text a field shows for a directory: with a trailing backslash, the
// working directory itself as it is.
std::string shown(const std::string& dir, const std::string& work) { return dir == work ? dir : with_sep(dir); }

} // namespace

// ------------------------------------------------------------ pattern and command lines

int imp_pattern_apply(const char* typed, const char* previous, char* out)
{
    // Gives 0 with the new pattern in out, or the number of the message that refuses the typed
    // text; out is not touched on a refusal. It must have room for IMP_PATTERN_MAX + 1 characters.
    if (!typed || !typed[0])
        return MSG(2903);
    // A pattern names files within the source directory only, so one with a backslash is refused;
    // the directory has a field of its own.
    if (std::strchr(typed, '\\') || std::strlen(typed) > IMP_PATTERN_MAX)
        return MSG(2850);
    std::string t = typed;
    size_t dot = t.rfind('.');
    if (dot != std::string::npos)
        t.erase(dot);
    // The extension of the previous pattern is kept whatever was typed, since it belongs to the
    // kind of conversion: "part*.txt" typed over "*.dxf" gives "part*.dxf", and so does "part*".
    const char* ext = std::strrchr(previous ? previous : "", '.');
    if (ext)
        t += ext;
    // The length is tested a second time because the kept extension may be longer than the one it
    // replaces.
    if (t.size() > IMP_PATTERN_MAX)
        return MSG(2850);
    std::snprintf(out, IMP_PATTERN_MAX + 1, "%s", t.c_str());
    return 0;
}

// Builds one line for imp_run_command, with the paths marked so that their blanks do not split
// them. With units_mode 1, block_mode 2, no report and the other options 0, the line reads "dxfin
// -o out.bkb -im -bc -s in.dxf" for a program named "dxfin".
std::string imp_dxf_command(const char* program, const char* output, const char* input, const ImportOptions& o,
                            const char* report)
{
    // The option values are the places in these tables. Place 0 adds nothing, and the range tests
    // below make a value outside a table add nothing either.
    static const char* const units[] = {"", " -im", " -mi", " -ii"};
    static const char* const blocks[] = {"", " -b", " -bc"};
    static const char* const dialects[] = {"", " -d1", " -me10", " -versacad 0.18 "};
    std::string line = marked(program) + " -o " + marked(output);
    // Without a report path the switch is left out altogether, as a "-e" alone would take the next
    // word for its file.
    if (report)
        line += " -e " + marked(report);
    if (o.use_p_file == 1)
        line += " -p " + marked(o.p_file);
    if (o.units_mode >= 0 && o.units_mode <= 3)
        line += units[o.units_mode];
    if (o.block_mode >= 0 && o.block_mode <= 2)
        line += blocks[o.block_mode];
    if (o.dialect >= 0 && o.dialect <= 3)
        line += dialects[o.dialect];
    if (o.no_colours == 1)
        line += " -ncol";
    return line + " -s " + marked(input);
}

// Unlike the DXF form, the input stands as the last word without a switch in front of it, so
// nothing may be added behind it.
std::string imp_iges_command(const char* program, const char* output, const char* input, const char* report)
{
    std::string e = report ? " -e " + marked(report) : std::string();
    return marked(program) + " -o " + marked(output) + e + " " + marked(input);
}

// Splits at each single blank and then turns the marks back: "a -o b", BLANK_MARK, "c" gives the
// three words "a", "-o" and "b c". Two blanks in a row give an empty word, which is kept. A null
// or empty line gives no words.
std::vector<std::string> imp_command_words(const char* command_line)
{
    std::vector<std::string> words;
    std::string line = command_line ? command_line : "";
    // The added blank ends the last word like the others, so the loop needs no special case for
    // it; the mark behind it is where the loop stops.
    line += ' ';
    line += (char)END_MARK;
    size_t blank = line.find(' ');
    std::string program = line.substr(0, blank);
    if (program.empty() || program[0] == END_MARK)
        return words;
    auto unmark = [](std::string s) {
        for (char& c : s)
            if (c == BLANK_MARK)
                c = ' ';
        return s;
    };
    words.push_back(unmark(program));
    size_t at = blank + 1;
    while (at < line.size() && line[at] != END_MARK && (int)words.size() <= WORDS_MAX) {
        size_t next = line.find(' ', at);
        if (next == std::string::npos)
            break;
        words.push_back(unmark(line.substr(at, next - at)));
        at = next + 1;
    }
    return words;
}

// Gives -1 for a line without words, else what file_run_program returns; imp_convert_run takes
// only 0 as success.
int imp_run_command(const char* command_line)
{
    std::vector<std::string> words = imp_command_words(command_line);
    if (words.empty())
        return -1;
    // These pointers lead into the strings of words, so words must stay alive and unchanged until
    // the program has returned. The list ends with a null pointer.
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);
    // Buffered output of this program is written out first, so that it stands before anything the
    // other program writes to the same place.
    std::fflush(nullptr);
    return file_run_program(words[0].c_str(), argv.data());
}

// ------------------------------------------------------------ questions and options

namespace {

// A row of push buttons under a text; the pressed button's place (from 0),
// or -1 when the user left by Esc.
int ask_buttons(const std::string& text, const int* captions, int count)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_text(&f, text.c_str(), 50, -1);
    dlg_add_row_break(&f);
    // The place of the pressed button is its item number less the first one's, which needs the
    // buttons to be added one after the other with nothing in between.
    int first = -1;
    for (int i = 0; i < count; ++i) {
        int at = dlg_add_button(&f, 3, msg_text(captions[i]), "", 0, 0, count, i + 1, i == 0 ? DLG_F_FOCUS : 0, -1);
        if (i == 0)
            first = at;
    }
    int mode = 2, item, value, result = -1;
    char buf[DLG_TEXT_SIZE];
    // The loop ends through mode 0 and not through a break, so dlg_run is called once more with
    // that mode. Only mode 1 brings something the user did, and a value of -1 then means that no
    // item fired.
    while (dlg_run(&mode, f, &item, &value, buf)) {
        if (mode != 1)
            continue;
        if (value != -1 && item >= first && item < first + count) {
            result = item - first;
            mode = 0;
        } else if (inp_back) {
            // Back by key counts as the last button but one, so every caption list must end with
            // Back and Cancel: place 3 of five, place 1 of three. It is tested before sys_go_on,
            // so that a Back which also clears sys_go_on is not taken for Esc.
            result = count - 2;
            mode = 0;
        } else if (!sys_go_on) {
            mode = 0;
        }
    }
    return result;
}

// Back and Cancel of the questions: both stop with 0.
int stop_by(int back)
{
    sys_go_on = 0;
    (back ? inp_back : inp_break) = 1;
    if (back)
        inp_break = 0;
    return 0;
}

} // namespace

// The answer becomes the run's state: 1 converts this file, 2 converts it and asks no more about
// existing writable outputs, -1 passes over this file only, and 0 stops the run with the flags set
// by stop_by.
int imp_ask_overwrite(const char* output_path, int file_count)
{
    std::string text = text_of(MSG(3486), output_path);
    // The choices for the remaining files and for passing over one make sense only with several
    // files, so a single file gets the shorter row. The default case takes both the Cancel button
    // and the -1 of Esc.
    if (file_count > 1) {
        static const int captions[] = {MSG(3487), MSG(3488), MSG(3489), MSG(3490), MSG(3491)};
        switch (ask_buttons(text, captions, 5)) {
        case 0: return 1;
        case 1: return 2;
        case 2: return -1;
        case 3: return stop_by(1);
        default: return stop_by(0);
        }
    }
    static const int captions[] = {MSG(3487), MSG(3490), MSG(3491)};
    switch (ask_buttons(text, captions, 3)) {
    case 0: return 1;
    case 1: return stop_by(1);
    default: return stop_by(0);
    }
}

// Gives 1 to go on with this file and 0 to stop. There is no answer for the files that follow, so
// each read-only output is asked about again.
int imp_ask_read_only(const char* output_path)
{
    static const int captions[] = {MSG(3493), MSG(3494), MSG(3495)};
    switch (ask_buttons(text_of(MSG(3492), output_path), captions, 3)) {
    case 0: return 1;
    case 1: return stop_by(1);
    default: return stop_by(0);
    }
}

// The choices go through the pointers at each press, not at the end, so the caller finds the last
// ones pressed however the dialog was left. On entry dialect and units_mode must be 0 to 3 and
// block_mode 0 to 2, since they index the button arrays. p_file needs room for IMP_P_FILE_MAX + 1
// characters.
void imp_options_dialog(char* p_file, int* dialect, int* block_mode, int* units_mode, int* use_p_file,
                        int* no_colours)
{
    DialogForm* f = dlg_new(msg_text(MSG(2852)));
    dlg_add_label(&f, msg_text(MSG(3467)), -1, -1);
    // These arrays turn an option value into its button's item number and back. The captions are
    // taken by counting up from the first message number, so the order of the messages, the
    // buttons and the tables in imp_dxf_command must agree.
    int i_dialect[4], i_block[3], i_units[4];
    for (int i = 0; i < 4; ++i)
        i_dialect[i] = dlg_add_button(&f, 2, "", msg_text(MSG(3468) + i), 0, 0, 4, i + 1,
                                      *dialect == i ? DLG_F_CHECKED : 0, -1);
    dlg_add_label(&f, msg_text(MSG(3472)), -1, -1);
    for (int i = 0; i < 3; ++i)
        i_block[i] = dlg_add_button(&f, 2, "", msg_text(MSG(3473) + i), 0, 0, 3, i + 1,
                                    *block_mode == i ? DLG_F_CHECKED : 0, -1);
    dlg_add_label(&f, msg_text(MSG(3476)), -1, -1);
    for (int i = 0; i < 4; ++i)
        i_units[i] = dlg_add_button(&f, 2, "", msg_text(MSG(3477) + i), 0, 0, 2, i % 2 + 1,
                                    *units_mode == i ? DLG_F_CHECKED : 0, -1);
    int i_colours = dlg_add_button(&f, 1, "", msg_text(MSG(3497)), 0, 0, 1, 1, *no_colours ? DLG_F_CHECKED : 0, -1);
    dlg_add_row_break(&f);
    int i_use = dlg_add_button(&f, 1, "", msg_text(MSG(3482)), 0, 0, 1, 1, *use_p_file ? DLG_F_CHECKED : 0, -1);
    // The item number is kept because the label is written again when another file is chosen: with
    // -1 as the last argument an item is added, with a number that item is replaced.
    int i_label = dlg_add_label(&f, text_of(MSG(3481), p_file).c_str(), 50, -1);
    dlg_add_row_break(&f);
    int i_choose = dlg_add_button(&f, 3, msg_text(MSG(3483)), "", 0, 0, 4, 1, *use_p_file == 1 ? 0 : DLG_F_DISABLED, -1);
    int i_ok = dlg_add_button(&f, 3, msg_text(MSG(2853)), "", 0, 0, 4, 2, 0, -1);
    int i_back = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 4, 3, 0, -1);
    int i_cancel = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 4, 4, 0, -1);
    int mode = 2, item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&mode, f, &item, &value, text)) {
        if (mode != 1)
            continue;
        bool fired = value != -1;
        // Dialects and units share this loop because both have four buttons; the three block
        // choices have their own below.
        for (int i = 0; fired && i < 4; ++i)
            if (item == i_dialect[i]) {
                // dlg_switch_radio wants the item number of the button selected so far, so it is
                // looked up before the option takes its new value.
                int cur = i_dialect[*dialect];
                dlg_switch_radio(f, item, &cur);
                *dialect = i;
            } else if (item == i_units[i]) {
                int cur = i_units[*units_mode];
                dlg_switch_radio(f, item, &cur);
                *units_mode = i;
            }
        for (int i = 0; fired && i < 3; ++i)
            if (item == i_block[i]) {
                int cur = i_block[*block_mode];
                dlg_switch_radio(f, item, &cur);
                *block_mode = i;
            }
        if (fired && item == i_colours) {
            *no_colours = !*no_colours;
            dlg_set_button(f, *no_colours ? DLG_F_CHECKED : 0, i_colours);
        } else if (fired && item == i_use) {
            *use_p_file = !*use_p_file;
            dlg_set_button(f, *use_p_file ? DLG_F_CHECKED : 0, i_use);
            // Choosing a file is possible only while the option is on, as at the start.
            dlg_set_item_flags(f, i_choose, *use_p_file ? 0 : DLG_F_DISABLED);
        } else if (fired && item == i_choose) {
            char name[260];
            // The chooser works on a copy, so p_file keeps its name when the user leaves without
            // choosing or the new name is too long.
            std::snprintf(name, sizeof name, "%s", p_file);
            if (dlg_file_select(10, name, msg_text(MSG(3484))) == 1 && sys_go_on) {
                // A name longer than the option holds is not taken.
                if (std::strlen(name) <= IMP_P_FILE_MAX) {
                    std::snprintf(p_file, IMP_P_FILE_MAX + 1, "%s", name);
                    dlg_add_label(&f, text_of(MSG(3481), p_file).c_str(), 50, i_label);
                }
            } else if (!inp_break) {
                // Back in the chooser returns to this dialog, so its flags are cleared here; left
                // as they are they would close this dialog at the test below. After a Cancel they
                // stay and both dialogs close.
                sys_go_on = 1;
                inp_back = 0;
            } else {
                mode = 0;
            }
        } else if (fired && item == i_ok) {
            mode = 0;
        } else if ((fired && item == i_back) || inp_back) {
            stop_by(1);
            mode = 0;
        } else if (fired && item == i_cancel) {
            stop_by(0);
            mode = 0;
        }
        // Catches a stop that came from no button, such as Esc, and leaves the flags for the
        // caller.
        if (mode && !sys_go_on)
            mode = 0;
    }
    // The option without a file name is switched off, because imp_dxf_command would otherwise
    // write "-p" with an empty name behind it.
    if (*use_p_file == 1 && !p_file[0])
        *use_p_file = 0;
}

// ------------------------------------------------------------ the run

int imp_convert_run(ImportRun* run)
{
    // Returns 1 when the run went through its whole list and 0 when it was stopped. Failed files
    // do not make the result 0; they are counted in failed, and a file passed over at the question
    // is counted nowhere.
    run->converted = run->failed = 0;
    auto status = [&](const std::string& t) {
        if (run->status)
            run->status(t.c_str());
    };
    // The caller may bring its own questions; they must answer with the same numbers as the two
    // dialogs used in their place.
    auto ask_overwrite = run->ask_overwrite ? run->ask_overwrite : imp_ask_overwrite;
    auto ask_read_only = run->ask_read_only ? run->ask_read_only : imp_ask_read_only;
    const std::string out_dir = with_sep(run->target), in_dir = with_sep(run->source);
    // The empty options must live as long as the function, since o refers to them when the caller
    // gave none.
    const ImportOptions none = {};
    const ImportOptions& o = run->options ? *run->options : none;
    const char *in_ext = ".dxf", *out_ext = ".dwb", *reader = "dxfin";
    if (run->kind == CONV_DXF_IN) {
        if (o.block_mode > 0)
            out_ext = ".bkb";
    } else if (run->kind == CONV_DXF_OUT) {
        in_ext = ".dwb";
        out_ext = ".dxf";
        // Export runs inside this program through dxf_export_file, so there is no reader to look
        // for.
        reader = nullptr;
    } else {
        // Every remaining kind is taken as IGES; its output keeps the drawing extension set above.
        in_ext = ".igs";
        reader = "igesin";
    }
    char program[SYS_DIR_SIZE] = "";
    if (reader)
        sys_program_path(reader, program);

    int count = (int)run->files.size();
    // state holds the last answer about existing outputs (1 ask again, 2 ask no more, -1 pass over
    // this file, 0 stop), and go_ahead the one about read-only outputs. Either at 0 ends the loop.
    int state = 1, go_ahead = 1, stopped = 0;
    for (int i = 0; i < count && state && go_ahead; ++i) {
        std::string base = run->files[i];
        // Only the last extension is replaced: "part.v2.dxf" becomes "part.v2.dwb". The input name
        // is built again from the base too, so it gets the extension of the kind whatever the list
        // held.
        size_t dot = base.rfind('.');
        if (dot != std::string::npos)
            base.erase(dot);
        std::string out_path = out_dir + base + out_ext, in_path = in_dir + base + in_ext;
        size_t slash = base.rfind('\\');
        char line[300];
        msg_format(line, sizeof line, MSG(3499), "dds", i + 1, count,
                      slash == std::string::npos ? base.c_str() : base.c_str() + slash + 1);
        status(line);

        if (_access(out_path.c_str(), 0) == 0) {
            // The output exists; now its write permission decides which question is put. The
            // answer 2 silences the first question only, so a read-only output is still asked
            // about.
            if (_access(out_path.c_str(), 2) == 0) {
                if (state != 2)
                    state = ask_overwrite(out_path.c_str(), count);
            } else {
                go_ahead = ask_read_only(out_path.c_str());
            }
        }
        // Esc is looked for between files, as a conversion under way is not interrupted, and only
        // if the questions above have not stopped the run already.
        if (state && go_ahead && inp_key_pressed(27)) {
            uint8_t yes = 1;
            dlg_ask_yes_no(1, &yes, msg_text(MSG(3500)));
            // Yes goes on with this file. No and Back stop the run but clear the flags, so the
            // dialog stays open. Cancel stops it with sys_go_on left at 0, by which the dialog
            // closes as well.
            bool on = (yes && !inp_back) || inp_break;
            if (on && !sys_go_on) {
                stopped = 1;
                break;
            }
            if (!on) {
                sys_go_on = 1;
                inp_back = 0;
                stopped = 1;
                break;
            }
        }
        // A state of -1 falls through here without a conversion and is set back to 1 below.
        if (sys_go_on && go_ahead && state > 0) {
            int ok;
            if (run->kind == CONV_DXF_OUT) {
                ok = dxf_export_file(in_path.c_str(), out_path.c_str());
                if (!ok) {
                    ++run->failed;
                    status(text_of(MSG(7590), in_path.c_str()));
                    // A failed export asks whether to go on, while a failed reader is only counted
                    // and reported on the status line. No and Back clear the flags and end the
                    // run; a Cancel leaves them standing for the caller.
                    uint8_t yes = 1;
                    dlg_ask_yes_no(1, &yes, msg_text(MSG(3498)));
                    if (!sys_go_on || !yes || inp_back) {
                        if (sys_go_on || inp_back) {
                            sys_go_on = 1;
                            inp_back = 0;
                        }
                        stopped = 1;
                        break;
                    }
                    continue;
                }
            } else {
                // The time must be taken before the reader starts, since an output from an earlier
                // run may lie there. Such a file with an unchanged time counts as a failure even
                // when the reader returned 0, and a missing one gives 0 afterwards.
                int64_t before = write_time(out_path);
                // The reader's report goes to a file of this conversion's
                // own, never to an "err" of the working directory.
                FileConversion own = {};
                // If the folder cannot be made, the reader still runs, without the report switch.
                // The call of file_conversion_end is right in both cases, because a failed begin
                // leaves own empty and there is then nothing to remove.
                const char* report = file_conversion_begin(&own) ? own.report : nullptr;
                std::string cmd = run->kind == CONV_DXF_IN
                                      ? imp_dxf_command(program, out_path.c_str(), in_path.c_str(), o, report)
                                      : imp_iges_command(program, out_path.c_str(), in_path.c_str(), report);
                int code = imp_run_command(cmd.c_str());
                file_conversion_end(&own);
                int64_t after = write_time(out_path);
                // Written by this run: the file is new or its write time moved.
                ok = code == 0 && after != 0 && after != before;
            }
            if (ok) {
                ++run->converted;
            } else {
                ++run->failed;
                status(text_of(MSG(7590), in_path.c_str()));
            }
        }
        // Passing over holds for one file; the next existing output is asked about again.
        if (state == -1)
            state = 1;
        // Back at a question ends the run only: its flags are cleared so that the dialog goes on.
        // Back must be tested first, since stop_by clears sys_go_on for it too and the next test
        // would take it for Cancel.
        if (inp_back) {
            inp_back = 0;
            sys_go_on = 1;
            stopped = 1;
            break;
        }
        if (!sys_go_on) {
            stopped = 1;
            break;
        }
    }
    // A question may also answer 0 without setting a flag; the loop then ends by its condition,
    // and this still reports the run as stopped.
    if (!state || !go_ahead)
        stopped = 1;
    status(" ");   // the run's status line goes back to one blank
    return stopped ? 0 : 1;
}

// ------------------------------------------------------------ the dialog

namespace {

// The state of the batch dialog. source and target are the directories a run works with, while
// dir_text and target_text are what the fields show, so each pair must be changed together. The i_
// members are item numbers given by build, -1 until then, through which items are recognised and
// replaced. The three lists belong to this object and are freed with it.
struct ConvertDialog {
    DialogForm* f = nullptr;
    std::string dirs_copy[4];
    std::string work;
    std::string source, dir_text, target, target_text;
    int kind = CONV_DXF_IN;
    char pattern[IMP_PATTERN_MAX + 1] = "*.dxf";
    char* drives = nullptr;
    int drive_count = 0;
    char* dirs = nullptr;
    char* files = nullptr;
    int ndirs = 0, nfiles = 0;
    ImportOptions options = {};
    int mode = 2;

    int i_source[4] = {-1, -1, -1, -1}, source_sel = 0;
    int i_kind[3] = {-1, -1, -1}, kind_sel = 0;
    int i_drive_label = -1, i_drive = -1, i_dir = -1, i_target = -1, i_pattern = -1;
    int i_dirs = -1, i_files = -1, i_status = -1;
    int i_options = -1, i_choose = -1, i_from_source = -1, i_convert = -1, i_cancel = -1, i_back = -1;

    ~ConvertDialog()
    {
        std::free(dirs);
        std::free(files);
        std::free(drives);
    }

    // Reads the source directory again with the current pattern. The old lists, which the form was
    // given, are freed here, so show_lists must follow with the same argument before the dialog
    // runs again. Without want_dirs the new directory list is dropped and the held one stays.
    void list(bool want_dirs)
    {
        char *d = nullptr, *fl = nullptr;
        int nd = 0, nf = 0;
        dlg_file_list_dir(source.c_str(), pattern, &d, &fl, &nd, &nf, 1);
        std::free(files);
        files = fl;
        nfiles = nf;
        if (want_dirs) {
            std::free(dirs);
            dirs = d;
            ndirs = nd;
        } else {
            std::free(d);
        }
    }

    // Replaces the lists in the form in place, by their item numbers. It can be used only after
    // build.
    void show_lists(bool want_dirs)
    {
        if (want_dirs)
            dlg_add_choice_list(&f, dirs, msg_text(MSG(3459)), 20, 10, 0, ndirs, 0, 2, -1, i_dirs);
        dlg_add_choice_list(&f, files, msg_text(MSG(3460)), 20, 10, 0, nfiles, 0, 2, -1, i_files);
    }

    std::string drive_text() const
    {
        char d[300] = "";
        // A relative directory such as ".\" names no drive; the drive shown is then that of the
        // working directory.
        dlg_file_drive_of(dir_text.c_str(), d);
        if (!d[0])
            dlg_file_drive_of(work.c_str(), d);
        return d;
    }

    void status(const char* text)
    {
        dlg_add_label(&f, text, 50, i_status);
        // The run reports from inside round, while the main loop waits, so the form is served here
        // by a single call. It has its own mode variable, and the dialog's mode stays as it is.
        int m = 4, item, value;
        char buf[DLG_TEXT_SIZE];
        dlg_run(&m, f, &item, &value, buf);
    }

    // With -1 no button is left selected, which is the state for a directory that was typed or
    // reached through the drive chooser.
    void select_source(int sel)
    {
        for (int i = 0; i < 4; ++i)
            dlg_set_button(f, i == sel ? DLG_F_CHECKED : 0, i_source[i]);
        source_sel = sel;
    }

    void build()
    {
        // Uses the lists and texts as they stand, so list must have run before; the item numbers
        // noted here are what round compares with.
        f = dlg_new(msg_text(MSG(2842)));
        dlg_add_label(&f, msg_text(MSG(3451)), 40, -1);
        dlg_add_label(&f, msg_text(MSG(2846)), 40, -1);
        static const char* const captions[4] = {"", "", "1. (@)", "2. (#)"};
        for (int i = 0; i < 4; ++i)
            i_source[i] = dlg_add_button(&f, 2, captions[i], dirs_copy[i].c_str(), 0, 0, 2, i % 2 + 1,
                                         i == 0 ? DLG_F_CHECKED : 0, -1);
        dlg_add_label(&f, msg_text(MSG(3452)), -1, -1);
        for (int i = 0; i < 3; ++i)
            i_kind[i] = dlg_add_button(&f, 2, "", msg_text(MSG(3453) + i), 0, 0, 3, i + 1, i == 0 ? DLG_F_CHECKED : 0, -1);
        dlg_add_row_break(&f);
        dlg_add_label(&f, msg_text(MSG(5300)), -1, -1);
        i_drive_label = dlg_add_label(&f, drive_text().c_str(), 20, -1);
        i_drive = dlg_add_button(&f, 3, msg_text(MSG(5297)), "", 0, 0, 1, 1, 0, -1);
        dlg_attach_label(&f, i_drive_label, i_drive);
        i_dir = dlg_add_field(&f, nullptr, dir_text.c_str(), 30, 0, 1, 1, 0, -1);
        dlg_add_row_break(&f);
        i_target = dlg_add_field(&f, msg_text(MSG(3457)), target_text.c_str(), 30, 0, 2, 1, 0, -1);
        i_pattern = dlg_add_field(&f, msg_text(MSG(3458)), pattern, 30, 0, 2, 2, 0, -1);
        i_dirs = dlg_add_choice_list(&f, dirs, msg_text(MSG(3459)), 20, 10, 0, ndirs, 0, 2, 1, -1);
        i_files = dlg_add_choice_list(&f, files, msg_text(MSG(3460)), 20, 10, 0, nfiles, 0, 2, 2, -1);
        i_status = dlg_add_label(&f, " ", 50, -1);
        dlg_add_row_break(&f);
        i_options = dlg_add_button(&f, 3, msg_text(MSG(3462)), "", 0, 0, 3, 1, 0, -1);
        i_choose = dlg_add_button(&f, 3, msg_text(MSG(3463)), "", 0, 0, 3, 2, 0, -1);
        i_from_source = dlg_add_button(&f, 3, msg_text(MSG(3464)), "", 0, 0, 3, 3, 0, -1);
        i_convert = dlg_add_button(&f, 3, msg_text(MSG(3461)), "", 0, 0, 3, 1, 0, -1);
        i_cancel = dlg_add_button(&f, 3, msg_text(MSG(2839)), "", 0, 0, 3, 2, 0, -1);
        i_back = dlg_add_button(&f, 3, msg_text(MSG(2837)), "", 0, 0, 3, 3, 0, -1);
    }

    // Pattern step: 1 to go on with the request.
    bool pattern_step(const char* typed)
    {
        char next[IMP_PATTERN_MAX + 1];
        // The result goes to a separate buffer, so a refused text leaves the valid pattern in
        // place, and the field is set back to it.
        int refused = imp_pattern_apply(typed, pattern, next);
        if (refused) {
            dlg_message(msg_text(refused), 0);
            dlg_add_field(&f, nullptr, pattern, 0, 0, 0, 0, 0, i_pattern);
            return false;
        }
        std::snprintf(pattern, sizeof pattern, "%s", next);
        list(false);
        show_lists(false);
        // The field is written again after success too, because the accepted pattern may have
        // another extension than the typed one.
        dlg_add_field(&f, nullptr, pattern, 0, 0, 0, 0, 0, i_pattern);
        return true;
    }

    // Source step with a candidate text; radio the button pressed (-1 none),
    // previous the one selected before.  1 when the source was taken.
    bool source_step(const std::string& text, int radio, int previous)
    {
        std::string cand = normalised(rooted(text, work));
        if (!is_dir(cand)) {
            box(text_of(MSG(2849), cand.c_str()));
            dlg_add_field(&f, nullptr, dir_text.c_str(), 0, 0, 0, 0, 0, i_dir);
            // The pressed button was selected before its directory was tested, so a refusal moves
            // the selection back to the one before.
            if (radio >= 0 || previous >= 0)
                select_source(previous);
            return false;
        }
        // source is set first, as the directory text, both lists and the drive label are all
        // derived from it. Nothing of the dialog's state changes before the directory is known to
        // exist.
        source = absolute(cand, work);
        dir_text = shown(source, work);
        list(true);
        show_lists(true);
        dlg_add_field(&f, msg_text(MSG(3456)), dir_text.c_str(), 0, 0, 0, 0, 0, i_dir);
        dlg_add_label(&f, drive_text().c_str(), 20, i_drive_label);
        return true;
    }

    bool target_step(const std::string& text)
    {
        if (text.empty()) {
            dlg_message(msg_text(MSG(2903)), 0);
            return false;
        }
        std::string cand = normalised(rooted(text, work));
        // A drive letter is shown as a capital: "c:\out" becomes "C:\out".
        if (cand.size() > 2 && cand[1] == ':')
            cand[0] = (char)std::toupper((unsigned char)cand[0]);
        cand = without_sep(cand);
        if (!dir_writable(cand)) {
            box(text_of(MSG(3466), cand.c_str()));
            dlg_add_field(&f, nullptr, target_text.c_str(), 0, 0, 0, 0, 0, i_target);
            return false;
        }
        // As with the source, the target changes only after the test; a refusal leaves both
        // members and puts the old text back into the field.
        target = absolute(cand, work);
        target_text = shown(target, work);
        dlg_add_field(&f, nullptr, target_text.c_str(), 0, 0, 0, 0, 0, i_target);
        return true;
    }

    void convert(const std::string& picked)
    {
        dlg_show_modeless(f);
        ImportRun run = {};
        run.kind = kind;
        run.options = &options;
        run.source = source;
        run.target = target;
        // A name picked in the file list is converted alone; the Convert button takes everything
        // that matches the pattern, read from the directory again at this moment.
        if (!picked.empty()) {
            run.files.push_back(picked);
        } else {
            char *d = nullptr, *fl = nullptr;
            int nd = 0, nf = 0;
            int listed = dlg_file_list_dir(source.c_str(), pattern, &d, &fl, &nd, &nf, 1);
            // The names are copied into the run before the list they come from is freed.
            for (int i = 0; i < nf; ++i)
                run.files.push_back(dlg_strlist_entry(fl, nf, i));
            std::free(d);
            std::free(fl);
            if (listed < 0 || nd == 0) {
                dlg_message(msg_text(MSG(3485)), 0);
                return;
            }
        }
        // The status function captures nothing and so cannot hold the object; it reaches the
        // dialog through this static pointer, which is set again for each run and serves one run
        // at a time.
        static ConvertDialog* current;
        current = this;
        run.status = [](const char* t) { current->status(t); };
        imp_convert_run(&run);
        // Only a Cancel closes the dialog after a run; after a normal end or a Back it stays open
        // for the next one.
        if (!sys_go_on && !inp_back)
            mode = 0;
    }

    // Handles one event of the dialog. Converting and changing the kind first pass through the
    // pattern, source and target steps, because the three fields may hold texts typed but not yet
    // taken over. A step that refuses its text ends the round, and the request is not carried out.
    void round(int item, int value, const char* text)
    {
        bool fired = value != -1;
        // Picking an entry of the file list is a request to convert just that file.
        bool convert_req = fired && (item == i_convert || item == i_files);
        std::string picked = fired && item == i_files ? std::string(text) : std::string();
        int new_kind = -1;
        for (int i = 0; i < 3; ++i)
            if (fired && item == i_kind[i])
                new_kind = i;
        bool kind_req = new_kind >= 0;
        char field[DLG_TEXT_SIZE];

        if ((fired && item == i_pattern) || convert_req || kind_req) {
            if (item == i_pattern)
                std::snprintf(field, sizeof field, "%s", text);
            else
                dlg_get_value(f, nullptr, field, DLG_WHAT_TEXT, i_pattern);
            // Return in the pattern field itself is finished with the step; the other requests go
            // on with the pattern now accepted.
            if (!pattern_step(field) || item == i_pattern)
                return;
        }
        if (fired && item == i_dirs) {
            std::string cand = normalised(dir_text + text);
            source = absolute(cand, work);
            dir_text = with_sep(source);
            list(true);
            show_lists(true);
            dlg_add_field(&f, msg_text(MSG(3456)), dir_text.c_str(), 0, 0, 0, 0, 0, i_dir);
            return;
        }
        if ((fired && item == i_back) || inp_back) {
            sys_go_on = 0;
            inp_back = 1;
            mode = 0;
            return;
        }
        if (fired && item == i_cancel) {
            sys_go_on = 0;
            inp_break = 1;
            mode = 0;
            return;
        }
        int radio = -1;
        for (int i = 0; i < 4; ++i)
            if (fired && item == i_source[i])
                radio = i;
        if (convert_req || kind_req || (fired && item == i_dir) || radio >= 0 || (fired && item == i_drive)) {
            std::string cand;
            bool have = true;
            // Kept for source_step: if button 2 is pressed while 0 is selected and its directory
            // does not exist, button 0 is selected again.
            int previous = source_sel;
            if (radio >= 0) {
                cand = dirs_copy[radio];
                select_source(radio);
            } else if (fired && item == i_drive) {
                char d[300] = "", dir[300] = "";
                int r = dlg_file_choose_drive(drives, drive_count, d, dir, work.c_str());
                if (r == 1)
                    cand = dir;
                else if (r == 0)
                    dlg_message(msg_text(MSG(5298)), 0);
                have = r == 1;
                // Leaving the drive chooser by Back keeps this dialog open, so the flags are
                // cleared; have is then false and the source stays as it was.
                if (r != 1 && r != 0 && !inp_break)
                    sys_go_on = 1, inp_back = 0;
                dlg_set_button(f, 0, i_drive);
            } else {
                if (item == i_dir)
                    std::snprintf(field, sizeof field, "%s", text);
                else
                    dlg_get_value(f, nullptr, field, DLG_WHAT_TEXT, i_dir);
                if (!field[0]) {
                    dlg_message(msg_text(MSG(2903)), 0);
                    return;
                }
                cand = field;
            }
            if (radio < 0) {
                // A directory that did not come from a button belongs to none of the four, so the
                // selection is cleared and there is no earlier one to return to. This also happens
                // when a Convert or a change of kind reads the field.
                previous = -1;
                select_source(-1);
            }
            if (!have || !source_step(cand, radio, previous))
                return;
        }
        // Takes over both members without a test for writing; that test comes with the target step
        // when a conversion is asked for.
        if (fired && item == i_from_source) {
            target_text = dir_text;
            target = source;
            dlg_add_field(&f, nullptr, target_text.c_str(), 0, 0, 0, 0, 0, i_target);
        }
        if (convert_req || kind_req || (fired && item == i_target) || (fired && item == i_choose)) {
            std::string cand;
            if (fired && item == i_choose) {
                char buf[300];
                std::snprintf(buf, sizeof buf, "%s", target_text.c_str());
                if (dlg_file_select(11, buf, msg_text(MSG(3465))) != 1 || !sys_go_on) {
                    // Back out of the chooser leaves the target as it was.
                    if (!inp_break)
                        sys_go_on = 1, inp_back = 0;
                    return;
                }
                // The chosen directory goes through the same target step as a typed one.
                cand = buf;
            } else if (item == i_target) {
                cand = text;
            } else {
                dlg_get_value(f, nullptr, field, DLG_WHAT_TEXT, i_target);
                cand = field;
            }
            if (!target_step(cand))
                return;
        }
        // Comes after the three steps, which still belong to the old kind. The new kind then
        // replaces the pattern, so a typed name part is lost: "part*.dxf" becomes "*.igs".
        if (kind_req) {
            dlg_switch_radio(f, i_kind[new_kind], &kind_sel);
            // The kind is the place of its button, so the buttons, the patterns below and the
            // CONV_ numbers must keep one order.
            kind = new_kind;
            static const char* const patterns[3] = {"*.dxf", "*.dwb", "*.igs"};
            std::snprintf(pattern, sizeof pattern, "%s", patterns[kind]);
            // The options are those of the DXF reader, so the button works only for that kind.
            dlg_set_item_flags(f, i_options, kind == CONV_DXF_IN ? 0 : DLG_F_DISABLED);
            list(false);
            show_lists(false);
            dlg_add_field(&f, nullptr, pattern, 0, 0, 0, 0, 0, i_pattern);
            return;
        }
        if (fired && item == i_options) {
            imp_options_dialog(options.p_file, &options.dialect, &options.block_mode, &options.units_mode,
                               &options.use_p_file, &options.no_colours);
            // Back in the options returns to this dialog, so it must not be seen by the loop as a
            // wish to leave.
            if (inp_back) {
                sys_go_on = 1;
                inp_back = 0;
            }
        }
        if (convert_req)
            convert(picked);
    }
};

} // namespace

int imp_convert_dialog()
{
    ConvertDialog d;
    dlg_file_drives(&d.drives, &d.drive_count);
    const char* dirs[4] = {sys_drawing_dir, sys_lib_dir, sys_drawing_dir1, sys_drawing_dir2};
    // A directory that is not set is offered as the working directory.
    for (int i = 0; i < 4; ++i)
        d.dirs_copy[i] = dirs[i][0] ? dirs[i] : ".\\";
    sys_go_on = 1;
    scr_prompt_clear();
    d.work = cwd();
    std::string start = without_sep(d.dirs_copy[0]);
    // A missing drawing directory is no reason to give up: after the message the dialog starts in
    // the working directory. It ends here only when the user stops at the message.
    if (!is_dir(start)) {
        box(text_of(MSG(3339), start.c_str()));
        if (!sys_go_on) {
            drw_switch_pending();
            return 0;
        }
        d.dirs_copy[0] = ".\\";
        start = ".";
    }
    d.dir_text = d.target_text = d.dirs_copy[0];
    d.source = absolute(without_sep(d.dirs_copy[0]), d.work);
    d.target = d.source;
    // The order matters: source must be absolute before list reads it, build needs the lists, and
    // kind_sel needs the item numbers that build gives.
    d.list(true);
    d.build();
    d.kind_sel = d.i_kind[0];
    int item, value;
    char text[DLG_TEXT_SIZE];
    while (dlg_run(&d.mode, d.f, &item, &value, text)) {
        if (d.mode != 1)
            continue;
        d.round(item, value, text);
        if (d.mode)
            dlg_check_cancel(&d.mode, item, d.i_back, 1);
    }
    // The result is 1 once the dialog has run, whether or not anything was converted; how it was
    // left is told by sys_go_on, inp_back and inp_break.
    return 1;
}
