// The language of "lang.con", the start-up seam and the fatal exit.
#include "start_fixture.h"

#include "core/msg_catalog.h"

namespace {

class LangTest : public StartTest {};

TEST_F(LangTest, LanguageNumberOfTheFirstValueWord)
{
    fs::create_directories("u");
    strcpy(sys_config_dir, "u\\");
    struct Case {
        const char* content;
        int lang;
    } cases[] = {
        {"2\r\n", 2},
        {"# language\r\n\r\n  0 english\r\n", 0},
        {"1\r\n2\r\n", 1},
        {"5\r\n", 1},
        {"-1\r\n", 1},
        {"word\r\n", 1},
        // The reader never delivers a last line without its line end.
        {"2", 1},
    };
    for (const Case& c : cases) {
        write_bytes("u\\lang.con", c.content);
        EXPECT_EQ(sys_read_lang(), c.lang) << c.content;
        EXPECT_EQ(sys_go_on, 1);
        EXPECT_EQ(con_error, 0);
    }
}

TEST_F(LangTest, MissingFileGivesZeroAndTheShippedOneIsCopied)
{
    fs::create_directories("u");
    fs::create_directories("l\\cfg");
    strcpy(sys_config_dir, "u\\");
    strcpy(sys_lib_dir, "l\\");
    EXPECT_EQ(sys_read_lang(), 0);
    write_bytes("l\\cfg\\lang.con", "2\r\n");
    EXPECT_EQ(sys_read_lang(), 2);
    EXPECT_EQ(read_bytes("u\\lang.con"), "2\r\n");
}

// A death test runs in a child process that starts the test again, so these
// use plain file names instead of the fixture's fresh directory.
TEST(StartEndDeathTest, SeamLogsTheStageAndEndsWithZero)
{
    remove("seam.log");
    EXPECT_EXIT(
        {
            sys_error_log = fopen("seam.log", "w");
            sys_startup_stop_here("the start-up defaults");
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_text("seam.log"), "start-up stopped before the start-up defaults: not built yet\n");
}

TEST(StartEndDeathTest, QuietFatalKindsLogAndFail)
{
    struct Case {
        int kind;
        int exit_code;
    } cases[] = {{4, 4}, {130, 130}, {255, 255}, {0x100 + 7, 7}};
    for (const Case& c : cases) {
        remove("fatal.log");
        EXPECT_EXIT(
            {
                sys_error_log = fopen("fatal.log", "w");
                sys_fatal_exit("*** disk full", c.kind);
            },
            ::testing::ExitedWithCode(c.exit_code), "")
            << c.kind;
        EXPECT_EQ(read_text("fatal.log"), "*** disk full\n\n") << c.kind;
    }
}

// A fatal message takes the catalogue's text, and its fallback where the
// catalogue holds none (before it is loaded, or a number past its end).
TEST(StartEndDeathTest, FatalMessageTakesTheCatalogueTextOrItsFallback)
{
    {
        FILE* f = fopen("fatal.en", "w");
        for (int n = 0; n < 3429; n++) fputs("##\n", f);
        fputs("No memory left here\n", f);
        fclose(f);
    }
    struct Case {
        bool loaded;
        int message;
        const char* logged;
    } cases[] = {{false, 3429, "fallback text\n\n"},
                 {true, 3429, "No memory left here\n\n"},
                 {true, 3428, "fallback text\n\n"},
                 {true, 7000, "fallback text\n\n"}};
    for (const Case& c : cases) {
        remove("fatal.log");
        EXPECT_EXIT(
            {
                if (c.loaded && msg_load_file("fatal.en") != 0) exit(99);
                sys_error_log = fopen("fatal.log", "w");
                sys_fatal_message(c.message, "fallback text", 130);
            },
            ::testing::ExitedWithCode(130), "")
            << c.message;
        EXPECT_EQ(read_text("fatal.log"), c.logged) << c.loaded << " " << c.message;
    }
}

TEST(StartEndDeathTest, FatalExitWithoutLogStillEnds)
{
    EXPECT_EXIT(
        {
            sys_error_log = nullptr;
            sys_fatal_exit("no log", 9);
        },
        ::testing::ExitedWithCode(9), "");
}

}  // namespace
