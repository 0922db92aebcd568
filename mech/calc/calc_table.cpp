/*
 * Loads a counted table from a text file into one allocated block, and either hands over the whole
 * block or nothing. The generic loader opens the file, takes the count and lets a row reader fill
 * the block. Reader and loader talk through con_error: values are preset to something no valid
 * field gives, and a preset found after reading sets the flag.
 */
#include "mech/calc/calc_table.h"

#include <fcntl.h>
#include <io.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/con_reader.h"
#include "core/sys_paths.h"

namespace {

// A count above this is no table of ours, however the file came to hold it.
const int MAX_ROWS = 100000;

} // namespace

int calc_data_path(char* out, const char* name)
{
    size_t dir = std::strlen(sys_data_dir), len = std::strlen(name);
    // The >= leaves room for the closing null, which the second memcpy brings along.
    if (dir + len >= SYS_DIR_SIZE) {
        out[0] = 0;
        return 0;
    }
    std::memcpy(out, sys_data_dir, dir);
    std::memcpy(out + dir, name, len + 1);
    return 1;
}

double calc_unread_real()
{
    return NAN;
}

void calc_check_value(double v)
{
    if (!std::isfinite(v))
        con_error = 1;
}

void calc_check_value(int v)
{
    if (v == CALC_UNREAD_INT)
        con_error = 1;
}

int calc_table_last_count = CALC_UNREAD_INT;

int calc_table_load(const char* path, size_t row_size, CalcRowReader reader, void** rows, int* count)
{
    *rows = nullptr;
    *count = 0;
    int fd = path[0] ? _open(path, _O_RDONLY | _O_BINARY) : -1;
    if (fd < 0)
        return CALC_TABLE_NO_FILE;
    uint8_t go_on = sys_go_on, error = con_error;
    // A clean start for the reader: an error left by earlier work would otherwise make a good
    // table look bad.
    sys_go_on = 1;
    con_error = 0;
    int status = CALC_TABLE_OK;
    int32_t n = CALC_UNREAD_INT;
    getcval(fd, "d", &n);
    calc_table_last_count = con_error ? (int)CALC_UNREAD_INT : n;
    void* block = nullptr;
    // The range test precedes the allocation, so a count of 0, a negative one or one above
    // MAX_ROWS never reaches calloc.
    if (con_error || n < 1 || n > MAX_ROWS) {
        status = CALC_TABLE_BAD;
    } else if (!(block = std::calloc((size_t)n, row_size))) {
        status = CALC_TABLE_NO_MEMORY;
    } else {
        reader(fd, block, n);
        if (con_error) {
            std::free(block);
            block = nullptr;
            status = CALC_TABLE_BAD;
        }
    }
    _close(fd);
    sys_go_on = go_on;
    con_error = error;
    if (status == CALC_TABLE_OK) {
        *rows = block;
        *count = n;
    }
    return status;
}

void calc_table_free_block(void** rows)
{
    std::free(*rows);
    *rows = nullptr;
}

void calc_read_reals(int fd, double* rows, int n)
{
    for (int i = 0; i < n && !con_error; ++i) {
        // If getcval stores nothing, the NaN stays and calc_check_value turns it into con_error,
        // which also ends the loop.
        rows[i] = calc_unread_real();
        getcval(fd, "f", &rows[i]);
        calc_check_value(rows[i]);
    }
}
