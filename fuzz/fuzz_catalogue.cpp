// Catalogue files: the structure check, the reader and the tree operations
// on what it read.
#include "catalog/cat_buffer.h"
#include "fuzz/fuzz_file.h"

// Writes the input to a file, reads it as a catalogue, visits each item, then reshapes the tree
// before freeing the buffer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = fuzz_input_file(data, size, ".arc");
    if (!name) return 0;
    CatalogueBuffer b;
    if (cat_read(name, &b) != 0) return 0;
    int32_t parent;
    // i counts items while p is the byte offset of the same item; both must advance together.
    for (int32_t i = 0, p = 0; i < b.count; i++, p += cat_item_len(b.items + p)) {
        cat_find_parent(&parent, p, b.items);
        int32_t level, values_len;
        static char item_name[256], values[1 << 16];
        cat_item_extract(&level, item_name, sizeof item_name, &values_len, values, sizeof values, b.items, i);
    }
    // With one item b.count - 1 would be 0.
    if (b.count > 1) {
        cat_shift_levels(1, 1, b.count - 1, b.items, b.count);
        cat_shift_levels(0, 1, b.count - 1, b.items, b.count);
        cat_move_subtree(1, 0, b.count - 1, 'c', &b, nullptr);
        cat_delete_subtree(0, &b);
    }
    cat_buffer_free(&b);
    return 0;
}
