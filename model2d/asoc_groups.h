// The parameter-group table of the current drawing: one ParamGroup row per
// parameter group, named by the id that every member's link tuple
// (1, id, 2, item number) carries.  The drawing and block files write the
// rows their entities name and read them back into this table.
//
// Owns asoc_group_table and its count and capacity.  Promises: a stored row
// owns copies of its three arrays, each exactly as long as its count; the
// table exists only while the capacity is above 0 (128 rows at first, 128
// more whenever fewer than 8 are free); rows are found by id through an
// index, so marking every row of a big drawing costs one step a member.
#pragma once
#include <cstdint>

enum { ASOC_NAME_RECORD = 30, ASOC_TABLE_STEP = 128 };

struct ParamGroup {
    int16_t next_item;        // item number the next member receives
    int16_t id;
    int16_t eq_count, eq_capacity;
    int16_t value_count, value_capacity;
    int16_t name_bytes, name_capacity;   // a multiple of ASOC_NAME_RECORD
    int16_t* equations;
    double* values;
    char* names;              // 30-byte name records
    int16_t state;            // the row's state word as the files carry it (0, 1 or 2)
    uint8_t written;          // marked to be written by the file being saved
    int32_t same_id_next;     // the index's chain of rows with one id; -1 ends
};

extern ParamGroup* asoc_group_table;
extern int32_t asoc_group_count;
extern int32_t asoc_group_capacity;

// Frees every row's arrays and the table; count and capacity become 0.
void asoc_groups_free();

// Frees the rows from index count on (rows a merge brought); the rows
// before it stay as they are.
void asoc_groups_truncate(int32_t count);

// Stores a copy of group's arrays (counts as given; capacities become the
// counts) under the id it carries.  replace non-zero: the first row with
// that id is replaced when there is one; else the row is appended, its
// written mark 0.  Returns the row's index; -1 when the counts are
// negative or the name bytes not a multiple of 30.
int asoc_group_store(const ParamGroup* group, int replace);

// After rows were moved or removed in place: the id index is built anew.
void asoc_groups_reindex();

// Index of the first row with the id, or -1; next: the following one.
int asoc_group_find(int id);
int asoc_group_find_next(int row);

// Marks every row with the id to be written; 1 when any row has it.
int asoc_groups_mark(int id);
// Clears every written mark.
void asoc_groups_unmark();
