// Catalogue files (".arc") and the item buffer: a catalogue is a tree of
// items kept in one flat block of variable-length records, each with its
// level, flags, name and attribute values.  The reader and writer of the
// file and every operation that inserts, replaces, reorders, deletes,
// moves, copies and re-levels items.
//
// Item: int32 length (all of it, the closing zero word included), int32
// level, int32 flags, the name with its NUL, the value records, int32 0.
// Value: int32 length (28 + name length + 1 + value bytes), int32 flags
// (low byte the type: 1 text, 2 integer, 3 real), int32 list width, int32
// column bits, int32 file width, int32 alignment, int32 separator, the
// name with its NUL, then the value: a text with its NUL, an int32 or an
// 8-byte double.  Little-endian and unaligned in the file and in memory.
//
// Owns nothing beyond the blocks it hands out: the caller owns the block of
// a CatalogueBuffer and frees it with cat_buffer_free.  Promises: no
// operation reads or writes outside the used bytes of a block; a block read
// from a file has passed the whole structure check.
#pragma once
#include <cstdint>
#include <cstring>

struct AttrDef;

enum {
    CAT_MAGIC = 100146,
    CAT_HIDDEN = 0x100,
    CAT_MARKED = 1,
    CAT_FLAGGED = 2,
    CAT_HIGHLIGHT = 4,
    CAT_FLAGS_KNOWN = 0x103,     // any other flag bit makes an item invalid
    CAT_ITEM_HEAD = 12,          // length, level, flags
    CAT_ITEM_MIN = 17,           // head, a one-byte name with its NUL, the zero word
    CAT_VALUE_HEAD = 28,         // length, flags and the five copies
    CAT_VALUE_MIN = 29,
    CAT_BLOCK_NEW = 65536,       // a new catalogue's block
    CAT_GROW_STEP = 65536,
    CAT_GROW_RESERVE = 4096,
};

struct CatalogueBuffer {
    char* items = nullptr;
    int32_t count = 0;
    int32_t used = 0;
    int32_t capacity = 0;
};

// Unaligned little-endian words of a block (the machine's own order).
inline int32_t cat_word(const char* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void cat_set_word(char* p, int32_t v) { std::memcpy(p, &v, 4); }
inline double cat_real(const char* p)
{
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

// Fields of an item at p.
inline int32_t cat_item_len(const char* p) { return cat_word(p); }
inline int32_t cat_item_level(const char* p) { return cat_word(p + 4); }
inline int32_t cat_item_flags(const char* p) { return cat_word(p + 8); }
inline const char* cat_item_name(const char* p) { return p + CAT_ITEM_HEAD; }
// The first value record of an item (its zero word when it has none).
inline const char* cat_item_values(const char* p) { return p + CAT_ITEM_HEAD + std::strlen(p + CAT_ITEM_HEAD) + 1; }
// Fields of a value record at v.
inline int32_t cat_value_len(const char* v) { return cat_word(v); }
inline int cat_value_type(const char* v) { return cat_word(v + 4) & 0xFF; }
inline const char* cat_value_name(const char* v) { return v + CAT_VALUE_HEAD; }
inline const char* cat_value_data(const char* v) { return v + CAT_VALUE_HEAD + std::strlen(v + CAT_VALUE_HEAD) + 1; }
// The first value of an item named name exactly, or null.
const char* cat_find_value(const char* item, const char* name);
// The value as text: a text unchanged, an integer "%d", a real "%g"; empty
// for other types.  out holds at least 32 bytes beyond the longest text
// wanted; the text is cut to size - 1 bytes.
void cat_value_text(const char* value, char* out, size_t size);

// A new, empty catalogue (a block of CAT_BLOCK_NEW bytes).
void cat_buffer_new(CatalogueBuffer* b);
void cat_buffer_free(CatalogueBuffer* b);
// The offset of item #index (index <= count; count gives used).
int32_t cat_item_offset(const char* items, int32_t index);

// A name as the catalogue keeps it: '/' becomes '\', the case stays as
// written.  Names are file names: compare them with strcasecmp.
void cat_norm_name(char* name);

// 0 read, 1 not a catalogue (or damaged: message 2377; not openable:
// message 1341), nothing kept then.  The block belongs to the caller.
int cat_read(const char* file_name, int32_t* used, int32_t* capacity, int32_t* count, char** items);
int cat_read(const char* file_name, CatalogueBuffer* b);
// 0 written, -1 when the file cannot be made (message 2617 with its name;
// the previous file kept).
int cat_write(const char* file_name, int32_t count, const char* items, int32_t used);
// The structure check of a catalogue file image: the item count when it is
// whole in the given order (swapped: numbers byte-reversed), else -1.
int32_t cat_check_image(const char* data, int64_t length, bool swapped);
void cat_swap_items(char* items, int32_t count);

int cat_insert_item(char* item, int32_t index, int mode, CatalogueBuffer* b);
int cat_replace_item(const char* item, int32_t index, CatalogueBuffer* b);
// Values in the order of the definitions, the others behind them in their
// former order; the column bits of the placed ones refreshed.  scratch
// holds the item's length (null: a work area of its own).
void cat_item_merge(char* item, char* scratch, const AttrDef* defs, int n_defs);
// Level, name, value list (with its zero word) of item #index; 0.
int cat_item_extract(int32_t* level, char* name, size_t name_size, int32_t* values_len, char* values,
                     size_t values_size, const char* items, int32_t index);
int32_t cat_subtree_end(char* items, int32_t offset, int32_t level, int32_t used, int32_t* n, int* at_end,
                        int32_t mark);
void cat_delete_subtree(int32_t index, CatalogueBuffer* b);
// Operation 0 moves, ' ' or '@' inserts the catalogue file, any other
// value copies.  0, -2 (bad index or a destination inside the source), -3
// (the file cannot be read).
int cat_move_subtree(int as_child, int32_t first, int32_t target, int operation, CatalogueBuffer* b,
                     const char* file_name);
int cat_find_parent(int32_t* out_offset, int32_t offset, const char* items);
int32_t cat_row_to_index(const char* items, int32_t row, int32_t count);
int cat_shift_levels(int deeper, int32_t first, int32_t last, char* items, int32_t count);

// Makes room for n more bytes (step: the growth beyond used + n + reserve).
void cat_buffer_reserve(CatalogueBuffer* b, int64_t n, int64_t step);
