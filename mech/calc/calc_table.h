// The standard tables of the calculations: text files of the data directory
// read through the configuration-file reader ('#' and blank lines skipped,
// fields separated by ';'): the number of rows N on the first data line, then
// the rows, read by a reader of the table's kind.
//
// Promises: a table is either read whole or refused.  A row reader marks a
// row it cannot take whole (a field missing or not a number) by setting
// con_error, and the loader then frees what it read; the reader's flags
// sys_go_on and con_error are as they were before the load when it returns.
#pragma once
#include <cstddef>

// Outcome of a table load.
enum CalcTableStatus {
    CALC_TABLE_OK = 0,
    CALC_TABLE_NO_FILE = 1,     // the file cannot be opened
    CALC_TABLE_BAD = 2,         // the count or a row cannot be read
    CALC_TABLE_NO_MEMORY = 3,   // no memory for the rows
};

// Reads n rows of a table from the open descriptor into rows.
typedef void (*CalcRowReader)(int fd, void* rows, int n);

// sys_data_dir followed by name into out (SYS_DIR_SIZE bytes); 0 with out
// empty when the path would be too long.
int calc_data_path(char* out, const char* name);

// Loads the table at path: *rows a new block of N rows of row_size bytes
// (free it with calc_table_free), *count N.  On any status but
// CALC_TABLE_OK, *rows is null and *count 0.
int calc_table_load(const char* path, size_t row_size, CalcRowReader reader, void** rows, int* count);
// The count line of the last calc_table_load of a file that opened: the
// number it holds, or CALC_UNREAD_INT when it is missing or not a number.
extern int calc_table_last_count;

template <class Row>
int calc_table_load(const char* path, void (*reader)(int, Row*, int), Row** rows, int* count)
{
    void* block = nullptr;
    int status = calc_table_load(path, sizeof(Row), (CalcRowReader)reader, &block, count);
    *rows = (Row*)block;
    return status;
}

// Frees a block of calc_table_load and sets the pointer to null.
void calc_table_free_block(void** rows);
template <class Row>
void calc_table_free(Row** rows, int* count)
{
    calc_table_free_block((void**)rows);
    if (count)
        *count = 0;
}

// One real a line (pin diameters, wire diameters): the rows are doubles.
void calc_read_reals(int fd, double* rows, int n);

// A value a row reader has read: a field that held no number left the
// target at its preset, which is not finite.  Sets con_error for such a value.
void calc_check_value(double v);
void calc_check_value(int v);
// The preset of a value before reading.
double calc_unread_real();
enum { CALC_UNREAD_INT = -2147483647 - 1 };
