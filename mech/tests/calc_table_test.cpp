// The shipped standard tables read through the calculations' readers, the
// catalogue texts that name them, and tables that must be refused.
#include <io.h>

#include <cstring>
#include <string>
#include <vector>

#include "mech/calc/calc_joint.h"
#include "mech/calc/calc_table.h"
#include "mech/tests/calc_fixture.h"

namespace {

// Loads the shipped key, thread, spline and diameter tables and checks their rows, then does the
// same with small faulty tables written to scratch files. Each load takes a path, a row reader as
// callback, and a rows pointer with its count, which calc_table_free gives back. A refused table
// must come back as a status, null rows and a count of 0. Catalogue texts are checked along with
// the files, since the spline file names are built from one of them.
class CalcTables : public CalcTest {
protected:
    std::string data(const char* name)
    {
        char path[SYS_DIR_SIZE];
        // EXPECT is needed here, as the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_EQ(calc_data_path(path, name), 1);
        return path;
    }
};

TEST_F(CalcTables, KeyTablesCoverTheirShaftsRowByRow)
{
    for (const char* name : calc_key_tables) {
        KeyRow* rows = nullptr;
        int n = 0;
        ASSERT_EQ(calc_table_load(data(name).c_str(), calc_key_read_rows, &rows, &n), CALC_TABLE_OK) << name;
        ASSERT_GT(n, 5) << name;
        for (int i = 0; i < n; ++i) {
            const KeyRow& r = rows[i];
            EXPECT_LT(r.d_from, r.d_to) << name << " row " << i;
            EXPECT_GE(r.b, r.h) << name << " row " << i;
            if (i > 0) {
                // Each row has to start exactly where the one before ends: a gap would leave shaft
                // diameters without a key, an overlap would give two rows for one diameter.
                EXPECT_EQ(r.d_from, rows[i - 1].d_to) << name << " row " << i;
            }
            double first = 0, last = 0, out = 0;
            // A wanted length of 0 is below every stock length, so the pick must be the shortest
            // one, which the call also hands back as first.
            calc_key_standard_length(&r, 0, &out, &first, &last);
            EXPECT_EQ(out, first);
            EXPECT_LT(first, last) << name << " row " << i;
        }
        calc_table_free(&rows, &n);
        EXPECT_EQ(rows, nullptr);
    }
}

TEST_F(CalcTables, FirstKeyTableGivesTheStandardKeyOfA30mmShaft)
{
    KeyRow* rows = nullptr;
    int n = 0;
    ASSERT_EQ(calc_table_load(data("022562.dat").c_str(), calc_key_read_rows, &rows, &n), CALC_TABLE_OK);
    int row = calc_key_row_for(rows, n, 30);
    // The row is used as an index next, so the test has to stop here if no row was found.
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows[row].b, 8);
    EXPECT_EQ(rows[row].h, 7);
    double L = 0, first, last;
    // The calculated length is not the result yet: it goes through the length list of the row
    // found, and the stock length that comes out is 20.
    ASSERT_EQ(calc_key_standard_length(&rows[row], calc_key_length(100, 30, 100, 7, 1), &L, &first, &last), 1);
    EXPECT_EQ(L, 20);
    EXPECT_EQ(rows[0].d_from, 6);
    calc_table_free(&rows, &n);
}

TEST_F(CalcTables, ThreadTablesHoldFlankAboveCoreDiameters)
{
    for (const char* name : calc_screw_tables) {
        ThreadRow* rows = nullptr;
        int n = 0;
        ASSERT_EQ(calc_table_load(data(name).c_str(), calc_screw_read_rows, &rows, &n), CALC_TABLE_OK) << name;
        ASSERT_GT(n, 10) << name;
        for (int i = 0; i < n; ++i) {
            EXPECT_GT(rows[i].d2, rows[i].d3) << name << " " << rows[i].name;
            EXPECT_GT(rows[i].d3, 0) << name << " " << rows[i].name;
        }
        calc_table_free(&rows, &n);
    }
    ThreadRow* rows = nullptr;
    int n = 0;
    ASSERT_EQ(calc_table_load(data("014010.dat").c_str(), calc_screw_read_rows, &rows, &n), CALC_TABLE_OK);
    // Rows are found by name, so their order in the file does not matter. -1 remains when a name
    // is missing.
    int m10 = -1, m12 = -1;
    for (int i = 0; i < n; ++i) {
        if (!std::strcmp(rows[i].name, "M10")) m10 = i;
        if (!std::strcmp(rows[i].name, "M12")) m12 = i;
    }
    ASSERT_GE(m10, 0);
    ASSERT_GE(m12, 0);
    // EXPECT_EQ compares doubles exactly, so the reader must give the very double that the literal
    // stands for; a detour through float would fail.
    EXPECT_EQ(rows[m10].d2, 9.026);
    EXPECT_EQ(rows[m10].d3, 8.160);
    EXPECT_EQ(rows[m12].d2, 10.863);
    EXPECT_EQ(rows[m12].d3, 9.853);
    calc_table_free(&rows, &n);
}

TEST_F(CalcTables, SplineSeriesAreFoundThroughTheCatalogueText)
{
    for (int series = 1; series <= 3; ++series) {
        char name[64];
        // With the text "spline" and series 2 the name becomes spline_2.dat.
        snprintf(name, sizeof name, "%s_%d.dat", msg_text(4429), series);
        SplineRow* rows = nullptr;
        int n = 0;
        ASSERT_EQ(calc_table_load(data(name).c_str(), calc_spline_read_rows, &rows, &n), CALC_TABLE_OK) << name;
        for (int i = 0; i < n; ++i) {
            const SplineRow& r = rows[i];
            EXPECT_GT(r.D, r.d) << name << " row " << i;
            EXPECT_GT(r.f, 0) << name << " row " << i;
            // For a row of 32 x 38 with f 0.4 the limit is (38 - 32) / 4 = 1.5.
            EXPECT_LT(r.f, (r.D - r.d) / 4) << name << " row " << i;   // the chamfer test passes
            EXPECT_GT(calc_spline_flank_height(r.d, r.D, r.f), 0);
            EXPECT_GE(r.n, 6);
        }
        calc_table_free(&rows, &n);
    }
}

TEST_F(CalcTables, DiameterListsAscend)
{
    // The spring diameters have the form of the pin diameters, one number a row, so the pin reader
    // serves for both.
    std::vector<std::string> names(std::begin(calc_pin_tables), std::end(calc_pin_tables));
    names.push_back("spring_diam.dat");
    for (const std::string& name : names) {
        double* rows = nullptr;
        int n = 0;
        ASSERT_EQ(calc_table_load(data(name.c_str()).c_str(), calc_pin_read_rows, &rows, &n), CALC_TABLE_OK) << name;
        ASSERT_GT(n, 10) << name;
        EXPECT_GT(rows[0], 0);
        // The comparison is strict, so a diameter entered twice fails as well as one out of order.
        for (int i = 1; i < n; ++i)
            EXPECT_GT(rows[i], rows[i - 1]) << name << " row " << i;
        calc_table_free(&rows, &n);
    }
}

// The table lists are catalogue texts: the entries naming a table hold no
// "-", the last entry of each list (typed-in values) holds one and names no
// file, and the metric thread's text holds no other entry of its list.
TEST_F(CalcTables, ListTextsMatchTheShippedFiles)
{
    // first is the message number of a list's first entry, tables the number of entries that name
    // a table. For the keys these are 4307 to 4309, and 4310 is the typed-in entry.
    struct List {
        int first, tables;
        const char* const* files;
    } lists[] = {{4307, 3, calc_key_tables}, {4472, 5, calc_pin_tables}, {4517, 3, calc_screw_tables}};
    for (const List& l : lists) {
        for (int i = 0; i < l.tables; ++i) {
            EXPECT_EQ(std::strchr(msg_text(l.first + i), '-'), nullptr) << l.first + i;
            EXPECT_EQ(_access(data(l.files[i]).c_str(), 4), 0) << l.files[i];
        }
        EXPECT_NE(std::strchr(msg_text(l.first + l.tables), '-'), nullptr) << l.first + l.tables;
    }
    // The splines have no array of file names to go through, as theirs are built from text 4429.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::strchr(msg_text(4430 + i), '-'), nullptr) << 4430 + i;
    EXPECT_NE(std::strchr(msg_text(4433), '-'), nullptr);
    EXPECT_STREQ(msg_text(4429), "spline");
    for (int i = 4518; i <= 4520; ++i)
        EXPECT_EQ(std::strstr(msg_text(4517), msg_text(i)), nullptr) << i;
    EXPECT_NE(std::strstr(msg_text(4517), msg_text(4517)), nullptr);
}

// Tables that must be refused whole, each with the reader flags left as they
// were.
TEST_F(CalcTables, FaultyTablesAreRefused)
{
    // A key table is a count and then two lines a row: five fields, the last being k, and the k
    // lengths. The good one has two rows, with 2 and 3 lengths.
    struct Case {
        const char* what;
        const char* bytes;
        int status;
    } cases[] = {
        {"good", "# keys\r\n2\r\n6;8;2;2;2\r\n6;8\r\n8;10;3;3;3\r\n6;8;10\r\n", CALC_TABLE_OK},
        {"count not a number", "two\r\n6;8;2;2;2\r\n6;8\r\n", CALC_TABLE_BAD},
        {"count 0", "0\r\n", CALC_TABLE_BAD},
        {"fewer lengths than k", "1\r\n6;8;2;2;3\r\n6;8\r\n", CALC_TABLE_BAD},
        {"more lengths than k", "1\r\n6;8;2;2;1\r\n6;8\r\n", CALC_TABLE_BAD},
        {"a length not a number", "1\r\n6;8;2;2;2\r\n6;x\r\n", CALC_TABLE_BAD},
        {"a row value not a number", "1\r\n6;eight;2;2;2\r\n6;8\r\n", CALC_TABLE_BAD},
        {"a row short of fields", "1\r\n6;8;2\r\n6;8\r\n", CALC_TABLE_BAD},
        {"fewer rows than counted", "3\r\n6;8;2;2;2\r\n6;8\r\n", CALC_TABLE_BAD},
        {"empty", "", CALC_TABLE_BAD},
    };
    for (const Case& c : cases) {
        write_scratch("keys.dat", c.bytes);
        KeyRow* rows = nullptr;
        // Starts at -1 so that the 0 expected after a refusal must have been written by the
        // loader.
        int n = -1;
        sys_go_on = 1;
        con_error = 0;
        EXPECT_EQ(calc_table_load(scratch_path("keys.dat").c_str(), calc_key_read_rows, &rows, &n), c.status) << c.what;
        EXPECT_EQ(sys_go_on, 1) << c.what;
        EXPECT_EQ(con_error, 0) << c.what;
        EXPECT_EQ(rows == nullptr, c.status != CALC_TABLE_OK) << c.what;
        EXPECT_EQ(n, c.status == CALC_TABLE_OK ? 2 : 0) << c.what;
        // Also called after a refusal, with rows null and n 0.
        calc_table_free(&rows, &n);
    }
    KeyRow* rows = nullptr;
    int n = 0;
    EXPECT_EQ(calc_table_load(scratch_path("none.dat").c_str(), calc_key_read_rows, &rows, &n), CALC_TABLE_NO_FILE);

    struct Other {
        const char* bytes;
        int status;
    } threads[] = {{"1\r\nM10;9.026;8.160\r\n", CALC_TABLE_OK},
                   {"1\r\nM 10;9.026;8.160\r\n", CALC_TABLE_BAD},
                   {"1\r\nM10;9.026\r\n", CALC_TABLE_BAD}},
      splines[] = {{"1\r\n32;38;0.4;8\r\n", CALC_TABLE_OK}, {"1\r\n32;38;0.4;eight\r\n", CALC_TABLE_BAD}},
      reals[] = {{"2\r\n1.5\r\n2\r\n", CALC_TABLE_OK}, {"2\r\n1.5\r\nabc\r\n", CALC_TABLE_BAD}};
    for (const Other& c : threads) {
        write_scratch("t.dat", c.bytes);
        ThreadRow* t = nullptr;
        EXPECT_EQ(calc_table_load(scratch_path("t.dat").c_str(), calc_screw_read_rows, &t, &n), c.status) << c.bytes;
        // t is null after a refusal, so the name is looked at only when rows came back.
        if (t) {
            EXPECT_STREQ(t[0].name, "M10");
        }
        calc_table_free(&t, &n);
    }
    for (const Other& c : splines) {
        write_scratch("s.dat", c.bytes);
        SplineRow* s = nullptr;
        EXPECT_EQ(calc_table_load(scratch_path("s.dat").c_str(), calc_spline_read_rows, &s, &n), c.status) << c.bytes;
        calc_table_free(&s, &n);
    }
    for (const Other& c : reals) {
        write_scratch("r.dat", c.bytes);
        double* r = nullptr;
        EXPECT_EQ(calc_table_load(scratch_path("r.dat").c_str(), calc_pin_read_rows, &r, &n), c.status) << c.bytes;
        calc_table_free(&r, &n);
    }
}

TEST_F(CalcTables, PathsTooLongForTheDataDirectoryAreEmpty)
{
    set_data_dir(std::string(170, 'x') + "\\");
    // Filled beforehand, so that the empty string expected below must come from the call.
    char path[SYS_DIR_SIZE] = "junk";
    EXPECT_EQ(calc_data_path(path, "022562.dat"), 0);
    EXPECT_STREQ(path, "");
    KeyRow* rows = nullptr;
    int n = 0;
    // The empty path goes on into the loader, which has to answer as for a missing file.
    EXPECT_EQ(calc_table_load(path, calc_key_read_rows, &rows, &n), CALC_TABLE_NO_FILE);
}

} // namespace
