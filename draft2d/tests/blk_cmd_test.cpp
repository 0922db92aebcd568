// Blocks and groups made, opened and closed, and their attributes edited,
// on the real drawing window with posted clicks and typed names and values.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "command/cmd_loop.h"
#include "command/mac.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "core/util_fname.h"
#include "draft2d/edit/blk_attrs.h"
#include "draft2d/edit/blk_export_cmd.h"
#include "draft2d/edit/blk_make_cmd.h"
#include "draft2d/tests/command_fixture.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/asoc_links.h"
#include "model2d/blk_export.h"
#include "model2d/ent_draw.h"
#include "model2d/blk_store.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/scr_mark.h"
#include "model2d/view_map.h"
#include "model2d/tests/screen_fixture.h"
#include "ui/dlg_macro.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"

namespace {

// The definitions the tests' catalogue gives: texts, and one integer.
int test_defs(BlkAttrDef* defs)
{
    const char* names[] = {"POS", "H1", "H2", "H3", "QTY"};
    for (int i = 0; i < 5; i++) {
        defs[i] = {};
        std::snprintf(defs[i].name, sizeof defs[i].name, "%s", names[i]);
        defs[i].flags = i == 4 ? 0x202 : 1;
    }
    return 5;
}

void expect_reals(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) EXPECT_NEAR(got[i], want[i], 1e-6) << "real " << i;
}

class Blocks : public DraftCommands {
protected:
    void SetUp() override
    {
        DraftCommands::SetUp();
        screen_test::use_build_fonts();
        kept_defs = blk_attr_defs_load;
        blk_attr_defs_load = test_defs;
        blk_open_kind = 0;
        blk_open_head = nullptr;
    }
    void TearDown() override
    {
        blk_attr_defs_load = kept_defs;
        blk_open_kind = 0;
        blk_open_head = nullptr;
        DraftCommands::TearDown();
    }
    int (*kept_defs)(BlkAttrDef*) = nullptr;

    static std::vector<EntityNode*> all()
    {
        std::vector<EntityNode*> v;
        for (EntityNode* n = ent_list_head; n; n = n->older) v.push_back(n);
        return v;
    }
    static EntityNode* first_of(int type)
    {
        for (EntityNode* n = ent_list_head; n; n = n->older)
            if ((n->type & 0x7f) == type) return n;
        return nullptr;
    }
    static std::vector<int> ints(EntityNode* n)
    {
        std::vector<int> v;
        for (int i = 0; i < n->n_ints; i++) v.push_back(ent_int(n, i));
        return v;
    }
    static std::vector<double> reals(EntityNode* n)
    {
        std::vector<double> v(n->n_reals);
        ent_get_reals(n, v.data(), n->n_reals);
        return v;
    }
    static std::string first_text(EntityNode* n)
    {
        char buf[ENT_MAX_TEXT + 1];
        ent_text_first(buf, n);
        return buf;
    }
    static std::string name_of(EntityNode* n)
    {
        char buf[ENT_MAX_TEXT + 1];
        ent_text_last(buf, n);
        return buf;
    }
    static EntityNode* attr_named(const std::string& name)
    {
        for (EntityNode* n = ent_list_head; n; n = n->older)
            if (((n->type & 0x7f) == ENT_ATTRIBUTE || (n->type & 0x7f) == ENT_ATTRIBUTE_OPEN) && name_of(n) == name)
                return n;
        return nullptr;
    }
    // A shown text attribute at (x, y), 3.5 high, in the current pen.
    static void text_attr(EntityRecord* e, double x, double y, const char* name, const char* value)
    {
        std::memset(e, 0, sizeof *e);
        ent_head_set_attr(e);
        e->n_reals = 10;
        e->reals[0] = x, e->reals[1] = y, e->reals[2] = 3.5, e->reals[5] = 1.0, e->reals[6] = 1.5;
        EXPECT_TRUE(blk_attr_record(e, name, 2, 0, 0, 0.0, value));
        e->ints[3] = 1;
    }
    // Group "G1" of the lines through (50, 100) and (150, 100), its start
    // picked at (10, 100).
    static void make_group_g1()
    {
        click(10, 100);
        click(50, 100);
        click(150, 100);
        enter();
        ui_type("G1\r");
        esc();
        blk_make_cmd(1);
        next_command();
    }
    // Command 132 run once: opens or closes.
    static void in_place()
    {
        blk_edit_in_place_cmd();
        next_command();
    }
    // A block of a line from (100, 100) to (200, 100), base point (50, 50),
    // reference points (60, 50) and (70, 50), the name "B1", a shown
    // position "12" and three hidden texts.
    static void make_block_with_attributes()
    {
        line(100, 100, 200, 100);
        std::thread user([] {
            click(50, 50);
            click(60, 50);
            click(70, 50);
            enter();                // no more reference points
            click(150, 100);
            enter();                // the selection
            table_done();
            ui_type("NAME\rB1\r");
            ui_type("POS\r12\r");
            enter();                // kept where it is
            switch_key();           // hidden from here on
            ui_type("H1\ra\rH2\rb\rH3\rc\r");
            ui_type(".\r");
            esc();
        });
        blk_make_cmd(0);
        user.join();
        next_command();
    }
    // The user is done with the table of definitions (its OK): names are
    // typed on the prompt line from here on.
    static void table_done() { press_and_wait_closed(msg_text(MSG(2853))); }
    // Command 131 run once: the user gives the points and the selection,
    // does what in_table says with the table of definitions, leaves it and
    // types no name.
    static void make_plain_block(const std::function<void()>& points_and_selection,
                                 const std::function<void()>& in_table = {})
    {
        std::thread user([&] {
            points_and_selection();
            if (in_table) in_table();
            table_done();
            ui_type(".\r");
            esc();
        });
        blk_make_cmd(0);
        user.join();
        next_command();
    }
    // A row of the table of definitions as it shows a value, a shown one
    // marked.
    static std::string table_row(const std::string& name, const std::string& value, bool shown)
    {
        char r[81];
        std::snprintf(r, sizeof r, "%-25.25s: %s", name.c_str(), value.c_str());
        if (shown) r[24] = 'V';
        return r;
    }
    // The rows of the newest dialog's choice list.
    static std::vector<std::string> rows_of(const Shown& d)
    {
        std::vector<std::string> rows;
        int i = d.form ? item_of(d.form, DLG_CHOICE_LIST, "") : -1;
        if (i < 0) return rows;
        const DlgList* l = reinterpret_cast<const DlgList*>(dlg_item_at(d.form, i));
        const char* p = l->entries;
        for (int k = 0; p && k < l->entry_count; k++, p += std::strlen(p) + 1) rows.push_back(p);
        return rows;
    }
};

TEST_F(Blocks, BlockOfOneLine)
{
    line(100, 100, 200, 100);
    make_plain_block([] {
        click(50, 40);
        enter();
        click(150, 100);
        enter();
    });
    auto v = all();
    ASSERT_EQ(v.size(), 2u);
    EntityNode* head = v[0];
    EXPECT_EQ(head->type, ENT_BLOCK);
    EXPECT_EQ(ints(head), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0}));
    expect_reals(reals(head), {50, 40, 0.0, 1.0});
    EXPECT_EQ(v[1]->type & 0x4800, 0x4800);
    EXPECT_EQ(v[1]->kind_mask & 0x4800, 0x4800);
    // The selected line went to the undo list.
    bool in_undo = false;
    for (EntityNode* n = ent_undo_head; n; n = n->older)
        if ((n->type & 0x7f) == ENT_LINE && ent_real(n, 2) == 200) in_undo = true;
    EXPECT_TRUE(in_undo);
    ent_undo_redo(0);
    v = all();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->type, ENT_LINE);
}

// An existing block chosen for a new block, by a click on its line and by
// a window round it: the new block holds it nested (its head with the
// nested bit, then its line), and the old block goes to the undo list.
TEST_F(Blocks, ExistingBlockTakenIntoANewBlock)
{
    struct Case {
        const char* how;
        void (*choose)();
    };
    const Case cases[] = {
        {"click", [] { click(150, 100); }},
        {"window", [] {
             ui_type("i");
             click(90, 90);
             click(210, 110);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ent_store_start();
        drw_clear_model(0);
        ent_undo_step = 0;
        line(100, 100, 200, 100);
        for (int pass = 0; pass < 2; pass++)
            make_plain_block([&c, pass] {
                click(50 - 10 * pass, 40);
                enter();
                if (pass == 0) click(150, 100);
                else c.choose();
                enter();
            });
        auto v = all();
        ASSERT_EQ(v.size(), 3u);
        EXPECT_EQ(v[0]->type, ENT_BLOCK);
        EXPECT_EQ(ints(v[0])[1], 2);
        expect_reals(reals(v[0]), {40, 40, 0.0, 1.0});
        EXPECT_EQ(v[1]->type & 0xff, ENT_BLOCK | 0x80) << "the inner head, nested";
        EXPECT_EQ(v[1]->type & 0x4800, 0x4800);
        EXPECT_EQ(ints(v[1])[1], 1);
        EXPECT_EQ(v[2]->type, ENT_LINE | 0x4800);
        // Undone, the inner block is a block of its own again.
        ent_undo_redo(0);
        v = all();
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0]->type, ENT_BLOCK);
        EXPECT_EQ(v[1]->type, ENT_LINE | 0x4800);
    }
}

TEST_F(Blocks, ReferencePointsNameAndHiddenAttributes)
{
    make_block_with_attributes();
    EntityNode* head = first_of(ENT_BLOCK);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(ent_int(head, 0), 3);
    EXPECT_EQ(ent_int(head, 1), 5);   // the line and four attributes
    EXPECT_EQ(ent_int(head, 2), 4);
    EXPECT_EQ(first_text(head), "B1");
    expect_reals(reals(head), {50, 50, 60, 50, 70, 50, 0.0, 1.0});
    // The name attribute is not stored; the others are members.
    EXPECT_EQ(attr_named("NAME"), nullptr);
    EntityNode* pos = attr_named("POS");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(first_text(pos), "12");
    EXPECT_EQ(ent_int(pos, 4), 1);
    EXPECT_EQ(pos->type & 0x4800, 0x4800);
    EntityNode* h1 = attr_named("H1");
    EntityNode* h3 = attr_named("H3");
    ASSERT_TRUE(h1 && h3);
    EXPECT_EQ(ent_int(h3, 4), 0);
    EXPECT_EQ(h3->colour & ENT_COLOUR_OPEN, 0);
    double h = ent_real(h3, 2);
    EXPECT_NEAR(ent_real(h1, 1), 50, 1e-9);
    EXPECT_NEAR(ent_real(h3, 1), 50 - 2 * 1.7 * h, 1e-9);
}

TEST_F(Blocks, OpenedBlockShowsItsPartsAndClosesAgain)
{
    make_block_with_attributes();
    EntityNode* head = first_of(ENT_BLOCK);
    ASSERT_NE(head, nullptr);
    // Opened: the line free, the attributes code 14, two reference points.
    click(150, 100);
    ui_type(" ");                   // the message's key
    in_place();
    ASSERT_EQ(blk_open_kind, 1);
    EXPECT_EQ(ent_int(head, 1), 0);
    EXPECT_NE(head->colour & ENT_COLOUR_OPEN, 0);
    EntityNode* pos = attr_named("POS");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->type, ENT_ATTRIBUTE_OPEN);
    int points = 0;
    for (EntityNode* n : all())
        if (n->type == ENT_POINT) {
            points++;
            EXPECT_EQ(n->colour, 65);
        }
    EXPECT_EQ(points, 2);
    EntityNode* l = first_of(ENT_LINE);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->type, ENT_LINE);
    // Closed with the marked entities as they are.
    enter();
    in_place();
    EXPECT_EQ(blk_open_kind, 0);
    EntityNode* fresh = first_of(ENT_BLOCK);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ent_int(fresh, 0), 3);
    EXPECT_EQ(reals(fresh).size(), 8u);
    EXPECT_EQ(ent_int(fresh, 1), 5);
    EXPECT_EQ(ent_int(fresh, 2), 4);
    EntityNode* p2 = attr_named("POS");
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->type, ENT_ATTRIBUTE | 0x4800);
    EXPECT_EQ(first_text(fresh), "B1");
    for (EntityNode* n : all()) EXPECT_NE(n->type, ENT_POINT);
}

// Closing: a click takes an extra line into the block; after X a click
// leaves one of its members out, which becomes an ordinary entity.
TEST_F(Blocks, ClosingByClicksTakesALineInAndLeavesAMemberOut)
{
    make_block_with_attributes();
    click(150, 100);
    ui_type(" ");
    in_place();
    ASSERT_EQ(blk_open_kind, 1);
    line(100, 200, 200, 200);       // the extra line
    click(150, 200);
    ui_type("x");
    click(150, 100);                // the block's own line out
    enter();
    in_place();
    EXPECT_EQ(blk_open_kind, 0);
    EntityNode* fresh = first_of(ENT_BLOCK);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ent_int(fresh, 1), 5);    // the extra line and four attributes
    EXPECT_EQ(ent_int(fresh, 2), 4);
    int in = 0, out = 0;
    for (EntityNode* n : all()) {
        if ((n->type & 0x7f) != ENT_LINE) continue;
        std::vector<double> r = reals(n);
        if (n->type == (ENT_LINE | 0x4800) && r[1] == 200) in++;
        if (n->type == ENT_LINE && r[1] == 100 && n->colour < 64 && n->flags == 0) out++;
        EXPECT_FALSE(n->type == (ENT_LINE | 0x4800) && r[1] == 100) << "the line left out is no member";
    }
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 1);
    // Undone, the block is open again with its own line; undone once more,
    // closed as it was made.
    ent_undo_redo(0);
    EXPECT_EQ(blk_open_kind, 1);
    ent_undo_redo(0);
    EXPECT_EQ(blk_open_kind, 0);
    EXPECT_EQ(ent_int(first_of(ENT_BLOCK), 1), 5);
}

TEST_F(Blocks, AttributeEditRenamesTheBlock)
{
    make_block_with_attributes();
    // The first way of the menu, the block picked, the name changed and
    // one value replaced.
    std::thread user([] {
        answer_popup('1');
        click(150, 100);
        table_done();
        ui_type("NAME\rB2\r");
        ui_type("POS\r13\r");
        ui_type(".\r");
        answer_popup(27);       // the menu of the next pass
    });
    blk_edit_attr_cmd();
    user.join();
    next_command();
    EntityNode* head = first_of(ENT_BLOCK);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(first_text(head), "B2");
    EXPECT_EQ(ent_int(head, 2), 4);
    EXPECT_EQ(attr_named("NAME"), nullptr);
    EntityNode* pos = attr_named("POS");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(first_text(pos), "13");
    EXPECT_EQ(ent_int(attr_named("H3"), 4), 0);
    // One undo brings the old name back.
    ent_undo_redo(0);
    head = first_of(ENT_BLOCK);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(first_text(head), "B1");
}

// Command 141's table of definitions shows the values of its editor list:
// every choice offers each definition with the block's value (the shown
// one marked, the name attribute with the block's name, "--" where the
// block has none); a chosen row's value is asked on the prompt line and
// the table shows it anew.  The second choice offers only the values the
// block has, without the name attribute.
TEST_F(Blocks, AttributeEditTableShowsTheEditorList)
{
    make_block_with_attributes();
    static std::vector<std::string> every, asked, existing;
    const int kept_timing = input_timing_choice1;
    input_timing_choice1 = 2;   // a click on a row picks it
    auto pick_and_wait = [](int row) { act_and_wait_closed([&](const Shown& d) { pick_entry(d, row); }); };
    std::thread user([&] {
        answer_popup('1');
        click(150, 100);
        every = rows_of(dialogs_open(1));
        pick_and_wait(1);           // POS
        ui_type("13\r");
        asked = rows_of(dialogs_open(1));
        table_done();
        ui_type(".\r");
        answer_popup('2');          // the values it has
        click(150, 100);
        existing = rows_of(dialogs_open(1));
        pick_and_wait(2);           // H2
        ui_type("z\r");
        table_done();
        ui_type(".\r");
        answer_popup(27);
    });
    blk_edit_attr_cmd();
    user.join();
    next_command();
    input_timing_choice1 = kept_timing;
    auto row = table_row;
    const std::string name_attr = msg_text(MSG(3));
    EXPECT_EQ(every, (std::vector<std::string>{row(name_attr, "B1", false), row("POS", "12", true),
                                                row("H1", "a", false), row("H2", "b", false),
                                                row("H3", "c", false), row("QTY", "--", false)}));
    ASSERT_EQ(asked.size(), every.size());
    EXPECT_EQ(asked[1], row("POS", "13", true));
    EXPECT_EQ(existing, (std::vector<std::string>{row("POS", "13", false), row("H1", "a", false),
                                                   row("H2", "b", false), row("H3", "c", false)}));
    EntityNode* pos = attr_named("POS");
    EntityNode* h2 = attr_named("H2");
    ASSERT_TRUE(pos && h2);
    EXPECT_EQ(first_text(pos), "13");
    EXPECT_EQ(ent_int(pos, 4), 1);
    EXPECT_EQ(first_text(h2), "z");
    EXPECT_EQ(ent_int(h2, 4), 0);
    EXPECT_EQ(first_text(first_of(ENT_BLOCK)), "B1");
    // Each edit is one undo step.
    ent_undo_redo(0);
    EXPECT_EQ(first_text(attr_named("H2")), "b");
    EXPECT_EQ(first_text(attr_named("POS")), "13");
    ent_undo_redo(0);
    EXPECT_EQ(first_text(attr_named("POS")), "12");
}

// A name chosen in the table while a block is made: no row of a new
// block is marked as shown, so the attribute is a hidden one, stacked at
// the base point; its value is asked on the prompt line.
TEST_F(Blocks, NameChosenInTheTableMakesAHiddenAttribute)
{
    line(100, 100, 200, 100);
    const int kept_timing = input_timing_choice1;
    input_timing_choice1 = 2;   // a click on a row picks it
    static std::vector<std::string> rows;
    make_plain_block(
        [] {
            click(50, 40);
            enter();
            click(150, 100);
            enter();
        },
        [] {
            rows = rows_of(dialogs_open(1));
            act_and_wait_closed([](const Shown& d) { pick_entry(d, 1); });   // POS
            ui_type("7\r");
        });
    input_timing_choice1 = kept_timing;
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], table_row("POS", "--", false));
    EntityNode* pos = attr_named("POS");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(first_text(pos), "7");
    EXPECT_EQ(ent_int(pos, 4), 0);
    EXPECT_NEAR(ent_real(pos, 1), 40, 1e-9);
    EXPECT_EQ(ent_int(first_of(ENT_BLOCK), 2), 1);
}

// Command 141 played from a macro: the row of the table chosen by the text
// it shows, its value given, the table left by its OK and the names ended
// with "."; the next pass's menu ended by Esc.
TEST_F(Blocks, AttributeEditPlayedFromAMacro)
{
    make_block_with_attributes();
    mac_connect();
    mac_recording = 0;
    std::string path = ui_config_dir() + std::string("blkattr.mcr");
    // The row is chosen by its text; 99 is no row.
    std::string text = "CmdN;+;141\r\nMenu;+;1\r\nSeg1R;+;_;150;100\r\nPanel;+;0;1;99;" + table_row("POS", "12", true) +
                       "\r\nStr;+;13\r\nPanel;+;0;2;0;\r\nStr;+;.\r\nESC;Menu\r\n";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    ASSERT_EQ(mac_play_ctl(1, path.c_str()), 1);
    // The command record itself is the command loop's.
    ASSERT_EQ(mac_seek_kind(MAC_CMD), 1);
    mac_take_record();
    blk_edit_attr_cmd();
    EXPECT_EQ(first_text(attr_named("POS")), "13");
    EXPECT_EQ(mac_seek_kind(MAC_CMD), 0) << "every record taken";
    mac_play_ctl(0, nullptr);
    dlg_macro_source_install();
    std::remove(path.c_str());
}

// Command 141's switch menu: a pick of a block or group refuses a bound
// line (message 1286) and takes the block; a selection among the bound
// entities takes the set of id 7.
TEST_F(Blocks, AttributeEditChoosesItsObjectInThreeWays)
{
    make_block_with_attributes();
    line(100, 200, 200, 200);
    static EntityRecord r;
    const int16_t bound[4] = {0, 7, 2, 0};
    ent_get(&r, ent_list_head);
    r.n_links = 4;
    std::memcpy(r.links, bound, sizeof bound);
    ent_put(&r, ent_list_head);
    text_attr(&r, 150, 220, "MAT", "steel");
    r.n_links = 4;
    std::memcpy(r.links, bound, sizeof bound);
    ASSERT_EQ(ent_add(1, 1, &r), 0);
    std::thread user([] {
        answer_popup('1');
        switch_key();
        answer_popup('2');      // a block or group
        click(150, 200);        // the bound line is none
        ui_type(" ");           // message 1286's key
        click(150, 100);
        table_done();
        ui_type("POS\r14\r.\r");
        answer_popup('1');
        switch_key();
        answer_popup('3');      // a set of bound entities
        click(150, 200);
        enter();
        table_done();
        ui_type("MAT\rcopper\r.\r");
        answer_popup('1');
        switch_key();           // the selection of the set
        answer_popup('1');      // back to the first way
        esc();
    });
    blk_edit_attr_cmd();
    user.join();
    next_command();
    EntityNode* pos = attr_named("POS");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(first_text(pos), "14");
    EXPECT_EQ(pos->type, ENT_ATTRIBUTE | 0x4800);
    EntityNode* mat = attr_named("MAT");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(first_text(mat), "copper");
    ASSERT_EQ(mat->n_links, 4);
    EXPECT_EQ(ent_links(mat)[1], 7);
    EXPECT_EQ(asoc_view_active, 0);
    for (EntityNode* n : all()) EXPECT_EQ(n->state & 0x0C, 0) << "no entity stays marked";
}

// The second switch action while an attribute is placed (F9 here): the
// angle of two points measured in the drawing, then the size scaled by two
// distances (10 as it is, 20 as it shall be); the point given places it.
TEST_F(Blocks, PlacedAttributeTurnedAndScaledFromTheDrawing)
{
    inp_command_loop.run_hot_key = [](int code) {
        if (code == 196) cmd_input_switch();
        if (code == 195) cmd_input_switch2();
        return 0;
    };
    static EntityRecord e;
    text_attr(&e, 50, 50, "POS", "7");
    std::thread user([] {
        ui_key(VK_F9);
        answer_popup('1');      // the angle
        answer_popup('2');      // of two points
        click(100, 100);
        click(100, 200);
        ui_key(VK_F9);
        answer_popup('2');      // two distances
        click(0, 0);
        click(10, 0);
        click(0, 0);
        click(20, 0);
        click(150, 150);
        enter();
    });
    int placed = blk_place_attr(0, &e);
    user.join();
    next_command();
    EXPECT_EQ(placed, 1);
    EXPECT_NEAR(e.reals[3], 90, 1e-6);
    EXPECT_NEAR(e.reals[2], 7.0, 1e-6);
    EXPECT_NEAR(e.reals[0], 150, 1e-6);
    EXPECT_NEAR(e.reals[1], 150, 1e-6);
}

// The ghost of the attribute stands where the pointer moves, before any
// point is given; Esc leaves no ghost.
TEST_F(Blocks, AttributeGhostFollowsThePointer)
{
    static EntityRecord e;
    text_attr(&e, 50, 50, "POS", "7");
    static std::atomic<bool> followed{false};
    followed = false;
    std::thread user([] {
        point_at(220, 140);
        ui_post(drawing_window, WM_MOUSEMOVE, 0, at(220, 140));
        followed = eventually([] {
            MarkFigure* g = scr_mark_find(BLK_ATTR_GHOST);
            return g && std::abs(view_cv_to_px_x(g->origin_x + g->offset_x) - view_world_to_px_x(220)) <= 2 &&
                   std::abs(view_px_h - view_cv_to_px_y(g->origin_y + g->offset_y) - view_world_to_px_y(140)) <= 2;
        });
        esc();
    });
    int placed = blk_place_attr(0, &e);
    user.join();
    next_command();
    EXPECT_TRUE(followed);
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(scr_mark_find(BLK_ATTR_GHOST), nullptr);
}

// After 32 reference points the list ends by itself: the next click is
// the selection's.
TEST_F(Blocks, ThirtyThirdReferencePointIsNotTaken)
{
    line(100, 100, 200, 100);
    make_plain_block([] {
        click(50, 40);
        for (int i = 0; i < 32; i++) click(60 + 2 * i, 40);
        click(150, 100);            // the selection, not a 33rd point
        enter();
    });
    EntityNode* head = first_of(ENT_BLOCK);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(ent_int(head, 0), 33);
    EXPECT_EQ(ent_int(head, 1), 1);
    std::vector<double> r = reals(head);
    ASSERT_EQ(r.size(), 68u);
    EXPECT_NEAR(r[64], 122, 1e-6);
}

// A block inside a block: opened, the inner one is a block of its own;
// closed with it selected, it is nested again.
TEST_F(Blocks, ClosingReNestsAnInnerBlock)
{
    // Newest first: the outer head, its line, the inner head, its line.
    auto store_as = [](EntityNode* n, int type) {
        static EntityRecord r;
        ent_get(&r, n);
        ent_delete(n, 1, 1);
        r.type = (int16_t)type;
        EXPECT_EQ(ent_add(1, 1, &r), 0);
    };
    store_as(line(100, 100, 200, 100), ENT_LINE | 0x4800);
    auto head = [](int type, int members, double x, double y, const char* name) {
        static EntityRecord h;
        std::memset(&h, 0, sizeof h);
        h.type = (int16_t)type;
        h.colour = h.line_type = 1;
        h.n_ints = 8;
        h.ints[0] = 1, h.ints[1] = (int16_t)members;
        h.n_text = (int16_t)(std::snprintf(h.text, sizeof h.text, "%s", name) + 1);
        h.n_reals = 4;
        h.reals[0] = x, h.reals[1] = y, h.reals[2] = 0.0, h.reals[3] = 1.0;
        EXPECT_EQ(ent_add(1, 1, &h), 0);
    };
    head(ENT_BLOCK | 0x4880, 1, 50, 50, "IN");
    store_as(line(100, 150, 200, 150), ENT_LINE | 0x4800);
    head(ENT_BLOCK, 3, 40, 40, "OUT");
    EntityNode* outer = ent_list_head;
    ASSERT_EQ(outer->type, ENT_BLOCK);
    ASSERT_EQ(ent_int(outer, 1), 3);
    click(150, 150);
    ui_type(" ");
    in_place();
    ASSERT_EQ(blk_open_kind, 1);
    int heads = 0;
    for (EntityNode* n : all())
        if (n->type == ENT_BLOCK && n != blk_open_head) {
            heads++;
            EXPECT_EQ(ent_int(n, 1), 1);
            EXPECT_EQ(n->older->type, ENT_LINE | 0x4800);
        }
    EXPECT_EQ(heads, 1) << "the inner block stands alone while open";
    enter();
    in_place();
    EXPECT_EQ(blk_open_kind, 0);
    EntityNode* fresh = first_of(ENT_BLOCK);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ent_int(fresh, 1), 3);
    int nested = 0;
    for (EntityNode* n : all()) {
        if ((n->type & 0x7f) == ENT_BLOCK && n != fresh) {
            nested++;
            EXPECT_EQ(n->type & 0x4880, 0x4880);
        }
        if (n != fresh) EXPECT_NE(n->type & 0x4800, 0) << "every entity is a member again";
    }
    EXPECT_EQ(nested, 1);
}

// A group opened: its lines are free; closed from the same start, it is a
// group of the same two elements again.
TEST_F(Blocks, GroupOpenedAndClosed)
{
    line(0, 100, 100, 100);
    line(100, 100, 200, 100);
    make_group_g1();
    ASSERT_NE(first_of(ENT_GROUP), nullptr);
    click(50, 100);
    ui_type(" ");
    in_place();
    ASSERT_EQ(blk_open_kind, 2);
    for (EntityNode* n : all())
        if ((n->type & 0x7f) == ENT_LINE) EXPECT_EQ(n->type, ENT_LINE);
    enter();                        // the lines as marked
    click(10, 100);                 // the start
    in_place();
    EXPECT_EQ(blk_open_kind, 0);
    EntityNode* head = first_of(ENT_GROUP);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->colour & ENT_COLOUR_OPEN, 0);
    EXPECT_EQ(ent_int(head, 1), 2);
    EXPECT_EQ(first_text(head), "G1");
    expect_reals(reals(head), {0, 100, 0, 100, 100, 100, 200, 100, 0.0, 1.0});
    int members = 0;
    for (EntityNode* n : all())
        if ((n->type & 0x7f) == ENT_LINE) members += (n->type & 0x5000) == 0x5000;
    EXPECT_EQ(members, 2);
}

TEST_F(Blocks, GroupChainedFromAnInnerJointFails)
{
    line(0, 100, 100, 100);
    line(100, 100, 200, 100);
    line(200, 100, 300, 100);
    click(110, 100);             // the start at the joint (100, 100)
    click(50, 100);
    click(150, 100);
    click(250, 100);
    enter();
    ui_type("G\r");
    ui_type(" ");                // message 1275's key
    esc();
    blk_make_cmd(1);
    next_command();
    EXPECT_EQ(first_of(ENT_GROUP), nullptr);
    EXPECT_EQ(all().size(), 3u);
}

// A file that is there already: the question names it, and Esc ends the
// choice without a name.
TEST_F(Blocks, OverwritingAnExportFileAsksWithItsName)
{
    std::string path = ui_config_dir() + std::string("exported.txt");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::string question;
    std::thread user([&] {
        ui_type((path + "\r").c_str());
        Shown q = dialog_where([&](DialogForm* d) { return d && !form_text(d).empty(); });
        question = form_text(q.form);
        post_key(q.window, VK_ESCAPE);
    });
    char name[FIO_NAME_SIZE] = "";
    EXPECT_FALSE(blk_export_ask_name(name, false));
    user.join();
    next_command();
    // The question is wrapped over its lines: the name is read without them.
    std::string joined;
    for (char c : question)
        if (c != ' ') joined += c;
    EXPECT_NE(joined.find("exported.txt"), std::string::npos) << question;
    EXPECT_NE(question.find("Overwrite"), std::string::npos) << question;
    std::remove(path.c_str());
}

TEST_F(Blocks, GroupOfALineAndAReversedLine)
{
    line(0, 100, 100, 100);
    line(200, 100, 100, 100);
    make_group_g1();
    EntityNode* head = first_of(ENT_GROUP);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(ent_int(head, 1), 2);
    EXPECT_EQ(first_text(head), "G1");
    expect_reals(reals(head), {0, 100, 0, 100, 100, 100, 200, 100, 0.0, 1.0});
    // The second element runs from (100, 100) to (200, 100).
    expect_reals(reals(head->older), {100, 100, 200, 100});
}

}  // namespace
