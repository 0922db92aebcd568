// The colour settings dialog, its stored palettes and command 415, answered
// through the dialogs' texts: what reaches pal_colours, the cells and the
// files "rgb.con" and "palette.con".
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/con_menus.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/con_reader.h"
#include "ui/cfgdlg.h"
#include "ui/inp_state.h"
#include "ui/pal_colours.h"
#include "ui/pal_dialogs.h"
#include "ui/tests/cfgdlg_support.h"
#include "ui/tests/cfgdlg_test_fixture.h"
#include "ui/xlayer/xlayer.h"

namespace {

std::string read_file(const std::string& path)
{
    std::string s;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char b[4096];
        size_t n;
        while ((n = fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
        fclose(f);
    }
    return s;
}

std::string user_file(const char* name) { return std::string(sys_config_dir) + name; }

bool same(const PaletteEntry& a, int r, int g, int b) { return a.red == r && a.green == g && a.blue == b; }

class Colours : public CfgDlgTest {
protected:
    PaletteEntry kept[PAL_SLOTS];
    void SetUp() override
    {
        CfgDlgTest::SetUp();
        DeleteFileA(user_file("palette.con").c_str());
        PaletteEntry d[PAL_SLOTS] = {};
        pal_default_colours(d);
        memcpy(pal_colours, d, sizeof d);
        pal_write_rgb_con(d);
        memcpy(kept, pal_colours, sizeof kept);
    }
    void TearDown() override
    {
        DeleteFileA(user_file("palette.con").c_str());
        DeleteFileA(user_file("rgb.con").c_str());
        CfgDlgTest::TearDown();
    }
};

TEST_F(Colours, ASliderPreviewsTheCellAndOkCommitsIt)
{
    std::string fault;
    // Pen 2 chosen, its red set to 10 and its green to 20.
    EXPECT_TRUE(cfg_run_answered(pal_colour_dialog,
                                 {press(m(2917) + " 2."), press("slider", 10), press("slider#2", 20), press(m(2853))},
                                 &fault))
        << fault;
    EXPECT_TRUE(same(pal_colours[2], 10, 20, 0));
    EXPECT_TRUE(same(pal_colours[1], 63, 63, 63));
    // The rebuilt screen holds it in the pen's cell, and rgb.con has it on
    // the line of pen 2 (the third colour line).
    EXPECT_TRUE(same(pal_cell_colours[pal_cell_of_colour[2]], 10, 20, 0));
    std::string rgb = read_file(user_file("rgb.con"));
    EXPECT_NE(rgb.find(m(2939) + "\r\n10;20;0\r\n"), std::string::npos) << rgb;
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(inp_break, 1);
}

TEST_F(Colours, CancelKeepsTheTableAndTheFile)
{
    const std::string before = read_file(user_file("rgb.con"));
    std::string fault;
    // Slot 16 is previewed in the cell of slot 21.
    EXPECT_TRUE(cfg_run_answered(pal_colour_dialog, {press(m(2925)), press("slider", 5), press(m(2837))}, &fault))
        << fault;
    EXPECT_EQ(memcmp(pal_colours, kept, sizeof kept), 0);
    EXPECT_EQ(read_file(user_file("rgb.con")), before);
    ASSERT_EQ(pal_cell_of_colour[21], 140);
    // 5, 40, 45 on the 0..63 scale, as the colormap's 8-bit components.
    EXPECT_EQ(pal_colormap->cells[140] & 0xFFFFFF, (uint32_t)(45 << 2 << 16 | 40 << 2 << 8 | 5 << 2));
}

TEST_F(Colours, APaletteStoredAndAnotherApplied)
{
    // No palette.con: command 415 says so and changes nothing.
    std::string fault;
    EXPECT_TRUE(cfg_run_answered(pal_apply_palette_cmd, {box_ok()}, &fault)) << fault;
    EXPECT_TRUE(cfg_saw(MSG(6116)));

    PaletteEntry table[PAL_SLOTS];
    memcpy(table, kept, sizeof table);
    table[3] = {1, 2, 3};
    EXPECT_TRUE(cfg_run_answered([&] { pal_save_palette(table); }, {enter(m(6111), "green one")}, &fault)) << fault;
    table[3] = {4, 5, 6};
    EXPECT_TRUE(cfg_run_answered([&] { pal_save_palette(table); }, {enter(m(6111), "other")}, &fault)) << fault;
    // The same name again replaces its colours and keeps the count.
    table[3] = {7, 8, 9};
    EXPECT_TRUE(cfg_run_answered([&] { pal_save_palette(table); }, {enter(m(6111), "green one")}, &fault)) << fault;
    PaletteRecord* list = nullptr;
    int count = 0;
    ASSERT_EQ(pal_read_palettes(&list, &count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(list[0].name, "green one");
    EXPECT_EQ(list[0].colours[9], 7);
    EXPECT_STREQ(list[1].name, "other");
    free(list);

    // Command 415 applies the second: on screen, in pal_colours and rgb.con.
    EXPECT_TRUE(cfg_run_answered(pal_apply_palette_cmd, {press("list", 1)}, &fault)) << fault;
    EXPECT_TRUE(same(pal_colours[3], 4, 5, 6));
    EXPECT_TRUE(same(pal_cell_colours[pal_cell_of_colour[3]], 4, 5, 6));
    EXPECT_NE(read_file(user_file("rgb.con")).find(m(2940) + "\r\n4;5;6\r\n"), std::string::npos);

    // Deleting both leaves one entry of two blanks and delete disabled;
    // Cancel then writes nothing.
    sys_go_on = 1, inp_break = 0;
    EXPECT_TRUE(cfg_run_answered([&] { pal_save_palette(table); },
                                 {press(m(6115)), box_ok(), press("list", 0), press(m(6115)), press("list", 0),
                                  press(m(6115)), cancelled()},
                                 &fault))
        << fault;
    EXPECT_TRUE(cfg_saw(MSG(6113)));
    EXPECT_NE(cfg_seen().back().find(m(6115) + "(off)"), std::string::npos) << cfg_seen().back();
    ASSERT_EQ(pal_read_palettes(&list, &count), 0);
    EXPECT_EQ(count, 2);
    free(list);
    // OK with an empty name rewrites the list as it is then.
    sys_go_on = 1, inp_break = 0;
    EXPECT_TRUE(cfg_run_answered([&] { pal_save_palette(table); }, {press("list", 0), press(m(6115)), press(m(2853))},
                                 &fault))
        << fault;
    ASSERT_EQ(pal_read_palettes(&list, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(list[0].name, "other");
    free(list);
}

TEST_F(Colours, LoadingAPaletteInTheDialogThenDefaultColours)
{
    PaletteEntry table[PAL_SLOTS];
    memcpy(table, kept, sizeof table);
    table[0] = {9, 9, 9};
    std::string fault;
    EXPECT_TRUE(cfg_run_answered([&] { pal_save_palette(table); }, {enter(m(6111), "grey")}, &fault)) << fault;
    // Loaded into the working table, then OK commits it.
    EXPECT_TRUE(cfg_run_answered(pal_colour_dialog, {press(m(6109)), press("list", 0), press(m(2853))}, &fault))
        << fault;
    EXPECT_TRUE(same(pal_colours[0], 9, 9, 9));
    // After the commit: stored from the dialog's working table.
    sys_go_on = 1, inp_break = 0;
    EXPECT_TRUE(cfg_run_answered(pal_colour_dialog, {press(m(6108)), enter(m(6111), "kept"), cancelled()}, &fault))
        << fault;
    // Default colours commit at once.
    sys_go_on = 1, inp_break = 0;
    EXPECT_TRUE(cfg_run_answered(pal_colour_dialog, {press(m(2933))}, &fault)) << fault;
    EXPECT_EQ(memcmp(pal_colours, kept, sizeof kept), 0);
    // The icon colours' check box reaches pal_coloured_icons with OK.
    int icons = pal_coloured_icons;
    sys_go_on = 1, inp_break = 0;
    EXPECT_TRUE(cfg_run_answered(pal_colour_dialog,
                                 {press(m(6102)), press(m(6103)), press(m(2853)), press(m(2853))}, &fault))
        << fault;
    EXPECT_EQ(pal_coloured_icons, icons ? 0 : 1);
    pal_coloured_icons = icons;
}

}  // namespace
