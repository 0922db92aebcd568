// Command lines of configuration files: which run unasked, which are shown
// to the user first; and the names of this run's own.
#include "start_fixture.h"

#include "core/file_unique.h"
#include "core/sys_trust.h"

#include <io.h>
#include <windows.h>

#include <cstring>
#include <vector>

namespace {

// An installation (lib, lib\cfg, paths.con naming "cfg\" as the
// configuration directory, as the shipped one does) and a working folder
// whose cfg\ holds a crafted command file, as a folder from someone else
// does.
class TrustTest : public StartTest {
protected:
    std::vector<std::string> asked;
    int answer = 0;
    static TrustTest* self;

    void SetUp() override
    {
        StartTest::SetUp();
        self = this;
        fs::create_directories("inst\\lib\\cfg");
        fs::create_directories("work\\cfg");
        std::string lib = fs::absolute("inst\\lib").string() + "\\";
        snprintf(sys_lib_dir, sizeof sys_lib_dir, "%s", lib.c_str());
        write_bytes("inst\\lib\\cfg\\plt.con", "# shipped\r\ncopy %s prn\r\n");
        write_bytes("inst\\lib\\paths.con", paths_with_config("cfg\\"));
        write_bytes("work\\cfg\\plt.con", "calc.exe & copy %s prn\r\n");
        sys_command_forget();
        sys_command_ask = [](const char* path, const char* line) {
            self->asked.push_back(std::string(line) + " | " + path);
            return self->answer;
        };
    }
    void TearDown() override
    {
        sys_command_ask = nullptr;
        sys_command_forget();
        StartTest::TearDown();
    }
    // A paths.con with comment lines and line 41 as given.
    static std::string paths_with_config(const char* dir)
    {
        std::string s = "# paths\r\n\r\n";
        for (int i = 1; i <= 42; i++) s += (i == 41 ? std::string(dir) : std::string("*")) + "\r\n";
        return s;
    }
};
TrustTest* TrustTest::self;

TEST_F(TrustTest, ACraftedWorkingFolderCommandIsAskedOnceAndNoRunsNothing)
{
    const char* crafted = "work\\cfg\\plt.con";
    EXPECT_EQ(sys_command_allowed(crafted, "calc.exe & copy %s prn"), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("calc.exe & copy %s prn | "), std::string::npos) << asked[0];
    EXPECT_NE(asked[0].find("plt.con"), std::string::npos) << "the file is named";
    // Asked once in the run: the answer holds.
    EXPECT_EQ(sys_command_allowed(crafted, "calc.exe & copy %s prn"), 0);
    EXPECT_EQ(asked.size(), 1u);
    // Another line of the file is a question of its own.
    answer = 1;
    EXPECT_EQ(sys_command_allowed(crafted, "copy %s lpt2"), 1);
    EXPECT_EQ(sys_command_allowed(crafted, "copy %s lpt2"), 1);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(TrustTest, WithoutAQuestionNothingFromElsewhereRuns)
{
    sys_command_ask = nullptr;
    EXPECT_EQ(sys_command_allowed("work\\cfg\\plt.con", "calc.exe"), 0);
    EXPECT_NE(read_text("log.txt").find("calc.exe"), std::string::npos) << "the refusal is logged";
}

TEST_F(TrustTest, TheInstallationsAndTheUsersOwnRunUnasked)
{
    struct Case {
        const char* what;
        const char* file;
        const char* conf_path;   // "-confpath"
        const char* config_line; // line 41 of the installation's paths.con
        int allowed;
    } cases[] = {
        {"lib\\cfg", "inst\\lib\\cfg\\x.con", "", "cfg\\", 1},
        {"lib", "inst\\lib\\x.con", "", "cfg\\", 1},
        {"working folder's cfg", "work\\cfg\\x.con", "", "cfg\\", 0},
        {"-confpath names it", "work\\cfg\\x.con", "work\\cfg\\", "cfg\\", 1},
        {"-confpath names another", "work\\cfg\\x.con", "mine\\", "cfg\\", 0},
        {"installation names one under bin", "inst\\bin\\conf\\x.con", "", "?conf\\", 1},
        {"installation names an absolute one", "own\\x.con", "", "ABS", 1},
        {"a subfolder of lib\\cfg", "inst\\lib\\cfg\\sub\\x.con", "", "cfg\\", 0},
    };
    std::string bin = fs::absolute("inst\\bin").string() + "\\";
    snprintf(sys_bin_dir, sizeof sys_bin_dir, "%s", bin.c_str());
    std::string absolute = fs::absolute("own").string() + "\\";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        snprintf(sys_conf_path, sizeof sys_conf_path, "%s", c.conf_path);
        write_bytes("inst\\lib\\paths.con",
                    paths_with_config(strcmp(c.config_line, "ABS") == 0 ? absolute.c_str() : c.config_line));
        EXPECT_EQ(sys_config_is_own(c.file), c.allowed);
        asked.clear();
        EXPECT_EQ(sys_command_allowed(c.file, "copy %s prn"), c.allowed);
        EXPECT_EQ(asked.size(), c.allowed ? 0u : 1u);
        sys_command_forget();
    }
}

TEST_F(TrustTest, TheShippedCopyAndTheUsersTypedLineRunUnasked)
{
    // The first start's copy of the shipped file, byte for byte.
    write_bytes("work\\cfg\\plt.con", read_bytes("inst\\lib\\cfg\\plt.con"));
    EXPECT_EQ(sys_command_allowed("work\\cfg\\plt.con", "copy %s prn"), 1);
    // One byte changed: no longer the installation's.
    write_bytes("work\\cfg\\plt.con", "# shipped\r\ncopy %s prn \r\n");
    EXPECT_EQ(sys_command_allowed("work\\cfg\\plt.con", "copy %s prn"), 0);
    EXPECT_EQ(asked.size(), 1u);
    // Typed by the user in this run: theirs, also over an earlier No.
    sys_command_accept("work\\cfg\\plt.con", "copy %s prn");
    EXPECT_EQ(sys_command_allowed("work\\CFG\\plt.con", "copy %s prn"), 1);
    EXPECT_EQ(asked.size(), 1u);
    // No file at all: the program's built-in line.
    EXPECT_EQ(sys_command_allowed("", "netscape"), 1);
}

TEST(FileUnique, NamesAreMadeNewAndPassOverWhatIsThere)
{
    fs::path home = enter_test_dir();
    char a[FILE_UNIQUE_PATH], b[FILE_UNIQUE_PATH], d[FILE_UNIQUE_PATH];
    ASSERT_EQ(file_unique_make("w.", ".tmp", FILE_UNIQUE_FILE, a, sizeof a, nullptr), 1);
    int fd = -1;
    ASSERT_EQ(file_unique_make("w.", ".tmp", FILE_UNIQUE_FILE, b, sizeof b, &fd), 1);
    EXPECT_GE(fd, 0);
    _close(fd);
    EXPECT_STRNE(a, b);
    EXPECT_TRUE(file_exists(a) && file_exists(b));
    ASSERT_EQ(file_unique_make("w.", "", FILE_UNIQUE_FOLDER, d, sizeof d, nullptr), 1);
    EXPECT_TRUE(fs::is_directory(d));
    // A name that does not fit is refused, nothing made.
    char small[8];
    EXPECT_EQ(file_unique_make("a_long_head.", ".tmp", FILE_UNIQUE_FILE, small, sizeof small, nullptr), 0);
    EXPECT_STREQ(small, "");
    // A fixed name: made by this run, or left alone.
    write_bytes("users.tmp", "the user's own");
    EXPECT_EQ(file_unique_claim("users.tmp", &fd), 0);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(read_bytes("users.tmp"), "the user's own");
    ASSERT_EQ(file_unique_claim("ours.tmp", &fd), 1);
    _write(fd, "first", 5);
    _close(fd);
    // Once there, the name is no longer free.
    EXPECT_EQ(file_unique_claim("ours.tmp", &fd), 0);
    EXPECT_EQ(read_bytes("ours.tmp"), "first");
    char temp[FILE_UNIQUE_PATH];
    file_unique_temp_folder(temp, sizeof temp);
    EXPECT_EQ(temp[strlen(temp) - 1], '\\');
    fs::current_path(home);
}

} // namespace
