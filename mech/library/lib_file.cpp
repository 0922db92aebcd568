/*
 * Reads a part library's text into a new PartLibrary and hands it over only when the whole read
 * succeeds. Lines come in through lib_read_line; read_sections matches each keyword line and
 * passes control to that section's reader, which consumes lines up to "<endsec>". The first error
 * goes into an ErrorState and stops the loop, with g_line supplying the line number.
 * lib_read_library_quiet then settles which error to report, runs the link checks if asked,
 * converts the texts and either gives the library away or frees it. "<select>" and "<var>" must
 * come before "<data>", because the table is sized from them.
 */
#include "mech/library/lib_file.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/attributes/attr_form.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/util_text.h"
#include "ui/dlg.h"
#include "core/msg_format.h"

namespace {

void put(char* field, size_t size, const char* text) { lib_copy_field(field, size, text); }
// The array form takes the size from the field's type, so a changed field size needs no change at
// the calls; a plain pointer needs the three-argument form.
template <size_t N> void put(char (&field)[N], const char* text) { put(field, N, text); }

// ------------------------------------------------------------ line reader

struct Reader {
    int fd = -1;
    // Stays set once a read has failed, so the reader is not called again. read_sections also uses
    // it to tell a section cut off by the end of the file from one that ended normally.
    bool eof = false;
    // The token reader's pending line and its position (0: read a new line
    // first); fresh while no token of it was taken for the current row yet.
    char pending[CON_LINE_SIZE] = {};
    int pos = 0;
};

// The number of the last line read (the line the messages name).
int g_line = 0;

// The next line without trailing blanks; false at the end of the file.
bool lib_read_line(Reader& r, char* out)
{
    if (r.eof) {
        out[0] = 0;
        return false;
    }
    // Both globals are preset because they are the only signs of a failed read tested below. They
    // are reset after a failure too, so that reaching the end of the file does not look like a
    // stop request to later code.
    sys_go_on = 1;
    con_error = 0;
    con_read_line(1, r.fd, out);
    if (!sys_go_on || con_error) {
        r.eof = true;
        out[0] = 0;
        sys_go_on = 1;
        con_error = 0;
        return false;
    }
    // Updated only after a successful read, so an error at the end of the file names the last line
    // that was really read.
    g_line = con_line_no;
    size_t n = strlen(out);
    while (n > 0 && out[n - 1] == ' ') out[--n] = 0;
    return true;
}

bool is_endsec(const char* line) { return strcmp(line, "<endsec>") == 0; }

// Looks ahead without moving pos, so callers can test for leftover words and still read them
// afterwards.
bool pending_has_word(const Reader& r)
{
    if (r.pos == 0) return false;
    const char* p = r.pending + r.pos;
    while (*p == ' ') p++;
    return *p != 0;
}

// Text mode: the rest of the pending line, or the next line.
int lib_next_text(Reader& r, char* out, int size)
{
    // A text may share a line with the numbers before it: with "12 long bolt" pending and pos 2,
    // the text is "long bolt". Moving pos to the end then marks the line as used up.
    if (pending_has_word(r)) {
        const char* p = r.pending + r.pos;
        while (*p == ' ') p++;
        put(out, (size_t)size, p);
        r.pos = (int)strlen(r.pending);
        return 1;
    }
    char line[CON_LINE_SIZE];
    if (!lib_read_line(r, line)) return -2;
    if (is_endsec(line)) return 2;
    put(out, (size_t)size, line);
    // The line is kept as pending with pos at its end, so the next value finds no word left and
    // starts on a new line.
    strcpy(r.pending, line);
    r.pos = (int)strlen(line);
    return 1;
}

// One value of "<data>": 1 a number (or the text in text mode), 0 "<>", 2
// "<endsec>", -2 the end of the file, -1 a bad number or a first value on
// the previous row's line.
int lib_read_value(Reader& r, int text_mode, int first, double* v, char* text, int text_size)
{
    if (text_mode) return lib_next_text(r, text, text_size);
    // The row's name line is read past the pending buffer, so words left over from the previous
    // row are still here. If a row needs two numbers and its line holds "10 20 30", the 30 makes
    // the next row's first value fail.
    if (first) {
        if (pending_has_word(r)) return -1;
        r.pos = 0;
    }
    char word[CON_LINE_SIZE];
    // pos 0 has to force a new line: calling lib_next_word at 0 would deliver the old line's first
    // word a second time.
    while (r.pos == 0 || !lib_next_word(r.pending, &r.pos, word, sizeof word)) {
        char line[CON_LINE_SIZE];
        if (!lib_read_line(r, line)) return -2;
        if (is_endsec(line)) {
            r.pos = 0;
            return 2;
        }
        strcpy(r.pending, line);
        int at = 0;
        if (lib_next_word(r.pending, &at, word, sizeof word)) {
            // pos now stands behind the first word and so is above 0, which marks the line as
            // pending for the values that follow.
            r.pos = at;
            break;
        }
        r.pos = 0;
    }
    if (strcmp(word, "<>") == 0) return 0;
    return lib_parse_number(word, v) ? 1 : -1;
}

// ------------------------------------------------------------ errors

struct ErrorState {
    // 0 means no error. Negative numbers matter later: they make lib_read_library_quiet look for
    // missing sections even when checks is 0.
    int error = 0;
    int line = 0;
    char name1[LIB_TEXT_SIZE] = {};
    char name2[LIB_TEXT_SIZE] = {};
    int msg = 0;   // the option check's own message
};

// Numbers 16, 17 and 20 have no case here and would empty msg. lib_check_links has already written
// their text, so the caller must skip this function for them.
void format_error(const ErrorState& e, char* msg)
{
    const int n = LIB_MSG_SIZE;
    switch (e.error) {
    case -3: snprintf(msg, n, "%s", msg_text(MSG(5410))); break;
    case -2: msg_format(msg, n, MSG(5413), "d", e.line); break;
    case -1: msg_format(msg, n, MSG(5412), "d", e.line); break;
    case 1: msg_format(msg, n, MSG(5409), "d", e.line); break;
    case 2: msg_format(msg, n, MSG(5411), "d", e.line); break;
    case 3: msg_format(msg, n, MSG(5414), "d", e.line); break;
    case 4: msg_format(msg, n, MSG(5415), "d", e.line); break;
    case 5: msg_format(msg, n, MSG(5416), "d", e.line); break;
    case 6: msg_format(msg, n, MSG(5417), "s", e.name1); break;
    case 7: msg_format(msg, n, MSG(5418), "sd", e.name1, e.line); break;
    case 8: msg_format(msg, n, MSG(5419), "d", e.line); break;
    case 9: snprintf(msg, n, "%s", msg_text(MSG(5420))); break;
    case 10: snprintf(msg, n, "%s", msg_text(MSG(5421))); break;
    case 11: snprintf(msg, n, "%s", msg_text(MSG(5422))); break;
    case 12: msg_format(msg, n, MSG(5423), "s", " -- "); break;
    case 13: msg_format(msg, n, MSG(5424), "d", e.line); break;
    case 14: msg_format(msg, n, MSG(5430), "d", e.line); break;
    case 15: msg_format(msg, n, MSG(5516), "d", e.line); break;
    case 18: msg_format(msg, n, MSG(5529), "ss", e.name1, e.name2); break;
    case 19: msg_format(msg, n, MSG(5734), "d", e.line); break;
    default: msg[0] = 0; break;
    }
}

// Returns false so that a section reader can record the error and fail in one statement. Call it
// before reading on, since the line number is taken from g_line at this moment.
bool set_error(ErrorState& e, int error)
{
    e.error = error;
    e.line = g_line;
    return false;
}

// ------------------------------------------------------------ sections

bool read_exe(Reader& r, PartLibrary& lib, ErrorState& e)
{
    // A program name already present means that the section was read before; the other sections
    // that may not repeat test their own data in the same way.
    if (lib.program[0]) return set_error(e, 2);
    char line[CON_LINE_SIZE], program[CON_LINE_SIZE], kind[CON_LINE_SIZE];
    // A plain false without an error number means the end of the file; read_sections turns it into
    // error -1.
    if (!lib_read_line(r, line)) return false;
    int pos = 0;
    con_next_field(line, program, &pos, ';');
    if (con_next_field(line, kind, &pos, ';') < 0) return set_error(e, -1);
    if (strcmp(kind, "exe") == 0) lib.kind = 0;
    else if (strcmp(kind, "asoc") == 0) lib.kind = 1;
    else return set_error(e, 3);
    put(lib.program, program);
    if (!lib_read_line(r, line)) return false;
    if (!is_endsec(line)) return set_error(e, -2);
    return true;
}

// Has no test for repetition: a second section simply replaces the value of the first.
bool read_units(Reader& r, PartLibrary& lib, ErrorState& e)
{
    char line[CON_LINE_SIZE];
    if (!lib_read_line(r, line)) return false;
    int units = 0, pos = 0;
    // con_error is cleared on both sides of the call, so a field that does not convert is not
    // reported. Any result other than 1 gives 0, millimetres.
    con_error = 0;
    con_field_int(line, &pos, ';', &units);
    con_error = 0;
    lib.units = units == 1 ? 1 : 0;
    if (!lib_read_line(r, line)) return false;
    if (!is_endsec(line)) return set_error(e, -2);
    return true;
}

bool read_draw(Reader& r, PartLibrary& lib, ErrorState& e)
{
    if (lib.layout) return set_error(e, 2);
    // Starts from the defaults and stays local until "<endsec>" is reached, so each early return
    // must delete it. Once stored in lib.layout it is freed by lib_free_library.
    PartDialogLayout* layout = new PartDialogLayout{{1, 30, 15, 1, 30, 6, 10, 10, 8, 8, 15, 1}};
    // Start index of each line's fields in f, with the end as fifth entry: the four lines fill
    // f[0..2], f[3..5], f[6..9] and f[10..11].
    static const int first[5] = {0, 3, 6, 10, 12};
    char line[CON_LINE_SIZE];
    int k = 0;
    for (;;) {
        if (!lib_read_line(r, line)) {
            delete layout;
            return set_error(e, 14);
        }
        if (is_endsec(line)) break;
        // Lines after the fourth are skipped, but must still be read to get to "<endsec>".
        if (k >= 4) continue;
        int pos = 0;
        for (int i = first[k]; i < first[k + 1]; i++) {
            char field[CON_LINE_SIZE];
            if (con_next_field(line, field, &pos, ';') < 0) {
                delete layout;
                return set_error(e, 14);
            }
            int v;
            // A field that is present but not a number keeps its default; only a missing field is
            // error 14.
            if (sscanf(field, "%d", &v) == 1) layout->f[i] = v;
        }
        k++;
    }
    lib.layout = layout;
    return true;
}

bool read_select(Reader& r, PartLibrary& lib, ErrorState& e)
{
    if (!lib.rows.empty()) return set_error(e, 2);
    char line[CON_LINE_SIZE];
    if (!lib_read_line(r, line)) return false;
    put(lib.select_title, line);
    for (;;) {
        if (!lib_read_line(r, line)) return false;
        int pos = 0;
        char word[CON_LINE_SIZE];
        // Names are separated by blanks, not by lines, and "<endsec>" is recognised as a word, so
        // it may follow the last name on the same line. Words after it on that line are dropped.
        while (lib_next_word(line, &pos, word, sizeof word)) {
            if (is_endsec(word)) {
                lib.rows.shrink_to_fit();
                return true;
            }
            // Grows by 64 entries at a time; shrink_to_fit gives back the unused rest at the end
            // of the section.
            if (lib.rows.size() == lib.rows.capacity()) lib.rows.reserve(lib.rows.size() + 64);
            PartRowName row;
            put(row.s, word);
            lib.rows.push_back(row);
        }
    }
}

// Each call adds one group, so these sections may repeat. The position in lib.groups is the index
// that lib_check_links stores in the variables; the group is added only when its "<endsec>" was
// read.
bool read_options(Reader& r, PartLibrary& lib, int flags)
{
    PartOptionList group{};
    group.flags = flags;
    char line[CON_LINE_SIZE];
    if (!lib_read_line(r, line)) return false;
    put(group.title, line);
    for (;;) {
        if (!lib_read_line(r, line)) return false;
        if (is_endsec(line)) break;
        PartRowName item;
        put(item.s, line);
        group.items.push_back(item);
    }
    lib.groups.push_back(group);
    return true;
}

bool read_name(Reader& r, PartLibrary& lib, ErrorState& e)
{
    if (lib.name_template[0]) return set_error(e, 2);
    char line[CON_LINE_SIZE];
    if (!lib_read_line(r, line)) return false;
    put(lib.name_template, line);
    if (!lib_read_line(r, line)) return false;
    // The second line is optional. When present, just the first character of each of its two
    // fields counts: "-;1" gives the separator '-' and the mode character '1', not the number 1.
    if (is_endsec(line)) return true;
    int pos = 0;
    char field[CON_LINE_SIZE];
    con_next_field(line, field, &pos, ';');
    lib.separator = field[0];
    con_next_field(line, field, &pos, ';');
    lib.name_mode = field[0];
    // Further lines are ignored up to "<endsec>".
    for (;;) {
        if (!lib_read_line(r, line)) return false;
        if (is_endsec(line)) return true;
    }
}

bool read_attributes(Reader& r, PartLibrary& lib, ErrorState& e)
{
    if (!lib.attributes.empty()) return set_error(e, 2);
    char line[CON_LINE_SIZE];
    for (;;) {
        if (!lib_read_line(r, line)) return false;
        if (is_endsec(line)) return true;
        PartAttribute a{};
        int pos = 0;
        char name[CON_LINE_SIZE], value[CON_LINE_SIZE];
        con_next_field(line, name, &pos, ';');
        con_next_field(line, value, &pos, ';');
        put(a.name, name);
        size_t n = strlen(value);
        // A value in angle brackets refers to a variable: "<d1>" has length 4, loses its last
        // character and is stored from the second one on as "d1". The test n > 2 leaves "<>" a
        // literal. Whether the variable exists is not tested here, as "<var>" may come later in
        // the file.
        if (n > 2 && value[0] == '<' && value[n - 1] == '>') {
            a.kind = 1;
            value[n - 1] = 0;
            put(a.ref, value + 1);
        } else {
            put(a.value, value);
        }
        if (lib.attributes.size() == lib.attributes.capacity()) lib.attributes.reserve(lib.attributes.size() + 16);
        lib.attributes.push_back(a);
    }
}

bool read_vars(Reader& r, PartLibrary& lib, ErrorState& e)
{
    if (!lib.vars.empty()) return set_error(e, 2);
    // The position of a letter is its PartVarType, so this order must match the enum: 'A' is at
    // index 3, PARTVAR_FOLLOWER.
    static const char letters[] = "FCRABDT";
    char line[CON_LINE_SIZE];
    for (;;) {
        if (!lib_read_line(r, line)) return false;
        if (is_endsec(line)) return true;
        PartVar v{};
        int pos = 0;
        char letter[CON_LINE_SIZE], name[CON_LINE_SIZE], name2[CON_LINE_SIZE], desc[CON_LINE_SIZE];
        con_next_field(line, letter, &pos, ';');
        // The test of letter[0] is needed because strchr also finds the terminating zero, which
        // would let an empty field pass as a type.
        const char* at = letter[0] && !letter[1] ? strchr(letters, letter[0]) : nullptr;
        if (!at) return set_error(e, 5);
        v.type = (int32_t)(at - letters);
        con_next_field(line, name, &pos, ';');
        name2[0] = 0;
        // Only followers and options have the extra field, so the description is the third field
        // for "C;d;Diameter" but the fourth for "A;k;d;Width".
        if (v.type == PARTVAR_FOLLOWER || v.type == PARTVAR_OPTION) con_next_field(line, name2, &pos, ';');
        con_next_field(line, desc, &pos, ';');
        if (!name[0] || !desc[0] || ((v.type == PARTVAR_FOLLOWER || v.type == PARTVAR_OPTION) && !name2[0]))
            return set_error(e, 15);
        put(v.name, name);
        put(v.name2, name2);
        put(v.desc, desc);
        if (lib.vars.size() == lib.vars.capacity()) lib.vars.reserve(lib.vars.size() + 16);
        lib.vars.push_back(v);
    }
}

// The cells of one row, variables in file order.
bool read_row(Reader& r, PartLibrary& lib, int row, ErrorState& e)
{
    bool first = true;
    for (size_t k = 0; k < lib.vars.size(); k++) {
        PartCell& c = lib.cell(row, (int)k);
        int type = lib.vars[k].type;
        // These values come from the user, so the file holds nothing for them and the cell stays
        // as it was initialised.
        if (type == PARTVAR_TYPED || type == PARTVAR_TYPED_3D) continue;
        if (type == PARTVAR_TEXT) {
            // first is left alone here: a text uses up its line, so a number after it starts on a
            // new line in either case.
            int got = lib_read_value(r, 1, 0, nullptr, c.text, LIB_CELL_TEXT_MAX + 1);
            if (got == -2) return set_error(e, -1);
            if (got != 1) return set_error(e, 19);
            continue;
        }
        double v = 0;
        int got = lib_read_value(r, 0, first ? 1 : 0, &v, nullptr, 0);
        first = false;
        if (type == PARTVAR_FIXED) {
            if (got == -2) return set_error(e, -1);
            if (got != 1) return set_error(e, 13);
            c.value = v;
            continue;
        }
        // A list runs until "<>" and may go over several lines: "10 12 16 <>" gives three values.
        // "<endsec>" or a bad number inside it is error 13, and so is an empty list.
        for (;;) {
            if (got == -2) return set_error(e, -1);
            if (got == 0) break;
            if (got != 1) return set_error(e, 13);
            if (c.values.size() == c.values.capacity()) c.values.reserve(c.values.size() + 32);
            c.values.push_back(v);
            got = lib_read_value(r, 0, 0, &v, nullptr, 0);
        }
        if (c.values.empty()) return set_error(e, 13);
        c.values.shrink_to_fit();
        // Must equal values.size(); lib_check_links compares these counts between variables.
        c.count = (int32_t)c.values.size();
    }
    return true;
}

bool read_data(Reader& r, PartLibrary& lib, ErrorState& e)
{
    // Both lists give the table its size. Neither section can follow a "<data>" that passed this
    // test, because they refuse to run on a filled list, so cell() keeps indexing correctly.
    if (lib.rows.empty() || lib.vars.empty()) return set_error(e, 4);
    std::vector<PartCell> saved;
    // A later "<data>" section replaces the earlier table. The old one is set aside and put back
    // on failure, so a half-filled table is never left behind.
    saved.swap(lib.table);
    lib.table.assign(lib.rows.size() * lib.vars.size(), PartCell{});
    std::vector<char> given(lib.rows.size(), 0);
    char line[CON_LINE_SIZE];
    bool ok = true;
    for (;;) {
        if (!lib_read_line(r, line)) {
            ok = false;
            break;
        }
        if (is_endsec(line)) break;
        int row = -1;
        // The first match wins and the whole line is compared, so the row name must stand alone on
        // its line. Rows may come in any order.
        for (size_t i = 0; i < lib.rows.size(); i++)
            if (strcmp(line, lib.rows[i].s) == 0) {
                row = (int)i;
                break;
            }
        if (row < 0) {
            ok = set_error(e, 8);
            break;
        }
        if (given[(size_t)row]) {
            set_error(e, 7);
            // The name is added after set_error, which fills only the number and the line.
            put(e.name1, lib.rows[(size_t)row].s);
            ok = false;
            break;
        }
        given[(size_t)row] = 1;
        if (!read_row(r, lib, row, e)) {
            ok = false;
            break;
        }
    }
    if (ok) {
        // Each row of "<select>" needs its data; the first one without any is named in the
        // message.
        for (size_t i = 0; i < lib.rows.size(); i++)
            if (!given[i]) {
                set_error(e, 6);
                put(e.name1, lib.rows[i].s);
                ok = false;
                break;
            }
    }
    if (!ok) {
        lib.table.clear();
        lib.table.swap(saved);
        return false;
    }
    return true;
}

void convert(char* text)
{
    // The unsigned type matters: a plain char above 127 could be negative and would index in front
    // of the table.
    for (unsigned char* p = (unsigned char*)text; *p; p++) *p = cp_input_table[*p];
}

// Runs after the checks, so that names and references are compared as the file spells them. Row
// names and the texts in the table are not converted.
void convert_texts(PartLibrary& lib)
{
    convert(lib.select_title);
    convert(lib.name_template);
    for (PartOptionList& g : lib.groups) {
        convert(g.title);
        for (PartRowName& it : g.items) convert(it.s);
    }
    for (PartVar& v : lib.vars) {
        convert(v.name);
        convert(v.name2);
        convert(v.desc);
    }
    for (PartAttribute& a : lib.attributes) {
        convert(a.name);
        convert(a.ref);
        convert(a.value);
    }
}

int read_sections(Reader& r, PartLibrary& lib, ErrorState& e)
{
    static const char* const keywords[] = {"<exe>", "<units>", "<draw>", "<select>", "<opt>",
                                           "<opt2>", "<name>", "<attrib>", "<var>", "<data>"};
    char line[CON_LINE_SIZE];
    // Running out of lines here, between two sections, is the normal end and leaves the error at
    // 0.
    while (lib_read_line(r, line)) {
        int k = 0;
        while (k < 10 && strcmp(line, keywords[k]) != 0) k++;
        // The whole line must equal a keyword. The cases below are indexes into keywords, so a new
        // entry has to be added in both places and to the limit 10.
        if (k == 10) {
            set_error(e, 1);
            break;
        }
        switch (k) {
        case 0: read_exe(r, lib, e); break;
        case 1: read_units(r, lib, e); break;
        case 2: read_draw(r, lib, e); break;
        case 3: read_select(r, lib, e); break;
        case 4: read_options(r, lib, 0); break;
        case 5: read_options(r, lib, 1); break;
        case 6: read_name(r, lib, e); break;
        case 7: read_attributes(r, lib, e); break;
        case 8: read_vars(r, lib, e); break;
        case 9: read_data(r, lib, e); break;
        }
        // eof is set only by a read that failed, so a file whose last line is "<endsec>" does not
        // come in here. An error already set by the section is kept.
        if (r.eof && e.error == 0) {
            e.error = -1;
            e.line = g_line;
        }
        if (e.error) break;
    }
    return e.error;
}

// Errors found in the rows of "<data>": the table they leave is not
// reported as missing in their place.
bool data_error(int error) { return error == 6 || error == 7 || error == 8 || error == 13 || error == 19; }

}  // namespace

// *pos moves behind the whole word even when the copy is cut, so the cut part does not come back
// as another word. On "10 12" the calls leave *pos at 2, then 5, and the third returns 0.
int lib_next_word(const char* text, int* pos, char* out, int size)
{
    const char* p = text + *pos;
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) {
        *pos = (int)(p - text);
        out[0] = 0;
        return 0;
    }
    const char* end = p;
    while (*end && *end != ' ' && *end != '\t') end++;
    size_t n = (size_t)(end - p);
    if (n > (size_t)size - 1) n = (size_t)size - 1;
    memcpy(out, p, n);
    out[n] = 0;
    *pos = (int)(end - text);
    return 1;
}

int lib_parse_number(const char* token, double* v)
{
    char t[CON_LINE_SIZE];
    put(t, token);
    // A decimal comma is accepted: "1,5e-3" is read as 0.0015.
    for (char* p = t; *p; p++)
        if (*p == ',') *p = '.';
    size_t n = strlen(t);
    int dots = 0, es = 0, pluses = 0;
    bool rules = n > 0;
    for (size_t i = 0; i < n && rules; i++) {
        char c = t[i];
        if (c >= '0' && c <= '9') continue;
        // At most one dot and one 'e', with the 'e' neither first nor last; '+' only directly
        // after 'e', '-' there or at the start.
        if (c == '.') rules = ++dots <= 1;
        else if (c == 'e') rules = ++es <= 1 && i > 0 && i + 1 < n;
        else if (c == '+') rules = ++pluses <= 1 && i > 0 && t[i - 1] == 'e';
        else if (c == '-') rules = i == 0 || t[i - 1] == 'e';
        else rules = false;
    }
    if (rules) {
        *v = strtod(t, nullptr);
        return 1;
    }
    // Second chance for tokens with an exponent letter that broke the rules: "1.5E3" fails on the
    // capital E and is read here as 1500.
    if (!strchr(t, 'e') && !strchr(t, 'E')) return 0;
    // 1e38 serves as a mark for "nothing read", so a token of exactly that value is refused on
    // this path.
    double got = 1e38;
    if (sscanf(t, "%lf", &got) != 1 || got == 1e38) return 0;
    *v = got;
    return 1;
}

// size must be at least 1, as size - 1 would wrap round at 0. The result is always terminated;
// bytes behind the terminator keep their old content.
void lib_copy_field(char* field, size_t size, const char* text)
{
    size_t n = strnlen(text, size - 1);
    memcpy(field, text, n);
    field[n] = 0;
}

// With equal names the lowest index is returned; the comparison is case-sensitive.
int lib_find_var(const PartLibrary* lib, const char* name)
{
    for (size_t i = 0; i < lib->vars.size(); i++)
        if (strcmp(lib->vars[i].name, name) == 0) return (int)i;
    return -1;
}

int lib_check_links(PartLibrary* lib, char* msg)
{
    const int n = LIB_MSG_SIZE;
    // Without a table there are no cells to index, so the row loops are skipped while the names
    // are still checked.
    const int rows = lib->table.empty() ? 0 : (int)lib->rows.size();
    for (size_t k = 0; k < lib->vars.size(); k++) {
        PartVar& v = lib->vars[k];
        if (v.type == PARTVAR_FOLLOWER) {
            int c = -1;
            for (size_t j = 0; j < lib->vars.size(); j++)
                if (lib->vars[j].type == PARTVAR_CHOICE && strcmp(lib->vars[j].name, v.name2) == 0) {
                    c = (int)j;
                    break;
                }
            if (c < 0) {
                msg_format(msg, n, MSG(5517), "ss", v.name, v.name2);
                return 16;
            }
            // A follower is read at the position of the choice, so both lists need the same length
            // in each row: a choice of 10, 12, 16 needs three follower values.
            for (int r = 0; r < rows; r++)
                if (lib->cell(r, (int)k).count != lib->cell(r, c).count) {
                    msg_format(msg, n, MSG(5518), "s", lib->rows[(size_t)r].s);
                    return 17;
                }
        } else if (v.type == PARTVAR_OPTION) {
            if (lib->groups.empty()) {
                msg_format(msg, n, MSG(5735), "s", v.name);
                return 20;
            }
            int g = -1;
            for (size_t j = 0; j < lib->groups.size(); j++)
                if (strcmp(lib->groups[j].title, v.name2) == 0) {
                    g = (int)j;
                    break;
                }
            if (g < 0) {
                msg_format(msg, n, MSG(5736), "ss", v.name, v.name2);
                return 20;
            }
            int items = (int)lib->groups[(size_t)g].items.size();
            if (items < 2) {
                msg_format(msg, n, MSG(5738), "ss", v.name, v.name2);
                return 20;
            }
            // Stored as a side effect for later users of the variable. A library read with checks
            // 0 does not get here and keeps zeros in both fields.
            v.group = g;
            v.group_items = items;
            for (int r = 0; r < rows; r++) {
                const PartCell& cell = lib->cell(r, (int)k);
                if (cell.count > items) {
                    msg_format(msg, n, MSG(5737), "ss", lib->rows[(size_t)r].s, v.name);
                    return 20;
                }
                // Option values are item numbers counted from 1, with a small tolerance: with
                // three items 1 to 3 pass, while 0 and 4 fail. The negated form also refuses NaN.
                for (double x : cell.values)
                    if (!(x >= 0.999 && x <= items + 0.001)) {
                        msg_format(msg, n, MSG(5739), "ss", lib->rows[(size_t)r].s, v.name);
                        return 20;
                    }
            }
        }
    }
    msg[0] = 0;
    return 0;
}

int lib_read_library_quiet(const char* path, PartLibrary** out, int checks, char* msg)
{
    *out = nullptr;
    msg[0] = 0;
    PartLibrary* lib = new PartLibrary{};
    // The picture: the same path with ".dwb".
    put(lib->picture, path);
    char* dot = strrchr(lib->picture, '.');
    char* slash = strrchr(lib->picture, '\\');
    char* slash2 = strrchr(lib->picture, '/');
    if (slash2 > slash) slash = slash2;
    // The dot counts only behind the last slash: "parts.v2\bolt" must become "parts.v2\bolt.dwb"
    // and not lose part of its folder name.
    if (dot && (!slash || dot > slash)) *dot = 0;
    // The extension needs four characters and the terminator, so it is added to stems of up to 175
    // characters.
    if (strlen(lib->picture) + 4 < sizeof lib->picture) strcat(lib->picture, ".dwb");

    ErrorState e;
    // lib_read_line overwrites this flag on each read, so the caller's value is saved here and put
    // back before returning.
    const uint8_t go_on = sys_go_on;
    Reader r;
    r.fd = _open(path, _O_RDONLY | _O_BINARY);
    if (r.fd < 0) {
        e.error = -3;
    } else {
        long length = _filelength(r.fd);
        con_load_text(1, r.fd, (int32_t)(length + 128));
        // Line numbers in the messages count from the start of this file, so both counters are
        // reset before the first read.
        con_line_no = 0;
        g_line = 0;
        con_error = 0;
        read_sections(r, *lib, e);
        con_load_text(0, r.fd, 0);
        _close(r.fd);
        con_error = 0;
        // Settling the error.
        if (!data_error(e.error) && !lib->rows.empty() && lib->table.empty()) e.error = 12;
        if (checks || e.error < 0) {
            // The tests overwrite one another, so the last one that applies is reported: an empty
            // file read with checks 1 passes through 9, 10 and 11 and ends as 12. With checks 0 it
            // gives an empty library and no error.
            if (!lib->program[0]) e.error = 9;
            if (lib->rows.empty()) e.error = 10;
            if (lib->vars.empty()) e.error = 11;
            if (!data_error(e.error) && lib->table.empty()) e.error = 12;
        }
        if (checks && e.error == 0) {
            int link = lib_check_links(lib, msg);
            if (link) {
                e.error = link;
            } else {
                // The loop does not stop at the first hit, so the message names the last attribute
                // whose variable is not found.
                for (const PartAttribute& a : lib->attributes)
                    if (a.kind == 1 && lib_find_var(lib, a.ref) < 0) {
                        e.error = 18;
                        put(e.name1, a.name);
                        put(e.name2, a.ref);
                    }
            }
        }
    }
    sys_go_on = go_on;
    if (e.error == 0) {
        convert_texts(*lib);
        *out = lib;
        return 0;
    }
    if (e.error != 16 && e.error != 17 && e.error != 20) format_error(e, msg);
    lib_free_library(lib, nullptr, nullptr);
    return e.error;
}

// The return value is the reverse of the quiet form: 1 is success here, while there 0 is success
// and other numbers are errors.
int lib_read_library(const char* path, PartLibrary** out, int checks)
{
    char msg[LIB_MSG_SIZE];
    if (lib_read_library_quiet(path, out, checks, msg) == 0) return 1;
    dlg_message(msg, 0);
    return 0;
}

// tmp0 must come from malloc, while form and lib must come from new. The layout is a plain pointer
// that PartLibrary's destructor does not free, so it has to go first; the vectors free themselves.
void lib_free_library(PartLibrary* lib, uint8_t* tmp0, AttributeForm* form)
{
    free(tmp0);
    delete form;
    if (lib) {
        delete lib->layout;
        delete lib;
    }
}
