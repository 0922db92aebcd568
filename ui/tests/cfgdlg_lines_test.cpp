// The line ends of the drawing, the dimension style with its prefixes
// (read back from dwformat.con) and the restore of the menu files.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/con_menus.h"
#include "core/con_reader.h"
#include "core/dwformat.h"
#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "model2d/geo_kernel.h"
#include "model2d/view_map.h"
#include "ui/cfgdlg.h"
#include "ui/inp_state.h"
#include "ui/tests/cfgdlg_support.h"
#include "ui/tests/cfgdlg_test_fixture.h"
#include "ui/tests/ui_fixture.h"

namespace {

// These sit at namespace scope because the host hooks that use them are lambdas without captures.
int units_calls, chooser_shape;

class Lines : public CfgDlgTest {
protected:
    // Starts from a metric drawing at scale 1, so a size on show differs from the stored one only
    // by the factor 1.25. The hook adds 1 for a call with mode 0 and nothing for other modes.
    void SetUp() override
    {
        CfgDlgTest::SetUp();
        drw_header[DRW_HDR_UNITS] = 1;
        drw_values[DRW_VAL_SCALE] = 1;
        geo_tol_point = 0.001;
        geo_tol_coarse = 0.01;
        units_calls = 0;
        cfgdlg_host.dim_settings_units = [](int mode) { units_calls += mode == 0; };
    }
    void TearDown() override
    {
        // The size test leaves the scale at 2, so it is put back before the base class cleans up.
        drw_values[DRW_VAL_SCALE] = 1;
        CfgDlgTest::TearDown();
    }
};

// What the dialog showed first: the checked end choice and the two sizes.
std::string shown() { return cfg_seen().empty() ? "" : cfg_seen()[0]; }

// Each row saves one code. The hundreds digit is the shape at one end and the units digit the
// shape at the other. 205 has both, so 3988 is checked. Saved unchanged it becomes 202, as both
// ends take the first shape. With 3986 it becomes 200, and with 3987 the shape moves to the units,
// giving 2. The codes 0 and 707 are both shown and stored as 3.
TEST_F(Lines, CodesReadAsTheirEndsAndAreStoredByTheChoice)
{
    struct Case {
        int code;
        int choice_msg;      // the end choice checked
        bool first_off, second_off;
        int save_choice;     // 0 keeps the shown one
        int stored;
    };
    const Case cases[] = {
        {205, MSG(3988), false, false, MSG(3986), 200}, {205, MSG(3988), false, false, MSG(3987), 2},
        {205, MSG(3988), false, false, 0, 202},        {3, MSG(3987), true, false, 0, 3},
        {0, MSG(3987), true, false, 0, 3},             {400, MSG(3986), false, true, 0, 400},
        {707, MSG(3987), true, false, 0, 3},
    };
    for (const Case& c : cases) {
        drw_header[DRW_HDR_LINE_END] = c.code;
        // An explicit choice is pressed before OK. With 0 in the table OK is the sole answer,
        // which shows what an untouched dialog stores.
        std::vector<CfgAnswer> answers;
        if (c.save_choice) answers.push_back(press(m(c.save_choice)));
        answers.push_back(press(m(2853)));
        std::string fault;
        EXPECT_TRUE(cfg_run_answered([] { cfgdlg_line_style(nullptr, nullptr, 1); }, answers, &fault)) << fault;
        EXPECT_NE(shown().find(m(c.choice_msg) + "[x]"), std::string::npos) << c.code << ": " << shown();
        // The size field of an end without a shape is disabled. A code with units alone, such as
        // 3, turns off 3983, and one with hundreds alone, such as 400, turns off 3984. The default
        // 3 appears as 3 * 1.25 = 3.75.
        EXPECT_EQ(shown().find(m(3983) + "=3.75(off)") != std::string::npos, c.first_off) << c.code << ": " << shown();
        EXPECT_EQ(shown().find(m(3984) + "=3.75(off)") != std::string::npos, c.second_off) << c.code << ": " << shown();
        EXPECT_EQ(drw_header[DRW_HDR_LINE_END], c.stored) << c.code;
    }
    // One call with mode 0 for each of the seven rows, all of which end with OK.
    EXPECT_EQ(units_calls, 7);
}

// A rejected size brings up a message box, which takes an answer of its own, and then the dialog
// goes on. 10001 is refused and 10000 accepted in the first field; 0 is refused and 5 accepted in
// the second.
TEST_F(Lines, SizesAreCheckedAndKeptDividedByTheScale)
{
    drw_header[DRW_HDR_LINE_END] = 101;
    drw_line_end_size1 = 0;        // shown as 3 mm
    drw_line_end_size2 = 2;
    drw_values[DRW_VAL_SCALE] = 2;
    std::string fault;
    EXPECT_TRUE(cfg_run_answered([] { cfgdlg_line_style(nullptr, nullptr, 1); },
                                 {enter(m(3983), "10001"), box_ok(), enter(m(3983), "10000"),
                                  with_fields(m(2853), {{m(3984), "0"}}), box_ok(), with_fields(m(2853), {{m(3984), "5"}})},
                                 &fault))
        << fault;
    // The stored 2 is multiplied by the scale 2 and by 1.25, which gives 5. The stored 0 becomes
    // the default 3, which is not scaled, and so shows 3.75.
    EXPECT_NE(shown().find(m(3983) + "=3.75 | " + m(3984) + "=5 |"), std::string::npos) << shown();
    EXPECT_TRUE(cfg_saw(MSG(3990)));
    EXPECT_TRUE(cfg_saw(MSG(3991)));
    EXPECT_DOUBLE_EQ(drw_line_end_size1, 10000 * 0.8 / 2);
    EXPECT_DOUBLE_EQ(drw_line_end_size2, 5 * 0.8 / 2);

    // An inch drawing shows 3 mm as inches; a line command's own values go
    // back to it, not divided, and become the drawing's.
    drw_header[DRW_HDR_UNITS] = 0;
    int16_t code = 3;
    double sizes[2] = {0, 4};
    // Static pointers can be named in a lambda without being captured, and through them the
    // command writes to the locals.
    static int16_t* code_at = &code;
    static double* sizes_at = sizes;
    chooser_shape = 4;
    cfgdlg_host.choose_end_shape = [] { return chooser_shape; };
    // Code 3 has a shape at one end. The chooser turns it into 4, then 3988 gives both ends that
    // shape, so OK stores 404.
    EXPECT_TRUE(cfg_run_answered([] { cfgdlg_line_style(code_at, sizes_at, 0); },
                                 {press(m(3989)), press(m(3988)), press(m(2853))}, &fault))
        << fault;
    char inch[32];
    // 3 / 25.4 * 1.25 is printed as 0.147638. The text is built with %g to match the digits in the
    // field.
    snprintf(inch, sizeof inch, "%g", 3 / 25.4 * 1.25);
    EXPECT_NE(shown().find(m(3983) + "=" + inch), std::string::npos) << shown();
    EXPECT_EQ(code, 404);
    EXPECT_EQ(drw_header[DRW_HDR_LINE_END], 404);
    // The command's own 4 returns as 4, while the drawing's copy is divided by the scale: 4 / 2 =
    // 2.
    EXPECT_DOUBLE_EQ(sizes[1], 4.0);
    EXPECT_DOUBLE_EQ(drw_line_end_size2, 2.0);

    // Back stores nothing.
    EXPECT_TRUE(cfg_run_answered([] { cfgdlg_line_style(code_at, sizes_at, 0); },
                                 {press(m(3987)), stepped_back()}, &fault))
        << fault;
    // The press on 3987 changed the dialog alone. Stored, it would have removed the shape at one
    // end from 404.
    EXPECT_EQ(code, 404);
}

// Covers one OK that changes some words and must leave others as they were, then the file it
// wrote, then single toggles. In the array w, index 0 is word 24 and index 6 is word 30.
TEST_F(Lines, DimensionStyleWordsPrefixesAndTheFile)
{
    int32_t* w = &drw_header[DRW_HDR_DIM_STYLE];
    // Words 24..30: shape 0 (counts as 3), 2, 7 (low bits), 0, 5, 5, bits 1|0x40.
    const int32_t start[7] = {0, 2, 7, 0, 5, 5, 0x41};
    memcpy(w, start, sizeof start);
    // The prefix table keeps the diameter first and the radius second.
    snprintf(dim_prefix_texts[0], sizeof dim_prefix_texts[0], "D");
    dim_prefix_flags[0] = 0;
    snprintf(dim_prefix_texts[1], sizeof dim_prefix_texts[1], "R");
    dim_prefix_flags[1] = 1;
    static int shapes;
    // Cleared at each start because a static keeps its value between runs of the test in one
    // process.
    shapes = 0;
    cfgdlg_host.set_dim_end_shape = [](int s) { shapes = s; };
    std::string fault;
    // The form lists the radius row before the diameter row, the reverse of the table. The second
    // 3167 therefore belongs to the diameter and sets dim_prefix_flags[0], and field 3164 edits
    // dim_prefix_texts[0].
    EXPECT_TRUE(cfg_run_answered(cfgdlg_dimension_style,
                                 {press(m(6648), 0), press(m(3158)), press(m(3167) + "#2"),
                                  with_fields(m(2853), {{m(3164), "DIA-0123456789012345678901234567890"}})},
                                 &fault))
        << fault;
    const std::string first = shown();
    EXPECT_NE(first.find(m(3149) + " |"), std::string::npos) << first;          // word 29 not 0
    EXPECT_NE(first.find(m(3150) + "[x]"), std::string::npos) << first;
    EXPECT_NE(first.find(m(3151) + "[x]"), std::string::npos) << first;
    EXPECT_NE(first.find(m(3152) + " |"), std::string::npos) << first;
    EXPECT_NE(first.find(m(3153) + "[x]"), std::string::npos) << first;
    EXPECT_NE(first.find(m(3172) + "[x]"), std::string::npos) << first;
    EXPECT_NE(first.find(m(3156) + "[x]"), std::string::npos) << first;
    EXPECT_NE(first.find(m(6649) + "[x](off)"), std::string::npos) << first;
    EXPECT_NE(first.find(m(3162) + "[x]"), std::string::npos) << first;   // the radius row
    EXPECT_NE(first.find(m(3160) + "=R"), std::string::npos) << first;
    EXPECT_NE(first.find(m(3164) + "=D"), std::string::npos) << first;
    // Toggle 6648 off disables 6649 but keeps its bit.
    EXPECT_NE(cfg_seen()[1].find(m(6649) + "[x](off)"), std::string::npos) << cfg_seen()[1];

    EXPECT_EQ(w[0], 3);
    EXPECT_EQ(shapes, 3);
    EXPECT_EQ(w[1], 2) << "untouched, word 25 stays";
    // OK writes these toggles out in full: the 7 here and the 5 in word 28 both become 63,
    // although neither toggle was pressed.
    EXPECT_EQ(w[2], 63);
    EXPECT_EQ(w[3], 0);
    EXPECT_EQ(w[4], 63);
    EXPECT_EQ(w[5], 5) << "untouched, word 29 stays";
    // 0x41 becomes 0x44. The press on 3158 replaces the low value 1 with 4, and 0x40, the bit of
    // the disabled 6649, stays.
    EXPECT_EQ(w[6], 0x44);
    EXPECT_EQ(dim_prefix_flags[0], 2);
    // The text entered has 35 characters and is cut to 28: the four of "DIA-" and 24 digits.
    EXPECT_STREQ(dim_prefix_texts[0], "DIA-012345678901234567890123");
    EXPECT_EQ(dim_prefix_flags[1], 1);
    EXPECT_STREQ(dim_prefix_texts[1], "R");
    EXPECT_EQ(units_calls, 1);

    // dwformat.con reads back to the same prefixes.
    snprintf(dim_prefix_texts[0], sizeof dim_prefix_texts[0], "x");
    dim_prefix_flags[0] = 0;
    // The diameter entry was just overwritten with "x" and 0, so the values expected below can
    // come only from the file that OK wrote.
    con_read_dwformat();
    EXPECT_STREQ(dim_prefix_texts[0], "DIA-012345678901234567890123");
    EXPECT_EQ(dim_prefix_flags[0], 2);
    EXPECT_STREQ(dim_prefix_texts[1], "R");

    // The toggles of words 29 and 25 store by their state once touched;
    // Cancel in the shape chooser ends the dialog, storing nothing.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_dimension_style, {press(m(3149), 1), press(m(3150), 0), press(m(2853))}, &fault))
        << fault;
    // Toggle 3149 works in reverse: checked, it stores 0 in word 29. Toggle 3150 is direct, and
    // unchecked it stores 0 in word 25.
    EXPECT_EQ(w[5], 0);
    EXPECT_EQ(w[1], 0);
    // The chooser reports a cancel through sys_go_on and inp_break, not through its result, so the
    // 1 returned must not be taken as a shape.
    cfgdlg_host.choose_end_shape = [] {
        sys_go_on = 0;
        inp_break = 1;
        return 1;
    };
    // No OK follows the chooser. If the dialog went on, it would ask for a third answer and the
    // run would report a fault.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_dimension_style, {press(m(3149), 0), press(m(3171))}, &fault)) << fault;
    EXPECT_EQ(w[5], 0);
}

// ------------------------------------------------------------ menu restore

class Menus : public CfgDlgTest {
protected:
    char kept_lib[SYS_DIR_SIZE];
    // The library directory is pointed away from the configuration directory, since the two
    // belonging together stops the restore. Files left by an earlier test are removed, and
    // RemoveDirectoryA is needed as well because one test creates menu.old as a directory, which
    // DeleteFileA does not delete.
    void SetUp() override
    {
        CfgDlgTest::SetUp();
        strcpy(kept_lib, sys_lib_dir);
        snprintf(sys_lib_dir, SYS_DIR_SIZE, "lib\\");
        imenu_no_save = 0;
        for (const char* n : {"menu.en", "menu3.en", "imenu.en", "menu.old", "menu3.old", "imenu.old"}) {
            DeleteFileA(con_user_path(n));
            RemoveDirectoryA(con_user_path(n));
        }
    }
    void TearDown() override
    {
        strcpy(sys_lib_dir, kept_lib);
        imenu_no_save = 0;
        CfgDlgTest::TearDown();
    }
    // Binary mode keeps the zero byte and the CRLF as given. The assertion returns from this
    // helper alone, and the calling test goes on.
    static void put(const char* name, const std::string& text)
    {
        FILE* f = fopen(con_user_path(name), "wb");
        ASSERT_TRUE(f);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // Also true for a directory of that name.
    static bool exists(const char* name) { return GetFileAttributesA(con_user_path(name)) != INVALID_FILE_ATTRIBUTES; }
};

TEST_F(Menus, UserCopiesAreMovedAsideAndListed)
{
    // The length 12 is passed because the text holds a zero byte, where a plain C string would end
    // after "menu".
    put("menu.en", std::string("menu\0bytes\r\n", 12));
    put("imenu.en", "icons");
    put("imenu.old", "an old backup, longer than the new one");
    std::string fault;
    EXPECT_TRUE(cfg_run_answered([] { cfgdlg_restore_menus(0); }, {press(m(2853))}, &fault)) << fault;
    EXPECT_FALSE(exists("menu.en"));
    EXPECT_FALSE(exists("imenu.en"));
    EXPECT_EQ(ui_file_text(con_user_path("menu.old")), std::string("menu\0bytes\r\n", 12));
    // The old backup was longer, so any of its bytes left behind the new five would show here.
    EXPECT_EQ(ui_file_text(con_user_path("imenu.old")), "icons");
    EXPECT_EQ(imenu_no_save, 1);
    // Two files were moved, yet a single dialog reports them. The absent menu3.en raises no fault.
    ASSERT_EQ(cfg_seen().size(), 1u);
    EXPECT_NE(cfg_seen()[0].find(m(6910)), std::string::npos) << cfg_seen()[0];

    // Nothing left to move: no dialog.
    EXPECT_TRUE(cfg_run_answered([] { cfgdlg_restore_menus(1); }, {}, &fault)) << fault;
    EXPECT_TRUE(cfg_seen().empty());
}

TEST_F(Menus, NothingHappensInTheInstallationsOwnDirectoryOrWithoutABackup)
{
    put("menu.en", "mine");
    // A backup that cannot be made keeps the menu file.
    CreateDirectoryA(con_user_path("menu.old"), nullptr);
    std::string fault;
    EXPECT_TRUE(cfg_run_answered([] { cfgdlg_restore_menus(0); }, {}, &fault)) << fault;
    EXPECT_TRUE(exists("menu.en"));
    RemoveDirectoryA(con_user_path("menu.old"));

    // The configuration directory is the installation's cfg directory.
    char kept[SYS_DIR_SIZE];
    strcpy(kept, sys_config_dir);
    std::string dir = kept;
    dir.pop_back();
    size_t cut = dir.rfind('\\');
    snprintf(sys_lib_dir, SYS_DIR_SIZE, "%s\\", dir.substr(0, cut).c_str());
    // The case depends on the test's configuration directory being named cfg. Under another name
    // the two would not match, so the test stops here.
    ASSERT_STREQ((std::string(sys_lib_dir) + "cfg\\").c_str(), kept);
    EXPECT_TRUE(cfg_run_answered([] { cfgdlg_restore_menus(1); }, {}, &fault)) << fault;
    EXPECT_TRUE(exists("menu.en"));
    EXPECT_FALSE(exists("menu.old"));
    DeleteFileA(con_user_path("menu.en"));
}

}   // namespace
