// Block files and the selection forms of the drawing files, and the merge
// reader that inserts drawing and block files into the current drawing.
#include <gtest/gtest.h>

#include <sstream>

#include "draft2d/edit/ed_transform.h"
#include "files/formats/dwb_block.h"
#include "files/formats/tests/dwg_fixture.h"
#include "model2d/asoc_links.h"
#include "model2d/ent_draw.h"
#include "model2d/ent_iter.h"

using namespace dwg_test;

namespace {

// A drawing with a free line that stays unselected, a block of two members,
// a parameter-group member and an entity of the block open for editing
// (colour bit 0x40), which is saved as a free one.  The block head, the
// member and the open-block entity are selected.
struct Selection {
    EntityRecord m1, m2, head, member, open_line;
    EntityNode *head_node, *member_node, *open_node;
};

void build_selection(Selection* s)
{
    reset_drawing();
    add(rec(ENT_LINE, {2, 2}, "", {-5, -5, 0, 0}));
    s->m1 = rec(ENT_LINE | ENT_BLOCK_MEMBER | ENT_MEMBER, {2, 2}, "", {100, 100, 110, 100});
    s->m2 = rec(ENT_ARC | ENT_BLOCK_MEMBER | ENT_MEMBER, {}, "", {105, 105, 2, 0, 360});
    s->head = rec(ENT_BLOCK, {0, 2, 0}, "door", {100, 100, 110, 110});
    add(s->m1);
    add(s->m2);
    add(s->head);
    s->head_node = ent_list_head;
    s->member = rec(ENT_LINE, {2, 2}, "", {40, 0, 40, 30}, {1, 5, 2, 1});
    add(s->member);
    s->member_node = ent_list_head;
    s->open_line = rec(ENT_LINE, {2, 2}, "", {1, 2, 3, 4}, {}, 3 | 0x40);
    s->open_line.flags = 0x801;
    add(s->open_line);
    s->open_node = ent_list_head;
    for (EntityNode* n : {s->head_node, s->member_node, s->open_node})
        ent_select_toggle(0, n, 1);
    add_group(5, {3, 1, 5}, name_record("2", "w"), {2.5}, 1);
    add_group(6, {1, 0}, "", {}, 0);
}

// The records a selection file must hold, in the order of the selection
// walk: the block through its members from the farthest back (its first)
// on, then its head, which restores the order of the drawing;
// each moved by (dx, dy), the open-block entity freed of its marks.
std::vector<EntityRecord> expected_records(const Selection& s, double dx, double dy)
{
    std::vector<EntityRecord> out;
    EntityNode* n = nullptr;
    while (sctmp(0, &n, 9901)) {
        if (n == s.head_node) {
            out.push_back(s.m1);
            out.push_back(s.m2);
            out.push_back(s.head);
        } else if (n == s.member_node) {
            out.push_back(s.member);
        } else {
            EntityRecord e = s.open_line;
            e.colour &= ~0x40;
            e.flags &= ~0x800;
            out.push_back(e);
        }
    }
    for (EntityRecord& e : out)
        ed_ent_translate(&e, dx, dy);
    return out;
}

// The decoder's lines of those records, the end and group 5.
std::string entity_lines(const std::vector<EntityRecord>& records, int text)
{
    std::ostringstream o;
    for (const EntityRecord& e : records) {
        o << "entity " << e.type << ' ' << e.colour << ' ' << e.line_type << ' ' << e.level << ' '
          << (text ? e.flags & 0xff : e.flags & 0x8ff) << " |";
        for (int i = 0; i < e.n_ints; ++i) o << ' ' << e.ints[i];
        o << " | " << hex(e.text, e.n_text) << " |";
        for (int i = 0; i < e.n_reals; ++i) o << ' ' << num(e.reals[i]);
        o << " |";
        for (int i = 0; i < e.n_links; ++i) o << ' ' << e.links[i];
        o << '\n';
    }
    o << "end 1\n";
    o << "group 5 1 | 3 1 5 | " << hex(name_record("2", "w").data(), 30) << " | 2.5\n";
    return o.str();
}

// The lines of a dump before its entities (header to view).
std::string head_lines(const std::string& dump)
{
    return dump.substr(0, dump.find("entity "));
}

std::vector<std::string> entity_dump_lines(const std::string& dump)
{
    std::istringstream in(dump);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("entity", 0) == 0)
            out.push_back(line);
    return out;
}

int count_entities()
{
    int n = 0;
    for (EntityNode* e = ent_list_head; e; e = e->older) ++n;
    return n;
}

} // namespace

TEST_F(Files, SelectionsAreSavedAsBlockAndDrawingFiles)
{
    Selection s;
    build_selection(&s);
    const double bx = 20, by = 30;
    std::vector<EntityRecord> want = expected_records(s, -bx, -by);
    ASSERT_EQ(want.size(), 5u);
    std::string dir = path("decode");
    CreateDirectoryA(dir.c_str(), nullptr);
    struct Case {
        const char* name;
        int text;
    } cases[] = {{"sel.bkb", 0}, {"sel.bka", 1}, {"sel.dwb", 0}, {"sel.dwa", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir + "\\" + c.name;
        std::string name = c.name;
        bool block = name.find(".bk") != std::string::npos;
        std::string expect = entity_lines(want, c.text);
        if (!block)
            expect = head_lines(expected_dump(c.text)) + expect;
        int written = block ? file_block_write(c.text, file.c_str(), -bx, -by)
                      : c.text ? dwa_write(1, file.c_str(), -bx, -by)
                               : dwb_write(DWB_WRITE_SELECTION, file.c_str(), -bx, -by);
        ASSERT_EQ(written, 1);
        std::ofstream(file + ".expect", std::ios::binary) << expect;
        // Nothing of the drawing changed, and no row stays marked.
        EXPECT_EQ(count_entities(), 6);
        for (int32_t i = 0; i < asoc_group_count; ++i)
            EXPECT_EQ(asoc_group_table[i].written, 0);
    }
    // A block file carries no header: magic, five chunks, end, one row.
    std::vector<uint8_t> bytes = file_bytes(dir + "\\sel.bkb");
    ASSERT_GE(bytes.size(), 4u + 18u);
    int32_t magic;
    std::memcpy(&magic, bytes.data(), 4);
    EXPECT_EQ(magic, 100146);
    int16_t first_type;
    std::memcpy(&first_type, bytes.data() + 4, 2);
    EXPECT_EQ(first_type, want[0].type);
    EXPECT_TRUE(shown().empty());
}

TEST_F(Files, BlockFileInsertedBringsEntitiesAndGroupsWithTheOffset)
{
    Selection s;
    for (int text : {0, 1}) {
        SCOPED_TRACE(text);
        build_selection(&s);
        std::string file = path(text ? "merge.bka" : "merge.bkb");
        ASSERT_EQ(file_block_write(text, file.c_str(), 0, 0), 1);   // Enter at the base point
        reset_drawing();
        lev_add("one", 1, 1, 1);
        drw_header[5] = 100;   // the id offset of merged links and groups
        add_group(7, {1}, "", {}, 0);
        asoc_max_id = 0;
        FileMerge m = {};
        m.form = text ? FILE_FORM_BKA : FILE_FORM_BKB;
        m.place = 1;
        ASSERT_EQ(file_merge_read(file.c_str(), &m), 1);
        EXPECT_EQ(m.added, 5);
        EXPECT_EQ(m.conversion, 0);
        // The coordinates are those of the drawing: nothing was moved.
        std::vector<std::string> got = entity_dump_lines(expected_dump(0));
        ASSERT_EQ(got.size(), 5u);
        // Oldest first: the open-block line freed of its marks, the group
        // member with the offset id, the block's members and its head.
        EXPECT_EQ(got[0], "entity 2 3 1 0 1 | 2 2 | - | 1 2 3 4 |");
        EXPECT_EQ(got[1], "entity 2 3 1 0 0 | 2 2 | - | 40 0 40 30 | 1 105 2 1");
        EXPECT_EQ(got[3], "entity 18435 3 1 0 0 | | - | 105 105 2 0 360 |");
        EXPECT_EQ(got[4], "entity 11 3 1 0 0 | 0 2 0 | 646f6f72 | 100 100 110 110 |");
        EXPECT_EQ(asoc_max_id, 5);
        // The drawing's own row stays; the block's row came with the offset.
        EXPECT_EQ(asoc_group_count, 2);
        EXPECT_GE(asoc_group_find(7), 0);
        EXPECT_GE(asoc_group_find(105), 0);
        EXPECT_EQ(asoc_group_find(5), -1);
        EXPECT_TRUE(shown().empty());
    }
}

TEST_F(Files, MillimetreDrawingMergedIntoInchesIsScaledThenMoved)
{
    reset_drawing();
    add(rec(ENT_LINE, {2, 2}, "", {0, 0, 25.4, 50.8}));
    add(rec(ENT_TEXT, {1, 0, 1}, std::string("ab\0", 3), {25.4, 0, 2.54, 0}));
    std::string mm = path("mm.dwb"), mm_text = path("mm.dwa");
    ASSERT_EQ(dwb_write(0, mm.c_str(), 0, 0), 1);
    ASSERT_EQ(dwa_write(0, mm_text.c_str(), 0, 0), 1);
    for (const std::string& file : {mm, mm_text}) {
        SCOPED_TRACE(file);
        reset_drawing();
        drw_header[DRW_HDR_UNITS] = 0;   // inches
        FileMerge m = {};
        m.form = file == mm ? FILE_FORM_DWB : FILE_FORM_DWA;
        m.place = 1;
        m.convert = 1;
        m.base_x = 10, m.base_y = 20;
        m.add_flags = 4;   // the flag digit 3
        ASSERT_EQ(file_merge_read(file.c_str(), &m), 1);
        EXPECT_EQ(m.conversion, 1);
        EXPECT_EQ(m.has_texts, 1);
        ASSERT_EQ(count_entities(), 2);
        EntityNode* line = ent_list_tail;
        EXPECT_NEAR(ent_real(line, 0), 10, 1e-9);
        EXPECT_NEAR(ent_real(line, 1), 20, 1e-9);
        EXPECT_NEAR(ent_real(line, 2), 11, 1e-6);
        EXPECT_NEAR(ent_real(line, 3), 22, 1e-6);
        EXPECT_EQ(line->flags & 4, 4);
        EXPECT_NEAR(ent_real(ent_list_head, 2), 0.1, 1e-6);   // the text height
    }
    // The same units: no conversion, nothing scaled.
    reset_drawing();
    FileMerge m = {};
    m.form = FILE_FORM_DWB;
    m.place = 1;
    m.convert = 1;
    ASSERT_EQ(file_merge_read(mm.c_str(), &m), 1);
    EXPECT_EQ(m.conversion, 0);
    EXPECT_NEAR(ent_real(ent_list_tail, 3), 50.8, 1e-5);
}

TEST_F(Files, DamagedFilesMergeNothing)
{
    Selection s;
    build_selection(&s);
    std::string bkb = path("dam.bkb"), bka = path("dam.bka"), dwb = path("dam.dwb");
    ASSERT_EQ(file_block_write(0, bkb.c_str(), 0, 0), 1);
    ASSERT_EQ(file_block_write(1, bka.c_str(), 0, 0), 1);
    ASSERT_EQ(dwb_write(0, dwb.c_str(), 0, 0), 1);
    // The text block cut before its end line; the binary block with a first
    // chunk of 300 integers; the drawing cut in its last chunk.
    std::vector<uint8_t> text = file_bytes(bka);
    std::string t(text.begin(), text.end());
    t = t.substr(0, t.rfind("0 1 0 0 0 0 0 0 0"));
    put_bytes(bka, std::vector<uint8_t>(t.begin(), t.end()));
    std::vector<uint8_t> bin = file_bytes(bkb);
    std::vector<uint8_t> cut = bin;
    int16_t many = 300;
    std::memcpy(cut.data() + 4 + 10, &many, 2);
    put_bytes(bkb, cut);
    std::vector<uint8_t> drawing = file_bytes(dwb);
    drawing.resize(drawing.size() - 1546 - 18 - 30);
    put_bytes(dwb, drawing);
    struct Case {
        std::string file;
        int form;
    } cases[] = {{bka, FILE_FORM_BKA}, {bkb, FILE_FORM_BKB}, {dwb, FILE_FORM_DWB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        reset_drawing();
        add(rec(ENT_LINE, {2, 2}, "", {0, 0, 1, 1}));
        add_group(7, {1}, "", {}, 0);
        shown().clear();
        FileMerge m = {};
        m.form = c.form;
        m.place = 1;
        EXPECT_EQ(file_merge_read(c.file.c_str(), &m), 0);
        EXPECT_EQ(m.added, 0);
        EXPECT_EQ(count_entities(), 1);
        EXPECT_EQ(asoc_group_count, 1);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_NE(shown()[0].find(c.file), std::string::npos) << shown()[0];
        EXPECT_EQ(sys_go_on, 1);
    }
}
