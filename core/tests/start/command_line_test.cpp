// The command text split into the argument vector, and the options taken
// from it.
#include "start_fixture.h"

#include <cstring>
#include <vector>

namespace {

std::vector<std::string> split(const char* text)
{
    int argc = -1;
    char** argv = sys_split_command(text, &argc);
    std::vector<std::string> words;
    for (int i = 0; i < argc; i++) words.push_back(argv[i]);
    EXPECT_EQ(argv[argc], nullptr);
    for (int i = 0; i < argc; i++) free(argv[i]);
    free(argv);
    return words;
}

using Words = std::vector<std::string>;

TEST(CommandSplit, WordsAsWindowsPassesThem)
{
    struct Case {
        const char* text;
        Words words;
    } cases[] = {
        {"", {"Quorlin"}},
        {nullptr, {"Quorlin"}},
        {"a.dwb", {"Quorlin", "a.dwb"}},
        {"-noasoc a.dwb", {"Quorlin", "-noasoc", "a.dwb"}},
        // Every blank splits: two in a row make an empty word, a trailing
        // one an empty last word, a leading one an empty first word.
        {"a  b", {"Quorlin", "a", "", "b"}},
        {"a ", {"Quorlin", "a", ""}},
        {" a", {"Quorlin", "", "a"}},
        // Quoted blanks stay in the word; the quotes go.
        {"\"my drawing.dwb\"", {"Quorlin", "my drawing.dwb"}},
        {"-noblock \"c:\\my files\\a b.dwb\"", {"Quorlin", "-noblock", "c:\\my files\\a b.dwb"}},
        {"x\"a b\"y z", {"Quorlin", "xa by", "z"}},
        {"\"\" b", {"Quorlin", "", "b"}},
        {"\"a b", {"Quorlin", "a b"}},
        // Backslashes are literal unless a quote follows them.
        {"c:\\dir\\ x", {"Quorlin", "c:\\dir\\", "x"}},
        {"\"c:\\my conf\\\\\"", {"Quorlin", "c:\\my conf\\"}},
        {"say\\\"hi\\\"", {"Quorlin", "say\"hi\""}},
        {"a\\\\\\\"b", {"Quorlin", "a\\\"b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.text), c.words) << (c.text ? c.text : "(null)");
}

TEST(CommandSplit, LongWordKeptWhole)
{
    std::string word(1000, 'w');
    Words words = split(word.c_str());
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], word);
}

// Runs sys_take_options over the words of a command text from a cleared
// start-up state.
void take(const char* text)
{
    opt_noblock = opt_noasoc = opt_nopalette = 0;
    sys_conf_path[0] = '\0';
    file_open_name[0] = '\0';
    sys_start_mode = 1;
    int argc;
    char** argv = sys_split_command(text, &argc);
    sys_take_options(argc, argv);
}

TEST(CommandOptions, FlagsDrawingAndConfigurationDirectory)
{
    struct Case {
        const char* text;
        int noblock, noasoc, nopalette;
        const char* conf;
        const char* drawing;
    } cases[] = {
        {"", 0, 0, 0, "", ""},
        {"a.dwb", 0, 0, 0, "", "a.dwb"},
        {"-noasoc a.dwb", 0, 1, 0, "", "a.dwb"},
        // The last argument begins with '-': no drawing is opened.
        {"a.dwb -noblock", 1, 0, 0, "", ""},
        {"a.dwb b.dwb", 0, 0, 0, "", "b.dwb"},
        {"a.dwb ", 0, 0, 0, "", ""},
        {"-nopalette", 0, 0, 1, "", ""},
        {"-confpath c:\\cfg\\", 0, 0, 0, "c:\\cfg\\", ""},
        {"-confpath c:\\cfg\\ x.dwb", 0, 0, 0, "c:\\cfg\\", "x.dwb"},
        {"-noblock -noasoc -nopalette \"my drawing.dwb\"", 1, 1, 1, "", "my drawing.dwb"},
        // A -confpath directory that looks like an option is still taken.
        {"-confpath -d\\", 0, 0, 0, "-d\\", ""},
    };
    for (const Case& c : cases) {
        take(c.text);
        EXPECT_EQ(opt_noblock, c.noblock) << c.text;
        EXPECT_EQ(opt_noasoc, c.noasoc) << c.text;
        EXPECT_EQ(opt_nopalette, c.nopalette) << c.text;
        EXPECT_STREQ(sys_conf_path, c.conf) << c.text;
        EXPECT_STREQ(file_open_name, c.drawing) << c.text;
        EXPECT_EQ(sys_start_mode, c.drawing[0] ? 2 : 1) << c.text;
    }
}

TEST(CommandOptionsDeathTest, UsageEndsWithExitCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string long_word(256, 'a');
    std::string long_path = std::string(180, 'p') + ".dwb";
    const std::string texts[] = {
        "-help", "-confpath", "a.dwb -confpath", "-confdir x", "-x a.dwb", "-NOBLOCK",
        long_word, "-confpath " + std::string(180, 'c'), long_path,
    };
    for (const std::string& t : texts)
        EXPECT_EXIT(take(t.c_str()), ::testing::ExitedWithCode(0), "") << t;
    // 255 characters are a valid argument, 179 a valid path.
    take(std::string(255, 'a').insert(0, "-noblock ").append(" x").c_str());
    EXPECT_STREQ(file_open_name, "x");
    take(std::string(179, 'p').c_str());
    EXPECT_EQ(strlen(file_open_name), 179u);
}

}  // namespace
