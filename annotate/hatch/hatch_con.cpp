/*
 * Converts hatch pattern tables between the text file hatch.con and one contiguous memory block,
 * and finds single patterns in that block. The block starts with the pattern count and one offset
 * per pattern, measured from the start of the block; each pattern is a family count followed by
 * its families. hatch_con_read builds the block and hatch_con_write puts it out as text, while
 * hatch_pattern_parse and hatch_pattern_append turn one pattern into HatchFamily records and back.
 * All of them must agree on which fields are left out for a line, or everything after it is
 * misread.
 */
#include "annotate/hatch/hatch_con.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <io.h>

#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "ui/dlg.h"
#include "core/msg_format.h"

namespace {

// Limit handed to con_begin_read. For the block it is only the first reservation, which the vector
// may outgrow.
const int32_t kReadLimit = 32768;

// A negative line selects the message form without a line number, used when no file position is
// known.
void show(int msg, const char* path, int line = -1)
{
    char text[400];
    if (line < 0) msg_format(text, sizeof text, msg, "s*", path);
    else msg_format(text, sizeof text, msg, "sd*", path, line);
    dlg_message(text, 0);
}

bool in_range(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// One family from the stream; false (con_error set) on a format error.
bool read_family(int fd, HatchFamily* f)
{
    con_read_real(fd, &f->angle);
    con_read_int(fd, &f->count);
    if (con_error) return false;
    // Checked before the loop because count indexes f->lines; d.n is checked below for the same
    // reason, as it indexes d.values.
    if (!in_range(f->count, 1, HATCH_MAX_LINES)) return con_error = 1, false;
    for (int k = 0; k < f->count; ++k) {
        HatchLineDef& d = f->lines[k];
        // hatch_con_read reuses one HatchFamily, so the fields a line leaves out would otherwise
        // keep the previous family's values.
        d = HatchLineDef{};
        con_read_int(fd, &d.drawn);
        if (con_error) return false;
        // An undrawn line ends after this flag and a line with n = 1 ends after n; m and the
        // values follow only from n = 2 on.
        if (!d.drawn) continue;
        con_read_int(fd, &d.n);
        if (con_error) return false;
        if (!in_range(d.n, 1, HATCH_MAX_VALUES)) return con_error = 1, false;
        if (d.n == 1) continue;
        con_read_int(fd, &d.m);
        for (int v = 0; v < d.n; ++v) con_read_real(fd, &d.values[v]);
        if (con_error) return false;
    }
    return true;
}

// Must leave out the same fields as hatch_pattern_parse. An undrawn line takes 4 bytes, one with n
// = 1 takes 8, and one with n = 4 takes 3 * 4 + 4 * 8 = 44.
void append_family(std::vector<uint8_t>* b, const HatchFamily& f)
{
    hatch_tbl_put_real(b, f.angle);
    hatch_tbl_put_int(b, f.count);
    for (int k = 0; k < f.count; ++k) {
        const HatchLineDef& d = f.lines[k];
        hatch_tbl_put_int(b, d.drawn);
        if (!d.drawn) continue;
        hatch_tbl_put_int(b, d.n);
        if (d.n == 1) continue;
        hatch_tbl_put_int(b, d.m);
        for (int v = 0; v < d.n; ++v) hatch_tbl_put_real(b, d.values[v]);
    }
}

// Overwrites bytes that are already there and does not grow the block, so offset + 4 must lie
// within its size.
void put_int_at(std::vector<uint8_t>* b, int32_t offset, int32_t v) { std::memcpy(b->data() + offset, &v, 4); }

bool write_failed() { return fio_write_err == FIO_ERR_FAILED; }

void line(const char* text) { con_write_line(text); }

void linef(const char* format, ...) __attribute__((format(printf, 1, 2)));
void linef(const char* format, ...)
{
    char t[CON_LINE_SIZE];
    va_list ap;
    va_start(ap, format);
    // Text that does not fit is cut to the size of t; the value rows in write_body are built in a
    // longer buffer of their own.
    std::vsnprintf(t, sizeof t, format, ap);
    va_end(ap);
    con_write_line(t);
}

// The lines of the table after the header.
void write_body(const uint8_t* table)
{
    int count = hatch_pattern_count(table);
    linef("%d", count);
    line("");
    std::vector<HatchFamily> fams;
    for (int i = 0; i < count && !write_failed(); ++i) {
        int32_t off = hatch_tbl_int(table, 4 + 4 * i);
        // No end is passed, so the parser does no bounds tests and the table has to be well
        // formed. A pattern that does not parse is written with 0 families, which keeps the
        // patterns in step with the count written first.
        if (hatch_pattern_parse(table + off, nullptr, &fams) < 0) fams.clear();
        linef("%d", (int)fams.size());
        for (const HatchFamily& f : fams) {
            if (write_failed()) break;
            // Angles and values are written with two decimals, so 0.333 reads back as 0.33.
            linef("%1.2f", f.angle);
            linef("%d", f.count);
            for (int k = 0; k < f.count && !write_failed(); ++k) {
                const HatchLineDef& d = f.lines[k];
                linef("  %d", d.drawn);
                if (!d.drawn) continue;
                if (d.n == 1) {
                    linef("    %d", d.n);
                    continue;
                }
                linef("    %d %d", d.n, d.m);
                char t[CON_LINE_SIZE * 2];
                int len = std::snprintf(t, sizeof t, "    %1.2f", d.values[0]);
                // snprintf returns the length it wanted, so len can pass the buffer size; the test
                // ends the loop before sizeof t - len would wrap around.
                for (int v = 1; v < d.n && len < (int)sizeof t; ++v)
                    len += std::snprintf(t + len, sizeof t - len, " %1.2f", d.values[v]);
                fio_text_puts(fio_out_fd, t);
                fio_text_newline(fio_out_fd, 0);
            }
        }
        line("");
    }
}

}  // namespace

// Copies bytes instead of casting the pointer, so offset needs no alignment. The caller makes sure
// that 4 bytes are there.
int32_t hatch_tbl_int(const uint8_t* block, int32_t offset)
{
    int32_t v;
    std::memcpy(&v, block + offset, 4);
    return v;
}

// Growing the vector can move its data, so pointers into the block do not survive this call;
// positions have to be kept as offsets.
void hatch_tbl_put_int(std::vector<uint8_t>* block, int32_t value)
{
    size_t at = block->size();
    block->resize(at + 4);
    std::memcpy(block->data() + at, &value, 4);
}

// No padding is added: a real may start at a multiple of 4 that is not one of 8, which is why it
// is read back with memcpy.
void hatch_tbl_put_real(std::vector<uint8_t>* block, double value)
{
    size_t at = block->size();
    block->resize(at + 8);
    std::memcpy(block->data() + at, &value, 8);
}

// Returns the bytes used, or -1, in which case out may hold partly filled families that the caller
// must discard. A null end switches the bounds tests off. One family with one undrawn line takes 4
// + 8 + 4 + 4 = 20 bytes; a pattern without families is valid and returns 4.
int32_t hatch_pattern_parse(const uint8_t* data, const uint8_t* end, std::vector<HatchFamily>* out)
{
    out->clear();
    const uint8_t* p = data;
    auto room = [&](int bytes) { return !end || p + bytes <= end; };
    auto get_int = [&](int32_t* v) {
        if (!room(4)) return false;
        std::memcpy(v, p, 4);
        p += 4;
        return true;
    };
    auto get_real = [&](double* v) {
        if (!room(8)) return false;
        std::memcpy(v, p, 8);
        p += 8;
        return true;
    };
    int32_t families;
    if (!get_int(&families) || !in_range(families, 0, HATCH_MAX_FAMILIES_READ)) return -1;
    out->resize(families);
    for (HatchFamily& f : *out) {
        if (!get_real(&f.angle) || !get_int(&f.count) || !in_range(f.count, 1, HATCH_MAX_LINES)) return -1;
        for (int k = 0; k < f.count; ++k) {
            HatchLineDef& d = f.lines[k];
            d = HatchLineDef{};
            if (!get_int(&d.drawn)) return -1;
            if (!d.drawn) continue;
            if (!get_int(&d.n) || !in_range(d.n, 1, HATCH_MAX_VALUES)) return -1;
            if (d.n == 1) continue;
            if (!get_int(&d.m)) return -1;
            for (int v = 0; v < d.n; ++v)
                if (!get_real(&d.values[v])) return -1;
        }
    }
    return (int32_t)(p - data);
}

void hatch_pattern_append(std::vector<uint8_t>* block, const std::vector<HatchFamily>& families)
{
    hatch_tbl_put_int(block, (int32_t)families.size());
    for (const HatchFamily& f : families) append_family(block, f);
}

// A null table counts as empty.
int hatch_pattern_count(const uint8_t* table) { return table ? hatch_tbl_int(table, 0) : 0; }

const uint8_t* hatch_pattern_at(const uint8_t* table, int32_t length, int index)
{
    if (!table || length < 4) return nullptr;
    int count = hatch_pattern_count(table);
    if (index < 0 || index >= count || 4 + 4 * (index + 1) > length) return nullptr;
    int32_t off = hatch_tbl_int(table, 4 + 4 * index);
    // Offsets into the header are refused: with 3 patterns it takes 4 + 3 * 4 = 16 bytes, so
    // anything below 16 gives null. The second test makes sure only that the family count can be
    // read, not the families after it.
    if (off < 4 + 4 * count || off + 4 > length) return nullptr;
    return table + off;
}

// Returns the table's length in bytes, or 0 with *table null. The table comes from malloc and the
// caller frees it. quiet suppresses the messages; a failed malloc gives none in either case.
int32_t hatch_con_read(uint8_t** table, int quiet)
{
    *table = nullptr;
    int fd = con_begin_read("hatch.con", 1, kReadLimit);
    if (fd < 0) {
        if (!quiet) show(MSG(2300), con_path_buf);
        return 0;
    }
    std::vector<uint8_t> block;
    block.reserve(kReadLimit);
    char first[CON_LINE_SIZE];
    con_read_line(0, fd, first);
    int32_t patterns = 0;
    int pos = 0;
    if (!con_error) con_field_int(first, &pos, ';', &patterns);
    if (!con_error && !in_range(patterns, 1, HATCH_MAX_PATTERNS)) con_error = 1;
    if (!con_error) {
        hatch_tbl_put_int(&block, patterns);
        // The offsets get their room first and are filled in as each pattern starts. With 2
        // patterns the header takes 12 bytes, so the first offset is 12 and, after a pattern of 20
        // bytes, the second is 32.
        block.resize(4 + 4 * (size_t)patterns, 0);
        HatchFamily f;
        for (int i = 0; i < patterns && !con_error; ++i) {
            int32_t families = 0;
            con_read_int(fd, &families);
            if (!con_error && !in_range(families, 0, HATCH_MAX_FAMILIES_READ)) con_error = 1;
            if (con_error) break;
            // Has to come before the family count is appended, because only now is the block's
            // size the start of this pattern.
            put_int_at(&block, 4 + 4 * i, (int32_t)block.size());
            hatch_tbl_put_int(&block, families);
            for (int j = 0; j < families; ++j) {
                // con_error is set at this point, which also ends the outer loop and leads to the
                // error exit below.
                if (!read_family(fd, &f)) break;
                append_family(&block, f);
            }
        }
    }
    if (con_error) {
        // Taken before the reader is closed, while the line number still belongs to this file.
        int at = con_line_no;
        con_end_read(fd);
        if (!quiet) show(MSG(4379), con_path_buf, at);
        return 0;
    }
    con_end_read(fd);
    uint8_t* out = (uint8_t*)std::malloc(block.size());
    if (!out) return 0;
    std::memcpy(out, block.data(), block.size());
    *table = out;
    return (int32_t)block.size();
}

// Writes a temporary file beside the target and then renames it over the old one, so a failure
// while writing leaves the existing file as it was. Returns 1, or 0 after a message.
int hatch_con_write(const uint8_t* table)
{
    char path[SYS_DIR_SIZE], temp[SYS_DIR_SIZE + 8];
    std::snprintf(path, sizeof path, "%s", con_user_path("hatch.con"));
    std::snprintf(temp, sizeof temp, "%s.new", path);
    if (!table || !path[0] || con_begin_write(temp) != 0) {
        show(MSG(4378), path);
        return 0;
    }
    // The messages of this range become the comment lines at the top of the file, so their numbers
    // must stay consecutive. A text without the leading # gets one here.
    for (int n = MSG(4380); n <= MSG(4395); ++n) {
        const char* t = msg_text(n);
        if (t[0] == '#') {
            line(t);
        } else {
            char fixed[CON_LINE_SIZE];
            std::snprintf(fixed, sizeof fixed, "#%s", t);
            line(fixed);
        }
    }
    line("");
    write_body(table);
    line("");
    // write_body returns nothing, so this result decides whether the temporary file may replace
    // the old one; if it may not, or the rename fails, the temporary file is deleted.
    bool ok = con_end_write(temp) == 0;
    if (ok) ok = MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        DeleteFileA(temp);
        show(MSG(4378), path);
        return 0;
    }
    return 1;
}
