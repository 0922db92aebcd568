// The settings commands that write files of their own: the directories of
// paths.con with the directory check, the window layout, the screen fonts
// and the key learning, and the prompt-line commands.  Each file is
// compared byte for byte with its format and read back through the reader
// the program starts with.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <cstring>
#include <string>
#include <vector>

#include "core/con_reader.h"
#include "core/layout_files.h"
#include "core/msg_catalog.h"
#include "core/sys_defaults.h"
#include "core/sys_paths.h"
#include "core/sys_settings.h"
#include "core/sys_start.h"
#include "ui/cfgdlg.h"
#include "ui/dlg.h"
#include "ui/inp_state.h"
#include "ui/tests/cfgdlg_support.h"
#include "ui/tests/cfgdlg_test_fixture.h"
#include "ui/tests/ui_fixture.h"
#include "ui/prompt.h"
#include "ui/win_screen.h"
#include "ui/xlayer/xlayer.h"

namespace {

// Gives the current directory in lower case and with a trailing backslash, so that paths built on
// it can be compared by exact text. The cast to unsigned char matters because tolower is undefined
// for the negative values a plain char can hold.
std::string cwd_lower()
{
    char b[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof b, b);
    std::string s = b;
    for (char& c : s) c = (char)tolower((unsigned char)c);
    return s + "\\";
}

// The 31 directories of paths.con in their line order.
std::vector<char*> dirs31()
{
    // The tests address this order by index: 28 is the backup, 29 the configuration and 30 the
    // catalogue directory. Each pointer leads to the program's own array, so writing through it
    // changes the running setting.
    return {sys_drawing_dir, sys_drawing_dir1, sys_drawing_dir2, sys_block_dir, sys_block_dir1, sys_block_dir2,
            sys_symbol_dir, sys_symbol_dir1, sys_symbol_dir2, sys_part_dir, sys_part_dir1, sys_part_dir2,
            sys_help_dir, sys_plot_dir, sys_prn_dir, sys_las_dir, sys_icon_dir, sys_macro_dir, sys_macro_dir1,
            sys_panel_dir1, sys_panel_dir2, sys_panel_block_dir1, sys_panel_block_dir2, sys_panel_symbol_dir1,
            sys_panel_symbol_dir2, sys_panel_part_dir1, sys_panel_part_dir2, sys_data_dir, sys_backup_dir,
            sys_config_dir, sys_catalogue_dir};
}

// A catalogue text as a complete CR LF line, the form in which the expected files below hold their
// headings.
std::string line(int n) { return m(n) + "\r\n"; }

// paths.con as the editor lays it out, from the 31 directory lines given.
std::string paths_con(const std::vector<std::string>& d)
{
    auto l = [&](int n) { return d[n <= 27 ? n - 1 : n - 12] + "\r\n"; };
    std::string s = line(3095) + "\r\n" + line(3096) + l(1) + l(2) + l(3) + "\r\n" + line(3097) + l(4) + l(5) +
                    l(6) + "\r\n" + line(3098) + l(7) + l(8) + l(9) + "\r\n" + line(3099) + l(10) + l(11) + l(12) +
                    "\r\n" + line(3100) + l(13) + "\r\n" + line(3102) + l(14) + l(15) + l(16) + "\r\n" +
                    line(3103) + l(17) + "\r\n" + line(3101);
    const int groups[5] = {3106, 3107, 3108, 3109, 3104};
    for (int g = 0; g < 5; g++) s += l(18 + 2 * g) + l(19 + 2 * g) + "\r\n" + line(groups[g]);
    // Eleven equal lines, matching the eleven mode variables that SetUp sets to the same value. A
    // test that gives one of them another mode needs another expected text here.
    for (int k = 0; k < 11; k++) s += "-rw-rw-rw-\r\n";
    s += "\r\n" + line(3852) + l(39) + line(3853) + l(40) + line(3854) + l(41) + line(5663) + l(42) + "\r\n";
    return s;
}

// Puts the directory settings into a known state before each test: a scratch tree below the
// current directory, two directories set, the configuration directory kept and the others empty.
// The settings are globals, so what a test reads back from a file stays in them until the next
// SetUp or an explicit restore.
class Files : public CfgDlgTest {
protected:
    std::string home, scratch;
    // A copy of the text, not a pointer, because con_read_paths writes into sys_config_dir itself.
    char kept_config[SYS_DIR_SIZE];
    void SetUp() override
    {
        CfgDlgTest::SetUp();
        home = cwd_lower();
        scratch = home + "pscratch\\";
        // CreateDirectoryA makes one level at a time, so the parent comes first. The tree is not
        // removed in TearDown. On later tests these calls fail because the directories exist,
        // which does no harm.
        CreateDirectoryA(scratch.c_str(), nullptr);
        CreateDirectoryA((scratch + "drw").c_str(), nullptr);
        CreateDirectoryA((scratch + "bak").c_str(), nullptr);
        strcpy(kept_config, sys_config_dir);
        // The comparison is of addresses, not of texts: it spares the one array that leads to the
        // user's files, which the fixture and the other tests depend on.
        for (char* d : dirs31())
            if (d != sys_config_dir) d[0] = 0;
        // Both values end in a backslash, the form the running settings have and the form the
        // expected file lines use.
        snprintf(sys_drawing_dir, SYS_DIR_SIZE, "%sdrw\\", scratch.c_str());
        snprintf(sys_backup_dir, SYS_DIR_SIZE, "%sbak\\", scratch.c_str());
        sys_drawing_mode = sys_block_mode = sys_symbol_mode = sys_spare_mode1 = sys_spare_mode2 = 384;
        sys_drawing_mode1 = sys_drawing_mode2 = sys_block_mode1 = sys_block_mode2 = 384;
        sys_symbol_mode1 = sys_symbol_mode2 = 384;
        sys_lib_dir[0] = 0;
        // This name is relative to the current directory, unlike windows.con, wfontdef.con and
        // kbdcodes.con, which the tests find through con_user_path.
        DeleteFileA("paths.con");
    }
    void TearDown() override
    {
        strcpy(sys_config_dir, kept_config);
        // One test puts a directory in the place of the file. RemoveDirectoryA does not remove a
        // file and DeleteFileA does not remove a directory, so both calls are needed to clear the
        // name in either case.
        RemoveDirectoryA("paths.con");
        DeleteFileA("paths.con");
        CfgDlgTest::TearDown();
    }
};

TEST_F(Files, PathsEditorEditsTheCopiesAndWritesTheWholeFile)
{
    // Taken as strings before the dialog runs, so the later comparisons are of contents and notice
    // a change in the global arrays.
    const std::string drw = sys_drawing_dir, bak = sys_backup_dir, cfg = sys_config_dir;
    std::string fault;
    // The answers are used up in order, so a message box more or less shifts all that follow. The
    // row numbers are those of the dialog's list, not the file positions: the backup is row 23 but
    // entry 28, and the configuration directory is row 24 but entry 29.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_paths_editor,
                                 {
                                     // The backup set to the first drawing directory is refused and
                                     // asked again; then a new one, which does not exist yet.
                                     press(m(3093), 23), enter(m(3127), scratch + "drw"), box_ok(),
                                     enter(m(3127), scratch + "bak2\\"), box_ok(),
                                     // A cleared field: the current directory, written "*".
                                     press(m(3093), 0), with_fields(m(2853), {{m(3127), ""}}),
                                     // Two characters get the separator.
                                     press(m(3093), 1), enter(m(3127), "q:"), box_ok(),
                                     // ".\" and a name: the separator, then without ".\".
                                     press(m(3093), 2), enter(m(3127), ".\\pscratch\\bak"),
                                     // The configuration directory may not be the installation's.
                                     press(m(3093), 24), enter(m(3127), "cfg\\"), box_ok(), stepped_back(),
                                     // Back in the directory dialog keeps the list open.
                                     press(m(3093), 9), stepped_back(),
                                     press(m(2853)),
                                 },
                                 &fault))
        << fault;
    EXPECT_TRUE(cfg_saw(MSG(3866)));
    EXPECT_TRUE(cfg_saw(MSG(4340)));
    // Text 0 is the list and text 1 the first field dialog. That its field starts with the old
    // backup directory also proves that row 23 is the backup.
    EXPECT_NE(cfg_seen()[1].find(m(3127) + "=" + bak), std::string::npos) << cfg_seen()[1];
    // The running directories stay as they were.
    EXPECT_EQ(sys_drawing_dir, drw);
    EXPECT_EQ(sys_backup_dir, bak);

    // An empty directory is written as "*", so the entries not touched below expect that. Entry 0
    // had a value and was cleared in the dialog, which gives the same line.
    std::vector<std::string> expect(31, "*");
    expect[0] = "*";
    expect[1] = "q:\\";
    // Entered as ".\pscratch\bak": the separator is appended first, then the leading ".\" is
    // dropped.
    expect[2] = "pscratch\\bak\\";
    expect[28] = scratch + "bak2\\";
    expect[29] = cfg;
    EXPECT_EQ(ui_file_text("paths.con"), paths_con(expect));

    // Read back by the start-up reader.
    con_read_paths(1);
    // The "*" comes back as an empty string, not as the character. This read replaces the running
    // directories, so the checks that they were left alone have to stand before it.
    EXPECT_STREQ(sys_drawing_dir, "");
    EXPECT_STREQ(sys_drawing_dir1, "q:\\");
    EXPECT_STREQ(sys_drawing_dir2, "pscratch\\bak\\");
    EXPECT_EQ(sys_backup_dir, scratch + "bak2\\");
    EXPECT_STREQ(sys_part_dir, "");
    EXPECT_EQ(sys_drawing_mode, 384);
}

TEST_F(Files, PathsCommandChecksTheNewDirectoriesAndKeepsTheRunningOnes)
{
    const std::string drw = sys_drawing_dir;
    std::string fault;
    // Row 25 is the catalogue directory. Its first box answers the entry of a directory that does
    // not exist, and the last two answers belong to the check that runs after the file is saved.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_paths_cmd,
                                 {press(m(3093), 25), enter(m(3127), scratch + "newcat"), box_ok(), press(m(2853)),
                                  // The check after saving offers to create it.
                                  press(m(4343)), box_ok()},
                                 &fault))
        << fault;
    EXPECT_TRUE(cfg_saw(MSG(4341)));
    EXPECT_TRUE(cfg_saw(MSG(3094)));
    EXPECT_NE(GetFileAttributesA((scratch + "newcat").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(sys_drawing_dir, drw);
    // The new directory exists on disk and is in the file, but the running setting is still empty.
    EXPECT_STREQ(sys_catalogue_dir, "");
    // Removed so that the next run finds it missing again; otherwise the answers to the dialogs
    // about a missing directory would no longer fit.
    RemoveDirectoryA((scratch + "newcat").c_str());

    // A paths.con that cannot be created: message 43, the path logged, no
    // check and no 3094.
    DeleteFileA("paths.con");
    // A directory of the same name makes creating the file fail. The file saved above has to be
    // deleted first, or CreateDirectoryA would fail itself, hence the ASSERT.
    ASSERT_TRUE(CreateDirectoryA("paths.con", nullptr));
    EXPECT_TRUE(cfg_run_answered(cfgdlg_paths_cmd, {press(m(2853)), box_ok()}, &fault)) << fault;
    EXPECT_TRUE(cfg_saw(MSG(43)));
    // The first run did show 3094, so this check relies on the record of seen texts starting
    // afresh with each cfg_run_answered.
    EXPECT_FALSE(cfg_saw(MSG(3094)));
    EXPECT_NE(ui_log_text().find("file paths.con : cannot be created"), std::string::npos);
}

TEST_F(Files, DirectoryCheckOfTheCommandLoop)
{
    // What became of the configuration directory at start-up is told: made
    // (4348), or not makeable (4345 and 4346); with nothing to create the
    // first button is OK.
    std::string fault;
    for (int status : {1, -1}) {
        sys_config_status = status;
        EXPECT_TRUE(cfg_run_answered([] { sys_check_dirs(2); }, {press(m(2853))}, &fault)) << fault;
        char told[400];
        // The catalogue text serves as the format and takes the configuration directory as its
        // argument.
        snprintf(told, sizeof told, m(status == 1 ? 4348 : 4345).c_str(), sys_config_dir);
        ASSERT_EQ(cfg_seen().size(), 1u) << status;
        std::string seen = cfg_seen()[0];
        // The dialog's text is spread over rows joined by " | ", and the break may fall anywhere
        // in a long path. Blanks and bars are therefore dropped here, and blanks from the wanted
        // text below, before the search.
        seen.erase(std::remove_if(seen.begin(), seen.end(), [](char c) { return c == ' ' || c == '|'; }),
                   seen.end());
        std::string want = told;
        want.erase(std::remove(want.begin(), want.end(), ' '), want.end());
        EXPECT_NE(seen.find(want), std::string::npos) << cfg_seen()[0];
        // The status is cleared once it has been told, so the loop has to set it again for its
        // second round.
        EXPECT_EQ(sys_config_status, 0);
    }

    // A directory that cannot be made goes to the second dialog.
    snprintf(sys_macro_dir, SYS_DIR_SIZE, "%sno\\such\\", scratch.c_str());
    // The parent "no" is missing as well as "such", so the directory asked for cannot be made and
    // a second dialog reports it.
    EXPECT_TRUE(cfg_run_answered([] { sys_check_dirs(2); }, {press(m(4343)), press(m(2853))}, &fault)) << fault;
    ASSERT_EQ(cfg_seen().size(), 2u);
    EXPECT_NE(cfg_seen()[1].find(m(4350)), std::string::npos) << cfg_seen()[1];
    // Cancel creates nothing.
    snprintf(sys_macro_dir, SYS_DIR_SIZE, "%smacros\\", scratch.c_str());
    EXPECT_TRUE(cfg_run_answered([] { sys_check_dirs(2); }, {press(m(2837))}, &fault)) << fault;
    EXPECT_EQ(GetFileAttributesA((scratch + "macros").c_str()), INVALID_FILE_ATTRIBUTES);
}

// ------------------------------------------------------------ windows.con, wfontdef.con

TEST_F(Files, WindowLayoutWritesWhatReadsBack)
{
    // The starting values differ from those entered below, and some lie outside the permitted
    // ranges, which shows how the dialog treats bad values in memory as well as bad input.
    win_mode = -1;
    win_margin_x = -5;
    win_margin_y = -1;
    dlg_offset_x = 3000;
    dlg_offset_y = 10;
    dlg_place_mode = 1;
    win_close_protocol = 0;
    icon_windows_restore = 1;
    win_pos_x = 700, win_pos_y = 20, win_keep_position = 1, pal_base_pixel_mode = 1, win_palette_mode = 2;
    std::string fault;
    // A refused value shows a box and leaves the dialog open for another try. For the offset the
    // limit is tested from both sides: -2601 is refused, then -2600 and 2600 are accepted. The
    // last box is the report of the save.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_windows_layout,
                                 {enter(m(3898), "-3"), box_ok(), press(m(5323), 0), press(m(3920), 1),
                                  press(m(5152)), press(m(3911)),
                                  with_fields(m(2853), {{m(3898), "25"}, {m(3899), "35"}, {m(3906), "-2601"}}),
                                  box_ok(), with_fields(m(2853), {{m(3906), "-2600"}, {m(3907), "2600"}}),
                                  box_ok()},
                                 &fault))
        << fault;
    ASSERT_GE(cfg_seen().size(), 1u);
    // Values in memory that are out of range are replaced in the fields: margins -5 and -1 appear
    // as 40 and 30, and offset 3000 as 0. The valid offset 10 is shown unchanged.
    EXPECT_NE(cfg_seen()[0].find(m(3898) + "=40 | " + m(3899) + "=30"), std::string::npos) << cfg_seen()[0];
    EXPECT_NE(cfg_seen()[0].find(m(3906) + "=0 | " + m(3907) + "=10"), std::string::npos) << cfg_seen()[0];
    EXPECT_TRUE(cfg_saw(MSG(3931)));
    EXPECT_TRUE(cfg_saw(MSG(3935)));
    EXPECT_TRUE(cfg_saw(MSG(3926)));
    // This setting takes effect at once, whereas the margin checked next keeps its old value until
    // the file is read.
    EXPECT_EQ(icon_windows_restore, 0);
    EXPECT_EQ(win_margin_x, -5) << "the layout applies at the next start";

    std::string expect = line(3937) + "\r\n" + line(3938) + line(3939) + line(3940) + "-2\r\n" + line(3941) +
                         "25\r\n" + line(3942) + "35\r\n" + line(3943) + "0\r\n" + line(3944) + "20\r\n" +
                         line(3945) + "1\r\n" + line(3946) + "1\r\n" + line(3947) + "2\r\n" + line(3948) +
                         line(3949) + "2\r\n" + line(3950) + "-2600\r\n" + line(3951) + "2600\r\n" + line(3952) +
                         "1\r\n" + line(5324) + "0\r\n\r\n";
    EXPECT_EQ(ui_file_text(con_user_path("windows.con")), expect);
    // Memory already holds the 2 that the file has, so it is overwritten first; otherwise the
    // check after reading would pass without the reader doing anything.
    win_palette_mode = 0;
    con_read_windows();
    EXPECT_EQ(win_mode, -2);
    EXPECT_EQ(win_margin_x, 25);
    EXPECT_EQ(win_margin_y, 35);
    EXPECT_EQ(dlg_offset_x, -2600);
    EXPECT_EQ(dlg_offset_y, 2600);
    EXPECT_EQ(dlg_place_mode, 2);
    EXPECT_EQ(win_close_protocol, 1);
    EXPECT_EQ(icon_windows_restore, 0);
    EXPECT_EQ(win_palette_mode, 2);

    // A file that cannot be created: message 43, no 3926, memory as it was.
    icon_windows_restore = 1;
    DeleteFileA(con_user_path("windows.con"));
    CreateDirectoryA(con_user_path("windows.con"), nullptr);
    // The answer would set icon_windows_restore to 0. Since the write fails, the 1 set above has
    // to survive.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_windows_layout, {press(m(5323), 0), press(m(2853)), box_ok()}, &fault))
        << fault;
    // TearDown clears just paths.con, so this directory has to go here, or later writes of
    // windows.con would fail too.
    RemoveDirectoryA(con_user_path("windows.con"));
    EXPECT_TRUE(cfg_saw(MSG(43)));
    EXPECT_FALSE(cfg_saw(MSG(3926)));
    EXPECT_EQ(icon_windows_restore, 1);
}

TEST_F(Files, ScreenFontsAreCheckedWrittenAndReadBack)
{
    // The two spare values have no answer in the dialog below. They are set to 3 and 0 to show
    // that they pass through memory into the file unchanged.
    font_large_height = 18, font_large_width = 9, font_large_weight = 1, font_large_spare = 3;
    font_small_height = 15, font_small_width = 8, font_small_weight = 0, font_small_spare = 0;
    std::string fault;
    // The range is tested at its edges: 3 and 41 are refused, 4 and 40 accepted. "#2" picks the
    // second control with the same label, which here belongs to the small font.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_screen_fonts,
                                 {enter(m(5283), "3"), box_ok(), enter(m(5283), "41"), box_ok(),
                                  enter(m(5283), "4"), press(m(5289)), press(m(5288) + "#2"),
                                  with_fields(m(2853), {{m(5284), "40"}, {m(5283) + "#2", "40"}, {m(5284) + "#2", "4"}})},
                                 &fault))
        << fault;
    int refused = 0;
    // Counts the texts that hold the refusal message, each true comparison adding 1. An exact 2
    // also shows that neither 4 nor 40 was refused.
    for (const std::string& s : cfg_seen()) refused += s.find(m(5290)) != std::string::npos;
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(font_large_height, 4);
    EXPECT_EQ(font_large_width, 40);
    EXPECT_EQ(font_large_weight, 2);
    EXPECT_EQ(font_small_height, 40);
    EXPECT_EQ(font_small_width, 4);
    EXPECT_EQ(font_small_weight, 1);
    std::string expect = line(5291) + "\r\n" + line(5292) + "4\r\n" + line(5293) + "40\r\n" + line(5294) +
                         "2\r\n" + line(5303) + "3\r\n\r\n" + line(5304) + "\r\n" + line(5292) + "40\r\n" +
                         line(5293) + "4\r\n" + line(5294) + "1\r\n" + line(5303) + "0\r\n\r\n\r\n";
    EXPECT_EQ(ui_file_text(con_user_path("wfontdef.con")), expect);
    // One value of each font is spoilt, so that finding 4 in both afterwards proves that they were
    // read from the file.
    font_large_height = font_small_width = 18;
    con_load_startup_files();
    EXPECT_EQ(font_large_height, 4);
    EXPECT_EQ(font_large_spare, 3);
    EXPECT_EQ(font_small_width, 4);

    // Back stores nothing; the screen font of before comes back.
    EXPECT_TRUE(cfg_run_answered(cfgdlg_screen_fonts, {with_fields(m(2839), {{m(5283), "20"}})}, &fault)) << fault;
    EXPECT_EQ(font_large_height, 4);
    font_large_height = 18, font_large_width = 9, font_large_weight = 1;
    font_small_height = 15, font_small_width = 8, font_small_weight = 0;
    // The order is height, width, weight and spare, first for the large font, then for the small
    // one. The temporary vector lives until the end of the full expression, so its data is valid
    // throughout the call.
    cfgdlg_write_wfontdef(std::vector<int>{18, 9, 1, 0, 15, 8, 0, 0}.data());
    win_ui_rebuild(3);
}

// ------------------------------------------------------------ the prompt line

void post_keys(const std::vector<int>& keys);

// Posts the keys once the prompt line shows the text (the dialog before
// it has closed).
void post_keys_at(const std::string& prompt, const std::vector<int>& keys)
{
    // The wait needs its own thread, because the test's thread is busy running the dialog. Keys
    // posted earlier could be taken by the message box instead of the prompt. The thread is
    // detached and may outlive this call, so it captures copies, not references.
    std::thread([prompt, keys] {
        while (std::string(prompt_lines[0]).find(prompt) == std::string::npos) Sleep(1);
        post_keys(keys);
    }).detach();
}

void post_keys(const std::vector<int>& keys)
{
    // Codes below 256 are sent as characters, higher ones as a virtual key with 256 added. The
    // messages are posted, not sent, so they wait in the queue in this order and a test can post
    // them before calling the function that reads them.
    for (int k : keys) {
        if (k < 256) PostMessageA(prompt_window->hwnd, WM_CHAR, (WPARAM)k, 1);
        else PostMessageA(prompt_window->hwnd, WM_KEYDOWN, (WPARAM)(k - 256), 1);
        // The release after a character names the key 'A' whatever the character was; the
        // character itself travels in WM_CHAR.
        PostMessageA(prompt_window->hwnd, WM_KEYUP, (WPARAM)(k < 256 ? 'A' : k - 256), 1);
    }
}

TEST_F(Files, KeyLearningWritesTheSlotsAndTheyApplyAtOnce)
{
    // Abort 'q', skip 's', back 'b'.  The back key at slot 2 asks slot 1
    // again, at slot 7 slot 7 again (the Alt slots are not asked); the skip
    // key for "F11" (slot 18) leaves it without a key.
    std::vector<int> keys = {'q', 's', 'b', 'A', 'b', 'A', 'B', 'C', 'D', 'b', 'E'};
    // -1 means a slot without a key. Entries 4 and 5, which are not asked, and entry 17, which is
    // skipped, keep it.
    std::vector<int32_t> expect(58, -1);
    expect[0] = 'A', expect[1] = 'B', expect[2] = 'C', expect[3] = 'D', expect[6] = 'E';
    // Leaves out q, s and b, which have a meaning as commands during the learning, and the
    // capitals already used above. The loop takes 49 of its 52 characters: 51 slots less entries
    // 17 and 34.
    const char* pool = "FGHIJKLMNOPRTUVWXYZ0123456789acdefghijklmnoprtuvwxyz";
    for (int i = 7; i < 58; i++) {
        // Entry 34 gets no key of its own in the sequence: it takes the abort key chosen at the
        // start. Pushing a key for it would shift all later slots by one.
        if (i == 34) expect[i] = 'q';
        else if (i == 17) keys.push_back('s');
        else keys.push_back(expect[i] = *pool++);
    }
    post_keys_at(m(1923), keys);
    std::string fault;
    DeleteFileA("kbdcodes.con");
    EXPECT_TRUE(cfg_run_answered(cfgdlg_learn_keys, {box_ok()}, &fault)) << fault;
    EXPECT_EQ(std::vector<int32_t>(inp_keysym_table, inp_keysym_table + 58), expect);
    std::string file = line(3229) + "\r\n";
    // Each slot is a comment line with its name followed by the code as a decimal number, so 'A'
    // is written as 65 and a slot without a key as -1.
    for (int i = 0; i < 58; i++) file += std::string("# ") + cfgdlg_key_names[i] + "\r\n" + std::to_string(expect[i]) + "\r\n";
    EXPECT_EQ(ui_file_text(con_user_path("kbdcodes.con")), file + "\r\n");
    EXPECT_STREQ(cfgdlg_key_names[17], "F11");
    for (int32_t& k : inp_keysym_table) k = 0;
    con_read_kbdcodes();
    EXPECT_EQ(std::vector<int32_t>(inp_keysym_table, inp_keysym_table + 58), expect);

    // The abort key breaks off: nothing written, the table as it was.
    post_keys_at(m(1923), {'q', 's', 'b', 'x', 'q'});
    std::string kept = ui_file_text(con_user_path("kbdcodes.con"));
    EXPECT_TRUE(cfg_run_answered(cfgdlg_learn_keys, {box_ok()}, &fault)) << fault;
    EXPECT_EQ(ui_file_text(con_user_path("kbdcodes.con")), kept);
    EXPECT_EQ(inp_keysym_table[0], 'A');
    // The table is read again with the file gone, so the keys learned here do not stay behind for
    // later tests.
    DeleteFileA(con_user_path("kbdcodes.con"));
    con_read_kbdcodes();
}

TEST_F(Files, KeyCodesEndAtTheFirstKeyAgain)
{
    post_keys({'a', 'b', 'a'});
    EXPECT_EQ(cfgdlg_show_key_codes(), 0);
    char shown[80];
    snprintf(shown, sizeof shown, m(5281).c_str(), 'b');
    // The prompt still shows the code of 'b': the repeated 'a' ends the loop without replacing the
    // text.
    EXPECT_NE(std::string(prompt_lines[0]).find(shown), std::string::npos) << prompt_lines[0];
    post_keys({'a', 'a', 'a'});
    EXPECT_EQ(cfgdlg_show_key_codes(), 0);
    snprintf(shown, sizeof shown, m(5281).c_str(), 'a');
    EXPECT_NE(std::string(prompt_lines[0]).find(shown), std::string::npos) << prompt_lines[0];
}

TEST_F(Files, MouseButtonsOfACountOfTwo)
{
    // Writes a system file from the current settings first, so there is one for the command to
    // work on and for con_read_system to read back.
    ASSERT_EQ(con_write_system(), 0);
    // The count 5 is not accepted and the question comes again; 2 is then taken. The button
    // messages that follow go to the drawing area, not to the prompt window, and are queued before
    // the call because the call itself waits for them.
    post_keys({'5', 13, 13, '2', 13, 13});
    PostMessageA(drawing_area_window->hwnd, WM_RBUTTONDOWN, MK_RBUTTON, 0);
    PostMessageA(drawing_area_window->hwnd, WM_RBUTTONUP, 0, 0);
    PostMessageA(drawing_area_window->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    PostMessageA(drawing_area_window->hwnd, WM_LBUTTONUP, 0, 0);
    sys_go_on = 1;
    cfgdlg_mouse_buttons();
    // The order of pressing decides the slots: the right button came first and gives 3 in entry 0,
    // the left one gives 1 in entry 1. With a count of two, entry 2 is 0.
    EXPECT_EQ(evt_button_table[0], 3);
    EXPECT_EQ(evt_button_table[1], 1);
    EXPECT_EQ(evt_button_table[2], 0);
    EXPECT_EQ(mouse_button_codes[2], 0);
    // 9 is a value the test does not otherwise use, so the 3 found after reading must come from
    // the file.
    mouse_button_codes[0] = 9;
    con_read_system();
    EXPECT_EQ(mouse_button_codes[0], 3);
    EXPECT_EQ(mouse_button_codes[1], 1);
    EXPECT_EQ(mouse_button_codes[2], 0);
    // Puts back the plain assignment 1, 2, 3, since the table is global and would otherwise leave
    // later tests with swapped buttons.
    for (int k = 0; k < 3; k++) evt_button_table[k] = (uint8_t)(k + 1);
}

}   // namespace
