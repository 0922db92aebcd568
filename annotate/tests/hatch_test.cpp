// Hatching: the pattern file read and written, hatch lines of plain and
// pattern fills checked against hand-computed positions, the grouping of
// many records, the two point buffers against each other, the contour
// clean-up, and the section sums of a region against its exact values.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "annotate/hatch/hatch_boundary.h"
#include "annotate/hatch/hatch_cmd.h"
#include "annotate/hatch/hatch_con.h"
#include "annotate/hatch/hatch_fill.h"
#include "annotate/hatch/hatch_section.h"
#include "annotate/tests/hatch_fixture.h"
#include "command/cmd_loop.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/util_entity.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/asoc_params.h"
#include "model2d/drw_slots.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_store.h"
#include "model2d/geo_kernel.h"
#include "model2d/lev_table.h"
#include "model2d/scr_arrow.h"
#include "model2d/scr_output.h"
#include "model2d/view_map.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"

namespace {

const double kPi = 3.14159265358979323846;

// Expected texts are fetched from the message catalog by number and never spelled out in the
// tests, so rewording a message needs no change here.
std::string m(int n) { return msg_text(n); }

// The file name is joined on without a separator, so ui_config_dir has to return its path with the
// closing one. The tests place their pattern files here and then call hatch_con_read, which takes
// no path.
std::string user_file() { return std::string(ui_config_dir()) + "hatch.con"; }

// Binary mode keeps each \r\n as it is given. In text mode Windows would turn the \n of a \r\n
// into a second \r\n, and the byte-for-byte comparisons of written files would fail. An existing
// file is replaced.
void write_file(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// A file that is absent or cannot be opened gives an empty string, which is why a caller that
// depends on the content checks for emptiness first.
std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The hatch records of the store, oldest first, and the block heads.
struct Stored {
    std::vector<EntityRecord> hatches, blocks;
};

// The list runs from the newest node at ent_list_head through the older links, so the nodes are
// collected and reversed before the records are read. The type is masked before it is compared
// because a hatch inside a block also carries ENT_BLOCK_MEMBER and would otherwise be missed.
Stored stored()
{
    Stored s;
    std::vector<EntityNode*> nodes;
    for (EntityNode* e = ent_list_head; e; e = e->older) nodes.push_back(e);
    std::reverse(nodes.begin(), nodes.end());
    for (EntityNode* n : nodes) {
        EntityRecord r;
        ent_get(&r, n);
        if ((r.type & ENT_TYPE_MASK) == ENT_HATCH) s.hatches.push_back(r);
        if ((r.type & ENT_TYPE_MASK) == ENT_BLOCK) s.blocks.push_back(r);
    }
    return s;
}

// Segments (x0, y0, x1, y1) of hatch records.
std::vector<std::vector<double>> segments(const std::vector<EntityRecord>& recs)
{
    std::vector<std::vector<double>> out;
    for (const EntityRecord& r : recs)
        for (int k = 0; k + 1 < r.ints[0]; k += 2)
            out.push_back({r.reals[2 * k], r.reals[2 * k + 1], r.reals[2 * k + 2], r.reals[2 * k + 3]});
    return out;
}

// A boundary record of polylines (each a list of x, y) and arcs.
struct BoundaryBuilder {
    EntityRecord rec{};
    BoundaryBuilder(double angle, double spacing)
    {
        rec.type = ENT_HATCH_BOUNDARY, rec.colour = 1, rec.line_type = 1;
        rec.n_ints = 2, rec.n_reals = 2;
        rec.reals[0] = angle, rec.reals[1] = spacing;
    }
    // A polyline puts its kind 2 and its point count in the integers and its coordinates in the
    // reals. An empty list is allowed and gives the pair 2, 0 with no reals, the element of no
    // points that one of the tests needs.
    BoundaryBuilder& poly(const std::vector<double>& xy)
    {
        rec.ints[rec.n_ints++] = 2;
        rec.ints[rec.n_ints++] = (int16_t)(xy.size() / 2);
        for (double v : xy) rec.reals[rec.n_reals++] = v;
        return *this;
    }
    // An arc has a fixed size, so its kind 3 goes in without a count, followed by five reals:
    // centre, radius, start and end angle in degrees. A full circle is given as 0 to 360.
    BoundaryBuilder& arc(double cx, double cy, double r, double a0, double a1)
    {
        rec.ints[rec.n_ints++] = 3;
        for (double v : {cx, cy, r, a0, a1}) rec.reals[rec.n_reals++] = v;
        return *this;
    }
    // The 0 ends the element list. It is appended to the builder's own record, so done belongs at
    // the end of the chain and is called once: anything added later would stand behind the
    // terminator.
    EntityRecord done()
    {
        rec.ints[rec.n_ints++] = 0;
        return rec;
    }
};

// Five points, the last equal to the first, so the outline is closed. Where the result is stored
// as a line entity its point count is therefore 5.
std::vector<double> rect(double x0, double y0, double x1, double y1)
{
    return {x0, y0, x1, y0, x1, y1, x0, y1, x0, y0};
}

// A one-pattern table of one family at angle 0 with the given definitions.
std::vector<uint8_t> one_pattern(const std::vector<HatchLineDef>& defs, double angle = 0)
{
    HatchFamily f{};
    f.angle = angle;
    f.count = (int)defs.size();
    for (size_t k = 0; k < defs.size(); ++k) f.lines[k] = defs[k];
    std::vector<uint8_t> t;
    hatch_tbl_put_int(&t, 1);
    hatch_tbl_put_int(&t, 8);
    hatch_pattern_append(&t, {f});
    return t;
}

// The first three fields are drawn, n and m. An unbroken line has n = 1 and needs no lengths,
// while an empty line has drawn = 0: it takes up its place in the sequence of lines but puts
// nothing on the drawing.
HatchLineDef continuous() { return HatchLineDef{1, 1, 0, {}}; }
HatchLineDef empty_line() { return HatchLineDef{0, 0, 0, {}}; }
// The values are lengths along the line that alternate between drawn and blank, and m tells which
// comes first. With {5, 1}, m = 1 draws 5 and skips 1, while m = 0 skips 5 and draws 1. The
// pattern reader refuses more than 16 values, so lists here stay within that.
HatchLineDef dash(int m, std::vector<double> v)
{
    HatchLineDef d{1, (int)v.size(), m, {}};
    for (size_t k = 0; k < v.size(); ++k) d.values[k] = v[k];
    return d;
}

// Each test starts and ends without a pattern file of its own in the configuration directory and
// with the line buffer in use, so no test depends on what the one before it wrote or switched.
class Hatch : public HatchDrawing {
protected:
    void SetUp() override
    {
        HatchDrawing::SetUp();
        hatch_plain_insertion = 0;
        DeleteFileA(user_file().c_str());
    }
    void TearDown() override
    {
        DeleteFileA(user_file().c_str());
        HatchDrawing::TearDown();
    }
    // The text of the message box a call shows (answered with Enter).
    template <class F> static std::string box_of(F call)
    {
        std::string text;
        {
            User user([&] {
                Shown b = dialogs_open(1);
                text = form_text(b.form);
                post_char(b.window, 13);
            });
            call();
        }
        sys_go_on = 1, inp_back = inp_break = 0;
        return text;
    }
    // Mode 1 reverses every other line and mode 0 keeps one direction throughout. The last
    // argument of hatch_fill_lines is set just when a pattern is given, so scale matters for
    // pattern fills, while plain fills take their spacing from reals[1] of the boundary.
    static void fill(EntityRecord* b, int mode = 1, const uint8_t* pattern = nullptr, double scale = 1, int store = 1)
    {
        EntityRecord work{};
        hatch_fill_lines(mode, store, 1, 1, &work, b, pattern, scale, pattern ? 1 : 0);
    }
};

// ------------------------------------------------------------ the pattern file

const char kThree[] =
    "1\r\n  45.00\r\n1\r\n  1\r\n    1\r\n"
    "2\r\n0.00 1  1 1\r\n90 2 1 2 1 0 0 0\r\n"
    "0\r\n";

TEST_F(Hatch, ReaderTakesTheCountFromTheFirstWordOrField)
{
    // The three heads cover text after a blank, text after a semicolon, and a comment with an
    // empty line before the number. All must yield 3.
    for (const char* count : {"3 patterns follow", "3;x", "# comment\r\n\r\n3"}) {
        write_file(user_file(), std::string(count) + "\r\n" + kThree);
        uint8_t* t = nullptr;
        int32_t len = hatch_con_read(&t);
        ASSERT_GT(len, 0) << count;
        EXPECT_EQ(hatch_pattern_count(t), 3) << count;
        std::vector<HatchFamily> f;
        ASSERT_GT(hatch_pattern_parse(hatch_pattern_at(t, len, 1), t + len, &f), 0);
        ASSERT_EQ(f.size(), 2u);
        EXPECT_EQ(f[1].angle, 90);
        ASSERT_EQ(f[1].count, 2);
        EXPECT_EQ(f[1].lines[0].drawn, 1);
        EXPECT_EQ(f[1].lines[0].n, 2);
        EXPECT_EQ(f[1].lines[0].m, 1);
        EXPECT_EQ(f[1].lines[0].values[0], 0);
        EXPECT_EQ(f[1].lines[1].drawn, 0);
        // A pattern without families is valid and draws nothing.
        ASSERT_EQ(hatch_pattern_parse(hatch_pattern_at(t, len, 2), t + len, &f), 4);
        EXPECT_TRUE(f.empty());
        EntityRecord b = BoundaryBuilder(0, 1).poly(rect(0, 0, 10, 10)).done();
        fill(&b, 1, hatch_pattern_at(t, len, 2));
        EXPECT_EQ(ent_list_head, nullptr);
        free(t);
    }
}

TEST_F(Hatch, ReaderRefusesFaultyFilesWithTheLine)
{
    // The expected line equals the number of line ends passed. The 33 on the fourth line is read
    // with its own line end and gives 4, while 1e-3 opens the seventh line with six line ends
    // before it and gives 6. Exponents, a plus sign and comments after the leading count are all
    // refused.
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"2\r\n1\r\n45\r\n1\r\n# no comment here\r\n1\r\n1\r\n", 4},
        {"1\r\n1\r\n45\r\n1\r\n1\r\n2 1\r\n1e-3 1\r\n", 6},
        {"1\r\n1\r\n45\r\n1\r\n1\r\n2 1\r\n+2 1\r\n", 6},
        {"1\r\n1\r\n45\r\n33\r\n", 4},           // more than 32 line definitions
        {"1\r\n1\r\n45\r\n1\r\n1\r\n17\r\n", 6},  // more than 16 values
        {"1\r\n1\r\n45\r\n1\r\n1\r\n2 1\r\n1", 6},  // cut short
        {"0\r\n", 1},
    };
    for (const auto& c : cases) {
        write_file(user_file(), c.text);
        // Both results start from values the reader never returns on failure, so the checks show
        // that it really sets the length to 0 and the pointer to null and does not just leave them
        // alone.
        uint8_t* t = (uint8_t*)1;
        int32_t len = -1;
        std::string box = box_of([&] { len = hatch_con_read(&t); });
        EXPECT_EQ(len, 0) << c.text;
        EXPECT_EQ(t, nullptr);
        char want[300];
        snprintf(want, sizeof want, msg_text(MSG(4379)), con_path_buf, c.line);
        EXPECT_NE(box.find(want), std::string::npos) << box << " | " << want;
        // The error is fully dealt with by the message: no error state may remain that a later
        // read would trip over.
        EXPECT_EQ(con_error, 0);
    }
    // The last file is deleted first, because a directory of the same name could not be created
    // beside it. The directory can be found but not opened as a file, which leads to message 2300
    // and not to the one with a line number. It is removed before the checks, since the
    // DeleteFileA in TearDown does not delete directories.
    DeleteFileA(user_file().c_str());
    std::string dir = std::string(ui_config_dir()) + "hatch.con";
    CreateDirectoryA(dir.c_str(), nullptr);   // there, but no file
    uint8_t* t = nullptr;
    std::string box = box_of([&] { hatch_con_read(&t); });
    RemoveDirectoryA(dir.c_str());
    EXPECT_EQ(t, nullptr);
    EXPECT_NE(box.find(m(2300).substr(0, 20)), std::string::npos) << box;
}

TEST_F(Hatch, ReaderGrowsPastItsFirstBlock)
{
    // Each pattern has one family with one definition of 16 values, the most the reader accepts,
    // and 600 of them take the table past 32768 bytes. The last pattern is the one checked, as its
    // offset and data lie beyond any growth: angle 599 % 180 = 59 and last value 16.25.
    std::string text = "600\r\n";
    for (int i = 0; i < 600; ++i) {
        text += "1\r\n" + std::to_string(i % 180) + "\r\n1\r\n  1\r\n    16 1\r\n   ";
        for (int v = 0; v < 16; ++v) text += " " + std::to_string(v + 1) + ".25";
        text += "\r\n";
    }
    write_file(user_file(), text);
    uint8_t* t = nullptr;
    int32_t len = hatch_con_read(&t);
    ASSERT_GT(len, 32768);
    EXPECT_EQ(hatch_pattern_count(t), 600);
    std::vector<HatchFamily> f;
    ASSERT_GT(hatch_pattern_parse(hatch_pattern_at(t, len, 599), t + len, &f), 0);
    EXPECT_EQ(f[0].angle, 599 % 180);
    EXPECT_EQ(f[0].lines[0].values[15], 16.25);
    free(t);
}

TEST_F(Hatch, WriterRoundsToTwoDecimalsAndReadsBack)
{
    HatchFamily a{};
    a.angle = 30.004, a.count = 2;
    // The values sit around the rounding limit: 0.004 becomes 0.00, 0.005 becomes 0.01 and
    // 1.125001 becomes 1.13. The last is a little above 1.125, which a double holds exactly, so
    // the result does not hang on how a tie is rounded.
    a.lines[0] = dash(0, {0.004, 0.005, 1.125001});
    a.lines[1] = empty_line();
    HatchFamily b{};
    b.angle = -45, b.count = 1;
    b.lines[0] = continuous();
    std::vector<uint8_t> t;
    // A table of two patterns built by hand: the count at byte 0, the offsets at bytes 4 and 8,
    // the first pattern from byte 12. The second offset is known only once the first pattern has
    // been appended, and the copies go through t.data() each time because appending may move the
    // vector's storage.
    hatch_tbl_put_int(&t, 2);
    t.resize(12, 0);
    int32_t off0 = 12;
    std::memcpy(t.data() + 4, &off0, 4);
    hatch_pattern_append(&t, {a, b});
    int32_t off1 = (int32_t)t.size();
    std::memcpy(t.data() + 8, &off1, 4);
    // The second pattern has no families, to show that an empty pattern survives the way out and
    // back.
    hatch_pattern_append(&t, {});
    ASSERT_EQ(hatch_con_write(t.data()), 1);
    std::string text = read_file(user_file());
    EXPECT_NE(text.find("\r\n30.00\r\n2\r\n  1\r\n    3 0\r\n    0.00 0.01 1.13\r\n  0\r\n-45.00\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.substr(0, m(4380).size()), m(4380));
    EXPECT_EQ(text.substr(text.size() - 6), "\r\n\r\n\r\n");
    uint8_t* back = nullptr;
    int32_t len = hatch_con_read(&back);
    ASSERT_GT(len, 0);
    ASSERT_EQ(hatch_pattern_count(back), 2);
    std::vector<HatchFamily> f;
    hatch_pattern_parse(hatch_pattern_at(back, len, 0), back + len, &f);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].angle, 30);
    EXPECT_EQ(f[0].lines[0].values[0], 0);
    EXPECT_DOUBLE_EQ(f[0].lines[0].values[1], 0.01);
    EXPECT_DOUBLE_EQ(f[0].lines[0].values[2], 1.13);
    EXPECT_EQ(f[1].angle, -45);
    hatch_pattern_parse(hatch_pattern_at(back, len, 1), back + len, &f);
    // Rounding happens once only: the values read back already have two decimals, so a second
    // writing must not shift them again.
    EXPECT_TRUE(f.empty());
    // Written again, the table read back gives the same file.
    ASSERT_EQ(hatch_con_write(back), 1);
    EXPECT_EQ(read_file(user_file()), text);
    free(back);
}

TEST_F(Hatch, WriterKeepsTheOldFileWhenItCannotWrite)
{
    write_file(user_file(), std::string("3\r\n") + kThree);
    // A directory holding the name hatch.con.new prevents a file of that name from being created,
    // and the writer must then fail with 0 and leave hatch.con untouched. The message names
    // hatch.con itself, not the .new name.
    std::string blocker = user_file() + ".new";
    CreateDirectoryA(blocker.c_str(), nullptr);
    std::vector<uint8_t> t = one_pattern({continuous()});
    int r = -1;
    std::string box = box_of([&] { r = hatch_con_write(t.data()); });
    RemoveDirectoryA(blocker.c_str());
    EXPECT_EQ(r, 0);
    char want[300];
    snprintf(want, sizeof want, msg_text(MSG(4378)), user_file().c_str());
    EXPECT_NE(box.find(want), std::string::npos) << box;
    EXPECT_EQ(read_file(user_file()), std::string("3\r\n") + kThree);
}

TEST_F(Hatch, ShippedPatternsReadAndWriteBackUnchanged)
{
    // The directory comes from the environment, with the current directory as the fallback. An
    // empty read stops the test with the path shown, so a wrong directory is not mistaken for a
    // faulty pattern file.
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    std::string path = std::string(bin ? bin : ".") + "\\cfg\\hatch.con";
    std::string shipped = read_file(path);
    ASSERT_FALSE(shipped.empty()) << path;
    write_file(user_file(), shipped);
    uint8_t* t = nullptr;
    int32_t len = hatch_con_read(&t);
    ASSERT_GT(len, 0);
    int count = hatch_pattern_count(t);
    EXPECT_GE(count, 10);
    // Every pattern is within the editor's limits and its lines at least
    // 0.7 mm apart at the starting pattern scale of 4 mm.
    for (int i = 0; i < count; ++i) {
        std::vector<HatchFamily> f;
        ASSERT_GT(hatch_pattern_parse(hatch_pattern_at(t, len, i), t + len, &f), 0);
        EXPECT_GE(f.size(), 1u);
        EXPECT_LE(f.size(), 8u);
        // Values are multiples of the pattern scale, so 0.7 mm at a scale of 4 mm means no length
        // below 0.175. Unbroken lines, with n = 1, carry no lengths and are left out by the
        // condition n > 1.
        for (const HatchFamily& g : f)
            for (int k = 0; k < g.count; ++k)
                for (int v = 0; g.lines[k].n > 1 && v < g.lines[k].n; ++v) EXPECT_GE(g.lines[k].values[v], 0.7 / 4);
    }
    ASSERT_EQ(hatch_con_write(t), 1);
    // The file must already be in exactly the form the writer produces, comments and spacing
    // included. An edit of the shipped file by hand that departs from this form fails here even if
    // it reads correctly.
    EXPECT_EQ(read_file(user_file()), shipped);
    free(t);
}

// ------------------------------------------------------------ line generation

TEST_F(Hatch, SquareGivesOneStretchPerLineAlternating)
{
    EntityRecord b = BoundaryBuilder(0, 1).poly(rect(0, 0, 10, 10)).done();
    fill(&b, 1);
    Stored s = stored();
    ASSERT_EQ(s.hatches.size(), 1u);
    EXPECT_TRUE(s.blocks.empty());
    const EntityRecord& r = s.hatches[0];
    // Ten lines with two end points each make 20 points and 40 reals. The point count is the only
    // integer of a hatch record.
    ASSERT_EQ(r.ints[0], 20);
    EXPECT_EQ(r.n_reals, 40);
    EXPECT_EQ(r.n_ints, 1);
    // Lines at K i + 1.5 t, t = 1/499, kept to 1/500: y = i + 0.002.
    for (int i = 0; i < 10; ++i) {
        const double* p = r.reals + 4 * i;
        EXPECT_NEAR(p[1], i + 0.002, 1e-12) << i;
        EXPECT_EQ(p[1], p[3]);
        // Even lines run from x = 10 to 0 and odd ones from 0 to 10, so a plotter pen moves back
        // and forth without empty return strokes. In mode 0 each line starts at x = 10.
        EXPECT_EQ(p[0], i % 2 ? 0 : 10) << i;
        EXPECT_EQ(p[2], i % 2 ? 10 : 0) << i;
    }
    // Mode 0 keeps the buffer order on every line.
    drw_clear_model(0);
    fill(&b, 0);
    s = stored();
    ASSERT_EQ(s.hatches.size(), 1u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.hatches[0].reals[4 * i], 10);
}

TEST_F(Hatch, RecordsOf248PointsAndTheGroupingBlock)
{
    const struct {
        double height;
        size_t records;
        int block_members;   // 0: no block
    } cases[] = {{62, 1, 0}, {63, 1, 1}, {124, 1, 1}, {125, 2, 2}};
    // Spacing 1 gives two points per unit of height. Height 62 makes 124 points in a single record
    // without a block, and 63 makes 126 points, which already get a block although one record
    // holds them. Height 124 fills a record with 248 points, and 125 spills the last two into a
    // second.
    for (const auto& c : cases) {
        drw_clear_model(0);
        EntityRecord b = BoundaryBuilder(0, 1).poly(rect(0, 0, 10, c.height)).done();
        fill(&b, 1);
        Stored s = stored();
        ASSERT_EQ(s.hatches.size(), c.records) << c.height;
        int points = 0;
        for (const EntityRecord& r : s.hatches) points += r.ints[0];
        EXPECT_EQ(points, 2 * (int)c.height);
        EXPECT_EQ(s.hatches[0].ints[0], std::min(248, 2 * (int)c.height));
        if (!c.block_members) {
            EXPECT_TRUE(s.blocks.empty()) << c.height;
            continue;
        }
        ASSERT_EQ(s.blocks.size(), 1u) << c.height;
        // The block head is added after its members, so it is the newest entity and its members
        // follow along the older links. Its reference point is the first point of the last hatch
        // record, ints[1] counts the members, and reals[3] is a scale of 1.
        const EntityRecord& h = s.blocks[0];
        EXPECT_EQ(h.ints[1], c.block_members);
        EXPECT_EQ(h.ints[0], 1);
        EXPECT_EQ(h.ints[3], 1);
        EXPECT_EQ(std::string(h.text, 2), "#X");
        EXPECT_EQ(h.reals[0], s.hatches.back().reals[0]);
        EXPECT_EQ(h.reals[1], s.hatches.back().reals[1]);
        EXPECT_EQ(h.reals[3], 1.0);
        EXPECT_EQ(ent_list_head->type, ENT_BLOCK);
        EXPECT_TRUE(ent_list_head->older->type & ENT_BLOCK_MEMBER);
    }
}

TEST_F(Hatch, TurnedHatchingStaysInsideAndHasTheSpacing)
{
    // A 45 degree hatch of the square: every stretch ends on the square's
    // edges, and neighbouring lines lie one spacing apart.
    EntityRecord b = BoundaryBuilder(45, 0.5).poly(rect(0, 0, 10, 10)).done();
    fill(&b, 0);
    auto segs = segments(stored().hatches);
    // The square is 10 * sqrt 2 = 14.14 wide across the hatch direction, which at 0.5 leaves room
    // for about 28 lines. The lower bound keeps the loops below from passing on an empty result.
    ASSERT_GT(segs.size(), 20u);
    for (const auto& s : segs) {
        for (int e = 0; e < 2; ++e) {
            double x = s[2 * e], y = s[2 * e + 1];
            bool on_edge = std::fabs(x) < 0.01 || std::fabs(x - 10) < 0.01 || std::fabs(y) < 0.01 || std::fabs(y - 10) < 0.01;
            EXPECT_TRUE(on_edge) << x << " " << y;
        }
        // A stretch may be stored in either direction, so 45 and -135 degrees are both right. The
        // tolerances here and at the edges allow for coordinates that are cut to steps of 1/500.
        EXPECT_NEAR(std::atan2(s[3] - s[1], s[2] - s[0]) * 180 / kPi, s[2] > s[0] ? 45 : -135, 0.01);
    }
    // Distance between neighbouring parallel lines: (x - y) / sqrt 2 steps by 0.5.
    std::vector<double> d;
    for (const auto& s : segs) d.push_back((s[1] - s[0]) / std::sqrt(2.0));
    std::sort(d.begin(), d.end());
    for (size_t k = 1; k < d.size(); ++k) EXPECT_NEAR(d[k] - d[k - 1], 0.5, 0.005);
}

TEST_F(Hatch, APolylineOfNoPointsInTheBoundaryChangesNothing)
{
    // A part program's boundary may hold an element of no points: turned
    // or not, the hatch is that of the rest.
    for (double angle : {0.0, 45.0}) {
        EntityRecord plain = BoundaryBuilder(angle, 0.5).poly(rect(0, 0, 10, 10)).done();
        fill(&plain, 0);
        auto expected = segments(stored().hatches);
        // The model is cleared before the second fill, since stored() gathers all hatch records
        // and would return both hatches together.
        drw_clear_model(8);
        // One empty element stands before the square and one behind it, so an element of no points
        // is met both at the start and at the end of the list. The segments are compared for exact
        // equality, as the same calculation must run for the rest.
        EntityRecord with_empty = BoundaryBuilder(angle, 0.5).poly({}).poly(rect(0, 0, 10, 10)).poly({}).done();
        fill(&with_empty, 0);
        EXPECT_EQ(segments(stored().hatches), expected) << angle;
        // Two empty results would be equal too, so this makes sure there was something to compare.
        ASSERT_GT(expected.size(), 10u);
        drw_clear_model(8);
    }
}

TEST_F(Hatch, PointsWithoutAPartnerOnTheirLineAreDropped)
{
    // A boundary that is not closed: two upright edges, the second half as
    // tall.  Lines meeting both give a stretch between them; lines meeting
    // only the first have no partner and give nothing.
    EntityRecord b = BoundaryBuilder(0, 0.7).poly({0, 0, 0, 10}).poly({5, 0, 5, 5}).done();
    fill(&b, 0);
    auto segs = segments(stored().hatches);
    ASSERT_FALSE(segs.empty());
    for (const auto& s : segs) {
        EXPECT_LT(s[1], 5) << s[1];
        EXPECT_DOUBLE_EQ(s[1], s[3]);
        EXPECT_NEAR(std::fabs(s[2] - s[0]), 5, 1e-6);
    }
    // The lines lie at 0.7 i plus a small shift. i = 0 to 7 stay below y = 5 and meet both edges;
    // the next, at 5.6, meets only the edge at x = 0 and is dropped.
    EXPECT_EQ(segs.size(), 8u);   // 0, 0.7 ... 4.9
}

TEST_F(Hatch, ASpacingPastTheCoordinateRangeHatchesNothing)
{
    // The three spacings go from just past the limit to infinity. fill is called without box_of,
    // so the expected outcome is a quiet one: no records and no message.
    for (double spacing : {2.0e7, 1.7e100, HUGE_VAL}) {
        EntityRecord b = BoundaryBuilder(30, spacing).poly(rect(0, 0, 10, 10)).done();
        fill(&b, 0);
        EXPECT_TRUE(stored().hatches.empty()) << spacing;
        drw_clear_model(8);
    }
    EntityRecord b = BoundaryBuilder(30, 1.0e7).poly(rect(0, 0, 10, 10)).done();
    fill(&b, 0);   // the largest spacing taken: one line at most
    EXPECT_LE(segments(stored().hatches).size(), 1u);
}

TEST_F(Hatch, LinesThroughCornersAndAlongEdges)
{
    const double t = 1.0 / 499;
    // A diamond whose side corners lie exactly on a hatch line, and a
    // rectangle whose lower and upper edges lie on hatch lines.
    double Y = 2 + 1.5 * t;
    EntityRecord diamond = BoundaryBuilder(0, 1).poly({0, Y, 5, Y - 5, 10, Y, 5, Y + 5, 0, Y}).done();
    fill(&diamond, 0);
    Stored s = stored();
    auto segs = segments(s.hatches);
    ASSERT_EQ(segs.size(), 10u);   // lines -3 .. 6 from y -2.997 to 6.003
    for (const auto& g : segs) {
        // The diamond narrows evenly from its middle: at y = Y the stretch is 10 long, one unit
        // above or below it is 8.
        double half = 5 - std::fabs(g[1] - Y);
        EXPECT_NEAR(std::fabs(g[2] - g[0]), 2 * half, 0.01) << g[1];
    }
    drw_clear_model(0);
    EntityRecord lying = BoundaryBuilder(0, 1).poly(rect(0, 1.5 * t, 10, 5 + 1.5 * t)).done();
    fill(&lying, 0);
    segs = segments(stored().hatches);
    ASSERT_EQ(segs.size(), 5u);
    EXPECT_NEAR(segs[0][1], 6.5 * t, 0.003);   // the line on the lower edge moved up by 5 t
    for (const auto& g : segs) EXPECT_NEAR(std::fabs(g[2] - g[0]), 10, 1e-9);
}

TEST_F(Hatch, CircleChordsAndArcsWithLines)
{
    EntityRecord b = BoundaryBuilder(0, 0.7).arc(3, 4, 5, 0, 360).done();
    fill(&b, 0);
    auto segs = segments(stored().hatches);
    // The circle reaches from y = -1 to 9. With spacing 0.7 the lines i = -1 to 12 cross it, from
    // about -0.7 to 8.4, which makes 14.
    ASSERT_EQ(segs.size(), 14u);
    // Stored y values are cut to 1/500 toward zero: the line lies within
    // 0.002 of them, away from zero.
    auto within = [](double len, double y, double (*width)(double)) {
        double a = width(y), b = width(y + (y < 0 ? -0.002 : 0.002));
        return len >= std::min(a, b) - 0.005 && len <= std::max(a, b) + 0.005;
    };
    for (const auto& g : segs) {
        EXPECT_TRUE(within(std::fabs(g[2] - g[0]), g[1], [](double y) { return 2 * std::sqrt(std::max(0.0, 25 - (y - 4) * (y - 4))); }))
            << g[1] << " " << std::fabs(g[2] - g[0]);
        EXPECT_NEAR((g[0] + g[2]) / 2, 3, 0.005);
    }
    // A half disc: an arc from 90 to 270 closed by its diameter.
    drw_clear_model(0);
    EntityRecord half = BoundaryBuilder(0, 1).arc(0, 0, 4, 90, 270).poly({0, -4, 0, 4}).done();
    fill(&half, 0);
    segs = segments(stored().hatches);
    // Lines -4 to 3, each a few thousandths above its whole number, cross the half disc. Each
    // stretch runs from the diameter at x = 0 to the arc at -sqrt(16 - y * y).
    ASSERT_EQ(segs.size(), 8u);
    for (const auto& g : segs) {
        EXPECT_NEAR(std::max(g[0], g[2]), 0, 0.003);
        EXPECT_TRUE(within(-std::min(g[0], g[2]), g[1], [](double y) { return std::sqrt(std::max(0.0, 16 - y * y)); }))
            << g[1] << " " << std::min(g[0], g[2]);
    }
}

TEST_F(Hatch, DashesStartAtMultiplesOfTheirPeriod)
{
    EntityRecord b = BoundaryBuilder(0, 1).poly(rect(0, 0, 20, 2)).done();
    const struct {
        int m;
        // The period is 5 + 1 = 6 over a width of 20. The dash that starts at 18 would end at 23
        // and is cut at the edge, which gives the shorter piece from 18 to 20.
        std::vector<std::pair<double, double>> pieces;
    } cases[] = {{1, {{0, 5}, {6, 11}, {12, 17}, {18, 20}}}, {0, {{5, 6}, {11, 12}, {17, 18}}}};
    for (const auto& c : cases) {
        drw_clear_model(0);
        std::vector<uint8_t> t = one_pattern({dash(c.m, {5, 1})});
        fill(&b, 1, t.data() + 8, 1);
        auto segs = segments(stored().hatches);
        // The rectangle is 2 high, so two lines carry the same pieces, and k % size checks both
        // against one list. min and max make the check independent of the direction in which a
        // piece is stored.
        ASSERT_EQ(segs.size(), 2 * c.pieces.size()) << c.m;
        for (size_t k = 0; k < segs.size(); ++k) {
            const auto& want = c.pieces[k % c.pieces.size()];
            EXPECT_NEAR(std::min(segs[k][0], segs[k][2]), want.first, 1e-9) << c.m << " " << k;
            EXPECT_NEAR(std::max(segs[k][0], segs[k][2]), want.second, 1e-9) << c.m << " " << k;
        }
    }
    // Turned by 90 degrees the dashes run along y from multiples of 6.
    drw_clear_model(0);
    std::vector<uint8_t> t = one_pattern({dash(1, {5, 1})}, 90);
    EntityRecord tall = BoundaryBuilder(0, 1).poly(rect(0, 0, 2, 20)).done();
    fill(&tall, 1, t.data() + 8, 1);
    auto segs = segments(stored().hatches);
    ASSERT_EQ(segs.size(), 8u);
    for (const auto& g : segs) {
        EXPECT_NEAR(g[0], g[2], 1e-9);
        double lo = std::min(g[1], g[3]);
        EXPECT_NEAR(lo / 6 - std::round(lo / 6), 0, 1e-9) << lo;
    }
}

TEST_F(Hatch, EmptyLineDefinitionsAndTheSmallestScale)
{
    EntityRecord b = BoundaryBuilder(0, 1).poly(rect(0, 0, 10, 9)).done();
    std::vector<uint8_t> t = one_pattern({continuous(), empty_line(), continuous()});
    fill(&b, 1, t.data() + 8, 1);
    auto segs = segments(stored().hatches);
    std::vector<int> lines;
    for (const auto& g : segs) lines.push_back((int)std::floor(g[1]));
    // The three definitions repeat over nine lines: the empty one falls on 1, 4 and 7. floor
    // removes the small shift by which each line lies above its whole number.
    EXPECT_EQ(lines, (std::vector<int>{0, 2, 3, 5, 6, 8}));
    // In pattern mode a scale below 0.0002 of the view's width (three times
    // that for a pattern of more than one line definition) is raised.
    drw_clear_model(0);
    double W = view_zoom_rect.x1 - view_zoom_rect.x0;
    EntityRecord tiny = BoundaryBuilder(0, 1).poly(rect(0, 0, 10, 10)).done();
    fill(&tiny, 0, t.data() + 8, 0.00001);
    segs = segments(stored().hatches);
    ASSERT_GE(segs.size(), 2u);
    std::vector<double> ys;
    for (const auto& g : segs) ys.push_back(g[1]);
    std::sort(ys.begin(), ys.end());
    double least = 1e9;
    for (size_t k = 1; k < ys.size(); ++k) least = std::min(least, ys[k] - ys[k - 1]);
    // Neighbouring drawn lines, such as 2 and 3, are one scale step apart, so the least distance
    // shows the scale really used: three definitions times 0.0002 W. The tolerance covers two y
    // values that are each cut to 1/500.
    EXPECT_NEAR(least, 0.0006 * W, 0.004);
}

TEST_F(Hatch, LineBufferGivesThePlainInsertionsPoints)
{
    // A star of 124 corners at radii 50 and 20 in turn, closed by k = 124 repeating the first
    // corner. Its many spikes put many points on one hatch line, where the order of insertion
    // counts most.
    std::vector<double> star;
    for (int k = 0; k <= 124; ++k) {
        double a = 2 * kPi * k / 124, r = k % 2 ? 20 : 50;
        star.push_back(r * std::cos(a)), star.push_back(r * std::sin(a));
    }
    // The other shapes are a disc with a round hole, an outline whose corner at 0.002004 lies just
    // below the first hatch line at 1.5 / 499 = 0.003006, and a sector of 270 degrees closed by
    // two radii, which joins an arc with straight edges.
    std::vector<EntityRecord> shapes = {
        BoundaryBuilder(30, 0.4).poly(star).done(),
        BoundaryBuilder(17, 0.3).arc(0, 0, 9, 0, 360).arc(2, 1, 3, 0, 360).done(),
        BoundaryBuilder(0, 1).poly({0, 0, 10, 0.002004, 20, 0, 20, 5, 0, 5, 0, 0}).done(),
        BoundaryBuilder(90, 0.25).arc(0, 0, 6, 30, 300).poly({3, -5.196152, 0, 0, 5.196152, 3}).done(),
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        std::vector<std::vector<double>> runs[2];
        for (int plain = 0; plain < 2; ++plain) {
            drw_clear_model(0);
            hatch_plain_insertion = (uint8_t)plain;
            fill(&shapes[i], 1);
            runs[plain] = segments(stored().hatches);
        }
        hatch_plain_insertion = 0;
        EXPECT_GE(runs[0].size(), 5u) << i;
        // Both ways must agree exactly, in order and in every digit, not just within a tolerance.
        // The switch is put back to 0 before the checks, since it is global.
        EXPECT_EQ(runs[0], runs[1]) << i;
    }
}

TEST_F(Hatch, TooManyPointsOrTooLargeCoordinatesGiveMessage1051)
{
    // Three ways past the limits: 70000 lines from a spacing of 0.01 over a height of 700, a
    // coordinate of 1e8, and about 4.7 million lines across the diagonal of a small square.
    EntityRecord dense = BoundaryBuilder(0, 0.01).poly(rect(0, 0, 10, 700)).done();
    EntityRecord wide = BoundaryBuilder(0, 1).poly(rect(0, 0, 1e8, 10)).done();
    // Millions of lines, found before any is made (this took minutes).
    EntityRecord denser = BoundaryBuilder(45, 3e-6).poly(rect(0, 0, 10, 10)).done();
    for (EntityRecord* b : {&dense, &wide, &denser}) {
        SCOPED_TRACE(b == &dense ? "dense" : b == &wide ? "wide" : "denser");
        drw_clear_model(0);
        std::string box = box_of([&] {
            fill(b, 1);
            // Checked inside the call because box_of sets sys_go_on back to 1 before it returns.
            EXPECT_EQ(sys_go_on, 0);
        });
        EXPECT_NE(box.find(m(1051)), std::string::npos) << box;
        EXPECT_EQ(ent_list_head, nullptr);
    }
    EXPECT_EQ(con_error, 0);
}

TEST_F(Hatch, CrossHatchOfManyRecordsIsOneBlock)
{
    EntityRecord b = BoundaryBuilder(0, 0.2).poly(rect(0, 0, 40, 40)).done();
    EntityRecord work{};
    // The value 2 asks for hatching in two directions. Each direction has 40 / 0.2 = 200 lines and
    // so 400 points, more than the 248 of one record, yet all records of both directions must end
    // up under a single block head.
    uint8_t cross = 2;
    hatch_fill_boundary(&cross, &work, &b, nullptr, 1, 0);
    Stored s = stored();
    ASSERT_EQ(s.blocks.size(), 1u);
    EXPECT_EQ(ent_list_head->type, ENT_BLOCK);
    EXPECT_EQ(s.blocks[0].ints[1], (int)s.hatches.size());
    int vertical = 0, horizontal = 0;
    for (const auto& g : segments(s.hatches)) (std::fabs(g[0] - g[2]) < 1e-9 ? vertical : horizontal)++;
    EXPECT_EQ(vertical, 200);
    EXPECT_EQ(horizontal, 200);
    // The second direction must not leave its angle behind in the caller's boundary record, which
    // would turn the next hatch made from it.
    EXPECT_EQ(b.reals[0], 0);
    for (EntityNode* e = ent_list_head->older; e; e = e->older) EXPECT_TRUE(e->type & ENT_BLOCK_MEMBER);
}

// ------------------------------------------------------------ settings and clean-up

TEST_F(Hatch, DefaultsFollowUnitsAndScale)
{
    // Clearing hatch_defaults_set forces the defaults to be worked out afresh. Otherwise they are
    // replaced only when the drawing scale has changed, and then all of them, so the typed angle
    // 30 is lost when the scale becomes 2.
    hatch_defaults_set = 0;
    drw_values[DRW_VAL_SCALE] = 1;
    hatch_apply_defaults();
    EXPECT_EQ(hatch_angle, 45);
    EXPECT_EQ(hatch_spacing, 2);
    EXPECT_EQ(hatch_pattern_scale, 4);
    hatch_angle = 30;
    hatch_apply_defaults();
    EXPECT_EQ(hatch_angle, 30);   // kept while the scale stays
    drw_values[DRW_VAL_SCALE] = 2;
    hatch_apply_defaults();
    EXPECT_EQ(hatch_angle, 45);
    EXPECT_EQ(hatch_spacing, 1);
    drw_header[DRW_HDR_UNITS] = 0;
    hatch_defaults_set = 0;
    hatch_apply_defaults();
    // The scale is still 2 here, so the spacing is 2 / 2 = 1 mm, converted to inches.
    EXPECT_DOUBLE_EQ(hatch_spacing, 1 / 25.4);
    drw_header[DRW_HDR_UNITS] = 1;
    drw_values[DRW_VAL_SCALE] = 1;
    hatch_defaults_set = 0;
}

TEST_F(Hatch, CleanupLeavesNoMarksAndNoPieces)
{
    EntityNode* src = line(0, 0, 10, 0);
    EntityNode* kept = line(10, 0, 10, 10);
    EntityNode* piece = line(0, 0, 5, 0);
    EntityNode* copy = line(10, 10, 0, 10);
    // Each of the four lines carries a different mark. Those marked as piece or segment are
    // working copies and must be deleted, while the hidden source and the one marked second are
    // the user's own and only lose their marks.
    src->flags |= HATCH_MARK_HIDDEN;
    piece->flags |= HATCH_MARK_PIECE | HATCH_MARK_FIRST;
    copy->flags |= HATCH_MARK_SEGMENT;
    kept->flags |= HATCH_MARK_SECOND;
    ent_select_mode = 1;
    for (EntityNode* n : {kept, piece, copy}) ent_select_toggle(0, n, 1);
    hatch_contour_cleanup(0);
    int count = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older, ++count) {
        EXPECT_EQ(e->flags & HATCH_MARKS, 0);
        EXPECT_FALSE(e->state & ENT_SELECTED);
    }
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ent_selected_count, 0);
    // The deleted lines include the newest one, so this also shows that the list head moved on to
    // a surviving line. Together with the count of 2 it proves that src and kept are the two left.
    EXPECT_EQ(ent_list_head, kept);
}

// ------------------------------------------------------------ the command, typed and clicked

// The switch key of these tests: F10.
class HatchTyped : public Hatch {
protected:
    void SetUp() override
    {
        Hatch::SetUp();
        kept_loop = inp_command_loop;
        inp_command_loop.run_hot_key = [](int code) {
            if (code == 196) cmd_input_switch();
            return 0;
        };
        // With the flag at 0 the command starts from default settings and not from the angle and
        // spacing an earlier test typed.
        hatch_defaults_set = 0;
        inp_enter_ends = 0;
    }
    void TearDown() override
    {
        inp_command_loop = kept_loop;
        hatch_defaults_set = 0;
        Hatch::TearDown();
    }
    InpCommandLoop kept_loop;
    // Must hold after every way out of the command: the marks and the selection serve only while a
    // contour is being picked, and any left on an entity would carry over to the next command.
    static void no_marks_left()
    {
        for (EntityNode* e = ent_list_head; e; e = e->older) {
            EXPECT_EQ(e->flags & HATCH_MARKS, 0);
            EXPECT_FALSE(e->state & ENT_SELECTED);
        }
        EXPECT_EQ(ent_selected_count, 0);
    }
};

TEST_F(HatchTyped, CrossHatchOfTwoPickedEntities)
{
    line(0, 0, 100, 0);
    {
        EntityRecord e{};
        e.type = ENT_LINE, e.colour = 1, e.line_type = 1, e.n_ints = 2, e.ints[0] = 4;
        // The polyline runs up the right side, back along the top and down the left, and the
        // single line closes it at the bottom. Neither entity encloses an area alone, so the
        // contour has to be put together from both.
        for (double v : {100.0, 0.0, 100.0, 50.0, 0.0, 50.0, 0.0, 0.0}) e.reals[e.n_reals++] = v;
        ASSERT_EQ(ent_add(1, 1, &e), 0);
    }
    int step = ent_undo_step;
    ui_key(VK_F10);   // cross hatching
    ui_type("0,5\r");
    click(50, 0), click(100, 25), key(13), key(27);
    hatch_cmd(0);
    Stored s = stored();
    ASSERT_EQ(s.blocks.size(), 1u);
    EXPECT_EQ(s.blocks[0].ints[1], (int)s.hatches.size());
    int vertical = 0, horizontal = 0;
    for (const auto& g : segments(s.hatches)) {
        bool v = std::fabs(g[0] - g[2]) < 1e-9;
        (v ? vertical : horizontal)++;
        if (!v) EXPECT_NEAR(std::fabs(g[2] - g[0]), 100, 1e-9);
    }
    // The area is 100 by 50 with spacing 5, which gives 50 / 5 = 10 horizontal and 100 / 5 = 20
    // vertical lines.
    EXPECT_EQ(horizontal, 10);
    EXPECT_EQ(vertical, 20);
    EXPECT_EQ(hatch_angle, 0);
    EXPECT_EQ(hatch_spacing, 5);
    EXPECT_GT(ent_undo_step, step);
    no_marks_left();
}

TEST_F(HatchTyped, SwitchAfterAHatchMakesItAgainWithNewValues)
{
    {
        EntityRecord e{};
        e.type = ENT_LINE, e.colour = 1, e.line_type = 1, e.n_ints = 2, e.ints[0] = 5;
        for (double v : rect(0, 0, 100, 50)) e.reals[e.n_reals++] = v;
        ASSERT_EQ(ent_add(1, 1, &e), 0);
    }
    ui_type("0,5\r");
    click(50, 0), key(13);
    ui_key(VK_F10);   // the last hatch again: at 90 degrees, 10 apart
    ui_type("90,10\r");
    key(27);
    hatch_cmd(0);
    auto segs = segments(stored().hatches);
    // Exactly 100 / 10 = 10 stretches means that the first hatch, with ten horizontal lines of its
    // own, was taken away and not left under the new one.
    ASSERT_EQ(segs.size(), 10u);
    for (const auto& g : segs) {
        EXPECT_NEAR(g[0], g[2], 1e-9);
        EXPECT_NEAR(std::fabs(g[3] - g[1]), 50, 1e-9);
    }
    EXPECT_EQ(hatch_angle, 90);
    EXPECT_EQ(hatch_spacing, 10);
    no_marks_left();
}

TEST_F(HatchTyped, CornersTrimOverlappingLinesToTheContour)
{
    // The three lines overshoot each other and enclose the triangle (0, 0), (100, 0), (0, 100),
    // the third lying on x + y = 100. The first three clicks choose the lines, then each pair of
    // clicks names the two lines that meet in a corner.
    line(-20, 0, 120, 0);
    line(0, -20, 0, 120);
    line(-10, 110, 110, -10);
    ui_type("0,10\r");
    click(50, 0), click(0, 50), click(50, 50);        // the three lines
    click(50, 0), click(0, 50);                       // corner at (0, 0)
    click(50, 0), click(50, 50);                      // corner at (100, 0)
    click(0, 50), click(50, 50);                      // corner at (0, 100)
    key(13), key(27);
    hatch_cmd(0);
    Stored s = stored();
    auto segs = segments(s.hatches);
    ASSERT_EQ(segs.size(), 10u);
    for (const auto& g : segs) {
        EXPECT_NEAR(std::min(g[0], g[2]), 0, 1e-9);
        // At height y the triangle reaches from x = 0 to 100 - y. A line not trimmed at its
        // corners would give longer stretches.
        EXPECT_NEAR(std::max(g[0], g[2]), 100 - g[1], 0.01) << g[1];
    }
    // The three source lines are back as they were, the pieces gone.
    std::vector<double> lengths;
    for (EntityNode* e = ent_list_head; e; e = e->older)
        if ((e->type & ENT_TYPE_MASK) == ENT_LINE)
            lengths.push_back(std::hypot(ent_real(e, 2) - ent_real(e, 0), ent_real(e, 3) - ent_real(e, 1)));
    std::sort(lengths.begin(), lengths.end());
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_NEAR(lengths[0], 140, 1e-9);
    EXPECT_NEAR(lengths[1], 140, 1e-9);
    EXPECT_NEAR(lengths[2], 120 * std::sqrt(2.0), 1e-9);
    no_marks_left();
}

// ------------------------------------------------------------ section properties

TEST_F(Hatch, PreviewScalesAndWrapsAround)
{
    std::vector<uint8_t> t;
    // Count at byte 0, three offsets at bytes 4, 8 and 12, the first pattern at byte 16. Each
    // offset is taken from the table's size just before its pattern is appended.
    hatch_tbl_put_int(&t, 3);
    t.resize(16, 0);
    for (int i = 0; i < 3; ++i) {
        int32_t off = (int32_t)t.size();
        std::memcpy(t.data() + 4 + 4 * i, &off, 4);
        HatchFamily f{};
        f.angle = 30.0 * i, f.count = 1, f.lines[0] = continuous();
        hatch_pattern_append(&t, {f});
    }
    int32_t len = (int32_t)t.size(), index = 2;
    double scale = 1;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, "++");
            press(d, "++");
            press(d, "--");
            press(d, m(2976));   // next on the last: the first
            press(d, m(2853));
        });
        hatch_preview(t.data(), len, &index, &scale, 0);
    }
    // Two presses of ++ and one of -- leave one step of ++, which halves the scale from 1 to 0.5.
    EXPECT_DOUBLE_EQ(scale, 0.5);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(sys_go_on, 1);
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(2977));   // previous on the first: the last
            press(d, m(2853));
        });
        // The preview starts from the index the first one left, 0, so one step back has to wrap
        // around to 2.
        hatch_preview(t.data(), len, &index, &scale, 0);
    }
    EXPECT_EQ(index, 2);
    // Each row is one way to leave the preview. The first two return index -1 and let the command
    // go on; the other two keep index 1 but set sys_go_on to 0, with either inp_back or inp_break
    // telling the caller which way to leave.
    const struct {
        int mode;
        int button;
        int index, go_on, back, brk;
    } exits[] = {{-1, MSG(2978), -1, 1, 0, 0}, {-2, MSG(2853), -1, 1, 0, 0}, {0, MSG(2839), 1, 0, 1, 0},
                 {-1, MSG(2837), 1, 0, 0, 1}};
    for (const auto& e : exits) {
        index = 1;
        inp_back = inp_break = 0;
        {
            User user([&] {
                Shown d = dialogs_open(1);
                press(d, m(e.button));
            });
            hatch_preview(t.data(), len, &index, &scale, e.mode);
        }
        EXPECT_EQ(index, e.index) << e.mode << " " << e.button;
        EXPECT_EQ(sys_go_on, e.go_on) << e.mode << " " << e.button;
        EXPECT_EQ(inp_back, e.back) << e.mode << " " << e.button;
        EXPECT_EQ(inp_break, e.brk) << e.mode << " " << e.button;
    }
    sys_go_on = 1, inp_back = inp_break = 0;
}

TEST_F(Hatch, CentroidLinesAreAddedOnce)
{
    int kept_v = cons_vert_count, kept_h = cons_horz_count;
    cons_vert_count = cons_horz_count = 0;
    hatch_section.xc = 12.5, hatch_section.yc = -3, hatch_section.area = 10;
    std::string first, second;
    {
        User user([&] {
            Shown d = dialogs_open(1);
            press(d, m(5824));
            // The dialog handles a press in its own time, so the User waits until both lines
            // exist. Pressing again too soon would not test the case of lines that are already
            // there.
            eventually([] { return cons_vert_count == 1 && cons_horz_count == 1; });
            press(d, m(5824));
            Shown b = dialog_where([](DialogForm* f) { return form_text(f).find(m(5826)) != std::string::npos; });
            first = form_text(b.form);
            post_char(b.window, 13);
            Shown c = dialog_where([](DialogForm* f) { return form_text(f).find(m(5827)) != std::string::npos; });
            second = form_text(c.form);
            post_char(c.window, 13);
            Shown r = dialog_where([](DialogForm* f) { return form_text(f).find(m(5824)) == std::string::npos; });
            (void)r;
            eventually([] { return dlg_count() == 1; });
            press(dialogs_open(1), m(2853));
        });
        hatch_section_results(1);
    }
    EXPECT_NE(first.find(m(5826)), std::string::npos);
    EXPECT_NE(second.find(m(5827)), std::string::npos);
    // The second press is answered by two messages, one for each direction, and must add nothing.
    // xc gives the place of the vertical line and yc that of the horizontal one.
    EXPECT_EQ(cons_vert_count, 1);
    EXPECT_EQ(cons_horz_count, 1);
    EXPECT_EQ(cons_vert_list[0], 12.5);
    EXPECT_EQ(cons_horz_list[0], -3);
    cons_vert_count = kept_v, cons_horz_count = kept_h;
    sys_go_on = 1;
}

struct Region {
    double area, xc, yc, ix, iy, wx, wy;
};

// Takes the section values of the entities selected at the time, so the selection must be made
// first. The state is cleared before the strip choice is set, the boundary is assembled before it
// is hatched, and the sums come last as they are built from the hatch lines. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
Region measure(int choice)
{
    hatch_section_clear();
    hatch_section_mode = 1;
    hatch_section.strip_choice = choice;
    EntityRecord b{}, work{};
    EXPECT_EQ(hatch_assemble_boundary(&b, 0, 0.5), 0);
    uint8_t cross = 1;
    hatch_fill_boundary(&cross, &work, &b, nullptr, 0.5, 0);
    EXPECT_EQ(hatch_section_sums(), 0);
    const HatchSectionState& s = hatch_section;
    return {s.area, s.xc, s.yc, s.ix, s.iy, s.wx, s.wy};
}

TEST_F(Hatch, SectionOfARectangleWithAHole)
{
    EntityNode* r = nullptr;
    {
        EntityRecord e{};
        e.type = ENT_LINE, e.colour = 1, e.line_type = 1, e.n_ints = 2, e.ints[0] = 5;
        std::vector<double> p = rect(0, 0, 40, 20);
        for (double v : p) e.reals[e.n_reals++] = v;
        ASSERT_EQ(ent_add(1, 1, &e), 0);
        // The rectangle is fetched from the list head at once, as the circle added next becomes
        // the new head.
        r = ent_list_head;
    }
    EntityNode* c = arc(30, 10, 5);
    ent_select_mode = 1;
    ent_select_toggle(0, r, 1);
    ent_select_toggle(0, c, 2);
    const double pi = kPi;
    // Exact values by subtracting the hole from the rectangle: area 800 - 78.54 = 721.46. The
    // moment iy needs the terms of the parallel axis theorem because the common centroid at 18.911
    // lies neither at 20 nor at 30. ix needs none, as both centres are at y = 10.
    const double area = 800 - 25 * pi, xc = (800 * 20 - 25 * pi * 30) / area;
    const double ix = 40 * 8000 / 12.0 - pi * 625 / 4;
    const double iy = 20 * 64000 / 12.0 + 800 * (20 - xc) * (20 - xc) - pi * 625 / 4 - 25 * pi * (30 - xc) * (30 - xc);
    Region fine = measure(4);
    EXPECT_NEAR(fine.area, area, area * 0.0005);
    EXPECT_NEAR(fine.area, 721.460, 0.4);
    EXPECT_NEAR(fine.xc, 18.911, 0.02);
    EXPECT_NEAR(fine.yc, 10, 0.02);
    EXPECT_NEAR(fine.ix, 26175.8, 26175.8 * 0.001);
    EXPECT_NEAR(fine.ix, ix, ix * 0.001);
    EXPECT_NEAR(fine.iy, 97466.8, 97466.8 * 0.001);
    EXPECT_NEAR(fine.iy, iy, iy * 0.001);
    // The section moduli are the moments divided by the distance to the farthest edge: 26175.8 /
    // 10 and 97466.8 / (40 - 18.911).
    EXPECT_NEAR(fine.wx, 2617.58, 2617.58 * 0.002);
    EXPECT_NEAR(fine.wy, 4621.77, 4621.77 * 0.002);
    // The perimeter counts the outline and the rim of the hole. It must be right to 1e-9, so it
    // cannot come from the strips, which only approximate the shape.
    EXPECT_NEAR(hatch_section.perimeter, 120 + 10 * pi, 1e-9);
    EXPECT_EQ(hatch_section.box[0], 0);
    EXPECT_EQ(hatch_section.box[3], 20);
    // The selection is still in place, so the same section is measured with another strip choice,
    // which must come out farther from the exact values than choice 4.
    Region coarse = measure(0);
    EXPECT_GT(std::fabs(coarse.ix - ix), std::fabs(fine.ix - ix));
    EXPECT_GT(std::fabs(coarse.area - area), std::fabs(fine.area - area));
    // Nothing of it went to the drawing.
    int count = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older) ++count;
    // Only the rectangle and the circle are in the store. With hatch_section_mode set, the hatch
    // lines feed the sums and are not added as entities.
    EXPECT_EQ(count, 2);
    hatch_section_clear();
    // After clearing there are no lines to sum, which is reported as -1 and avoids a division by
    // an area of zero.
    EXPECT_EQ(hatch_section_sums(), -1);
}

}  // namespace
