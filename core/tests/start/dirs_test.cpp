// Locating configuration files, and checking and creating directories.
#include "start_fixture.h"

#include <windows.h>

#include <cstring>

namespace {

// A library directory with its cfg directory and a user configuration
// directory, all relative to the test's fresh directory.
class LocateTest : public StartTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the relative directories made below must land
        // in the test's fresh directory.
        StartTest::SetUp();
        fs::create_directories("lib\\cfg");
        fs::create_directories("user");
        strcpy(sys_lib_dir, "lib\\");
        strcpy(sys_config_dir, "user\\");
    }
    std::string locate(const char* name, int mode)
    {
        // The buffer starts with a known word, so a mode that writes no path at all shows up as
        // "untouched" instead of as stray bytes.
        char out[SYS_DIR_SIZE] = "untouched";
        con_locate_file(name, out, mode);
        return out;
    }
};

// Mode 0 only chooses a path and copies nothing. A name found in neither place still gets the user
// path, so the caller has to expect that the file may not exist.
TEST_F(LocateTest, ModeZeroPrefersTheLibraryCopy)
{
    write_bytes("lib\\a.con", "lib");
    EXPECT_EQ(locate("a.con", 0), "lib\\a.con");
    EXPECT_EQ(locate("b.con", 0), "user\\b.con");
    EXPECT_FALSE(file_exists("user\\a.con"));
    EXPECT_FALSE(file_exists("user\\b.con"));
}

TEST_F(LocateTest, ModeOneCopiesTheShippedDefaultOnce)
{
    // The bytes are chosen to catch a copy that is not binary: line ends, a NUL, 0xff and 0x1a,
    // which text mode can take as the end of the file. The length is passed explicitly, less the
    // closing NUL, since building the string from the pointer alone would stop after the first
    // five characters.
    static const char bytes[] = "x;1\r\n\0\xff\x1a end\r\n";
    std::string shipped(bytes, sizeof bytes - 1);
    write_bytes("lib\\cfg\\a.con", shipped);
    EXPECT_EQ(locate("a.con", 1), "user\\a.con");
    EXPECT_EQ(read_bytes("user\\a.con"), shipped);
    // The user's copy wins, also over a newer shipped one.
    write_bytes("user\\a.con", "mine");
    write_bytes("lib\\cfg\\a.con", "newer");
    EXPECT_EQ(locate("a.con", 1), "user\\a.con");
    EXPECT_EQ(read_bytes("user\\a.con"), "mine");
    // Nowhere: a path all the same, no file.
    EXPECT_EQ(locate("none.con", 1), "user\\none.con");
    EXPECT_FALSE(file_exists("user\\none.con"));
    // Mode 1 does not fall back to the library directory itself.
    write_bytes("lib\\l.con", "lib");
    EXPECT_EQ(locate("l.con", 1), "user\\l.con");
    EXPECT_FALSE(file_exists("user\\l.con"));
}

// In mode 2 the result is the bare name, so the file lives in the current directory and not in the
// user directory. A missing file is first copied from the library directory itself; once it is
// there, an edited copy is kept.
TEST_F(LocateTest, ModeTwoUsesTheNameAsGiven)
{
    write_bytes("lib\\paths.con", "shipped");
    EXPECT_EQ(locate("paths.con", 2), "paths.con");
    EXPECT_EQ(read_bytes("paths.con"), "shipped");
    write_bytes("paths.con", "edited");
    EXPECT_EQ(locate("paths.con", 2), "paths.con");
    EXPECT_EQ(read_bytes("paths.con"), "edited");
}

// Mode 3 looks in two places for a default to copy: the cfg directory first, then the library
// directory. "estr.en" exists only in the second and is taken from there, while "menu.en" exists
// in both and the cfg copy wins.
TEST_F(LocateTest, ModeThreeFallsBackToTheLibrary)
{
    write_bytes("lib\\estr.en", "lib");
    EXPECT_EQ(locate("estr.en", 3), "user\\estr.en");
    EXPECT_EQ(read_bytes("user\\estr.en"), "lib");
    write_bytes("lib\\cfg\\menu.en", "cfg");
    write_bytes("lib\\menu.en", "lib");
    EXPECT_EQ(locate("menu.en", 3), "user\\menu.en");
    EXPECT_EQ(read_bytes("user\\menu.en"), "cfg");
}

// Mode 5 names the user path without copying, even though a shipped default exists. Modes 4 and -1
// are not handled and leave the caller's buffer as it was.
TEST_F(LocateTest, ModeFiveAndOtherModes)
{
    write_bytes("lib\\cfg\\a.con", "cfg");
    EXPECT_EQ(locate("a.con", 5), "user\\a.con");
    EXPECT_FALSE(file_exists("user\\a.con"));
    EXPECT_EQ(locate("a.con", 4), "untouched");
    EXPECT_EQ(locate("a.con", -1), "untouched");
}

// The copy does not create a missing user directory. The path into it is returned all the same, so
// a returned path is no proof that the file exists.
TEST_F(LocateTest, CopyThatCannotBeCreatedIsSkipped)
{
    write_bytes("lib\\cfg\\a.con", "cfg");
    strcpy(sys_config_dir, "missing\\");
    EXPECT_EQ(locate("a.con", 1), "missing\\a.con");
    EXPECT_FALSE(file_exists("missing"));
}

TEST_F(LocateTest, PathsThatDoNotFitAreRefused)
{
    // The directory is 171 characters long. With "longname.con" the path would have 183 and is
    // refused, while "a.con" makes 176 and fits. A refused path comes back empty, not cut short,
    // so that no wrong file is opened.
    std::string dir = std::string(170, 'u') + "\\";
    strcpy(sys_config_dir, dir.c_str());
    write_bytes("lib\\cfg\\longname.con", "cfg");
    EXPECT_EQ(locate("longname.con", 1), "");
    EXPECT_EQ(locate("longname.con", 5), "");
    EXPECT_STREQ(con_user_path("longname.con"), "");
    EXPECT_EQ(con_user_path("a.con"), dir + "a.con");
    EXPECT_EQ(locate(std::string(180, 'n').c_str(), 2), "");
}

// An empty configuration directory stands for the current one, so the bare name comes back with no
// backslash before it.
TEST_F(LocateTest, UserPathForWriting)
{
    EXPECT_STREQ(con_user_path("system.con"), "user\\system.con");
    sys_config_dir[0] = '\0';
    EXPECT_STREQ(con_user_path("system.con"), "system.con");
}

TEST_F(LocateTest, ProgramPathFromTheBinDirectory)
{
    fs::create_directories("bin");
    strcpy(sys_bin_dir, "bin\\");
    write_bytes("bin\\dxfin.exe", "MZ");
    char out[100];
    EXPECT_EQ(sys_program_path("dxfin", out), 1);
    EXPECT_STREQ(out, "bin\\dxfin.exe");
    // A program the installation lacks is not looked for on the search path
    // nor in the current directory: no name comes back to be started.
    write_bytes("igesin.exe", "MZ");
    struct Case {
        const char* bin;
        // The pair of an empty bin directory and "igesin" is the sharp case: simply joining the
        // two would name the igesin.exe that was just written to the current directory.
        const char* name;
    } missing[] = {{"bin\\", "igesin"}, {"", "igesin"}, {"", "dxfin"}};
    for (const Case& c : missing) {
        strcpy(sys_bin_dir, c.bin);
        // A non-empty start value shows that a failure clears the name, so a caller that ignores
        // the result has nothing to start.
        strcpy(out, "x");
        EXPECT_EQ(sys_program_path(c.name, out), 0) << c.bin << c.name;
        EXPECT_STREQ(out, "") << c.bin << c.name;
    }
    // 97 characters of directory and 9 of "dxfin.exe" make 106, more than the 100 bytes of out can
    // hold.
    strcpy(sys_bin_dir, (std::string(96, 'b') + "\\").c_str());
    strcpy(out, "x");
    EXPECT_EQ(sys_program_path("dxfin", out), 0);
    EXPECT_STREQ(out, "");
}

class DirsTest : public StartTest {};

// One closing backslash is dropped, not all of them: "a\b\\" keeps its first. A lone "\" stays,
// since an empty text would mean the current directory, which is what ".\" turns into.
TEST_F(DirsTest, Strip)
{
    struct Case {
        const char* dir;
        const char* stripped;
    } cases[] = {
        {"c:\\", "c:"}, {".\\", ""}, {"\\", "\\"}, {"abc\\", "abc"}, {"abc", "abc"}, {"", ""}, {"a\\b\\\\", "a\\b\\"},
    };
    for (const Case& c : cases) {
        char out[SYS_DIR_SIZE];
        sys_dir_strip(out, c.dir);
        EXPECT_STREQ(out, c.stripped) << c.dir;
    }
}

// The result is 0 for a directory that is there and 1 for one that is missing, and out receives
// the stripped name in both cases. The empty name counts as the current directory and so as
// present.
TEST_F(DirsTest, Status)
{
    fs::create_directories("here");
    char out[SYS_DIR_SIZE];
    EXPECT_EQ(sys_dir_status(out, "", 0), 0);
    EXPECT_EQ(sys_dir_status(out, ".\\", 4), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(sys_dir_status(out, "here\\", 4), 0);
    EXPECT_STREQ(out, "here");
    EXPECT_EQ(sys_dir_status(out, "gone\\", 0), 1);
    EXPECT_STREQ(out, "gone");
    EXPECT_EQ(sys_dir_status(out, "gone\\", 4), 1);
}

TEST_F(DirsTest, MakeDirCreatesAndReportsFailures)
{
    fs::create_directories("old");
    // A directory that already exists is no failure, and its read-only attribute is taken off.
    SetFileAttributesA("old", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY);
    // Each NUL ends one item, and the literal's own closing NUL ends the last, so the count passed
    // must match the list.
    const char list[] = "new1\0old\0no\\such\\dir\0new2";
    int failed = -1;
    // The invalid start value makes sure that the pointer is really written by the call.
    char* fails = reinterpret_cast<char*>(1);
    sys_make_dir(4, list, &failed, &fails);
    EXPECT_TRUE(fs::is_directory("new1"));
    EXPECT_TRUE(fs::is_directory("new2"));
    EXPECT_EQ(GetFileAttributesA("old") & FILE_ATTRIBUTE_READONLY, 0u);
    ASSERT_EQ(failed, 1);
    EXPECT_STREQ(fails, "no\\such\\dir");
    // The caller owns the list of failures. After this the pointer is stale, so the next call has
    // to set it to null itself when nothing fails.
    free(fails);
    sys_make_dir(2, "new1\0new2", &failed, &fails);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(fails, nullptr);
}

// The status tells what happened to the configuration directory: 1 when it was just made, 0 when
// it was already there, -1 when it could not be made. In the last case the setting falls back to
// ".\", and an empty setting is left empty.
TEST_F(DirsTest, StartUpCheckMakesTheConfigurationDirectory)
{
    strcpy(sys_config_dir, "conf\\");
    sys_config_status = 5;
    EXPECT_EQ(sys_check_dirs(0), 1);
    EXPECT_EQ(sys_config_status, 1);
    EXPECT_TRUE(fs::is_directory("conf"));
    EXPECT_STREQ(sys_config_dir, "conf\\");

    sys_check_dirs(0);
    EXPECT_EQ(sys_config_status, 0);

    strcpy(sys_config_dir, "no\\such\\conf\\");
    sys_check_dirs(0);
    EXPECT_EQ(sys_config_status, -1);
    EXPECT_STREQ(sys_config_dir, ".\\");

    sys_config_dir[0] = '\0';
    sys_check_dirs(0);
    EXPECT_EQ(sys_config_status, 0);
    EXPECT_STREQ(sys_config_dir, "");
}

// Splits a NUL-separated list.
std::vector<std::string> items(int count, const char* list)
{
    std::vector<std::string> v;
    // The count ends the loop, not a second NUL, so with a count of 0 the list is not touched and
    // may be null.
    for (int i = 0; i < count; i++, list += strlen(list) + 1) v.push_back(list);
    return v;
}

TEST_F(DirsTest, CheckListsOfMissingAndUnreadableDirectories)
{
    fs::create_directories("have");
    // Every directory first points at one that exists, so only those set below can turn up in the
    // lists. The settings ".\" and "" both mean the current directory and are not listed.
    for (char* d : paths_dirs()) strcpy(d, "have\\");
    strcpy(sys_drawing_dir, ".\\");
    strcpy(sys_drawing_dir1, "drw\\");
    strcpy(sys_block_dir2, "drw\\");   // the same directory is listed once
    strcpy(sys_backup_dir, "backup\\");
    strcpy(sys_catalogue_dir, "");
    strcpy(sys_config_dir, "conf\\");
    strcpy(sys_icon_dir, "icons\\");
    strcpy(sys_part_dir, "parts\\");
    strcpy(sys_panel_part_dir2, "parts\\");
    strcpy(sys_data_dir, "data\\");

    DirCheckLists lists;
    sys_dir_check_lists(2, &lists);
    // Missing directories fall into two groups, those offered for creation and those only
    // reported. The configuration directory "conf" is missing too, but mode 2 leaves it out.
    EXPECT_EQ(items(lists.create_count, lists.create_list), (std::vector<std::string>{"drw", "backup"}));
    EXPECT_EQ(items(lists.report_count, lists.report_list),
              (std::vector<std::string>{"icons", "parts", "data"}));
    // The size counts the closing NULs: 4 bytes for "drw" and 7 for "backup".
    EXPECT_EQ(lists.create_size, 11);
    sys_dir_lists_free(&lists);

    // After the paths editor the configuration directory is checked too.
    sys_dir_check_lists(1, &lists);
    EXPECT_EQ(items(lists.create_count, lists.create_list),
              (std::vector<std::string>{"drw", "backup", "conf"}));
    sys_dir_lists_free(&lists);
    EXPECT_EQ(lists.create_list, nullptr);
}

TEST_F(DirsTest, CheckWithoutTheDialogCreatesNothingAndSaysSo)
{
    for (char* d : paths_dirs()) d[0] = '\0';
    strcpy(sys_macro_dir, "macros\\");
    // A status left from an earlier check is passed on once and then reset to 0, so the next check
    // does not tell it again.
    sys_config_status = -1;
    EXPECT_EQ(sys_check_dirs(2), 1);
    EXPECT_FALSE(file_exists("macros"));
    EXPECT_EQ(sys_config_status, 0);
    EXPECT_EQ(log_text(),
              "directory check without its dialog: 1 to create, 0 to report, configuration directory "
              "not creatable\n"
              "  create macros\n");

    // Nothing to report: no dialog at all.
    sys_macro_dir[0] = '\0';
    sys_check_dirs(2);
    EXPECT_EQ(log_text().find("\n  create") != std::string::npos, true);
    // The last occurrence is at position 0, so it is also the only one: the second check has
    // logged nothing.
    EXPECT_EQ(log_text().rfind("directory check"), 0u);
}

// The command loop's check at start: a missing backup directory is asked
// about like the other directories to create, and a configuration
// directory made at start is told even with nothing else to decide.
TEST_F(DirsTest, StartCheckAsksForTheBackupDirectoryAndTellsAMadeConfiguration)
{
    for (char* d : paths_dirs()) d[0] = '\0';
    // The hook is a lambda without captures, so what it sees has to be kept in statics.
    static std::vector<std::string> asked;
    static int told_status;
    asked.clear();
    told_status = 9;
    sys_dir_dialogs.check = [](const DirCheckLists* lists, int) {
        asked = items(lists->create_count, lists->create_list);
        told_status = sys_config_status;
        // Any dialog answer but the first button's 1 leaves the directories uncreated.
        return 0;
    };
    strcpy(sys_backup_dir, "backup\\");
    sys_config_status = 0;
    sys_check_dirs(2);
    EXPECT_EQ(asked, (std::vector<std::string>{"backup"}));
    EXPECT_FALSE(file_exists("backup"));   // not answered by its first button

    sys_backup_dir[0] = '\0';
    // The filler entry is there to be replaced: an empty list afterwards proves that the dialog
    // was called again, with nothing to create.
    asked = {"none"};
    sys_config_status = 1;
    sys_check_dirs(2);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(told_status, 1);
    EXPECT_EQ(sys_config_status, 0);
    // The hooks are global and would otherwise still be called after this test.
    sys_dir_dialogs = {};
}

// The dialogs the user interface fills in: the check gets the lists and the
// mode, its first button creates the missing directories, and the ones that
// cannot be made reach the second dialog.
int hook_mode, hook_creates, hook_failed;
std::vector<std::string> hook_fail_list;

TEST_F(DirsTest, TheFilledDialogsDecideWhatIsCreated)
{
    for (char* d : paths_dirs()) d[0] = '\0';
    strcpy(sys_macro_dir, "made\\");
    // This one cannot be made even after "made", because its parent "made\deeper" is missing and
    // only the last level of a path is created.
    strcpy(sys_backup_dir, "made\\deeper\\not\\");
    sys_config_status = 0;
    sys_dir_dialogs.check = [](const DirCheckLists* lists, int mode) {
        hook_mode = mode;
        hook_creates = lists->create_count;
        return 1;
    };
    sys_dir_dialogs.failed = [](int count, const char* list) {
        hook_failed = count;
        hook_fail_list = items(count, list);
    };
    EXPECT_EQ(sys_check_dirs(1), 1);
    sys_dir_dialogs = {};
    EXPECT_EQ(hook_mode, 1);
    EXPECT_EQ(hook_creates, 2);
    EXPECT_TRUE(file_exists("made"));
    EXPECT_EQ(hook_fail_list, (std::vector<std::string>{"made\\deeper\\not"}));
    RemoveDirectoryA("made");
}

}  // namespace
