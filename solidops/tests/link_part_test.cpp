// Part drawings of assembly links: a part drawing written new from an
// assembly's solid, its 3D section rewritten in place behind the first one
// (lead-in, rewritten section, trailer or trailing block), read back into a
// model from the file or from the stream of a drawing being read, and the
// refusals that leave a part drawing byte-identical.  The files the cases
// write are listed in parts.txt for the byte-level reader
// (programs/tests/tools/part_drawing_check.py).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "files/dwb/dwb_check.h"
#include "files/dwb/dwb_layout.h"
#include "files/dwb/dwb_sec3d.h"
#include "files/formats/tests/dwg_fixture.h"
#include "solid3d/model/sol_context.h"
#include "solid3d/model/sol_groups.h"
#include "solid3d/tests/profile_build.h"
#include "solid3d/tests/solid_fixture.h"
#include "solidops/groups/link_part.h"

using namespace dwg_test;

namespace {

struct Links : Files {
    void SetUp() override
    {
        Files::SetUp();
        solid_test::set_mm();
        mesh_circle_segs = 32;
        sol_host = {};
    }
    void TearDown() override
    {
        sol_host = {};
        fio_test_fail_write = 0;
        file_safe_test_fail = 0;
        Files::TearDown();
    }
};

// A box of width w from x, in the solid list.
SolidRecord* add_box(double x, double w, int colour)
{
    solid_test::Elems e;
    solid_test::add_polygon(&e, solid_test::rect(x, 0, x + w, 5));
    SolidRecord* s = solid_test::build_solid(SOL_KIND_EXTRUDE, e, 8);
    EXPECT_NE(s, nullptr);
    s->colour = colour;
    sol_insert(s, 1);
    return s;
}

SolidGroup* add_group(int kind, const char* name, const char* file = "")
{
    SolidGroup* g = grp_new();
    std::snprintf(g->name, sizeof g->name, "%s", name);
    g->kind = (uint8_t)kind;
    g->member_flags = 3;
    if (kind & (GRP_LINK | GRP_PART)) {
        g->link = (LinkRecord*)calloc(1, sizeof(LinkRecord));
        std::snprintf(g->link->file_name, sizeof g->link->file_name, "%s", file);
    }
    grp_link_in(g, 1);
    return g;
}

// A long text attribute makes the written section longer.
void add_long_attribute(SolidRecord* s)
{
    std::string text(600, 'q');
    SolidAttribute a = {};
    a.type = SOL_ATTR_TEXT;
    std::snprintf(a.name, sizeof a.name, "NOTE");
    a.text = (char*)text.c_str();
    ASSERT_EQ(sol_attr_append(s, &a), 0);
}

int32_t word_at(const std::vector<uint8_t>& b, size_t at)
{
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::vector<int32_t> words_at(const std::vector<uint8_t>& b, size_t at, int n)
{
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(word_at(b, at + 4 * (size_t)i));
    return v;
}

void put_words(std::vector<uint8_t>* b, size_t at, const std::vector<int32_t>& w)
{
    std::memcpy(b->data() + at, w.data(), 4 * w.size());
}

// The files the byte-level reader checks: name and what it must find.
void keep_for_check(const std::string& file, const std::string& expect)
{
    static bool begun = false;
    std::ofstream list(path("parts.txt"), begun ? std::ios::app : std::ios::trunc);
    begun = true;
    list << file.substr(file.find_last_of('\\') + 1) << ' ' << expect << '\n';
}

void reset_mm_drawing()
{
    reset_drawing();
    solid_test::set_mm();
}

// A part drawing as the user saves it: the box of width w in a part
// definition, the drawing in link mode 2.
std::string save_part_drawing(const std::string& name, double w, int colour)
{
    SolidRecord* box = add_box(0, w, colour);
    SolidGroup* part = add_group(GRP_PART, "", name.c_str());
    grp_add_solid(box, part, 0, 1, 1);
    link_mode = 2;
    std::string file = path(name);
    EXPECT_EQ(dwb_write(DWB_WRITE_WHOLE, file.c_str(), 0, 0), 1);
    reset_mm_drawing();
    return file;
}

// The assembly side: a box linked to the part drawing file, also in a named
// group and changed.
struct Assembly {
    SolidRecord* box;
    SolidGroup* link;
    SolidGroup* named;
};

Assembly make_assembly(const std::string& file, double w, int colour)
{
    add_box(100, 3, 9);   // an unlinked solid stays out of the part drawing
    Assembly a;
    a.box = add_box(40, w, colour);
    a.box->group_flags |= SOL_GRP_CHANGED;
    a.link = add_group(GRP_LINK, "", file.c_str());
    a.named = add_group(GRP_NAMED, "frame");
    grp_add_solid(a.box, a.link, 0, 1, 1);
    grp_add_solid(a.box, a.named, 0, 1, 1);
    link_mode = 1;
    return a;
}

struct Read {
    int result;
    int colour;
    double width;
    int part_kind;
    int solids_added;
    int groups_added;
};

using solid_test::width_of;

int count_solids()
{
    int n = 0;
    for (SolidRecord* s = sol_list_head; s; s = s->next) ++n;
    return n;
}

int count_groups()
{
    int n = 0;
    for (SolidGroup* g = grp_head; g; g = g->next) ++n;
    return n;
}

// The part content of file read into a fresh millimetre assembly holding one
// solid of its own.
Read read_part(const std::string& file)
{
    reset_mm_drawing();
    add_box(200, 1, 2);
    int solids = count_solids(), groups = count_groups();
    SolidRecord* content = nullptr;
    SolidGroup* part = nullptr;
    Read r = {};
    r.result = link_read_part(1, -1, file.c_str(), &content, &part);
    r.solids_added = count_solids() - solids;
    r.groups_added = count_groups() - groups;
    if (content) {
        r.colour = content->colour;
        r.width = width_of(content);
    }
    r.part_kind = part ? part->kind : -1;
    return r;
}

std::vector<uint8_t> with_words(std::vector<uint8_t> b, size_t at, const std::vector<int32_t>& w)
{
    put_words(&b, at, w);
    return b;
}

std::vector<uint8_t> with_bytes(std::vector<uint8_t> b, size_t at, const std::vector<uint8_t>& v)
{
    std::copy(v.begin(), v.end(), b.begin() + (std::ptrdiff_t)at);
    return b;
}

// A part drawing as saved, and after a first rewrite.
struct Samples {
    std::vector<uint8_t> plain, rewritten;
};

Samples samples(const std::string& name)
{
    std::string file = save_part_drawing(name, 10, 4);
    Samples s;
    s.plain = file_bytes(file);
    Assembly a = make_assembly(file, 20, 5);
    EXPECT_EQ(link_write_part(file.c_str(), a.box, a.link), 0);
    s.rewritten = file_bytes(file);
    return s;
}

// The part content of file is the box of that colour and width.
void expect_reads_back(const std::string& file, int colour, double width)
{
    Read r = read_part(file);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.colour, colour);
    EXPECT_DOUBLE_EQ(r.width, width);
}

TEST_F(Links, FirstRewriteMarksTheFirstSectionAndAppendsSectionAndTrailer)
{
    std::string file = save_part_drawing("part_first.dwb", 10, 4);
    std::vector<uint8_t> before = file_bytes(file);
    const size_t e0 = before.size();
    ASSERT_EQ(words_at(before, e0 - 128, 1)[0], 0);    // the end record's kind
    ASSERT_EQ(words_at(before, e0 - 8, 1)[0], 0);      // a normal save

    Assembly a = make_assembly(file, 25, 6);
    ASSERT_EQ(link_write_part(file.c_str(), a.box, a.link), 0);

    // The marks of the write are gone again.
    EXPECT_EQ(a.link->kind, GRP_LINK);
    EXPECT_EQ(a.link->state_flags & GRP_WRITE_BACK, 0);
    EXPECT_EQ(a.box->group_flags & (SOL_GRP_PART_DEFINITION | SOL_GRP_CHANGED), 0u);
    for (GroupMembership* m = a.box->groups; m; m = m->next) EXPECT_EQ(m->state & GRP_MS_NOT_SAVED, 0);
    EXPECT_EQ(temporaries(work_dir()), 0);

    std::vector<uint8_t> after = file_bytes(file);
    ASSERT_GT(after.size(), e0 + 12 + 32);
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 12, after.begin()));
    EXPECT_EQ(words_at(after, e0 - 12, 3), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(word_at(after, e0 - 128 + 120), 1);
    const int32_t section = (int32_t)(after.size() - 32 - e0);
    EXPECT_EQ(words_at(after, after.size() - 32, 8),
              (std::vector<int32_t>{1579246135, -1074369012, section + 32, 0, 0, 0, 0, 0}));
    // The new section: version 8 head, link mode word, its end record.
    int16_t head[3];
    std::memcpy(head, after.data() + e0, sizeof head);
    EXPECT_EQ(head[2], DWB_SEC_VERSION);
    EXPECT_EQ(word_at(after, after.size() - 32 - 128), 0);
    EXPECT_EQ(word_at(after, after.size() - 32 - 8), 0);
    // The whole file still passes the drawing check.
    EXPECT_EQ(dwb_file_check(file.c_str(), -1, 1), 1);
    keep_for_check("part_first.dwb", "rewritten block=0");

    Read r = read_part(file);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.colour, 6);
    EXPECT_DOUBLE_EQ(r.width, 25);
    EXPECT_EQ(r.part_kind, GRP_PART);
    EXPECT_EQ(r.solids_added, 1);   // the unlinked solid was not written
    EXPECT_EQ(r.groups_added, 1);   // nor the named group
}

TEST_F(Links, ALaterShorterRewriteKeepsTheLengthAndReadsBackTheNewSolid)
{
    std::string file = save_part_drawing("part_second.dwb", 10, 4);
    const size_t e0 = file_bytes(file).size();
    Assembly a = make_assembly(file, 30, 5);
    add_long_attribute(a.box);
    ASSERT_EQ(link_write_part(file.c_str(), a.box, a.link), 0);
    std::vector<uint8_t> long_one = file_bytes(file);
    const int32_t distance = word_at(long_one, long_one.size() - 24);

    reset_mm_drawing();
    Assembly b = make_assembly(file, 12, 7);
    ASSERT_EQ(link_write_part(file.c_str(), b.box, b.link), 0);
    std::vector<uint8_t> short_one = file_bytes(file);
    ASSERT_EQ(short_one.size(), long_one.size());
    EXPECT_TRUE(std::equal(long_one.begin(), long_one.begin() + (std::ptrdiff_t)e0, short_one.begin()));
    // The old trailer is still the file's last 32 bytes and leads to the
    // same place; the new one stands behind the shorter section.
    EXPECT_EQ(word_at(short_one, short_one.size() - 24), distance);
    auto at = std::search(short_one.begin() + (std::ptrdiff_t)e0, short_one.end() - 32, long_one.end() - 32,
                          long_one.end() - 24);
    ASSERT_NE(at, short_one.end() - 32);
    const int32_t section = (int32_t)(at - short_one.begin() - (std::ptrdiff_t)e0);
    EXPECT_EQ(word_at(short_one, (size_t)(at - short_one.begin()) + 8), section + 32);
    keep_for_check("part_second.dwb", "rewritten block=0 shorter");

    expect_reads_back(file, 7, 12);
}

// A trailing block that a file has stays behind the new section, its
// trailer updated, and the new section says that it follows.
TEST_F(Links, ATrailingBlockMovesBehindTheNewSection)
{
    std::string file = save_part_drawing("part_block.dwb", 10, 4);
    const size_t e0 = file_bytes(file).size();
    Assembly a = make_assembly(file, 20, 5);
    ASSERT_EQ(link_write_part(file.c_str(), a.box, a.link), 0);
    // The trailer becomes the end of a 100-byte block.
    std::vector<uint8_t> bytes = file_bytes(file);
    const int32_t section = (int32_t)(bytes.size() - 32 - e0);
    bytes.resize(bytes.size() - 32);
    for (int i = 0; i < 68; ++i) bytes.push_back((uint8_t)(0xA0 + i));
    bytes.resize(bytes.size() + 32);
    put_words(&bytes, bytes.size() - 32, {LINK_TRAILER_MAGIC1, LINK_TRAILER_MAGIC2, section + 100, 100, 0, 0, 0, 7});
    put_bytes(file, bytes);

    reset_mm_drawing();
    Assembly b = make_assembly(file, 33, 8);
    add_long_attribute(b.box);
    ASSERT_EQ(link_write_part(file.c_str(), b.box, b.link), 0);
    std::vector<uint8_t> after = file_bytes(file);
    const size_t end = after.size() - 100;   // the block is the file's end now
    ASSERT_GT(end, e0);
    for (int i = 0; i < 68; ++i) ASSERT_EQ(after[end + (size_t)i], 0xA0 + i);
    const int32_t new_section = (int32_t)(end - e0);
    EXPECT_EQ(words_at(after, after.size() - 32, 8), (std::vector<int32_t>{LINK_TRAILER_MAGIC1, LINK_TRAILER_MAGIC2,
                                                                            new_section + 100, 100, 0, 0, 0, 7}));
    EXPECT_EQ(word_at(after, end - 128), 0);
    EXPECT_EQ(word_at(after, end - 8), DWB_END_TRAILING_BLOCK);
    keep_for_check("part_block.dwb", "rewritten block=100");

    expect_reads_back(file, 8, 33);
}

// Every refusal leaves the part drawing byte-identical and writes nothing.
TEST_F(Links, RefusedRewritesLeaveThePartDrawingAsItWas)
{
    Samples sample = samples("part_refused_src.dwb");
    const std::vector<uint8_t>& plain = sample.plain;
    const std::vector<uint8_t>& rewritten = sample.rewritten;
    const size_t t = rewritten.size() - 32;
    auto plus = [](std::vector<uint8_t> b, size_t n) {
        b.resize(b.size() + n, 0);
        return b;
    };
    std::vector<uint8_t> big_endian = plain;
    std::reverse(big_endian.begin(), big_endian.begin() + 4);
    std::vector<uint8_t> inch = with_bytes(plain, 8, {0, 0});
    const int32_t distance = word_at(rewritten, t + 8);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int fail;   // 1 the third write fails, 2 the replacement fails, 3 read-only
    } cases[] = {
        {"big-endian", big_endian, 0},
        {"inch drawing", inch, 0},
        {"not a drawing", std::vector<uint8_t>(400, 'x'), 0},
        {"saved drawing with 12 bytes behind its section", plus(plain, 12), 0},
        {"saved drawing cut short", std::vector<uint8_t>(plain.begin(), plain.end() - 12), 0},
        {"distance below 32", with_words(rewritten, t + 8, {20}), 0},
        {"distance into the head", with_words(rewritten, t + 8, {(int32_t)rewritten.size() - 70}), 0},
        {"block longer than the distance", with_words(rewritten, t + 8, {distance, distance + 1}), 0},
        {"negative block", with_words(rewritten, t + 8, {distance, -1}), 0},
        {"block shorter than a trailer", with_words(rewritten, t + 8, {distance, 20}), 0},
        {"a write fails", rewritten, 1},
        {"the replacement fails", rewritten, 2},
        {"read-only file", rewritten, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = path("part_refused.dwb");
        _chmod(file.c_str(), _S_IREAD | _S_IWRITE);
        put_bytes(file, c.bytes);
        reset_mm_drawing();
        Assembly a = make_assembly(file, 30, 6);
        if (c.fail == 1) fio_test_fail_write = 3;
        if (c.fail == 2) file_safe_test_fail = FILE_SAFE_FAIL_REPLACE;
        if (c.fail == 3) _chmod(file.c_str(), _S_IREAD);
        a.box->group_flags |= SOL_GRP_CHANGED;
        EXPECT_EQ(link_write_part(file.c_str(), a.box, a.link), -1);
        EXPECT_TRUE(a.box->group_flags & SOL_GRP_CHANGED) << "the solid is written again at the next save";
        fio_test_fail_write = 0;
        file_safe_test_fail = 0;
        EXPECT_EQ(file_bytes(file), c.bytes);
        EXPECT_EQ(temporaries(work_dir()), 0);
        EXPECT_EQ(a.link->kind, GRP_LINK);
        EXPECT_EQ(fio_write_err, FIO_ERR_FATAL);
        _chmod(file.c_str(), _S_IREAD | _S_IWRITE);
    }
}

TEST_F(Links, ReadsThatFailAddNothing)
{
    Samples sample = samples("part_read_src.dwb");
    const std::vector<uint8_t>& plain = sample.plain;
    const std::vector<uint8_t>& rewritten = sample.rewritten;
    const size_t t = rewritten.size() - 32;
    const size_t s = rewritten.size() - (size_t)word_at(rewritten, t + 8);
    std::vector<uint8_t> inch = with_bytes(plain, 8, {0, 0});
    // A part drawing whose model has no part definition.
    reset_drawing();
    solid_test::set_mm();
    add_box(0, 10, 4);
    std::string no_part = path("part_without_definition.dwb");
    ASSERT_EQ(dwb_write(DWB_WRITE_WHOLE, no_part.c_str(), 0, 0), 1);
    std::vector<uint8_t> undefined = file_bytes(no_part);
    // Groups of the rewritten section: a count past the end of the file.
    std::vector<uint8_t> damaged = rewritten;
    for (size_t at = s + 6 + 128 + 256; at < t; ++at) damaged[at] = 0x7f;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int inch_assembly;
        int result;
    } cases[] = {
        {"255 bytes", std::vector<uint8_t>(plain.begin(), plain.begin() + 255), 0, -2},
        {"text file of 300 bytes", std::vector<uint8_t>(300, 'a'), 0, -4},
        {"millimetre part into an inch assembly", plain, 1, -5},
        {"inch part into a millimetre assembly", inch, 0, -5},
        {"no part definition", undefined, 0, -3},
        {"cut inside the first section", std::vector<uint8_t>(plain.begin(), plain.end() - 40), 0, -2},
        {"damaged rewritten section", damaged, 0, -2},
        {"rewritten section of an unknown version", with_bytes(rewritten, s + 4, {9, 0}), 0, -4},
        {"trailer distance past the head", with_words(rewritten, t + 8, {65535}), 0, -2},
        {"trailer block longer than the distance", with_words(rewritten, t + 12, {65535}), 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = path("part_read.dwb");
        put_bytes(file, c.bytes);
        reset_drawing();
        c.inch_assembly ? solid_test::set_inch() : solid_test::set_mm();
        add_box(200, 1, 2);
        SolidRecord* content = (SolidRecord*)1;
        SolidGroup* part = (SolidGroup*)1;
        EXPECT_EQ(link_read_part(1, -1, file.c_str(), &content, &part), c.result);
        EXPECT_EQ(content, nullptr);
        EXPECT_EQ(count_solids(), 1);
        for (SolidGroup* g = grp_head; g; g = g->next) EXPECT_NE(g->state_flags & GRP_DELETE_LATER, 0);
        EXPECT_FALSE(fio_blk_active);
    }
    EXPECT_EQ(link_read_part(1, -1, path("no_such_part.dwb").c_str(), nullptr, nullptr), -2);
}

// The drawing reader reads a rewritten section with its own block buffer
// open on the file; the part read leaves both as they were.
TEST_F(Links, AStreamReadFindsTheRewrittenSectionAndLeavesTheReaderAsItWas)
{
    std::string file = save_part_drawing("part_stream.dwb", 10, 4);
    Assembly a = make_assembly(file, 27, 3);
    ASSERT_EQ(link_write_part(file.c_str(), a.box, a.link), 0);
    reset_drawing();
    solid_test::set_mm();

    DwbReader r;
    ASSERT_EQ(dwb_open_read(&r, file.c_str()), 1);
    int32_t magic = 0;
    ASSERT_EQ(dwb_read_magic(&r, &magic), 1);
    const int64_t remaining = r.remaining;
    SolidRecord* content = nullptr;
    SolidGroup* part = nullptr;
    EXPECT_EQ(link_read_part(0, r.fd, nullptr, &content, &part), 0);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->colour, 3);
    EXPECT_DOUBLE_EQ(width_of(content), 27);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->state_flags & GRP_DELETE_LATER, 0);
    // The outer reader goes on where it was.
    EXPECT_EQ(r.remaining, remaining);
    int32_t header[DWB_HEADER_WORDS];
    ASSERT_EQ(dwb_read_header(&r, header), 1);
    EXPECT_EQ(header[4], 1);
    dwb_close_read(&r);

    // A drawing without a trailer has no rewritten section to reach.
    std::string plain = save_part_drawing("part_stream_plain.dwb", 10, 4);
    int fd = _open(plain.c_str(), _O_RDONLY | _O_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(link_read_part(0, fd, nullptr, &content, &part), -3);
    _close(fd);
}

// An assembly's save writes its parts back with its own block buffer open:
// the rewrite leaves that buffer, its bytes and the write state alone.
TEST_F(Links, ARewriteInsideAnotherWriteLeavesThatWriteAlone)
{
    std::string file = save_part_drawing("part_nested.dwb", 10, 4);
    Assembly a = make_assembly(file, 21, 5);
    std::string outer = path("outer.bin");
    int fd = _open(outer.c_str(), _O_WRONLY | _O_BINARY | _O_CREAT | _O_TRUNC, _S_IREAD | _S_IWRITE);
    ASSERT_GE(fd, 0);
    fio_block_buffer(1, 0, fd, 65536);
    fio_write_block(fd, "before,", 7);
    EXPECT_EQ(link_write_part(file.c_str(), a.box, a.link), 0);
    EXPECT_EQ(fio_write_err, FIO_ERR_SOFT);
    fio_write_block(fd, "after", 5);
    fio_block_buffer(0, 0, fd, 0);
    fio_write_err = FIO_ERR_FATAL;
    _close(fd);
    std::vector<uint8_t> bytes = file_bytes(outer);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "before,after");
    EXPECT_EQ(read_part(file).colour, 5);
}

TEST_F(Links, ANewPartDrawingHoldsTheSolidAloneAndTakesRewrites)
{
    add(rec(ENT_LINE, {2, 1}, "", {0, 0, 100, 50}));
    cons_vert_count = 2;
    cons_vert_list[0] = 1;
    cons_vert_list[1] = 2;
    lev_add("walls", 2, 3, 1);
    std::string file = path("part_new.dwb");
    Assembly a = make_assembly(file, 14, 11);
    EntityNode* head = ent_list_head;
    link_save_new_part(a.box, file.c_str(), a.link);
    // The assembly is as it was.
    EXPECT_EQ(ent_list_head, head);
    EXPECT_EQ(cons_vert_count, 2);
    EXPECT_EQ(link_mode, 1);
    EXPECT_EQ(a.link->kind, GRP_LINK);
    EXPECT_EQ(a.link->state_flags & GRP_WRITE_BACK, 0);
    EXPECT_EQ(a.box->group_flags & SOL_GRP_PART_DEFINITION, 0u);
    EXPECT_NE(a.box->group_flags & SOL_GRP_CHANGED, 0u);
    for (GroupMembership* m = a.box->groups; m; m = m->next) EXPECT_EQ(m->state & GRP_MS_NOT_SAVED, 0);

    std::vector<uint8_t> bytes = file_bytes(file);
    ASSERT_GT(bytes.size(), 256u);
    EXPECT_EQ(word_at(bytes, bytes.size() - 128), 0);
    EXPECT_EQ(word_at(bytes, bytes.size() - 8), DWB_END_NEW_PART);
    DwbCheck check;
    ASSERT_EQ(dwb_check_file(file.c_str(), -1, &check), DWB_CHECK_OK);
    EXPECT_EQ(check.good_chunks, 0);   // no entities
    // Header: no construction lines, the assembly's levels.
    int16_t header[DWB_HEADER_WORDS];
    std::memcpy(header, bytes.data() + 4, sizeof header);
    EXPECT_EQ(header[18], 0);
    EXPECT_EQ(header[3], lev_count());
    put_bytes(path("part_new_fresh.dwb"), bytes);
    keep_for_check("part_new_fresh.dwb", "new");

    Read r = read_part(file);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.colour, 11);
    EXPECT_EQ(r.solids_added, 1);
    EXPECT_EQ(r.groups_added, 1);

    // Opening it as a drawing: link mode 2 from the section.
    reset_drawing();
    ASSERT_EQ(dwb_read(file.c_str(), 1, -1, 0), 1);
    EXPECT_EQ(link_mode, 2);

    reset_mm_drawing();
    Assembly b = make_assembly(file, 9, 12);
    ASSERT_EQ(link_write_part(file.c_str(), b.box, b.link), 0);
    std::vector<uint8_t> after = file_bytes(file);
    EXPECT_EQ(word_at(after, bytes.size() - 8), DWB_END_REWRITTEN);
    keep_for_check("part_new.dwb", "rewritten block=0");
    EXPECT_EQ(read_part(file).colour, 12);
}

}  // namespace
