// The paths file "paths.con": expansion of its directories, its permission
// words and the reading of its 42 lines.
#include "start_fixture.h"

#include <cstring>

namespace {

class PathsTest : public StartTest {};

// The base chooses what replaces a leading "?": nothing for 0, the bin directory for 1, the
// library directory for 2. The backslash after the "?" goes because the base directory already
// ends in one. A leading "*" gives the empty directory whatever follows it, and forward slashes
// become backslashes.
TEST_F(PathsTest, ExpandByBase)
{
    strcpy(sys_lib_dir, "c:\\q\\lib\\");
    strcpy(sys_bin_dir, "c:\\q\\bin\\");
    struct Case {
        const char* line;
        int base;
        const char* dir;
    } cases[] = {
        {"?\\blocks\\", 2, "c:\\q\\lib\\blocks\\"},
        {"?blocks\\", 2, "c:\\q\\lib\\blocks\\"},
        {"?\\drw\\", 0, "drw\\"},
        {"?conf\\", 1, "c:\\q\\bin\\conf\\"},
        {"?\\", 1, "c:\\q\\bin\\"},
        {"*", 2, ""},
        {"*anything", 0, ""},
        {".\\", 2, ".\\"},
        {"d:/x/y/", 0, "d:\\x\\y\\"},
        // Only the first '\' after the '?' goes.
        {"?\\\\share\\", 2, "c:\\q\\lib\\\\share\\"},
        {"e:\\abs\\", 2, "e:\\abs\\"},
    };
    for (const Case& c : cases) {
        char path[SYS_DIR_SIZE];
        // The expansion works in place, so the line needs a writable buffer with room for the
        // longer result.
        strcpy(path, c.line);
        EXPECT_EQ(con_expand_path(path, c.base), 0) << c.line;
        EXPECT_STREQ(path, c.dir) << c.line;
    }
}

TEST_F(PathsTest, ExpandRefusesWhatDoesNotFit)
{
    std::string lib = "c:\\" + std::string(160, 'l') + "\\";
    strcpy(sys_lib_dir, lib.c_str());
    char path[SYS_DIR_SIZE];
    // The limit applies to the expanded path, not to the line. The library directory has 164
    // characters, so 15 more reach 179 and still fit; the line itself has only 17. One character
    // more is refused with -1, and the path is emptied rather than cut.
    std::string rest(179 - lib.size(), 'r');
    strcpy(path, ("?\\" + rest).c_str());
    EXPECT_EQ(con_expand_path(path, 2), 0);
    EXPECT_EQ(strlen(path), 179u);
    strcpy(path, ("?\\" + rest + "x").c_str());
    EXPECT_EQ(con_expand_path(path, 2), -1);
    EXPECT_STREQ(path, "");
}

TEST_F(PathsTest, PermissionWords)
{
    const char* words[] = {"-rw-rw-rw-", "-rw-r--r--", "-rw-rw-r--", "-rw-rw----", "-rw-r-----",
                           "-rw-------", "rwx", ""};
    // Reading gives 384, octal 600, for every word, also for an unknown or an empty one.
    for (const char* w : words) {
        char text[SYS_DIR_SIZE];
        strcpy(text, w);
        EXPECT_EQ(con_perm_mode(text, 0, 0), 384) << w;
    }
    // With 1 as its second argument the function works the other way and writes the word for a
    // mode: ten characters and the NUL. Mode 384 gives "-rw-rw-rw-", while 0 and 420 both give
    // "-rw-rw----".
    char text[11];
    EXPECT_EQ(con_perm_mode(text, 1, 384), 0);
    EXPECT_STREQ(text, "-rw-rw-rw-");
    con_perm_mode(text, 1, 0);
    EXPECT_STREQ(text, "-rw-rw----");
    con_perm_mode(text, 1, 420);
    EXPECT_STREQ(text, "-rw-rw----");
}

// A paths file whose directory lines are d01\ ... d42\ (by line number) and
// whose permission lines are the given words.
std::string numbered_paths(const char* const perms[11], int lines = 42)
{
    // The two opening lines and the "# group" after every fifth line do not count among the 42.
    // They make the line number in the file differ from the number in the directory's name.
    std::string s = "# paths\r\n\r\n";
    for (int i = 1; i <= lines; i++) {
        char line[64];
        if (i >= 28 && i <= 38)
            snprintf(line, sizeof line, "%s\r\n", perms[i - 28]);
        else
            snprintf(line, sizeof line, "d%02d\\\r\n", i);
        s += line;
        if (i % 5 == 0) s += "# group\r\n";
    }
    return s;
}

// The second entry has text after its word, which must be ignored: the tests that use this table
// expect no complaint in the log.
const char* const good_perms[11] = {"-rw-rw-rw-", "-rw-r--r-- more text", "-rw-rw-r--", "-rw-rw----",
                                    "-rw-r-----", "-rw-------", "-rw-rw-rw-", "-rw-rw-rw-",
                                    "-rw-rw-rw-", "-rw-rw-rw-", "-rw-rw-rw-"};

std::string line_dir(int line)
{
    char d[8];
    // The format must stay the same as in numbered_paths, since tests find a line to replace by
    // this text.
    snprintf(d, sizeof d, "d%02d\\", line);
    return d;
}

TEST_F(PathsTest, FortyTwoLinesInTheirOrder)
{
    write_bytes("paths.con", numbered_paths(good_perms));
    // With the modes cleared first, the 384 checked below can only come from the reading.
    for (int* m : paths_modes()) *m = 0;
    con_read_paths(1);
    std::vector<char*> dirs = paths_dirs();
    int line = 1;
    for (char* d : dirs) {
        if (line == 28) line = 39;
        EXPECT_EQ(d, line_dir(line)) << "line " << line;
        line++;
    }
    for (int* m : paths_modes()) EXPECT_EQ(*m, 384);
    EXPECT_EQ(log_text(), "");
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(con_error, 0);
}

TEST_F(PathsTest, DirectoryLinesWholeAndExpanded)
{
    strcpy(sys_lib_dir, "c:\\q\\lib\\");
    strcpy(sys_bin_dir, "c:\\q\\bin\\");
    std::string s = numbered_paths(good_perms);
    // A line can be replaced only once. Its old text is gone afterwards, the search fails, and the
    // replace then throws.
    auto replace = [&](int line, const std::string& text) {
        std::string old = line_dir(line) + "\r\n";
        s.replace(s.find(old), old.size(), text + "\r\n");
    };
    replace(1, "  lead\\");
    replace(4, "?\\blocks\\");
    replace(10, "*");
    replace(41, "?conf\\");
    // A '#' starts a comment only as the first character of a line. After blanks it belongs to the
    // directory, and those blanks are kept as well.
    replace(42, "  # not a comment");
    write_bytes("paths.con", s);
    con_read_paths(1);
    EXPECT_STREQ(sys_drawing_dir, "  lead\\");
    EXPECT_STREQ(sys_block_dir, "c:\\q\\lib\\blocks\\");
    EXPECT_STREQ(sys_part_dir, "");
    EXPECT_STREQ(sys_config_dir, "c:\\q\\bin\\conf\\");
    EXPECT_STREQ(sys_catalogue_dir, "  # not a comment");
}

TEST_F(PathsTest, UnknownPermissionWordGivesReadWriteAndIsLogged)
{
    const char* perms[11] = {"-rw-rw-rw-", "rwxrwxrwx", "-rw-rw-rw-", "-rw-rw-rw-", "-rw-rw-rw-", "-rw-rw-rw-",
                             "-rw-rw-rw-", "-rw-rw-rw-", "-rw-rw-rw-", "-rw-rw-rw-", "--"};
    write_bytes("paths.con", numbered_paths(perms));
    for (int* m : paths_modes()) *m = 0;
    con_read_paths(1);
    for (int* m : paths_modes()) EXPECT_EQ(*m, 384);
    // Line numbers count the comment lines of the file too.
    EXPECT_EQ(log_text(),
              "file paths.con : unknown permission rwxrwxrwx on line 36, -rw-rw-rw- used\n"
              "file paths.con : unknown permission -- on line 47, -rw-rw-rw- used\n");
}

TEST_F(PathsTest, ShortFileKeepsTheDefaultsOfTheMissingLines)
{
    strcpy(sys_drawing_dir, "old\\");
    strcpy(sys_help_dir, "old\\");
    // The file stops before its permission lines, so both kinds of default are checked: empty
    // directories in place of the old ones, and mode 384. Running out of lines is not an error.
    write_bytes("paths.con", numbered_paths(good_perms, 12) + "d13\\");  // no line end: not read
    sys_drawing_mode = 0;
    con_read_paths(1);
    EXPECT_STREQ(sys_drawing_dir, "d01\\");
    EXPECT_STREQ(sys_part_dir2, "d12\\");
    EXPECT_STREQ(sys_help_dir, "");
    EXPECT_STREQ(sys_config_dir, "");
    EXPECT_EQ(sys_drawing_mode, 384);
    EXPECT_EQ(sys_go_on, 1);
    EXPECT_EQ(con_error, 0);
    EXPECT_EQ(con_line_no, 0);
}

TEST_F(PathsTest, FlagZeroLeavesTheFileModes)
{
    write_bytes("paths.con", numbered_paths(good_perms));
    // The value 7 is one the reading does not produce, so any write to a mode would show. The
    // directories are read as usual.
    for (int* m : paths_modes()) *m = 7;
    con_read_paths(0);
    for (int* m : paths_modes()) EXPECT_EQ(*m, 7);
    EXPECT_STREQ(sys_block_dir, "d04\\");
}

TEST_F(PathsTest, ConfpathReplacesLineFortyOneAsGiven)
{
    write_bytes("paths.con", numbered_paths(good_perms));
    // The directory from the command line is used unchanged: its slashes stay, and the "?" below
    // is not expanded, although both would be converted in a line of the file.
    strcpy(sys_conf_path, "Q:/My Conf/");
    con_read_paths(1);
    EXPECT_STREQ(sys_config_dir, "Q:/My Conf/");
    sys_conf_path[0] = '\0';
    // The override must also hold when there is no file to read.
    remove("paths.con");
    strcpy(sys_conf_path, "?x\\");
    con_read_paths(1);
    EXPECT_STREQ(sys_config_dir, "?x\\");
}

// A missing file with no default to copy is an accepted state: nothing is logged and no file is
// created, but every old directory is still cleared and every mode set.
TEST_F(PathsTest, MissingFileGivesCurrentDirectoryEverywhere)
{
    for (char* d : paths_dirs()) strcpy(d, "old\\");
    for (int* m : paths_modes()) *m = 0;
    con_read_paths(1);
    for (char* d : paths_dirs()) EXPECT_STREQ(d, "");
    for (int* m : paths_modes()) EXPECT_EQ(*m, 384);
    EXPECT_FALSE(file_exists("paths.con"));
    EXPECT_EQ(log_text(), "");
}

// The copy is made and read in the same call, so the shipped directories already apply on the
// first run.
TEST_F(PathsTest, FirstRunCopiesTheShippedFile)
{
    fs::create_directories("inst\\lib");
    strcpy(sys_lib_dir, "inst\\lib\\");
    std::string shipped = numbered_paths(good_perms);
    write_bytes("inst\\lib\\paths.con", shipped);
    con_read_paths(1);
    EXPECT_EQ(read_bytes("paths.con"), shipped);
    EXPECT_STREQ(sys_symbol_dir2, "d09\\");
}

TEST_F(PathsTest, TooLongDirectoryIsRefusedAndLogged)
{
    strcpy(sys_lib_dir, ("c:\\" + std::string(170, 'l') + "\\").c_str());
    std::string s = numbered_paths(good_perms);
    s.replace(s.find("d05\\"), 4, "?\\blocks-of-the-second-kind\\");
    write_bytes("paths.con", s);
    con_read_paths(1);
    EXPECT_STREQ(sys_block_dir1, "");
    EXPECT_STREQ(sys_block_dir2, "d06\\");
    EXPECT_EQ(log_text(), "file paths.con : directory of line 5 too long, current directory used\n");
}

}  // namespace
