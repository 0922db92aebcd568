// Writing part libraries and the editor's operations on them: what the
// writer puts on which line, that a library written and read again is the
// same library (the shipped ones and the fixtures), that a failed write
// keeps the old file, and what inserting, retyping and deleting variables
// and rows leave in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/fio_writer.h"
#include "core/msg_catalog.h"
#include "mech/library/lib_edit_ops.h"
#include "mech/library/lib_file.h"
#include "mech/library/lib_write.h"
#include "mech/tests/calc_fixture.h"
#include "mech/tests/lib_fixture.h"
#include "ui/dlg.h"

namespace {

// Binary mode keeps the "\r\n" line ends that lines_of splits on. A file that can't be opened
// gives an empty string, the same as an empty file, so callers compare the contents to notice it.
std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Splits at "\r\n" alone; a lone "\n" stays inside its line. A closing "\r\n" adds no empty last
// line, so "a\r\nb\r\n" gives two lines, while an empty line in the middle is kept as "".
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Everything a library file keeps, compared field by field.
void expect_same(const PartLibrary& a, const PartLibrary& b, const std::string& what)
{
    // A failed ASSERT below leaves just this function, not the test that called it; the trace puts
    // the library's name into the failure messages.
    SCOPED_TRACE(what);
    EXPECT_EQ(a.units, b.units);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_STREQ(a.program, b.program);
    // Both layouts must be present or both absent: the loop after this tests a.layout alone and
    // then reads b.layout too.
    ASSERT_EQ(a.layout != nullptr, b.layout != nullptr);
    for (int i = 0; a.layout && i < LAYOUT_FIELDS; i++) EXPECT_EQ(a.layout->f[i], b.layout->f[i]) << "layout " << i;
    EXPECT_STREQ(a.select_title, b.select_title);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (size_t i = 0; i < a.rows.size(); i++) EXPECT_STREQ(a.rows[i].s, b.rows[i].s);
    ASSERT_EQ(a.groups.size(), b.groups.size());
    for (size_t g = 0; g < a.groups.size(); g++) {
        EXPECT_STREQ(a.groups[g].title, b.groups[g].title);
        EXPECT_EQ(a.groups[g].flags, b.groups[g].flags);
        ASSERT_EQ(a.groups[g].items.size(), b.groups[g].items.size());
        for (size_t i = 0; i < a.groups[g].items.size(); i++)
            EXPECT_STREQ(a.groups[g].items[i].s, b.groups[g].items[i].s);
    }
    EXPECT_STREQ(a.name_template, b.name_template);
    // Mode and separator are compared just for the modes '1' and '2'. With mode 0 the name section
    // is written without its separator line, so the file has nothing to compare.
    if (a.name_mode == '1' || a.name_mode == '2') {
        EXPECT_EQ(a.name_mode, b.name_mode);
        EXPECT_EQ(a.separator, b.separator);
    }
    ASSERT_EQ(a.attributes.size(), b.attributes.size());
    for (size_t i = 0; i < a.attributes.size(); i++) {
        EXPECT_EQ(a.attributes[i].kind, b.attributes[i].kind);
        EXPECT_STREQ(a.attributes[i].name, b.attributes[i].name);
        EXPECT_STREQ(a.attributes[i].ref, b.attributes[i].ref);
        EXPECT_STREQ(a.attributes[i].value, b.attributes[i].value);
    }
    ASSERT_EQ(a.vars.size(), b.vars.size());
    for (size_t k = 0; k < a.vars.size(); k++) {
        EXPECT_EQ(a.vars[k].type, b.vars[k].type);
        EXPECT_STREQ(a.vars[k].name, b.vars[k].name);
        EXPECT_STREQ(a.vars[k].name2, b.vars[k].name2);
        EXPECT_STREQ(a.vars[k].desc, b.vars[k].desc);
    }
    // The table is one flat run of cells, a cell for each pair of row and variable, so equal sizes
    // are needed before both are walked with one index.
    ASSERT_EQ(a.table.size(), b.table.size());
    for (size_t i = 0; i < a.table.size(); i++) {
        const PartCell &x = a.table[i], &y = b.table[i];
        EXPECT_EQ(x.count, y.count) << "cell " << i;
        // The doubles are compared exactly, without a tolerance: the writer has to put down enough
        // digits to bring back the same value.
        EXPECT_EQ(x.value, y.value) << "cell " << i;
        EXPECT_EQ(x.values, y.values) << "cell " << i;
        EXPECT_STREQ(x.text, y.text) << "cell " << i;
    }
}

// Holds two libraries: lib, which load reads from a given text, and back, which reread takes from
// the file that write left. The fixture owns both. Loading or rereading frees the former one, so
// references to its cells or names end there.
class LibWrite : public CalcTest {
protected:
    void TearDown() override
    {
        lib_free_library(lib, nullptr, nullptr);
        lib_free_library(back, nullptr, nullptr);
        // Reset here as well, so that a test that stops early while write failures are switched on
        // doesn't make the writes of later tests fail.
        fio_test_fail_write = 0;
        CalcTest::TearDown();
    }
    // The library of text, read without the checks as the editor reads it.
    PartLibrary* load(const std::string& text, const char* name = "in.pdt")
    {
        write_scratch(name, text);
        lib_free_library(lib, nullptr, nullptr);
        // Cleared before the read, so a read that fails without setting it leaves null and not the
        // freed library; the callers' ASSERT_TRUE(load(...)) then stops the test.
        lib = nullptr;
        // This local buffer hides the member msg: the text of a failed load is reported here and
        // is not what a later "<< msg" in a test prints.
        char msg[LIB_MSG_SIZE];
        EXPECT_EQ(lib_read_library_quiet(scratch_path(name).c_str(), &lib, 0, msg), 0) << msg;
        return lib;
    }
    // lib written to "out.pdt": the file's text.
    std::string write(const PartLibrary* l)
    {
        // The target is the same "out.pdt" for every call, so a second write replaces the first. A
        // test that needs the earlier text must keep the returned string, and reread sees the last
        // write.
        EXPECT_EQ(lib_write_file(scratch_path("out.pdt").c_str(), l), 0);
        return slurp(scratch_path("out.pdt"));
    }
    // The written file read again (checks as given): its error number.
    int reread(int checks)
    {
        lib_free_library(back, nullptr, nullptr);
        back = nullptr;
        // Fills the member msg, which the tests stream after their comparison; the text therefore
        // belongs to this read.
        return lib_read_library_quiet(scratch_path("out.pdt").c_str(), &back, checks, msg);
    }
    PartLibrary* lib = nullptr;
    PartLibrary* back = nullptr;
    char msg[LIB_MSG_SIZE] = "";
};

// ------------------------------------------------------------ writer

TEST_F(LibWrite, NumbersReadBackExactlyAndStayShortWhereTheyCan)
{
    // The texts pin down the short form: 0.1 stays "0.1" instead of a long run of digits, while
    // 1/3 needs sixteen digits to read back as the same double. Where the text is null, just the
    // round trip counts.
    struct {
        double v;
        const char* text;  // what is written; null: only that it reads back
    } cases[] = {
        {16, "16"}, {1.5, "1.5"}, {0.1, "0.1"}, {-2.25, "-2.25"}, {1e20, "1e+20"}, {0, "0"},
        {123456789, "123456789"}, {1.0 / 3, "0.3333333333333333"}, {2.0 / 3, nullptr}, {6.02214076e23, nullptr},
        {-1.234567891e-7, nullptr},
    };
    for (const auto& c : cases) {
        char out[32];
        lib_format_number(c.v, out);
        double got = 0;
        ASSERT_TRUE(lib_parse_number(out, &got)) << out;
        EXPECT_EQ(got, c.v) << out;
        if (c.text) {
            EXPECT_STREQ(out, c.text);
        }
    }
}

// Each text goes the whole way round: load into lib, write, reread into back, compare, write
// again. The directories are searched only if they exist; without them the two fixture texts are
// still tested.
TEST_F(LibWrite, EveryLibraryReadsBackTheSame)
{
    // The fixtures and every library the installation ships.
    std::vector<std::pair<std::string, std::string>> libraries = {{"full", lib_text_full()},
                                                                  {"small", lib_text_small()}};
    namespace fs = std::filesystem;
    // (written into the build's "parts" at build time; any kept as they
    // stand in the sources count too)
    for (const fs::path shipped : {fs::path(build_path("parts")), fs::path(source_path("data/parts"))})
        if (fs::exists(shipped))
            for (const auto& e : fs::recursive_directory_iterator(shipped))
                if (e.path().extension() == ".pdt") libraries.push_back({e.path().string(), slurp(e.path().string())});
    for (const auto& [name, text] : libraries) {
        SCOPED_TRACE(name);
        // The source text is loaded, and below reread, without the checks, so this test is about
        // keeping the contents and not about whether a library passes them.
        ASSERT_TRUE(load(text));
        std::string first = write(lib);
        ASSERT_EQ(reread(0), 0) << msg;
        expect_same(*lib, *back, name);
        // Comparing the two texts also catches differences in what expect_same skips, such as a
        // name mode other than '1' or '2'. The first text was kept as a string because this write
        // replaces the file.
        EXPECT_EQ(write(back), first) << "a second save writes the same text";
    }
}

TEST_F(LibWrite, LinesOfRowsValuesAndSections)
{
    std::string text = "<exe>\nbolt;asoc\n<endsec>\n<select>\nSizes\n";
    std::string data;
    for (int i = 0; i < 20; i++) {
        char row[16];
        snprintf(row, sizeof row, "ROW%07d", i);
        text += std::string(row) + (i % 5 == 4 ? "\n" : " ");
        // Here a row's values all stand on one line, such as "3.5 1 2 3 <> text of ROW0000003".
        // The expectations below have them on three lines, so the writer's own layout is tested
        // and not a copy of the input.
        data += std::string(row) + "\n" + std::to_string(i) + ".5 1 2 3 <> text of " + row + "\n";
    }
    text += "<endsec>\n<var>\nF;f;Fixed\nC;c;Choice\nT;t;Text\n<endsec>\n<data>\n" + data + "<endsec>\n";
    ASSERT_TRUE(load(text));
    std::vector<std::string> lines = lines_of(write(lib));
    // No line may be longer than 59 characters. Five names of ten with four spaces make 54; a
    // sixth would make 65, hence five names a line.
    for (const std::string& l : lines) EXPECT_LE(l.size(), 59u) << l;
    EXPECT_EQ(lines[0], "<exe>");
    EXPECT_EQ(lines[1], "bolt;asoc");
    // The twenty names of ten characters: five a line, four lines.
    auto sel = std::find(lines.begin(), lines.end(), "<select>");
    ASSERT_NE(sel, lines.end());
    EXPECT_EQ(sel[1], "Sizes");
    // The title is at sel[1] and the four lines of names at sel[2] to sel[5], which puts the end
    // of the section at sel[6].
    EXPECT_EQ(sel[2], "ROW0000000 ROW0000001 ROW0000002 ROW0000003 ROW0000004");
    EXPECT_EQ(sel[6], "<endsec>");
    // A row: the fixed value, the list with "<>", the text, each on its line.
    auto row = std::find(lines.begin(), lines.end(), "ROW0000003");
    ASSERT_NE(row, lines.end());
    EXPECT_EQ(row[1], "3.5");
    EXPECT_EQ(row[2], "1 2 3 <>");
    EXPECT_EQ(row[3], "text of ROW0000003");
    // An empty line closes the row.
    EXPECT_EQ(row[4], "");
    // No layout and no attributes: neither section.
    for (const char* absent : {"<draw>", "<attrib>", "<name>", "<opt>"})
        EXPECT_EQ(std::find(lines.begin(), lines.end(), absent), lines.end()) << absent;
    // The input has no units section, yet the writer puts one out.
    for (const char* present : {"<units>", "<var>", "<data>"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), present), lines.end()) << present;
    // Read with the checks on this time, which load leaves out.
    EXPECT_EQ(reread(1), 0) << msg;
}

TEST_F(LibWrite, LongListsWrapAndTheNameSectionKeepsItsMode)
{
    // Thirty values of seven characters, ten to an input line, which makes 79 characters and is
    // over the limit of 59. Seven values with their spaces take 55 and eight would take 63, so the
    // written list needs at least five lines.
    std::string values;
    for (int i = 0; i < 30; i++) values += std::to_string(1000 + i) + (i % 10 == 9 ? ".25\n" : ".25 ");
    ASSERT_TRUE(load("<exe>\np;exe\n<endsec>\n<select>\nS\nA\n<endsec>\n<name>\nX <>\n-;2\n<endsec>\n"
                     "<var>\nC;c;Choice\n<endsec>\n<data>\nA\n" + values + "<>\n<endsec>\n"));
    std::vector<std::string> lines = lines_of(write(lib));
    // The search starts at the data section because "A" is also a whole line in the select
    // section.
    auto row = std::find(std::find(lines.begin(), lines.end(), "<data>"), lines.end(), "A");
    ASSERT_NE(row, lines.end());
    EXPECT_GT(row[2].size(), 40u) << "the list goes on on the next line";
    for (const std::string& l : lines) EXPECT_LE(l.size(), 59u) << l;
    auto name = std::find(lines.begin(), lines.end(), "<name>");
    ASSERT_NE(name, lines.end());
    EXPECT_EQ(name[1], "X <>");
    EXPECT_EQ(name[2], "-;2");
    ASSERT_EQ(reread(1), 0) << msg;
    // All thirty values come back as one list: the "<>" ends it, not the line ends between.
    EXPECT_EQ(back->cell(0, 0).count, 30);

    lib->name_mode = 0;  // the whole row name: no separator line
    // The assignment replaces the vector's contents, so the iterators row and name into the old
    // lines are no longer valid; name is looked up again.
    lines = lines_of(write(lib));
    name = std::find(lines.begin(), lines.end(), "<name>");
    // The template line is still written, and the section ends straight after it.
    EXPECT_EQ(name[2], "<endsec>");
}

TEST_F(LibWrite, AFailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(load(lib_text_full()));
    // The old file gets contents no library would have, so any change to it shows in the
    // comparison below.
    write_scratch("out.pdt", "old contents\r\n");
    fio_test_fail_write = 1;
    EXPECT_EQ(lib_write_file(scratch_path("out.pdt").c_str(), lib), -1);
    // Switched off before the remaining writes, so that the missing directory alone makes the next
    // one fail and the last one can succeed.
    fio_test_fail_write = 0;
    EXPECT_EQ(slurp(scratch_path("out.pdt")), "old contents\r\n");
    EXPECT_FALSE(std::filesystem::exists(scratch_path("out.pdt.new"))) << "the half-written file is removed";
    // A directory that does not exist: nothing is written.
    EXPECT_EQ(lib_write_file(scratch_path("no such dir/x.pdt").c_str(), lib), -1);
    // And a write that succeeds replaces the file.
    EXPECT_EQ(lib_write_file(scratch_path("out.pdt").c_str(), lib), 0);
    // The same path now holds a complete library that passes the checks, in place of the old
    // contents.
    EXPECT_EQ(reread(1), 0) << msg;
}

// ------------------------------------------------------------ variables

TEST_F(LibWrite, RetypedColumns)
{
    // Two rows: c holds (3 4 5) and (7); f 2.5 and 6; t a text.
    const std::string text =
        "<exe>\np;exe\n<endsec>\n<select>\nS\nA B\n<endsec>\n<var>\nC;c;Choice\nF;f;Fixed\nT;t;Text\n<endsec>\n"
        "<data>\nA\n3 4 5 <> 2.5\nfirst\nB\n7 <> 6\nsecond\n<endsec>\n";
    // Empty lists mean that the cell holds a single value. For the follower of "c", the 2.5 in row
    // A becomes three copies because c holds 3 4 5 there, while row B has one choice and gets a
    // single 6.
    struct {
        int var, type;
        const char* name2;
        std::vector<double> row0, row1;  // lists expected
        double single0;                  // a single value expected (lists empty)
    } cases[] = {
        {0, PARTVAR_FIXED, "", {}, {}, 3},                     // a list keeps its first value
        {1, PARTVAR_FOLLOWER, "c", {2.5, 2.5, 2.5}, {6}, 0},   // copies as many as its choice holds
        {1, PARTVAR_CHOICE, "", {2.5}, {6}, 0},
        {1, PARTVAR_OPTION, "", {1}, {1}, 0},
        {1, PARTVAR_FOLLOWER, "nothing", {2.5}, {6}, 0},       // no such choice: one copy
        {2, PARTVAR_CHOICE, "", {0}, {0}, 0},                  // a text counts as 0
    };
    for (const auto& c : cases) {
        // The number joins variable and type. The two follower cases give the same number; their
        // order and name2 tell them apart.
        SCOPED_TRACE(c.var * 10 + c.type);
        // Storing a variable converts its column in place, so each case starts from a newly loaded
        // library.
        ASSERT_TRUE(load(text));
        // The change is made on a copy: the library still holds the old type when lib_var_store
        // receives the new one, and the cells have to be converted from one to the other.
        PartVar v = lib->vars[(size_t)c.var];
        v.type = c.type;
        snprintf(v.name2, sizeof v.name2, "%s", c.name2);
        lib_var_store(lib, c.var, v);
        const PartCell &a = lib->cell(0, c.var), &b = lib->cell(1, c.var);
        EXPECT_EQ(a.values, c.row0);
        EXPECT_EQ(b.values, c.row1);
        // A cell with a single value has the count 0, since its expected list is empty.
        EXPECT_EQ(a.count, (int)c.row0.size());
        if (c.row0.empty()) {
            EXPECT_EQ(a.value, c.single0);
        }
    }
    // Any type retyped "T" holds "?"; a "T" stored as "T" keeps its texts.
    for (int k = 0; k < 2; k++) {
        ASSERT_TRUE(load(text));
        PartVar v = lib->vars[(size_t)k];
        v.type = PARTVAR_TEXT;
        lib_var_store(lib, k, v);
        EXPECT_STREQ(lib->cell(0, k).text, "?");
        EXPECT_TRUE(lib->cell(0, k).values.empty());
        // The reread with the checks shows that the "?" put in for the numbers is accepted as a
        // text.
        write(lib);
        EXPECT_EQ(reread(1), 0) << msg;
    }
    // Works on the library of the last pass, where column 1 was retyped; column 2 still has its
    // own texts. Only the description changes, so these must stay.
    PartVar t = lib->vars[2];
    snprintf(t.desc, sizeof t.desc, "Finish");
    lib_var_store(lib, 2, t);
    EXPECT_STREQ(lib->cell(1, 2).text, "second");
}

TEST_F(LibWrite, NewVariablesGiveRowsCellsThatReadBack)
{
    ASSERT_TRUE(load("<exe>\np;exe\n<endsec>\n<select>\nS\nA B\n<endsec>\n<opt>\nKind\nOne\nTwo\n<endsec>\n"
                     "<var>\nC;c;Choice\n<endsec>\n<data>\nA\n3 4 5 <>\nB\n7 <>\n<endsec>\n"));
    // PartVar v{} zeroes the fields first, so whatever is not set here starts out empty.
    auto var = [](int type, const char* name, const char* name2) {
        PartVar v{};
        v.type = type;
        snprintf(v.name, sizeof v.name, "%s", name);
        snprintf(v.name2, sizeof v.name2, "%s", name2);
        snprintf(v.desc, sizeof v.desc, "New %s", name);
        return v;
    };
    // The index names the variable to insert after, and the new position is returned; -1 puts the
    // variable in front. The five calls turn c into the order c0, c, f, a, d, t, which the cell
    // numbers below rely on.
    EXPECT_EQ(lib_var_insert(lib, 0, var(PARTVAR_FIXED, "f", "")), 1);
    EXPECT_EQ(lib_var_insert(lib, 1, var(PARTVAR_FOLLOWER, "a", "c")), 2);
    EXPECT_EQ(lib_var_insert(lib, 2, var(PARTVAR_OPTION, "d", "Kind")), 3);
    EXPECT_EQ(lib_var_insert(lib, 3, var(PARTVAR_TEXT, "t", "")), 4);
    EXPECT_EQ(lib_var_insert(lib, -1, var(PARTVAR_CHOICE, "c0", "")), 0);
    ASSERT_EQ(lib->table.size(), 2u * 6u);
    EXPECT_EQ(lib->cell(0, 0).values, std::vector<double>{1.0});
    EXPECT_EQ(lib->cell(0, 1).values, (std::vector<double>{3, 4, 5})) << "the old column moved right";
    EXPECT_EQ(lib->cell(1, 2).value, 1.0);
    // The follower a names c, now in column 1. Row A holds three choices there and gets three
    // ones, row B holds one and gets one, so the lists stay of equal length.
    EXPECT_EQ(lib->cell(0, 3).values, (std::vector<double>{1, 1, 1})) << "as long as its choice in row A";
    EXPECT_EQ(lib->cell(1, 3).values, std::vector<double>{1.0});
    EXPECT_EQ(lib->cell(0, 4).values, std::vector<double>{1.0});
    EXPECT_STREQ(lib->cell(1, 5).text, "?");
    write(lib);
    ASSERT_EQ(reread(1), 0) << "the saved library passes the part command's checks: " << msg;

    // Deleting moves the columns back; the last variable takes the rows.
    lib_var_delete(lib, 0);
    // With c0 gone, c is back in column 0 and row B shows its 7 again.
    EXPECT_EQ(lib->cell(1, 0).values, std::vector<double>{7});
    while (lib->vars.size() > 1) lib_var_delete(lib, 1);
    // Two rows with one variable left make two cells.
    EXPECT_EQ(lib->table.size(), 2u);
    lib_var_delete(lib, 0);
    EXPECT_TRUE(lib->vars.empty());
    EXPECT_TRUE(lib->rows.empty());
    EXPECT_TRUE(lib->table.empty());
}

// An option variable finds its group by the title in name2, so a rename has to reach all variables
// that carry the old title and leave the others alone. The reread with the checks confirms that
// the links still hold.
TEST_F(LibWrite, RenamedGroupTitleIsFollowedByEveryOptionVariable)
{
    ASSERT_TRUE(load("<exe>\np;exe\n<endsec>\n<select>\nS\nA\n<endsec>\n<opt>\nKind\nOne\nTwo\n<endsec>\n"
                     "<opt>\nOther\nX\nY\n<endsec>\n<var>\nD;d;Kind;First\nD;e;Other;Second\nD;g;Kind;Third\n"
                     "<endsec>\n<data>\nA\n1 <> 2 <> 2 1 <>\n<endsec>\n"));
    lib_rename_group(lib, 0, "Style");
    EXPECT_STREQ(lib->groups[0].title, "Style");
    EXPECT_STREQ(lib->vars[0].name2, "Style");
    EXPECT_STREQ(lib->vars[1].name2, "Other");
    EXPECT_STREQ(lib->vars[2].name2, "Style");
    // Renames the first item of the second group. Of the 70 characters 59 are kept; the rest is
    // cut off without an error.
    lib_rename_item(lib, 1, 0, std::string(70, 'x').c_str());
    EXPECT_EQ(std::string(lib->groups[1].items[0].s), std::string(59, 'x'));
    write(lib);
    EXPECT_EQ(reread(1), 0) << msg;
}

// ------------------------------------------------------------ rows

TEST_F(LibWrite, RowFieldsListsAndNames)
{
    // A comma counts as the decimal point, so "1,5 2" gives 1.5 and 2, and a lone "-" gives 0.
    // Exponents are refused. With whole set the entire text must be numbers; without it "5 x"
    // yields the 5 read before the stray text.
    struct {
        const char* text;
        int whole;
        bool ok;
        std::vector<double> values;
    } lists[] = {
        {"1,5 2", 1, true, {1.5, 2}}, {" -3  4.25 ", 1, true, {-3, 4.25}}, {"-", 1, true, {0}},
        {"1e3", 1, false, {}},        {"1-2", 1, false, {}},                {"1.2.3", 1, false, {}},
        {"", 1, false, {}},           {"5 x", 1, false, {}},                {"5 x", 0, true, {5}},
    };
    for (const auto& c : lists) {
        std::vector<double> got;
        EXPECT_EQ(lib_edit_parse_list(c.text, &got, c.whole) != 0, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.values) << c.text;
        }
    }
    // Values are shown without an exponent because lib_edit_parse_list refuses one: 1e20 has to
    // appear with all its digits to be stored back from the field.
    struct {
        double v;
        const char* shown;
    } shown[] = {{1e20, "100000000000000000000"}, {2.5, "2.5"}, {1.0 / 3, "0.3333333333333333"}, {1.5e-7, "0.00000015"}};
    for (const auto& s : shown) {
        // Room for plain digits: the largest double has 309 of them before the decimal point.
        char out[400];
        lib_edit_format_value(s.v, out, sizeof out);
        EXPECT_STREQ(out, s.shown);
        std::vector<double> back_values;
        ASSERT_TRUE(lib_edit_parse_list(out, &back_values, 1)) << out;
        EXPECT_EQ(back_values[0], s.v) << "shown values store back unchanged";
    }

    ASSERT_TRUE(load(lib_text_full()));
    char name[LIB_ROW_SIZE];
    // The result is 0 for a usable name, otherwise the number of a message. Spaces at the end are
    // dropped, but one inside is refused, as names in the select section are separated by spaces.
    // The -1 stands for a new row, so no existing row is left out of the search for duplicates.
    EXPECT_EQ(lib_edit_check_row_name(lib, "M20   ", -1, name), 0);
    EXPECT_STREQ(name, "M20");
    EXPECT_EQ(lib_edit_check_row_name(lib, "M 20", -1, name), MSG(5468));
    EXPECT_EQ(lib_edit_check_row_name(lib, "", -1, name), MSG(5467));
    EXPECT_EQ(lib_edit_check_row_name(lib, "M12", -1, name), MSG(5466));
    // With index 1 the row being edited is passed over, so keeping its name is no duplicate.
    EXPECT_EQ(lib_edit_check_row_name(lib, "M12", 1, name), 0) << "its own name";
    EXPECT_EQ(lib_edit_check_row_name(lib, std::string(70, 'r').c_str(), -1, name), 0);
    EXPECT_EQ(strlen(name), 58u);

    // A list too long for its field: values are left out and it says so.
    PartCell& c = lib->cell(0, 1);
    // The values and their count are set together, as the cell keeps both. A hundred times
    // "1234.5" with spaces between would take 699 characters, far more than the field has.
    c.values.assign(100, 1234.5);
    c.count = 100;
    char field[300];
    EXPECT_EQ(lib_edit_cell_text(lib, 0, 1, field, sizeof field), 1);
    EXPECT_LT(strlen(field), 250u);
}

TEST_F(LibWrite, RowsInsertedStoredAndDeleted)
{
    ASSERT_TRUE(load(lib_text_small()));
    LibRowValues values;
    // The two lists run side by side: cells[i] belongs to the variable numbered vars[i]. Variables
    // not named here are filled in by the insertion.
    values.vars = {0, 1, 2};
    PartCell f{}, c{}, a{};
    // The counts are left at 0 in these cells; the check of count 2 below shows that the insertion
    // sets them from the lists.
    f.value = 8;
    c.values = {1, 2};
    a.values = {3, 4};
    values.cells = {f, c, a};
    // As with variables, the row goes in after the given index and its own index comes back.
    EXPECT_EQ(lib_row_insert(lib, 0, "R2", values), 1);
    ASSERT_EQ(lib->rows.size(), 2u);
    EXPECT_STREQ(lib->rows[1].s, "R2");
    EXPECT_EQ(lib->cell(1, 0).value, 8);
    EXPECT_EQ(lib->cell(1, 2).count, 2);
    EXPECT_EQ(lib->cell(1, 4).values, std::vector<double>{1.0}) << "the option not given gets item 1";
    EXPECT_EQ(lib->cell(0, 1).values, (std::vector<double>{20, 25, 30})) << "the first row stays";
    LibRowValues one;
    one.vars = {0};
    one.cells = {f};
    one.cells[0].value = 9;
    // A null name keeps the row's name, and just the variable listed in one gets a new value.
    lib_row_store(lib, 0, nullptr, one);
    EXPECT_EQ(lib->cell(0, 0).value, 9);
    EXPECT_STREQ(lib->rows[0].s, "R1");
    write(lib);
    ASSERT_EQ(reread(1), 0) << msg;
    lib_row_delete(lib, 0);
    EXPECT_STREQ(lib->rows[0].s, "R2");
    EXPECT_EQ(lib->cell(0, 0).value, 8);
    lib_row_delete(lib, 0);
    EXPECT_TRUE(lib->rows.empty());
    // Deleting the last row empties the table but keeps the variables, unlike deleting the last
    // variable, which takes the rows along.
    EXPECT_TRUE(lib->table.empty());
    // A row into an empty table.
    EXPECT_EQ(lib_row_insert(lib, 3, "N", values), 0);
    // The given index 3 lies past the empty table; the row becomes row 0, with one cell for each
    // variable.
    EXPECT_EQ(lib->table.size(), lib->vars.size());
}

// ------------------------------------------------------------ the rest

TEST_F(LibWrite, NamesListsLayoutAndWhatSavingFillsIn)
{
    // Both kinds of slash end the directory part, the extension goes whatever its case, and the
    // name comes out in lower case, except "noname", which comes out in capitals.
    EXPECT_EQ(lib_edit_base_name("C:\\Parts\\Bolts.PDT"), "bolts");
    EXPECT_EQ(lib_edit_base_name("Z:/x/Noname.pdt"), "NONAME");
    EXPECT_EQ(lib_edit_base_name("x\\.pdt"), ".pdt") << "a name of four characters keeps them";

    // This library belongs to the test and not to the fixture, so it is freed below by hand.
    PartLibrary* fresh = lib_new_library(1);
    EXPECT_EQ(fresh->units, 1);
    lib_edit_complete(fresh, "bolts");
    EXPECT_STREQ(fresh->select_title, "--");
    EXPECT_STREQ(fresh->program, "bolts");
    // The same pointer is passed to all three fills and released once with free at the end;
    // entries taken from it are to be used before the next fill.
    char* list = nullptr;
    int count = -1, widest = -1;
    lib_edit_fill_list(0, fresh, &count, &list, &widest);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(widest, 0);
    // With nothing to show, the list still has eight blank entries, which is why 8 and not count
    // is passed here.
    for (int i = 0; i < 8; i++) EXPECT_STREQ(dlg_strlist_entry(list, 8, i), "         ");
    lib_free_library(fresh, nullptr, nullptr);

    ASSERT_TRUE(load(lib_text_full()));
    lib_edit_fill_list(2, lib, &count, &list, &widest);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(dlg_strlist_entry(list, count, 0), "Length : <m>");
    EXPECT_STREQ(dlg_strlist_entry(list, count, 1), "Material : steel");
    lib_edit_fill_list(1, lib, &count, &list, &widest);
    EXPECT_STREQ(dlg_strlist_entry(list, count, 0), "Thread diameter d");
    // The width counts the characters of the longest entry without the closing zero, here 20.
    EXPECT_EQ(widest, (int)strlen("Width across flats s"));
    free(list);

    PartDialogLayout l = lib_edit_layout_defaults();
    const int defaults[12] = {1, 32, 12, 1, 30, 6, 10, 18, 10, 10, 15, 1};
    for (int i = 0; i < 12; i++) EXPECT_EQ(l.f[i], defaults[i]);
    l.f[LAYOUT_PICTURE] = 0;
    l.f[LAYOUT_PICTURE_W] = 77;
    l.f[LAYOUT_SUMMARY_W] = 55;
    // With the picture off, its width of 77 goes back to the default 32, and the height stands at
    // its default 12. The summary's own switch is untouched, so its width of 55 must survive.
    lib_edit_layout_set_back(&l);
    EXPECT_EQ(l.f[LAYOUT_PICTURE_W], 32);
    EXPECT_EQ(l.f[LAYOUT_PICTURE_H], 12);
    EXPECT_EQ(l.f[LAYOUT_SUMMARY_W], 55) << "the summary is still shown";
}

}  // namespace
