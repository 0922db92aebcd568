/*
 * Writes and reads the parameter-group table that follows the entities, in binary and in text
 * form. While entities are written, dwb_groups_mark_links marks the rows their links name;
 * dwb_groups_write then puts out the marked rows, clears the marks and ends with a head of five
 * zeros. The readers take rows until a head without items and pass each to store_row when store is
 * set. Both forms keep one order: head, items, names, values.
 */
#include "files/formats/dwb_groups.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/con_reader.h"
#include "core/fio_writer.h"
#include "files/dwb/dwb_layout.h"
#include "files/formats/dwa_text.h"
#include "files/formats/dwb_file.h"
#include "model2d/asoc_groups.h"
#include "model2d/geo_kernel.h"

enum { ID_TEXT_BYTES = 5, NAME_AT = 5, NAME_BYTES = 24 };

int dwb_groups_mark_links(const EntityRecord* rec)
{
    int any = 0;
    // Links come in tuples of four, the kind first and, for kind 1, the group id second. The bound
    // leaves out an incomplete last tuple: with 10 links the loop looks at 0 and 4 and stops at 8.
    for (int k = 0; k + 3 < rec->n_links; k += 4)
        if (rec->links[k] == 1) {
            asoc_groups_mark(rec->links[k + 1]);
            any = 1;
        }
    return any;
}

namespace {

// The head goes first because its counts size the three arrays behind it. A row with 3 items, no
// name bytes and 2 values takes 10 + 6 + 0 + 16 = 32 bytes.
void write_bin_row(int fd, const ParamGroup* row)
{
    int16_t head[5] = {row->id, row->eq_count, row->name_bytes, row->value_count, row->state};
    fio_write_block(fd, head, sizeof head);
    fio_write_block(fd, row->equations, 2 * row->eq_count);
    fio_write_block(fd, row->names, row->name_bytes);
    fio_write_block(fd, row->values, 8 * row->value_count);
}

void write_text_row(const ParamGroup* row)
{
    int16_t head[5] = {row->id, row->eq_count, row->name_bytes, row->value_count, row->state};
    for (int16_t v : head)
        fio_write_int_col(5, v);
    for (int i = 0; i < row->eq_count; ++i)
        fio_write_int_col(8, row->equations[i]);
    fio_end_int_cols();
    for (int at = 0; at + ASOC_NAME_RECORD <= row->name_bytes; at += ASOC_NAME_RECORD) {
        const char* rec = row->names + at;
        char id[ID_TEXT_BYTES + 1] = {};
        for (int i = 0; i < ID_TEXT_BYTES && rec[i]; ++i)
            id[i] = rec[i];
        con_write_line(id);
        // The name with every NUL that a later byte of the name follows as "~".
        char name[NAME_BYTES + 1] = {};
        // Trailing NULs need no mark, since the reader clears the record before filling it. The
        // bytes A, NUL, B followed by NULs give last 2 and the line A~B; a name of NULs alone
        // leaves last at -1 and gives an empty line.
        int last = -1;
        for (int i = 0; i < NAME_BYTES; ++i)
            if (rec[NAME_AT + i])
                last = i;
        for (int i = 0; i <= last; ++i)
            name[i] = rec[NAME_AT + i] ? rec[NAME_AT + i] : '~';
        con_write_line(name);
    }
    for (int i = 0; i < row->value_count; ++i)
        fio_write_real_col(8, row->values[i]);
    fio_end_real_cols();
}

} // namespace

void dwb_groups_write(int fd, int text, int block)
{
    for (int32_t i = 0; i < asoc_group_count; ++i) {
        ParamGroup* row = &asoc_group_table[i];
        if (!row->written)
            continue;
        // Cleared even for a row that is then left out, so the mark does not carry over to the
        // next file written.
        row->written = 0;
        if (row->eq_count <= 0)
            continue;   // a row without items would read as the terminator
        if (text)
            write_text_row(row);
        else
            write_bin_row(fd, row);
    }
    if (text) {
        con_write_line("0 0 0 0 0");
        if (block)
            fio_text_newline(fio_out_fd, 0);
    } else {
        const int16_t end[5] = {};
        fio_write_block(fd, end, sizeof end);
    }
}

namespace {

struct RowArrays {
    std::vector<int16_t> items;
    std::vector<char> names;
    std::vector<double> values;
    // Keeps at least one element more than asked, so data() points at real storage even for a
    // count of 0. The extra room saves resizing between rows: a first row of 10 items gives 138,
    // which also holds a later row of 100.
    void size_for(int n_items, int n_names, int n_values)
    {
        if ((int)items.size() < n_items + 1)
            items.resize((size_t)n_items + 128);
        if ((int)names.size() < n_names + 1)
            names.resize((size_t)n_names + 256);
        if ((int)values.size() < n_values + 1)
            values.resize((size_t)n_values + 64);
    }
};

void store_row(const DwbGroupHead& head, RowArrays& a, int add_offset)
{
    ParamGroup g = {};
    g.id = head.id;
    // A merged row moves by the drawing's id offset, so row 3 with an offset of 200 is stored as
    // 203. A plain read keeps the ids as they are.
    if (add_offset)
        g.id = (int16_t)(g.id + (int16_t)(drw_header[5] & 0xffff));
    g.eq_count = head.n_items;
    g.name_bytes = head.n_name_bytes;
    g.value_count = head.n_values;
    g.state = head.state;
    g.equations = a.items.data();
    g.names = a.names.data();
    g.values = a.values.data();
    asoc_group_store(&g, 0);
}

} // namespace

int dwb_groups_read_bin(DwbReader* r, int add_offset, int store)
{
    RowArrays a;
    while (sys_go_on) {
        DwbGroupHead head;
        if (!dwb_read_group_head(r, &head))
            return 0;
        if (head.n_items == 0)
            return 1;
        a.size_for(head.n_items, head.n_name_bytes, head.n_values);
        if (!dwb_read_group_body(r, &head, a.items.data(), a.names.data(), a.values.data()))
            return 0;
        for (int i = 0; i < head.n_values; ++i)
            if (!std::isfinite(a.values[i]))
                return 0;
        if (store)
            store_row(head, a, add_offset);
    }
    return 0;
}

int dwb_groups_read_text(DwaText* t, int add_offset, int store)
{
    RowArrays a;
    while (sys_go_on) {
        int32_t h[5];
        for (int32_t& v : h)
            if (!dwa_take_int(t, &v))
                return 0;
        if (h[1] == 0)
            return 1;
        for (int k = 0; k < 5; ++k)
            if (h[k] < -32768 || h[k] > 32767)
                return 0;
        // The name bytes must be whole records, because the loop below fills one full record at a
        // time and would run past the counted bytes on a remainder.
        if (h[1] < 0 || h[2] < 0 || h[3] < 0 || h[2] % ASOC_NAME_RECORD != 0)
            return 0;
        DwbGroupHead head = {(int16_t)h[0], (int16_t)h[1], (int16_t)h[2], (int16_t)h[3], (int16_t)h[4]};
        a.size_for(head.n_items, head.n_name_bytes, head.n_values);
        for (int i = 0; i < head.n_items; ++i) {
            int32_t v;
            // Checked before the value is narrowed; 40000 would otherwise be stored as -25536.
            if (!dwa_take_int(t, &v) || v < -32768 || v > 32767)
                return 0;
            a.items[(size_t)i] = (int16_t)v;
        }
        for (int at = 0; at < head.n_name_bytes; at += ASOC_NAME_RECORD) {
            char* rec = a.names.data() + at;
            std::memset(rec, 0, ASOC_NAME_RECORD);
            char line[64];
            if (!dwa_take_line(t, line, sizeof line))
                return 0;
            std::memcpy(rec, line, std::min(std::strlen(line), (size_t)ID_TEXT_BYTES));
            if (!dwa_take_line(t, line, sizeof line))
                return 0;
            std::memcpy(rec + NAME_AT, line, std::min(std::strlen(line), (size_t)NAME_BYTES));
            // Turns the marks of write_text_row back into NULs: A~B becomes A, NUL, B.
            for (int i = 0; i < ASOC_NAME_RECORD; ++i)
                if (rec[i] == '~')
                    rec[i] = 0;
        }
        for (int i = 0; i < head.n_values; ++i)
            if (!dwa_take_real(t, &a.values[(size_t)i]))
                return 0;
        if (store)
            store_row(head, a, add_offset);
    }
    return 0;
}
