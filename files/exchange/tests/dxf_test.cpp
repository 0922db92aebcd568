// The DXF export end to end: drawings stored in the entity store, exported
// with dxf_export, and the files read back group by group here; the files
// of the "read" folder are read again by ezdxf and LibreCAD
// (dxf_readers_test.py), with the entities each layout must hold listed
// beside them in a ".expect" file.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "command/mac.h"
#include "core/fio_writer.h"
#include "core/sys_paths.h"
#include "files/exchange/dxf_export.h"
#include "files/exchange/dxf_writer.h"
#include "files/formats/dwb_file.h"
#include "core/file_safe.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "model2d/lev_table.h"
#include "model2d/tests/store_fixture.h"

namespace {

using namespace store_test;

std::vector<std::string>& said()
{
    static std::vector<std::string> s;
    return s;
}

std::string bin_path(const std::string& rel)
{
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    return std::string(bin ? bin : ".") + "/" + rel;
}

std::string file_text(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void write_text(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

// The groups of a DXF text: (code, value) pairs.
struct Group {
    int code;
    std::string value;
};
using Groups = std::vector<Group>;

Groups groups_of(const std::string& text)
{
    Groups g;
    size_t at = 0;
    while (at < text.size()) {
        size_t e1 = text.find("\r\n", at);
        if (e1 == std::string::npos) break;
        size_t e2 = text.find("\r\n", e1 + 2);
        if (e2 == std::string::npos) break;
        g.push_back({atoi(text.substr(at, e1 - at).c_str()), text.substr(e1 + 2, e2 - e1 - 2)});
        at = e2 + 2;
    }
    return g;
}

// One entity (or table entry, or block head): its type and groups.
struct Ent {
    std::string type;
    Groups g;
    std::string s(int code, int nth = 0) const
    {
        for (const Group& x : g)
            if (x.code == code && nth-- == 0) return x.value;
        return "";
    }
    int count(int code) const
    {
        int n = 0;
        for (const Group& x : g) n += x.code == code;
        return n;
    }
};

// The entities between the "  2" name group of section (or of the block
// named) and its end.
std::vector<Ent> entities_in(const Groups& g, const std::string& section, const std::string& block = "")
{
    std::vector<Ent> out;
    size_t i = 0;
    for (; i + 1 < g.size(); i++)
        if (g[i].code == 0 && g[i].value == "SECTION" && g[i + 1].value == section) break;
    i += 2;
    if (!block.empty()) {
        for (; i + 2 < g.size(); i++)
            if (g[i].code == 0 && g[i].value == "BLOCK" && g[i + 2].code == 2 && g[i + 2].value == block) break;
        if (i + 2 >= g.size()) return out;
        while (i + 1 < g.size() && !(g[i + 1].code == 0)) i++;
        i++;
    }
    for (; i < g.size(); i++) {
        if (g[i].code == 0) {
            if (g[i].value == "ENDSEC" || (!block.empty() && g[i].value == "ENDBLK")) break;
            out.push_back({g[i].value, {}});
        } else if (!out.empty()) {
            out.back().g.push_back(g[i]);
        }
    }
    return out;
}

std::vector<std::string> types_of(const std::vector<Ent>& es)
{
    std::vector<std::string> t;
    for (const Ent& e : es) t.push_back(e.type);
    return t;
}

// The HEADER variable's groups (two empty ones when it is missing).
Groups variable(const Groups& g, const std::string& name)
{
    Groups out;
    for (size_t i = 0; i < g.size(); i++) {
        if (g[i].code != 9 || g[i].value != name) continue;
        for (size_t k = i + 1; k < g.size() && g[k].code != 9 && g[k].code != 0; k++) out.push_back(g[k]);
    }
    while (out.size() < 2) out.push_back({-1, ""});
    return out;
}

std::vector<std::string> block_names(const Groups& g)
{
    std::vector<std::string> n;
    for (size_t i = 0; i + 2 < g.size(); i++)
        if (g[i].code == 0 && g[i].value == "BLOCK") n.push_back(g[i + 2].value);
    return n;
}

std::string fmt6(double v)
{
    char b[64];
    snprintf(b, sizeof b, "%.6f", v);
    return b;
}

// What a layout of a file must hold, for the independent reader.
struct Expect {
    std::ostringstream text;
    void layout(const std::string& name) { text << "layout " << name << "\n"; }
    void add(const std::string& type, std::vector<double> v, const std::string& name = "")
    {
        text << type;
        if (!name.empty()) text << " " << name;
        for (double x : v) text << " " << fmt6(x);
        text << "\n";
    }
    void save(const std::string& file) { write_text(file + ".expect", text.str()); }
};

// Records as the drawing stores them.
EntityRecord text_rec(const std::vector<std::string>& lines, int type = ENT_TEXT, double x = 10, double y = 20)
{
    EntityRecord e = make(type, 1, {0, (int)lines.size(), 0, 1}, "", {x, y, 3.5, 0, 0, 1, 1.5});
    for (const std::string& l : lines) {
        memcpy(e.text + e.n_text, l.c_str(), l.size() + 1);
        e.n_text = (int16_t)(e.n_text + l.size() + 1);
    }
    for (size_t k = 0; k < lines.size(); k++) e.reals[7 + 2 * k] = x, e.reals[8 + 2 * k] = y - 6.0 * k;
    e.n_reals = (int16_t)(7 + 2 * lines.size());
    return e;
}

EntityRecord poly(std::vector<double> pts, int flag = 0)
{
    EntityRecord e = make(ENT_LINE, 1, {(int)pts.size() / 2, flag}, "", {});
    for (double v : pts) e.reals[e.n_reals++] = v;
    return e;
}

EntityRecord hatch_rec(std::vector<double> pts, int colour = 1)
{
    EntityRecord e = make(ENT_HATCH, colour, {(int)pts.size() / 2}, "", {});
    for (double v : pts) e.reals[e.n_reals++] = v;
    return e;
}

EntityRecord arrow_rec(std::vector<double> pts, int code, double size)
{
    EntityRecord e = poly(pts);
    e.type = ENT_ARROW;
    e.ints[1] = (int16_t)code;
    e.reals[e.n_reals++] = size;
    e.reals[e.n_reals++] = size;
    return e;
}

// A symbol: its name, element ints (from ints[3]) and element reals (after
// the 2 * ints[0] + 2 head reals, here 2), element texts.
EntityRecord symbol_rec(const std::string& name, std::vector<int> elements, std::vector<double> reals,
                        std::vector<std::string> texts = {}, int colour = 3)
{
    EntityRecord e = make(ENT_SYMBOL, colour, {0, 0, 0}, "", {0, 0});
    for (int v : elements) e.ints[e.n_ints++] = (int16_t)v;
    for (double v : reals) e.reals[e.n_reals++] = v;
    std::vector<std::string> all = {name};
    all.insert(all.end(), texts.begin(), texts.end());
    for (const std::string& t : all) {
        memcpy(e.text + e.n_text, t.c_str(), t.size() + 1);
        e.n_text = (int16_t)(e.n_text + t.size() + 1);
    }
    return e;
}

EntityRecord named_head(int type, const std::string& name, int members, int attributes = 0, double x = 0,
                        double y = 0, int anonymous = 0)
{
    EntityRecord h = make(type, 1, {0, members, attributes, anonymous}, "", {x, y});
    memcpy(h.text, name.c_str(), name.size() + 1);
    h.n_text = (int16_t)((name.size() + 2) & ~1u);
    return h;
}

EntityRecord attribute(const std::string& value, const std::string& tag, int visible, double x, double y)
{
    return make(ENT_ATTRIBUTE, 1, {0, 1, 0, 1, visible, 0, 0, -1}, value + '\0' + tag + '\0',
                {x, y, 2.5, 0, 0, 1, 1.5, x, y, 0});
}

const int MEMBER = ENT_BLOCK_MEMBER | ENT_MEMBER;

// A block run: members (oldest first as given, each made a member) then the
// head; a nested head is given as a block record of its own members.
void store_run(const EntityRecord& head, std::vector<EntityRecord> members, int bits = MEMBER)
{
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        EntityRecord m = *it;
        m.type = (int16_t)(m.type | bits);
        // Texts and attributes are stored without their picture: the text
        // output does not return on a member's record (type word with the
        // member bits) here.
        int kind = m.type & ENT_TYPE_MASK, text = kind == ENT_ATTRIBUTE || kind == ENT_TEXT;
        EXPECT_EQ(ent_add(text ? 0 : 1, text ? 0 : 1, &m), 0);
    }
    EntityRecord h = head;
    EXPECT_EQ(ent_add(1, 1, &h), 0);
}

struct Dxf : Store {
    static void SetUpTestSuite()
    {
        CreateDirectoryA("lib", nullptr);
        CreateDirectoryA("cfg", nullptr);
        CreateDirectoryA("read", nullptr);
        for (const char* t : {"dxfout0.txt", "dxfout1.txt", "dxfout2.txt"})
            ASSERT_TRUE(CopyFileA(bin_path(std::string("dxf/") + t).c_str(), (std::string("lib\\") + t).c_str(),
                                  FALSE))
                << t;
    }
    void SetUp() override
    {
        Store::SetUp();
        // The installation's library directory (after the fonts were read
        // from the build's) and the user's configuration directory.
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        snprintf(sys_lib_dir, SYS_DIR_SIZE, "%s\\lib\\", cwd);
        snprintf(sys_config_dir, SYS_DIR_SIZE, "%s\\cfg\\", cwd);
        file_formats_host.message = [](const char* text) { said().push_back(text); };
        said().clear();
        DeleteFileA("cfg\\dxfout0.dat");
        lev_reset();
        for (int i = 0; i < DRW_HEADER_COUNT; i++) drw_header[i] = 0;
        drw_header[DRW_HDR_LINETYPE] = drw_header[DRW_HDR_COLOUR] = 1;
        drw_header[DRW_HDR_LEV_COUNT] = 1;
        drw_header[DRW_HDR_UNITS] = 1;
        drw_header[11] = drw_header[12] = drw_header[14] = drw_header[15] = 1;   // fonts and text settings
        drw_header[24] = 3;
        for (double& v : drw_values) v = 0;
        drw_values[DRW_VAL_SCALE] = 1;
        drw_values[DRW_VAL_SHEET_W] = 420;
        drw_values[DRW_VAL_SHEET_H] = 297;
        drw_values[4] = 3.5;
        drw_values[14] = 0.625, drw_values[15] = -0.125, drw_values[24] = 2.5;   // the drawing's text and
        drw_values[27] = drw_values[29] = 1, drw_values[30] = 0.5;                // dimension settings
        fio_test_fail_write = 0;
        file_safe_test_fail = 0;
    }
    void TearDown() override
    {
        file_formats_host.message = nullptr;
        Store::TearDown();
    }
    // Exports (mode, offset) to path and returns the file's groups.
    Groups export_to(const std::string& path, int mode = 0, double dx = 0, double dy = 0)
    {
        snprintf(drw_file_name, sizeof drw_file_name, "%s", path.c_str());
        EXPECT_EQ(dxf_export(mode, dx, dy), 1) << path;
        EXPECT_TRUE(said().empty()) << said()[0];
        text = file_text(path);
        return groups_of(text);
    }
    std::string text;
};

TEST(DxfFormat, NumbersAreWrittenExactlyAsTheCLibraryWritesThem)
{
    std::vector<double> values = {0, -0.0, 1, -1, 0.5, 0.0078125, -0.0078125, 2.5e-7, -2.5e-7, 5e-7, 0.00000049999,
                                  1e-300, -1e-300, 4.9406564584124654e-324, 0.125, 0.375, 1.0000005, 2.0000005,
                                  123456.7890125, 999999.9999995, 0.30000000000000004, 1e11, -99999999999.99999,
                                  4095.99999975, 1e12, 1e15, -3e20, 1e300, 1.0 / 3, 2.0 / 3, 350, 10, 370};
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> wide(-1e6, 1e6), narrow(-2, 2);
    for (int i = 0; i < 20000; i++) values.push_back(i % 2 ? wide(rng) : narrow(rng));
    // Exact ties at the last decimal: k / 2^n.
    for (int k = 1; k < 2000; k += 2) values.push_back(k / 1024.0), values.push_back(-k / 128.0);
    for (double v : values) {
        for (int dec : {2, 4, 6}) {
            char mine[400], theirs[400];
            dxf_format_fixed(mine, v, dec);
            snprintf(theirs, sizeof theirs, "%.*f", dec, v);
            ASSERT_STREQ(mine, theirs) << "value " << v << " decimals " << dec;
        }
    }
    for (int v : {0, 7, -1, 256, 99999, 999999, -99999, 1234567, -2147483647 - 1}) {
        char mine[32], theirs[32];
        dxf_format_int6(mine, v);
        snprintf(theirs, sizeof theirs, "%6d", v);
        EXPECT_STREQ(mine, theirs);
    }
}

// Names of standard parts are longer than a block name may be: what is left
// tells the sizes and the standards apart.
TEST(DxfFormat, ShortenedBlockNamesKeepTheSizeAndTheStandard)
{
    struct Case {
        const char* name;
        const char* want;   // null: checked by its parts below
    };
    const Case cases[] = {
        {"Hex nut M10", "Hex nut M10"},
        {"Hexagon nut ISO 4032 - M10", "Hexagon nut ISO 4032-M10"},
        {"Hexagon nut ISO 4032 - M12", "Hexagon nut ISO 4032-M12"},
        {"Ball bearing ISO 15 - 6006", "Ball bearing ISO 15-6006"},
        {"Hexagon head screw ISO 4017 - M10 x 40", nullptr},
        {"Hexagon head screw ISO 4014 - M10 x 40", nullptr},
        {"Angular contact ball bearing DIN 628-1 - 7206", nullptr},
        {"Parallel key DIN 6885 with one hole - 8 x 7 x 40", nullptr},
        {"A very long name of a block with no size at all", nullptr},
    };
    std::vector<std::string> seen;
    for (const Case& c : cases) {
        char name[ENT_MAX_TEXT + 1];
        std::snprintf(name, sizeof name, "%s", c.name);
        dxf_block_name_shorten(name, 25);
        SCOPED_TRACE(c.name);
        EXPECT_LE(std::strlen(name), 25u);
        if (c.want) EXPECT_STREQ(name, c.want);
        seen.push_back(name);
    }
    EXPECT_NE(seen[4].find("ISO 4017-M10x40"), std::string::npos) << seen[4];
    EXPECT_NE(seen[5].find("ISO 4014-M10x40"), std::string::npos) << seen[5];
    EXPECT_NE(seen[6].find("DIN 628-1-7206"), std::string::npos) << seen[6];
    EXPECT_EQ(seen[6][0], 'A') << seen[6];
    EXPECT_NE(seen[7].find("DIN 6885"), std::string::npos) << seen[7];
    EXPECT_EQ(seen[8], std::string("A very long name of a blo"));
}

TEST_F(Dxf, EmptyDrawingHeaderLayersAndFileEnd)
{
    lev_edit(0, "Wall 2/a", 2, 4);
    lev_add("Wall 2", 3, 1, 1);
    lev_add("wall-2", 4, 1, 2);
    lev_add("Dims", 9, 7, 3);
    drw_header[DRW_HDR_LEVEL] = 0;
    drw_header[DRW_HDR_COLOUR] = 2;      // the level's colour and line type: by layer
    drw_header[DRW_HDR_LINETYPE] = 4;
    view_zoom_rect = {10, 20, 110, 70};
    Groups g = export_to("read\\empty.dxf");
    EXPECT_EQ(variable(g, "$ACADVER")[0].value, "AC1009");
    EXPECT_EQ(variable(g, "$EXTMIN")[0].value, "0.0000");
    EXPECT_EQ(variable(g, "$EXTMIN")[1].value, "0.0000");
    EXPECT_EQ(variable(g, "$EXTMAX")[0].value, "420.0000");
    EXPECT_EQ(variable(g, "$EXTMAX")[1].value, "297.0000");
    EXPECT_EQ(variable(g, "$LIMMAX")[1].value, "297.0000");
    EXPECT_EQ(variable(g, "$VIEWCTR")[0].value, "60.0000");
    EXPECT_EQ(variable(g, "$VIEWSIZE")[0].value, "50.0000");
    EXPECT_EQ(variable(g, "$TEXTSIZE")[0].value, "3.5000");
    EXPECT_EQ(variable(g, "$CLAYER")[0].value, "WALL_2_A");
    EXPECT_EQ(variable(g, "$CELTYPE")[0].value, "BYLAYER");
    EXPECT_EQ(variable(g, "$CECOLOR")[0].value, "  256");
    // The LAYER table: its count, then one entry a level; two names that
    // clean alike keep apart by the later one's number.
    std::vector<Ent> tables = entities_in(g, "TABLES");
    std::vector<std::string> layers;
    std::string count;
    for (size_t i = 0; i < tables.size(); i++) {
        if (tables[i].type == "TABLE" && tables[i].s(2) == "LAYER") count = tables[i].s(70);
        if (tables[i].type == "LAYER") layers.push_back(tables[i].s(2));
    }
    EXPECT_EQ(count, "     4");
    EXPECT_EQ(layers, (std::vector<std::string>{"WALL_2_A", "WALL_2", "WALL_2_2", "DIMS"}));
    const Ent* dims = nullptr;
    for (const Ent& t : tables)
        if (t.type == "LAYER" && t.s(2) == "DIMS") dims = &t;
    ASSERT_NE(dims, nullptr);
    EXPECT_EQ(dims->s(70), "    64");
    EXPECT_EQ(dims->s(62), "     5");
    EXPECT_EQ(dims->s(6), "DASHDOT");
    EXPECT_TRUE(entities_in(g, "ENTITIES").empty());
    // "EOF", CR LF and one more CR LF end the file; the templates' Ctrl-Z is gone.
    ASSERT_GE(text.size(), 8u);
    EXPECT_EQ(text.substr(text.size() - 8), "\nEOF\r\n\r\n");
    EXPECT_EQ(text.find('\x1a'), std::string::npos);

    // Another current colour and line type are written as themselves.
    drw_header[DRW_HDR_COLOUR] = 3;
    drw_header[DRW_HDR_LINETYPE] = 2;
    drw_header[DRW_HDR_LEVEL] = 3;
    g = export_to("read\\current.dxf");
    EXPECT_EQ(variable(g, "$CLAYER")[0].value, "DIMS");
    EXPECT_EQ(variable(g, "$CELTYPE")[0].value, "DOT");
    EXPECT_EQ(variable(g, "$CECOLOR")[0].value, "     3");
}

TEST_F(Dxf, EntitiesAndTheirGroups)
{
    lev_add("second", 4, 3, 1);
    drw_header[DRW_HDR_LEV_COUNT] = 2;
    // Newest first in the file: stored in the reverse order.
    store(poly({0, 0, 10, 0, 10, 10}, 1));    // 3 points, a polyline
    store(poly({5, 5}));                        // one point: nothing
    EntityRecord l2 = poly({1, 2, 3, 4}, 1);     // a 2-point polyline: one LINE
    l2.colour = 4, l2.line_type = 3, l2.level = 1;   // level 1's own colour and line type
    store(l2);
    EntityRecord l3 = poly({0, 0, 7, 7});
    l3.colour = 2, l3.line_type = 5;
    store(l3);
    EntityRecord pt = make(ENT_POINT, 9, {}, "", {12.5, -3.25});
    pt.line_type = 7;
    store(pt);
    store(text_rec({"50%", std::string("45\xf8"), "a^b"}));
    Groups g = export_to("read\\entities.dxf");
    std::vector<Ent> es = entities_in(g, "ENTITIES");
    ASSERT_EQ(types_of(es), (std::vector<std::string>{"TEXT", "TEXT", "TEXT", "POINT", "LINE", "LINE", "POLYLINE",
                                                      "VERTEX", "VERTEX", "VERTEX", "SEQEND"}));
    EXPECT_EQ(es[0].s(1), "50%%%");
    EXPECT_EQ(es[1].s(1), "45%%d");
    EXPECT_EQ(es[2].s(1), "a^ b");
    EXPECT_EQ(es[2].s(20), "8.000000");
    EXPECT_EQ(es[0].s(41), "1.00");
    EXPECT_EQ(es[0].count(62) + es[0].count(6), 0);   // drawn in its level's colour and line type
    EXPECT_EQ(es[3].s(62), "     5");                  // colour 9; a point has no line type
    EXPECT_EQ(es[3].count(6), 0);
    EXPECT_EQ(es[3].s(20), "-3.250000");
    EXPECT_EQ(es[4].s(62), "     1");
    EXPECT_EQ(es[4].s(6), "HIDDEN");
    EXPECT_EQ(es[4].s(21), "7.000000");
    EXPECT_EQ(es[5].s(8), "SECOND");
    EXPECT_EQ(es[5].count(62) + es[5].count(6), 0);
    EXPECT_EQ(es[5].s(11), "3.000000");
    EXPECT_EQ(es[6].s(66), "    1");
    EXPECT_EQ(es[6].count(10), 0);
    EXPECT_EQ(es[8].s(10), "10.000000");
    EXPECT_EQ(es[10].s(8), "0");
    Expect x;
    x.layout("*");
    x.add("TEXT", {10, 20, 3.5});
    x.add("TEXT", {10, 14, 3.5});
    x.add("TEXT", {10, 8, 3.5});
    x.add("POINT", {12.5, -3.25});
    x.add("LINE", {0, 0, 7, 7});
    x.add("LINE", {1, 2, 3, 4});
    x.add("POLYLINE", {0, 0, 10, 0, 10, 10});
    x.save("read\\entities.dxf");
}

TEST_F(Dxf, ArcsOfEveryFormAndTheOpenVOfDimensions)
{
    // Arcs of a symbol keep the angles as given: clockwise (negative
    // radius), a full turn past 360 and an end past 360.
    store(symbol_rec("arcs", {2, 2, 2, 0}, {0, 0, -5, 350, 10, 1, 1, 2, 10, 370, 2, 2, 3, 350, 370}));
    Groups g = export_to("read\\arcs.dxf");
    std::vector<Ent> def = entities_in(g, "BLOCKS", "arcs_sym0");
    ASSERT_EQ(types_of(def), (std::vector<std::string>{"ARC", "CIRCLE", "ARC"}));
    EXPECT_EQ(def[0].s(40), "5.000000");
    EXPECT_EQ(def[0].s(50), "10.000000");
    EXPECT_EQ(def[0].s(51), "350.000000");
    EXPECT_EQ(def[1].s(40), "2.000000");
    EXPECT_EQ(def[2].s(50), "350.000000");
    EXPECT_EQ(def[2].s(51), "10.000000");
    Expect x;
    x.layout("arcs_sym0");
    x.add("ARC", {0, 0, 5, 10, 350});
    x.add("CIRCLE", {1, 1, 2});
    x.add("ARC", {2, 2, 3, 350, 10});
    x.layout("*");
    x.add("INSERT", {0, 0}, "arcs_sym0");
    x.save("read\\arcs.dxf");

    // A dimension of code list 3, 0 and one text: the arrow line, the two
    // LINEs of its arrowhead and the text, in "*D0"; code 6, an arc with
    // the V at its end.
    ent_store_start();
    EntityRecord d = text_rec({"100"}, ENT_DIMENSION, 50, 2);
    int16_t codes[] = {0, 1, 0, 0, 3, 6, 0};
    memcpy(d.ints, codes, sizeof codes);
    d.n_ints = 7;
    double r[] = {0, 0, 100, 0, 0, 0, 10, 0, 90};
    memcpy(d.reals + 9, r, sizeof r);
    d.n_reals = 18;
    d.reals[2] = 2;
    store(d);
    g = export_to("read\\dimension.dxf");
    def = entities_in(g, "BLOCKS", "*D0");
    ASSERT_EQ(types_of(def), (std::vector<std::string>{"LINE", "LINE", "LINE", "ARC", "LINE", "LINE", "TEXT"}));
    // The end arrowhead: 1.25 * 1.25 * 2 long, back along the line.
    double s = 1.25 * 1.25 * 2;
    EXPECT_EQ(def[1].s(10), fmt6(100 - s));
    EXPECT_EQ(def[1].s(20), fmt6(-0.176 * s));
    EXPECT_EQ(def[2].s(10), "100.000000");
    EXPECT_EQ(def[6].s(1), "100");
    // The V at the arc's end (0, 10), turned by 90 - 90 degrees: its first
    // point (a, 0.176 a) from there.
    EXPECT_EQ(def[4].s(10), "2.500000");
    EXPECT_EQ(def[4].s(20), "10.440000");
    EXPECT_EQ(def[5].s(11), "2.500000");
    EXPECT_EQ(def[5].s(21), "9.560000");
    std::vector<Ent> es = entities_in(g, "ENTITIES");
    ASSERT_EQ(types_of(es), (std::vector<std::string>{"DIMENSION"}));
    EXPECT_EQ(es[0].s(2), "*D0");
    EXPECT_EQ(es[0].s(14), "0.0");
}

TEST_F(Dxf, BlockNamesCountInTheSameOrderInBothSections)
{
    // Met newest first: hatch, anonymous block, hatch; a symbol "#3 bolt";
    // a block "plate" of a line and the symbol "nut".
    store_run(named_head(ENT_BLOCK, "plate", 2, 0, 5, 5),
              {poly({0, 0, 10, 0}), symbol_rec("nut", {1, 2, 0, 0}, {1, 1, 2, 2})});
    store(symbol_rec("#3 bolt", {1, 2, 0, 0}, {0, 0, 3, 3}));
    store(hatch_rec({0, 0, 10, 0, 0, 5, 10, 5}, 2));
    store_run(named_head(ENT_BLOCK, "", 1, 0, 7, 7, 1), {hatch_rec({0, 1, 2, 3})});
    store(hatch_rec({0, 0, 4, 4}));
    Groups g = export_to("read\\names.dxf");
    std::vector<Ent> es = entities_in(g, "ENTITIES");
    std::vector<std::string> inserted;
    for (const Ent& e : es) inserted.push_back(e.s(2));
    EXPECT_EQ(inserted, (std::vector<std::string>{"*X0", "*X1", "*X2", "K3_bolt_sym0", "plate_0"}));
    EXPECT_EQ(block_names(g), (std::vector<std::string>{"*X0", "*X1", "*X2", "K3_bolt_sym0", "plate_0", "nut__sym1"}));
    EXPECT_EQ(es[1].s(10), "0.000000");   // an anonymous block holds its geometry where it lies
    EXPECT_EQ(es[3].s(62), "     0");     // a symbol is drawn by block
    EXPECT_EQ(es[4].s(10), "5.000000");
    std::vector<Ent> plate = entities_in(g, "BLOCKS", "plate_0");
    ASSERT_EQ(types_of(plate), (std::vector<std::string>{"LINE", "INSERT"}));
    EXPECT_EQ(plate[1].s(2), "nut__sym1");
    // A hatch's LINE carries one colour group: 0 (by block), or its colour
    // where it is not its level's.
    std::vector<Ent> h = entities_in(g, "BLOCKS", "*X2");
    ASSERT_EQ(types_of(h), (std::vector<std::string>{"LINE", "LINE"}));
    EXPECT_EQ(h[0].count(62), 1);
    EXPECT_EQ(h[0].s(62), "     1");
    std::vector<Ent> h0 = entities_in(g, "BLOCKS", "*X0");
    ASSERT_EQ(h0.size(), 1u);
    EXPECT_EQ(h0[0].count(62), 1);
    EXPECT_EQ(h0[0].s(62), "     0");
    EXPECT_EQ(entities_in(g, "BLOCKS", "*X1").size(), 1u);
    Expect x;
    x.layout("*");
    x.add("INSERT", {0, 0}, "*X0");
    x.add("INSERT", {0, 0}, "*X1");
    x.add("INSERT", {0, 0}, "*X2");
    x.add("INSERT", {0, 0}, "K3_bolt_sym0");
    x.add("INSERT", {5, 5}, "plate_0");
    x.layout("plate_0");
    x.add("LINE", {0, 0, 10, 0});
    x.add("INSERT", {0, 0}, "nut__sym1");
    x.layout("nut__sym1");
    x.add("LINE", {1, 1, 2, 2});
    x.save("read\\names.dxf");
}

TEST_F(Dxf, AttributesArrowsGroupsAndMembersThatHaveNoDefinition)
{
    std::string long_value(300, 'v');
    long_value += "%end";
    // A block with two attributes, a dimension and a group inside it; a
    // group of a line, an arc and a text; arrow lines of four codes.
    EntityRecord dim = text_rec({"12"}, ENT_DIMENSION, 1, 1);
    int16_t codes[] = {0, 1, 0, 0, 1, 0};
    memcpy(dim.ints, codes, sizeof codes);
    dim.n_ints = 6;
    double dr[] = {0, 0, 12, 0};
    memcpy(dim.reals + 9, dr, sizeof dr);
    dim.n_reals = 13;
    EntityRecord inner_group = named_head(ENT_GROUP | ENT_NESTED_HEAD, "g in", 1);
    store_run(named_head(ENT_BLOCK, "door", 6, 2, 3, 4),
              {attribute(long_value, "WIDTH TAG", 1, 3, 4), attribute("left", "HINGE", 0, 3, 8), poly({0, 0, 9, 0}),
               dim, inner_group, poly({1, 1, 2, 2})});
    EntityRecord arc = make(ENT_ARC, 1, {}, "", {0, 0, 5, 0, 90});
    store_run(named_head(ENT_GROUP, "sides", 3, 0, 1, 1), {poly({0, 0, 0, 9}), arc, text_rec({"not in"})},
              ENT_GROUP_MEMBER | ENT_MEMBER);
    for (int code : {303, 300, 3, 0}) store(arrow_rec({0, 0, 20, 0}, code, 2));
    store(make(ENT_DIMENSION, 1, {0, 0, 0, 0, 0}, "", {0, 0, 2, 0, 0, 1, 0}));   // a dimension of no elements
    Groups g = export_to("read\\attributes.dxf");
    std::vector<Ent> es = entities_in(g, "ENTITIES");
    ASSERT_EQ(types_of(es), (std::vector<std::string>{"DIMENSION", "INSERT", "INSERT", "INSERT", "INSERT", "INSERT",
                                                      "INSERT", "ATTRIB", "ATTRIB", "SEQEND"}));
    EXPECT_EQ(es[0].s(2), "*D0");
    EXPECT_EQ(es[5].s(2), "sides_lin0");
    const Ent& door = es[6];
    EXPECT_EQ(door.s(2), "door_0");
    EXPECT_EQ(door.s(66), "     1");
    EXPECT_EQ(es[7].s(1), long_value);   // whole, and unencoded
    EXPECT_EQ(es[7].s(2), "WIDTH TAG");
    EXPECT_EQ(es[7].s(70), "     0");
    EXPECT_EQ(es[8].s(70), "     1");
    EXPECT_EQ(es[8].s(20), "8.000000");
    // The arrows: 303 both heads, 300 the start one, 3 the end one, 0 none.
    std::vector<size_t> lines;
    for (const char* name : {"arr_0", "arr_1", "arr_2", "arr_3"})
        lines.push_back(entities_in(g, "BLOCKS", name).size());
    EXPECT_EQ(lines, (std::vector<size_t>{1, 3, 3, 5}));
    // The group holds its line and arc; the block's dimension and group are
    // taken apart into the block's own definition, and no other block is
    // defined for them.
    EXPECT_EQ(types_of(entities_in(g, "BLOCKS", "sides_lin0")), (std::vector<std::string>{"LINE", "ARC"}));
    std::vector<Ent> d = entities_in(g, "BLOCKS", "door_0");
    EXPECT_EQ(types_of(d), (std::vector<std::string>{"LINE", "LINE", "TEXT", "LINE"}));
    EXPECT_EQ(block_names(g), (std::vector<std::string>{"*D0", "arr_0", "arr_1", "arr_2", "arr_3", "sides_lin0",
                                                        "door_0"}));
    for (size_t i = 0; i + 2 < g.size(); i++)
        if (g[i].code == 0 && g[i].value == "BLOCK" && g[i + 2].value == "door_0") EXPECT_EQ(g[i + 3].value, "   66");
    Expect x;
    x.layout("door_0");
    x.add("LINE", {0, 0, 9, 0});
    x.add("LINE", {0, 0, 12, 0});
    x.add("TEXT", {1, 1, 3.5});
    x.add("LINE", {1, 1, 2, 2});
    x.layout("sides_lin0");
    x.add("LINE", {0, 0, 0, 9});
    x.add("ARC", {0, 0, 5, 0, 90});
    x.save("read\\attributes.dxf");
}

TEST_F(Dxf, EveryKindNestedThreeDeepForTheReaders)
{
    lev_add("Parts", 2, 4, 1);
    lev_add("parts", 3, 2, 2);
    drw_header[DRW_HDR_LEV_COUNT] = 3;
    // Symbols in both attribute forms, with a text element.
    // own: a line in colour 2, an arc in colour 3 and line type 4, a text;
    // plain: line type 4 for all, a text passed over by kind 10.
    store(symbol_rec("own", {4, -1, 1, 2, 0, 2, 1, 2, 3, 4, 3, 0, 1, 1, 0},
                     {0, 0, 5, 5, 1, 1, 1, 0, 90, 2, 2, 2.5, 0, 0, 1}, {"S1"}));
    store(symbol_rec("plain", {4, 4, 1, 2, 0, 10, 0, 3, 0, 0}, {0, 0, 1, 0, 2, 2, 2.5, 0, 0, 1},
                     {"skipped", "T"}));
    // Three deep: outer holds a line, a hatch and block mid (with an
    // attribute), which holds an arrow and block inner, which holds a
    // symbol and an anonymous block of a hatch.
    EntityRecord anon = named_head(ENT_BLOCK | ENT_NESTED_HEAD, "", 1, 0, 0, 0, 1);
    EntityRecord inner = named_head(ENT_BLOCK | ENT_NESTED_HEAD, "inner", 4, 0, 1, 1);
    EntityRecord mid = named_head(ENT_BLOCK | ENT_NESTED_HEAD, "mid", 7, 1, 2, 2);
    store_run(named_head(ENT_BLOCK, "outer", 11, 1, 3, 3),
              {attribute("o", "OUT", 1, 3, 3), poly({0, 0, 30, 0}), hatch_rec({0, 0, 1, 1}), mid,
               attribute("m", "MID", 1, 2, 2), arrow_rec({0, 0, 5, 5}, 101, 1), inner,
               symbol_rec("deep", {1, 2, 0, 0}, {4, 4, 6, 6}), anon, hatch_rec({7, 7, 8, 8}), poly({2, 2, 3, 3})});
    EntityRecord on_parts = poly({40, 40, 50, 50});
    on_parts.level = 2;
    store(on_parts);
    Groups g = export_to("read\\every_kind.dxf");
    std::vector<std::string> names = block_names(g);
    // Each pass defines what the one before referred to, numbered alike.
    EXPECT_EQ(names, (std::vector<std::string>{"outer_0", "*X__2", "mid__3", "arr__4", "inner__5", "deep__sym6",
                                               "*X__7", "plain_sym0", "own_sym1"}));
    EXPECT_EQ(types_of(entities_in(g, "BLOCKS", "mid__3")), (std::vector<std::string>{"INSERT", "INSERT"}));
    EXPECT_EQ(types_of(entities_in(g, "BLOCKS", "arr__4")), (std::vector<std::string>(5, "LINE")));
    EXPECT_EQ(types_of(entities_in(g, "BLOCKS", "*X__7")), (std::vector<std::string>{"LINE"}));
    // The own-attributes symbol: each element's colour and line type.
    std::vector<Ent> own = entities_in(g, "BLOCKS", "own_sym1");
    ASSERT_EQ(types_of(own), (std::vector<std::string>{"LINE", "ARC", "TEXT"}));
    EXPECT_EQ(own[0].s(62), "     1");
    EXPECT_EQ(own[0].count(6), 0);
    EXPECT_EQ(own[1].s(62), "     3");
    EXPECT_EQ(own[1].s(6), "DASHED");
    EXPECT_EQ(own[2].count(62) + own[2].count(6), 0);
    EXPECT_EQ(own[2].s(1), "S1");
    std::vector<Ent> plain = entities_in(g, "BLOCKS", "plain_sym0");
    ASSERT_EQ(types_of(plain), (std::vector<std::string>{"LINE", "TEXT"}));
    EXPECT_EQ(plain[0].s(6), "DASHED");
    EXPECT_EQ(plain[1].s(6), "DASHED");
    EXPECT_EQ(plain[1].s(1), "T");
    std::vector<Ent> es = entities_in(g, "ENTITIES");
    ASSERT_EQ(types_of(es), (std::vector<std::string>{"LINE", "INSERT", "ATTRIB", "SEQEND", "INSERT", "INSERT"}));
    EXPECT_EQ(es[0].s(8), "PARTS_2");
    EXPECT_EQ(es[2].s(2), "OUT");
    Expect x;
    x.layout("outer_0");
    x.add("LINE", {0, 0, 30, 0});
    x.add("INSERT", {0, 0}, "*X__2");
    x.add("INSERT", {2, 2}, "mid__3");
    x.layout("inner__5");
    x.add("INSERT", {0, 0}, "deep__sym6");
    x.add("INSERT", {0, 0}, "*X__7");
    x.add("LINE", {2, 2, 3, 3});
    x.layout("*");
    x.add("LINE", {40, 40, 50, 50});
    x.add("INSERT", {3, 3}, "outer_0");
    x.add("INSERT", {0, 0}, "plain_sym0");
    x.add("INSERT", {0, 0}, "own_sym1");
    x.save("read\\every_kind.dxf");
}

TEST_F(Dxf, SelectionAboutABasePoint)
{
    EntityNode* a = store(poly({10, 10, 20, 10}));
    store(poly({100, 100, 120, 100}));
    store_run(named_head(ENT_BLOCK, "sel", 1, 0, 15, 15), {poly({15, 15, 16, 16})});
    EntityNode* b = ent_list_head;
    EntityNode* h = store(hatch_rec({10, 10, 12, 12}));
    for (EntityNode* n : {a, b, h}) n->state |= ENT_SELECTED;
    ent_selected_count = 3;
    Groups g = export_to("read\\selection.dxf", 1, -10, -10);
    // The extents stay the whole drawing's.
    EXPECT_EQ(variable(g, "$EXTMAX")[0].value.substr(0, 4), "120.");
    std::vector<Ent> es = entities_in(g, "ENTITIES");
    ASSERT_EQ(types_of(es), (std::vector<std::string>{"INSERT", "INSERT", "LINE"}));
    EXPECT_EQ(es[1].s(2), "sel_0");
    EXPECT_EQ(es[1].s(10), "5.000000");
    EXPECT_EQ(es[2].s(10), "0.000000");
    EXPECT_EQ(es[2].s(11), "10.000000");
    EXPECT_EQ(block_names(g), (std::vector<std::string>{"*X0", "sel_0"}));
    Expect x;
    x.layout("*");
    x.add("INSERT", {0, 0}, "*X0");
    x.add("INSERT", {5, 5}, "sel_0");
    x.add("LINE", {0, 0, 10, 0});
    x.layout("sel_0");
    x.add("LINE", {5, 5, 6, 6});
    x.layout("*X0");
    x.add("LINE", {0, 0, 2, 2});
    x.save("read\\selection.dxf");
    EXPECT_EQ(ent_selected_count, 3);   // the caller unselects
}

TEST_F(Dxf, FailuresKeepThePreviousFile)
{
    store(poly({0, 0, 1, 1}));
    Groups first = export_to("kept.dxf");
    std::string before = text;
    for (int i = 0; i < 300; i++) store(poly({0.0 + i, 0, 1.0 + i, 2}));
    // A write failing at the n-th write call: soft, the previous file stays.
    for (int nth : {1, 2, 3, 5}) {
        said().clear();
        fio_test_fail_write = nth;
        snprintf(drw_file_name, sizeof drw_file_name, "kept.dxf");
        EXPECT_EQ(dxf_export(0, 0, 0), 0) << nth;
        EXPECT_EQ(file_text("kept.dxf"), before) << nth;
        ASSERT_EQ(said().size(), 1u) << nth;
        char expected[400];
        snprintf(expected, sizeof expected, msg_text(MSG(1450)), "kept.dxf");
        EXPECT_EQ(said()[0], expected);
        EXPECT_EQ(fio_write_err, FIO_ERR_FATAL);   // the text writer is back in its normal mode
    }
    fio_test_fail_write = 0;
    // The file cannot be created; the replacement fails.
    for (int fail : {(int)FILE_SAFE_FAIL_OPEN, (int)FILE_SAFE_FAIL_REPLACE}) {
        said().clear();
        file_safe_test_fail = fail;
        EXPECT_EQ(dxf_export(0, 0, 0), 0);
        EXPECT_EQ(file_text("kept.dxf"), before);
        ASSERT_EQ(said().size(), 1u);
        char expected[400];
        snprintf(expected, sizeof expected, msg_text(fail == FILE_SAFE_FAIL_OPEN ? MSG(2617) : MSG(1450)), "kept.dxf");
        EXPECT_EQ(said()[0], expected);
    }
    // A template missing: its path is said, nothing replaced.
    said().clear();
    MoveFileA("lib\\dxfout1.txt", "lib\\dxfout1.away");
    EXPECT_EQ(dxf_export(0, 0, 0), 0);
    MoveFileA("lib\\dxfout1.away", "lib\\dxfout1.txt");
    EXPECT_EQ(file_text("kept.dxf"), before);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_NE(said()[0].find("dxfout1.txt"), std::string::npos) << said()[0];
    EXPECT_EQ(said()[0].rfind(std::string(msg_text(MSG(4349))).substr(0, 10), 0), 0u) << said()[0];
}

TEST_F(Dxf, TemplateTailsAndTheCharacterMap)
{
    // Templates of a test's own: 20 bytes lose their last byte, a file
    // ending in LF CR LF its last four, one ending in Ctrl-Z that byte.
    char kept_lib[SYS_DIR_SIZE];
    memcpy(kept_lib, sys_lib_dir, sizeof kept_lib);
    CreateDirectoryA("tails", nullptr);
    write_text("tails\\dxfout0.txt", "  0\r\nSECTION\r\n  2\r\n#");   // 20 bytes
    write_text("tails\\dxfout1.txt", "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nTABLES\r\n\r\n");
    write_text("tails\\dxfout2.txt", "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n\x1a");
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    snprintf(sys_lib_dir, SYS_DIR_SIZE, "%s\\tails\\", cwd);
    snprintf(drw_file_name, sizeof drw_file_name, "tails.dxf");
    EXPECT_EQ(dxf_export(0, 0, 0), 1);
    memcpy(sys_lib_dir, kept_lib, sizeof kept_lib);
    std::string t = file_text("tails.dxf");
    EXPECT_EQ(t.rfind("  0\r\nSECTION\r\n  2\r\n  9\r\n$LIMMAX\r\n", 0), 0u) << t.substr(0, 40);
    EXPECT_NE(t.find("$CECOLOR\r\n 62\r\n  256\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nTABLES     1\r\n  0\r\nLAYER"),
              std::string::npos);
    EXPECT_NE(t.find("\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n"), std::string::npos);

    // The built-in character map, then "dxfout0.dat" (comments, an out of
    // range source code, a pair cut off by the end).
    store(text_rec({std::string("\x80\x81\xa9\xff")}));
    Groups g = export_to("read\\charmap.dxf");
    EXPECT_EQ(entities_in(g, "ENTITIES")[0].s(1), "\xac\x81\xfd\xff");
    write_text("cfg\\dxfout0.dat", "# map\n128 66 # B\n300 65\n129\n");
    g = export_to("charmap2.dxf");
    EXPECT_EQ(entities_in(g, "ENTITIES")[0].s(1), "B\x81\xa9" "A");
    EXPECT_EQ(sys_go_on, 1);
}

TEST_F(Dxf, ConversionOfADrawingFile)
{
    store(poly({0, 0, 3, 4}));
    store(symbol_rec("s", {1, 2, 0, 0}, {1, 1, 2, 2}));
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, "convert.dwb", 0, 0), 1);
    ent_store_start();
    snprintf(drw_file_name, sizeof drw_file_name, "current.dwb");
    // Read in a drawing slot of its own: the current drawing stays.
    store(poly({5, 5, 6, 6}));
    EntityNode* current = ent_list_head;
    EXPECT_EQ(dxf_export_file("convert.dwb", "read\\converted.dxf"), 1);
    EXPECT_STREQ(drw_file_name, "current.dwb");
    EXPECT_EQ(ent_list_head, current);
    EXPECT_GT(groups_of(file_text("read\\converted.dxf")).size(), 0u);
    // The conversion itself, into an emptied drawing.
    ent_store_start();
    EXPECT_EQ(dxf_convert_file("missing.dwb", "read\\converted.dxf"), 0);
    EXPECT_EQ(dxf_convert_file("convert.dwb", "read\\converted.dxf"), 1);
    Groups g = groups_of(file_text("read\\converted.dxf"));
    std::vector<Ent> es = entities_in(g, "ENTITIES");
    ASSERT_EQ(types_of(es), (std::vector<std::string>{"INSERT", "LINE"}));
    EXPECT_EQ(es[1].s(21), "4.000000");
    EXPECT_EQ(block_names(g), (std::vector<std::string>{"s_sym0"}));
}

}  // namespace
