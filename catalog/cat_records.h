// Building catalogue item records in memory: value records from a head
// (flags and the five copies), a name and the value bytes, and whole items
// around a value list.  The layout is the one of cat_buffer.h.
#pragma once
#include <cstdint>
#include <string>

struct CatalogueBuffer;

struct CatValueHead {
    int32_t flags = 1;
    int32_t nums[5] = {10, 0, 10, 0, 0};
    std::string name;
};

// Appends a value record: 28 + name + 1 + n bytes.
void cat_put_value(std::string& out, const CatValueHead& head, const void* data, size_t n);
// Appends the value of type head.flags & 0xFF read from a text: a text
// as it stands, an integer "%d" (0 without a number), a real "%lf" (0.0).
void cat_put_value_text(std::string& out, const CatValueHead& head, const char* text);
// An item of the name and the value list (without its zero word).
std::string cat_make_item(int32_t level, int32_t flags, const char* name, const std::string& values);
// A new block holding the items of body end to end (count of them), with
// CAT_GROW_STEP bytes of free room behind them.  Items are gathered in a
// string first so that a long run of appends copies the block only a few
// times.
void cat_buffer_take(CatalogueBuffer* b, const std::string& body, int32_t count);
