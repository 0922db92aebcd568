/*
 * Keeps the drawing's parameter groups in one growing array and finds them by id through a table
 * of first rows plus a chain running through the rows. Storing copies the caller's arrays into the
 * row; freeing or truncating releases them again. Code that adds, drops or moves rows only clears
 * index_valid, and the next lookup rebuilds the index, so a run of stores costs one rebuild. Row
 * pointers hold only until the table next grows or shifts.
 */
#include "model2d/asoc_groups.h"

#include <cstdlib>
#include <cstring>

#include "model2d/ent_store.h"

ParamGroup* asoc_group_table;
int32_t asoc_group_count;
int32_t asoc_group_capacity;

namespace {

// First row of each id (id + 32768), -1 none; rebuilt when stale.
int32_t* id_first;
bool index_valid;

// Walks the rows from last to first, so each chain runs upwards and id_first holds the lowest row.
// Rows with the ids 7, 9, 7 give first row 0 for id 7, then row 2, then -1.
void index_build()
{
    if (!id_first) {
        id_first = (int32_t*)std::malloc(65536 * sizeof(int32_t));
        if (!id_first)
            ent_out_of_memory();
    }
    // Bytes of 0xff make each int32 entry -1, the mark for no row.
    std::memset(id_first, 0xff, 65536 * sizeof(int32_t));
    for (int32_t i = asoc_group_count - 1; i >= 0; --i) {
        ParamGroup* row = &asoc_group_table[i];
        int32_t* first = &id_first[row->id + 32768];
        row->same_id_next = *first;
        *first = i;
    }
    index_valid = true;
}

// A copy of n elements (zeros when there is nothing to copy from).
template <class T> T* copy_array(const T* from, int n)
{
    if (n <= 0)
        return nullptr;
    T* to = (T*)std::calloc((size_t)n, sizeof(T));
    if (!to)
        ent_out_of_memory();
    if (from)
        std::memcpy(to, from, sizeof(T) * (size_t)n);
    return to;
}

void free_arrays(ParamGroup* row)
{
    std::free(row->equations);
    std::free(row->values);
    std::free(row->names);
    row->equations = nullptr;
    row->values = nullptr;
    row->names = nullptr;
}

} // namespace

void asoc_groups_free()
{
    for (int32_t i = 0; i < asoc_group_count; ++i)
        free_arrays(&asoc_group_table[i]);
    std::free(asoc_group_table);
    asoc_group_table = nullptr;
    asoc_group_count = 0;
    asoc_group_capacity = 0;
    index_valid = false;
}

void asoc_groups_truncate(int32_t count)
{
    if (count < 0)
        count = 0;
    for (int32_t i = count; i < asoc_group_count; ++i)
        free_arrays(&asoc_group_table[i]);
    if (count < asoc_group_count) {
        asoc_group_count = count;
        asoc_groups_reindex();
    }
}

int asoc_group_store(const ParamGroup* group, int replace)
{
    if (group->eq_count < 0 || group->value_count < 0 || group->name_bytes < 0 ||
        group->name_bytes % ASOC_NAME_RECORD != 0)
        return -1;
    int row = replace ? asoc_group_find(group->id) : -1;
    if (row >= 0) {
        // The group passed in must not point at this row's own arrays, which are freed before the
        // copying. The row keeps its place, id and chain, so the index stays valid.
        free_arrays(&asoc_group_table[row]);
    } else {
        if (asoc_group_capacity - asoc_group_count < 8) {
            int32_t capacity = asoc_group_capacity + ASOC_TABLE_STEP;
            void* grown = std::realloc(asoc_group_table, sizeof(ParamGroup) * (size_t)capacity);
            if (!grown)
                ent_out_of_memory();
            asoc_group_table = (ParamGroup*)grown;
            asoc_group_capacity = capacity;
        }
        row = asoc_group_count++;
        // realloc leaves the new slot unset, so its fields are zeroed before use.
        asoc_group_table[row] = {};
        asoc_group_table[row].written = 0;
        index_valid = false;
    }
    ParamGroup* r = &asoc_group_table[row];
    r->next_item = group->next_item;
    r->id = group->id;
    r->state = group->state;
    r->eq_count = r->eq_capacity = group->eq_count;
    r->value_count = r->value_capacity = group->value_count;
    r->name_bytes = r->name_capacity = group->name_bytes;
    r->equations = copy_array(group->equations, group->eq_count);
    r->values = copy_array(group->values, group->value_count);
    r->names = copy_array(group->names, group->name_bytes);
    return row;
}

void asoc_groups_reindex() { index_valid = false; }

int asoc_group_find(int id)
{
    // Keeps id + 32768 within 0 to 65535, the range of the index.
    if (asoc_group_count == 0 || id < -32768 || id > 32767)
        return -1;
    if (!index_valid)
        index_build();
    return id_first[id + 32768];
}

int asoc_group_find_next(int row)
{
    if (row < 0 || row >= asoc_group_count)
        return -1;
    if (!index_valid)
        index_build();
    return asoc_group_table[row].same_id_next;
}

int asoc_groups_mark(int id)
{
    int found = 0;
    for (int row = asoc_group_find(id); row >= 0; row = asoc_group_find_next(row)) {
        asoc_group_table[row].written = 1;
        found = 1;
    }
    return found;
}

void asoc_groups_unmark()
{
    for (int32_t i = 0; i < asoc_group_count; ++i)
        asoc_group_table[i].written = 0;
}
