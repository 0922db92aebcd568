// The gear calculations' result lines, exchange files and results files,
// read back as text.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mech/calc/gears/gear_lines.h"
#include "mech/tests/calc_fixture.h"
#include "ui/dlg.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error, so the callers check the line
// count before they index. getline drops the newline, and an empty line stays in the vector as "".
std::vector<std::string> read_lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The list is one block of strings laid end to end, each with its own terminating zero, so a step
// is strlen + 1. Nothing marks the end of the block: n must not exceed the number of strings in
// it.
std::vector<std::string> list_texts(const char* list, int n)
{
    std::vector<std::string> v;
    for (int k = 0; k < n; k++, list += strlen(list) + 1)
        v.push_back(list);
    return v;
}

GearPairResult spur_pair()
{
    GearPairInput in;
    in.m = 2;
    in.z1 = 20;
    in.z2 = 40;
    in.ratio = 2;
    return calc_gear_pair_geometry(in);
}

// A comment line of an exchange file.
std::string comment(const char* text)
{
    std::string line(1, '#');
    line.append(text);
    return line;
}

class CalcGearLines : public CalcTest {};

TEST_F(CalcGearLines, ResultListHasItsThreeFormats)
{
    char* list = nullptr;
    // The count is asserted first because list_texts walks exactly that many strings. The block is
    // allocated by the callee and freed here, once the texts have been copied.
    ASSERT_EQ(calc_gear_pair_lines(spur_pair(), &list), GEAR_PAIR_LINES);
    std::vector<std::string> lines = list_texts(list, GEAR_PAIR_LINES);
    free(list);
    std::string m = msg_text(5024), z = msg_text(5027), d = msg_text(5028), a = msg_text(5043);
    // Lengths after the label: one value takes 14 blanks and a field of 10; two values take 3 + 10
    // + 13 + 10; tooth numbers take 3 + 6 + 17 + 6. The second field therefore starts at 26 in
    // both two-column forms.
    EXPECT_EQ(lines[0], m + "              " + "     2.000");
    EXPECT_EQ(lines[3], z + "   " + "    20" + "                 " + "    40");
    EXPECT_EQ(lines[4], d + "   " + "    40.000" + "             " + "    80.000");
    EXPECT_EQ(lines[19], a + "              " + "    60.000");
    EXPECT_EQ(lines[24], std::string(msg_text(5048)) + "              " + "    20.000");
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 70u) << line;   // the list is 70 characters wide

    BevelPairInput b;
    b.m = 3;
    b.z1 = 20;
    b.z2 = 40;
    b.ratio = 2;
    list = nullptr;
    ASSERT_EQ(calc_bevel_pair_lines(calc_bevel_pair_geometry(b), &list), BEVEL_PAIR_LINES);
    lines = list_texts(list, BEVEL_PAIR_LINES);
    free(list);
    EXPECT_EQ(lines[11], std::string(msg_text(5199)) + "              " + "    67.082");
    EXPECT_EQ(lines[4], std::string(msg_text(5192)) + "   " + "    26.565" + "             " + "    63.435");
}

TEST_F(CalcGearLines, ExchangeFilesHoldEveryValueUnderItsLabel)
{
    std::string path = scratch_path("gear1.tmp");
    FILE* f = fopen(path.c_str(), "wt");
    ASSERT_NE(f, nullptr);
    calc_gear1_write(f, spur_pair());
    fclose(f);
    std::vector<std::string> lines = read_lines(path);
    // A title, a blank line, then a label line and a value line for each of 39 values: 80 lines.
    ASSERT_EQ(lines.size(), 2u + 2 * 39);
    EXPECT_EQ(lines[0], comment(msg_text(5050)));
    EXPECT_EQ(lines[1], "");
    // Labels 5051 to 5089, one a value.
    for (int k = 0; k < 39; k++)
        EXPECT_EQ(lines[2 + 2 * k], comment(msg_text(5051 + k))) << k;
    // The value stands one line below its label: 5057 is label 6 counted from 0, so its value is
    // lines[15].
    auto value = [&](int label) { return lines[2 + 2 * (label - 5051) + 1]; };
    EXPECT_EQ(value(5054), "20");        // z1
    EXPECT_EQ(value(5055), "40");        // z2
    EXPECT_EQ(value(5057), "80.000");    // d2
    EXPECT_EQ(value(5081), "60.000");    // a
    EXPECT_EQ(value(5088), "20.000");    // alpha_w in degrees
    EXPECT_EQ(value(5089), "0.000");     // k

    BevelPairInput b;
    b.m = 4;
    b.z1 = 18;
    b.z2 = 54;
    b.ratio = 3;
    path = scratch_path("gear2.tmp");
    f = fopen(path.c_str(), "wt");
    ASSERT_NE(f, nullptr);
    calc_gear2_write(f, calc_bevel_pair_geometry(b));
    fclose(f);
    lines = read_lines(path);
    ASSERT_EQ(lines.size(), 2u + 2 * 36);
    EXPECT_EQ(lines[0], comment(msg_text(5209)));
    // The bevel file has the same layout, but its labels start at 5210.
    auto bevel = [&](int label) { return lines[2 + 2 * (label - 5210) + 1]; };
    EXPECT_EQ(bevel(5212), "18");
    EXPECT_EQ(bevel(5216), "18.435");     // delta1
    EXPECT_EQ(bevel(5226), "113.842");    // re
    EXPECT_EQ(bevel(5241), "37.947");     // b
}

TEST_F(CalcGearLines, ResultsFilesHaveHeaderDateAndValues)
{
    const char* date = "Wed Mar 10 14:05:09 1999\n";
    std::string path = scratch_path("gear_results.txt");
    // The second pass opens the same path with "wt", which empties it, so the line count below
    // holds for one report, not two.
    for (int pass = 0; pass < 2; pass++) {
        FILE* f = fopen(path.c_str(), "wt");
        ASSERT_NE(f, nullptr);
        calc_gear_pair_write_results(f, spur_pair(), "Mill", "Shaft 3", "J. Doe", date);
        fclose(f);
    }
    std::vector<std::string> lines = read_lines(path);
    ASSERT_EQ(lines.size(), 3u + 4 + 1 + 2 + 26 + 1);
    EXPECT_EQ(lines[0], msg_text(5092));
    EXPECT_EQ(lines[1], msg_text(5093));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], std::string(msg_text(5094)) + "  Mill");
    EXPECT_EQ(lines[5], std::string(msg_text(5096)) + "  J. Doe");
    EXPECT_EQ(lines[6], std::string(msg_text(5097)) + "  Wed Mar 10 14:05:09 1999");
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[9], msg_text(5099));
    char want[160];
    // Row 19 is the centre distance. The expected text comes from the line function itself, so
    // this checks where the row lands in the file, not its number format.
    calc_gear_pair_line(spur_pair(), 19, 5100, want);
    EXPECT_EQ(lines[10 + 19], want);
    EXPECT_EQ(lines.back(), msg_text(5099));

    BevelPairInput b;
    b.m = 3;
    b.z1 = 20;
    b.z2 = 40;
    b.ratio = 2;
    FILE* f = fopen(path.c_str(), "wt");
    ASSERT_NE(f, nullptr);
    calc_bevel_pair_write_results(f, calc_bevel_pair_geometry(b), "", "", "", date);
    fclose(f);
    lines = read_lines(path);
    // The bevel report ends with its 21st value and has no closing line, which makes 31 lines.
    // Empty entries still get their label and two blanks.
    ASSERT_EQ(lines.size(), 3u + 4 + 1 + 2 + 21);
    EXPECT_EQ(lines[0], msg_text(5248));
    EXPECT_EQ(lines[3], std::string(msg_text(5250)) + "  ");
    EXPECT_EQ(lines[10 + 18], std::string(msg_text(5274)) + "              " + "    22.361");
}

} // namespace
