// The settings commands of system.con, their dialogs answered by their
// texts: what each shows for the stored values, what OK stores, that Back
// and Cancel store nothing, and that the file is rewritten whole and reads
// back to the same values.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/util_fname.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/tests/cfgdlg_support.h"
#include "ui/tests/cfgdlg_test_fixture.h"
#include "ui/tests/ui_fixture.h"

namespace {

// The value line k (from 1) of system.con, the comment lines left out.
std::string value_line(const std::string& file, int k)
{
    size_t at = 0;
    for (int n = 0; at < file.size();) {
        size_t end = file.find("\r\n", at);
        if (end == std::string::npos) end = file.size();
        std::string line = file.substr(at, end - at);
        at = end + 2;
        if (line.empty() || line[0] == '#') continue;
        if (++n == k) return line;
    }
    return "";
}

// The file with value line k replaced.
std::string with_value_line(const std::string& file, int k, const std::string& text)
{
    std::string old = value_line(file, k);
    std::string out = file;
    // Counts in the same way as value_line, so both mean the same line by k. Each line must end
    // with CRLF. Only the text between the line ends is replaced, which lets a test compare the
    // whole file and notice any other change.
    size_t at = 0;
    for (int n = 0; at < out.size();) {
        size_t end = out.find("\r\n", at);
        std::string line = out.substr(at, end - at);
        if (!line.empty() && line[0] != '#' && ++n == k) return out.replace(at, end - at, text);
        at = end + 2;
    }
    return out;
}

// The tests compare whole files, so a test that changes settings by hand writes the file again and
// refreshes before; otherwise its own changes would appear as differences.
class SystemSettings : public CfgDlgTest {
protected:
    std::string before;
    void SetUp() override
    {
        CfgDlgTest::SetUp();
        // A failed assertion in SetUp keeps the test body from running on a file that was not
        // written.
        ASSERT_EQ(con_write_system(), 0);
        before = system_con();
    }
    std::string system_con() { return ui_file_text(con_user_path("system.con")); }
};

TEST_F(SystemSettings, BackupIntervalShowsItsNeighbourAndStoresTheChoice)
{
    file_backup_interval = 5;
    ASSERT_EQ(con_write_system(), 0);
    before = system_con();
    // Cancel stores nothing and leaves the file alone.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_backup_interval, {press(m(3886)), press(m(2837))}));
    EXPECT_EQ(file_backup_interval, 5);
    EXPECT_EQ(system_con(), before);
    ASSERT_FALSE(cfg_seen().empty());
    EXPECT_NE(cfg_seen()[0].find("| 4[x] |"), std::string::npos) << cfg_seen()[0];

    int checks = 0;
    // The hook cannot capture the local counter, so it reaches it through a static pointer that is
    // set again on each run.
    static int* counter;
    counter = &checks;
    cfgdlg_host.backup_dir_check = [] { ++*counter; };
    EXPECT_TRUE(cfg_run_answered(cfgdlg_backup_interval, {press(m(3886)), press(m(2853))}));
    EXPECT_EQ(file_backup_interval, 0);
    EXPECT_EQ(checks, 1);
    // Only the third value line may differ from the file before.
    EXPECT_EQ(system_con(), with_value_line(before, 3, "0;0"));
    // 9 is neither the old nor the new value, so finding 0 afterwards proves that the file was
    // read.
    file_backup_interval = 9;
    con_read_system();
    EXPECT_EQ(file_backup_interval, 0);

    // Every stored value checks its button.
    const std::vector<std::pair<int, std::string>> shown = {
        {1, "2"}, {2, "2"}, {3, "4"}, {6, "4"}, {7, "8"}, {11, "12"}, {15, "16"}, {17, "16"}, {18, "20"},
        {20, "20"}, {21, m(3886)}, {0, m(3886)}, {-3, m(3886)}};
    for (auto& [stored, button] : shown) {
        file_backup_interval = stored;
        // The answer cancels, so the stored value is neither replaced nor written between the
        // rows.
        cfg_run_answered(cfgdlg_backup_interval, {cancelled()});
        ASSERT_FALSE(cfg_seen().empty());
        EXPECT_NE(cfg_seen()[0].find(button + "[x]"), std::string::npos) << stored << ": " << cfg_seen()[0];
    }
}

// OK alone already replaces the two values out of range, here 10 by 300 and 5000 by 1600, but
// leaves the level 30 as it is.
TEST_F(SystemSettings, BeepKeepsItsLevelUntilSwitchedAndStoresTheReplacements)
{
    beep_level = 30;
    beep_aux_a = 10;      // outside 50..2000
    beep_aux_b = 5000;    // outside 50..4000
    ASSERT_EQ(con_write_system(), 0);
    before = system_con();
    EXPECT_TRUE(cfg_run_answered(cfgdlg_beep, {press(m(2853))}));
    EXPECT_EQ(beep_level, 30);
    EXPECT_EQ(beep_aux_a, 300);
    EXPECT_EQ(beep_aux_b, 1600);
    // The line holds the two replaced values first and the level last.
    EXPECT_EQ(system_con(), with_value_line(before, 2, "300;1600;30"));

    // Switching off forgets the level, so switching on again gives 50 and not the earlier 30.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_beep, {press(m(5321), 0), press(m(5321), 1), press(m(2853))}));
    EXPECT_EQ(beep_level, 50);
    // Stepping back discards the switch, and the 50 of the run before remains.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_beep, {press(m(5321), 0), stepped_back()}));
    EXPECT_EQ(beep_level, 50);
    EXPECT_TRUE(cfg_run_answered(cfgdlg_beep, {press(m(5321), 0), press(m(2853))}));
    EXPECT_EQ(beep_level, 0);
    // A level the dialog did not store, so that the 0 must come from the file.
    beep_level = 77;
    con_read_system();
    EXPECT_EQ(beep_level, 0);
    EXPECT_EQ(beep_aux_a, 300);
}

TEST_F(SystemSettings, NameCaseAndConstrainedInput)
{
    // 7 matches no choice and is shown as 3893. The press on 3895 stores 2.
    name_case_mode = 7;
    EXPECT_TRUE(cfg_run_answered(cfgdlg_name_case, {press(m(3895)), press(m(2853))}));
    EXPECT_NE(cfg_seen()[0].find(m(3893) + "[x]"), std::string::npos) << cfg_seen()[0];
    EXPECT_EQ(name_case_mode, 2);
    name_case_mode = 0;
    con_read_system();
    EXPECT_EQ(name_case_mode, 2);

    // The first button asks first; cancelled there, nothing is stored.
    constraint_input_option = 1;
    cursor_constraint = 1;
    constraint_input_active = 1;
    ASSERT_EQ(con_write_system(), 0);
    before = system_con();
    // The third answer goes to the question that OK raises, not to the settings dialog.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_constraint_input, {press(m(3890)), press(m(2853)), cancelled()}));
    EXPECT_TRUE(cfg_saw(MSG(5332)));
    EXPECT_EQ(constraint_input_option, 1);
    EXPECT_EQ(system_con(), before);
    EXPECT_TRUE(cfg_run_answered(cfgdlg_constraint_input, {press(m(3890)), press(m(2853)), box_ok()}));
    EXPECT_EQ(constraint_input_option, 0);
    // Turning the option off also ends the constraint that is active at that moment.
    EXPECT_EQ(constraint_input_active, 0);
    con_read_system();
    EXPECT_EQ(constraint_input_option, 0);
}

// Starts from values the dialog does not accept. The two zero delays become 500, the 9999 becomes
// 400, the choice 3 becomes 1 and the hint mode 5 is shown as 6721.
TEST_F(SystemSettings, TimingShowsAndStoresTheReplacements)
{
    evt_hint_mode = 5;
    input_delay1 = input_delay2 = 0;
    input_delay3 = 9999;
    input_timing_choice1 = 3;
    input_slider1 = 100;
    input_slider2 = 1000;
    // The second slider on the form belongs to input_slider2; the sliders of the three delays come
    // after it.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_timing, {press("slider#2", 2050), press(m(6723)), press(m(2853))}));
    ASSERT_FALSE(cfg_seen().empty());
    const std::string& shown = cfg_seen()[0];
    EXPECT_NE(shown.find(m(6721) + "[x]"), std::string::npos) << shown;
    EXPECT_NE(shown.find("slider=500 | " + m(3875) + " | slider=500 | " + m(3876) + " | slider=400"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find(m(3879) + "[x]"), std::string::npos) << shown;
    EXPECT_EQ(evt_hint_mode, 2);
    EXPECT_EQ(input_slider2, 2050);
    EXPECT_EQ(input_delay1, 500);
    EXPECT_EQ(input_delay3, 400);
    EXPECT_EQ(input_timing_choice1, 1);
    // The replacements reach the file although none of the delay sliders was moved.
    EXPECT_EQ(value_line(system_con(), 13), "500;500;400;1");
    input_slider2 = 0;
    con_read_system();
    EXPECT_EQ(input_slider2, 2050);
    EXPECT_EQ(evt_hint_mode, 2);
}

TEST_F(SystemSettings, CatalogueListingChoicesAndSwitches)
{
    struct Case {
        int width, rows;
        std::string width_shown, rows_shown;
    };
    // Widths go to the nearest ten, halves upwards, within 60 to 130: 64 gives 60, 65 gives 70 and
    // 200 gives 130. Rows follow limits of their own: 16 gives 15, but 17 already gives 20 and 32
    // already gives 40, though 15 and 30 are nearer.
    const Case cases[] = {{97, 16, "100", "15"}, {125, 17, "130", "20"}, {64, 31, "60", "30"},
                          {65, 32, "70", "40"},  {200, 22, "130", "20"}, {0, 27, "60", "25"}};
    for (const Case& c : cases) {
        cat_view_width = c.width;
        cat_view_rows = c.rows;
        cfg_run_answered(cfgdlg_catalogue_view, {cancelled()});
        ASSERT_FALSE(cfg_seen().empty());
        const std::string& s = cfg_seen()[0];
        EXPECT_NE(s.find("| " + c.width_shown + "[x]"), std::string::npos) << c.width << ": " << s;
        EXPECT_NE(s.find("| " + c.rows_shown + "[x]"), std::string::npos) << c.rows << ": " << s;
    }

    // Rows -1: the own row count, option 1 off and the switches disabled.
    cat_view_rows = -1;
    cat_view_width = 80;
    cat_view_opt1 = cat_view_opt2 = 1;
    cat_view_opt3 = 0;
    // The press on "25" leaves the own row count and so enables the switches, which the third
    // answer needs.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_catalogue_view,
                                 {press(m(4082)), press("25"), press(m(4086), 0), press(m(2853))}));
    // Refers into the notes of this run and must not be used after the next run, which clears
    // them.
    const std::string& s = cfg_seen()[0];
    EXPECT_NE(s.find(m(4082) + "[x]"), std::string::npos) << s;
    for (int sw : {4083, 4084, 4086}) {
        // "(off)" straight after the text means disabled and unchecked, even for option 2, whose
        // stored value is 1.
        EXPECT_NE(s.find(m(sw) + "(off)"), std::string::npos) << s;
        EXPECT_EQ(s.find(m(sw) + "[x]"), std::string::npos) << s;
    }
    // After 4082 and "25": option 1 unchecked, 2 and 3 checked.
    EXPECT_NE(cfg_seen()[2].find(m(4083) + " |"), std::string::npos) << cfg_seen()[2];
    EXPECT_NE(cfg_seen()[2].find(m(4084) + "[x]"), std::string::npos) << cfg_seen()[2];
    EXPECT_NE(cfg_seen()[2].find(m(4086) + "[x]"), std::string::npos) << cfg_seen()[2];
    // Option 3 off checks option 1 and unchecks option 2.
    EXPECT_EQ(cat_view_rows, 25);
    EXPECT_EQ(cat_view_width, 80);
    EXPECT_EQ(cat_view_opt1, 1);
    EXPECT_EQ(cat_view_opt2, 0);
    EXPECT_EQ(cat_view_opt3, 0);

    // Going back to the own row count stores option 1 as 0 and options 2 and 3 as 1.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_catalogue_view, {press("120"), press(m(4082)), press(m(2853))}));
    EXPECT_EQ(cat_view_rows, -1);
    EXPECT_EQ(cat_view_width, 120);
    EXPECT_EQ(cat_view_opt1, 0);
    EXPECT_EQ(cat_view_opt2, 1);
    EXPECT_EQ(cat_view_opt3, 1);
    cat_view_rows = 0;
    con_read_system();
    EXPECT_EQ(cat_view_rows, -1);
    EXPECT_EQ(cat_view_width, 120);

    // Option 1 off checks 2 and 3; option 2 on checks 3; option 2 off
    // changes nothing else.
    cat_view_rows = 20;
    cat_view_opt1 = 1, cat_view_opt2 = 0, cat_view_opt3 = 0;
    EXPECT_TRUE(cfg_run_answered(cfgdlg_catalogue_view, {press(m(4083), 0), press(m(2853))}));
    // The three options are read as the digits of one number: 11 means option 1 off, 2 and 3 on.
    EXPECT_EQ(cat_view_opt1 * 100 + cat_view_opt2 * 10 + cat_view_opt3, 11);
    cat_view_opt1 = 1, cat_view_opt2 = 0, cat_view_opt3 = 0;
    EXPECT_TRUE(cfg_run_answered(cfgdlg_catalogue_view, {press(m(4084), 1), press(m(2853))}));
    EXPECT_EQ(cat_view_opt1 * 100 + cat_view_opt2 * 10 + cat_view_opt3, 111);
    // Continues from the 111 stored by the run before, so 101 shows that switching option 2 off
    // leaves option 3 on.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_catalogue_view, {press(m(4084), 0), press(m(2853))}));
    EXPECT_EQ(cat_view_opt1 * 100 + cat_view_opt2 * 10 + cat_view_opt3, 101);
}

TEST_F(SystemSettings, WindowDirectionAndItsModes)
{
    sel_window_preset = 7;
    for (int& mode : sel_window_modes) mode = 2;
    sel_window_modes[1] = 0;
    EXPECT_TRUE(cfg_run_answered(cfgdlg_window_direction, {cancelled()}));
    // The preset out of range is replaced as the dialog opens, so 0 stays even after a cancel.
    EXPECT_EQ(sel_window_preset, 0);
    EXPECT_NE(cfg_seen()[0].find(m(5723) + "[x]"), std::string::npos) << cfg_seen()[0];

    // Changes of the sub-dialog left with Back are kept; the direction
    // dialog goes on and its OK saves them, a mode 0 as 1.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_window_direction,
                                 {press(m(6495)), press(m(6501)), press(m(5727) + "#3"), stepped_back(),
                                  press(m(2853))}));
    // The third note is the sub-dialog as it opened; its mode 0 is already shown as the first
    // choice.
    EXPECT_NE(cfg_seen()[2].find(m(5724) + "[x] | " + m(5725)), std::string::npos) << cfg_seen()[2];
    EXPECT_EQ(sel_window_preset, 5);
    EXPECT_EQ((std::vector<int>(sel_window_modes, sel_window_modes + 4)), (std::vector<int>{2, 1, 4, 2}));
    sel_window_preset = 0;
    con_read_system();
    EXPECT_EQ(sel_window_preset, 5);
    EXPECT_EQ(sel_window_modes[2], 4);

    // Cancel in the sub-dialog ends both and saves nothing.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_window_direction, {press(m(6501)), press(m(5724) + "#3"), cancelled()}));
    EXPECT_EQ(sel_window_modes[2], 4);
    EXPECT_EQ(inp_break, 1);
}

TEST_F(SystemSettings, LoadNoticeUntouchedStillRewritesTheFile)
{
    dwb_load_notice = 1;
    ASSERT_EQ(con_write_system(), 0);
    before = system_con();
    // With the file gone, its return proves that OK writes even when nothing was changed.
    DeleteFileA(con_user_path("system.con"));
    EXPECT_TRUE(cfg_run_answered(cfgdlg_load_notice, {press(m(2853))}));
    EXPECT_EQ(dwb_load_notice, 1);
    EXPECT_EQ(system_con(), before);
    // The notice is switched off and the dialog left through 2839, so the 1 must remain.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_load_notice, {press(m(6493), 0), press(m(2839))}));
    EXPECT_EQ(dwb_load_notice, 1);
    EXPECT_TRUE(cfg_run_answered(cfgdlg_load_notice, {press(m(6493), 0), press(m(2853))}));
    EXPECT_EQ(dwb_load_notice, 0);
    con_read_system();
    EXPECT_EQ(dwb_load_notice, 0);
}

}   // namespace
