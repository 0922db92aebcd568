// The IGES export and its settings file, end to end: drawings stored in
// the entity store, exported, and the files read back line by line here and
// with OpenCASCADE's reader by iges_occt_test.py (the files of the "occt"
// folder).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_entity.h"
#include "files/exchange/iges_export.h"
#include "files/exchange/iges_file.h"
#include "files/exchange/iges_settings.h"
#include "files/exchange/iges_writer.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "ui/dlg.h"
#include "ui/dlg_macro.h"
#include "ui/inp_state.h"
#include "core/con_reader.h"
#include "ui/tests/ui_fixture.h"

namespace {

std::vector<std::string> boxes;
void record_box(const char* text) { boxes.push_back(text); }

std::string bin_path(const char* rel)
{
    const char* bin = getenv("QUORLIN_BINARY_DIR");
    return std::string(bin ? bin : ".") + "/" + rel;
}

std::string read_file(const std::string& path) { return ui_file_text(path.c_str()); }

void write_file(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// The lines of one section (letter in column 73).
std::vector<std::string> section(const std::vector<std::string>& lines, char letter)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.size() == 80 && l[72] == letter) out.push_back(l);
    return out;
}

// The Global section's text, each line without its padding.
std::string global_text(const std::vector<std::string>& g)
{
    std::string t;
    for (const std::string& l : g) {
        std::string piece = l.substr(0, 72);
        piece.erase(piece.find_last_not_of(' ') + 1);
        t += piece;
    }
    return t;
}

int field(const std::string& de_line, int k) { return atoi(de_line.substr(8 * (k - 1), 8).c_str()); }

std::vector<int> de_types(const std::vector<std::string>& lines)
{
    std::vector<int> t;
    auto d = section(lines, 'D');
    for (size_t i = 0; i < d.size(); i += 2) t.push_back(field(d[i], 1));
    return t;
}

// Records as the drawing stores them.
EntityRecord rec(int type, int colour = 1)
{
    EntityRecord e;
    memset(&e, 0, sizeof e);
    e.type = (int16_t)type;
    e.colour = (int16_t)colour;
    e.line_type = 1;
    e.level = 0;
    return e;
}

void add(EntityRecord e) { ASSERT_EQ(ent_add(0, 1, &e), 0); }

void add_point(double x, double y, int extra_bits = 0)
{
    EntityRecord e = rec(ENT_POINT | extra_bits);
    e.n_reals = 2, e.reals[0] = x, e.reals[1] = y;
    add(e);
}

EntityRecord polyline(std::vector<double> pts, int bits = 0)
{
    EntityRecord e = rec(ENT_LINE | bits);
    e.n_ints = 2, e.ints[0] = (int16_t)(pts.size() / 2);
    e.n_reals = (int16_t)pts.size();
    for (size_t i = 0; i < pts.size(); i++) e.reals[i] = pts[i];
    return e;
}

EntityRecord text_rec(const std::vector<std::string>& lines, int type = ENT_TEXT)
{
    EntityRecord e = rec(type);
    int at = 0;
    for (const std::string& l : lines) {
        memcpy(e.text + at, l.c_str(), l.size() + 1);
        at += (int)l.size() + 1;
    }
    e.n_text = (int16_t)(at + (at & 1));
    e.n_ints = 4, e.ints[1] = (int16_t)lines.size(), e.ints[2] = (int16_t)at, e.ints[3] = 1;
    e.reals[0] = 10, e.reals[1] = 20, e.reals[2] = 3.5, e.reals[3] = 0, e.reals[4] = 0, e.reals[5] = 1,
    e.reals[6] = 1.5;
    for (size_t k = 0; k < lines.size(); k++) e.reals[7 + 2 * k] = 10, e.reals[8 + 2 * k] = 20 - 6.0 * k;
    e.n_reals = (int16_t)(7 + 2 * lines.size());
    return e;
}

EntityRecord hatch(int points)
{
    EntityRecord e = rec(ENT_HATCH);
    e.n_ints = 1, e.ints[0] = (int16_t)points;
    for (int i = 0; i < points; i++) e.reals[2 * i] = 10.0 * (i / 2), e.reals[2 * i + 1] = 5.0 * (i % 2);
    e.n_reals = (int16_t)(2 * points);
    return e;
}

EntityRecord arrow(std::vector<double> pts, int code, double size)
{
    EntityRecord e = rec(ENT_ARROW);
    int n = (int)pts.size() / 2;
    e.n_ints = 2, e.ints[0] = (int16_t)n, e.ints[1] = (int16_t)code;
    for (size_t i = 0; i < pts.size(); i++) e.reals[i] = pts[i];
    e.reals[2 * n] = e.reals[2 * n + 1] = size;
    e.n_reals = (int16_t)(2 * n + 2);
    return e;
}

// A block of the given members (stored before their head, which is newer).
void add_block(const std::vector<EntityRecord>& members, const char* name = "BLK")
{
    for (EntityRecord m : members) {
        m.type = (int16_t)(m.type | ENT_BLOCK_MEMBER | ENT_MEMBER);
        add(m);
    }
    EntityRecord h = rec(ENT_BLOCK);
    h.n_ints = 4, h.ints[1] = (int16_t)members.size();
    strcpy(h.text, name);
    h.n_text = (int16_t)((strlen(name) + 2) & ~1);
    h.n_reals = 2;
    add(h);
}

class IgesExport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (msg_count == 0) ASSERT_EQ(msg_load_file(bin_path("lang/estr.en").c_str()), 0);
        // An installation's lib directory of the test's own: the stroke
        // fonts and the shipped cfg\igesout.con.
        CreateDirectoryA("lib", nullptr);
        CreateDirectoryA("lib\\cfg", nullptr);
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(bin_path("fonts/*.fon").c_str(), &fd);
        for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileA(h, &fd))
            CopyFileA(bin_path((std::string("fonts/") + fd.cFileName).c_str()).c_str(),
                      (std::string("lib\\") + fd.cFileName).c_str(), FALSE);
        if (h != INVALID_HANDLE_VALUE) FindClose(h);
        CopyFileA(bin_path("cfg/igesout.con").c_str(), "lib\\cfg\\igesout.con", FALSE);
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(sizeof cwd, cwd);
        snprintf(sys_lib_dir, SYS_DIR_SIZE, "%s\\lib\\", cwd);
        CreateDirectoryA("occt", nullptr);
    }
    void SetUp() override
    {
        iges_host.msg_box = record_box;
        boxes.clear();
        ent_store_start();
        drw_header[DRW_HDR_UNITS] = 1;
        drw_header[24] = 1;   // closed arrowheads on dimensions
        DeleteFileA(con_user_path("igesout.con"));
        char path[260];
        iges_settings_locate(path);
        ASSERT_EQ(iges_settings_read(path, &s), 0);
    }
    // Settings changed for one test go to the user's file.
    void save() { ASSERT_EQ(iges_settings_write(con_user_path("igesout.con"), &s), 0); }
    std::vector<std::string> export_lines(const char* name)
    {
        std::string path = std::string("occt\\") + name;
        EXPECT_EQ(iges_export(path.c_str()), 1);
        return lines_of(read_file(path));
    }
    IgesOutSettings s;
};

TEST_F(IgesExport, ShippedSettingsAreCopiedReadAndWrittenBackTheSame)
{
    std::string user = con_user_path("igesout.con");
    std::string shipped = read_file(bin_path("cfg/igesout.con"));
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(read_file(user), shipped);   // copied on first use
    EXPECT_STREQ(s.global.param_delim, "1H,");
    EXPECT_STREQ(s.global.file_name, "by system");
    EXPECT_EQ(s.global.int_bits, 32);
    EXPECT_EQ(s.global.double_power, 308);
    EXPECT_EQ(s.global.version_flag, 11);
    EXPECT_EQ(s.kinds.entry[6], 1);
    EXPECT_EQ(s.kinds.entry[56], 1);
    EXPECT_EQ(s.kinds.entry[61], 2);
    const int colours[9] = {1, 2, 3, 4, 7, 6, 5, 2, 4}, fonts[7] = {1, 5, 4, 2, 2, 3, 4};
    for (int i = 0; i < 9; i++) EXPECT_EQ(s.maps.colour_rows[i][1], colours[i]);
    for (int i = 0; i < 7; i++) EXPECT_EQ(s.maps.linefont_rows[i][1], fonts[i]);
    EXPECT_STREQ(s.types.type[116 - 100].name, "Point");
    EXPECT_EQ(s.types.type[308 - 100].enabled, 1);
    EXPECT_EQ(s.types.type[102 - 100].enabled, 0);
    ASSERT_EQ(iges_settings_write("again.con", &s), 0);
    EXPECT_EQ(read_file("again.con"), shipped);
}

TEST_F(IgesExport, SettingsEdgeCases)
{
    // An empty Start text, or one of blanks alone, is saved as NOTHING and
    // reads back empty, the values after it in their places.
    IgesOutSettings back;
    for (const char* start : {"   ", "\t ", ""}) {
        snprintf(s.maps.start_text, sizeof s.maps.start_text, "%s", start);
        ASSERT_EQ(iges_settings_write("empty.con", &s), 0);
        EXPECT_NE(read_file("empty.con").find("\r\nNOTHING\r\n"), std::string::npos) << "[" << start << "]";
        ASSERT_EQ(iges_settings_read("empty.con", &back), 0);
        EXPECT_STREQ(back.maps.start_text, "") << "[" << start << "]";
        EXPECT_STREQ(back.global.record_delim, "1H;") << "[" << start << "]";
    }
    // A file of another language (another first line) is refused.
    std::string text = read_file("empty.con");
    text.replace(0, text.find("\r\n"), "# igesout.con: Einstellungen");
    write_file("other.con", text);
    EXPECT_EQ(iges_settings_read("other.con", &back), 1);
    EXPECT_EQ(back.global.int_bits, 0);
    EXPECT_EQ(iges_settings_read("missing.con", &back), 1);
    // A file that cannot be written says so and leaves the old one.
    CreateDirectoryA("locked", nullptr);
    EXPECT_EQ(iges_settings_write("nodir\\x.con", &s), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("nodir\\x.con"), std::string::npos);
    EXPECT_EQ(iges_settings_write("locked", &s), -1);   // a directory stands there
    EXPECT_EQ(GetFileAttributesA("locked") & FILE_ATTRIBUTE_DIRECTORY, (DWORD)FILE_ATTRIBUTE_DIRECTORY);
    // A string longer than its field is cut to the field less one.
    text = read_file("empty.con");
    size_t at = text.find("7HQuorlin");
    text.replace(at, 9, std::string(40, 'x'));
    write_file("long.con", text);
    ASSERT_EQ(iges_settings_read("long.con", &back), 0);
    EXPECT_EQ(std::string(back.global.sender_id), std::string(19, 'x'));
}

TEST_F(IgesExport, OnePointFileStructure)
{
    add_point(1.5, -2.25);
    CreateDirectoryA("C:\\work", nullptr);
    DeleteFileA("C:\\work\\a.igs");
    ASSERT_EQ(iges_export("C:\\work\\a.igs"), 1);
    auto lines = lines_of(read_file("C:\\work\\a.igs"));
    for (const std::string& l : lines) EXPECT_EQ(l.size(), 80u) << l;
    auto d = section(lines, 'D'), p = section(lines, 'P'), t = section(lines, 'T'), g = section(lines, 'G');
    ASSERT_EQ(d.size(), 2u);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(d[0].substr(72), "D      1");
    EXPECT_EQ(d[1].substr(72), "D      2");
    EXPECT_EQ(field(d[0], 1), 116);
    EXPECT_EQ(field(d[0], 2), 1);
    EXPECT_EQ(d[1].substr(56, 8), "POINT   ");
    EXPECT_EQ(p[0].substr(64, 8), "       1");
    EXPECT_EQ(p[0].substr(72), "P      1");
    EXPECT_EQ(p[0].substr(0, p[0].find(';') + 1), "116,1.500000,-2.250000,0.0,0,0,0,0;");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].substr(0, 8), "S      1");
    EXPECT_EQ(t[0].substr(8, 1), "G");
    EXPECT_EQ(atoi(t[0].substr(9, 7).c_str()), (int)g.size());
    EXPECT_EQ(t[0].substr(16, 16), "D      2P      1");
    EXPECT_EQ(t[0].substr(72), "T      1");
    std::string global = global_text(g);
    EXPECT_NE(global.find("1H,,1H;,7HQuorlin,5Ha.igs,"), std::string::npos) << global;
    EXPECT_NE(global.find(",3H5.3,32,38,6,308,15,"), std::string::npos) << global;
    EXPECT_NE(global.find(",2,2HMM,200,2.000000,"), std::string::npos) << global;
    for (const std::string& l : g) EXPECT_EQ(l[71], ' ');
    EXPECT_TRUE(boxes.empty());
    // No work file is left beside it.
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA("C:\\work\\*", &fd);
    std::vector<std::string> names;
    for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileA(h, &fd))
        if (fd.cFileName[0] != '.') names.push_back(fd.cFileName);
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    EXPECT_EQ(names, std::vector<std::string>{"a.igs"});
}

TEST_F(IgesExport, StatusStartTextAndInchUnits)
{
    add_point(0, 0, ENT_HIDDEN);
    strcpy(s.maps.start_text, std::string(60, 's').c_str());
    save();
    drw_header[DRW_HDR_UNITS] = 0;
    auto lines = export_lines("hidden.igs");
    auto d = section(lines, 'D'), st = section(lines, 'S');
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].substr(64, 8), " 1000000");
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].substr(0, 60), std::string(60, 's'));
    EXPECT_EQ(st[1].substr(0, 72), std::string(72, ' '));
    std::string global = global_text(section(lines, 'G'));
    EXPECT_NE(global.find(",1,4HINCH,"), std::string::npos);
}

TEST_F(IgesExport, ReviewerDrawingAndEveryKind)
{
    // One point, a 3-point polyline, an arc, a one-line text, a hatch of 6
    // points (mode 2) and a block of two lines (mode 2).
    s.kinds.entry[56] = 2;
    save();
    add_point(1, 1);
    add(polyline({0, 0, 10, 0, 10, 10}));
    EntityRecord arc = rec(ENT_ARC);
    arc.n_reals = 5, arc.reals[0] = 5, arc.reals[1] = 5, arc.reals[2] = 3, arc.reals[3] = 0, arc.reals[4] = 90;
    add(arc);
    add(text_rec({"HELLO"}));
    add(hatch(6));
    add_block({polyline({0, 0, 1, 1}), polyline({1, 1, 2, 0})});
    auto lines = export_lines("reviewer.igs");
    EXPECT_EQ(de_types(lines), (std::vector<int>{110, 110, 408, 308, 408, 308, 110, 110, 110, 212, 100, 110, 110, 116}));
    auto d = section(lines, 'D');
    // The hatch: 408 at 0, 0, 0 scale 1 pointing to its 308 with 3 members.
    auto p = section(lines, 'P');
    std::string all_p;
    for (const std::string& l : p) all_p += l.substr(0, 64);
    EXPECT_NE(all_p.find("408,11,0.000000,0.000000,0.000000,1.000000,0,0,0;"), std::string::npos) << all_p;
    EXPECT_NE(all_p.find("308,0,5Hhatch,3,13,15,17;"), std::string::npos) << all_p;
    EXPECT_NE(all_p.find("308,0,3HBLK,2,1,3;"), std::string::npos) << all_p;
    EXPECT_EQ(field(d[8], 9), 10000);    // hatch 408: physically dependent
    EXPECT_EQ(field(d[6], 9), 201);      // block 308
    EXPECT_EQ(field(d[0], 9), 10200);    // block member
}

TEST_F(IgesExport, ModesOfHatchesAndBlocksAndTheOtherKinds)
{
    // Every kind, for the reader: symbol, arrow line, dimension, nested block.
    for (int block_mode = 1; block_mode <= 3; block_mode++) {
        for (int hatch_mode = 1; hatch_mode <= 2; hatch_mode++) {
            ent_store_start();
            s.kinds.entry[56] = hatch_mode;
            s.kinds.entry[61] = block_mode;
            save();
            add(hatch(4));
            add(arrow({0, 0, 20, 0}, 101, 2));
            EntityRecord sym = rec(ENT_SYMBOL);
            memcpy(sym.text, "SYM\0T1\0", 8);
            sym.n_text = 8;
            int16_t elements[] = {0, 0, 0, 1, 2, 0, 2, 3, 0};
            memcpy(sym.ints, elements, sizeof elements);
            sym.n_ints = 9;
            double sr[] = {0, 0, 0, 0, 5, 5, 2, 2, 1, 0, 180, 1, 1, 2, 0, 0, 1};
            memcpy(sym.reals, sr, sizeof sr);
            sym.n_reals = 17;
            add(sym);
            EntityRecord dim = text_rec({"100"}, ENT_DIMENSION);
            int16_t codes[] = {0, 1, 3, 1, 5, 1, 0};
            memcpy(dim.ints, codes, sizeof codes);
            dim.n_ints = 7;
            double dr[] = {0, -5, 20, -5, 0, 0, 0, -8, 0, 0};
            memcpy(dim.reals + 9, dr, sizeof dr);
            dim.n_reals = 19;
            add(dim);
            // A block holding a line and a nested block of a point and a hatch.
            EntityRecord inner = rec(ENT_BLOCK | ENT_NESTED_HEAD);
            inner.n_ints = 4, inner.ints[1] = 2;
            strcpy(inner.text, "IN");
            inner.n_text = 4;
            inner.n_reals = 2;
            EntityRecord pt = rec(ENT_POINT);
            pt.n_reals = 2, pt.reals[0] = 3, pt.reals[1] = 4;
            // Newest first the walk meets the line, the nested head, its point
            // and its hatch.
            add_block({hatch(2), pt, inner, polyline({0, 0, 5, 5})});
            char name[40];
            snprintf(name, sizeof name, "kinds_b%d_h%d.igs", block_mode, hatch_mode);
            auto lines = export_lines(name);
            auto types = de_types(lines);
            ASSERT_FALSE(types.empty());
            int subfigures = 0;
            for (int t : types) subfigures += t == 308;
            int expected = (hatch_mode == 2 ? 1 : 0) + (block_mode == 2 ? 1 : block_mode == 3 ? 2 : 0);
            EXPECT_EQ(subfigures, expected) << name;
        }
    }
}

TEST_F(IgesExport, ArrowheadsAndPointLists)
{
    // 303: an open V at both ends (two 3-point Vs) and the line itself.
    add(arrow({0, 0, 30, 0}, 303, 2));
    auto lines = export_lines("arrow303.igs");
    EXPECT_EQ(de_types(lines).size(), 5u);
    ent_store_start();
    // 101: closed heads (V and base) at both ends, the line from base to base.
    add(arrow({0, 0, 30, 0}, 101, 2));
    lines = export_lines("arrow101.igs");
    EXPECT_EQ(de_types(lines).size(), 7u);
    std::string p;
    for (const std::string& l : section(lines, 'P')) p += l.substr(0, 64);
    EXPECT_NE(p.find("110,2.500000,0.000000,0.0,27.500000,0.000000,0.0,0,0,0;"), std::string::npos) << p;
    // A zero-length segment is passed over alone.
    ent_store_start();
    add(polyline({0, 0, 0, 0, 5, 5}));
    add(polyline({0, 0, 5, 5, 5, 5}));
    lines = export_lines("zero.igs");
    EXPECT_EQ(de_types(lines), (std::vector<int>{110, 110}));
    // A subfigure's list past its limit says so once for the point list
    // that meets it and stops that list: four lines of 199 segments in one
    // nested-mode block.
    ent_store_start();
    s.kinds.entry[61] = 3;
    save();
    std::vector<EntityRecord> members;
    for (int k = 0; k < 4; k++) {
        std::vector<double> pts;
        for (int i = 0; i < 200; i++) pts.push_back(i), pts.push_back(k + i % 2);
        members.push_back(polyline(pts));
    }
    add_block(members);
    boxes.clear();
    lines = export_lines("many.igs");
    auto types = de_types(lines);
    EXPECT_EQ(types.size(), 604u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], msg_text(MSG(6821)));
}

TEST_F(IgesExport, FailuresLeaveThePreviousFile)
{
    add_point(0, 0);
    write_file("keep.igs", "previous");
    DeleteFileA(con_user_path("igesout.con"));
    // Settings of another language: refused, nothing written.
    std::string text = read_file(bin_path("cfg/igesout.con"));
    text.replace(0, 5, "# xx ");
    write_file(con_user_path("igesout.con"), text);
    EXPECT_EQ(iges_export("keep.igs"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], msg_text(MSG(6823)));
    EXPECT_EQ(read_file("keep.igs"), "previous");
    // A place that cannot be written.
    DeleteFileA(con_user_path("igesout.con"));
    boxes.clear();
    EXPECT_EQ(iges_export("nodir\\x.igs"), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("nodir"), std::string::npos);
    // No entity: said, and the file still built.
    ent_store_start();
    boxes.clear();
    auto lines = export_lines("empty.igs");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], msg_text(MSG(6901)));
    EXPECT_EQ(section(lines, 'T')[0].substr(16, 16), "D      0P      0");
}

// The export's work files beside the target are new files of their own,
// made by exclusive create: each call gives another name, the file is there
// (empty) at once, and no file that was there before is taken.
TEST(IgesWorkFiles, EachIsANewFileMadeByExclusiveCreate)
{
    char a[IGES_PATH_SIZE], b[IGES_PATH_SIZE];
    ASSERT_EQ(iges_unique_beside("work.igs", "igsd", a), 0);
    ASSERT_EQ(iges_unique_beside("work.igs", "igsd", b), 0);
    EXPECT_STRNE(a, b);
    for (const char* made : {a, b}) {
        WIN32_FILE_ATTRIBUTE_DATA at;
        ASSERT_TRUE(GetFileAttributesExA(made, GetFileExInfoStandard, &at)) << made;
        EXPECT_EQ(at.nFileSizeLow, 0u) << made;
        // Made again under the same name, it is refused: the name was this call's.
        HANDLE h = CreateFileA(made, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        DeleteFileA(made);
    }
}

TEST_F(IgesExport, ReportBesideTheFile)
{
    s.maps.report = 1;
    save();
    add_point(1, 2);
    add(text_rec({"AB", "CD"}));
    auto lines = export_lines("rep.igs");
    std::string report = read_file("occt\\rep.igs.txt");
    EXPECT_NE(report.find(msg_text(MSG(6884))), std::string::npos);
    EXPECT_NE(report.find("116,1.000000,2.000000"), std::string::npos);
    EXPECT_NE(report.find(msg_text(MSG(6896))), std::string::npos);
    // The text of two lines: one 212 holding both strings.
    std::string p;
    for (const std::string& l : section(lines, 'P')) p += l.substr(0, 64);
    EXPECT_NE(p.find("212,2,"), std::string::npos);
    EXPECT_NE(p.find("2HAB,"), std::string::npos);
    EXPECT_NE(p.find("2HCD,0,0,0;"), std::string::npos) << p;
}

int in_3d() { return 1; }

TEST_F(IgesExport, SymbolOwnAttributesThe3DViewAndALargeDrawing)
{
    // Own attributes (first element kind 4 with operand -1): each element's
    // colour and line type operands are the IGES colour and pattern.
    EntityRecord sym = rec(ENT_SYMBOL, 3);
    strcpy(sym.text, "S");
    sym.n_text = 2;
    int16_t elements[] = {0, 0, 0, 4, -1, 1, 2, 0, 6, 3, 2, 8, 5};
    memcpy(sym.ints, elements, sizeof elements);
    sym.n_ints = 13;
    double sr[] = {0, 0, 0, 0, 5, 5, 1, 1, 2, 0, 90};
    memcpy(sym.reals, sr, sizeof sr);
    sym.n_reals = 11;
    add(sym);
    auto lines = export_lines("symbol.igs");
    auto d = section(lines, 'D');
    ASSERT_EQ(de_types(lines), (std::vector<int>{110, 100}));
    EXPECT_EQ(field(d[0], 4), 3);   // pattern 3 and colour 6 as given
    EXPECT_EQ(field(d[1], 3), 6);
    EXPECT_EQ(field(d[2], 4), 5);
    EXPECT_EQ(field(d[3], 3), 8);
    EXPECT_EQ(field(d[1], 2), 50);  // the weight follows the symbol's colour 3 (0.50 mm)

    // In the 3D view nothing is written and the user is told.
    ent_host.view_3d = in_3d;
    DeleteFileA("occt\\view3d.igs");
    boxes.clear();
    EXPECT_EQ(iges_export_cmd("occt\\view3d.igs"), 0);
    ent_host.view_3d = nullptr;
    EXPECT_EQ(GetFileAttributesA("occt\\view3d.igs"), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], msg_text(MSG(7053)));

    // A drawing of more than 100 entities shows the progress window and
    // writes every one.
    ent_store_start();
    for (int i = 0; i < 3000; i++) add(polyline({0.0 + i, 0, 1.0 + i, 1}));
    DWORD t0 = GetTickCount();
    lines = export_lines("large.igs");
    DWORD ms = GetTickCount() - t0;
    EXPECT_EQ(de_types(lines).size(), 3000u);
    EXPECT_EQ(progress_open, 0);
    printf("3000 lines exported in %lu ms\n", (unsigned long)ms);
}

// One played dialog answer: the item pressed (by its number among the
// answerable items), its value and text, and the fields typed before.
struct Played {
    std::string parts;
    std::string text;
    int count = 0;
    explicit Played(const char* t = "") : text(t) {}
    void word(int32_t v) { parts.append((const char*)&v, 4); }
    Played& type(int field, const char* t)
    {
        word((int32_t)strlen(t) + 13);
        word(1);
        word(field);
        parts.append(t, strlen(t) + 1);
        count++;
        return *this;
    }
    void press(int item, int value = 1)
    {
        std::string first;
        int32_t len = (int32_t)text.size() + 5;
        first.append((const char*)&len, 4);
        first.append(text.c_str(), text.size() + 1);
        std::string d;
        int32_t head[4] = {item, value, (int32_t)(first.size() + parts.size()), count};
        d.append((const char*)head, 16);
        d += first + parts;
        dlg_macro_source_add(10, d.data(), (int)d.size());
    }
};
void press(int item) { Played().press(item); }
void choose_file(const std::string& path) { dlg_macro_source_add(6, path.c_str(), (int)path.size() + 1); }

std::string here(const char* name)
{
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    return std::string(cwd) + "\\" + name;
}

// Command 444 by played answers: the main dialog's items are 1 Start text,
// 2 Global, 3 colours, 4 line fonts, 5 widths, 6 kinds, 7 types, 8 report,
// 9 load, 10 save, 11 save and close, 12 Back, 13 Cancel.
TEST_F(IgesExport, Command444EditsEveryGroupSavesACopyAndLoadsIt)
{
    std::string user = con_user_path("igesout.con");
    std::string shipped = read_file(user);
    std::string copy = here("copy.con");
    DeleteFileA(copy.c_str());
    dlg_macro_source_clear();
    press(1);                                                  // Start text
    Played().type(1, "EDITED START").press(2);
    press(2);                                                  // Global: a field without a letter or digit
    Played().type(19, "--").press(24);                         // is refused, then G3 and G21 stored
    Played().type(3, "6HSENDER").type(19, "5HALICE").press(24);
    press(3), press(1), press(1), press(10);                   // colour 1: "1." is IGES colour 0
    press(4), press(2), press(6), press(8);                    // line type 2: "5." dotted
    press(5), press(9);                                        // width of colour 9
    Played().type(1, "0.5*3").press(2);
    press(10);
    press(6), press(9), press(2), press(4), press(10);         // blocks exploded
    press(7);                                                  // type 100 no longer enabled
    Played("100. Circular Arc").press(1, 0);
    press(1), press(2), press(2);
    press(8);                                                  // report on
    press(10), choose_file(copy);                              // save to a file
    press(11);                                                 // save and close: the same file
    dlg_macro_source_play();
    boxes.clear();
    iges_settings_cmd();
    dlg_mac_stop_playing();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], msg_text(MSG(6201)));
    EXPECT_EQ(read_file(user), shipped) << "the default file stays as it was";
    IgesOutSettings c;
    ASSERT_EQ(iges_settings_read(copy.c_str(), &c), 0);
    EXPECT_STREQ(c.maps.start_text, "EDITED START");
    EXPECT_STREQ(c.global.sender_id, "6HSENDER");
    EXPECT_STREQ(c.global.author, "5HALICE");
    EXPECT_EQ(c.global.int_bits, 32);
    EXPECT_EQ(c.maps.colour_rows[0][1], 0);
    EXPECT_EQ(c.maps.linefont_rows[1][1], 5);
    EXPECT_DOUBLE_EQ(c.maps.weight_rows[8].width, 1.5);
    EXPECT_EQ(c.kinds.entry[61], 1);
    EXPECT_EQ(c.types.type[0].enabled, 0);
    EXPECT_EQ(c.types.type[10].enabled, 1);
    EXPECT_EQ(c.maps.report, 1);

    // Loading a file that is no settings file says so and reads the default
    // one again; loading the copy and saving it closes into the copy.
    write_file("bad.con", "not settings\r\n");
    dlg_macro_source_clear();
    press(9), choose_file(here("bad.con"));
    press(9), choose_file(copy);
    press(8);                                                  // report off again
    press(11);
    dlg_macro_source_play();
    boxes.clear();
    iges_settings_cmd();
    dlg_mac_stop_playing();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], msg_text(MSG(6882)));
    ASSERT_EQ(iges_settings_read(copy.c_str(), &c), 0);
    EXPECT_EQ(c.maps.report, 0);
    EXPECT_STREQ(c.maps.start_text, "EDITED START");

    // Cancel ends the command and the input; nothing is written.
    dlg_macro_source_clear();
    press(1);
    Played().type(1, "LOST").press(2);
    press(13);
    dlg_macro_source_play();
    iges_settings_cmd();
    dlg_mac_stop_playing();
    EXPECT_EQ(inp_break, 1);
    EXPECT_EQ(sys_go_on, 0);
    inp_break = 0, sys_go_on = 1;
    EXPECT_EQ(read_file(user), shipped);

    // Without a readable settings file the command says so and ends.
    write_file(user, "# another language\r\n");
    boxes.clear();
    iges_settings_cmd();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], msg_text(MSG(6823)));
}

TEST(IgesCut, ParameterTextsAreCutAtTheLastComma)
{
    // 59 characters: one line; 60: cut at the last ",".
    std::string t59 = "110," + std::string(54, '1') + ";";
    t59.resize(59);
    t59.back() = ';';
    std::string pieces[8];
    int n = 0;
    iges_cut_text(t59, 1, pieces, &n, 8);
    EXPECT_EQ(n, 1);
    std::string t60 = "110,1.0," + std::string(51, '2') + ";";
    ASSERT_EQ(t60.size(), 60u);
    iges_cut_text(t60, 1, pieces, &n, 8);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(pieces[0], "110,1.0,");
}

}  // namespace
