// The message catalogue, the command and key tables and the menu files.
#include "core/con_menus.h"
#include "core/con_tables.h"
#include "core/dwformat.h"
#include "core/sys_defaults.h"
#include "core/sys_settings.h"
#include "core/util_text.h"
#include "lang_fixture.h"

#include <cstring>
#include <vector>

namespace {

using CatalogueTest = LangTest;

// An empty line is a message with an empty text and takes a number, but a line that starts with
// two hash signs takes none, so B#C is message 2 and not 3. A single hash sign is ordinary text,
// while a double one further on cuts off the rest of its line.
TEST_F(CatalogueTest, LinesBecomeMessagesByTheirRules)
{
    std::string hundred(100, 'x');
    // Seven pieces give five messages: the note has no number, and the last piece has no line end
    // and is not counted. The hundred x are cut to 78 characters.
    write_file("estr.en", "A\r\n\r\n##note\r\nB#C\r\nD##E\r\n" + hundred + "\r\nlast without end");
    ASSERT_EQ(msg_load_file("estr.en"), 0);
    EXPECT_EQ(msg_count, 5);
    EXPECT_STREQ(msg_text(0), "A");
    EXPECT_STREQ(msg_text(1), "");
    EXPECT_STREQ(msg_text(2), "B#C");
    EXPECT_STREQ(msg_text(3), "D");
    EXPECT_EQ(std::string(msg_text(4)), std::string(78, 'x'));
    // Numbers outside the catalogue give an empty text, never a stray pointer.
    EXPECT_STREQ(msg_text(5), "");
    EXPECT_STREQ(msg_text(-1), "");
    EXPECT_STREQ(msg_text(1 << 30), "");
}

TEST_F(CatalogueTest, TextsPassThroughTheInputCodePage)
{
    uint8_t saved = cp_input_table[200];
    // Byte \xc8 is 200, so this one entry must turn it into 128, the \x80 expected below. The
    // table is global and the fixture does not reset it, hence the saved value. It is put back
    // before the text is compared, which shows that the conversion is done at loading and not in
    // msg_text.
    cp_input_table[200] = 128;
    write_file("estr.en", "a\xc8z\r\n");
    ASSERT_EQ(msg_load_file("estr.en"), 0);
    cp_input_table[200] = saved;
    EXPECT_STREQ(msg_text(0), "a\x80z");
}

TEST_F(CatalogueTest, GeneratedCatalogueHoldsTheNumberedTexts)
{
    EXPECT_STREQ(msg_text(4104), "Error in command file %s on line %d");
    EXPECT_STREQ(msg_text(2853), "OK");
    EXPECT_STREQ(msg_text(3397), "# system.con: system settings of quorlin");
    EXPECT_STREQ(msg_text(0), "");   // a number without a text
}

// The star stands for the language ending. With sys_lang 2 the last argument decides between cz
// (1) and en (0); with sys_lang 1 even a 1 gives en. A name without a star comes back unchanged.
TEST_F(CatalogueTest, LanguageFileNames)
{
    char out[MSG_NAME_SIZE];
    sys_lang = 2;
    msg_lang_file(out, "menu3.*", 1);
    EXPECT_STREQ(out, "menu3.cz");
    msg_lang_file(out, "menu3.*", 0);
    EXPECT_STREQ(out, "menu3.en");
    msg_lang_file(out, "abc", 1);
    EXPECT_STREQ(out, "abc");
    sys_lang = 1;
    msg_lang_file(out, "estr.*", 1);
    EXPECT_STREQ(out, "estr.en");
}

TEST_F(CatalogueTest, MissingSecondLanguageStartsInEnglish)
{
    // No file for language 2 exists, so msg_load has to fall back on this one. Message 1 being
    // "second" shows that the fallback was really loaded and SetUp's catalogue replaced.
    write_file("lib\\estr.en", "first\r\nsecond\r\n");
    sys_lang = 2;
    msg_load();
    EXPECT_STREQ(msg_text(1), "second");
}

using CommandTableTest = LangTest;

// A line is name;number;kind;nested, two more fields, then level and escfirst. Remark lines take
// no place in the table, names are stored in small letters, and text behind the last number is
// ignored. The reader allocates the table and the caller releases it with free.
TEST_F(CommandTableTest, GoodLinesAreStoredInOrder)
{
    write_file("c.en", crlf({"# remark", "zoom;12;1;0;1;0;0;0 some remark", "Pan;5;2;1;2;1;7;3",
                             "def;;3;0;0;2;0;0"}));
    CommandRecord* t = nullptr;
    int32_t n = 0, bad = 0;
    ASSERT_EQ(con_read_command_file("c.en", &t, &n, &bad), CON_CMD_OK);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(t[0].name, "zoom");
    EXPECT_EQ(t[0].number, 12);
    EXPECT_STREQ(t[1].name, "pan");
    EXPECT_EQ(t[1].kind, 2);
    EXPECT_EQ(t[1].nested, 1);
    EXPECT_EQ(t[1].level, 7);
    EXPECT_EQ(t[1].escfirst, 3);
    EXPECT_EQ(t[2].number, 5);   // the empty field repeats the previous line's value
    EXPECT_EQ(t[2].kind, 3);
    free(t);
}

TEST_F(CommandTableTest, BadLinesStopWithTheirLineNumber)
{
    struct Case {
        const char* line;
    } cases[] = {
        {"abcdefghijk;1;1;0;1;0;0;0"},   // 11 characters
        {"a;1;0;0;1;0;0;0"},             // view kind 0
        {"a;1;4;0;1;0;0;0"},             // view kind 4
        {"a;1;1;0;3;0;0;0"},             // switch policy 3
        {"a;1;1;0;1;0;256;0"},           // level 256
        {"a;-2;1;0;1;0;0;0"},            // number below -1
        {"a;1;1;0;1;0;0"},               // a field missing
    };
    // Each faulty line stands third in its file, after a remark and a good line, so bad must be 3:
    // remarks count in the line number though not in the table. The good line before the fault is
    // not handed out either; t stays null and there is nothing to free.
    for (const Case& c : cases) {
        write_file("c.en", crlf({"# head", "ok;1;1;0;1;0;0;0", c.line, "later;1;1;0;1;0;0;0"}));
        CommandRecord* t = nullptr;
        int32_t n = 0, bad = 0;
        EXPECT_EQ(con_read_command_file("c.en", &t, &n, &bad), CON_CMD_BAD_LINE) << c.line;
        EXPECT_EQ(bad, 3) << c.line;
        EXPECT_EQ(t, nullptr);
    }
    write_file("c.en", crlf({"first;;1;0;1;0;0;0"}));   // nothing to repeat on the first line
    CommandRecord* t = nullptr;
    int32_t n = 0, bad = 0;
    EXPECT_EQ(con_read_command_file("c.en", &t, &n, &bad), CON_CMD_BAD_LINE);
    write_file("c.en", crlf({"# only remarks"}));
    EXPECT_EQ(con_read_command_file("c.en", &t, &n, &bad), CON_CMD_EMPTY);
    EXPECT_EQ(con_read_command_file("missing.en", &t, &n, &bad), CON_CMD_NO_FILE);
}

// A command's number equals its position in the shipped table, counted from 0. A command put into
// the middle of lang/commands.en moves all later ones, so the count and the fixed positions below
// have to change with it.
TEST_F(CommandTableTest, ShippedTableHasEveryCommandNumber)
{
    CommandRecord* t = nullptr;
    int32_t n = 0, bad = 0;
    ASSERT_EQ(con_read_command_file(build_file("lang/commands.en").c_str(), &t, &n, &bad), CON_CMD_OK) << bad;
    ASSERT_EQ(n, 446);
    // The number is the help topic: the two help commands keep the running
    // command's topic (-1), every other command has its own.
    for (int i = 0; i < n; i++) {
        bool keeps = !strcmp(t[i].name, "helpctx") || !strcmp(t[i].name, "helpinput");
        EXPECT_EQ(t[i].number, keeps ? -1 : i) << t[i].name;
    }
    EXPECT_EQ(t[222].number, -1);
    EXPECT_EQ(t[223].number, -1);
    EXPECT_STREQ(t[108].name, "esc");
    EXPECT_EQ(t[108].escfirst, 0);
    EXPECT_EQ(t[285].nested, 2);   // the solid edit ends the nested loop
    free(t);
}

TEST_F(CommandTableTest, KeyFilesBindOneCommandWordPerKey)
{
    write_file("k.en", crlf({"a;zoom", "A;pan", "ab;zoom", "1;zoom", "b;   redraw   ", "c;zoom all",
                             "d;", "e;abcdefghijklmnopqrst"}));
    KeyBinding* t = nullptr;
    int32_t n = 0;
    EXPECT_EQ(con_read_key_file("k.en", 0, &t, &n), 1);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(t[0].code, 1);
    EXPECT_STREQ(t[0].command, "zoom");
    EXPECT_EQ(t[1].code, 2);
    EXPECT_STREQ(t[1].command, "redraw");
    // Only the first word of "zoom all" is kept. The long name is cut to 14 characters, which
    // leaves a place for the ending zero in the 15 bytes that the loop below looks at.
    EXPECT_STREQ(t[2].command, "zoom");
    EXPECT_STREQ(t[3].command, "abcdefghijklmn");
    for (int i = (int)strlen(t[2].command); i < 15; i++) EXPECT_EQ(t[2].command[i], 0);
    free(t);
    std::string log = log_text();
    EXPECT_NE(log.find("Control key file k.en: key bound twice on line 2"), std::string::npos) << log;
    EXPECT_NE(log.find("Key file k.en: bad line 3"), std::string::npos) << log;
    EXPECT_NE(log.find("Key file k.en: bad line 7"), std::string::npos) << log;

    // With 1 as second argument the keys are function keys: f1 is stored as 187 and S10 as 221.
    // f11 and g1 bind nothing and F1 is the same key as f1, so two of the five lines remain.
    write_file("f.en", crlf({"f1;help", "S10;x", "f11;x", "g1;x", "F1;again"}));
    EXPECT_EQ(con_read_key_file("f.en", 1, &t, &n), 1);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(t[0].code, 187);
    EXPECT_EQ(t[1].code, 221);
    free(t);
    // A missing file gives -1 and also sets the count to 0; it still held 2 from the read before.
    EXPECT_EQ(con_read_key_file("none.en", 1, &t, &n), -1);
    EXPECT_EQ(n, 0);
}

TEST_F(CommandTableTest, LoadingFillsTablesAndNotices)
{
    fs::copy_file(build_file("lang/commands.en"), "lib/commands.en");
    fs::copy_file(build_file("lang/fkeys.en"), "lib/fkeys.en");
    // The second line binds the same key again, so one binding is left and the control key notice
    // is filled. That notice names the copy in conf/, although the test wrote the file to lib/.
    write_file("lib/ctrlk.en", crlf({"a;zoomall", "a;redraw"}));
    memset(sys_start_notices, 0, sizeof sys_start_notices);
    con_load_commands();
    EXPECT_EQ(cmd_count, 446);
    EXPECT_EQ(cmd_ctrl_key_count, 1);
    EXPECT_EQ(cmd_fkey_count, 20);
    EXPECT_TRUE(fs::exists("conf/fkeys.en"));   // the user's copy was made
    EXPECT_STREQ(sys_start_notices[CON_NOTICE_CTRL_KEYS],
                 "Control key file conf\\ctrlk.en has errors: see the file \"errors\"");
    EXPECT_STREQ(sys_start_notices[CON_NOTICE_FKEYS], "");
}

using MenuTest = LangTest;

// Name of the block at offset b and the label and target of its item k.
static std::string block_name(const char* area, int32_t b) { return area + b + MENU_BLOCK_NAME; }
static int32_t item_at(const char* area, int32_t b, int k)
{
    // Items differ in length, so the walk steps by the size stored in each one. It does not look
    // at the block's item count: k must be below it.
    int32_t item = b + menu_get_int(area, b + MENU_BLOCK_FIRST);
    while (k-- > 0) item += menu_get_int(area, item + MENU_ITEM_SIZE);
    return item;
}

TEST_F(MenuTest, BlocksArePackedAndLinked)
{
    // The file holds three blocks, each a line name;count and then that many items
    // label;x;type;target. In the packed area they lie end to end and each begins with its own
    // size, so the size of the first block is the offset of the second.
    write_file("m.en", crlf({"main;2", "File;x;1;file", "Quit;x;2;quit", "file;3", "Open;x;2;open", ";x;3;1",
                             "Grey;x;4;anything", "file;1", "Second;x;2;second"}));
    char* area = nullptr;
    int32_t size = 0, line = 0;
    char target[CON_LINE_SIZE];
    ASSERT_EQ(con_read_menu_file("m.en", &area, &size, &line, target), CON_MENU_OK);
    int32_t bar_size = menu_get_int(area, 0);
    // Twelve bytes of numbers come before the block name, and "main" with its ending zero takes 5,
    // so the first item starts at 17. An item has 20 bytes of numbers before its two texts, which
    // makes 30 for "File" and "file" below.
    EXPECT_EQ(menu_get_int(area, MENU_BLOCK_FIRST), 12 + 5);
    EXPECT_EQ(menu_get_int(area, MENU_BLOCK_COUNT), 2);
    int32_t file = item_at(area, 0, 0);
    EXPECT_EQ(menu_get_int(area, file + MENU_ITEM_SIZE), 20 + 5 + 5);
    EXPECT_EQ(menu_get_int(area, file + MENU_ITEM_TYPE), 1);
    EXPECT_EQ(menu_get_int(area, file + MENU_ITEM_LINK), bar_size);   // the first "file" block
    EXPECT_EQ(block_name(area, bar_size), "file");
    EXPECT_EQ(menu_get_int(area, item_at(area, 0, 1) + MENU_ITEM_LINK), -1);
    int32_t grey = item_at(area, bar_size, 2);
    EXPECT_EQ(menu_get_int(area, grey + MENU_ITEM_ENABLED), 0);
    EXPECT_STREQ(area + grey + MENU_ITEM_LABEL, "Grey");
    EXPECT_EQ(menu_get_int(area, item_at(area, bar_size, 1) + MENU_ITEM_TYPE), 3);
    int32_t total = 0;
    for (int32_t b = 0; b < size; b += menu_get_int(area, b)) total++;
    EXPECT_EQ(total, 3);
    free(area);
}

TEST_F(MenuTest, FaultyFilesAreRefused)
{
    struct Case {
        std::string text;
        int result;
        int32_t line;
    } cases[] = {
        {crlf({"main;1", "File;x;1;filemenu"}), CON_MENU_NO_LINK, 0},
        {crlf({"main;2;x", "File;x;2;a", "B;x;2;b"}), CON_MENU_BAD, 1},
        {crlf({"main;1", "Sep;x;3;x"}), CON_MENU_BAD, 2},
        {crlf({"main;3", "A;x;2;a", "B;x;2;b"}), CON_MENU_BAD, 3},
        {crlf({"main;1", ";x;2;a"}), CON_MENU_BAD, 2},
        {crlf({"main;65"}), CON_MENU_BAD, 1},
    };
    for (const Case& c : cases) {
        write_file("m.en", c.text);
        char* area = nullptr;
        int32_t size = 0, line = 0;
        char target[CON_LINE_SIZE];
        EXPECT_EQ(con_read_menu_file("m.en", &area, &size, &line, target), c.result) << c.text;
        // The line is compared only for a malformed file. A link may name a block further down, as
        // "File" does in the test above, so a missing block belongs to no single line and is told
        // by its name in target.
        if (c.result == CON_MENU_BAD) {
            EXPECT_EQ(line, c.line) << c.text;
        }
        if (c.result == CON_MENU_NO_LINK) {
            EXPECT_STREQ(target, "filemenu");
        }
    }
    // The counterpart of the refused "Sep" item: a type 3 target that begins with a digit passes,
    // even with a letter behind it.
    write_file("m.en", crlf({"main;1", "x;x;3;2x"}));
    char* area = nullptr;
    int32_t size = 0, line = 0;
    char target[CON_LINE_SIZE];
    EXPECT_EQ(con_read_menu_file("m.en", &area, &size, &line, target), CON_MENU_OK);
    free(area);
}

TEST_F(MenuTest, ShippedMenusLoadAndABadOneLeavesEmptySets)
{
    fs::copy_file(build_file("lang/menu.en"), "lib/menu.en");
    fs::copy_file(build_file("lang/menu3.en"), "lib/menu3.en");
    // The hook's lambda captures nothing and can reach the vector only because it is static. A
    // static outlives the test, hence the clear for a repeated run.
    static std::vector<int> told;
    told.clear();
    con_menus_loaded_hook = [](int in_error) { told.push_back(in_error); };
    con_load_menus();
    EXPECT_EQ(told, std::vector<int>{0}) << "the 2D menus' option items are set once they are read";
    EXPECT_GT(menu_area_2d_size, 0);
    EXPECT_GT(menu_area_3d_size, 0);
    EXPECT_EQ(menu_area, menu_area_2d);
    EXPECT_EQ(block_name(menu_area_2d, 0), "bar");

    memset(sys_start_notices, 0, sizeof sys_start_notices);
    // The file in conf/ is read ahead of the one in lib/. Its fault empties the 3D set as well,
    // although menu3.en is unchanged: the two sets stand or fall together.
    write_file("conf/menu.en", crlf({"main;1", "File;x;1;filemenu"}));
    con_load_menus();
    EXPECT_EQ(menu_area_2d_size, 0);
    EXPECT_EQ(menu_area_3d_size, 0);
    EXPECT_STREQ(sys_start_notices[CON_NOTICE_MENU_2D],
                 "Menu file conf\\menu.en is faulty: working without these menus");
    EXPECT_NE(log_text().find("Menu file conf\\menu.en: no menu named filemenu"), std::string::npos);
    EXPECT_EQ(told, (std::vector<int>{0, 1})) << "a faulty set clears the input flags";
    con_menus_loaded_hook = nullptr;
}

using IconMenuTest = LangTest;

static std::string imenu_text(const char* sheet)
{
    // The sheet line gives 4 columns and 2 rows. After the three commands comes the panel "Draw"
    // with index 0 and two groups: 3;0;1;2 is a group of commands 0, 1 and 2, and 1;2 a group of
    // command 2 alone. The joined sheet string is a temporary that lives until crlf has copied it.
    return crlf({"# icons", "23;35;40", "1", "1", (std::string("0;") + sheet + ";4;2").c_str(), "3",
                 "0;0;0;0;0;line;Line", "1;0;1;0;1;circle;Circle", "2;0;3;1;0;arc;Arc", "1", "0",
                 "0;5;2;Draw", "3;0;1;2", "1;2"});
}

TEST_F(IconMenuTest, MissingFileMeansNoIconMenu)
{
    memset(sys_start_notices, 0, sizeof sys_start_notices);
    con_read_imenu();
    EXPECT_EQ(win_status_icons, 0);
    EXPECT_STREQ(sys_start_notices[CON_NOTICE_IMENU],
                 "Icon menu file conf\\imenu.en not found: working without icon panels");
}

TEST_F(IconMenuTest, MissingPictureSheetIsABadIconMenuNotAnEnd)
{
    // The sheet is looked for with .dwb added to its name, and no such file exists here. Only the
    // icon menu is given up: the call returns, and icon_sizes[0] is 30, not the 23 that opens the
    // file's first value line.
    write_file("lib/imenu.en", imenu_text("nosheet"));
    memset(sys_start_notices, 0, sizeof sys_start_notices);
    con_read_imenu();
    EXPECT_EQ(win_status_icons, 0);
    EXPECT_EQ(icon_sizes[0], 30);
    EXPECT_STREQ(sys_start_notices[CON_NOTICE_IMENU],
                 "Icon menu conf\\imenu.en is faulty: working without icon panels");
    EXPECT_NE(log_text().find("Icon picture file nosheet.dwb cannot be read"), std::string::npos) << log_text();
}

TEST_F(IconMenuTest, ReadWriteAndReadBack)
{
    write_file("sheet1.dwb", "x");
    write_file("lib/imenu.en", imenu_text("sheet1.dwb"));
    con_read_imenu();
    ASSERT_EQ(win_status_icons, 1) << log_text();
    ASSERT_EQ(icon_panel_count, 1);
    ASSERT_EQ(icon_panels[0].group_count, 2);
    const IconGroup& g = icon_panels[0].groups[0];
    ASSERT_EQ(g.count, 3);
    EXPECT_EQ(g.current, 0);
    EXPECT_STREQ(icon_panels[0].name, "Draw");
    EXPECT_STREQ(icon_commands[2].command, "arc");
    // The writer puts the current command first: with position 1 current, the group 0, 1, 2 is
    // written as 3;1;0;2, and after reading back numbers[0] is 1.
    icon_panels[0].groups[0].current = 1;
    con_write_imenu(1 | 2 | 4);
    EXPECT_EQ(win_status_icons, 0);
    std::string written = read_file("conf/imenu.en");
    EXPECT_NE(written.find("\r\n3;1;0;2\r\n"), std::string::npos) << written;
    con_read_imenu();
    ASSERT_EQ(win_status_icons, 1) << log_text();
    EXPECT_EQ(icon_panels[0].groups[0].numbers[0], 1);
    EXPECT_EQ(icon_commands[1].column, 1);
    EXPECT_STREQ(icon_commands[1].label, "Circle");
    con_write_imenu(4);
}

TEST_F(IconMenuTest, FaultKindsAreLogged)
{
    write_file("sheet1.dwb", "x");
    std::string text = imenu_text("sheet1");
    std::string bad = text;
    // The length 16 is that of the text searched for. If imenu_text changes so that the text is
    // not found, replace throws and the test ends here. Four columns are numbered 0 to 3, so 4 is
    // the first one outside.
    bad.replace(bad.find("1;0;1;0;1;circle"), 16, "1;0;4;0;1;circle");   // column 4 of 4 columns
    write_file("lib/imenu.en", bad);
    con_read_imenu();
    EXPECT_EQ(win_status_icons, 0);
    EXPECT_NE(log_text().find("Column or row out of range"), std::string::npos) << log_text();
    bad = text;
    bad.replace(bad.find("0;5;2;Draw"), 10, "1;5;2;Draw");
    // This goes to conf/ because a copy there is read ahead of lib/imenu.en. The panel is the
    // first in the file, so its index has to be 0.
    write_file("conf/imenu.en", bad);
    con_read_imenu();
    EXPECT_EQ(win_status_icons, 0);
    EXPECT_NE(log_text().find("Panel index differs from its position"), std::string::npos) << log_text();
}

}  // namespace

namespace {

// The start-up steps of the language and settings files over an
// installation laid out as the image holds it.
using StartupTest = LangTest;

TEST_F(StartupTest, ShippedFilesLoadWithoutComplaint)
{
    for (const char* f : {"estr.en", "commands.en", "ctrlk.en", "fkeys.en", "menu.en", "menu3.en"})
        fs::copy_file(build_file(std::string("lang/") + f), std::string("lib/") + f);
    for (const auto& e : fs::directory_iterator(source_file("data/lib/cfg")))
        if (e.is_regular_file()) fs::copy_file(e.path(), fs::path("lib/cfg") / e.path().filename());
    memset(sys_start_notices, 0, sizeof sys_start_notices);
    sys_set_defaults();
    // The language has to be known before msg_load and the loaders after it, since sys_lang picks
    // the ending of the files they open.
    sys_lang = sys_read_lang();
    msg_load();
    con_load_commands();
    con_load_menus();
    con_read_imenu();
    EXPECT_EQ(sys_lang, 0);
    EXPECT_STREQ(msg_text(2853), "OK");
    EXPECT_EQ(cmd_count, 446);
    EXPECT_EQ(cmd_ctrl_key_count, 21);
    EXPECT_EQ(cmd_fkey_count, 20);
    EXPECT_GT(menu_area_2d_size, 0);
    EXPECT_GT(menu_area_3d_size, 0);
    EXPECT_EQ(mouse_button_codes[2], 3);
    EXPECT_EQ(sheet_formats_metric.count, 5);
    for (int slot = 0; slot < CON_NOTICE_COUNT; slot++)
        if (slot != CON_NOTICE_IMENU) {
            EXPECT_STREQ(sys_start_notices[slot], "") << slot;
        }
    // No icon menu is shipped yet: the start goes on without icon panels.
    EXPECT_EQ(win_status_icons, 0);
    std::string log = log_text();
    // The whole log is compared, so any further complaint fails the test. The two lines expected
    // are fetched by number and so follow a change of wording in the catalogue.
    EXPECT_EQ(log, std::string(msg_text(3573)) + "\n" + msg_text(4335) + "\n");
    EXPECT_TRUE(fs::exists("conf/system.con"));
}

}  // namespace
