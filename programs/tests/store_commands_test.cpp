// Undo and redo as the user runs them: the typed command through the
// dispatch table, the entity store and the real message on the prompt line
// of the test's screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/cmd_loop.h"
#include "command/tests/cmd_fixture.h"
#include "core/con_reader.h"
#include "core/msg_catalog.h"
#include "model2d/ent_model.h"
#include "model2d/ent_store.h"
#include "programs/cmd_table.h"
#include "programs/store_host.h"
#include "ui/prompt.h"
#include "ui/tests/ui_fixture.h"

namespace {

struct StoreCommands : ::testing::Test {
    void SetUp() override
    {
        cmd_load_language_tables();
        cmd_host.run = cmd_table_run;
        connect_entity_store();
        ent_store_start();
        drw_clear_model(0);
        sys_go_on = 1;
    }
    void TearDown() override
    {
        drw_clear_model(0);
        ent_host = {};
        cmd_host = CmdHost{};
        sys_go_on = 1;
    }
    // Runs a typed command whose message waits for a key; whether it stood
    // on the prompt line.
    static bool says(const char* command, int message)
    {
        scr_prompt_clear();
        PromptWatch watch;
        watch.answer(msg_text(message), "\x1b");
        char text[16];
        std::strcpy(text, command);
        EXPECT_EQ(cmd_execute(text, -1, 0), 0) << command;
        sys_go_on = 1;
        return watch.answered();
    }
};

TEST_F(StoreCommands, UndoAndRedoInTheEmptyDrawingSayThereIsNothingToDo)
{
    EXPECT_TRUE(says("undo", 2817));
    EXPECT_TRUE(says("redo", 2818));
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(ent_undo_moves, 0);
}

TEST_F(StoreCommands, UndoTakesBackTheLastCommandsLineAndRedoBringsItBack)
{
    ent_undo_step++;   // as the executor does for a drawing command
    EntityRecord e = {};
    e.type = ENT_LINE;
    e.colour = 2;
    e.line_type = 1;
    e.n_ints = 1;
    e.ints[0] = 2;
    e.n_reals = 4;
    const double pts[4] = {10, 10, 200, 120};
    std::memcpy(e.reals, pts, sizeof pts);
    ASSERT_EQ(ent_add(1, 1, &e), 0);
    EntityNode* line = ent_list_head;
    char undo[] = "undo", redo[] = "redo";
    EXPECT_EQ(cmd_execute(undo, -1, 0), 0);
    EXPECT_EQ(ent_list_head, nullptr);
    EXPECT_EQ(ent_undo_head, line);
    EXPECT_EQ(cmd_execute(redo, -1, 0), 0);
    EXPECT_EQ(ent_list_head, line);
    EXPECT_EQ(ent_undo_moves, 2);
    // Nothing more to redo.
    EXPECT_TRUE(says("redo", 2818));
}

}  // namespace
