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
// Appends an item to the block, growing it by the item's length and step.
void cat_append_item(CatalogueBuffer* b, const std::string& item, int64_t step);
