// The configuration text reader over real files, each case read both from a
// whole-file image and byte by byte from the descriptor.
#include "core/con_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/tests/io/io_test_files.h"
#include "core/tests/line_texts.h"

namespace {

enum Source { FROM_IMAGE, FROM_DESCRIPTOR };

class ConReader : public ::testing::TestWithParam<Source> {
protected:
    int fd = -1;

    // Writes the file, opens it as the program does and resets the state.
    void open_text(const std::string& bytes)
    {
        io_write_file("reader.con", bytes);
        fd = io_open_read("reader.con");
        ASSERT_GE(fd, 0);
        // No length is below -32 + 32: the descriptor is read byte by byte.
        con_load_text(1, fd, GetParam() == FROM_IMAGE ? -1 : -32);
        ASSERT_EQ(con_mem_active, GetParam() == FROM_IMAGE ? 1 : 0);
        sys_go_on = 1;
        con_line_no = 0;
        con_error = 0;
    }

    void TearDown() override
    {
        con_load_text(0, fd, 0);
        if (fd >= 0)
            _close(fd);
    }
};

INSTANTIATE_TEST_SUITE_P(Sources, ConReader, ::testing::Values(FROM_IMAGE, FROM_DESCRIPTOR),
                         [](const auto& info) {
                             return std::string(info.param == FROM_IMAGE ? "Image" : "Descriptor");
                         });

enum Reader { INT, INT_CMT, SHORT, REAL };

struct NumberCase {
    const char* bytes;
    Reader reader;
    double value;      // what the target receives
    uint8_t error;     // con_error afterwards
};

const NumberCase number_cases[] = {
    {"12\r\n", INT, 12, 0},
    {"1\r2 ", INT, 12, 0},
    {" \t\r\n\x01 7 ", INT, 7, 0},
    {"-0012 ", INT, -12, 0},
    {"- ", INT, 1, 1},
    {"-", INT, 1, 1},
    {"12-3 ", INT, 1, 1},
    {"+5 ", INT, 1, 1},
    {"1234567890 ", INT, 1234567890, 0},
    {"12345678901 ", INT, 1, 1},
    {"-123456789 ", INT, -123456789, 0},
    {"-1234567890 ", INT, 1, 1},
    {"3.5 ", INT, 1, 1},
    {"12;3 ", INT, 1, 1},
    {"\xb5 ", INT, 1, 1},
    {"12#x\r\n", INT, 1, 1},
    {"25", INT, 25, 0},
    {"", INT, 1, 1},
    {"  \r\n", INT, 1, 1},
    {"12#note\r\n", INT_CMT, 12, 0},
    {"# 5 6\r\n 9 ", INT_CMT, 9, 0},
    {"1#c\r\n2 ", INT_CMT, 1, 0},
    {"12#no line end", INT_CMT, 12, 0},
    {"#only a comment", INT_CMT, 1, 1},
    {"70000 ", SHORT, 4464, 0},
    {"-2 ", SHORT, -2, 0},
    {"3.25\r\n", REAL, 3.25, 0},
    {"-.5 ", REAL, -0.5, 0},
    {"-12.0 ", REAL, -12, 0},
    {"1e5 ", REAL, 1, 1},
    {"1.2.3 ", REAL, 1, 1},
    {"- ", REAL, 1, 1},
    {"12345678901234567.89 ", REAL, 12345678901234567.89, 0},
    {"123456789012345678.90 ", REAL, 1, 1},
    {"2.5", REAL, 1, 26},
    {"", REAL, 1, 26},
};

TEST_P(ConReader, NumberTokens)
{
    for (const NumberCase& c : number_cases) {
        SCOPED_TRACE(::testing::Message() << "bytes \"" << c.bytes << "\" reader " << c.reader);
        open_text(c.bytes);
        double got = 0;
        if (c.reader == REAL) {
            double v = 0;
            con_read_real(fd, &v);
            got = v;
        } else if (c.reader == SHORT) {
            int16_t v = 0;
            con_read_short(fd, &v);
            got = v;
        } else {
            int32_t v = 0;
            (c.reader == INT ? con_read_int : con_read_int_cmt)(fd, &v);
            got = v;
        }
        EXPECT_EQ(got, c.value);
        EXPECT_EQ(con_error, c.error);
        EXPECT_EQ(sys_go_on, c.error ? 0 : 1);
        TearDown();
        fd = -1;
    }
}

TEST_P(ConReader, NumbersInSequenceCountLinesAndStopAtTheFirstError)
{
    open_text("1\r\n2 3\r\n\r\n4 x 5\r\n");
    int32_t v[4] = {};
    for (int32_t& n : v)
        con_read_int(fd, &n);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(v[3], 4);
    EXPECT_EQ(con_line_no, 3);
    EXPECT_EQ(con_error, 0);

    int32_t bad = 0, after = 0;
    con_read_int(fd, &bad);
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(con_error, 1);
    // Once sys_go_on is down nothing more is read: "5" stays unread.
    con_read_int(fd, &after);
    EXPECT_EQ(after, 1);
    char word[CON_TOKEN_SIZE] = "x";
    con_read_token(CON_TOKEN_WORD, fd, word);
    EXPECT_STREQ(word, "");
    EXPECT_EQ(con_line_no, 3);
}

TEST_P(ConReader, ByteReaderEndsWithLineCountMinusOne)
{
    open_text("a\nb");
    char c = 0;
    con_read_byte(fd, &c);
    EXPECT_EQ(c, 'a');
    con_read_byte(fd, &c);
    EXPECT_EQ(c, '\n');
    EXPECT_EQ(con_line_no, 1);
    con_read_byte(fd, &c);
    EXPECT_EQ(c, 'b');
    EXPECT_EQ(sys_go_on, 1);
    con_read_byte(fd, &c);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(con_error, 1);
    EXPECT_EQ(con_line_no, -1);
}

TEST_P(ConReader, ByteReaderReadsOnAfterGoOnFellButDeliversZero)
{
    open_text("ab");
    sys_go_on = 0;
    char c = 'x';
    con_read_byte(fd, &c);
    EXPECT_EQ(c, 0);
    sys_go_on = 1;
    con_read_byte(fd, &c);
    EXPECT_EQ(c, 'b');
}

TEST_P(ConReader, WordsAndLinesOfTheTokenReader)
{
    open_text("  one\ttwo\r\n\r\n\r\n  three  four\tfive\r\n\r\nsix\r\nlast");
    char t[CON_TOKEN_SIZE];
    con_read_token(CON_TOKEN_WORD, fd, t);
    EXPECT_STREQ(t, "one");
    con_read_token(CON_TOKEN_WORD, fd, t);
    EXPECT_STREQ(t, "two");
    // Line mode passes over the empty lines and keeps leading blanks.
    con_read_token(CON_TOKEN_LINE, fd, t);
    EXPECT_STREQ(t, "  three  four five");
    // Mode 2 returns the empty line.
    con_read_token(CON_TOKEN_LINE_EMPTY, fd, t);
    EXPECT_STREQ(t, "");
    EXPECT_EQ(con_error, 0);
    con_read_token(CON_TOKEN_LINE_EMPTY, fd, t);
    EXPECT_STREQ(t, "six");
    // A last line without a line end is never delivered.
    con_read_token(CON_TOKEN_LINE, fd, t);
    EXPECT_STREQ(t, "");
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(con_error, 1);
}

TEST_P(ConReader, TokenLengthShortAndLong)
{
    std::string word(600, 'w');
    open_text(word + " next " + word + "\r\n");
    char shorter[CON_TOKEN_SIZE];
    char longer[CON_LONG_SIZE];
    con_read_token(CON_TOKEN_WORD, fd, shorter);
    EXPECT_EQ(std::string(shorter), word.substr(0, CON_TOKEN_MAX));
    // The dropped characters were read: the next word follows.
    con_read_token(CON_TOKEN_WORD, fd, shorter);
    EXPECT_STREQ(shorter, "next");
    con_read_token(CON_TOKEN_WORD | CON_TOKEN_LONG, fd, longer);
    EXPECT_EQ(std::string(longer), word.substr(0, CON_LONG_MAX));
}

TEST_P(ConReader, LinesSkipCommentsAndBlankLines)
{
    open_text("#x\r\n\r\n   \r\n\t\r\n  #x\r\n#y\r\n  #x\r\n");
    char line[CON_LINE_SIZE];
    con_read_line(1, fd, line);
    EXPECT_STREQ(line, "  #x");
    con_read_line(0, fd, line);
    EXPECT_STREQ(line, "#x");
    con_read_line(1, fd, line);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(con_error, 1);
}

TEST_P(ConReader, TextLinesComeBackWhateverTheyBeginWith)
{
    // Each text on a line of its own between two plain lines: the reader
    // gives back each text and every plain line after it.
    std::string file;
    for (const std::string& t : line_texts()) {
        char line[CON_LINE_SIZE + 8];
        con_text_line(t.c_str(), line, sizeof line);
        file += std::string(line) + "\r\n-\r\n";
    }
    open_text(file);
    char line[CON_LINE_SIZE];
    for (const std::string& t : line_texts()) {
        con_read_line(1, fd, line);
        EXPECT_EQ(std::string(con_line_text(line)), t);
        con_read_line(1, fd, line);
        EXPECT_STREQ(line, "-") << "after " << t;
    }
    EXPECT_EQ(con_error, 0);
}

TEST_P(ConReader, LinesAreCutAndSplitAtControlBytes)
{
    std::string long_line(300, 'L');
    open_text(long_line + "\r\nnext\tline\r\nab\x01" "cd\r\n  first word  here\r\n");
    char line[CON_LINE_SIZE];
    memset(line, '?', sizeof line);
    con_read_line(1, fd, line);
    EXPECT_EQ(std::string(line), long_line.substr(0, CON_LINE_MAX));
    con_read_line(1, fd, line);
    EXPECT_STREQ(line, "next line");
    con_read_line(1, fd, line);
    EXPECT_STREQ(line, "ab");
    con_read_line(1, fd, line);
    EXPECT_STREQ(line, "cd");
    con_read_line(0, fd, line);
    EXPECT_STREQ(line, "first");
    EXPECT_EQ(con_line_no, 4);
    EXPECT_EQ(con_error, 0);
}

TEST_P(ConReader, GetcvalScansTheNextLine)
{
    open_text("# header\r\n7;some text;more\r\n7;\r\n3;2.5;name;extra\r\n1;2\r\n");
    int32_t n = 0;
    char rest[CON_LINE_SIZE] = "x";
    getcval(fd, "dS", &n, rest);
    EXPECT_EQ(n, 7);
    EXPECT_STREQ(rest, "some text;more");
    getcval(fd, "dS", &n, rest);
    EXPECT_EQ(n, 7);
    EXPECT_STREQ(rest, "");
    EXPECT_EQ(con_error, 0);

    int32_t d = 0;
    double f = 0;
    char s[CON_LINE_SIZE];
    // Characters other than the type letters use no target.
    getcval(fd, "d, f, s", &d, &f, s);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(f, 2.5);
    EXPECT_STREQ(s, "name");

    // A missing field stops the scan: its target and the later ones untouched.
    int32_t a = 0, b = 0, c = -7, e = -8;
    getcval(fd, "dddd", &a, &b, &c, &e);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, -7);
    EXPECT_EQ(e, -8);
    EXPECT_EQ(con_error, 1);
}

TEST(ConReaderFailure, ReadFailureOfTheDescriptor)
{
    // A descriptor opened for writing cannot be read.
    int fd = io_open_write("unreadable.con");
    ASSERT_GE(fd, 0);
    sys_go_on = 1;
    con_error = 0;
    con_line_no = 0;
    int32_t v = 0;
    con_read_int(fd, &v);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(sys_go_on, 0);
    EXPECT_EQ(con_error, 1);
    EXPECT_EQ(con_line_no, -1);
    sys_go_on = 1;
    con_error = 0;
    char line[CON_LINE_SIZE] = "x";
    con_read_line(1, fd, line);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(con_error, 1);
    _close(fd);
}

// ---------------------------------------------------------------- images

TEST(ConLoadText, LimitDecidesBetweenImageAndDescriptor)
{
    io_write_file("limit.con", std::string(100, 'x'));
    struct {
        int32_t limit;
        uint8_t loaded;
    } cases[] = {{68, 0}, {69, 1}, {-1, 1}, {16384, 1}, {0, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.limit);
        int fd = io_open_read("limit.con");
        ASSERT_GE(fd, 0);
        con_load_text(1, fd, c.limit);
        EXPECT_EQ(con_mem_active, c.loaded);
        EXPECT_EQ(con_mem_size, 100);
        if (c.loaded) {
            EXPECT_EQ(std::string(con_mem_buf, 100), std::string(100, 'x'));
        }
        con_load_text(0, fd, 0);
        EXPECT_EQ(con_mem_active, 0);
        _close(fd);
    }
}

TEST(ConLoadText, ImageIsReadWhateverDescriptorIsPassed)
{
    io_write_file("image.con", "42 \r\n");
    int fd = io_open_read("image.con");
    ASSERT_GE(fd, 0);
    con_load_text(1, fd, -1);
    _close(fd);
    sys_go_on = 1;
    con_error = 0;
    int32_t v = 0;
    con_read_int(-1, &v);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(con_error, 0);
    con_load_text(0, -1, 0);
}

TEST(ConLoadTextDeathTest, RefusesNoFileAndASecondImage)
{
    EXPECT_EXIT((io_prepare_fatal_exit(), con_load_text(1, -1, -1)), ::testing::ExitedWithCode(1),
                "\\*\\*\\* Quorlin error - open text file 0");
    io_write_file("twice.con", "1\r\n");
    EXPECT_EXIT(
        {
            io_prepare_fatal_exit();
            int fd = io_open_read("twice.con");
            con_load_text(1, fd, -1);
            con_load_text(1, fd, -1);
        },
        ::testing::ExitedWithCode(1), "\\*\\*\\* Quorlin error - open text file 1");
}

// ---------------------------------------------------------------- fields

TEST(ConFields, NextFieldSplitsWithoutTrimming)
{
    struct {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"a;b", {"a", "b"}},
        {"a;b;", {"a", "b"}},
        {";;", {"", ""}},
        {" a ; b", {" a ", " b"}},
        {"", {}},
        {"only", {"only"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        int pos = 0;
        char field[CON_LINE_SIZE];
        for (const std::string& want : c.fields) {
            ASSERT_EQ(con_next_field(c.line, field, &pos, ';'), 0);
            EXPECT_EQ(field, want);
        }
        EXPECT_EQ(con_next_field(c.line, field, &pos, ';'), -1);
        EXPECT_STREQ(field, "");
    }
}

TEST(ConFields, FieldThatHoldsNoNumberKeepsTheDefault)
{
    con_error = 0;
    int pos = 0;
    int32_t v[4] = {-1, 99, 99, 99};
    const char* line = "5;;x";
    for (int32_t& n : v)
        con_field_int(line, &pos, ';', &n);
    EXPECT_EQ(v[0], 5);
    EXPECT_EQ(v[1], 99);
    EXPECT_EQ(v[2], 99);
    EXPECT_EQ(v[3], 99);
    EXPECT_EQ(con_error, 1);

    // Chained reads after the error leave targets alone; a text is emptied.
    int32_t later = 3;
    char text[CON_LINE_SIZE] = "kept";
    con_field_int("8", &pos, ';', &later);
    con_field_text("8", &pos, ';', text);
    EXPECT_EQ(later, 3);
    EXPECT_STREQ(text, "");
}

TEST(ConFields, TypedFieldConversions)
{
    con_error = 0;
    int pos = 0;
    const char* line = "-65536; 12abc;-7;1e38;2.5e1;abc;-1e3;name;;";
    int32_t i1 = 4, i2 = 4, i3 = 4;
    double r1 = 4, r2 = 4, r3 = 4, r4 = 4;
    char t1[CON_LINE_SIZE], t2[CON_LINE_SIZE] = "x", t3[CON_LINE_SIZE];
    con_field_int(line, &pos, ';', &i1);
    con_field_int(line, &pos, ';', &i2);
    con_field_int(line, &pos, ';', &i3);
    con_field_real(line, &pos, ';', &r1);
    con_field_real(line, &pos, ';', &r2);
    con_field_real(line, &pos, ';', &r3);
    con_field_real(line, &pos, ';', &r4);
    con_field_text(line, &pos, ';', t1);
    con_field_text(line, &pos, ';', t2);
    EXPECT_EQ(con_error, 0);
    con_field_text(line, &pos, ';', t3);
    EXPECT_EQ(con_error, 1);
    EXPECT_EQ(i1, 4);      // exactly the "no number" marker
    EXPECT_EQ(i2, 12);     // as "%d" reads it
    EXPECT_EQ(i3, -7);
    EXPECT_EQ(r1, 4);      // exactly the "no number" marker
    EXPECT_EQ(r2, 25);
    EXPECT_EQ(r3, 4);
    EXPECT_EQ(r4, -1000);
    EXPECT_STREQ(t1, "name");
    EXPECT_STREQ(t2, "");
    EXPECT_STREQ(t3, "");
}

TEST(ConScanText, ScansAGivenText)
{
    con_error = 0;
    int32_t n = 0;
    double r = 0;
    char rest[CON_LINE_SIZE];
    EXPECT_EQ(con_scan_text("12;0.5;a;b", "dfS", &n, &r, rest), 0);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(r, 0.5);
    EXPECT_STREQ(rest, "a;b");
    EXPECT_EQ(con_error, 0);

    // Sixteen targets are the most; rest texts fit a line target.
    char s[CON_SCAN_TARGETS][CON_LINE_SIZE];
    std::string text(250, 'r');
    con_scan_text(text.c_str(), "SSSSSSSSSSSSSSSS", s[0], s[1], s[2], s[3], s[4], s[5], s[6],
                  s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15]);
    EXPECT_EQ(std::string(s[15]), text.substr(0, CON_LINE_MAX));
}

TEST(ConScanTextDeathTest, SeventeenTargetsAreFatal)
{
    char s[17][CON_LINE_SIZE];
    EXPECT_EXIT((io_prepare_fatal_exit(),
                 con_scan_text("x", "SSSSSSSSSSSSSSSSS", s[0], s[1], s[2], s[3], s[4], s[5], s[6],
                               s[7], s[8], s[9], s[10], s[11], s[12], s[13], s[14], s[15], s[16])),
                ::testing::ExitedWithCode(1), "getcval : buffer overflow");
}

}  // namespace
