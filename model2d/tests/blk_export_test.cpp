// The parts list of command 201: rows by block name and by link id, their
// quantities, the rows a "*NB" value leaves out, and the archive's items.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/util_text.h"
#include "model2d/blk_export.h"
#include "model2d/blk_store.h"
#include "store_fixture.h"

namespace {

using namespace store_test;

using BlkExport = Store;

EntityRecord attr(const char* value, const char* name, int kind)
{
    std::string t = std::string(value) + '\0' + name + '\0';
    return make(ENT_ATTRIBUTE, 1, {0, 1, 0, 1, 1, kind, 0, -1}, t, {5, 5, 2.5, 0, 0, 1, 1.5, 5, 5, 0});
}

void block(const char* name, std::vector<EntityRecord> members)
{
    int attrs = 0;
    for (EntityRecord& m : members) {
        attrs += (m.type & 0x7F) == ENT_ATTRIBUTE;
        m.type = (int16_t)(m.type | BLK_MEMBER_BITS);
        store(m);
    }
    EntityRecord h = make(ENT_BLOCK, 1, {1, (int)members.size(), attrs, 0, 0, 0, 0, 0}, std::string(name) + '\0',
                          {0, 0, 0.0, 1.0});
    ASSERT_EQ(ent_add(0, 1, &h), 0);
}

BlkAttrDef def(const char* name, int flags)
{
    BlkAttrDef d = {};
    std::snprintf(d.name, sizeof d.name, "%s", name);
    d.flags = flags;
    d.width = 10;
    d.third = 1;
    d.width2 = 10;
    d.fifth = 1;
    d.separator = ';';
    return d;
}

int32_t at32(const std::vector<uint8_t>& b, size_t i)
{
    int32_t v;
    std::memcpy(&v, b.data() + i, 4);
    return v;
}

TEST_F(BlkExport, RowsQuantitiesAndMarks)
{
    const BlkAttrDef defs[] = {def("QTY", 0x202), def("MAT", 1), def("NAME", 0x101)};
    // The newer block of a name makes the row; the older adds its quantity.
    block("BOLT.M8", {line(0, 0, 1, 1), attr("3 pcs", "QTY", 2 | 0x200)});
    block("BOLT.M8", {line(0, 0, 1, 1), attr("0", "QTY", 2 | 0x200), attr("steel", "MAT", 2)});
    block("#HIDDEN", {line(0, 0, 1, 1)});
    block("NUT", {attr("*NB spare", "MAT", 2)});
    // A linked set of two attributes: its quantity 5 counts once.
    EntityRecord q = attr("", "QTY", 0 | 0x200);
    q.ints[6] = 5;
    EntityRecord n = attr("WASHER", "NAME", 2 | 0x100);
    for (EntityRecord* r : {&q, &n}) {
        r->n_links = 4;
        r->links[1] = 17;
        r->links[2] = 2;
        store(*r);
    }
    std::vector<BlkExportRow> rows = blk_export_rows(defs, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "WASHER");
    EXPECT_EQ(rows[0].quantity, 5);
    EXPECT_EQ(rows[1].name, "NUT");
    EXPECT_EQ(rows[1].mark, 2);
    EXPECT_EQ(rows[2].name, "BOLT.M8");
    EXPECT_EQ(rows[2].key, "_BOLT_M8");
    EXPECT_EQ(rows[2].quantity, 1 + 3);

    int count = 0;
    std::vector<uint8_t> items = blk_export_items(rows, defs, 3, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(rows[2].name, "BOLT");   // cut at its last "."
    // The first item: its length, level 0, flags 0, its key, then the values.
    int32_t len = at32(items, 0);
    EXPECT_EQ(at32(items, 4), 0);
    EXPECT_EQ(at32(items, 8), 0);
    EXPECT_EQ(at32(items, len - 4), 0);
    // The bolt's item holds MAT "steel" and the quantity 4 as an integer.
    const uint8_t* bolt = items.data() + len;
    std::string second((const char*)bolt, items.size() - len);
    EXPECT_NE(second.find(std::string("_BOLT_M8\0", 9)), std::string::npos);
    EXPECT_NE(second.find(std::string("MAT\0steel\0", 10)), std::string::npos);
    size_t qat = second.find(std::string("QTY\0", 4));
    ASSERT_NE(qat, std::string::npos);
    EXPECT_EQ(at32(items, len + qat + 4), 4);

    const std::string path = "blk_export_test.arc";
    ASSERT_EQ(blk_write_archive(path.c_str(), items, count), 0);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    int32_t head[2];
    ASSERT_EQ(std::fread(head, 4, 2, f), 2u);
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_EQ(head[0], 100146);
    EXPECT_EQ(head[1], 2);
    EXPECT_EQ(blk_write_archive("no_such_dir/x.arc", items, count), -1);
}

}  // namespace

namespace {

// The editor's list: one record of each value type, a hidden one, and one
// without a name, appended one after the other.
// A block row's key spells the name as the screen shows it: a national
// letter the screen's code page writes as a plain letter stays a letter.
TEST_F(BlkExport, TheKeyTakesTheNameInTheScreensCodePage)
{
    const BlkAttrDef defs[] = {def("MAT", 1)};
    uint8_t kept[256];
    memcpy(kept, cp_display_table, sizeof kept);
    cp_display_table[0x82] = 'e';   // an e with an acute accent in the drawing's code page
    block("CAF\x82.1", {line(0, 0, 1, 1), attr("steel", "MAT", 2)});
    std::vector<BlkExportRow> rows = blk_export_rows(defs, 1);
    memcpy(cp_display_table, kept, sizeof kept);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, "_CAFe_1");
    EXPECT_EQ(rows[0].name, "CAF\x82.1");
}

TEST_F(BlkExport, EditorListRecordsByValueType)
{
    EntityRecord text = attr("steel", "MAT", 2), whole = attr("5", "QTY", 0), real = attr("2.5", "LEN", 1),
                 bare = make(ENT_ATTRIBUTE, 1, {0, 1, 0, 1, 1, 2, 0, -1}, std::string("x") + '\0', {5, 5, 2.5});
    whole.ints[6] = 5;
    real.reals[9] = 2.5;
    real.ints[4] = 0;
    std::vector<uint8_t> list;
    for (const EntityRecord* r : {&text, &whole, &real, &bare}) blk_attr_value_record(&list, *r);
    struct Want {
        int size, type, shown;
        std::string name;
    };
    const Want wants[] = {{3 + 5 + 30, 1, 1, "MAT"}, {3 + 33, 2, 1, "QTY"}, {3 + 37, 3, 0, "LEN"},
                          {6 + 1 + 30, 1, 1, "noname"}};
    size_t at = 0;
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        ASSERT_LE(at + 28, list.size());
        EXPECT_EQ(at32(list, at), w.size);
        EXPECT_EQ(at32(list, at + 4), w.type);
        EXPECT_EQ(at32(list, at + 8), 0);
        EXPECT_EQ(at32(list, at + 12), w.shown);
        EXPECT_EQ(std::string((const char*)list.data() + at + 28), w.name);
        const size_t value = at + 28 + w.name.size() + 1;
        if (w.type == 1) EXPECT_STREQ((const char*)list.data() + value, w.name == "MAT" ? "steel" : "x");
        if (w.type == 2) EXPECT_EQ(at32(list, value), 5);
        if (w.type == 3) {
            double d;
            std::memcpy(&d, list.data() + value, 8);
            EXPECT_EQ(d, 2.5);
        }
        at += (size_t)w.size;
    }
    EXPECT_EQ(at, list.size());
}

}  // namespace
