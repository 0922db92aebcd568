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
#include <string>
#include <vector>

#include <algorithm>

#include "annotate/dimension/dim_entity.h"
#include "converters/dxf_map.h"
#include "converters/dxf_scan.h"
#include "model2d/blk_store.h"
#include "model2d/lev_table.h"
#include "model2d/tests/store_fixture.h"
#include "core/sys_paths.h"

namespace {

using namespace store_test;

struct Pair {
    int code;
    std::string value;
};
using Pairs = std::vector<Pair>;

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

std::vector<Got> stored()
{
    std::vector<Got> out;
    static EntityRecord r;
    for (EntityNode* n = ent_list_tail; n; n = n->newer) {
        ent_get(&r, n);
        Got g;
        g.type = (uint16_t)r.type;
        g.ints.assign(r.ints, r.ints + r.n_ints);
        for (int k = 0; k < r.n_text; k++) g.text += r.text[k] ? r.text[k] : '|';
        g.reals.assign(r.reals, r.reals + r.n_reals);
        out.push_back(g);
    }
    return out;
}

struct DxfMap : Store {
    void SetUp() override
    {
        Store::SetUp();
        lev_reset();
    }
    std::vector<Got> read(const std::string& text, std::string* report = nullptr)
    {
        DxfScanner scanner(text.data(), text.size());
        DxfMapOptions opt;
        DxfMapper mapper(opt);
        std::string error;
        EXPECT_EQ(dxf_read(&scanner, &mapper, &error), 1) << error;
        mapper.finish();
        if (report) *report = mapper.report();
        return stored();
    }
};

const int MEMBER = BLK_MEMBER_BITS;
const int NESTED_HEAD = (int)ENT_BLOCK | (int)ENT_NESTED_HEAD | (int)BLK_MEMBER_BITS;

const Pairs PIN = {{0, "BLOCK"}, {2, "PIN"}, {10, "1"}, {20, "0"},
                   {0, "CIRCLE"}, {8, "0"}, {10, "2"}, {20, "0"}, {40, "0.5"},
                   {0, "ATTDEF"}, {8, "0"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "?"}, {2, "PART"},
                   {0, "ENDBLK"}};
const Pairs OUTER = {{0, "BLOCK"}, {2, "OUTER"}, {10, "0"}, {20, "0"},
                     {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"},
                     {0, "INSERT"}, {8, "0"}, {2, "PIN"}, {10, "10"}, {20, "0"},
                     {0, "ENDBLK"}};
const Pairs ANON = {{0, "BLOCK"}, {2, "*U7"}, {70, "1"}, {10, "0"}, {20, "0"},
                    {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}, {0, "ENDBLK"}};
// A constant attribute (flag 2) is given by its ATTDEF alone, no ATTRIB.
const Pairs TAG = {{0, "BLOCK"}, {2, "TAG"}, {10, "0"}, {20, "0"},
                   {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "5"}, {21, "0"},
                   {0, "ATTDEF"}, {8, "0"}, {10, "1"}, {20, "2"}, {40, "2"}, {1, "M8"}, {2, "SIZE"}, {70, "2"},
                   {0, "ENDBLK"}};
const Pairs TAG_ANON = {{0, "BLOCK"}, {2, "*U8"}, {70, "1"}, {10, "0"}, {20, "0"},
                        {0, "ATTDEF"}, {8, "0"}, {10, "1"}, {20, "2"}, {40, "2"}, {1, "M8"}, {2, "SIZE"}, {70, "2"},
                        {0, "ENDBLK"}};

struct Case {
    const char* name;
    std::vector<Pairs> ents;
    std::vector<Got> want;
};

TEST_F(DxfMap, InsertsBecomeBlocks)
{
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
        std::vector<Got> got = read(dxf_of({PIN, OUTER, ANON, TAG, TAG_ANON}, c.ents));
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
    const Pairs D0 = {{0, "BLOCK"}, {2, "*D0"}, {70, "1"}, {10, "0"}, {20, "0"},
                      {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "11"},
                      {0, "TEXT"}, {8, "0"}, {10, "18"}, {20, "11"}, {40, "2.5"}, {1, "%%c40"}, {0, "ENDBLK"}};
    const Pairs MIRROR = {{0, "BLOCK"}, {2, "M"}, {10, "0"}, {20, "0"},
                          {0, "DIMENSION"}, {8, "0"}, {2, "*D0"}, {70, "32"}, {10, "40"}, {20, "10"}, {13, "0"},
                          {23, "0"}, {14, "40"}, {24, "0"}, {0, "ENDBLK"}};
    auto dim = [](const char* type, Pairs more) {
        Pairs p = {{0, "DIMENSION"}, {8, "0"}, {2, "*D0"}, {70, type}};
        p.insert(p.end(), more.begin(), more.end());
        return p;
    };
    const double o = dim_ext_over;
    struct DimCase {
        const char* name;
        Pairs dxf;
        int kind;                     // 0: not a dimension, the block's entities
        std::vector<int> codes;       // the element codes
        std::string text;
        std::vector<double> elements; // the reals of the elements
        double angle;
    };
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
        if (c.kind == 0) {
            ASSERT_EQ(got.size(), 2u) << c.name;
            EXPECT_EQ(got[0].type, ENT_LINE) << c.name;
            EXPECT_EQ(got[1].type, ENT_TEXT) << c.name;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << c.name;
        const Got& g = got[0];
        EXPECT_EQ(g.type, ENT_DIMENSION) << c.name;
        EXPECT_EQ(g.ints.back(), c.kind) << c.name;
        EXPECT_EQ(g.text, c.text) << c.name;
        std::vector<int> codes = dim_codes(g);
        codes.pop_back();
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
    int code_bytes;
    std::string s = std::string("AutoCAD Binary DXF\r\n\x1a", 21) + '\0';
    void code(int c)
    {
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
        BinaryDxf b{width};
        b.text(0, "SECTION"), b.text(2, "ENTITIES");
        b.text(0, "LINE"), b.text(5, "1A"), b.text(8, "0"), b.int16(62, 1), b.int32(420, 0x00FF00);
        b.real(10, 1), b.real(20, 2), b.real(11, 3.5), b.real(21, -4);
        b.text(0, "LWPOLYLINE"), b.text(8, "0"), b.int32(90, 2), b.int16(70, 0), b.code(310), b.s += '\x02',
            b.s += "\x01\xff";   // a chunk of binary data is passed over
        b.real(10, 0), b.real(20, 0), b.real(42, 1), b.real(10, 10), b.real(20, 0);
        b.code(1071), b.s += std::string("\x05\0\0\0", 4);
        b.text(0, "ENDSEC"), b.text(0, "EOF");
        std::vector<Got> got = read(b.s);
        ASSERT_EQ(got.size(), 2u) << width;
        EXPECT_EQ(got[0].type, ENT_LINE);
        EXPECT_EQ(got[0].reals, (std::vector<double>{1, 2, 3.5, -4})) << width;
        EXPECT_EQ(got[1].type, ENT_ARC);
        EXPECT_EQ(got[1].reals, (std::vector<double>{5, 0, 5, 180, 360})) << width;

        // Cut inside a value: an error that says so, not a drawing.
        std::string cut = b.s.substr(0, b.s.find("LWPOLYLINE") + 20);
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
        EXPECT_EQ(g.ints[0] * 2, (int)g.reals.size());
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
    std::vector<std::vector<double>> want = {
        {0, 0, 10, 0}, {0, 2.5, 10, 2.5}, {0, 5, 4, 5}, {6, 5, 10, 5}, {0, 7.5, 10, 7.5}};
    EXPECT_EQ(hatch_segments(got), want);

    // The island's edges in another order, two of them the other way round
    // (as some writers give them): the same loop, the same lines.
    // Lines every 1 from 0.5, two of them through the island.
    const Pairs every = {{78, "1"}, {53, "0"}, {43, "0"}, {44, "0.5"}, {45, "0"}, {46, "1"}, {79, "0"}};
    drw_clear_model(0);
    std::vector<std::vector<double>> ordered = hatch_segments(read(dxf_of({}, {hatch(every)})));
    ASSERT_EQ(ordered.size(), 12u);
    drw_clear_model(0);
    Pairs shuffled = hatch(every);
    const Pairs island = {{72, "1"}, {10, "6"}, {20, "6"}, {11, "6"}, {21, "4"},
                          {72, "1"}, {10, "4"}, {20, "4"}, {11, "6"}, {21, "4"},
                          {72, "1"}, {10, "4"}, {20, "6"}, {11, "6"}, {21, "6"},
                          {72, "1"}, {10, "4"}, {20, "6"}, {11, "4"}, {21, "4"}};
    size_t first = 0;
    while (shuffled[first].code != 93 || shuffled[first - 1].value != "16") first++;
    std::copy(island.begin(), island.end(), shuffled.begin() + (long)first + 1);
    EXPECT_EQ(hatch_segments(read(dxf_of({}, {shuffled}))), ordered);

    // Dashes of 3 and gaps of 2 from the pattern's base.
    drw_clear_model(0);
    got = read(dxf_of({}, {hatch({{78, "1"}, {53, "0"}, {43, "0"}, {44, "2.5"}, {45, "0"}, {46, "20"}, {79, "2"},
                                  {49, "3"}, {49, "-2"}})}));
    want = {{0, 2.5, 3, 2.5}, {5, 2.5, 8, 2.5}};
    EXPECT_EQ(hatch_segments(got), want);

    // A solid fill: close lines at 45 degrees, all inside the square.
    drw_clear_model(0);
    Pairs solid = hatch({});
    solid[6] = {70, std::string(1, '1')};
    std::vector<std::vector<double>> lines = hatch_segments(read(dxf_of({}, {solid})));
    EXPECT_GT(lines.size(), 20u);
    for (const auto& l : lines) {
        EXPECT_NEAR(l[3] - l[1], l[2] - l[0], 1e-9);
        for (double v : l) EXPECT_TRUE(v >= -1e-9 && v <= 10 + 1e-9) << v;
    }
}

// A rectangle 10 wide and height high, its pattern lines of the pairs.
Pairs hatch_rect(double height, const Pairs& pattern, int solid = 0)
{
    std::string h = std::to_string(height);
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
        for (const auto& l : segs) {
            EXPECT_NEAR(l[3] - l[1], l[2] - l[0], 1e-6 * size);
            at.push_back((l[1] - l[0]) / std::sqrt(2.0));
        }
        std::sort(at.begin(), at.end());
        double reach_lo = at.front(), reach_hi = at.back();
        double pitch = (reach_hi - reach_lo) / (double)(at.size() - 1);
        EXPECT_LT(size / std::sqrt(2.0) + reach_lo, 2 * pitch) << size;
        EXPECT_GT(reach_hi + 2 * pitch, size / std::sqrt(2.0)) << size;
    }
}

}  // namespace

namespace {

// The quick reading of numbers gives what the C library gives, to the bit,
// for the forms files hold and for the ones it hands on.
TEST(DxfNumber, AsTheLibraryReadsThem)
{
    std::vector<std::string> forms = {"0", "-0", "0.0", "1", "-1", "+2.5", ".5", "5.", "-.25", "327.014380",
                                      "44.852357", "1e5", "1E+05", "2.5e-3", "-7.125E-2", "123456789012345",
                                      "1234567890123456", "0.000000000000000000000000001", "1e22", "1e23",
                                      "9007199254740993", "  12.5  ", "1.5e299", "4.9e-324",
                                      "00012.50", "12abc", "--1", "e5", ".", "1e", "0x1A"};
    std::mt19937_64 rng(115);
    for (int k = 0; k < 20000; k++) {
        char t[64];
        double v = std::ldexp((double)(rng() >> 11), (int)(rng() % 80) - 60) * (rng() & 1 ? -1 : 1);
        std::snprintf(t, sizeof t, k % 3 == 0 ? "%.6f" : k % 3 == 1 ? "%.15g" : "%.17g", v);
        forms.push_back(t);
    }
    for (const std::string& f : forms) {
        std::string trimmed = f;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        char* end = nullptr;
        double want = std::strtod(trimmed.c_str(), &end);
        if (end == trimmed.c_str()) want = -99;
        double got = dxf_number(f, -99);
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
    for (const Got& g : got) EXPECT_LE(g.reals.size(), (size_t)ENT_MAX_REALS);
}

}  // namespace

namespace {

// A header closed after its first variable and the rest written after the
// ENDSEC (as one older writer does): the later variables count, and a file
// cut inside them is still an error.
TEST_F(DxfMap, HeaderVariablesAfterAnEarlyEnd)
{
    const std::string head = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n9\n$INSUNITS\n70\n5\n";
    std::vector<Got> got = read(head + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n2\n"
                                       "0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].reals, (std::vector<double>{0, 0, 10, 20}));   // centimetres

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
// same lines) is hatched by that pattern of "hatch.con", at the HATCH's
// scale and angle, whatever lines the file gives; another name keeps the
// file's lines.
TEST_F(DxfMap, NamedPatternsFromTheProgramsOwn)
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    std::string shipped = std::string(bin ? bin : ".") + "\\cfg\\hatch.con";
    ASSERT_NE(CopyFileA(shipped.c_str(), con_user_path("hatch.con"), FALSE), 0) << shipped;
    // A square of 10.
    // The file's own lines: one family at family degrees, every 2.5.
    auto hatch = [](const char* name, const char* scale, const char* angle, bool data, double family) {
        double a = family * 3.14159265358979323846 / 180;
        Pairs p{{0, "HATCH"}, {8, "0"}, {10, "0"}, {20, "0"}, {2, name}, {70, "0"}, {71, "0"},
                     {91, "1"}, {92, "3"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, "0"}, {20, "0"}, {10, "10"},
                     {20, "0"}, {10, "10"}, {20, "10"}, {10, "0"}, {20, "10"}, {97, "0"},
                     {75, "0"}, {76, "1"}, {52, angle}, {41, scale}, {78, "1"},
                     {53, std::to_string(family)}, {43, "0"}, {44, "0"}, {45, std::to_string(-2.5 * std::sin(a))},
                     {46, std::to_string(2.5 * std::cos(a))}, {79, "0"}, {98, "0"}};
        if (!data) p.erase(p.end() - 8, p.end() - 1), p.push_back({78, "0"});
        return p;
    };
    // The direction (degrees, 0..180) and the spacing of a hatch's lines.
    auto lines_of = [](const std::vector<std::vector<double>>& segs, std::vector<double>* angles) {
        angles->clear();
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
        {"ANSI37", "1", "0", {45, 135}, 2.5, true, 45},
        {"CROSS", "2", "0", {45, 135}, 2, true, 0},    // the program's names: the HATCH's scale
        {"GRID", "2.5", "0", {0, 90}, 2.5, false, 0},
        {"NET", "1", "30", {30, 120}, 2.5, true, 30},
        {"ANSI38", "1", "0", {45}, 2.5, true, 45},     // no program pattern: the file's lines
    };
    for (const auto& c : cases) {
        drw_clear_model(0);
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
            if (std::fabs(std::sin(d)) > 1e-6) continue;
            at.push_back(s[0] * nx + s[1] * ny);
        }
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end(), [](double p, double q) { return std::fabs(p - q) < 1e-6; }), at.end());
        ASSERT_GE(at.size(), 2u) << c.name;
        for (size_t k = 1; k < at.size(); k++) EXPECT_NEAR(at[k] - at[k - 1], c.spacing, 1e-6) << c.name;
    }
}

}  // namespace
