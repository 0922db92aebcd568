// The DXF reader and its mapping in process: small files of group codes read
// into the entity store, and the stored records compared with tables of
// what each file must give.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <algorithm>

#include "annotate/dimension/dim_entity.h"
#include "converters/dxf_map.h"
#include "converters/dxf_scan.h"
#include "model2d/blk_store.h"
#include "model2d/lev_table.h"
#include "model2d/scr_font.h"
#include "model2d/tests/store_fixture.h"
#include "core/sys_defaults.h"
#include "core/sys_paths.h"

namespace {

using namespace store_test;

// One group of a DXF file. The value is kept as text, so a table can also hold damaged numbers
// such as "nan" or "1e308".
struct Pair {
    int code;
    std::string value;
};
using Pairs = std::vector<Pair>;

// Writes a text DXF file with a BLOCKS and an ENTITIES section, each group as a line for its code
// and a line for its value. Nothing is checked or completed here: a block has to bring its own
// ENDBLK, and an INSERT with attributes its SEQEND. Header variables and tables are put in front
// by dxf_with().
std::string dxf_of(const std::vector<Pairs>& blocks, const std::vector<Pairs>& ents)
{
    std::string s;
    auto put = [&](int code, const std::string& v) { s += std::to_string(code) + "\n" + v + "\n"; };
    put(0, "SECTION"), put(2, "BLOCKS");
    for (const Pairs& b : blocks)
        for (const Pair& p : b) put(p.code, p.value);
    put(0, "ENDSEC"), put(0, "SECTION"), put(2, "ENTITIES");
    for (const Pairs& e : ents)
        for (const Pair& p : e) put(p.code, p.value);
    put(0, "ENDSEC"), put(0, "EOF");
    return s;
}

// One stored record as the tables give it: type word, integers, text
// (NULs as '|') and reals.
struct Got {
    int type;
    std::vector<int> ints;
    std::string text;
    std::vector<double> reals;
};

// Walks from the oldest record to the newest, so the expected tables list records in the order
// they were stored. That order matters for blocks, whose members come before their head.
std::vector<Got> stored()
{
    std::vector<Got> out;
    static EntityRecord r;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        ent_get(&r, n);
        Got g;
        // The cast keeps the type word from turning negative when its top bit is set, so it
        // compares with the constants and their member bits.
        g.type = (uint16_t)r.type;
        g.ints.assign(r.ints, r.ints + r.n_ints);
        // An attribute's value and tag are ended by NULs, so "P-7" and "PART" come out as
        // "P-7|PART|".
        for (int k = 0; k < r.n_text; k++) g.text += r.text[k] ? r.text[k] : '|';
        g.reals.assign(r.reals, r.reals + r.n_reals);
        out.push_back(g);
    }
    return out;
}

// Gives each test an empty store with its levels reset, as a level named by one test would
// otherwise still be there for the next.
struct DxfMap : Store {
    void SetUp() override
    {
        Store::SetUp();
        lev_reset();
    }
    // Reads one file into the store and returns all that the store then holds. The store is not
    // emptied first, so a test that reads more than once calls drw_clear_model(0) in between.
    std::vector<Got> read(const std::string& text, std::string* report = nullptr)
    {
        DxfScanner scanner(text.data(), text.size());
        DxfMapOptions opt;
        DxfMapper mapper(opt);
        std::string error;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; a failed
        // read is noted and the records stored so far are still returned.
        EXPECT_EQ(dxf_read(&scanner, &mapper, &error), 1) << error;
        // finish() has to come before the report and the records are taken: an XLINE in a file
        // without extents, for one, is stored only after the rest.
        mapper.finish();
        if (report) *report = mapper.report();
        return stored();
    }
};

const int MEMBER = BLK_MEMBER_BITS;
// The head of a block inside another block is itself a member of the outer one, so it carries the
// member bits as well as its own mark.
const int NESTED_HEAD = (int)ENT_BLOCK | (int)ENT_NESTED_HEAD | (int)BLK_MEMBER_BITS;

// The base point is 1,0 and the circle lies at 2,0, so the circle lands one unit to the right of
// the insertion point. The ATTDEF is not constant: it gives no record unless the INSERT brings an
// ATTRIB.
const Pairs PIN = {{0, "BLOCK"}, {2, "PIN"}, {10, "1"}, {20, "0"},
                   {0, "CIRCLE"}, {8, "0"}, {10, "2"}, {20, "0"}, {40, "0.5"},
                   {0, "ATTDEF"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "?"}, {2, "PART"},
                   {0, "ENDBLK"}};
// A line and a nested PIN at 10,0. The nested circle comes to 10 + (2 - 1) = 11, which shows that
// the inner base point is taken off before the outer placement.
const Pairs OUTER = {{0, "BLOCK"}, {2, "OUTER"}, {10, "0"}, {20, "0"},
                     {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"},
                     {0, "INSERT"}, {8, "0"}, {2, "PIN"}, {10, "10"}, {20, "0"},
                     {0, "ENDBLK"}};
// The star in the name and flag 1 mark an anonymous block; its line must come out plain, without
// member bits and without a head.
const Pairs ANON = {{0, "BLOCK"}, {2, "*U7"}, {70, "1"}, {10, "0"}, {20, "0"},
                    {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}, {0, "ENDBLK"}};
// A constant attribute (flag 2) is given by its ATTDEF alone, no ATTRIB.
const Pairs TAG = {{0, "BLOCK"}, {2, "TAG"}, {10, "0"}, {20, "0"},
                   {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"},
                   {0, "ATTDEF"}, {8, "0"}, {10, "1"}, {20, "2"}, {40, "2"}, {1, "M8"}, {2, "SIZE"}, {70, "2"},
                   {0, "ENDBLK"}};
// The constant attribute of TAG in an anonymous block, where no head exists to own an attribute.
const Pairs TAG_ANON = {{0, "BLOCK"}, {2, "*U8"}, {70, "1"}, {10, "0"}, {20, "0"},
                        {0, "ATTDEF"}, {8, "0"}, {10, "1"}, {20, "2"}, {40, "2"}, {1, "M8"}, {2, "SIZE"}, {70, "2"},
                        {0, "ENDBLK"}};

// One file and what it must give. Where the wanted integers are left empty they are not compared.
struct Case {
    const char* name;
    std::vector<Pairs> ents;
    std::vector<Got> want;
};

TEST_F(DxfMap, InsertsBecomeBlocks)
{
    // In a head the second integer counts the records of its run and the third its attributes: PIN
    // with two attributes has 1 + 2 = 3 and 2. In an attribute the third integer is the length of
    // its texts with their NULs, 9 for "P-7|PART|", and the fifth is 0 for MAT, whose flag 1 makes
    // it invisible. The constant attribute at 1,2 turned by 90 degrees becomes -2,1, and from
    // 100,50 that is 98,51.
    const std::vector<Case> cases = {
        {"a named block with its attributes: members, attributes, then the head at the insertion point",
         {{{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "PIN"}, {10, "100"}, {20, "50"},
           {0, "ATTRIB"}, {8, "0"}, {10, "100"}, {20, "52"}, {40, "2"}, {1, "P-7"}, {2, "PART"}, {70, "0"},
           {0, "ATTRIB"}, {8, "0"}, {10, "100"}, {20, "55"}, {40, "2"}, {1, "steel"}, {2, "MAT"}, {70, "1"},
           {0, "SEQEND"}}},
         {{ENT_ARC | MEMBER, {}, "", {101, 50, 0.5, 0, 360}},
          {ENT_ATTRIBUTE | MEMBER, {3, 1, 9, 1, 1, 2, 0, -1}, "P-7|PART|",
           {100, 52, 2, 0, 0, 1, 5.0 / 3, 100, 52, 0}},
          {ENT_ATTRIBUTE | MEMBER, {3, 1, 10, 1, 0, 2, 0, -1}, "steel|MAT|",
           {100, 55, 2, 0, 0, 1, 5.0 / 3, 100, 55, 0}},
          {ENT_BLOCK, {1, 3, 2, 0, 0, 0, 0, 0}, "PIN|", {100, 50, 0, 1}}}},
        {"a block inside a block: a nested head inside the outer run",
         {{{0, "INSERT"}, {8, "0"}, {2, "OUTER"}, {10, "0"}, {20, "100"}}},
         {{ENT_LINE | MEMBER, {2, 0}, "", {0, 100, 5, 100}},
          {ENT_ARC | MEMBER, {}, "", {11, 100, 0.5, 0, 360}},
          {NESTED_HEAD, {1, 1, 0, 0, 0, 0, 0, 0}, "PIN|", {10, 100, 0, 1}},
          {ENT_BLOCK, {1, 3, 0, 0, 0, 0, 0, 0}, "OUTER|", {0, 100, 0, 1}}}},
        {"an array: a block for every copy, turned with the insert",
         {{{0, "INSERT"}, {8, "0"}, {2, "PIN"}, {10, "0"}, {20, "0"}, {50, "90"}, {70, "2"}, {44, "10"}}},
         {{ENT_ARC | MEMBER, {}, "", {0, 1, 0.5, 0, 360}},
          {ENT_BLOCK, {1, 1, 0, 0, 0, 0, 0, 0}, "PIN|", {0, 0, 0, 1}},
          {ENT_ARC | MEMBER, {}, "", {0, 11, 0.5, 0, 360}},
          {ENT_BLOCK, {1, 1, 0, 0, 0, 0, 0, 0}, "PIN|", {0, 10, 0, 1}}}},
        {"an anonymous block: only its entities",
         {{{0, "INSERT"}, {8, "0"}, {2, "*U7"}, {10, "5"}, {20, "5"}}},
         {{ENT_LINE, {2, 0}, "", {5, 5, 6, 6}}}},
        {"a constant attribute: its default shown in the insert, turned and moved with the block",
         {{{0, "INSERT"}, {8, "0"}, {2, "TAG"}, {10, "100"}, {20, "50"}, {50, "90"}}},
         {{ENT_LINE | MEMBER, {2, 0}, "", {100, 50, 100, 55}},
          {ENT_ATTRIBUTE | MEMBER, {3, 1, 8, 1, 1, 2, 0, -1}, "M8|SIZE|", {98, 51, 2, 90, 0, 1, 5.0 / 3, 98, 51, 0}},
          {ENT_BLOCK, {1, 2, 1, 0, 0, 0, 0, 0}, "TAG|", {100, 50, 0, 1}}}},
        {"a constant attribute of an anonymous block: a text",
         {{{0, "INSERT"}, {8, "0"}, {2, "*U8"}, {10, "5"}, {20, "5"}}},
         {{ENT_TEXT, {3, 1, 3, 1, -1}, "M8|", {6, 7, 2, 0, 0, 1, 5.0 / 3, 6, 7}}}},
    };
    for (const Case& c : cases) {
        drw_clear_model(0);
        // Each file defines all five blocks, so the count of records also shows that a block
        // nobody inserts leaves nothing in the drawing.
        std::vector<Got> got = read(dxf_of({PIN, OUTER, ANON, TAG, TAG_ANON}, c.ents));
        // The loop below indexes both lists by the same k, so the test has to stop here when the
        // counts differ.
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (size_t k = 0; k < got.size(); k++) {
            const Got &g = got[k], &w = c.want[k];
            EXPECT_EQ(g.type, w.type) << c.name << " #" << k;
            if (!w.ints.empty()) {
                EXPECT_EQ(g.ints, w.ints) << c.name << " #" << k;
            }
            EXPECT_EQ(g.text, w.text) << c.name << " #" << k;
            ASSERT_EQ(g.reals.size(), w.reals.size()) << c.name << " #" << k;
            for (size_t i = 0; i < w.reals.size(); i++)
                EXPECT_NEAR(g.reals[i], w.reals[i], 1e-9) << c.name << " #" << k << " real " << i;
        }
        // The store took every run as sound: no head was dissolved.
        for (EntityNode* n = ent_list_head; n; n = n->older)
            if (n->type == ENT_BLOCK) {
                EXPECT_EQ(blk_compute_bbox(n), 0) << c.name;
            }
    }
}

}  // namespace

namespace {

// The element codes and kind of a dimension record: integers 4 .. n-1.
std::vector<int> dim_codes(const Got& g) { return std::vector<int>(g.ints.begin() + 4, g.ints.end()); }

TEST_F(DxfMap, DimensionsBecomeDimensions)
{
    // The picture a dimension carries with it. The height 2.5 and the text come from here, and
    // "%%c" turns into the program's own diameter sign; where no dimension can be made, the line
    // and the text are what is shown.
    const Pairs D0 = {{0, "BLOCK"}, {2, "*D0"}, {70, "1"}, {10, "0"}, {20, "0"},
                      {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "11"},
                      {0, "TEXT"}, {8, "0"}, {10, "18"}, {20, "11"}, {40, "2.5"}, {1, "%%c40"}, {0, "ENDBLK"}};
    // A block that holds a horizontal dimension, inserted below with an x scale of -1.
    const Pairs MIRROR = {{0, "BLOCK"}, {2, "M"}, {10, "0"}, {20, "0"},
                          {0, "DIMENSION"}, {8, "0"}, {2, "*D0"}, {70, "32"}, {10, "40"}, {20, "10"}, {13, "0"},
                          {23, "0"}, {14, "40"}, {24, "0"}, {0, "ENDBLK"}};
    // The type in group 70 is the kind plus 32, the flag for a picture block of its own: 32 is
    // horizontal, vertical or turned, 33 aligned, 34 angular and 36 a radius.
    auto dim = [](const char* type, Pairs more) {
        Pairs p = {{0, "DIMENSION"}, {8, "0"}, {2, "*D0"}, {70, type}};
        p.insert(p.end(), more.begin(), more.end());
        return p;
    };
    // How far extension lines run past the dimension line is a setting of the program, so the
    // wanted points are worked out from it and not written as fixed numbers.
    const double o = dim_ext_over;
    struct DimCase {
        const char* name;
        Pairs dxf;
        int kind;                     // 0: not a dimension, the block's entities
        std::vector<int> codes;       // the element codes
        std::string text;
        // These are compared from real 9 on, where the reals of the elements start.
        std::vector<double> elements; // the reals of the elements
        double angle;
    };
    // In the aligned case the measured points are 0,0 and 30,40 and the line passes through -8,6,
    // which is 10 away at right angles. The extension lines therefore run along -0.8, 0.6 and end
    // at -8 - 0.8 o, 6 + 0.6 o, and the second end of the dimension line is 30 - 8, 40 + 6 =
    // 22,46.
    const std::vector<DimCase> cases = {
        {"horizontal: the block's text, the extension lines over the line, the line with two arrowheads",
         dim("32", {{10, "40"}, {20, "10"}, {11, "20"}, {21, "12"}, {13, "0"}, {23, "0"}, {14, "40"}, {24, "0"}}),
         DIM_HORIZONTAL, {1, 1, 5}, "\xed" "40|", {0, 0, 0, 10 + o, 40, 0, 40, 10 + o, 0, 10, 40, 10}, 0},
        {"vertical by its angle",
         dim("32", {{10, "-10"}, {20, "30"}, {13, "0"}, {23, "0"}, {14, "0"}, {24, "30"}, {50, "90"}}),
         DIM_VERTICAL, {1, 1, 5}, "\xed" "40|", {0, 0, -10 - o, 0, 0, 30, -10 - o, 30, -10, 0, -10, 30}, 90},
        {"aligned: along its points",
         dim("33", {{10, "-8"}, {20, "6"}, {13, "0"}, {23, "0"}, {14, "30"}, {24, "40"}}),
         DIM_ALIGNED, {1, 1, 5}, "\xed" "40|",
         {0, 0, -8 - 0.8 * o, 6 + 0.6 * o, 30, 40, 22 - 0.8 * o, 46 + 0.6 * o, -8, 6, 22, 46},
         std::atan2(40.0, 30.0) * 180 / 3.14159265358979323846},
        {"radius: the circle element first",
         dim("36", {{10, "0"}, {20, "0"}, {15, "10"}, {25, "0"}, {11, "15"}, {21, "5"}}),
         DIM_RADIUS, {10}, "\xed" "40|", {0, 0, 10}, -1},
        {"angular: the block's entities", dim("34", {{10, "0"}, {20, "0"}}), 0, {}, "", {}, 0},
    };
    for (const DimCase& c : cases) {
        drw_clear_model(0);
        std::vector<Got> got = read(dxf_of({D0}, {c.dxf}));
        // An angular dimension has no record of its own here, so exactly the line and the text of
        // its picture must be found, in that order.
        if (c.kind == 0) {
            ASSERT_EQ(got.size(), 2u) << c.name;
            EXPECT_EQ(got[0].type, ENT_LINE) << c.name;
            EXPECT_EQ(got[1].type, ENT_TEXT) << c.name;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << c.name;
        const Got& g = got[0];
        EXPECT_EQ(g.type, ENT_DIMENSION) << c.name;
        // The last integer is the kind. dim_codes() returns it along with the element codes, which
        // is why it is popped off below before the codes are compared.
        EXPECT_EQ(g.ints.back(), c.kind) << c.name;
        EXPECT_EQ(g.text, c.text) << c.name;
        std::vector<int> codes = dim_codes(g);
        codes.pop_back();
        // For a radius only the leading circle and the presence of an arrow are fixed; the
        // elements between are left open, and so is the angle, for which the table's -1 only fills
        // the place.
        if (c.kind == DIM_RADIUS) {
            ASSERT_FALSE(codes.empty()) << c.name;
            EXPECT_EQ(codes[0], DIM_EL_CIRCLE) << c.name;
            EXPECT_NE(std::find(codes.begin(), codes.end(), (int)DIM_EL_ARROW), codes.end()) << c.name;
        } else {
            EXPECT_EQ(codes, c.codes) << c.name;
            EXPECT_NEAR(g.reals[3], c.angle, 1e-6) << c.name;
        }
        for (size_t i = 0; i < c.elements.size(); i++)
            EXPECT_NEAR(g.reals[9 + i], c.elements[i], 1e-6) << c.name << " element real " << i;
        EXPECT_NEAR(g.reals[2], 2.5, 1e-9) << c.name << ": the height of the block's text";
    }
    // Inside a mirrored block a dimension is shown by its block's entities.
    drw_clear_model(0);
    // The three records are the line, the text and the head of M. A dimension record among them
    // would mean that the mirroring was ignored.
    std::vector<Got> got = read(dxf_of({D0, MIRROR}, {{{0, "INSERT"}, {8, "0"}, {2, "M"}, {41, "-1"}}}));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, ENT_LINE | MEMBER);
    EXPECT_EQ(got[1].type, ENT_TEXT | MEMBER);
}

}  // namespace

namespace {

// A binary DXF file: the sentinel, then each group as its code (two bytes,
// or one with 255 escaping two) and its value in the code's binary type.
struct BinaryDxf {
    // Width of a group code, 2 or 1; it is the first member so that BinaryDxf b{width} sets it and
    // leaves the sentinel to its default.
    int code_bytes;
    // The length is given because the sentinel is counted in bytes: 18 letters, CR, LF and 0x1A
    // make 21, and the NUL added after them is the 22nd.
    std::string s = std::string("AutoCAD Binary DXF\r\n\x1a", 21) + '\0';
    void code(int c)
    {
        // In the narrow form a code of 255 or more is written as 0xFF and then two bytes, low byte
        // first: 1071 is 0x042F and becomes FF 2F 04. Smaller codes take one byte and return
        // early.
        if (code_bytes == 1 && c >= 255) s += '\xff';
        if (code_bytes == 1 && c < 255) {
            s += (char)c;
            return;
        }
        s += (char)(c & 255), s += (char)((c >> 8) & 255);
    }
    void text(int c, const std::string& v) { code(c), s += v, s += '\0'; }
    void real(int c, double v)
    {
        code(c);
        // The eight bytes are copied as they lie in memory, which on the little-endian machines
        // Windows runs on is the order the file wants.
        s.append((const char*)&v, 8);
    }
    void int16(int c, int v) { code(c), s += (char)(v & 255), s += (char)((v >> 8) & 255); }
    void int32(int c, long v)
    {
        code(c);
        for (int k = 0; k < 4; k++) s += (char)((v >> (8 * k)) & 255);
    }
};

TEST_F(DxfMap, BinaryFiles)
{
    for (int width : {2, 1}) {
        drw_clear_model(0);
        // The same drawing is written with both widths. A value has no type mark in the file, so a
        // reader that takes one code for the wrong type loses its place and the entities after it
        // come out wrong.
        BinaryDxf b{width};
        b.text(0, "SECTION"), b.text(2, "ENTITIES");
        b.text(0, "LINE"), b.text(5, "1A"), b.text(8, "0"), b.int16(62, 1), b.int32(420, 0x00FF00);
        b.real(10, 1), b.real(20, 2), b.real(11, 3.5), b.real(21, -4);
        b.text(0, "LWPOLYLINE"), b.text(8, "0"), b.int32(90, 2), b.int16(70, 0), b.code(310), b.s += '\x02',
            b.s += "\x01\xff";   // a chunk of binary data is passed over
        // The bulge 1 from 0,0 to 10,0 is a half circle, so the polyline becomes an arc of centre
        // 5,0 and radius 5 from 180 to 360 degrees.
        b.real(10, 0), b.real(20, 0), b.real(42, 1), b.real(10, 10), b.real(20, 0);
        // Four bytes of a 32-bit value at the very end of the entity; if their length were
        // misjudged, the ENDSEC after them would not be found.
        b.code(1071), b.s += std::string("\x05\0\0\0", 4);
        b.text(0, "ENDSEC"), b.text(0, "EOF");
        std::vector<Got> got = read(b.s);
        ASSERT_EQ(got.size(), 2u) << width;
        EXPECT_EQ(got[0].type, ENT_LINE);
        // Exact equality is right here, because the doubles travel as bits and no unit factor
        // applies.
        EXPECT_EQ(got[0].reals, (std::vector<double>{1, 2, 3.5, -4})) << width;
        EXPECT_EQ(got[1].type, ENT_ARC);
        EXPECT_EQ(got[1].reals, (std::vector<double>{5, 0, 5, 180, 360})) << width;

        // Cut inside a value: an error that says so, not a drawing.
        std::string cut = b.s.substr(0, b.s.find("LWPOLYLINE") + 20);
        // With wide codes the file stops after three of the four bytes of the count in group 90;
        // with narrow codes it stops after code 70 and before its value. Both have to fail with a
        // text that contains "ends".
        DxfScanner scanner(cut.data(), cut.size());
        DxfMapOptions opt;
        DxfMapper mapper(opt);
        std::string error;
        EXPECT_EQ(dxf_read(&scanner, &mapper, &error), 0) << width;
        EXPECT_NE(error.find("ends"), std::string::npos) << error;
    }
}

}  // namespace

namespace {

TEST_F(DxfMap, WidePolylinesAsTheirOutlines)
{
    struct WideCase {
        const char* name;
        Pairs dxf;
        std::vector<std::vector<double>> lines;   // the points of each line stored; an arc band: its first two
    };
    // A width of 2 along the x axis gives an outline at y = 1 and y = -1 that returns to its first
    // point. Widths 0 and 4 give a triangle that opens to 2 on each side at x = 10. In the bulge
    // case the centre line has centre 5,0 and radius 5, so the band lies between radius 4 and 6;
    // it starts at 1,0 on the inner edge, and its second point is one step of pi / 32 further.
    const std::vector<WideCase> cases = {
        {"constant width", {{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {43, "2"}, {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}},
         {{0, 1, 10, 1, 10, -1, 0, -1, 0, 1}}},
        {"a narrow then a plain segment",
         {{0, "LWPOLYLINE"}, {8, "0"}, {90, "3"}, {10, "0"}, {20, "0"}, {40, "0"}, {41, "4"}, {10, "10"}, {20, "0"},
          {10, "10"}, {20, "5"}},
         {{0, 0, 10, 2, 10, -2, 0, 0}, {10, 0, 10, 5}}},
        {"an old polyline's default widths, a bulge",
         {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {40, "2"}, {41, "2"}, {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "0"},
          {42, "1"}, {0, "VERTEX"}, {8, "0"}, {10, "10"}, {20, "0"}, {0, "SEQEND"}},
         {{1, 0, 1.0 + 4 * (1 - std::cos(3.14159265358979323846 / 32)), -4 * std::sin(3.14159265358979323846 / 32)}}},
        {"no width: the centre line", {{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {43, "0"}, {10, "0"}, {20, "0"}, {10, "3"}, {20, "0"}},
         {{0, 0, 3, 0}}},
    };
    for (const WideCase& c : cases) {
        drw_clear_model(0);
        std::vector<Got> got = read(dxf_of({}, {c.dxf}));
        ASSERT_EQ(got.size(), c.lines.size()) << c.name;
        for (size_t k = 0; k < got.size(); k++) {
            EXPECT_EQ(got[k].type, ENT_LINE) << c.name;
            const std::vector<double>& w = c.lines[k];
            // The table lists only the first two points of the arc band, so a shorter wanted list
            // is compared as the start of the stored one. A list of full length must also match in
            // its size.
            bool prefix = w.size() < got[k].reals.size();   // the arc band: its start only
            if (!prefix) {
                ASSERT_EQ(got[k].reals.size(), w.size()) << c.name << " #" << k;
            }
            for (size_t i = 0; i < w.size() && i < got[k].reals.size(); i++)
                EXPECT_NEAR(got[k].reals[i], w[i], 1e-9) << c.name << " #" << k << " real " << i;
        }
    }
}

}  // namespace

namespace {

// The segments of the hatch records stored, in their order.
std::vector<std::vector<double>> hatch_segments(const std::vector<Got>& got)
{
    std::vector<std::vector<double>> out;
    for (const Got& g : got) {
        EXPECT_EQ(g.type, ENT_HATCH);
        // The first integer of a hatch record counts points, each of two reals.
        EXPECT_EQ(g.ints[0] * 2, (int)g.reals.size());
        // A segment takes four reals, two points; the segments of several records are joined into
        // one list, so the tests do not depend on how the lines are shared out among records.
        for (size_t k = 0; k + 3 < g.reals.size(); k += 4)
            out.push_back({g.reals[k], g.reals[k + 1], g.reals[k + 2], g.reals[k + 3]});
    }
    return out;
}

TEST_F(DxfMap, HatchesAsTheirLines)
{
    // A square of 10 with a square island from 4 to 6 given by its edges.
    const Pairs boundary = {{91, "2"},
                            {92, "3"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"},
                            {10, "10"}, {20, "10"}, {10, "0"}, {20, "10"}, {97, "0"},
                            {92, "16"}, {93, "4"},
                            {72, "1"}, {10, "4"}, {20, "4"}, {11, "6"}, {21, "4"},
                            {72, "1"}, {10, "6"}, {20, "4"}, {11, "6"}, {21, "6"},
                            {72, "1"}, {10, "6"}, {20, "6"}, {11, "4"}, {21, "6"},
                            {72, "1"}, {10, "4"}, {20, "6"}, {11, "4"}, {21, "4"}, {97, "0"}};
    // Puts the boundary between the fixed groups and those of the pattern. The solid case further
    // down changes entry 6 by its position, so the first groups have to keep their order.
    auto hatch = [&](Pairs pattern) {
        Pairs p = {{0, "HATCH"}, {8, "0"}, {100, "AcDbHatch"}, {10, "0"}, {20, "0"}, {2, "_USER"}, {70, "0"}, {71, "0"}};
        p.insert(p.end(), boundary.begin(), boundary.end());
        p.insert(p.end(), pattern.begin(), pattern.end());
        return p;
    };
    // Lines across the square every 2.5; the island cuts the middle one.
    std::vector<Got> got = read(dxf_of({}, {hatch({{75, "0"}, {76, "1"}, {52, "0"}, {41, "1"}, {78, "1"},
                                                  {53, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "2.5"}, {79, "0"},
                                                  {98, "0"}})}));
    // The line at y = 5 is cut at 4 and 6 by the island. The line on the lower edge is kept and
    // one on the upper edge at y = 10 is not, so two hatches that share an edge would not both
    // draw it.
    std::vector<std::vector<double>> want = {
        {0, 0, 10, 0}, {0, 2.5, 10, 2.5}, {0, 5, 4, 5}, {6, 5, 10, 5}, {0, 7.5, 10, 7.5}};
    EXPECT_EQ(hatch_segments(got), want);

    // The island's edges in another order, two of them the other way round
    // (as some writers give them): the same loop, the same lines.
    // Lines every 1 from 0.5, two of them through the island.
    const Pairs every = {{78, "1"}, {53, "0"}, {43, "0"}, {44, "0.5"}, {45, "0"}, {46, "1"}, {79, "0"}};
    drw_clear_model(0);
    std::vector<std::vector<double>> ordered = hatch_segments(read(dxf_of({}, {hatch(every)})));
    // Ten lines from 0.5 to 9.5, of which those at 4.5 and 5.5 are cut in two by the island: 8 + 4
    // = 12.
    ASSERT_EQ(ordered.size(), 12u);
    drw_clear_model(0);
    Pairs shuffled = hatch(every);
    // The four edges no longer follow each other from end to start, so the loop has to be put
    // together from points that meet.
    const Pairs island = {{72, "1"}, {10, "6"}, {20, "6"}, {11, "6"}, {21, "4"},
                          {72, "1"}, {10, "4"}, {20, "4"}, {11, "6"}, {21, "4"},
                          {72, "1"}, {10, "4"}, {20, "6"}, {11, "6"}, {21, "6"},
                          {72, "1"}, {10, "4"}, {20, "6"}, {11, "4"}, {21, "4"}};
    // Looks for the edge count that follows the island's path flag 16. The entry before is read
    // only where the code is 93, which is never the first entry, so the index cannot fall below 0.
    size_t first = 0;
    while (shuffled[first].code != 93 || shuffled[first - 1].value != "16") first++;
    // The island has as many groups as the edges it replaces, 4 times 5, so it can be copied over
    // them and the groups behind stay in place.
    std::copy(island.begin(), island.end(), shuffled.begin() + (long)first + 1);
    EXPECT_EQ(hatch_segments(read(dxf_of({}, {shuffled}))), ordered);

    // Dashes of 3 and gaps of 2 from the pattern's base.
    drw_clear_model(0);
    // The lines are 20 apart, so only the one at 2.5 meets the square. Dashes of 3 and gaps of 2
    // repeat every 5, and a third dash would start at 10, on the edge.
    got = read(dxf_of({}, {hatch({{78, "1"}, {53, "0"}, {43, "0"}, {44, "2.5"}, {45, "0"}, {46, "20"}, {79, "2"},
                                  {49, "3"}, {49, "-2"}})}));
    want = {{0, 2.5, 3, 2.5}, {5, 2.5, 8, 2.5}};
    EXPECT_EQ(hatch_segments(got), want);

    // A solid fill: close lines at 45 degrees, all inside the square.
    drw_clear_model(0);
    Pairs solid = hatch({});
    // Flag 70 set to 1 makes the fill solid; no pattern lines are given with it.
    solid[6] = {70, std::string(1, '1')};
    std::vector<std::vector<double>> lines = hatch_segments(read(dxf_of({}, {solid})));
    EXPECT_GT(lines.size(), 20u);
    for (const auto& l : lines) {
        // Equal differences in x and y mean 45 degrees, whatever the pitch the program chooses.
        EXPECT_NEAR(l[3] - l[1], l[2] - l[0], 1e-9);
        for (double v : l) EXPECT_TRUE(v >= -1e-9 && v <= 10 + 1e-9) << v;
    }
}

// A rectangle 10 wide and height high, its pattern lines of the pairs.
Pairs hatch_rect(double height, const Pairs& pattern, int solid = 0)
{
    // The text has six decimals, such as "123.000000", which also keeps the height apart from the
    // plain "10" that the solid test looks for.
    std::string h = std::to_string(height);
    // The boundary is one closed polyline without bulges. A solid hatch is called with an empty
    // pattern and carries no lines of its own.
    Pairs p = {{0, "HATCH"}, {8, "0"}, {10, "0"}, {20, "0"}, {2, solid ? "SOLID" : "_USER"},
               {70, std::to_string(solid)}, {71, "0"}, {91, "1"}, {92, "3"}, {72, "0"}, {73, "1"}, {93, "4"},
               {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}, {10, "10"}, {20, h}, {10, "0"}, {20, h}, {97, "0"},
               {75, "0"}, {76, "1"}};
    p.insert(p.end(), pattern.begin(), pattern.end());
    return p;
}

// Every line the pattern gives is kept, however many records they take.
TEST_F(DxfMap, HatchesKeepEveryLine)
{
    const Pairs every_one = {{78, "1"}, {53, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "1"}, {79, "0"}};
    // The height equals the number of lines and the pitch is 1, so the lines lie at 0 to lines - 1
    // and the one on the upper edge drops out. The counts lie close together around 128 and 256
    // and go up to 4100, so a line lost or doubled where one record ends and the next begins shows
    // up.
    for (int lines : {1, 123, 124, 125, 127, 128, 129, 255, 256, 1000, 4100}) {
        drw_clear_model(0);
        std::string report;
        std::vector<std::vector<double>> segs = hatch_segments(read(dxf_of({}, {hatch_rect(lines, every_one)}), &report));
        ASSERT_EQ(segs.size(), (size_t)lines) << lines << " lines";
        for (size_t k = 0; k < segs.size(); k++)
            EXPECT_EQ(segs[k], (std::vector<double>{0, (double)k, 10, (double)k})) << lines << " lines, #" << k;
        EXPECT_EQ(report, "") << lines;
    }
    // A solid fill of any size: lines at 45 degrees from corner to corner,
    // none missing where the area is large.
    for (double size : {10.0, 3000.0, 50000.0}) {
        // hatch_rect() makes its rectangle 10 wide whatever the height, so the two x values of
        // "10" are replaced below to get a square of the wanted size.
        drw_clear_model(0);
        Pairs solid = hatch_rect(size, {}, 1);
        for (Pair& q : solid)
            if (q.code == 10 && q.value == "10") q.value = std::to_string(size);
        std::string report;
        std::vector<std::vector<double>> segs = hatch_segments(read(dxf_of({}, {solid}), &report));
        EXPECT_EQ(report, "") << size;
        ASSERT_GT(segs.size(), 20u) << size;
        // Both corners off the diagonal are reached, and the pitch is even.
        std::vector<double> at;
        // The signed distance of a line at 45 degrees from the diagonal through the origin is (y -
        // x) / sqrt(2), so the corners off that diagonal lie at minus and plus size / sqrt(2).
        for (const auto& l : segs) {
            EXPECT_NEAR(l[3] - l[1], l[2] - l[0], 1e-6 * size);
            at.push_back((l[1] - l[0]) / std::sqrt(2.0));
        }
        std::sort(at.begin(), at.end());
        double reach_lo = at.front(), reach_hi = at.back();
        double pitch = (reach_hi - reach_lo) / (double)(at.size() - 1);
        // The outermost lines may stay short of their corners, but by less than two pitches; a
        // limit on the number of lines that left part of a large square empty would fail here.
        EXPECT_LT(size / std::sqrt(2.0) + reach_lo, 2 * pitch) << size;
        EXPECT_GT(reach_hi + 2 * pitch, size / std::sqrt(2.0)) << size;
    }
}

// The pattern lines the HATCH carries come first, also under a name the
// program has a pattern of; a dash of no length (a dot) stays as a short
// dash at its place.
TEST_F(DxfMap, HatchOwnLinesAndDots)
{
    // The folder of the built program comes from the environment, else the current one is used.
    // The shipped pattern file is copied to the user's place, over one that is there already, and
    // the test ends at once if that fails.
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    std::string shipped = std::string(bin ? bin : ".") + "\\cfg\\hatch.con";
    ASSERT_NE(CopyFileA(shipped.c_str(), con_user_path("hatch.con"), FALSE), 0) << shipped;
    // The file's own lines are level and 5 apart, unlike the program's CROSS at 45 and 135
    // degrees, so the result tells which of the two was used.
    Pairs cross = hatch_rect(10, {{78, "1"}, {53, "0"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "5"}, {79, "0"}});
    for (Pair& q : cross)
        if (q.code == 2) q.value = "CROSS";
    std::vector<std::vector<double>> segs = hatch_segments(read(dxf_of({}, {cross})));
    EXPECT_EQ(segs, (std::vector<std::vector<double>>{{0, 0, 10, 0}, {0, 5, 10, 5}}));

    // A dot, a gap of 1, a dash of 1, a gap of 1, over again.
    drw_clear_model(0);
    // One line at y = 0.5 in a strip 10 wide and 1 high, so the segments come out in the order of
    // their x.
    segs = hatch_segments(read(dxf_of({}, {hatch_rect(1, {{78, "1"}, {53, "0"}, {43, "0"}, {44, "0.5"}, {45, "0"},
                                                            {46, "5"}, {79, "4"}, {49, "0"}, {49, "-1"}, {49, "1"},
                                                            {49, "-1"}})})));
    // The period is 3: a dot at 3 j, a dash from 3 j + 1 to 3 j + 2.
    const std::vector<double> starts = {0, 1, 3, 4, 6, 7, 9};
    ASSERT_EQ(segs.size(), starts.size());
    for (size_t k = 0; k < segs.size(); k++) {
        EXPECT_NEAR(segs[k][0], starts[k], 1e-9) << k;
        EXPECT_NEAR(segs[k][1], 0.5, 1e-9) << k;
        double len = segs[k][2] - segs[k][0];
        // Even places are the dots, which must have some length but at most 0.2; odd places are
        // the dashes of 1.
        if (k % 2) EXPECT_NEAR(len, 1, 1e-9) << k;
        else EXPECT_TRUE(len > 0.01 && len <= 0.2 + 1e-9) << k << ": " << len;
    }
}

}  // namespace

namespace {

// The quick reading of numbers gives what the C library gives, to the bit,
// for the forms files hold and for the ones it hands on.
TEST(DxfNumber, AsTheLibraryReadsThem)
{
    // Besides plain numbers the list has forms a quick reader can get wrong: a sign without digits
    // after it, an exponent without digits, more digits than a double holds, the smallest double,
    // and text that is no number.
    std::vector<std::string> forms = {"0", "-0", "0.0", "1", "-1", "+2.5", ".5", "5.", "-.25", "327.014380",
                                      "44.852357", "1e5", "1E+05", "2.5e-3", "-7.125E-2", "123456789012345",
                                      "1234567890123456", "0.000000000000000000000000001", "1e22", "1e23",
                                      "9007199254740993", "  12.5  ", "1.5e299", "4.9e-324",
                                      "00012.50", "12abc", "--1", "e5", ".", "1e", "0x1A"};
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937_64 rng(115);
    for (int k = 0; k < 20000; k++) {
        char t[64];
        // A whole number of up to 53 bits is scaled by a power of two from -60 to 19, which gives
        // values far below and far above 1. They are written with six decimals, 15 digits and 17
        // digits in turn.
        double v = std::ldexp((double)(rng() >> 11), (int)(rng() % 80) - 60) * (rng() & 1 ? -1 : 1);
        std::snprintf(t, sizeof t, k % 3 == 0 ? "%.6f" : k % 3 == 1 ? "%.15g" : "%.17g", v);
        forms.push_back(t);
    }
    for (const std::string& f : forms) {
        std::string trimmed = f;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        char* end = nullptr;
        double want = std::strtod(trimmed.c_str(), &end);
        // Where strtod finds no number, dxf_number() has to return the default it was given, here
        // -99.
        if (end == trimmed.c_str()) want = -99;
        double got = dxf_number(f, -99);
        // The bytes are compared because == would take 0 and -0 as the same.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << f << ": " << got << " against " << want;
    }
}

}  // namespace

namespace {

// Damaged numbers end in a bounded drawing, not in a loop without end or
// a polyline of billions of points.
TEST_F(DxfMap, DamagedCurvesStayBounded)
{
    std::vector<Pairs> ents = {
        {{0, "ELLIPSE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "1e250"}},
        {{0, "HATCH"}, {8, "0"}, {70, "0"}, {91, "1"}, {92, "0"}, {93, "1"}, {72, "2"}, {10, "0"}, {20, "0"},
         {40, "5"}, {50, "1e250"}, {51, "-1e250"}, {73, "0"}, {78, "1"}, {53, "0"}, {43, "0"}, {44, "0"},
         {45, "0"}, {46, "1"}, {79, "0"}},
        {{0, "HATCH"}, {8, "0"}, {70, "0"}, {91, "1"}, {92, "2"}, {72, "0"}, {73, "1"}, {93, "3"}, {10, "-1e299"},
         {20, "0"}, {10, "1e299"}, {20, "0"}, {10, "0"}, {20, "1e299"}, {78, "1"}, {53, "0"}, {43, "0"}, {44, "0"},
         {45, "0"}, {46, "1e-290"}, {79, "0"}},
    };
    std::string report;
    std::vector<Got> got = read(dxf_of({}, ents), &report);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].ints[0], 65);   // the ellipse: one turn of 64 steps
    // No record may hold more reals than the store's limit, also when a curve was cut back.
    for (const Got& g : got) EXPECT_LE(g.reals.size(), (size_t)ENT_MAX_REALS);
}

}  // namespace

namespace {

// A header closed after its first variable and the rest written after the
// ENDSEC (as one older writer does): the later variables count, and a file
// cut inside them is still an error.
TEST_F(DxfMap, HeaderVariablesAfterAnEarlyEnd)
{
    // $INSUNITS stands after the first ENDSEC. Its value 5 means centimetres, so the line to 1,2
    // is stored to 10,20 in millimetres; were the variable passed over, the end would stay at 1,2.
    const std::string head = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n9\n$INSUNITS\n70\n5\n";
    std::vector<Got> got = read(head + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n2\n"
                                       "0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].reals, (std::vector<double>{0, 0, 10, 20}));   // centimetres

    // The head alone is the cut file: it ends after $INSUNITS with no ENDSEC, and the error has to
    // name the HEADER section.
    DxfScanner scanner(head.data(), head.size());
    DxfMapOptions opt;
    DxfMapper mapper(opt);
    std::string error;
    EXPECT_EQ(dxf_read(&scanner, &mapper, &error), 0);
    EXPECT_NE(error.find("HEADER"), std::string::npos) << error;
}

}  // namespace

namespace {

// A HATCH that names one of the program's patterns (or a DXF pattern of the
// same lines) without giving its lines is hatched by that pattern of
// "hatch.con", at the HATCH's scale and angle; the lines a file gives are
// its own, whatever its name.
TEST_F(DxfMap, NamedPatternsFromTheProgramsOwn)
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    std::string shipped = std::string(bin ? bin : ".") + "\\cfg\\hatch.con";
    ASSERT_NE(CopyFileA(shipped.c_str(), con_user_path("hatch.con"), FALSE), 0) << shipped;
    // A square of 10.
    // The file's own lines: one family at family degrees, every 2.5.
    auto hatch = [](const char* name, const char* scale, const char* angle, bool data, double family) {
        // Groups 45 and 46 are the step from one line to the next, given as a vector. It has
        // length 2.5 at right angles to the lines: for a family at 90 degrees it is -2.5, 0.
        double a = family * 3.14159265358979323846 / 180;
        Pairs p{{0, "HATCH"}, {8, "0"}, {10, "0"}, {20, "0"}, {2, name}, {70, "0"}, {71, "0"},
                     {91, "1"}, {92, "3"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, "0"}, {20, "0"}, {10, "10"},
                     {20, "0"}, {10, "10"}, {20, "10"}, {10, "0"}, {20, "10"}, {97, "0"},
                     {75, "0"}, {76, "1"}, {52, angle}, {41, scale}, {78, "1"},
                     {53, std::to_string(family)}, {43, "0"}, {44, "0"}, {45, std::to_string(-2.5 * std::sin(a))},
                     {46, std::to_string(2.5 * std::cos(a))}, {79, "0"}, {98, "0"}};
        // The last eight pairs are the seven of the pattern line, from 78 to 79, and the closing
        // 98. The seven are taken out and a count of 0 is added, so the file names a pattern
        // without giving it.
        if (!data) p.erase(p.end() - 8, p.end() - 1), p.push_back({78, "0"});
        return p;
    };
    // The direction (degrees, 0..180) and the spacing of a hatch's lines.
    auto lines_of = [](const std::vector<std::vector<double>>& segs, std::vector<double>* angles) {
        angles->clear();
        // Collects the different directions. A segment may run either way, so an angle of -45 is
        // counted as 135, and one next to 180 as 0.
        for (const auto& s : segs) {
            double a = std::atan2(s[3] - s[1], s[2] - s[0]) * 180 / 3.14159265358979323846;
            if (a < -1e-9) a += 180;
            if (std::fabs(a - 180) < 1e-6) a = 0;
            if (std::find_if(angles->begin(), angles->end(), [&](double b) { return std::fabs(a - b) < 1e-6; }) ==
                angles->end())
                angles->push_back(a);
        }
        std::sort(angles->begin(), angles->end());
    };
    // Lines the file gives are already scaled and turned: "ansi31" at scale 2 and angle 45 still
    // has its spacing of 2.5 at 90 degrees, and applying the HATCH's values again would give 5.
    // Without lines in the file the program's pattern is scaled instead, 3.175 to 6.35 for ANSI31
    // and 1 to 2 for CROSS.
    const struct {
        const char* name;
        const char* scale;
        const char* angle;
        std::vector<double> angles;
        double spacing;   // of the lines at the first angle, across them
        bool data;        // the file gives its pattern's lines
        double family;    // their angle
    } cases[] = {
        {"ANSI31", "1", "0", {45}, 2.5, true, 45},     // spaced and turned as the file's own lines
        {"ansi31", "2", "45", {90}, 2.5, true, 90},
        {"ANSI31", "2", "0", {45}, 6.35, false, 0},    // none in the file: 3.175 at scale 1
        {"ANSI37", "1", "0", {45, 135}, 3.175, false, 45},
        {"ANSI37", "1", "0", {45}, 2.5, true, 45},      // the file's own lines come first
        {"CROSS", "2", "0", {45, 135}, 2, false, 0},   // the program's names: the HATCH's scale
        {"CROSS", "2", "0", {0}, 2.5, true, 0},
        {"GRID", "2.5", "0", {0, 90}, 2.5, false, 0},
        {"NET", "1", "30", {30, 120}, 3.175, false, 30},
        {"NET", "1", "30", {30}, 2.5, true, 30},
        {"ANSI38", "1", "0", {45}, 2.5, true, 45},     // no program pattern: the file's lines
    };
    for (const auto& c : cases) {
        drw_clear_model(0);
        // hatch_rect() is not used here, because the pattern's name, scale and angle have to vary
        // along with its lines.
        std::vector<std::vector<double>> segs = hatch_segments(read(dxf_of({}, {hatch(c.name, c.scale, c.angle, c.data, c.family)})));
        ASSERT_FALSE(segs.empty()) << c.name;
        std::vector<double> angles;
        lines_of(segs, &angles);
        ASSERT_EQ(angles.size(), c.angles.size()) << c.name;
        for (size_t k = 0; k < angles.size(); k++) EXPECT_NEAR(angles[k], c.angles[k], 1e-6) << c.name;
        // Across the lines at the first angle: the distances between them.
        double a = c.angles[0] * 3.14159265358979323846 / 180, nx = -std::sin(a), ny = std::cos(a);
        std::vector<double> at;
        for (const auto& s : segs) {
            double d = std::atan2(s[3] - s[1], s[2] - s[0]) - a;
            // The sine is near zero for both directions along the same line, so only the lines
            // crossing at the pattern's other angle are left out.
            if (std::fabs(std::sin(d)) > 1e-6) continue;
            // The projection on the normal is one number for a whole line, so after sorting and
            // dropping equal values the neighbours are one spacing apart.
            at.push_back(s[0] * nx + s[1] * ny);
        }
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end(), [](double p, double q) { return std::fabs(p - q) < 1e-6; }), at.end());
        // With a single line there would be no spacing to check and the loop below would pass
        // without testing anything.
        ASSERT_GE(at.size(), 2u) << c.name;
        for (size_t k = 1; k < at.size(); k++) EXPECT_NEAR(at[k] - at[k - 1], c.spacing, 1e-6) << c.name;
    }
}

}  // namespace

namespace {

std::string pairs_text(const Pairs& pairs)
{
    std::string s;
    for (const Pair& p : pairs) s += std::to_string(p.code) + "\n" + p.value + "\n";
    return s;
}

// A file of header variables and tables before its blocks and entities.
std::string dxf_with(const Pairs& head, const std::vector<Pairs>& blocks, const std::vector<Pairs>& ents)
{
    return pairs_text(head) + dxf_of(blocks, ents);
}

// Looser than a full comparison: empty integers or text in want are not checked, and the wanted
// reals are only the first ones of the record. An ASSERT leaves just this function, so a test with
// several cases goes on to the next one.
void expect_records(const std::vector<Got>& got, const std::vector<Got>& want, const char* name)
{
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t k = 0; k < want.size(); k++) {
        EXPECT_EQ(got[k].type, want[k].type) << name << " #" << k;
        if (!want[k].ints.empty()) EXPECT_EQ(got[k].ints, want[k].ints) << name << " #" << k;
        if (!want[k].text.empty()) EXPECT_EQ(got[k].text, want[k].text) << name << " #" << k;
        ASSERT_GE(got[k].reals.size(), want[k].reals.size()) << name << " #" << k;
        for (size_t i = 0; i < want[k].reals.size(); i++)
            EXPECT_NEAR(got[k].reals[i], want[k].reals[i], 1e-6) << name << " #" << k << " real " << i;
    }
}

// Extents of 10 by 5. The margin is a twentieth of the longer side, 0.5, so a level XLINE runs
// from -0.5 to 10.5 and an upright RAY ends at 5.5.
const Pairs EXTENTS = {{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "0"}, {20, "0"}, {30, "0"},
                       {9, "$EXTMAX"}, {10, "10"}, {20, "5"}, {30, "0"}, {0, "ENDSEC"}};

// The kinds that draw through other kinds: each gives the lines, texts and
// blocks of its picture.
TEST_F(DxfMap, KindsDrawnThroughTheirParts)
{
    // Group 330 gives the block the handle 1F; the MULTILEADER of a block names it by that handle
    // in group 341, not by its name.
    const Pairs mark = {{0, "BLOCK"}, {2, "MARK"}, {330, "1F"}, {10, "0"}, {20, "0"},
                        {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {0, "ENDBLK"}};
    const Pairs table = {{0, "BLOCK"}, {2, "*T3"}, {70, "1"}, {10, "0"}, {20, "0"},
                         {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {0, "ENDBLK"}};
    // The unit vector from the arrow's tip at 0,0 towards the landing is minus this one. With an
    // arrow size of 1 the base of the arrowhead lies one unit back from the tip and reaches 1/6 to
    // each side.
    const double d = std::hypot(18.0, 10.0), ux = -18 / d, uy = -10 / d;
    // Without extents in the file the other line gives 0,0 to 20,10; the margin is then 1, and the
    // XLINE at 45 degrees leaves that frame at -1,-1 and 11,11. The WIPEOUT's clip from -0.5 to
    // 0.5 covers its whole frame, which starts at 1,2 and is 4 by 3. The leader reaches its
    // landing at 18,10 and goes on by the dogleg of 2 to 20,10; its text hangs from 20,10, so with
    // height 2.5 the base is at 7.5.
    const struct {
        const char* name;
        Pairs head;
        std::vector<Pairs> ents;
        // For the HELIX only the first two of 65 points are listed: a straight spline of length 10
        // in 64 steps, so the second point is at 10 / 64.
        std::vector<Got> want;
    } cases[] = {
        {"MLINE: each element along the miters, offset by its first parameter",
         {},
         {{{0, "MLINE"}, {8, "0"}, {2, "STANDARD"}, {40, "1"}, {70, "0"}, {71, "0"}, {72, "2"}, {73, "2"},
           {10, "0"}, {20, "0"}, {30, "0"},
           {11, "0"}, {21, "0"}, {31, "0"}, {12, "1"}, {22, "0"}, {32, "0"}, {13, "0"}, {23, "1"}, {33, "0"},
           {74, "2"}, {41, "0.5"}, {41, "0"}, {75, "0"}, {74, "2"}, {41, "-0.5"}, {41, "0"}, {75, "0"},
           {11, "10"}, {21, "0"}, {31, "0"}, {12, "1"}, {22, "0"}, {32, "0"}, {13, "0"}, {23, "1"}, {33, "0"},
           {74, "1"}, {41, "0.5"}, {75, "0"}, {74, "1"}, {41, "-0.5"}, {75, "0"}}},
         {{ENT_LINE, {2, 0}, "", {0, 0.5, 10, 0.5}}, {ENT_LINE, {2, 0}, "", {0, -0.5, 10, -0.5}}}},
        {"XLINE and RAY across the file's extents and a margin of a twentieth",
         EXTENTS,
         {{{0, "XLINE"}, {8, "0"}, {10, "2"}, {20, "1"}, {11, "1"}, {21, "0"}},
          {{0, "RAY"}, {8, "0"}, {10, "2"}, {20, "1"}, {11, "0"}, {21, "1"}},
          {{0, "RAY"}, {8, "0"}, {10, "10"}, {20, "1"}, {11, "1"}, {21, "0"}}},
         {{ENT_LINE, {2, 0}, "", {-0.5, 1, 10.5, 1}}, {ENT_LINE, {2, 0}, "", {2, 1, 2, 5.5}},
          {ENT_LINE, {2, 0}, "", {10, 1, 10.5, 1}}}},
        {"XLINE without extents in the file: across those of the rest, stored last",
         {},
         {{{0, "XLINE"}, {8, "0"}, {10, "5"}, {20, "5"}, {11, "1"}, {21, "1"}},
          {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "20"}, {21, "10"}}},
         {{ENT_LINE, {2, 0}, "", {0, 0, 20, 10}}, {ENT_LINE, {2, 0}, "", {-1, -1, 11, 11}}}},
        {"WIPEOUT: its clip rectangle in the frame of its vectors",
         {},
         {{{0, "WIPEOUT"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "4"}, {21, "0"}, {12, "0"}, {22, "3"},
           {13, "1"}, {23, "1"}, {71, "1"}, {91, "2"}, {14, "-0.5"}, {24, "-0.5"}, {14, "0.5"}, {24, "0.5"}}},
         {{ENT_LINE, {5, 2}, "", {1, 5, 5, 5, 5, 2, 1, 2, 1, 5}}}},
        {"HELIX: its spline, whatever its own groups after it",
         {},
         {{{0, "HELIX"}, {8, "0"}, {100, "AcDbSpline"}, {70, "0"}, {71, "1"}, {72, "4"}, {73, "2"},
           {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"},
           {100, "AcDbHelix"}, {10, "5"}, {20, "5"}, {40, "3"}, {41, "2"}, {42, "1"}}},
         {{ENT_LINE, {65, 2}, "", {0, 0, 10.0 / 64, 0}}}},
        {"ACAD_TABLE: its anonymous block at its insertion point",
         {},
         {{{0, "ACAD_TABLE"}, {8, "0"}, {100, "AcDbBlockReference"}, {2, "*T3"}, {10, "5"}, {20, "5"},
           {100, "AcDbTable"}, {11, "1"}, {21, "0"}}},
         {{ENT_LINE, {2, 0}, "", {5, 5, 6, 5}}}},
        {"MULTILEADER of an MTEXT: leader to the landing and its dogleg, the arrowhead, the text",
         {},
         {{{0, "MULTILEADER"}, {8, "0"}, {300, "CONTEXT_DATA{"}, {40, "1"}, {10, "18"}, {20, "10"}, {41, "2.5"},
           {140, "1"}, {145, "0.5"}, {290, "1"}, {304, "Note"}, {12, "20"}, {22, "10"}, {13, "1"}, {23, "0"},
           {171, "1"}, {296, "0"}, {302, "LEADER{"}, {290, "1"}, {291, "1"}, {10, "18"}, {20, "10"}, {11, "1"},
           {21, "0"}, {40, "2"}, {304, "LEADER_LINE{"}, {10, "0"}, {20, "0"}, {305, "}"}, {303, "}"},
           {301, "}"}, {170, "1"}, {291, "1"}}},
         {{ENT_LINE, {3, 2}, "", {0, 0, 18, 10, 20, 10}},
          {ENT_LINE, {4, 2}, "", {0, 0, -ux - uy / 6, -uy + ux / 6, -ux + uy / 6, -uy - ux / 6, 0, 0}},
          {ENT_TEXT, {}, "Note|", {20, 7.5, 2.5, 0}}}},
        {"MULTILEADER of a block: the block by its record's handle, placed and scaled",
         {},
         {{{0, "MULTILEADER"}, {8, "0"}, {300, "CONTEXT_DATA{"}, {40, "1"}, {140, "0"}, {290, "0"}, {296, "1"},
           {341, "1F"}, {15, "30"}, {25, "40"}, {16, "2"}, {26, "2"}, {46, "0"}, {301, "}"}, {170, "1"}}},
         {{ENT_LINE | MEMBER, {2, 0}, "", {30, 40, 32, 40}}, {ENT_BLOCK, {1, 1, 0, 0, 0, 0, 0, 0}, "MARK|", {30, 40, 0, 1}}}},
    };
    for (const auto& c : cases) {
        drw_clear_model(0);
        std::string report;
        std::vector<Got> got = read(dxf_with(c.head, {mark, table}, c.ents), &report);
        expect_records(got, c.want, c.name);
        // An empty report shows that the kind was taken as converted, and not both drawn and
        // counted as lost.
        EXPECT_EQ(report, "") << c.name;
    }
}

// An array INSERT (MINSERT) has its attributes at every copy.
TEST_F(DxfMap, ArrayCopiesKeepTheirAttributes)
{
    // The ATTRIB is given once, for the first copy at 100,50; the second copy stands 20 further
    // along x.
    std::vector<Got> got = read(dxf_of({PIN}, {{{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "PIN"}, {10, "100"}, {20, "50"},
                                                {70, "2"}, {44, "20"},
                                                {0, "ATTRIB"}, {8, "0"}, {10, "100"}, {20, "52"}, {40, "2"}, {1, "P-7"},
                                                {2, "PART"}, {70, "0"}, {0, "SEQEND"}}}));
    std::vector<Got> want;
    // Each copy has a complete run of its own: the circle one unit right of the insertion point,
    // the attribute 2 above it, and then the head, which counts two records and one attribute.
    for (double x : {100.0, 120.0}) {
        want.push_back({ENT_ARC | MEMBER, {}, "", {x + 1, 50, 0.5, 0, 360}});
        want.push_back({ENT_ATTRIBUTE | MEMBER, {3, 1, 9, 1, 1, 2, 0, -1}, "P-7|PART|", {x, 52, 2, 0, 0, 1, 5.0 / 3, x, 52}});
        want.push_back({ENT_BLOCK, {1, 2, 1, 0, 0, 0, 0, 0}, "PIN|", {x, 50, 0, 1}});
    }
    expect_records(got, want, "two copies");
}

// Layers whose names share a start longer than a level name stay apart;
// names that fit stay as they are.
TEST_F(DxfMap, LongLayerNamesStayApart)
{
    // Sixteen names that differ only in their last two digits, one name that fits, and two long
    // ones that differ only in their last letter, so cutting the names at the end would make them
    // equal.
    std::vector<Pairs> ents;
    std::vector<std::string> layers;
    for (int k = 0; k < 16; k++) layers.push_back("SITE-PLAN-2023-REV-B$0$A-WALL-" + std::to_string(10 + k));
    layers.push_back("A-DOOR");
    layers.push_back("A-DOOR-AND-WINDOW-FRAMES");
    layers.push_back("A-DOOR-AND-WINDOW-FRAMEX");
    for (const std::string& l : layers) ents.push_back({{0, "POINT"}, {8, l}, {10, "0"}, {20, "0"}});
    std::vector<Got> got = read(dxf_of({}, ents));
    ASSERT_EQ(got.size(), layers.size());
    std::set<std::string> names;
    std::set<int> levels;
    for (size_t k = 0; k < layers.size(); k++) {
        // The records come back in the order of the layers list, so the k-th node from the oldest
        // belongs to layer k. The node is needed because Got does not hold the level.
        EntityNode* n = ent_list_tail;
        for (size_t q = 0; q < k; q++) n = n->newer;
        char name[LEV_NAME_SIZE] = {};
        int found = 0;
        lev_name_by_number(&found, name, n->level);
        ASSERT_EQ(found, 1) << layers[k];
        EXPECT_LE(std::strlen(name), (size_t)LEV_NAME_SIZE - 1) << layers[k];
        names.insert(name);
        levels.insert(n->level);
        // LEV_NAME_SIZE includes the closing NUL, so a name of LEV_NAME_SIZE - 1 characters still
        // fits unchanged. A longer one must keep its last two characters, by which a reader tells
        // these layers apart.
        if (layers[k].size() < LEV_NAME_SIZE) EXPECT_EQ(std::string(name), layers[k]);
        else EXPECT_EQ(std::string(name).substr(std::strlen(name) - 2), layers[k].substr(layers[k].size() - 2)) << name;
    }
    // Both sets must be as large as the list: two layers with one name, or two names on one level,
    // would make one of them smaller.
    EXPECT_EQ(names.size(), layers.size());
    EXPECT_EQ(levels.size(), layers.size());
}

// TEXT by its alignment: the base point from the second point, ALIGNED and
// FIT filling the stretch between their points.
TEST_F(DxfMap, TextsByTheirAlignment)
{
    // The width is asked of the program's own font at height 2, so the wanted places follow the
    // font and no widths are written into the table.
    const double w = scr_text_width("ABC", 2, 1, 1);
    ASSERT_GT(w, 0);
    // Centring moves the base back by half the width and "middle" also lowers it by half the
    // height, 20 - 1 = 19; "top" lowers it by the full height to 18. At 90 degrees the shift goes
    // along the text, so it appears in y. For the last two cases the points 10,20 and 40,60 are 50
    // apart at 53.13 degrees: ALIGNED changes the height to 2 * 50 / w, and FIT keeps it and sets
    // the width factor to 50 / w.
    const struct {
        const char* name;
        Pairs groups;
        double x, y, height, angle, width;
    } cases[] = {
        {"left: group 10, group 11 not used", {{72, "0"}, {73, "0"}, {11, "50"}, {21, "20"}}, 10, 20, 2, 0, 1},
        {"center", {{72, "1"}, {11, "50"}, {21, "20"}}, 50 - w / 2, 20, 2, 0, 1},
        {"right", {{72, "2"}, {11, "50"}, {21, "20"}}, 50 - w, 20, 2, 0, 1},
        {"middle", {{72, "4"}, {11, "50"}, {21, "20"}}, 50 - w / 2, 19, 2, 0, 1},
        {"top left", {{72, "0"}, {73, "3"}, {11, "50"}, {21, "20"}}, 50, 18, 2, 0, 1},
        {"middle center", {{72, "1"}, {73, "2"}, {11, "50"}, {21, "20"}}, 50 - w / 2, 19, 2, 0, 1},
        {"center turned 90 degrees", {{50, "90"}, {72, "1"}, {11, "0"}, {21, "0"}}, 0, -w / 2, 2, 90, 1},
        {"right with a width factor", {{41, "2"}, {72, "2"}, {11, "50"}, {21, "20"}}, 50 - 2 * w, 20, 2, 0, 2},
        {"aligned: scaled to the stretch", {{72, "3"}, {11, "40"}, {21, "60"}}, 10, 20, 2 * 50 / w, 53.130102354, 1},
        {"fit: widened to the stretch", {{72, "5"}, {11, "40"}, {21, "60"}}, 10, 20, 2, 53.130102354, 50 / w},
    };
    for (const auto& c : cases) {
        drw_clear_model(0);
        // The first point is the same in each case; the groups added after it decide whether it is
        // used.
        Pairs t = {{0, "TEXT"}, {8, "0"}, {10, "10"}, {20, "20"}, {40, "2"}, {1, "ABC"}};
        t.insert(t.end(), c.groups.begin(), c.groups.end());
        std::vector<Got> got = read(dxf_of({}, {t}));
        expect_records(got, {{ENT_TEXT, {}, "ABC|", {c.x, c.y, c.height, c.angle, 0, c.width}}}, c.name);
    }
}

// The nearest of the program's line types to an LTYPE pattern.
TEST(DxfLineTypes, ByTheirPatterns)
{
    // A positive element is a dash, a negative one a gap and 0 a dot. The name matters only where
    // the pattern cannot tell: DASHED2 and the second HIDDEN have the same elements, 0.25 and
    // -0.125, and give 4 and 5. A prefix that ends in "|" or "$0$" must not hide the name behind
    // it.
    const struct {
        const char* name;
        std::vector<double> elements;
        int type;
    } cases[] = {
        {"CONTINUOUS", {}, 1},
        {"HIDDEN", {}, 1},   // a pattern of no dashes: continuous, whatever its name
        {"DOT", {0, -0.25}, 2},
        {"ACAD_ISO07W100", {0, -3}, 2},
        {"CENTER", {1.25, -0.25, 0.25, -0.25}, 3},
        {"X|CENTER2", {0.75, -0.125, 0.125, -0.125}, 3},
        {"ACAD_ISO08W100", {24, -3, 6, -3}, 3},
        {"DASHED", {0.5, -0.25}, 4},
        {"DASHED2", {0.25, -0.125}, 4},
        {"ACAD_ISO02W100", {12, -3}, 4},
        {"1mm DASH", {1, -1}, 4},
        {"HIDDEN", {0.25, -0.125}, 5},
        {"REF$0$HIDDEN2", {0.125, -0.0625}, 5},
        {"PHANTOM", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}, 6},
        {"DIVIDE", {0.5, -0.25, 0, -0.25, 0, -0.25}, 6},
        {"DASHDOT", {0.5, -0.25, 0, -0.25}, 7},
        {"ACAD_ISO10W100", {12, -3, 0, -3}, 7},
        {"BORDER", {0.5, -0.25, 0.5, -0.25, 0, -0.25}, 7},
        {"DASHED", {0, -1}, 2},   // the pattern, not the name
    };
    for (const auto& c : cases) EXPECT_EQ(dxf_line_type_of_pattern(c.elements, c.name), c.type) << c.name;
}

// The file's LTYPE patterns give the line types of its layers and
// entities; a name without an LTYPE entry goes by the name.
TEST_F(DxfMap, LineTypesFromTheFilesPatterns)
{
    // The file's DASHED is in truth a row of dots, to show that the pattern wins over the name.
    // Layer AXES takes its line type from an entry whose name has a prefix.
    const Pairs tables = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"},
                          {0, "LTYPE"}, {2, "DASHED"}, {73, "2"}, {40, "1"}, {49, "0"}, {49, "-1"},
                          {0, "LTYPE"}, {2, "XREF|CENTER2"}, {73, "4"}, {40, "1.125"}, {49, "0.75"}, {49, "-0.125"},
                          {49, "0.125"}, {49, "-0.125"},
                          {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "AXES"}, {62, "1"},
                          {6, "XREF|CENTER2"}, {0, "ENDTAB"}, {0, "ENDSEC"}};
    // Without a line type group the line has to take that of its layer.
    auto line = [](const char* layer, const char* ltype) {
        Pairs p = {{0, "LINE"}, {8, layer}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}};
        if (ltype) p.push_back({6, ltype});
        return p;
    };
    // The lines give 3 through the layer, 2 by the pattern of DASHED, 5 by the name alone since
    // HIDDEN has no entry, and 2 again because "Dashed" finds the entry in other letter case. The
    // types are read from the nodes, as Got does not hold them.
    read(dxf_with(tables, {}, {line("AXES", nullptr), line("0", "DASHED"), line("0", "HIDDEN"), line("0", "Dashed")}));
    std::vector<int> types;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) types.push_back(n->line_type);
    EXPECT_EQ(types, (std::vector<int>{3, 2, 5, 2}));
}

// MTEXT in caret notation and its other codes, as plain lines.
TEST(DxfMtext, CaretsDecoded)
{
    const struct {
        const char* value;
        std::vector<std::string> lines;
    } cases[] = {
        {"A^JB", {"A", "B"}},
        {"A^IB", {"A B"}},
        {"x^ y", {"x^y"}},
        {"A^MB^@C", {"ABC"}},
        {"\\S1^2;", {"1/2"}},
        {"{\\fArial;^JNote}", {"", "Note"}},
        {"a\\\\^Jb", {"a\\", "b"}},
        {"%%000A\tB%%009", {"A B "}},   // no NUL, no control characters in a line
    };
    for (const auto& c : cases) EXPECT_EQ(dxf_mtext_plain(c.value), c.lines) << c.value;
}

// What the drawing cannot take is counted in the report: a LINE shorter
// than its point tolerance (in a block it stays), points out of its range.
TEST_F(DxfMap, ShortLinesCounted)
{
    // The same line of 0.0005 that is too short on its own, here as the member of a block.
    const Pairs dot = {{0, "BLOCK"}, {2, "DOT"}, {10, "0"}, {20, "0"},
                       {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "0.0005"}, {21, "0"}, {0, "ENDBLK"}};
    std::string report;
    // Two short lines, one insert of the block, three entities beyond the drawing's range and a
    // text of blanks. Only the insert leaves records, its line and its head.
    std::vector<Got> got = read(dxf_of({dot}, {{{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "0.0005"}, {21, "0"}},
                                               {{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "0"}, {11, "1"}, {21, "0.0002"}},
                                               {{0, "INSERT"}, {8, "0"}, {2, "DOT"}, {10, "5"}, {20, "5"}},
                                               {{0, "POINT"}, {8, "0"}, {10, "2e10"}, {20, "0"}},
                                               {{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "3e10"}, {40, "1"}},
                                               {{0, "TEXT"}, {8, "0"}, {10, "-2e10"}, {20, "0"}, {40, "1"}, {1, "far"}},
                                               {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "  "}}}),
                                &report);
    // Were the short line dropped inside the block too, the run would have no member and this
    // count would differ.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, ENT_LINE | MEMBER);
    // Out of the drawing's range the store takes nothing either; a blank
    // text is nothing lost.
    EXPECT_EQ(report, "1 CIRCLE out of the drawing's range or of no length not converted\n"
                      "2 LINE shorter than the drawing's point tolerance not converted\n"
                      "1 POINT out of the drawing's range not converted\n"
                      "1 TEXT out of the drawing's range not converted\n");
}

}  // namespace

namespace {

// A text without a height of its own takes its style's, else the drawing's
// text size, else 2.5 mm.
TEST_F(DxfMap, TextsWithoutHeight)
{
    // A height of 0 in a style means that the style fixes none, so Standard sends the search on to
    // the text size.
    const Pairs styles = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "STYLE"},
                          {0, "STYLE"}, {2, "Fixed"}, {40, "3"}, {0, "STYLE"}, {2, "Standard"}, {40, "0"},
                          {0, "ENDTAB"}, {0, "ENDSEC"}};
    const Pairs size = {{0, "SECTION"}, {2, "HEADER"}, {9, "$TEXTSIZE"}, {40, "1.8"}, {0, "ENDSEC"}};
    // The texts name the style as "FIXED" where the table has "Fixed", so the first case also
    // needs the search to ignore letter case; otherwise the height would fall to 2.5.
    const struct {
        const char* name;
        Pairs head;
        Pairs text;
        double height;
    } cases[] = {
        {"TEXT of a style of fixed height", styles, {{0, "TEXT"}, {8, "0"}, {7, "FIXED"}, {1, "a"}}, 3},
        {"MTEXT of height 0, style without one: the text size", size,
         {{0, "MTEXT"}, {8, "0"}, {7, "Standard"}, {40, "0"}, {71, "7"}, {1, "a"}}, 1.8},
        {"TEXT without a height nor a text size", {}, {{0, "TEXT"}, {8, "0"}, {1, "a"}}, 2.5},
        {"its own height first", styles, {{0, "TEXT"}, {8, "0"}, {7, "FIXED"}, {40, "5"}, {1, "a"}}, 5},
    };
    for (const auto& c : cases) {
        drw_clear_model(0);
        std::string report;
        std::vector<Got> got = read(dxf_with(c.head, {}, {c.text}), &report);
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].type, ENT_TEXT) << c.name;
        EXPECT_NEAR(got[0].reals[2], c.height, 1e-9) << c.name;
        EXPECT_EQ(report, "") << c.name;
    }
}

}  // namespace

namespace {

// Damaged or cut parts of the kinds drawn through others end in a bounded
// drawing and a count, never in a crash or a loop without end.
TEST_F(DxfMap, DamagedPartsStayBounded)
{
    // Counts far beyond the groups that follow, parts without an end, groups out of their order,
    // numbers that are infinite or none, directions of no length, a handle and a block name that
    // lead nowhere, and a FIT text between two equal points, which has no stretch to fill.
    const std::vector<Pairs> ents = {
        {{0, "MLINE"}, {8, "0"}, {72, "1000000000"}, {73, "64"}, {11, "0"}, {21, "0"}, {74, "999999"}, {41, "1"}},
        {{0, "MLINE"}, {8, "0"}, {72, "2"}},
        {{0, "MULTILEADER"}, {8, "0"}, {302, "LEADER{"}, {304, "LEADER_LINE{"}, {10, "1e308"}, {20, "-1e308"},
         {10, "nan"}, {305, "}"}, {303, "}"}, {301, "}"}, {300, "CONTEXT_DATA{"}, {290, "1"}, {41, "-1"}},
        {{0, "MULTILEADER"}, {8, "0"}, {300, "CONTEXT_DATA{"}, {296, "1"}, {341, "FFFF"}},
        {{0, "WIPEOUT"}, {8, "0"}, {13, "0"}, {23, "0"}, {14, "1e300"}},
        {{0, "XLINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "0"}},
        {{0, "RAY"}, {8, "0"}, {10, "1e300"}, {20, "0"}, {11, "1e-300"}, {21, "1"}},
        {{0, "HELIX"}, {8, "0"}, {71, "3"}, {100, "AcDbHelix"}},
        {{0, "ACAD_TABLE"}, {8, "0"}, {2, "*T99"}},
        {{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {72, "5"}, {11, "0"}, {21, "0"}, {1, "x"}},
    };
    std::string report;
    // read() still expects success: a damaged entity costs only itself, while a damaged file
    // structure would fail the read.
    std::vector<Got> got = read(dxf_of({}, ents), &report);
    for (const Got& g : got) {
        EXPECT_LE(g.reals.size(), (size_t)ENT_MAX_REALS);
        // A value that is not finite would spoil later work such as the drawing's extents, so none
        // may reach the store.
        for (double v : g.reals) EXPECT_TRUE(std::isfinite(v));
    }
    // Only the kinds that certainly give nothing in one of their cases are looked for; the report
    // may name others as well.
    for (const char* kind : {"MLINE", "MULTILEADER", "XLINE", "HELIX", "ACAD_TABLE"})
        EXPECT_NE(report.find(kind), std::string::npos) << kind << " counted: " << report;
}

}  // namespace

namespace {

// The largest distance of a point of the curve from the polyline through
// the vertices, and whether the curve passes through each vertex.
double off_the_polyline(const std::vector<double>& curve, const std::vector<double>& vertices, bool* through)
{
    *through = true;
    // A vertex counts as met when some point of the curve coincides with it, so the curve's steps
    // have to include the vertices themselves, not just pass near them.
    for (size_t v = 0; v + 1 < vertices.size(); v += 2) {
        bool met = false;
        for (size_t i = 0; i + 1 < curve.size(); i += 2)
            met = met || std::hypot(curve[i] - vertices[v], curve[i + 1] - vertices[v + 1]) < 1e-9;
        *through = *through && met;
    }
    double most = 0;
    for (size_t i = 0; i + 1 < curve.size(); i += 2) {
        double nearest = 1e300;
        for (size_t v = 0; v + 3 < vertices.size(); v += 2) {
            double ax = vertices[v], ay = vertices[v + 1], dx = vertices[v + 2] - ax, dy = vertices[v + 3] - ay;
            // The clamp keeps the foot of the perpendicular on the segment; without it a point
            // beyond an end would be measured against the endless line. Two equal vertices in a
            // row would divide by zero, so the caller gives distinct ones.
            double t = std::clamp(((curve[i] - ax) * dx + (curve[i + 1] - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            nearest = std::min(nearest, std::hypot(curve[i] - ax - t * dx, curve[i + 1] - ay - t * dy));
        }
        // For each point the nearest segment counts, and over the points the largest of these
        // distances.
        most = std::max(most, nearest);
    }
    return most;
}

// A spline leader of a MULTILEADER and a SPLINE given by its fit points
// alone are curves through their points, not the polyline between them;
// the straight leader stays its polyline.
TEST_F(DxfMap, CurvesThroughTheirPoints)
{
    // Arrow size, text, block and dogleg are all switched off, so the leader's line is the only
    // record. Its vertices are 0,0 and 10,10, and the landing at 20,0 is the third point; type 1
    // is straight and 2 a spline.
    auto leader = [](const char* type) {
        return Pairs{{0, "MULTILEADER"}, {8, "0"}, {300, "CONTEXT_DATA{"}, {140, "0"}, {290, "0"}, {296, "0"},
                     {302, "LEADER{"}, {290, "1"}, {291, "0"}, {10, "20"}, {20, "0"}, {304, "LEADER_LINE{"},
                     {10, "0"}, {20, "0"}, {10, "10"}, {20, "10"}, {305, "}"}, {303, "}"}, {301, "}"},
                     {170, type}, {291, "0"}};
    };
    // The three points are the same for the leaders and the SPLINE, so one list serves the cases.
    const std::vector<double> vertices = {0, 0, 10, 10, 20, 0};
    const struct {
        const char* name;
        Pairs ent;
        bool curve;
    } cases[] = {
        {"a spline leader: the curve through its vertices and the landing", leader("2"), true},
        {"a straight leader: its polyline", leader("1"), false},
        {"a SPLINE of fit points only", {{0, "SPLINE"}, {8, "0"}, {70, "8"}, {71, "3"}, {74, "3"}, {11, "0"},
                                         {21, "0"}, {11, "10"}, {21, "10"}, {11, "20"}, {21, "0"}}, true},
    };
    for (const auto& c : cases) {
        drw_clear_model(0);
        std::string report;
        std::vector<Got> got = read(dxf_of({}, {c.ent}), &report);
        EXPECT_EQ(report, "") << c.name;
        ASSERT_EQ(got.size(), 1u) << c.name;
        ASSERT_EQ(got[0].type, ENT_LINE) << c.name;
        bool through = false;
        double off = off_the_polyline(got[0].reals, vertices, &through);
        // Passing through the points rules out a curve that takes them as control points, which
        // would miss the middle one.
        EXPECT_TRUE(through) << c.name;
        EXPECT_EQ(got[0].reals[0], 0) << c.name;
        EXPECT_EQ(got[0].reals[got[0].reals.size() - 2], 20) << c.name;
        if (c.curve) {
            // More than 20 points tell a stepped curve from the bare vertices; the bounds on the
            // distance ask for a visible bow without a wild one.
            EXPECT_GT(got[0].reals.size(), 40u) << c.name;
            EXPECT_GT(off, 0.5) << c.name;   // bowed out beyond its chords
            EXPECT_LT(off, 3) << c.name;
        } else {
            EXPECT_EQ(got[0].reals, vertices) << c.name;
        }
    }
}

// The attributes of each copy of an array INSERT stand where the copy's
// geometry puts them: seen from below (extrusion -Z) the copies and their
// attributes run mirrored; a negative scale mirrors the block about its
// insertion point while the copies step as they are.
TEST_F(DxfMap, MirroredCopiesKeepTheirAttributes)
{
    // The insert's own groups have to stand before the first ATTRIB, and those of the attribute
    // after its start, since a group belongs to the entity opened last.
    auto insert = [](const Pairs& own, const Pairs& attrib_own) {
        Pairs p = {{0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "PIN"}, {10, "100"}, {20, "50"}, {70, "2"}, {44, "20"}};
        p.insert(p.end(), own.begin(), own.end());
        p.insert(p.end(), {{0, "ATTRIB"}, {8, "0"}, {10, "100"}, {20, "52"}, {40, "2"}, {1, "P-7"}, {2, "PART"},
                           {70, "0"}});
        p.insert(p.end(), attrib_own.begin(), attrib_own.end());
        p.push_back({0, "SEQEND"});
        return p;
    };
    // Seen from below x changes sign: the insertion at 100 goes to -100, the second copy at 120 to
    // -120, and the circle at 101 to -101. With an x scale of -1 only the circle's offset turns
    // over, 100 - 1 = 99 and 120 - 1 = 119, while the attributes keep the place their ATTRIB
    // gives.
    const struct {
        const char* name;
        Pairs ent;
        double arc_x[2], attr_x[2], head_x[2];
    } cases[] = {
        {"seen from below", insert({{210, "0"}, {220, "0"}, {230, "-1"}}, {{210, "0"}, {220, "0"}, {230, "-1"}}),
         {-101, -121}, {-100, -120}, {-100, -120}},
        {"a negative x scale", insert({{41, "-1"}}, {}), {99, 119}, {100, 120}, {100, 120}},
    };
    for (const auto& c : cases) {
        drw_clear_model(0);
        std::vector<Got> got = read(dxf_of({PIN}, {c.ent}));
        std::vector<Got> want;
        for (int k = 0; k < 2; k++) {
            // Only centre and radius are given, as the angles at which a mirrored full circle
            // starts and ends do not matter here.
            want.push_back({ENT_ARC | MEMBER, {}, "", {c.arc_x[k], 50, 0.5}});
            want.push_back({ENT_ATTRIBUTE | MEMBER, {}, "P-7|PART|", {c.attr_x[k], 52, 2}});
            want.push_back({ENT_BLOCK, {}, "PIN|", {c.head_x[k], 50}});
        }
        expect_records(got, want, c.name);
    }
}

// Letters written as \U+ escapes or in UTF-8 come in as the codes of the
// text's font: in the Cyrillic font (azbuka) its code-page 866 codes, in
// the others '?' where the letter has no code of its own.
TEST(DxfText, LettersInTheCodesOfTheFont)
{
    // The font list is shared by the whole program, so it is filled for this test and set back to
    // zeros at the end.
    con_default_font_list(scr_font_names);
    const int block = 1, azbuka = 6;
    ASSERT_TRUE(scr_font_is_cyrillic(azbuka));
    // The first two values are the same three letters, once as escapes and once as UTF-8, and must
    // give the same bytes. The block font has no Cyrillic letters and shows a question mark for
    // each, but it has the e with an accent and the degree sign.
    const struct {
        const char* value;
        int font;
        const char* want;
    } cases[] = {
        {"\\U+0412\\U+0430\\U+043B A", azbuka, "\x82\xa0\xab A"},
        {"\xd0\x92\xd0\xb0\xd0\xbb A", azbuka, "\x82\xa0\xab A"},
        {"\\U+0401\\U+0451\\U+042F\\U+044F", azbuka, "\xf0\xf1\x9f\xef"},
        {"\\U+0412\\U+0430\\U+043B A", block, "??? A"},
        {"caf\\U+00E9 45%%d", block, "caf\xe9 45\xf8"},
    };
    for (const auto& c : cases) {
        // Both readers are given the same value, as TEXT and MTEXT go through different functions
        // and must agree on letters.
        EXPECT_EQ(dxf_text_plain(c.value, c.font), c.want) << c.value;
        EXPECT_EQ(dxf_mtext_plain(c.value, c.font), std::vector<std::string>{c.want}) << c.value;
    }
    // Codes that read as the start of UTF-8 once decoded stay as they are.
    EXPECT_EQ(dxf_mtext_plain("\\U+0440\\U+0410\\U+0411\\P\\U+0430", azbuka),
              (std::vector<std::string>{"\xe0\x80\x81", "\xa0"}));
    std::memset(scr_font_names, 0, sizeof scr_font_names);
}

// A text takes the font its style names (by the style's name as the export
// writes it, or by its font file), its letters in that font's codes.
TEST_F(DxfMap, TextsInTheFontsOfTheirStyles)
{
    con_default_font_list(scr_font_names);
    // The style AZBUKA is found by its name or its file, Notes only by its file DUPLEX.SHX in
    // capitals, and Standard by "txt" without an extension.
    const Pairs styles = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "STYLE"},
                          {0, "STYLE"}, {2, "AZBUKA"}, {40, "0"}, {3, "azbuka.shx"},
                          {0, "STYLE"}, {2, "Notes"}, {40, "0"}, {3, "DUPLEX.SHX"},
                          {0, "STYLE"}, {2, "Standard"}, {40, "0"}, {3, "txt"},
                          {0, "ENDTAB"}, {0, "ENDSEC"}};
    auto text = [](const char* style, const char* value, const char* y) {
        return Pairs{{0, "TEXT"}, {8, "0"}, {7, style}, {10, "0"}, {20, y}, {40, "2"}, {1, value}};
    };
    std::vector<Got> got = read(dxf_with(styles, {}, {text("AZBUKA", "\\U+0412\\U+0430\\U+043B", "0"),
                                                     text("notes", "Hub", "10"), text("Standard", "Key", "20"),
                                                     {{0, "MTEXT"}, {8, "0"}, {7, "AZBUKA"}, {10, "0"}, {20, "30"},
                                                      {40, "2"}, {71, "7"}, {1, "\\U+0412"}}}));
    // The third integer is the length with the NUL and the fourth the font: 6 for azbuka, 4 for
    // duplex and 1 for txt. Three escapes of seven characters each become three bytes, so the
    // length is 4. The style "notes" is found although the table writes "Notes".
    expect_records(got, {{ENT_TEXT, {3, 1, 4, 6, -1}, "\x82\xa0\xab|", {0, 0, 2}},
                         {ENT_TEXT, {3, 1, 4, 4, -1}, "Hub|", {0, 10, 2}},
                         {ENT_TEXT, {3, 1, 4, 1, -1}, "Key|", {0, 20, 2}},
                         {ENT_TEXT, {3, 1, 2, 6, -1}, "\x82|", {0, 30, 2}}},
                   "styles");
    std::memset(scr_font_names, 0, sizeof scr_font_names);
}

}  // namespace
