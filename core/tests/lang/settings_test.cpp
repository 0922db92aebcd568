// The start-up defaults and files: system.con, dwformat.con, the code pages
// and the small files, windows.con, kbdcodes.con and patch.con.
#include "core/dwformat.h"
#include "core/layout_files.h"
#include "core/sys_defaults.h"
#include "core/fio_writer.h"
#include "core/sys_settings.h"
#include "core/util_text.h"
#include "lang_fixture.h"

#include <cstring>
#include <vector>

namespace {

// The shipped default of a configuration file, as the installation holds it.
static std::string shipped(const char* name) { return read_file(source_file(std::string("data/lib/cfg/") + name)); }

// The value lines of the shipped system.con with line k (1-based) replaced.
static std::string system_with(int k, const char* line, int keep = 34)
{
    // Remarks and empty lines are dropped before counting, so k and keep refer to value lines
    // only. With k = 0 nothing is replaced, as n is at least 1 when compared: system_with(0, "",
    // 12) is simply the first 12 value lines.
    std::string out;
    std::string text = shipped("system.con");
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        // Every line of the shipped file has to end with CR LF, the last one too, since the step
        // to the next line counts on finding one.
        size_t end = text.find("\r\n", pos);
        std::string l = text.substr(pos, end - pos);
        pos = end + 2;
        if (l.empty() || l[0] == '#') continue;
        if (++n > keep) break;
        out += (n == k ? std::string(line) : l) + "\r\n";
    }
    return out;
}

using SystemConTest = LangTest;

TEST_F(SystemConTest, ShippedFileGivesThreeMouseButtonsAndNoStartActions)
{
    write_file("lib/cfg/system.con", shipped("system.con"));
    // SetUp does not touch these flags, so they are cleared here. They must still be 0 after the
    // read: the file exists, and its version 6203 does not raise the two bits that 6100 raises
    // further down.
    sys_flags = 0;
    con_read_system();
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(mouse_button_codes[0], 1);
    EXPECT_EQ(mouse_button_codes[1], 2);
    EXPECT_EQ(mouse_button_codes[2], 3);
    EXPECT_EQ(sys_conf_version, 6203);
    EXPECT_EQ(sys_flags, 0);
    EXPECT_EQ(cursor_size, 4);
    EXPECT_DOUBLE_EQ(view_aspect, 1.57);
    EXPECT_EQ(evt_hint_mode, 2);
}

TEST_F(SystemConTest, FirstLineIsCheckedFieldByField)
{
    // A cursor size of 8 is out of range and gives 4, while the other fields of the same line are
    // kept. The inverse follows the new aspect: 1 / 2.0 = 0.5.
    write_file("conf/system.con", system_with(1, "8;1;2.0"));
    con_read_system();
    EXPECT_EQ(cursor_size, 4);
    EXPECT_EQ(cursor_style, 1);
    EXPECT_DOUBLE_EQ(view_aspect, 2.0);
    EXPECT_DOUBLE_EQ(view_aspect_inv, 0.5);
    write_file("conf/system.con", system_with(1, "4;;2.0"));
    con_read_system();
    EXPECT_EQ(cursor_style, 0);   // the empty field repeats 4, outside 0..2
}

// A real that is not a number or not finite is outside every range: the
// line's own value for outside is taken.
TEST_F(SystemConTest, ARealThatIsNotFiniteIsOutsideTheRange)
{
    // 1e999 is written like a number but overflows a double to infinity. The value taken for
    // outside is 1.38 and not the built-in 1.57, so a refused field can be told from a file that
    // was given up.
    for (const char* real : {"nan", "-nan", "inf", "-inf", "1e999"}) {
        write_file("conf/system.con", system_with(1, (std::string("4;1;") + real).c_str()));
        con_read_system();
        EXPECT_DOUBLE_EQ(view_aspect, 1.38) << real;
    }
}

TEST_F(SystemConTest, ElevenValueLinesGiveTheErrorLineAndBuiltIns)
{
    write_file("conf/system.con", system_with(1, "2;1;3.0", 11));
    con_read_system();
    EXPECT_NE(log_text().find("file system.con : error on line"), std::string::npos) << log_text();
    EXPECT_EQ(cursor_size, 4);
    EXPECT_EQ(cursor_style, 2);
    EXPECT_DOUBLE_EQ(view_aspect, 1.57);
    EXPECT_EQ(mouse_button_codes[0], 0);
}

TEST_F(SystemConTest, TolerantLinesAndVersion)
{
    // Both are cleared so that the 7 and the two flag bits found afterwards must come from this
    // read.
    sys_flags = 0;
    link_options = 0;
    write_file("conf/system.con", system_with(0, "", 12));
    con_read_system();
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(input_delay1, 500);
    EXPECT_EQ(link_options, 7) << "a file without the link options line";
    EXPECT_EQ(sys_conf_version, 0);
    EXPECT_EQ(sys_flags & 3, 3);

    struct Case {
        int line;
        const char* text;
        int* value;
        int expected;
    } cases[] = {
        {14, "48;0;0.66;3;0", &mesh_circle_segs, 32}, {14, "64;0;0.66;3;0", &mesh_circle_segs, 64},
        {15, "70;0;1;0;1", &cat_view_rows, -1},       {15, "70;0;1;40;1", &cat_view_rows, 40},
        {30, "-5", &link_options, 0},                 {30, "40", &link_options, 7},
        {30, "31", &link_options, 31},                {28, "999", &sys_conf_version, 0},
        {28, "6100", &sys_conf_version, 6100},        {13, "100;200;300", &input_delay2, 500},
    };
    for (const Case& c : cases) {
        write_file("conf/system.con", system_with(c.line, c.text));
        con_read_system();
        EXPECT_EQ(*c.value, c.expected) << c.line << " " << c.text;
    }
    // The reads in the loop have left bits behind. Version 6100, lower than the shipped 6203, sets
    // bits 1 and 2, together 3; bit 4 stays clear because it belongs to a missing file.
    sys_flags = 0;
    write_file("conf/system.con", system_with(28, "6100"));
    con_read_system();
    EXPECT_EQ(sys_flags, 3);
}

TEST_F(SystemConTest, MissingFileSetsTheInformationBit)
{
    // The result must be exactly 4: without a file, the two bits raised by a low or absent version
    // number stay clear.
    sys_flags = 0;
    con_read_system();
    EXPECT_EQ(sys_flags, 4);
    EXPECT_EQ(cursor_size, 4);
    EXPECT_EQ(display_options & 0x38, 0x38);
    // Line 11's built-in values: both drawing options clear.
    EXPECT_EQ(draw_options & (1 | 2 | 8), 0);
    EXPECT_EQ(display_options & 0x40, 0) << "batching off";
}

TEST_F(SystemConTest, WriterRoundTripsThroughTheReader)
{
    write_file("lib/cfg/system.con", shipped("system.con"));
    con_read_system();
    cursor_size = 6;
    cursor_style = 1;
    view_aspect = 1.25;
    plot_centred_mode = 3;
    prn_laser_option = 2;
    // Two codes share one number, the first in the high byte: 12 * 256 + 34 = 3106. The mode below
    // likewise carries the bit 0x8000 beside its number 77.
    prn_matrix_codes = (12 << 8) | 34;
    prn_matrix_mode = 0x8000 | 77;
    draw_options = 1 | 8;
    display_options = 0x38 | 0x41;
    mouse_button_codes[2] = 9;
    v3d_rot_steps[1] = 12.5;
    sel_window_modes[3] = 4;
    input_slider2 = 12345;
    // The block is copied before writing and zeroed before reading, so the bytes compared at the
    // end come from the read. A setting added to this block but not to the file fails here, unless
    // the reader happens to fill in the same value.
    std::vector<uint8_t> block(sys_settings, sys_settings + SYS_SETTINGS_SIZE);
    ASSERT_EQ(con_write_system(), 0);
    cursor_size = 1;
    memset(sys_settings, 0, sizeof sys_settings);
    con_read_system();
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(cursor_size, 6);
    EXPECT_DOUBLE_EQ(view_aspect, 1.25);
    EXPECT_EQ(prn_matrix_codes, (12 << 8) | 34);
    EXPECT_EQ(prn_matrix_mode, 0x8000 | 77);
    EXPECT_DOUBLE_EQ(v3d_rot_steps[1], 12.5);
    EXPECT_EQ(sel_window_modes[3], 4);
    EXPECT_EQ(input_slider2, 12345);
    EXPECT_EQ(sys_conf_version, sys_version_number);
    EXPECT_EQ(std::vector<uint8_t>(sys_settings, sys_settings + SYS_SETTINGS_SIZE), block);
}

TEST_F(SystemConTest, AFailedWriteIsReportedAndKeepsTheValues)
{
    // The directory does not exist, so no file can be made in it. TearDown empties the path and
    // SetUp fills it again, so the test need not put it back.
    snprintf(sys_config_dir, sizeof sys_config_dir, "no\\such\\dir\\");
    cursor_size = 5;
    EXPECT_EQ(con_write_system(), -1);
    EXPECT_EQ(cursor_size, 5);
}

// A settings file whose write fails part way keeps what it held: the new
// text goes to a temporary that is dropped, and the failure is told.
TEST_F(SystemConTest, AWriteThatFailsPartWayLeavesTheOldFileAndIsTold)
{
    write_file("lib/cfg/system.con", shipped("system.con"));
    con_read_system();
    struct Case {
        const char* name;
        int (*write)();
    } cases[] = {{"system.con", con_write_system}, {"dwformat.con", con_write_dwformat}};
    // Static, because the lambda set as hook captures nothing; it is cleared for each file so that
    // exactly one path is expected per failure.
    static std::vector<std::string> told;
    con_write_failed_hook = [](const char* path) { told.push_back(path); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const std::string path = std::string("conf/") + c.name;
        write_file(path, "# the user's own file\r\n1\r\n");
        // The switch is global. It is cleared straight after the call, or the whole write at the
        // end of the loop would fail too.
        fio_test_fail_write = 1;
        EXPECT_EQ(c.write(), -1);
        fio_test_fail_write = 0;
        EXPECT_EQ(read_file(path), "# the user's own file\r\n1\r\n");
        EXPECT_EQ(told, std::vector<std::string>{con_user_path(c.name)});
        // Temporaries are recognised by the leading ~ of their names; one left in conf/ after the
        // failure is counted here.
        int left = 0;
        for (const auto& e : fs::directory_iterator("conf"))
            left += e.path().filename().string()[0] == '~';
        EXPECT_EQ(left, 0) << "no temporary stays";
        // Written whole, the file is replaced.
        EXPECT_EQ(c.write(), 0);
        EXPECT_NE(read_file(path), "# the user's own file\r\n1\r\n");
    }
    con_write_failed_hook = nullptr;
}

using CodePageTest = LangTest;

TEST_F(CodePageTest, BuiltInPairsWithoutTextcode)
{
    // The two directions are separate tables and need not mirror each other: 248 is read as 169,
    // yet 169 is written as 169. The display table gives a blank (32) for 200 and plain letters
    // for 128, 171 and 248.
    con_read_textcode();
    EXPECT_EQ(cp_output_table[128], 200);
    EXPECT_EQ(cp_input_table[248], 169);
    EXPECT_EQ(cp_input_table[164], 237);
    EXPECT_EQ(cp_output_table[169], 169);
    EXPECT_EQ(cp_display_table[200], 32);
    EXPECT_EQ(cp_display_table[65], 65);
    EXPECT_EQ(cp_display_table[128], 'C');
    EXPECT_EQ(cp_display_table[171], 'R');
    EXPECT_EQ(cp_display_table[248], 'd');
    EXPECT_EQ(cp_output_active, 1);
}

TEST_F(CodePageTest, TextcodeLinesSetBothDirections)
{
    write_file("lib/textcode.con", crlf({"# pairs", "130;0", "0;65", "200;65"}));
    con_read_textcode();
    EXPECT_EQ(cp_output_table[130], 130);
    EXPECT_EQ(cp_output_table[200], 65);
    EXPECT_EQ(cp_input_table[65], 200);
    EXPECT_EQ(cp_output_table[128], 128);   // the file replaces the built-in pairs
    con_read_textcode();
    remove("lib/textcode.con");
}

using DwformatTest = LangTest;

TEST_F(DwformatTest, ShortFormatListKeepsTheBuiltInThird)
{
    // The count says 3, but only two format lines follow. The 7 stands where the third should be
    // and is no format, so the built-in A2 keeps its slot; it is not taken as the border either,
    // which stays 5. X2 counts as a format, with 430 and 307 in place of 0 and -1.
    write_file("conf/dwformat.con", crlf({"1", "3", "X1;100;200", "X2;0;-1", "7"}));
    con_read_dwformat();
    EXPECT_EQ(sheet_list_choice, 1);
    EXPECT_EQ(sheet_formats_metric.count, 3);
    EXPECT_STREQ(sheet_formats_metric.formats[0].name, "X1");
    EXPECT_DOUBLE_EQ(sheet_formats_metric.formats[1].width, 430);
    EXPECT_DOUBLE_EQ(sheet_formats_metric.formats[1].height, 307);
    EXPECT_STREQ(sheet_formats_metric.formats[2].name, "A2");
    EXPECT_DOUBLE_EQ(sheet_formats_metric.formats[2].width, 594);
    EXPECT_DOUBLE_EQ(sheet_formats_metric.formats[2].height, 420);
    EXPECT_DOUBLE_EQ(sheet_border_metric, 5);

    // A count of 32 is refused and the X1 line with it. The first name is A4 again although the
    // read before left X1 there, so each read starts from the built-in list.
    write_file("conf/dwformat.con", crlf({"0", "32", "X1;100;200"}));
    con_read_dwformat();
    EXPECT_EQ(sheet_formats_metric.count, 5);
    EXPECT_STREQ(sheet_formats_metric.formats[0].name, "A4");
}

// A count past the format lines that follow counts the formats read and
// the built-in ones that stay in the slots not reached: never a nameless
// format of no size.
TEST_F(DwformatTest, ACountPastTheLinesCountsNoEmptyFormat)
{
    const struct {
        std::vector<std::string> lines;
        int count;
    } cases[] = {
        {{"0", "9"}, 5},
        {{"0", "8", "X1;100;200"}, 5},
        {{"0", "7", "X1;1;1", "X2;2;2", "X3;3;3", "X4;4;4", "X5;5;5", "X6;6;6"}, 6},
        {{"0", "2", "X1;1;1"}, 2},
    };
    // In these cases the count is the smaller of the number declared and the larger of lines read
    // and five built-in formats: 8 with one line gives 5, 7 with six lines gives 6, and 2 with one
    // line gives 2.
    for (const auto& c : cases) {
        write_file("conf/dwformat.con", crlf(c.lines));
        con_read_dwformat();
        EXPECT_EQ(sheet_formats_metric.count, c.count) << c.lines[1];
        for (int k = 0; k < sheet_formats_metric.count; k++) {
            const SheetFormat& f = sheet_formats_metric.formats[k];
            EXPECT_TRUE(f.name[0] && f.width > 0 && f.height > 0) << c.lines[1] << " " << k;
        }
    }
}

// A width, height or border that is not a number or not finite takes the
// value for outside its range, and the file written of it reads alike.
TEST_F(DwformatTest, AValueThatIsNotFiniteIsOutsideTheRange)
{
    for (const char* real : {"nan", "inf", "-inf"}) {
        std::string bad = std::string("A4;") + real + ";" + real;
        // The lines are the list choice, then count, formats and border for the metric list and
        // the same for the inch list. The height 9 in the inch format is valid and must survive
        // beside the refused width, which becomes 17.
        write_file("conf/dwformat.con",
                   crlf(std::vector<std::string>{"0", "1", bad, real, "1", std::string("A;") + real + ";9", real}));
        con_read_dwformat();
        ASSERT_EQ(sheet_formats_metric.count, 1) << real;
        EXPECT_DOUBLE_EQ(sheet_formats_metric.formats[0].width, 430) << real;
        EXPECT_DOUBLE_EQ(sheet_formats_metric.formats[0].height, 307) << real;
        EXPECT_DOUBLE_EQ(sheet_border_metric, 5) << real;
        ASSERT_EQ(sheet_formats_inch.count, 1) << real;
        EXPECT_DOUBLE_EQ(sheet_formats_inch.formats[0].width, 17) << real;
        EXPECT_DOUBLE_EQ(sheet_formats_inch.formats[0].height, 9) << real;
        EXPECT_DOUBLE_EQ(sheet_border_inch, 0.2) << real;
    }
}

TEST_F(DwformatTest, WriterRoundTripsThroughTheReader)
{
    con_read_dwformat();
    // The built-in inch list ends with its fifth format, so this adds a sixth in slot 5 and raises
    // the count to match.
    sheet_formats_inch.count = 6;
    sheet_formats_inch.formats[5] = SheetFormat{"F", 28, 40};
    snprintf(dim_prefix_texts[1], sizeof dim_prefix_texts[1], "R");
    dim_prefix_flags[1] = 2;
    dim_settings_saved.reals[2][3] = 4.5;
    sheet_title_block_saved.reals_b[4] = 0.25;
    weld_type3_option = 3;
    ASSERT_EQ(con_write_dwformat(), 0);
    // Overwritten so that the 3 expected below can come only from the file. The value stands at
    // the file's end, so it also shows that the lines before it were read in step.
    weld_type3_option = 0;
    con_read_dwformat();
    EXPECT_EQ(sheet_formats_inch.count, 6);
    EXPECT_STREQ(sheet_formats_inch.formats[5].name, "F");
    EXPECT_DOUBLE_EQ(sheet_formats_inch.formats[5].height, 40);
    EXPECT_STREQ(dim_prefix_texts[1], "R");
    EXPECT_EQ(dim_prefix_flags[1], 2);
    EXPECT_DOUBLE_EQ(dim_settings_saved.reals[2][3], 4.5);
    EXPECT_DOUBLE_EQ(sheet_title_block_saved.reals_b[4], 0.25);
    EXPECT_EQ(weld_type3_option, 3);
}

TEST_F(DwformatTest, ShippedFileHoldsTheBuiltInValues)
{
    write_file("lib/cfg/dwformat.con", shipped("dwformat.con"));
    // A 9 is put in first, since a 0 left from earlier would look the same as the 0 read from the
    // file.
    weld_type3_option = 9;
    con_read_dwformat();
    EXPECT_EQ(weld_type3_option, 0);   // read to the last line
    EXPECT_STREQ(sheet_formats_inch.formats[4].name, "E");
    EXPECT_DOUBLE_EQ(sheet_title_block_saved.reals_a[2], 3.75);
}

using LayoutTest = LangTest;

TEST_F(LayoutTest, WindowsConMissingShortAndComplete)
{
    opt_nopalette = 0;
    con_read_windows();
    EXPECT_EQ(win_mode, 2);
    EXPECT_EQ(win_palette_mode, 2);
    EXPECT_EQ(win_margin_y, 40);

    // A value out of range and a missing file have different substitutes: the margin -5 gives 30
    // for y, where the missing file gave 40. Valid lines are kept, such as 10 for the position and
    // 6 for the dialog offset.
    write_file("conf/windows.con", crlf({"0", "-5", "-5", "10", "20", "1", "1", "1", "2", "5", "6", "1"}));
    con_read_windows();   // twelve lines: only line 13 missing
    EXPECT_EQ(win_mode, -1);
    EXPECT_EQ(win_margin_x, 40);
    EXPECT_EQ(win_margin_y, 30);
    EXPECT_EQ(win_pos_x, 10);
    EXPECT_EQ(win_palette_mode, 2);
    EXPECT_EQ(dlg_offset_y, 6);

    // With one line less the valid values go too: the margin 7 becomes 40 and the dialog offset 5
    // becomes 0.
    write_file("conf/windows.con", crlf({"-2", "7", "8", "10", "20", "1", "0", "1", "2", "5", "6"}));
    con_read_windows();   // eleven lines fall back
    EXPECT_EQ(win_mode, 1);
    EXPECT_EQ(win_margin_x, 40);
    EXPECT_EQ(win_palette_mode, 2);
    EXPECT_EQ(dlg_offset_x, 0);

    write_file("conf/windows.con", shipped("windows.con"));
    con_read_windows();
    EXPECT_EQ(win_mode, -1);
    EXPECT_EQ(win_margin_x, 40);
    EXPECT_EQ(win_margin_y, 30);
    EXPECT_EQ(win_palette_mode, 2);
}

TEST_F(LayoutTest, KeySymbolsAndPatchBits)
{
    std::string lines;
    // 57 lines are too few, so the built-in tables stay. The 9 checked in inp_keycode_table is
    // therefore a built-in value and not the 9 written to the file further down.
    for (int i = 0; i < 57; i++) lines += "1\r\n";
    write_file("lib/kbdcodes.con", lines);
    con_read_kbdcodes();
    EXPECT_EQ(inp_keysym_table[0], 65505);
    EXPECT_EQ(inp_keycode_table[57], 9);
    // With 59 lines the file is taken. Index 57 is the 58th line, the first one after the 57 ones,
    // and holds 7.
    write_file("lib/kbdcodes.con", lines + "7\r\n9\r\n");
    con_read_kbdcodes();
    EXPECT_EQ(inp_keysym_table[0], 1);
    EXPECT_EQ(inp_keysym_table[57], 7);
    write_file("lib/kbdcodes.con", shipped("kbdcodes.con"));
    con_read_kbdcodes();
    EXPECT_EQ(0, memcmp(inp_keysym_table, inp_keysym_builtin, sizeof inp_keysym_table));

    // The result is 8 alone, not the three numbers joined, which would be 14.
    write_file("lib/patch.con", crlf({"2", "8", "12"}));
    con_read_patch();
    EXPECT_EQ(sys_patch_flags, 8);
}

TEST_F(LayoutTest, FloatingPanelsRoundTripAndAreDeleted)
{
    icon_windows_restore = 1;
    // The values include a negative position and 4096, which is still accepted. Reading the list
    // back also deletes the file, so the panels are restored once.
    FloatingPanel panels[2] = {{10, -20, 3, 1}, {4096, 0, 7, 16384}};
    ASSERT_EQ(con_write_flicons_list(panels, 2), 0);
    FloatingPanel out[FLICONS_MAX];
    ASSERT_EQ(con_read_flicons_list(out), 2);
    EXPECT_EQ(out[0].y, -20);
    EXPECT_EQ(out[1].flags, 16384);
    EXPECT_FALSE(fs::exists("conf/flicons.con"));
    // 5000 is out of range, and one bad panel refuses the whole list: the valid first one is not
    // returned either. The file is deleted all the same.
    write_file("conf/flicons.con", crlf({"2", "1;1;1;1", "5000;1;1;1"}));
    EXPECT_EQ(con_read_flicons_list(out), 0);
    EXPECT_FALSE(fs::exists("conf/flicons.con"));
    // With restoring off, the writer stores a count of 0 in spite of the two panels passed, and
    // the reader returns 0 and leaves the file in place.
    icon_windows_restore = 0;
    ASSERT_EQ(con_write_flicons_list(panels, 2), 0);
    EXPECT_NE(read_file("conf/flicons.con").find("\r\n0\r\n"), std::string::npos);
    EXPECT_EQ(con_read_flicons_list(out), 0);
    EXPECT_TRUE(fs::exists("conf/flicons.con"));
}

using DefaultsTest = LangTest;

TEST_F(DefaultsTest, StartupFilesFillTheirTables)
{
    write_file("lib/cfg/system.con", shipped("system.con"));
    write_file("conf/vplt.con", crlf({"1;10", "2;200", "3;30", "4;40", "5;50", "6;60", "7;70"}));
    write_file("conf/cplt.con", crlf({"1;9", "2;2", "3;3", "4;4", "5;5", "6;6", "7;7", "8;8", "9;3"}));
    // Line k fills slot k of the width table. Pen 0 becomes 1 and the width 120 is held to 100,
    // while 0.005 is too small and becomes 0.
    write_file("conf/wpen.con", crlf({"0;120", "2;0.005", "3;12.5", "4;nan", "5;inf"}));
    // Aliases are read as pairs of lines, a name and its replacement, so the third line has no
    // partner and is not counted.
    write_file("conf/aliasatt.con", crlf({"one", "two", "three"}));
    // The count 3 limits the list although five names follow, so names[3] is empty. A name is cut
    // to 12 characters to fit its 13 bytes with the ending zero.
    write_file("conf/fonts.con", crlf({"3", "aaaaaaaaaaaaaaaaaaaa", "b", "c", "d", "e"}));
    sys_set_defaults();
    EXPECT_EQ(plot_pen_speeds[0], 0);   // seven lines: all speeds back to 0
    EXPECT_EQ(plot_colour_pens[0], 1);  // pen 9 gives 1
    EXPECT_EQ(plot_colour_pens[8], 3);
    EXPECT_EQ(plot_pen_widths[1].pen, 1);
    EXPECT_DOUBLE_EQ(plot_pen_widths[1].width, 100);
    EXPECT_DOUBLE_EQ(plot_pen_widths[2].width, 0);
    EXPECT_DOUBLE_EQ(plot_pen_widths[3].width, 12.5);
    EXPECT_EQ(plot_pen_widths[4].pen, 4);
    EXPECT_DOUBLE_EQ(plot_pen_widths[4].width, 0);   // not a number, and not finite: no width
    EXPECT_DOUBLE_EQ(plot_pen_widths[5].width, 0);
    EXPECT_EQ(part_attr_alias_count, 1);
    EXPECT_STREQ(part_attr_aliases[0].replacement, "two");
    EXPECT_EQ(evt_button_table[2], 3);
    EXPECT_EQ(cp_output_table[128], 200);
    EXPECT_EQ(sheet_formats_metric.count, 5);
    char names[8][13];
    con_read_font_list(names);
    EXPECT_STREQ(names[0], "aaaaaaaaaaaa");
    EXPECT_STREQ(names[2], "c");
    EXPECT_STREQ(names[3], "");
}

TEST_F(DefaultsTest, PrinterPenTablesKeepToThePenDialogsRanges)
{
    // Dots 0 to 128 and a value of 0 to 10, as the pen dialog takes them; a
    // pen of no dots has no value.
    write_file("lib/cfg/system.con", shipped("system.con"));
    // Numbers past a limit are held to it: -3 dots give 0, 500 give 128, and the value 11 gives
    // 10. An infinite value is not held to 10 but becomes 0, like nan. In the eighth line the
    // value 5 is in range and still becomes 0, because there are no dots.
    const char* lines[9] = {"1;4;0.5", "2;-3;1", "3;500;2", "4;8;-1", "5;8;11", "6;8;nan", "7;8;inf", "8;0;5",
                            "9;128;10"};
    std::string text = crlf({"# pens", ""});
    for (const char* l : lines) text += crlf({l});
    write_file("conf/lwprn.con", text);
    write_file("conf/llprn.con", text);
    sys_set_defaults();
    struct {
        int16_t dots;
        double value;
    } want[9] = {{4, 0.5}, {0, 0}, {128, 2}, {8, 0}, {8, 10}, {8, 0}, {8, 0}, {0, 0}, {128, 10}};
    // Both printers' files got the same text and must give the same table. In an entry, value
    // holds the dots and real the value.
    for (const PenValue* t : {prn_matrix_pen_table, prn_laser_pen_table})
        for (int k = 0; k < 9; k++) {
            EXPECT_EQ(t[k].value, want[k].dots) << lines[k];
            EXPECT_DOUBLE_EQ(t[k].real, want[k].value) << lines[k];
        }
}

TEST_F(DefaultsTest, ShadesMapPensToShadedColours)
{
    write_file("lib/cfg/system.con", system_with(14, "32;1;0.66;3;0"));
    // The first four lines list the shaded colours 1, 3, 5 and 7, and nine lines pen;colour
    // follow. Pen 2 asks for 4, which is not in the list, and gets 1; pen 3 keeps its 3.
    std::string shades = crlf({"1", "3", "5", "7"});
    for (int pen = 1; pen <= 9; pen++) shades += std::to_string(pen) + (pen == 2 ? ";4\r\n" : ";3\r\n");
    write_file("conf/shades.con", shades);
    con_load_startup_files();
    EXPECT_EQ(v3d_shades32, 1);
    EXPECT_EQ(pal_shade_map[2], 1);   // 4 is not a shaded colour
    EXPECT_EQ(pal_shade_map[3], 3);
}

}  // namespace
