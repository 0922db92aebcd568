// Every part program of the image on the sizes of size_rows.txt: in 2D with
// each code its drawing handles, in 3D, and once in inches, each run checked
// as the main program would take its "tmp1.fbw" (pps_checks.h).
#include "partprog/harness/pph_harness.h"
#include "partprog/suite/pps_checks.h"
#include "partprog/suite/pps_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

// The 130 part programs the image holds, by the names the main program's
// part library starts them with.
static const char* const k_programs[] = {
    "ballbearing01", "ballbearing02", "ballbearing03", "ballbearing04", "ballbearing05", "ballbearing06",
    "ballbearing07", "ballbearing08", "ballbearing09", "ballbearing10", "ballbearing11", "ballbearing12",
    "ballbearing13", "ballbearing14", "ballbearing15", "ballbearing16", "bar01", "bar02", "bar03",
    "bar04", "bar05", "bearing01", "bearing02", "bearing03", "bearing04", "bearing05", "bearing06",
    "bearing07", "bearing08", "bearing09", "bearing10", "bearing11", "bearing2row01", "bearing2row02",
    "bearing2row03", "bearing2row04", "bearing2row05", "bearing2row06", "bearing2row07", "bearing2row08",
    "bearing2row09", "bearing2row10", "bearing2row11", "bearing2row12", "bearing2row13", "capscrew01",
    "capscrew02", "castlenut01", "circlip01", "circlip02", "crossedroller11", "fastener01", "fastener02",
    "fastener03", "fastener04", "fastener05", "fastener06", "hexnut01", "hexnut02", "hexnut03",
    "hexnut04", "hexnut05", "hexnut06", "hexscrew01", "hexscrew04", "hexscrew06", "hexscrew07",
    "hexscrew08", "holefeature01", "holefeature02", "holefeature03", "holefeature04", "holefeature05",
    "key01", "key02", "needlebearing04", "needlebearing05", "pin01", "pin02", "pin03", "pin04",
    "pin05", "pin06", "pin07", "ringpart02", "ringpart07", "ringpart08", "ringpart09", "ringpart10",
    "ringpart12", "ringpart14", "ringpart15", "rollerunit01", "screwplug01", "section01", "section02",
    "section03", "section04", "section05", "section06", "selfaligning03", "setscrew02", "setscrew03",
    "setscrew05", "slotscrew01", "slotscrew02", "slotscrew03", "slotscrew04", "slotscrew05", "slotscrew06",
    "smallpart01", "smallpart02", "smallpart03", "smallpart04", "smallpart05", "smallpart06", "socketscrew02",
    "splitbearing06", "sprocket01", "squarenut01", "stud13", "taperpin01", "taperpin02", "washer01",
    "washer02", "washer03", "washer04", "washer05", "washer06", "woodruffkey01",
};

// Drawing features and the toothed wheel are 2D only: their 3D file is the
// class flags alone.
static const std::set<std::string> k_no_solids = {"sprocket01",    "holefeature01", "holefeature02",
                                                  "holefeature03", "holefeature04", "holefeature05"};

// Contours open by design, by program: contour ids the loop test leaves
// out, each with the reason.
static const std::map<std::string, std::set<int>> k_open_by_design = {
};

// Reads the size rows once per process, on the first call, and hands the same vector to every
// parameterised test. Text left in bad is not reported from here; the size-row test below reads
// the file again with its own string and checks that.
static const std::vector<PpsRow>& rows()
{
    // Declared before r, because the initialiser of r writes through its address.
    static std::string bad;
    static std::vector<PpsRow> r = pps_read_rows(&bad);
    return r;
}

// Name to .exe path, read once. The map is empty when the list cannot be read, and since it never
// changes afterwards, iterators into it stay valid for a whole test.
static const std::map<std::string, std::string>& built()
{
    static std::map<std::string, std::string> b = pps_built_programs();
    return b;
}

TEST(PartProgramSuite, TheBuildMakesTheListedPrograms)
{
    std::set<std::string> listed(std::begin(k_programs), std::end(k_programs));
    // The set folds repeated names, so its size falls below 130 when one is listed twice. Adding
    // or removing a program means changing this number too.
    ASSERT_EQ(listed.size(), 130u) << "names listed twice";
    // Stops here on an empty list, which would otherwise show up below as every single program
    // missing.
    ASSERT_FALSE(built().empty()) << "no programs.txt in the build tree";
    for (const auto& b : built()) EXPECT_TRUE(listed.count(b.first)) << b.first << " is built but not listed";
    std::string missing;
    // Gathers the missing names into one string, so a single failure shows them all, in sorted
    // order.
    for (const std::string& name : listed)
        if (!built().count(name)) missing += " " + name;
    EXPECT_EQ(missing, "") << "listed but not built";
}

TEST(PartProgramSuite, SizeRowsNameListedProgramsWithThreeRowsEach)
{
    std::string bad;
    std::vector<PpsRow> r = pps_read_rows(&bad);
    EXPECT_EQ(bad, "");
    std::set<std::string> listed(std::begin(k_programs), std::end(k_programs));
    std::map<std::string, int> count;
    for (const PpsRow& row : r) {
        EXPECT_TRUE(listed.count(row.program)) << "line " << row.line << ": " << row.program;
        count[row.program]++;
    }
    // Indexing gives 0 for a program that has no row, so it fails here like one with too few. Only
    // built programs are held to the three rows.
    for (const auto& b : built()) EXPECT_GE(count[b.first], 3) << b.first << " has too few size rows";
}

class EveryProgram : public testing::TestWithParam<std::string> {};

// One run; false (with the reason in *why) when the program failed or left
// no "tmp1.fbw".
static bool run(const std::string& exe, const std::string& dir, int mode, const PpsRow& row,
                const std::vector<int32_t>& codes, int units_mm, std::vector<uint8_t>* out, std::string* why)
{
    PphInput in;
    in.mode = mode;
    in.values = row.values;
    in.codes = codes;
    // 1 runs the values as millimetres, 0 as inches.
    in.units = units_mm;
    if (pph_run_part(exe, dir, pph_tmp0_bytes(in), out)) return true;
    *why = pph_last_failure();
    return false;
}

static std::string describe(const PpsRow& row, int mode, const std::vector<int32_t>& codes, int units_mm)
{
    std::string s = "size_rows.txt line ";
    s += std::to_string(row.line);
    s += mode == 3 ? ", 3D, codes" : ", 2D, codes";
    for (int32_t c : codes) {
        s += ' ';
        s += std::to_string(c);
    }
    if (!units_mm) s += ", inches";
    return s;
}

static void check_2d(const std::vector<uint8_t>& out, bool main_view, const std::string& where)
{
    std::vector<std::string> faults;
    size_t records = 0;
    pps_check_2d(out, &faults, &records);
    for (const std::string& f : faults) ADD_FAILURE() << where << ": " << f;
    // Other views may be empty without failing. The count stays 0 when the header is refused or
    // the file does not decode, so a main view then reports this as well as the fault.
    if (main_view) {
        EXPECT_GT(records, 0u) << where << ": the main view draws nothing";
    }
}

static void check_3d(const std::string& program, const std::vector<uint8_t>& out, const std::string& where)
{
    std::vector<std::string> faults;
    PpsSolidCounts solids;
    auto open = k_open_by_design.find(program);
    // A program without an entry passes the empty set, which puts all its contours through the
    // loop test.
    pps_check_3d(out, &faults, &solids, open == k_open_by_design.end() ? std::set<int>() : open->second);
    for (const std::string& f : faults) ADD_FAILURE() << where << ": " << f;
    PphOutput3D o;
    // pps_check_3d has already reported a file that does not decode, so this returns without a
    // second failure.
    if (!pph_decode_3d(out, &o)) return;
    if (k_no_solids.count(program)) {
        EXPECT_EQ(o.flags, 1) << where;
        EXPECT_TRUE(o.nodes.empty()) << where << ": a 2D-only program wrote nodes";
        return;
    }
    // Each class set in the flags needs a solid of its own: flags 5 ask for one in class 1 and one
    // in class 4, while 2 and 8 are skipped.
    for (int cls : {1, 2, 4, 8}) {
        if (!(o.flags & cls)) continue;
        EXPECT_GT(solids.by_class[cls], 0) << where << ": class " << cls << " offered without a solid";
    }
}

TEST_P(EveryProgram, EveryRowInEveryViewAndModel)
{
    const std::string program = GetParam();
    auto exe = built().find(program);
    if (exe == built().end()) GTEST_SKIP() << program << " is not built (see the list test)";
    // One directory per program, shared by all its runs, which follow one another.
    std::string dir = pph_scratch_dir(("suite_" + program).c_str());
    // One run and its checks; main_view: a 2D run that must draw something.
    auto check = [&](const PpsRow& row, int mode, const std::vector<int32_t>& codes, int units_mm, bool main_view) {
        std::vector<uint8_t> out;
        std::string why, where = describe(row, mode, codes, units_mm);
        if (!run(exe->second, dir, mode, row, codes, units_mm, &out, &why))
            ADD_FAILURE() << where << ": " << why;
        else if (mode == 2)
            check_2d(out, main_view, where);
        else
            check_3d(program, out, where);
    };
    int n_rows = 0;
    for (const PpsRow& row : rows()) {
        if (row.program != program) continue;
        // Codes "0-1/0,2" give the views 0 0, 0 2, 1 0 and 1 2, but only the models 0 0 and 0 2,
        // as 3D keeps the first string at its first code.
        std::vector<std::vector<int32_t>> views = pps_code_combinations(row, false);
        // The first combination takes the first code of every group; that is the main view, which
        // has to draw something.
        for (size_t i = 0; i < views.size(); i++) check(row, 2, views[i], 1, i == 0);
        std::vector<std::vector<int32_t>> models = pps_code_combinations(row, true);
        for (const std::vector<int32_t>& codes : models) check(row, 3, codes, 1, false);
        // The first row once more in inches, its main view and its model.
        if (n_rows++ > 0) continue;
        // models[0] equals views[0], and it exists because the row parser refuses rows with no
        // codes or an empty group.
        check(row, 2, models[0], 0, true);
        check(row, 3, models[0], 0, false);
    }
    // Without this a program that has no row would pass with nothing run.
    EXPECT_GT(n_rows, 0) << program << " has no size row";
}

// Built from the fixed list, so an unbuilt program still appears, as skipped. The program name
// becomes the test name, which GoogleTest requires to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Suite, EveryProgram,
                         testing::ValuesIn(std::vector<std::string>(std::begin(k_programs), std::end(k_programs))),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });
