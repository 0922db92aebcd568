// Command 201's parts list written through the catalogue: the items of the
// export rows reach the archive with their values in the order of the
// definitions, and the text file as the catalogue's file lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "model2d/blk_export.h"
#include "programs/cmd_table.h"

namespace {

// Appends the four bytes of v in the machine's own byte order.
void put(std::vector<uint8_t>& b, int32_t v)
{
    const uint8_t* p = (const uint8_t*)&v;
    b.insert(b.end(), p, p + 4);
}

// A value record of the export form: length, flags, five numbers, name, value.
void value(std::vector<uint8_t>& b, const char* name, int type, const char* text, int32_t i)
{
    // The record is built apart with 0 as its length, which is patched once the size is known and
    // counts its own four bytes. The seven leading int32 take 28 bytes, so QTY with an integer
    // value is 28 + 4 + 4 = 36 bytes long.
    std::vector<uint8_t> v;
    put(v, 0);
    for (int32_t n : {type, 20, 1, 20, 1, 124}) put(v, n);
    v.insert(v.end(), name, name + std::strlen(name) + 1);
    if (type == 1) v.insert(v.end(), text, text + std::strlen(text) + 1);
    else put(v, i);
    int32_t n = (int32_t)v.size();
    std::memcpy(v.data(), &n, 4);
    b.insert(b.end(), v.begin(), v.end());
}

// An item is its length, two zeros, the zero-terminated key, the value records, and a closing zero
// where another record's length would stand. The length covers all of it: _NUT below takes 12 + 5
// + 38 + 36 + 4 = 95 bytes.
std::vector<uint8_t> export_item(const char* key, const std::vector<std::vector<uint8_t>>& values)
{
    std::vector<uint8_t> b;
    put(b, 0);
    put(b, 0);
    put(b, 0);
    b.insert(b.end(), key, key + std::strlen(key) + 1);
    for (const auto& v : values) b.insert(b.end(), v.begin(), v.end());
    put(b, 0);
    int32_t n = (int32_t)b.size();
    std::memcpy(b.data(), &n, 4);
    return b;
}

std::string bytes_of(const std::string& path)
{
    std::string out;
    // Binary mode keeps the CR LF pairs of the text file as they are; a file that cannot be opened
    // gives an empty string.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

BlkAttrDef def(const char* name, int flags, int third, int width2)
{
    BlkAttrDef d = {};
    std::snprintf(d.name, sizeof d.name, "%s", name);
    d.flags = flags;
    d.width = 10;
    d.third = third;
    d.width2 = width2;
    d.fifth = 1;
    d.separator = '|';
    return d;
}

TEST(PartsList, ArchiveValuesInDefinitionOrderAndTextLines)
{
    sys_go_on = 1;
    const BlkAttrDef defs[] = {def("NAME", 0x101, 3, 6), def("MAT", 1, 1, 5), def("QTY", 0x202, 1, 3)};
    auto v = [](const char* name, int type, const char* text, int32_t i) {
        std::vector<uint8_t> b;
        value(b, name, type, text, i);
        return b;
    };
    std::vector<uint8_t> items;
    // _BOLT gets its values out of definition order, along with NOTE, which no definition names.
    for (auto& it : {export_item("_BOLT", {v("QTY", 2, "", 3), v("NOTE", 1, "x", 0), v("MAT", 1, "steel", 0)}),
                     export_item("_NUT", {v("MAT", 1, "brass", 0), v("QTY", 2, "", 8)})})
        items.insert(items.end(), it.begin(), it.end());
    std::string dir = std::string(sys_config_dir);
    std::string arc = dir + "parts.arc", txt = dir + "parts.txt";
    ASSERT_EQ(blk_write_to_catalogue(arc.c_str(), 1, items, 2, defs, 3), 0);
    std::vector<uint8_t> want;
    put(want, 100146);
    put(want, 2);
    // Values reordered: MAT, QTY (the defined ones by the definitions,
    // their column bits refreshed), then NOTE.
    auto refreshed = [&](const char* name, int type, const char* text, int32_t i, int bits) {
        std::vector<uint8_t> b = v(name, type, text, i);
        // Offset 12 is the fourth int32 of the record, after the length, the type and the first
        // 20.
        std::memcpy(b.data() + 12, &bits, 4);
        return b;
    };
    for (auto& it : {export_item("_BOLT", {refreshed("MAT", 1, "steel", 0, 1), refreshed("QTY", 2, "", 3, 1),
                                            v("NOTE", 1, "x", 0)}),
                     export_item("_NUT", {refreshed("MAT", 1, "brass", 0, 1), refreshed("QTY", 2, "", 8, 1)})})
        want.insert(want.end(), it.begin(), it.end());
    EXPECT_EQ(bytes_of(arc), std::string(want.begin(), want.end()));
    ASSERT_EQ(blk_write_to_catalogue(txt.c_str(), 0, items, 2, defs, 3), 0);
    // Each definition gives a column as wide as its width2, here 6, 5 and 3, filled with blanks on
    // the right and closed by the separator. NAME comes out blank because neither item has that
    // value, and NOTE is left out because it has no definition.
    EXPECT_EQ(bytes_of(txt), "      |steel|3  |\r\n      |brass|8  |\r\n");
}

}   // namespace
