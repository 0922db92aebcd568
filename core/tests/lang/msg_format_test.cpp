// Catalogue texts as printf formats: a text whose conversions match the
// values passed is formatted; one that asks for other values is shown
// plainly with the values after it, and nothing is read that was not passed.
#include "core/msg_format.h"
#include "lang_fixture.h"

#include <string>

namespace {

using MsgFormatTest = LangTest;

TEST(MsgFormat, MatchingTextsAreFormatted)
{
    char out[128];
    struct Case { const char* text; const char* want; } cases[] = {
        {"File %s cannot be read", "File C:\\a b.txt cannot be read"},
        {"%s: 100%% read", "C:\\a b.txt: 100% read"},
        {"[%-12s]", "[C:\\a b.txt  ]"},
        {"Path %ls", "Path C:\\a b.txt"},   // length modifiers are not trusted
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msg_format_text(out, sizeof out, c.text, "s", "C:\\a b.txt"), 1) << c.text;
        EXPECT_STREQ(out, c.want);
    }
    EXPECT_EQ(msg_format_text(out, sizeof out, "%d of %.2f (%c) %lld", "dfcd", 3, 2.5, 'x', 7), 1);
    EXPECT_STREQ(out, "3 of 2.50 (x) 7");
    EXPECT_EQ(msg_format_text(out, sizeof out, "No values", "-"), 1);
    EXPECT_STREQ(out, "No values");
}

TEST(MsgFormat, DisagreeingTextsShowTheirValuesPlainly)
{
    char out[128];
    struct Case { const char* text; const char* want; } cases[] = {
        {"File %d cannot be read", "File  cannot be read C:\\x"},   // wrong kind
        {"Files %s and %s", "Files  and  C:\\x"},                   // one too many
        {"No path here", "No path here C:\\x"},                    // one too few
        {"Width %*s", "Width  C:\\x"},                             // a star reads an extra value
        {"%n%s", " C:\\x"},                                        // never a %n
        {"End %", "End  C:\\x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msg_format_text(out, sizeof out, c.text, "s", "C:\\x"), 0) << c.text;
        EXPECT_STREQ(out, c.want) << c.text;
    }
    EXPECT_EQ(msg_format_text(out, sizeof out, "%s at %s", "df", 4, 1.5), 0);
    EXPECT_STREQ(out, " at  4 1.5");
}

// A signature ending in '*': the text may take the first of the values, no
// other ones.
TEST(MsgFormat, ATextMayTakeTheFirstValuesOfAStarredSignature)
{
    char out[128];
    struct Case { const char* text; int ok; const char* want; } cases[] = {
        {"Drawing %s, line %d", 1, "Drawing a.dwb, line 7"},
        {"Drawing %s", 1, "Drawing a.dwb"},
        {"No drawing", 1, "No drawing"},
        {"Line %d", 0, "Line  a.dwb 7"},                 // the first value is a text
        {"%s %d %s", 0, "   a.dwb 7"},                    // one more than passed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msg_format_text(out, sizeof out, c.text, "sd*", "a.dwb", 7), c.ok) << c.text;
        EXPECT_STREQ(out, c.want) << c.text;
    }
}

TEST(MsgFormat, NeverOverrunsTheBuffer)
{
    char out[8];
    std::string long_path(300, 'p');
    EXPECT_EQ(msg_format_text(out, sizeof out, "Path %s", "s", long_path.c_str()), 1);
    EXPECT_STREQ(out, "Path pp");
    EXPECT_EQ(msg_format_text(out, sizeof out, "%d", "s", long_path.c_str()), 0);
    EXPECT_STREQ(out, " pppppp");
    char big[400];
    msg_format_text(big, sizeof big, "%s!", "s", long_path.c_str());
    EXPECT_EQ(std::string(big), long_path + "!");
}

TEST_F(MsgFormatTest, MessagesOfTheCatalogue)
{
    write_file("estr.en", "zero\r\none %s\r\ntwo %d\r\n");
    ASSERT_EQ(msg_load_file("estr.en"), 0);
    char out[64];
    EXPECT_EQ(msg_format(out, sizeof out, 1, "s", "a.txt"), 1);
    EXPECT_STREQ(out, "one a.txt");
    EXPECT_EQ(msg_format(out, sizeof out, 2, "s", "a.txt"), 0);
    EXPECT_STREQ(out, "two  a.txt");
    EXPECT_EQ(msg_format(out, sizeof out, 9, "s", "a.txt"), 0);   // outside the catalogue
    EXPECT_STREQ(out, " a.txt");
}

}  // namespace
