// Part library files: what the reader keeps, every error it reports with its
// message, the number tokens and the link checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "mech/library/lib_file.h"
#include "mech/tests/calc_fixture.h"
#include "mech/tests/lib_fixture.h"

namespace {

// Feeds short library texts to the part library reader and compares the parsed tables, the error
// number and the message with what is expected. Most tests go through read, which writes the text
// to a scratch file, frees the library of the previous read and leaves the new result in lib and
// msg. The tests then look at those two fields, so a second read makes pointers taken from the
// first library invalid. The number test calls lib_parse_number directly and needs no file.
class LibFile : public CalcTest {
protected:
    // Reads text as a library with checks; the error number and message.
    int read(const std::string& text, int checks = 1)
    {
        // One scratch name serves all reads, so each text overwrites the one before it.
        write_scratch("t.pdt", text);
        // The first read passes null here, and so does a read after a failed one; the free has to
        // accept that.
        lib_free_library(lib, nullptr, nullptr);
        // Cleared so that a failed read can be seen to leave null and not a stale pointer, which
        // TearDown would free again.
        lib = nullptr;
        return lib_read_library_quiet(scratch_path("t.pdt").c_str(), &lib, checks, msg);
    }
    void TearDown() override
    {
        // Frees what the last read left, before the base fixture is taken down.
        lib_free_library(lib, nullptr, nullptr);
        CalcTest::TearDown();
    }
    // Owned by the fixture; a test must not free it.
    PartLibrary* lib = nullptr;
    char msg[LIB_MSG_SIZE] = "";
};

TEST_F(LibFile, KeepsEverySectionOfAFullLibrary)
{
    ASSERT_EQ(read(lib_text_full()), 0) << msg;
    ASSERT_NE(lib, nullptr);
    EXPECT_STREQ(lib->program, "hexnut01");
    EXPECT_EQ(lib->kind, 0);
    EXPECT_EQ(lib->units, 0);
    ASSERT_NE(lib->layout, nullptr);
    // The four lines of <draw> hold 3, 3, 4 and 2 numbers; they are kept as one run of twelve, the
    // line breaks lost.
    const int layout[12] = {0, 31, 16, 1, 32, 7, 9, 11, 8, 8, 14, 0};
    for (int i = 0; i < 12; i++) EXPECT_EQ(lib->layout->f[i], layout[i]) << i;
    EXPECT_STREQ(lib->select_title, "Size");
    // Row names are split at blanks as well as line ends: "M10 M12" gives two rows and the next
    // line the third.
    ASSERT_EQ(lib->rows.size(), 3u);
    EXPECT_STREQ(lib->rows[0].s, "M10");
    EXPECT_STREQ(lib->rows[2].s, "M16-2RS");
    // <opt> and <opt2> both become groups, told apart by flags 0 and 1. The first line of a
    // section is the title and is not counted among the items.
    ASSERT_EQ(lib->groups.size(), 2u);
    EXPECT_STREQ(lib->groups[0].title, "View");
    ASSERT_EQ(lib->groups[0].items.size(), 3u);
    EXPECT_STREQ(lib->groups[0].items[2].s, "Top");
    EXPECT_EQ(lib->groups[0].flags, 0);
    EXPECT_EQ(lib->groups[1].flags, 1);
    EXPECT_STREQ(lib->name_template, "Nut <>x<m> <v>");
    EXPECT_EQ(lib->separator, '-');
    // The mode is kept as the character '1', not as the number 1.
    EXPECT_EQ(lib->name_mode, '1');
    ASSERT_EQ(lib->attributes.size(), 3u);
    // A value written as a name in angle brackets becomes a reference: "<m>" gives kind 1 and ref
    // "m", while "steel" stays a literal of kind 0.
    EXPECT_EQ(lib->attributes[0].kind, 1);
    EXPECT_STREQ(lib->attributes[0].ref, "m");
    EXPECT_EQ(lib->attributes[1].kind, 0);
    EXPECT_STREQ(lib->attributes[1].value, "steel");
    EXPECT_STREQ(lib->attributes[2].value, "<>") << "two characters are a literal value";
    // Variables keep the order of their lines, and that index is also the column in cell(row,
    // column).
    ASSERT_EQ(lib->vars.size(), 7u);
    EXPECT_EQ(lib->vars[0].type, PARTVAR_FIXED);
    EXPECT_EQ(lib->vars[2].type, PARTVAR_FOLLOWER);
    EXPECT_STREQ(lib->vars[2].name2, "m");
    EXPECT_STREQ(lib->vars[2].desc, "Width across flats");
    EXPECT_EQ(lib->vars[5].type, PARTVAR_OPTION);
    // The option names its group by title, "View"; the reader resolves this to index 0 and copies
    // the item count of that group.
    EXPECT_EQ(lib->vars[5].group, 0);
    EXPECT_EQ(lib->vars[5].group_items, 3);
    EXPECT_EQ(lib->vars[6].type, PARTVAR_TEXT);
    // Row M12: d 12, m 10 11 12 over two lines, s 18 19 20, the options 2 3.
    EXPECT_EQ(lib->cell(1, 0).value, 12);
    // A list runs to its "<>" across line ends: "10 11", a new line, then "12 <>" gives three
    // values.
    ASSERT_EQ(lib->cell(1, 1).count, 3);
    EXPECT_EQ(lib->cell(1, 1).values[2], 12);
    EXPECT_EQ(lib->cell(1, 2).values[1], 19);
    // Column 5 follows column 2 in the data text, because the R and B variables at 3 and 4 have no
    // values there but still take up an index.
    EXPECT_EQ(lib->cell(1, 5).count, 2);
    EXPECT_EQ(lib->cell(1, 5).values[0], 2);
    // A text value may follow a list on the same line, as here, or stand on a line of its own, as
    // in row M10.
    EXPECT_STREQ(lib->cell(1, 6).text, "zinc plated");
    EXPECT_STREQ(lib->cell(0, 6).text, "plain steel");
    // Numbers with a comma and the exponent forms the rules let through.
    EXPECT_DOUBLE_EQ(lib->cell(2, 0).value, 16.5);
    // The tokens are "2E3" and "5e"; an exponent without digits counts as none, so the second is
    // 5.
    EXPECT_DOUBLE_EQ(lib->cell(2, 1).values[0], 2000);
    EXPECT_DOUBLE_EQ(lib->cell(2, 1).values[1], 5);
    std::string picture = lib->picture;
    // Just the tail is compared, as the folder depends on the scratch path. A path under six
    // characters would make substr throw.
    EXPECT_EQ(picture.substr(picture.size() - 6), "/t.dwb");
}

TEST_F(LibFile, ReportsEachErrorWithItsMessage)
{
    const std::string exe = "<exe>\nnut;exe\n<endsec>\n", sel = "<select>\nSize\nA B\n<endsec>\n";
    const std::string var = "<var>\nF;d;Diameter\n<endsec>\n", data = "<data>\nA\n1\nB\n2\n<endsec>\n";
    // Errors that stop the reading early are read without the checks where
    // the missing sections would otherwise take their place.
    struct Case {
        const char* what;
        std::string text;
        // Whether the checks run, the number the reader must return, and the catalogue number of
        // its message.
        int checks, error, msg;
        const char* arg;  // a text the message must hold
    } cases[] = {
        {"text outside a section", exe + "stray\n", 0, 1, 5409, "line 4"},
        {"second <exe>", exe + exe, 0, 2, 5411, "line 4"},
        {"unknown kind", "<exe>\nnut;bat\n<endsec>\n", 0, 3, 5414, "line 2"},
        {"<data> first", "<data>\n<endsec>\n" + exe + sel + var, 0, 4, 5415, "line 1"},
        {"unknown letter", exe + "<var>\nQ;q;Q\n<endsec>\n" + sel + data, 0, 5, 5416, "line 5"},
        {"row without data", exe + sel + var + "<data>\nA\n1\n<endsec>\n", 1, 6, 5417, "row B"},
        {"row twice", exe + sel + var + "<data>\nA\n1\nA\n2\n<endsec>\n", 1, 7, 5418, "row A"},
        {"unknown row", exe + sel + var + "<data>\nA\n1\nC\n2\n<endsec>\n", 1, 8, 5419, "line 14"},
        {"no program", sel + var + data, 1, 9, 5420, ""},
        {"no rows, so no data", exe + var, 1, 12, 5423, " -- "},
        {"no data table", exe + sel + var, 1, 12, 5423, " -- "},
        {"bad number", exe + sel + var + "<data>\nA\n1.2.3\nB\n2\n<endsec>\n", 1, 13, 5424, "line 13"},
        {"1-2", exe + sel + var + "<data>\nA\n1-2\nB\n2\n<endsec>\n", 1, 13, 5424, ""},
        {"<endsec> for a value", exe + sel + var + "<data>\nA\n<endsec>\n", 1, 13, 5424, ""},
        {"empty list", exe + sel + "<var>\nC;c;C\n<endsec>\n<data>\nA\n<>\nB\n1 <>\n<endsec>\n", 1, 13, 5424, ""},
        {"one value too many", exe + sel + var + "<data>\nA\n1 5\nB\n2\n<endsec>\n", 1, 13, 5424, "line 14"},
        {"<draw> short line", exe + "<draw>\n1;30\n<endsec>\n", 0, 14, 5430, "line 5"},
        {"<draw> not closed", exe + "<draw>\n1;30;15\n", 0, 14, 5430, ""},
        {"variable without description", exe + "<var>\nF;d\n<endsec>\n" + sel + data, 0, 15, 5516, "line 5"},
        {"follower of nothing",
         exe + sel + "<var>\nF;d;D\nA;s;m;S\n<endsec>\n<data>\nA\n1 3 <>\nB\n2 4 <>\n<endsec>\n", 1, 16, 5517,
         "s follows m"},
        {"follower list too short",
         exe + sel + "<var>\nC;m;M\nA;s;m;S\n<endsec>\n<data>\nA\n1 2 <> 3 4 <>\nB\n1 2 <> 3 <>\n<endsec>\n", 1,
         17, 5518, "row B"},
        {"reference to nothing", exe + sel + var + data + "<attrib>\nMass;<q>\n<endsec>\n", 1, 18, 5529, "Mass"},
        {"missing text", exe + sel + "<var>\nT;t;Finish\n<endsec>\n<data>\nA\nblack\nB\n<endsec>\n", 1, 19, 5734,
         ""},
        {"option without groups",
         exe + sel + "<var>\nD;o;View;Option\n<endsec>\n<data>\nA\n1 <>\nB\n1 <>\n<endsec>\n", 1, 20, 5735, "o"},
        {"option item outside the group",
         exe + sel + "<opt>\nView\nFront\nSide\nTop\n<endsec>\n<var>\nD;o;View;Option\n<endsec>\n" +
             "<data>\nA\n2 3 <>\nB\n4 <>\n<endsec>\n",
         1, 20, 5739, "row B"},
        {"more options than the group has",
         exe + sel + "<opt>\nView\nFront\nSide\n<endsec>\n<var>\nD;o;View;Option\n<endsec>\n" +
             "<data>\nA\n1 2 1 <>\nB\n1 <>\n<endsec>\n",
         1, 20, 5737, "row A"},
        {"option group of one item",
         exe + sel + "<opt>\nView\nFront\n<endsec>\n<var>\nD;o;View;Option\n<endsec>\n<data>\nA\n1 <>\nB\n1 <>\n<endsec>\n",
         1, 20, 5738, "View"},
        {"option naming no group",
         exe + sel + "<opt>\nSide\nA\nB\n<endsec>\n<var>\nD;o;View;Option\n<endsec>\n<data>\nA\n1 <>\nB\n1 <>\n<endsec>\n",
         1, 20, 5736, "View"},
        {"end inside a section", exe + sel + var + data + "<attrib>\nMass;1\n", 1, -1, 5412, "line 18"},
        {"<exe> not closed", sel + var + data + "<exe>\nnut;exe\nmore\n<endsec>\n", 1, -2, 5413, "line 16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.text, c.checks), c.error) << msg;
        // A failed read must not hand out a partly filled library.
        EXPECT_EQ(lib, nullptr);
        // The message is the catalogue's, its placeholders filled.
        std::string format = msg_text(c.msg);
        // Compares the fixed text before the first placeholder. A format without '%' gives npos,
        // and substr then takes the whole of it.
        std::string head = format.substr(0, format.find('%'));
        EXPECT_EQ(std::string(msg).substr(0, head.size()), head) << msg;
        EXPECT_NE(std::string(msg).find(c.arg), std::string::npos) << msg;
    }
    // The last case left lib null, so passing it here directly loses no library.
    EXPECT_EQ(lib_read_library_quiet(scratch_path("none.pdt").c_str(), &lib, 1, msg), -3);
    EXPECT_STREQ(msg, msg_text(5410));
}

TEST_F(LibFile, ReadsWithoutChecksForTheEditor)
{
    // A follower of nothing passes a read without checks.
    const std::string text = "<exe>\nnut;asoc\n<endsec>\n<select>\nS\nA <endsec> B C\n<var>\nF;d;D\nA;s;m;S\n<endsec>\n"
                             "<data>\nA\n1 3 <>\n<endsec>\n<units>\n2\n<endsec>\n";
    // The text closes <select> in the middle of a line and declares s as a follower of m, which
    // does not exist.
    ASSERT_EQ(read(text, 0), 0) << msg;
    EXPECT_EQ(lib->kind, 1);
    EXPECT_EQ(lib->units, 0) << "units 2 is millimetres";
    ASSERT_EQ(lib->rows.size(), 1u) << "the words after <endsec> are ignored";
    // The same text read with checks now fails on the follower, error 16.
    EXPECT_EQ(read(text, 1), 16);
    // An inch library.
    ASSERT_EQ(read("<units>\n1\n<endsec>\n" + text.substr(0, text.find("<units>")), 0), 0) << msg;
    EXPECT_EQ(lib->units, 1);
}

TEST_F(LibFile, NumberTokens)
{
    // Accepted tokens can be odd: "-" is 0, and in "1e2e3" the part after the first exponent is
    // dropped, giving 100. A second point or a sign between digits is refused.
    struct Case {
        const char* token;
        int ok;
        double value;
    } cases[] = {
        {"1,5", 1, 1.5}, {"-2.5e-3", 1, -0.0025}, {"3e+2", 1, 300}, {"-", 1, 0},   {"5e", 1, 5},
        {"2E3", 1, 2000}, {"1.2.3", 0, 0},       {"1-2", 0, 0},    {"+1", 0, 0},   {"e5", 0, 0},
        {"12a", 0, 0},   {"1e2e3", 1, 100},      {"1e+2+3", 1, 100}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        // A value no token stands for, so a success that writes nothing is noticed.
        double v = -99;
        EXPECT_EQ(lib_parse_number(c.token, &v), c.ok) << c.token;
        // For a refused token the content of v is left open and not compared.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.token;
        }
    }
}

}  // namespace
