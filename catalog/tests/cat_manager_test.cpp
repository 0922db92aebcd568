// The catalogue manager's dialog cycles answered by played records, as a
// macro answers them: the file choice, button presses and list picks, the
// pop-up menus, questions and message boxes of the actions.  The
// catalogue files are decoded afterwards from their layout.
#include <direct.h>

#include "catalog/attributes/attr_defs.h"
#include "catalog/cat_buffer.h"
#include "catalog/cat_manager.h"
#include "catalog/tests/cat_builder.h"
#include "catalog/tests/cat_fixture.h"
#include "catalog/tests/cat_play.h"
#include "model2d/drw_slots.h"
#include "core/sys_settings.h"
#include "model2d/view_map.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/dlg_user.h"

namespace {

// The active items of the manager's form: the list, then its buttons.
enum {
    LIST = 1, DELETE_B, MOVE_B, ADD_B, CHANGE_B, LEVELS_B, TOOLS_B, OPEN_B, SHOW_B, EDIT_B, SORT_B, FILTER_B,
    SETTINGS_B, OTHER_B, SERVICES_B, SAVE_B, BACK_B, CLOSE_B,
};

class Manager : public CatTest {
protected:
    void SetUp() override
    {
        CatTest::SetUp();
        dlg_macro_source_clear();
        cat_mgr_last_valid = 0;
        cat_mgr_last_file[0] = 0;
        view_px_w = 1200;
        cat_view_opt3 = 1;   // rows show the item names
        cat_path = config_file("parts.arc");
        remove(cat_path.c_str());
    }
    void TearDown() override { dlg_macro_source_clear(); }
    std::string cat_path;

    static void file(const std::string& path) { dlg_macro_source_add(6, path.c_str(), (int)path.size() + 1); }
    static void popup(int32_t entry) { dlg_macro_source_add(11, &entry, 4); }
    static void press(int button) { Answer().add(button); }
    static void pick(int row) { Answer().add(LIST, row); }
    static void step_back()
    {
        int32_t back = 5;
        dlg_macro_source_add(20, &back, 4);
    }
    // A heading added to an empty catalogue (no definitions: message 2398),
    // then a step back out of the next add.
    static void add_heading(const char* text)
    {
        press(ADD_B);
        popup(3);
        Answer(text).add(1);
        play_message_ack();
        step_back();
    }
    // Runs the manager on what was added; a cancel behind it closes any
    // question that was not expected, and must be left unused.
    void run(int mode)
    {
        int32_t end = 4;
        dlg_macro_source_add(20, &end, 4);
        dlg_macro_source_play();
        cat_manager_cmd(mode);
        EXPECT_EQ(dlg_mac_seek_kind(10), 4) << "every answer taken, no question unasked for";
        dlg_macro_source_clear();
        sys_go_on = 1;
        inp_back = inp_break = 0;
        con_error = 0;
    }
    std::vector<BI> stored(const std::string& path)
    {
        std::string bytes = read_bytes(path);
        if (bytes.size() < 8) return {};
        EXPECT_EQ(get_word(bytes.data()), CAT_MAGIC);
        std::vector<BI> items = decode_items(bytes.data() + 8, (int32_t)bytes.size() - 8);
        EXPECT_EQ(get_word(bytes.data() + 4), (int32_t)items.size());
        return items;
    }
    std::vector<std::string> names(const std::vector<BI>& items)
    {
        std::vector<std::string> out;
        for (const BI& b : items) out.push_back(std::to_string(b.level) + b.name);
        return out;
    }
};

TEST_F(Manager, AnUnchangedCatalogueClosesWithoutAQuestionOrAWrite)
{
    std::string bytes = encode_file({item(0, "a"), item(1, "b")});
    write_bytes(cat_path, bytes);
    file(cat_path);
    pick(1);
    press(CLOSE_B);
    run(0);
    EXPECT_EQ(read_bytes(cat_path), bytes);
    EXPECT_EQ(cat_mgr_last_valid, 1);
    EXPECT_EQ(cat_mgr_last_row, 1);
    // Reopened, the last catalogue comes back without the file dialog.
    press(CLOSE_B);
    run(0);
    EXPECT_EQ(read_bytes(cat_path), bytes);
}

TEST_F(Manager, AnsweringNoLeavesTheFileUnwrittenAndYesWritesIt)
{
    file(cat_path);
    add_heading("Bearings");
    press(CLOSE_B);
    play_yes_no(0);
    run(0);
    EXPECT_FALSE(file_exists(cat_path));
    cat_mgr_last_valid = 0;
    file(cat_path);
    add_heading("Bearings");
    press(CLOSE_B);
    play_yes_no(1);
    file(cat_path);
    run(0);
    EXPECT_EQ(names(stored(cat_path)), (std::vector<std::string>{"0*Bearings"}));
}

TEST_F(Manager, AFailedSaveKeepsTheCatalogueChangedAndTheDialogOpen)
{
    std::string nowhere = config_file("no such folder\\parts.arc");
    file(nowhere);
    add_heading("Bearings");
    press(CLOSE_B);
    play_yes_no(1);
    file(nowhere);
    play_message_ack();    // the file cannot be created
    press(SAVE_B);         // still open: the save button asks for the name
    file(nowhere);
    play_message_ack();
    press(CLOSE_B);        // still changed: the question comes again
    play_yes_no(0);
    run(0);
    EXPECT_FALSE(file_exists(nowhere));
}

TEST_F(Manager, MovesIntoTheOwnSubtreeAreRefusedCopiesBehindItAccepted)
{
    write_bytes(cat_path, encode_file({item(0, "a"), item(1, "a1"), item(0, "b")}));
    file(cat_path);
    press(MOVE_B);
    pick(0);
    pick(1);
    popup(1);              // move behind a1: inside a's own subtree
    play_message_ack();
    pick(0);
    pick(0);
    popup(3);              // copy behind a's own subtree
    press(BACK_B);
    press(CLOSE_B);
    play_yes_no(1);
    file(cat_path);
    run(0);
    EXPECT_EQ(names(stored(cat_path)), (std::vector<std::string>{"0a", "1a1", "0a", "1a1", "0b"}));
}

TEST_F(Manager, WritePartGivesALevelZeroCatalogueOfTheSubtree)
{
    write_bytes(cat_path, encode_file({item(0, "a"), item(1, "b"), item(2, "c"), item(3, "d"), item(3, "e", {}, CAT_HIDDEN),
                                       item(2, "f")}));
    std::string part = config_file("part.arc");
    remove(part.c_str());
    file(cat_path);
    press(SERVICES_B);
    popup(1);
    pick(2);
    file(part);
    press(CLOSE_B);
    run(0);
    EXPECT_EQ(names(stored(part)), (std::vector<std::string>{"0c", "1d", "1e"}));
    // The open catalogue itself is unchanged: closing asked nothing.
}

TEST_F(Manager, TheCurrentDrawingIsEnteredAndSavedUnaskedInMode2)
{
    char kept[DRW_NAME_SIZE];
    snprintf(kept, sizeof kept, "%s", drw_file_name);
    snprintf(drw_file_name, sizeof drw_file_name, "%s", "c:\\work.v2\\shaft.dwb");
    file(cat_path);
    play_message_ack();    // no definitions: the item gets no values
    press(CLOSE_B);
    run(2);
    snprintf(drw_file_name, sizeof drw_file_name, "%s", kept);
    // Cut at the first '.' of its file part: the folder's dot stays.
    EXPECT_EQ(names(stored(cat_path)), (std::vector<std::string>{"0c:\\work.v2\\shaft"}));
}

TEST_F(Manager, ReplacingADirectoryMatchesTheDirectoryWhateverItsCase)
{
    write_bytes(cat_path, encode_file({item(0, "c:\\old\\a"), item(1, "c:\\older\\b"), item(1, "c:\\old\\sub\\c"),
                                       item(0, "*Old")}));
    file(cat_path);
    press(TOOLS_B);
    popup(1);
    // Typed in other case and without the closing '\'.
    Answer().field(1, "C:\\Old").field(2, "D:\\New").add(3);
    press(CLOSE_B);
    play_yes_no(1);
    file(cat_path);
    run(0);
    // File names are the same whatever their case: the old directory is
    // found so; the new one stands as typed, the other names as they were.
    EXPECT_EQ(names(stored(cat_path)),
              (std::vector<std::string>{"0D:\\New\\a", "1c:\\older\\b", "1c:\\old\\sub\\c", "0*Old"}));
}

TEST_F(Manager, EscInAnActionQuestionOffersTheSaveAndAsksBeforeOverwriting)
{
    write_bytes(cat_path, encode_file({item(0, "a"), item(0, "b"), item(0, "c")}));
    file(cat_path);
    press(DELETE_B);
    pick(0);
    play_yes_no(1);
    pick(0);
    int32_t esc = 4;
    dlg_macro_source_add(20, &esc, 4);   // Esc in the second question
    play_yes_no(1);                      // save the changed catalogue?
    file(cat_path);
    play_yes_no(0);                      // the current file exists: not overwritten,
    std::string other = config_file("other.arc");
    remove(other.c_str());
    file(other);                         // the name asked again
    run(0);
    EXPECT_EQ(names(stored(cat_path)), (std::vector<std::string>{"0a", "0b", "0c"}));
    EXPECT_EQ(names(stored(other)), (std::vector<std::string>{"0b", "0c"}));
}

TEST_F(Manager, ANewNameKeepsTheItemsLevelAndValues)
{
    std::vector<BV> values = {text_value("Material", "steel"), int_value("Count", 3), real_value("Mass", 1.25)};
    write_bytes(cat_path, encode_file({item(0, "*top"), item(1, "plate", values), item(1, "bolt")}));
    file(cat_path);
    press(CHANGE_B);
    pick(1);
    popup(1);   // a new name
    popup(2);   // typed
    Answer("Cover").add(1);
    press(CLOSE_B);
    play_yes_no(1);
    file(cat_path);
    run(0);
    std::vector<BI> got = stored(cat_path);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(names(got), (std::vector<std::string>{"0*top", "1*Cover", "1bolt"}));
    EXPECT_EQ(got[1].values, values);
    EXPECT_TRUE(got[2].values.empty());
}

}   // namespace

TEST_F(Manager, ADirectoryOfDrawingsAddedBehindAnItemStandsBehindItsSubtreeInReverseOrder)
{
    std::string dir = config_file("set");
    _mkdir(dir.c_str());
    for (const char* n : {"d1.dwb", "d2.dwb", "d3.dwb", "notes.txt"}) write_bytes(dir + "\\" + n, "x");
    write_bytes(cat_path, encode_file({item(0, "*Top"), item(1, "*Sub"), item(0, "*End")}));
    file(cat_path);
    press(ADD_B);
    popup(2);              // a directory of drawings, answered by the played directory
    file(dir);
    pick(0);
    popup(1);              // behind the item and its subtree
    step_back();           // out of the next add
    press(CLOSE_B);
    play_yes_no(1);
    file(cat_path);
    run(0);
    std::vector<std::string> got = names(stored(cat_path));
    ASSERT_EQ(got.size(), 6u);
    // The headings keep the case they were stored in.
    EXPECT_EQ(got[0], "0*Top");
    EXPECT_EQ(got[1], "1*Sub");
    for (int k = 0; k < 3; k++) {
        std::string want = "\\set\\d" + std::to_string(3 - k);
        EXPECT_EQ(got[2 + k].substr(0, 1), "0");
        EXPECT_EQ(got[2 + k].substr(got[2 + k].size() - want.size()), want) << got[2 + k];
    }
    EXPECT_EQ(got[5], "0*End");
}

TEST_F(Manager, TooManyDefinitionsForTheTableAddTheDrawingWithoutValues)
{
    // The table takes at most 49 rows: with 50 definitions it refuses at
    // once, the refusal is said (one message box) and the add goes on.
    std::vector<AttrDef> defs;
    for (int i = 0; i < 50; i++) {
        AttrDef d = attr_def_new();
        snprintf(d.name, sizeof d.name, "Value %d", i);
        defs.push_back(d);
    }
    ASSERT_EQ(attr_defs_write(defs.data(), (int)defs.size()), 0);
    std::string drawing = config_file("plate.dwb");
    write_bytes(drawing, "x");
    file(cat_path);
    press(ADD_B);
    popup(1);
    file(drawing);
    play_message_ack();    // 7470: no values were changed
    step_back();
    press(CLOSE_B);
    play_yes_no(1);
    file(cat_path);
    run(0);
    std::vector<BI> got = stored(cat_path);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].name.find("plate"), std::string::npos) << got[0].name;
    EXPECT_TRUE(got[0].values.empty()) << "no values";
}

TEST_F(Manager, EditingValuesTheTableCannotTakeSaysWhyOnceAndKeepsThem)
{
    // Fifty values are more rows than the table has (7470); thirty notes of
    // 900 characters more than its list holds (7471); an item without
    // values has nothing to edit (2435, said by the table alone).  Each
    // edit shows its one message and the catalogue stays as it was.
    struct Case {
        int definitions, notes, length, message;
    } cases[] = {{50, 50, 10, MSG(7470)}, {1, 30, 900, MSG(7471)}, {1, 0, 0, MSG(2435)}};
    for (const Case& c : cases) {
        std::vector<AttrDef> defs;
        for (int i = 0; i < c.definitions; i++) {
            AttrDef d = attr_def_new();
            snprintf(d.name, sizeof d.name, "Note %d", i);
            defs.push_back(d);
        }
        ASSERT_EQ(attr_defs_write(defs.data(), (int)defs.size()), 0);
        std::vector<BV> notes;
        for (int k = 0; k < c.notes; k++)
            notes.push_back(text_value("Note " + std::to_string(k), std::string(c.length, (char)('a' + k % 26))));
        std::string bytes = encode_file({item(0, "plate", notes)});
        write_bytes(cat_path, bytes);
        cat_mgr_last_valid = 1;
        snprintf(cat_mgr_last_file, sizeof cat_mgr_last_file, "%s", cat_path.c_str());
        bool said = false;
        std::string after;
        input_timing_choice1 = 2;   // a click on a list row picks it
        run_with_user([] { cat_manager_cmd(0); },
                      [&] {
                          DialogSeen d = await_item(msg_text(MSG(3002)));
                          ::press(d, msg_text(MSG(3002)));
                          ::pick(d, 0);
                          DialogSeen box = await_box(msg_text(c.message));
                          said = (bool)box;
                          if (box) ::press(box, msg_text(MSG(2853)));
                          // No second message follows.
                          _sleep(500);
                          if (dlg_count() > 1) {
                              DialogSeen more = await_dialogs(2);
                              after = box_text(more);
                              ::press(more, msg_text(MSG(2853)));
                          }
                          eventually([] { return dlg_count() == 1; });
                          ::press(d, msg_text(MSG(2837)));
                      });
        EXPECT_TRUE(said) << msg_text(c.message);
        EXPECT_EQ(after, "") << msg_text(c.message);
        EXPECT_EQ(read_bytes(cat_path), bytes) << msg_text(c.message);
        EXPECT_EQ(take_user_faults(), std::vector<std::string>{});
        sys_go_on = 1;
        inp_back = inp_break = 0;
    }
}
