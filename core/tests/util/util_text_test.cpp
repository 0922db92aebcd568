#include "core/util_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s += (char)b;
    return s;
}

TEST(UtilText, CaseChangeKnowsTheNationalLetters)
{
    std::string t = bytes({0x9B, 0x41, 0x8F, 0xAC, 0x7F, 0x31});
    util_change_case(t.data(), 1);
    EXPECT_EQ(t, bytes({0xA8, 0x61, 0xA0, 0xAC, 0x7F, 0x31}));
    util_change_case(t.data(), 0);
    EXPECT_EQ(t, bytes({0x9B, 0x41, 0x8F, 0xAC, 0x7F, 0x31}));
}

TEST(UtilText, PathsAreNormalisedWithNonameInCapitals)
{
    char path[] = "C:/Data/NoName_3.DWB";
    util_norm_path(path);
    EXPECT_STREQ(path, "c:\\data\\NONAME_3.dwb");
    char again[] = "c:\\data\\noname_3.dwb";
    char* word = util_fix_noname(again);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word, again + 8);
    char none[] = "Plan.DWB";
    EXPECT_EQ(util_fix_noname(none), nullptr);
    EXPECT_STREQ(none, "plan.dwb");
}

TEST(UtilText, AccentEscapes)
{
    char t[] = "~C`ast ~3";
    util_expand_accents(t);
    EXPECT_EQ(std::string(t), bytes({0x80, 0xA0, 0x73, 0x74, 0x20, 0xF8}));
    char doubled[] = "~~``";
    util_expand_accents(doubled);
    EXPECT_STREQ(doubled, "~`");
    char unknown[] = "~x`q~";
    util_expand_accents(unknown);
    EXPECT_STREQ(unknown, "~x`q~");
    std::string longest(254, 'a');
    util_expand_accents(longest.data());
    EXPECT_EQ(std::string(longest.c_str()), std::string(254, 'a'));
    std::string too_long(255, '~');
    util_expand_accents(too_long.data());
    EXPECT_STREQ(too_long.c_str(), "");
}

TEST(UtilText, WildcardMatching)
{
    struct Case {
        const char* name;
        const char* pattern;
        int result;
    } cases[] = {
        {"a.dwb", "*.dwb", 1}, {".dwb", "*.dwb", 1}, {"a.dwb1", "*.dwb", 0}, {"ac", "a?c", 0},
        {"abc", "a?c", 1}, {"bx", "[a-c]x", 1}, {"dx", "[a-c]x", 0}, {"bx", "[!a-c]x", 0},
        {"dx", "[!a-c]x", 1}, {"-", "[-a]", 1}, {"a", "[-a]", 1}, {"a[b", "a[b", 1},
        {"b", "[c-a]", 0}, {"-", "[c-a]", 1}, {"A.DWB", "*.dwb", 0}, {"", "*", 1}, {"", "?", 0},
        {"abc", "*b*", 1}, {"abc", "a*c*", 1}, {"abc", "*d", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(util_wild_match(c.name, c.pattern), c.result) << c.name << " " << c.pattern;
        EXPECT_EQ(util_wild_match2(c.name, c.pattern), c.result) << c.name << " " << c.pattern;
    }
    // A range from ASCII into the national letters: unsigned it is a range,
    // signed it runs downward and its '-' is a plain member.
    std::string range = "[a-" + bytes({0xA0}) + "]";
    EXPECT_EQ(util_wild_match2("z", range.c_str()), 1);
    EXPECT_EQ(util_wild_match("z", range.c_str()), 0);
    EXPECT_EQ(util_wild_match("-", range.c_str()), 1);
    EXPECT_EQ(util_wild_match2("-", range.c_str()), 0);
}

struct DrawCall {
    int x, y;
    std::string text;
};
std::vector<DrawCall> drawn;
int cell = 8;
int width = 808;    // 101 cells

class ScreenText : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawn.clear();
        util_text_screen = {};
        util_text_screen.draw_string = [](void*, void*, void*, int x, int y, const char* t, int n) {
            drawn.push_back({x, y, std::string(t, (size_t)n)});
        };
        util_text_screen.char_width = &cell;
        util_text_screen.prompt_width = &width;
    }
    void TearDown() override
    {
        util_text_screen = {};
        cp_output_active = 0;
        for (int i = 0; i < 256; ++i)
            cp_output_table[i] = (uint8_t)i;
    }
};

TEST_F(ScreenText, FittedTextIsCutToThePromptWidth)
{
    EXPECT_EQ(util_draw_fitted_text(0, 12, "short   "), 1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "short");
    // 100 cells fit before the last one: (808 - 0 - 8) / 8.
    std::string line(158, 'x');
    EXPECT_EQ(util_draw_fitted_text(0, 12, line.c_str()), 1);
    EXPECT_EQ(drawn[1].text.size(), 100u);
    EXPECT_EQ(util_draw_fitted_text(0, 12, (line + "x").c_str()), 0);
    EXPECT_EQ(drawn.size(), 2u);
    // Beyond the right edge the cut length is negative: drawn uncut.
    EXPECT_EQ(util_draw_fitted_text(900, 12, "abc"), 1);
    EXPECT_EQ(drawn[2].text, "abc");
}

TEST_F(ScreenText, OutputTableTranslatesACopy)
{
    cp_output_table[0x80] = 'C';
    char text[] = "\x80-x";
    util_draw_string_cp(nullptr, nullptr, nullptr, 1, 2, text, 2);
    EXPECT_EQ(drawn.back().text, "\x80-");
    cp_output_active = 1;
    util_draw_string_cp(nullptr, nullptr, nullptr, 1, 2, text, 3);
    EXPECT_EQ(drawn.back().text, "C-x");
    EXPECT_STREQ(text, "\x80-x");
    std::string huge(400, 'q');
    util_draw_string_cp(nullptr, nullptr, nullptr, 1, 2, huge.c_str(), 400);
    EXPECT_EQ(drawn.back().text.size(), 255u);
}

// The prompt line and the dialogs show the signs as the drawing does, not
// as the letters that share their codes in the output code page.
TEST_F(ScreenText, SignsAreShownAsSignsNotAsLettersOfTheOutputCodePage)
{
    cp_output_active = 1;
    cp_output_table[237] = 237;   // the Windows code page's small i with acute
    cp_output_table[241] = 'x';
    cp_output_table[0x80] = 200;
    const char text[] = "\xED" "40 \xF1" "0.1 30\xF8 \x80";
    util_draw_string_cp(nullptr, nullptr, nullptr, 1, 2, text, (int)strlen(text));
    EXPECT_EQ(drawn.back().text, "\xD8" "40 \xB1" "0.1 30\xB0 \xC8");
}

TEST(UtilText, DisplayTableTranslatesInPlace)
{
    cp_display_table[(unsigned char)'a'] = 'b';
    char text[] = "banana";
    util_to_display_cp(text);
    cp_display_table[(unsigned char)'a'] = 'a';
    EXPECT_STREQ(text, "bbnbnb");
}

} // namespace
