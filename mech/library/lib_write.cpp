/*
 * Saves a part library as sectioned text and puts it in place of the old file once it is complete.
 * lib_write_library asks for names until a save works or the user cancels. Each try goes to
 * lib_write_file, which opens the temporary file, makes it the target of the shared text writer
 * and lets write_sections send the library through it. The section writers return nothing: a
 * failed write shows in the global fio_write_err, which lib_write_file reads after the last line.
 */
#include "mech/library/lib_write.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fio_writer.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "core/util_fname.h"
#include "core/util_text.h"
#include "ui/dlg.h"
#include "ui/dlg_std.h"
#include "core/msg_format.h"

namespace {

// Lines of blank-separated words, none longer than LIB_WRITE_LINE_MAX where
// the words allow it.
struct WordLines {
    std::string open;
    void add(const char* word)
    {
        // The joining blank counts: with 55 characters open, a word of 3 makes 59 and stays, a
        // word of 4 starts a new line. A word longer than the limit gets a line of its own,
        // unsplit.
        size_t n = strlen(word);
        if (!open.empty() && open.size() + 1 + n > LIB_WRITE_LINE_MAX) flush();
        if (!open.empty()) open += ' ';
        open += word;
    }
    void flush()
    {
        if (open.empty()) return;
        con_write_line(open.c_str());
        open.clear();
    }
};

// A text through the output code page.
void write_converted(const char* text)
{
    std::string t = text;
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (char& c : t) c = (char)cp_output_table[(unsigned char)c];
    con_write_line(t.c_str());
}

void begin_section(const char* keyword) { con_write_line(keyword); }

void end_section()
{
    con_write_line("<endsec>");
    con_write_line("");
}

void write_sections(const PartLibrary& lib)
{
    static const char letters[] = "FCRABDT";
    char line[1024];

    begin_section("<exe>");
    snprintf(line, sizeof line, "%s;%s", lib.program, lib.kind == 1 ? "asoc" : "exe");
    con_write_line(line);
    end_section();

    begin_section("<units>");
    con_write_line(lib.units ? "1" : "0");
    end_section();

    if (lib.layout) {
        const int32_t* f = lib.layout->f;
        begin_section("<draw>");
        snprintf(line, sizeof line, "%d;%d;%d", f[0], f[1], f[2]);
        con_write_line(line);
        snprintf(line, sizeof line, "%d;%d;%d", f[3], f[4], f[5]);
        con_write_line(line);
        snprintf(line, sizeof line, "%d;%d;%d;%d", f[6], f[7], f[8], f[9]);
        con_write_line(line);
        snprintf(line, sizeof line, "%d;%d", f[10], f[11]);
        con_write_line(line);
        end_section();
    }

    begin_section("<select>");
    write_converted(lib.select_title);
    WordLines rows;
    // The data section below goes through the rows in this same order.
    for (const PartRowName& r : lib.rows) rows.add(r.s);
    rows.flush();
    end_section();

    for (const PartOptionList& g : lib.groups) {
        begin_section(g.flags & 1 ? "<opt2>" : "<opt>");
        write_converted(g.title);
        for (const PartRowName& it : g.items) write_converted(it.s);
        end_section();
    }

    if (lib.name_template[0]) {
        begin_section("<name>");
        write_converted(lib.name_template);
        if (lib.name_mode == '1' || lib.name_mode == '2') {
            const char sep[4] = {lib.separator, ';', lib.name_mode, 0};
            con_write_line(sep);
        }
        end_section();
    }

    if (!lib.attributes.empty()) {
        begin_section("<attrib>");
        for (const PartAttribute& a : lib.attributes) {
            if (a.kind == 1) snprintf(line, sizeof line, "%s;<%s>", a.name, a.ref);
            else snprintf(line, sizeof line, "%s;%s", a.name, a.value);
            write_converted(line);
        }
        end_section();
    }

    begin_section("<var>");
    for (const PartVar& v : lib.vars) {
        // Types 0 to 6 index letters, so 0 gives F and 6 gives T; a type outside that range is
        // written as F.
        char letter = v.type >= 0 && v.type <= 6 ? letters[v.type] : 'F';
        if (v.type == PARTVAR_FOLLOWER || v.type == PARTVAR_OPTION)
            snprintf(line, sizeof line, "%c;%s;%s;%s", letter, v.name, v.name2, v.desc);
        else
            snprintf(line, sizeof line, "%c;%s;%s", letter, v.name, v.desc);
        write_converted(line);
    }
    end_section();

    begin_section("<data>");
    // Cells are looked up only when the table holds one for each row and variable: 3 rows and 4
    // variables need 12. Otherwise the section is written empty.
    const bool table = !lib.table.empty() && lib.table.size() == lib.rows.size() * lib.vars.size();
    for (size_t r = 0; table && r < lib.rows.size(); r++) {
        con_write_line(lib.rows[r].s);
        WordLines values;
        char number[32];
        for (size_t k = 0; k < lib.vars.size(); k++) {
            const PartCell& c = lib.cell((int)r, (int)k);
            switch (lib.vars[k].type) {
            case PARTVAR_FIXED:
                lib_format_number(c.value, number);
                values.add(number);
                break;
            case PARTVAR_CHOICE:
            case PARTVAR_FOLLOWER:
            case PARTVAR_OPTION:
                // Fixed values collected so far must go out first, since a list starts on its own
                // line and ends with "<>". Fixed 10 and 2.5 followed by the list 20, 30 give "10
                // 2.5", then "20 30 <>"; an empty list gives just "<>".
                values.flush();
                for (double v : c.values) {
                    lib_format_number(v, number);
                    values.add(number);
                }
                values.add("<>");
                values.flush();
                break;
            case PARTVAR_TEXT:
                values.flush();
                con_write_line(c.text);
                break;
            // Variables of the remaining types put nothing into the row.
            default:
                break;
            }
        }
        values.flush();
        con_write_line("");
    }
    end_section();
}

// The file beside path that the text goes to first.
std::string temporary_name(const char* path)
{
    std::string t = path;
    t += ".new";
    return t;
}

bool file_exists(const char* path) { return _access(path, 0) == 0; }

void show_name(int message, const char* name)
{
    char text[LIB_MSG_SIZE];
    msg_format(text, sizeof text, message, "s*", name);
    dlg_message(text, 0);
}

}  // namespace

// "%g" keeps six digits: 0.1 passes at once, while 1234567 becomes 1.23457e+06, reads back as
// 1234570 and is written again with seven. Seventeen digits are enough for every finite double; a
// NaN equals nothing, so it simply runs the loop to its end.
void lib_format_number(double v, char* out)
{
    snprintf(out, 32, "%g", v);
    for (int digits = 7; digits <= 17 && strtod(out, nullptr) != v; digits++) snprintf(out, 32, "%.*g", digits, v);
}

int lib_write_file(const char* path, const PartLibrary* lib)
{
    std::string temp = temporary_name(path);
    int fd = _open(temp.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, sys_file_mode);
    if (fd < 0) return -1;
    fio_out_fd = fd;
    fio_text_buffer(1);
    fio_write_err = FIO_ERR_SOFT;
    write_sections(*lib);
    fio_text_newline(fio_out_fd, 1);
    bool failed = fio_write_err == FIO_ERR_FAILED;
    // The close stands first in the expression so that it runs even after a failed write. It must
    // also precede the rename, which Windows refuses while the file is held open like this.
    failed = _close(fd) != 0 || failed;
    fio_text_buffer(0);
    if (!failed) failed = !MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (failed) {
        _unlink(temp.c_str());
        return -1;
    }
    return 0;
}

// path is changed in place and no size is passed, so the caller's buffer must have room for any
// name the dialog gives back.
void lib_write_library(char* path, const PartLibrary* lib)
{
    util_fix_noname(path);
    for (;;) {
        size_t n = strlen(path);
        // Repeated each round, because path then holds the previous answer: "gear.pdt" is offered
        // as "gear".
        if (n >= 4 && strcmp(path + n - 4, ".pdt") == 0) path[n - 4] = 0;
        sys_go_on = 1;
        dlg_file_select(16, path, msg_text(MSG(5519)));
        if (!sys_go_on) return;
        if (!fio_check_part_name(path, 1)) {
            dlg_message(msg_text(MSG(5406)), 1);
            continue;
        }
        if (file_exists(path)) {
            char question[LIB_MSG_SIZE];
            msg_format(question, sizeof question, MSG(5515), "s", path);
            // Starts as 0, so nothing but an explicit 1 lets the old file be replaced; another
            // answer asks for a name again, and a cancel ends the save.
            uint8_t answer = 0;
            dlg_ask_yes_no(0, &answer, question);
            if (!sys_go_on) return;
            if (answer != 1) continue;
            if (_access(path, 2) != 0) {
                dlg_message(msg_text(MSG(1341)), 0);
                continue;
            }
        }
        if (lib_write_file(path, lib) != 0) {
            show_name(MSG(5425), path);
            continue;
        }
        return;
    }
}
