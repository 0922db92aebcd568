// Colour, level and line type changes, block head texts and base point, the
// lines input's mode menu and attribute binding: the rules directly, then
// the commands on the real drawing window with posted clicks and keys and
// the dialogs answered by a user on another thread, each edit undone in one
// step.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/cmd_loop.h"
#include "command/tests/inp_fixture.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "core/sys_settings.h"
#include "core/util_entity.h"
#include "draft2d/edit/ed_attr_bind.h"
#include "draft2d/edit/ed_attr_change.h"
#include "draft2d/edit/ed_block_texts.h"
#include "draft2d/tests/dialog_user.h"
#include "model2d/asoc_links.h"
#include "model2d/blk_export.h"
#include "model2d/blk_store.h"
#include "model2d/ent_store.h"
#include "model2d/ent_undo.h"
#include "model2d/geo_kernel.h"
#include "model2d/tests/screen_fixture.h"
#include "ui/inp_state.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"
#include "ui/win_screen.h"

namespace {

const double kPi = 3.14159265358979323846;

TEST(ColourRule, TheOpenEditFlagAddsTheSelectionColourBit)
{
    // The flag 0x800 adds 64 to the colour, so 5 becomes 69 and 25 becomes 89; the flags 0x400 and
    // 0x1000 change nothing.
    struct Case { int colour, flags, want; } cases[] = {{5, 0x800, 69}, {5, 0, 5}, {25, 0x800 | 0x400, 89}, {9, 0x1000, 9}};
    for (const Case& c : cases) EXPECT_EQ(ed_colour_value(c.colour, c.flags), c.want) << c.colour << " " << c.flags;
}

TEST(BlockTexts, FirstAndSecondTextOfTheHead)
{
    // The texts of a head follow one another, each ended by a zero character. The strings are
    // built with explicit lengths because a plain literal would stop at the first zero. In the
    // last case no zero is stored: the whole text is the first and the second is empty.
    struct Case { std::string text; const char* first; const char* second; } cases[] = {
        {"", "", ""}, {std::string("A\0", 2), "A", ""}, {std::string("A\0B\0", 4), "A", "B"},
        {std::string("\0B\0", 3), "", "B"}, {std::string("AB", 2), "AB", ""}};
    for (const Case& c : cases) {
        EntityRecord e = {};
        e.type = ENT_BLOCK;
        for (char ch : c.text) e.text[e.n_text++] = ch;
        // Filled beforehand, so an expected empty text must have been written by the call.
        char a[81] = "x", b[81] = "y";
        ed_block_head_texts(&e, a, b);
        EXPECT_STREQ(a, c.first);
        EXPECT_STREQ(b, c.second);
    }
    EntityRecord e = {};
    ed_block_set_texts(&e, "name", "second");
    // The length counts both closing zeros: 4 + 1 + 6 + 1 = 12.
    EXPECT_EQ(std::string(e.text, e.n_text), std::string("name\0second\0", 12));
}

TEST(LinesMode, AnIncomingAngleAboveNinetyIsOfferedTurnedBack)
{
    // Turning back by 180 degrees keeps the line's direction: 120 - 180 = -60. The limits 90 and
    // -90 themselves stay as they are.
    EXPECT_DOUBLE_EQ(ed_lines_offered_angle(120), -60);
    EXPECT_DOUBLE_EQ(ed_lines_offered_angle(90), 90);
    EXPECT_DOUBLE_EQ(ed_lines_offered_angle(-90), -90);
}

// Adds stored lines and blocks to the screen fixture. The tests post their input themselves, or
// let a User do it on another thread while the command runs on this one.
class AttrEdits : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        screen_test::use_build_fonts();
        ent_undo_step = 0;
        // The loop's handlers are global; the whole structure is copied so that TearDown can put
        // back the one replaced here.
        kept_loop = inp_command_loop;
        // Passes two key codes on to the input switches; other codes do nothing and return 0.
        inp_command_loop.run_hot_key = [](int code) {
            if (code == 196) cmd_input_switch();
            if (code == 221) cmd_input_switch2();
            return 0;
        };
        // New link ids are counted on from this value, so the first one given out in a test is 41.
        drw_header[DRW_HDR_LAST_ID] = 40;
    }
    void TearDown() override
    {
        inp_command_loop = kept_loop;
        ScreenInput::TearDown();
    }
    InpCommandLoop kept_loop;
    static void esc() { key(27); }
    static void enter() { key(13); }
    // Returns the list head, which is the line just added, because new entities go to the head of
    // the list. The links, when given, come in groups of four numbers.
    static EntityNode* add_line(double x0, double y0, double x1, double y1, int type = ENT_LINE, int colour = 3,
                                int flags = 0, std::vector<int> links = {})
    {
        EntityRecord e = {};
        e.type = (int16_t)type;
        e.colour = (int16_t)colour, e.line_type = 1, e.flags = (int16_t)flags;
        e.n_ints = 2;
        e.ints[0] = 2;
        const double r[4] = {x0, y0, x1, y1};
        for (double v : r) e.reals[e.n_reals++] = v;
        for (int v : links) e.links[e.n_links++] = (int16_t)v;
        EXPECT_EQ(ent_add(1, 1, &e), 0);
        return ent_list_head;
    }
    // A block of two horizontal lines at y 100 and 140 from x 100 to 200,
    // named "B"; its head.
    static EntityNode* block()
    {
        // Members first and the head last: walking from the list head meets the block's head, then
        // the line at y 140, then the one at y 100.
        add_line(100, 100, 200, 100, ENT_LINE | BLK_MEMBER_BITS);
        add_line(100, 140, 200, 140, ENT_LINE | BLK_MEMBER_BITS);
        EntityRecord h = {};
        h.type = ENT_BLOCK;
        h.colour = 3, h.line_type = 1;
        const int ints[8] = {1, 2, 0, 0, 0, 0, 0, 0};
        for (int v : ints) h.ints[h.n_ints++] = (int16_t)v;
        // The first two reals are the block's base point.
        const double reals[4] = {100, 100, 0, 1};
        for (double v : reals) h.reals[h.n_reals++] = v;
        h.text[0] = 'B';
        // Counts the zero after the letter, which the cleared record already holds.
        h.n_text = 2;
        EXPECT_EQ(ent_add(1, 1, &h), 0);
        return ent_list_head;
    }
    static std::vector<EntityNode*> all()
    {
        std::vector<EntityNode*> v;
        // Oldest first, so entities come in the order they were added.
        for (EntityNode* n = ent_list_tail; n; n = n->newer) v.push_back(n);
        return v;
    }
    static std::vector<int> links_of(EntityNode* n)
    {
        const int16_t* l = ent_links(n);
        return std::vector<int>(l, l + n->n_links);
    }
    static EntityNode* line_at_y(double y)
    {
        // Compares the start's y exactly, which works because the tests store whole numbers. The
        // type mask lets members of a block match as well. Tests look lines up this way after an
        // undo instead of reusing a node pointer.
        for (EntityNode* n = ent_list_head; n; n = n->older)
            if ((n->type & ENT_TYPE_MASK) == ENT_LINE && ent_real(n, 1) == y) return n;
        return nullptr;
    }
    // The user's answer in the choice dialog and then the posted input,
    // once the dialog's closing is over.
    static void choose_then(const std::string& caption, const std::function<void()>& then)
    {
        press_and_wait_closed(caption);
        then();
    }
};

TEST_F(AttrEdits, ColourOfOneMemberAloneAndTheOpenEditRule)
{
    block();
    // A free line whose flag makes the new colour 5 come out as 5 + 64 = 69.
    add_line(100, 200, 200, 200, ENT_LINE, 2, ENT_FLAG_OPEN_EDIT);
    {
        // The inner block ends the User's lifetime before the checks begin.
        User user([] {
            choose_then("5.", [] {
                click(150, 100);   // one member of the block
                click(150, 200);
                enter();
                esc();
            });
        });
        ed_change_colour(0);
    }
    EntityNode* member = line_at_y(100);
    EntityNode* other = line_at_y(140);
    EntityNode* free_line = line_at_y(200);
    ASSERT_TRUE(member && other && free_line);
    EXPECT_EQ(member->colour, 5);
    // The clicked member changes alone; its neighbour and the head keep colour 3.
    EXPECT_EQ(other->colour, 3);
    EntityNode* head = nullptr;
    for (EntityNode* n : all())
        if (n->type == ENT_BLOCK) head = n;
    ASSERT_TRUE(head);
    EXPECT_EQ(head->colour, 3);
    EXPECT_EQ(free_line->colour, 69);
    for (EntityNode* n : all()) EXPECT_EQ(n->flags & 0x400, 0) << "no temporary mark stays";
    EXPECT_EQ(ent_undo_step, 1);
    // The head and the other member are recorded unchanged: one undo
    // brings back every old colour.
    int undo_versions = 0;
    for (EntityNode* n = ent_undo_head; n; n = n->older) undo_versions++;
    // Four versions: the two members, the head and the free line.
    EXPECT_EQ(undo_versions, 4);
    ent_undo_redo(0);
    EXPECT_EQ(line_at_y(100)->colour, 3);
    EXPECT_EQ(line_at_y(200)->colour, 2);
}

TEST_F(AttrEdits, LevelColourAndLineTypeFromAReferenceEntity)
{
    block();
    EntityNode* free_line = add_line(100, 200, 200, 200);
    EntityRecord r = {};
    // The reference has colour 3 + 64 = 67, a different line type and another level, so what is
    // taken over from it can be told apart.
    EntityNode* ref = add_line(300, 50, 400, 50, ENT_LINE, 3 | 0x40);
    ent_get(&r, ref);
    r.line_type = 2, r.level = 7;
    ent_put(&r, ref);
    click(350, 50);    // the reference
    click(150, 140);   // the block, whole
    click(150, 200);
    // Enter ends the selection, and Esc then ends the command at its next prompt.
    enter();
    esc();
    ed_change_level();
    for (EntityNode* n : all()) {
        // The reference is left out because it keeps its own colour with the 0x40 bit.
        if (n == ref) continue;
        EXPECT_EQ(n->level, 7) << n->type << " at y " << ent_real(n, 1);
        // Colour 3, not 67: the 0x40 bit of the reference is not handed on.
        EXPECT_EQ(n->colour, 3);
        EXPECT_EQ(n->line_type, 2);
    }
    (void)free_line;
    ent_undo_redo(0);
    // The reference is recognised by its start x of 300; it had level 7 before the command, so the
    // undo does not bring it to 0.
    for (EntityNode* n : all())
        if (ent_real(n, 0) != 300) EXPECT_EQ(n->level, 0);
}

TEST_F(AttrEdits, BlockTextsAskTheStoredFirstTextAgainAfterAStepBack)
{
    block();
    click(150, 100);
    // This text is given up by the step back. The next bare Enter accepts the stored "B", so "X"
    // must not appear in the result.
    ui_type("X\r");
    ui_key(VK_F12);     // back from the second text to the first
    ui_type("\r");      // the stored first text, offered again
    ui_type("second\r");
    esc();
    ed_edit_block_names();
    auto v = all();
    // Still three entities: the edited block takes the place of the old one instead of standing
    // beside it.
    ASSERT_EQ(v.size(), 3u);
    EntityNode* head = ent_list_head;
    EXPECT_EQ(head->type, ENT_BLOCK);
    char text[ENT_MAX_TEXT + 1];
    ent_get_text(head, text);
    EXPECT_EQ(std::string(text, head->n_text), std::string("B\0second\0", 9));
    // The members keep their order behind the head, first the line at y 140 and then the one at y
    // 100.
    EXPECT_EQ(ent_real(head->older, 1), 140);
    EXPECT_EQ(ent_real(head->older->older, 1), 100);
    EXPECT_EQ(ent_undo_step, 1);
    ent_undo_redo(0);
    v = all();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(ent_list_head->type, ENT_BLOCK);
    // The old text again, "B" with its closing zero.
    EXPECT_EQ(ent_list_head->n_text, 2);
    EXPECT_EQ(ent_real(ent_list_head->older, 1), 140);
}

TEST_F(AttrEdits, BasePointMovesAloneAndUndoRestoresIt)
{
    block();
    // Any member picks the block; the second click is the new base point.
    click(150, 140);
    click(60, 70);
    esc();
    ed_block_base_point();
    EntityNode* head = ent_list_head;
    EXPECT_EQ(ent_real(head, 0), 60);
    EXPECT_EQ(ent_real(head, 1), 70);
    // The members stay where they are, only the head's point moves.
    EXPECT_EQ(ent_real(line_at_y(100), 0), 100);
    ent_undo_redo(0);
    EXPECT_EQ(ent_real(ent_list_head, 0), 100);
    EXPECT_EQ(ent_real(ent_list_head, 1), 100);
}

TEST_F(AttrEdits, LinesModeStartAngleInRangeAndTheSegmentsSwitch)
{
    // A start value that differs from the modes expected below, so the menu must have set it.
    uint8_t mode = 9;
    double angle = 0;
    {
        User user([] {
            answer_popup('3');
            // Typed angles are in degrees and must not exceed 90, so the prompt comes again and
            // takes the 90. The angle variable itself is in radians, hence pi / 2 below.
            ui_type("95\r");   // refused
            ui_type("90\r");
        });
        ed_lines_mode_menu(&mode, &angle);
    }
    EXPECT_EQ(mode, 2);
    EXPECT_NEAR(angle, kPi / 2, 1e-12);
    // Offered as 120 - 180 = -60 degrees, which the bare Enter accepts.
    angle = 120 * kPi / 180;
    {
        User user([] {
            answer_popup('3');
            ui_type("\r");     // the offered -60
        });
        ed_lines_mode_menu(&mode, &angle);
    }
    EXPECT_NEAR(angle, -60 * kPi / 180, 1e-12);
    uint8_t kept = sys_settings[18];
    // Each answer flips bit 0x08 of the setting: changed after the first round, back to its kept
    // value after the second, so the test leaves it as found.
    for (int i = 0; i < 2; i++) {
        User user([] { answer_popup('5'); });
        ed_lines_mode_menu(&mode, &angle);
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(sys_settings[18] & 0x08, (kept & 0x08) ^ (i == 0 ? 0x08 : 0));
    }
}

TEST_F(AttrEdits, AttachmentsTakeTheNextLinkIdsAndUndoTakesThemBack)
{
    EntityNode* a = add_line(100, 100, 200, 100);
    EntityNode* b = add_line(100, 140, 200, 140);
    // The catalogue defines both names as text attributes, so no type is
    // asked; the names are typed once the table of definitions is left.
    auto kept_defs = blk_attr_defs_load;
    // The loader is replaced for the length of the command and then put back. Its return value is
    // the number of definitions filled in.
    blk_attr_defs_load = [](BlkAttrDef* d) {
        d[0] = BlkAttrDef{"PART", 1, 0, 0, 0, 0, 0};
        d[1] = BlkAttrDef{"NOTE", 1, 0, 0, 0, 0, 0};
        return 2;
    };
    {
        User user([] {
            click(150, 100);
            click(150, 140);
            enter();
            // Waits for the table to close before typing, so that the keys reach the prompts and
            // not the dialog.
            press_and_wait_closed(msg_text(MSG(2853)));
            // A name, its value, a bare Enter for the position and a line with a dot, after which
            // the next set is selected.
            ui_type("PART\rA1\r\r.\r");   // Enter keeps the shown attribute where it is
            click(150, 140);
            enter();
            press_and_wait_closed(msg_text(MSG(2853)));
            ui_type("NOTE\rB\r\r.\r");
            esc();
        });
        ed_attach_attributes();
    }
    blk_attr_defs_load = kept_defs;
    // Two attachments counted on from 40 use the ids 41 and 42.
    EXPECT_EQ(drw_header[DRW_HDR_LAST_ID], 42);
    EXPECT_EQ(links_of(a), (std::vector<int>{0, 41, 2, 0}));
    // The second line belongs to both attachments, so the group with 42 is appended behind the one
    // with 41; the second number of a group is the id.
    EXPECT_EQ(links_of(b), (std::vector<int>{0, 41, 2, 0, 0, 42, 2, 0}));
    std::vector<EntityNode*> texts;
    for (EntityNode* n : all())
        if ((n->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE) texts.push_back(n);
    ASSERT_EQ(texts.size(), 2u);
    // The list is oldest first, so the text of PART comes before that of NOTE.
    EXPECT_EQ(links_of(texts[0]), (std::vector<int>{0, 41, 2, 0}));
    EXPECT_EQ(links_of(texts[1]), (std::vector<int>{0, 42, 2, 0}));
    char value[ENT_MAX_TEXT + 1];
    ent_text_first(value, texts[0]);
    EXPECT_STREQ(value, "A1");
    // One step per attachment. The single undo below therefore takes back only the second: the
    // line loses the group with 42, and one text is left.
    EXPECT_EQ(ent_undo_step, 2);
    ent_undo_redo(0);
    EXPECT_EQ(links_of(line_at_y(140)), (std::vector<int>{0, 41, 2, 0}));
    int left = 0;
    for (EntityNode* n : all()) left += (n->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE;
    EXPECT_EQ(left, 1);
}

TEST_F(AttrEdits, ARebindingThatLeavesOutAnAttributeTextDeletesIt)
{
    // The first two lines and the text below share the link id 5 and so form one binding; the
    // third line is free.
    add_line(100, 100, 200, 100, ENT_LINE, 3, 0, {0, 5, 2, 0});
    add_line(100, 140, 200, 140, ENT_LINE, 3, 0, {0, 5, 2, 0});
    add_line(100, 180, 200, 180);
    EntityRecord t = {};
    t.type = ENT_ATTRIBUTE;
    t.colour = 1, t.line_type = 1;
    const int ints[8] = {3, 1, 6, 1, 1, 2, 0, -1};
    for (int v : ints) t.ints[t.n_ints++] = (int16_t)v;
    const double reals[10] = {300, 100, 5, 0, 0, 1, 1.5, 300, 100, 0};
    for (double v : reals) t.reals[t.n_reals++] = v;
    // The value comes first and the attribute's name second, each with its zero: 3 + 5 = 8
    // characters.
    std::string text("A1\0PART\0", 8);
    for (char c : text) t.text[t.n_text++] = c;
    const int16_t link[4] = {0, 5, 2, 0};
    for (int16_t v : link) t.links[t.n_links++] = v;
    ASSERT_EQ(ent_add(1, 1, &t), 0);
    // One member is enough to name the binding. Enter confirms it, and the clicks after that give
    // the complete new set.
    click(150, 100);   // the binding
    enter();
    click(150, 140);   // the new set: the second line and the third
    click(150, 180);
    enter();
    esc();
    ed_rebind_attributes();
    // The first line is not in the new set and loses its links; the third gains them under the
    // same id 5, without a new one being given out.
    EXPECT_TRUE(links_of(line_at_y(100)).empty());
    EXPECT_EQ(links_of(line_at_y(140)), (std::vector<int>{0, 5, 2, 0}));
    EXPECT_EQ(links_of(line_at_y(180)), (std::vector<int>{0, 5, 2, 0}));
    int texts = 0;
    for (EntityNode* n : all()) texts += (n->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE;
    // The text was not chosen again, so it is deleted, not left behind unbound.
    EXPECT_EQ(texts, 0);
    for (EntityNode* n : all()) EXPECT_EQ(n->flags & 0x400, 0);
    // One undo restores both sides of the change: the links of the lines and the deleted text.
    ent_undo_redo(0);
    EXPECT_EQ(links_of(line_at_y(100)), (std::vector<int>{0, 5, 2, 0}));
    EXPECT_EQ(links_of(line_at_y(140)), (std::vector<int>{0, 5, 2, 0}));
    EXPECT_TRUE(links_of(line_at_y(180)).empty());
    texts = 0;
    for (EntityNode* n : all()) texts += (n->type & ENT_TYPE_MASK) == ENT_ATTRIBUTE;
    EXPECT_EQ(texts, 1);
}

}  // namespace
