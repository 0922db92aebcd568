// The level list: choosing makes a level current, edit and delete modes
// return to choosing after one pick, the colour and line-type buttons set
// the drawing's current values; answered by the texts of the dialogs.
#include <gtest/gtest.h>

#include "command/lev_dialogs.h"
#include "command/mac.h"
#include "command/tests/inp_fixture.h"
#include "core/msg_catalog.h"
#include "model2d/lev_table.h"
#include "ui/dlg_macro.h"
#include "ui/tests/dlg_support.h"
#include "ui/tests/ui_fixture.h"

#include <cstdio>
#include "ui/tests/cfgdlg_support.h"

namespace {

class LevelList : public ScreenInput {
protected:
    void SetUp() override
    {
        ScreenInput::SetUp();
        lev_reset();
        lev_add("walls", 3, 2, -1);
        lev_add("doors", 4, 5, -1);
        lev_add("text", 2, 1, -1);
    }
    void TearDown() override
    {
        lev_reset();
        ScreenInput::TearDown();
    }
};

TEST_F(LevelList, ChoosingEditingAndDeleting)
{
    std::string fault;
    static int chosen;
    // Edit mode: level 0 is refused, the mode ends; then a choice.
    EXPECT_TRUE(cfg_run_answered([] { chosen = lev_choose(1); },
                                 {press(m(2905)), press("list", 0), box_ok(), press("list", 2)}, &fault))
        << fault;
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 2);
    EXPECT_EQ(drw_header[DRW_HDR_COLOUR], 4);
    EXPECT_EQ(drw_header[DRW_HDR_LINETYPE], 5);
    ASSERT_GE(cfg_seen().size(), 3u);
    EXPECT_NE(cfg_seen()[1].find(m(2906)), std::string::npos) << cfg_seen()[1];
    EXPECT_NE(cfg_seen()[1].find(m(2888) + "(off)"), std::string::npos) << cfg_seen()[1];
    EXPECT_TRUE(cfg_saw(MSG(2907)));
    EXPECT_NE(cfg_seen()[3].find(m(2892)), std::string::npos) << cfg_seen()[3];

    // Delete mode: the current level is refused, another one goes; Back
    // closes the list.
    EXPECT_TRUE(cfg_run_answered([] { chosen = lev_choose(1); },
                                 {press(m(2889)), press("list", 2), box_ok(), press(m(2889)), press("list", 1),
                                  press(m(2839))},
                                 &fault))
        << fault;
    EXPECT_TRUE(cfg_saw(MSG(929)));
    EXPECT_EQ(lev_count(), 3);
    EXPECT_STREQ(lev_table[1].name, "doors");
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 1) << "the current level moved down with its place";
    EXPECT_EQ(inp_back, 1);

    // The colour button sets the current colour and closes the list; a
    // plain choice (type 2) makes nothing current.
    inp_back = 0, sys_go_on = 1;
    EXPECT_TRUE(cfg_run_answered([] { chosen = lev_choose(1); }, {press(m(2890)), press("7.")}, &fault)) << fault;
    EXPECT_EQ(drw_header[DRW_HDR_COLOUR], 7);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(cfg_run_answered([] { chosen = lev_choose(2); }, {press("list", 2)}, &fault)) << fault;
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 1);
    EXPECT_EQ(cfg_seen()[0].find(m(2888)), std::string::npos) << cfg_seen()[0];
}

// Back in the current colour's or line type's dialog returns to the list
// and changes nothing; Cancel there closes the list with Cancel.
TEST_F(LevelList, BackInTheColourAndLineTypeDialogsReturnsToTheList)
{
    std::string fault;
    static int chosen;
    drw_header[DRW_HDR_COLOUR] = 3;
    drw_header[DRW_HDR_LINETYPE] = 2;
    inp_back = inp_break = 0, sys_go_on = 1;
    EXPECT_TRUE(cfg_run_answered([] { chosen = lev_choose(1); },
                                 {press(m(2890)), press(m(2839)), press(m(2891)), press(m(2839)), press(m(2891)),
                                  press("6.")},
                                 &fault))
        << fault;
    EXPECT_EQ(drw_header[DRW_HDR_COLOUR], 3);
    EXPECT_EQ(drw_header[DRW_HDR_LINETYPE], 6);
    EXPECT_EQ(sys_go_on, 1);
    inp_back = inp_break = 0, sys_go_on = 1;
    EXPECT_TRUE(cfg_run_answered([] { chosen = lev_choose(1); }, {press(m(2890)), press(m(2837))}, &fault)) << fault;
    EXPECT_EQ(drw_header[DRW_HDR_COLOUR], 3);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
    inp_back = inp_break = 0, sys_go_on = 1;
}

// A playing macro names the level: no dialog; a name no level has is said
// and ends the playback.
TEST_F(LevelList, AMacroNamesTheLevel)
{
    mac_connect();
    mac_recording = 0;
    std::string path = ui_config_dir() + std::string("level.mcr");
    auto play = [&](const char* text) {
        FILE* f = fopen(path.c_str(), "wb");
        fputs(text, f);
        fclose(f);
        ASSERT_EQ(mac_play_ctl(1, path.c_str()), 1);
    };
    play("DLevel;+;doors\r\n");
    EXPECT_EQ(lev_choose(1), 2);
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 2);
    EXPECT_EQ(sys_go_on, 1);
    play("DLevel;+;roof\r\n");
    int result = -1;
    {
        // The message that no level has the name, answered once shown.
        User user([] { post_char(wait_dialogs(1), 13); });
        result = lev_choose(1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(mac_playing, 0);
    EXPECT_EQ(drw_header[DRW_HDR_LEVEL], 2);
    mac_play_ctl(0, nullptr);
    dlg_macro_source_install();
    remove(path.c_str());
}

}  // namespace
