// The plotter's settings and files: "plotters.con", "plt.con", "vplt.con"
// and "cplt.con", and the spool command.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <vector>

#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "core/file_safe.h"
#include "core/file_unique.h"
#include "core/sys_trust.h"
#include "output/plot/plot.h"
#include "ui/win_screen.h"

// Derives the working values from the saved settings, so it must run after a change to them. A
// paper side under 100 counts as not set and takes the fallback, so a width of 0 gives 32000. A
// mode outside 1 to 9 becomes 5.
void plot_settings_refresh()
{
    plot_range[0] = plot_paper_width < 100 ? 32000 : plot_paper_width;
    plot_range[1] = plot_paper_height < 100 ? 22846 : plot_paper_height;
    plot_offset[0] = plot_offset_x;
    plot_offset[1] = plot_offset_y;
    plot_origin_code = plot_centred_mode >= 1 && plot_centred_mode <= 9 ? plot_centred_mode : 5;
}

// Returns a descriptor that must be given back to con_list_close, or -1 with nothing to close. The
// error flag and line count start from zero, so a reported line number belongs to this file.
int con_list_open(const char* path, int32_t limit)
{
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return -1;
    con_load_text(1, fd, limit);
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    return fd;
}

int con_list_close(int fd)
{
    // Taken before the reset below clears it. The result is at least 1, so that plot_read_plotters
    // can use 0 for "no bad line".
    int line_no = con_line_no;
    _close(fd);
    con_load_text(0, fd, 0);
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    return line_no > 0 ? line_no : 1;
}

// Returns the number of entries, with *out in a calloc block that the caller must free. On 0, a
// *bad_line above 0 names the line that failed; with *bad_line 0 the file did not open or lists no
// plotters. One bad entry rejects the whole list.
int plot_read_plotters(const char* path, PlotterEntry** out, int* bad_line)
{
    *out = nullptr;
    *bad_line = 0;
    int fd = con_list_open(path, -1);
    if (fd < 0) return 0;
    char line[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    int n = atoi(line);
    std::vector<PlotterEntry> list;
    for (int k = 0; k < n && !con_error; k++) {
        con_read_line(1, fd, line);
        if (con_error) break;
        PlotterEntry e = {};
        // Values no valid line can carry: a field the reader leaves untouched is found by the test
        // below. 1e300 fails the offset range by itself.
        e.width = e.height = INT32_MIN;
        e.origin_corner = INT32_MIN;
        e.offset_x = e.offset_y = 1e300;
        e.lt_length = 528;
        int pos = 0;
        char name[CON_LINE_SIZE];
        con_field_text(line, &pos, ';', name);
        con_field_int(line, &pos, ';', &e.width);
        con_field_int(line, &pos, ';', &e.height);
        con_field_int(line, &pos, ';', &e.origin_corner);
        con_field_real(line, &pos, ';', &e.offset_x);
        con_field_real(line, &pos, ';', &e.offset_y);
        // Offsets within the -1000 to 1000 mm the paper dialog takes.
        if (con_error || !name[0] || e.width == INT32_MIN || e.height == INT32_MIN ||
            e.origin_corner == INT32_MIN || !con_real_within(e.offset_x, -1000, 1000) ||
            !con_real_within(e.offset_y, -1000, 1000)) {
            con_error = 1;
            break;
        }
        snprintf(e.name, sizeof e.name, "%s", name);
        // These three fields may be missing: an error here is cleared, and the defaults set above
        // stand, 0 for both integers and 528 for the length.
        con_field_int(line, &pos, ';', &e.dialect);
        con_field_int(line, &pos, ';', &e.ip_flag);
        con_field_real(line, &pos, ';', &e.lt_length);
        con_error = 0;
        list.push_back(e);
    }
    // Evaluated before con_list_close, which clears con_error. A file that announces 5 plotters
    // and ends after 3 is bad too.
    bool bad = con_error || (int)list.size() < n;
    int line_no = con_list_close(fd);
    if (bad) {
        *bad_line = line_no;
        return 0;
    }
    *out = (PlotterEntry*)calloc((size_t)list.size() + 1, sizeof(PlotterEntry));
    // The block has one zeroed entry more than the list, so it is not of zero size even for an
    // empty list, whose data() may be null and is not copied.
    if (!list.empty()) memcpy(*out, list.data(), list.size() * sizeof(PlotterEntry));
    return (int)list.size();
}

// Makes a list entry the current plotter. An origin_corner of 0 gives mode 5, any other value mode
// 3.
void plot_take_entry(const PlotterEntry& e, int index)
{
    plot_paper_width = e.width;
    plot_paper_height = e.height;
    plot_dialect = (uint8_t)e.dialect;
    plot_ip_flag = e.ip_flag;
    plot_linetype_len = e.lt_length;
    plot_centred_mode = e.origin_corner ? 3 : 5;
    plot_offset_x = e.offset_x;
    plot_offset_y = e.offset_y;
    plot_sel_index = index;
    // Has to come last, since it derives the ranges, offsets and origin from the values just set.
    plot_settings_refresh();
}

// Returns 1 as soon as the file opens, even when it holds no command and *out stays empty; 0 means
// no file. spool_output_to treats the two cases differently.
int spool_read_command(const char* file, std::string* out)
{
    out->clear();
    char path[SYS_DIR_SIZE];
    con_locate_file(file, path, 1);
    int fd = path[0] ? _open(path, _O_RDONLY | _O_BINARY) : -1;
    if (fd < 0) return 0;
    std::string text;
    char buf[4096];
    int n;
    while ((n = _read(fd, buf, sizeof buf)) > 0) text.append(buf, (size_t)n);
    _close(fd);
    // The first line that is neither blank nor a comment, whole.
    size_t pos = 0;
    while (pos < text.size()) {
        // A last line without a newline runs to the end of the text; pos then lies past the size
        // and ends the loop.
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        // Leading blanks only matter for this test and stay in the command: "  # note" is skipped,
        // while "  copy %s lpt1 " gives "  copy %s lpt1".
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        *out = line;
        break;
    }
    return 1;
}

int plot_read_spool(std::string* out) { return spool_read_command("plt.con", out); }

// Returns 0 when written and -1 on failure, unlike the 1 and 0 of the readers here.
int plot_write_config(const char* name, const std::string& body)
{
    char path[SYS_DIR_SIZE];
    snprintf(path, sizeof path, "%s", con_user_path(name));
    FileSafe f;
    if (!file_safe_open(&f, path)) {
        sys_log("file %s : cannot be created\n", path);
        return -1;
    }
    // A short write counts as a failure, and file_safe_finish is called in either case so that the
    // opened file is always concluded.
    int ok = _write(f.fd, body.data(), (unsigned)body.size()) == (int)body.size();
    if (!file_safe_finish(&f, ok)) {
        sys_log("file %s : write error\n", path);
        return -1;
    }
    return 0;
}

static void add_line(std::string& s, const char* text)
{
    s += text;
    s += "\r\n";
}

int spool_write_command(const char* file, const int* comments, int n, const char* command)
{
    // A command other than the one the file held is the user's, typed in
    // this run's dialog: it runs without a question.
    std::string before;
    spool_read_command(file, &before);
    if (before != command) {
        char path[SYS_DIR_SIZE];
        snprintf(path, sizeof path, "%s", con_user_path(file));
        sys_command_accept(path, command);
    }
    std::string s;
    // spool_read_command takes the first line that is not blank and does not start with "#", so
    // the comment messages must start with "#" or they would be read back as the command.
    for (int k = 0; k < n; k++) add_line(s, msg_text(comments[k]));
    add_line(s, "");
    add_line(s, command);
    add_line(s, "");
    return plot_write_config(file, s);
}

int plot_write_spool(const char* command)
{
    static const int comments[2] = {MSG(3337), MSG(3262)};
    return spool_write_command("plt.con", comments, 2, command);
}

// Writes one "number;value" line per element, numbered from 1: v[0] = 36 gives "1;36". v must hold
// n values, 8 for the speeds and 9 for the pens.
static int write_pairs(const char* name, int first, int second, const int16_t* v, int n)
{
    std::string s;
    add_line(s, msg_text(first));
    add_line(s, msg_text(second));
    add_line(s, "");
    char line[32];
    for (int k = 0; k < n; k++) {
        snprintf(line, sizeof line, "%d;%d", k + 1, v[k]);
        add_line(s, line);
    }
    add_line(s, "");
    return plot_write_config(name, s);
}

int plot_write_speeds(const int16_t* speeds) { return write_pairs("vplt.con", MSG(3335), MSG(3336), speeds, 8); }
int plot_write_pen_map(const int16_t* pens) { return write_pairs("cplt.con", MSG(3328), MSG(3329), pens, 9); }

// The command interpreter reads its line itself: a file name with a blank
// or one of its special characters goes in double quotes, in which it takes
// everything literally.
static std::string quoted_name(const char* name)
{
    // An empty name is quoted too, so that it still stands as an argument. Quotes inside the name
    // are dropped, since one would end the quoting early.
    if (!name[0] || strpbrk(name, " \t&|<>^()%,;=!\"")) {
        std::string q = "\"";
        for (const char* p = name; *p; p++)
            if (*p != '"') q += *p;
        return q + "\"";
    }
    return name;
}

// Replaces the first "%s" only and copies the rest unchanged, so other percent signs are not read
// as formats. "copy %s lpt1" with "a b.prn" gives: copy "a b.prn" lpt1.
std::string spool_command_line(const std::string& templ, const char* file_name)
{
    size_t at = templ.find("%s");
    if (at == std::string::npos) return templ;
    return templ.substr(0, at) + quoted_name(file_name) + templ.substr(at + 2);
}

int spool_run(const std::string& command_line)
{
    return win_run_command_line(command_line.c_str());
}

// Chooses the file for the output: the fixed name if it can be claimed, otherwise a new one in the
// temp folder, marked by own_name. Returns 0 with an empty name if neither works. fixed is kept
// for the message in spool_output_send.
int spool_output_begin(SpoolOutput* s, const char* fixed)
{
    *s = SpoolOutput{};
    snprintf(s->fixed, sizeof s->fixed, "%s", fixed);
    if (file_unique_claim(fixed, nullptr)) {
        snprintf(s->name, sizeof s->name, "%s", fixed);
        return 1;
    }
    // Not a name to write over: the user's file, or another program's.
    char head[FILE_UNIQUE_PATH];
    file_unique_temp_folder(head, sizeof head);
    strncat(head, "qsp", sizeof head - strlen(head) - 1);
    const char* dot = strrchr(fixed, '.');
    char made[FILE_UNIQUE_PATH];
    // The made file keeps the extension of the fixed name. A path too long for s->name is a
    // failure, and the file already created is removed.
    if (!file_unique_make(head, dot ? dot : ".tmp", FILE_UNIQUE_FILE, made, sizeof made, nullptr) ||
        strlen(made) >= sizeof s->name) {
        if (made[0]) DeleteFileA(made);
        s->name[0] = 0;
        return 0;
    }
    snprintf(s->name, sizeof s->name, "%s", made);
    s->own_name = 1;
    return 1;
}

// Resetting the record after the delete makes a second call do nothing.
void spool_output_drop(SpoolOutput* s)
{
    if (s->name[0]) DeleteFileA(s->name);
    *s = SpoolOutput{};
}

void spool_output_send(SpoolOutput* s, const char* source, const std::string& templ)
{
    if (!s->name[0]) return;
    bool takes_name = templ.find("%s") != std::string::npos;
    if (templ.empty() && !s->own_name) {
        // No command: the output stays where the user looks for it.
        *s = SpoolOutput{};
        return;
    }
    // A command without "%s" can only mean the fixed name, which this output did not get; running
    // it would take some other file. An empty command with a made name ends here too.
    if (!takes_name && s->own_name) {
        plot_say(MSG(8001), s->fixed);
    } else if (sys_command_allowed(source, templ.c_str())) {
        spool_run(spool_command_line(templ, s->name));
    }
    // Reached whether the command ran or not. The file goes as soon as spool_run returns, so the
    // command must have finished with it by then.
    spool_output_drop(s);
}

// missing is the message for a command file that does not open, and the output is then dropped. A
// file without a command goes on with an empty template.
void spool_output_to(SpoolOutput* s, const char* command_file, int missing)
{
    std::string templ;
    if (!spool_read_command(command_file, &templ)) {
        plot_say(missing);
        spool_output_drop(s);
        return;
    }
    char path[SYS_DIR_SIZE];
    // The file is located again because sys_command_allowed is asked about the command together
    // with the path it came from.
    con_locate_file(command_file, path, 1);
    spool_output_send(s, path, templ);
}
