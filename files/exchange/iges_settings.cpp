/*
 * Reads and writes the export's settings as a text file with one value, or one row of values, to a
 * line between comment lines. No value carries a key, so the read calls and the write calls must
 * run in exactly the same order, and a line added to one side has to be added to the other. The
 * table global_lines drives both sides for most Global parameters, while the remaining records are
 * walked by matching loops. Reading goes straight into the caller's records. Writing gathers the
 * whole text in memory and touches the disk only at the end.
 */
#include "files/exchange/iges_settings.h"

#include <fcntl.h>
#include <io.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "files/exchange/iges_file.h"
#include "core/file_safe.h"

const char iges_by_system[] = "by system";

// An empty text is written as this word and read back empty: a blank line
// would be passed over by the reader and shift every later value.
static const char empty_word[] = "NOTHING";

namespace {

// The Global parameters G2 to G25 in file order: the comment message, and
// the field (text with its size, or an integer, or a real).
struct GlobalLine {
    int message;
    size_t text_off;   // offset of a text field, or of the number
    int size;          // > 0 text of that size; 0 integer; -1 real
};

// Each macro gives the last two values of a table row. TEXT_FIELD(param_delim) would give the
// offset of that field and 5, its array size. INT_FIELD fits only int32_t members and REAL_FIELD
// only double ones, because the reader and the writer cast the address by size alone.
#define TEXT_FIELD(f) offsetof(IgesGlobalParams, f), (int)sizeof(IgesGlobalParams::f)
#define INT_FIELD(f) offsetof(IgesGlobalParams, f), 0
#define REAL_FIELD(f) offsetof(IgesGlobalParams, f), -1
// Moving or inserting a row keeps the reader and writer in step, but files saved earlier then load
// their values into the wrong fields.
const GlobalLine global_lines[] = {
    {MSG(6834), TEXT_FIELD(record_delim)},  {MSG(6835), TEXT_FIELD(sender_id)},
    {MSG(6836), TEXT_FIELD(file_name)},     {MSG(6837), TEXT_FIELD(native_system)},
    {MSG(6838), TEXT_FIELD(preproc_version)}, {MSG(6839), INT_FIELD(int_bits)},
    {MSG(6840), INT_FIELD(single_power)},   {MSG(6841), INT_FIELD(single_digits)},
    {MSG(6842), INT_FIELD(double_power)},   {MSG(6843), INT_FIELD(double_digits)},
    {MSG(6844), TEXT_FIELD(receiver_id)},   {MSG(6845), REAL_FIELD(model_scale)},
    {MSG(6846), INT_FIELD(units_flag)},     {MSG(6847), TEXT_FIELD(units_name)},
    {MSG(6848), INT_FIELD(weight_grads)},   {MSG(6849), REAL_FIELD(max_weight)},
    {MSG(6850), TEXT_FIELD(gen_date)},      {MSG(6851), REAL_FIELD(min_resolution)},
    {MSG(6852), REAL_FIELD(max_coord)},     {MSG(6853), TEXT_FIELD(author)},
    {MSG(6854), TEXT_FIELD(organization)},  {MSG(6855), INT_FIELD(version_flag)},
    {MSG(6856), INT_FIELD(drafting_std)},   {MSG(6857), TEXT_FIELD(model_date)},
};
#undef TEXT_FIELD
#undef INT_FIELD
#undef REAL_FIELD

// The kinds with an export flag and a mode, in file order.
const int kind_numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 11};

// ------------------------------------------------------------ reading

struct Reader {
    int fd;
    char line[CON_LINE_SIZE];

    // The returned pointer is the shared line buffer, so its text lasts only until the next read.
    const char* next()
    {
        con_read_line(1, fd, line);
        return line;
    }
    // Takes the next value line as text and cuts it to fit with its end mark: a field of 5 bytes
    // keeps 4 characters. A line that is exactly the empty word gives an empty text, so that word
    // cannot itself be stored as a value.
    void text(char* out, int size)
    {
        next();
        if (strcmp(line, empty_word) == 0) {
            out[0] = 0;
            return;
        }
        size_t n = strlen(line);
        if (n > (size_t)size - 1) n = (size_t)size - 1;
        memcpy(out, line, n);
        out[n] = 0;
    }
    // Text that does not begin with a number gives 0 here, and likewise in real().
    int32_t integer() { return (int32_t)atoi(next()); }
    double real() { return atof(next()); }
    void row_int(int32_t* a, int32_t* b)
    {
        next();
        // pos is carried from the first field to the second, so the two calls must stay in column
        // order.
        int pos = 0;
        con_field_int(line, &pos, ';', a);
        con_field_int(line, &pos, ';', b);
    }
    void row_real(int32_t* a, double* b)
    {
        next();
        int pos = 0;
        con_field_int(line, &pos, ';', a);
        con_field_real(line, &pos, ';', b);
    }
};

int heading_matches(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f) return 0;
    // The limit of 97 includes the end mark, so a heading of up to 94 characters still fits with
    // its CR LF.
    char first[100] = "";
    // The first line, at most 95 characters.
    if (!fgets(first, 97, f)) first[0] = 0;
    fclose(f);
    std::string expected = msg_text(MSG(6825));
    std::string got = first;
    // CR LF is tested before a bare LF; the other way round, the CR would stay in the text and the
    // comparison would fail.
    if (got.size() >= 2 && got.compare(got.size() - 2, 2, "\r\n") == 0) got.resize(got.size() - 2);
    else if (!got.empty() && got.back() == '\n') got.pop_back();
    else return 0;   // no line end within the first line's limit
    // The test for an empty expected text keeps a blank first line from passing as the heading
    // when the message has no text.
    return !expected.empty() && got == expected;
}

// ------------------------------------------------------------ writing

struct Writer {
    std::string out;
    void line(const char* text)
    {
        out += text;
        out += "\r\n";
    }
    void blank() { out += "\r\n"; }
    void comment(int n) { line(msg_text(n)); }
    // A value of blanks alone would be a line the reader passes over, and
    // every value after it would be read one line early.
    void text(const char* value) { line(value[strspn(value, " \t")] ? value : empty_word); }
    // The format attribute counts the hidden this as argument 1, hence 2 and 3. Output is cut at
    // 255 characters.
    void fmt(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char buf[256];
        va_list ap;
        va_start(ap, format);
        vsnprintf(buf, sizeof buf, format, ap);
        va_end(ap);
        line(buf);
    }
};

}  // namespace

int iges_settings_read(const char* path, IgesGlobalParams* g, IgesKindOptions* k, IgesTypeTable* t,
                       IgesMapTables* m)
{
    // Cleared before the heading is checked, so a caller that gets 1 holds zeros and no leftovers.
    memset(g, 0, sizeof *g);
    memset(k, 0, sizeof *k);
    memset(t, 0, sizeof *t);
    memset(m, 0, sizeof *m);
    if (!path || !path[0] || !heading_matches(path)) return 1;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return 0;   // gone since the first look: the records stay zeroed
    con_load_text(1, fd, -1);
    // The flag is shared by the program and is put back after the last read. A return added
    // between here and there would have to restore it, end the con_load_text pair and close fd.
    uint8_t kept_go_on = sys_go_on;
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    Reader r = {fd, {}};
    m->first_value = r.integer();
    m->report = r.integer();
    r.text(m->start_text, CON_LINE_SIZE < (int)sizeof m->start_text ? CON_LINE_SIZE : (int)sizeof m->start_text);
    r.text(g->param_delim, sizeof g->param_delim);
    for (const GlobalLine& gl : global_lines) {
        char* field = (char*)g + gl.text_off;
        if (gl.size > 0) r.text(field, gl.size);
        else if (gl.size == 0) *(int32_t*)field = r.integer();
        else *(double*)field = r.real();
    }
    // Each kind has two lines, flag then mode: kind 11 fills entry 11 and entry 61.
    for (int kind : kind_numbers) {
        k->entry[kind] = r.integer();
        k->entry[IGES_MODE_BASE + kind] = r.integer();
    }
    for (auto& row : m->colour_rows) r.row_int(&row[0], &row[1]);
    for (auto& row : m->linefont_rows) r.row_int(&row[0], &row[1]);
    for (auto& row : m->weight_rows) r.row_real(&row.kept, &row.width);
    // Four values for each of the 500 types. The "# <n>" line that the writer puts before each
    // type has no read of its own here.
    for (IgesTypeEntry& e : t->type) {
        e.listed = r.integer();
        r.text(e.name, sizeof e.name);
        e.offered = r.integer();
        e.enabled = r.integer();
    }
    con_load_text(0, fd, 0);
    _close(fd);
    sys_go_on = kept_go_on;
    // Reading errors do not reach the caller: once the file is open, the result is 0.
    con_error = 0;
    return 0;
}

int iges_settings_read(const char* path, IgesOutSettings* s)
{
    return iges_settings_read(path, &s->global, &s->kinds, &s->types, &s->maps);
}

int iges_settings_write(const char* path, const IgesGlobalParams* g, const IgesKindOptions* k,
                        const IgesTypeTable* t, const IgesMapTables* m)
{
    Writer w;
    // Message 6825 must come out first, since heading_matches compares the file's first line with
    // it.
    for (int n = MSG_SPAN(6825, 4); n < 6825 + 4; n++) w.comment(n);
    w.blank();
    w.comment(MSG(6829));
    w.fmt("%d", m->first_value);
    w.blank();
    w.comment(MSG(6830));
    w.fmt("%d", m->report);
    w.blank();
    w.comment(MSG(6831));
    w.text(m->start_text);
    w.blank();
    w.comment(MSG(6832));
    w.blank();
    w.comment(MSG(6833));
    w.text(g->param_delim);
    w.blank();
    for (const GlobalLine& gl : global_lines) {
        const char* field = (const char*)g + gl.text_off;
        w.comment(gl.message);
        if (gl.size > 0) w.text(field);
        else if (gl.size == 0) w.fmt("%d", *(const int32_t*)field);
        else w.fmt("%f", *(const double*)field);
        w.blank();
    }
    for (int n = MSG_SPAN(6858, 3); n < 6858 + 3; n++) w.comment(n);
    w.blank();
    for (int i = 0; i < 9; i++) {
        int kind = kind_numbers[i];
        // The first eight kinds use messages 6861 to 6868 by position; kind 11, at i = 8, has
        // 6869.
        w.comment(i < 8 ? MSG_SPAN(6861, 8) + i : MSG(6869));
        w.fmt("%d", k->entry[kind]);
        w.fmt("%d", k->entry[IGES_MODE_BASE + kind]);
        w.blank();
    }
    for (int n = MSG_SPAN(6870, 3); n < 6870 + 3; n++) w.comment(n);
    w.blank();
    for (const auto& row : m->colour_rows) w.fmt("%d;%d", row[0], row[1]);
    w.blank();
    w.comment(MSG(6873));
    w.blank();
    for (const auto& row : m->linefont_rows) w.fmt("%d;%d", row[0], row[1]);
    w.blank();
    w.comment(MSG(6874));
    w.blank();
    // Widths are kept to two decimals, so 0.354 is read back as 0.35.
    for (const auto& row : m->weight_rows) w.fmt("%d;%.2f", row.kept, row.width);
    w.blank();
    for (int n = MSG_SPAN(6875, 5); n < 6875 + 5; n++) w.comment(n);
    w.blank();
    for (int i = 0; i < IGES_TYPE_COUNT; i++) {
        const IgesTypeEntry& e = t->type[i];
        w.fmt("# <%d>", IGES_TYPE_FIRST + i);
        w.fmt("%d", e.listed);
        w.text(e.name);
        w.fmt("%d", e.offered);
        w.fmt("%d", e.enabled);
        w.blank();
    }

    FileSafe f;
    if (!path || !path[0] || !file_safe_open(&f, path)) {
        iges_name_message(MSG(2617), path ? path : "");
        return -1;
    }
    // A short write counts as a failure. file_safe_finish is called either way and is told the
    // outcome through ok; message 1450 covers both a failed write and a failed finish, 2617 only a
    // failed opening.
    int ok = _write(f.fd, w.out.data(), (unsigned)w.out.size()) == (int)w.out.size();
    if (!file_safe_finish(&f, ok)) {
        iges_name_message(MSG(1450), path);
        return -1;
    }
    return 0;
}

int iges_settings_write(const char* path, const IgesOutSettings* s)
{
    return iges_settings_write(path, &s->global, &s->kinds, &s->types, &s->maps);
}

void iges_settings_locate(char* out) { con_locate_file("igesout.con", out, 1); }
