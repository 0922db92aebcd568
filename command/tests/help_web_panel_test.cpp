// The help viewer's searches, topics and plain copy; the browser's words
// and settings files; the graphic panels' index files and cell clicks.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command/help_viewer.h"
#include "command/panel_menu.h"
#include "command/tests/cmd_fixture.h"
#include "command/web_pages.h"
#include "core/con_reader.h"
#include "core/con_tables.h"
#include "core/sys_paths.h"
#include "ui/tests/ui_fixture.h"

namespace {

// Messages the panel code reports, gathered by the hook that the Panels fixture installs. The
// vector outlives a single test, so a test that counts messages has to clear it first.
std::vector<std::string>& dlg_test_messages()
{
    static std::vector<std::string> m;
    return m;
}

// A help text as the loader leaves it: lines separated by NUL bytes.
std::string text_of(const std::vector<std::string>& lines)
{
    std::string t;
    // The char '\0' matters here: the literal "\0" would be read as an empty C string and append
    // nothing. {"a", "b"} becomes four bytes, so the size passed to the searches takes in the last
    // line's NUL.
    for (const auto& l : lines) t += l + '\0';
    return t;
}

// Binary mode keeps each "\r\n" and lone "\n" exactly as the test spells it. A failed open ends
// only this function, not the test that called it.
void write_file(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A file that cannot be opened reads as "", the same as an empty one, so callers that need the
// file must check for content themselves. Binary mode keeps line ends and a 0x1a byte visible to
// the comparisons.
std::string read_file(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return "";
    std::string s;
    char b[4096];
    for (size_t n; (n = fread(b, 1, sizeof b, f)) > 0;) s.append(b, n);
    fclose(f);
    return s;
}

TEST(HelpTopic, CommandMarkerMatchesByItsFirstCharacters)
{
    std::string t = text_of({"Manual", "##O 120", "save", "##O 12", "arcs", "##C 3", "selection", "##C 31"});
    int line = -1;
    EXPECT_EQ(help_find_topic(t.data(), 2, "##O 12", &line, (int)t.size()), 1);
    EXPECT_EQ(line, 0);   // one above the line of "##O 120"
    EXPECT_NE(help_find_topic(t.data(), 2, "##C 3", &line, (int)t.size()), 0);
    EXPECT_EQ(line, 4);
    EXPECT_NE(help_find_topic(t.data(), 2, "##c 31", &line, (int)t.size()), 0);
    EXPECT_EQ(line, 6);
    EXPECT_EQ(help_find_topic(t.data(), 2, "##C 4", &line, (int)t.size()), 0);
    EXPECT_EQ(help_find_topic(t.data(), 2, "##O 13", &line, (int)t.size()), 0);
}

// The manual the build installs: help on every command of the command
// table and on every input the help key reaches opens at that section's
// own marker, not at a longer one that begins with the same text.
// The lines of a help file the build installs (empty when it is missing).
std::vector<std::string> help_file_lines(const char* name)
{
    const char* bin = std::getenv("QUORLIN_BINARY_DIR");
    std::string file = read_file(std::string(bin ? bin : ".") + "/help/" + name);
    std::vector<std::string> lines;
    size_t at = 0;
    // Only text closed by "\r\n" becomes a line. A tail without that ending is dropped, and a lone
    // "\n" stays inside its line.
    for (size_t end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(file.substr(at, end - at));
    return lines;
}

// Because a key also matches longer markers, the manual must place a short marker before the
// longer ones that begin with it: "##O 1" ahead of "##O 10". A section put in the wrong order
// fails here even though its marker exists.
TEST(HelpTopic, EveryCommandAndInputOfTheManualOpensAtItsOwnSection)
{
    std::vector<std::string> lines = help_file_lines("man.en");
    ASSERT_FALSE(lines.empty());
    std::string t = text_of(lines);
    std::vector<std::string> keys;
    for (int n = 0; n < 446; ++n) keys.push_back("##O " + std::to_string(n));
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 18, 104, 105, 106, 107})
        keys.push_back("##C " + std::to_string(n));
    for (const std::string& key : keys) {
        int line = -1;
        ASSERT_NE(help_find_topic(t.data(), 2, key.c_str(), &line, (int)t.size()), 0) << key;
        // The reported line is the one above the marker, so the marker is read at line + 1. The
        // bound is asserted first to keep that index inside the vector.
        ASSERT_LT(line + 1, (int)lines.size());
        EXPECT_EQ(lines[line + 1], key);
    }
}

// The manual of the 3D view holds every command that works in the 3D view
// (kind 3 of the command table) and the inputs of the 3D view, each at a
// marker of its own and a command's section opening with its name.
TEST(HelpTopic, TheThreeDManualHasEveryCommandOfTheThreeDView)
{
    // The command table has to be loaded before the loop below reads cmd_count and the kind and
    // name of its entries.
    cmd_load_language_tables();
    std::vector<std::string> lines = help_file_lines("man3.en");
    ASSERT_FALSE(lines.empty());
    std::string t = text_of(lines);
    int commands = 0;
    std::vector<std::pair<std::string, std::string>> keys;   // marker, first word
    for (int n = 0; n < cmd_count; ++n) {
        if (cmd_table[n].kind != 3) continue;
        ++commands;
        keys.push_back({"##O " + std::to_string(n), std::string(cmd_table[n].name) + ":"});
    }
    // The inputs carry an empty name, which every line begins with, so for them the name check
    // below passes and only the marker is really tested.
    for (int n : {104, 105, 106, 107}) keys.push_back({"##C " + std::to_string(n), ""});
    // Guards against a table that is empty or hardly filled: the loop below would then have little
    // more than the four inputs to check and would pass.
    EXPECT_GT(commands, 80);
    for (const auto& [key, name] : keys) {
        int line = -1;
        ASSERT_NE(help_find_topic(t.data(), 2, key.c_str(), &line, (int)t.size()), 0) << key;
        ASSERT_LT(line + 2, (int)lines.size());
        EXPECT_EQ(lines[line + 1], key);
        // rfind with position 0 can match only at the start of the line, which makes it a "begins
        // with" test. A name found later in the line does not count.
        EXPECT_EQ(lines[line + 2].rfind(name, 0), 0u) << key << ": " << lines[line + 2];
    }
}

// Targets are compared without regard to case, and a run of blanks counts as one, so "drawing
// lines" finds "Drawing   Lines". The two kinds of mark give different non-zero results. The plain
// line "text" carries no mark and gives 0, though its words are equal to the key.
TEST(HelpTopic, LinkTargetsOfBothKinds)
{
    std::string t = text_of({"top", "see below", "\x16\x02" "Drawing   Lines\x02\x16", "text", "\x13" "Arcs\x13 here"});
    int line = -1;
    EXPECT_EQ(help_find_topic(t.data(), 1, "drawing lines", &line, (int)t.size()), 22);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(help_find_topic(t.data(), 1, "ARCS", &line, (int)t.size()), 33);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(help_find_topic(t.data(), 1, "text", &line, (int)t.size()), 0);
}

// Positions are byte offsets into the whole text, NULs included. The lines start at 0, 23, 37 and
// 43, so 50 lies in "Line again" and 40 in "under". Direction 1 searches forward, 0 backward.
TEST(HelpSearchText, ScopesCaseBlanksAndDirection)
{
    std::string t = text_of({"The linetype of a line", "words  in\tone", "under", "Line again", "", ""});
    struct Case {
        const char* key;
        int scope, match_case, direction, from;
        int found, line;
    } cases[] = {
        {"line", 0, 0, 1, 0, 1, 0},     // inside "linetype"
        {"line", 1, 0, 1, 0, 1, 0},     // the word "line" at the end of line 0
        {"Line", 0, 1, 1, 0, 1, 3},     // case matched: only line 3
        {"der", 2, 0, 1, 0, 0, 0},      // no word starts with it
        {"words in one", 0, 0, 1, 0, 1, 1},   // two blanks and a tab as one blank
        {"words  in", 0, 0, 1, 0, 1, 1},     // the key's own blanks folded too
        {"under", 0, 0, 0, 50, 1, 2},   // backward from the fourth line
        {"line", 1, 0, 0, 40, 1, 0},    // backward from "under": the word on line 0
    };
    for (const Case& c : cases) {
        // A fresh search for each case, since a call moves the position and would otherwise shift
        // the start of the next one.
        HelpSearch s;
        snprintf(s.text, sizeof s.text, "%s", c.key);
        s.scope = c.scope, s.match_case = c.match_case, s.direction = c.direction, s.position = c.from;
        EXPECT_EQ(help_find_text(t.data(), &s, (int)t.size()), c.found) << c.key;
        if (c.found) {
            EXPECT_EQ(s.match_line, c.line) << c.key;
        }
    }
    // Search next goes on past the match.
    HelpSearch s;
    snprintf(s.text, sizeof s.text, "line");
    ASSERT_EQ(help_find_text(t.data(), &s, (int)t.size()), 1);
    int first = s.position;
    ASSERT_EQ(help_find_text(t.data(), &s, (int)t.size()), 1);
    EXPECT_GT(s.position, first);
    EXPECT_EQ(help_match_mark.start_column, 18);
    EXPECT_EQ(help_match_mark.end_column, 21);
}

// The last three digits each become a field and whatever stands before them is the first: 12345
// splits into 12, 3, 4 and 5. The leading field may thus have more than one digit.
TEST(HelpVersion, LeadingDigitsAndTheLastThree)
{
    cmd_load_language_tables();
    char v[120];
    help_version_line(v, sizeof v, 6200);
    EXPECT_STREQ(v, "Changes in version 6.2.0.0");
    help_version_line(v, sizeof v, 12345);
    EXPECT_STREQ(v, "Changes in version 12.3.4.5");
}

TEST(HelpCopy, MarkersBlankedDirectivesEmptiedControlsDropped)
{
    // Markers turn into as many blanks as they had characters, six for "##O 12", while the "##D"
    // line keeps only its line end. The 0x1a byte would end input read in Windows text mode, so
    // the line after it shows that the copy goes on past it.
    write_file("help_src.en", "Title\r\n##O 12\r\n##D picture\r\nA \x16\x0elink\x0e\x16 and\ttab\x1a\r\n##C 3\n");
    ASSERT_EQ(help_copy_file("help_copy.txt", "help_src.en"), 0);
    EXPECT_EQ(read_file("help_copy.txt"), "Title\r\n      \r\n\r\nA link and\ttab\x1a\r\n     \n");
    EXPECT_EQ(help_copy_file("help_copy2.txt", "no_such_help.en"), -1);
    EXPECT_EQ(read_file("help_copy2.txt"), "");
}

// Each single blank separates, so two in a row enclose an empty word; blanks inside quotes do not
// separate. The array ends with a null pointer and is released with web_free_args, even when it
// holds no words.
TEST(WebWords, SplitKeepsEmptyArguments)
{
    char** v = nullptr;
    EXPECT_EQ(web_split_args("a  b", &v), 3);
    EXPECT_STREQ(v[0], "a");
    EXPECT_STREQ(v[1], "");
    EXPECT_STREQ(v[2], "b");
    EXPECT_EQ(v[3], nullptr);
    web_free_args(v);
    EXPECT_EQ(web_split_args("", &v), 0);
    EXPECT_EQ(v[0], nullptr);
    web_free_args(v);
    EXPECT_EQ(web_split_args("\"C:\\Program Files\\b.exe\" -x", &v), 2);
    EXPECT_STREQ(v[0], "C:\\Program Files\\b.exe");
    web_free_args(v);
}

TEST(WebWords, AddressInPlaceOfItsMarkerOrAfterTheWords)
{
    // The address holds a blank, a quote and a percent sign on purpose. It must reach the browser
    // unchanged as part of one word, which would fail if it were put into the line before the line
    // is split.
    const char* address = "http://h.example/a b&c|d<e>f^g%h\"i";
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } cases[] = {
        {"\"C:\\My Browser\\b.exe\" -new  -url", {"C:\\My Browser\\b.exe", "-new", "-url", address}},
        {"b.exe --page=%1 -q", {"b.exe", std::string("--page=") + address, "-q"}},
        {"\"b.exe\" \"%1\"", {"b.exe", address}},
    };
    // Unlike web_split_args, empty words vanish here: the two blanks before "-url" add nothing.
    // The address is appended only when no word holds %1.
    for (const Case& c : cases) {
        char** v = web_browser_words(c.line, address);
        ASSERT_NE(v, nullptr) << c.line;
        std::vector<std::string> got;
        for (char** p = v; *p; p++) got.push_back(*p);
        EXPECT_EQ(got, c.words) << c.line;
        web_free_args(v);
    }
    // Without a program name there is nothing to start, so the result is null whether the line is
    // empty or holds just a pair of quotes.
    EXPECT_EQ(web_browser_words("", address), nullptr);
    EXPECT_EQ(web_browser_words("\"\"", address), nullptr);
}

// Points the library and settings folders at test folders below the working directory and puts the
// old paths back afterwards. The paths end in a backslash because file names are joined straight
// onto them.
struct WebFiles : ::testing::Test {
    char lib[SYS_DIR_SIZE], config[SYS_DIR_SIZE];
    void SetUp() override
    {
        cmd_load_language_tables();
        snprintf(lib, sizeof lib, "%s", sys_lib_dir);
        snprintf(config, sizeof config, "%s", sys_config_dir);
        CreateDirectoryA("web_lib", nullptr);
        // CreateDirectoryA makes only the last folder of a path, so web_lib has to exist before
        // this call. A folder left from an earlier test just makes the call fail, which does no
        // harm.
        CreateDirectoryA("web_lib\\cfg", nullptr);
        CreateDirectoryA("web_cfg", nullptr);
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "web_lib\\");
        snprintf(sys_config_dir, sizeof sys_config_dir, "web_cfg\\");
        // The folders stay on disk between tests, so files from an earlier one are removed;
        // otherwise the built-in pages and the first copy of the settings could not be tested.
        DeleteFileA("web_cfg\\browser.con");
        DeleteFileA("web_lib\\cfg\\inet.con");
        DeleteFileA("web_lib\\cfg\\browser.con");
    }
    void TearDown() override
    {
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", lib);
        snprintf(sys_config_dir, sizeof sys_config_dir, "%s", config);
    }
};

TEST_F(WebFiles, PagesFromInetConOrBuiltIn)
{
    web_read_inet();
    ASSERT_EQ(web_page_count, 6);
    EXPECT_STREQ(web_pages[5], "http://www.quorlin.example/faq.htm");
    // The number line tells how many addresses follow. Remarks and empty lines are passed over,
    // and a semicolon belongs to the address.
    write_file("web_lib\\cfg\\inet.con", "# pages\r\n2\r\nhttp://a.example/x;y\r\n\r\nhttp://b.example/\r\n");
    web_read_inet();
    ASSERT_EQ(web_page_count, 2);
    EXPECT_STREQ(web_pages[0], "http://a.example/x;y");
    EXPECT_STREQ(web_pages[1], "http://b.example/");
    write_file("web_lib\\cfg\\inet.con", "3\r\nhttp://a.example/\r\n");   // a line missing
    // Three addresses are announced but one is there. The whole file is then refused and the six
    // built-in pages return, rather than a shortened list.
    web_read_inet();
    EXPECT_EQ(web_page_count, 6);
    // Five pages: command 445 does nothing.
    write_file("web_lib\\cfg\\inet.con", "5\r\na\r\nb\r\nc\r\nd\r\ne\r\n");
    // Reading the browser settings reads the page list too: the count drops from 6 to 5 with no
    // call of web_read_inet.
    web_read_browser();
    EXPECT_EQ(web_page_count, 5);
    web_use_default = 0;
    snprintf(web_program, sizeof web_program, "no_such_browser_program");
    web_open_page(5);   // no message box: the index is out of range
}

TEST_F(WebFiles, BrowserSettingsWrittenAndReadBack)
{
    // After the remarks come the default flag, the program and its arguments. The empty last line
    // is a value here, meaning no arguments.
    write_file("web_lib\\cfg\\browser.con", "# shipped\r\n1\r\nnetscape\r\n\r\n");
    web_read_browser();   // copied to the user's folder first
    EXPECT_EQ(web_use_default, 1);
    EXPECT_STREQ(web_program, "netscape");
    EXPECT_STREQ(web_arguments, "");
    EXPECT_FALSE(read_file("web_cfg\\browser.con").empty());
    web_use_default = 0;
    snprintf(web_program, sizeof web_program, "C:\\Program Files\\B\\b.exe");
    // snprintf turns %%1 into %1. The double blank, the quotes and the semicolon are there to show
    // that the argument line survives writing and reading unchanged.
    snprintf(web_arguments, sizeof web_arguments, "-a  \"%%1\" ;x");
    ASSERT_EQ(web_write_browser(), 1);
    std::string written = read_file("web_cfg\\browser.con");
    EXPECT_NE(written.find("# An argument holding %1 gets the page address in its place\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\n0\r\nC:\\Program Files\\B\\b.exe\r\n-a  \"%1\" ;x\r\n"), std::string::npos);
    // The variables are set to other values first, so the checks below can pass only if the file
    // was really read. The shipped file says 1 and netscape, so they also show that the user's
    // copy wins.
    web_use_default = 1;
    web_program[0] = web_arguments[0] = 0;
    web_read_browser();
    EXPECT_EQ(web_use_default, 0);
    EXPECT_STREQ(web_program, "C:\\Program Files\\B\\b.exe");
    EXPECT_STREQ(web_arguments, "-a  \"%1\" ;x");
    // A bad flag line: the defaults.
    write_file("web_cfg\\browser.con", "#\r\nyes\r\n");
    web_read_browser();
    EXPECT_EQ(web_use_default, 1);
    EXPECT_STREQ(web_program, "netscape");
}

TEST(PanelScale, MiddleOfAFourByThreePanel)
{
    int c = 0, r = 0;
    // Each cell is 100 by 100. A click at x = 200 lies just past two full columns, which gives
    // column 3, as cells count from 1. The y value counts from the bottom, so 299 is row 1 and 0
    // is row 3.
    cmd_panel_scale(400, 300, 200, 150, 4, 3, 1.0, 1.0, &c, &r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 2);
    cmd_panel_scale(400, 300, 0, 299, 4, 3, 1.0, 1.0, &c, &r);   // top left
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    cmd_panel_scale(400, 300, 399, 0, 4, 3, 1.0, 1.0, &c, &r);   // bottom right
    EXPECT_EQ(c, 4);
    EXPECT_EQ(r, 3);
    // A picture narrower than the box: the box shows twice its width, so a
    // click at a quarter of the box is the picture's left edge.
    cmd_panel_scale(400, 300, 100, 150, 4, 3, 2.0, 1.0, &c, &r);
    EXPECT_EQ(c, 1);
}

struct Panels : ::testing::Test {
    char dir1[SYS_DIR_SIZE], dir2[SYS_DIR_SIZE], block[SYS_DIR_SIZE];
    void SetUp() override
    {
        cmd_load_language_tables();
        snprintf(dir1, sizeof dir1, "%s", sys_panel_dir1);
        snprintf(dir2, sizeof dir2, "%s", sys_panel_dir2);
        // Loading a panel changes the block folder, so it is saved here along with the panel
        // folders and restored in TearDown.
        snprintf(block, sizeof block, "%s", sys_block_dir);
        CreateDirectoryA("pan1", nullptr);
        CreateDirectoryA("pan2", nullptr);
        snprintf(sys_panel_dir1, sizeof sys_panel_dir1, "pan1\\");
        snprintf(sys_panel_dir2, sizeof sys_panel_dir2, "pan2\\");
        snprintf(sys_panel_block_dir2, sizeof sys_panel_block_dir2, "pan2blocks\\");
        write_file("pan2\\pic.dwb", "picture");
        write_file("pan1\\pic.dwb", "picture");
        panel_host.message = [](const char* text) { dlg_test_messages().push_back(text); };
    }
    void TearDown() override
    {
        cmd_panel_free();
        panel_host.message = nullptr;
        snprintf(sys_panel_dir1, sizeof sys_panel_dir1, "%s", dir1);
        snprintf(sys_panel_dir2, sizeof sys_panel_dir2, "%s", dir2);
        snprintf(sys_block_dir, sizeof sys_block_dir, "%s", block);
    }
};

TEST_F(Panels, IndexFileReadAndACellClicked)
{
    // The first line gives picture, columns and rows; each further line gives column, row, kind,
    // name and, for a symbol, a number. The file exists only in the second folder, which is why
    // that set's block folder is chosen.
    write_file("pan2\\bolts.glm", "# bolts\r\npic.dwb;4;3\r\n1;1;P;m6.psa\r\n3;2;S;weld.sym;12\r\n\r\n4;3;L;nuts\r\n");
    ASSERT_EQ(cmd_load_panel("bolts"), 1);
    EXPECT_EQ(cmd_panel_region_count, 3);
    EXPECT_EQ(cmd_panel_cols, 4);
    EXPECT_EQ(cmd_panel_rows, 3);
    EXPECT_STREQ(cmd_panel_picture, "pan2\\pic.dwb");
    EXPECT_STREQ(sys_block_dir, "pan2blocks\\");   // the second panel set's
    file_preset_active = 0;
    // A result of 0 means that a region was hit. Here y counts from the top, the reverse of
    // cmd_panel_scale: y = 10 is row 1.
    EXPECT_EQ(cmd_panel_cell(10, 10, 400, 300, 1.0, 1.0), 1 - 1);   // column 1, row 1
    EXPECT_EQ(file_preset_kind, PANEL_PART);
    EXPECT_STREQ(file_preset_name, "m6.psa");
    ASSERT_EQ(cmd_load_panel("bolts.glm"), 1);
    // Cleared so that the check after the click proves the click itself set it.
    file_preset_active = 0;
    EXPECT_EQ(cmd_panel_cell(200, 150, 400, 300, 1.0, 1.0), 0);
    EXPECT_EQ(file_preset_active, 1);
    EXPECT_EQ(file_preset_kind, PANEL_SYMBOL);
    EXPECT_EQ(file_preset_value, 12);
    EXPECT_STREQ(file_preset_name, "weld.sym");
    ASSERT_EQ(cmd_load_panel("bolts"), 1);
    EXPECT_EQ(cmd_panel_cell(110, 10, 400, 300, 1.0, 1.0), 1);   // column 2: no region
}

// Line numbers count every line of the file, so the remark in the first case moves the bad line to
// 4. Columns and rows start at 1, which rules out 0, and a region without a name is refused.
TEST_F(Panels, BadLinesAreReportedWithTheirNumber)
{
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"pic.dwb;4;3\r\n1;1;P;a.psa\r\n# remark\r\n2;1;S;weld.sym\r\n", 4},   // "S" without a number
        {"pic.dwb;4;3\r\n1;1;X;a.psa\r\n", 2},
        {"pic.dwb;4;3\r\n0;1;P;a.psa\r\n", 2},
        {"pic.dwb;4;3\r\n1;257;P;a.psa\r\n", 2},
        {"pic.dwb;4;3\r\n1;1;S;a.sym;16385\r\n", 2},
        {"pic.dwb;4;3\r\n1;1;P\r\n", 2},
    };
    for (const Case& c : cases) {
        write_file("pan1\\bad.glm", c.text);
        dlg_test_messages().clear();
        EXPECT_EQ(cmd_load_panel("bad"), 0) << c.text;
        ASSERT_EQ(dlg_test_messages().size(), 1u) << c.text;
        EXPECT_EQ(dlg_test_messages()[0], "Error in the panel index pan1\\bad.glm, line " + std::to_string(c.line))
            << c.text;
        EXPECT_EQ(cmd_panel_region_count, 0);
    }
    dlg_test_messages().clear();
    EXPECT_EQ(cmd_load_panel("missing"), 0);
    ASSERT_EQ(dlg_test_messages().size(), 1u);
    EXPECT_EQ(dlg_test_messages()[0], "Graphic panel missing.glm is in neither panel directory");
    // The index itself is found, but its picture is looked for in the same folder and is absent,
    // so the message names that path instead of a line number.
    write_file("pan1\\nopic.glm", "absent.dwb;2;2\r\n");
    dlg_test_messages().clear();
    EXPECT_EQ(cmd_load_panel("nopic"), 0);
    ASSERT_EQ(dlg_test_messages().size(), 1u);
    EXPECT_EQ(dlg_test_messages()[0], "The picture of the panel cannot be read: pan1\\absent.dwb");
}

}  // namespace
