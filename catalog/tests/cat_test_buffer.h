// A catalogue buffer holding the items a test built, decoded again with the
// test's own reader after each operation.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/cat_buffer.h"
#include "catalog/tests/cat_builder.h"

struct Buf {
    CatalogueBuffer b;
    explicit Buf(const std::vector<BI>& items)
    {
        cat_buffer_new(&b);
        std::string bytes = encode_items(items);
        cat_buffer_reserve(&b, (int64_t)bytes.size(), CAT_GROW_STEP);
        std::memcpy(b.items, bytes.data(), bytes.size());
        b.used = (int32_t)bytes.size();
        b.count = (int32_t)items.size();
    }
    ~Buf() { cat_buffer_free(&b); }
    Buf(const Buf&) = delete;
    Buf& operator=(const Buf&) = delete;
    // The items; the count and the used bytes must agree with them.
    std::vector<BI> items() const
    {
        std::vector<BI> d = decode_items(b.items, b.used);
        EXPECT_EQ((int32_t)d.size(), b.count) << "count of the decoded items";
        EXPECT_EQ((int32_t)encode_items(d).size(), b.used) << "used bytes";
        return d;
    }
    std::string bytes() const { return std::string(b.items, (size_t)b.used); }
    // Level (as dots) and name of each item.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const BI& x : items()) out.push_back(std::string((size_t)x.level, '.') + x.name);
        return out;
    }
    // The names of the items not hidden.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (const BI& x : items())
            if (!(x.flags & CAT_HIDDEN)) out.push_back(x.name);
        return out;
    }
};
