// The level table and its rules: reset, adding with names cut and folded,
// deleting with the renumbering of entities and undo versions, the
// automatic level.
#include <cstring>
#include <string>

#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "model2d/lev_table.h"
#include "store_fixture.h"

using namespace store_test;

namespace {

// Fixture on top of the entity store. Before every test the table holds just the default level,
// names keep their case, the automatic level is off and no display hook is set, so a test has to
// switch on what it needs.
struct Levels : Store {
    void SetUp() override
    {
        Store::SetUp();
        name_case_mode = 0;
        lev_auto_level = 0;
        lev_show_hook = nullptr;
        lev_table_clear();
        lev_reset();
    }
    // Levels "0" .. "5" with colours and line types 1 + index.
    void six_levels()
    {
        // Level 3, for example, gets colour 4 and line type 4. The automatic level test relies on
        // this offset to tell a level's number from its attributes.
        for (int i = 1; i <= 5; i++)
            ASSERT_EQ(lev_add(std::to_string(i).c_str(), (int16_t)(i + 1), (int16_t)(i + 1), -1), 1);
    }
    EntityNode* line_on(int level, double y)
    {
        // The y value only keeps the lines apart; the level is written into the record before it
        // is stored.
        EntityRecord e = line(10, y, 60, y);
        e.level = (int16_t)level;
        return store(e);
    }
};

TEST_F(Levels, ResetLeavesTheDefaultLevelCurrent)
{
    lev_add("other", 4, 3, -1);
    // Set directly in the header, so that the reset has a current level other than 0 to undo.
    drw_header[DRW_HDR_LEVEL] = 1;
    lev_reset();
    EXPECT_EQ(lev_count(), 1);
    EXPECT_STREQ(lev_table[0].name, "0");
    EXPECT_EQ(lev_table[0].colour, 1);
    EXPECT_EQ(lev_table[0].line_type, 1);
    EXPECT_EQ(lev_table[0].number, 0);
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 0);
    EXPECT_EQ(drw_header[DRW_HDR_COLOUR], 1);
    EXPECT_EQ(drw_header[DRW_HDR_LINETYPE], 1);
}

TEST_F(Levels, AddCutsFoldsAndCleansNamesAndNumbers)
{
    ASSERT_EQ(lev_add("ABCDEFGHIJKLMNOPQRSTUVWXY", 2, 3, -1), 1);   // 25 characters
    // 25 letters are cut to the first 19, A to S. The number -1 asks for the next one, here 1.
    EXPECT_STREQ(lev_table[1].name, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(lev_table[1].number, 1);

    ASSERT_EQ(lev_add("a\tb\x01", 2, 3, -1), 1);
    // The tab and the control character each become one blank, so the length stays 4.
    EXPECT_STREQ(lev_table[2].name, "a b ");

    name_case_mode = 1;
    lev_add("Walls", 1, 1, -1);
    EXPECT_STREQ(lev_table[3].name, "walls");
    name_case_mode = 3;
    lev_add("Doors", 1, 1, -1);
    EXPECT_STREQ(lev_table[4].name, "DOORS");

    // An edited name keeps its case and is cut the same way.
    lev_edit(3, "Outer Walls Of The House", 5, 6);
    // The 19th character is the blank after "The", and it is kept. The mode is still 3 here, yet
    // nothing is folded to capitals.
    EXPECT_STREQ(lev_table[3].name, "Outer Walls Of The ");
    EXPECT_EQ(lev_table[3].colour, 5);
    EXPECT_EQ(lev_table[3].line_type, 6);

    int found = 0;
    char name[LEV_NAME_SIZE];
    EXPECT_NE(lev_name_by_number(&found, name, 4), 0);
    EXPECT_EQ(found, 1);
    EXPECT_STREQ(name, "DOORS");
    found = 0;
    // A miss returns 0 and leaves the found flag as the caller set it, which is why it is cleared
    // first.
    EXPECT_EQ(lev_name_by_number(&found, name, 9), 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(lev_find_name("DOORS"), 4);
    EXPECT_EQ(lev_find_name("doors"), -1);
}

TEST_F(Levels, AtMost255LevelsAndHighNumbersGoTo255)
{
    // Starts at 1 because the reset already left level 0 in the table. Equal names are accepted.
    for (int i = 1; i < LEV_MAX; i++) ASSERT_EQ(lev_add("x", 1, 1, -1), 1);
    EXPECT_EQ(lev_count(), LEV_MAX);
    EXPECT_EQ(lev_add("more", 1, 1, -1), 0);
    EXPECT_EQ(lev_count(), LEV_MAX);

    lev_reset();
    ASSERT_EQ(lev_add("far", 1, 1, 900), 1);
    EXPECT_STREQ(lev_table[255].name, "far");
    EXPECT_EQ(lev_table[255].number, 255);
}

TEST_F(Levels, DeletingMovesLaterLevelsTheirEntitiesAndTheCurrentLevelDown)
{
    six_levels();
    // The current level lies above the one deleted, so its number has to drop from 5 to 4 as well.
    lev_make_current(5);
    EntityNode* on4 = line_on(4, 10);
    EntityNode* on5 = line_on(5, 20);
    EntityNode* on2 = line_on(2, 30);

    EXPECT_EQ(lev_delete(3), 0);
    EXPECT_EQ(lev_count(), 5);
    for (int i = 0; i < 5; i++) EXPECT_EQ(lev_table[i].number, i);
    // Names move along with their levels: the one called "4" now has number 3.
    EXPECT_STREQ(lev_table[3].name, "4");
    EXPECT_STREQ(lev_table[4].name, "5");
    EXPECT_EQ(lev_table[5].name[0], 0);
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 4);
    EXPECT_EQ(on4->level, 3);
    EXPECT_EQ(on5->level, 4);
    EXPECT_EQ(on2->level, 2);

    // Refusals change nothing.
    EXPECT_EQ(lev_delete(0), 929);
    EXPECT_EQ(lev_delete(4), 929);   // current
    EXPECT_EQ(lev_delete(2), 930);   // holds a line
    EXPECT_EQ(lev_delete(7), 929);   // no such level
    EXPECT_EQ(lev_count(), 5);
    EXPECT_EQ(on2->level, 2);
}

TEST_F(Levels, UndoAfterADeleteBringsEntitiesBackOnTheirRenumberedLevels)
{
    six_levels();
    // A new step before each line lets one undo call take back exactly one line.
    ent_undo_step++;
    line_on(5, 10);
    ent_undo_step++;
    line_on(3, 20);
    ent_undo_step++;
    line_on(4, 30);
    // Undo the two newest: the lines on 3 and 4 go to the undo list, so
    // level 3 is free to delete.
    ent_undo_redo(0);
    ent_undo_redo(0);
    ASSERT_EQ(list_length(ent_list_head), 1);
    ASSERT_EQ(lev_delete(3), 0);
    ent_undo_redo(1);
    ent_undo_redo(1);
    ASSERT_EQ(list_length(ent_list_head), 3);
    int levels[3], n = 0;
    // Runs from newest to oldest: the lines first stored on 4, 3 and 5. The length check above
    // keeps n within the array.
    for (EntityNode* e = ent_list_head; e; e = e->older) levels[n++] = e->level;
    EXPECT_EQ(levels[0], 3);   // was on 4
    EXPECT_EQ(levels[1], 0);   // was on the deleted level
    EXPECT_EQ(levels[2], 4);   // was on 5
    for (int i = 0; i < 3; i++) EXPECT_LT(levels[i], lev_count());
}

TEST_F(Levels, AutomaticLevelOnlyWhenOnAndTheLevelExists)
{
    six_levels();
    int shown = 0;
    static int* counter;
    // The lambda captures nothing, so it can convert to a plain function pointer; it reaches the
    // local count through this static.
    counter = &shown;
    lev_show_hook = [] { ++*counter; };

    EXPECT_EQ(lev_auto_select(3), 0);
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 0);   // option off

    lev_auto_level = 1;
    EXPECT_EQ(lev_auto_select(7), 0);          // 6 levels
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 0);
    EXPECT_EQ(shown, 0);

    // The return value is 0 here too, as in the refused calls, so only the header and the hook
    // count show that the level changed.
    EXPECT_EQ(lev_auto_select(3), 0);
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 3);
    EXPECT_EQ(drw_header[DRW_HDR_COLOUR], 4);
    EXPECT_EQ(drw_header[DRW_HDR_LINETYPE], 4);
    EXPECT_EQ(shown, 1);

    lev_auto_level = 2;                        // any value but 1 is off
    EXPECT_EQ(lev_auto_select(1), 0);
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 3);
}

}  // namespace
