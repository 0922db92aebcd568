/*
 * Keeps a catalogue as one memory block of items laid end to end, and reads, checks, writes and
 * edits it. An item is found by walking the lengths from the start, and the tree exists only in
 * the level words: an item's descendants are the deeper items directly behind it. Files pass
 * cat_check_image before their lengths are relied on; the editing functions walk the block without
 * such checks. Edits reserve room first, then move the tail and adjust used and count together.
 * Reserving may move the block, so positions are held as offsets.
 */
#include "catalog/cat_buffer.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catalog/attributes/attr_defs.h"
#include "catalog/attributes/cat_files.h"
#include "core/msg_catalog.h"
#include "core/sys_start.h"
#include "core/util_pack.h"
#include "core/util_text.h"
#include "ui/dlg.h"

namespace {

// Callers use the result without a test: a failed allocation, a size of zero or one that does not
// fit an int32 goes to sys_fatal_exit.
char* block_alloc(int64_t size)
{
    char* p = size > 0 && size < INT32_MAX ? (char*)malloc((size_t)size) : nullptr;
    if (!p) sys_fatal_exit(msg_text(MSG(3429)), 1);
    return p;
}

// Names of varying length leave the words at odd addresses, hence the copy instead of a cast.
int32_t rd(const char* p, bool swapped)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    if (swapped) util_swap32(&v);
    return (int32_t)v;
}

// The end of the first NUL in [from, to), or null.
const char* nul_in(const char* from, const char* to)
{
    // An empty range gives null, which makes a record that ends right behind its name count as
    // lacking its text.
    return from < to ? (const char*)std::memchr(from, 0, (size_t)(to - from)) : nullptr;
}

// One value record at v inside [v, end): its length, or 0 when damaged.
int32_t check_value(const char* v, const char* end, bool swapped)
{
    // The fixed part must fit before the length is read, and the length must fit before the name
    // is searched; in another order the checks could read beyond end.
    if (end - v < CAT_VALUE_MIN) return 0;
    int32_t len = rd(v, swapped);
    if (len < CAT_VALUE_MIN || len > end - v) return 0;
    const char* rec_end = v + len;
    const char* name_end = nul_in(v + CAT_VALUE_HEAD, rec_end);
    if (!name_end) return 0;
    const char* data = name_end + 1;
    // The low byte of the word is the type. Text needs its NUL inside the record, an integer 4
    // bytes, a real 8. Other types pass with whatever data they have.
    switch (rd(v + 4, swapped) & 0xFF) {
    case 1: if (!nul_in(data, rec_end)) return 0; break;
    case 2: if (rec_end - data < 4) return 0; break;
    case 3: if (rec_end - data < 8) return 0; break;
    default: break;
    }
    return len;
}

// One item at p inside [p, end): its length, or 0 when damaged.
int32_t check_item(const char* p, const char* end, bool swapped)
{
    if (end - p < CAT_ITEM_MIN) return 0;
    int32_t len = rd(p, swapped);
    if (len < CAT_ITEM_MIN || len > end - p) return 0;
    // The last four bytes are the closing zero word. Name and values are checked against this
    // point, so neither can reach into it.
    const char* close = p + len - 4;
    const char* name_end = nul_in(p + CAT_ITEM_HEAD, close);
    if (!name_end) return 0;
    const char* v = name_end + 1;
    // A valid value has a length above zero, so the loop advances on each pass.
    while (v < close) {
        int32_t n = check_value(v, close, swapped);
        if (!n) return 0;
        v += n;
    }
    // The values must end exactly at the closing word, and that word must be zero, because other
    // loops stop there.
    return v == close && rd(close, swapped) == 0 ? len : 0;
}

// Reads the whole file into out. On failure, opened separates a file that could not be opened from
// one that is too large or broke off, and cat_read picks its message by that.
bool whole_file(const char* path, std::vector<char>* out, bool* opened)
{
    *opened = false;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return false;
    *opened = true;
    long long size = _lseeki64(fd, 0, SEEK_END);
    _lseeki64(fd, 0, SEEK_SET);
    // The limit keeps the size within int32 with room left for the block to grow.
    bool ok = size >= 0 && size < INT32_MAX - 2 * CAT_GROW_STEP;
    if (ok) {
        out->resize((size_t)size);
        for (size_t at = 0; ok && at < out->size();) {
            size_t want = out->size() - at;
            // Reads at most 1 MiB at a time: a file of 2.5 MiB takes at least three reads. Zero
            // bytes before the expected end count as failure, so the loop cannot hang on a file
            // that has become shorter.
            int n = _read(fd, out->data() + at, (unsigned)(want > (1u << 20) ? (1u << 20) : want));
            ok = n > 0;
            if (ok) at += (size_t)n;
        }
    }
    _close(fd);
    return ok;
}

}   // namespace

// Compares names exactly, including case, and returns the first match when a name occurs twice.
// The pointer leads into the item and is valid only while the item stays in place.
const char* cat_find_value(const char* item, const char* name)
{
    const char* end = item + cat_item_len(item) - 4;
    for (const char* v = cat_item_values(item); v < end && cat_value_len(v) > 0; v += cat_value_len(v))
        if (!std::strcmp(cat_value_name(v), name)) return v;
    return nullptr;
}

void cat_value_text(const char* v, char* out, size_t size)
{
    const char* d = cat_value_data(v);
    switch (cat_value_type(v)) {
    case 1: std::snprintf(out, size, "%s", d); break;
    case 2: std::snprintf(out, size, "%d", (int)cat_word(d)); break;
    // Six significant digits: 1234567.0 becomes "1.23457e+06".
    case 3: std::snprintf(out, size, "%g", cat_real(d)); break;
    default: if (size) out[0] = 0; break;
    }
}

void cat_buffer_new(CatalogueBuffer* b)
{
    // An earlier block is not released here, so the buffer must not own one.
    b->items = block_alloc(CAT_BLOCK_NEW);
    b->capacity = CAT_BLOCK_NEW;
    b->count = b->used = 0;
}

void cat_buffer_free(CatalogueBuffer* b)
{
    free(b->items);
    *b = CatalogueBuffer{};
}

// Ensures that n more bytes and CAT_GROW_RESERVE fit behind used. The capacity grows in whole
// steps: from 1000 with step 100, a need of 1250 gives 1300. The step must be above zero or the
// loop would not end. Pointers into items taken before the call may be stale after it.
void cat_buffer_reserve(CatalogueBuffer* b, int64_t n, int64_t step)
{
    // The sum is formed in 64 bits, since used + n could overflow an int32.
    if ((int64_t)b->used + n + CAT_GROW_RESERVE <= b->capacity && b->items) return;
    int64_t cap = (int64_t)b->capacity + step;
    while ((int64_t)b->used + n + CAT_GROW_RESERVE > cap) cap += step;
    char* p = cap < INT32_MAX ? (char*)realloc(b->items, (size_t)cap) : nullptr;
    if (!p) sys_fatal_exit(msg_text(MSG(3429)), 1);
    b->items = p;
    b->capacity = (int32_t)cap;
}

// Walks from the start, so the cost grows with index. An index equal to the item count gives the
// end of the items; larger ones run past it.
int32_t cat_item_offset(const char* items, int32_t index)
{
    int32_t p = 0;
    for (int32_t i = 0; i < index; i++) p += cat_item_len(items + p);
    return p;
}

// Returns the item count, or -1 if anything is damaged. The bytes must divide into exactly the
// number of items in the header, so both a short file and trailing bytes fail. A header alone with
// count 0 is valid.
int32_t cat_check_image(const char* data, int64_t length, bool swapped)
{
    if (length < 8 || rd(data, swapped) != CAT_MAGIC) return -1;
    int32_t count = rd(data + 4, swapped);
    if (count < 0) return -1;
    const char* p = data + 8;
    const char* end = data + length;
    int32_t n = 0;
    // The tree is implicit in the levels: no item is more than one deeper
    // than the item before it.  The first may stand deeper than level 0 (a
    // file of a copied subtree), but not deeper than the file has items.
    int64_t before = (int64_t)count - 1;
    while (p < end) {
        int32_t len = check_item(p, end, swapped);
        if (!len) return -1;
        int32_t level = rd(p + 4, swapped);
        // Levels 0, 1, 2, 2, 0 pass, while 0, 2 fails because the second item would have no
        // parent.
        if (level < 0 || level > before + 1) return -1;
        before = level;
        p += len;
        n++;
    }
    return n == count ? count : -1;
}

// Turns the items to the machine's byte order in place. They must have passed cat_check_image with
// swapped set, since the walk follows the lengths without bounds.
void cat_swap_items(char* items, int32_t count)
{
    char* p = items;
    for (int32_t i = 0; i < count; i++) {
        uint32_t* w = (uint32_t*)nullptr;
        (void)w;
        uint32_t len, x;
        // Length, level and flags are swapped first, because the step to the next item needs the
        // length in its new order.
        for (int k = 0; k < 3; k++) {
            std::memcpy(&x, p + 4 * k, 4);
            util_swap32(&x);
            std::memcpy(p + 4 * k, &x, 4);
        }
        std::memcpy(&len, p, 4);
        char* v = p + CAT_ITEM_HEAD + std::strlen(p + CAT_ITEM_HEAD) + 1;
        for (;;) {
            uint32_t vl;
            std::memcpy(&vl, v, 4);
            util_swap32(&vl);
            std::memcpy(v, &vl, 4);
            // Zero reads the same in both byte orders; it is the closing word of the item.
            if (vl == 0) break;
            for (int k = 1; k < 7; k++) {
                std::memcpy(&x, v + 4 * k, 4);
                util_swap32(&x);
                std::memcpy(v + 4 * k, &x, 4);
            }
            char* d = v + CAT_VALUE_HEAD + std::strlen(v + CAT_VALUE_HEAD) + 1;
            // The type word was swapped just above, so it can be read normally. Text needs no
            // swapping, and the data of other types stays as it is.
            int type = cat_word(v + 4) & 0xFF;
            if (type == 2) {
                std::memcpy(&x, d, 4);
                util_swap32(&x);
                std::memcpy(d, &x, 4);
            } else if (type == 3) {
                double r;
                std::memcpy(&r, d, 8);
                util_swap64(&r);
                std::memcpy(d, &r, 8);
            }
            v += vl;
        }
        p += len;
    }
}

void cat_norm_name(char* name)
{
    for (char* c = name; *c; c++)
        if (*c == '/') *c = '\\';
}

// Returns 0, or 1 after showing a message. The four results are set only on success; the block
// then belongs to the caller, who releases it with free.
int cat_read(const char* file_name, int32_t* used, int32_t* capacity, int32_t* count, char** items)
{
    std::vector<char> data;
    bool opened;
    if (!whole_file(file_name, &data, &opened)) {
        dlg_message(msg_text(opened ? MSG(2377) : MSG(1341)), 0);
        return 1;
    }
    int64_t length = (int64_t)data.size();
    bool swapped = false;
    // The machine's own byte order is tried first, then the opposite one. The magic word at the
    // front rejects the wrong order at once.
    int32_t n = cat_check_image(data.data(), length, false);
    if (n < 0) {
        swapped = true;
        n = cat_check_image(data.data(), length, true);
    }
    if (n < 0) {
        dlg_message(msg_text(MSG(2377)), 0);
        return 1;
    }
    int32_t body = (int32_t)(length - 8);
    // Leaves 65534 spare bytes behind the items, so that first edits need not enlarge the block.
    int32_t cap = body + 65534 < CAT_BLOCK_NEW ? CAT_BLOCK_NEW : body + 65534;
    char* block = block_alloc(cap);
    if (body) std::memcpy(block, data.data() + 8, (size_t)body);
    if (swapped) cat_swap_items(block, n);
    // Names as the catalogue keeps them; items with unknown flags dropped,
    // the display marks cleared.
    int32_t out = 0, kept = 0;
    // Closes the gaps of dropped items in the same pass. The write position out never passes the
    // read position p, and memmove allows the two ranges to overlap.
    for (int32_t p = 0; p < body;) {
        int32_t len = cat_item_len(block + p);
        int32_t flags = cat_item_flags(block + p);
        if (!(flags & ~CAT_FLAGS_KNOWN)) {
            if (out != p) std::memmove(block + out, block + p, (size_t)len);
            cat_set_word(block + out + 8, flags & ~3);
            cat_norm_name(block + out + CAT_ITEM_HEAD);
            out += len;
            kept++;
        }
        p += len;
    }
    *used = out;
    *capacity = cap;
    *count = kept;
    *items = block;
    return 0;
}

int cat_read(const char* file_name, CatalogueBuffer* b)
{
    // Overwrites the fields of b without releasing a block it already owns.
    return cat_read(file_name, &b->used, &b->capacity, &b->count, &b->items);
}

int cat_write(const char* file_name, int32_t count, const char* items, int32_t used)
{
    int32_t head[2] = {CAT_MAGIC, count};
    if (cat_binary_replace(file_name, head, 8, items, used) == 0) return 0;
    cat_show_path(MSG(2617), file_name);
    return -1;
}

// Mode 2 puts the item at the front on level 0, mode 0 behind the subtree of index on the same
// level, and other modes directly behind index as its first child. With levels 0, 1, 1, 0 and
// index 0, mode 0 inserts before the last item on level 0, mode 1 before the second on level 1. An
// empty catalogue takes the item on level 0 with index 0. The level word in item itself is
// overwritten.
int cat_insert_item(char* item, int32_t index, int mode, CatalogueBuffer* b)
{
    int32_t len = cat_item_len(item);
    if (mode != 2 && (index < 0 || index > b->count)) return -1;
    if (mode != 2 && b->count > 0 && index == b->count) return -1;
    // Must come before the offsets are turned into pointers. For the same reason item must not lie
    // inside b's own block.
    cat_buffer_reserve(b, len, CAT_GROW_STEP);
    int32_t at, level;
    if (mode == 2 || b->count == 0) {
        at = 0;
        level = 0;
    } else {
        int32_t p = cat_item_offset(b->items, index);
        int32_t v = cat_item_level(b->items + p);
        if (mode == 0) {
            int32_t n;
            int at_end;
            at = cat_subtree_end(b->items, p, v, b->used, &n, &at_end, 0);
            level = v;
        } else {
            at = p + cat_item_len(b->items + p);
            level = v + 1;
        }
    }
    // The tail moves up by the item's length, copied from its end.
    if (at < b->used) util_move_bytes(b->items + at + len, b->items + at, b->used - at, 1);
    cat_set_word(item + 4, level);
    std::memcpy(b->items + at, item, (size_t)len);
    b->used += len;
    b->count++;
    return 0;
}

// Unlike cat_insert_item, this leaves the level word alone, so item must already carry the right
// level. The tail moves by the difference in length: 75 bytes in place of 60 move it up by 15.
int cat_replace_item(const char* item, int32_t index, CatalogueBuffer* b)
{
    int32_t len = cat_item_len(item);
    if (index < 0 || index >= b->count) return -1;
    cat_buffer_reserve(b, len, CAT_GROW_STEP);
    int32_t p = cat_item_offset(b->items, index);
    int32_t a = cat_item_len(b->items + p);
    if (p + a < b->used) std::memmove(b->items + p + len, b->items + p + a, (size_t)(b->used - p - a));
    std::memcpy(b->items + p, item, (size_t)len);
    b->used += len - a;
    return 0;
}

// Reorders the values to follow defs; those without a definition come behind in their old order.
// With definitions A, B the values B, C, A become A, B, C. The records keep their sizes, so the
// item's length stays valid. A scratch area passed in must hold as many bytes as the item.
void cat_item_merge(char* item, char* scratch, const AttrDef* defs, int n_defs)
{
    int32_t len = cat_item_len(item);
    char* values = (char*)cat_item_values(item);
    char* close = item + len - 4;
    std::vector<char*> all;
    for (char* v = values; v < close && cat_value_len(v) > 0; v += cat_value_len(v)) all.push_back(v);
    std::vector<char> own;
    if (!scratch) {
        own.resize((size_t)len);
        scratch = own.data();
    }
    std::vector<bool> taken(all.size(), false);
    char* out = scratch;
    auto put = [&](char* v) {
        std::memcpy(out, v, (size_t)cat_value_len(v));
        out += cat_value_len(v);
    };
    for (int d = 0; d < n_defs; d++)
        for (size_t k = 0; k < all.size(); k++)
            if (!taken[k] && !std::strcmp(cat_value_name(all[k]), defs[d].name)) {
                // Writes the definition's show flags into the record before it is copied, so the
                // copy carries them.
                cat_set_word(all[k] + 12, defs[d].show_flags);
                put(all[k]);
                taken[k] = true;
                // A definition takes one value. A second value of the same name stays for a
                // further definition of that name or for the rest.
                break;
            }
    for (size_t k = 0; k < all.size(); k++)
        if (!taken[k]) put(all[k]);
    cat_set_word(out, 0);
    out += 4;
    // The copy back comes last, because the pointers in all refer to the values in the item.
    std::memcpy(values, scratch, (size_t)(out - scratch));
}

int cat_item_extract(int32_t* level, char* name, size_t name_size, int32_t* values_len, char* values,
                     size_t values_size, const char* items, int32_t index)
{
    const char* p = items + cat_item_offset(items, index);
    *level = cat_item_level(p);
    if (name && name_size) std::snprintf(name, name_size, "%s", cat_item_name(p));
    const char* v = cat_item_values(p);
    // The length includes the closing zero word. Values are copied whole or not at all, so a
    // caller must compare values_len with its buffer size; a null values pointer just asks for the
    // length.
    int32_t n = (int32_t)(p + cat_item_len(p) - v);
    *values_len = n;
    if (values && (size_t)n <= values_size) std::memcpy(values, v, (size_t)n);
    return 0;
}

// Walks from the item at offset to the first later item that is not deeper than level, and returns
// where that one starts. Levels 0, 1, 2, 1, 0 from the first item with level 0 give n = 4 and the
// offset of the fifth. A nonzero mark is added to the flags of the items passed.
int32_t cat_subtree_end(char* items, int32_t offset, int32_t level, int32_t used, int32_t* n, int* at_end,
                        int32_t mark)
{
    *n = 0;
    *at_end = 0;
    int32_t p = offset;
    for (;;) {
        if (mark) cat_set_word(items + p + 8, cat_item_flags(items + p) | mark);
        ++*n;
        p += cat_item_len(items + p);
        if (p >= used) {
            *at_end = 1;
            break;
        }
        if (cat_item_level(items + p) <= level) break;
    }
    return p;
}

void cat_delete_subtree(int32_t index, CatalogueBuffer* b)
{
    if (index < 0 || index >= b->count) return;
    int32_t p = cat_item_offset(b->items, index);
    int32_t n;
    int at_end;
    // The item goes together with its descendants; left behind, they would fall to whatever item
    // stands before them.
    int32_t e = cat_subtree_end(b->items, p, cat_item_level(b->items + p), b->used, &n, &at_end, 0);
    if (e < b->used) std::memmove(b->items + p, b->items + e, (size_t)(b->used - e));
    b->used -= e - p;
    b->count -= n;
}

// Places a subtree at target, as its first child or behind it as a sibling. Operation 0 moves, ' '
// or '@' takes the items of a file, and other values copy. Returns 0, -3 if the file could not be
// read, or -2 if the place is not allowed.
int cat_move_subtree(int as_child, int32_t first, int32_t target, int operation, CatalogueBuffer* b,
                     const char* file_name)
{
    if (operation == '@') operation = ' ';
    bool from_file = operation == ' ';
    int32_t f = 0, k = 0;
    int32_t s, size, n, base;
    if (from_file) {
        CatalogueBuffer in;
        if (cat_read(file_name, &in) != 0) return -3;
        bool was_empty = b->count == 0;
        cat_buffer_reserve(b, in.used, (int64_t)in.used + CAT_GROW_STEP);
        // The file's items are first appended to the block, so that the code below can copy them
        // like a subtree of the catalogue. The appended ones are cut off at the end.
        std::memcpy(b->items + b->used, in.items, (size_t)in.used);
        f = in.used;
        k = in.count;
        s = b->used;
        b->used += f;
        b->count += k;
        cat_buffer_free(&in);
        // An empty catalogue keeps the items where they were appended, with their levels
        // unchanged.
        if (was_empty || target == b->count) return 0;
        first = b->count - k;
        size = f;
        n = k;
        base = 0;
    }
    auto undo_file = [&] {
        if (from_file) b->count -= k, b->used -= f;
    };
    if (first < 0 || first >= b->count || target < 0 || target >= b->count) {
        undo_file();
        return -2;
    }
    int32_t src_end, at_end_flag;
    if (!from_file) {
        s = cat_item_offset(b->items, first);
        base = cat_item_level(b->items + s);
        src_end = cat_subtree_end(b->items, s, base, b->used, &n, &at_end_flag, 0);
        size = src_end - s;
        // A subtree cannot move behind or into one of its own items.
        if (operation == 0 && target >= first && target < first + n) return -2;
        cat_buffer_reserve(b, size, (int64_t)size + CAT_GROW_STEP);
    } else {
        src_end = s + size;
        cat_buffer_reserve(b, size, (int64_t)size + CAT_GROW_STEP);
    }
    int32_t g = cat_item_offset(b->items, target);
    int32_t t = cat_item_level(b->items + g);
    int32_t change;
    if (as_child) {
        g += cat_item_len(b->items + g);
        // The whole subtree shifts by one amount. With the target on level 2 and the source root
        // on level 1 the change is 2: the root goes to level 3 as a child, and its own children go
        // from 2 to 4.
        change = t - base + 1;
    } else {
        int32_t m;
        g = cat_subtree_end(b->items, g, t, b->used, &m, &at_end_flag, 0);
        change = t - base;
    }
    // Stops a copy whose place lies inside the source, where opening the gap would tear the source
    // apart.
    if (s < g && g < src_end) {
        undo_file();
        return -2;
    }
    if (g <= s) {
        // The gap opens before the source and pushes it up by size, so both its offset and its
        // index must follow. Without that the copy would read the wrong bytes and a move would
        // delete the wrong subtree.
        s += size;
        if (!from_file) first += n;
    }
    if (g < b->used) std::memmove(b->items + g + size, b->items + g, (size_t)(b->used - g));
    std::memcpy(b->items + g, b->items + s, (size_t)size);
    b->used += size;
    b->count += n;
    for (int32_t p = g; p < g + size; p += cat_item_len(b->items + p))
        cat_set_word(b->items + p + 4, cat_item_level(b->items + p) + change);
    if (from_file) {
        b->count -= k;
        b->used -= f;
    } else if (operation == 0) {
        // A move is a copy followed by deleting the original, so the block needs room for both for
        // a moment.
        cat_delete_subtree(first, b);
    }
    return 0;
}

// The parent is the last earlier item exactly one level higher: with levels 0, 1, 1, 2 the fourth
// item belongs to the third. An item on level 0 gives -1. The offset is both stored and returned.
int cat_find_parent(int32_t* out_offset, int32_t offset, const char* items)
{
    int32_t want = cat_item_level(items + offset) - 1;
    *out_offset = -1;
    for (int32_t p = 0; p < offset; p += cat_item_len(items + p))
        if (cat_item_level(items + p) == want) *out_offset = p;
    return *out_offset;
}

// Converts a row of the visible list to an item index; each hidden item passed moves the answer on
// by one. If item 1 is hidden, row 2 is item 3. A result of count or more means that there is no
// such row.
int32_t cat_row_to_index(const char* items, int32_t row, int32_t count)
{
    int32_t p = 0;
    for (int32_t i = 0; i < count && i <= row; i++) {
        if (cat_item_flags(items + p) & CAT_HIDDEN) row++;
        p += cat_item_len(items + p);
    }
    return row;
}

// Moves the items first to last one level deeper or higher. The checks run before the first
// change, so a refused call returns -1 with the items untouched.
int cat_shift_levels(int deeper, int32_t first, int32_t last, char* items, int32_t count)
{
    if (first < 0 || last < first || last >= count) return -1;
    std::vector<int32_t> at;
    at.reserve((size_t)(last - first + 2));
    int32_t prev_level = deeper ? -1 : 0;
    int32_t p = 0;
    for (int32_t i = 0; i < count && i <= last + 1; i++) {
        if (i == first - 1) prev_level = cat_item_level(items + p);
        if (i >= first) at.push_back(p);
        p += cat_item_len(items + p);
    }
    int32_t v = cat_item_level(items + at[0]);
    int32_t last_level = cat_item_level(items + at[(size_t)(last - first)]);
    if (deeper) {
        // The item before the range must be at least as deep as the first one, or the shifted item
        // would have no parent. For first = 0 the start value -1 refuses the shift.
        if (prev_level < v) return -1;
    } else {
        if (first == 0 || v == 0 || prev_level > v || last_level == 0) return -1;
        // An item behind the range that is deeper than the last one would lose its parent: levels
        // 1, 2 would become 0, 2. at.back() is that following item, because the walk above goes
        // one past last.
        if (last + 1 < count && cat_item_level(items + at.back()) > last_level) return -1;
        // Every item of the range must be able to go one level up.
        for (int32_t i = 0; i <= last - first; i++)
            if (cat_item_level(items + at[(size_t)i]) == 0) return -1;
    }
    for (int32_t i = 0; i <= last - first; i++)
        cat_set_word(items + at[(size_t)i] + 4, cat_item_level(items + at[(size_t)i]) + (deeper ? 1 : -1));
    return 0;
}
